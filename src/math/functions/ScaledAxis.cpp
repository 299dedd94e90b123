/*
 * Wraps a shared function and forwards eval, dEval and dEval2 to it at a copy of the input with
 * one component multiplied by scaleFactor_. The factor starts at 1 and changes only through
 * setScaleFactor. Each evaluation holds a NestingLevel for its whole duration, so a chain of
 * wrappers adds one level per link.
 */
#include "math/functions/ScaledAxis.hpp"

#include "math/functions/details/Nesting.hpp"
#include "math/functions/details/ShareRelease.hpp"

#include <string>

#include <stdexcept>

namespace Tarn {
namespace Math {
namespace Functions {

namespace {

// Each wrapped function is one level deeper on the stack: chains of scaled-axis functions count
// towards the same nesting limit as formulas.
std::string NestedTooDeeply_()
{
    return "Scaled-axis evaluation failed: function objects nested more than "
        + std::to_string(Details::maxNesting) + " deep";
}

} // namespace

template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
ScaledAxis<NIn, NOut, Scalar, Axis>::ScaledAxis(std::shared_ptr<Base> function)
    : function_(std::move(function)), scaleFactor_(1.0)
{
    if (!function_)
    {
        throw std::invalid_argument("ScaledAxis: the function to scale must not be empty");
    }
}

// The wrapped function may itself wrap another, and so on: the chain is dropped without
// recursion.
template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
ScaledAxis<NIn, NOut, Scalar, Axis>::~ScaledAxis()
{
    Details::ReleaseShare(std::move(function_));
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
typename ScaledAxis<NIn, NOut, Scalar, Axis>::InputType
ScaledAxis<NIn, NOut, Scalar, Axis>::scaled_(const InputType& x) const
{
    InputType scaled = x;
    if constexpr (NIn == 1)
    {
        // With one input, the input is the scaled component itself, so all of it is multiplied.
        scaled *= scaleFactor_;
    }
    else
    {
        // Example: Axis 0, factor 2 and input (1, 3) give (2, 3); the caller's x is left
        // unchanged.
        scaled(Axis) *= scaleFactor_;
    }
    return scaled;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
const typename ScaledAxis<NIn, NOut, Scalar, Axis>::OutputType&
ScaledAxis<NIn, NOut, Scalar, Axis>::eval(const InputType& x) const
{
    // The level is held until the wrapped function returns, so that function's own nested
    // evaluations count on top of this one; NestedTooDeeply_ supplies the message.
    Details::NestingLevel const level(&NestedTooDeeply_);
    // The returned reference is the wrapped function's buffer, so a later evaluation of that
    // function through any of its holders overwrites it.
    return function_->eval(scaled_(x));
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
const typename ScaledAxis<NIn, NOut, Scalar, Axis>::DOutputType&
ScaledAxis<NIn, NOut, Scalar, Axis>::dEval(const InputType& x) const
{
    Details::NestingLevel const level(&NestedTooDeeply_);
    return function_->dEval(scaled_(x));
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
const typename ScaledAxis<NIn, NOut, Scalar, Axis>::D2OutputType&
ScaledAxis<NIn, NOut, Scalar, Axis>::dEval2(const InputType& x) const
{
    Details::NestingLevel const level(&NestedTooDeeply_);
    return function_->dEval2(scaled_(x));
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
void ScaledAxis<NIn, NOut, Scalar, Axis>::setScaleFactor(const Scalar& scaleFactor)
{
    // Not checked: zero or negative factors are passed on as given.
    scaleFactor_ = scaleFactor;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
Scalar ScaledAxis<NIn, NOut, Scalar, Axis>::getScaleFactor() const
{
    return scaleFactor_;
}

template class ScaledAxis<1, 1, double, 0>;
template class ScaledAxis<1, 2, double, 0>;
template class ScaledAxis<1, 3, double, 0>;
template class ScaledAxis<2, 1, double, 0>;
template class ScaledAxis<3, 1, double, 0>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
