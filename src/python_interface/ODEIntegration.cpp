#include "python_interface/Submodules.hpp"
#include "python_interface/ode/Bindings.hpp"

namespace Tarn::PythonInterface::Math::Integration::ODE {

// The order of registration is the order of the submodule's members and of the overloads.
void exportModule(pybind11::module_& module)
{
    exportInterfaces(module);
    exportEuler(module);
    exportExplicitSteppers(module);
    exportHHT(module);
    exportGetStepper(module);
    exportIntegrateByType(module);
    exportIntegrateWithStepper(module);
    exportParameters(module);
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
