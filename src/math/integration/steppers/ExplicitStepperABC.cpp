/*
 * Drives a first-order explicit stepper through fixed and adaptive steps. advance and tryStep may
 * pull the state from the system, then run doStep or judgeTry_ into the candidates yNew_ and
 * dyNew_, and commit those by swap into y and dy. setupCandidates_ sizes the candidates and
 * records whether the layout allows plain arithmetic, which prepareStages_ reuses when a step runs
 * from y into yNew_.
 */
#include "math/integration/steppers/ExplicitStepperABC.hpp"

#include "math/integration/steppers/details/StageArithmetic.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

ExplicitStepperABC::ExplicitStepperABC(IntegrableABC& system) :
    FirstOrderStepperABC(system),
    plainLayout_(false),
    pullState_(true)
{
}

ExplicitStepperABC::ExplicitStepperABC() :
    FirstOrderStepperABC(),
    plainLayout_(false),
    pullState_(true)
{
}

ExplicitStepperABC::~ExplicitStepperABC() = default;

void ExplicitStepperABC::setupCandidates_()
{
    yNew_ = State(y.size());
    dyNew_.resize(dy.size());
    plainLayout_ = Details::PrepareSum(y, dy.size(), yNew_);
    pullState_ = true;
}

void ExplicitStepperABC::advance(double dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    if (pull)
    {
        Details::Pull(system, time, y, dy);
    }
    doStep(time, dt, y, dy, yNew_, dyNew_);
    Details::CommitBySwap(system, time, dt, yNew_, dyNew_, y, dy);
}

bool ExplicitStepperABC::tryStep(double& dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    if (pull && pullState_)
    {
        // A try repeated after a rejection starts from the state already pulled.
        Details::Pull(system, time, y, dy);
        pullState_ = false;
    }
    // judgeTry_ overwrites dt with its next proposal, so the size actually tried is kept for the
    // commit.
    double const h(dt);
    if (!judgeTry_(dt))
    {
        return false;
    }
    Details::CommitBySwap(system, time, h, yNew_, dyNew_, y, dy);
    // An accepted step re-arms the pull for the next try.
    pullState_ = true;
    return true;
}

bool ExplicitStepperABC::prepareStages_(State const& yIn, Eigen::Index nDeriv, State& yOut) const
{
    // For the stepper's own buffers the layout found at set-up is reused, so the sum is not
    // prepared again.
    if (&yIn == &y && &yOut == &yNew_)
    {
        return plainLayout_;
    }
    return Details::PrepareSum(yIn, nDeriv, yOut);
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
