// First-order systems and a recording observer, registered as another extension module
// would register its own: derived from _Math's IntegrableABC and ObserverABC, with the holder
// kinds of those bases.
#include "Systems.hpp"

#include "math/integration/SolverParameters.hpp"
#include "math/integration/StepperException.hpp"

#include <pybind11/eigen.h>
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace py = pybind11;

namespace {

using namespace TestSystems;
using Tarn::Math::Integration::ODE::Steppers::ObserverABC;

// Turns Python (type, state index, derivative index) tuples into Rotation records in the same
// order; an empty list yields no rotations.
std::vector<Rotation> Rotations_(std::vector<std::tuple<int, std::int64_t, std::int64_t>> const& rotations)
{
    std::vector<Rotation> result;
    for (auto const& [type, stateIndex, derivativeIndex] : rotations)
    {
        result.push_back({static_cast<RotatorTypeEnum>(type), stateIndex, derivativeIndex});
    }
    return result;
}

// Each record becomes a (t, values) tuple, appended in recording order, so Python sees the records
// as the observer stored them.
py::list Records_(std::vector<RecordingObserver::Record> const& records)
{
    py::list result;
    for (auto const& record : records)
    {
        result.append(py::make_tuple(record.t, record.values));
    }
    return result;
}

using Rotations_t = std::vector<std::tuple<int, std::int64_t, std::int64_t>>;

} // namespace

