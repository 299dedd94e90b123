/*
 * Checks MRP, a rotation held as a three-vector sigma. The tests cover the zero identity,
 * composition and subtraction, and the switch to the shadow set when the norm exceeds one. They
 * also show which operations keep stored parameters as they are, and the conversions from
 * quaternions and matrices. sigmaMult_, setInUnitCircle_ and shadowRepr are called directly to pin
 * down their edge cases.
 */
#include "RotationCases.hpp"

using namespace GeometryTest;

namespace {

// Packs sigma1, sigma2 and sigma3 into one vector for comparison.
Eigen::Vector3d Sigma(R::MRP const& m) { return Eigen::Vector3d(m.sigma1(), m.sigma2(), m.sigma3()); }

TEST(MRP, ZeroIsTheIdentity)
{
    R::MRP const m;
    R::Quaternion const q(m.toQuaternion());
    EXPECT_EQ(Eigen::Vector4d(q.w(), q.x(), q.y(), q.z()), Eigen::Vector4d(1, 0, 0, 0));
    EXPECT_EQ(m.getMatrix(), Eigen::Matrix3d::Identity());
    R::AxisAndAngle const aa(m.toAxisAndAngle());
    // The zero rotation reports the x axis with angle 0.
    EXPECT_EQ(aa.axis(), Eigen::Vector3d::UnitX());
    EXPECT_EQ(aa.angle(), 0.0);
}

TEST(MRP, CompositionSwitchesToTheShadowSet)
{
    // tan(3pi/16) is the MRP of a 3pi/4 turn about z, so two of them make 3pi/2.
    double const t(std::tan(3 * PI / 16));
    R::MRP a(Eigen::Vector3d(0, 0, t));
    a.addOtherRotationAtRight(R::MRP(Eigen::Vector3d(0, 0, t)));
    // tan(3 pi / 8) is outside the unit sphere: its shadow is a rotation of -pi / 2.
    EXPECT_VECTOR_NEAR(Sigma(a), Eigen::Vector3d(0, 0, std::tan(-PI / 8)), 1e-15);

    // Two half turns: the pre-switch keeps the denominator at 4 and gives the identity.
    R::MRP half(Eigen::Vector3d(0, 0, 1));
    half.addOtherRotationAtRight(R::MRP(Eigen::Vector3d(0, 0, 1)));
    EXPECT_VECTOR_NEAR(Sigma(half), Eigen::Vector3d::Zero(), 0.0);
    // Two unit sigmas about the same axis multiply to exactly zero.
    EXPECT_EQ(R::MRP::sigmaMult_(Eigen::Vector3d(0, 0, 1), Eigen::Vector3d(0, 0, 1)), Eigen::Vector3d::Zero());
}

TEST(MRP, ShadowSwitchOnlyAboveOne)
{
    R::MRP one(Eigen::Vector3d(0, 0, 1));
    one.setInUnitCircle_();
    // A norm of exactly 1 is not switched.
    EXPECT_EQ(Sigma(one), Eigen::Vector3d(0, 0, 1));
    R::MRP above(Eigen::Vector3d(0, 0, 1 + 1e-15));
    above.setInUnitCircle_();
    // Just above 1, sigma is switched to the opposite side.
    EXPECT_LT(above.sigma3(), 0.0);
    EXPECT_LE(above.norm(), 1.0);
    // The shadow of sigma is -sigma / |sigma|^2, so (0, 0, 2) gives (0, 0, -0.5).
    EXPECT_VECTOR_NEAR(R::MRP(Eigen::Vector3d(0, 0, 2)).shadowRepr(), Eigen::Vector3d(0, 0, -0.5), 0.0);
}

TEST(MRP, StoredParametersAreNotSwitchedUntilAComposition)
{
    R::MRP m;
    m.unknowns(Eigen::Vector3d(0, 0, 2));
    // toMRP and unknowns give back the stored 2 without switching it.
    EXPECT_EQ(Sigma(m.toMRP()), Eigen::Vector3d(0, 0, 2));
    EXPECT_EQ(m.unknowns(), Eigen::Vector3d(0, 0, 2));
    R::MRP inv(m);
    inv.inverse();
    // inverse negates sigma, and it does not switch either.
    EXPECT_EQ(Sigma(inv), Eigen::Vector3d(0, 0, -2));
    Eigen::Matrix3d const before(m.getMatrix());
    m.addOtherRotationAtRight(R::MRP());
    // Composing with the zero MRP switches sigma to the shadow -0.5 and keeps the matrix.
    EXPECT_VECTOR_NEAR(Sigma(m), Eigen::Vector3d(0, 0, -0.5), 1e-16);
    EXPECT_MATRIX_NEAR(m.getMatrix(), before, 1e-15);
    // The vector constructor does not switch, so (0, 3, 0) stays as it is.
    EXPECT_EQ(Sigma(R::MRP(Eigen::Vector3d(0, 3, 0))), Eigen::Vector3d(0, 3, 0));
}

TEST(MRP, SubtractingItselfGivesZero)
{
    R::MRP const s(Eigen::Vector3d(0.2, -0.4, 0.3));
    R::MRP right(s), left(s);
    right.subtractOtherRotationAtRight(s);
    left.subtractOtherRotationAtLeft(s);
    EXPECT_VECTOR_NEAR(Sigma(right), Eigen::Vector3d::Zero(), 1e-16);
    EXPECT_VECTOR_NEAR(Sigma(left), Eigen::Vector3d::Zero(), 1e-16);
}

TEST(MRP, FromQuaternionIgnoresTheSign)
{
    // (-0.8, 0, 0, 0.6) is the same rotation as (0.8, 0, 0, -0.6), which gives -0.6 / (1 + 0.8) =
    // -1/3, inside the unit sphere.
    EXPECT_VECTOR_NEAR(Sigma(R::Quaternion(-0.8, 0, 0, 0.6).toMRP()), Eigen::Vector3d(0, 0, -1.0 / 3), 1e-16);
    EXPECT_VECTOR_NEAR(Sigma(R::Quaternion(0.8, 0, 0, 0.6).toMRP()), Eigen::Vector3d(0, 0, 1.0 / 3), 1e-16);
}

TEST(MRP, FromAMatrixIsCheckedAndInsideTheUnitSphere)
{
    R::MRP const m(HandMatrix(GenericAxis(), 4.0));
    // 4 rad is more than pi, so tan(4 / 4) = tan(1), about 1.56, would lie outside the unit
    // sphere; the constructor keeps sigma inside.
    EXPECT_LE(m.norm(), 1.0);
    EXPECT_MATRIX_NEAR(m.getMatrix(), HandMatrix(GenericAxis(), 4.0), 1e-14);
    ExpectThrowWithMessage<Tarn::Geometry::Exceptions::RotationInitialisationException>(
        [] { R::MRP(Eigen::Matrix3d(Eigen::Vector3d(1, 1, -1).asDiagonal())); },
        "Incorrect rotation matrix: not right-handed");
}

TEST(MRP, FailedConversionOfTheOtherLeavesSigma)
{
    R::MRP m(Eigen::Vector3d(0.1, 0.2, 0.3));
    R::BasisVectors bad;
    Eigen::VectorXd u(9);
    u << 2, 0, 0, 0, 1, 0, 0, 0, 1;
    bad.unknowns(u);
    // bad has a d1 of length 2, so its conversion throws and sigma is not changed.
    EXPECT_THROW(m.addOtherRotationAtLeft(bad), Tarn::Geometry::Exceptions::RotationInitialisationException);
    EXPECT_EQ(Sigma(m), Eigen::Vector3d(0.1, 0.2, 0.3));
}

} // namespace
