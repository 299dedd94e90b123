// The compiled form of a formula against reading the text: for every formula, the same value
// bit for bit (NaN sign included), the same failure with the same message, the same calls of
// the user functions (which, with which arguments, in which order) and the same variable values
// afterwards.

#include "math/functions/ABC.hpp"
#include "math/functions/Analytical.hpp"
#include "math/functions/ExpressionEvaluator.hpp"
#include "math/functions/details/Nesting.hpp"
#include "tools/Exceptions.hpp"

#include "SmallStack.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using Tarn::Math::Functions::ABC;
using Tarn::Math::Functions::ExpressionEvaluator;

// Every allocation of this test program is counted, the library's included.
namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using Evaluator = ExpressionEvaluator<double>;

std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// What one run leaves behind.
struct Outcome
{
    bool failed = false;
    std::string what;
    std::uint64_t value = 0;
    std::vector<std::string> calls;
    std::vector<std::uint64_t> variables;
    bool compiled = false;
};

bool operator==(Outcome const& a, Outcome const& b)
{
    return a.failed == b.failed && a.what == b.what && a.value == b.value && a.calls == b.calls
        && a.variables == b.variables;
}

std::ostream& operator<<(std::ostream& os, Outcome const& o)
{
    os << (o.failed ? "failed: " + o.what : "value " + std::to_string(o.value)) << ", calls:";
    for (auto const& c : o.calls)
    {
        os << ' ' << c;
    }
    return os;
}

// Shared by the user functions of one run: the log of calls, and how evaluations are made
// (all read, or all compiled where possible), nested ones included.
struct Session
{
    bool reading = true;
    Evaluator* evaluator = nullptr;
    std::vector<std::string>* log = nullptr;
    int reentries = 0;

    double evaluate(Evaluator& e) const
    {
        return reading ? e.evaluateByReading() : e.evaluate();
    }
};

// A user function of K arguments that logs each call and computes its value with behaviour.
template <std::size_t K>
class Recorder : public ABC<K, 1, double>
{
public:
    using typename ABC<K, 1, double>::InputType;
    using Behaviour = std::function<double(Session&, std::array<double, K> const&)>;

    Recorder(std::string name, Session& run, Behaviour behaviour) :
        name_(std::move(name)),
        run_(run),
        behaviour_(std::move(behaviour))
    {
    }

    using ABC<K, 1, double>::eval;
    double const& eval(InputType const& x) const override
    {
        std::array<double, K> args;
        std::ostringstream entry;
        entry << name_ << '(';
        for (std::size_t k = 0; k < K; ++k)
        {
            if constexpr (K == 1)
            {
                args[k] = x;
            }
            else
            {
                args[k] = x(Eigen::Index(k));
            }
            entry << std::hex << Bits(args[k]) << (k + 1 < K ? "," : ")");
        }
        run_.log->push_back(entry.str());
        this->value_ = behaviour_(run_, args);
        return this->value_;
    }

private:
    std::string name_;
    Session& run_;
    Behaviour behaviour_;
};

template <std::size_t K>
double Mix(std::array<double, K> const& a, double salt)
{
    double v = salt;
    for (std::size_t k = 0; k < K; ++k)
    {
        v = v * 0.5 + a[k] * double(k + 1);
    }
    return v;
}

// Names of the variables: ordinary ones, one that is a prefix of another, names with blanks,
// operator characters and bytes from 128 up, and names that begin like a built-in. A name that
// would read otherwise once another is declared ("(y)" once y is) comes first.
std::vector<std::string> const& VariableNames()
{
    static std::vector<std::string> const names{"(y)", "-y", "x", "y", "x1", "a b", "f(x", "\xc3\xa9t\xc3\xa9",
                                                "pitch", "e_x", "SINE", "*sin(g(1)"};
    return names;
}

// Everything a formula can name, built the same for each run.
struct Tables
{
    std::vector<std::shared_ptr<void>> held;

    template <std::size_t K>
    void add(Evaluator& e, std::string const& name, Session& run, typename Recorder<K>::Behaviour b)
    {
        auto f = std::make_shared<Recorder<K>>(name + std::to_string(K), run, std::move(b));
        held.push_back(f);
        e.addFunctor(name, std::shared_ptr<ABC<K, 1, double>>(f));
    }

