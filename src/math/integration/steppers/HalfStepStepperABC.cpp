#include "math/integration/steppers/HalfStepStepperABC.hpp"

#include "math/integration/steppers/details/StageArithmetic.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

HalfStepStepperABC::HalfStepStepperABC(IntegrableABC& system, std::size_t order) :
    FirstOrderStepperABC(system),
    order_(order),
    yNew_(),
    dyNew_(),
    estimator_(),
    pullState_(true),
    plainLayout_(false)
{
}

HalfStepStepperABC::HalfStepStepperABC(std::size_t order) :
    FirstOrderStepperABC(),
    order_(order),
    yNew_(),
    dyNew_(),
    estimator_(),
    pullState_(true),
    plainLayout_(false)
{
}

HalfStepStepperABC::~HalfStepStepperABC() = default;

void HalfStepStepperABC::setup(double t0)
{
    FirstOrderStepperABC::setup(t0);
    IntegrableABC& system(integrable_());
    std::size_t const nState(system.getNState());
    std::size_t const nDeriv(system.getNStateDerivative());
    sizeSlopes_(static_cast<Eigen::Index>(nDeriv));
    yNew_ = State(static_cast<Eigen::Index>(nState));
    dyNew_.resize(static_cast<Eigen::Index>(nDeriv));
    estimator_.setStepper(this, nState, nDeriv, order_);
    plainLayout_ = Details::PrepareSum(y, static_cast<Eigen::Index>(nDeriv), yNew_);
    pullState_ = true;
    completeSetup_();
}

void HalfStepStepperABC::advance(double dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    if (pull)
    {
        Details::Pull(system, time, y, dy);
    }
    doStep(time, dt, y, dy, yNew_, dyNew_);
    Details::Commit(system, time, dt, yNew_, dyNew_, y, dy, true);
}

bool HalfStepStepperABC::tryStep(double& dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    if (pull && pullState_)
    {
        // A try repeated after a rejection starts from the state already pulled.
        Details::Pull(system, time, y, dy);
        pullState_ = false;
    }
    double const h(dt);
    if (!estimator_.estimate(time, dt, y, dy, yNew_, dyNew_, rTol))
    {
        return false;
    }
    Details::Commit(system, time, h, yNew_, dyNew_, y, dy);
    pullState_ = true;
    return true;
}

bool HalfStepStepperABC::prepareStages_(State const& yIn, Eigen::Index nDeriv, State& yOut) const
{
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
