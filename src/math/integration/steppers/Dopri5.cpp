#include "math/integration/steppers/Dopri5.hpp"

#include "geometry/RotatorTypeEnum.hpp"
#include "math/Tools.hpp"
#include "math/integration/steppers/details/StageArithmetic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

using Details::PrepareSum;
using Details::RunStages;
using Details::Term;
using Details::Plain;
using Geometry::RotatorTypeEnum;

namespace {

// The published tableau, each coefficient the double nearest to its fraction. b2 = e2 = 0 and
// the nodes c6 = c7 = 1 are left out; the seventh stage's row is the b weights.
constexpr double c2 = 1.0 / 5.0;
constexpr double c3 = 3.0 / 10.0;
constexpr double c4 = 4.0 / 5.0;
constexpr double c5 = 8.0 / 9.0;
constexpr double a21 = 1.0 / 5.0;
constexpr double a31 = 3.0 / 40.0;
constexpr double a32 = 9.0 / 40.0;
constexpr double a41 = 44.0 / 45.0;
constexpr double a42 = -56.0 / 15.0;
constexpr double a43 = 32.0 / 9.0;
constexpr double a51 = 19372.0 / 6561.0;
constexpr double a52 = -25360.0 / 2187.0;
constexpr double a53 = 64448.0 / 6561.0;
constexpr double a54 = -212.0 / 729.0;
constexpr double a61 = 9017.0 / 3168.0;
constexpr double a62 = -355.0 / 33.0;
constexpr double a63 = 46732.0 / 5247.0;
constexpr double a64 = 49.0 / 176.0;
constexpr double a65 = -5103.0 / 18656.0;
constexpr double b1 = 35.0 / 384.0;
constexpr double b3 = 500.0 / 1113.0;
constexpr double b4 = 125.0 / 192.0;
constexpr double b5 = -2187.0 / 6784.0;
constexpr double b6 = 11.0 / 84.0;
constexpr double e1 = 5179.0 / 57600.0;
constexpr double e3 = 7571.0 / 16695.0;
constexpr double e4 = 393.0 / 640.0;
constexpr double e5 = -92097.0 / 339200.0;
constexpr double e6 = 187.0 / 2100.0;
constexpr double e7 = 1.0 / 40.0;

// A state scaled by a factor within 1e-8 of 1 is returned unchanged.
double StateFactor_(double a)
{
    return IsClose(a, 1.0, 1e-8) ? 1.0 : a;
}

} // namespace

Dopri5::Dopri5(IntegrableABC& system) :
    ExplicitStepperABC(system),
    linearLayout_(false)
{
}

Dopri5::Dopri5() :
    ExplicitStepperABC(),
    linearLayout_(false)
{
}

Dopri5::~Dopri5() = default;

void Dopri5::setup(double t0)
{
    FirstOrderStepperABC::setup(t0);
    IntegrableABC& system(integrable_());
    auto const n(static_cast<Eigen::Index>(system.getNState()));
    auto const m(static_cast<Eigen::Index>(system.getNStateDerivative()));
    for (StateDerivative* slope : {&k2_, &k3_, &k4_, &k5_, &k6_})
    {
        slope->resize(m);
    }
    setupCandidates_();
    for (State* state : {&yEmbedded_, &errorWeights_, &errorRatios_, &scaledState_})
    {
        *state = State(Eigen::VectorXd::Zero(n), stateIndexer);
    }
    increment_.resize(m);
    difference_.resize(n);
    linearLayout_ = std::all_of(y.indexer.indexers.begin(), y.indexer.indexers.end(),
                                [](auto const& entry) { return entry.second.isLinear; });
    completeSetup_();
}

// Every stage starts again from y; its slopes are summed from the left in derivative space and
// applied in one addition, so that a rotation receives one combined turn per stage.
void Dopri5::doStep(double t, double dt, State const& yIn, StateDerivative const& dyIn, State& yOut,
                    StateDerivative& dyOut)
{
    IntegrableABC& system(integrable_());
    double const h(dt);
    bool const plain(prepareStages_(yIn, dyIn.size(), yOut));
    // One view of the stage state for every evaluation: the stages write into its storage in place.
    ConstVector const stage(yOut);
    RunStages(plain, yIn, increment_, yOut, [&](auto& apply) {
        apply(1.0, Term{dyIn, a21 * h});
        system.computeStateDerivative(t + h * c2, stage, k2_);
        apply(h, Term{dyIn, a31}, Term{k2_, a32});
        system.computeStateDerivative(t + h * c3, stage, k3_);
        apply(h, Term{dyIn, a41}, Term{k2_, a42}, Term{k3_, a43});
        system.computeStateDerivative(t + h * c4, stage, k4_);
        apply(h, Term{dyIn, a51}, Term{k2_, a52}, Term{k3_, a53}, Term{k4_, a54});
        system.computeStateDerivative(t + h * c5, stage, k5_);
        apply(h, Term{dyIn, a61}, Term{k2_, a62}, Term{k3_, a63}, Term{k4_, a64}, Term{k5_, a65});
        system.computeStateDerivative(t + h, stage, k6_);
        apply(h, Term{dyIn, b1}, Term{k3_, b3}, Term{k4_, b4}, Term{k5_, b5}, Term{k6_, b6});
        system.computeStateDerivative(t + h, stage, dyOut);
    });
}

