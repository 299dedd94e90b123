/*
 * Builds the _Math extension module. The entry point first checks the running interpreter's
 * version against the one the module was compiled for, then sets up the binding layer's internals,
 * creates the module and fills it. Filling puts the logging bridge and the array utilities at the
 * top level, then creates each submodule and hands it to its filler. The __cleanup_logger capsule
 * is stored on the module, so destroying it releases the logger callbacks.
 */
#include "math/Interpolators.hpp"
#include "math/Movmax.hpp"
#include "math/SphericalCoordinates.hpp"
#include "python_interface/Logging.hpp"
#include "python_interface/Submodules.hpp"
#include "tools/Logging.hpp"
#include "tools/PythonVersion.hpp"

#include <pybind11/eigen.h>
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace {

// The submodule is attached to parent before filler runs, so everything the filler registers lands
// on an object already reachable as an attribute of _Math.
void addSubmodule_(py::module_& parent, char const* name, char const* doc,
                   void (*filler)(py::module_&))
{
    py::module_ sub(parent.def_submodule(name, doc));
    filler(sub);
}

void exportInterpolators_(py::module_& module)
{
    using namespace Tarn::Math::Interpolators;
    // The interpolation scheme enum exposes LINEAR only, while the extrapolation enum exposes four
    // choices.
    py::enum_<InterpScheme>(module, "InterpolationScheme")
        .value("LINEAR", LINEAR);
    py::enum_<ExtrapolationType>(module, "ExtrapolationType")
        .value("EXCEPTION", EXCEPTION)
        .value("BOUNDARY", BOUNDARY)
        .value("ZERO", ZERO)
        .value("EXTRAPOLATE", EXTRAPOLATE);
}

void pybind11_init__Math(py::module_& m)
{
    namespace PI = Tarn::PythonInterface::Math;
    // Top-level functions come first, in a fixed order: the logging bridge, then the array
    // utilities. The submodules follow; a filler may only use types registered before it.
    m.def("set_logger_level", &Tarn::Tools::set_logger_level);
    m.def("add_logger_callback", &PI::add_logger_callback);
    // The capsule lives as long as the module holds it, and its destruction runs the logger
    // clean-up.
    m.add_object("__cleanup_logger", PI::makeLoggerCleanup());

    namespace TM = Tarn::Math;
    // location defaults to 0 when a Python call omits it.
    m.def("movmax", &TM::movmax, py::arg("data"), py::arg("k"), py::arg("location") = 0);
    m.def("t_to_x", &TM::t_to_x, py::arg("t"), "Convert from spherical to cartesian coordinates.");
    m.def("x_to_t", &TM::x_to_t, py::arg("x"), "Convert from cartesian to spherical coordinates.");
    // The cast picks the overload with a one-dimensional mu that returns one double.
    m.def("von_mises_fisher_pdf",
          static_cast<double (*)(double, Eigen::ArrayXd const&, Eigen::ArrayXd const&)>(&TM::von_mises_fisher_pdf),
          py::arg("kappa"), py::arg("mu"), py::arg("x"), "Von-Mises Fisher pdf.");
    // The overload with a two-dimensional mu returns an array. It is registered second, so a call
    // is tried against the scalar form first.
    m.def("von_mises_fisher_pdf",
          static_cast<Eigen::ArrayXd (*)(double, Eigen::ArrayXXd const&, Eigen::ArrayXd const&)>(
              &TM::von_mises_fisher_pdf),
          py::arg("kappa"), py::arg("mu"), py::arg("x"), "Von-Mises Fisher pdf.");

    addSubmodule_(m, "_Functions", "Math Functions module", &PI::Functions::exportModule);
    addSubmodule_(m, "Integration", "Math Integration module", &PI::Integration::exportModule);
    addSubmodule_(m, "ODEIntegration", "Math ODE integration module",
                  &PI::Integration::ODE::exportModule);
    addSubmodule_(m, "Solvers", "Math Solvers module", &PI::Solvers::exportModule);
    addSubmodule_(m, "DspFilters", "Math DspFilters module", &PI::DspFilters::exportModule);
    addSubmodule_(m, "Interpolators", "Math Interpolators module", &exportInterpolators_);
}

// The module definition needs static storage because create_extension_module keeps a pointer to
// it, so it must outlive the module.
PyModuleDef moduleDefinition_;

} // namespace

// This expands to a string literal of the form major.minor, built from the interpreter headers'
// version macros at compile time.
#define TARN_COMPILED_PYTHON PYBIND11_TOSTRING(PY_MAJOR_VERSION) "." PYBIND11_TOSTRING(PY_MINOR_VERSION)

// Written by hand rather than through the binding layer's module macro: the version rule
// must not accept 3.1 for 3.10, and the message names the compiled-for version.
extern "C" PYBIND11_EXPORT PyObject* PyInit__Math()
{
    // Py_GetVersion gives the running interpreter's version string, which starts with its version
    // number and is compared against the compiled-for one.
    char const* version(Py_GetVersion());
    if (!Tarn::Tools::IsCompatiblePythonVersion(TARN_COMPILED_PYTHON, version))
    {
        PyErr_Format(PyExc_ImportError,
                     "Python version mismatch: module was compiled for Python %s, but the "
                     "interpreter version is incompatible: %s.",
                     TARN_COMPILED_PYTHON, version);
        // Returning null with the error set makes the import fail with that ImportError.
        return nullptr;
    }
    try
    {
        // The internals are set up before any module object exists. A failure there is turned by
        // the catch macro into a Python exception and a null return.
        py::detail::get_internals();
    }
    PYBIND11_CATCH_INIT_EXCEPTIONS
    auto m(py::module_::create_extension_module("_Math", nullptr, &moduleDefinition_));
    try
    {
        pybind11_init__Math(m);
        return m.ptr();
    }
    PYBIND11_CATCH_INIT_EXCEPTIONS
}
