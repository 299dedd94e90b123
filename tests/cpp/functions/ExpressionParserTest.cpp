/*
 * Tests ExpressionEvaluator<double> and the parser it holds: a parameterised formula table checks
 * precedence, built-ins, number reading and whole-name matching, and separate tests cover nesting
 * depth, user functors of one to five arguments, registration, variables, case folding, name
 * limits, copying and assignment. Each evaluator is built from formula text, its variables are set
 * through getParser() and functors through addFunctor before evaluate(). The grammar is built on
 * the first evaluate and reported by isGrammarBuilt. Refusals are recognised by the TarnException
 * message that WhatOf returns.
 */
#include "Probe.hpp"

#include "math/functions/ExpressionEvaluator.hpp"
#include "tools/Exceptions.hpp"
#include "ExpectThrow.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

using namespace FunctionsTest;
using Tarn::Math::Functions::ExpressionEvaluator;
using Tarn::Tools::Exceptions::TarnException;

namespace {

using Evaluator = ExpressionEvaluator<double>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// Compared with == in the Value test, so a formula whose real result equalled this number would be
// checked as a refusal instead.
constexpr double Fails = 12345.678; // marker: the formula must be refused

// One table entry: formula text and its expected value, where NaN accepts any NaN and Fails
// demands the refusal message.
struct Row
{
    const char* formula;
    double expected;
};

// Lets gtest print a failing parameter as its quoted formula.
std::ostream& operator<<(std::ostream& os, const Row& row)
{
    return os << '"' << row.formula << '"';
}

// Asserts the value with its sign (max(-0, 0) is -0) and NaN as NaN.
void ExpectSameDouble(double expected, double actual)
{
    // NaN never compares equal, so only NaN-ness is checked here and not its sign.
    if (std::isnan(expected))
    {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    }
    else
    {
        EXPECT_EQ(expected, actual);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared on its own; for
        // example, max(-0, 0) must give -0.0.
        EXPECT_EQ(std::signbit(expected), std::signbit(actual));
    }
}

// Returns the TarnException message from evaluate(), or "no exception" when it succeeds;
// exceptions of any other type reach gtest.
std::string WhatOf(Evaluator& e)
{
    try
    {
        e.evaluate();
    }
    catch (const TarnException& ex)
    {
        return ex.what();
    }
    return "no exception";
}

// x holds 3 as in the formula table; the other variables have names that begin like a
// built-in constant or number word and must read as themselves.
class FormulaTable : public ::testing::TestWithParam<Row>
{
protected:
    // Builds an evaluator for one row and declares and sets every table variable on its parser
    // before anything is evaluated.
    static Evaluator Make(const std::string& formula)
    {
        Evaluator e(formula);
        auto& p = e.getParser();
        for (const auto& [name, value] : {std::pair<const char*, double>{"x", 3.0},
                                          {"x1", 5.0},
                                          {"energy", 7.0},
                                          {"eta", 0.25},
                                          {"inflow", -1.5},
                                          {"pitch", 11.0},
                                          {"Digits2", 4.0},
                                          {"Nancy", 6.0},
                                          {"e_x", 8.0}})
        {
            p.declareVariable(name);
            p.setVariable(name, value);
        }
        return e;
    }
};

TEST_P(FormulaTable, Value)
{
    const Row row = GetParam();
    Evaluator e = Make(row.formula);
    // The marker is matched exactly, so only rows written with Fails expect a refusal.
    if (row.expected == Fails)
    {
        EXPECT_EQ(WhatOf(e), "Expression evaluation failed...");
    }
    else
    {
        ExpectSameDouble(row.expected, e.evaluate());
    }
}

// Unary signs bind tighter than **, so "-2 ** 2" is (-2)**2 = 4, while a minus after an operand is
// binary: "3 -2 ** 2" is 3 - 4 = -1. ** groups to the right: 2**3**2 is 2**9 = 512 and 2**3**0 is
// 2**1 = 2. Tab, newline, carriage return, vertical tab and form feed all count as spaces.
INSTANTIATE_TEST_SUITE_P(
    Precedence, FormulaTable,
    ::testing::Values(Row{"2 ** 3 ** 2", 512.0}, Row{"(2 ** 3) ** 2", 64.0}, Row{"2 ** -1", 0.5},
                      Row{"-2 ** 2", 4.0}, Row{"- 2 ** 2", 4.0}, Row{"0 - 2 ** 2", -4.0},
                      Row{"3 -2 ** 2", -1.0}, Row{"2 * -2 ** 2", 8.0}, Row{"-x ** 2", 9.0},
                      Row{"-(x ** 2)", -9.0}, Row{"2 * -3", -6.0}, Row{"2 - -3", 5.0},
                      Row{"2 - - -3", -1.0}, Row{"+x", 3.0}, Row{"1 - 2 - 3", -4.0},
                      Row{"8 / 4 / 2", 1.0}, Row{"1 + 2 * 3 - 4 / 2", 5.0}, Row{"2**3**0", 2.0},
                      Row{"x\t*\n2\r\v\f", 6.0}));

// Built-in names fold case and may have spaces before "(". max and min keep the first argument
// unless the comparison picks the second, so max(-0, 0) is -0, max(nan, 1) is NaN and max(1, nan)
// is 1. digits and digits10 of double are 53 and 15, giving 68. Division by zero and sqrt(-1) give
// Inf and NaN instead of a refusal.
INSTANTIATE_TEST_SUITE_P(
    BuiltIns, FormulaTable,
    ::testing::Values(Row{"SIN(0)", 0.0}, Row{"Sin(0)", 0.0}, Row{"PI", 3.141592653589793},
                      Row{"Pi", 3.141592653589793}, Row{"E", 2.718281828459045}, Row{"sin (0)", 0.0},
                      Row{"sinh(1)", std::sinh(1.0)}, Row{"log10(100)", 2.0}, Row{"EXP(0)", 1.0},
                      Row{"atan2(1, 1)", std::atan2(1.0, 1.0)}, Row{"pow(2, 10)", 1024.0},
                      Row{"2 ** 10", 1024.0}, Row{"max(1+2, 3*4)", 12.0}, Row{"min(1+2, 3*4)", 3.0},
                      Row{"max(0, -0)", 0.0}, Row{"max(-0, 0)", -0.0}, Row{"max(nan, 1)", NaN},
                      Row{"min(nan, 1)", NaN}, Row{"max(1, nan)", 1.0}, Row{"min(1, nan)", 1.0},
                      Row{"abs(-2.5)", 2.5}, Row{"floor(-2.5) + ceil(2.5)", 0.0},
                      Row{"digits + DIGITS10", 68.0}, Row{"epsilon", 2.220446049250313e-16},
                      Row{"1/0", Inf}, Row{"0/0", NaN}, Row{"sqrt(-1)", NaN}));

// Leading or trailing dots, exponents and the nan, nan(...), inf and infinity words are read as
// numbers, with a sign in front allowed. 1e400 overflows and 1e-700 is too small, and both are
// refused, as are an unclosed nan(, a cut word, an exponent without digits and a lone dot.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormulaTable,
    ::testing::Values(Row{".5", 0.5}, Row{"-.5", -0.5}, Row{"5.", 5.0}, Row{"1E-3", 0.001},
                      Row{"nan(abc)", NaN}, Row{"NaN", NaN}, Row{"Infinity", Inf}, Row{"INF", Inf},
                      Row{"-inf", -Inf}, Row{"1e308", 1e308}, Row{"1e400", Fails}, Row{"1e-700", Fails},
                      Row{"nan(1", Fails}, Row{"infinit", Fails}, Row{"2e", Fails}, Row{".", Fails}));

