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

// A share in a Python object for the core to hold, such as a stepper's hold on its system: the
// core lets it go from whichever thread drops the last share, so the reference is dropped
// under the interpreter lock. Taken under the lock.
inline std::shared_ptr<void const> HoldPythonObject(pybind11::handle object)
{
    object.inc_ref();
    // Should the share's own allocation fail, the deleter still runs and drops the reference.
    return std::shared_ptr<void const>(object.ptr(), [](void const* held) {
        auto* const python(static_cast<PyObject*>(const_cast<void*>(held)));
        // The interpreter tearing down its modules frees steppers on the thread that holds the
        // lock, where it already counts as no longer initialised: their systems go with them.
        PyThreadState* const running(pybind11::detail::get_thread_state_unchecked());
        if (running != nullptr && running == PyGILState_GetThisThreadState())
        {
            Py_DECREF(python);
            return;
        }
        // Past the interpreter's end there is nothing left to drop the reference in.
        if (Py_IsInitialized() == 0)
        {
            return;
        }
        pybind11::gil_scoped_acquire const gil;
        Py_DECREF(python);
    });
}

// A stepper class: shared holder, Python base StepperABC, __init__() then
// __init__(IntegrableABC). The stepper holds a plain reference to its system and, as the
// system's holder, the system's Python object, until the system is replaced.
template <typename T>
pybind11::class_<T, Tarn::Math::Integration::ODE::Steppers::StepperABC, std::shared_ptr<T>>
DefineStepper(pybind11::module_& module, char const* name)
{
    using Tarn::Math::Integration::ODE::IntegrableABC;
    using Tarn::Math::Integration::ODE::Steppers::StepperABC;
    pybind11::class_<T, StepperABC, std::shared_ptr<T>> stepper(module, name);
    stepper.def(pybind11::init([]() { return std::make_shared<T>(); }));
    stepper.def(pybind11::init([](Constructed<IntegrableABC> system) {
        auto made(std::make_shared<T>(system.get()));
        made->exchangeIntegrableHolder(HoldPythonObject(system.source()));
        return made;
    }));
    return stepper;
}

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
