/*
 * Exposes the HHT stepper and the three enumerations its settings take. The enumerations are
 * registered before the stepper so that the setters' signatures can name them.
 */
#include "math/integration/steppers/HHT.hpp"
#include "python_interface/ode/Bindings.hpp"

#include <pybind11/pybind11.h>

namespace Tarn::PythonInterface::Math::Integration::ODE {

namespace py = pybind11;

void exportHHT(py::module_& module)
{
    namespace Steppers = Tarn::Math::Integration::ODE::Steppers;
    using Steppers::HHT;

    // POSITION first, so that the member listing begins with it.
    py::enum_<Steppers::HHT_MODE>(module, "HHT_MODE")
        .value("POSITION", Steppers::POSITION)
        .value("ACCELERATION", Steppers::ACCELERATION);
    // The three solver kinds accepted by setSolverType below.
    py::enum_<Steppers::SolverType>(module, "SolverType")
        .value("DENSE", Steppers::DENSE)
        .value("SPARSE", Steppers::SPARSE)
        .value("SCALED_SPARSE", Steppers::SCALED_SPARSE);
    // The three prediction modes accepted by setPredictionMode below.
    py::enum_<Steppers::HHTPredictionMode>(module, "HHTPredictionMode")
        .value("CONSTANT_ACCELERATION", Steppers::CONSTANT_ACCELERATION)
        .value("CONSTANT_POSITION", Steppers::CONSTANT_POSITION)
        .value("CONSTANT_DISPLACEMENT", Steppers::CONSTANT_DISPLACEMENT);

    // These setters are bound through ByReference rather than Claiming, unlike setup and advance.
    // A call does not take the stepper's Claim, so it is not refused while a run holds the
    // stepper. It changes only a setting that a step reads afresh.
    DefineStepper<HHT>(module, "HHT")
        .def("setMode", ByReference(&HHT::setMode))
        .def("setAlpha", ByReference(&HHT::setAlpha))
        .def("setIncrementTolerances", ByReference(&HHT::setIncrementTolerances))
        .def("setResidualTolerance", ByReference(&HHT::setResidualTolerance))
        .def("setLoadsTolerance", ByReference(&HHT::setLoadsTolerance))
        .def("setMaxIterations", ByReference(&HHT::setMaxIterations))
        .def("setMaxNIterationsBeforeStepIncrease", ByReference(&HHT::setMaxNIterationsBeforeStepIncrease))
        .def("setNSuccessfulStepsBeforeStepIncrease", ByReference(&HHT::setNSuccessfulStepsBeforeStepIncrease))
        .def("setErrorThresholdBeforeStepIncrease", ByReference(&HHT::setErrorThresholdBeforeStepIncrease))
        .def("setNIterationsThresholdBeforeStepDecrease",
             ByReference(&HHT::setNIterationsThresholdBeforeStepDecrease))
        .def("setPredictionMode", ByReference(&HHT::setPredictionMode))
        .def("setSolverType", ByReference(&HHT::setSolverType))
        .def("setNbThreads", ByReference(&HHT::setNbThreads));
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
