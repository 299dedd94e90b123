/*
 * Tests for the Integrate driver, which runs a stepper from a start time to an end time and
 * reports every step to a RecordingObserver. ScriptedStepper stands in for a real stepper wherever
 * the adaptive loop's handling of accepted and rejected tries and their proposals must be seen
 * alone, while Euler and Dopri5 run real systems from TestSystems. RunCapturing captures standard
 * output, so a test can compare the "Error: ..." line printed when a failure inside the loop is
 * recorded instead of thrown. Failures before the loop (bad arguments, no system, a busy stepper)
 * are expected to propagate as exceptions with nothing recorded.
 */
#include "math/integration/Integrate.hpp"
#include "math/integration/steppers/Dopri5.hpp"
#include "math/integration/steppers/Euler.hpp"

#include "Interrupts.hpp"
#include "sibling/Systems.hpp"
#include "ExpectThrow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace TestSystems;
using namespace IntegrationTest;
using Tarn::Math::Integration::ODE::Integrate;
using Tarn::Math::Integration::ODE::Steppers::Dopri5;
using Tarn::Math::Integration::ODE::Steppers::Euler;
using Tarn::Math::Integration::ODE::Steppers::FirstOrderStepperABC;
using Tarn::Math::Integration::ODE::Steppers::StepperABC;
using Tarn::Math::Integration::ODE::Steppers::StepperException;

// Infinite and not-a-number values serve as bad times and step sizes below.
double const Inf = std::numeric_limits<double>::infinity();
double const NaN = std::numeric_limits<double>::quiet_NaN();

// Tries follow a script of outcomes and proposals, so that the driver's loop is seen alone.
struct ScriptedStepper : FirstOrderStepperABC
{
    // One scripted outcome: whether the try is accepted, and the step size written back to the
    // caller as its proposal.
    struct Try
    {
        bool accept;
        double proposal;
    };

    // The script is copied into a deque and consumed front to back, one entry per try.
    explicit ScriptedStepper(IntegrableABC& system, std::vector<Try> script) :
        FirstOrderStepperABC(system),
        tries(script.begin(), script.end())
    {
        // Set so that the driver takes its adaptive loop and calls tryStep instead of advance.
        useAdaptive = true;
    }
    void setup(double t0) override
    {
        FirstOrderStepperABC::setup(t0);
        completeSetup_();
    }
    // Only the time moves; the state is never touched, so these runs are judged by recorded times
    // and sizes alone.
    void advance(double dt, bool) override { time += dt; }
    bool tryStep(double& dt, bool) override
    {
        requireSetUp_();
        // Once the script is used up, every try is accepted and proposes the size it was given, so
        // a run carries on at its last step size.
        Try const next(tries.empty() ? Try{true, dt} : tries.front());
        if (!tries.empty())
        {
            tries.pop_front();
        }
        // Counts every try, accepted or rejected, so the attempt-limit test can see that all 21
        // were made.
        ++nTries;
        if (next.accept)
        {
            // The time advances by the size that was tried, before dt is overwritten by the
            // proposal.
            time += dt;
        }
        dt = next.proposal;
        return next.accept;
    }
    void doStep(double, double, Tarn::Math::State const&, Tarn::Math::StateDerivative const&, Tarn::Math::State&,
                Tarn::Math::StateDerivative&) override
    {
    }
    // Writes the base class step limits directly.
    void setLimits(double minimum, double maximum) { minStep = minimum, maxStep = maximum; }

    std::deque<Try> tries;
    int nTries{0};
};

// Returns whatever Integrate printed; an empty string means no failure was recorded. pull defaults
// to false.
std::string RunCapturing(std::shared_ptr<Tarn::Math::Integration::ODE::Steppers::StepperABC> stepper, double t0, double tEnd,
                double dt, RecordingObserver& observer, bool pull = false)
{
    ::testing::internal::CaptureStdout();
    Integrate(std::move(stepper), t0, tEnd, dt, observer, pull);
    return ::testing::internal::GetCapturedStdout();
}

