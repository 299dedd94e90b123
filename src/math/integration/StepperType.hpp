#pragma once

#include <cstdint>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// Selects the stepper that the factory builds.
enum class StepperType : std::int32_t
{
    EULER = 0,
    RK2 = 1,
    RK4 = 2,
    HPCG = 3,
    ERK_DOPRI5 = 4,
    HHT = 5,
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
