#pragma once

// Systems and an observer for the integration tests, free of the binding layer: the C++ tests
// use them directly, the sibling module hands them to Python.

#include "math/integration/Integrable.hpp"
#include "math/integration/Observer.hpp"
#include "math/integration/StateIndexer.hpp"

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace TestSystems {

using Tarn::Geometry::RotatorTypeEnum;
using Tarn::Math::StateIndexer;
using Tarn::Math::Integration::ODE::ConstVector;
using Tarn::Math::Integration::ODE::IntegrableABC;
using Tarn::Math::Integration::ODE::Vector;

struct Rotation
{
    RotatorTypeEnum type;
    std::int64_t stateIndex;
    std::int64_t derivativeIndex;
};

// A first-order system with instruments: it counts the calls it receives, hands a state set
// from outside to provideState (the pull), remembers what it was told last, registers the
// rotations it is given and fails on request at the k-th right-hand side evaluation, by
// throwing or by writing a value that is not finite.
class FirstOrderSystem : public IntegrableABC
{
public:
    enum class Failure
    {
        THROW,
        NOT_FINITE,
    };

    // The counted calls: an array slot each, so that counting costs a timed run almost nothing.
    enum Call : std::size_t
    {
        SETUP_STATE,
        SET_ROTATORS_STATE_INDICES,
        PROVIDE_STATE,
        UPDATE_STATE,
        UPDATE_STATE_DERIVATIVE,
        COMPUTE_STATE_DERIVATIVE,
        N_CALLS,
    };

    using IntegrableABC::provideState;
    using IntegrableABC::setupState;
    using IntegrableABC::updateState;

    explicit FirstOrderSystem(Eigen::VectorXd y0, std::vector<Rotation> rotations = {}, std::ptrdiff_t nDerivative = -1) :
        y0_(std::move(y0)),
        rotations_(std::move(rotations)),
        nDerivative_(nDerivative < 0 ? y0_.size() : nDerivative)
    {
    }

    std::size_t getNState() const override { return static_cast<std::size_t>(y0_.size()); }
    std::size_t getNStateDerivative() const override { return static_cast<std::size_t>(nDerivative_); }

    void setupState(double t0, Vector y, Vector dy) override
    {
        ++calls_[SETUP_STATE];
        y = y0_;
        rhs(t0, y, dy);
    }

    void setRotatorsStateIndices(StateIndexer& indexer, std::size_t, std::size_t) override
    {
        ++calls_[SET_ROTATORS_STATE_INDICES];
        for (auto const& rotation : rotations_)
        {
            indexer.addRotator(rotation.type, rotation.stateIndex, rotation.derivativeIndex);
        }
    }

    void provideState(double, Vector y) override
    {
        ++calls_[PROVIDE_STATE];
        if (pulled_.size() == y.size())
        {
            y = pulled_;
        }
    }

    void updateState(double t, ConstVector const& y) override
    {
        ++calls_[UPDATE_STATE];
        lastTime_ = t;
        lastState_ = y;
    }

    void updateStateDerivative(double, ConstVector const& dy) override
    {
        ++calls_[UPDATE_STATE_DERIVATIVE];
        lastDerivative_ = dy;
    }

    void computeStateDerivative(double t, ConstVector const& y, Vector dy) override
    {
        std::size_t const call(++calls_[COMPUTE_STATE_DERIVATIVE]);
        if (call == failAt_ && failure_ == Failure::THROW)
        {
            throw std::runtime_error("injected failure at call " + std::to_string(call));
        }
        rhs(t, y, dy);
        if (call == failAt_ && failure_ == Failure::NOT_FINITE)
        {
            dy[0] = std::numeric_limits<double>::infinity();
        }
    }

    // dy is the view the system was given, forwarded as it is rather than copied.
    virtual void rhs(double t, ConstVector const& y, Vector& dy) = 0;

    // The state the system reports when pulled; empty: the stepper's own state is left alone.
    void setPulledState(Eigen::VectorXd state) { pulled_ = std::move(state); }
    void failAt(std::size_t call, Failure failure)
    {
        failAt_ = call;
        failure_ = failure;
    }
    // By the method's name; a name that is not counted has had no calls.
    std::size_t calls(std::string const& name) const
    {
        static char const* const names[N_CALLS] = {"setupState",  "setRotatorsStateIndices", "provideState",
                                                   "updateState", "updateStateDerivative",   "computeStateDerivative"};
        for (std::size_t k = 0; k < N_CALLS; ++k)
        {
            if (name == names[k])
            {
                return calls_[k];
            }
        }
        return 0;
    }
    double lastTime() const { return lastTime_; }
    Eigen::VectorXd const& lastState() const { return lastState_; }
    Eigen::VectorXd const& lastDerivative() const { return lastDerivative_; }
    Eigen::VectorXd const& initialState() const { return y0_; }

private:
    Eigen::VectorXd y0_;
    std::vector<Rotation> rotations_;
    Eigen::Index nDerivative_;
    Eigen::VectorXd pulled_;
    std::array<std::size_t, N_CALLS> calls_{};
    std::size_t failAt_{0};
    Failure failure_{Failure::THROW};
    double lastTime_{std::numeric_limits<double>::quiet_NaN()};
    Eigen::VectorXd lastState_;
    Eigen::VectorXd lastDerivative_;
};

// y' = lambda y: y0 exp(lambda t).
class Exponential : public FirstOrderSystem
{
public:
    Exponential(double lambda, Eigen::VectorXd y0) :
        FirstOrderSystem(std::move(y0)),
        lambda_(lambda)
    {
    }
    void rhs(double, ConstVector const& y, Vector& dy) override { dy = lambda_ * y; }
    Eigen::VectorXd exact(double t) const { return initialState() * std::exp(lambda_ * t); }

private:
    double lambda_;
};

// y' = -y + sin 3t from y(0) = y0: (y0 + 0.3) exp(-t) + (sin 3t - 3 cos 3t) / 10.
class ForcedDecay : public FirstOrderSystem
{
public:
    explicit ForcedDecay(double y0) :
        FirstOrderSystem(Eigen::VectorXd::Constant(1, y0))
    {
    }
    void rhs(double t, ConstVector const& y, Vector& dy) override { dy[0] = -y[0] + std::sin(3.0 * t); }
    Eigen::VectorXd exact(double t) const
    {
        return Eigen::VectorXd::Constant(
            1, (initialState()[0] + 0.3) * std::exp(-t) + (std::sin(3.0 * t) - 3.0 * std::cos(3.0 * t)) / 10.0);
    }
};

// x'' = -omega² x as (x, v): x0 cos(omega t) + v0 / omega sin(omega t).
class Oscillator : public FirstOrderSystem
{
public:
    Oscillator(double omega, double x0, double v0) :
        FirstOrderSystem(Eigen::Vector2d(x0, v0)),
        omega_(omega)
    {
    }
    void rhs(double, ConstVector const& y, Vector& dy) override
    {
        dy[0] = y[1];
        dy[1] = -omega_ * omega_ * y[0];
    }
    Eigen::VectorXd exact(double t) const
    {
        double const x0(initialState()[0]);
        double const v0(initialState()[1]);
        double const c(std::cos(omega_ * t));
        double const s(std::sin(omega_ * t));
        return Eigen::Vector2d(x0 * c + v0 / omega_ * s, -x0 * omega_ * s + v0 * c);
    }

private:
    double omega_;
};

// The Lorenz right-hand side, shared by the instrumented system below and the lean one timed
// against it, so that both integrate the same formula.
template <typename Y, typename DY>
void lorenzRhs(double sigma, double rho, double beta, Y const& y, DY& dy)
{
    dy[0] = sigma * (y[1] - y[0]);
    dy[1] = y[0] * (rho - y[2]) - y[1];
    dy[2] = y[0] * y[1] - beta * y[2];
}

class Lorenz : public FirstOrderSystem
{
public:
    Lorenz(double sigma, double rho, double beta, Eigen::Vector3d y0) :
        FirstOrderSystem(y0),
        sigma_(sigma),
        rho_(rho),
        beta_(beta)
    {
    }
    void rhs(double, ConstVector const& y, Vector& dy) override { lorenzRhs(sigma_, rho_, beta_, y, dy); }

private:
    double sigma_;
    double rho_;
    double beta_;
};

// A constant derivative over any layout: plain components grow linearly, a quaternion turns
// at a constant angular velocity (applied on the left), a rotation vector adds the rate.
class ConstantRate : public FirstOrderSystem
{
public:
    ConstantRate(Eigen::VectorXd y0, Eigen::VectorXd rate, std::vector<Rotation> rotations = {}) :
        FirstOrderSystem(std::move(y0), std::move(rotations), rate.size()),
        rate_(std::move(rate))
    {
    }
    void rhs(double, ConstVector const&, Vector& dy) override { dy = rate_; }

private:
    Eigen::VectorXd rate_;
};

// A torque-free rigid body: its attitude as a quaternion (state 0 to 3, turned on the left by
// the angular velocity in the fixed frame, derivative 0 to 2) and its angular velocity in the
// body frame (state 4 to 6, derivative 3 to 5) under Euler's equations, I w' = (I w) x w.
// Its kinetic energy is conserved.
class TorqueFreeBody : public FirstOrderSystem
{
public:
    TorqueFreeBody(Eigen::Vector3d inertia, Eigen::Vector4d q0, Eigen::Vector3d w0) :
        FirstOrderSystem((Eigen::VectorXd(7) << q0, w0).finished(), {{RotatorTypeEnum::QUATERNION, 0, 0}}, 6),
        inertia_(std::move(inertia))
    {
    }
    void rhs(double, ConstVector const& y, Vector& dy) override
    {
        Eigen::Quaterniond const q(y[0], y[1], y[2], y[3]);
        Eigen::Vector3d const w(y.segment<3>(4));
        dy.head<3>() = q.normalized() * w;
        dy.segment<3>(3) = inertia_.cwiseProduct(w).cross(w).cwiseQuotient(inertia_);
    }
    double energy(Eigen::VectorXd const& y) const
    {
        Eigen::Vector3d const w(y.segment<3>(4));
        return 0.5 * w.dot(inertia_.cwiseProduct(w));
    }

private:
    Eigen::Vector3d inertia_;
};

// A right-hand side given as a function, for systems written in the test itself.
class Callable : public FirstOrderSystem
{
public:
    using Function = std::function<Eigen::VectorXd(double, Eigen::VectorXd const&)>;

    Callable(Eigen::VectorXd y0, Function f, std::vector<Rotation> rotations = {}, std::ptrdiff_t nDerivative = -1) :
        FirstOrderSystem(std::move(y0), std::move(rotations), nDerivative),
        f_(std::move(f))
    {
    }
    void rhs(double t, ConstVector const& y, Vector& dy) override
    {
        Eigen::VectorXd const value(f_(t, y));
        if (value.size() != dy.size())
        {
            throw std::invalid_argument("the right-hand side returned " + std::to_string(value.size()) +
                                        " values, the system has " + std::to_string(dy.size()) + " derivatives");
        }
        dy = value;
    }

private:
    Function f_;
};

// Only what a first-order system must implement: y' = -y from y = 1.
class Minimal : public IntegrableABC
{
public:
    using IntegrableABC::setupState;

    std::size_t getNState() const override { return 1; }
    void setupState(double, Vector y, Vector dy) override
    {
        y[0] = 1.0;
        dy[0] = -1.0;
    }
    void computeStateDerivative(double, ConstVector const& y, Vector dy) override { dy[0] = -y[0]; }
};

// A second-order system for the bases: its sizes, and initial values it may leave unwritten.
class SecondOrder : public IntegrableABC
{
public:
    using IntegrableABC::provideState;
    using IntegrableABC::setupState;
    using IntegrableABC::updateState;

    SecondOrder(std::size_t nPos, bool writeInitialState, std::vector<Rotation> rotations = {}) :
        nPos_(nPos),
        writeInitialState_(writeInitialState),
        rotations_(std::move(rotations))
    {
    }
    std::size_t getNState() const override { return nPos_; }
    std::size_t getNStatePos() const override { return nPos_; }
    void setupState(double, Vector position, Vector velocity, Vector acceleration) override
    {
        if (writeInitialState_)
        {
            position.setLinSpaced(1.0, static_cast<double>(position.size()));
            velocity.setConstant(2.0);
            acceleration.setConstant(3.0);
        }
    }
    void setRotatorsPosVelIndices(StateIndexer& indexer, std::size_t, std::size_t) override
    {
        for (auto const& rotation : rotations_)
        {
            indexer.addRotator(rotation.type, rotation.stateIndex, rotation.derivativeIndex);
        }
    }
    void computeStateDerivative(double, ConstVector const&, Vector dy) override { dy.setZero(); }

private:
    std::size_t nPos_;
    bool writeInitialState_;
    std::vector<Rotation> rotations_;
};

// Keeps every observed state; what the driver records stays in the base's members.
class RecordingObserver : public Tarn::Math::Integration::ODE::Steppers::ObserverABC
{
public:
    struct Record
    {
        double t;
        Eigen::VectorXd values;
    };

    void observeState(double t, ConstVector const& y) override { states.push_back({t, y}); }
    void observeStateDerivative(double t, ConstVector const& dy) override { derivatives.push_back({t, dy}); }
    void observePosVel(double t, ConstVector const& position, ConstVector const& velocity) override
    {
        positions.push_back({t, position});
        velocities.push_back({t, velocity});
    }
    void observeAcc(double t, ConstVector const& acceleration) override { accelerations.push_back({t, acceleration}); }

    std::vector<Record> states;
    std::vector<Record> derivatives;
    std::vector<Record> positions;
    std::vector<Record> velocities;
    std::vector<Record> accelerations;
};

} // namespace TestSystems
