#pragma once

#include "math/integration/Integrable.hpp"
#include "math/integration/StepperABC.hpp"
#include "python_interface/ByReference.hpp"

#include <pybind11/pybind11.h>

#include <memory>

// Registration units of the ODEIntegration submodule, called in the submodule's order by its
// exportModule.
namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Integration {
namespace ODE {

// IntegrableABC, ObserverABC, StepperException, StepperABC and StepperType.
void exportInterfaces(pybind11::module_& module);
void exportEuler(pybind11::module_& module);
// RK2, RK4, HPCG and Dopri5.
void exportExplicitSteppers(pybind11::module_& module);
// HHT_MODE, SolverType, HHTPredictionMode, then HHT.
void exportHHT(pybind11::module_& module);
void exportGetStepper(pybind11::module_& module);
// The overloads of Integrate taking a stepper type, then those taking a stepper.
void exportIntegrateByType(pybind11::module_& module);
void exportIntegrateWithStepper(pybind11::module_& module);
// StepperScheme and ODEIntegrationParameters.
void exportParameters(pybind11::module_& module);

// A stepper's method bound as ByReference does, called under the stepper's Claim: refused with
// StepperException while a run or another such call holds the stepper.
template <typename R, typename... A>
auto Claiming(R (Tarn::Math::Integration::ODE::Steppers::StepperABC::*method)(A...))
{
    using Tarn::Math::Integration::ODE::Steppers::StepperABC;
    return [call = ByReference(method)](Constructed<StepperABC> self,
                                        PythonInterface::Details::Argument_<A>... args) -> R {
        StepperABC::Claim const claim(self.get());
        return call(self, std::move(args)...);
    };
}

// A stepper class: shared holder, Python base StepperABC, __init__() then
// __init__(IntegrableABC). The stepper holds a plain reference to its system, so the stepper's
// Python object keeps the system's alive.
template <typename T>
pybind11::class_<T, Tarn::Math::Integration::ODE::Steppers::StepperABC, std::shared_ptr<T>>
DefineStepper(pybind11::module_& module, char const* name)
{
    using Tarn::Math::Integration::ODE::IntegrableABC;
    using Tarn::Math::Integration::ODE::Steppers::StepperABC;
    pybind11::class_<T, StepperABC, std::shared_ptr<T>> stepper(module, name);
    stepper.def(pybind11::init([]() { return std::make_shared<T>(); }));
    stepper.def(pybind11::init([](Constructed<IntegrableABC> system) { return std::make_shared<T>(system.get()); }),
                pybind11::keep_alive<1, 2>());
    return stepper;
}

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
