#include "math/integration/Integrate.hpp"
#include "math/integration/steppers/Dopri5.hpp"
#include "math/integration/steppers/RK2.hpp"
#include "math/integration/steppers/RK4.hpp"

#include "sibling/Systems.hpp"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace TestSystems;
using Tarn::Math::State;
using Tarn::Math::StateDerivative;
using Tarn::Math::Integration::ODE::Integrate;
using namespace Tarn::Math::Integration::ODE::Steppers;

using Factory = std::function<std::shared_ptr<FirstOrderStepperABC>(IntegrableABC&)>;

template <typename T>
Factory Make()
{
    return [](IntegrableABC& system) { return std::make_shared<T>(system); };
}

Eigen::VectorXd Values(State const& s)
{
    return s;
}

Eigen::Vector4d Quaternion(Eigen::Quaterniond const& q)
{
    return Eigen::Vector4d(q.w(), q.x(), q.y(), q.z());
}

// One step on y' = y from 1 with h = 0.1: the Taylor polynomial of exp to the method's order
// (the sixth-order term 1/600 of the Dormand-Prince weights included).
struct OneStep
{
    std::string name;
    Factory make;
    double expected;
    std::size_t evaluationsPerStep;
    std::size_t evaluationsPerTry;
};

std::ostream& operator<<(std::ostream& os, OneStep const& c)
{
    return os << c.name;
}

class ExplicitOneStep : public testing::TestWithParam<OneStep>
{
};

TEST_P(ExplicitOneStep, OnTheExponential)
{
    double const h(0.1);
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    auto const stepper(GetParam().make(system));
    stepper->setup(0.0);
    State yOut(1);
    StateDerivative dyOut(1);
    stepper->doStep(0.0, h, stepper->getY(), stepper->getDY(), yOut, dyOut);
    EXPECT_NEAR(yOut[0], GetParam().expected, 1e-15);
    EXPECT_EQ(dyOut[0], yOut[0]);

    // A step of zero leaves the state and gives the derivative there.
    stepper->doStep(0.0, 0.0, stepper->getY(), stepper->getDY(), yOut, dyOut);
    EXPECT_EQ(yOut[0], 1.0);
    EXPECT_EQ(dyOut[0], 1.0);
}

TEST_P(ExplicitOneStep, EvaluationsPerStepAndPerTry)
{
    Exponential system(-1.0, Eigen::VectorXd::Ones(2));
    auto const stepper(GetParam().make(system));
    stepper->setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-6, 1e-6, 1.0, 0.0, 20);
    stepper->setup(0.0);
    std::size_t const before(system.calls("computeStateDerivative"));
    stepper->advance(0.01, false);
    EXPECT_EQ(system.calls("computeStateDerivative") - before, GetParam().evaluationsPerStep);
    double dt(0.01);
    ASSERT_TRUE(stepper->tryStep(dt, false));
    EXPECT_EQ(system.calls("computeStateDerivative") - before,
              GetParam().evaluationsPerStep + GetParam().evaluationsPerTry);
    EXPECT_DOUBLE_EQ(stepper->getTime(), 0.02);
    EXPECT_EQ(system.calls("updateState"), 2u);
    EXPECT_EQ(system.calls("updateStateDerivative"), 2u);
}

// A try rejected twice with the pull flag takes the system's state once; the fixed step takes
// it at every call.
TEST_P(ExplicitOneStep, PullOncePerAcceptedTry)
{
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    auto const stepper(GetParam().make(system));
    stepper->setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-12, 1e-12, 1.0, 0.0, 20);
    stepper->setup(0.0);
    double dt(2.0);
    EXPECT_FALSE(stepper->tryStep(dt, true));
    EXPECT_LT(dt, 2.0);
    EXPECT_FALSE(stepper->tryStep(dt, true));
    EXPECT_EQ(system.calls("provideState"), 1u);
    EXPECT_EQ(system.calls("updateState"), 0u);
    EXPECT_EQ(stepper->getTime(), 0.0);
    EXPECT_EQ(stepper->getY()[0], 1.0);
    stepper->advance(0.01, true);
    stepper->advance(0.01, true);
    EXPECT_EQ(system.calls("provideState"), 3u);
}

// The stage increments are summed before they turn the rotation: at a constant angular
// velocity one step is one turn by omega h.
TEST_P(ExplicitOneStep, QuaternionTurnedOnceByTheSummedIncrement)
{
    Eigen::Vector3d const omega(0.3, -0.4, 1.2);
    Eigen::Quaterniond const q0(Eigen::Quaterniond(0.8, 0.2, 0.1, -0.4).normalized());
    ConstantRate system(Quaternion(q0), omega, {{RotatorTypeEnum::QUATERNION, 0, 0}});
    auto const stepper(GetParam().make(system));
    stepper->setup(0.0);
    for (int k = 0; k < 100; ++k)
    {
        stepper->advance(0.05, false);
    }
    Eigen::Quaterniond const exact(Eigen::AngleAxisd(omega.norm() * 5.0, omega.normalized()) * q0);
    EXPECT_LE((Values(stepper->getY()) - Quaternion(exact)).cwiseAbs().maxCoeff(), 1e-12);
}

TEST_P(ExplicitOneStep, RefusedBeforeSetUp)
{
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    Exponential other(1.0, Eigen::VectorXd::Ones(1));
    auto const stepper(GetParam().make(system));
    double dt(0.1);
    EXPECT_THROW(stepper->advance(0.1, false), StepperException);
    EXPECT_THROW(stepper->tryStep(dt, false), StepperException);
    stepper->setup(0.0);
    stepper->setIntegrable(other);
    try
    {
        stepper->advance(0.1, false);
        FAIL() << "advance after setIntegrable ran";
    }
    catch (StepperException const& e)
    {
        EXPECT_STREQ(e.what(), "Stepper is not set up");
    }
    EXPECT_EQ(other.calls("computeStateDerivative"), 0u);
}

