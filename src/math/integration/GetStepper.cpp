/*
 * Builds a stepper of a given type, attaches a system to it, and runs a whole integration from a
 * type alone. Make_ maps each StepperType value to a newly allocated stepper, GetStepper adds the
 * system when one is given, and the type-based Integrate passes that stepper on to the
 * stepper-based Integrate.
 */
#include "math/integration/GetStepper.hpp"

#include "math/integration/Integrate.hpp"
#include "math/integration/steppers/Dopri5.hpp"
#include "math/integration/steppers/Euler.hpp"
#include "math/integration/steppers/HHT.hpp"
#include "math/integration/steppers/HPCG.hpp"
#include "math/integration/steppers/RK2.hpp"
#include "math/integration/steppers/RK4.hpp"
#include "tools/Exceptions.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

namespace {

std::shared_ptr<Steppers::StepperABC> Make_(Steppers::StepperType const& type)
{
    using Steppers::StepperType;
    // There is no default case and every listed case returns, so control passes below the switch
    // only for a value outside the six named types.
    switch (type)
    {
    case StepperType::EULER:
        return std::make_shared<Steppers::Euler>();
    case StepperType::RK2:
        return std::make_shared<Steppers::RK2>();
    case StepperType::RK4:
        return std::make_shared<Steppers::RK4>();
    case StepperType::HPCG:
        return std::make_shared<Steppers::HPCG>();
    case StepperType::ERK_DOPRI5:
        return std::make_shared<Steppers::Dopri5>();
    case StepperType::HHT:
        return std::make_shared<Steppers::HHT>();
    }
    // The type has a fixed underlying type, so any int32 (negatives included) is a value that
    // reaches here when it names no stepper.
    throw Tools::Exceptions::TarnException("Unknown stepper type");
}

} // namespace

std::shared_ptr<Steppers::StepperABC> GetStepper(Steppers::StepperType const& type, IntegrableABC* integrable)
{
    std::shared_ptr<Steppers::StepperABC> stepper(Make_(type));
    // A null system returns the stepper with no system set.
    if (integrable != nullptr)
    {
        stepper->setIntegrable(*integrable);
    }
    return stepper;
}

void Integrate(Steppers::StepperType const& type, IntegrableABC& integrable, double t0, double tEnd, double dt,
               Steppers::ObserverABC& observer, bool pull)
{
    Integrate(GetStepper(type, &integrable), t0, tEnd, dt, observer, pull);
}

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