// A number out of range is refused where it stands: what follows it must not be read in its
// place.
INSTANTIATE_TEST_SUITE_P(
    OutOfRangeNumbers, FormulaTable,
    ::testing::Values(Row{"1e400 + 2", Fails}, Row{"-1e400 - 2", Fails}, Row{"x + 1e999 - 4", Fails},
                      Row{"(1e-700 + 5)", Fails}, Row{"1.5e-614 + 1", Fails}, Row{"1e-614 + 1", 1.0}));

// Names end where no letter, digit or "_" follows, and the whole text must be read.
INSTANTIATE_TEST_SUITE_P(
    WholeNamesAndText, FormulaTable,
    ::testing::Values(Row{"energy", 7.0}, Row{"2*eta", 0.5}, Row{"inflow", -1.5}, Row{"-inflow", 1.5},
                      Row{"pitch", 11.0}, Row{"Digits2", 4.0}, Row{"Nancy", 6.0}, Row{"e_x", 8.0},
                      Row{"x1", 5.0}, Row{"x12", Fails}, Row{"x + 1 )", Fails}, Row{"2x", Fails},
                      Row{"x + y", Fails}, Row{"2 ^ 3", Fails}, Row{"2 * * 3", Fails},
                      Row{"0x10", Fails}, Row{"1 + atan2(1)", Fails}, Row{"atan2(1)", Fails},
                      Row{"s in(0)", Fails}, Row{"log1(10)", Fails}, Row{"sinx", Fails},
                      Row{"e.x", Fails}, Row{"pi2", Fails}, Row{"", Fails}, Row{"   ", Fails},
                      Row{"(1 + 2", Fails}, Row{"* 2", Fails}, Row{"y + 1", Fails}, Row{" 2 ", 2.0},
                      Row{"x + \xc3\xa9", Fails}, Row{"\xc3\xa9", Fails}));

