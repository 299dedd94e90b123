#include "SmallStack.hpp"

#include "math/functions/details/NameTree.hpp"

#include <boost/spirit/home/qi/string/tst.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tarn::Math::Functions::Details::NameTree;

template <typename Tree>
std::vector<std::pair<std::string, int>> Entries(Tree const& tree)
{
    std::vector<std::pair<std::string, int>> entries;
    tree.for_each([&entries](std::string const& name, int& value) { entries.emplace_back(name, value); });
    return entries;
}

// A word over a few letters, so that words share prefixes, with bytes from 128 up among them:
// char is signed here, and those sort below the others.
std::string RandomWord(std::mt19937& random, std::size_t maxLength)
{
    static char const letters[] = {'a', 'b', 'c', '\x01', '\x7f', '\x80', '\xff'};
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 1);
    std::string word(length(random), ' ');
    for (char& c : word)
    {
        c = letters[letter(random)];
    }
    return word;
}

// Spirit's own tree is the reference: the same additions give the same values, the same longest
// matches and the same listing, and so do copies.
TEST(NameTree, MatchesAsSpiritsTreeDoes)
{
    std::mt19937 random(20261215);
    for (int round = 0; round < 20; ++round)
    {
        boost::spirit::qi::tst<char, int> reference;
        NameTree<char, int> tree;
        for (int k = 0; k < 300; ++k)
        {
            std::string const word(RandomWord(random, 6));
            int* const expected(reference.add(word.begin(), word.end(), k));
            int* const got(tree.add(word.begin(), word.end(), k));
            ASSERT_EQ(expected == nullptr, got == nullptr) << word;
            if (expected != nullptr)
            {
                ASSERT_EQ(*expected, *got) << word;
            }
        }
        NameTree<char, int> const copy(tree);
        NameTree<char, int> assigned;
        std::string const other("other");
        assigned.add(other.begin(), other.end(), -1);
        assigned = tree;
        for (NameTree<char, int> const* t : std::initializer_list<NameTree<char, int> const*>{&tree, &copy, &assigned})
        {
            ASSERT_EQ(Entries(reference), Entries(*t));
            for (int q = 0; q < 300; ++q)
            {
                std::string const query(RandomWord(random, 9));
                auto expectedAt(query.cbegin());
                auto gotAt(query.cbegin());
                int const* const expected(reference.find(expectedAt, query.cend()));
                int const* const got(t->find(gotAt, query.cend(), boost::spirit::qi::tst_pass_through()));
                ASSERT_EQ(expected == nullptr, got == nullptr) << query;
                if (expected != nullptr)
                {
                    EXPECT_EQ(*expected, *got) << query;
                }
                EXPECT_EQ(expectedAt - query.cbegin(), gotAt - query.cbegin()) << query;
            }
        }
    }
}

// One name of 200,000 bytes, the tree's depth, and names that branch off it on either side near
// its start, its middle and its end.
std::vector<std::string> DeepNames()
{
    std::size_t const depth(200000);
    std::vector<std::string> names{std::string(depth, 'x')};
    for (std::size_t at : {std::size_t(0), std::size_t(1), depth / 2, depth - 1})
    {
        names.push_back(std::string(at, 'x') + 'a');
        names.push_back(std::string(at, 'x') + 'z');
        names.push_back(std::string(at, 'x') + '\x80');
    }
    return names;
}

TEST(NameTree, ADeepTreeIsCopiedListedAndFreedOnASmallStack)
{
    std::vector<std::string> const names(DeepNames());
    FunctionsTest::OnSmallStack([&names] {
        auto tree(std::make_unique<NameTree<char, std::shared_ptr<int>>>());
        auto const shared(std::make_shared<int>(7));
        for (std::string const& name : names)
        {
            tree->add(name.begin(), name.end(), shared);
        }
        auto copy(std::make_unique<NameTree<char, std::shared_ptr<int>>>(*tree));
        NameTree<char, std::shared_ptr<int>> assigned;
        assigned = *copy;
        std::vector<std::string> listed;
        assigned.for_each([&](std::string const& name, std::shared_ptr<int>& value) {
            listed.push_back(name);
            value.reset();
        });
        std::vector<std::string> sorted(names);
        std::sort(listed.begin(), listed.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(listed, sorted);
        EXPECT_EQ(shared.use_count(), long(1 + 2 * names.size()));
        tree.reset();
        copy.reset();
        EXPECT_EQ(shared.use_count(), 1);
        std::string const deepest(names.back());
        auto at(deepest.cbegin());
        ASSERT_NE(assigned.find(at, deepest.cend(), boost::spirit::qi::tst_pass_through()), nullptr);
        EXPECT_EQ(at, deepest.cend());
    });
}

// A value whose copies fail once a count runs out, counting the values alive.
struct Fragile
{
    static int copiesLeft;
    static int alive;

    explicit Fragile(int v) :
        value(v)
    {
        ++alive;
    }
    Fragile(Fragile const& other) :
        value(other.value)
    {
        if (copiesLeft-- == 0)
        {
            throw std::runtime_error("copy failed");
        }
        ++alive;
    }
    Fragile& operator=(Fragile const&) = delete;
    ~Fragile() { --alive; }

    int value;
};

int Fragile::copiesLeft = 0;
int Fragile::alive = 0;

// A copy that fails part way frees what it made (the leak checker of the sanitized build sees
// a node left behind, the count a value), without recursion, and an assignment leaves its
// target as it was.
TEST(NameTree, AFailedCopyFreesItsPartAndChangesNothing)
{
    std::vector<std::string> const names(DeepNames());
    FunctionsTest::OnSmallStack([&names] {
        Fragile::copiesLeft = INT_MAX;
        NameTree<char, Fragile> tree;
        for (std::size_t k = 0; k < names.size(); ++k)
        {
            tree.add(names[k].begin(), names[k].end(), Fragile(int(k)));
        }
        NameTree<char, Fragile> target;
        std::string const kept("kept");
        target.add(kept.begin(), kept.end(), Fragile(-1));
        for (int left : {0, 1, 6, 12})
        {
            Fragile::copiesLeft = left;
            EXPECT_THROW((NameTree<char, Fragile>(tree)), std::runtime_error);
            Fragile::copiesLeft = left;
            EXPECT_THROW(target = tree, std::runtime_error);
            std::vector<std::string> listed;
            target.for_each([&listed](std::string const& name, Fragile&) { listed.push_back(name); });
            EXPECT_EQ(listed, std::vector<std::string>{kept});
            EXPECT_EQ(Fragile::alive, int(names.size()) + 1);
        }
    });
}

} // namespace
