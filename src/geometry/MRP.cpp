/*
 * Holds a rotation as modified Rodrigues parameters and composes rotations directly on those
 * parameters. Each composition first converts the other operand with toMRP, combines the two
 * vectors in sigmaMult_, then calls setInUnitCircle_, which swaps in shadowRepr whenever the norm
 * passes 1. getMatrix and toQuaternion use closed forms in sigma. The other conversions reuse
 * them: axis-angle goes through the quaternion, the rotation vector through a checked
 * RotationMatrix, and rotate through the full matrix.
 */
#include "geometry/MRP.hpp"

#include "geometry/AxisAndAngle.hpp"
#include "geometry/BasisVectors.hpp"
#include "geometry/HorizontalPlane.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/Tools.hpp"
#include "geometry/sx3Manipulation.hpp"

#include <Eigen/Geometry>

#include <cmath>

namespace Tarn {
namespace Geometry {
namespace Rotation {

MRP::MRP() : RotatorABC<MRP>(3, 0), sigma_(Eigen::Vector3d::Zero()) {}

MRP::MRP(Eigen::Vector3d const& sigma) : RotatorABC<MRP>(3, 0), sigma_(sigma) {}

MRP::MRP(Eigen::Matrix3d const& m) : RotatorABC<MRP>(3, 0), sigma_(Eigen::Vector3d::Zero())
{
    // The quaternion's toMRP already picks the short parameter set. For the identity matrix, q is
    // (1, 0, 0, 0) and sigma comes out zero.
    Quaternion const q{Quaternion::EigenQuaternion(m)};
    Details::CheckRotationMatrix(m);
    sigma_ = q.toMRP().sigma_;
    setInUnitCircle_();
}

MRP::MRP(MRP const& other) : RotatorABC<MRP>(other), sigma_(other.sigma_) {}

MRP::~MRP() = default;

MRP& MRP::operator=(ABC const& other)
{
    sigma_ = other.toMRP().sigma_;
    return *this;
}

MRP& MRP::operator=(MRP const& other)
{
    sigma_ = other.sigma_;
    return *this;
}

double MRP::norm() const { return std::sqrt(sigma_(0) * sigma_(0) + sigma_(1) * sigma_(1) + sigma_(2) * sigma_(2)); }

// Callers here reach it only when the norm exceeds 1, so n is never zero on that path. For
// example, sigma (2, 0, 0) maps to (-0.5, 0, 0).
Eigen::Vector3d MRP::shadowRepr() const
{
    double const n(norm());
    return -sigma_ / (n * n);
}

void MRP::setInUnitCircle_()
{
    // The test is strictly greater, so a norm of exactly 1 (a half turn) is kept as it is.
    if (norm() > 1.0)
    {
        sigma_ = shadowRepr();
    }
}

// Without the pre-switch the denominator vanishes for s1 == s2 on the unit sphere; with it,
// s1 . s2 lies in (0.5, 1.5) whenever a switch happens and the denominator stays above 1.
Eigen::Vector3d MRP::sigmaMult_(Eigen::Vector3d s1, Eigen::Vector3d s2)
{
    double d(s1.dot(s2));
    double m1(s1.squaredNorm());
    double m2(s2.squaredNorm());
    // For s1 = s2 = (1, 0, 0): d = 1 and the norms are equal, so s2 becomes (-1, 0, 0). Then d =
    // -1, the denominator is 4 and the cross term vanishes, giving zero, since two half turns
    // about x cancel.
    if (std::abs(d - 1.0) < 0.5)
    {
        if (std::sqrt(m1) > std::sqrt(m2))
        {
            s1 = -s1 / m1;
        }
        else
        {
            s2 = -s2 / m2;
        }
        d = s1.dot(s2);
        m1 = s1.squaredNorm();
        m2 = s2.squaredNorm();
    }
    double const denominator(1.0 + m1 * m2 - 2.0 * d);
    return ((1.0 - m1) * s2 + (1.0 - m2) * s1 - 2.0 * (R3Toso3(s2) * s1)) / denominator;
}

void MRP::copy(MRP const& other) { sigma_ = other.sigma_; }

// The other rotation is converted before sigma changes, so a failing conversion leaves it.
void MRP::addOtherRotationAtLeft(ABC const& other)
{
    // The other rotation goes first in the arguments so that the product is o * this.
    sigma_ = sigmaMult_(other.toMRP().sigma_, sigma_);
    setInUnitCircle_();
}

void MRP::addOtherRotationAtRight(ABC const& other)
{
    sigma_ = sigmaMult_(sigma_, other.toMRP().sigma_);
    setInUnitCircle_();
}

void MRP::subtractOtherRotationAtLeft(ABC const& other)
{
    // Negating sigma inverts the rotation, as inverse() does, so subtracting is composing with
    // -sigma.
    sigma_ = sigmaMult_(-other.toMRP().sigma_, sigma_);
    setInUnitCircle_();
}

void MRP::subtractOtherRotationAtRight(ABC const& other)
{
    sigma_ = sigmaMult_(sigma_, -other.toMRP().sigma_);
    setInUnitCircle_();
}

// Builds the full matrix on every call.
Eigen::Vector3d MRP::rotate(Eigen::Vector3d const& v) const { return getMatrix() * v; }

// Negation keeps the norm, so the result stays inside the unit ball whenever the current sigma is.
void MRP::inverse() { sigma_ = -sigma_; }

Eigen::VectorXd MRP::unknowns() const
{
    // unknowns_ is the base's buffer, refilled on each call even though the method is const.
    unknowns_ = sigma_;
    return unknowns_;
}

void MRP::unknowns(Eigen::VectorXd const& v)
{
    checkUnknownsSize_(v);
    sigma_ = v.head<3>();
}

Eigen::VectorXd MRP::constraints() { return constraints_; }

void MRP::reset() { sigma_.setZero(); }

Eigen::Matrix3d MRP::getMatrix() const
{
    Eigen::Matrix3d const s(R3Toso3(sigma_));
    double const n2(norm() * norm());
    // With sigma zero this is the identity. With sigma (1, 0, 0), n2 is 1 and the square of the
    // skew matrix is diag(0, -1, -1), giving diag(1, -1, -1).
    return Eigen::Matrix3d::Identity() + (8.0 * s * s + 4.0 * (1.0 - n2) * s) / ((1.0 + n2) * (1.0 + n2));
}

RotationMatrix MRP::toRotationMatrix() const { return RotationMatrix(getMatrix()); }

BasisVectors MRP::toBasisVectors() const { return BasisVectors(getMatrix()); }

Quaternion MRP::toQuaternion() const
{
    double const s(norm() * norm());
    Eigen::Vector3d const v(2.0 * sigma_ / (1.0 + s));
    // The result has unit norm for any sigma, because (1 - s)^2 + 4s = (1 + s)^2. With sigma (1,
    // 0, 0), the quaternion is (0, 1, 0, 0).
    return Quaternion((1.0 - s) / (1.0 + s), v(0), v(1), v(2));
}

AxisAndAngle MRP::toAxisAndAngle() const { return toQuaternion().toAxisAndAngle(); }

// Copies sigma as stored, without switching to the shadow set.
MRP MRP::toMRP() const { return MRP(*this); }

RotationVector MRP::toRotationVector() const
{
    // The RotationMatrix constructor checks the matrix, so this conversion throws wherever that
    // check rejects it.
    return RotationVector(RotationMatrix(getMatrix()).toRotationVector().getState());
}

HorizontalPlane MRP::toHorizontalPlane() const { return HorizontalPlane(getMatrix()); }

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