TEST(Integrate, FixedStepsEndOnTheEndTime)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    RecordingObserver observer;
    // Steps of 0.3 reach 0.9, and the last is cut to 0.1 so the run lands on 1.0; with a rate of 1
    // from 0 the state equals the time.
    EXPECT_EQ(RunCapturing(std::make_shared<Euler>(system), 0.0, 1.0, 0.3, observer), "");
    std::vector<double> const times{0.0, 0.3, 0.6, 0.9, 1.0};
    // The first record is the start state with size 0, so four integration steps give five
    // records.
    std::vector<double> const sizes{0.0, 0.3, 0.3, 0.3, 0.1};
    ASSERT_EQ(observer.getSteps().size(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(observer.getSteps()[k], times[k], 1e-15);
        EXPECT_NEAR(observer.getStepsSize()[k], sizes[k], 1e-15);
        EXPECT_NEAR(observer.states[k].t, times[k], 1e-15);
    }
    EXPECT_EQ(observer.states.size(), 5u);
    EXPECT_EQ(observer.derivatives.size(), 5u);
    // The start record shows no iteration; each Euler step shows one.
    EXPECT_EQ(observer.getNIterations(), (std::vector<std::size_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(observer.getExternalNormLoad(), std::vector<double>(5, 0.0));
    EXPECT_EQ(observer.getResidualNorm(), std::vector<double>(5, 0.0));
    EXPECT_TRUE(observer.hasFinished());
    EXPECT_EQ(observer.nIntegrationSteps(), 4u);
    EXPECT_NEAR(observer.getLastState()[0], 1.0, 1e-15);
    EXPECT_EQ(observer.getLastStateDerivative()[0], 1.0);
    EXPECT_TRUE(observer.isLastStateFirstOrder());
    EXPECT_FALSE(observer.isLastStateSecondOrder());

    // A second run appends, starting with its own start time.
    Integrate(std::make_shared<Euler>(system), 2.0, 2.5, 0.25, observer, false);
    // The second run's three records (2.0, 2.25, 2.5) follow the first five, while
    // nIntegrationSteps counts only this latest run.
    EXPECT_EQ(observer.getSteps().size(), 8u);
    EXPECT_EQ(observer.getSteps()[5], 2.0);
    EXPECT_EQ(observer.nIntegrationSteps(), 2u);
}

TEST(Integrate, EmptyRuns)
{
    // End times a hair after, equal to, or before the start: each run records only the start
    // state, takes no step and still counts as finished.
    for (double tEnd : {1.0 + 1e-8, 1.0, 0.5})
    {
        ConstantRate system(Eigen::VectorXd::Constant(1, 3.0), Eigen::VectorXd::Ones(1));
        RecordingObserver observer;
        RunCapturing(std::make_shared<Euler>(system), 1.0, tEnd, 0.1, observer);
        EXPECT_EQ(observer.getSteps(), std::vector<double>{1.0});
        EXPECT_TRUE(observer.hasFinished());
        EXPECT_EQ(observer.nIntegrationSteps(), 0u);
        EXPECT_EQ(observer.getLastState()[0], 3.0);
    }
}

TEST(Integrate, AFailureInTheLoopIsRecorded)
{
    // The derivative after the third step is infinite: the fourth step's state is not finite.
    ConstantRate system(Eigen::VectorXd::Zero(2), Eigen::VectorXd::Ones(2));
    system.failAt(3, FirstOrderSystem::Failure::NOT_FINITE);
    RecordingObserver observer;
    EXPECT_EQ(RunCapturing(std::make_shared<Euler>(system), 0.0, 1.0, 0.1, observer),
              "Error: State vector contains incorrect values\n");
    EXPECT_FALSE(observer.hasFinished());
    EXPECT_EQ(observer.nIntegrationSteps(), 3u);
    EXPECT_TRUE(observer.hasRaisedException());
    EXPECT_EQ(observer.getException(), "State vector contains incorrect values");
    // The failed fourth step leaves its size recorded but not its time, so these two lists differ
    // by one here.
    EXPECT_EQ(observer.getStepsSize().size(), 5u);
    EXPECT_EQ(observer.getSteps().size(), 4u);
    EXPECT_TRUE(std::isinf(observer.getLastState()[0]));

    // A system that throws inside a step: the same record, with the system's message.
    Exponential thrower(-1.0, Eigen::VectorXd::Ones(1));
    thrower.failAt(2, FirstOrderSystem::Failure::THROW);
    RecordingObserver second;
    // The system's exception message is printed after "Error: " and recorded, and the run does not
    // throw.
    EXPECT_EQ(RunCapturing(std::make_shared<Euler>(thrower), 0.0, 1.0, 0.1, second), "Error: injected failure at call 2\n");
    EXPECT_EQ(second.nIntegrationSteps(), 1u);
}

TEST(Integrate, FailuresBeforeTheLoopPropagate)
{
    // Five state components and four rates with a quaternion rotator entry that the set-up is
    // expected to reject before any step.
    ConstantRate system(Eigen::VectorXd::Zero(5), Eigen::VectorXd::Zero(4), {{RotatorTypeEnum::QUATERNION, 4, 1}});
    RecordingObserver observer;
    EXPECT_THROW(Integrate(std::make_shared<Euler>(system), 0.0, 1.0, 0.1, observer, false), std::invalid_argument);
    EXPECT_TRUE(observer.getSteps().empty());
    // A default-constructed Euler has no system, and a null stepper has nothing to run: both raise
    // StepperException.
    EXPECT_THROW(Integrate(std::make_shared<Euler>(), 0.0, 1.0, 0.1, observer, false), StepperException);
    EXPECT_THROW(Integrate(nullptr, 0.0, 1.0, 0.1, observer, false), StepperException);
}

struct BadArguments
{
    // One refused combination of start time, end time and step size.
    double t0, tEnd, dt;
};

class RefusedRun : public ::testing::TestWithParam<BadArguments>
{
};

// Each of these would keep the fixed loop from ever reaching the end time.
TEST_P(RefusedRun, BeforeSetup)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    RecordingObserver observer;
    auto const stepper(std::make_shared<Euler>(system));
    EXPECT_THROW(Integrate(stepper, GetParam().t0, GetParam().tEnd, GetParam().dt, observer, false),
                 std::invalid_argument);
    // The arguments are refused before set-up, so the stepper is left not set up.
    EXPECT_FALSE(stepper->isSetUp());
    EXPECT_TRUE(observer.getSteps().empty());
}

// Zero, negative and minus-infinite steps, and infinite or not-a-number times. A not-a-number step
// is not in this list; it fails later, inside the loop.
INSTANTIATE_TEST_SUITE_P(Integrate, RefusedRun,
                         ::testing::Values(BadArguments{0.0, 1.0, 0.0}, BadArguments{0.0, 1.0, -0.1},
                                           BadArguments{0.0, 1.0, -Inf}, BadArguments{0.0, Inf, 0.1},
                                           BadArguments{-Inf, 1.0, 0.1}, BadArguments{0.0, NaN, 0.1},
                                           BadArguments{NaN, 1.0, 0.1}));

TEST(Integrate, AStepThatDoesNotMoveTheTimeEndsTheRun)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    RecordingObserver observer;
    // Near 1e17 neighbouring doubles are 16 apart, so 1e17 + 1.0 rounds back to 1e17 and the
    // driver reports the stalled time.
    EXPECT_EQ(RunCapturing(std::make_shared<Euler>(system), 1e17, 1e17 + 1e3, 1.0, observer),
              "Error: Time step too small to advance the time\n");
    EXPECT_FALSE(observer.hasFinished());
    EXPECT_EQ(observer.nIntegrationSteps(), 0u);

    // Adaptive: the accepted try leaves the time where it was.
    auto const stepper(std::make_shared<Euler>(system));
    stepper->setAdaptiveStepParameters(true, 1e-8, 100.0, 1e-10, 1e-6, 1.0, 1.0, 20);
    RecordingObserver adaptive;
    // The adaptive path stalls the same way even though its try is accepted.
    EXPECT_EQ(RunCapturing(stepper, 1e17, 1e17 + 1e3, 1.0, adaptive), "Error: Time step too small to advance the time\n");
}

