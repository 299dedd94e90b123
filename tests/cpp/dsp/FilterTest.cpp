/*
 * Tests the filter that runs a third-order Butterworth low-pass design over up to 12 channels. It
 * covers bounds checks on the parameter record and the carrying of state across process calls and
 * its clearing by reset. It also covers the independence of channels, refusal of a bad channel
 * count, calls that do nothing, and out-of-place processing from an interleaved input with a
 * stride. Results are compared with exact equality, since the same input through the same steps
 * must give identical doubles.
 */
#include "dsp/Butterworth.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Filter3 = Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<3>, 12, Dsp::DirectFormII>;

// The fixed seed makes every call return the same noise, so separately built filters can be
// compared on identical input. One engine feeds all channels in turn, so the channels differ from
// one another.
std::vector<std::vector<double>> Noise(int channels, int samples)
{
    std::mt19937 engine(7);
    std::normal_distribution<double> normal;
    std::vector<std::vector<double>> data(channels, std::vector<double>(samples));
    for (auto& channel : data)
    {
        for (double& x : channel)
        {
            x = normal(engine);
        }
    }
    return data;
}

// Each channel pointer starts at offset, so a call can continue where an earlier call on the same
// filter stopped. The channel count is the number of rows in data.
void Process(Dsp::Filter& filter, std::vector<std::vector<double>>& data, int offset, int count)
{
    std::vector<double*> channels;
    for (auto& channel : data)
    {
        channels.push_back(channel.data() + offset);
    }
    filter.process(count, channels.data(), static_cast<int>(channels.size()));
}

// The design's default parameters give a valid setup; a new filter's record is unset, so process
// would refuse it.
Filter3 Configured()
{
    Filter3 filter;
    filter.setParams(filter.getDefaultParams());
    return filter;
}

} // namespace

// Constructing a ParamInfo with no description throws at once. FAIL is reached only if the
// constructor returns.
TEST(Filter, EmptyDescriptionThrows)
{
    try
    {
        Dsp::ParamInfo info;
        FAIL();
    }
    catch (std::logic_error const& e)
    {
        EXPECT_STREQ(e.what(), "invalid usage of ParamInfo");
    }
}

// The record has positions 0 to 7 whether or not they are described, so 7 is the last position
// inside it and 8 the first outside. Clearing a copy and setting it back zeroes every position,
// including the undescribed 7.
TEST(Filter, RecordPositionsAreChecked)
{
    Filter3 filter;
    EXPECT_EQ(filter.getParam(0), 0.0); // unset until the caller sets it
    filter.setParam(7, 2.5);            // inside the record though not described
    EXPECT_EQ(filter.getParam(7), 2.5);
    EXPECT_EQ(filter.getParams()[7], 2.5);
    for (int index : {-1, 8, 1 << 30})
    {
        EXPECT_THROW(filter.getParam(index), std::out_of_range);
        EXPECT_THROW(filter.setParam(index, 1.0), std::out_of_range);
    }
    Dsp::Params cleared(filter.getParams());
    cleared.clear();
    filter.setParams(cleared);
    EXPECT_EQ(filter.getParam(7), 0.0);
}

// 1000 samples processed as 400 then 600 must equal a single call bit for bit, which shows that
// the section state survives between calls. After reset, the same input must reproduce the first
// run exactly.
TEST(Filter, StateCarriesAcrossCallsAndResetClearsIt)
{
    auto const input(Noise(12, 1000));

    Filter3 whole(Configured());
    auto once(input);
    Process(whole, once, 0, 1000);

    Filter3 halves(Configured());
    auto twice(input);
    Process(halves, twice, 0, 400);
    Process(halves, twice, 400, 600);
    EXPECT_EQ(once, twice);

    halves.reset();
    auto again(input);
    Process(halves, again, 0, 1000);
    EXPECT_EQ(once, again);
}

