/*
 * Checks AxisAndAngle on its own. The tests cover how composition reports its result, how a
 * non-unit axis is kept, checked or used, how inverse and the unknowns vector lay out the data,
 * and where the angle is left unwrapped. Conversions that check the matrix throw on a long axis,
 * while composition and the rotation vector use the axis as stored.
 */
#include "RotationCases.hpp"

using namespace GeometryTest;

namespace {

// Packs a quaternion as (w, x, y, z) so it can be compared as one vector.
Eigen::Vector4d Coeffs(R::Quaternion const& q) { return Eigen::Vector4d(q.w(), q.x(), q.y(), q.z()); }

TEST(AxisAndAngle, ComposedResultsComeBackWithAUnitAxisAndAnAngleUpToPi)
{
    R::AxisAndAngle a(Eigen::Vector3d::UnitZ(), PI / 2);
    a.addOtherRotationAtRight(R::AxisAndAngle(Eigen::Vector3d::UnitZ(), PI / 2));
    EXPECT_EQ(a.axis(), Eigen::Vector3d::UnitZ());
    EXPECT_DOUBLE_EQ(a.angle(), PI);

    // 3pi/4 twice makes 3pi/2 about z, which comes back as pi/2 about -z so that the angle stays
    // within pi.
    R::AxisAndAngle b(Eigen::Vector3d::UnitZ(), 3 * PI / 4);
    b.addOtherRotationAtRight(R::AxisAndAngle(Eigen::Vector3d::UnitZ(), 3 * PI / 4));
    EXPECT_VECTOR_NEAR(b.axis(), Eigen::Vector3d(0, 0, -1), 1e-15);
    EXPECT_NEAR(b.angle(), PI / 2, 1e-15);

    // A non-unit axis is taken as stored, then normalised by the composition.
    R::AxisAndAngle c(Eigen::Vector3d(0, 0, 2), PI / 2);
    c.addOtherRotationAtRight(R::AxisAndAngle());
    EXPECT_VECTOR_NEAR(c.axis(), Eigen::Vector3d::UnitZ(), 1e-15);
    // 2 atan(2), about 2.21, is the angle of (cos(pi/4), 0, 0, 2 sin(pi/4)), the half-angle form
    // built from the unnormalised axis.
    EXPECT_NEAR(c.angle(), 2 * std::atan(2.0), 1e-15);

    R::AxisAndAngle d(Eigen::Vector3d(0.6, 0, 0.8), 1.3);
    d.subtractOtherRotationAtLeft(R::AxisAndAngle(d));
    // A zero rotation comes back with the x axis and an angle of 0.
    EXPECT_EQ(d.axis(), Eigen::Vector3d::UnitX());
    EXPECT_EQ(d.angle(), 0.0);
}

TEST(AxisAndAngle, NonUnitAxis)
{
    R::AxisAndAngle a(Eigen::Vector3d(0, 0, 2), 1.0);
    // There is one constraint, on the axis length, and for a length of 2 its value is 1.0.
    EXPECT_EQ(a.constraints(), Eigen::VectorXd::Constant(1, 1.0));
    // The rotation vector is the axis times the angle, with the axis left unnormalised: (0, 0, 2)
    // times 1.
    EXPECT_EQ(a.toRotationVector().getState(), Eigen::Vector3d(0, 0, 2));
    ExpectThrowWithMessage<Tarn::Geometry::Exceptions::RotationInitialisationException>(
        [&] { a.toRotationMatrix(); }, "Incorrect rotation matrix: not normalized");
    // At angle 0 the long axis no longer shows in the matrix, which is exactly the identity and
    // passes the check.
    a.angle() = 0.0;
    EXPECT_EQ(a.toRotationMatrix().getMatrix(), Eigen::Matrix3d::Identity());
}

TEST(AxisAndAngle, InverseNegatesTheAngle)
{
    R::AxisAndAngle a(Eigen::Vector3d::UnitX(), 0.5);
    a.inverse();
    EXPECT_EQ(a.axis(), Eigen::Vector3d::UnitX());
    // The quaternion's vector part changes sign with the angle: cos(0.25) and -sin(0.25).
    EXPECT_EQ(a.angle(), -0.5);
    EXPECT_VECTOR_NEAR(Coeffs(a.toQuaternion()), Eigen::Vector4d(std::cos(0.25), -std::sin(0.25), 0, 0), 1e-16);
    Eigen::VectorXd expected(4);
    expected << 1, 0, 0, -0.5;
    // unknowns lists the axis first, then the angle.
    EXPECT_EQ(a.unknowns(), expected);
}

TEST(AxisAndAngle, RotationVectorKeepsTheUnwrappedAngle)
{
    R::AxisAndAngle const a(Eigen::Vector3d::UnitZ(), 2 * PI + 0.1);
    // The angle 2pi + 0.1 is not wrapped to 0.1 here.
    EXPECT_EQ(a.toRotationVector().getState(), Eigen::Vector3d(0, 0, 2 * PI + 0.1));
}

TEST(AxisAndAngle, AssignmentGoesThroughTheConversion)
{
    R::AxisAndAngle a;
    // The quaternion (0, 0, 0, 3) is not unit, but assignment converts it to the z axis with angle
    // pi.
    a = R::Quaternion(0, 0, 0, 3);
    EXPECT_EQ(a.axis(), Eigen::Vector3d::UnitZ());
    EXPECT_DOUBLE_EQ(a.angle(), PI);
    R::AxisAndAngle b;
    // Assigning the same type copies the long axis and the angle 5.0 as they are, with no
    // normalising or wrapping.
    b = R::AxisAndAngle(Eigen::Vector3d(0, 2, 0), 5.0);
    EXPECT_EQ(b.axis(), Eigen::Vector3d(0, 2, 0));
    EXPECT_EQ(b.angle(), 5.0);
}

} // namespace
