/*
 * Trapezoidal and Simpson integration over sampled data; each entry point first checks emptiness
 * or size and the abscissa count through shared helpers, then sums in one pass.
 */
#include "math/Simpson.hpp"

#include "tools/Exceptions.hpp"

#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Integration {

namespace {

void checkAbscissae_(Samples const& y, Samples const& x, char const* function)
{
    if (x.size() < y.size())
    {
        throw std::invalid_argument(std::string(function) + ": fewer abscissae (" + std::to_string(x.size()) +
                                    ") than samples (" + std::to_string(y.size()) + ")");
    }
}

void checkNotEmpty_(Eigen::Index size, char const* function)
{
    if (size == 0)
    {
        throw std::invalid_argument(std::string(function) + ": no samples to integrate");
    }
}

} // namespace

double trapz(Samples const& y, Samples const& x)
{
    checkNotEmpty_(y.size(), "trapz");
    checkAbscissae_(y, x, "trapz");
    Eigen::Index const n(y.size());
    double sum(0.0);
    // With one sample the loop does nothing and the integral is 0; each step adds twice the
    // trapezoid area, halved once at the end.
    for (Eigen::Index i = 0; i + 1 < n; ++i)
    {
        sum += (x[i + 1] - x[i]) * (y[i] + y[i + 1]);
    }
    return 0.5 * sum;
}

double trapz(Samples const& f, double const& dx)
{
    checkNotEmpty_(f.size(), "trapz");
    Eigen::Index const n(f.size());
    // Ends weigh one half; a single sample makes both ends the same and gives f[0] * dx, e.g. f =
    // {4}, dx = 2 gives (2 + 2) * 2 = 8.
    double s(0.5 * f[0]);
    for (Eigen::Index i = 1; i + 1 < n; ++i)
    {
        s += f[i];
    }
    s += 0.5 * f[n - 1];
    return s * dx;
}

double trapz(Eigen::Ref<Eigen::ArrayXXd const, 0, Eigen::OuterStride<>> const& f_xy, double const& dx,
             double const& dy)
{
    checkNotEmpty_(f_xy.size(), "trapz");
    Eigen::Index const m(f_xy.rows());
    Eigen::Index const c(f_xy.cols());
    // Borders weigh one half; where the first and the last row (or column) are the same, its
    // two halves make a whole.
    auto weight([](Eigen::Index i, Eigen::Index count) {
        return (count == 1 || (i > 0 && i < count - 1)) ? 1.0 : 0.5;
    });
    double sum(0.0);
    for (Eigen::Index i = 0; i < m; ++i)
    {
        double const w(weight(i, m));
        for (Eigen::Index j = 0; j < c; ++j)
        {
            // E.g. a 3x3 grid of ones sums the corners at 0.25 four times, the edges at 0.5 four
            // times and the centre once: 1 + 2 + 1 = 4, then times dx * dy.
            sum += w * weight(j, c) * f_xy(i, j);
        }
    }
    return sum * dx * dy;
}

double simps(Samples const& y, Samples const& x)
{
    // Odd sizes go to simps_odd_, which repeats the parity test and adds the minimum size and
    // abscissa checks.
    if (y.size() % 2 == 0)
    {
        throw Tarn::Tools::Exceptions::TarnException("Not implemented yet");
    }
    return simps_odd_(y, x);
}

double simps_odd_(Samples const& y, Samples const& x)
{
    if (y.size() % 2 == 0)
    {
        throw Tarn::Tools::Exceptions::TarnException("Size should be odd");
    }
    if (y.size() < 3)
    {
        throw std::invalid_argument("simps: at least three samples are needed, got " + std::to_string(y.size()));
    }
    checkAbscissae_(y, x, "simps");
    // Each pair of intervals integrates the parabola through its three samples, so the rule
    // is exact for quadratics on any spacing and, on even spacing, for cubics.
    double sum(0.0);
    for (Eigen::Index i = 0; i + 2 < y.size(); i += 2)
    {
        double const h0(x[i + 1] - x[i]);
        double const h1(x[i + 2] - x[i + 1]);
        double const h(h0 + h1);
        // Weights of the uneven-spacing parabola; with h0 = h1 they become h/6 * (1, 4, 1), e.g.
        // h0 = h1 = 1 gives 2/6 * (y0 + 4 y1 + y2).
        sum += h / 6.0 *
               ((2.0 - h1 / h0) * y[i] + h * h / (h0 * h1) * y[i + 1] + (2.0 - h0 / h1) * y[i + 2]);
    }
    return sum;
}

} // namespace Integration
} // namespace Math
} // namespace Tarn
