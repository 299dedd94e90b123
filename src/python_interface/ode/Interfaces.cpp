#include "math/integration/Interruption.hpp"
#include "math/integration/Observer.hpp"
#include "math/integration/StepperException.hpp"
#include "math/integration/StepperType.hpp"
#include "python_interface/ode/Bindings.hpp"

#include <pybind11/pybind11.h>

#include <memory>

namespace Tarn::PythonInterface::Math::Integration::ODE {

namespace py = pybind11;

namespace {

namespace TMIO = Tarn::Math::Integration::ODE;
using TMIO::Steppers::StepperABC;

// A Python error that is not an Exception (KeyboardInterrupt, SystemExit, GeneratorExit) asks
// the program to stop: a run must not record it as its failure and return as if nothing
// happened.
bool IsPythonInterruption_(std::exception const& error)
{
    auto const* const python(dynamic_cast<py::error_already_set const*>(&error));
    if (python == nullptr)
    {
        return false;
    }
    py::gil_scoped_acquire const gil;
    return !python->matches(PyExc_Exception);
}

// Replaces the system under the stepper's Claim, installing the new system's holder before the
// old one is let go, so that giving a stepper its own system again is safe. The old holder is let
// go once the Claim has ended: dropping the last reference to a system can run Python code,
// which may call this stepper. A refused call keeps nothing.
void SetIntegrable_(Constructed<StepperABC> self, Constructed<TMIO::IntegrableABC> system)
{
    std::shared_ptr<void const> holder(HoldPythonObject(system.source()));
    {
        StepperABC::Claim const claim(self.get());
        self.get().setIntegrable(system.get());
        holder = self.get().exchangeIntegrableHolder(std::move(holder));
    }
}

} // namespace

void exportInterfaces(py::module_& module)
{
    // No constructors: systems and observers come from other extension modules, whose classes
    // derive from these with the same holder kinds.
    py::class_<TMIO::IntegrableABC, std::shared_ptr<TMIO::IntegrableABC>>(module, "IntegrableABC");
    py::class_<TMIO::Steppers::ObserverABC>(module, "ObserverABC");

    // Interpreter-wide, so that the exception thrown in any module built on the core arrives
    // as this class.
    py::register_exception<TMIO::Steppers::StepperException>(module, "StepperException", PyExc_Exception);

    TMIO::SetInterruptionTest(&IsPythonInterruption_);

    // Setting up, stepping and replacing the system claim the stepper: they resize its buffers,
    // move its time or swap its system, which a run in progress reads and writes through. The
    // other entries change settings that a step reads afresh and touch no buffer.
    py::class_<StepperABC, std::shared_ptr<StepperABC>>(module, "StepperABC")
        .def("setIntegrable", &SetIntegrable_)
        .def("setup", Claiming(&StepperABC::setup))
        .def("advance", Claiming(&StepperABC::advance))
        .def("getTime", ByReference(&StepperABC::getTime))
        .def("setAdaptiveStepParameters", ByReference(&StepperABC::setAdaptiveStepParameters));

    using TMIO::Steppers::StepperType;
    py::enum_<StepperType>(module, "StepperType")
        .value("EULER", StepperType::EULER)
        .value("RK2", StepperType::RK2)
        .value("RK4", StepperType::RK4)
        .value("HPCG", StepperType::HPCG)
        .value("ERK_DOPRI5", StepperType::ERK_DOPRI5)
        .value("HHT", StepperType::HHT);
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
