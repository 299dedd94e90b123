/*
 * Benchmarks three numerical array routines: a moving maximum over 10^5 samples with windows of 8,
 * 128 and 1024, trapezoid and Simpson integration on 100001 points, and a von Mises-Fisher density
 * for 10^4 mean directions. Throughput is reported as samples or rows per second.
 */
#include "math/Movmax.hpp"
#include "math/Simpson.hpp"
#include "math/SphericalCoordinates.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

Eigen::ArrayXd samples(Eigen::Index n)
{
    Eigen::ArrayXd x(Eigen::ArrayXd::LinSpaced(n, 0.0, 100.0));
    return x.sin() + 0.1 * (7.3 * x).cos();
}

} // namespace

// Linear in n whatever the window length; the edges cost O(k^2).
static void Movmax(benchmark::State& state)
{
    Eigen::ArrayXd const data(samples(state.range(0)));
    int const k(static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        Eigen::ArrayXd out(Tarn::Math::movmax(data, k, 0));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Movmax)->Args({100000, 8})->Args({100000, 128})->Args({100000, 1024});

static void TrapzAndSimps(benchmark::State& state)
{
    Eigen::Index const n(state.range(0));
    // Squaring a uniform grid on [0, 3] gives abscissae from 0 to 9 whose spacing grows with x, so
    // both rules run on unequal steps.
    Eigen::ArrayXd const x(Eigen::ArrayXd::LinSpaced(n, 0.0, 3.0).square());
    Eigen::ArrayXd const y(x.sin());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Tarn::Math::Integration::trapz(y, x));
        benchmark::DoNotOptimize(Tarn::Math::Integration::simps(y, x));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(TrapzAndSimps)->Arg(100001);

static void VonMisesFisherRows(benchmark::State& state)
{
    Eigen::ArrayXXd mu(Eigen::ArrayXXd::Random(state.range(0), 3));
    // Each row of mu is divided by its own norm and so becomes a unit vector.
    mu.colwise() /= mu.rowwise().norm();
    Eigen::ArrayXd x(3);
    // 0.6^2 + 0.8^2 = 1, so x is a unit vector as well.
    x << 0.0, 0.6, 0.8;
    for (auto _ : state)
    {
        Eigen::ArrayXd pdf(Tarn::Math::von_mises_fisher_pdf(1500.0, mu, x));
        benchmark::DoNotOptimize(pdf.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(VonMisesFisherRows)->Arg(10000);

BENCHMARK_MAIN();
