#pragma once

namespace Tarn {
namespace Geometry {

class Point;
class Vector;

class XYZABC
{
public:
    virtual ~XYZABC() = default;

    virtual Point toPoint() const = 0;
    virtual Vector toVector() const = 0;
};

// Three plain coordinates shared by vectors and points; nothing is normalised or tested.
template <typename Derived>
class XYZ : public XYZABC
{
public:
    XYZ() = default;
    XYZ(double const& x, double const& y, double const& z) : x_(x), y_(y), z_(z) {}

    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }
    double& x() { return x_; }
    double& y() { return y_; }
    double& z() { return z_; }

protected:
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
};

} // namespace Geometry
} // namespace Tarn