TEST(Integrate, NaNAndInfiniteSteps)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    RecordingObserver nan;
    // A not-a-number step passes the argument checks but makes the state not finite, which is
    // reported as incorrect values.
    EXPECT_EQ(RunCapturing(std::make_shared<Euler>(system), 0.0, 1.0, NaN, nan), "Error: State vector contains incorrect values\n");
    EXPECT_FALSE(nan.hasFinished());

    // The first step is shortened to the interval.
    RecordingObserver inf;
    EXPECT_EQ(RunCapturing(std::make_shared<Euler>(system), 0.0, 2.0, Inf, inf), "");
    EXPECT_EQ(inf.getStepsSize(), (std::vector<double>{0.0, 2.0}));
    // One step of 2.0 at rate 1 from 0 gives a state of 2.0.
    EXPECT_EQ(inf.getLastState()[0], 2.0);
}

TEST(Integrate, AnAcceptedTryEndsItsStepWhateverItProposes)
{
    // Every try has err = h²/4 just below the tolerance: accepted, proposing 0.945 h, below
    // the minimum step. The proposal is clamped to the minimum and the run reaches its end.
    Callable system(Eigen::VectorXd::Zero(1),
                    [](double t, Eigen::VectorXd const&) { return Eigen::VectorXd::Constant(1, t); });
    auto const stepper(std::make_shared<Euler>(system));
    stepper->setAdaptiveStepParameters(true, 0.1, 1.0, 1e-10, 1.05 * 0.01 / 4, 1.0, 1.0, 20);
    RecordingObserver observer;
    EXPECT_EQ(RunCapturing(stepper, 0.0, 1.0, 0.1, observer), "");
    EXPECT_TRUE(observer.hasFinished());
    // Ten accepted steps of 0.1 cover [0, 1].
    EXPECT_EQ(observer.nIntegrationSteps(), 10u);
    EXPECT_NEAR(observer.getSteps().back(), 1.0, 1e-12);
    EXPECT_NEAR(observer.getLastState()[0], 0.5, 0.01);
}

