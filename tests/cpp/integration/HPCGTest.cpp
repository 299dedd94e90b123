#include "math/integration/Integrate.hpp"
#include "math/integration/steppers/HPCG.hpp"

#include "sibling/Systems.hpp"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace TestSystems;
using Tarn::Math::Integration::ODE::Integrate;
using Tarn::Math::Integration::ODE::Steppers::HPCG;
using Tarn::Math::Integration::ODE::Steppers::StepperException;

// y' = 1 + 2t − 3t² + 4t³, y = t + t² − t³ + t⁴: the method and its start-up are exact for it.
Callable Quartic()
{
    return Callable(Eigen::VectorXd::Zero(1), [](double t, Eigen::VectorXd const&) {
        return Eigen::VectorXd::Constant(1, 1.0 + 2.0 * t - 3.0 * t * t + 4.0 * t * t * t);
    });
}

double QuarticAt(double t)
{
    return t + t * t - t * t * t + t * t * t * t;
}

double LargestError(RecordingObserver const& observer, std::function<double(double)> const& exact)
{
    double err(0.0);
    for (auto const& record : observer.states)
    {
        err = std::max(err, std::abs(record.values[0] - exact(record.t)));
    }
    return err;
}

// The largest error over the observed states: 0.1 · 2^-k ... over [0, 1], and with a last step
// of half the others (a history spaced otherwise) over [0, 1.05].
TEST(HPCG, ExactForAQuarticSolution)
{
    for (double const tEnd : {1.0, 1.05})
    {
        Callable system(Quartic());
        auto const stepper(std::make_shared<HPCG>(system));
        RecordingObserver observer;
        Integrate(stepper, 0.0, tEnd, 0.1, observer, false);
        ASSERT_TRUE(observer.hasFinished());
        EXPECT_NEAR(observer.states.back().t, tEnd, 1e-12);
        EXPECT_LE(LargestError(observer, QuarticAt), 1e-12) << "over [0, " << tEnd << "]";
    }
}

// A shortened last step starts the history again instead of using it at the wrong spacing,
// which would drop the global order to about 2.4.
TEST(HPCG, OrderKeptWithAHalfLastStep)
{
    std::vector<double> dts;
    std::vector<double> errors;
    for (int n : {10, 20, 40, 80})
    {
        ForcedDecay system(1.0);
        auto const stepper(std::make_shared<HPCG>(system));
        RecordingObserver observer;
        double const dt(2.0 / (n + 0.5));
        Integrate(stepper, 0.0, 2.0, dt, observer, false);
        ASSERT_TRUE(observer.hasFinished());
        dts.push_back(dt);
        errors.push_back(LargestError(observer, [&system](double t) { return system.exact(t)[0]; }));
    }
    double const order(std::log(errors.front() / errors.back()) / std::log(dts.front() / dts.back()));
    EXPECT_GE(order, 4.5);
}

// Start-up steps are taken from this stepper's own state: with the pull flag each asks the
// system once for its state, five times for a derivative (the pull's and four stages) and once
// to update it. A multistep step evaluates twice; a step of another size starts again.
TEST(HPCG, SystemCallsOfStartUpAndMultistepSteps)
{
    Exponential system(-1.0, Eigen::VectorXd::Ones(1));
    HPCG stepper(system);
    stepper.setup(0.0);
    EXPECT_EQ(system.calls("setupState"), 2u);
    EXPECT_EQ(system.calls("setRotatorsStateIndices"), 2u);
    for (int k = 1; k <= 3; ++k)
    {
        stepper.advance(0.1, true);
        EXPECT_EQ(system.calls("provideState"), std::size_t(k));
        EXPECT_EQ(system.calls("computeStateDerivative"), std::size_t(5 * k));
        EXPECT_EQ(system.calls("updateState"), std::size_t(k));
    }
    stepper.advance(0.1, false);
    EXPECT_EQ(system.calls("computeStateDerivative"), 17u);
    stepper.advance(0.05, false);
    EXPECT_EQ(system.calls("computeStateDerivative"), 21u);
    EXPECT_NEAR(stepper.getY()[0], std::exp(-0.45), 1e-6);
}

TEST(HPCG, PulledStateStartsTheStartUp)
{
    Exponential system(-1.0, Eigen::VectorXd::Ones(1));
    HPCG stepper(system);
    stepper.setup(0.0);
    system.setPulledState(Eigen::VectorXd::Constant(1, 2.0));
    double dt(0.1);
    ASSERT_TRUE(stepper.tryStep(dt, true));
    EXPECT_NEAR(stepper.getY()[0], 2.0 * std::exp(-0.1), 1e-6);
}

// The first multistep step is taken untested; the one after it can be rejected, which halves
// the step and leaves time and state alone.
TEST(HPCG, FirstTestedStepIsTheFifth)
{
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    HPCG stepper(system);
    stepper.setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-12, 1e-12, 1.0, 0.0, 20);
    stepper.setup(0.0);
    double dt(0.01);
    for (int k = 0; k < 4; ++k)
    {
        ASSERT_TRUE(stepper.tryStep(dt, false)) << "step " << k + 1;
        ASSERT_EQ(dt, 0.01);
    }
    double const y(stepper.getY()[0]);
    EXPECT_FALSE(stepper.tryStep(dt, false));
    EXPECT_EQ(dt, 0.005);
    EXPECT_DOUBLE_EQ(stepper.getTime(), 0.04);
    EXPECT_EQ(stepper.getY()[0], y);
}

