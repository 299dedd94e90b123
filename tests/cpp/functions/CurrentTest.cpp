/*
 * Checks the depth profile returned by F::Current against values worked out by hand from its
 * closed form. Reference fixes one set of constructor arguments, and At puts a depth into the
 * fourth entry of a four-entry position. The parameterised suite sweeps from above the surface to
 * below the seabed. The plain tests cover ignored inputs, a zero wind limit, rotated headings, and
 * the inherited derivatives, which are compared bit for bit with a Probe that wraps eval.
 */
#include "Probe.hpp"

#include "math/functions/Current.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using namespace FunctionsTest;
namespace F = Tarn::Math::Functions;

namespace {

constexpr double PI = 3.14159265358979323846;

using V4 = Eigen::Matrix<double, 4, 1>;

F::Current<double> Reference(double waterdepth = 100.0, double windLimit = 50.0)
{
    // With these arguments z = -25 gives 0.2 + 0.8 * 0.75^(1/7) ≈ 0.967788 along x and 0.5 * 25 /
    // 50 = 0.25 along y.
    return F::Current<double>(1.0, 0.2, 0.0, waterdepth, 7.0, 0.5, PI / 2.0, windLimit);
}

V4 At(double z)
{
    // The first three entries stay zero; PartValuesAndUnreadInputs shows that eval ignores them.
    return V4(0.0, 0.0, 0.0, z);
}

// z, expected outputs 0 and 1 (from the closed form of the profile)
using CurrentCase = std::tuple<double, double, double>;

class CurrentProfile : public ::testing::TestWithParam<CurrentCase>
{
};

} // namespace

TEST_P(CurrentProfile, TidePlusWind)
{
    const auto [z, u, v] = GetParam();
    for (double depth : {100.0, -100.0}) // the depth counts by magnitude
    {
        const F::Current<double> current = Reference(depth);
        const Eigen::Vector3d c = current.eval(At(z));
        // The comparison uses a tolerance because the wind heading PI/2 leaves a cosine of about
        // 6e-17 in the x component.
        EXPECT_NEAR(c(0), u, 1e-12) << "z = " << z;
        EXPECT_NEAR(c(1), v, 1e-12) << "z = " << z;
        EXPECT_EQ(c(2), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profile, CurrentProfile,
    ::testing::Values(CurrentCase{1.0, 0.0, 0.0}, CurrentCase{0.0, 1.0, 0.5},
                      CurrentCase{-25.0, 0.2 + 0.8 * std::pow(0.75, 1.0 / 7.0), 0.25},
                      CurrentCase{-50.0, 0.2 + 0.8 * std::pow(0.5, 1.0 / 7.0), 0.0},
                      CurrentCase{-100.0, 0.2, 0.0}, CurrentCase{-150.0, 0.2, 0.0}));

TEST(Current, PartValuesAndUnreadInputs)
{
    const F::Current<double> current = Reference();
    const Eigen::Vector3d at25 = current.eval(At(-25.0));
    EXPECT_NEAR(at25(0), 0.967788, 1e-6);
    EXPECT_NEAR(current.eval(At(-50.0))(0), 0.924579, 1e-6);
    // Entries other than z, even 1e9, leave the result bit for bit unchanged.
    EXPECT_EQ(current.eval(V4(7.0, -3.0, 1e9, -25.0)), at25);
    // A NaN position fails every comparison: the seabed current without wind.
    const Eigen::Vector3d nan = current.eval(At(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(nan, Eigen::Vector3d(0.2, 0.0, 0.0));
}

TEST(Current, ZeroWindLimitRemovesTheWind)
{
    const F::Current<double> current = Reference(100.0, 0.0);
    for (double z : {0.0, -1.0, -25.0})
    {
        // With a zero limit the wind part is zero even at the surface, so only the tide remains.
        EXPECT_EQ(current.eval(At(z))(1), 0.0) << z;
    }
    EXPECT_NEAR(current.eval(At(0.0))(0), 1.0, 1e-15);
}

TEST(Current, HeadingsRotateTheComponents)
{
    const double tide = 0.3;
    const double wind = 1.1;
    // Equal surface and seabed values of 2 make the tide depth-independent, and z = -5 is halfway
    // to the wind limit of 10.
    const F::Current<double> current(2.0, 2.0, tide, 10.0, 7.0, 1.0, wind, 10.0);
    const Eigen::Vector3d c = current.eval(At(-5.0));
    // Uniform tide of 2 along its heading, wind 0.5 along its own.
    EXPECT_NEAR(c(0), 2.0 * std::cos(tide) + 0.5 * std::cos(wind), 1e-14);
    EXPECT_NEAR(c(1), 2.0 * std::sin(tide) + 0.5 * std::sin(wind), 1e-14);
}

TEST(Current, DerivativesAreTheBaseDefaults)
{
    const F::Current<double> current = Reference();
    const V4 x = At(-25.0);
    const Eigen::Matrix<double, 3, 4> jacobian = current.dEval(x);
    // Only z moves the current and nothing points vertically, so these blocks are exactly zero.
    EXPECT_TRUE(jacobian.leftCols<3>().isZero(0.0));
    EXPECT_TRUE(jacobian.row(2).isZero(0.0));
    // d/dz of 0.2 + 0.8 ((100 + z) / 100)^(1/7) and of 0.5 (50 + z) / 50.
    const double dTide = 0.8 / 7.0 * std::pow(0.75, 1.0 / 7.0 - 1.0) / 100.0;
    EXPECT_NEAR(jacobian(0, 3), dTide, 1e-8);
    EXPECT_NEAR(jacobian(1, 3), 0.5 / 50.0, 1e-8);

    // Bit for bit what the base computes, since that is the computation it uses.
    Probe<4, 3> same([&](const V4& y) { return Eigen::Vector3d(current.eval(y)); });
    EXPECT_EQ(current.dEval(x), same.dEval(x));
    EXPECT_EQ(Flat(current.dEval2(x)), Flat(same.dEval2(x)));
    const auto& t = current.dEval2(x);
    // The divisor 1e4 is the square of the depth 100, and the tolerance is looser than the one
    // used for the first derivatives.
    const double d2Tide = 0.8 / 7.0 * (1.0 / 7.0 - 1.0) * std::pow(0.75, 1.0 / 7.0 - 2.0) / 1e4;
    EXPECT_NEAR(t(0, 3, 3), d2Tide, 1e-6);
    EXPECT_EQ(t(0, 0, 0), 0.0);
}
