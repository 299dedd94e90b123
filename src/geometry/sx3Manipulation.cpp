/*
 * Converts between three-vectors and skew-symmetric 3x3 matrices, and between six-vectors and 4x4
 * matrices whose top-left block is the skew matrix of the rotation part and whose last column
 * holds the translation; each overload reads its components and forwards to the scalar form.
 */
#include "geometry/sx3Manipulation.hpp"

namespace Tarn {
namespace Geometry {

Eigen::Matrix3d R3Toso3(double const& x, double const& y, double const& z)
{
    Eigen::Matrix3d m;
    m << 0.0, -z, y,
         z, 0.0, -x,
         -y, x, 0.0;
    return m;
}

Eigen::Matrix3d R3Toso3(Eigen::Vector3d const& v) { return R3Toso3(v(0), v(1), v(2)); }

Eigen::Matrix3d R3Toso3(Vector const& v) { return R3Toso3(v.x(), v.y(), v.z()); }

// Reads m(2,1), m(0,2), m(1,0), the entries where R3Toso3 placed x, y and z, so
// so3ToR3(R3Toso3(v)) returns v.
Eigen::Vector3d so3ToR3(Eigen::Matrix3d const& m) { return Eigen::Vector3d(m(2, 1), m(0, 2), m(1, 0)); }

Eigen::Matrix4d R6Tose3(double const& a, double const& b, double const& c, double const& d,
                        double const& e, double const& f)
{
    Eigen::Matrix4d m(Eigen::Matrix4d::Zero());
    m.topLeftCorner<3, 3>() = R3Toso3(d, e, f);
    m(0, 3) = a;
    m(1, 3) = b;
    m(2, 3) = c;
    return m;
}

Eigen::Matrix4d R6Tose3(Eigen::Vector3d const& t, Eigen::Vector3d const& r)
{
    return R6Tose3(t(0), t(1), t(2), r(0), r(1), r(2));
}

Eigen::Matrix4d R6Tose3(Vector const& t, Vector const& r)
{
    return R6Tose3(t.x(), t.y(), t.z(), r.x(), r.y(), r.z());
}

Eigen::Matrix4d R6Tose3(Vector6d const& v) { return R6Tose3(v(0), v(1), v(2), v(3), v(4), v(5)); }

Vector6d se3ToR6(Eigen::Matrix4d const& m)
{
    Vector6d v;
    v.head<3>() = m.block<3, 1>(0, 3);
    v.tail<3>() = so3ToR3(m.topLeftCorner<3, 3>());
    return v;
}

} // namespace Geometry
} // namespace Tarn