// A sign in front of nan is kept in the NaN's sign bit.
TEST(ExpressionEvaluator, SignedNaNAndRepeatedFailure)
{
    Evaluator minusNan("-nan");
    const double v = minusNan.evaluate();
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::signbit(v));

    // Nothing is checked before the first evaluation, and the failure stays.
    Evaluator broken("1 +");
    EXPECT_EQ(WhatOf(broken), "Expression evaluation failed...");
    // The second evaluation fails with the same message, so a failed parse is not taken as a
    // success the next time.
    EXPECT_EQ(WhatOf(broken), "Expression evaluation failed...");
}

// Each nesting level of a formula takes stack; a text nested beyond any sensible formula is
// refused instead of exhausting it.
TEST(ExpressionEvaluator, DeepNestingIsRefusedNotOverflowed)
{
    // Wraps "1" in n opening and n closing parentheses.
    auto nested = [](int n) { return std::string(std::size_t(n), '(') + "1" + std::string(std::size_t(n), ')'); };
    // 200 levels: factor and primary for each parenthesis and for the number; a primary for
    // each sign but the last, which belongs to the number, and the factor above them.
    Evaluator fine(nested(99));
    EXPECT_EQ(fine.evaluate(), 1.0);
    // 199 signs are the most accepted, as for 99 parentheses: both reach the 200 levels counted
    // above.
    Evaluator fineSigns(std::string(199, '-') + "1");
    EXPECT_EQ(fineSigns.evaluate(), -1.0);

    // Each further "**1" nests another level, because ** groups to the right.
    std::string powers("2");
    for (int k = 0; k < 20000; ++k)
    {
        powers += "**1";
    }
    // 100 parentheses and 200 signs are each one step past the accepted cases; the 20000 cases and
    // powers lie far beyond.
    for (const std::string& formula : {nested(100), std::string(200, '-') + "1", nested(20000),
                                       std::string(20000, '-') + "1", powers})
    {
        Evaluator e(formula);
        // Only the "nested too deeply" fragment of the message is checked.
        EXPECT_NE(WhatOf(e).find("nested too deeply"), std::string::npos);
        // The depth is given back after the failure.
        EXPECT_EQ(fine.evaluate(), 1.0);
    }
}

