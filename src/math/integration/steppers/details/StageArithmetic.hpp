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
// the system is told the new state, then the new derivative.
void Commit(IntegrableABC& system, double& time, double dt, State const& yNew, StateDerivative const& dyNew, State& y,
            StateDerivative& dy);

// Gives out the layout of y (copied only when it differs) and its size, before y's own layout
// is rebuilt, as the operator form does. True when y + d, for a derivative of nDeriv
// components, is the plain sum of the two vectors: no quaternion segment, equal sizes.
bool PrepareSum(State const& y, Eigen::Index nDeriv, State& out);

// out = y + d for an out prepared by PrepareSum: every quaternion segment turned on the left by
// its increment, every other segment added to.
void ApplyIncrement(State const& y, Eigen::VectorXd const& d, State& out);

// out = y + d. out must not be y.
void AddIncrement(State const& y, Eigen::VectorXd const& d, State& out);

// The largest magnitude among the components of a difference of states, the scalar part of a
// quaternion measured from 1: equal rotations differ by the identity. A component that is not
// a number makes the result not a number, so that the try it judges is rejected; 0 when empty.
double LargestDeviation(State const& difference);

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

// A vector's storage seen with its size fixed and its alignment known, as Eigen allocates it:
// an expression over these views is evaluated without resize checks or reloads of the vector.
using ConstPlainView = Eigen::Map<const Eigen::VectorXd, Eigen::Aligned16>;
using PlainView = Eigen::Map<Eigen::VectorXd, Eigen::Aligned16>;

inline ConstPlainView View(Eigen::VectorXd const& v)
{
    return ConstPlainView(v.data(), v.size());
}

inline PlainView View(Eigen::VectorXd& v)
{
    return PlainView(v.data(), v.size());
}

// One term k · c of a stage's increment.
struct Term
{
    Eigen::VectorXd const& k;
    double c;
};

// The increment of a stage, (((k1 c1 + k2 c2) + k3 c3) + …) · scale, summed from the left as an
// Eigen expression.
template <typename... Terms>
EIGEN_ALWAYS_INLINE auto Increment(double scale, Terms const&... terms)
{
    return (... + (View(terms.k) * terms.c)) * scale;
}

// Up to this many components a plain stage is summed one component at a time: the slopes were
// just written by the system one component at a time, and reading them back in pairs would wait
// for those writes to reach the cache. Longer states gain more from the pairs. The steppers'
// sources are compiled without the compiler's own vectorisation (see CMakeLists.txt), which
// would turn the component loop back into pairs; Eigen's explicit pairs are unaffected.
constexpr Eigen::Index SCALAR_STAGE_SIZE = 8;

// The stages y + d of a step whose output out has been prepared by PrepareSum, when the sum is
// the plain one: each is evaluated straight into out's storage.
class PlainStage
{
public:
    PlainStage(State const& y, State& out) :
        y_(View(y)),
        out_(View(out))
    {
    }
    // out = y + increment(scale, terms…).
    template <typename... Terms>
    EIGEN_ALWAYS_INLINE void operator()(double scale, Terms const&... terms)
    {
        Eigen::Index const n(y_.size());
        if (n <= SCALAR_STAGE_SIZE)
        {
            double* const out(out_.data());
            double const* const y(y_.data());
            for (Eigen::Index i = 0; i < n; ++i)
            {
                out[i] = y[i] + (... + (terms.k.data()[i] * terms.c)) * scale;
            }
        }
        else
        {
            out_.noalias() = y_ + Increment(scale, terms...);
        }
    }

private:
    ConstPlainView y_;
    PlainView out_;
};

// The same with rotations in the layout: the increment is evaluated into a scratch vector of the
// derivative's size, then applied segment by segment.
class LayoutStage
{
public:
    LayoutStage(State const& y, Eigen::VectorXd& scratch, State& out) :
        y_(y),
        scratch_(scratch),
        out_(out)
    {
    }
    template <typename... Terms>
    void operator()(double scale, Terms const&... terms)
    {
        scratch_.noalias() = Increment(scale, terms...);
        ApplyIncrement(y_, scratch_, out_);
    }

private:
    State const& y_;
    Eigen::VectorXd& scratch_;
    State& out_;
};

// Runs stages(apply) with the stage writer that fits: PlainStage when plain (PrepareSum's
// answer for out), else LayoutStage. The stages are compiled once for each, so that the plain
// one carries no test of the layout.
template <typename Stages>
EIGEN_ALWAYS_INLINE void RunStages(bool plain, State const& y, Eigen::VectorXd& scratch, State& out, Stages&& stages)
{
    if (plain)
    {
        PlainStage apply(y, out);
        stages(apply);
    }
    else
    {
        LayoutStage apply(y, scratch, out);
        stages(apply);
    }
}

// Commit of an accepted step whose yNew holds y's layout and is the stepper's own scratch
// buffer, as dyNew is: the buffers trade their storage instead of copying it, so that y and dy
// take the new values and yNew and dyNew are left with the old ones, to be overwritten.
inline void CommitBySwap(IntegrableABC& system, double& time, double dt, State& yNew, StateDerivative& dyNew,
                         State& y, StateDerivative& dy)
{
    Plain(y).swap(Plain(yNew));
    static_cast<Eigen::VectorXd&>(dy).swap(dyNew);
    time += dt;
    system.updateState(time, y);
    system.updateStateDerivative(time, dy);
}

} // namespace Details
} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
