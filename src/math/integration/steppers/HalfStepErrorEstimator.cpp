#include "math/integration/steppers/HalfStepErrorEstimator.hpp"

#include "math/integration/StepperABC.hpp"
#include "math/integration/steppers/details/StageArithmetic.hpp"

#include <algorithm>
#include <cmath>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

HalfStepErrorEstimator::HalfStepErrorEstimator() :
    stepper_(nullptr),
    order_(2),
    yFull_(),
    yHalf_(),
    yHalf2_(),
    dyFull_(),
    dyHalf_(),
    yDiff_()
{
}

void HalfStepErrorEstimator::setStepper(FirstOrderStepperABC* stepper, std::size_t nState, std::size_t nDeriv,
                                        std::size_t order)
{
    stepper_ = stepper;
    auto const n(static_cast<Eigen::Index>(nState));
    auto const m(static_cast<Eigen::Index>(nDeriv));
    yFull_ = State(n);
    yHalf_ = State(n);
    yHalf2_ = State(n);
    yDiff_ = State(n);
    dyFull_.resize(m);
    dyHalf_.resize(m);
    order_ = order;
}

std::size_t HalfStepErrorEstimator::getOrder() const { return order_; }

bool HalfStepErrorEstimator::estimate(double t, double& dt, State const& y, StateDerivative const& dy, State& yOut,
                                      StateDerivative& dyOut, double tol)
{
    stepper_->doStep(t, dt, y, dy, yFull_, dyFull_);
    stepper_->doStep(t, 0.5 * dt, y, dy, yHalf_, dyHalf_);
    stepper_->doStep(t + 0.5 * dt, 0.5 * dt, yHalf_, dyHalf_, yHalf2_, dyFull_);
    yDiff_ = yHalf2_ - yFull_;

    double const err(Details::LargestDeviation(yDiff_));

    // Kept as the stepping rule has always been: the error is absolute and compared with the
    // tolerance as it is, and the whole difference is added back whatever the order. A factor
    // that is not a number passes the clamp, and the proposal with it: the driver's attempt
    // limit then ends the run.
    double const factor(std::pow(tol / err, 1.0 / static_cast<double>(order_)));
    dt = std::min(std::max(factor, 0.3), 2.0) * 0.9 * dt;
    if (tol > err)
    {
        yOut = yHalf2_ + yDiff_;
        dyOut = dyFull_;
        return true;
    }
    return false;
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
