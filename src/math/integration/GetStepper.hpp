#pragma once

#include "math/integration/Integrable.hpp"
#include "math/integration/StepperABC.hpp"
#include "math/integration/StepperType.hpp"

#include <memory>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

// A new stepper of the type with the default constructor's settings, given the system when
// there is one. A type above 5 (or negative) throws TarnException "Unknown stepper type".
std::shared_ptr<Steppers::StepperABC> GetStepper(Steppers::StepperType const& type, IntegrableABC* integrable);

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
