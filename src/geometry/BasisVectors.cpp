/*
 * Keeps a rotation as the three columns of its matrix and does its work on the assembled 3x3
 * matrix. Compositions multiply it with the other rotation's matrix, and inversion transposes it
 * in place. The solver interface exposes the nine entries with six orthonormality residuals.
 * Conversions go through a RotationMatrix or a quaternion built from one.
 */
#include "geometry/BasisVectors.hpp"

#include "geometry/AxisAndAngle.hpp"
#include "geometry/HorizontalPlane.hpp"
#include "geometry/MRP.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/Tools.hpp"

#include <utility>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// Identity columns. The 9 and 6 match the nine entries and six constraints written below.
BasisVectors::BasisVectors() : RotatorABC<BasisVectors>(9, 6), d1_(1, 0, 0), d2_(0, 1, 0), d3_(0, 0, 1) {}

BasisVectors::BasisVectors(Vector const& d1, Vector const& d2, Vector const& d3)
    : RotatorABC<BasisVectors>(9, 6), d1_(d1), d2_(d2), d3_(d3)
{
    // The check runs on the assembled matrix after the columns are stored, so if it throws, no
    // object is left behind.
    Details::CheckRotationMatrix(getMatrix());
}

BasisVectors::BasisVectors(Eigen::Matrix3d const& m)
    : RotatorABC<BasisVectors>(9, 6),
      d1_(Eigen::Vector3d(m.col(0))),
      d2_(Eigen::Vector3d(m.col(1))),
      d3_(Eigen::Vector3d(m.col(2)))
{
    // The columns are copied first in the initialiser list. The check then judges m itself, which
    // holds the same values.
    Details::CheckRotationMatrix(m);
}

BasisVectors::BasisVectors(BasisVectors const& other)
    : RotatorABC<BasisVectors>(other), d1_(other.d1_), d2_(other.d2_), d3_(other.d3_)
{
}

BasisVectors::~BasisVectors() = default;

BasisVectors& BasisVectors::operator=(ABC const& other)
{
    // Other is converted first; for another BasisVectors this is an unchecked copy.
    copy(other.toBasisVectors());
    return *this;
}

BasisVectors& BasisVectors::operator=(BasisVectors const& other)
{
    copy(other);
    return *this;
}

void BasisVectors::assignDirectorsFromMatrixComposition_(Eigen::Matrix3d const& a, Eigen::Matrix3d const& b)
{
    // The columns of m become d1, d2 and d3, so the stored rotation is a times b. Example: with a
    // the identity, the directors are b's columns.
    Eigen::Matrix3d const m(a * b);
    d1_ = Vector(Eigen::Vector3d(m.col(0)));
    d2_ = Vector(Eigen::Vector3d(m.col(1)));
    d3_ = Vector(Eigen::Vector3d(m.col(2)));
}

void BasisVectors::copy(BasisVectors const& other)
{
    d1_ = other.d1_;
    d2_ = other.d2_;
    d3_ = other.d3_;
}

// The other rotation is validated by its own conversion (a RotationMatrix converts to itself
// unchecked); the product is stored unchecked, so drift accumulates until a checked conversion.
template <typename Compose>
void BasisVectors::composeThroughMatrices_(ABC const& other, Compose compose)
{
    Eigen::Matrix3d const mo(other.toRotationMatrix().getMatrix());
    Eigen::Matrix3d const m(getMatrix());
    compose(mo, m);
}

void BasisVectors::addOtherRotationAtLeft(ABC const& other)
{
    composeThroughMatrices_(other, [this](Eigen::Matrix3d const& mo, Eigen::Matrix3d const& m) {
        // Left: mo * m, so the other rotation acts on vectors after this one.
        assignDirectorsFromMatrixComposition_(mo, m);
    });
}

void BasisVectors::addOtherRotationAtRight(ABC const& other)
{
    composeThroughMatrices_(other, [this](Eigen::Matrix3d const& mo, Eigen::Matrix3d const& m) {
        assignDirectorsFromMatrixComposition_(m, mo);
    });
}