bool Dopri5::judgeTry_(double& dt)
{
    doStep(time, dt, y, dy, yNew_, dyNew_);
    if (!plainLayout_)
    {
        PrepareSum(y, dy.size(), yEmbedded_);
    }
    RunStages(plainLayout_, y, increment_, yEmbedded_, [&](auto& apply) {
        apply(dt, Term{dy, e1}, Term{k3_, e3}, Term{k4_, e4}, Term{k5_, e5}, Term{k6_, e6}, Term{dyNew_, e7});
    });
    double err(0.0);
    if (plainLayout_ && linearLayout_)
    {
        err = plainError_(dt);
    }
    else
    {
        computeErrorWeights_(dt);
        err = computeError_();
    }
    if (!(err <= 1.0))
    {
        decreaseStep_(dt, err);
        return false;
    }
    increaseStep_(dt, err);
    return true;
}

// A weight is aTol plus rTol times the size of the state and of the step's change: magnitudes,
// so that a negative component does not lower its weight to zero or below, where every try
// would fail (or pass) whatever its error. A quaternion is measured by its rotation scaled as
// the state arithmetic scales rotations, close to the identity for a small rTol; taking the
// magnitudes of that rotation's components keeps its scalar part, which is positive, as it is.
void Dopri5::computeErrorWeights_(double dt)
{
    double const yFactor(StateFactor_(scaleY));
    double const dyFactor(scaleDY * dt);
    double const rFactor(StateFactor_(rTol));
    if (plainLayout_)
    {
        // Every segment takes the plain rule, and the buffers hold the layout of set-up.
        Plain(scaledState_).noalias() = Plain(y).cwiseAbs() * yFactor + Plain(dy).cwiseAbs() * dyFactor;
        Plain(errorWeights_).array() = (Plain(scaledState_) * rFactor).array() + aTol;
        return;
    }
    Details::Assign(scaledState_, y);
    Details::Assign(errorWeights_, y);
    bool hasQuaternion(false);
    for (auto const& [k, segment] : y.indexer.indexers)
    {
        if (segment.type == RotatorTypeEnum::QUATERNION)
        {
            hasQuaternion = true;
            continue;
        }
        auto const n(segment.stateSize);
        auto const j(segment.derivativeIndex);
        scaledState_.segment(k, n) = y.segment(k, n).cwiseAbs() * yFactor + dy.segment(j, n).cwiseAbs() * dyFactor;
        errorWeights_.segment(k, n) = (scaledState_.segment(k, n) * rFactor).array() + aTol;
    }
    if (hasQuaternion)
    {
        State const rotated((y * scaleY) + (dy * dyFactor));
        State const scaled(rotated * rTol);
        for (auto const& [k, segment] : y.indexer.indexers)
        {
            if (segment.type == RotatorTypeEnum::QUATERNION)
            {
                scaledState_.segment(k, 4) = rotated.segment(k, 4);
                errorWeights_.segment(k, 4) = scaled.segment(k, 4).cwiseAbs().array() + aTol;
            }
        }
    }
}

double Dopri5::computeError_()
{
    Details::Assign(errorRatios_, yNew_);
    if (yNew_.indexer.needsReset)
    {
        yNew_.indexer.resetIndices_();
    }
    for (auto const& [k, segment] : yNew_.indexer.indexers)
    {
        auto const n(segment.stateSize);
        if (segment.isLinear)
        {
            difference_.segment(k, n) = yNew_.segment(k, n) - yEmbedded_.segment(k, n);
        }
        else if (n > 0)
        {
            segment.sub(yNew_.segment(k, n), yEmbedded_.segment(k, n), difference_.segment(k, n));
        }
    }
    static_cast<Eigen::VectorXd&>(errorRatios_) = difference_.cwiseQuotient(errorWeights_);

    // Equal rotations differ by the identity, whose scalar part is 1. A ratio 0/0 is no error;
    // any other ratio that is not a number makes the error not a number, and the try fails.
    if (errorRatios_.indexer.needsReset)
    {
        errorRatios_.indexer.resetIndices_();
    }
    double err(0.0);
    bool notANumber(false);
    for (auto const& [k, segment] : errorRatios_.indexer.indexers)
    {
        bool const isQuaternion(segment.type == RotatorTypeEnum::QUATERNION);
        for (std::int64_t i = k; i < k + segment.stateSize; ++i)
        {
            double const ratio(errorRatios_[i] - (isQuaternion && i == k ? 1.0 : 0.0));
            if (std::isnan(ratio))
            {
                notANumber = notANumber || difference_[i] != 0.0;
                continue;
            }
            err = std::max(err, std::abs(ratio));
        }
    }
    return notANumber ? std::numeric_limits<double>::quiet_NaN() : err;
}

// The weights and the error of computeErrorWeights_ and computeError_ in one pass, component
// by component in the same arithmetic, for a state without rotations whose buffers keep the
// layout of set-up.
double Dopri5::plainError_(double dt) const
{
    double const yFactor(StateFactor_(scaleY));
    double const dyFactor(scaleDY * dt);
    double const rFactor(StateFactor_(rTol));
    double const* const y0(y.data());
    double const* const dy0(dy.data());
    double const* const y5(yNew_.data());
    double const* const y4(yEmbedded_.data());
    double err(0.0);
    for (Eigen::Index i = 0; i < y.size(); ++i)
    {
        double const weight((std::abs(y0[i]) * yFactor + std::abs(dy0[i]) * dyFactor) * rFactor + aTol);
        double const difference(y5[i] - y4[i]);
        double const ratio(difference / weight);
        if (std::isnan(ratio))
        {
            if (difference != 0.0)
            {
                return std::numeric_limits<double>::quiet_NaN();
            }
            continue;
        }
        err = std::max(err, std::abs(ratio));
    }
    return err;
}

void Dopri5::increaseStep_(double& dt, double err) const
{
    if (err < 0.5)
    {
        dt = dt * 0.9 * std::pow(std::max(err, 0.0016), -0.25);
    }
}

void Dopri5::decreaseStep_(double& dt, double err) const
{
    dt = dt * std::max(0.2, 0.9 * std::pow(err, -1.0 / 3.0));
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