TEST(Filter, ChannelsAreIndependent)
{
    auto const input(Noise(12, 200));

    // Channel 0 alone for 100 samples, then all twelve for the next 100: channel 0 continues,
    // and the others start from a clear state that channel 0's samples never reached.
    Filter3 filter(Configured());
    auto data(input);
    double* first[1] = {data[0].data()};
    filter.process(100, first, 1);
    Process(filter, data, 100, 100);

    Filter3 reference(Configured());
    auto channel0(input);
    Process(reference, channel0, 0, 200);
    // Channel 0 equals a 200-sample run on its own, so adding eleven channels partway through does
    // not disturb its state.
    EXPECT_EQ(data[0], channel0[0]);

    reference.reset();
    auto rest(input);
    // After reset, only samples 100 to 199 are processed. Channels 1 to 11 match, which shows that
    // in the first filter they also started from a clear state. rest[0] is not compared, because
    // its state differs.
    Process(reference, rest, 100, 100);
    for (int c(1); c < 12; ++c)
    {
        EXPECT_EQ(data[c], rest[c]) << "channel " << c;
    }
}

// All 13 pointers share one buffer, so a write by any call would show in the final check. Thirteen
// channels is more than the 12 configured, and -1 is negative; both throw. A count of 0 or -1, or
// zero channels, returns without touching the samples.
TEST(Filter, ChannelCountAndEmptyCalls)
{
    Filter3 filter(Configured());
    std::vector<double> samples(4, 1.0);
    std::vector<double*> channels(13, samples.data());
    EXPECT_THROW(filter.process(4, channels.data(), 13), std::invalid_argument);
    EXPECT_THROW(filter.process(4, channels.data(), -1), std::invalid_argument);
    filter.process(0, channels.data(), 12);
    filter.process(-1, channels.data(), 12);
    filter.process(4, channels.data(), 0);
    EXPECT_EQ(samples, std::vector<double>(4, 1.0));
}

// Out of place, reading the samples interleaved (channel c's sample i at i * 12 + c), as from
// an array stored sample by sample: the same results and state as in place, the input untouched.
TEST(Filter, OutOfPlaceFromStridedInputMatchesInPlace)
{
    int const samples(1300); // several blocks and a partial one
    auto const input(Noise(12, samples));
    std::vector<double> interleaved(12 * samples);
    for (int c(0); c < 12; ++c)
    {
        for (int i(0); i < samples; ++i)
        {
            // Interleaved layout: with 12 channels, sample i of channel c sits at index i * 12 +
            // c.
            interleaved[i * 12 + c] = input[c][i];
        }
    }
    auto const kept(interleaved);
    // The step between samples stays 12 while only the first numChannels channels are read.
    for (int numChannels : {1, 5, 6, 7, 12})
    {
        Filter3 inPlace(Configured());
        auto expected(input);
        // The in-place reference keeps only the channels being tested and uses the same 700 then
        // 600 split, so filter state is compared across a call boundary too.
        expected.resize(numChannels);
        Process(inPlace, expected, 0, 700);
        Process(inPlace, expected, 700, samples - 700);

        Filter3 outOfPlace(Configured());
        // The output is filled with -1.0 beforehand, so a sample that the filter leaves unwritten
        // shows up as a mismatch.
        std::vector<std::vector<double>> output(numChannels, std::vector<double>(samples, -1.0));
        for (int first : {0, 700})
        {
            std::vector<double const*> from;
            std::vector<double*> to;
            for (int c(0); c < numChannels; ++c)
            {
                // For first = 700 and c = 3, channel 3 starts reading at index 8403 and writing at
                // output[3][700].
                from.push_back(interleaved.data() + first * 12 + c);
                to.push_back(output[c].data() + first);
            }
            outOfPlace.process(first == 0 ? 700 : samples - 700, from.data(), 12, to.data(), numChannels);
        }
        EXPECT_EQ(output, expected) << numChannels << " channels";
        // Out-of-place processing must leave the strided input exactly as it was.
        EXPECT_EQ(interleaved, kept);
    }
}
