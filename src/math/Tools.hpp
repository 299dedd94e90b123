#pragma once

#include <Eigen/Dense>

namespace Tarn {
namespace Math {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
constexpr double RAD_TO_DEG = 57.29577951308232;
constexpr double DEG_TO_RAD = 0.017453292519943295;

using ArrayXd = Eigen::Array<double, Eigen::Dynamic, 1>;
using ArrayXdRef = Eigen::Ref<ArrayXd>;

double Degrees(double const& angle);
void Degrees(ArrayXdRef angles);
double Radians(double const& angle);
void Radians(ArrayXdRef angles);

// Strict: a zero tolerance never matches, and any NaN gives false.
bool IsClose(double const& a, double const& b, double const& tolerance);
bool IsNull(double const& a, double const& tolerance);

// 1 for both zeros, 0 only for NaN.
double Sign(double const& x);

// [0, 2pi); rounding can give exactly 2pi for a tiny negative angle.
double WrapAngle0_2PI(double const& angle);
void WrapAngle0_2PI(ArrayXdRef angles);
ArrayXd getWrapAngle0_2PI(Eigen::Ref<ArrayXd> const& angles);
// (-pi, pi]
double WrapAngleMPI_PI(double const& angle);

// Rank relative to the largest pivot of a full-pivoting LU.
Eigen::Index GetRank(Eigen::MatrixXd const& matrix, double const& threshold);

} // namespace Math
} // namespace Tarn
