/*
 * Keeps a rotation as an Eigen angle-axis pair and answers each operation from its matrix or from
 * a half-angle quaternion built from the stored axis. Compositions convert the other rotation to
 * angle-axis, multiply quaternions and store the product back as angle-axis. The quaternion,
 * rotation vector and MRP come straight from the pair, and the rest from the matrix or its
 * columns.
 */
#include "geometry/AxisAndAngle.hpp"

#include "geometry/BasisVectors.hpp"
#include "geometry/HorizontalPlane.hpp"
#include "geometry/MRP.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/Tools.hpp"

#include <cmath>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// Angle 0 about x is the identity. The 4 and 1 match the four unknowns and the single axis-norm
// constraint written below.
AxisAndAngle::AxisAndAngle() : RotatorABC<AxisAndAngle>(4, 1), aa_(0.0, Eigen::Vector3d::UnitX()) {}

AxisAndAngle::AxisAndAngle(Vector const& axis, double const& angle)
    : RotatorABC<AxisAndAngle>(4, 1), aa_(angle, axis.toEigen())
{
}

AxisAndAngle::AxisAndAngle(Eigen::Vector3d const& axis, double const& angle)
    : RotatorABC<AxisAndAngle>(4, 1), aa_(angle, axis)
{
}

AxisAndAngle::AxisAndAngle(AxisAndAngle const& other) : RotatorABC<AxisAndAngle>(other), aa_(other.aa_) {}

AxisAndAngle::~AxisAndAngle() = default;

AxisAndAngle& AxisAndAngle::operator=(ABC const& other)
{
    // Other is converted first, and only the angle-axis pair is taken from it; the base part of
    // this object is left as it was.
    aa_ = other.toAxisAndAngle().aa_;
    return *this;
}

AxisAndAngle& AxisAndAngle::operator=(AxisAndAngle const& other)
{
    aa_ = other.toAxisAndAngle().aa_;
    return *this;
}

void AxisAndAngle::copy(AxisAndAngle const& other) { aa_ = other.aa_; }

Eigen::Quaterniond AxisAndAngle::Quaternion_(Eigen::AngleAxisd const& aa)
{
    // Example: angle pi/2 about z gives w = cos(pi/4) ≈ 0.707 and vec = (0, 0, 0.707). An axis of
    // length 2 would double vec and leave a quaternion that is not of unit length.
    double const half(0.5 * aa.angle());
    Eigen::Quaterniond q;
    q.w() = std::cos(half);
    q.vec() = std::sin(half) * aa.axis();
    return q;
}

// The product goes back through Eigen's angle-axis assignment, which leaves a unit axis and an
// angle in [0, pi]. The other rotation is converted before anything here changes.
template <typename Compose>
void AxisAndAngle::composeThroughQuaternions_(ABC const& other, Compose compose)
{
    Eigen::AngleAxisd const o(other.toAxisAndAngle().aa_);
    aa_ = compose(Quaternion_(aa_), o);
}

void AxisAndAngle::addOtherRotationAtLeft(ABC const& other)
{
    composeThroughQuaternions_(
        other, [](Eigen::Quaterniond const& q, Eigen::AngleAxisd const& o) { return Quaternion_(o) * q; });
}

void AxisAndAngle::addOtherRotationAtRight(ABC const& other)
{
    composeThroughQuaternions_(
        other, [](Eigen::Quaterniond const& q, Eigen::AngleAxisd const& o) { return q * Quaternion_(o); });
}

void AxisAndAngle::subtractOtherRotationAtLeft(ABC const& other)
{
    composeThroughQuaternions_(other, [](Eigen::Quaterniond const& q, Eigen::AngleAxisd const& o) {
        // Negating the angle about the same axis gives the inverse rotation, so this multiplies by
        // the other's inverse on the left.
        return Quaternion_(Eigen::AngleAxisd(-o.angle(), o.axis())) * q;
    });
}

void AxisAndAngle::subtractOtherRotationAtRight(ABC const& other)
{
    composeThroughQuaternions_(other, [](Eigen::Quaterniond const& q, Eigen::AngleAxisd const& o) {
        return q * Quaternion_(Eigen::AngleAxisd(-o.angle(), o.axis()));
    });
}

Eigen::Vector3d AxisAndAngle::rotate(Eigen::Vector3d const& v) const { return getMatrix() * v; }

void AxisAndAngle::inverse() { aa_.angle() = -aa_.angle(); }

Eigen::VectorXd AxisAndAngle::unknowns() const
{
    // The axis x, y, z fills positions 0 to 2 and the angle position 3. They are written into the
    // shared buffer, and a copy of it is returned.
    unknowns_ << aa_.axis(), aa_.angle();
    return unknowns_;
}

void AxisAndAngle::unknowns(Eigen::VectorXd const& v)
{
    checkUnknownsSize_(v);
    // The size is checked first. The axis is stored as given, without normalising, and the
    // constraint below reports how far it is from unit length.
    aa_.axis() = v.head<3>();
    aa_.angle() = v(3);
}

Eigen::VectorXd AxisAndAngle::constraints()
{
    constraints_(0) = aa_.axis().norm() - 1.0;
    return constraints_;
}

void AxisAndAngle::reset() { aa_ = Eigen::AngleAxisd(0.0, Eigen::Vector3d::UnitX()); }

Eigen::Matrix3d AxisAndAngle::getMatrix() const { return aa_.toRotationMatrix(); }

RotationMatrix AxisAndAngle::toRotationMatrix() const { return RotationMatrix(getMatrix()); }

BasisVectors AxisAndAngle::toBasisVectors() const { return BasisVectors(d1(), d2(), d3()); }

Quaternion AxisAndAngle::toQuaternion() const
{
    return Quaternion(Quaternion::EigenQuaternion(Quaternion_(aa_)));
}

AxisAndAngle AxisAndAngle::toAxisAndAngle() const { return AxisAndAngle(*this); }

// The angle is wrapped first so that the parameters come out inside the unit sphere for a unit
// axis; a longer axis is brought back by the shadow switch.
MRP AxisAndAngle::toMRP() const
{
    // Example: an angle of 3pi/2 wraps to -pi/2, so t = tan(-pi/8) ≈ -0.414. Unwrapped, it would
    // be tan(3pi/8) ≈ 2.414, outside the unit sphere.
    double const t(std::tan(Details::AngleMinusPi_Pi(aa_.angle()) / 4.0));
    MRP result(Eigen::Vector3d(t * aa_.axis()));
    result.setInUnitCircle_();
    return result;
}

RotationVector AxisAndAngle::toRotationVector() const
{
    // Angle times the axis as stored, with no wrapping: angle 4 about a unit axis gives a vector
    // of length 4.
    return RotationVector(Eigen::Vector3d(aa_.angle() * aa_.axis()));
}

HorizontalPlane AxisAndAngle::toHorizontalPlane() const { return HorizontalPlane(getMatrix()); }

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
