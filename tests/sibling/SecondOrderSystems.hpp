#pragma once

// Second-order systems for the implicit stepper's tests, free of the binding layer: the C++
// tests use them directly, the sibling module hands them to Python.

#include "Systems.hpp"

#include "geometry/Quaternion.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/sx3Manipulation.hpp"
#include "math/integration/Integrable.hpp"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace TestSystems {

using Tarn::Math::Integration::ODE::Matrix;

// The components the sizes have in common: a system told sizes that differ from its own
// writes no component past either.
inline void CopyCommon(Vector out, Eigen::VectorXd const& in)
{
    Eigen::Index const n(std::min(out.size(), in.size()));
    out.head(n) = in.head(n);
}

// A second-order system with instruments: it counts the calls it receives, hands a state set
// from outside to provideState (the pull) and remembers the state it was told last. The
// dynamics come from forces() and tangents(), in the stepper's convention: residual =
// Fdyn + (1 + alpha) (Fint - Fext) - alpha (Fint - Fext at the step start); K and D are the
// derivatives of Fint - Fext with respect to the positions and velocities, M that of Fdyn
// with respect to the accelerations.
class SecondOrderSystem : public IntegrableABC
{
public:
    using IntegrableABC::provideState;
    using IntegrableABC::setupState;
    using IntegrableABC::updateState;

    // Without declaredCounts the system leaves the velocity and acceleration counts to the
    // interface's defaults (the position count).
    SecondOrderSystem(Eigen::VectorXd x0, Eigen::VectorXd v0, Eigen::VectorXd a0, std::vector<Rotation> rotations = {},
                      bool declaredCounts = true) :
        x0_(std::move(x0)),
        v0_(std::move(v0)),
        a0_(std::move(a0)),
        rotations_(std::move(rotations)),
        declaredCounts_(declaredCounts)
    {
    }

    std::size_t getNState() const override { return static_cast<std::size_t>(x0_.size()); }
    void computeStateDerivative(double, ConstVector const&, Vector dy) override { dy.setZero(); }

    std::size_t getNStatePos() const override { return static_cast<std::size_t>(x0_.size()); }
    std::size_t getNStateVel() const override
    {
        return declaredCounts_ ? static_cast<std::size_t>(v0_.size()) : IntegrableABC::getNStateVel();
    }
    std::size_t getNStateAcc() const override
    {
        return declaredCounts_ ? static_cast<std::size_t>(a0_.size()) : IntegrableABC::getNStateAcc();
    }

    void setupState(double, Vector position, Vector velocity, Vector acceleration) override
    {
        CopyCommon(position, x0_);
        CopyCommon(velocity, v0_);
        CopyCommon(acceleration, a0_);
    }

    void setRotatorsPosVelIndices(StateIndexer& indexer, std::size_t, std::size_t) override
    {
        for (auto const& rotation : rotations_)
        {
            indexer.addRotator(rotation.type, rotation.stateIndex, rotation.derivativeIndex);
        }
    }

    void provideState(double, Vector position, Vector velocity, Vector acceleration) override
    {
        ++calls_["provideState"];
        if (!pulledPosition_.size())
        {
            return;
        }
        CopyCommon(position, pulledPosition_);
        CopyCommon(velocity, pulledVelocity_);
        CopyCommon(acceleration, pulledAcceleration_);
    }

    void updateState(double t, ConstVector const& position, ConstVector const& velocity,
                     ConstVector const& acceleration) override
    {
        ++calls_["updateState"];
        lastTime_ = t;
        lastPosition_ = position;
        lastVelocity_ = velocity;
        lastAcceleration_ = acceleration;
    }

    void computeDynamicEquationComponents(double t, ConstVector const& position, ConstVector const& velocity,
                                          ConstVector const& acceleration, Vector fInt, Vector fExt, Vector fDyn,
                                          Matrix dFDynDAcc, bool, bool, bool) override
    {
        std::size_t const call(++calls_["computeDynamicEquationComponents"]);
        if (onForces_)
        {
            onForces_(call, t);
        }
        forces(t, position, velocity, acceleration, fInt, fExt, fDyn, dFDynDAcc);
    }

    void computeTangentMatrices(double t, ConstVector const& position, ConstVector const& velocity,
                                ConstVector const& acceleration, ConstVector const&, ConstVector const&,
                                ConstVector const&, double, double, double, Matrix tangentPosition,
                                Matrix tangentVelocity, bool, bool, bool, bool) override
    {
        ++calls_["computeTangentMatrices"];
        tangents(t, position, velocity, acceleration, tangentPosition, tangentVelocity);
    }

    virtual void forces(double t, ConstVector const& x, ConstVector const& v, ConstVector const& a, Vector fInt,
                        Vector fExt, Vector fDyn, Matrix M) = 0;
    virtual void tangents(double t, ConstVector const& x, ConstVector const& v, ConstVector const& a, Matrix K,
                          Matrix D) = 0;

    // Called with the call's count and time before every evaluation of the forces, so that a
    // test can act from inside a step (raise, or call back into the stepper).
    void onForces(std::function<void(std::size_t, double)> hook) { onForces_ = std::move(hook); }

