#pragma once

#include "geometry/Vector.hpp"

#include <Eigen/Dense>

namespace Tarn {
namespace Geometry {

using Vector6d = Eigen::Matrix<double, 6, 1>;

// The skew matrix of a, so that R3Toso3(a) * b == a x b.
Eigen::Matrix3d R3Toso3(double const& x, double const& y, double const& z);
Eigen::Matrix3d R3Toso3(Eigen::Vector3d const& v);
Eigen::Matrix3d R3Toso3(Vector const& v);
// Reads the three lower entries only; skew symmetry is not tested.
Eigen::Vector3d so3ToR3(Eigen::Matrix3d const& m);

// Six-vectors hold the translation first and the rotation last.
Eigen::Matrix4d R6Tose3(double const& a, double const& b, double const& c, double const& d,
                        double const& e, double const& f);
Eigen::Matrix4d R6Tose3(Eigen::Vector3d const& t, Eigen::Vector3d const& r);
Eigen::Matrix4d R6Tose3(Vector const& t, Vector const& r);
Eigen::Matrix4d R6Tose3(Vector6d const& v);
Vector6d se3ToR6(Eigen::Matrix4d const& m);

} // namespace Geometry
} // namespace Tarn
