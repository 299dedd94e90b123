#pragma once

// Definitions of the callable-backed functions, included only by the units that instantiate
// them.

#include "math/functions/UserDefined.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

template <std::size_t NIn, std::size_t NOut, typename Scalar, bool VectorInput>
UserDefined<NIn, NOut, Scalar, VectorInput>::UserDefined(FunctionType functor)
{
    if constexpr (VectorInput)
    {
        functor_ = std::move(functor);
    }
    else
    {
        // The wrapper itself is never empty; it throws when the callable it holds is.
        functor_ = Details::FunctorWrapper<int(NIn), InputType, OutputType, Scalar>(std::move(functor));
    }
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, bool VectorInput>
UserDefined<NIn, NOut, Scalar, VectorInput>::~UserDefined() = default;

template <std::size_t NIn, std::size_t NOut, typename Scalar, bool VectorInput>
const typename UserDefined<NIn, NOut, Scalar, VectorInput>::OutputType&
UserDefined<NIn, NOut, Scalar, VectorInput>::eval(const InputType& x) const
{
    // An empty callable throws std::bad_function_call on its own; the buffer is written only
    // once the callable has returned.
    this->value_ = functor_(x);
    return this->value_;
}

} // namespace Functions
} // namespace Math
} // namespace Tarn
