/*
 * Computes first and second derivatives of a function object numerically, using stencil weights
 * from the Coefs tables. get picks one of two paths at compile time. firstDifference_ shifts one
 * input at a time by each stencil offset times its step, weights the outputs and divides by the
 * step. nestedDifference_ applies the same stencil to the output of firstDifference_, taken at
 * shifted points. Traits maps input type, output type and order to the result: a gradient, a
 * matrix of second derivatives, a Jacobian or a rank-3 tensor.
 */
#pragma once

#include <Eigen/Dense>
#include <unsupported/Eigen/CXX11/Tensor>

#include <map>
#include <type_traits>

namespace Tarn {
namespace Math {
namespace FiniteDifference {
namespace Details {

// Weights of a finite-difference stencil, keyed by offset in steps.
// Type: 0 central, 1 forward, 2 backward. Order: 1 or 2. Accuracy: order of the error term.
// The tables are built when the library is loaded and are read-only afterwards.
template <int Type, int Order, int Accuracy>
struct Coefs
{
    // Maps stencil offset k to weight w. std::map yields keys in ascending order, so every
    // weighted sum below is accumulated from the most negative offset upward, and that order fixes
    // the rounding.
    static const std::map<int, double> coefs;
};

#define TARN_FD_DECLARE_TABLE(t, o, a) template <> const std::map<int, double> Coefs<t, o, a>::coefs;
#define TARN_FD_DECLARE_ACCURACIES_1_TO_6(t, o)                                                   \
    TARN_FD_DECLARE_TABLE(t, o, 1)                                                               \
    TARN_FD_DECLARE_TABLE(t, o, 2)                                                               \
    TARN_FD_DECLARE_TABLE(t, o, 3)                                                               \
    TARN_FD_DECLARE_TABLE(t, o, 4)                                                               \
    TARN_FD_DECLARE_TABLE(t, o, 5)                                                               \
    TARN_FD_DECLARE_TABLE(t, o, 6)

TARN_FD_DECLARE_TABLE(0, 1, 2)
TARN_FD_DECLARE_TABLE(0, 1, 4)
TARN_FD_DECLARE_TABLE(0, 1, 6)
TARN_FD_DECLARE_TABLE(0, 1, 8)
TARN_FD_DECLARE_TABLE(0, 2, 2)
TARN_FD_DECLARE_TABLE(0, 2, 4)
TARN_FD_DECLARE_TABLE(0, 2, 6)
TARN_FD_DECLARE_TABLE(0, 2, 8)
TARN_FD_DECLARE_ACCURACIES_1_TO_6(1, 1)
TARN_FD_DECLARE_ACCURACIES_1_TO_6(1, 2)
TARN_FD_DECLARE_ACCURACIES_1_TO_6(2, 1)
TARN_FD_DECLARE_ACCURACIES_1_TO_6(2, 2)

#undef TARN_FD_DECLARE_ACCURACIES_1_TO_6
#undef TARN_FD_DECLARE_TABLE

// Type of the derivative of the given order of a function from X to Y.
template <typename X, typename Y, int Order, typename Enable = void>
struct Traits;

template <int N>
struct Traits<Eigen::Matrix<double, N, 1>, double, 1, void>
{
    using OutputType = Eigen::Matrix<double, N, 1>;
};

template <int N>
struct Traits<Eigen::Matrix<double, N, 1>, double, 2, void>
{
    using OutputType = Eigen::Matrix<double, N, N>;
};

// For an M-vector function of an N-vector, the first derivative is the M by N Jacobian: column j
// holds the change of every output with input j.
template <int N, int M>
struct Traits<Eigen::Matrix<double, N, 1>, Eigen::Matrix<double, M, 1>, 1, void>
{
    using OutputType = Eigen::Matrix<double, M, N>;
};

// Rank-3 column-major tensor indexed (output, input of the outer difference, input of the inner
// one); makeZero_ sizes it M by N by N.
template <int N, int M>
struct Traits<Eigen::Matrix<double, N, 1>, Eigen::Matrix<double, M, 1>, 2, void>
{
    using OutputType = Eigen::Tensor<double, 3, 0, long>;
};

} // namespace Details

// Derivatives of a function object by finite differences over a vector input, one step per
// input. The second derivative nests two first differences of the same stencil, so its
// diagonal spans two steps on each side.
template <int Type, int Order, int Accuracy, int Variant = 0>
struct FiniteDifference
{
    static_assert(Order == 1 || Order == 2, "finite differences of order 1 or 2 only");

    template <typename X, typename F>
    using Result = typename Details::Traits<X, typename F::OutputType, Order>::OutputType;

