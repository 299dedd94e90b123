/*
 * Checks HorizontalPlane, a rotation about z held as one angle. The tests cover its matrix, how
 * composition wraps the summed angle, and where the stored angle is wrapped or kept raw. They also
 * show how other rotations are judged when composed, and the tolerance of the horizontal check.
 */
#include "RotationCases.hpp"

using namespace GeometryTest;
using Tarn::Geometry::Exceptions::RotationInitialisationException;

namespace {

std::string const kNotHorizontal("Incorrect Horizontal plane rotation matrix: not in XY plane.");

TEST(HorizontalPlane, QuarterTurn)
{
    // A quarter turn sends x to y, and d2, the image of y, to -x.
    R::HorizontalPlane const h(PI / 2);
    EXPECT_VECTOR_NEAR(h.rotate(Eigen::Vector3d::UnitX()), Eigen::Vector3d::UnitY(), 1e-16);
    EXPECT_VECTOR_NEAR(h.d2().toEigen(), Eigen::Vector3d(-1, 0, 0), 1e-16);
    EXPECT_EQ(R::HorizontalPlane().getMatrix(), Eigen::Matrix3d::Identity());
}

TEST(HorizontalPlane, CompositionWrapsTheSumAtBothSides)
{
    R::HorizontalPlane left(3.0), right(3.0);
    left.addOtherRotationAtLeft(R::HorizontalPlane(1.0));
    right.addOtherRotationAtRight(R::HorizontalPlane(1.0));
    // 3 + 1 = 4 is above pi, so it wraps to 4 - 2pi, about -2.28; rotations about z commute, so
    // left and right agree.
    EXPECT_NEAR(left.angle(), 4.0 - 2 * PI, 1e-15);
    EXPECT_EQ(right.angle(), left.angle());
    R::HorizontalPlane subLeft(-3.0), subRight(-3.0);
    // The other rotation is a rotation vector of 1 rad about z, and -3 - 1 = -4 wraps to 2pi - 4.
    subLeft.subtractOtherRotationAtLeft(R::RotationVector(0, 0, 1.0));
    subRight.subtractOtherRotationAtRight(R::RotationVector(0, 0, 1.0));
    EXPECT_NEAR(subLeft.angle(), 2 * PI - 4.0, 1e-15);
    EXPECT_EQ(subRight.angle(), subLeft.angle());
}

TEST(HorizontalPlane, WhereTheAngleIsWrapped)
{
    R::HorizontalPlane h;
    // unknowns stores 4.0 raw. toHorizontalPlane, same-type assignment and the constructor wrap
    // it, while toAxisAndAngle and inverse keep it unwrapped.
    h.unknowns(Eigen::VectorXd::Constant(1, 4.0));
    EXPECT_EQ(h.angle(), 4.0);
    EXPECT_EQ(h.unknowns()(0), 4.0);
    EXPECT_DOUBLE_EQ(h.toHorizontalPlane().angle(), 4.0 - 2 * PI);
    R::HorizontalPlane assigned;
    assigned = h;
    EXPECT_DOUBLE_EQ(assigned.angle(), 4.0 - 2 * PI);
    EXPECT_EQ(h.toAxisAndAngle().angle(), 4.0);
    h.inverse();
    EXPECT_EQ(h.angle(), -4.0);
    EXPECT_DOUBLE_EQ(R::HorizontalPlane(4.0).angle(), 4.0 - 2 * PI);

    // pi: one wrapping gives -pi, a second one pi again. Both are the same rotation.
    R::HorizontalPlane pi;
    pi.unknowns(Eigen::VectorXd::Constant(1, PI));
    EXPECT_EQ(pi.toHorizontalPlane().angle(), -PI);
    R::HorizontalPlane fromSame;
    fromSame = pi;
    EXPECT_EQ(fromSame.angle(), -PI);
    R::HorizontalPlane fromAny;
    fromAny = static_cast<R::ABC const&>(pi);
    EXPECT_EQ(fromAny.angle(), PI);
}

TEST(HorizontalPlane, CompositionJudgesTheOtherByTheHorizontalTestOnly)
{
    R::HorizontalPlane h(0.5);
    ExpectThrowWithMessage<RotationInitialisationException>(
        [&] { h.addOtherRotationAtRight(R::Quaternion(std::cos(0.2), std::sin(0.2), 0, 0)); }, kNotHorizontal);
    // The failed composition leaves the angle as it was.
    EXPECT_EQ(h.angle(), 0.5);
    // A non-unit quaternion about z: its unnormalised matrix gives the angle.
    R::HorizontalPlane g;
    g.addOtherRotationAtLeft(R::Quaternion(1, 0, 0, 1));
    // The result is atan2(2, -1), about 2.03, where the unit quaternion with the same proportions
    // would give pi/2.
    EXPECT_DOUBLE_EQ(g.angle(), std::atan2(2.0, -1.0));
}

TEST(HorizontalPlane, HorizontalCheckTolerance)
{
    Eigen::Matrix3d m(Eigen::Matrix3d::Identity());
    m(2, 2) = 1 - 5e-11;
    // An entry off by 5e-11 passes, while an entry off by 2e-10 fails, on the diagonal or off it.
    EXPECT_NO_THROW(R::HorizontalPlane::checkMatrix_(m));
    m(2, 2) = 1 + 2e-10;
    ExpectThrowWithMessage<RotationInitialisationException>([&] { R::HorizontalPlane::checkMatrix_(m); },
                                                            kNotHorizontal);
    Eigen::Matrix3d n(Eigen::Matrix3d::Identity());
    n(2, 0) = 2e-10;
    ExpectThrowWithMessage<RotationInitialisationException>([&] { R::HorizontalPlane::checkMatrix_(n); },
                                                            kNotHorizontal);
    // The horizontal test comes before the general one.
    ExpectThrowWithMessage<RotationInitialisationException>([&] { R::HorizontalPlane{n}; }, kNotHorizontal);
}

} // namespace
