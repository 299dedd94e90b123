#pragma once

#include "math/functions/ABC.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

// A function whose value does not depend on its input; its derivatives are zero.
// The values are fixed at construction: nothing writes the buffers afterwards, so the
// references handed back keep their contents for the object's whole life.
template <std::size_t NIn, std::size_t NOut, typename Scalar>
class Uniform : public ABC<NIn, NOut, Scalar>
{
public:
    using Base = ABC<NIn, NOut, Scalar>;
    using typename Base::D2OutputType;
    using typename Base::DOutputType;
    using typename Base::InputType;
    using typename Base::OutputType;
    using Base::dEval;
    using Base::dEval2;
    using Base::eval;

    // The value (one output) or the vector of values, output i taking element i.
    explicit Uniform(OutputType values);

    // The NOut values as separate numbers, output i taking argument i + 1.
    template <typename... Args,
              std::enable_if_t<(NOut >= 2) && sizeof...(Args) == NOut &&
                                   std::conjunction<std::is_convertible<const Args&, Scalar>...>::value,
                               int> = 0>
    Uniform(const Args&... scalars) : Uniform(OutputType(static_cast<Scalar>(scalars)...))
    {
    }

    ~Uniform() override;

    const OutputType& eval(const InputType& x) const override;
    const DOutputType& dEval(const InputType& x) const override;
    const D2OutputType& dEval2(const InputType& x) const override;
};

#define TARN_UNIFORM_EXTERN(NIn, NOut) extern template class Uniform<NIn, NOut, double>;
TARN_FUNCTION_PAIRS_IN1(TARN_UNIFORM_EXTERN)
TARN_UNIFORM_PAIRS_IN2(TARN_UNIFORM_EXTERN)
TARN_FUNCTION_PAIRS_IN3(TARN_UNIFORM_EXTERN)
TARN_FUNCTION_PAIRS_IN4(TARN_UNIFORM_EXTERN)
TARN_FUNCTION_PAIRS_IN5(TARN_UNIFORM_EXTERN)
#undef TARN_UNIFORM_EXTERN

} // namespace Functions
} // namespace Math
} // namespace Tarn
