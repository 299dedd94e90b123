#include "math/SphericalCoordinates.hpp"

#include "math/Tools.hpp"

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace Tarn {
namespace Math {

namespace {

void checkShape_(Eigen::Index columns)
{
    if (columns < 2)
    {
        throw std::invalid_argument("Wrong input shape, should have at least 2 columns.");
    }
}

// log(I_nu(x) exp(-x)) for x > 0 by Debye's uniform expansion, written in w = sqrt(nu^2 + x^2)
// so that it holds down to nu = 0 (where it becomes the large-argument expansion). The first
// neglected term is of order 1 / w^5; it serves only where I_nu(x) itself over- or underflows,
// which needs w of a hundred or more.
double logScaledBesselIDebye_(double nu, double x)
{
    double const w(std::hypot(nu, x));
    double const s((nu / w) * (nu / w));
    double const p1((3.0 - 5.0 * s) / 24.0);
    double const p2((81.0 + s * (-462.0 + s * 385.0)) / 1152.0);
    double const p3((30375.0 + s * (-369603.0 + s * (765765.0 - s * 425425.0))) / 414720.0);
    double const p4(
        (4465125.0 + s * (-94121676.0 + s * (349922430.0 + s * (-446185740.0 + s * 185910725.0)))) / 39813120.0);
    double const series(1.0 + (p1 + (p2 + (p3 + p4 / w) / w) / w) / w);
    double const eta(nu * nu / (w + x) + (nu > 0.0 ? nu * std::log(x / (nu + w)) : 0.0));
    return eta - 0.5 * std::log(TWO_PI * w) + std::log(series);
}

// From here on the expansion is exact to rounding, while I_nu(x) is about to overflow and the
// standard library's evaluation gives up for larger arguments.
constexpr double DEBYE_FROM = 700.0;

// log(I_nu(x) exp(-x)). The standard library's Bessel function also rejects a negative order
// or argument with its domain error.
double logScaledBesselI_(double nu, double x)
{
    if (nu >= 0.0 && x >= DEBYE_FROM)
    {
        return logScaledBesselIDebye_(nu, x);
    }
    double const value(std::cyl_bessel_i(nu, x));
    if (std::isfinite(value) && value >= DBL_MIN)
    {
        return std::log(value) - x;
    }
    if (std::isnan(value))
    {
        return value;
    }
    return logScaledBesselIDebye_(nu, x);
}

// log(c(kappa, p)) + |kappa|, c being the normalising factor of the density. Factoring out
// exp(|kappa|) keeps it moderate: the density is then exp(kappa s - |kappa| + this).
double logScaledNormaliser_(double kappa, Eigen::Index p)
{
    double const halfP(0.5 * static_cast<double>(p));
    if (p == 3)
    {
        // kappa / (4 pi sinh kappa), even in kappa.
        double const a(std::fabs(kappa));
        double const ratio(a == 0.0 ? 0.5 : a / -std::expm1(-2.0 * a));
        return std::log(ratio) - std::log(TWO_PI);
    }
    double const nu(halfP - 1.0);
    double const logScaledBessel(logScaledBesselI_(nu, kappa));
    if (kappa == 0.0)
    {
        // The uniform density on the sphere: Gamma(p/2) / (2 pi^(p/2)).
        return std::lgamma(halfP) - std::log(2.0) - halfP * std::log(PI);
    }
    return nu * std::log(kappa) - halfP * std::log(TWO_PI) - logScaledBessel;
}

double density_(double kappa, double s, double logScaled)
{
    return std::exp(kappa * s - std::fabs(kappa) + logScaled);
}

} // namespace

Eigen::ArrayXXd t_to_x(Eigen::ArrayXXd const& t)
{
    checkShape_(t.cols());
    Eigen::Index const d(t.cols());
    Eigen::ArrayXXd x(t.rows(), d);
    for (Eigen::Index row = 0; row < t.rows(); ++row)
    {
        x(row, 0) = std::cos(t(row, 1));
        double sines(1.0);
        for (Eigen::Index j = 1; j <= d - 2; ++j)
        {
            sines *= std::sin(t(row, j));
            x(row, j) = std::cos(t(row, j + 1)) * sines;
        }
        x(row, d - 1) = std::sin(t(row, d - 1)) * sines;
        x.row(row) *= t(row, 0);
    }
    return x;
}

// The radius of what is left of a point from column j on is needed for every j: the sums of
// squares are built from the last column backwards, one column at a time for all rows.
Eigen::ArrayXXd x_to_t(Eigen::ArrayXXd const& x)
{
    checkShape_(x.cols());
    Eigen::Index const d(x.cols());
    Eigen::Index const m(x.rows());
    Eigen::ArrayXXd t(m, d);
    for (Eigen::Index row = 0; row < m; ++row)
    {
        t(row, d - 1) = std::atan2(x(row, d - 1), x(row, d - 2));
    }
    Eigen::ArrayXd tail(x.col(d - 1).square());
    for (Eigen::Index j = d - 2; j >= 1; --j)
    {
        tail += x.col(j).square();
        for (Eigen::Index row = 0; row < m; ++row)
        {
            t(row, j) = std::atan2(std::sqrt(tail[row]), x(row, j - 1));
        }
    }
    t.col(0) = (tail + x.col(0).square()).sqrt();
    return t;
}

double von_mises_fisher_pdf(double kappa, Eigen::ArrayXd const& mu, Eigen::ArrayXd const& x)
{
    if (mu.size() != x.size())
    {
        throw std::invalid_argument("Inconsistent number of dimensions");
    }
    double const logScaled(logScaledNormaliser_(kappa, mu.size()));
    return density_(kappa, (mu * x).sum(), logScaled);
}

Eigen::ArrayXd von_mises_fisher_pdf(double kappa, Eigen::ArrayXXd const& mu, Eigen::ArrayXd const& x)
{
    if (mu.cols() != x.size())
    {
        throw std::invalid_argument("Inconsistent number of dimensions");
    }
    double const logScaled(logScaledNormaliser_(kappa, x.size()));
    Eigen::ArrayXd const s((mu.matrix() * x.matrix()).array());
    Eigen::ArrayXd result(mu.rows());
    for (Eigen::Index r = 0; r < mu.rows(); ++r)
    {
        result[r] = density_(kappa, s[r], logScaled);
    }
    return result;
}

} // namespace Math
} // namespace Tarn
