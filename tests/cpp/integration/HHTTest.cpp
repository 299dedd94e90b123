/*
 * Tests the HHT implicit stepper for second-order systems. It carries positions, velocities and
 * accelerations, solves each step by Newton iteration, and uses alpha, gamma and beta as its
 * integration parameters. OpenHHT lifts the protected parameters, working vectors and helpers into
 * view, so the tests can read them and call the increment functions directly. The systems are a
 * one-degree oscillator and a rigid body whose attitude is a quaternion or a rotation vector. Call
 * counters on these systems and captured standard output show how many evaluations, pulls and
 * failure tables each step produced, and setup must precede any advance or tryStep.
 */
#include "math/integration/steppers/HHT.hpp"

#include "Interrupts.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/sx3Manipulation.hpp"
#include "math/integration/Integrate.hpp"
#include "sibling/SecondOrderSystems.hpp"
#include "ExpectThrow.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using namespace TestSystems;
using Tarn::Math::Integration::ODE::Steppers::HHT;
using Tarn::Math::Integration::ODE::Steppers::StepperException;
namespace Steppers = Tarn::Math::Integration::ODE::Steppers;

double const NaN = std::numeric_limits<double>::quiet_NaN();

// The stepper with its parameters and working members in view.
struct OpenHHT : HHT
{
    using HHT::HHT;
    using HHT::accelerationIncrement_;
    using HHT::alpha_;
    using HHT::beta_;
    using HHT::componentsReady_;
    using HHT::displacementIncrement_;
    using HHT::errorThresholdBeforeStepIncrease_;
    using HHT::gamma_;
    using HHT::incrementAbsTolerance_;
    using HHT::incrementRelTolerance_;
    using HHT::iterationTable_;
    using HHT::lastIncrementNorm_;
    using HHT::lastNIterations_;
    using HHT::loadsTolerance_;
    using HHT::maxIterations_;
    using HHT::maxNIterationsBeforeStepIncrease_;
    using HHT::mode_;
    using HHT::nbThreads_;
    using HHT::nIterationsThresholdBeforeStepDecrease_;
    using HHT::nSuccessfulSteps_;
    using HHT::nSuccessfulStepsBeforeStepIncrease_;
    using HHT::posNew_;
    using HHT::predictionMode_;
    using HHT::pullState_;
    using HHT::residualTolerance_;
    using HHT::rotationTangent_;
    using HHT::setTsInvT_;
    using HHT::setTsT_;
    using HHT::solverType_;
    using HHT::stepDisplacement_;
    using HHT::unknownIncrement_;

    // Counts the system evaluations of the last step: 1 when the prediction already converges, 3
    // for the linear oscillator measured to 1e-12.
    std::size_t iterations() const { return nIterations; }
    Eigen::VectorXd const& position() const { return pos; }
    Eigen::VectorXd const& velocity() const { return vel; }
    Eigen::VectorXd const& acceleration() const { return acc; }

    // Newton on the physics alone: no residual or load criterion.
    void measure()
    {
        // Zero residual and load tolerances leave the increment tolerances of 1e-12 as the test
        // that decides convergence.
        setResidualTolerance(0.0);
        setLoadsTolerance(0.0);
        setIncrementTolerances(1e-12, 1e-12);
    }
};

// x'' + omega² x = 0 from x = 1 (one unit of mass), or the same with a force.
LinearSecondOrder Oscillator(double omega = 2.0, double force = 0.0)
{
    return LinearSecondOrder(Eigen::MatrixXd::Identity(1, 1), Eigen::MatrixXd::Zero(1, 1),
                             Eigen::MatrixXd::Constant(1, 1, omega * omega), Eigen::VectorXd::Ones(1),
                             Eigen::VectorXd::Zero(1), Eigen::VectorXd::Constant(1, force), 0.0);
}

RigidBody Body(bool quaternion, bool declaredCounts = true)
{
    // The attitude is a turn of 0.7 radians about (1, 2, 2)/3, stored either as a w, x, y, z
    // quaternion or as the rotation vector angle × axis, so the same body serves both layouts.
    // Position then needs 3 + 4 = 7 coordinates with the quaternion and 6 with the vector.
    Eigen::Quaterniond const q(Eigen::AngleAxisd(0.7, Eigen::Vector3d(1.0, 2.0, 2.0).normalized()));
    Eigen::VectorXd attitude(quaternion ? 4 : 3);
    if (quaternion)
    {
        attitude << q.w(), q.x(), q.y(), q.z();
    }
    else
    {
        attitude = Eigen::AngleAxisd(q).angle() * Eigen::AngleAxisd(q).axis();
    }
    return RigidBody(2.0, Eigen::Vector3d(1.0, 2.0, 3.0), Eigen::Vector3d(1.0, -1.0, 0.5), attitude,
                     Eigen::Vector3d(0.1, 0.2, -0.3), Eigen::Vector3d(0.3, -0.4, 1.2), declaredCounts);
}

