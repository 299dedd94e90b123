#pragma once

#include "geometry/XYZ.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {

class Vector : public XYZ<Vector>
{
public:
    Vector() = default;
    Vector(double const& x, double const& y, double const& z);
    explicit Vector(Eigen::Vector3d const& v);
    ~Vector() override = default;

    Point toPoint() const override;
    Vector toVector() const override;

    Eigen::Vector3d toEigen() const;

    double norm() const;
    double squaredNorm() const;
    // A zero vector gives non-finite coordinates: callers that can meet one test its norm.
    void normalise();
    Vector normalised() const;

    Vector& operator+=(Vector const& other);
    Vector& operator-=(Vector const& other);
    Vector operator+(Vector const& other) const;
    Vector operator-(Vector const& other) const;
    // Cross product.
    Vector operator^(Vector const& other) const;
    // Dot product.
    double operator*(Vector const& other) const;
};

} // namespace Geometry
} // namespace Tarn
