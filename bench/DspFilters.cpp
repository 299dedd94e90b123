#include "dsp/Butterworth.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// 12 channels of 10^6 samples each, filtered in place through the core, as `process` does
// once the binding has copied the caller's array.
template <int Order>
void LowPass12x1e6(benchmark::State& state)
{
    using Filter = Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<Order>, 12, Dsp::DirectFormII>;
    int const numSamples(1000000);
    std::mt19937 engine(3);
    std::normal_distribution<double> normal;
    std::vector<std::vector<double>> data(12, std::vector<double>(numSamples));
    for (auto& channel : data)
    {
        for (double& x : channel)
        {
            x = normal(engine);
        }
    }
    std::vector<double*> channels;
    for (auto& channel : data)
    {
        channels.push_back(channel.data());
    }
    Filter filter;
    filter.setParams(filter.getDefaultParams());
    for (auto _ : state)
    {
        filter.process(numSamples, channels.data(), 12);
        benchmark::DoNotOptimize(data[11][numSamples - 1]);
    }
    state.SetItemsProcessed(state.iterations() * 12 * numSamples);
}

} // namespace

BENCHMARK_TEMPLATE(LowPass12x1e6, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