    // The state the system reports when pulled; an empty position leaves the stepper's alone.
    void setPulledState(Eigen::VectorXd position, Eigen::VectorXd velocity, Eigen::VectorXd acceleration)
    {
        pulledPosition_ = std::move(position);
        pulledVelocity_ = std::move(velocity);
        pulledAcceleration_ = std::move(acceleration);
    }
    std::size_t calls(std::string const& name) const
    {
        auto const found(calls_.find(name));
        return found == calls_.end() ? 0 : found->second;
    }
    double lastTime() const { return lastTime_; }
    Eigen::VectorXd const& lastPosition() const { return lastPosition_; }
    Eigen::VectorXd const& lastVelocity() const { return lastVelocity_; }
    Eigen::VectorXd const& lastAcceleration() const { return lastAcceleration_; }

private:
    Eigen::VectorXd x0_;
    Eigen::VectorXd v0_;
    Eigen::VectorXd a0_;
    std::vector<Rotation> rotations_;
    bool declaredCounts_;
    Eigen::VectorXd pulledPosition_;
    Eigen::VectorXd pulledVelocity_;
    Eigen::VectorXd pulledAcceleration_;
    std::map<std::string, std::size_t> calls_;
    std::function<void(std::size_t, double)> onForces_;
    double lastTime_{std::numeric_limits<double>::quiet_NaN()};
    Eigen::VectorXd lastPosition_;
    Eigen::VectorXd lastVelocity_;
    Eigen::VectorXd lastAcceleration_;
};

// M a + C v + K x = F cos(Omega t). With a0 empty the initial acceleration is the one the
// equation gives (zero when M is singular).
class LinearSecondOrder : public SecondOrderSystem
{
public:
    LinearSecondOrder(Eigen::MatrixXd M, Eigen::MatrixXd C, Eigen::MatrixXd K, Eigen::VectorXd x0, Eigen::VectorXd v0,
                      Eigen::VectorXd F, double omega, Eigen::VectorXd a0 = Eigen::VectorXd()) :
        SecondOrderSystem(x0, v0, a0.size() ? a0 : ConsistentAcceleration_(M, C, K, x0, v0, F)),
        M_(std::move(M)),
        C_(std::move(C)),
        K_(std::move(K)),
        F_(std::move(F)),
        omega_(omega)
    {
        Eigen::Index const n(x0.size());
        if (M_.rows() != n || M_.cols() != n || C_.rows() != n || C_.cols() != n || K_.rows() != n ||
            K_.cols() != n || v0.size() != n || F_.size() != n || (a0.size() && a0.size() != n))
        {
            throw std::invalid_argument("LinearSecondOrder: M, C, K must be " + std::to_string(n) + " x " +
                                        std::to_string(n) + " and v0, F, a0 of size " + std::to_string(n));
        }
    }

    void forces(double t, ConstVector const& x, ConstVector const& v, ConstVector const& a, Vector fInt, Vector fExt,
                Vector fDyn, Matrix M) override
    {
        fInt = C_ * v + K_ * x;
        fExt = F_ * std::cos(omega_ * t);
        fDyn = M_ * a;
        M = M_;
    }
    void tangents(double, ConstVector const&, ConstVector const&, ConstVector const&, Matrix K, Matrix D) override
    {
        K = K_;
        D = C_;
    }

private:
    static Eigen::VectorXd ConsistentAcceleration_(Eigen::MatrixXd const& M, Eigen::MatrixXd const& C,
                                                   Eigen::MatrixXd const& K, Eigen::VectorXd const& x0,
                                                   Eigen::VectorXd const& v0, Eigen::VectorXd const& F)
    {
        if (M.rows() != x0.size() || M.cols() != x0.size() || C.rows() != x0.size() || K.rows() != x0.size() ||
            C.cols() != v0.size() || K.cols() != x0.size() || F.size() != x0.size())
        {
            return Eigen::VectorXd::Zero(x0.size());
        }
        Eigen::FullPivLU<Eigen::MatrixXd> const lu(M);
        if (!lu.isInvertible())
        {
            return Eigen::VectorXd::Zero(x0.size());
        }
        return lu.solve(F - C * v0 - K * x0);
    }

    Eigen::MatrixXd M_;
    Eigen::MatrixXd C_;
    Eigen::MatrixXd K_;
    Eigen::VectorXd F_;
    double omega_;
};

// Duffing's oscillator: m a + c v + k x + k3 x³ = F cos(Omega t).
class Duffing : public SecondOrderSystem
{
public:
    Duffing(double m, double c, double k, double k3, double F, double omega, double x0, double v0) :
        SecondOrderSystem(Eigen::VectorXd::Constant(1, x0), Eigen::VectorXd::Constant(1, v0),
                          Eigen::VectorXd::Constant(1, (F - c * v0 - k * x0 - k3 * x0 * x0 * x0) / m)),
        m_(m),
        c_(c),
        k_(k),
        k3_(k3),
        F_(F),
        omega_(omega)
    {
    }