std::size_t Count(std::string const& text, std::string const& what)
{
    std::size_t n(0);
    // Searching again from one past each hit also counts overlapping occurrences.
    for (auto at(text.find(what)); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++n;
    }
    return n;
}

TEST(HHT, DefaultsOfBothConstructors)
{
    auto system(Oscillator());
    OpenHHT const withSystem(system);
    OpenHHT const withoutSystem;
    for (OpenHHT const* const steppers : {&withSystem, &withoutSystem})
    {
        OpenHHT const& stepper(*steppers);
        // Both constructors must give the same defaults: gamma 0.55 is 0.5 − alpha, and beta
        // 0.275625 is (1 − alpha)² / 4 = 1.05² / 4 for alpha −0.05.
        EXPECT_EQ(stepper.mode_, Steppers::POSITION);
        EXPECT_EQ(stepper.alpha_, -0.05);
        EXPECT_DOUBLE_EQ(stepper.gamma_, 0.55);
        EXPECT_DOUBLE_EQ(stepper.beta_, 0.275625);
        EXPECT_EQ(stepper.incrementAbsTolerance_, 1e-6);
        EXPECT_EQ(stepper.incrementRelTolerance_, 1e-6);
        EXPECT_EQ(stepper.residualTolerance_, 0.01);
        EXPECT_EQ(stepper.loadsTolerance_, 0.01);
        EXPECT_EQ(stepper.maxIterations_, 20u);
        EXPECT_EQ(stepper.maxNIterationsBeforeStepIncrease_, 5u);
        EXPECT_EQ(stepper.nSuccessfulStepsBeforeStepIncrease_, 30u);
        EXPECT_EQ(stepper.errorThresholdBeforeStepIncrease_, 0.5);
        EXPECT_EQ(stepper.nIterationsThresholdBeforeStepDecrease_, 10u);
        EXPECT_EQ(stepper.predictionMode_, Steppers::CONSTANT_DISPLACEMENT);
        EXPECT_EQ(stepper.solverType_, Steppers::SCALED_SPARSE);
        EXPECT_EQ(stepper.nbThreads_, 1);
        EXPECT_EQ(stepper.lastIncrementNorm_, 2.0);
        EXPECT_EQ(stepper.lastNIterations_, 0u);
        EXPECT_EQ(stepper.nSuccessfulSteps_, 0u);
        EXPECT_TRUE(stepper.pullState_);
        EXPECT_FALSE(stepper.componentsReady_);
        EXPECT_EQ(stepper.getResidualNorm(), 0.0);
        EXPECT_EQ(stepper.getNIterations(), 1u);
    }
}

TEST(HHT, AlphaIsClampedAndDerivesGammaAndBeta)
{
    double const third(-0.3333333333333333);
    // alpha given, then the expected alpha, gamma and beta.
    std::tuple<double, double, double, double> const cases[] = {
        {0.3, 0.0, 0.5, 0.25},
        {0.0, 0.0, 0.5, 0.25},
        {-0.1, -0.1, 0.6, 1.1 * 1.1 / 4.0},
        {-0.5, third, 0.8333333333333333, 0.4444444444444444},
        {third, third, 0.8333333333333333, 0.4444444444444444},
    };
    OpenHHT stepper;
    // The cases show the clamp to [−1/3, 0], where 0.3 becomes 0 and −0.5 becomes −1/3. Then gamma
    // = 0.5 − alpha and beta = (1 − alpha)² / 4; for example, alpha −0.1 gives 0.6 and 1.21 / 4.
    for (auto const& [given, alpha, gamma, beta] : cases)
    {
        stepper.setAlpha(given);
        EXPECT_EQ(stepper.alpha_, alpha) << given;
        EXPECT_DOUBLE_EQ(stepper.gamma_, gamma) << given;
        EXPECT_DOUBLE_EQ(stepper.beta_, beta) << given;
    }
    // -1/3 itself takes the second branch and gives the first branch's doubles exactly.
    stepper.setAlpha(third);
    EXPECT_EQ(stepper.gamma_, 0.8333333333333333);
    EXPECT_EQ(stepper.beta_, 0.4444444444444444);
    // Not-a-number passes through the clamp unchanged and makes gamma and beta not-a-number as
    // well.
    stepper.setAlpha(NaN);
    EXPECT_TRUE(std::isnan(stepper.alpha_) && std::isnan(stepper.gamma_) && std::isnan(stepper.beta_));
}

