#pragma once

#include "tools/Exceptions.hpp"

#include <string>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The failure of a stepper. Python receives it as ODEIntegration.StepperException with this
// message.
class StepperException : public Tools::Exceptions::TarnException
{
public:
    explicit StepperException(std::string message);
    ~StepperException() override;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
