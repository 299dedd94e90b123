/*
 * Gives the default bodies of the optional virtuals of IntegrableABC, so that a system overrides
 * only what its order needs. The first-order hooks do nothing by default, and the derivative size
 * defaults to the state size. The velocity and acceleration sizes default to the position size,
 * and the position size throws IntegrableException. Providing a second-order state, computing the
 * dynamic-equation components and computing the tangent matrices also throw, each with a message
 * that names the operation.
 */
#include "math/integration/Integrable.hpp"

#include <utility>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

namespace {

// Marked noreturn, so the size getters below can end in this call without a return statement.
[[noreturn]] void NotImplemented_(char const* name)
{
    throw IntegrableException(std::string("Second order system function not implemented: ") + name);
}

} // namespace

IntegrableException::IntegrableException(std::string message) :
    Tools::Exceptions::TarnException(std::move(message))
{
}

// Out of line, so that the type's identity lives in the core library for every module.
IntegrableException::~IntegrableException() = default;

IntegrableABC::~IntegrableABC() = default;

// A system whose derivative vector has the same length as its state needs no override.
std::size_t IntegrableABC::getNStateDerivative() const
{
    return getNState();
}

void IntegrableABC::setupState(double, Vector, Vector) {}

void IntegrableABC::setRotatorsStateIndices(StateIndexer&, std::size_t, std::size_t) {}

void IntegrableABC::setRotatorsPosVelIndices(StateIndexer&, std::size_t, std::size_t) {}

void IntegrableABC::provideState(double, Vector) {}

void IntegrableABC::provideStateDerivative(double, Vector) {}

void IntegrableABC::updateState(double, ConstVector const&) {}

void IntegrableABC::updateStateDerivative(double, ConstVector const&) {}

std::size_t IntegrableABC::getNStatePos() const
{
    // Throws unless overridden. getNStateVel and getNStateAcc reach this method through the
    // virtual table, so overriding it alone sets all three sizes.
    NotImplemented_("getNStateX");
}

std::size_t IntegrableABC::getNStateVel() const
{
    return getNStatePos();
}

std::size_t IntegrableABC::getNStateAcc() const
{
    return getNStatePos();
}

void IntegrableABC::setupState(double, Vector, Vector, Vector) {}

// Unlike the second-order set-up and update hooks, which do nothing by default, providing the
// state throws when it is not overridden.
void IntegrableABC::provideState(double, Vector, Vector, Vector)
{
    NotImplemented_("provideStatePos");
}

void IntegrableABC::providePosition(double, Vector, Vector, Vector) {}

void IntegrableABC::updateState(double, ConstVector const&, ConstVector const&, ConstVector const&) {}

void IntegrableABC::computeDynamicEquationComponents(double, ConstVector const&, ConstVector const&,
                                                     ConstVector const&, Vector, Vector, Vector, Matrix, bool, bool,
                                                     bool)
{
    NotImplemented_("computeDynamicEquationComponents");
}

void IntegrableABC::computeTangentMatrices(double, ConstVector const&, ConstVector const&, ConstVector const&,
                                           ConstVector const&, ConstVector const&, ConstVector const&, double, double,
                                           double, Matrix, Matrix, bool, bool, bool, bool)
{
    NotImplemented_("computeTangentMatrices");
}

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
