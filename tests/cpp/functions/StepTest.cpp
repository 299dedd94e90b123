/*
 * Tests the one-input step function: the value for inputs at or above the position, zero below it,
 * and zero derivatives everywhere.
 */
#include "math/functions/Step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace F = Tarn::Math::Functions;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// position, value, input, expected value
using StepCase = std::tuple<double, double, double, double>;

class StepValue : public ::testing::TestWithParam<StepCase>
{
};

} // namespace

TEST_P(StepValue, ZeroBelowThePositionValueFromItOn)
{
    const auto [position, value, x, expected] = GetParam();
    const F::Step<1, 1, double> step(position, value);
    EXPECT_EQ(step.eval(x), expected);
    EXPECT_EQ(step.dEval(x), 0.0);
    EXPECT_EQ(step.dEval2(x), 0.0);
}

// A NaN input or a NaN position gives the value rather than zero. An infinite position gives zero
// even at 1e300, and the position itself already gives the value.
INSTANTIATE_TEST_SUITE_P(Cases, StepValue,
                         ::testing::Values(StepCase{1.0, 5.0, 0.999, 0.0}, StepCase{1.0, 5.0, 1.0, 5.0},
                                           StepCase{1.0, 5.0, 2.0, 5.0}, StepCase{1.0, 5.0, NaN, 5.0},
                                           StepCase{1.0, 5.0, -Inf, 0.0}, StepCase{NaN, 5.0, -1e300, 5.0},
                                           StepCase{NaN, 5.0, 1e300, 5.0}, StepCase{Inf, 5.0, 1e300, 0.0},
                                           StepCase{-2.0, -3.0, -2.5, 0.0}, StepCase{-2.0, -3.0, -2.0, -3.0}));

TEST(Step, ReferencesKeepTheirContents)
{
    const F::Step<1, 1, double> step(0.0, 4.0);
    // Both results are still 4 and 0 after later calls, so one evaluation does not overwrite the
    // result of another.
    const double& on = step.eval(1.0);
    const double& below = step.eval(-1.0);
    step.dEval(0.0);
    step.dEval2(0.0);
    EXPECT_EQ(on, 4.0);
    EXPECT_EQ(below, 0.0);
}