TEST(HHT, SetupSizesTheNewtonVectorsInTheRotationVectorLayout)
{
    auto body(Body(true));
    OpenHHT stepper(body);
    stepper.setMaxIterations(7);
    // setup at 0.5 starts the clock there and copies the step-start position into posNew_, the
    // Newton iterate.
    stepper.setup(0.5);
    EXPECT_EQ(stepper.getTime(), 0.5);
    // With a quaternion body the position holds 7 coordinates but the Newton unknowns 6: three
    // translations and a three-component rotation. The rotation tangent starts as the 6 × 6
    // identity. The iteration table has one row per allowed iteration, 7 here, and five columns,
    // as many as the names in the printed failure table's header.
    EXPECT_EQ(stepper.posNew_.size(), 7);
    EXPECT_EQ(stepper.posNew_, stepper.position());
    EXPECT_EQ(stepper.unknownIncrement_.size(), 6);
    EXPECT_EQ(stepper.rotationTangent_, Eigen::MatrixXd::Identity(6, 6));
    EXPECT_EQ(stepper.iterationTable_, Eigen::MatrixXd::Zero(7, 5));
    EXPECT_FALSE(stepper.componentsReady_);
}

// A layout whose rotations do not fit the velocity and acceleration counts is refused before
// anything is read through it.
TEST(HHT, SetupRefusesARotationLayoutThatDoesNotFitTheVectors)
{
    // With declaredCounts false the body's counts do not fit its quaternion layout, so setup
    // throws, the stepper stays not set up and later steps throw as well.
    auto body(Body(true, false));
    OpenHHT stepper(body);
    EXPECT_THROW(stepper.setup(0.0), StepperException);
    EXPECT_FALSE(stepper.isSetUp());
    EXPECT_THROW(stepper.advance(0.1, false), StepperException);

    struct Uneven : LinearSecondOrder
    {
        using LinearSecondOrder::LinearSecondOrder;
        // Reports two accelerations against one velocity, and the error message must name that
        // count.
        std::size_t getNStateAcc() const override { return 2; }
    } uneven(Eigen::MatrixXd::Identity(1, 1), Eigen::MatrixXd::Zero(1, 1), Eigen::MatrixXd::Identity(1, 1),
             Eigen::VectorXd::Ones(1), Eigen::VectorXd::Zero(1), Eigen::VectorXd::Zero(1), 0.0);
    OpenHHT unevenStepper(uneven);
    std::string const message(TestSupport::MessageOf<StepperException>([&] { unevenStepper.setup(0.0); }));
    EXPECT_NE(message.find("2 accelerations"), std::string::npos) << message;
    // The refusal comes before the system is evaluated even once.
    EXPECT_EQ(uneven.calls("computeDynamicEquationComponents"), 0u);

    // Counts that change between the base's set-up and the stepper's own.
    struct Shifting : LinearSecondOrder
    {
        using LinearSecondOrder::LinearSecondOrder;
        // The first query returns 1 and every later one 2, so a check made after the first query
        // sees counts that no longer agree.
        std::size_t getNStateAcc() const override { return ++asked == 1 ? 1 : 2; }
        mutable std::size_t asked{0};
    } shifting(Eigen::MatrixXd::Identity(1, 1), Eigen::MatrixXd::Zero(1, 1), Eigen::MatrixXd::Identity(1, 1),
               Eigen::VectorXd::Ones(1), Eigen::VectorXd::Zero(1), Eigen::VectorXd::Zero(1), 0.0);
    OpenHHT shiftingStepper(shifting);
    EXPECT_THROW(shiftingStepper.setup(0.0), StepperException);
    EXPECT_FALSE(shiftingStepper.isSetUp());
}

TEST(HHT, RefusesToStepBeforeSetup)
{
    auto system(Oscillator());
    HHT stepper(system);
    double dt(0.1);
    EXPECT_THROW(stepper.advance(dt, false), StepperException);
    EXPECT_THROW(stepper.tryStep(dt, false), StepperException);
    // Both refusals come before the system is evaluated.
    EXPECT_EQ(system.calls("computeDynamicEquationComponents"), 0u);
}

