/*
 * Keeps a rotation about z as one angle, wrapped into [-pi, pi] on the paths named in its class
 * comment. Vector rotation, columns, matrix and quaternion come directly from its cosine and sine.
 * Composition reads the other rotation's matrix, requires it to keep the horizontal plane, and
 * adds or subtracts the angle that atan2 finds in it. Conversions to MRP, rotation vector and the
 * matrix types start from its matrix.
 */
#include "geometry/HorizontalPlane.hpp"

#include "geometry/AxisAndAngle.hpp"
#include "geometry/BasisVectors.hpp"
#include "geometry/MRP.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/Tools.hpp"

#include <cmath>

namespace Tarn {
namespace Geometry {
namespace Rotation {

using Details::AngleMinusPi_Pi;

HorizontalPlane::HorizontalPlane() : RotatorABC<HorizontalPlane>(1, 0), theta_(0.0) {}

HorizontalPlane::HorizontalPlane(double const& angle)
    : RotatorABC<HorizontalPlane>(1, 0), theta_(AngleMinusPi_Pi(angle))
{
}

HorizontalPlane::HorizontalPlane(Eigen::Matrix3d const& m) : RotatorABC<HorizontalPlane>(1, 0), theta_(0.0)
{
    // The horizontal test runs before the full rotation check, so a tilted matrix is reported as
    // not in the XY plane. Example: m(1,0) = 1 and m(0,0) = 0 give atan2(1, 0) = pi/2.
    checkMatrix_(m);
    Details::CheckRotationMatrix(m);
    theta_ = AngleMinusPi_Pi(getAngleFromR_(m));
}

// Unlike the other representations, a copy wraps the angle.
HorizontalPlane::HorizontalPlane(HorizontalPlane const& other)
    : RotatorABC<HorizontalPlane>(other), theta_(AngleMinusPi_Pi(other.theta_))
{
}

HorizontalPlane::~HorizontalPlane() = default;

HorizontalPlane& HorizontalPlane::operator=(ABC const& other)
{
    // The conversion of other already judges it; for the representations shown here that goes
    // through the matrix constructor, which throws on a tilted rotation. The angle is then wrapped
    // again here.
    theta_ = AngleMinusPi_Pi(other.toHorizontalPlane().theta_);
    return *this;
}

HorizontalPlane& HorizontalPlane::operator=(HorizontalPlane const& other)
{
    theta_ = AngleMinusPi_Pi(other.theta_);
    return *this;
}

void HorizontalPlane::checkMatrix_(Eigen::Matrix3d const& m)
{
    double const tolerance(Details::ROTATION_MATRIX_TOLERANCE);
    // The third row and third column must match the identity's within the tolerance, with each
    // entry tested on its own.
    if (std::abs(m(2, 0)) > tolerance || std::abs(m(2, 1)) > tolerance || std::abs(m(0, 2)) > tolerance
        || std::abs(m(1, 2)) > tolerance || std::abs(m(2, 2) - 1.0) > tolerance)
    {
        throw Exceptions::RotationInitialisationException("Incorrect Horizontal plane rotation matrix: not in XY plane.");
    }
}

// Reads the first column: (cos t, sin t) gives t back in (-pi, pi].
double HorizontalPlane::getAngleFromR_(Eigen::Matrix3d const& m) { return std::atan2(m(1, 0), m(0, 0)); }

void HorizontalPlane::copy(HorizontalPlane const& other) { theta_ = other.theta_; }

// The other rotation's own matrix is read, not a checked conversion: only the horizontal test
// judges it, and atan2 ignores a common scale of its first column.
void HorizontalPlane::addOtherRotationAtLeft(ABC const& other)
{
    Eigen::Matrix3d const m(other.getMatrix());
    checkMatrix_(m);
    // Example: theta 3 plus an other rotation of 1 gives 4, which wraps to 4 - 2pi ≈ -2.283.
    theta_ = AngleMinusPi_Pi(theta_ + getAngleFromR_(m));
}

void HorizontalPlane::addOtherRotationAtRight(ABC const& other) { addOtherRotationAtLeft(other); }

void HorizontalPlane::subtractOtherRotationAtLeft(ABC const& other)
{
    Eigen::Matrix3d const m(other.getMatrix());
    checkMatrix_(m);
    theta_ = AngleMinusPi_Pi(theta_ - getAngleFromR_(m));
}

void HorizontalPlane::subtractOtherRotationAtRight(ABC const& other) { subtractOtherRotationAtLeft(other); }

Eigen::Vector3d HorizontalPlane::rotate(Eigen::Vector3d const& v) const
{
    double const c(std::cos(theta_)), s(std::sin(theta_));
    // The matrix product is written out, so no matrix is built per call; z passes through
    // unchanged.
    return Eigen::Vector3d(c * v(0) - s * v(1), s * v(0) + c * v(1), v(2));
}

void HorizontalPlane::inverse() { theta_ = -theta_; }

Eigen::VectorXd HorizontalPlane::unknowns() const
{
    unknowns_(0) = theta_;
    return unknowns_;
}

void HorizontalPlane::unknowns(Eigen::VectorXd const& v)
{
    checkUnknownsSize_(v);
    theta_ = v(0);
}

// There are no entries, because the base was given zero constraints: any angle is a valid
// rotation.
Eigen::VectorXd HorizontalPlane::constraints() { return constraints_; }

void HorizontalPlane::reset() { theta_ = 0.0; }

Vector HorizontalPlane::d1() const { return Vector(std::cos(theta_), std::sin(theta_), 0.0); }

Vector HorizontalPlane::d2() const { return Vector(-std::sin(theta_), std::cos(theta_), 0.0); }

Vector HorizontalPlane::d3() const { return Vector(0.0, 0.0, 1.0); }

Eigen::Matrix3d HorizontalPlane::getMatrix() const
{
    double const c(std::cos(theta_)), s(std::sin(theta_));
    Eigen::Matrix3d m;
    m << c, -s, 0.0,
         s, c, 0.0,
         0.0, 0.0, 1.0;
    return m;
}

RotationMatrix HorizontalPlane::toRotationMatrix() const { return RotationMatrix(getMatrix()); }

BasisVectors HorizontalPlane::toBasisVectors() const { return BasisVectors(getMatrix()); }

Quaternion HorizontalPlane::toQuaternion() const
{
    // A half-angle rotation about z. While theta stays within [-pi, pi], the scalar part
    // cos(theta/2) is never negative.
    return Quaternion(std::cos(theta_ / 2.0), 0.0, 0.0, std::sin(theta_ / 2.0));
}

// Unit z with the angle as stored, so no conversion matrix is needed.
AxisAndAngle HorizontalPlane::toAxisAndAngle() const { return AxisAndAngle(Eigen::Vector3d::UnitZ(), theta_); }

MRP HorizontalPlane::toMRP() const { return MRP(getMatrix()); }

RotationVector HorizontalPlane::toRotationVector() const
{
    return RotationVector(RotationMatrix(getMatrix()).toRotationVector().getState());
}

HorizontalPlane HorizontalPlane::toHorizontalPlane() const { return HorizontalPlane(*this); }

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