TEST(Integrate, TheAttemptLimitCountsRejectedTries)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    // Twenty rejections and then an acceptance: the first step of 0.5 takes 21 tries, and the
    // empty script accepts the second.
    std::vector<ScriptedStepper::Try> twenty(20, {false, 0.5});
    twenty.push_back({true, 0.5});
    auto const accepted(std::make_shared<ScriptedStepper>(system, twenty));
    RecordingObserver observer;
    EXPECT_EQ(RunCapturing(accepted, 0.0, 1.0, 0.5, observer), "");
    EXPECT_TRUE(observer.hasFinished());
    EXPECT_EQ(observer.nIntegrationSteps(), 2u);

    // One more rejection ends the run with the attempt-limit message after all 21 tries.
    std::vector<ScriptedStepper::Try> const twentyOne(21, {false, 0.5});
    auto const refused(std::make_shared<ScriptedStepper>(system, twentyOne));
    RecordingObserver failed;
    EXPECT_EQ(RunCapturing(refused, 0.0, 1.0, 0.5, failed), "Error: Maximum number of step iterations reached\n");
    EXPECT_EQ(refused->nTries, 21);
    // Nothing of the failed step is recorded: the lists stay equal in length.
    EXPECT_EQ(failed.getSteps().size(), 1u);
    EXPECT_EQ(failed.getStepsSize().size(), 1u);
}

