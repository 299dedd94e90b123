/*
 * Exercises the explicit Euler stepper and the step-doubling error estimator on small test systems
 * whose exact answers are known: a constant rate, a rate equal to time, quaternions turned at a
 * constant angular rate, and rates holding a not-a-number. Each test builds a system, wraps it in
 * a stepper and calls setup before any step. It then advances or tries steps and checks the state,
 * the derivative and how many times the system was called. The estimator is attached to a set-up
 * stepper through setStepper before estimate is called.
 */
#include "math/integration/steppers/Euler.hpp"
#include "math/integration/steppers/HalfStepErrorEstimator.hpp"

#include "sibling/Systems.hpp"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <limits>

namespace {

using namespace TestSystems;
using Tarn::Math::State;
using Tarn::Math::StateDerivative;
using Tarn::Math::Integration::ODE::Steppers::Euler;
using Tarn::Math::Integration::ODE::Steppers::HalfStepErrorEstimator;

constexpr double PI = 3.141592653589793;

// A one-component system whose derivative is the time itself, so the exact solution is y0 + t²/2.
// A first-order step of size h from t = 0 ends at y0, while two half steps end at y0 + h²/4.
Callable Time(double y0 = 0.0)
{
    return Callable(Eigen::VectorXd::Constant(1, y0), [](double t, Eigen::VectorXd const&) {
        return Eigen::VectorXd::Constant(1, t);
    });
}

TEST(Euler, FixedStepOnAConstantDerivative)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    Euler stepper(system);
    stepper.setup(0.0);
    stepper.advance(0.1, false);
    EXPECT_DOUBLE_EQ(stepper.getY()[0], 0.1);
    EXPECT_EQ(stepper.getDY()[0], 1.0);
    EXPECT_DOUBLE_EQ(stepper.getTime(), 0.1);
    // After the step the system has been asked for its derivative exactly once, at the end time
    // and end state, so getDY holds the rate at the new point.
    EXPECT_DOUBLE_EQ(system.lastTime(), 0.1);
    EXPECT_EQ(system.lastState(), Eigen::VectorXd(stepper.getY()));
    EXPECT_EQ(system.lastDerivative(), Eigen::VectorXd::Ones(1));
    EXPECT_EQ(system.calls("updateStateDerivative"), 1u);
}

TEST(Euler, PullTakesTheSystemsState)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    Euler stepper(system);
    stepper.setup(0.0);
    system.setPulledState(Eigen::VectorXd::Constant(1, 5.0));
    stepper.advance(0.1, true);
    // The pulled value 5 replaces the step start, so 5 + 0.1 × 1 = 5.1; the next advance, made
    // without pulling, leaves the provideState count at one.
    EXPECT_DOUBLE_EQ(stepper.getY()[0], 5.1);
    stepper.advance(0.1, false);
    EXPECT_EQ(system.calls("provideState"), 1u);
}

TEST(Euler, ARejectedTryDoesNotPullAgain)
{
    Callable system(Time());
    Euler stepper(system);
    stepper.setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-10, 1e-6, 1.0, 1.0, 20);
    stepper.setup(0.0);
    double dt(1.0);
    // The step-doubling error of a first step of 1 on the time derivative is 0.25, far above the
    // tolerances, so the try is rejected, time stays at 0 and the size shrinks to 0.27.
    EXPECT_FALSE(stepper.tryStep(dt, true));
    EXPECT_DOUBLE_EQ(dt, 0.27);
    EXPECT_EQ(stepper.getTime(), 0.0);
    EXPECT_FALSE(stepper.tryStep(dt, true));
    // The second rejected try reuses the state pulled by the first, and no rejected try writes a
    // state back into the system.
    EXPECT_EQ(system.calls("provideState"), 1u);
    EXPECT_EQ(system.calls("updateState"), 0u);
    dt = 1e-4;
    // At 1e-4 the step-doubling error is 1e-8 / 4 = 2.5e-9 and the try is accepted; only a try
    // that follows an accepted one pulls again, giving the second provideState call.
    ASSERT_TRUE(stepper.tryStep(dt, true));
    EXPECT_DOUBLE_EQ(stepper.getTime(), 1e-4);
    ASSERT_TRUE(stepper.tryStep(dt, true));
    EXPECT_EQ(system.calls("provideState"), 2u);
}

