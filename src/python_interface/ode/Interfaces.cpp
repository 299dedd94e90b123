#include "math/integration/Observer.hpp"
#include "math/integration/StepperException.hpp"
#include "math/integration/StepperType.hpp"
#include "python_interface/ode/Bindings.hpp"

#include <pybind11/pybind11.h>

#include <memory>

namespace Tarn::PythonInterface::Math::Integration::ODE {

namespace py = pybind11;

void exportInterfaces(py::module_& module)
{
    namespace TMIO = Tarn::Math::Integration::ODE;
    using TMIO::Steppers::StepperABC;

    // No constructors: systems and observers come from other extension modules, whose classes
    // derive from these with the same holder kinds.
    py::class_<TMIO::IntegrableABC, std::shared_ptr<TMIO::IntegrableABC>>(module, "IntegrableABC");
    py::class_<TMIO::Steppers::ObserverABC>(module, "ObserverABC");

    // Interpreter-wide, so that the exception thrown in any module built on the core arrives
    // as this class.
    py::register_exception<TMIO::Steppers::StepperException>(module, "StepperException", PyExc_Exception);

    py::class_<StepperABC, std::shared_ptr<StepperABC>>(module, "StepperABC")
        .def("setIntegrable", ByReference(&StepperABC::setIntegrable), py::keep_alive<1, 2>())
        .def("setup", ByReference(&StepperABC::setup))
        .def("advance", ByReference(&StepperABC::advance))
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
