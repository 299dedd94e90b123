#pragma once

#include "math/functions/details/Pairs.hpp"

#include <Eigen/Dense>
#include <unsupported/Eigen/CXX11/Tensor>

#include <cstddef>
#include <type_traits>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// A dimension of 1 is a plain scalar, anything else a fixed-size column vector.
template <std::size_t N, typename Scalar>
using VectorOrScalar = std::conditional_t<N == 1, Scalar, Eigen::Matrix<Scalar, int(N), 1>>;

// Zero of a scalar or of a fixed-size vector or matrix type.
template <typename T>
T ZeroOf()
{
    if constexpr (std::is_arithmetic<T>::value)
    {
        return T(0);
    }
    else
    {
        return T::Zero();
    }
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
struct ABCTypes
{
    using InputType = VectorOrScalar<NIn, Scalar>;
    using OutputType = VectorOrScalar<NOut, Scalar>;
    // d y_o / d x_j at (o, j): the Jacobian is NOut x NIn; a single input or a single output
    // collapses it to a vector.
    using DOutputType = std::conditional_t<
        NIn == 1, OutputType,
        std::conditional_t<NOut == 1, Eigen::Matrix<Scalar, int(NIn), 1>,
                           Eigen::Matrix<Scalar, int(NOut), int(NIn)>>>;
    using D2OutputType = std::conditional_t<
        NIn == 1, OutputType,
        std::conditional_t<NOut == 1, Eigen::Matrix<Scalar, int(NIn), int(NIn)>,
                           Eigen::Tensor<Scalar, 3, 0, long>>>;
};

// The N-scalar forms take exactly NIn numbers, and exist only for several inputs.
template <std::size_t NIn, typename Scalar, typename... Args>
struct IsNScalar
    : std::integral_constant<bool, NIn >= 2 && sizeof...(Args) == NIn &&
                                       std::conjunction<std::is_convertible<const Args&, Scalar>...>::value>
{
};

} // namespace Details

// Abstract function object from R^NIn to R^NOut. Every operation hands back a reference to a
// buffer of the object, overwritten by the next call that writes it: callers that keep a
// result copy it.
template <std::size_t NIn, std::size_t NOut, typename Scalar>
class ABC
{
public:
    using InputType = typename Details::ABCTypes<NIn, NOut, Scalar>::InputType;
    using OutputType = typename Details::ABCTypes<NIn, NOut, Scalar>::OutputType;
    using DOutputType = typename Details::ABCTypes<NIn, NOut, Scalar>::DOutputType;
    using D2OutputType = typename Details::ABCTypes<NIn, NOut, Scalar>::D2OutputType;

    static constexpr std::size_t nIn = NIn;
    static constexpr std::size_t nOut = NOut;
    static constexpr bool hasTensor = NIn > 1 && NOut > 1;

    ABC();
    ABC(const ABC& other);
    ABC& operator=(const ABC& other);
    virtual ~ABC();

    virtual const OutputType& eval(const InputType& x) const = 0;
    // Central differences of eval, step 1e-6.
    virtual const DOutputType& dEval(const InputType& x) const;
    // Central differences of eval, step 1e-4 (nested first differences for several inputs).
    virtual const D2OutputType& dEval2(const InputType& x) const;

    // The same operations with the inputs given as NIn separate numbers, for callers that
    // hold them apart (the formulas' function calls, the bindings). The numbers are kept in
    // input_, which is what the virtual operation then receives.
    template <typename... Args, std::enable_if_t<Details::IsNScalar<NIn, Scalar, Args...>::value, int> = 0>
    const OutputType& eval(const Args&... args) const
    {
        setInput_(args...);
        return eval(input_);
    }

    template <typename... Args, std::enable_if_t<Details::IsNScalar<NIn, Scalar, Args...>::value, int> = 0>
    const DOutputType& dEval(const Args&... args) const
    {
        setInput_(args...);
        return dEval(input_);
    }

    template <typename... Args, std::enable_if_t<Details::IsNScalar<NIn, Scalar, Args...>::value, int> = 0>
    const D2OutputType& dEval2(const Args&... args) const
    {
        setInput_(args...);
        return dEval2(input_);
    }

protected:
    mutable InputType input_;
    mutable OutputType value_;
    mutable DOutputType dValue_;
    mutable D2OutputType d2Value_;

private:
    template <typename... Args>
    void setInput_(const Args&... args) const
    {
        Eigen::Index k = 0;
        ((input_(k++) = args), ...);
    }
};

} // namespace Functions
} // namespace Math
} // namespace Tarn

// The pairs are instantiated in the core library, spread over units by input count.
namespace Tarn {
namespace Math {
namespace Functions {
#define TARN_ABC_EXTERN(NIn, NOut) extern template class ABC<NIn, NOut, double>;
TARN_FUNCTION_PAIRS(TARN_ABC_EXTERN)
#undef TARN_ABC_EXTERN
} // namespace Functions
} // namespace Math
} // namespace Tarn