    void fill(Evaluator& e, Session& run)
    {
        auto& p = e.getParser();
        double v = 0.25;
        for (auto const& name : VariableNames())
        {
            p.declareVariable(name);
            p.setVariable(name, v);
            v = v * -1.5 + 0.125;
        }
        add<1>(e, "g", run, [](Session&, std::array<double, 1> const& a) { return Mix(a, 1.0); });
        // Registered for one and two arguments: a call with two tries one first.
        add<1>(e, "gg", run, [](Session&, std::array<double, 1> const& a) { return Mix(a, 2.0); });
        add<2>(e, "gg", run, [](Session&, std::array<double, 2> const& a) { return Mix(a, 3.0); });
        add<1>(e, "f", run, [](Session&, std::array<double, 1> const& a) { return Mix(a, 4.0); });
        add<2>(e, "f", run, [](Session&, std::array<double, 2> const& a) { return Mix(a, 5.0); });
        add<3>(e, "f", run, [](Session&, std::array<double, 3> const& a) { return Mix(a, 6.0); });
        add<4>(e, "f", run, [](Session&, std::array<double, 4> const& a) { return Mix(a, 7.0); });
        add<5>(e, "f", run, [](Session&, std::array<double, 5> const& a) { return Mix(a, 8.0); });
        add<3>(e, "h", run, [](Session&, std::array<double, 3> const& a) { return Mix(a, 9.0); });
        add<5>(e, "q", run, [](Session&, std::array<double, 5> const& a) { return Mix(a, 10.0); });
        // User names equal to built-ins in another letter case.
        add<2>(e, "SIN", run, [](Session&, std::array<double, 2> const& a) { return Mix(a, 11.0); });
        add<1>(e, "Max", run, [](Session&, std::array<double, 1> const& a) { return Mix(a, 12.0); });
        add<1>(e, "Pi", run, [](Session&, std::array<double, 1> const& a) { return Mix(a, 13.0); });
        // Changes a variable that the formula may read after the call.
        add<1>(e, "s", run, [&e](Session&, std::array<double, 1> const& a) {
            e.getParser().setVariable("x", a[0] + 1.0);
            return a[0];
        });
        // Throws for a negative argument.
        add<1>(e, "t", run, [](Session&, std::array<double, 1> const& a) {
            if (a[0] < 0.0)
            {
                throw Tarn::Tools::Exceptions::TarnException("t refuses " + std::to_string(a[0]));
            }
            return a[0] * 3.0;
        });
        // Evaluates the formula calling it once more, from inside.
        add<1>(e, "r", run, [&e](Session& r, std::array<double, 1> const& a) {
            if (r.reentries > 0)
            {
                return a[0];
            }
            ++r.reentries;
            double const inner = r.evaluate(e);
            --r.reentries;
            return inner + a[0];
        });
    }
};

Outcome EvaluateTwice(std::string const& formula, bool reading,
                   std::function<void(Evaluator&, Session&)> const& extra = nullptr)
{
    Outcome o;
    Session run;
    run.reading = reading;
    run.log = &o.calls;
    Evaluator e(formula);
    run.evaluator = &e;
    Tables tables;
    tables.fill(e, run);
    if (extra)
    {
        extra(e, run);
    }
    // Twice: the first evaluation of the compiled path makes the program, the second reuses it.
    for (int k = 0; k < 2; ++k)
    {
        try
        {
            o.value = Bits(run.evaluate(e));
            o.failed = false;
        }
        catch (std::exception const& ex)
        {
            o.failed = true;
            o.what = ex.what();
        }
        o.calls.push_back("|");
    }
    o.compiled = e.runsCompiled();
    for (auto const& name : VariableNames())
    {
        o.variables.push_back(Bits(*e.getParser().findVariable(name)));
    }
    return o;
}

// Compares both paths and tells whether the compiled one ran.
bool Same(std::string const& formula, std::function<void(Evaluator&, Session&)> const& extra = nullptr)
{
    Outcome const read = EvaluateTwice(formula, true, extra);
    Outcome const compiled = EvaluateTwice(formula, false, extra);
    EXPECT_EQ(read, compiled) << '"' << formula << '"';
    return compiled.compiled;
}

// Random formulas over the tables above, in every written form the language has.
class Generator
{
public:
    explicit Generator(unsigned seed) :
        rng_(seed)
    {
    }

