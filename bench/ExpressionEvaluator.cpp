// Evaluation of a formula by the expression engine beside the same formula written in C++.
// The engine parses the text at every evaluation, so the gap is the price of that parse.

#include "math/functions/ABC.hpp"
#include "math/functions/ExpressionEvaluator.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Tarn::Math::Functions::ABC;
using Tarn::Math::Functions::ExpressionEvaluator;

class Square : public ABC<1, 1, double>
{
public:
    const double& eval(const double& x) const override
    {
        value_ = x * x;
        return value_;
    }
};

std::string FiftyTerms()
{
    std::string formula("x * 1");
    for (int k = 2; k <= 50; ++k)
    {
        formula += " + x * " + std::to_string(k);
    }
    return formula;
}

void Engine(benchmark::State& state, const std::string& formula)
{
    ExpressionEvaluator<double> evaluator(formula);
    evaluator.addFunctor("f", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<Square>()));
    auto& parser = evaluator.getParser();
    double x = 0.7;
    for (auto _ : state)
    {
        parser.setVariable("x", x);
        parser.setVariable("y", 1.3);
        benchmark::DoNotOptimize(evaluator.evaluate());
        benchmark::DoNotOptimize(x);
    }
}

template <typename F>
void Inline(benchmark::State& state, F f)
{
    double x = 0.7;
    double y = 1.3;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(f(x, y));
    }
}

double InlineFifty(double x, double)
{
    double s = x * 1.0;
    for (int k = 2; k <= 50; ++k)
    {
        s = s + x * double(k);
    }
    return s;
}

} // namespace

BENCHMARK_CAPTURE(Engine, Arithmetic, std::string("(x + 2) * 3 - x / 4"));
BENCHMARK_CAPTURE(Inline, Arithmetic, [](double x, double) { return (x + 2.0) * 3.0 - x / 4.0; });
BENCHMARK_CAPTURE(Engine, Transcendental, std::string("sin(x) * exp(-x) + sqrt(x)"));
BENCHMARK_CAPTURE(Inline, Transcendental,
                  [](double x, double) { return std::sin(x) * std::exp(-x) + std::sqrt(x); });
BENCHMARK_CAPTURE(Engine, TwoVariables, std::string("x * y + x / y - 2 * x"));
BENCHMARK_CAPTURE(Inline, TwoVariables, [](double x, double y) { return x * y + x / y - 2.0 * x; });
BENCHMARK_CAPTURE(Engine, FiftyTermSum, FiftyTerms());
BENCHMARK_CAPTURE(Inline, FiftyTermSum, InlineFifty);
BENCHMARK_CAPTURE(Engine, UserFunction, std::string("f(x) + 1"));
BENCHMARK_CAPTURE(Inline, UserFunction, [](double x, double) { return x * x + 1.0; });

BENCHMARK_MAIN();
