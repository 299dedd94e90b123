/*
 * Checks the quaternion rotation class on cases chosen by hand: quarter turns about z and x,
 * composition on each side, inversion and subtraction, the unknowns and constraints,
 * normalisation, slerp, and conversion to other forms. Two local helpers build half-angle unit
 * quaternions. Coeffs packs a quaternion as (w, x, y, z) so that one vector check can compare it
 * whole. Several cases use quaternions whose norm is not one, on purpose, to fix how norms are
 * carried through instead of being corrected.
 */
#include "RotationCases.hpp"

using namespace GeometryTest;

namespace {

// W-first packing, so the identity reads (1, 0, 0, 0) and matches the order the constructor takes.
Eigen::Vector4d Coeffs(R::Quaternion const& q) { return Eigen::Vector4d(q.w(), q.x(), q.y(), q.z()); }

// Half-angle form. For angle pi/2, cos(pi/4) = sin(pi/4) ≈ 0.7071, which gives (0.7071, 0, 0,
// 0.7071).
R::Quaternion AboutZ(double angle) { return R::Quaternion(std::cos(angle / 2), 0, 0, std::sin(angle / 2)); }
R::Quaternion AboutX(double angle) { return R::Quaternion(std::cos(angle / 2), std::sin(angle / 2), 0, 0); }

TEST(Quaternion, QuarterTurnsAboutZ)
{
    R::Quaternion q(AboutZ(PI / 2));
    EXPECT_VECTOR_NEAR(q.rotate(Eigen::Vector3d::UnitX()), Eigen::Vector3d::UnitY(), 1e-15);
    // Two quarter turns about z make a half turn, (cos(pi/2), 0, 0, sin(pi/2)). cos(pi/2) comes
    // out near 6e-17, which is inside the 1e-15 tolerance.
    q.addOtherRotationAtRight(AboutZ(PI / 2));
    EXPECT_VECTOR_NEAR(Coeffs(q), Eigen::Vector4d(0, 0, 0, 1), 1e-15);
    R::Quaternion id;
    // Composing onto the default identity from the left must give q bit for bit, so the check has
    // no tolerance.
    id.addOtherRotationAtLeft(q);
    EXPECT_EQ(Coeffs(id), Coeffs(q));
}

TEST(Quaternion, SidesOfTheComposition)
{
    Eigen::Vector3d const v(0.2, -0.7, 1.3);
    R::Quaternion const a(AboutZ(PI / 2)), b(AboutX(PI / 2));
    R::Quaternion right(a), left(a);
    right.addOtherRotationAtRight(b);
    left.addOtherRotationAtLeft(b);
    // Composing at the right applies b first and then a. Composing at the left applies a first and
    // then b.
    EXPECT_VECTOR_NEAR(right.rotate(v), a.rotate(b.rotate(v)), 1e-15);
    EXPECT_VECTOR_NEAR(left.rotate(v), b.rotate(a.rotate(v)), 1e-15);
    // Quarter turns about z and about x do not commute, so this shows that the two sides really
    // give different results.
    EXPECT_GT((right.rotate(v) - left.rotate(v)).norm(), 0.1);
}

TEST(Quaternion, InverseAndSubtractionKeepTheNormRules)
{
    R::Quaternion q(0.3, -1.2, 0.4, 2.0);
    // q has norm about 2.4. The product q·q⁻¹ is exactly the identity only if the inverse is the
    // conjugate divided by the squared norm, not the plain conjugate.
    q.subtractOtherRotationAtRight(R::Quaternion(q));
    EXPECT_VECTOR_NEAR(Coeffs(q), Eigen::Vector4d(1, 0, 0, 0), 1e-15);

    R::Quaternion zero(0, 0, 0, 0);
    // Zero has no inverse. The expected result is that both subtraction and inversion leave it at
    // zero instead of producing NaN or infinity.
    zero.subtractOtherRotationAtRight(R::Quaternion(zero));
    EXPECT_EQ(Coeffs(zero), Eigen::Vector4d::Zero());
    zero.inverse();
    EXPECT_EQ(Coeffs(zero), Eigen::Vector4d::Zero());

    R::Quaternion scalar(2, 0, 0, 0);
    // The conjugate (2, 0, 0, 0) divided by the squared norm 4 gives 0.5.
    scalar.inverse();
    EXPECT_EQ(Coeffs(scalar), Eigen::Vector4d(0.5, 0, 0, 0));

    // Nothing renormalises: the norms multiply.
    R::Quaternion twice(2, 0, 0, 0);
    twice.addOtherRotationAtLeft(R::Quaternion(0, 0, 0, 3));
    EXPECT_EQ(Coeffs(twice), Eigen::Vector4d(0, 0, 0, 6));
}

TEST(Quaternion, UnknownsConstraintsAndMatrixOfAnyCoefficients)
{
    R::Quaternion q;
    // Four entries of 0.5 have norm sqrt(4 × 0.25) = 1, so the single constraint is zero.
    q.unknowns(Eigen::Vector4d(0.5, 0.5, 0.5, 0.5));
    EXPECT_EQ(Coeffs(q), Eigen::Vector4d(0.5, 0.5, 0.5, 0.5));
    EXPECT_NEAR(q.constraints()(0), 0.0, 1e-15);
    // For the scalar 2 the expected value 1 fits norm minus one (2 − 1), not squared norm minus
    // one (which would be 3).
    EXPECT_EQ(R::Quaternion(2, 0, 0, 0).constraints(), Eigen::VectorXd::Constant(1, 1.0));

    // rotate agrees with the formula matrix also off the unit sphere.
    R::Quaternion const odd(0.3, -1.2, 0.4, 2.0);
    Eigen::Vector3d const v(1, -2, 0.5);
    // The tolerance is looser here because the norm is about 2.4 and the products in the formula
    // grow with it.
    EXPECT_VECTOR_NEAR(odd.rotate(v), odd.getMatrix() * v, 1e-13);
    double const w(0.3), x(-1.2), y(0.4), z(2.0);
    // The entries are checked against the standard formula without dividing by the norm, so the
    // matrix is not a rotation here.
    EXPECT_NEAR(odd.getMatrix()(0, 1), 2 * (x * y - z * w), 1e-15);
    EXPECT_NEAR(odd.getMatrix()(2, 1), 2 * (y * z + x * w), 1e-15);
}

TEST(Quaternion, NormaliseLeavesZero)
{
    R::Quaternion zero(0, 0, 0, 0);
    // With a zero norm, normalised returns zero instead of dividing by zero.
    EXPECT_EQ(Coeffs(zero.normalised()), Eigen::Vector4d::Zero());
    R::Quaternion q(0, 0, 3, 4);
    // normalised returns a new quaternion and leaves q as it was. (0, 0, 3, 4) has norm 5, which
    // gives (0, 0, 0.6, 0.8).
    R::Quaternion const n(q.normalised());
    EXPECT_EQ(Coeffs(q), Eigen::Vector4d(0, 0, 3, 4));
    EXPECT_VECTOR_NEAR(Coeffs(n), Eigen::Vector4d(0, 0, 0.6, 0.8), 1e-15);
    q.normalise();
    EXPECT_NEAR(q.norm(), 1.0, 1e-15);
}

TEST(Quaternion, Slerp)
{
    R::Quaternion const a(AboutZ(0.2)), b(AboutZ(1.0));
    // At the two ends, t = 0 and t = 1, slerp must return the endpoints themselves.
    EXPECT_VECTOR_NEAR(Coeffs(a.slerp(0, b)), Coeffs(a), 1e-15);
    EXPECT_VECTOR_NEAR(Coeffs(a.slerp(1, b)), Coeffs(b), 1e-15);
    // Both ends turn about z, so halfway between angles 0.2 and 1.0 is a turn of 0.6 about z.
    EXPECT_VECTOR_NEAR(Coeffs(a.slerp(0.5, b)), Coeffs(AboutZ(0.6)), 1e-15);
    // The shorter arc: the other end is negated when the dot product is negative.
    R::Quaternion const negB(-b.w(), -b.x(), -b.y(), -b.z());
    // −b is the same rotation as b, and at t = 1 slerp returns b with its original sign, not −b.
    EXPECT_VECTOR_NEAR(Coeffs(a.slerp(1, negB)), Coeffs(b), 1e-15);
    // Nearly equal ends blend linearly.
    R::Quaternion const c(AboutZ(1e-9));
    R::Quaternion const id;
    // The 1e-17 tolerance only allows the plain linear mix, 0.75·id + 0.25·c.
    EXPECT_VECTOR_NEAR(Coeffs(id.slerp(0.25, c)), 0.75 * Coeffs(id) + 0.25 * Coeffs(c), 1e-17);
}

TEST(Quaternion, Conversions)
{
    // The norm of the formula matrix decides: sqrt(2) fails, a pure scalar of norm 2 passes.
    ExpectThrowWithMessage<Tarn::Geometry::Exceptions::RotationInitialisationException>(
        [] { R::Quaternion(1, 1, 0, 0).toRotationMatrix(); }, "Incorrect rotation matrix: not normalized");
    EXPECT_EQ(R::Quaternion(2, 0, 0, 0).toRotationMatrix().getMatrix(), Eigen::Matrix3d::Identity());

    // w = −1 is the identity rotation with its sign flipped, and it must map to an exactly zero
    // rotation vector.
    R::RotationVector const rv0(R::Quaternion(-1, 0, 0, 0).toRotationVector());
    EXPECT_EQ(rv0.getState(), Eigen::Vector3d::Zero());
    // The pure z quaternion is a half turn, angle 2·atan2(1, 0) = pi, about z.
    EXPECT_VECTOR_NEAR(R::Quaternion(0, 0, 0, 1).toRotationVector().getState(), Eigen::Vector3d(0, 0, PI), 1e-15);
    // The two quaternions are negatives of each other. With zero tolerance, the sign of w must
    // make no difference at all.
    EXPECT_VECTOR_NEAR(R::Quaternion(-0.8, 0, 0, -0.6).toRotationVector().getState(),
                       R::Quaternion(0.8, 0, 0, 0.6).toRotationVector().getState(), 0.0);

    // The angle-axis form ignores the norm.
    R::AxisAndAngle const aa(R::Quaternion(0, 0, 0, 5).toAxisAndAngle());
    // (0, 0, 0, 5) gives the unit z axis and angle pi, even though its norm is 5.
    EXPECT_VECTOR_NEAR(aa.axis(), Eigen::Vector3d::UnitZ(), 0.0);
    EXPECT_DOUBLE_EQ(aa.angle(), PI);
}

} // namespace
