#pragma once

#include <pybind11/pybind11.h>

// Fillers of the submodules of _Math, each given the submodule just created.
namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Functions {
void exportModule(pybind11::module_& module);
}
namespace Integration {
void exportModule(pybind11::module_& module);
namespace ODE {
void exportModule(pybind11::module_& module);
}
} // namespace Integration
namespace Solvers {
void exportModule(pybind11::module_& module);
}
namespace DspFilters {
void exportModule(pybind11::module_& module);
}
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
