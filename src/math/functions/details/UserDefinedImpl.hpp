/*
 * Defines the constructor, destructor and the three evaluations of UserDefined, each of which
 * calls a stored callable and caches what it returns in the base class's value buffers. Each
 * evaluation opens an evaluation-owner scope on owner_ before calling, and the two derivatives
 * fall back to the base class when no derivative callable was given.
 */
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
    // With vector input the callable already takes InputType and is stored as it is; otherwise it
    // is stored inside a FunctorWrapper parameterised on NIn and the input, output and scalar
    // types.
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
    Details::EvaluationOwner::Scope const scope(owner_);
    // An empty callable throws std::bad_function_call before the buffer is touched, so value_
    // keeps the result of the last successful call.
    if (!functor_)
    {
        throw std::bad_function_call();
    }
    // The buffer is written only once the callable has returned.
    this->value_ = functor_(x);
    return this->value_;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, bool VectorInput>
const typename UserDefined<NIn, NOut, Scalar, VectorInput>::DOutputType&
UserDefined<NIn, NOut, Scalar, VectorInput>::dEval(const InputType& x) const
{
    // Only the first callable in dFunctors_ is used; with none, the base class computes the
    // derivative.
    if (dFunctors_.empty())
    {
        return Base::dEval(x);
    }
    Details::EvaluationOwner::Scope const scope(owner_);
    const auto& derivative = dFunctors_.front();
    if (!derivative)
    {
        throw std::bad_function_call();
    }
    this->dValue_ = derivative(x);
    return this->dValue_;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, bool VectorInput>
const typename UserDefined<NIn, NOut, Scalar, VectorInput>::D2OutputType&
UserDefined<NIn, NOut, Scalar, VectorInput>::dEval2(const InputType& x) const
{
    // Works as dEval does, with d2Functors_: the first callable, or the base class's second
    // derivative when the list is empty.
    if (d2Functors_.empty())
    {
        return Base::dEval2(x);
    }
    Details::EvaluationOwner::Scope const scope(owner_);
    const auto& derivative = d2Functors_.front();
    if (!derivative)
    {
        throw std::bad_function_call();
    }
    this->d2Value_ = derivative(x);
    return this->d2Value_;
}

} // namespace Functions
} // namespace Math
} // namespace Tarn
