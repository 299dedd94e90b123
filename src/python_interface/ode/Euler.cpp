/*
 * Registers the Euler stepper with the two constructors that DefineStepper gives.
 */
#include "math/integration/steppers/Euler.hpp"
#include "python_interface/ode/Bindings.hpp"

namespace Tarn::PythonInterface::Math::Integration::ODE {

void exportEuler(pybind11::module_& module)
{
    DefineStepper<Tarn::Math::Integration::ODE::Steppers::Euler>(module, "Euler");
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