// Functions whose value tells the order of their arguments.
template <std::size_t K>
std::shared_ptr<Probe<K, 1>> Digits()
{
    // Reads the inputs from last to first as decimal digits, so f(1, 2, 3) is 321; with one input
    // the value is multiplied by 10, so f(1) is 10 and cannot be mistaken for another arity.
    // Example: f(f(1), 2) is f(10, 2) = 10*2 + 10 = 30.
    return std::make_shared<Probe<K, 1>>([](const typename Probe<K, 1>::InputType& x) {
        const Eigen::VectorXd v = AsVector(x);
        double r = 0.0;
        for (Eigen::Index k = v.size() - 1; k >= 0; --k)
        {
            r = 10.0 * r + v(k);
        }
        return K == 1 ? 10.0 * r : r;
    });
}

TEST(ExpressionEvaluator, UserFunctionsOfEveryArity)
{
    auto f1 = Digits<1>();
    auto f2 = Digits<2>();
    auto f3 = Digits<3>();
    auto f4 = Digits<4>();
    auto f5 = Digits<5>();
    const std::vector<std::pair<std::string, double>> cases{
        {"f(1)", 10.0},       {"f(1, 2)", 21.0},       {"f(1, 2, 3)", 321.0},
        {"f(1,2,3,4)", 4321.0}, {"f(1, 2, 3, 4, 5)", 54321.0}, {"f (1+1, 2*2) ** 2", 1764.0},
        {"f(f(1), 2)", 30.0}};
    for (const auto& [formula, expected] : cases)
    {
        Evaluator e(formula);
        // Five functors share the name "f"; the argument count picks one.
        e.addFunctor("f", f1);
        e.addFunctor("f", f2);
        e.addFunctor("f", f3);
        e.addFunctor("f", f4);
        e.addFunctor("f", f5);
        EXPECT_EQ(e.evaluate(), expected) << formula;
    }
    // Six or no arguments, a trailing comma, upper-case "F" and "f1" are all refused: user names
    // do not fold case and must match whole.
    for (const char* formula : {"f(1, 2, 3, 4, 5, 6)", "f()", "f(1,)", "F(1)", "f1(1)"})
    {
        Evaluator e(formula);
        e.addFunctor("f", f1);
        e.addFunctor("f", f5);
        EXPECT_EQ(WhatOf(e), "Expression evaluation failed...") << formula;
    }
    // The arguments reach the object's input buffer in the written order.
    Evaluator e("f(1, 2, 3)");
    e.addFunctor("f", f3);
    e.evaluate();
    // input() holds the arguments of the last call.
    EXPECT_EQ(f3->input(), Eigen::Vector3d(1.0, 2.0, 3.0));
}

TEST(ExpressionEvaluator, BuiltInsComeBeforeUserFunctionsOfTheSameArity)
{
    auto one = std::make_shared<Probe<1, 1>>([](double x) { return 100.0 + x; });
    auto two = std::make_shared<Probe<2, 1>>([](const Eigen::Vector2d& x) { return x(0) * x(1); });
    auto check = [&](const std::string& formula, double expected) {
        Evaluator e(formula);
        e.addFunctor("sin", one);
        e.addFunctor("sin", two);
        e.addFunctor("sinc", one);
        e.addFunctor("max", one);
        EXPECT_EQ(e.evaluate(), expected) << formula;
    };
    // Built-in sin takes one argument, so the two-argument call goes to the user functor: 2 * 3 =
    // 6.
    check("sin(2, 3)", 6.0);
    // The built-in one-argument sin wins here and `one` is not called.
    check("sin(0)", 0.0);
    check("sinc(1)", 101.0);
    // Built-in max takes two arguments, so max(1) reaches the user functor: 100 + 1.
    check("max(1)", 101.0);
    check("max(1, 2)", 2.0);
    // `one` ran for sinc(1) and max(1), `two` only for sin(2, 3).
    EXPECT_TRUE(one->points.size() == 2 && two->points.size() == 1);
}

