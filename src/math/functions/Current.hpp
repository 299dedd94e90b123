#pragma once

#include "math/functions/ABC.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

// Horizontal water-current velocity at a vertical position z (input 3, upward, 0 at the free
// surface): a tide current following a power-law profile between the seabed and the surface,
// plus a wind-induced current falling linearly to 0 at a limiting depth, each along its own
// heading (radians; 0 along output 0). Inputs 0 to 2 are not read; output 2 is always 0.
template <typename Scalar>
class Current : public ABC<4, 3, Scalar>
{
public:
    using Base = ABC<4, 3, Scalar>;
    using typename Base::D2OutputType;
    using typename Base::DOutputType;
    using typename Base::InputType;
    using typename Base::OutputType;
    using Base::dEval;
    using Base::dEval2;
    using Base::eval;

    // Depths count by magnitude whatever their sign; nothing is validated.
    Current(Scalar surfaceTideCurrent, Scalar seabedTideCurrent, Scalar tideCurrentHeading, Scalar waterdepth,
            Scalar powerLawExponent, Scalar surfaceWindInducedCurrent, Scalar windInducedCurrentHeading,
            Scalar windInfluenceWaterdepthLimit);
    ~Current() override;

    const OutputType& eval(const InputType& x) const override;
    // Central differences of eval, as the base computes them.
    const DOutputType& dEval(const InputType& x) const override;
    const D2OutputType& dEval2(const InputType& x) const override;

private:
    Scalar seabedTideCurrent_;
    Scalar tideCurrentDifference_;
    Scalar seabedLevel_;
    Scalar inversePowerLawExponent_;
    Scalar surfaceWindInducedCurrent_;
    Scalar windInfluenceLevel_;
    Scalar tideCurrentHeading_;
    Scalar windInducedCurrentHeading_;
};

extern template class Current<double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