// Zero correction and zero accumulated increment: the step-start positions and rotations, and
// the Newmark velocity and acceleration of no displacement.
TEST(HHT, ZeroDisplacementKeepsPositionsAndRotations)
{
    for (bool const quaternion : {true, false})
    {
        auto body(Body(quaternion));
        OpenHHT stepper(body);
        stepper.setup(0.0);
        double const dt(0.1);
        double const g(stepper.gamma_);
        double const b(stepper.beta_);
        Eigen::VectorXd const x(stepper.position());
        Eigen::VectorXd const v(stepper.velocity());
        Eigen::VectorXd const a(Eigen::VectorXd::LinSpaced(6, -1.0, 1.0));
        Eigen::VectorXd xOut(x.size());
        Eigen::VectorXd vOut(6);
        Eigen::VectorXd aOut(6);
        Eigen::VectorXd total(Eigen::VectorXd::Zero(6));
        // The expected values are the Newmark relations solved with zero displacement: a_new =
        // −(dt v + dt² (0.5 − beta) a) / (beta dt²) and v_new = v + dt ((1 − gamma) a + gamma
        // a_new). Expanded, these give the two formulas checked below. The acceleration gets the
        // loosest bound because its v term is divided by beta dt.
        stepper.displacementIncrement_(dt, x, v, a, xOut, vOut, aOut, Eigen::VectorXd::Zero(6), total);
        EXPECT_LT((xOut - x).cwiseAbs().maxCoeff(), 1e-15);
        EXPECT_LT((vOut - ((1.0 - g / b) * v + dt * (1.0 - g / (2.0 * b)) * a)).cwiseAbs().maxCoeff(), 1e-14);
        EXPECT_LT((aOut - (-v / (b * dt) - ((0.5 - b) / b) * a)).cwiseAbs().maxCoeff(), 1e-12);
        // A zero correction adds nothing to the accumulated increment.
        EXPECT_EQ(total, Eigen::VectorXd::Zero(6));
    }
}

// Zero acceleration increment: constant-acceleration Newmark for the plain components, and a
// step rotation of exactly dt times the angular velocity when the rotation does not accelerate.
TEST(HHT, ZeroAccelerationIncrementGivesNewmarkAndAPlainTurn)
{
    auto body(Body(true));
    OpenHHT stepper(body);
    stepper.setup(0.0);
    double const dt(0.1);
    Eigen::VectorXd const x(stepper.position());
    Eigen::VectorXd const v(stepper.velocity());
    Eigen::VectorXd a(Eigen::VectorXd::Zero(6));
    a.head<3>() << 1.0, -2.0, 0.5;
    Eigen::VectorXd xOut(7);
    Eigen::VectorXd vOut(6);
    Eigen::VectorXd aOut(6);
    Eigen::VectorXd total(Eigen::VectorXd::Zero(6));
    stepper.accelerationIncrement_(dt, x, v, a, xOut, vOut, aOut, Eigen::VectorXd::Zero(6), total);
    EXPECT_EQ(aOut, a);
    EXPECT_LT((xOut.head<3>() - (x.head<3>() + dt * v.head<3>() + 0.5 * dt * dt * a.head<3>())).cwiseAbs().maxCoeff(),
              1e-15);
    EXPECT_LT((vOut.head<3>() - (v.head<3>() + dt * a.head<3>())).cwiseAbs().maxCoeff(), 1e-15);
    // The last three components of a are zero, so the angular velocity stays as it was and the
    // step rotation vector is exactly dt times it.
    Eigen::Vector3d const psi(dt * v.segment<3>(3));
    EXPECT_EQ(Eigen::Vector3d(stepper.stepDisplacement_.segment<3>(3)), psi);
    EXPECT_LT((vOut.segment<3>(3) - v.segment<3>(3)).cwiseAbs().maxCoeff(), 1e-15);
    // The turn is applied on the left of the step-start attitude.
    Tarn::Geometry::Rotation::Quaternion const q0(x[3], x[4], x[5], x[6]);
    Tarn::Geometry::Rotation::Quaternion const q(xOut[3], xOut[4], xOut[5], xOut[6]);
    Eigen::Matrix3d const expected(Tarn::Geometry::Rotation::RotationVector(psi).getMatrix() * q0.getMatrix());
    EXPECT_LT((q.getMatrix() - expected).cwiseAbs().maxCoeff(), 1e-15);
}

TEST(HHT, TangentOperatorsOfRotationVectors)
{
    Eigen::Matrix3d out;
    // The second vector has a norm of about 8.7e-5, and both it and zero give the identity
    // exactly, not merely to rounding, for setTsInvT_ and setTsT_ alike.
    for (Eigen::Vector3d const& small : {Eigen::Vector3d(0.0, 0.0, 0.0), Eigen::Vector3d(5e-5, 5e-5, 5e-5)})
    {
        OpenHHT::setTsInvT_(small, out);
        EXPECT_EQ(out, Eigen::Matrix3d::Identity());
        OpenHHT::setTsT_(small, out);
        EXPECT_EQ(out, Eigen::Matrix3d::Identity());
    }
    // setTsInvT_ inverts the tangent of the exponential map, I - (1 - cos t)/t² hat +
    // (t - sin t)/t³ hat².
    Eigen::Vector3d const psi(0.4, -1.1, 0.7);
    double const t(psi.norm());
    Eigen::Matrix3d const hat(Tarn::Geometry::R3Toso3(psi));
    Eigen::Matrix3d const T(Eigen::Matrix3d::Identity() - (1.0 - std::cos(t)) / (t * t) * hat +
                            (t - std::sin(t)) / (t * t * t) * hat * hat);
    OpenHHT::setTsInvT_(psi, out);
    // A product with the forward tangent within 1e-14 of the identity confirms the inverse at a
    // finite angle of about 1.36 radians.
    EXPECT_LT((out * T - Eigen::Matrix3d::Identity()).cwiseAbs().maxCoeff(), 1e-14);
}

