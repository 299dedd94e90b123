/*
 * Exposes the stepper schemes as the StepperScheme enumeration and the integration parameters as
 * ODEIntegrationParameters. The parameters class has four constructors, each taking the scheme
 * plus successively more settings, and a getter for every setting. Each constructor unwraps the
 * scheme through Constructed and returns the parameters by value, carrying one of the four
 * docstrings defined here. The enumeration is registered first so that the constructors and
 * getStepperScheme can name it in their signatures.
 */
#include "math/integration/ODEIntegrationParameters.hpp"
#include "python_interface/ByReference.hpp"
#include "python_interface/ode/Bindings.hpp"

#include <pybind11/pybind11.h>

namespace Tarn::PythonInterface::Math::Integration::ODE {

namespace {

namespace py = pybind11;

// Kept as they were first written, indentation of the lists included.
char const* const parametersDoc1_ =
    "\n"
    "             Initialisation of the integration parameters given a stepper\n"
    "             scheme.\n"
    "             By default the integration uses:\n"
    "\n"
    "            - an adaptive step\n"
    "            - an absolute tolerance of 1.e-6\n"
    "            - a relative tolerance of 1.e-6\n"
    "            - a scale y error of 1.\n"
    "            - a scale dy error of 0.\n"
    "            - a maximum step size of 200.\n"
    "\n"
    "             :param stepper: a :py:class:`~_Math.ODEIntegration.StepperScheme`\n"
    "                 value.\n"
    "             ";

// Docstring for the two-argument constructor, which adds the adaptive-step switch.
char const* const parametersDoc2_ =
    "\n"
    "             Initialisation of the integration parameters given a stepper\n"
    "             scheme and whether to use an adaptive step.\n"
    "\n"
    "             :param stepper: a :py:class:`~_Math.ODEIntegration.StepperScheme`\n"
    "                 value.\n"
    "             :param bool useAdaptive: if True, the integration will use an\n"
    "                 adaptive step, or a fixed step otherwise.\n"
    "             ";

// Docstring for the four-argument constructor; the tolerances can be given only together with the
// switch.
char const* const parametersDoc3_ =
    "\n"
    "             Initialisation of the integration parameters given a stepper\n"
    "             scheme, whether to use an adaptive step and the tolerances.\n"
    "\n"
    "             :param stepper: a :py:class:`~_Math.ODEIntegration.StepperScheme`\n"
    "                 value.\n"
    "             :param bool useAdaptive: if True, the integration will use an\n"
    "                 adaptive step, or a fixed step otherwise.\n"
    "             :param float aTol: the absolute error tolerance when computing\n"
    "                 the error for step adaptation.\n"
    "             :param float rTol: the relative error tolerance when computing\n"
    "                 the error for step adaptation.\n"
    "             ";

// Docstring for the seven-argument constructor; the two blank lines after its summary are part of
// the text that Python shows.
char const* const parametersDoc4_ =
    "\n"
    "             Initialisation of the integration parameters given a stepper\n"
    "             scheme, whether to use an adaptive step and the tolerances.\n"
    "\n"
    "\n"
    "             :param stepper: a :py:class:`~_Math.ODEIntegration.StepperScheme`\n"
    "                 value.\n"
    "             :param bool useAdaptive: if True, the integration will use an\n"
    "                 adaptive step, or a fixed step otherwise.\n"
    "             :param float aTol: the absolute error tolerance when computing\n"
    "                 the error for step adaptation.\n"
    "             :param float rTol: the relative error tolerance when computing\n"
    "                 the error for step adaptation.\n"
    "             :param float scaleYError: the scale on the state vector error\n"
    "             :param float scaleDYError: the scale on the derivative vector error\n"
    "             :param float maxStepSize: the maximum allowed step size when\n"
    "                 adaptive stepping is used.\n"
    "             ";

} // namespace

// Fills the submodule with the scheme enumeration and then the parameters class, in that order, so
// that every signature below can name the enumeration.
void exportParameters(py::module_& module)
{
    using Tarn::Math::ODEIntegration::Steppers::StepperScheme;
    // Each TARN_SCHEME(X) expands to .value("X", StepperScheme::X), so the Python member names are
    // exactly the C++ enumerator names. A scheme left out of this list cannot be chosen from
    // Python.
    py::enum_<StepperScheme>(module, "StepperScheme")
#define TARN_SCHEME(name) .value(#name, StepperScheme::name)
        TARN_SCHEME(EULER) TARN_SCHEME(HEUN) TARN_SCHEME(RK2) TARN_SCHEME(RK_RALSTON_2) TARN_SCHEME(RK3)
        TARN_SCHEME(RK4) TARN_SCHEME(RK_RALSTON_4) TARN_SCHEME(RK3_8) TARN_SCHEME(GILL4) TARN_SCHEME(NYSTROM5)
        TARN_SCHEME(BUTCHER6) TARN_SCHEME(VERNER8) TARN_SCHEME(ERK_CASH_KARP54) TARN_SCHEME(ERK_DOPRI5)
        TARN_SCHEME(ERK_DOPRI78) TARN_SCHEME(ERK_DOPRI87) TARN_SCHEME(ERK_FEHLBERG34) TARN_SCHEME(ERK_FEHLBERG43)
        TARN_SCHEME(ERK_FEHLBERG45) TARN_SCHEME(ERK_FEHLBERG54) TARN_SCHEME(ERK_FEHLBERG56)
        TARN_SCHEME(ERK_FEHLBERG65) TARN_SCHEME(ERK_FEHLBERG78) TARN_SCHEME(ERK_FEHLBERG87)
        TARN_SCHEME(ERK_VERNER56) TARN_SCHEME(ERK_VERNER65) TARN_SCHEME(ERK_VERNER67) TARN_SCHEME(ERK_VERNER76)
        TARN_SCHEME(ERK_VERNER78) TARN_SCHEME(ERK_VERNER87) TARN_SCHEME(ERK_VERNER89) TARN_SCHEME(ERK_VERNER98)
        TARN_SCHEME(ADAMS_BASHFORTH_1) TARN_SCHEME(ADAMS_BASHFORTH_2) TARN_SCHEME(ADAMS_BASHFORTH_3)
        TARN_SCHEME(ADAMS_BASHFORTH_4) TARN_SCHEME(ADAMS_BASHFORTH_5) TARN_SCHEME(ADAMS_BASHFORTH_6)
        TARN_SCHEME(ADAMS_BASHFORTH_7) TARN_SCHEME(ADAMS_BASHFORTH_8) TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_1)
        TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_2) TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_3)
        TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_4) TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_5)
        TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_6) TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_7)
        TARN_SCHEME(ADAMS_BASHFORTH_MOULTON_8) TARN_SCHEME(HPCG) TARN_SCHEME(IMPLICIT_EULER)
        TARN_SCHEME(IMPLICIT_RK2) TARN_SCHEME(IMPLICIT_RK4) TARN_SCHEME(CRANK_NICOLSON)
        TARN_SCHEME(GENERALIZED_ALPHA) TARN_SCHEME(BULIRSCH_STOER);