TEST(Integrate, ClampsAndLimitsOfTheAdaptiveLoop)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    // The first try takes dt as given; the accepted proposals are clamped into [0.01, 100].
    auto const stepper(std::make_shared<ScriptedStepper>(
        system, std::vector<ScriptedStepper::Try>{{true, 500.0}, {true, 1e-9}, {false, 1e-9}}));
    RecordingObserver observer;
    // Trace: 500 is tried as given and accepted (time 500), its proposal 500 is clamped to 100;
    // 100 is accepted (time 600), its proposal 1e-9 is clamped to 0.01; the third try is rejected
    // with 1e-9 below the minimum, ending the run.
    EXPECT_EQ(RunCapturing(stepper, 0.0, 1000.0, 500.0, observer), "Error: Minimum time step reached\n");
    EXPECT_EQ(observer.getStepsSize(), (std::vector<double>{0.0, 500.0, 100.0}));
    EXPECT_EQ(observer.getSteps(), (std::vector<double>{0.0, 500.0, 600.0}));
    EXPECT_EQ(observer.nIntegrationSteps(), 2u);
}

TEST(Integrate, PullReachesEveryStep)
{
    ConstantRate system(Eigen::VectorXd::Zero(1), Eigen::VectorXd::Ones(1));
    RecordingObserver observer;
    RunCapturing(std::make_shared<Euler>(system), 0.0, 1.0, 0.25, observer, true);
    // Four steps of 0.25, each pulling the system's state once; the start state is not pulled.
    EXPECT_EQ(system.calls("provideState"), 4u);
}

std::string BusyMessage_(StepperABC& stepper)
{
    // Returns the message of the exception raised on taking a claim, or "nothing thrown" when the
    // claim succeeds, so it shows whether the stepper is still held.
    return TestSupport::MessageOf<StepperException>([&] { StepperABC::Claim const claim(stepper); });
}

TEST(Integrate, AClaimedStepperIsRefusedAtOnceAndReleasedAfterEveryRun)
{
    Exponential system(-1.0, Eigen::VectorXd::Ones(1));
    auto const stepper(std::make_shared<Euler>(system));
    {
        // While this claim is held, Integrate must refuse the stepper before set-up and record
        // nothing.
        StepperABC::Claim const claim(*stepper);
        EXPECT_EQ(BusyMessage_(*stepper), "Stepper is busy: it is already running");
        RecordingObserver observer;
        EXPECT_THROW(Integrate(stepper, 0.0, 1.0, 0.1, observer, false), StepperException);
        EXPECT_TRUE(observer.getSteps().empty());
        EXPECT_FALSE(stepper->isSetUp());
    }
    // Free after a finished run, a recorded failure and a set-up that throws.
    RecordingObserver finished;
    RunCapturing(stepper, 0.0, 1.0, 0.1, finished);
    EXPECT_TRUE(finished.hasFinished());
    EXPECT_EQ(BusyMessage_(*stepper), "nothing thrown");
    // Schedules a throw three derivative evaluations after those already made, so this run fails
    // inside its loop.
    system.failAt(system.calls("computeStateDerivative") + 3, FirstOrderSystem::Failure::THROW);
    RecordingObserver failed;
    RunCapturing(stepper, 0.0, 1.0, 0.1, failed);
    EXPECT_FALSE(failed.hasFinished());
    EXPECT_EQ(BusyMessage_(*stepper), "nothing thrown");
    // A stepper with no system fails in set-up; the claim must be released even then.
    auto const empty(std::make_shared<Euler>());
    EXPECT_THROW(Integrate(empty, 0.0, 1.0, 0.1, failed, false), StepperException);
    EXPECT_EQ(BusyMessage_(*empty), "nothing thrown");
}

