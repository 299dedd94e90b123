/*
 * Gives points affine arithmetic on the coordinates held by the XYZ base. A vector shifts a point
 * in place or into a copy, and subtracting two points gives the vector from the other point to
 * this one.
 */
#include "geometry/Point.hpp"

namespace Tarn {
namespace Geometry {

Point::Point(double const& x, double const& y, double const& z) : XYZ<Point>(x, y, z) {}

Point::Point(Eigen::Vector3d const& v) : XYZ<Point>(v(0), v(1), v(2)) {}

Point Point::toPoint() const { return *this; }

Vector Point::toVector() const { return Vector(x_, y_, z_); }

Vector Point::operator-(Point const& other) const
{
    return Vector(x_ - other.x_, y_ - other.y_, z_ - other.z_);
}

Point& Point::operator+=(Vector const& v)
{
    x_ += v.x();
    y_ += v.y();
    z_ += v.z();
    return *this;
}

Point& Point::operator-=(Vector const& v)
{
    x_ -= v.x();
    y_ -= v.y();
    z_ -= v.z();
    return *this;
}

Point Point::operator+(Vector const& v) const
{
    // The binary operators copy the point, then reuse the compound ones.
    Point result(*this);
    return result += v;
}

Point Point::operator-(Vector const& v) const
{
    Point result(*this);
    return result -= v;
}

} // namespace Geometry
} // namespace Tarn
