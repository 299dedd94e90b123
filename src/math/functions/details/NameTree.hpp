#pragma once

#include <boost/call_traits.hpp>

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// The lookup of the user-function tables: a ternary search tree that matches exactly as the
// formula language's other tables do (the same walks for find and add), but whose every walk
// over the whole tree loops instead of recursing. Names arrive from Python as arbitrary bytes,
// so a caller can chain them into a path as long as the number of names; a recursive walk over
// such a path overflows a small thread stack when the table is copied, listed or freed.
template <typename Char, typename T>
class NameTree
{
public:
    NameTree() = default;

    NameTree(NameTree const& other) :
        root_(clone_(other.root_))
    {
    }

    // The copy is made before anything is given up: a failed copy leaves this tree unchanged.
    NameTree& operator=(NameTree const& other)
    {
        if (this != &other)
        {
            Node* const old(root_);
            root_ = clone_(other.root_);
            destroy_(old);
        }
        return *this;
    }

    ~NameTree() { destroy_(root_); }

    template <typename Iterator, typename Filter>
    T* find(Iterator& first, Iterator last, Filter filter) const
    {
        if (first == last)
        {
            return nullptr;
        }
        Iterator i(first);
        Iterator latest(first);
        Node const* p(root_);
        T* found(nullptr);
        while (p != nullptr && i != last)
        {
            typename std::iterator_traits<Iterator>::value_type const c(filter(*i));
            if (c == p->id)
            {
                if (p->data != nullptr)
                {
                    found = p->data;
                    latest = i;
                }
                p = p->eq;
                ++i;
            }
            else if (c < p->id)
            {
                p = p->lt;
            }
            else
            {
                p = p->gt;
            }
        }
        if (found != nullptr)
        {
            first = ++latest;
        }
        return found;
    }

    template <typename Iterator>
    T* add(Iterator first, Iterator last, typename boost::call_traits<T>::param_type value)
    {
        if (first == last)
        {
            return nullptr;
        }
        Node** pp(&root_);
        for (;;)
        {
            typename std::iterator_traits<Iterator>::value_type const c(*first);
            if (*pp == nullptr)
            {
                *pp = new Node(c);
            }
            Node* const p(*pp);
            if (c == p->id)
            {
                if (++first == last)
                {
                    if (p->data == nullptr)
                    {
                        p->data = new T(value);
                    }
                    return p->data;
                }
                pp = &p->eq;
            }
            else if (c < p->id)
            {
                pp = &p->lt;
            }
            else
            {
                pp = &p->gt;
            }
        }
    }

    // f(name, value) for every entry, in the order of the names' characters. The walk keeps its
    // path in a vector of its own, so it may throw std::bad_alloc before it is done.
    template <typename F>
    void for_each(F f) const
    {
        struct Frame
        {
            Node const* node;
            std::size_t depth;
            bool below;
        };
        std::vector<Frame> path;
        std::basic_string<Char> name;
        Node const* p(root_);
        std::size_t depth(0);
        for (;;)
        {
            // Down the lesser branches first, remembering each node to come back to.
            for (; p != nullptr; p = p->lt)
            {
                path.push_back(Frame{p, depth, false});
            }
            if (path.empty())
            {
                return;
            }
            Frame& top(path.back());
            name.resize(top.depth);
            name.push_back(top.node->id);
            if (!top.below)
            {
                // Then the names that continue this character, before the name that ends on it.
                top.below = true;
                p = top.node->eq;
                depth = top.depth + 1;
                continue;
            }
            Node const* const done(top.node);
            depth = top.depth;
            path.pop_back();
            if (done->data != nullptr)
            {
                f(name, *done->data);
            }
            p = done->gt;
        }
    }

private:
    struct Node
    {
        explicit Node(Char c) :
            id(c)
        {
        }

        Char id;
        T* data = nullptr;
        Node* lt = nullptr;
        Node* eq = nullptr;
        Node* gt = nullptr;
    };

    // Frees a tree without allocating and in constant stack: each node with a lesser or a
    // continuing branch is rotated below that branch's root, onto the chain of greater
    // branches, until the node at the top has none and can go. A node joins that chain once,
    // so the walk takes a time linear in the nodes.
    static void destroy_(Node* p) noexcept
    {
        while (p != nullptr)
        {
            if (p->lt != nullptr)
            {
                Node* const q(p->lt);
                p->lt = q->gt;
                q->gt = p;
                p = q;
            }
            else if (p->eq != nullptr)
            {
                Node* const q(p->eq);
                p->eq = q->gt;
                q->gt = p;
                p = q;
            }
            else
            {
                Node* const next(p->gt);
                delete p->data;
                delete p;
                p = next;
            }
        }
    }

    // A copy of the tree under source, made node by node from a work list. Every node is
    // linked in as soon as it exists and each of its branches stays empty until that branch's
    // copy is made, so a copy that fails part way (a node, a value or the list itself) is a
    // whole tree, freed before the error goes on.
    static Node* clone_(Node const* source)
    {
        if (source == nullptr)
        {
            return nullptr;
        }
        Node* root(nullptr);
        try
        {
            std::vector<std::pair<Node const*, Node**>> work;
            work.emplace_back(source, &root);
            while (!work.empty())
            {
                auto const [from, to] = work.back();
                work.pop_back();
                *to = new Node(from->id);
                Node* const copy(*to);
                if (from->data != nullptr)
                {
                    copy->data = new T(*from->data);
                }
                for (auto const& [branch, target] : {std::make_pair(from->gt, &copy->gt),
                                                      std::make_pair(from->eq, &copy->eq),
                                                      std::make_pair(from->lt, &copy->lt)})
                {
                    if (branch != nullptr)
                    {
                        work.emplace_back(branch, target);
                    }
                }
            }
        }
        catch (...)
        {
            destroy_(root);
            throw;
        }
        return root;
    }

    Node* root_ = nullptr;
};

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