// The system starts a run of its own stepper from inside a step: refused, and the outer run
// either records the refusal as its failure or, when the system carries on, ends exactly as an
// undisturbed run.
TEST(Integrate, ARunEnteredFromItsOwnSystemIsRefused)
{
    for (bool const carryOn : {false, true})
    {
        // Captured by reference in the system's lambda and assigned after it, so the nested run
        // targets the stepper already running the outer one.
        std::shared_ptr<Euler> stepper;
        int evaluations(0);
        std::vector<std::string> refusals;
        Callable system(Eigen::VectorXd::Ones(1), [&](double, Eigen::VectorXd const& y) -> Eigen::VectorXd {
            // The third evaluation falls inside a step of the outer run, which holds the claim.
            if (++evaluations == 3)
            {
                RecordingObserver inner;
                try
                {
                    Integrate(stepper, 0.0, 1.0, 0.1, inner, false);
                }
                catch (StepperException const& e)
                {
                    refusals.emplace_back(e.what());
                    EXPECT_TRUE(inner.getSteps().empty());
                    if (!carryOn)
                    {
                        // Rethrowing makes the refusal the outer run's recorded failure.
                        throw;
                    }
                }
            }
            return -y;
        });
        stepper = std::make_shared<Euler>(system);
        RecordingObserver observer;
        std::string const out(RunCapturing(stepper, 0.0, 1.0, 0.1, observer));
        EXPECT_EQ(refusals, std::vector<std::string>{"Stepper is busy: it is already running"});
        if (carryOn)
        {
            EXPECT_EQ(out, "");
            EXPECT_TRUE(observer.hasFinished());
            Exponential undisturbed(-1.0, Eigen::VectorXd::Ones(1));
            RecordingObserver reference;
            RunCapturing(std::make_shared<Euler>(undisturbed), 0.0, 1.0, 0.1, reference);
            // Equal bit for bit: the refused inner run left no trace on the outer run's state.
            EXPECT_EQ(observer.getLastState()[0], reference.getLastState()[0]);
        }
        else
        {
            EXPECT_EQ(out, "Error: Stepper is busy: it is already running\n");
            EXPECT_FALSE(observer.hasFinished());
            // Only the first step completed before the throwing evaluation.
            EXPECT_EQ(observer.nIntegrationSteps(), 1u);
        }
        EXPECT_EQ(BusyMessage_(*stepper), "nothing thrown");
    }
}

// An interruption raised inside a step of a fixed or an adaptive run is recorded as a failure
// and then leaves the run unchanged; any other error keeps the recorded-failure path.
TEST(Integrate, AnInterruptionIsRecordedThenLeavesTheRun)
{
    InterruptionScope const scope;
    for (bool const adaptive : {false, true})
    {
        for (bool const interrupt : {true, false})
        {
            int evaluations(0);
            Callable system(Eigen::VectorXd::Ones(1), [&](double, Eigen::VectorXd const& y) -> Eigen::VectorXd {
                // With Dopri5 the ninth evaluation falls inside the second step in both the fixed
                // and the adaptive run.
                if (++evaluations == 9)
                {
                    if (interrupt)
                    {
                        throw Interrupt("stop");
                    }
                    throw std::runtime_error("plain");
                }
                return -y;
            });
            auto const stepper(std::make_shared<Dopri5>(system));
            stepper->setAdaptiveStepParameters(adaptive, 1e-8, 100.0, 1e-4, 1e-4, 1.0, 0.0, 20.0);
            RecordingObserver observer;
            ::testing::internal::CaptureStdout();
            if (interrupt)
            {
                // An Interrupt is recorded and printed like any error but then propagates; a plain
                // runtime_error is recorded and swallowed.
                EXPECT_THROW(Integrate(stepper, 0.0, 1.0, 0.1, observer, false), Interrupt);
            }
            else
            {
                EXPECT_NO_THROW(Integrate(stepper, 0.0, 1.0, 0.1, observer, false));
            }
            std::string const out(::testing::internal::GetCapturedStdout());
            std::string const message(interrupt ? "stop" : "plain");
            EXPECT_EQ(out, "Error: " + message + "\n");
            EXPECT_FALSE(observer.hasFinished());
            EXPECT_TRUE(observer.hasRaisedException());
            EXPECT_EQ(observer.getException(), message);
            // Exactly one step completed before the failing evaluation, and its state of one
            // component is kept.
            EXPECT_EQ(observer.nIntegrationSteps(), 1u);
            EXPECT_EQ(observer.getLastState().size(), 1);
            // The claim is released whichever way the run ended.
            EXPECT_EQ(BusyMessage_(*stepper), "nothing thrown");
        }
    }
}

} // namespace
