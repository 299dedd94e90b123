/*
 * Stores the rotation as a plain 3x3 matrix. Compositions multiply by the other rotation's
 * getMatrix, and inverse and the subtractions use the transpose, which is the inverse only while
 * the columns stay orthonormal. unknowns exposes the nine entries in Eigen's storage order, and
 * constraints reports the six orthonormality residuals. The quaternion, axis-angle, MRP and
 * rotation-vector conversions all start from Eigen's matrix-to-quaternion conversion.
 */
#include "geometry/RotationMatrix.hpp"

#include "geometry/AxisAndAngle.hpp"
#include "geometry/BasisVectors.hpp"
#include "geometry/HorizontalPlane.hpp"
#include "geometry/MRP.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/Tools.hpp"

#include <Eigen/Geometry>

#include <stdexcept>
#include <string>

namespace Tarn {
namespace Geometry {
namespace Rotation {

RotationMatrix::RotationMatrix() : RotatorABC<RotationMatrix>(9, 6), m_(Eigen::Matrix3d::Identity()) {}

RotationMatrix::RotationMatrix(Eigen::Matrix3d const& m) : RotatorABC<RotationMatrix>(9, 6), m_(m)
{
    // Runs after m_ is stored, so a rejected matrix aborts construction with the exception.
    Details::CheckRotationMatrix(m_);
}

RotationMatrix::RotationMatrix(RotationMatrix const& other) : RotatorABC<RotationMatrix>(other), m_(other.m_) {}

RotationMatrix::~RotationMatrix() = default;

RotationMatrix& RotationMatrix::operator=(ABC const& other)
{
    m_ = other.getMatrix();
    return *this;
}

RotationMatrix& RotationMatrix::operator=(RotationMatrix const& other)
{
    m_ = other.getMatrix();
    return *this;
}

RotationMatrix RotationMatrix::transpose() const { return RotationMatrix(Eigen::Matrix3d(m_.transpose())); }

double RotationMatrix::determinant() const { return Details::Determinant(m_); }

void RotationMatrix::CheckIndices_(unsigned const& i, unsigned const& j)
{
    // The indices are unsigned, so only values above 2 can fail. For example, (3, 0) reports
    // "RotationMatrix index (3, 0) out of range 0..2".
    if (i > 2 || j > 2)
    {
        throw std::out_of_range("RotationMatrix index (" + std::to_string(i) + ", " + std::to_string(j)
                                + ") out of range 0..2");
    }
}

double& RotationMatrix::operator()(unsigned const& i, unsigned const& j)
{
    CheckIndices_(i, j);
    return m_(i, j);
}

double const& RotationMatrix::operator()(unsigned const& i, unsigned const& j) const
{
    CheckIndices_(i, j);
    return m_(i, j);
}

void RotationMatrix::copy(RotationMatrix const& other) { m_ = other.m_; }

// The other rotation is read through its own matrix, whatever its representation: no conversion
// and no validation, so a drifted operand is composed as it is.
void RotationMatrix::addOtherRotationAtLeft(ABC const& other) { m_ = other.getMatrix() * m_; }

void RotationMatrix::addOtherRotationAtRight(ABC const& other) { m_ = m_ * other.getMatrix(); }

// The transpose stands in for the inverse of the other matrix.
void RotationMatrix::subtractOtherRotationAtLeft(ABC const& other) { m_ = other.getMatrix().transpose() * m_; }

void RotationMatrix::subtractOtherRotationAtRight(ABC const& other) { m_ = m_ * other.getMatrix().transpose(); }

Eigen::Vector3d RotationMatrix::rotate(Eigen::Vector3d const& v) const { return m_ * v; }

// transposeInPlace avoids the aliasing Eigen gives when a matrix is assigned its own transpose.
void RotationMatrix::inverse() { m_.transposeInPlace(); }

Eigen::VectorXd RotationMatrix::unknowns() const
{
    // Matrix3d is column-major, so the order is m00, m10, m20, m01, and so on, column by column.
    unknowns_ = Eigen::Map<Eigen::Matrix<double, 9, 1> const>(m_.data());
    return unknowns_;
}

void RotationMatrix::unknowns(Eigen::VectorXd const& v)
{
    checkUnknownsSize_(v);
    // Writes back the first nine entries in that same column order.
    Eigen::Map<Eigen::Matrix<double, 9, 1>>(m_.data()) = v.head<9>();
}

Eigen::VectorXd RotationMatrix::constraints()
{
    Vector const c1(rotate(Eigen::Vector3d::UnitX()));
    Vector const c2(rotate(Eigen::Vector3d::UnitY()));
    Vector const c3(rotate(Eigen::Vector3d::UnitZ()));
    // The three unit-length residuals and the three pairwise column products, the upper triangle
    // of the columns' Gram matrix minus the identity. All six are zero for the identity.
    constraints_ << c1 * c1 - 1.0, c1 * c2, c1 * c3, c2 * c2 - 1.0, c2 * c3, c3 * c3 - 1.0;
    return constraints_;
}

void RotationMatrix::reset() { m_.setIdentity(); }

Eigen::Matrix3d RotationMatrix::getMatrix() const { return m_; }

RotationMatrix RotationMatrix::toRotationMatrix() const { return RotationMatrix(*this); }

BasisVectors RotationMatrix::toBasisVectors() const { return BasisVectors(d1(), d2(), d3()); }

// Uses the stored matrix directly, so any drift carries into the quaternion.
Quaternion RotationMatrix::toQuaternion() const { return Quaternion(Quaternion::EigenQuaternion(m_)); }

AxisAndAngle RotationMatrix::toAxisAndAngle() const
{
    // Eigen's angle-axis form of a quaternion keeps the angle in [0, pi].
    Eigen::AngleAxisd const aa{Eigen::Quaterniond(m_)};
    return AxisAndAngle(Vector(aa.axis()).normalised(), aa.angle());
}

// Going through the quaternion applies its sign choice and the shadow switch.
MRP RotationMatrix::toMRP() const { return toQuaternion().toMRP(); }

RotationVector RotationMatrix::toRotationVector() const { return toAxisAndAngle().toRotationVector(); }

HorizontalPlane RotationMatrix::toHorizontalPlane() const { return HorizontalPlane(getMatrix()); }

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
