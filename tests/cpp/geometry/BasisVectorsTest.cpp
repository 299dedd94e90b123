/*
 * Checks BasisVectors, a rotation held as three column vectors d1, d2 and d3. The tests cover
 * rotating, inverting, composing and undoing. They also show how data written unchecked through
 * unknowns is reported by constraints and refused by checked conversions. Construction from
 * vectors or from a matrix checks for a proper rotation, while unknowns writes the nine values
 * with no check.
 */
#include "RotationCases.hpp"

using namespace GeometryTest;
using Tarn::Geometry::Vector;
using Tarn::Geometry::Exceptions::RotationInitialisationException;

namespace {

// The columns d1 = y, d2 = -x and d3 = z make a quarter turn about z.
R::BasisVectors QuarterZ() { return R::BasisVectors(Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1)); }

TEST(BasisVectors, QuarterTurnAboutZ)
{
    R::BasisVectors b(QuarterZ());
    EXPECT_EQ(b.rotate(Eigen::Vector3d::UnitX()), Eigen::Vector3d::UnitY());
    // inverse transposes the matrix, so d1 becomes the old first row, (0, -1, 0).
    b.inverse();
    EXPECT_EQ(b.d1().toEigen(), Eigen::Vector3d(0, -1, 0));
    EXPECT_EQ(b.d2().toEigen(), Eigen::Vector3d(1, 0, 0));
    EXPECT_EQ(b.d3().toEigen(), Eigen::Vector3d(0, 0, 1));
    // As a horizontal plane, the quarter turn reads as an angle of pi/2.
    EXPECT_NEAR(QuarterZ().toHorizontalPlane().angle(), PI / 2, 1e-15);
}

TEST(BasisVectors, ComposeAndUndo)
{
    R::BasisVectors b;
    b.addOtherRotationAtRight(QuarterZ());
    EXPECT_EQ(b.getMatrix(), QuarterZ().getMatrix());
    b.subtractOtherRotationAtRight(QuarterZ());
    // Undoing the same matrix gives the identity exactly, not just within a tolerance.
    EXPECT_EQ(b.getMatrix(), Eigen::Matrix3d::Identity());
}

TEST(BasisVectors, UncheckedDataIsRefusedByCheckedConversions)
{
    R::BasisVectors b;
    Eigen::VectorXd u(9);
    u << 2, 0, 0, 0, 1, 0, 0, 0, 1;
    // The matrix is diag(2, 1, 1), so d1 has length 2.
    b.unknowns(u);
    Eigen::VectorXd expected(6);
    expected << 3, 0, 0, 0, 0, 0;
    // The first of the six constraints is 3 for a d1 of length 2, matching |d1|^2 - 1 = 4 - 1, and
    // the other five are 0 for this matrix.
    EXPECT_EQ(b.constraints(), expected);
    // Conversion to the same type copies the data unchecked.
    EXPECT_EQ(b.toBasisVectors().unknowns(), u);
    ExpectThrowWithMessage<RotationInitialisationException>([&] { b.toRotationMatrix(); },
                                                            "Incorrect rotation matrix: not normalized");
}

TEST(BasisVectors, CompositionChecksTheOtherThroughItsConversion)
{
    // A rotation matrix converts to itself unchecked: its drift is composed as it is.
    R::RotationMatrix drifted;
    Eigen::VectorXd u(9);
    u << 2, 0, 0, 0, 1, 0, 0, 0, 1;
    drifted.unknowns(u);
    R::BasisVectors b(QuarterZ());
    b.addOtherRotationAtLeft(drifted);
    // addOtherRotationAtLeft puts the other rotation on the left: drifted times QuarterZ.
    EXPECT_EQ(b.getMatrix(), drifted.getMatrix() * QuarterZ().getMatrix());

    // A non-unit quaternion fails its conversion, and nothing changes.
    R::BasisVectors c(QuarterZ());
    ExpectThrowWithMessage<RotationInitialisationException>(
        [&] { c.addOtherRotationAtRight(R::Quaternion(1, 1, 0, 0)); }, "Incorrect rotation matrix: not normalized");
    EXPECT_EQ(c.getMatrix(), QuarterZ().getMatrix());
}

TEST(BasisVectors, ConstructionIsChecked)
{
    // diag(1, 1, -1) has unit, orthogonal columns but a determinant of -1.
    ExpectThrowWithMessage<RotationInitialisationException>(
        [] { R::BasisVectors(Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, -1)); },
        "Incorrect rotation matrix: not right-handed");
    ExpectThrowWithMessage<RotationInitialisationException>(
        [] { R::BasisVectors(Eigen::Matrix3d(Eigen::Matrix3d::Identity() * 2)); },
        "Incorrect rotation matrix: not normalized");
    R::BasisVectors assigned;
    assigned = R::Quaternion(std::cos(PI / 4), 0, 0, std::sin(PI / 4));
    // cos and sin of pi/4 make the unit quaternion of a quarter turn about z, and assignment
    // converts it to the matrix of QuarterZ.
    EXPECT_MATRIX_NEAR(assigned.getMatrix(), QuarterZ().getMatrix(), 1e-15);
}

} // namespace
