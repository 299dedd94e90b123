#pragma once

#include <Eigen/Dense>

namespace Tarn {
namespace Math {

// One point per row. Hyperspherical rows are (r, theta_1, ..., theta_{d-1}), cartesian rows
// (x_0, ..., x_{d-1}); d >= 2, std::invalid_argument otherwise.
Eigen::ArrayXXd t_to_x(Eigen::ArrayXXd const& t);
Eigen::ArrayXXd x_to_t(Eigen::ArrayXXd const& x);

// Von Mises-Fisher density on the sphere of R^p, p the length of mu, at x, for the
// concentration kappa. Computed in logarithms, so it stays finite wherever the density is.
double von_mises_fisher_pdf(double kappa, Eigen::ArrayXd const& mu, Eigen::ArrayXd const& x);
// One density per row of mu (one mean direction per row), all at x.
Eigen::ArrayXd von_mises_fisher_pdf(double kappa, Eigen::ArrayXXd const& mu, Eigen::ArrayXd const& x);

} // namespace Math
} // namespace Tarn
