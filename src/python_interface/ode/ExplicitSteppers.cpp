/*
 * Registers four explicit steppers in the order RK2, RK4, HPCG, Dopri5. Each is a StepperABC
 * subclass with DefineStepper's two constructors.
 */
#include "math/integration/steppers/Dopri5.hpp"
#include "math/integration/steppers/HPCG.hpp"
#include "math/integration/steppers/RK2.hpp"
#include "math/integration/steppers/RK4.hpp"
#include "python_interface/ode/Bindings.hpp"

namespace Tarn::PythonInterface::Math::Integration::ODE {

void exportExplicitSteppers(pybind11::module_& module)
{
    namespace Steppers = Tarn::Math::Integration::ODE::Steppers;
    // The returned class object is dropped, since these steppers add no methods of their own.
    DefineStepper<Steppers::RK2>(module, "RK2");
    DefineStepper<Steppers::RK4>(module, "RK4");
    DefineStepper<Steppers::HPCG>(module, "HPCG");
    DefineStepper<Steppers::Dopri5>(module, "Dopri5");
}

} // namespace Tarn::PythonInterface::Math::Integration::ODE
