#pragma once

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// Plain enumerations: Python can build any value of them, so every reader has a branch for
// values outside the list, or the setter refuses them (the prediction mode). The fixed
// underlying type makes every such value a valid one.

// The Newton unknown of a step: its acceleration increment or its displacement increment.
enum HHT_MODE : int
{
    ACCELERATION = 0,
    POSITION = 1,
};

// The linear solver of the Newton system.
enum SolverType : int
{
    DENSE = 0,
    SPARSE = 1,
    SCALED_SPARSE = 2,
};

// What a step starts its Newton iterations from.
enum HHTPredictionMode : int
{
    CONSTANT_ACCELERATION = 0,
    CONSTANT_POSITION = 1,
    CONSTANT_DISPLACEMENT = 2,
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
