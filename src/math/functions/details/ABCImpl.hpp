#pragma once

// Definitions of the function-object base, included only by the units that instantiate it.

#include "math/functions/ABC.hpp"
#include "math/functions/FiniteDifference.hpp"

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// Sum of w eval(x + k h) over the stencil of one input, in ascending order of offset. The
// shift and its restore are arithmetic on a working copy: x may be the object's own input_,
// and the caller writes its buffer only once every evaluation has succeeded.
template <typename Table, typename F>
typename F::OutputType StencilSum(const F& f, const typename F::InputType& x, double h)
{
    typename F::InputType t = x;
    typename F::OutputType s = ZeroOf<typename F::OutputType>();
    for (const auto& [k, w] : Table::coefs)
    {
        t = static_cast<double>(k) * h + t;
        const typename F::OutputType& r = f.eval(t);
        s = w * r + s;
        t = t - static_cast<double>(k) * h;
    }
    return s;
}

} // namespace Details

template <std::size_t NIn, std::size_t NOut, typename Scalar>
ABC<NIn, NOut, Scalar>::ABC()
    : input_(Details::ZeroOf<InputType>()),
      value_(Details::ZeroOf<OutputType>()),
      dValue_(Details::ZeroOf<DOutputType>()),
      d2Value_()
{
    if constexpr (hasTensor)
    {
        // Kinds that hand this tensor back without computing it fill it themselves.
        d2Value_.resize(long(NOut), long(NIn), long(NIn));
    }
    else
    {
        d2Value_ = Details::ZeroOf<D2OutputType>();
    }
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
ABC<NIn, NOut, Scalar>::ABC(const ABC& other) = default;

template <std::size_t NIn, std::size_t NOut, typename Scalar>
ABC<NIn, NOut, Scalar>& ABC<NIn, NOut, Scalar>::operator=(const ABC& other) = default;

template <std::size_t NIn, std::size_t NOut, typename Scalar>
ABC<NIn, NOut, Scalar>::~ABC() = default;

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename ABC<NIn, NOut, Scalar>::DOutputType&
ABC<NIn, NOut, Scalar>::dEval(const InputType& x) const
{
    constexpr Scalar h = 1e-6;
    if constexpr (NIn == 1)
    {
        dValue_ = Details::StencilSum<FiniteDifference::Details::Coefs<0, 1, 2>>(*this, x, h) / h;
    }
    else
    {
        const InputType dx = InputType::Constant(h);
        dValue_ = FiniteDifference::FiniteDifference<0, 1, 2, 0>::get(x, *this, dx);
    }
    return dValue_;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename ABC<NIn, NOut, Scalar>::D2OutputType&
ABC<NIn, NOut, Scalar>::dEval2(const InputType& x) const
{
    constexpr Scalar h = 1e-4;
    if constexpr (NIn == 1)
    {
        constexpr Scalar h2 = 1e-8;
        static_assert(h2 == h * h, "the divisor is the square of the step");
        d2Value_ = Details::StencilSum<FiniteDifference::Details::Coefs<0, 2, 2>>(*this, x, h) / h2;
    }
    else
    {
        const InputType dx = InputType::Constant(h);
        // For several outputs the buffer takes over the new tensor's storage.
        d2Value_ = FiniteDifference::FiniteDifference<0, 2, 2, 0>::get(x, *this, dx);
    }
    return d2Value_;
}

} // namespace Functions
} // namespace Math
} // namespace Tarn
