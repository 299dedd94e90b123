#pragma once

// Definitions of the function-object base, included only by the units that instantiate it.

#include "math/functions/ABC.hpp"
#include "math/functions/FiniteDifference.hpp"

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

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
        // Work on copies: x may be input_, and the buffer is written only once every
        // evaluation has succeeded.
        InputType t = x;
        DOutputType s = Details::ZeroOf<DOutputType>();
        for (const auto& [k, w] : FiniteDifference::Details::Coefs<0, 1, 2>::coefs)
        {
            t = static_cast<Scalar>(k) * h + t;
            const OutputType& r = eval(t);
            s = w * r + s;
            t = t - static_cast<Scalar>(k) * h;
        }
        dValue_ = s / h;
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
        InputType t = x;
        D2OutputType s = Details::ZeroOf<D2OutputType>();
        for (const auto& [k, w] : FiniteDifference::Details::Coefs<0, 2, 2>::coefs)
        {
            t = static_cast<Scalar>(k) * h + t;
            const OutputType& r = eval(t);
            s = w * r + s;
            t = t - static_cast<Scalar>(k) * h;
        }
        d2Value_ = s / h2;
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
