#pragma once

namespace Tarn {
namespace Math {
namespace Interpolators {

// Plain enumerations on purpose: from Python a member compares equal to its integer value.
enum InterpScheme : int
{
    LINEAR = 0
};

enum ExtrapolationType : int
{
    EXCEPTION = 0,
    BOUNDARY = 1,
    ZERO = 2,
    EXTRAPOLATE = 3
};

} // namespace Interpolators
} // namespace Math
} // namespace Tarn
