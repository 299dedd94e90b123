#pragma once

#include "math/integration/Observer.hpp"
#include "math/integration/StepperABC.hpp"
#include "math/integration/StepperType.hpp"

#include <memory>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

// Integrates from t0 to tEnd with the stepper, which has its system: fixed steps of dt, or
// adaptive steps starting from dt when the stepper's adaptive stepping is on. The observer sees
// the initial state and every step. A failure inside the step loop is written to standard
// output and recorded in the observer, and the call returns normally; an interruption
// (IsInterruption) is recorded the same way, then rethrown unchanged.
//
// The run holds the stepper's Claim from before its set-up to its last observation: a stepper
// that is already claimed is refused with StepperException before anything runs.
//
// Refused before anything runs: an empty stepper (StepperException); dt <= 0 or a start or end
// time that is not finite (std::invalid_argument). With pull, the stepper takes the system's
// current state before each step.
void Integrate(std::shared_ptr<Steppers::StepperABC> stepper, double t0, double tEnd, double dt,
               Steppers::ObserverABC& observer, bool pull);

// The same run with a new stepper of the type (GetStepper), which has the default constructor's
// settings and so always takes fixed steps; released on return. An unknown type throws before
// the observer is touched.
void Integrate(Steppers::StepperType const& type, IntegrableABC& integrable, double t0, double tEnd, double dt,
               Steppers::ObserverABC& observer, bool pull);

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