    std::string formula()
    {
        std::string f = blanks() + expression(0) + blanks();
        if (pick(20) == 0)
        {
            f = mutate(f);
        }
        return f;
    }

private:
    int pick(int n)
    {
        return std::uniform_int_distribution<int>(0, n - 1)(rng_);
    }

    template <typename T>
    T const& among(std::vector<T> const& v)
    {
        return v[std::size_t(pick(int(v.size())))];
    }

    std::string blanks()
    {
        static std::vector<std::string> const b{"", "", "", " ", "  ", "\t", "\n", " \r\v\f"};
        return among(b);
    }

    std::string expression(int depth)
    {
        std::string s = term(depth);
        for (int n = pick(depth == 0 ? 4 : 2); n > 0; --n)
        {
            s += blanks() + (pick(2) ? "+" : "-") + blanks() + term(depth);
        }
        return s;
    }

    std::string term(int depth)
    {
        std::string s = factor(depth);
        for (int n = pick(2); n > 0; --n)
        {
            s += blanks() + (pick(2) ? "*" : "/") + blanks() + factor(depth);
        }
        return s;
    }

    std::string factor(int depth)
    {
        std::string s = primary(depth);
        for (int n = pick(6) == 0 ? 1 + pick(3) : 0; n > 0; --n)
        {
            s += blanks() + "**" + blanks() + primary(depth);
        }
        return s;
    }

    std::string arguments(int depth, int k)
    {
        std::string s = "(";
        for (int a = 0; a < k; ++a)
        {
            s += (a ? "," : "") + blanks() + expression(depth + 1) + blanks();
        }
        return s + ")";
    }

    std::string number()
    {
        static std::vector<std::string> const n{"0",     "1",      "2",        "3.5",   "2.",   ".5",       "1e3",
                                                "1E-3",  "2.5e+2", "1e308",    "1e400", "-2",   "+3",       "-.25",
                                                "nan",   "NaN",    "-nan",     "nan(7)", "inf",  "Infinity", "-inf",
                                                "0.1",   "7",      "1e-320",   "-0",    "4.9e-324"};
        // Numbers out of range make the whole formula fail: rarely.
        std::string const& v = among(n);
        return v == "1e400" && pick(5) ? std::string("1e300") : v;
    }

    std::string primary(int depth)
    {
        int const choice = depth > 1 ? pick(3) : pick(12);
        switch (choice)
        {
        case 0:
            return number();
        case 1:
        {
            static std::vector<std::string> const plain{"x", "y", "x1"};
            return pick(6) ? among(plain) : among(VariableNames());
        }
        case 2:
        {
            static std::vector<std::string> const c{"pi", "PI", "e", "E", "digits", "Digits10", "epsilon"};
            return among(c);
        }
        case 3:
            return "(" + blanks() + expression(depth + 1) + blanks() + ")";
        case 4:
            return std::string(pick(2) ? "-" : "+") + blanks() + primary(depth + 1);
        case 5:
        {
            static std::vector<std::string> const u{"sin", "COS", "Exp", "sqrt", "log", "log10", "abs",
                                                    "tanh", "FLOOR", "ceil", "atan", "sinh"};
            return among(u) + blanks() + arguments(depth, 1);
        }
        case 6:
        {
            static std::vector<std::string> const b{"atan2", "max", "MIN", "pow", "Max"};
            std::string const& name = among(b);
            return name + blanks() + arguments(depth, (name == "Max") == (pick(20) != 0) ? 1 : 2);
        }
        case 7:
            return "f" + blanks() + arguments(depth, pick(3) ? 1 : 1 + pick(5));
        case 8:
        {
            static std::vector<std::string> const g{"g", "gg", "s", "t", "r", "Pi"};
            std::string const& name = among(g);
            return name + arguments(depth, name == "gg" ? 1 + pick(2) : 1 + (pick(10) == 0));
        }
        case 9:
        {
            // Mostly the arity that the name has in one of the tables, sometimes the other.
            bool const user = pick(2) == 0;
            return std::string(user ? "SIN" : "sin") + arguments(depth, (pick(20) == 0) == user ? 1 : 2);
        }
        case 10:
            return std::string(pick(2) ? "h" : "q") + arguments(depth, pick(2) ? 3 : 5);
        default:
            return number() + blanks() + (pick(2) ? "**" : "*") + blanks() + among(VariableNames());
        }
    }

