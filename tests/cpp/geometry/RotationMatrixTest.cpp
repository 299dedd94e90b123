/*
 * Checks RotationMatrix on exact quarter turns whose entries are 0 and ±1, so most comparisons
 * need no tolerance. The tests cover rotation and inverse rotation, element access, composition on
 * each side, and the storage order of the unknowns. They also check that writing unknowns skips
 * validation while the constraints, the determinant and the checked conversions still see the
 * change. The last test covers both branches of the conversion to a quaternion.
 */
#include "RotationCases.hpp"

using namespace GeometryTest;
using Tarn::Geometry::Exceptions::RotationInitialisationException;

namespace {

// A quarter turn about z, which sends x to y.
Eigen::Matrix3d QuarterZ()
{
    Eigen::Matrix3d m;
    m << 0, -1, 0,
         1, 0, 0,
         0, 0, 1;
    return m;
}

// A quarter turn about x, which sends y to z.
Eigen::Matrix3d QuarterX()
{
    Eigen::Matrix3d m;
    m << 1, 0, 0,
         0, 0, -1,
         0, 1, 0;
    return m;
}

TEST(RotationMatrix, QuarterTurnAboutZ)
{
    R::RotationMatrix const m(QuarterZ());
    EXPECT_EQ(m.rotate(Eigen::Vector3d::UnitX()), Eigen::Vector3d::UnitY());
    Eigen::VectorXd expected(9);
    // QuarterZ's columns (0, 1, 0), (−1, 0, 0), (0, 0, 1) read one after another: the unknowns are
    // stored column by column.
    expected << 0, 1, 0, -1, 0, 0, 0, 0, 1;
    EXPECT_EQ(m.unknowns(), expected);
    EXPECT_EQ(m.inverseRotate(Eigen::Vector3d::UnitY()), Eigen::Vector3d::UnitX());
    // Indexed as (row, column).
    EXPECT_EQ(m(0, 1), -1.0);
    EXPECT_EQ(m(1, 0), 1.0);
    EXPECT_EQ(m.determinant(), 1.0);
    EXPECT_EQ(m.transpose().getMatrix(), QuarterZ().transpose());
}

TEST(RotationMatrix, CompositionSidesDiffer)
{
    R::RotationMatrix right(QuarterZ()), left(QuarterZ());
    R::RotationMatrix const x(QuarterX());
    // Composing at the right gives QuarterZ·QuarterX, and composing at the left gives
    // QuarterX·QuarterZ.
    right.addOtherRotationAtRight(x);
    left.addOtherRotationAtLeft(x);
    EXPECT_EQ(right.getMatrix(), QuarterZ() * QuarterX());
    EXPECT_EQ(left.getMatrix(), QuarterX() * QuarterZ());
    EXPECT_NE(right.getMatrix(), left.getMatrix());
    // Subtracting at the right multiplies by the transpose of x. All entries are integers, so the
    // result is QuarterZ exactly.
    right.subtractOtherRotationAtRight(x);
    EXPECT_EQ(right.getMatrix(), QuarterZ());
}

TEST(RotationMatrix, UnvalidatedChangesAreMeasuredByConstraints)
{
    R::RotationMatrix m;
    Eigen::VectorXd u(9);
    u << 2, 0, 0, 0, 1, 0, 0, 0, 1;
    // Writing unknowns skips validation, so diag(2, 1, 1) is stored even though it is not a
    // rotation.
    m.unknowns(u);
    Eigen::VectorXd expected(6);
    // A first constraint of 3 fits the squared length of column 0 minus one (4 − 1). The other
    // columns are unit length and orthogonal, so their constraints are 0.
    expected << 3, 0, 0, 0, 0, 0;
    EXPECT_EQ(m.constraints(), expected);
    // det diag(2, 1, 1) = 2.
    EXPECT_EQ(m.determinant(), 2.0);
    ExpectThrowWithMessage<RotationInitialisationException>([&] { m.transpose(); },
                                                            "Incorrect rotation matrix: not normalized");
    // The checked conversions refuse it; the unchecked ones take it as it is.
    EXPECT_THROW(m.toBasisVectors(), RotationInitialisationException);
    EXPECT_NO_THROW(m.toQuaternion());
    EXPECT_NO_THROW(m.toRotationVector());
    // The copy is taken unchecked and keeps the 2.
    EXPECT_EQ(m.toRotationMatrix().getMatrix(), m.getMatrix());

    // Assignment copies even a non-unit quaternion's formula matrix.
    R::RotationMatrix assigned;
    R::Quaternion const q(1, 1, 0, 0);
    // (1, 1, 0, 0) has norm √2, so its formula matrix is not a rotation.
    assigned = q;
    EXPECT_EQ(assigned.getMatrix(), q.getMatrix());
}

// The cofactor expansion holds for any entries, not only for rotations whose determinant is 1.
TEST(RotationMatrix, DeterminantOfAnyMatrix)
{
    Eigen::Matrix3d a;
    a << 2, -1, 0.5,
         3, 4, -2,
         -1, 0.25, 5;
    R::RotationMatrix m;
    // Map reads a.data() in Eigen's column-major order, which matches the storage order of the
    // unknowns, so the stored matrix equals a.
    m.unknowns(Eigen::Map<Eigen::VectorXd const>(a.data(), 9));
    EXPECT_NEAR(m.determinant(), a.determinant(), 1e-12);
    // Exact equality with Details::Determinant, the same computation that the method uses.
    EXPECT_EQ(m.determinant(), Tarn::Geometry::Rotation::Details::Determinant(a));
}

TEST(RotationMatrix, ElementAccessOutsideTheMatrixIsRefused)
{
    R::RotationMatrix m(QuarterZ());
    // The non-const operator() returns a writable entry.
    m(2, 2) = 5.0;
    EXPECT_EQ(m.getMatrix()(2, 2), 5.0);
    // Row 3 and column 3 are both out of range, and the const overload is checked as well. The
    // refused calls leave the 5 in place.
    EXPECT_THROW(m(3, 0), std::out_of_range);
    EXPECT_THROW(m(0, 3), std::out_of_range);
    R::RotationMatrix const& c(m);
    EXPECT_THROW(c(1, 7), std::out_of_range);
    EXPECT_EQ(m.getMatrix()(2, 2), 5.0);
}

TEST(RotationMatrix, QuaternionBranches)
{
    // Trace 1 gives w = sqrt(1 + 1)/2 = sqrt(0.5), with z the same size.
    R::Quaternion const q(R::RotationMatrix(QuarterZ()).toQuaternion());
    EXPECT_GT(q.w(), 0.0);
    EXPECT_VECTOR_NEAR(Eigen::Vector4d(q.w(), q.x(), q.y(), q.z()),
                       Eigen::Vector4d(std::sqrt(0.5), 0, 0, std::sqrt(0.5)), 1e-15);
    // Trace -1: the largest-diagonal branch.
    R::Quaternion const half(R::RotationMatrix(Eigen::Matrix3d(Eigen::Vector3d(1, -1, -1).asDiagonal())).toQuaternion());
    // diag(1, −1, −1) is a half turn about x, and the result must be exactly (0, 1, 0, 0).
    EXPECT_EQ(Eigen::Vector4d(half.w(), half.x(), half.y(), half.z()), Eigen::Vector4d(0, 1, 0, 0));
}

} // namespace
