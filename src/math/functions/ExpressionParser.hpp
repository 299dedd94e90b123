#pragma once

// Only the declarations of the grammar live here: the rule definitions, which are what makes
// Spirit expensive to compile, are in ExpressionParser.cpp, the one unit that instantiates
// the parser.

#include "math/functions/ABC.hpp"
#include "math/functions/details/NameTree.hpp"

// The skipper's terminal must be known as a parser before the rule and grammar templates
// are instantiated with it.
#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/nonterminal/grammar.hpp>
#include <boost/spirit/home/qi/nonterminal/rule.hpp>
#include <boost/spirit/home/qi/string/symbols.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tarn {
namespace Math {
namespace Functions {

template <typename T, typename Iterator>
class ExpressionParser
    : public boost::spirit::qi::grammar<Iterator, T(), boost::spirit::ascii::space_type>
{
public:
    using Skipper = boost::spirit::ascii::space_type;
    using Rule = boost::spirit::qi::rule<Iterator, T(), Skipper>;

    template <std::size_t K>
    using UserFunction = std::shared_ptr<ABC<K, 1, T>>;

    // The longest name that declareVariable, setVariable and addUserFunction take. The variables'
    // table, a handful of names, copies and frees itself one stack level per node on a path: the
    // limit keeps its depth within a small thread stack.
    static constexpr std::size_t maxNameLength = 256;

    ExpressionParser();
    ExpressionParser(ExpressionParser const& other);
    ExpressionParser& operator=(ExpressionParser const& other);
    ~ExpressionParser();

    // Defines the rules unless they are built, or a parse of this parser is in progress: a rule
    // redefined under a running parse would free what that parse is reading. The rules then in
    // place read the tables live, so the waiting rebuild changes no result.
    void initialise();

    // Refuses, with std::invalid_argument, a name that the formula language could never read
    // back as this variable (empty, a number, a built-in constant, ...), and a name longer than
    // maxNameLength, as setVariable and addUserFunction do.
    void declareVariable(std::string const& name);
    void setVariable(std::string const& name, T value);
    // The current value of a variable, or nullptr when it is not declared.
    T const* findVariable(std::string const& name) const;

    // The registration behind ExpressionEvaluator::addFunctor: the table for K arguments.
    void addUserFunction(std::string const& name, UserFunction<1> const& f);
    void addUserFunction(std::string const& name, UserFunction<2> const& f);
    void addUserFunction(std::string const& name, UserFunction<3> const& f);
    void addUserFunction(std::string const& name, UserFunction<4> const& f);
    void addUserFunction(std::string const& name, UserFunction<5> const& f);

    bool isGrammarBuilt() const
    {
        return grammarBuilt_;
    }

    // Bumped by every operation that may add to a table or replace one (declareVariable,
    // addUserFunction, setVariable of a new name, assignment): whatever was derived from the
    // tables at one generation (a compiled formula, bound variable slots) is stale at another.
    std::uint64_t generation() const
    {
        return generation_;
    }
    // The storage of a declared variable, or nullptr. It stays where it is until the
    // generation changes.
    T* variableSlot(std::string const& name);
    // Keeps the storage of the variables declared so far alive, even past an assignment.
    std::shared_ptr<void const> variableStorage() const;

    // Token readers of the compile parse: each reads what the matching part of the grammar
    // reads at first, blanks before it included, moves first past it and returns true, or
    // returns false with first unchanged.
    bool readNumber(Iterator& first, Iterator last, T& value) const;
    bool readUnaryName(Iterator& first, Iterator last, T (*&f)(T)) const;
    bool readBinaryName(Iterator& first, Iterator last, T (*&f)(T, T)) const;
    // A name of the table for K arguments, K = 1 to 5.
    template <std::size_t K>
    bool readUserName(Iterator& first, Iterator last, UserFunction<K>& f) const;
    bool readConstant(Iterator& first, Iterator last, T& value) const;
    // The storage of the variable read, or nullptr.
    T* readVariable(Iterator& first, Iterator last) const;

    // Runs the start rule over [first, last) with the blank skipper. On success first is past
    // the text read and the trailing blanks.
    bool parseText(Iterator& first, Iterator last, T& value) const;

private:
    // Folds the letters A to Z to lower case and leaves every other byte as it is, whatever the
    // locale: the built-in names are ASCII, and a byte from 128 up handed to the C library's
    // case functions as a negative char is undefined behaviour.
    struct AsciiLowerCase_
    {
        char operator()(char c) const
        {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
    };
    // The built-in tables, whose lower-case keys match in any letter case.
    template <typename V>
    using AnyCaseSymbols_ = boost::spirit::qi::symbols<char, V, boost::spirit::qi::tst<char, V>, AsciiLowerCase_>;

    struct Constant_ : AnyCaseSymbols_<T>
    {
        Constant_();
    };
    struct Ufunc_ : AnyCaseSymbols_<T (*)(T)>
    {
        Ufunc_();
    };
    struct Bfunc_ : AnyCaseSymbols_<T (*)(T, T)>
    {
        Bfunc_();
    };
    // The user tables take any bytes as names, so their tree must never recurse along a name.
    template <std::size_t K>
    using UserSymbols_ = boost::spirit::qi::symbols<char, UserFunction<K>, Details::NameTree<char, UserFunction<K>>>;
    struct UFunctor_ : UserSymbols_<1>
    {
    };

    template <typename Table, typename F>
    void addTo_(Table& table, std::string const& name, F const& f);
    static void checkNameLength_(std::string const& name);
    // Moves the user tables' shares of their function objects into shares, leaving the entries
    // empty, so that they can be dropped without recursion.
    void takeUserFunctions_(std::vector<std::shared_ptr<void const>>& shares) noexcept;
    static bool readsAsVariable_(ExpressionParser const& context, std::string const& name);
    // Adds a name not yet declared, refused as declareVariable refuses it, holding 0.
    T& addVariable_(std::string const& name);

    Rule expression;
    Rule term;
    Rule factor;
    Rule primary;

    bool grammarBuilt_;
    std::uint64_t generation_;
    // Parses of this parser under way on the stack, a formula's sub-function evaluating the same
    // parser's formula again included.
    mutable int activeParses_;

    Constant_ constants_;
    boost::spirit::qi::symbols<char, T> variables_;
    Ufunc_ unaryFunctions_;
    Bfunc_ binaryFunctions_;
    UFunctor_ userFunctions1_;
    UserSymbols_<2> userFunctions2_;
    UserSymbols_<3> userFunctions3_;
    UserSymbols_<4> userFunctions4_;
    UserSymbols_<5> userFunctions5_;
};

extern template class ExpressionParser<double, std::string::const_iterator>;

namespace Details {

// The limit of the grammar's nesting depth on this thread (ThreadDepths::grammar), counted over
// nested evaluations. Both ways of evaluating a formula keep the depth alike, so that the limit
// fails at the same point.
constexpr int MaxGrammarDepth = 200;

// Past the blanks that the grammar skips between its tokens, as both ways of reading a formula
// must skip them alike.
template <typename Iterator>
Iterator SkipBlanks(Iterator first, Iterator last)
{
    while (first != last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\v' || *first == '\f'
                             || *first == '\r'))
    {
        ++first;
    }
    return first;
}

} // namespace Details

} // namespace Functions
} // namespace Math
} // namespace Tarn