double const H = 0.1;

INSTANTIATE_TEST_SUITE_P(
    Steppers, ExplicitOneStep,
    testing::Values(OneStep{"RK2", Make<RK2>(), 1.105, 2, 6},
                    OneStep{"RK4", Make<RK4>(), 1 + H + H * H / 2 + H * H * H / 6 + H * H * H * H / 24, 4, 12},
                    OneStep{"Dopri5", Make<Dopri5>(),
                            1 + H + H * H / 2 + H * H * H / 6 + H * H * H * H / 24 + std::pow(H, 5) / 120 +
                                std::pow(H, 6) / 600,
                            6, 6}),
    [](auto const& info) { return info.param.name; });

TEST(RK4, ReferenceValueToEightDecimals)
{
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    RK4 stepper(system);
    stepper.setup(0.0);
    stepper.advance(0.1, false);
    EXPECT_NEAR(stepper.getY()[0], 1.10517083, 5e-9);
}

// y' = y from 1, h = 0.1, aTol = rTol = 1e-6, scaleY 1, scaleDY 0: the weight is 2e-6, the
// fifth-order value 1.105170918333, the embedded one 1.105170926096, err 0.0038812 and the next
// step 0.1 · 0.9 · err^-1/4.
TEST(Dopri5, OneAdaptiveStepByHand)
{
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    Dopri5 stepper(system);
    stepper.setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-6, 1e-6, 1.0, 0.0, 20);
    stepper.setup(0.0);
    double dt(0.1);
    ASSERT_TRUE(stepper.tryStep(dt, false));
    double const y5(stepper.getY()[0]);
    EXPECT_NEAR(y5, 1.105170918333, 1e-12);
    EXPECT_EQ(stepper.getDY()[0], y5);
    EXPECT_DOUBLE_EQ(stepper.getTime(), 0.1);
    EXPECT_NEAR(dt, 0.360578, 1e-6);
    double const err(std::pow(dt / (0.1 * 0.9), -4.0));
    EXPECT_NEAR(err, 0.0038812, 1e-7);
    EXPECT_NEAR(y5 + err * 2e-6, 1.105170926096, 1e-12);
}

TEST(Dopri5, StepSizeRules)
{
    // A constant derivative is integrated exactly: the largest growth, 4.5.
    ConstantRate constant(Eigen::VectorXd::Zero(2), Eigen::Vector2d(1.0, -2.0));
    Dopri5 grows(constant);
    grows.setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-8, 1e-8, 1.0, 0.0, 20);
    grows.setup(0.0);
    double dt(0.1);
    ASSERT_TRUE(grows.tryStep(dt, false));
    EXPECT_DOUBLE_EQ(dt, 0.45);

    // Far too long a step: rejected, shrunk by a factor between 0.2 and 0.9, nothing moves.
    Exponential fast(3.0, Eigen::VectorXd::Ones(1));
    Dopri5 shrinks(fast);
    shrinks.setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-10, 1e-10, 1.0, 0.0, 20);
    shrinks.setup(0.0);
    dt = 1.0;
    EXPECT_FALSE(shrinks.tryStep(dt, false));
    EXPECT_DOUBLE_EQ(dt, 0.2);
    EXPECT_EQ(shrinks.getTime(), 0.0);
    EXPECT_EQ(shrinks.getY()[0], 1.0);
    EXPECT_EQ(fast.calls("updateState"), 0u);
}

// The error weights take magnitudes. With the signed state, y' = y from −1 with
// aTol = rTol = 1e-8 gives the weight 0 at the start and every try fails.
TEST(Dopri5, ErrorWeightsOfANegativeState)
{
    Exponential system(1.0, Eigen::VectorXd::Constant(1, -1.0));
    auto const stepper(std::make_shared<Dopri5>(system));
    stepper->setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-8, 1e-8, 1.0, 0.0, 20);
    RecordingObserver observer;
    Integrate(stepper, 0.0, 1.0, 0.1, observer, false);
    ASSERT_TRUE(observer.hasFinished()) << observer.getException();
    EXPECT_LE(observer.nIntegrationSteps(), 20u);
    EXPECT_NEAR(observer.getLastState()[0], -std::exp(1.0), 1e-7);
}

// A quaternion at 2 rad about −x: scaled by rTol its x component is about −rTol, which the
// signed weight aTol + q_x = 1e-6 − 1e-6 cancels.
TEST(Dopri5, ErrorWeightsOfAQuaternionAboutANegativeAxis)
{
    Eigen::Quaterniond const q0(Eigen::AngleAxisd(2.0, -Eigen::Vector3d::UnitX()));
    Eigen::Vector3d const omega(-0.5, 0.0, 0.0);
    ConstantRate system(Quaternion(q0), omega, {{RotatorTypeEnum::QUATERNION, 0, 0}});
    auto const stepper(std::make_shared<Dopri5>(system));
    stepper->setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-6, 1e-6, 1.0, 0.0, 20);
    RecordingObserver observer;
    Integrate(stepper, 0.0, 2.0, 0.1, observer, false);
    ASSERT_TRUE(observer.hasFinished()) << observer.getException();
    Eigen::Quaterniond const exact(Eigen::AngleAxisd(1.0, -Eigen::Vector3d::UnitX()) * q0);
    EXPECT_LE((observer.getLastState() - Quaternion(exact)).cwiseAbs().maxCoeff(), 1e-12);
}

} // namespace