// Each base is registered before the classes naming it: pybind11 rejects a py::class_ whose base
// is unknown. IntegrableABC and ObserverABC come from _Math, which the module imports before
// calling this.
void registerOdeSystems(py::module_& m)
{
    py::class_<FirstOrderSystem, IntegrableABC, std::shared_ptr<FirstOrderSystem>>(m, "FirstOrderSystem")
        .def("calls", &FirstOrderSystem::calls)
        .def("set_pulled_state", &FirstOrderSystem::setPulledState)
        .def("fail_at",
             [](FirstOrderSystem& self, std::size_t call, std::string const& kind) {
                 // Any other kind raises std::invalid_argument before failAt is reached, so a
                 // misspelt kind leaves the system's failure settings untouched.
                 if (kind != "throw" && kind != "not_finite")
                 {
                     throw std::invalid_argument("failure kind: 'throw' or 'not_finite'");
                 }
                 // Only these two strings reach here; "throw" selects THROW and "not_finite"
                 // selects NOT_FINITE, with the call number passed unchanged.
                 self.failAt(call, kind == "throw" ? FirstOrderSystem::Failure::THROW
                                                   : FirstOrderSystem::Failure::NOT_FINITE);
             })
        .def("last_time", &FirstOrderSystem::lastTime)
        .def("last_state", &FirstOrderSystem::lastState)
        .def("last_derivative", &FirstOrderSystem::lastDerivative);

    // Each concrete system repeats the shared_ptr holder of FirstOrderSystem, so all of them
    // travel through the same holder kind.
    py::class_<Exponential, FirstOrderSystem, std::shared_ptr<Exponential>>(m, "Exponential")
        .def(py::init<double, Eigen::VectorXd>())
        .def("exact", &Exponential::exact);
    py::class_<ForcedDecay, FirstOrderSystem, std::shared_ptr<ForcedDecay>>(m, "ForcedDecay")
        .def(py::init<double>())
        .def("exact", &ForcedDecay::exact);
    py::class_<Oscillator, FirstOrderSystem, std::shared_ptr<Oscillator>>(m, "Oscillator")
        .def(py::init<double, double, double>())
        .def("exact", &Oscillator::exact);
    py::class_<Lorenz, FirstOrderSystem, std::shared_ptr<Lorenz>>(m, "Lorenz")
        .def(py::init<double, double, double, Eigen::Vector3d>());
    // energy is exposed so a test can check how well an integration preserves it.
    py::class_<TorqueFreeBody, FirstOrderSystem, std::shared_ptr<TorqueFreeBody>>(m, "TorqueFreeBody")
        .def(py::init<Eigen::Vector3d, Eigen::Vector4d, Eigen::Vector3d>())
        .def("energy", &TorqueFreeBody::energy);
    // Rotations as (type, state index, derivative index), the type being the representation's
    // number (0 quaternion, 5 rotation vector).
    py::class_<ConstantRate, FirstOrderSystem, std::shared_ptr<ConstantRate>>(m, "ConstantRate")
        .def(py::init([](Eigen::VectorXd y0, Eigen::VectorXd rate, Rotations_t const& rotations) {
                 // The rotations are converted first; with the default empty list the system
                 // declares no rotations.
                 return std::make_shared<ConstantRate>(std::move(y0), std::move(rate), Rotations_(rotations));
             }),
             py::arg("y0"), py::arg("rate"), py::arg("rotations") = Rotations_t{});
    // The callable runs with the interpreter lock held: the integration never releases it.
    py::class_<Callable, FirstOrderSystem, std::shared_ptr<Callable>>(m, "Callable")
        .def(py::init([](Eigen::VectorXd y0, Callable::Function f, Rotations_t const& rotations,
                         std::ptrdiff_t nDerivative) {
                 // n_derivative defaults to -1 and is passed to Callable unchanged.
                 return std::make_shared<Callable>(std::move(y0), std::move(f), Rotations_(rotations), nDerivative);
             }),
             py::arg("y0"), py::arg("f"), py::arg("rotations") = Rotations_t{}, py::arg("n_derivative") = -1);
    // Minimal derives from IntegrableABC directly, so it has none of FirstOrderSystem's counters
    // or failure hooks.
    py::class_<Minimal, IntegrableABC, std::shared_ptr<Minimal>>(m, "Minimal").def(py::init<>());

    // The observer keeps pybind11's default holder, unlike the systems. Its accessors after the
    // recording properties are ObserverABC's own, bound through the base's member pointers.
    py::class_<RecordingObserver, ObserverABC>(m, "RecordingObserver")
        .def(py::init<>())
        .def_property_readonly("states", [](RecordingObserver const& o) { return Records_(o.states); })
        .def_property_readonly("derivatives", [](RecordingObserver const& o) { return Records_(o.derivatives); })
        .def_property_readonly("positions", [](RecordingObserver const& o) { return Records_(o.positions); })
        .def_property_readonly("velocities", [](RecordingObserver const& o) { return Records_(o.velocities); })
        .def_property_readonly("accelerations", [](RecordingObserver const& o) { return Records_(o.accelerations); })
        .def("has_finished", &ObserverABC::hasFinished)
        .def("n_integration_steps", &ObserverABC::nIntegrationSteps)
        .def("has_raised_exception", &ObserverABC::hasRaisedException)
        .def("exception", &ObserverABC::getException)
        .def("steps", &ObserverABC::getSteps)
        .def("steps_size", &ObserverABC::getStepsSize)
        .def("n_iterations", &ObserverABC::getNIterations)
        .def("external_norm_load", &ObserverABC::getExternalNormLoad)
        .def("residual_norm", &ObserverABC::getResidualNorm)
        .def("last_state", &ObserverABC::getLastState)
        .def("last_state_derivative", &ObserverABC::getLastStateDerivative)
        .def("last_pos", &ObserverABC::getLastPos)
        .def("last_vel", &ObserverABC::getLastVel)
        .def("last_acc", &ObserverABC::getLastAcc)
        .def("is_last_state_first_order", &ObserverABC::isLastStateFirstOrder)
        .def("is_last_state_second_order", &ObserverABC::isLastStateSecondOrder);

    // A solver record filled in Python, as a module that receives one reads it.
    m.def("solver_parameters_text", [](Tarn::Math::Solvers::SolverParameters const& parameters) {
        // The text comes from the operator<< of SolverParameters, so a test sees how the C++ side
        // reads a record filled in Python.
        std::ostringstream stream;
        stream << parameters;
        return stream.str();
    });

    m.def("throw_stepper", [](std::string const& message) {
        // Thrown from this module so a test can check how a StepperException raised outside _Math
        // reaches Python.
        throw Tarn::Math::Integration::ODE::Steppers::StepperException(message);
    });
}