TEST(ExpressionEvaluator, CallsInDroppedAlternativesHaveBeenMade)
{
    auto g = std::make_shared<Probe<1, 1>>([](double x) { return x; });
    auto f1 = std::make_shared<Probe<1, 1>>([](double x) { return -x; });
    auto f2 = std::make_shared<Probe<2, 1>>([](const Eigen::Vector2d& x) { return x(0) + x(1); });
    Evaluator e("f(g(1), 2)");
    e.addFunctor("g", g);
    e.addFunctor("f", f1);
    e.addFunctor("f", f2);
    // g runs in the one-argument attempt, which fails at the comma before f1 is called, and again
    // in the two-argument attempt, giving 1 + 2 = 3.
    EXPECT_EQ(e.evaluate(), 3.0);
    EXPECT_EQ(g->points.size(), 2u);
    EXPECT_TRUE(f1->points.empty());
}

TEST(ExpressionEvaluator, RegistrationRules)
{
    auto first = std::make_shared<Probe<1, 1>>([](double) { return 1.0; });
    auto second = std::make_shared<Probe<1, 1>>([](double) { return 2.0; });
    Evaluator e("f(0)");
    e.addFunctor("f", first);
    e.addFunctor("f", second);
    e.addFunctor("", second);
    // A second registration of the same name and arity keeps the first one.
    EXPECT_EQ(e.evaluate(), 1.0);
    // Only the local pointer is left, so neither the duplicate nor the empty-name registration
    // kept a reference.
    EXPECT_EQ(second.use_count(), 1);
    // A null functor is refused for any arity.
    EXPECT_THROW(e.addFunctor("g", std::shared_ptr<Tarn::Math::Functions::ABC<1, 1, double>>()),
                 std::invalid_argument);
    EXPECT_THROW(e.addFunctor("g", std::shared_ptr<Tarn::Math::Functions::ABC<3, 1, double>>()),
                 std::invalid_argument);
}

TEST(ExpressionParser, VariablesAndRebuildMark)
{
    Evaluator e("X - x");
    auto& p = e.getParser();
    // The grammar is built only on the first evaluate.
    EXPECT_FALSE(p.isGrammarBuilt());
    p.declareVariable("x");
    p.setVariable("x", 2.0);
    p.declareVariable("x");
    // Declaring an existing variable again keeps its value.
    EXPECT_EQ(*p.findVariable("x"), 2.0);
    p.setVariable("X", 5.0); // declared on the way: names are case-sensitive
    // X - x is 5 - 2 = 3.
    EXPECT_EQ(e.evaluate(), 3.0);
    EXPECT_TRUE(p.isGrammarBuilt());
    p.setVariable("x", 1.0);
    // Changing a value keeps the built grammar; declaring a name, even an existing one, clears the
    // mark.
    EXPECT_TRUE(p.isGrammarBuilt());
    EXPECT_EQ(e.evaluate(), 4.0);
    p.declareVariable("x");
    EXPECT_FALSE(p.isGrammarBuilt());
    EXPECT_EQ(e.evaluate(), 4.0);
    e.addFunctor("", std::make_shared<Probe<1, 1>>([](double x) { return x; }));
    // An empty-name registration, though ignored, also clears the mark.
    EXPECT_FALSE(p.isGrammarBuilt());
}

