#include "math/integration/StepperException.hpp"

#include <utility>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

StepperException::StepperException(std::string message) :
    Tools::Exceptions::TarnException(std::move(message))
{
}

// Out of line, so that the type's identity lives in the core library for every module.
StepperException::~StepperException() = default;

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
