#pragma once

#include "math/functions/ABC.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

// 0 below the step position, the step value from the position on (a NaN input or position
// counts as "on"). The derivatives ignore the jump and are 0 everywhere.
template <std::size_t NIn, std::size_t NOut, typename Scalar>
class Step : public ABC<NIn, NOut, Scalar>
{
    static_assert(NIn == 1 && NOut == 1, "a step maps R to R");

public:
    using Base = ABC<NIn, NOut, Scalar>;
    using typename Base::D2OutputType;
    using typename Base::DOutputType;
    using typename Base::InputType;
    using typename Base::OutputType;

    Step(Scalar stepPosition, Scalar value);
    ~Step() override;

    const OutputType& eval(const InputType& x) const override;
    const DOutputType& dEval(const InputType& x) const override;
    const D2OutputType& dEval2(const InputType& x) const override;

private:
    Scalar stepPosition_;
};

extern template class Step<1, 1, double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