    // A character dropped, doubled or replaced: mostly formulas that fail, or read otherwise.
    std::string mutate(std::string f)
    {
        if (f.empty())
        {
            return "*";
        }
        std::size_t const at = std::size_t(pick(int(f.size())));
        static std::string const chars = "()+-*/,. xe1^";
        switch (pick(3))
        {
        case 0:
            f.erase(at, 1);
            break;
        case 1:
            f.insert(at, 1, f[at]);
            break;
        default:
            f[at] = chars[std::size_t(pick(int(chars.size())))];
            break;
        }
        return f;
    }

    std::mt19937 rng_;
};

TEST(FormulaCompiled, GeneratedFormulasGiveWhatReadingGives)
{
    Generator generator(20240611u);
    int compiled = 0;
    int const total = 4000;
    for (int k = 0; k < total; ++k)
    {
        compiled += Same(generator.formula()) ? 1 : 0;
    }
    // Many generated formulas fail or drop calls and stay on the reading path; enough of them
    // must take the compiled path for the comparison to say something.
    EXPECT_GT(compiled, total / 4);
}

// The formulas of the language's own table of cases, with x holding 3.
TEST(FormulaCompiled, TableFormulasGiveWhatReadingGives)
{
    for (char const* formula :
         {"2 ** 3 ** 2", "(2 ** 3) ** 2", "2 ** -1", "-2 ** 2", "- 2 ** 2", "0 - 2 ** 2", "3 -2 ** 2",
          "2 * -2 ** 2", "-x ** 2", "-(x ** 2)", "2 * -3", "2 - -3", "2 - - -3", "+x", "1 - 2 - 3", "8 / 4 / 2",
          "2 ^ 3", "2 * * 3", "SIN(0)", "Sin(0)", "PI", "Pi", "E", "sin (0)", "s in(0)", "sinh(0)", "log10(100)",
          "log1(10)", "atan2(1, 1)", "pow(2, 10)", "max(1+2, 3*4)", "max(0, -0)", "max(-0, 0)", "max(nan, 1)",
          "min(nan, 1)", "max(1, nan)", "min(1, nan)", ".5", "5.", "1E-3", "nan(abc)", "Infinity", "-inf", "0x10",
          "1e400", "1/0", "0/0", "sqrt(-1)", "-nan", "-(0/0)", "0/0 - 0/0", "-x * 0/0", "atan2(1)", "1 + atan2(1)",
          "", "   ", "(1 + 2", "* 2", "x + 1 )", "2x", "x12", "pitch", "e_x", "energy", "1e-614 + 1",
          "1.5e-614 + 1", "x\t*\n2\r\v\f", "2**3**0", "(((((x)))))", "-(-(-(x)))", "nan + -nan",
          "-nan + nan", "nan * -nan", "-nan * nan", "nan - -nan", "-nan / nan", "(0/0) + nan", "nan + 0/0",
          "x * nan + -nan * x", "nan + nan(1) * -nan", "-nan * (x + nan)", "(x + nan) * -nan",
          "max(nan, -nan)", "min(-nan, nan)", "pow(-nan, nan)", "-nan ** nan", "nan ** -nan ** 1"})
    {
        Same(formula);
    }
}

// Reading the text drops an attempt after a call in it: the reading path has made that call,
// so these formulas stay on it, and still give the same calls.
TEST(FormulaCompiled, DroppedCallsKeepTheReadingPath)
{
    for (char const* formula : {"gg(g(1), 2)", "SIN(g(1), 2)", "f(g(1), g(2), 3)", "2**sin(g(1)", "gg(gg(1, 2), 3)",
                                "f(1, f(g(2), 3, 4), 5) + f(g(1))"})
    {
        EXPECT_FALSE(Same(formula)) << formula;
    }
    // Without a call in the dropped attempt the formula runs compiled.
    for (char const* formula : {"gg(1, 2)", "SIN(1, 2)", "f(1, 2, 3)", "f(g(1))", "2**sin(g(1))", "gg(x, g(y))"})
    {
        EXPECT_TRUE(Same(formula)) << formula;
    }
}

