/*
 * Wraps an unaligned Eigen quaternion and composes rotations with the Hamilton product. The ABC
 * overloads convert the other rotation with toQuaternion and forward to the Quaternion overloads.
 * Subtractions multiply by Inverse_, which inverts non-unit quaternions exactly. getMatrix and
 * rotate use forms that are rotations only at unit norm. Axis-angle and rotation-vector
 * conversions go through Eigen::AngleAxisd, and toMRP uses the half-angle form with a sign choice.
 */
#include "geometry/Quaternion.hpp"

#include "geometry/AxisAndAngle.hpp"
#include "geometry/BasisVectors.hpp"
#include "geometry/HorizontalPlane.hpp"
#include "geometry/MRP.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/RotationVector.hpp"

#include <cmath>

namespace Tarn {
namespace Geometry {
namespace Rotation {

Quaternion::Quaternion() : RotatorABC<Quaternion>(4, 1), q_(1.0, 0.0, 0.0, 0.0) {}

// Delegates first, so the base and q_ are built before the entries are copied in.
Quaternion::Quaternion(Eigen::VectorXd const& unknowns) : Quaternion()
{
    this->unknowns(unknowns);
}

Quaternion::Quaternion(double const& w, double const& x, double const& y, double const& z)
    : RotatorABC<Quaternion>(4, 1), q_(w, x, y, z)
{
}

Quaternion::Quaternion(EigenQuaternion const& q) : RotatorABC<Quaternion>(4, 1), q_(q) {}

Quaternion::Quaternion(Quaternion const& other) : RotatorABC<Quaternion>(other), q_(other.q_) {}

Quaternion::~Quaternion() = default;

Quaternion& Quaternion::operator=(ABC const& other)
{
    q_ = other.toQuaternion().q_;
    return *this;
}

Quaternion& Quaternion::operator=(Quaternion const& other)
{
    q_ = other.q_;
    return *this;
}

double Quaternion::norm() const { return q_.norm(); }

void Quaternion::normalise()
{
    // A zero quaternion has no direction, so it is left as it is rather than divided by zero.
    if (q_.squaredNorm() > 0.0)
    {
        q_.coeffs() /= q_.norm();
    }
}

Quaternion Quaternion::normalised() const
{
    Quaternion result(*this);
    result.normalise();
    return result;
}

Quaternion Quaternion::slerp(double const& t, Quaternion const& other) const
{
    return Quaternion(EigenQuaternion(q_.slerp(t, other.q_)));
}

void Quaternion::copy(Quaternion const& other) { q_ = other.q_; }

Quaternion::EigenQuaternion Quaternion::Inverse_(EigenQuaternion const& q)
{
    double const s(q.squaredNorm());
    if (s > 0.0)
    {
        // For q = (2, 0, 0, 0), s is 4 and the result is (0.5, 0, 0, 0), whose product with q is
        // exactly the identity.
        return EigenQuaternion(q.w() / s, -q.x() / s, -q.y() / s, -q.z() / s);
    }
    return EigenQuaternion(0.0, 0.0, 0.0, 0.0);
}

// Because rotate computes q v q^-1, the left factor acts last on a vector.
void Quaternion::addOtherRotationAtLeft(Quaternion const& other) { q_ = other.q_ * q_; }

void Quaternion::addOtherRotationAtRight(Quaternion const& other) { q_ = q_ * other.q_; }

void Quaternion::subtractOtherRotationAtLeft(Quaternion const& other) { q_ = Inverse_(other.q_) * q_; }

void Quaternion::subtractOtherRotationAtRight(Quaternion const& other) { q_ = q_ * Inverse_(other.q_); }

void Quaternion::addOtherRotationAtLeft(ABC const& other) { addOtherRotationAtLeft(other.toQuaternion()); }

void Quaternion::addOtherRotationAtRight(ABC const& other) { addOtherRotationAtRight(other.toQuaternion()); }

void Quaternion::subtractOtherRotationAtLeft(ABC const& other)
{
    subtractOtherRotationAtLeft(other.toQuaternion());
}

void Quaternion::subtractOtherRotationAtRight(ABC const& other)
{
    subtractOtherRotationAtRight(other.toQuaternion());
}

// Eigen's quaternion-vector product gives a pure rotation only when q_ has unit norm.
Eigen::Vector3d Quaternion::rotate(Eigen::Vector3d const& v) const { return q_ * v; }

void Quaternion::inverse() { q_ = Inverse_(q_); }

Eigen::VectorXd Quaternion::unknowns() const
{
    // Eigen stores the coefficients as x, y, z, w, so they are listed one by one to put w first.
    unknowns_ << q_.w(), q_.x(), q_.y(), q_.z();
    return unknowns_;
}

void Quaternion::unknowns(Eigen::VectorXd const& v)
{
    checkUnknownsSize_(v);
    q_.w() = v(0);
    q_.x() = v(1);
    q_.y() = v(2);
    q_.z() = v(3);
}

Eigen::VectorXd Quaternion::constraints()
{
    // Measures the norm, not the squared norm. For example, (2, 0, 0, 0) gives 1.
    constraints_(0) = norm() - 1.0;
    return constraints_;
}

void Quaternion::reset() { q_ = EigenQuaternion(1.0, 0.0, 0.0, 0.0); }

Eigen::Matrix3d Quaternion::getMatrix() const
{
    double const x(q_.x()), y(q_.y()), z(q_.z()), w(q_.w());
    Eigen::Matrix3d m;
    // The standard unit-quaternion form. With w = 0 and x = 1 it gives diag(1, -1, -1), a half
    // turn about x.
    m << 1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y - z * w), 2.0 * (x * z + y * w),
         2.0 * (x * y + z * w), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - x * w),
         2.0 * (x * z - y * w), 2.0 * (y * z + x * w), 1.0 - 2.0 * (x * x + y * y);
    return m;
}

RotationMatrix Quaternion::toRotationMatrix() const { return RotationMatrix(getMatrix()); }

// d1 to d3 go through the virtual rotate, so the basis follows the quaternion product above.
BasisVectors Quaternion::toBasisVectors() const { return BasisVectors(d1(), d2(), d3()); }

Quaternion Quaternion::toQuaternion() const { return Quaternion(*this); }

AxisAndAngle Quaternion::toAxisAndAngle() const
{
    // Eigen takes the angle from atan2 of the vector norm and |w|, so the scale drops out and the
    // angle falls in [0, pi].
    Eigen::AngleAxisd const aa(q_);
    return AxisAndAngle(Vector(aa.axis()).normalised(), aa.angle());
}

MRP Quaternion::toMRP() const
{
    // Using the sign of w picks the hemisphere with w >= 0, which keeps |sigma| <= 1 at unit norm.
    // For example, (0, 1, 0, 0) gives sigma (1, 0, 0).
    double const s(q_.w() < 0.0 ? -1.0 : 1.0);
    MRP result(Eigen::Vector3d(s * q_.vec() / (1.0 + std::abs(q_.w()))));
    // Only a result beyond the unit sphere, such as one from a non-unit quaternion, is switched to
    // the shadow set.
    result.setInUnitCircle_();
    return result;
}

RotationVector Quaternion::toRotationVector() const
{
    Eigen::AngleAxisd const aa(q_);
    return RotationVector(Eigen::Vector3d(aa.angle() * aa.axis()));
}

HorizontalPlane Quaternion::toHorizontalPlane() const { return HorizontalPlane(getMatrix()); }

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
