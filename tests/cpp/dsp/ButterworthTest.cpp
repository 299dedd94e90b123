/*
 * Tests the Butterworth low-pass design and the filter built on it. The magnitude of each cascade
 * of sections is checked against the analytic response over a grid of orders and cutoffs. Invalid
 * records of sample rate, order and cutoff make setup return false with no sections, while the
 * filter keeps the record and throws only when asked to process samples. The parameter
 * descriptions, their defaults and the out-of-range description indices are checked too.
 */
#include "dsp/Butterworth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <tuple>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Positions 0, 1 and 2 of the record hold sample rate, order and cutoff, the order of the ids
// checked in DescriptionsAndDefaults.
Dsp::Params Record(double sampleRate, double order, double cutoff)
{
    Dsp::Params p;
    p[0] = sampleRate;
    p[1] = order;
    p[2] = cutoff;
    return p;
}

// |H| of the cascade at frequency f, from the sections' own coefficients.
template <int MaxOrder>
double Magnitude(Dsp::Butterworth::Design::LowPass<MaxOrder> const& design, double f, double fs)
{
    // z1 is z^-1 = e^(-j 2π f/fs). Each section's numerator b0 + b1 z^-1 + b2 z^-2 and denominator
    // 1 + a1 z^-1 + a2 z^-2 are evaluated by Horner's rule, with a0 taken as 1, and the sections'
    // factors are multiplied.
    std::complex<double> const z1(std::polar(1.0, -2.0 * pi * f / fs));
    std::complex<double> h(1.0);
    for (int k(0); k < design.getNumSections(); ++k)
    {
        Dsp::Biquad const& s(design.getSections()[k]);
        h *= (s.b0 + z1 * (s.b1 + z1 * s.b2)) / (1.0 + z1 * (s.a1 + z1 * s.a2));
    }
    return std::abs(h);
}

} // namespace

// (order, cutoff / sample rate)
class LowPassResponse : public testing::TestWithParam<std::tuple<int, double>>
{
};

TEST_P(LowPassResponse, MatchesAnalyticMagnitude)
{
    auto const [order, ratio] = GetParam();
    double const fs(48000.0);
    double const fc(ratio * fs);
    Dsp::Butterworth::Design::LowPass<5> design;
    ASSERT_TRUE(design.setup(Record(fs, order, fc)));
    // Sections are second order, plus one more for an odd order: order 5 gives 3, order 4 gives 2.
    EXPECT_EQ(design.getNumSections(), (order + 1) / 2);
    // K is the prewarped cutoff of the bilinear-transform Butterworth response 1/sqrt(1 +
    // (tan(πf/fs)/K)^(2n)). At f = fc the ratio is 1, which gives sqrt(0.5), the value checked at
    // the end.
    double const K(std::tan(pi * fc / fs));
    for (int i(0); i < 400; ++i)
    {
        // f runs from 0 to 0.49875 fs (i = 399), stopping short of fs/2, where tan(πf/fs)
        // diverges.
        double const f(0.5 * fs * i / 400.0);
        double const expected(1.0 / std::sqrt(1.0 + std::pow(std::tan(pi * f / fs) / K, 2 * order)));
        EXPECT_NEAR(Magnitude(design, f, fs), expected, 1e-12) << "f = " << f;
    }
    EXPECT_NEAR(Magnitude(design, fc, fs), std::sqrt(0.5), 1e-13);
}

// Gives 5 × 4 = 20 cases; a ratio of 0.45 puts the cutoff close to the Nyquist frequency.
INSTANTIATE_TEST_SUITE_P(OrdersAndCutoffs, LowPassResponse,
                         testing::Combine(testing::Values(1, 2, 3, 4, 5),
                                          testing::Values(0.01, 0.05, 0.2, 0.45)));

// (sample rate, order, cutoff): records that make no design for LowPass<4>.
class InvalidRecord : public testing::TestWithParam<std::tuple<double, double, double>>
{
};

