#pragma once

#include <Eigen/Dense>

namespace Tarn {
namespace Math {
namespace Integration {

// Trapezoidal rules over sampled data. Empty samples, or fewer abscissae than samples, are
// refused with std::invalid_argument; abscissae beyond the samples are not read.
double trapz(Eigen::ArrayXd const& y, Eigen::ArrayXd const& x);
double trapz(Eigen::Ref<Eigen::ArrayXd const> const& f, double const& dx);
// f_xy(i, j) is the value at (x_i, y_j): rows follow x, columns follow y.
double trapz(Eigen::Ref<Eigen::ArrayXXd const, 0, Eigen::OuterStride<>> const& f_xy, double const& dx,
             double const& dy);

// Composite Simpson's rule over the given abscissae, which may be unevenly spaced. Only an
// odd number of samples (at least three) is supported: an even one throws TarnException
// "Not implemented yet".
double simps(Eigen::ArrayXd const& y, Eigen::ArrayXd const& x);
double simps_odd_(Eigen::ArrayXd const& y, Eigen::ArrayXd const& x);

} // namespace Integration
} // namespace Math
} // namespace Tarn
