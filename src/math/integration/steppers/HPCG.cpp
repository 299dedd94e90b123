#include "math/integration/steppers/HPCG.hpp"

#include "math/integration/steppers/details/StageArithmetic.hpp"

#include <algorithm>
#include <cmath>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

namespace {

// 112/121 and 9/121.
constexpr double MODIFIER = 0.9256198347107438;
constexpr double FINAL_MIX = 0.0743801652892562;
// The stored decimals of 242/27 and 121/36 of the difference re-estimated after a change of
// step size.
constexpr double DIFFERENCE_STATE = 8.962963;
constexpr double DIFFERENCE_SLOPE = 3.361111;

} // namespace

HPCG::HPCG(IntegrableABC& system) :
    FirstOrderStepperABC(system),
    nPastSteps_(0),
    starter_(system),
    stepsSinceChange_(0),
    hasPcDifference_(false),
    pullState_(true),
    advancePull_(false),
    historyStep_(0.0)
{
}

HPCG::HPCG() :
    FirstOrderStepperABC(),
    nPastSteps_(0),
    starter_(),
    stepsSinceChange_(0),
    hasPcDifference_(false),
    pullState_(true),
    advancePull_(false),
    historyStep_(0.0)
{
}

HPCG::~HPCG() = default;

void HPCG::setIntegrable(IntegrableABC& system)
{
    FirstOrderStepperABC::setIntegrable(system);
    starter_.setIntegrable(system);
}

void HPCG::setup(double t0)
{
    FirstOrderStepperABC::setup(t0);
    IntegrableABC& system(integrable_());
    auto const n(static_cast<Eigen::Index>(system.getNState()));
    auto const nd(static_cast<Eigen::Index>(system.getNStateDerivative()));
    nPastSteps_ = 0;
    stateHistory_.reset(7);
    derivativeHistory_.reset(7);
    starter_.setup(t0);
    for (State* state : {&predicted_, &modified_, &corrected_, &pcDifference_, &yNew_, &interpolated_})
    {
        *state = State(Eigen::VectorXd::Zero(n), stateIndexer);
    }
    dyNew_.resize(nd);
    hasPcDifference_ = false;
    pullState_ = true;
    completeSetup_();
}

void HPCG::matchHistorySpacing_(double dt)
{
    if (nPastSteps_ > 0 && std::abs(dt - historyStep_) > 1e-9 * historyStep_)
    {
        nPastSteps_ = 0;
        hasPcDifference_ = false;
    }
    if (nPastSteps_ == 0)
    {
        historyStep_ = dt;
    }
}

void HPCG::doStep(double /*t*/, double dt, State const& yIn, StateDerivative const& dyIn, State& yOut,
                  StateDerivative& dyOut)
{
    double const h(dt);
    if (nPastSteps_ < 3)
    {
        // From this stepper's own state: a state pulled from the system, or a start-up begun
        // again in mid-run, is where the step starts.
        starter_.doStep(time, h, yIn, dyIn, yOut, dyOut);
        stepsSinceChange_ = 3;
        return;
    }
    IntegrableABC& system(integrable_());
    State const& s2(stateHistory_.back(2));
    State const& s3(stateHistory_.back(3));
    StateDerivative const& d1(derivativeHistory_.back(1));
    StateDerivative const& d2(derivativeHistory_.back(2));

    predicted_ = s3 + ((dyIn * 2.0 - d1) + d2 * 2.0) * ((h * 4.0) / 3.0);
    if (hasPcDifference_)
    {
        modified_ = predicted_ - pcDifference_ * MODIFIER;
    }
    else
    {
        modified_ = predicted_;
        hasPcDifference_ = true;
    }
    system.computeStateDerivative(time + h, modified_, dyOut);
    corrected_ = (yIn + ((-s2 + yIn) * 0.125)) + (((dyOut - d1) + dyIn * 2.0) * ((3.0 * h) * 0.125));
    pcDifference_ = predicted_ - corrected_;
    yOut = corrected_ + pcDifference_ * FINAL_MIX;
    system.computeStateDerivative(time + h, yOut, dyOut);
}

bool HPCG::hasRotations_() const
{
    return std::any_of(stateIndexer.indexers.begin(), stateIndexer.indexers.end(),
                       [](auto const& entry) { return !entry.second.isLinear; });
}

double HPCG::pcError_() const
{
    return Details::LargestDeviation(pcDifference_);
}

void HPCG::advance(double dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    advancePull_ = pull;
    if (pull)
    {
        Details::Pull(system, time, y, dy);
    }
    matchHistorySpacing_(dt);
    stateHistory_.back(0) = y;
    derivativeHistory_.back(0) = dy;
    doStep(time, dt, y, dy, yNew_, dyNew_);
    stateHistory_.advance();
    derivativeHistory_.advance();
    if (nPastSteps_ <= 6)
    {
        ++nPastSteps_;
    }
    Details::Commit(system, time, dt, yNew_, dyNew_, y, dy);
}

