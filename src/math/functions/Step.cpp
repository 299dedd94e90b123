/*
 * Implements the one-dimensional step: eval returns one of two base buffers, either the step value
 * stored once by the constructor or the zero dValue_, and the derivatives return the base's
 * buffers untouched.
 */
#include "math/functions/Step.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

template <std::size_t NIn, std::size_t NOut, typename Scalar>
Step<NIn, NOut, Scalar>::Step(Scalar stepPosition, Scalar value) : stepPosition_(stepPosition)
{
    this->value_ = value;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
Step<NIn, NOut, Scalar>::~Step() = default;

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename Step<NIn, NOut, Scalar>::OutputType& Step<NIn, NOut, Scalar>::eval(const InputType& x) const
{
    // dValue_ is 0 for the object's whole life, so it serves as the value below the step.
    if (stepPosition_ > x)
    {
        return this->dValue_;
    }
    // An x equal to the position, or a NaN on either side, fails the test above and gets the step
    // value: position 1 and value 5 give 0 at 0.5 and 5 at 1.
    return this->value_;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename Step<NIn, NOut, Scalar>::DOutputType& Step<NIn, NOut, Scalar>::dEval(const InputType&) const
{
    return this->dValue_;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename Step<NIn, NOut, Scalar>::D2OutputType& Step<NIn, NOut, Scalar>::dEval2(const InputType&) const
{
    return this->d2Value_;
}

template class Step<1, 1, double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
