/*
 * Exposes the solver type enum and the SolverParameters class to Python. Each typed Python setter
 * is a separate method bound to one overload of SolverParameters::set, chosen by the value type.
 * Setter_ builds these member pointers and passes each through ByReference before registration.
 * The constructor takes no arguments, and its text lists the parameter names, setters and default
 * values.
 */
#include "math/integration/SolverParameters.hpp"
#include "python_interface/ByReference.hpp"
#include "python_interface/Submodules.hpp"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>

namespace Tarn::PythonInterface::Math::Solvers {

namespace {

namespace py = pybind11;
using Tarn::Math::Solvers::SolverParameters;

// Kept as they were first written, names of setters that Python does not have included.
char const* const constructorDoc_ =
    "\n"
    "             Initialisation of the solver parameters with default values.\n"
    "\n"
    "             The default values can be modified using the setters.\n"
    "\n"
    "             Below is a list of the parameters name, setter method,\n"
    "             default value and explanation:\n"
    "\n"
    "             - maxIterations, setUnsigned, :math:`20`, the maximum number of iterations\n"
    "                  allowed before aborting.\n"
    "             - absoluteError, setDouble, :math:`1.e-4`, the absolute error between\n"
    "                  the objective and the solver result.\n"
    "             - verbose, setBool, False, whether to print information on the\n"
    "                  intermediate iterations.\n"
    "             - jacobianDelta, setDouble, :math:`1.e-4`, if a jacobian is calculated\n"
    "                  numerically, what is the delta used in the finite difference.\n"
    "             - computeJOnce, setBool, False, should the solver compute the\n"
    "                  jacobian only at the first iteration and use it for the others\n"
    "                  or not.\n"
    "\n"
    "             ";

char const* const setFloatDoc_ =
    "\n"
    "             Set a float parameter.\n"
    "\n"
    "             :param name: the name of the parameter to set.\n"
    "             :param float value: the value of the parameter.\n"
    "             ";

// setUnsigned and setInt both accept a Python int, but they land in different overloads of set,
// with uint32 and int32 values.
char const* const setUnsignedDoc_ =
    "\n"
    "             Set an unsigned parameter. This type does not exist in python\n"
    "             but there is a distinction in c++.\n"
    "\n"
    "             :param name: the name of the parameter to set.\n"
    "             :param int value: the value of the parameter.\n"
    "             ";

char const* const setIntDoc_ =
    "\n"
    "             Set an int parameter.\n"
    "\n"
    "             :param name: the name of the parameter to set.\n"
    "             :param int value: the value of the parameter.\n"
    "             ";

char const* const setBoolDoc_ =
    "\n"
    "             Set a bool parameter.\n"
    "\n"
    "             :param name: the name of the parameter to set.\n"
    "             :param bool value: the value of the parameter.\n"
    "             ";

char const* const setStringDoc_ =
    "\n"
    "             Set a string parameter.\n"
    "\n"
    "             :param name: the name of the parameter to set.\n"
    "             :param string value: the value of the parameter.\n"
    "             ";

// Setter_<T> picks set(name, T const&) by casting the member pointer to that exact signature. The
// bare name refers to the whole overload set and could not be passed on its own. For example, T =
// double yields the overload that setFloat exposes.
template <typename T>
auto Setter_()
{
    return ByReference(static_cast<void (SolverParameters::*)(std::string const&, T const&)>(&SolverParameters::set));
}

} // namespace

// The enum is registered before the class. SolverType has one value, NEWTON.
void exportModule(py::module_& module)
{
    // Each .def below passes a distinct Setter_ instantiation, so the five Python setter names map
    // one to one onto five overloads of set.
    py::enum_<Tarn::Math::Solvers::SolverType>(module, "SolverType")
        .value("NEWTON", Tarn::Math::Solvers::SolverType::NEWTON);

    // The value types are those of the maps: an int out of their range is refused with TypeError.
    py::class_<SolverParameters>(module, "SolverParameters")
        .def(py::init<>(), constructorDoc_)
        .def("setFloat", Setter_<double>(), setFloatDoc_)
        .def("setUnsigned", Setter_<std::uint32_t>(), setUnsignedDoc_)
        .def("setInt", Setter_<std::int32_t>(), setIntDoc_)
        .def("setBool", Setter_<bool>(), setBoolDoc_)
        .def("setString", Setter_<std::string>(), setStringDoc_);
}

} // namespace Tarn::PythonInterface::Math::Solvers