// An error that is not a number does not reject the step: the state check after it finds the
// state that is not finite.
TEST(HPCG, ErrorNotANumberIsAccepted)
{
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    HPCG stepper(system);
    stepper.setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-8, 1e-6, 1.0, 0.0, 20);
    stepper.setup(0.0);
    double dt(0.01);
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_TRUE(stepper.tryStep(dt, false));
    }
    // The derivative at the end of the first multistep step, accepted untested, turns infinite:
    // the next predictor and corrector are both infinite, their difference not a number.
    system.failAt(system.calls("computeStateDerivative") + 2, FirstOrderSystem::Failure::NOT_FINITE);
    ASSERT_TRUE(stepper.tryStep(dt, false));
    EXPECT_NO_THROW(stepper.failCheck());
    EXPECT_TRUE(stepper.tryStep(dt, false));
    EXPECT_DOUBLE_EQ(stepper.getTime(), 0.05);
    EXPECT_THROW(stepper.failCheck(), StepperException);
}

// The same when the component that is not a number is not the first: the finite component's
// error, above a tolerance no step meets, must not decide.
TEST(HPCG, ErrorNotANumberInAnyComponentIsAccepted)
{
    Callable system(Eigen::Vector2d(1.0, 0.0), [](double t, Eigen::VectorXd const& y) {
        return Eigen::Vector2d(y[0], t > 0.035 ? std::numeric_limits<double>::quiet_NaN() : 0.0);
    });
    HPCG stepper(system);
    stepper.setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-8, 1e-300, 1.0, 0.0, 20);
    stepper.setup(0.0);
    double dt(0.01);
    // Three start-up steps and the first multistep step, accepted untested, which reaches the
    // derivative that is not a number.
    for (int k = 0; k < 4; ++k)
    {
        ASSERT_TRUE(stepper.tryStep(dt, false));
    }
    EXPECT_TRUE(stepper.tryStep(dt, false));
    EXPECT_THROW(stepper.failCheck(), StepperException);
}

// A constant state has no error: the step doubles, but never past maxStep, where the driver
// would clamp it back and the history would start again at every step.
TEST(HPCG, DoublingStopsAtTheLargestStep)
{
    ConstantRate system(Eigen::VectorXd::Constant(2, 3.0), Eigen::VectorXd::Zero(2));
    HPCG stepper(system);
    stepper.setAdaptiveStepParameters(true, 1e-8, 0.3, 1e-8, 1e-6, 1.0, 0.0, 20);
    stepper.setup(0.0);
    double dt(0.1);
    std::vector<double> sizes;
    for (int k = 0; k < 30; ++k)
    {
        ASSERT_TRUE(stepper.tryStep(dt, false));
        stepper.adjustStep(dt);
        sizes.push_back(dt);
    }
    EXPECT_EQ(sizes.front(), 0.1);
    EXPECT_EQ(sizes.back(), 0.2);
    EXPECT_EQ(stepper.getY(), Eigen::VectorXd::Constant(2, 3.0));
}

TEST(HPCG, QuaternionAtAConstantRateStaysExact)
{
    Eigen::Vector3d const omega(0.3, -0.4, 1.2);
    Eigen::Quaterniond const q0(Eigen::Quaterniond(0.8, 0.2, 0.1, -0.4).normalized());
    ConstantRate system(Eigen::Vector4d(q0.w(), q0.x(), q0.y(), q0.z()), omega, {{RotatorTypeEnum::QUATERNION, 0, 0}});
    HPCG stepper(system);
    stepper.setup(0.0);
    for (int k = 0; k < 100; ++k)
    {
        stepper.advance(0.05, false);
    }
    Eigen::Quaterniond const exact(Eigen::AngleAxisd(omega.norm() * 5.0, omega.normalized()) * q0);
    EXPECT_LE((Eigen::VectorXd(stepper.getY()) - Eigen::Vector4d(exact.w(), exact.x(), exact.y(), exact.z()))
                  .cwiseAbs()
                  .maxCoeff(),
              1e-12);
}

TEST(HPCG, RefusedBeforeSetUpAndAfterANewSystem)
{
    Exponential system(1.0, Eigen::VectorXd::Ones(1));
    HPCG stepper(system);
    double dt(0.1);
    EXPECT_THROW(stepper.advance(0.1, false), StepperException);
    EXPECT_THROW(stepper.tryStep(dt, false), StepperException);
    stepper.setup(0.0);
    Exponential other(2.0, Eigen::VectorXd::Ones(1));
    stepper.setIntegrable(other);
    EXPECT_THROW(stepper.advance(0.1, false), StepperException);
    // The start-up stepper follows the new system.
    stepper.setup(0.0);
    stepper.advance(0.1, false);
    EXPECT_EQ(system.calls("computeStateDerivative"), 0u);
    EXPECT_NEAR(stepper.getY()[0], std::exp(0.2), 1e-5);
}

} // namespace
