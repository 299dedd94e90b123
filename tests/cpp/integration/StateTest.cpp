/*
 * Tests State arithmetic with the layout held in each State's indexer: plain components add,
 * subtract, scale and negate as vectors, rotation vectors take their derivative as plain
 * components, and quaternions compose, scale by angle and invert. Make builds a State from values
 * and rotations, D a StateDerivative from values, and Quaternion a four-component State that is
 * one quaternion. Each operator reads the layout of its left operand, rebuilding that indexer, and
 * gives the result a copy; the rotations a right-hand State registers are ignored.
 * EXPECT_VALUES_NEAR compares any two vector-like values componentwise.
 */
#include "math/integration/State.hpp"

#include "geometry/Quaternion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

using Tarn::Geometry::RotatorTypeEnum;
using Tarn::Math::State;
using Tarn::Math::StateDerivative;
using Tarn::Math::StateIndexer;

constexpr double PI = 3.141592653589793;
constexpr auto Q = RotatorTypeEnum::QUATERNION;
constexpr auto RV = RotatorTypeEnum::ROTATION_VECTOR;
double const H = std::sqrt(0.5);

// Each rotation is (type, state index, derivative index); the indexer is left unbuilt, with
// needsReset set, until an operation needs it.
State Make(std::vector<double> const& values, std::vector<std::tuple<RotatorTypeEnum, int, int>> const& rotations = {})
{
    StateIndexer indexer;
    indexer.prepare_(static_cast<std::int64_t>(values.size()));
    for (auto const& [type, k, j] : rotations)
    {
        indexer.addRotator(type, k, j);
    }
    return State(Eigen::Map<Eigen::VectorXd const>(values.data(), static_cast<Eigen::Index>(values.size())), indexer);
}

StateDerivative D(std::vector<double> const& values)
{
    return StateDerivative(Eigen::Map<Eigen::VectorXd const>(values.data(), static_cast<Eigen::Index>(values.size())));
}

State Quaternion(double w, double x, double y, double z) { return Make({w, x, y, z}, {{Q, 0, 0}}); }

// Both sides are copied into VectorXd so States, segments and fixed-size vectors compare alike; a
// size mismatch ends the test, and a failure prints both vectors.
#define EXPECT_VALUES_NEAR(actual, expected, tolerance)                                                   \
    do                                                                                                     \
    {                                                                                                      \
        Eigen::VectorXd const a_{actual};                                                                  \
        Eigen::VectorXd const e_{expected};                                                                \
        ASSERT_EQ(a_.size(), e_.size());                                                                   \
        EXPECT_LE((a_ - e_).cwiseAbs().maxCoeff(), tolerance) << "actual " << a_.transpose() << "\nexpected " \
                                                               << e_.transpose();                         \
    } while (false)

TEST(State, WithoutRotationsEveryOperationIsThePlainOne)
{
    // With no registration the whole state is one plain segment, so State and StateDerivative act
    // as plain vectors.
    State const s(Make({1.0, -2.0, 3.5}));
    State const t(Make({0.25, 4.0, -1.0}));
    StateDerivative const d(D({2.0, 0.5, -3.0}));
    Eigen::VectorXd const sv(s), tv(t), dv(d);
    EXPECT_EQ(Eigen::VectorXd(s + t), sv + tv);
    EXPECT_EQ(Eigen::VectorXd(s - t), sv - tv);
    EXPECT_EQ(Eigen::VectorXd(s + d), sv + dv);
    EXPECT_EQ(Eigen::VectorXd(s - d), sv - dv);
    EXPECT_EQ(Eigen::VectorXd(s * 0.3), sv * 0.3);
    EXPECT_EQ(Eigen::VectorXd(-s), -sv);
    EXPECT_EQ(Eigen::VectorXd(d + d), dv + dv);
    EXPECT_EQ(Eigen::VectorXd(d - d * 0.5), dv - dv * 0.5);
}

// A quaternion q, a rotation-vector increment v, the expected value of q + v and the allowed
// error.
struct IncrementCase
{
    char const* name;
    Eigen::Vector4d q;
    Eigen::Vector3d v;
    Eigen::Vector4d expected;
    double tolerance;
};

class QuaternionIncrement : public ::testing::TestWithParam<IncrementCase>
{
};

