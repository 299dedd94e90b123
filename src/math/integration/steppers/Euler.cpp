#include "math/integration/steppers/Euler.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

Euler::Euler(IntegrableABC& system) :
    FirstOrderStepperABC(system),
    yNew_(),
    dyNew_(),
    estimator_(),
    pullState_(true)
{
}

Euler::Euler() :
    FirstOrderStepperABC(),
    yNew_(),
    dyNew_(),
    estimator_(),
    pullState_(true)
{
}

Euler::~Euler() = default;

void Euler::setup(double t0)
{
    FirstOrderStepperABC::setup(t0);
    IntegrableABC& system(integrable_());
    std::size_t const nState(system.getNState());
    std::size_t const nDeriv(system.getNStateDerivative());
    yNew_ = State(static_cast<Eigen::Index>(nState));
    dyNew_.resize(static_cast<Eigen::Index>(nDeriv));
    estimator_.setStepper(this, nState, nDeriv, 1);
    pullState_ = true;
    completeSetup_();
}

void Euler::advance(double dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    if (pull)
    {
        system.provideState(time, y);
        system.computeStateDerivative(time, y, dy);
    }
    doStep(time, dt, y, dy, yNew_, dyNew_);
    y = yNew_;
    dy = dyNew_;
    time += dt;
    system.updateState(time, y);
    system.updateStateDerivative(time, dy);
}

bool Euler::tryStep(double& dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    if (pull && pullState_)
    {
        system.provideState(time, y);
        system.computeStateDerivative(time, y, dy);
        pullState_ = false;
    }
    double const h(dt);
    if (!estimator_.estimate(time, dt, y, dy, yNew_, dyNew_, rTol))
    {
        return false;
    }
    y = yNew_;
    dy = dyNew_;
    time += h;
    system.updateState(time, y);
    system.updateStateDerivative(time, dy);
    pullState_ = true;
    return true;
}

void Euler::doStep(double t, double dt, State const& yIn, StateDerivative const& dyIn, State& yOut,
                   StateDerivative& dyOut)
{
    yOut = yIn + dyIn * dt;
    integrable_().computeStateDerivative(dt + t, yOut, dyOut);
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
