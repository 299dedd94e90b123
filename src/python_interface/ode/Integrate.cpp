/*
 * Exposes the Integrate overloads that take an existing stepper, which the core receives as a
 * shared pointer. The shorter overload sets the pull flag to false.
 */
#include "math/integration/Integrate.hpp"
#include "python_interface/ode/Bindings.hpp"

#include <pybind11/pybind11.h>

#include <memory>

namespace Tarn::PythonInterface::Math::Integration::ODE {

namespace py = pybind11;

namespace {

namespace TMIO = Tarn::Math::Integration::ODE;
using TMIO::Steppers::ObserverABC;
using TMIO::Steppers::StepperABC;

// A shared holder accepts None as an empty pointer.
void IntegrateWithStepper_(std::shared_ptr<StepperABC> stepper, double t0, double tEnd, double dt,
                           Constructed<ObserverABC> observer, bool pull)
{
    // None arrives here as an empty pointer and is refused as a TypeError before the core sees it.
    if (!stepper)
    {
        throw py::type_error("Integrate: the stepper is None");
    }
    // The caller's share of the stepper moves into the core.
    TMIO::Integrate(std::move(stepper), t0, tEnd, dt, observer.get(), pull);
}

} // namespace

void exportIntegrateWithStepper(py::module_& module)
{
    module.def("Integrate", [](std::shared_ptr<StepperABC> stepper, double t0, double tEnd, double dt,
                               Constructed<ObserverABC> observer) {
        // Same as the six-argument form with pull set to false.
        IntegrateWithStepper_(std::move(stepper), t0, tEnd, dt, observer, false);
    });
    module.def("Integrate", &IntegrateWithStepper_);
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
