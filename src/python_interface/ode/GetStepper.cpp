/*
 * Exposes GetStepper, which builds a stepper of a given type with or without a system, and the
 * Integrate overloads that take a stepper type. Both unwrap their arguments through Constructed
 * before calling the core.
 */
#include "math/integration/GetStepper.hpp"
#include "math/integration/Integrate.hpp"
#include "python_interface/ode/Bindings.hpp"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>

namespace Tarn::PythonInterface::Math::Integration::ODE {

namespace py = pybind11;

namespace {

namespace TMIO = Tarn::Math::Integration::ODE;
using TMIO::IntegrableABC;
using TMIO::Steppers::ObserverABC;
using Type = Constructed<TMIO::Steppers::StepperType const>;

// Shared body of both overloads; pull is passed straight to the core Integrate.
void IntegrateByType_(Type type, Constructed<IntegrableABC> system, double t0, double tEnd, double dt,
                      Constructed<ObserverABC> observer, bool pull)
{
    TMIO::Integrate(type.get(), system.get(), t0, tEnd, dt, observer.get(), pull);
}

} // namespace

void exportGetStepper(py::module_& module)
{
    // The stepper keeps a plain reference to its system and holds the system's Python object
    // until the system is replaced. The binding layer hands out the stepper's concrete class.
    module.def(
        "GetStepper",
        [](Type type, std::optional<Constructed<IntegrableABC>> system) {
            // Without a system, the core is given a null pointer.
            auto stepper(TMIO::GetStepper(type.get(), system ? &system->get() : nullptr));
            if (system)
            {
                // Only a given system is held, so its Python object outlives the stepper's plain
                // reference to it.
                stepper->exchangeIntegrableHolder(HoldPythonObject(system->source()));
            }
            return stepper;
        },
        py::arg("stepperType"), py::arg("integrable") = py::none());
}

void exportIntegrateByType(py::module_& module)
{
    module.def("Integrate", [](Type type, Constructed<IntegrableABC> system, double t0, double tEnd, double dt,
                               Constructed<ObserverABC> observer) {
        // The five-argument overload passes pull as false.
        IntegrateByType_(type, system, t0, tEnd, dt, observer, false);
    });
    module.def("Integrate", &IntegrateByType_);
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
