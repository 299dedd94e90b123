/*
 * Checks RotationVector: the zero vector and its conversions, a quarter turn, composition and
 * inversion, very small and non-finite norms, and assignment from other representations. The
 * quaternion results are compared through a local Coeffs helper in (w, x, y, z) order. The tests
 * pin down that inversion only negates the stored vector, while composition wraps the result back
 * into a single turn.
 */
#include "RotationCases.hpp"

#include <limits>

using namespace GeometryTest;

namespace {

// Each file keeps its helpers in an anonymous namespace, so this file needs its own copy of
// Coeffs.
Eigen::Vector4d Coeffs(R::Quaternion const& q) { return Eigen::Vector4d(q.w(), q.x(), q.y(), q.z()); }

TEST(RotationVector, Zero)
{
    R::RotationVector r;
    EXPECT_EQ(Coeffs(r.toQuaternion()), Eigen::Vector4d(1, 0, 0, 0));
    // For a zero angle, the axis reported is the x axis.
    R::AxisAndAngle const aa(r.toAxisAndAngle());
    EXPECT_EQ(aa.axis(), Eigen::Vector3d::UnitX());
    EXPECT_EQ(aa.angle(), 0.0);
    EXPECT_EQ(r.getMatrix(), Eigen::Matrix3d::Identity());
    EXPECT_EQ(r.rotate(Eigen::Vector3d(1, 2, 3)), Eigen::Vector3d(1, 2, 3));
    EXPECT_EQ(r.constraints().size(), 0);
}

TEST(RotationVector, QuarterTurnAboutZ)
{
    R::RotationVector const r(0, 0, PI / 2);
    EXPECT_VECTOR_NEAR(r.rotate(Eigen::Vector3d::UnitX()), Eigen::Vector3d::UnitY(), 1e-15);
    EXPECT_VECTOR_NEAR(Coeffs(r.toQuaternion()), Eigen::Vector4d(std::cos(PI / 4), 0, 0, std::sin(PI / 4)), 1e-16);
    EXPECT_EQ(r.unknowns(), Eigen::Vector3d(0, 0, PI / 2));
}

TEST(RotationVector, CompositionWrapsInverseDoesNot)
{
    // Three half-pi turns about z.
    R::RotationVector r(0, 0, 3 * PI / 2);
    R::RotationVector inv(r);
    inv.inverse();
    // Inversion only negates, giving −3pi/2 with no wrap.
    EXPECT_EQ(inv.getState(), Eigen::Vector3d(0, 0, -3 * PI / 2));
    r.addOtherRotationAtRight(R::RotationVector());
    // Composing with the identity wraps the angle: 3pi/2 − 2pi = −pi/2.
    EXPECT_VECTOR_NEAR(r.getState(), Eigen::Vector3d(0, 0, -PI / 2), 1e-15);

    R::RotationVector self(0.3, -0.2, 1.1);
    self.subtractOtherRotationAtRight(R::RotationVector(self));
    EXPECT_VECTOR_NEAR(self.getState(), Eigen::Vector3d::Zero(), 1e-15);
}

TEST(RotationVector, SidesOfTheComposition)
{
    Eigen::Vector3d const v(0.2, -0.7, 1.3);
    R::RotationVector const z(0, 0, PI / 2), x(PI / 2, 0, 0);
    R::RotationVector right(z), left(z);
    right.addOtherRotationAtRight(x);
    left.addOtherRotationAtLeft(x);
    EXPECT_VECTOR_NEAR(right.rotate(v), z.rotate(x.rotate(v)), 1e-15);
    EXPECT_VECTOR_NEAR(left.rotate(v), x.rotate(z.rotate(v)), 1e-15);
    // The two composites have different state vectors, not only different actions on v.
    EXPECT_GT((right.getState() - left.getState()).norm(), 0.1);
}

TEST(RotationVector, TinyAndNonFiniteNorms)
{
    R::Quaternion const tiny(R::RotationVector(0, 0, 1e-150).toQuaternion());
    // A squared norm of 1e-300 is still a normal double, so z is exactly sin of half the angle,
    // and cos rounds to exactly 1.
    EXPECT_EQ(tiny.z(), std::sin(0.5e-150));
    EXPECT_EQ(tiny.w(), 1.0);
    // The squared norm underflows: exact zero, the identity.
    EXPECT_EQ(Coeffs(R::RotationVector(0, 0, 1e-200).toQuaternion()), Eigen::Vector4d(1, 0, 0, 0));

    R::RotationVector const nan(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    // NaN passes through the quaternion and axis-angle conversions, but the matrix conversion
    // rejects it.
    EXPECT_TRUE(std::isnan(nan.toQuaternion().w()));
    EXPECT_TRUE(std::isnan(nan.toAxisAndAngle().angle()));
    EXPECT_THROW(nan.toRotationMatrix(), Tarn::Geometry::Exceptions::RotationInitialisationException);
}

TEST(RotationVector, AssignmentFromAnyRotation)
{
    R::RotationVector r;
    // Assigning from another representation converts it: 0.5 rad about y becomes (0, 0.5, 0).
    r = R::AxisAndAngle(Eigen::Vector3d::UnitY(), 0.5);
    EXPECT_VECTOR_NEAR(r.getState(), Eigen::Vector3d(0, 0.5, 0), 1e-16);
    // theta1() gives writable access to the first component.
    r.theta1() = 7.0;
    EXPECT_EQ(r.theta1(), 7.0);
    R::RotationVector other;
    other = r;
    EXPECT_EQ(other.getState(), Eigen::Vector3d(7.0, 0.5, 0));
}

} // namespace