#undef TARN_SCHEME

    using Parameters = Tarn::Math::ODEIntegration::ODEIntegrationParameters<double, double>;
    // The scheme is taken as Constructed, as every bound object the bindings take: an
    // enumerator made by __new__ alone holds no value to read.
    using Scheme = Constructed<StepperScheme const>;
    // The overloads differ only in arity (1, 2, 4 and 7 arguments) and have no argument names, so
    // the binding layer picks one by the count of positional arguments. A call with 3, 5 or 6
    // arguments, or with keywords, matches none and raises TypeError.
    py::class_<Parameters>(module, "ODEIntegrationParameters")
        .def(py::init([](Scheme scheme) { return Parameters(scheme.get()); }), parametersDoc1_)
        .def(py::init([](Scheme scheme, bool useAdaptive) { return Parameters(scheme.get(), useAdaptive); }),
             parametersDoc2_)
        .def(py::init([](Scheme scheme, bool useAdaptive, double aTol, double rTol) {
                 // The absolute tolerance comes before the relative one, as the docstring lists
                 // them.
                 return Parameters(scheme.get(), useAdaptive, aTol, rTol);
             }),
             parametersDoc3_)
        .def(py::init([](Scheme scheme, bool useAdaptive, double aTol, double rTol, double scaleYError,
                         double scaleDYError, double maxStepSize) {
                 // The arguments pass in the docstring's order: state error scale, derivative
                 // error scale, then maximum step size. Swapping the two scales in a call is not
                 // caught, since both are plain floats.
                 return Parameters(scheme.get(), useAdaptive, aTol, rTol, scaleYError, scaleDYError, maxStepSize);
             }),
             parametersDoc4_)
        .def("getStepperScheme", ByReference(&Parameters::getStepperScheme))
        .def("getUseAdaptive", ByReference(&Parameters::getUseAdaptive))
        .def("getATol", ByReference(&Parameters::getATol))
        .def("getRTol", ByReference(&Parameters::getRTol))
        .def("getScaleYError", ByReference(&Parameters::getScaleYError))
        .def("getScaleDYError", ByReference(&Parameters::getScaleDYError))
        .def("getMaxStepSize", ByReference(&Parameters::getMaxStepSize));
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
