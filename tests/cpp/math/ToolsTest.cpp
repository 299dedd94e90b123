/*
 * Tests the scalar and array math helpers: angle-unit conversion, strict tolerance comparisons,
 * sign, angle wrapping into 0 to 2π and into a range centred on zero, and numerical rank. Array
 * overloads overwrite their argument, while the get-prefixed form returns a new array and leaves
 * its input alone.
 */
#include "math/Tools.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace M = Tarn::Math;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(AngleUnits, ScalarAndArrayForms)
{
    EXPECT_EQ(M::Degrees(M::PI), 180.0);
    EXPECT_EQ(M::Radians(180.0), M::PI);
    M::ArrayXd a(2);
    a << M::PI, 0.1;
    // The in-place overload overwrites the array.
    M::Degrees(a);
    EXPECT_EQ(a(0), 180.0);
    // The two forms round differently by design.
    EXPECT_EQ(a(1), 5.729577951308233);
    EXPECT_EQ(M::Degrees(0.1), 5.729577951308232);
    M::ArrayXd b(1);
    b << 180.0;
    M::Radians(b);
    EXPECT_EQ(b(0), M::PI);
}

// Both comparisons are strict: a difference equal to the tolerance, even zero against a tolerance
// of 0, is not close. NaN anywhere, a negative tolerance and Inf against Inf all give false.
TEST(IsClose, StrictAndNaN)
{
    EXPECT_FALSE(M::IsClose(1.0, 1.0, 0.0));
    EXPECT_TRUE(M::IsClose(1.0, 1.0 + 1e-12, 1e-9));
    EXPECT_FALSE(M::IsClose(1.0, 1.5, 0.5));
    EXPECT_FALSE(M::IsClose(1.0, 1.0, -1.0));
    EXPECT_FALSE(M::IsClose(NaN, 1.0, 1.0));
    EXPECT_FALSE(M::IsClose(1.0, NaN, 1.0));
    EXPECT_FALSE(M::IsClose(1.0, 1.0, NaN));
    EXPECT_FALSE(M::IsClose(Inf, Inf, 1.0));
}

// The magnitude must be strictly below the bound, so 1e-3 against a bound of 1e-3 fails for both
// signs.
TEST(IsNull, StrictBounds)
{
    EXPECT_FALSE(M::IsNull(1e-3, 1e-3));
    EXPECT_FALSE(M::IsNull(-1e-3, 1e-3));
    EXPECT_TRUE(M::IsNull(9e-4, 1e-3));
    EXPECT_FALSE(M::IsNull(NaN, 1e-3));
}

TEST(Sign, ZerosAndNaN)
{
    // Both zeros count as positive, and NaN maps to 0.
    EXPECT_EQ(M::Sign(-0.0), 1.0);
    EXPECT_EQ(M::Sign(0.0), 1.0);
    EXPECT_EQ(M::Sign(-2.5), -1.0);
    EXPECT_EQ(M::Sign(3.0), 1.0);
    EXPECT_EQ(M::Sign(NaN), 0.0);
}

struct WrapCase
{
    double angle;
    double zeroTwoPi;
    double minusPiPi;
};

class WrapTest : public ::testing::TestWithParam<WrapCase>
{
};

// Each row checks one angle against both wrapping ranges.
TEST_P(WrapTest, BothRanges)
{
    auto const& c = GetParam();
    EXPECT_EQ(M::WrapAngle0_2PI(c.angle), c.zeroTwoPi);
    EXPECT_EQ(M::WrapAngleMPI_PI(c.angle), c.minusPiPi);
}

// WrapAngleMPI_PI keeps +π and sends both -π and 3π to +π. A tiny negative angle wraps to just
// below 2π in the first form but to 0 in the second.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapTest,
    ::testing::Values(WrapCase{M::TWO_PI, 0.0, 0.0}, WrapCase{-7.0, 5.5663706143591725, -0.7168146928204138},
                      WrapCase{7.0, 0.7168146928204138, 0.7168146928204138}, WrapCase{3.0 * M::PI, M::PI, M::PI},
                      WrapCase{M::PI, M::PI, M::PI}, WrapCase{-M::PI, M::PI, M::PI},
                      WrapCase{-1e-20, 6.283185307179586, 0.0}, WrapCase{0.0, 0.0, 0.0}));

TEST(Wrap, NonFinite)
{
    // Non-finite angles give NaN rather than throwing.
    EXPECT_TRUE(std::isnan(M::WrapAngle0_2PI(Inf)));
    EXPECT_TRUE(std::isnan(M::WrapAngle0_2PI(-Inf)));
    EXPECT_TRUE(std::isnan(M::WrapAngle0_2PI(NaN)));
    EXPECT_TRUE(std::isnan(M::WrapAngleMPI_PI(NaN)));
}

TEST(Wrap, ArrayForms)
{
    M::ArrayXd a(3);
    a << -7.0, 7.0, M::TWO_PI;
    M::ArrayXd const copy(a);
    // The returning form must leave its input unchanged; both array forms must then agree element
    // by element with the scalar one, and both accept an empty array.
    M::ArrayXd const wrapped(M::getWrapAngle0_2PI(a));
    EXPECT_TRUE((a == copy).all());
    M::WrapAngle0_2PI(a);
    for (Eigen::Index i = 0; i < 3; ++i)
    {
        EXPECT_EQ(a(i), M::WrapAngle0_2PI(copy(i)));
        EXPECT_EQ(wrapped(i), a(i));
    }
    M::ArrayXd empty(0);
    M::WrapAngle0_2PI(empty);
    EXPECT_EQ(M::getWrapAngle0_2PI(empty).size(), 0);
}

// Every empty shape has rank 0. A diagonal entry of 1e-12 counts only when the threshold is below
// it, so a zero or negative threshold counts both entries.
TEST(GetRank, Cases)
{
    EXPECT_EQ(M::GetRank(Eigen::MatrixXd::Zero(3, 3), 1e-9), 0);
    EXPECT_EQ(M::GetRank(Eigen::MatrixXd(0, 0), 1e-9), 0);
    EXPECT_EQ(M::GetRank(Eigen::MatrixXd(0, 3), 1e-9), 0);
    EXPECT_EQ(M::GetRank(Eigen::MatrixXd(3, 0), 1e-9), 0);
    EXPECT_EQ(M::GetRank(Eigen::MatrixXd::Identity(3, 3), 0.5), 3);
    Eigen::MatrixXd d(Eigen::MatrixXd::Zero(2, 2));
    d(0, 0) = 1.0;
    d(1, 1) = 1e-12;
    EXPECT_EQ(M::GetRank(d, 1e-9), 1);
    EXPECT_EQ(M::GetRank(d, 1e-15), 2);
    EXPECT_EQ(M::GetRank(d, 0.0), 2);
    EXPECT_EQ(M::GetRank(d, -1.0), 2);
    // Rank-deficient rectangular matrix: third row is the sum of the first two.
    Eigen::MatrixXd r(3, 4);
    r << 1, 2, 3, 4, 5, 6, 7, 8, 6, 8, 10, 12;
    EXPECT_EQ(M::GetRank(r, 1e-12), 2);
}