// A call changes a variable read after it; a call throws after earlier calls; a call evaluates
// the formula again from inside.
TEST(FormulaCompiled, CallsThatChangeThrowOrReenter)
{
    for (char const* formula : {"x + s(5) + x", "x * s(x) * x", "s(2) ** x", "x - s(1) - (x + s(x))",
                                "g(1) + t(-1) + g(2)", "t(2) * t(x - 1)", "h(g(1), t(-3), 2)", "r(x) + x", "x * r(2)",
                                "s(1) + r(x) + x", "max(x, s(9)) + min(s(x), x)"})
    {
        EXPECT_TRUE(Same(formula)) << formula;
    }
}

// Names added by setVariable, and registrations between evaluations, reach the next one.
TEST(FormulaCompiled, TablesChangedBetweenEvaluations)
{
    Evaluator e("newName + 1");
    EXPECT_THROW(e.evaluate(), Tarn::Tools::Exceptions::TarnException);
    e.getParser().setVariable("newName", 2.0);
    EXPECT_EQ(e.evaluate(), 3.0);
    EXPECT_TRUE(e.runsCompiled());
    e.getParser().setVariable("newName", 5.0);
    EXPECT_EQ(e.evaluate(), 6.0);

    Evaluator late("later(2)");
    EXPECT_THROW(late.evaluate(), Tarn::Tools::Exceptions::TarnException);
    std::vector<std::string> log;
    Session run;
    run.log = &log;
    late.addFunctor("later", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<Recorder<1>>(
                                 "later", run, [](Session&, std::array<double, 1> const& a) { return a[0] * 10.0; })));
    EXPECT_EQ(late.evaluate(), 20.0);

    // An assigned parser brings other storage for its variables.
    Evaluator source("x");
    source.getParser().setVariable("x", 7.0);
    Evaluator target("x");
    target.getParser().setVariable("x", 1.0);
    EXPECT_EQ(target.evaluate(), 1.0);
    target.getParser() = source.getParser();
    EXPECT_EQ(target.evaluate(), 7.0);
    source.getParser().setVariable("x", 8.0);
    EXPECT_EQ(target.evaluate(), 7.0);
}

// A sub-function adds to the tables of the evaluator calling it: reading the text would see the
// addition in the rest of the text at once, the running program keeps reading what it was
// made from, and the next evaluation sees it.
TEST(FormulaCompiled, TablesChangedDuringAnEvaluationTakeEffectNextTime)
{
    std::vector<std::string> log;
    Session run;
    run.log = &log;
    for (bool reading : {true, false})
    {
        Evaluator e("declare(1) * x-y");
        e.getParser().setVariable("x", 5.0);
        e.getParser().setVariable("y", 3.0);
        e.addFunctor("declare", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<Recorder<1>>(
                                    "declare", run, [&e](Session&, std::array<double, 1> const& a) {
                                        e.getParser().setVariable("x-y", 10.0);
                                        return a[0];
                                    })));
        if (!reading)
        {
            // The program is made before the name x-y exists: x - y.
            e.getParser().setVariable("x", 5.0);
            EXPECT_EQ(e.evaluate(), 2.0);
            EXPECT_EQ(e.evaluate(), 10.0);
        }
        else
        {
            EXPECT_EQ(e.evaluateByReading(), 10.0);
        }
    }
    // The functions that the running program calls stay alive, even when a call drops the
    // evaluator's last other share of them.
    Evaluator f("first(1) + second(2)");
    auto second = std::make_shared<Recorder<1>>("second", run, [](Session&, std::array<double, 1> const& a) { return a[0]; });
    std::weak_ptr<Recorder<1>> watch(second);
    f.addFunctor("second", std::shared_ptr<ABC<1, 1, double>>(second));
    second.reset();
    f.addFunctor("first", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<Recorder<1>>(
                              "first", run, [&f](Session&, std::array<double, 1> const& a) {
                                  f.getParser() = Evaluator("0").getParser();
                                  return a[0];
                              })));
    EXPECT_EQ(f.evaluate(), 3.0);
    EXPECT_TRUE(watch.expired());
}