// A prediction whose residual is already within the tolerance needs neither tangents nor a
// solve.
TEST(HHT, ConvergedPredictionIsOneEvaluation)
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    // A residual tolerance of 1e6 is met by the prediction itself, so the step ends after one
    // evaluation and never asks for tangent matrices.
    stepper.setResidualTolerance(1e6);
    stepper.setup(0.0);
    stepper.advance(0.1, false);
    EXPECT_EQ(stepper.iterations(), 1u);
    EXPECT_EQ(system.calls("computeTangentMatrices"), 0u);
    EXPECT_EQ(stepper.getTime(), 0.1);
}

using Prediction = std::tuple<Steppers::HHT_MODE, Steppers::HHTPredictionMode>;

class HHTPredictionTest : public ::testing::TestWithParam<Prediction>
{
};

// On a linear system every predictor takes the same three evaluations per step (the
// prediction, the exact iterate, the vanishing correction) and lands on the same states.
TEST_P(HHTPredictionTest, LinearSystemTakesThreeEvaluationsWhateverThePrediction)
{
    auto const [mode, prediction] = GetParam();
    auto reference(Oscillator(2.0, 0.5));
    OpenHHT referenceStepper(reference);
    // The reference keeps the default mode and prediction, so every parameter pair is compared
    // against the same trajectory.
    referenceStepper.measure();
    referenceStepper.setup(0.0);

    auto system(Oscillator(2.0, 0.5));
    OpenHHT stepper(system);
    stepper.measure();
    stepper.setMode(mode);
    stepper.setPredictionMode(prediction);
    stepper.setup(0.0);
    // Both steppers advance side by side, so each step's states are compared at the same time.
    for (int k = 0; k < 5; ++k)
    {
        referenceStepper.advance(0.1, false);
        stepper.advance(0.1, false);
        EXPECT_EQ(stepper.iterations(), 3u) << "step " << k;
        EXPECT_LT(std::abs(stepper.position()[0] - referenceStepper.position()[0]), 1e-12);
        EXPECT_LT(std::abs(stepper.velocity()[0] - referenceStepper.velocity()[0]), 1e-11);
    }
}

// Two modes by three predictors give six instances.
INSTANTIATE_TEST_SUITE_P(
    ModesAndPredictions, HHTPredictionTest,
    ::testing::Combine(::testing::Values(Steppers::POSITION, Steppers::ACCELERATION),
                       ::testing::Values(Steppers::CONSTANT_ACCELERATION, Steppers::CONSTANT_POSITION,
                                         Steppers::CONSTANT_DISPLACEMENT)));

// The failure block shows one row per evaluation, written before each convergence test; a
// failing advance prints it twice and leaves time and state where they were.
TEST(HHT, FailedAdvancePrintsTheTableTwiceAndKeepsTheTime)
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    stepper.measure();
    stepper.setMaxIterations(2);
    // The oscillator needs three evaluations per step (see the prediction test), so a limit of 2
    // makes the advance fail.
    stepper.setup(0.0);
    Eigen::VectorXd const x(stepper.position());
    ::testing::internal::CaptureStdout();
    try
    {
        stepper.advance(0.1, false);
        ::testing::internal::GetCapturedStdout();
        FAIL() << "no exception";
    }
    catch (StepperException const& e)
    {
        EXPECT_STREQ(e.what(), "HHT did not converge: Maximum number of iterations reached");
    }
    std::string const out(::testing::internal::GetCapturedStdout());
    std::string const head("-------------\n Convergence not reached \n"
                           "iteration - FextNorm - FintNorm - FdynNorm - ResNorm\n");
    // The output is two identical blocks, so its size is even and its first half, repeated, gives
    // the whole.
    ASSERT_EQ(out.size() % 2, 0u);
    std::string const block(out.substr(0, out.size() / 2));
    EXPECT_EQ(out, block + block);
    ASSERT_EQ(block.rfind(head, 0), 0u) << out;
    // Two rows, iterations 0 and 1, then the closing line.
    std::istringstream rows(block.substr(head.size()));
    std::string line;
    for (double const i : {0.0, 1.0})
    {
        std::getline(rows, line);
        std::istringstream row(line);
        double index(NaN);
        // Each row starts with its iteration index, read here as a number.
        row >> index;
        EXPECT_EQ(index, i) << line;
    }
    std::getline(rows, line);
    EXPECT_EQ(line, "-------------");
    EXPECT_EQ(stepper.getTime(), 0.0);
    EXPECT_EQ(stepper.position(), x);
    EXPECT_EQ(stepper.iterations(), 1u);
}

