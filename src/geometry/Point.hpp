#pragma once

#include "geometry/Vector.hpp"
#include "geometry/XYZ.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {

// A point moves by vectors; two points never add, and their difference is a vector.
class Point : public XYZ<Point>
{
public:
    Point() = default;
    Point(double const& x, double const& y, double const& z);
    explicit Point(Eigen::Vector3d const& v);
    ~Point() override = default;

    Point toPoint() const override;
    Vector toVector() const override;

    Vector operator-(Point const& other) const;
    Point& operator+=(Vector const& v);
    Point& operator-=(Vector const& v);
    Point operator+(Vector const& v) const;
    Point operator-(Vector const& v) const;
};

} // namespace Geometry
} // namespace Tarn