// Both nesting limits with the depth that surrounding evaluations have used already: a formula
// that passes alone fails inside a deep enough call, at the same point with the same message.
TEST(FormulaCompiled, NestingLimitsDependOnTheSurroundingDepth)
{
    auto nested = [](int n, std::string const& inner) {
        return std::string(std::size_t(n), '(') + inner + std::string(std::size_t(n), ')');
    };
    // Each level of parentheses takes two grammar levels.
    int const half = Tarn::Math::Functions::Details::MaxGrammarDepth / 2;
    for (int outer : {1, half / 2, half - 10, half - 3, half - 2, half - 1, half, half + 5})
    {
        for (int inner : {1, half / 2, half - 8, half - 2, half, half + 20})
        {
            // deep evaluates the formula held in the extra evaluator, which is nested inner deep.
            auto deepFormula = std::make_shared<Evaluator>(nested(inner, "x"));
            deepFormula->getParser().setVariable("x", 1.5);
            auto extra = [deepFormula](Evaluator& e, Session& run) {
                auto& r = run;
                auto f = std::make_shared<Recorder<1>>("deep", run, [deepFormula, &r](Session&, std::array<double, 1> const&) {
                    return r.evaluate(*deepFormula);
                });
                e.addFunctor("deep", std::shared_ptr<ABC<1, 1, double>>(f));
            };
            Same(nested(outer, "deep(x) + g(1)"), extra);
            Same(nested(outer, "g(1) * (" + nested(outer, "deep(2)") + ")"), extra);
        }
    }
    // Sub-functions nested near the limit of their own count: a chain of evaluators, each
    // calling the next from its formula.
    int const most = Tarn::Math::Functions::Details::maxNesting;
    for (int length : {most - 6, most - 1, most, most + 1, most + 10})
    {
        for (bool reading : {true, false})
        {
            std::vector<std::shared_ptr<Evaluator>> chain;
            std::vector<std::string> log;
            Session run;
            run.reading = reading;
            run.log = &log;
            for (int k = 0; k < length; ++k)
            {
                chain.push_back(std::make_shared<Evaluator>(k + 1 < length ? "1 + next(x)" : "x * 2"));
                chain.back()->getParser().setVariable("x", 1.0);
            }
            for (int k = 0; k + 1 < length; ++k)
            {
                auto const next = chain[std::size_t(k + 1)];
                auto& r = run;
                chain[std::size_t(k)]->addFunctor(
                    "next", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<Recorder<1>>(
                                "next", run, [next, &r](Session&, std::array<double, 1> const&) { return r.evaluate(*next); })));
            }
            std::string outcome;
            try
            {
                outcome = std::to_string(run.evaluate(*chain.front()));
            }
            catch (std::exception const& ex)
            {
                outcome = ex.what();
            }
            static std::string readingOutcome;
            static std::size_t readingCalls;
            if (reading)
            {
                readingOutcome = outcome;
                readingCalls = log.size();
            }
            else
            {
                EXPECT_EQ(outcome, readingOutcome) << length;
                EXPECT_EQ(log.size(), readingCalls) << length;
            }
        }
    }
}

// Deep formulas: the compiled form keeps values beyond its own stack on the heap.
TEST(FormulaCompiled, DeepAndLongFormulas)
{
    std::string rightNested;
    for (int k = 0; k < 60; ++k)
    {
        rightNested += "x - (";
    }
    rightNested += "1" + std::string(60, ')');
    std::string powers = "1.0001";
    for (int k = 0; k < 40; ++k)
    {
        powers += " ** 1.01";
    }
    std::string sum = "x * 1";
    for (int k = 2; k <= 50; ++k)
    {
        sum += " + x * " + std::to_string(k);
    }
    for (std::string const& f : {rightNested, powers, sum, std::string(600, '(') + "x" + std::string(600, ')'),
                                 std::string(2000, '-') + "x", std::string(20000, '(') + "x" + std::string(20000, ')')})
    {
        Same(f);
    }
}