TEST_P(QuaternionIncrement, AppliesOnTheLeft)
{
    IncrementCase const& c(GetParam());
    State const s(Quaternion(c.q[0], c.q[1], c.q[2], c.q[3]));
    // Adding a derivative to a quaternion multiplies the increment D(v) on the left of q.
    State const r(s + D({c.v[0], c.v[1], c.v[2]}));
    EXPECT_VALUES_NEAR(r, c.expected, c.tolerance);
    // The layout of the left operand goes along.
    EXPECT_EQ(r.indexer.rotators, s.indexer.rotators);
}

INSTANTIATE_TEST_SUITE_P(
    State, QuaternionIncrement,
    ::testing::Values(
        IncrementCase{"QuarterTurnAboutZ", {1, 0, 0, 0}, {0, 0, PI / 2}, {H, 0, 0, H}, 1e-15},
        // D(v)·q: the opposite order would give +0.70711 in the third component.
        IncrementCase{"IncrementOnTheLeft", {H, 0, 0, H}, {PI, 0, 0}, {4.329780281177467e-17, H, -H, 4.329780281177467e-17},
                      1e-15},
        // A squared norm of 1e-22, at most 1e-20: the unnormalised (1, v/2).
        IncrementCase{"SmallIncrement", {1, 0, 0, 0}, {1e-11, 0, 0}, {1, 5e-12, 0, 0}, 0.0}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(State, RotationIncrementSwitchesStrictlyAbove1e20)
{
    using Tarn::Math::Details::RotationIncrement;
    // Not normalised below the threshold.
    EXPECT_EQ(RotationIncrement(1e-11, 2e-11, 0.0), Eigen::Vector4d(1.0, 5e-12, 1e-11, 0.0));
    // At a squared norm of 4e-20 the trigonometric form: |D| = 1 to rounding.
    Eigen::Vector4d const above(RotationIncrement(2e-10, 0.0, 0.0));
    // At 2e-10 the half-angle is 1e-10, so the unit increment has x component sin(1e-10).
    EXPECT_DOUBLE_EQ(above.norm(), 1.0);
    EXPECT_DOUBLE_EQ(above[1], std::sin(1e-10));
}

TEST(State, AddingThenSubtractingADerivativeReturnsTheState)
{
    // Plain {0, 2}, quaternion at 2 (derivative 2), rotation vector at 6 (derivative 5), plain at 9.
    Eigen::Vector4d const q(Eigen::Vector4d(0.9, 0.1, -0.3, 0.2).normalized());
    State const s(Make({1.0, 2.0, q[0], q[1], q[2], q[3], 0.1, -0.2, 0.3, 4.0}, {{Q, 2, 2}, {RV, 6, 5}}));
    // Derivative layout: plain 0 and 1, quaternion increment 2 to 4, rotation vector 5 to 7, plain
    // 8.
    StateDerivative const d(D({0.5, -0.5, 0.3, 0.2, -0.1, 0.05, 0.04, 0.03, 7.0}));
    // Subtracting the derivative undoes adding it, for the quaternion as for the rest, to 1e-15.
    State const back((s + d) - d);
    EXPECT_VALUES_NEAR(back, Eigen::VectorXd(s), 1e-15);
    // The rotation vector takes its derivative as plain components.
    State const forward(s + d);
    // Rotation vector plus its derivative slice: (0.1 + 0.05, −0.2 + 0.04, 0.3 + 0.03).
    EXPECT_VALUES_NEAR(forward.segment(6, 3), Eigen::Vector3d(0.15, -0.16, 0.33), 1e-16);
}

TEST(State, DifferenceOfAStateWithItself)
{
    Eigen::Vector4d const q(Eigen::Vector4d(0.2, 0.4, -0.8, 0.4).normalized());
    State const s(Make({3.0, q[0], q[1], q[2], q[3], 0.4, 0.2, -0.1}, {{Q, 1, 1}, {RV, 5, 4}}));
    // s − s is zero in the plain and rotation-vector parts and the identity quaternion (1,0,0,0)
    // at state index 1.
    EXPECT_VALUES_NEAR(s - s, (Eigen::VectorXd(8) << 0, 1, 0, 0, 0, 0, 0, 0).finished(), 1e-15);
}

TEST(State, StatePlusStateComposesOnTheRightAndIgnoresTheRightIndexer)
{
    // Unit quaternions of a 0.4 rad turn about x and a 0.6 rad turn about z.
    Eigen::Vector4d const a(std::cos(0.2), std::sin(0.2), 0, 0);
    Eigen::Vector4d const b(std::cos(0.3), 0, 0, std::sin(0.3));
    State const s(Make({a[0], a[1], a[2], a[3], 1.0}, {{Q, 0, 0}}));
    // The right operand claims no rotation: it is read at the left one's layout all the same.
    State const t(Make({b[0], b[1], b[2], b[3], 2.0}));
    Tarn::Geometry::Rotation::Quaternion expected(a[0], a[1], a[2], a[3]);
    // State + State composes the right quaternion on the right of the left one; the plain tail
    // adds, 1 + 2 = 3.
    expected.addOtherRotationAtRight(Tarn::Geometry::Rotation::Quaternion(b[0], b[1], b[2], b[3]));
    Eigen::VectorXd e(5);
    e << expected.w(), expected.x(), expected.y(), expected.z(), 3.0;
    EXPECT_VALUES_NEAR(s + t, e, 1e-15);
}

// A quaternion, a factor, and the quaternion whose angle is scaled by that factor.
struct ScaleCase
{
    char const* name;
    Eigen::Vector4d q;
    double a;
    Eigen::Vector4d expected;
};

class QuaternionScale : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(QuaternionScale, ScalesTheAngle)
{
    ScaleCase const& c(GetParam());
    EXPECT_VALUES_NEAR(Quaternion(c.q[0], c.q[1], c.q[2], c.q[3]) * c.a, c.expected, 1e-15);
}

// Cosine and sine of 30°, the half-angle of a 60° turn about x.
double const C30 = std::cos(PI / 6), S30 = std::sin(PI / 6);

// (0,1,0,0) is a half turn about x and half of it a quarter turn, (H, H, 0, 0); 60° doubled is
// 120°, half-angle 60°, giving (0.5, sin 60°, 0, 0); −1 gives the conjugate.
INSTANTIATE_TEST_SUITE_P(
    State, QuaternionScale,
    ::testing::Values(ScaleCase{"HalfBySlerp", {0, 1, 0, 0}, 0.5, {H, H, 0, 0}},
                      ScaleCase{"DoubleByAxisAndAngle", {C30, S30, 0, 0}, 2.0, {0.5, 0.8660254037844386, 0, 0}},
                      ScaleCase{"ZeroIsTheIdentity", {C30, S30, 0, 0}, 0.0, {1, 0, 0, 0}},
                      ScaleCase{"MinusOneInverts", {C30, S30, 0, 0}, -1.0, {C30, -S30, 0, 0}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(State, ScalingCloseToOneIsTheIdentity)
{
    State const s(Make({1.0, 2.0, C30, S30, 0, 0}, {{Q, 2, 2}}));
    // A factor within 5e-9 of 1 returns the state unchanged, plain components included; 1e-5 away,
    // the plain value 2 is scaled.
    EXPECT_EQ(Eigen::VectorXd(s * (1 + 5e-9)), Eigen::VectorXd(s));
    State const scaled(s * (1 + 1e-5));
    EXPECT_DOUBLE_EQ(scaled[1], 2.0 * (1 + 1e-5));
    // A NaN factor takes the slerp branch and scales the plain components to NaN.
    State const nan(s * std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(nan[0]));
    Tarn::Geometry::Rotation::Quaternion const slerp(
        Tarn::Geometry::Rotation::Quaternion().slerp(std::numeric_limits<double>::quiet_NaN(),
                                                     Tarn::Geometry::Rotation::Quaternion(C30, S30, 0, 0)));
    // The quaternion part is compared with Quaternion::slerp at a NaN factor by whether it is NaN
    // only.
    EXPECT_EQ(std::isnan(nan[2]), std::isnan(slerp.w()));
}

TEST(State, UnaryMinusInvertsRotations)
{
    // Negating the quaternion (2,0,0,0) gives its inverse (0.5,0,0,0) exactly, and the plain −1.5
    // becomes 1.5; a rotation vector is negated componentwise.
    State const s(Make({2, 0, 0, 0, -1.5}, {{Q, 0, 0}}));
    EXPECT_VALUES_NEAR(-s, (Eigen::VectorXd(5) << 0.5, 0, 0, 0, 1.5).finished(), 0.0);
    State const r(Make({0.1, 0.2, -0.3}, {{RV, 0, 0}}));
    EXPECT_VALUES_NEAR(-r, Eigen::Vector3d(-0.1, -0.2, 0.3), 1e-16);
}

TEST(State, TheLeftOperandIsRebuiltAndTheResultKeepsItsCopy)
{
    State const s(Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(s.indexer.needsReset);
    // Adding rebuilds the const left operand's indexer, clearing its flag, while the result's
    // indexer is still marked; a turn of 0.1 about z has half-angle 0.05.
    State const r(s + D({0, 0, 0.1}));
    EXPECT_FALSE(s.indexer.needsReset);
    EXPECT_TRUE(r.indexer.needsReset);
    EXPECT_VALUES_NEAR(r, Eigen::Vector4d(std::cos(0.05), 0, 0, std::sin(0.05)), 1e-16);
}

TEST(State, EmptyStateTouchesNothing)
{
    State const s(Make({}));
    ::testing::internal::CaptureStdout();
    // An empty state prints the size warning and gives an empty result without reading any
    // component.
    State const r(s + s);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "incorrect state size in state indexer !\n");
    EXPECT_EQ(r.size(), 0);
}

TEST(State, OperandsTooShortForTheLayoutAreRefused)
{
    // The layout needs 5 state and 4 derivative components, so a 3-component derivative or a
    // 4-component state operand is refused with invalid_argument.
    State const s(Make({1, 0, 0, 0, 5.0}, {{Q, 0, 0}}));
    EXPECT_THROW(s + D({0.1, 0.2, 0.3}), std::invalid_argument);
    EXPECT_THROW(s - D({0.1, 0.2, 0.3}), std::invalid_argument);
    EXPECT_THROW(s + Make({1, 0, 0, 0}), std::invalid_argument);
    // Values shorter than the indexer says.
    State shortened(s);
    // The values shrink to 3 while the indexer still says 5, so they no longer cover the
    // quaternion and negation and scaling refuse them.
    shortened.conservativeResize(3);
    EXPECT_THROW(-shortened, std::invalid_argument);
    EXPECT_THROW(shortened * 2.0, std::invalid_argument);
}

TEST(State, QuaternionTurnedAtAConstantRateStaysOnTheExactRotation)
{
    // 100 increments of a constant angular velocity about a fixed axis compose exactly.
    Eigen::Vector3d const omega(0.3, -0.4, 1.2);
    double const dt(0.05);
    Eigen::Vector4d const q0(Eigen::Vector4d(0.8, 0.2, 0.1, -0.4).normalized());
    State s(Make({q0[0], q0[1], q0[2], q0[3], 0.0}, {{Q, 0, 0}}));
    // The fourth component is the plain rate 1 for s[4], which reaches 100·0.05 = 5.
    StateDerivative const rate(D({omega[0], omega[1], omega[2], 1.0}));
    for (int k = 0; k < 100; ++k)
    {
        s = s + rate * dt;
    }
    // |ω| = √(0.09 + 0.16 + 1.44) = 1.3, so the total turn is 1.3·5 = 6.5 rad about ω/|ω|.
    double const angle(omega.norm() * 100 * dt);
    Eigen::Vector3d const axis(omega.normalized());
    Tarn::Geometry::Rotation::Quaternion exact(std::cos(angle / 2), std::sin(angle / 2) * axis[0],
                                               std::sin(angle / 2) * axis[1], std::sin(angle / 2) * axis[2]);
    // The exact turn goes on the left of q0, as each increment does.
    exact.addOtherRotationAtRight(Tarn::Geometry::Rotation::Quaternion(q0[0], q0[1], q0[2], q0[3]));
    EXPECT_VALUES_NEAR(s.head(4), Eigen::Vector4d(exact.w(), exact.x(), exact.y(), exact.z()), 1e-12);
    EXPECT_NEAR(s[4], 100 * dt, 1e-12);
}

} // namespace
