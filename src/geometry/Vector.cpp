/*
 * Implements Vector's conversions, norms and arithmetic on the three coordinates held by XYZ; the
 * binary operators copy the left operand and apply the compound ones, and normalised() copies then
 * calls normalise().
 */
#include "geometry/Vector.hpp"

#include "geometry/Point.hpp"

#include <cmath>

namespace Tarn {
namespace Geometry {

Vector::Vector(double const& x, double const& y, double const& z) : XYZ<Vector>(x, y, z) {}

Vector::Vector(Eigen::Vector3d const& v) : XYZ<Vector>(v(0), v(1), v(2)) {}

Point Vector::toPoint() const { return Point(x_, y_, z_); }

Vector Vector::toVector() const { return *this; }

Eigen::Vector3d Vector::toEigen() const { return Eigen::Vector3d(x_, y_, z_); }

// Sums in a different order from squaredNorm, so norm() squared may differ from squaredNorm() in
// the last bits.
double Vector::norm() const { return std::sqrt(z_ * z_ + (x_ * x_ + y_ * y_)); }

double Vector::squaredNorm() const { return x_ * x_ + y_ * y_ + z_ * z_; }

void Vector::normalise()
{
    double const n(norm());
    x_ /= n;
    y_ /= n;
    z_ /= n;
}

Vector Vector::normalised() const
{
    Vector result(*this);
    result.normalise();
    return result;
}

Vector& Vector::operator+=(Vector const& other)
{
    x_ += other.x_;
    y_ += other.y_;
    z_ += other.z_;
    return *this;
}

Vector& Vector::operator-=(Vector const& other)
{
    x_ -= other.x_;
    y_ -= other.y_;
    z_ -= other.z_;
    return *this;
}

Vector Vector::operator+(Vector const& other) const
{
    Vector result(*this);
    return result += other;
}

Vector Vector::operator-(Vector const& other) const
{
    Vector result(*this);
    return result -= other;
}

Vector Vector::operator^(Vector const& o) const
{
    // Components of the cross product; e.g. (1,0,0) ^ (0,1,0) gives (0*0-0*1, 0*0-1*0, 1*1-0*0) =
    // (0,0,1).
    return Vector(y_ * o.z_ - z_ * o.y_, z_ * o.x_ - x_ * o.z_, x_ * o.y_ - y_ * o.x_);
}

double Vector::operator*(Vector const& o) const { return x_ * o.x_ + y_ * o.y_ + z_ * o.z_; }

} // namespace Geometry
} // namespace Tarn
