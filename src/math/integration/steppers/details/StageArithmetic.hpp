#pragma once

#include "math/integration/State.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {
namespace Details {

// The state arithmetic of the explicit steppers, written into buffers the stepper owns. Each
// result equals the operator form of State (values and layout), but a plain segment costs no
// temporary and a layout equal to the one already held is not copied again: per step, a state
// without rotations allocates nothing.

// Whether two layouts describe the same segments: every field but the segment functions, which
// the rebuild derives from the segment's type.
bool SameLayout(StateIndexer const& a, StateIndexer const& b);

// to = from, values and layout.
void Assign(State& to, State const& from);

// out = y + d: every quaternion segment turned on the left by its increment, every other
// segment added to. out must not be y.
void AddIncrement(State const& y, Eigen::VectorXd const& d, State& out);

// The plain view of a derivative, so that sums and scalings stay Eigen expressions evaluated
// into the destination instead of StateDerivative temporaries.
inline Eigen::VectorXd const& Plain(StateDerivative const& d)
{
    return d;
}

} // namespace Details
} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
