/*
 * Declares the exception raised for unimplemented second-order operations and the abstract system
 * that an integrator drives. A first-order system must give its state size and its state
 * derivative; every other member has a default. Second-order systems also give position, velocity
 * and acceleration sizes, force components and tangent matrices, and the defaults of those throw
 * IntegrableException. The set-up, provide and update members pass state between the system and
 * the writable Vector or read-only ConstVector arguments at a time t.
 */
#pragma once

#include "math/integration/StateIndexer.hpp"
#include "math/integration/Views.hpp"
#include "tools/Exceptions.hpp"

#include <cstddef>
#include <string>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

// Raised by the second-order operations that a system does not implement.
class IntegrableException : public Tools::Exceptions::TarnException
{
public:
    // Explicit, so a string never converts silently into this exception.
    explicit IntegrableException(std::string message);
    ~IntegrableException() override;
};

// The system to integrate, implemented by other extension modules: the virtual table below is
// their contract with this one, so its order and signatures must not change.
class IntegrableABC
{
public:
    virtual ~IntegrableABC();

    // First-order systems.
    virtual std::size_t getNState() const = 0;
    // Defaults to getNState().
    virtual std::size_t getNStateDerivative() const;
    virtual void setupState(double t0, Vector y, Vector dy);
    // The offsets locate the system within the state and derivative vectors; the default ignores
    // them.
    virtual void setRotatorsStateIndices(StateIndexer& indexer, std::size_t stateOffset, std::size_t derivativeOffset);
    virtual void setRotatorsPosVelIndices(StateIndexer& indexer, std::size_t stateOffset, std::size_t derivativeOffset);
    virtual void provideState(double t, Vector y);
    virtual void provideStateDerivative(double t, Vector dy);
    virtual void updateState(double t, ConstVector const& y);
    virtual void updateStateDerivative(double t, ConstVector const& dy);
    // Must write into dy the derivative of y at t. This and getNState are the only members with no
    // default.
    virtual void computeStateDerivative(double t, ConstVector const& y, Vector dy) = 0;

    // Second-order systems.
    virtual std::size_t getNStatePos() const;
    // Defaults to getNStatePos(), as getNStateAcc does.
    virtual std::size_t getNStateVel() const;
    virtual std::size_t getNStateAcc() const;
    virtual void setupState(double t0, Vector position, Vector velocity, Vector acceleration);
    virtual void provideState(double t, Vector position, Vector velocity, Vector acceleration);
    virtual void providePosition(double t, Vector position, Vector velocity, Vector acceleration);
    virtual void updateState(double t, ConstVector const& position, ConstVector const& velocity,
                             ConstVector const& acceleration);
    // The default throws IntegrableException whatever the three flags are.
    virtual void computeDynamicEquationComponents(double t, ConstVector const& position, ConstVector const& velocity,
                                                  ConstVector const& acceleration, Vector fInt, Vector fExt,
                                                  Vector fDyn, Matrix dFDynDAcc, bool computeFInt,
                                                  bool computeFExt, bool computeFDyn);
    virtual void computeTangentMatrices(double t, ConstVector const& position, ConstVector const& velocity,
                                        ConstVector const& acceleration, ConstVector const& fInt,
                                        ConstVector const& fExt, ConstVector const& fDyn, double coefficient1,
                                        double coefficient2, double coefficient3, Matrix tangentPosition,
                                        Matrix tangentVelocity, bool flag1, bool flag2, bool flag3, bool flag4);
};

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