// A chain of operands is a repetition when the text is read: making, running and releasing its
// program must not take a stack level per operand either, on the smallest stack.
TEST(FormulaCompiled, LongChainsOnASmallStack)
{
    // Unoptimised builds take far longer per operand; on their larger stack a quarter of the
    // longest chains still overflows where anything recurses per operand.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    int const shrink = 4;
#else
    int const shrink = 1;
#endif
    auto chain = [](char const* op, std::string const& operand, int n) {
        std::string f(operand);
        f.reserve(std::size_t(n) * (operand.size() + 1));
        for (int k = 1; k < n; ++k)
        {
            f += op;
            f += operand;
        }
        return f;
    };
    // Near one, so that a long product neither overflows nor underflows.
    auto nearOne = [](Evaluator& e, Session&) { e.getParser().setVariable("x", 1.0001); };
    std::string const sum(chain("+", "x", 1000000 / shrink));
    std::string const product(chain("*", "x", 10000));
    std::string const difference(chain("-", "x*2-1/3", 100000 / shrink));
    FunctionsTest::OnSmallStack([&] {
        EXPECT_TRUE(Same(sum));
        EXPECT_TRUE(Same(chain("+", "x*2-1/3", 100000 / shrink)));
        EXPECT_TRUE(Same(difference));
        EXPECT_TRUE(Same(product, nearOne));
        // Calls along a chain, in the order of the text; chains as right operands, in
        // parentheses and as arguments.
        EXPECT_TRUE(Same(chain("+", "g(x) - x*y / x1", 20000 / shrink)));
        EXPECT_TRUE(Same("1 - x * (" + difference + ") / max(" + product + ", y - " + sum + ")", nearOne));
        // A sum of halves is exact: its value counts the operands.
        Evaluator e(sum);
        e.getParser().setVariable("x", 0.5);
        EXPECT_EQ(e.evaluate(), 500000.0 / shrink);
    });
}

// An analytical function writes its inputs where its formulas read them, found once per
// generation of its tables; copies write into their own tables.
TEST(FormulaCompiled, AnalyticalInputSlots)
{
    using Tarn::Math::Functions::Analytical;
    // Two inputs of one name: the last one wins.
    Analytical<2, 1, double> twice("x * 10", {"x", "x"});
    EXPECT_EQ(twice.eval(Eigen::Vector2d(1.0, 2.0)), 20.0);

    Analytical<1, 1, double> source("x * 2 + k(x)", "x");
    std::vector<std::string> log;
    Session run;
    run.log = &log;
    auto k1 = std::make_shared<Recorder<1>>("k", run, [](Session&, std::array<double, 1> const& a) { return a[0] / 4.0; });
    source.addFunctor("k", std::shared_ptr<ABC<1, 1, double>>(k1));
    EXPECT_EQ(source.eval(1.0), 2.25);
    Analytical<1, 1, double> copy(source);
    EXPECT_EQ(copy.eval(4.0), 9.0);
    EXPECT_EQ(source.eval(2.0), 4.5);
    EXPECT_EQ(copy.eval(8.0), 18.0);
    Analytical<1, 1, double> assigned;
    assigned = copy;
    EXPECT_EQ(assigned.eval(0.5), 1.125);
    EXPECT_EQ(copy.eval(8.0), 18.0);
    // A registration after the first evaluation changes the tables: the slots are found again.
    Analytical<1, 1, double> late("y + later(y)", "y");
    EXPECT_THROW(late.eval(1.0), Tarn::Tools::Exceptions::TarnException);
    late.addFunctor("later", std::shared_ptr<ABC<1, 1, double>>(k1));
    EXPECT_EQ(late.eval(4.0), 5.0);
    EXPECT_EQ(late.eval(8.0), 10.0);
}

// In the steady state an evaluation allocates nothing, calls of user functions included.
TEST(FormulaCompiled, NoAllocationPerEvaluation)
{
    class Square : public ABC<1, 1, double>
    {
    public:
        double const& eval(double const& x) const override
        {
            value_ = x * x;
            return value_;
        }
    };
    long const start = allocations.load();
    Evaluator e("sin(x) * exp(-x) + sqrt(x) + square(x) ** 2 / (1 + x * (2 + x * (3 + x)))");
    // The count sees the library's allocations.
    EXPECT_GT(allocations.load(), start);
    e.getParser().setVariable("x", 0.5);
    e.addFunctor("square", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<Square>()));
    Tarn::Math::Functions::Analytical<2, 1, double> f("x * y + square(x - y)", {"x", "y"});
    f.addFunctor("square", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<Square>()));
    e.evaluate();
    f.eval(Eigen::Vector2d(1.0, 2.0));
    long const before = allocations.load();
    double sum = 0.0;
    for (int k = 0; k < 100; ++k)
    {
        e.getParser().setVariable("x", 0.01 * k);
        sum += e.evaluate() + f.eval(Eigen::Vector2d(0.5 * k, 1.0));
    }
    EXPECT_EQ(allocations.load(), before);
    EXPECT_TRUE(e.runsCompiled());
    EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