// Only A to Z fold to lower case, in every locale; every other byte, from 128 up included, is
// matched as itself, so that names in any encoding keep working as their exact bytes.
TEST(ExpressionParser, CaseFoldingIsAsciiOnly)
{
    // The name is copied because a later setlocale call may overwrite the string it returns.
    const std::string saved(std::setlocale(LC_ALL, nullptr));
    for (const char* locale : {"C", "C.UTF-8", "tr_TR.ISO-8859-9", "de_DE.ISO-8859-1"})
    {
        // Locales not installed on the machine are skipped.
        if (std::setlocale(LC_ALL, locale) == nullptr)
        {
            continue;
        }
        // The four variables are the UTF-8 and Latin-1 spellings of one letter in both cases; 4321
        // shows each kept its own weight, while PI*0, SIN(0) and Max(0, -1) add 0 and show ASCII
        // folding still works.
        Evaluator e("\xc3\xa9 + 10 * \xc3\x89 + 100 * \xe9 + 1000 * \xc9 + PI * 0 + SIN(0) + Max(0, -1)");
        auto& p = e.getParser();
        for (const auto& [name, value] : {std::pair<const char*, double>{"\xc3\xa9", 1.0},
                                          {"\xc3\x89", 2.0},
                                          {"\xe9", 3.0},
                                          {"\xc9", 4.0}})
        {
            p.declareVariable(name);
            p.setVariable(name, value);
        }
        EXPECT_EQ(e.evaluate(), 4321.0) << locale;
        for (const char* formula : {"\xc3\xa9\xc3\xa9", "P\xc4\xb0", "S\xc4\xb0N(0)", "\xff", "\x80(1)"})
        {
            Evaluator refused(formula);
            // Assigning the parser copies its variables into an evaluator with its own formula.
            refused.getParser() = p;
            EXPECT_EQ(WhatOf(refused), "Expression evaluation failed...") << locale << ' ' << formula;
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// The tables copy and free their keys one stack level per character: names are refused past
// maxNameLength on every path that adds one.
TEST(ExpressionParser, NamesLongerThanTheLimitAreRefused)
{
    constexpr std::size_t limit = Evaluator::Parser::maxNameLength;
    ASSERT_EQ(limit, 256u);
    const std::string x(limit, 'x');
    const std::string g(limit, 'g');
    // Names exactly at the limit work: g(x) + x is 2*3 + 3 = 9.
    Evaluator e(g + "(" + x + ") + " + x);
    auto& p = e.getParser();
    p.declareVariable(x);
    p.setVariable(x, 3.0);
    e.addFunctor(g, std::make_shared<Probe<1, 1>>([](double t) { return 2.0 * t; }));
    EXPECT_EQ(e.evaluate(), 9.0);

    const std::string refusal("Invalid name of 257 characters: a name holds at most 256");
    const std::string longer(limit + 1, 'y');
    auto expectRefused = [&](const std::function<void()>& add) {
        TestSupport::ExpectThrowWithMessage<std::invalid_argument>(add, refusal);
    };
    expectRefused([&] { p.declareVariable(longer); });
    expectRefused([&] { p.setVariable(longer, 1.0); });
    expectRefused([&] { e.addFunctor(longer, std::make_shared<Probe<1, 1>>([](double t) { return t; })); });
    expectRefused([&] {
        e.addFunctor(longer, std::make_shared<Probe<5, 1>>([](const Eigen::Matrix<double, 5, 1>& v) { return v(0); }));
    });
    // A refused name leaves no variable behind, and the evaluation result stays the same.
    EXPECT_EQ(p.findVariable(longer), nullptr);
    EXPECT_EQ(e.evaluate(), 9.0);
}

// Names that cannot be read back from a formula as one variable: numbers, number words, built-in
// constants, text with spaces or operators, and the empty string.
class UnreadableName : public ::testing::TestWithParam<std::string>
{
};

TEST_P(UnreadableName, IsRefusedWhenDeclared)
{
    Evaluator e("1");
    auto& p = e.getParser();
    const std::string name = GetParam();
    try
    {
        p.declareVariable(name);
        ADD_FAILURE() << "accepted";
    }
    catch (const std::invalid_argument& ex)
    {
        // The message must quote the refused name.
        EXPECT_NE(std::string(ex.what()).find('"' + name + '"'), std::string::npos) << ex.what();
    }
    // setVariable refuses the same names and declares nothing.
    EXPECT_THROW(p.setVariable(name, 1.0), std::invalid_argument);
    EXPECT_EQ(p.findVariable(name), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, UnreadableName,
                         ::testing::Values("", "2x", "1e3", " x", ".5a", "inf", "NaN", "Infinity", "nan(1)",
                                           "E", "PI", "epsilon", "Digits10", "e.x", "PI-1", "sin(0)", "1+x",
                                           std::string(200, '(') + "x"));

// Built-in function names, "_", a cut number word and text holding brackets or a sign are all
// accepted; the formula made of the name alone reads the variable, so "-y" gives 42 and not -42.
TEST(ExpressionParser, ReadableNamesAreAccepted)
{
    for (const char* name : {"pitch", "energy", "eta", "inflow", "Nancy", "Digits2", "e_x", "x_1", "sin",
                             "max", "exp", "_", "infinit", "f(x", "(y)", "-y"})
    {
        Evaluator e(name);
        ASSERT_NO_THROW(e.getParser().declareVariable(name)) << name;
        e.getParser().setVariable(name, 42.0);
        EXPECT_EQ(e.evaluate(), 42.0) << name;
    }
}

TEST(ExpressionParser, CopiesOwnTheirVariablesAndShareUserFunctions)
{
    auto f = std::make_shared<Probe<1, 1>>([](double x) { return 2.0 * x; });
    Evaluator source("f(x)");
    source.getParser().setVariable("x", 1.0);
    source.addFunctor("f", f);
    EXPECT_EQ(source.evaluate(), 2.0);

    Evaluator copy(source);
    // A copy starts with an unbuilt grammar but keeps the formula and the variables.
    EXPECT_FALSE(copy.getParser().isGrammarBuilt());
    EXPECT_EQ(copy.getFormula(), "f(x)");
    EXPECT_EQ(copy.evaluate(), 2.0);
    copy.getParser().setVariable("x", 5.0);
    EXPECT_EQ(copy.evaluate(), 10.0);
    EXPECT_EQ(source.evaluate(), 2.0);
    // The functor is shared: two evaluations of each evaluator make four calls.
    EXPECT_EQ(f->points.size(), 4u);
    // A registration made after the copy reaches only the parser it is made on.
    copy.addFunctor("g", f);
    Evaluator useG("g(1)");
    useG.getParser() = copy.getParser();
    EXPECT_EQ(useG.evaluate(), 2.0);
    // Self-assignment of the parser also clears the build mark.
    source.getParser() = source.getParser();
    EXPECT_FALSE(source.getParser().isGrammarBuilt());
    EXPECT_EQ(source.evaluate(), 2.0);
    Evaluator sourceG("g(1)");
    sourceG.getParser() = source.getParser();
    // g was registered only on the copy, so the source's parser cannot call it.
    EXPECT_EQ(WhatOf(sourceG), "Expression evaluation failed...");
}

TEST(ExpressionParser, AssignmentTakesVariablesAndFunctionsButKeepsItsFormula)
{
    auto f = std::make_shared<Probe<1, 1>>([](double x) { return x + 1.0; });
    Evaluator source("y");
    source.getParser().setVariable("y", 7.0);
    source.addFunctor("f", f);

    Evaluator target("unused");
    target.getParser().setVariable("z", 1.0);
    // Evaluator assignment replaces the formula, variables and functions, so "z" disappears and
    // the formula becomes "y".
    target = source;
    EXPECT_EQ(target.getFormula(), "y");
    EXPECT_EQ(target.evaluate(), 7.0);
    EXPECT_EQ(target.getParser().findVariable("z"), nullptr);
    target.getParser().setVariable("y", 8.0);
    // The variables are copied, so changing the target leaves the source at 7.
    EXPECT_EQ(*source.getParser().findVariable("y"), 7.0);
    // The local pointer plus one registration held by each evaluator.
    EXPECT_EQ(f.use_count(), 3);

    const Evaluator& alias = target;
    // Self-assignment through an alias keeps the formula and the value 8.
    target = alias;
    EXPECT_EQ(target.getFormula(), "y");
    EXPECT_EQ(target.evaluate(), 8.0);
}

} // namespace
