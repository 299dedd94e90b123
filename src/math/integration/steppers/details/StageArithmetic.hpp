#pragma once

#include "math/integration/Integrable.hpp"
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

// The pull: y takes the system's current state and dy the derivative there.
void Pull(IntegrableABC& system, double t, State& y, StateDerivative& dy);

// An accepted step: y and dy take the new state and derivative, the time moves on by dt and
// the system is told the new state, then the new derivative. sameLayout: yNew is known to
// hold y's layout, and only the values are copied.
void Commit(IntegrableABC& system, double& time, double dt, State const& yNew, StateDerivative const& dyNew, State& y,
            StateDerivative& dy, bool sameLayout = false);

// Gives out the layout of y (copied only when it differs) and its size, before y's own layout
// is rebuilt, as the operator form does. True when y + d, for a derivative of nDeriv
// components, is the plain sum of the two vectors: no quaternion segment, equal sizes.
bool PrepareSum(State const& y, Eigen::Index nDeriv, State& out);

// out = y + d for an out prepared by PrepareSum: every quaternion segment turned on the left by
// its increment, every other segment added to.
void ApplyIncrement(State const& y, Eigen::VectorXd const& d, State& out);

// out = y + d. out must not be y.
void AddIncrement(State const& y, Eigen::VectorXd const& d, State& out);

inline Eigen::VectorXd const& Plain(State const& s)
{
    return s;
}

inline Eigen::VectorXd& Plain(State& s)
{
    return s;
}

// The plain view of a derivative, so that sums and scalings stay Eigen expressions evaluated
// into the destination instead of StateDerivative temporaries.
inline Eigen::VectorXd const& Plain(StateDerivative const& d)
{
    return d;
}

// One stage y + d of a method whose output has been prepared by PrepareSum: a plain sum is
// evaluated straight into out, a sum with rotations through the scratch increment.
template <typename Increment>
EIGEN_ALWAYS_INLINE void Stage(State const& y, Increment const& d, bool plain, Eigen::VectorXd& scratch, State& out)
{
    if (plain)
    {
        Plain(out).noalias() = Plain(y) + d;
    }
    else
    {
        scratch.noalias() = d;
        ApplyIncrement(y, scratch, out);
    }
}

} // namespace Details
} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