TEST(Euler, AQuaternionIsTurned)
{
    ConstantRate system(Eigen::Vector4d(1, 0, 0, 0), Eigen::Vector3d(0, 0, 1), {{RotatorTypeEnum::QUATERNION, 0, 0}});
    Euler stepper(system);
    stepper.setup(0.0);
    stepper.advance(0.1, false);
    // One step of 0.1 at unit rate about z turns by 0.1 radians, which is the half-angle
    // quaternion (cos 0.05, 0, 0, sin 0.05) in w, x, y, z order. A linear update of the four
    // coordinates would miss this tolerance by orders of magnitude.
    EXPECT_TRUE(Eigen::VectorXd(stepper.getY()).isApprox(Eigen::Vector4d(std::cos(0.05), 0, 0, std::sin(0.05)), 1e-15));

    // A quarter turn about z in one step of the rate pi/2.
    ConstantRate quarter(Eigen::Vector4d(1, 0, 0, 0), Eigen::Vector3d(0, 0, PI / 2), {{RotatorTypeEnum::QUATERNION, 0, 0}});
    Euler turner(quarter);
    turner.setup(0.0);
    turner.advance(1.0, false);
    double const h(std::sqrt(0.5));
    EXPECT_TRUE(Eigen::VectorXd(turner.getY()).isApprox(Eigen::Vector4d(h, 0, 0, h), 1e-15));
    // The derivative is held as a three-component angular rate while the state holds four
    // quaternion coordinates.
    EXPECT_EQ(turner.getDY().size(), 3);
}

TEST(Euler, QuaternionAtAConstantRateStaysExactOverManySteps)
{
    Eigen::Vector3d const omega(0.3, -0.4, 1.2);
    Eigen::Vector4d const q0(Eigen::Vector4d(0.8, 0.2, 0.1, -0.4).normalized());
    ConstantRate system(q0, omega, {{RotatorTypeEnum::QUATERNION, 0, 0}});
    Euler stepper(system);
    stepper.setup(0.0);
    for (int k = 0; k < 100; ++k)
    {
        stepper.advance(0.05, false);
    }
    // 100 steps of 0.05 cover 5 time units, so the exact attitude is q0 turned on the left by
    // |omega| × 5 radians about the rate's axis; the 1e-12 bound leaves no room for a first-order
    // error in the turn.
    double const angle(omega.norm() * 5.0);
    Eigen::Quaterniond const exact(Eigen::Quaterniond(Eigen::AngleAxisd(angle, omega.normalized())) *
                                   Eigen::Quaterniond(q0[0], q0[1], q0[2], q0[3]));
    EXPECT_LE((Eigen::VectorXd(stepper.getY()) - Eigen::Vector4d(exact.w(), exact.x(), exact.y(), exact.z())).cwiseAbs().maxCoeff(),
              1e-12);
}

