/*
 * Constant functions: the constructor fills the base's value buffer with the given values and both
 * derivative buffers with zeros. The three evaluations return those buffers whatever the input.
 * The class is compiled for the input and output pairs that the listing macros expand to.
 */
#include "math/functions/Uniform.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

template <std::size_t NIn, std::size_t NOut, typename Scalar>
Uniform<NIn, NOut, Scalar>::Uniform(OutputType values)
{
    this->value_ = values;
    // Zeroed here so dEval and dEval2 hand back exact zeros; nothing in this file writes these
    // buffers afterwards.
    this->dValue_ = Details::ZeroOf<DOutputType>();
    if constexpr (Base::hasTensor)
    {
        // The base leaves the tensor's elements unset.
        this->d2Value_.setZero();
    }
    else
    {
        this->d2Value_ = Details::ZeroOf<D2OutputType>();
    }
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
Uniform<NIn, NOut, Scalar>::~Uniform() = default;

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename Uniform<NIn, NOut, Scalar>::OutputType& Uniform<NIn, NOut, Scalar>::eval(const InputType&) const
{
    // Every caller gets this same buffer, and the input is ignored.
    return this->value_;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename Uniform<NIn, NOut, Scalar>::DOutputType& Uniform<NIn, NOut, Scalar>::dEval(const InputType&) const
{
    return this->dValue_;
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
const typename Uniform<NIn, NOut, Scalar>::D2OutputType&
Uniform<NIn, NOut, Scalar>::dEval2(const InputType&) const
{
    return this->d2Value_;
}

#define TARN_UNIFORM_INSTANCE(NIn, NOut) template class Uniform<NIn, NOut, double>;
TARN_FUNCTION_PAIRS_IN1(TARN_UNIFORM_INSTANCE)
TARN_UNIFORM_PAIRS_IN2(TARN_UNIFORM_INSTANCE)
TARN_FUNCTION_PAIRS_IN3(TARN_UNIFORM_INSTANCE)
TARN_FUNCTION_PAIRS_IN4(TARN_UNIFORM_INSTANCE)
TARN_FUNCTION_PAIRS_IN5(TARN_UNIFORM_INSTANCE)
#undef TARN_UNIFORM_INSTANCE

} // namespace Functions
} // namespace Math
} // namespace Tarn
