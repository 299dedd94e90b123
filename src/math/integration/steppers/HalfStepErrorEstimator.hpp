#pragma once

#include "math/integration/State.hpp"

#include <cstddef>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

class FirstOrderStepperABC;

// Judges an adaptive try of an explicit stepper by step doubling: one full step and two half
// steps with the stepper's own doStep.
class HalfStepErrorEstimator
{
public:
    HalfStepErrorEstimator();

    // Binds the estimator to its stepper and sizes its buffers; the stepper owns the estimator.
    void setStepper(FirstOrderStepperABC* stepper, std::size_t nState, std::size_t nDeriv, std::size_t order);

    // Always rewrites dt with the size proposed for the next try. On acceptance (tol above the
    // largest absolute difference) writes the corrected state and its derivative.
    bool estimate(double t, double& dt, State const& y, StateDerivative const& dy, State& yOut,
                  StateDerivative& dyOut, double tol);

    std::size_t getOrder() const;

private:
    FirstOrderStepperABC* stepper_;
    std::size_t order_;
    State yFull_;
    State yHalf_;
    State yHalf2_;
    StateDerivative dyFull_;
    StateDerivative dyHalf_;
    State yDiff_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
