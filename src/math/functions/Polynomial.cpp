/*
 * Builds and evaluates per-output polynomials and their derivatives. The constructor trims
 * trailing near-zero coefficients, and eval runs Horner's scheme for each output into the base's
 * value buffer. dEval and dEval2 build a derivative polynomial from getDerCoefs_ on first use and
 * return that polynomial's eval. The class is compiled for 1, 2, 3 and 6 outputs.
 */
#include "math/functions/Polynomial.hpp"

#include "math/functions/details/PerOutput.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Functions {

namespace {

// Above this degree the factorials overflow 64 bits.
constexpr std::size_t largestExactFactorialDegree = 20;

} // namespace

template <std::size_t N, typename Scalar>
Polynomial<N, Scalar>::Polynomial(const CoefsType& coefs) : coefs_(coefs)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        Coefficients_& c = Details::PerOutput<N>(coefs_, i);
        const Eigen::Index m = c.size();
        if (m == 0)
        {
            throw std::invalid_argument(
                N == 1 ? std::string("Polynomial: the coefficient vector is empty")
                       : "Polynomial: the coefficient vector of output " + std::to_string(i) + " is empty");
        }
        // Keep the first coefficient of the trailing run of tiny ones (c_0 alone when all are
        // tiny). A NaN is never tiny.
        Eigen::Index s = m;
        // Example: {1, 2, 1e-13, 0} stops at s = 2, since 2 is not tiny, and is resized to {1, 2,
        // 1e-13}, degree 2; {0, 0} becomes {0}, degree 0.
        while (s > 0 && std::abs(c(s - 1)) <= 1e-12)
        {
            --s;
        }
        if (s < m)
        {
            c.conservativeResize(s + 1);
        }
        const std::size_t degree = static_cast<std::size_t>(c.size()) - 1;
        if constexpr (N == 1)
        {
            degrees_ = degree;
        }
        else
        {
            degrees_[i] = degree;
        }
    }
}

template <std::size_t N, typename Scalar>
Polynomial<N, Scalar>::~Polynomial() = default;

template <std::size_t N, typename Scalar>
const typename Polynomial<N, Scalar>::OutputType& Polynomial<N, Scalar>::eval(const InputType& x) const
{
    for (std::size_t i = 0; i < N; ++i)
    {
        const Coefficients_& c = Details::PerOutput<N>(coefs_, i);
        const Eigen::Index d = c.size() - 1;
        // Horner's scheme from the top coefficient down: {1, 2, 3} at x = 2 gives 3, then 3*2+2 =
        // 8, then 8*2+1 = 17.
        Scalar r = c(d);
        for (Eigen::Index k = d - 1; k >= 0; --k)
        {
            r = r * x + c(k);
        }
        if constexpr (N == 1)
        {
            this->value_ = r;
        }
        else
        {
            this->value_(Eigen::Index(i)) = r;
        }
    }
    return this->value_;
}

template <std::size_t N, typename Scalar>
std::size_t Polynomial<N, Scalar>::factorial_(const std::size_t& n) const
{
    // Exact in 64 bits up to 20!, the bound that largestExactFactorialDegree keeps to.
    if (n <= 1)
    {
        return 1;
    }
    return n * factorial_(n - 1);
}

template <std::size_t N, typename Scalar>
typename Polynomial<N, Scalar>::CoefsType Polynomial<N, Scalar>::getDerCoefs_(const std::size_t& n) const
{
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "factorials in 64 bits");
    CoefsType result;
    for (std::size_t i = 0; i < N; ++i)
    {
        const Coefficients_& c = Details::PerOutput<N>(coefs_, i);
        const std::size_t d = static_cast<std::size_t>(c.size()) - 1;
        Coefficients_ der;
        // A polynomial of degree below n has derivative 0, stored as the single coefficient {0}.
        if (d < n)
        {
            der = Coefficients_::Zero(1);
        }
        else if (d <= largestExactFactorialDegree)
        {
            der.resize(Eigen::Index(d - n + 1));
            // The ratio k!/(k-n)! is formed exactly in integers before conversion. For example,
            // {1, 2, 3} with n = 1 gives 1 * 2 = 2 here and 6 for the top term below, so 2 + 6x.
            for (std::size_t k = n; k < d; ++k)
            {
                der(Eigen::Index(k - n)) =
                    static_cast<Scalar>(factorial_(k) / factorial_(k - n)) * c(Eigen::Index(k));
            }
            // The top coefficient is formed in floating point as c_d times d! divided by (d-n)!,
            // in this order, unlike the terms in the loop above.
            der(Eigen::Index(d - n)) = (c(Eigen::Index(d)) * static_cast<Scalar>(factorial_(d))) /
                                       static_cast<Scalar>(factorial_(d - n));
        }
        else
        {
            // k!/(k-n)! is k or k(k-1) here; formed in double it cannot overflow.
            der.resize(Eigen::Index(d - n + 1));
            for (std::size_t k = n; k <= d; ++k)
            {
                const Scalar kd = static_cast<Scalar>(k);
                // getDerCoefs_ is called only with n 1 or 2 in this file, the two cases this
                // factor covers.
                const Scalar factor = n == 1 ? kd : kd * (kd - 1.0);
                der(Eigen::Index(k - n)) = factor * c(Eigen::Index(k));
            }
        }
        if constexpr (N == 1)
        {
            result = std::move(der);
        }
        else
        {
            result[i] = std::move(der);
        }
    }
    return result;
}

template <std::size_t N, typename Scalar>
const typename Polynomial<N, Scalar>::DOutputType& Polynomial<N, Scalar>::dEval(const InputType& x) const
{
    // The derivative Polynomial goes through the constructor again, so its own trailing tiny
    // coefficients are trimmed too.
    if (firstDerivative_.empty())
    {
        firstDerivative_.emplace_back(getDerCoefs_(1));
    }
    const Base& derivative = firstDerivative_.front();
    return derivative.eval(x);
}

template <std::size_t N, typename Scalar>
const typename Polynomial<N, Scalar>::D2OutputType& Polynomial<N, Scalar>::dEval2(const InputType& x) const
{
    if (secondDerivative_.empty())
    {
        secondDerivative_.emplace_back(getDerCoefs_(2));
    }
    const Base& derivative = secondDerivative_.front();
    return derivative.eval(x);
}

template class Polynomial<1, double>;
template class Polynomial<2, double>;
template class Polynomial<3, double>;
template class Polynomial<6, double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