    template <typename X, typename F>
    static Result<X, F> get(const X& x, const F& f, const X& dx)
    {
        if constexpr (Order == 1)
        {
            return firstDifference_(x, f, dx);
        }
        else
        {
            return nestedDifference_(x, f, dx);
        }
    }

private:
    using Stencil_ = Details::Coefs<Type, 1, Accuracy>;

    // Example: X a 3-vector and Y a 2-vector give a 2 by 3 result. For j = 0 only t[0] moves, f is
    // evaluated once per stencil offset, and column 0 gets the sum of w times those outputs,
    // divided by dx[0].
    template <typename X, typename F>
    static auto firstDifference_(const X& x, const F& f, const X& dx)
    {
        using Y = typename F::OutputType;
        using R = typename Details::Traits<X, Y, 1>::OutputType;
        constexpr bool scalarOutput = std::is_same<Y, double>::value;
        R result = R::Zero();
        X t = x;
        for (Eigen::Index j = 0; j < x.size(); ++j)
        {
            for (const auto& [k, w] : Stencil_::coefs)
            {
                // Shift and restore by arithmetic, not by saving the old coordinate: the
                // rounding of the restore is part of the defined result.
                t[j] = static_cast<double>(k) * dx[j] + t[j];
                // r refers to what eval returns, which for this library's functions is their own
                // value buffer, so it is folded into result before f is evaluated again.
                const Y& r = f.eval(t);
                if constexpr (scalarOutput)
                {
                    result(j) = w * r + result(j);
                }
                else
                {
                    result.col(j) = w * r + result.col(j);
                }
                t[j] = t[j] - static_cast<double>(k) * dx[j];
            }
            if constexpr (scalarOutput)
            {
                result(j) /= dx[j];
            }
            else
            {
                result.col(j) /= dx[j];
            }
        }
        return result;
    }

    // With s offsets in the table and n inputs, this costs n*n*s*s evaluations of f; 3 inputs and
    // 4 offsets give 144.
    template <typename X, typename F>
    static auto nestedDifference_(const X& x, const F& f, const X& dx)
    {
        using Y = typename F::OutputType;
        using R = typename Details::Traits<X, Y, 2>::OutputType;
        constexpr bool scalarOutput = std::is_same<Y, double>::value;
        const Eigen::Index n = x.size();
        R result = makeZero_<R, Y>(n);
        X u = x;
        for (Eigen::Index j = 0; j < n; ++j)
        {
            for (const auto& [k1, w1] : Stencil_::coefs)
            {
                // u moves the outer coordinate j. firstDifference_ copies u and moves each
                // coordinate i on top of that, including j itself when i equals j.
                u[j] = static_cast<double>(k1) * dx[j] + u[j];
                const auto g = firstDifference_(u, f, dx);
                if constexpr (scalarOutput)
                {
                    for (Eigen::Index i = 0; i < n; ++i)
                    {
                        // result(j, i) takes the outer difference along input j of the gradient's
                        // entry i, approximating the derivative of df/dx_i with respect to x_j.
                        result(j, i) = w1 * g(i) + result(j, i);
                    }
                }
                else
                {
                    for (Eigen::Index i = 0; i < n; ++i)
                    {
                        for (Eigen::Index o = 0; o < g.rows(); ++o)
                        {
                            result(o, j, i) = w1 * g(o, i) + result(o, j, i);
                        }
                    }
                }
                u[j] = u[j] - static_cast<double>(k1) * dx[j];
            }
            if constexpr (scalarOutput)
            {
                for (Eigen::Index i = 0; i < n; ++i)
                {
                    result(j, i) /= dx[j];
                }
            }
            else
            {
                for (Eigen::Index i = 0; i < n; ++i)
                {
                    for (Eigen::Index o = 0; o < result.dimension(0); ++o)
                    {
                        result(o, j, i) /= dx[j];
                    }
                }
            }
        }
        return result;
    }

    // For a scalar output R is a fixed-size matrix. Otherwise the tensor is sized from the
    // output's compile-time row count and n, then zeroed, because a constructed tensor's elements
    // are left unset.
    template <typename R, typename Y>
    static R makeZero_(Eigen::Index n)
    {
        if constexpr (std::is_same<Y, double>::value)
        {
            return R::Zero();
        }
        else
        {
            R result(static_cast<long>(Y::RowsAtCompileTime), static_cast<long>(n),
                     static_cast<long>(n));
            result.setZero();
            return result;
        }
    }
};

} // namespace FiniteDifference
} // namespace Math
} // namespace Tarn
