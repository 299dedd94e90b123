/*
 * Checks the factory that turns a stepper type into a stepper bound to a system, and the Integrate
 * overload that takes a type instead of a stepper. The shown types each yield their own class even
 * with a null system, but such a stepper refuses setup. Unknown enum values are refused with a
 * message before the observer or the system are touched. A fixed-step run reports the initial
 * point and then equal steps.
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

#include "sibling/Systems.hpp"
#include "ExpectThrow.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace TestSystems;
using namespace Tarn::Math::Integration::ODE;
using Steppers::StepperType;

template <typename T>
bool Is(std::shared_ptr<Steppers::StepperABC> const& stepper)
{
    // True when the stepper's dynamic type is T or derives from it.
    return std::dynamic_pointer_cast<T>(stepper) != nullptr;
}

TEST(GetStepper, BuildsEachTypeWithTheDefaultConstructor)
{
    EXPECT_TRUE(Is<Steppers::Euler>(GetStepper(StepperType::EULER, nullptr)));
    EXPECT_TRUE(Is<Steppers::RK2>(GetStepper(StepperType::RK2, nullptr)));
    EXPECT_TRUE(Is<Steppers::RK4>(GetStepper(StepperType::RK4, nullptr)));
    EXPECT_TRUE(Is<Steppers::HPCG>(GetStepper(StepperType::HPCG, nullptr)));
    EXPECT_TRUE(Is<Steppers::Dopri5>(GetStepper(StepperType::ERK_DOPRI5, nullptr)));
    EXPECT_TRUE(Is<Steppers::HHT>(GetStepper(StepperType::HHT, nullptr)));
    // A stepper built without a system can be created but throws once setup is called.
    EXPECT_THROW(GetStepper(StepperType::RK4, nullptr)->setup(0.0), Steppers::StepperException);

    Exponential system(-1.0, Eigen::VectorXd::Ones(1));
    auto const stepper(GetStepper(StepperType::RK4, &system));
    stepper->setup(0.0);
    stepper->advance(0.1, false);
    EXPECT_NEAR(stepper->getTime(), 0.1, 1e-15);
}

TEST(GetStepper, UnknownTypesAreRefusedBeforeAnythingHappens)
{
    Exponential system(-1.0, Eigen::VectorXd::Ones(1));
    RecordingObserver observer;
    for (int value : {6, -1})
    {
        // 6 and -1 lie outside the enumeration, and both the factory and the type-taking Integrate
        // must throw for them.
        auto const type(static_cast<StepperType>(value));
        TestSupport::ExpectThrowWithMessage<Tarn::Tools::Exceptions::TarnException>(
            [&] { GetStepper(type, &system); }, "Unknown stepper type");
        EXPECT_THROW(Integrate(type, system, 0.0, 1.0, 0.1, observer, false),
                     Tarn::Tools::Exceptions::TarnException);
    }
    EXPECT_TRUE(observer.getSteps().empty());
    EXPECT_EQ(system.calls("setupState"), 0u);
}

TEST(GetStepper, IntegrateByTypeTakesFixedSteps)
{
    for (auto type : {StepperType::EULER, StepperType::RK2, StepperType::RK4, StepperType::HPCG, StepperType::ERK_DOPRI5})
    {
        ForcedDecay system(1.0);
        RecordingObserver observer;
        Integrate(type, system, 0.0, 1.0, 0.25, observer, false);
        // The first reported size is 0, for the initial point; four steps of 0.25 then reach 1
        // exactly.
        EXPECT_EQ(observer.getStepsSize(), (std::vector<double>{0.0, 0.25, 0.25, 0.25, 0.25}));
        EXPECT_TRUE(observer.hasFinished());
    }
}

} // namespace