TEST(HalfStepErrorEstimator, StepDoublingOnTheTimeDerivative)
{
    HalfStepErrorEstimator fresh;
    // getOrder already reads 2 on an estimator with no stepper attached.
    EXPECT_EQ(fresh.getOrder(), 2u);

    Callable system(Time());
    Euler stepper(system);
    stepper.setup(0.0);
    HalfStepErrorEstimator estimator;
    estimator.setStepper(&stepper, 1, 1, 1);
    State const y(stepper.getY());
    StateDerivative const dy(stepper.getDY());
    State yOut(1);
    StateDerivative dyOut(StateDerivative::Constant(1, -7.0));
    yOut[0] = -7.0;

    // Full step 0, two half steps 0.25: err 0.25.
    double dt(1.0);
    // The tolerance 1e-6 against an error of 0.25 rejects the try. The proposal 0.27 is far above
    // 0.9 × 1e-6 / 0.25, so shrinking is bounded from below, and the output vectors keep their -7
    // markers.
    EXPECT_FALSE(estimator.estimate(0.0, dt, y, dy, yOut, dyOut, 1e-6));
    EXPECT_DOUBLE_EQ(dt, 0.27);
    EXPECT_EQ(yOut[0], -7.0);
    EXPECT_EQ(dyOut[0], -7.0);

    dt = 1.0;
    // With tolerance 0.5 the error is half of it and the proposal is 0.9 × 0.5 / 0.25 = 1.8. The
    // output is the extrapolation 0.25 + (0.25 − 0) = 0.5, which equals the exact t²/2 at t = 1,
    // where the derivative is 1.
    EXPECT_TRUE(estimator.estimate(0.0, dt, y, dy, yOut, dyOut, 0.5));
    EXPECT_DOUBLE_EQ(dt, 1.8);
    EXPECT_DOUBLE_EQ(yOut[0], 0.5);
    EXPECT_DOUBLE_EQ(dyOut[0], 1.0);

    // Just below the tolerance: the next size is about 0.9 times the tried one.
    dt = 1.0;
    EXPECT_TRUE(estimator.estimate(0.0, dt, y, dy, yOut, dyOut, 0.25 * (1 + 1e-9)));
    EXPECT_NEAR(dt, 0.9, 1e-8);
}

TEST(HalfStepErrorEstimator, ExactStepsAndUnchangedQuaternionsGiveNoError)
{
    // A fixed quaternion beside a plain component of constant derivative: Euler is exact.
    ConstantRate system(Eigen::Vector<double, 5>(0.5, 0.5, 0.5, 0.5, 0.0), Eigen::Vector4d(0, 0, 0, 2.0),
                        {{RotatorTypeEnum::QUATERNION, 0, 0}});
    Euler stepper(system);
    stepper.setup(0.0);
    HalfStepErrorEstimator estimator;
    // The sizes passed are the state's 5 coordinates and the derivative's 4, because the
    // quaternion's four coordinates take a three-component rate.
    estimator.setStepper(&stepper, 5, 4, 1);
    State yOut(5);
    StateDerivative dyOut(4);
    double dt(0.5);
    // The plain component ends at 0.5 × 2 = 1 with no error, and the quaternion has zero rate and
    // does not move. Zero error gives the proposal 0.5 × 1.8 = 0.9, so growth goes no further than
    // the factor 1.8 seen above.
    EXPECT_TRUE(estimator.estimate(0.0, dt, stepper.getY(), stepper.getDY(), yOut, dyOut, 1e-300));
    EXPECT_DOUBLE_EQ(dt, 0.9);
    EXPECT_TRUE(Eigen::VectorXd(yOut).isApprox(Eigen::Vector<double, 5>(0.5, 0.5, 0.5, 0.5, 1.0), 1e-15));
}

// An error that is not a number rejects the try wherever its component lies, and the proposal
// is not a number either, so that the driver's attempt limit ends the run.
class EstimatorErrorNotANumber : public ::testing::TestWithParam<int>
{
};

TEST_P(EstimatorErrorNotANumber, RejectsTheTry)
{
    int const bad(GetParam());
    // Euler is exact for the finite components: only the one that is not a number has an error.
    Callable system(Eigen::VectorXd::Zero(3), [bad](double, Eigen::VectorXd const&) {
        Eigen::VectorXd rate(Eigen::VectorXd::Ones(3));
        rate[bad] = std::numeric_limits<double>::quiet_NaN();
        return rate;
    });
    Euler stepper(system);
    stepper.setup(0.0);
    HalfStepErrorEstimator estimator;
    estimator.setStepper(&stepper, 3, 3, 1);
    State yOut(3);
    StateDerivative dyOut(3);
    double dt(0.1);
    EXPECT_FALSE(estimator.estimate(0.0, dt, stepper.getY(), stepper.getDY(), yOut, dyOut, 0.5));
    EXPECT_TRUE(std::isnan(dt));
}

INSTANTIATE_TEST_SUITE_P(HalfStepErrorEstimator, EstimatorErrorNotANumber, ::testing::Values(0, 1, 2));

} // namespace
