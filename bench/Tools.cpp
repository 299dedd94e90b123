/*
 * Times getWrapAngle0_2PI on 1024 evenly spaced angles from -100 to 100, making one new result
 * array per iteration.
 */
#include "math/Tools.hpp"

#include <benchmark/benchmark.h>

static void WrapAngleArray(benchmark::State& state)
{
    Tarn::Math::ArrayXd angles(Tarn::Math::ArrayXd::LinSpaced(state.range(0), -100.0, 100.0));
    for (auto _ : state)
    {
        Tarn::Math::ArrayXd wrapped(Tarn::Math::getWrapAngle0_2PI(angles));
        benchmark::DoNotOptimize(wrapped.data());
    }
}
BENCHMARK(WrapAngleArray)->Arg(1024);

BENCHMARK_MAIN();
