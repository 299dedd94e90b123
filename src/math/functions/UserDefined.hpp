#pragma once

#include "math/functions/ABC.hpp"
#include "math/functions/FunctorWrapper.hpp"
#include "math/functions/details/EvaluationOwner.hpp"

#include <functional>
#include <vector>

namespace Tarn {
namespace Math {
namespace Functions {

// A function object whose value comes from a callable. With VectorInput the callable takes
// the input as the function receives it; otherwise it takes NIn separate numbers. The
// derivatives are the first derivative callable when one is held, else the base's finite
// differences over the value callable. An empty callable is accepted and makes every
// evaluation throw std::bad_function_call.
template <std::size_t NIn, std::size_t NOut, typename Scalar, bool VectorInput>
class UserDefined : public ABC<NIn, NOut, Scalar>
{
    static_assert(VectorInput || NIn >= 2, "separate arguments need several inputs");

public:
    using Base = ABC<NIn, NOut, Scalar>;
    using typename Base::D2OutputType;
    using typename Base::DOutputType;
    using typename Base::InputType;
    using typename Base::OutputType;
    using Base::dEval;
    using Base::dEval2;
    using Base::eval;

    using FunctionType = std::conditional_t<
        VectorInput, std::function<OutputType(const InputType&)>,
        typename Details::NArgsFunction<OutputType, Scalar, std::make_index_sequence<NIn>>::Type>;

    explicit UserDefined(FunctionType functor);
    ~UserDefined() override;

    const OutputType& eval(const InputType& x) const override;
    const DOutputType& dEval(const InputType& x) const override;
    const D2OutputType& dEval2(const InputType& x) const override;

private:
    std::function<OutputType(const InputType&)> functor_;
    std::vector<std::function<DOutputType(const InputType&)>> dFunctors_;
    std::vector<std::function<D2OutputType(const InputType&)>> d2Functors_;
    Details::EvaluationOwner owner_;
};

#define TARN_USERDEFINED_EXTERN(NIn, NOut) extern template class UserDefined<NIn, NOut, double, true>;
#define TARN_USERDEFINED_NARGS_EXTERN(NIn, NOut) extern template class UserDefined<NIn, NOut, double, false>;
TARN_FUNCTION_PAIRS_IN1(TARN_USERDEFINED_EXTERN)
TARN_UNIFORM_PAIRS_IN2(TARN_USERDEFINED_EXTERN)
TARN_FUNCTION_PAIRS_IN3(TARN_USERDEFINED_EXTERN)
TARN_FUNCTION_PAIRS_IN4(TARN_USERDEFINED_EXTERN)
TARN_FUNCTION_PAIRS_IN5(TARN_USERDEFINED_EXTERN)
TARN_UNIFORM_PAIRS_IN2(TARN_USERDEFINED_NARGS_EXTERN)
TARN_FUNCTION_PAIRS_IN3(TARN_USERDEFINED_NARGS_EXTERN)
TARN_FUNCTION_PAIRS_IN4(TARN_USERDEFINED_NARGS_EXTERN)
TARN_FUNCTION_PAIRS_IN5(TARN_USERDEFINED_NARGS_EXTERN)
#undef TARN_USERDEFINED_NARGS_EXTERN
#undef TARN_USERDEFINED_EXTERN

} // namespace Functions
} // namespace Math
} // namespace Tarn
