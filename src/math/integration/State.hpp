#pragma once

#include "math/integration/StateIndexer.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Math {

// Derivative-side components of a state: plain component-wise arithmetic only. A quaternion
// segment of the state has three components here, every other segment as many as in the state.
class StateDerivative : public Eigen::VectorXd
{
public:
    StateDerivative() = default;
    explicit StateDerivative(Eigen::Index size);
    template <typename OtherDerived>
    StateDerivative(Eigen::MatrixBase<OtherDerived> const& other) :
        Eigen::VectorXd(other)
    {
    }
    template <typename OtherDerived>
    StateDerivative& operator=(Eigen::MatrixBase<OtherDerived> const& other)
    {
        Eigen::VectorXd::operator=(other);
        return *this;
    }

    // Over the size of the left operand.
    StateDerivative operator+(StateDerivative const& other) const;
    StateDerivative operator-(StateDerivative const& other) const;
};

StateDerivative operator*(StateDerivative const& d, double const& a);

// A state vector whose rotation segments, as its indexer describes them, combine as rotations.
// Every operation takes the layout of its left operand, rebuilding that operand's segments
// first when they are out of date; the right operand's indexer is never read.
class State : public Eigen::VectorXd
{
public:
    State() = default;
    // nState zeros with a default indexer of that size: no rotations registered.
    explicit State(Eigen::Index nState);
    State(Eigen::VectorXd const& values, StateIndexer const& indexer);
    template <typename OtherDerived>
    State(Eigen::MatrixBase<OtherDerived> const& other) :
        Eigen::VectorXd(other)
    {
    }
    // Takes the values; the indexer stays as it is.
    template <typename OtherDerived>
    State& operator=(Eigen::MatrixBase<OtherDerived> const& other)
    {
        Eigen::VectorXd::operator=(other);
        return *this;
    }

    // Plain segments add or subtract; rotation segments compose: s · t and s · t⁻¹.
    State operator+(State const& other) const;
    State operator-(State const& other) const;
    // Plain segments negated, rotations inverted.
    State operator-() const;

    StateIndexer indexer;
};

// Applies a derivative: a quaternion segment q becomes D(v) · q with v its three derivative
// components (the increment on the left, not normalised); every other segment adds.
State operator+(State const& s, StateDerivative const& d);
// The same with −v: D(−v) · q; every other segment subtracts.
State operator-(State const& s, StateDerivative const& d);
// Scales every component, and the angle of every quaternion; a factor within 1e-8 of 1
// returns the state unchanged.
State operator*(State const& s, double const& a);

namespace Details {

// D(v): (cos(θ/2), sin(θ/2) v/θ) for |v|² > 1e-20, else the unnormalised (1, v/2).
Eigen::Vector4d RotationIncrement(double const& v0, double const& v1, double const& v2);

// out = D(v) · q, quaternions stored (w, x, y, z); q is read before out is written.
void QuaternionPlusRotVec(Eigen::Ref<const Eigen::VectorXd> const& q, Eigen::Ref<const Eigen::VectorXd> const& v,
                          Eigen::Ref<Eigen::VectorXd> out);

} // namespace Details

} // namespace Math
} // namespace Tarn
