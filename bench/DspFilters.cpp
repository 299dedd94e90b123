#include "dsp/Butterworth.hpp"

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int numChannels = 12;
constexpr int numSamples = 1000000;

template <int Order>
using LowPass_ = Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<Order>, numChannels, Dsp::DirectFormII>;

std::vector<double> Noise()
{
    std::mt19937 engine(3);
    std::normal_distribution<double> normal;
    std::vector<double> data(static_cast<std::size_t>(numChannels) * numSamples);
    for (double& x : data)
    {
        x = normal(engine);
    }
    return data;
}

// 12 channels of 10^6 samples each, filtered in place through the core.
template <int Order>
void LowPass12x1e6(benchmark::State& state)
{
    std::vector<double> data(Noise());
    std::vector<double*> channels;
    for (int c(0); c < numChannels; ++c)
    {
        channels.push_back(data.data() + static_cast<std::size_t>(c) * numSamples);
    }
    LowPass_<Order> filter;
    filter.setParams(filter.getDefaultParams());
    for (auto _ : state)
    {
        filter.process(numSamples, channels.data(), numChannels);
        benchmark::DoNotOptimize(data.back());
    }
    state.SetItemsProcessed(state.iterations() * numChannels * numSamples);
}

// An output buffer allocated as numpy allocates one: from the C heap, with transparent huge
// pages asked for when it is large enough for them to matter. The pages are touched first by
// the filter, so their faults are part of the time, as they are for a new numpy array.
struct FreshOutput_
{
    explicit FreshOutput_(std::size_t count) :
        bytes(count * sizeof(double)),
        data(static_cast<double*>(std::malloc(bytes)))
    {
        if (bytes >= (std::size_t(1) << 22))
        {
            auto const page(reinterpret_cast<std::uintptr_t>(data) & ~std::uintptr_t(4095));
            madvise(reinterpret_cast<void*>(page), bytes, MADV_HUGEPAGE);
        }
    }
    ~FreshOutput_() { std::free(data); }
    FreshOutput_(FreshOutput_ const&) = delete;
    FreshOutput_& operator=(FreshOutput_ const&) = delete;

    std::size_t bytes;
    double* data;
};

// The floor for filtering from Python: the same block read where it lies (stored sample by
// sample, as a C-ordered numpy array, or channel by channel, as a Fortran-ordered one) and
// filtered into a freshly allocated output stored channel by channel.
template <int Order>
void LowPass12x1e6IntoFreshOutput(benchmark::State& state)
{
    bool const sampleBySample(state.range(0) != 0);
    std::vector<double> const data(Noise());
    std::ptrdiff_t const sampleStride(sampleBySample ? numChannels : 1);
    std::ptrdiff_t const channelStride(sampleBySample ? 1 : numSamples);
    double const* inputs[numChannels];
    for (int c(0); c < numChannels; ++c)
    {
        inputs[c] = data.data() + c * channelStride;
    }
    LowPass_<Order> filter;
    filter.setParams(filter.getDefaultParams());
    for (auto _ : state)
    {
        FreshOutput_ output(static_cast<std::size_t>(numChannels) * numSamples);
        double* outputs[numChannels];
        for (int c(0); c < numChannels; ++c)
        {
            outputs[c] = output.data + static_cast<std::size_t>(c) * numSamples;
        }
        filter.process(numSamples, inputs, sampleStride, outputs, numChannels);
        benchmark::DoNotOptimize(output.data[output.bytes / sizeof(double) - 1]);
    }
    state.SetItemsProcessed(state.iterations() * numChannels * numSamples);
    state.SetLabel(sampleBySample ? "C-order input" : "F-order input");
}

} // namespace

BENCHMARK_TEMPLATE(LowPass12x1e6, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6IntoFreshOutput, 1)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6IntoFreshOutput, 2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6IntoFreshOutput, 3)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6IntoFreshOutput, 4)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LowPass12x1e6IntoFreshOutput, 5)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