    void forces(double t, ConstVector const& x, ConstVector const& v, ConstVector const& a, Vector fInt, Vector fExt,
                Vector fDyn, Matrix M) override
    {
        fInt[0] = c_ * v[0] + k_ * x[0] + k3_ * x[0] * x[0] * x[0];
        fExt[0] = F_ * std::cos(omega_ * t);
        fDyn[0] = m_ * a[0];
        M(0, 0) = m_;
    }
    void tangents(double, ConstVector const& x, ConstVector const&, ConstVector const&, Matrix K, Matrix D) override
    {
        K(0, 0) = k_ + 3.0 * k3_ * x[0] * x[0];
        D(0, 0) = c_;
    }

private:
    double m_;
    double c_;
    double k_;
    double k3_;
    double F_;
    double omega_;
};

// A free rigid body: its centre (three plain positions) and its attitude, a quaternion
// (w, x, y, z) or a rotation vector, after it; velocities are the centre's velocity and the
// angular velocity in the fixed frame. With J the principal inertia and R the attitude, the
// inertia in the fixed frame is I = R J R^T and the torque-free equation is
// I alpha + omega x I omega = 0, the gyroscopic term taken as internal force.
class RigidBody : public SecondOrderSystem
{
public:
    RigidBody(double mass, Eigen::Vector3d J, Eigen::Vector3d x0, Eigen::VectorXd attitude, Eigen::Vector3d v0,
              Eigen::Vector3d omega0, bool declaredCounts = true) :
        SecondOrderSystem(Position_(x0, attitude), Velocity_(v0, omega0), Eigen::VectorXd::Zero(6),
                          {{attitude.size() == 4 ? RotatorTypeEnum::QUATERNION : RotatorTypeEnum::ROTATION_VECTOR,
                            3, 3}},
                          declaredCounts),
        mass_(mass),
        J_(J),
        quaternion_(attitude.size() == 4)
    {
        if (attitude.size() != 4 && attitude.size() != 3)
        {
            throw std::invalid_argument("RigidBody: the attitude is a quaternion (4) or a rotation vector (3)");
        }
    }

    void forces(double, ConstVector const& x, ConstVector const& v, ConstVector const& a, Vector fInt, Vector fExt,
                Vector fDyn, Matrix M) override
    {
        Eigen::Matrix3d const I(inertia_(x));
        Eigen::Vector3d const omega(v.segment<3>(3));
        fInt.setZero();
        fInt.segment<3>(3) = omega.cross(I * omega);
        fExt.setZero();
        fDyn.head<3>() = mass_ * a.head<3>();
        fDyn.segment<3>(3) = I * a.segment<3>(3);
        M.setZero();
        M.topLeftCorner<3, 3>() = mass_ * Eigen::Matrix3d::Identity();
        M.bottomRightCorner<3, 3>() = I;
    }
    void tangents(double, ConstVector const& x, ConstVector const& v, ConstVector const&, Matrix K, Matrix D) override
    {
        using Tarn::Geometry::R3Toso3;
        Eigen::Matrix3d const I(inertia_(x));
        Eigen::Vector3d const omega(v.segment<3>(3));
        Eigen::Matrix3d const W(R3Toso3(omega));
        Eigen::Matrix3d const H(R3Toso3(Eigen::Vector3d(I * omega)));
        K.setZero();
        D.setZero();
        // A turn dtheta of the attitude changes I omega by (I W - H) dtheta.
        K.bottomRightCorner<3, 3>() = W * (I * W - H);
        D.bottomRightCorner<3, 3>() = W * I - H;
    }

private:
    static Eigen::VectorXd Position_(Eigen::Vector3d const& x0, Eigen::VectorXd const& attitude)
    {
        Eigen::VectorXd result(3 + attitude.size());
        result << x0, attitude;
        return result;
    }
    static Eigen::VectorXd Velocity_(Eigen::Vector3d const& v0, Eigen::Vector3d const& omega0)
    {
        Eigen::VectorXd result(6);
        result << v0, omega0;
        return result;
    }
    Eigen::Matrix3d inertia_(ConstVector const& x) const
    {
        Eigen::Matrix3d const R(quaternion_ ? Tarn::Geometry::Rotation::Quaternion(x[3], x[4], x[5], x[6]).getMatrix()
                                            : Tarn::Geometry::Rotation::RotationVector(x[3], x[4], x[5]).getMatrix());
        return R * J_.asDiagonal() * R.transpose();
    }

    double mass_;
    Eigen::Vector3d J_;
    bool quaternion_;
};

// A second-order system that gives its position count and nothing else of the second-order
// interface.
class PositionsOnly : public IntegrableABC
{
public:
    explicit PositionsOnly(std::size_t n) :
        n_(n)
    {
    }
    std::size_t getNState() const override { return n_; }
    void computeStateDerivative(double, ConstVector const&, Vector dy) override { dy.setZero(); }
    std::size_t getNStatePos() const override { return n_; }

private:
    std::size_t n_;
};

} // namespace TestSystems
