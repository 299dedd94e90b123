#include "math/functions/ExpressionParser.hpp"

#include "math/functions/details/Nesting.hpp"
#include "math/functions/details/ShareRelease.hpp"

#include "tools/Exceptions.hpp"

#include <boost/phoenix/bind/bind_function.hpp>
#include <boost/phoenix/core.hpp>
#include <boost/phoenix/function.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/make_shared.hpp>
#include <boost/spirit/include/qi.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace Tarn {
namespace Math {
namespace Functions {

namespace {

namespace qi = boost::spirit::qi;

template <typename T>
T MaxByValue(T a, T b)
{
    return b > a ? b : a;
}

template <typename T>
T MinByValue(T a, T b)
{
    return b < a ? b : a;
}

struct LazyPow_
{
    template <typename T>
    T operator()(T left, T right) const
    {
        return std::pow(left, right);
    }
};

struct LazyUfunc_
{
    template <typename T>
    T operator()(T (*f)(T), T x) const
    {
        return f(x);
    }
};

struct LazyBfunc_
{
    template <typename T>
    T operator()(T (*f)(T, T), T a, T b) const
    {
        return f(a, b);
    }
};

// Each call holds its own share of the function object, so the object outlives the call even
// if the call itself drops the last other holder. One form serves every argument count: the
// object's N-number operation takes the arguments as they come.
struct LazySharedFunc_
{
    template <typename F, typename... Args>
    auto operator()(F const& f, Args... args) const -> typename F::element_type::OutputType
    {
        F const held(f);
        return held->eval(args...);
    }
};

// A name, and the words inf, infinity and nan, end where no letter, digit or "_" follows:
// without that, a variable named pitch would read as pi followed by unread text.
template <typename Iterator>
bool WordGoesOnAt(Iterator position, Iterator last)
{
    if (position == last)
    {
        return false;
    }
    char const c(*position);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

template <typename T>
struct FormulaRealPolicies_ : qi::real_policies<T>
{
    template <typename Iterator, typename Attribute>
    static bool parse_nan(Iterator& first, Iterator const& last, Attribute& attr)
    {
        Iterator i(first);
        if (!boost::spirit::qi::detail::string_parse("nan", "NAN", i, last, boost::spirit::unused))
        {
            return false;
        }
        if (i != last && *i == '(')
        {
            // nan(...) carries a payload text up to the first ")", which we ignore.
            Iterator j(i);
            while (++j != last && *j != ')')
            {
            }
            if (j == last)
            {
                return false;
            }
            i = ++j;
        }
        else if (WordGoesOnAt(i, last))
        {
            return false;
        }
        attr = std::numeric_limits<T>::quiet_NaN();
        first = i;
        return true;
    }

    template <typename Iterator, typename Attribute>
    static bool parse_inf(Iterator& first, Iterator const& last, Attribute& attr)
    {
        Iterator i(first);
        if (!boost::spirit::qi::detail::string_parse("inf", "INF", i, last, boost::spirit::unused))
        {
            return false;
        }
        boost::spirit::qi::detail::string_parse("inity", "INITY", i, last, boost::spirit::unused);
        if (WordGoesOnAt(i, last))
        {
            return false;
        }
        attr = std::numeric_limits<T>::infinity();
        first = i;
        return true;
    }
};

// Every recursion of the grammar passes through factor or primary, and each level takes stack
// (some hundred bytes in an optimised build). A text such as a few hundred opening parentheses
// would exhaust a small thread stack; the depth is counted per thread over nested evaluations
// (a sub-function's formula parses inside its caller's parse) and an evaluation that goes
// deeper is refused. With the nesting limit of the function objects, it keeps the deepest
// evaluation within a thread stack of 256 KiB.
void EnterGrammarLevel()
{
    if (++Details::threadDepths.grammar > Details::MaxGrammarDepth)
    {
        throw Tools::Exceptions::TarnException(
            "Expression evaluation failed: the formula is nested too deeply");
    }
}

void LeaveGrammarLevel()
{
    --Details::threadDepths.grammar;
}

// Counts a parse as under way for as long as it runs, exceptions included.
class ActiveParse_
{
public:
    explicit ActiveParse_(int& count) :
        count_(count)
    {
        ++count_;
    }
    ~ActiveParse_()
    {
        --count_;
    }
    ActiveParse_(ActiveParse_ const&) = delete;
    ActiveParse_& operator=(ActiveParse_ const&) = delete;

private:
    int& count_;
};

boost::phoenix::function<LazyPow_> const lazyPow;
boost::phoenix::function<LazyUfunc_> const lazyUfunc;
boost::phoenix::function<LazyBfunc_> const lazyBfunc;
boost::phoenix::function<LazySharedFunc_> const lazySharedFunc;

} // namespace

template <typename T, typename Iterator>
ExpressionParser<T, Iterator>::Constant_::Constant_()
{
    this->add("digits", 53.0)("digits10", 15.0)("e", 2.718281828459045)(
        "epsilon", 2.220446049250313e-16)("pi", 3.141592653589793);
}

template <typename T, typename Iterator>
ExpressionParser<T, Iterator>::Ufunc_::Ufunc_()
{
    using F = T (*)(T);
    this->add("abs", static_cast<F>(&std::abs))("acos", static_cast<F>(&std::acos))(
        "asin", static_cast<F>(&std::asin))("atan", static_cast<F>(&std::atan))(
        "ceil", static_cast<F>(&std::ceil))("cos", static_cast<F>(&std::cos))(
        "cosh", static_cast<F>(&std::cosh))("exp", static_cast<F>(&std::exp))(
        "floor", static_cast<F>(&std::floor))("log10", static_cast<F>(&std::log10))(
        "log", static_cast<F>(&std::log))("sin", static_cast<F>(&std::sin))(
        "sinh", static_cast<F>(&std::sinh))("sqrt", static_cast<F>(&std::sqrt))(
        "tan", static_cast<F>(&std::tan))("tanh", static_cast<F>(&std::tanh));
}

template <typename T, typename Iterator>
ExpressionParser<T, Iterator>::Bfunc_::Bfunc_()
{
    using F = T (*)(T, T);
    this->add("atan2", static_cast<F>(&std::atan2))("max", &MaxByValue<T>)("min", &MinByValue<T>)(
        "pow", static_cast<F>(&std::pow));
}

template <typename T, typename Iterator>
ExpressionParser<T, Iterator>::ExpressionParser() :
    ExpressionParser::base_type(expression),
    grammarBuilt_(false),
    generation_(0),
    activeParses_(0)
{
}

// Copying a Spirit symbol table shares its tree while assigning copies it: the tables of a
// copy are therefore default-made and then assigned, so that the copy owns its variables.
template <typename T, typename Iterator>
ExpressionParser<T, Iterator>::ExpressionParser(ExpressionParser const& other) :
    ExpressionParser()
{
    variables_ = other.variables_;
    userFunctions1_ = other.userFunctions1_;
    userFunctions2_ = other.userFunctions2_;
    userFunctions3_ = other.userFunctions3_;
    userFunctions4_ = other.userFunctions4_;
    userFunctions5_ = other.userFunctions5_;
}

namespace {

// A table's own tree, copied from that of another table.
template <typename Table>
auto CopyLookup(Table const& table)
{
    return boost::make_shared<typename decltype(table.lookup)::element_type>(*table.lookup);
}

} // namespace

// The rules refer to this parser's own tables, so they stay; only their trees are replaced and
// the mark is cleared. Every tree is copied before anything of this parser is given up: a copy
// that runs out of memory leaves the parser as it was, rather than holding names whose function
// objects were already taken.
template <typename T, typename Iterator>
ExpressionParser<T, Iterator>& ExpressionParser<T, Iterator>::operator=(ExpressionParser const& other)
{
    auto variables(CopyLookup(other.variables_));
    auto functions1(CopyLookup(other.userFunctions1_));
    auto functions2(CopyLookup(other.userFunctions2_));
    auto functions3(CopyLookup(other.userFunctions3_));
    auto functions4(CopyLookup(other.userFunctions4_));
    auto functions5(CopyLookup(other.userFunctions5_));
    std::vector<std::shared_ptr<void const>> replaced;
    takeUserFunctions_(replaced);
    // A compiled formula may still be reading the storage of the variables being replaced (a
    // sub-function that assigns the parser of the formula calling it): the old tree is left to
    // its last holder instead of being rewritten in place.
    variables_.lookup = std::move(variables);
    userFunctions1_.lookup = std::move(functions1);
    userFunctions2_.lookup = std::move(functions2);
    userFunctions3_.lookup = std::move(functions3);
    userFunctions4_.lookup = std::move(functions4);
    userFunctions5_.lookup = std::move(functions5);
    grammarBuilt_ = false;
    ++generation_;
    Details::ReleaseShares(replaced);
    return *this;
}

template <typename T, typename Iterator>
ExpressionParser<T, Iterator>::~ExpressionParser()
{
    std::vector<std::shared_ptr<void const>> shares;
    takeUserFunctions_(shares);
    Details::ReleaseShares(shares);
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::takeUserFunctions_(std::vector<std::shared_ptr<void const>>& shares) noexcept
{
    auto const take = [&shares](std::string const&, auto& f) {
        if (f)
        {
            shares.push_back(std::move(f));
        }
    };
    try
    {
        userFunctions1_.for_each(take);
        userFunctions2_.for_each(take);
        userFunctions3_.for_each(take);
        userFunctions4_.for_each(take);
        userFunctions5_.for_each(take);
    }
    catch (...)
    {
        // Out of memory: the shares not taken yet are dropped with their tables, without the
        // guard of ReleaseShares against long chains of function objects.
    }
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::checkNameLength_(std::string const& name)
{
    if (name.size() > maxNameLength)
    {
        throw std::invalid_argument("Invalid name of " + std::to_string(name.size())
                                    + " characters: a name holds at most "
                                    + std::to_string(maxNameLength));
    }
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::initialise()
{
    if (grammarBuilt_ || activeParses_ > 0)
    {
        return;
    }
    using boost::spirit::_1;
    using boost::spirit::_2;
    using boost::spirit::_3;
    using boost::spirit::_4;
    using boost::spirit::_5;
    using boost::spirit::_6;
    using qi::_val;
    using qi::eps;
    using qi::lexeme;
    using qi::omit;
    using qi::lit;

    qi::real_parser<T, FormulaRealPolicies_<T>> const number;
    auto const wordChar = qi::char_("a-zA-Z0-9_");

    expression = term[_val = _1] >> *(('+' >> term[_val += _1]) | ('-' >> term[_val -= _1]));

    term = factor[_val = _1] >> *(('*' >> factor[_val *= _1]) | ('/' >> factor[_val /= _1]));

    auto const enter = boost::phoenix::bind(&EnterGrammarLevel);
    auto const leave = boost::phoenix::bind(&LeaveGrammarLevel);

    // Each level is counted on entry and given back whether it matches or not.
    factor = eps[enter]
        >> (omit[primary[_val = _1] >> *(lit("**") >> factor[_val = lazyPow(_val, _1)])][leave]
            | (eps[leave] >> !eps));

    // Spirit's real parser leaves its iterator past a number whose exponent is out of range
    // when it refuses it, and the next alternatives would then go on after the number:
    // 1e400 + 2 would read as + 2. A sequence gives the position back when it fails.
    primary = eps[enter] >> (omit[(number >> eps)[_val = _1]
        | ('(' >> expression[_val = _1] >> ')')
        | ('-' >> primary[_val = -_1])
        | ('+' >> primary[_val = _1])
        | (lexeme[unaryFunctions_ >> !wordChar] >> '(' >> expression >> ')')
            [_val = lazyUfunc(_1, _2)]
        | (lexeme[userFunctions1_ >> !wordChar] >> '(' >> expression >> ')')
            [_val = lazySharedFunc(_1, _2)]
        | (lexeme[binaryFunctions_ >> !wordChar] >> '(' >> expression >> ',' >> expression
              >> ')')[_val = lazyBfunc(_1, _2, _3)]
        | (lexeme[userFunctions2_ >> !wordChar] >> '(' >> expression >> ',' >> expression >> ')')
            [_val = lazySharedFunc(_1, _2, _3)]
        | (lexeme[userFunctions3_ >> !wordChar] >> '(' >> expression >> ',' >> expression >> ','
              >> expression >> ')')[_val = lazySharedFunc(_1, _2, _3, _4)]
        | (lexeme[userFunctions4_ >> !wordChar] >> '(' >> expression >> ',' >> expression >> ','
              >> expression >> ',' >> expression >> ')')[_val = lazySharedFunc(_1, _2, _3, _4, _5)]
        | (lexeme[userFunctions5_ >> !wordChar] >> '(' >> expression >> ',' >> expression >> ','
              >> expression >> ',' >> expression >> ',' >> expression >> ')')
            [_val = lazySharedFunc(_1, _2, _3, _4, _5, _6)]
        | lexeme[constants_ >> !wordChar][_val = _1]
        | lexeme[variables_ >> !wordChar][_val = _1]][leave]
        | (eps[leave] >> !eps));

    grammarBuilt_ = true;
}

template <typename T, typename Iterator>
bool ExpressionParser<T, Iterator>::parseText(Iterator& first, Iterator last, T& value) const
{
    // Gives the depth back on every exit of a parse, exceptions included.
    Details::DepthRestorer const restorer(Details::threadDepths.grammar);
    ActiveParse_ const active(activeParses_);
    return qi::phrase_parse(first, last, *this, boost::spirit::ascii::space, value);
}

// The test is made on the built-in tables and the variables declared so far, in a parser of
// its own: trying the name against this parser would call its user functions.
template <typename T, typename Iterator>
bool ExpressionParser<T, Iterator>::readsAsVariable_(ExpressionParser const& context,
                                                     std::string const& name)
{
    if (name.empty())
    {
        return false;
    }
    thread_local ExpressionParser scratch;
    scratch.variables_ = context.variables_;
    scratch.initialise();
    T& slot(scratch.variables_.at(name));
    // Read as that variable, the name gives back whatever the variable holds; read in any
    // other way, it gives a value that does not depend on the variable.
    for (T const probe : {T(1), T(2)})
    {
        slot = probe;
        Iterator first(name.cbegin());
        T value(0);
        try
        {
            if (!scratch.parseText(first, name.cend(), value) || first != name.cend() || !(value == probe))
            {
                return false;
            }
        }
        catch (Tools::Exceptions::TarnException const&)
        {
            // A name nested too deeply for the grammar cannot be read either; the caller
            // reports it as a bad name, not as a failed evaluation.
            return false;
        }
    }
    return true;
}

template <typename T, typename Iterator>
T& ExpressionParser<T, Iterator>::addVariable_(std::string const& name)
{
    checkNameLength_(name);
    if (!readsAsVariable_(*this, name))
    {
        throw std::invalid_argument("Invalid variable name \"" + name
                                    + "\": a formula cannot read it as a variable");
    }
    T& slot(variables_.at(name));
    slot = T(0);
    return slot;
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::declareVariable(std::string const& name)
{
    if (variables_.find(name) == nullptr)
    {
        addVariable_(name);
    }
    grammarBuilt_ = false;
    ++generation_;
}

// Unlike declareVariable, a name declared on the way leaves the rebuild mark as it is.
template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::setVariable(std::string const& name, T value)
{
    T* slot(variables_.find(name));
    if (slot == nullptr)
    {
        slot = &addVariable_(name);
        ++generation_;
    }
    *slot = value;
}

template <typename T, typename Iterator>
T const* ExpressionParser<T, Iterator>::findVariable(std::string const& name) const
{
    return variables_.find(name);
}

template <typename T, typename Iterator>
template <typename Table, typename F>
void ExpressionParser<T, Iterator>::addTo_(Table& table, std::string const& name, F const& f)
{
    checkNameLength_(name);
    // A formula calling an empty function object could not be evaluated: refuse it here.
    if (!f)
    {
        throw std::invalid_argument("Cannot register the function \"" + name
                                    + "\": the function object is empty");
    }
    if (!name.empty() && table.find(name) == nullptr)
    {
        table.at(name) = f;
    }
    grammarBuilt_ = false;
    ++generation_;
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::addUserFunction(std::string const& name, UserFunction<1> const& f)
{
    addTo_(userFunctions1_, name, f);
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::addUserFunction(std::string const& name, UserFunction<2> const& f)
{
    addTo_(userFunctions2_, name, f);
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::addUserFunction(std::string const& name, UserFunction<3> const& f)
{
    addTo_(userFunctions3_, name, f);
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::addUserFunction(std::string const& name, UserFunction<4> const& f)
{
    addTo_(userFunctions4_, name, f);
}

template <typename T, typename Iterator>
void ExpressionParser<T, Iterator>::addUserFunction(std::string const& name, UserFunction<5> const& f)
{
    addTo_(userFunctions5_, name, f);
}

template <typename T, typename Iterator>
T* ExpressionParser<T, Iterator>::variableSlot(std::string const& name)
{
    return variables_.find(name);
}

template <typename T, typename Iterator>
std::shared_ptr<void const> ExpressionParser<T, Iterator>::variableStorage() const
{
    return std::shared_ptr<void const>(variables_.lookup.get(), [held = variables_.lookup](void const*) {});
}

namespace {

// What lexeme[table >> !wordChar] reads in the grammar, on the table's tree directly: the
// blanks, then the longest key, which must not be followed by a letter, digit or "_".
template <typename Table, typename Filter, typename Iterator>
typename Table::value_type* ReadName(Table const& table, Filter filter, Iterator& first, Iterator last)
{
    Iterator i(Details::SkipBlanks(first, last));
    auto* const value(table.lookup->find(i, last, filter));
    if (value == nullptr || WordGoesOnAt(i, last))
    {
        return nullptr;
    }
    first = i;
    return value;
}

template <typename Table, typename Filter, typename Iterator, typename Attribute>
bool ReadName(Table const& table, Filter filter, Iterator& first, Iterator last, Attribute& attribute)
{
    auto const* const value(ReadName(table, filter, first, last));
    if (value != nullptr)
    {
        attribute = *value;
    }
    return value != nullptr;
}

} // namespace

template <typename T, typename Iterator>
bool ExpressionParser<T, Iterator>::readNumber(Iterator& first, Iterator last, T& value) const
{
    // A sequence, as in the grammar: the real parser leaves its iterator moved when it fails.
    static qi::real_parser<T, FormulaRealPolicies_<T>> const number;
    Iterator i(first);
    if (!qi::phrase_parse(i, last, number >> qi::eps, boost::spirit::ascii::space, qi::skip_flag::dont_postskip,
                          value))
    {
        return false;
    }
    first = i;
    return true;
}

template <typename T, typename Iterator>
bool ExpressionParser<T, Iterator>::readUnaryName(Iterator& first, Iterator last, T (*&f)(T)) const
{
    return ReadName(unaryFunctions_, AsciiLowerCase_(), first, last, f);
}

template <typename T, typename Iterator>
bool ExpressionParser<T, Iterator>::readBinaryName(Iterator& first, Iterator last, T (*&f)(T, T)) const
{
    return ReadName(binaryFunctions_, AsciiLowerCase_(), first, last, f);
}

template <typename T, typename Iterator>
template <std::size_t K>
bool ExpressionParser<T, Iterator>::readUserName(Iterator& first, Iterator last, UserFunction<K>& f) const
{
    auto const tables(std::tie(userFunctions1_, userFunctions2_, userFunctions3_, userFunctions4_, userFunctions5_));
    return ReadName(std::get<K - 1>(tables), qi::tst_pass_through(), first, last, f);
}

template <typename T, typename Iterator>
bool ExpressionParser<T, Iterator>::readConstant(Iterator& first, Iterator last, T& value) const
{
    return ReadName(constants_, AsciiLowerCase_(), first, last, value);
}

template <typename T, typename Iterator>
T* ExpressionParser<T, Iterator>::readVariable(Iterator& first, Iterator last) const
{
    return ReadName(variables_, qi::tst_pass_through(), first, last);
}

template class ExpressionParser<double, std::string::const_iterator>;
#define TARN_READ_USER_NAME(K)                                                                                  \
    template bool ExpressionParser<double, std::string::const_iterator>::readUserName<K>(                      \
        std::string::const_iterator&, std::string::const_iterator, UserFunction<K>&) const;
TARN_READ_USER_NAME(1)
TARN_READ_USER_NAME(2)
TARN_READ_USER_NAME(3)
TARN_READ_USER_NAME(4)
TARN_READ_USER_NAME(5)
#undef TARN_READ_USER_NAME

} // namespace Functions
} // namespace Math
} // namespace Tarn