void BasisVectors::subtractOtherRotationAtLeft(ABC const& other)
{
    composeThroughMatrices_(other, [this](Eigen::Matrix3d const& mo, Eigen::Matrix3d const& m) {
        // The transpose of a rotation is its inverse, so this stores mo^T * m and takes the other
        // rotation off on the left.
        assignDirectorsFromMatrixComposition_(mo.transpose(), m);
    });
}

void BasisVectors::subtractOtherRotationAtRight(ABC const& other)
{
    composeThroughMatrices_(other, [this](Eigen::Matrix3d const& mo, Eigen::Matrix3d const& m) {
        assignDirectorsFromMatrixComposition_(m, mo.transpose());
    });
}

Eigen::Vector3d BasisVectors::rotate(Eigen::Vector3d const& v) const { return getMatrix() * v; }

void BasisVectors::inverse()
{
    // Swapping the three off-diagonal pairs transposes the matrix in place. For example, d1.y is
    // entry (1,0) and d2.x is entry (0,1).
    std::swap(d1_.y(), d2_.x());
    std::swap(d1_.z(), d3_.x());
    std::swap(d2_.z(), d3_.y());
}

Eigen::VectorXd BasisVectors::unknowns() const
{
    // Column by column: d1 fills positions 0 to 2, d2 positions 3 to 5 and d3 positions 6 to 8.
    unknowns_ << d1_.x(), d1_.y(), d1_.z(), d2_.x(), d2_.y(), d2_.z(), d3_.x(), d3_.y(), d3_.z();
    return unknowns_;
}

void BasisVectors::unknowns(Eigen::VectorXd const& v)
{
    checkUnknownsSize_(v);
    d1_ = Vector(v(0), v(1), v(2));
    d2_ = Vector(v(3), v(4), v(5));
    d3_ = Vector(v(6), v(7), v(8));
}

Eigen::VectorXd BasisVectors::constraints()
{
    // Each column must have unit length and each pair a zero product, in the order 11, 12, 13, 22,
    // 23, 33. The sign of the determinant is not among them.
    constraints_ << d1_ * d1_ - 1.0, d1_ * d2_, d1_ * d3_, d2_ * d2_ - 1.0, d2_ * d3_, d3_ * d3_ - 1.0;
    return constraints_;
}

void BasisVectors::reset()
{
    d1_ = Vector(1, 0, 0);
    d2_ = Vector(0, 1, 0);
    d3_ = Vector(0, 0, 1);
}

Vector BasisVectors::d1() const { return d1_; }

Vector BasisVectors::d2() const { return d2_; }

Vector BasisVectors::d3() const { return d3_; }

Eigen::Matrix3d BasisVectors::getMatrix() const
{
    Eigen::Matrix3d m;
    m.col(0) = d1_.toEigen();
    m.col(1) = d2_.toEigen();
    m.col(2) = d3_.toEigen();
    return m;
}

RotationMatrix BasisVectors::toRotationMatrix() const { return RotationMatrix(BasisVectors::getMatrix()); }

BasisVectors BasisVectors::toBasisVectors() const { return BasisVectors(*this); }

Quaternion BasisVectors::toQuaternion() const
{
    Quaternion const q(toRotationMatrix().toQuaternion());
    // The quaternion is rebuilt from its four components rather than returned as produced.
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

AxisAndAngle BasisVectors::toAxisAndAngle() const { return toRotationMatrix().toAxisAndAngle(); }

MRP BasisVectors::toMRP() const { return toQuaternion().toMRP(); }

RotationVector BasisVectors::toRotationVector() const
{
    // Goes through a fresh RotationMatrix built from the columns and keeps only its state.
    return RotationVector(RotationMatrix(getMatrix()).toRotationVector().getState());
}

HorizontalPlane BasisVectors::toHorizontalPlane() const { return HorizontalPlane(getMatrix()); }

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
