#pragma once

#include "math/functions/ABC.hpp"

#include <memory>

namespace Tarn {
namespace Math {
namespace Functions {

// Evaluates a wrapped function at the input whose component Axis is multiplied by a factor.
// The results are the wrapped function's own buffers, and its derivatives are taken with
// respect to its own input at the scaled point: they are not multiplied by the factor.
template <std::size_t NIn, std::size_t NOut, typename Scalar, std::size_t Axis>
class ScaledAxis : public ABC<NIn, NOut, Scalar>
{
    static_assert(Axis < NIn, "the scaled axis must be one of the inputs");

public:
    using Base = ABC<NIn, NOut, Scalar>;
    using typename Base::D2OutputType;
    using typename Base::DOutputType;
    using typename Base::InputType;
    using typename Base::OutputType;
    using Base::dEval;
    using Base::dEval2;
    using Base::eval;

    // Shares the wrapped function with its other holders. Throws std::invalid_argument when
    // the pointer is empty: there would be nothing to evaluate.
    explicit ScaledAxis(std::shared_ptr<Base> function);
    ~ScaledAxis() override;

    const OutputType& eval(const InputType& x) const override;
    const DOutputType& dEval(const InputType& x) const override;
    const D2OutputType& dEval2(const InputType& x) const override;

    void setScaleFactor(const Scalar& scaleFactor);
    Scalar getScaleFactor() const;

private:
    InputType scaled_(const InputType& x) const;

    std::shared_ptr<Base> function_;
    Scalar scaleFactor_;
};

extern template class ScaledAxis<1, 1, double, 0>;
extern template class ScaledAxis<1, 2, double, 0>;
extern template class ScaledAxis<1, 3, double, 0>;
extern template class ScaledAxis<2, 1, double, 0>;
extern template class ScaledAxis<3, 1, double, 0>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
