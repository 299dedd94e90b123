/*
 * Gives the horizontal current at depth z as a power-law tide profile plus a wind current that
 * falls linearly with depth, each resolved along its own heading into outputs 0 and 1. The
 * constructor precomputes the levels and the inverse exponent, and derivatives stay the base's
 * finite differences.
 */
#include "math/functions/Current.hpp"

#include <cmath>

namespace Tarn {
namespace Math {
namespace Functions {

// Depths become levels by negated magnitude, so a water depth of 10 or -10 both put the seabed at
// -10.
template <typename Scalar>
Current<Scalar>::Current(Scalar surfaceTideCurrent, Scalar seabedTideCurrent, Scalar tideCurrentHeading,
                         Scalar waterdepth, Scalar powerLawExponent, Scalar surfaceWindInducedCurrent,
                         Scalar windInducedCurrentHeading, Scalar windInfluenceWaterdepthLimit)
    : seabedTideCurrent_(seabedTideCurrent),
      tideCurrentDifference_(surfaceTideCurrent - seabedTideCurrent),
      seabedLevel_(-std::abs(waterdepth)),
      inversePowerLawExponent_(1.0 / powerLawExponent),
      surfaceWindInducedCurrent_(surfaceWindInducedCurrent),
      windInfluenceLevel_(-std::abs(windInfluenceWaterdepthLimit)),
      tideCurrentHeading_(tideCurrentHeading),
      windInducedCurrentHeading_(windInducedCurrentHeading)
{
}

template <typename Scalar>
Current<Scalar>::~Current() = default;

template <typename Scalar>
const typename Current<Scalar>::OutputType& Current<Scalar>::eval(const InputType& x) const
{
    const Scalar z = x(3);
    if (z > 0.0)
    {
        this->value_(0) = 0.0;
        this->value_(1) = 0.0;
        return this->value_;
    }
    // The strict comparisons keep a zero depth or limit out of the divisions (and let a NaN
    // position fall to the seabed current without wind).
    Scalar tide = seabedTideCurrent_;
    if (z > seabedLevel_)
    {
        // The ratio runs from 1 at the surface to 0 at the seabed. With the seabed at -10,
        // exponent 1 and z = -5 it is 0.5, giving the seabed value plus half the tide difference.
        tide = seabedTideCurrent_ +
               std::pow((seabedLevel_ - z) / seabedLevel_, inversePowerLawExponent_) * tideCurrentDifference_;
    }
    this->value_(0) = tide * std::cos(tideCurrentHeading_);
    this->value_(1) = tide * std::sin(tideCurrentHeading_);
    if (z > windInfluenceLevel_)
    {
        // Linear in depth: the full wind current at z = 0 and none at the limit. A limit of 20 and
        // z = -5 give 0.75 of it.
        const Scalar wind = ((windInfluenceLevel_ - z) * surfaceWindInducedCurrent_) / windInfluenceLevel_;
        this->value_(0) += wind * std::cos(windInducedCurrentHeading_);
        this->value_(1) += wind * std::sin(windInducedCurrentHeading_);
    }
    return this->value_;
}

template <typename Scalar>
const typename Current<Scalar>::DOutputType& Current<Scalar>::dEval(const InputType& x) const
{
    return Base::dEval(x);
}

template <typename Scalar>
const typename Current<Scalar>::D2OutputType& Current<Scalar>::dEval2(const InputType& x) const
{
    return Base::dEval2(x);
}

template class Current<double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
