/*
 * Stores a rotation as theta, the angle times the unit axis. Compositions convert both sides to
 * quaternions and let a lambda pick which Quaternion overload combines them. The product then
 * comes back through Eigen's angle-axis form. rotate goes through AxisAndAngle, getMatrix takes
 * the matrix exponential of the skew matrix of theta, and the RotationMatrix and MRP conversions
 * build their checked constructors from that matrix.
 */
#include "geometry/RotationVector.hpp"

#include "geometry/AxisAndAngle.hpp"
#include "geometry/BasisVectors.hpp"
#include "geometry/HorizontalPlane.hpp"
#include "geometry/MRP.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/sx3Manipulation.hpp"

#include <unsupported/Eigen/MatrixFunctions>

#include <cmath>

namespace Tarn {
namespace Geometry {
namespace Rotation {

RotationVector::RotationVector() : RotatorABC<RotationVector>(3, 0), theta_(Eigen::Vector3d::Zero()) {}

// Delegates so that theta_ starts at zero before the entries are copied in.
RotationVector::RotationVector(Eigen::VectorXd const& unknowns) : RotationVector()
{
    this->unknowns(unknowns);
}

RotationVector::RotationVector(Eigen::Vector3d const& theta) : RotatorABC<RotationVector>(3, 0), theta_(theta) {}

RotationVector::RotationVector(double const& theta1, double const& theta2, double const& theta3)
    : RotatorABC<RotationVector>(3, 0), theta_(theta1, theta2, theta3)
{
}

RotationVector::RotationVector(RotationVector const& other)
    : RotatorABC<RotationVector>(other), theta_(other.theta_)
{
}

RotationVector::~RotationVector() = default;

RotationVector& RotationVector::operator=(ABC const& other)
{
    theta_ = other.toRotationVector().theta_;
    return *this;
}

RotationVector& RotationVector::operator=(RotationVector const& other)
{
    theta_ = other.theta_;
    return *this;
}

double RotationVector::norm() const
{
    return std::sqrt(theta_(2) * theta_(2) + (theta_(0) * theta_(0) + theta_(1) * theta_(1)));
}

void RotationVector::copy(RotationVector const& other) { theta_ = other.theta_; }

// The result comes back from Eigen's angle-axis form of the product, so its norm lies in [0, pi].
template <typename Compose>
void RotationVector::composeThroughQuaternions_(ABC const& other, Compose compose)
{
    Quaternion qa(toQuaternion());
    Quaternion const qb(other.toQuaternion());
    // Only qa is modified. For example, adding the identity to theta (3pi/2, 0, 0) gives a
    // quaternion with negative w, and the result comes back as (-pi/2, 0, 0).
    compose(qa, qb);
    theta_ = qa.toRotationVector().getState();
}

void RotationVector::addOtherRotationAtLeft(ABC const& other)
{
    // A half turn about x added to itself gives the quaternion (-1, 0, 0, 0), which comes back as
    // theta zero.
    composeThroughQuaternions_(other, [](Quaternion& a, Quaternion const& b) { a.addOtherRotationAtLeft(b); });
}

void RotationVector::addOtherRotationAtRight(ABC const& other)
{
    composeThroughQuaternions_(other, [](Quaternion& a, Quaternion const& b) { a.addOtherRotationAtRight(b); });
}

void RotationVector::subtractOtherRotationAtLeft(ABC const& other)
{
    composeThroughQuaternions_(other,
                               [](Quaternion& a, Quaternion const& b) { a.subtractOtherRotationAtLeft(b); });
}

void RotationVector::subtractOtherRotationAtRight(ABC const& other)
{
    composeThroughQuaternions_(other,
                               [](Quaternion& a, Quaternion const& b) { a.subtractOtherRotationAtRight(b); });
}

// Converts to axis and angle on every call.
Eigen::Vector3d RotationVector::rotate(Eigen::Vector3d const& v) const { return toAxisAndAngle().rotate(v); }

// Negating theta reverses the angle about the same axis, and the norm is kept.
void RotationVector::inverse() { theta_ = -theta_; }

Eigen::VectorXd RotationVector::unknowns() const
{
    unknowns_ = theta_;
    return unknowns_;
}

void RotationVector::unknowns(Eigen::VectorXd const& v)
{
    checkUnknownsSize_(v);
    // Copies the first three entries after the size check, without wrapping the angle.
    theta_ = v.head<3>();
}

// Returned as stored: a rotation vector is never changed here to meet a constraint.
Eigen::VectorXd RotationVector::constraints() { return constraints_; }

void RotationVector::reset() { theta_.setZero(); }

// Theta zero gives the identity. The series result carries rounding that the RotationMatrix and
// MRP constructors then check.
Eigen::Matrix3d RotationVector::getMatrix() const { return Eigen::Matrix3d(R3Toso3(theta_).exp()); }

RotationMatrix RotationVector::toRotationMatrix() const { return RotationMatrix(getMatrix()); }

BasisVectors RotationVector::toBasisVectors() const { return BasisVectors(getMatrix()); }

// Only an exact zero norm is special: a tiny non-zero theta still divides by its norm.
Quaternion RotationVector::toQuaternion() const
{
    double const n(norm());
    if (n == 0.0)
    {
        return Quaternion();
    }
    // For theta (pi, 0, 0): n is pi, the axis part is (1, 0, 0) and w = cos(pi / 2) = 0, giving
    // (0, 1, 0, 0).
    Eigen::Vector3d const v(theta_ / n * std::sin(n / 2.0));
    return Quaternion(std::cos(n / 2.0), v(0), v(1), v(2));
}

AxisAndAngle RotationVector::toAxisAndAngle() const
{
    double const n(norm());
    if (n == 0.0)
    {
        // Zero theta has no axis, so the default-constructed AxisAndAngle is returned.
        return AxisAndAngle();
    }
    return AxisAndAngle(Vector(theta_).normalised(), n);
}

// Builds an MRP from the matrix, so that constructor's check and shadow switch both apply.
MRP RotationVector::toMRP() const { return MRP(getMatrix()); }

// Copies theta as stored, so an angle above pi stays unwrapped.
RotationVector RotationVector::toRotationVector() const { return RotationVector(*this); }

HorizontalPlane RotationVector::toHorizontalPlane() const { return HorizontalPlane(getMatrix()); }

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
