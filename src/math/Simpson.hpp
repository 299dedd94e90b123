#pragma once

#include <Eigen/Dense>

namespace Tarn {
namespace Math {
namespace Integration {

// A read-only view of a contiguous column of doubles: samples and abscissae are read where
// they lie.
using Samples = Eigen::Ref<Eigen::ArrayXd const>;

// Trapezoidal rules over sampled data. Empty samples, or fewer abscissae than samples, are
// refused with std::invalid_argument; abscissae beyond the samples are not read.
double trapz(Samples const& y, Samples const& x);
double trapz(Samples const& f, double const& dx);
// f_xy(i, j) is the value at (x_i, y_j): rows follow x, columns follow y.
double trapz(Eigen::Ref<Eigen::ArrayXXd const, 0, Eigen::OuterStride<>> const& f_xy, double const& dx,
             double const& dy);

// Composite Simpson's rule over the given abscissae, which may be unevenly spaced. Only an
// odd number of samples (at least three) is supported: an even one throws TarnException
// "Not implemented yet".
double simps(Samples const& y, Samples const& x);
double simps_odd_(Samples const& y, Samples const& x);

} // namespace Integration
} // namespace Math
} // namespace Tarn
