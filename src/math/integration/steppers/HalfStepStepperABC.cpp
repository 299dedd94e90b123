/*
 * Adds step-doubling error judgement to explicit steppers. At each setup it sizes the derived
 * method's slopes and the estimator's buffers, and binds the estimator to this stepper. Each
 * adaptive try is then judged by the estimator, which calls back into the derived doStep three
 * times.
 */
#include "math/integration/steppers/HalfStepStepperABC.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

HalfStepStepperABC::HalfStepStepperABC(IntegrableABC& system, std::size_t order) :
    ExplicitStepperABC(system),
    order_(order),
    estimator_()
{
}

HalfStepStepperABC::HalfStepStepperABC(std::size_t order) :
    ExplicitStepperABC(),
    order_(order),
    estimator_()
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
    setupCandidates_();
    // The estimator keeps a pointer back to this stepper, so its doStep calls reach the derived
    // method.
    estimator_.setStepper(this, nState, nDeriv, order_);
    completeSetup_();
}

bool HalfStepStepperABC::judgeTry_(double& dt)
{
    // rTol is compared with the largest absolute difference. dt is overwritten with the proposed
    // size whether or not the try is accepted.
    return estimator_.estimate(time, dt, y, dy, yNew_, dyNew_, rTol);
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