// Raising the limit after the set-up gives the new iterations rows of their own.
TEST(HHT, IterationTableFollowsALimitRaisedAfterSetup)
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    stepper.measure();
    stepper.setMaxIterations(2);
    stepper.setup(0.0);
    stepper.setMaxIterations(3);
    stepper.advance(0.1, false);
    // The step needs three evaluations; the table was sized for 2 at setup and is resized to 3 by
    // the step.
    EXPECT_EQ(stepper.iterations(), 3u);
    EXPECT_EQ(stepper.iterationTable_.rows(), 3);

    // With a limit of 0 the failure table has no rows, so the header is followed directly by a
    // blank line and the closing dashes, once in each of the two printed copies.
    stepper.setMaxIterations(0);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(stepper.advance(0.1, false), StepperException);
    std::string const out(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(Count(out, "ResNorm\n\n-------------\n"), 2u) << out;
}

// A limit that no matrix size can hold is refused before the table is sized, at the set-up or
// at the step that follows a raise.
TEST(HHT, IterationLimitPastAnyTableSizeIsRefused)
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    // 2^63 and the largest size_t both exceed what Eigen's signed index can count on a 64-bit
    // platform, so sizing the table throws std::length_error.
    for (std::size_t limit : {std::size_t(1) << 63, std::numeric_limits<std::size_t>::max()})
    {
        stepper.setMaxIterations(limit);
        EXPECT_THROW(stepper.setup(0.0), std::length_error);
        stepper.setMaxIterations(2);
        stepper.setup(0.0);
        stepper.setMaxIterations(limit);
        EXPECT_THROW(stepper.advance(0.1, false), std::length_error);
        // A refused raise leaves the table at the 2 rows of the last setup.
        EXPECT_EQ(stepper.iterationTable_.rows(), 2);
    }
}

TEST(HHT, StepWritesItsThreadCount)
{
    auto system(Oscillator());
    HHT stepper(system);
    stepper.setNbThreads(3);
    stepper.setup(0.0);
    stepper.advance(0.1, false);
    // Each step sets Eigen's global thread count from the stepper's setting, so a later change
    // takes effect at the next step.
    EXPECT_EQ(Eigen::nbThreads(), 3);
    stepper.setNbThreads(1);
    stepper.advance(0.1, false);
    EXPECT_EQ(Eigen::nbThreads(), 1);
}

// The displacement of the first step of the oscillator, which the first correction of that
// step equals (the prediction is no displacement and the system linear).
double FirstDisplacement()
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    stepper.measure();
    stepper.setup(0.0);
    stepper.advance(0.1, false);
    return stepper.position()[0] - 1.0;
}

struct StepControlCase
{
    char const* name;
    std::function<void(OpenHHT&)> configure;
    bool accepted;
    // The expected ratio of the proposed size to the tried 0.1.
    double factor;
};

class HHTStepControlTest : public ::testing::TestWithParam<StepControlCase>
{
};

TEST_P(HHTStepControlTest, NextStepSize)
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    stepper.measure();
    GetParam().configure(stepper);
    stepper.setup(0.0);
    double dt(0.1);
    ::testing::internal::CaptureStdout();
    // Rejected tries print a failure table, which is captured to keep it out of the test log.
    bool const accepted(stepper.tryStep(dt, false));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(accepted, GetParam().accepted);
    EXPECT_NEAR(dt / 0.1, GetParam().factor, 1e-9);
    EXPECT_EQ(stepper.getTime(), accepted ? 0.1 : 0.0);
}

// With no relative part, the weighted norm of the first correction is |d| / abs.
void NormOfFirstCorrection(OpenHHT& stepper, double norm)
{
    // Choosing abs = |FirstDisplacement| / norm puts the first correction's weighted norm at
    // exactly norm, and two iterations are too few to converge, so the try is rejected with that
    // norm.
    stepper.setIncrementTolerances(std::abs(FirstDisplacement()) / norm, 0.0);
    stepper.setMaxIterations(2);
}