bool HPCG::tryStep(double& dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    if (pull && pullState_)
    {
        // A try repeated after a rejection starts from the state already pulled.
        Details::Pull(system, time, y, dy);
        pullState_ = false;
    }
    matchHistorySpacing_(dt);
    // The rings move only once a step is accepted: a retry overwrites the same entries.
    stateHistory_.back(0) = y;
    derivativeHistory_.back(0) = dy;
    doStep(time, dt, y, dy, yNew_, dyNew_);
    double const err(pcError_());
    if (nPastSteps_ <= 3)
    {
        // The first multistep step has no previous difference to be judged by.
        ++stepsSinceChange_;
        ++nPastSteps_;
    }
    else if (err >= rTol)
    {
        decreaseStep_(dt, err);
        return false;
    }
    else
    {
        // Also when err is not a number: the state check after the step finds the state.
        ++stepsSinceChange_;
        if (nPastSteps_ <= 6)
        {
            ++nPastSteps_;
        }
    }
    Details::Commit(system, time, dt, yNew_, dyNew_, y, dy);
    pullState_ = true;
    if (0.2 * rTol > err)
    {
        increaseStep_(dt, err);
    }
    stateHistory_.advance();
    derivativeHistory_.advance();
    return true;
}

// Re-spaces the history to half the step: the states one and three halved steps back are
// interpolated from the four newest entries, and the predictor-corrector difference is
// estimated again for the new spacing.
void HPCG::decreaseStep_(double& dt, double /*err*/)
{
    if (nPastSteps_ <= 3)
    {
        return;
    }
    if (hasRotations_())
    {
        // Weighted sums of attitudes are no attitude between them: the history of a state
        // holding rotations is started again at the halved step instead.
        dt = 0.5 * dt;
        nPastSteps_ = 0;
        hasPcDifference_ = false;
        return;
    }
    IntegrableABC& system(integrable_());
    dt = 0.5 * dt;
    double const h(dt);
    double const t(time);
    State& s0(stateHistory_.back(0));
    State& s1(stateHistory_.back(1));
    State& s2(stateHistory_.back(2));
    State& s3(stateHistory_.back(3));
    StateDerivative& d0(derivativeHistory_.back(0));
    StateDerivative& d1(derivativeHistory_.back(1));
    StateDerivative& d2(derivativeHistory_.back(2));
    StateDerivative& d3(derivativeHistory_.back(3));

    yNew_ = ((((s0 * 0.3125) + (s1 * 0.52734375)) + (s2 * 0.15625)) + (s3 * 0.00390625)) -
            (((d0 - (d1 * 6.0)) - d2) * (0.1171875 * h));
    interpolated_ = ((((s0 * 0.046875) + (s1 * 0.52734375)) + (s2 * 0.421875)) + (s3 * 0.00390625)) -
                    (((d0 + (d1 * 18.0)) - (d2 * 9.0)) * (0.0234375 * h));
    s3 = interpolated_;
    s2 = s1;
    d2 = d1;
    StateDerivative fX(d0.size());
    system.computeStateDerivative(t - h, yNew_, fX);
    s1 = yNew_;
    d1 = fX;
    StateDerivative fZ(d0.size());
    system.computeStateDerivative(t - 3.0 * h, interpolated_, fZ);
    pcDifference_ =
        ((s0 - interpolated_) * DIFFERENCE_STATE) - (((d0 + ((d1 + d2) * 3.0)) + fZ) * (DIFFERENCE_SLOPE * h));
    d3 = fZ;
    stepsSinceChange_ = 0;
    historyStep_ = h;
}

// Thins the history to every other entry, before the rings move on: the newest state is y,
// and the thinned entries lie one, two and three doubled steps before it.
void HPCG::increaseStep_(double& dt, double /*err*/)
{
    if (!(nPastSteps_ > 5 && stepsSinceChange_ > 3 && stepsSinceChange_ % 2 == 0))
    {
        return;
    }
    // The driver would clamp a longer step back, and the history would start again at once.
    if (dt + dt > maxStep)
    {
        return;
    }
    dt = dt + dt;
    double const h(dt);
    stateHistory_.back(0) = stateHistory_.back(1);
    stateHistory_.back(1) = stateHistory_.back(3);
    stateHistory_.back(2) = stateHistory_.back(5);
    derivativeHistory_.back(0) = derivativeHistory_.back(1);
    derivativeHistory_.back(1) = derivativeHistory_.back(3);
    derivativeHistory_.back(2) = derivativeHistory_.back(5);
    StateDerivative const& d0(derivativeHistory_.back(0));
    StateDerivative const& d1(derivativeHistory_.back(1));
    pcDifference_ = ((y - stateHistory_.back(2)) * DIFFERENCE_STATE) -
                    (((dy + ((d0 + d1) * 3.0)) + derivativeHistory_.back(2)) * (DIFFERENCE_SLOPE * h));
    stepsSinceChange_ = 0;
    historyStep_ = h;
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