// setParams stores even a refused record. A process call with samples then throws invalid_argument
// and leaves the samples as they were, while a call with zero samples returns without error.
TEST_P(InvalidRecord, RefusedAtProcessOnly)
{
    auto const [fs, order, fc] = GetParam();
    Dsp::Butterworth::Design::LowPass<4> design;
    EXPECT_FALSE(design.setup(Record(fs, order, fc)));
    EXPECT_EQ(design.getNumSections(), 0);

    Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<4>, 12, Dsp::DirectFormII> filter;
    filter.setParams(Record(fs, order, fc)); // accepted as given
    double samples[3] = {1.0, 2.0, 3.0};
    double* channels[1] = {samples};
    EXPECT_THROW(filter.process(3, channels, 1), std::invalid_argument);
    EXPECT_NO_THROW(filter.process(0, channels, 1));
    EXPECT_EQ(samples[0], 1.0);
    EXPECT_EQ(samples[2], 3.0);
}

// The rows are a zero, negative, NaN or infinite sample rate; an order of 0, of 5 (above the
// maximum of 4), of 2.5, or NaN; and a cutoff of 0, negative, NaN, or at or above half the 1000 Hz
// rate (500 and 700). The cutoff must therefore lie strictly below fs/2.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidRecord,
    testing::Values(std::make_tuple(0.0, 2.0, 100.0), std::make_tuple(-1000.0, 2.0, -100.0),
                    std::make_tuple(NaN, 2.0, 100.0), std::make_tuple(Inf, 2.0, 100.0),
                    std::make_tuple(1000.0, 0.0, 100.0), std::make_tuple(1000.0, 5.0, 100.0),
                    std::make_tuple(1000.0, 2.5, 100.0), std::make_tuple(1000.0, NaN, 100.0),
                    std::make_tuple(1000.0, 2.0, 0.0), std::make_tuple(1000.0, 2.0, -10.0),
                    std::make_tuple(1000.0, 2.0, 500.0), std::make_tuple(1000.0, 2.0, 700.0),
                    std::make_tuple(1000.0, 2.0, NaN)));

TEST(LowPass, DescriptionsAndDefaults)
{
    using Filter5 = Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<5>, 12, Dsp::DirectFormII>;
    using Filter2 = Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<2>, 12, Dsp::DirectFormII>;
    Filter5 filter;
    EXPECT_EQ(filter.getNumParams(), 3);
    EXPECT_EQ(filter.getNumChannels(), 12);
    EXPECT_EQ(filter.getParamInfo(0).getId(), Dsp::idSampleRate);
    EXPECT_EQ(filter.getParamInfo(1).getId(), Dsp::idOrder);
    EXPECT_EQ(filter.getParamInfo(2).getId(), Dsp::idFrequency);
    EXPECT_STREQ(filter.getParamInfo(2).getName(), "Cutoff Frequency");

    // The default order equals the design's template maximum: 5 for LowPass<5>, 2 for LowPass<2>.
    Dsp::Params const defaults(filter.getDefaultParams());
    EXPECT_EQ(defaults[1], 5.0);
    EXPECT_EQ(Filter2().getDefaultParams()[1], 2.0);
    // Record positions past the three described ones default to zero.
    for (int i(3); i < Dsp::Params::maxParameters; ++i)
    {
        EXPECT_EQ(defaults[i], 0.0);
    }
    Dsp::Butterworth::Design::LowPass<5> design;
    // The defaults form a valid design, so a filter can be configured from them alone.
    EXPECT_TRUE(design.setup(defaults));

    // Index 3 is the first past the described parameters, and -1 and 8 also lie outside them. Each
    // throws the same logic_error that a default-constructed ParamInfo throws in FilterTest.
    for (int index : {-1, 3, 8})
    {
        try
        {
            filter.getParamInfo(index);
            ADD_FAILURE() << index;
        }
        catch (std::logic_error const& e)
        {
            EXPECT_STREQ(e.what(), "invalid usage of ParamInfo");
        }
    }
}
