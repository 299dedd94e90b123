// One evaluation of a formula by the expression engine beside muparser (when the build found
// it; its optimiser on, as it comes, and off) and the same operations written in C++.
//
// Rows per formula:
//   Engine        compiled form, the variables written through their bound slots, as
//                 Analytical::eval writes them
//   EngineByName  the same with setVariable by name at every evaluation (information)
//   Reading       the reading path, which parses the text at every evaluation (information)
//   MuParser, MuParserNoOpt, Cpp
// and, per formula, FirstEvaluation and FirstReading: construction, declaration of the
// variables and the first evaluation, compiled and read.

#include "math/functions/ExpressionEvaluator.hpp"

#include <benchmark/benchmark.h>

#ifdef TARN_BENCH_MUPARSER
#include <muParser.h>
#endif

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Tarn::Math::Functions::ExpressionEvaluator;

constexpr double Pi = 3.141592653589793;
constexpr double E = 2.718281828459045;
constexpr double X = 0.7;
constexpr double Y = 1.3;

struct Case
{
    std::string name;
    std::string formula;
    // The same formula in muparser's syntax ("^" for "**").
    std::string muparser;
    double (*cpp)(double, double);
};

double FiftyTermsCpp(double x, double)
{
    double s = x * 1.0;
    for (int k = 2; k <= 50; ++k)
    {
        s = s + x * double(k);
    }
    return s;
}

std::string FiftyTerms()
{
    std::string formula("x * 1");
    for (int k = 2; k <= 50; ++k)
    {
        formula += " + x * " + std::to_string(k);
    }
    return formula;
}

std::vector<Case> Cases()
{
    return {
        {"Sum", "x + 1.1", "x + 1.1", [](double x, double) { return x + 1.1; }},
        {"Arithmetic", "(x + 2) * 3 - x / 4", "(x + 2) * 3 - x / 4",
         [](double x, double) { return (x + 2.0) * 3.0 - x / 4.0; }},
        {"TwoVariables", "x * y + x / y - 2 * x", "x * y + x / y - 2 * x",
         [](double x, double y) { return x * y + x / y - 2.0 * x; }},
        {"Transcendental", "sin(x) * exp(-x) + sqrt(x)", "sin(x) * exp(-x) + sqrt(x)",
         [](double x, double) { return std::sin(x) * std::exp(-x) + std::sqrt(x); }},
        {"PowerAndSine", "(x**2/sin(2*pi/y))-x/2", "(x^2/sin(2*pi/y))-x/2",
         [](double x, double y) { return (std::pow(x, 2.0) / std::sin(2.0 * Pi / y)) - x / 2.0; }},
        {"Gauss", "1/(x*sqrt(2*pi))*e**(-0.5*((y-x)/x)**2)", "1/(x*sqrt(2*pi))*e^(-0.5*((y-x)/x)^2)",
         [](double x, double y) {
             return 1.0 / (x * std::sqrt(2.0 * Pi)) * std::pow(E, -0.5 * std::pow((y - x) / x, 2.0));
         }},
        {"FiftyTermSum", FiftyTerms(), FiftyTerms(), FiftyTermsCpp},
    };
}

ExpressionEvaluator<double> Make(const std::string& formula)
{
    ExpressionEvaluator<double> evaluator(formula);
    evaluator.getParser().declareVariable("x");
    evaluator.getParser().declareVariable("y");
    return evaluator;
}

// Compiled (the engine's evaluate) or read, the variables written through their slots.
void Engine(benchmark::State& state, const Case& c, bool read)
{
    auto evaluator = Make(c.formula);
    double* const x = evaluator.getParser().variableSlot("x");
    double* const y = evaluator.getParser().variableSlot("y");
    double vx = X;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(vx);
        *x = vx;
        *y = Y;
        benchmark::DoNotOptimize(read ? evaluator.evaluateByReading() : evaluator.evaluate());
    }
    if (!read && !evaluator.runsCompiled())
    {
        state.SkipWithError("not compiled");
    }
}

void EngineByName(benchmark::State& state, const Case& c)
{
    auto evaluator = Make(c.formula);
    auto& parser = evaluator.getParser();
    double vx = X;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(vx);
        parser.setVariable("x", vx);
        parser.setVariable("y", Y);
        benchmark::DoNotOptimize(evaluator.evaluate());
    }
}

// Construction, declaration and the first evaluation, compiled or read.
void First(benchmark::State& state, const Case& c, bool read)
{
    for (auto _ : state)
    {
        auto evaluator = Make(c.formula);
        benchmark::DoNotOptimize(read ? evaluator.evaluateByReading() : evaluator.evaluate());
    }
}

#ifdef TARN_BENCH_MUPARSER
void MuParser(benchmark::State& state, const Case& c, bool optimiser)
{
    double x = X;
    double y = Y;
    mu::Parser parser;
    parser.DefineConst("pi", Pi);
    parser.DefineConst("e", E);
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.EnableOptimizer(optimiser);
    parser.SetExpr(c.muparser);
    double vx = X;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(vx);
        x = vx;
        y = Y;
        benchmark::DoNotOptimize(parser.Eval());
    }
}
#endif

void Cpp(benchmark::State& state, const Case& c)
{
    double x = X;
    double y = Y;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(c.cpp(x, y));
    }
}

} // namespace

int main(int argc, char** argv)
{
    static const std::vector<Case> cases = Cases();
    for (const Case& c : cases)
    {
        benchmark::RegisterBenchmark(("Engine/" + c.name).c_str(), Engine, c, false);
        benchmark::RegisterBenchmark(("EngineByName/" + c.name).c_str(), EngineByName, c);
        benchmark::RegisterBenchmark(("Reading/" + c.name).c_str(), Engine, c, true);
#ifdef TARN_BENCH_MUPARSER
        benchmark::RegisterBenchmark(("MuParser/" + c.name).c_str(), MuParser, c, true);
        benchmark::RegisterBenchmark(("MuParserNoOpt/" + c.name).c_str(), MuParser, c, false);
#endif
        benchmark::RegisterBenchmark(("Cpp/" + c.name).c_str(), Cpp, c);
    }
    for (const Case& c : cases)
    {
        benchmark::RegisterBenchmark(("FirstEvaluation/" + c.name).c_str(), First, c, false);
        benchmark::RegisterBenchmark(("FirstReading/" + c.name).c_str(), First, c, true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