// Among rejections, norm 3 gives the factor 0.3 and norm 10 the floor 0.2, an infinite norm gives
// 0.5, and failing at the first evaluation gives 0.45. An accepted step keeps its size, shrinks by
// 0.9 when its three evaluations exceed a threshold of 2, or grows when the required count of
// successful steps is 0.
INSTANTIATE_TEST_SUITE_P(
    Factors, HHTStepControlTest,
    ::testing::Values(
        StepControlCase{"FailedAtFirstEvaluation", [](OpenHHT& s) { s.setMaxIterations(1); }, false, 0.45},
        StepControlCase{"NormThree", [](OpenHHT& s) { NormOfFirstCorrection(s, 3.0); }, false, 0.3},
        StepControlCase{"NormTenHitsTheFloor", [](OpenHHT& s) { NormOfFirstCorrection(s, 10.0); }, false, 0.2},
        StepControlCase{"InfiniteNorm",
                        [](OpenHHT& s) {
                            // Zero tolerances make the weighted norm infinite, which gets its own
                            // factor of 0.5 rather than the floor.
                            s.setIncrementTolerances(0.0, 0.0);
                            s.setMaxIterations(2);
                        },
                        false, 0.5},
        StepControlCase{"ManyIterationsShrink", [](OpenHHT& s) { s.setNIterationsThresholdBeforeStepDecrease(2); },
                        true, 0.9},
        StepControlCase{"FewIterationsGrow", [](OpenHHT& s) { s.setNSuccessfulStepsBeforeStepIncrease(0); }, true,
                        4.5},
        StepControlCase{"Unchanged", [](OpenHHT&) {}, true, 1.0}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(HHT, GrowthStoresTheFloorOfTheIncrementNorm)
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    stepper.measure();
    stepper.setNSuccessfulStepsBeforeStepIncrease(0);
    stepper.setup(0.0);
    double dt(0.1);
    ASSERT_TRUE(stepper.tryStep(dt, false));
    // After growing, the last increment norm holds exactly 0.04 and the count of successful steps
    // starts again from 0.
    EXPECT_EQ(stepper.lastIncrementNorm_, 0.04);
    EXPECT_EQ(stepper.nSuccessfulSteps_, 0u);
}

TEST(HHT, RetriedTryDoesNotPullAgain)
{
    auto system(Oscillator());
    OpenHHT stepper(system);
    // One iteration with a zero residual tolerance does not converge, so both tries are rejected,
    // and the second reuses the pulled state instead of calling provideState again.
    stepper.setMaxIterations(1);
    stepper.setResidualTolerance(0.0);
    stepper.setup(0.0);
    double dt(0.1);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(stepper.tryStep(dt, true));
    EXPECT_FALSE(stepper.tryStep(dt, true));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(system.calls("provideState"), 1u);
    stepper.setMaxIterations(20);
    // Once a try has been accepted, the next try pulls again, giving the second provideState call.
    EXPECT_TRUE(stepper.tryStep(dt, true));
    EXPECT_TRUE(stepper.tryStep(dt, true));
    EXPECT_EQ(system.calls("provideState"), 2u);
}

// A pulled state replaces the step start, whose forces are then asked for again.
TEST(HHT, PullRecomputesTheStepStartForces)
{
    auto still(Oscillator());
    auto pulled(Oscillator());
    pulled.setPulledState(Eigen::VectorXd::Constant(1, 0.5), Eigen::VectorXd::Zero(1), Eigen::VectorXd::Zero(1));
    OpenHHT stillStepper(still);
    OpenHHT pulledStepper(pulled);
    for (OpenHHT* stepper : {&stillStepper, &pulledStepper})
    {
        stepper->measure();
        stepper->setup(0.0);
    }
    std::size_t stillEvaluations(0);
    std::size_t pulledEvaluations(0);
    for (int k = 0; k < 3; ++k)
    {
        double dt(0.1);
        ASSERT_TRUE(stillStepper.tryStep(dt, false));
        stillEvaluations += stillStepper.iterations();
        dt = 0.1;
        ASSERT_TRUE(pulledStepper.tryStep(dt, true));
        pulledEvaluations += pulledStepper.iterations();
    }
    // Each of the three pulled tries calls provideState once, since each follows either the setup
    // or an accepted try.
    EXPECT_EQ(pulled.calls("provideState"), 3u);
    // The first step start's forces are computed once in either case, every pulled start's
    // again.
    EXPECT_EQ(still.calls("computeDynamicEquationComponents"), 1u + stillEvaluations);
    EXPECT_EQ(pulled.calls("computeDynamicEquationComponents"), 3u + pulledEvaluations);
}

// A system whose Newton matrix is all zeros until its tangents have been asked for once.
struct SingularOnce : LinearSecondOrder
{
    SingularOnce() :
        LinearSecondOrder(Oscillator())
    {
    }
    void forces(double t, ConstVector const& x, ConstVector const& v, ConstVector const& a, Vector fInt, Vector fExt,
                Vector fDyn, Matrix M) override
    {
        LinearSecondOrder::forces(t, x, v, a, fInt, fExt, fDyn, M);
        if (singular)
        {
            // While singular holds, the mass matrix is zeroed too, so the first Newton matrix is
            // all zero whatever its mass term would add.
            M.setZero();
        }
    }
    void tangents(double t, ConstVector const& x, ConstVector const& v, ConstVector const& a, Matrix K,
                  Matrix D) override
    {
        LinearSecondOrder::tangents(t, x, v, a, K, D);
        if (singular)
        {
            K.setZero();
            D.setZero();
            // Clearing the flag at the first tangent request makes only the first Newton solve
            // singular; every later force and tangent call is the plain oscillator.
            singular = false;
        }
    }
    bool singular{true};
};

class HHTFailedSolveTest : public ::testing::TestWithParam<Steppers::SolverType>
{
};

// A try whose linear solve failed is rejected, and what the solve left behind does not fail
// the next try.
TEST_P(HHTFailedSolveTest, RetryAfterAFailedSolveCanConverge)
{
    SingularOnce system;
    OpenHHT stepper(system);
    stepper.measure();
    stepper.setSolverType(GetParam());
    stepper.setup(0.0);
    double dt(0.1);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(stepper.tryStep(dt, false));
    std::string const out(::testing::internal::GetCapturedStdout());
    // The dense solver reports the singular matrix through non-finite values, and the sparse ones
    // through a failed solve.
    std::string const reason(GetParam() == Steppers::DENSE ? "non-finite values" : "linear solve failed");
    EXPECT_NE(out.find("ERROR: HHT did not converge: " + reason), std::string::npos) << out;
    // 0.045 is 0.45 × 0.1, the same factor as a try that fails at its first evaluation.
    EXPECT_NEAR(dt, 0.045, 1e-15);
    // The retry converges to finite positions, so the values the failed solve left behind do not
    // carry into it.
    EXPECT_TRUE(stepper.tryStep(dt, false));
    EXPECT_TRUE(stepper.position().allFinite());
}

INSTANTIATE_TEST_SUITE_P(Solvers, HHTFailedSolveTest,
                         ::testing::Values(Steppers::DENSE, Steppers::SPARSE, Steppers::SCALED_SPARSE));

TEST(HHT, PredictionModeOutsideTheEnumerationIsRefused)
{
    OpenHHT stepper;
    // A valid mode is set first so the loop can see that refused values leave it in place.
    stepper.setPredictionMode(Steppers::CONSTANT_ACCELERATION);
    for (int const value : {3, 9, -5})
    {
        std::string const message(TestSupport::MessageOf<std::invalid_argument>(
            [&] { stepper.setPredictionMode(static_cast<Steppers::HHTPredictionMode>(value)); }));
        // The message quotes the rejected value.
        EXPECT_NE(message.find("got " + std::to_string(value)), std::string::npos) << message;
        EXPECT_EQ(stepper.predictionMode_, Steppers::CONSTANT_ACCELERATION);
    }
}

// An interruption inside an adaptive try leaves the run instead of becoming a rejected try;
// any other error is still a rejected try, after which the run goes on to its end.
TEST(HHT, AnInterruptionInsideATryLeavesTheRun)
{
    IntegrationTest::InterruptionScope const scope;
    for (bool const interrupt : {true, false})
    {
        auto system(Oscillator());
        // The sixth force evaluation throws either the interruption or a plain runtime error.
        system.onForces([interrupt](std::size_t call, double) {
            if (call == 6)
            {
                if (interrupt)
                {
                    throw IntegrationTest::Interrupt("stop");
                }
                throw std::runtime_error("plain");
            }
        });
        auto const stepper(std::make_shared<OpenHHT>(system));
        stepper->setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-6, 1e-6, 1.0, 0.0, 20.0);
        RecordingObserver observer;
        ::testing::internal::CaptureStdout();
        if (interrupt)
        {
            EXPECT_THROW(Tarn::Math::Integration::ODE::Integrate(stepper, 0.0, 1.0, 0.1, observer, false),
                         IntegrationTest::Interrupt);
        }
        else
        {
            // The plain error is printed as ERROR: plain, the try is rejected and the run carries
            // on to its end at 1.
            EXPECT_NO_THROW(Tarn::Math::Integration::ODE::Integrate(stepper, 0.0, 1.0, 0.1, observer, false));
        }
        std::string const out(::testing::internal::GetCapturedStdout());
        EXPECT_EQ(observer.hasFinished(), !interrupt);
        EXPECT_EQ(observer.hasRaisedException(), interrupt);
        EXPECT_EQ(out.find("ERROR: plain") != std::string::npos, !interrupt) << out;
        if (interrupt)
        {
            // The observer records the interruption's message, and the only output is the single
            // Error line, with no failure table.
            EXPECT_EQ(observer.getException(), "stop");
            EXPECT_EQ(out, "Error: stop\n");
        }
    }
}

} // namespace
