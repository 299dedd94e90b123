/*
 * Checks the shared stepper bases through two thin subclasses: OpenEuler exposes Euler's protected
 * settings and state, and SecondOrderProbe turns the second-order base into a stepper whose step
 * only moves the time. Tests attach an integrable through the constructor or setIntegrable, call
 * setup, and only then advance, try a step or observe. Attaching another integrable makes the
 * stepper refuse those calls again until the next setup. Parameter tables cover the attempt limit,
 * the step clamp and the failCheck messages, and the last tests cover the interface defaults of
 * IntegrableABC and the recording observer.
 */
#include "math/integration/StepperABC.hpp"
#include "math/integration/steppers/Euler.hpp"

#include "sibling/Systems.hpp"
#include "ExpectThrow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace TestSystems;
using Tarn::Math::Integration::ODE::IntegrableException;
using Tarn::Math::Integration::ODE::Steppers::Euler;
using Tarn::Math::Integration::ODE::Steppers::SecondOrderStepperABC;
using Tarn::Math::Integration::ODE::Steppers::StepperException;

// Shared non-finite inputs for the parameter tables and the fail checks below.
double const NaN = std::numeric_limits<double>::quiet_NaN();
double const Inf = std::numeric_limits<double>::infinity();

// Euler with its settings and state in view.
struct OpenEuler : Euler
{
    using Euler::Euler;
    // Read-only views of protected members, so tests compare the stored settings directly instead
    // of through their effects.
    double aTolValue() const { return aTol; }
    double rTolValue() const { return rTol; }
    double scaleYValue() const { return scaleY; }
    double scaleDYValue() const { return scaleDY; }
    double minStepValue() const { return minStep; }
    double maxStepValue() const { return maxStep; }
    std::size_t maxIterationsValue() const { return maxStepIterations; }
    bool adaptive() const { return useAdaptive; }
    // Mutable reference to the state, letting FailCheckTable plant an infinite value before
    // calling failCheck.
    Tarn::Math::State& state() { return y; }
};

// A second-order stepper that only steps by doing nothing: the base under test.
struct SecondOrderProbe : SecondOrderStepperABC
{
    using SecondOrderStepperABC::SecondOrderStepperABC;
    // Runs the base setup, which sizes and fills pos, vel and acc, and then completeSetup_.
    void setup(double t0) override
    {
        SecondOrderStepperABC::setup(t0);
        completeSetup_();
    }
    void advance(double dt, bool) override
    {
        // Keeps the use-before-setup refusal; only the time moves, so a setup at 0.5 plus a step
        // of 0.25 is observed at 0.75 below.
        requireSetUp_();
        time += dt;
    }
    // Step hooks that do nothing, since the probe exercises only setup, failCheck and observation
    // of the base.
    bool tryStep(double&, bool) override { return true; }
    bool doStep(double, double, ConstVector const&, ConstVector const&, ConstVector const&, Vector, Vector,
                Vector) override
    {
        return true;
    }
    // Mutable references into the base's buffers, so tests can plant NaN or Inf and compare
    // observed values against them.
    Eigen::VectorXd& position() { return pos; }
    Eigen::VectorXd& velocity() { return vel; }
    Eigen::VectorXd& acceleration() { return acc; }
    Tarn::Math::StateIndexer const& indexer() const { return stateIndexer; }
};

using TestSupport::MessageOf;

// Building with a system gives aTol 1e-10, rTol 1e-6 and scaleDY 1, while attaching one later
// gives 1e-8, 1e-8 and scaleDY 0; every other default checked is the same for both.
TEST(StepperABC, TheTwoConstructorsSetDifferentTolerances)
{
    Minimal system;
    OpenEuler const withSystem(system);
    OpenEuler withoutSystem;
    withoutSystem.setIntegrable(system);
    struct Column
    {
        double aTol, rTol, scaleDY;
    };
    // Structured binding over an initializer list of pairs, so both steppers run through the same
    // assertions.
    for (auto const& [stepper, expected] :
         {std::pair<OpenEuler const*, Column>{&withSystem, {1e-10, 1e-6, 1.0}}, {&withoutSystem, {1e-8, 1e-8, 0.0}}})
    {
        EXPECT_EQ(stepper->aTolValue(), expected.aTol);
        EXPECT_EQ(stepper->rTolValue(), expected.rTol);
        EXPECT_EQ(stepper->scaleDYValue(), expected.scaleDY);
        EXPECT_EQ(stepper->scaleYValue(), 1.0);
        EXPECT_EQ(stepper->minStepValue(), 1e-8);
        EXPECT_EQ(stepper->maxStepValue(), 100.0);
        EXPECT_EQ(stepper->maxIterationsValue(), 20u);
        EXPECT_FALSE(stepper->adaptive());
        EXPECT_EQ(stepper->getTime(), 0.0);
        // A fresh stepper reports one iteration, not zero.
        EXPECT_EQ(stepper->getNIterations(), 1u);
        EXPECT_EQ(stepper->getExternalNormLoad(), 0.0);
        EXPECT_EQ(stepper->getResidualNorm(), 0.0);
    }
}

// The attempt limit arrives as a double: 12.9 is stored as 12, so the conversion truncates rather
// than rounds, and 0.0 gives 0 even with adaptivity off.
TEST(StepperABC, AdaptiveParametersTruncateTheAttemptLimit)
{
    OpenEuler stepper;
    stepper.setAdaptiveStepParameters(true, 1e-3, 0.5, 1e-9, 1e-7, 1.0, 0.0, 12.9);
    EXPECT_TRUE(stepper.adaptive());
    EXPECT_EQ(stepper.minStepValue(), 1e-3);
    EXPECT_EQ(stepper.maxStepValue(), 0.5);
    EXPECT_EQ(stepper.aTolValue(), 1e-9);
    EXPECT_EQ(stepper.rTolValue(), 1e-7);
    EXPECT_EQ(stepper.maxIterationsValue(), 12u);
    stepper.setAdaptiveStepParameters(false, 1e-3, 0.5, 1e-9, 1e-7, 1.0, 0.0, 0.0);
    EXPECT_EQ(stepper.maxIterationsValue(), 0u);
}

// Value-parameterised fixture over attempt limits the setter must reject.
class AttemptLimitOutOfRange : public ::testing::TestWithParam<double>
{
};

// No unsigned count stands for these: refused, nothing stored.
TEST_P(AttemptLimitOutOfRange, IsRefused)
{
    // After the throw the defaults remain (adaptive off, minimum step 1e-8, limit 20), so none of
    // the other, valid arguments was stored either.
    OpenEuler stepper;
    EXPECT_THROW(stepper.setAdaptiveStepParameters(true, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, GetParam()),
                 std::invalid_argument);
    EXPECT_FALSE(stepper.adaptive());
    EXPECT_EQ(stepper.minStepValue(), 1e-8);
    EXPECT_EQ(stepper.maxIterationsValue(), 20u);
}

// NaN, the infinities, a very large value and negative values, including -0.5, which truncation
// alone would turn into 0.
INSTANTIATE_TEST_SUITE_P(StepperABC, AttemptLimitOutOfRange,
                         ::testing::Values(NaN, -0.5, -1.0, -Inf, 18446744073709551616.0, Inf));

// One row: the input step, the step after adjustStep, and whether adjustStep throws.
struct AdjustCase
{
    double dt;
    double expected;
    bool throws;
};

class AdjustStep : public ::testing::TestWithParam<AdjustCase>
{
};

// adjustStep clamps in place to the default range 1e-8 to 100: 250 becomes 100 silently, both
// bounds pass unchanged, and NaN passes untouched. For 5e-9 the step is set to 1e-8 before the
// throw, so the caller still sees the clamped value.
TEST_P(AdjustStep, ClampsWithTheDefaults)
{
    Euler const stepper;
    double dt(GetParam().dt);
    // MessageOf yields either the thrown message or "nothing thrown", so one comparison covers
    // both outcomes.
    std::string const message(MessageOf([&]() { stepper.adjustStep(dt); }));
    EXPECT_EQ(message, GetParam().throws ? "Minimum time step reached" : "nothing thrown");
    // NaN never compares equal to itself, so that row needs its own check.
    if (std::isnan(GetParam().expected))
    {
        EXPECT_TRUE(std::isnan(dt));
    }
    else
    {
        EXPECT_EQ(dt, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(StepperABC, AdjustStep,
                         ::testing::Values(AdjustCase{5e-9, 1e-8, true}, AdjustCase{250.0, 100.0, false},
                                           AdjustCase{1e-8, 1e-8, false}, AdjustCase{100.0, 100.0, false},
                                           AdjustCase{0.5, 0.5, false}, AdjustCase{NaN, NaN, false}));

// With a finite state, 20 attempts pass and 21 exceed the default limit of 20. Once the state
// holds Inf the state message wins whatever the count, so the state is checked before the count.
TEST(StepperABC, FailCheckTable)
{
    Minimal system;
    OpenEuler stepper(system);
    stepper.setup(0.0);
    EXPECT_EQ(MessageOf([&]() { stepper.failCheck(20); }), "nothing thrown");
    EXPECT_EQ(MessageOf([&]() { stepper.failCheck(21); }), "Maximum number of step iterations reached");
    stepper.state()[0] = Inf;
    EXPECT_EQ(MessageOf([&]() { stepper.failCheck(20); }), "State vector contains incorrect values");
    EXPECT_EQ(MessageOf([&]() { stepper.failCheck(21); }), "State vector contains incorrect values");
}

// Before setup, and again after setIntegrable switches systems, advance, tryStep and observe all
// refuse; a new setup on the oscillator makes observation report its initial state (1, 0).
TEST(StepperABC, UseBeforeSetupIsRefused)
{
    Minimal system;
    RecordingObserver observer;
    Euler stepper(system);
    double dt(0.1);
    auto const refusals = [&]() {
        EXPECT_EQ(MessageOf([&]() { stepper.advance(0.1, false); }), "Stepper is not set up");
        EXPECT_EQ(MessageOf([&]() { stepper.tryStep(dt, false); }), "Stepper is not set up");
        EXPECT_EQ(MessageOf([&]() { stepper.observe(observer); }), "Stepper is not set up");
    };
    refusals();
    stepper.setup(0.0);
    EXPECT_NO_THROW(stepper.advance(0.1, false));
    // Another system, whose sizes the buffers may not match.
    Oscillator other(1.0, 1.0, 0.0);
    stepper.setIntegrable(other);
    refusals();
    stepper.setup(0.0);
    EXPECT_NO_THROW(stepper.observe(observer));
    EXPECT_TRUE(observer.states.back().values.isApprox(Eigen::Vector2d(1.0, 0.0)));
}

// The default-constructed Euler has no integrable, so setup refuses.
TEST(StepperABC, SetupWithoutASystemIsRefused)
{
    Euler stepper;
    EXPECT_EQ(MessageOf([&]() { stepper.setup(0.0); }), "Stepper has no integrable system");
}

// Writes nothing at set-up.
struct Silent : IntegrableABC
{
    // State size reported by getNState; the derivative size falls back to the interface default,
    // which the test below shows to equal it (7).
    std::size_t n;
    explicit Silent(std::size_t size) : n(size) {}
    std::size_t getNState() const override { return n; }
    // Writes a zero derivative, and provideState is left to the interface default, which does
    // nothing.
    void computeStateDerivative(double, ConstVector const&, Vector dy) override { dy.setZero(); }
};

// Seven state components with six derivative components: the quaternion at index 0 takes four
// state slots but three derivative slots, and the indexer ends up with two entries.
TEST(FirstOrderStepperABC, SetupSizesZeroesAndTakesTheLayout)
{
    // The state of a quaternion with three plain components and its six-component rate.
    ConstantRate system(Eigen::VectorXd::LinSpaced(7, 1.0, 7.0), Eigen::VectorXd::Ones(6), {{RotatorTypeEnum::QUATERNION, 0, 0}});
    OpenEuler stepper(system);
    stepper.setup(2.0);
    EXPECT_EQ(stepper.getY().size(), 7);
    EXPECT_EQ(stepper.getDY().size(), 6);
    EXPECT_EQ(stepper.getTime(), 2.0);
    EXPECT_EQ(stepper.getY().indexer.rotators.at(RotatorTypeEnum::QUATERNION).at(0), 0);
    EXPECT_EQ(stepper.getY().indexer.indexers.size(), 2u);

    // A system that writes nothing leaves zeros, not what the last set-up left.
    Silent silent(7);
    stepper.setIntegrable(silent);
    stepper.setup(0.0);
    // Each setup resizes and zeroes Y and DY, here to 7 each, so nothing from the earlier
    // seven-component setup survives.
    EXPECT_EQ(Eigen::VectorXd(stepper.getY()), Eigen::VectorXd::Zero(7));
    EXPECT_EQ(Eigen::VectorXd(stepper.getDY()), Eigen::VectorXd::Zero(7));
}

// A quaternion takes four state components, so one starting at index 4 of five overruns; setup
// throws and leaves the stepper not set up.
TEST(FirstOrderStepperABC, ALayoutThatDoesNotFitIsRefusedAtSetup)
{
    // A quaternion at state index 4 of a five-component state.
    ConstantRate system(Eigen::VectorXd::Zero(5), Eigen::VectorXd::Zero(4), {{RotatorTypeEnum::QUATERNION, 4, 1}});
    Euler stepper(system);
    EXPECT_THROW(stepper.setup(0.0), std::invalid_argument);
    EXPECT_FALSE(stepper.isSetUp());
    // The derivative side too short: a rotation vector needs three derivative components.
    ConstantRate tooShort(Eigen::VectorXd::Zero(3), Eigen::VectorXd::Zero(2), {{RotatorTypeEnum::ROTATION_VECTOR, 0, 0}});
    stepper.setIntegrable(tooShort);
    // Two derivative components for a rotation vector are refused in the same way.
    EXPECT_THROW(stepper.setup(0.0), std::invalid_argument);
}

// A first-order system reports one derivative component, its second-order queries throw
// IntegrableException, and the three size getters share one message naming getNStateX.
TEST(IntegrableABC, DefaultsOfTheInterface)
{
    Minimal system;
    EXPECT_EQ(system.getNStateDerivative(), 1u);
    Eigen::VectorXd v(Eigen::VectorXd::Zero(2));
    Eigen::MatrixXd m(Eigen::MatrixXd::Zero(2, 2));
    EXPECT_EQ(MessageOf([&]() { system.getNStatePos(); }), "Second order system function not implemented: getNStateX");
    EXPECT_EQ(MessageOf([&]() { system.getNStateVel(); }), "Second order system function not implemented: getNStateX");
    EXPECT_EQ(MessageOf([&]() { system.getNStateAcc(); }), "Second order system function not implemented: getNStateX");
    EXPECT_EQ(MessageOf([&]() { system.provideState(0.0, v, v, v); }),
              "Second order system function not implemented: provideStatePos");
    EXPECT_EQ(MessageOf([&]() { system.computeDynamicEquationComponents(0.0, v, v, v, v, v, v, m, true, true, true); }),
              "Second order system function not implemented: computeDynamicEquationComponents");
    EXPECT_EQ(MessageOf([&]() {
                  system.computeTangentMatrices(0.0, v, v, v, v, v, v, 1.0, -1.0, 1.0, m, m, false, true, false, true);
              }),
              "Second order system function not implemented: computeTangentMatrices");
    EXPECT_THROW(system.getNStatePos(), IntegrableException);
    // The other operations do nothing.
    system.provideState(0.0, v);
    system.updateState(0.0, v);
    system.setupState(0.0, v, v, v);
    EXPECT_EQ(v, Eigen::VectorXd::Zero(2));
}

// Covers zeroed sizing, positions written by the system, which buffers failCheck inspects, and
// what observation reports after one probe step.
TEST(SecondOrderStepperABC, SetupChecksAndObservation)
{
    // Sizes of velocities and accelerations default to the number of positions.
    SecondOrder silent(3, false);
    SecondOrderProbe stepper(silent);
    stepper.setup(1.5);
    EXPECT_EQ(stepper.position(), Eigen::VectorXd::Zero(3));
    EXPECT_EQ(stepper.velocity(), Eigen::VectorXd::Zero(3));
    EXPECT_EQ(stepper.acceleration(), Eigen::VectorXd::Zero(3));
    EXPECT_EQ(stepper.indexer().nState, 3);

    // With the second argument true, setup yields positions 1 to 7; the quaternion at 0 gives the
    // indexer two entries and leaves needsReset false.
    SecondOrder written(7, true, {{RotatorTypeEnum::QUATERNION, 0, 0}});
    stepper.setIntegrable(written);
    stepper.setup(0.5);
    EXPECT_EQ(stepper.position(), Eigen::VectorXd::LinSpaced(7, 1.0, 7.0));
    EXPECT_EQ(stepper.indexer().indexers.size(), 2u);
    EXPECT_FALSE(stepper.indexer().needsReset);

    // A NaN acceleration does not fail the check, while an infinite velocity or a NaN position
    // does, with or without an attempt count.
    stepper.acceleration()[1] = NaN;
    EXPECT_NO_THROW(stepper.failCheck());
    stepper.velocity()[2] = Inf;
    EXPECT_EQ(MessageOf([&]() { stepper.failCheck(); }), "State vectors contain incorrect values");
    stepper.velocity()[2] = 0.0;
    stepper.position()[0] = NaN;
    EXPECT_EQ(MessageOf([&]() { stepper.failCheck(1); }), "State vectors contain incorrect values");
    stepper.position()[0] = 1.0;

    RecordingObserver observer;
    // Time goes from 0.5 to 0.75. The observer gets one position, velocity and acceleration record
    // at that time, and the last step is stored as second order, keeping the NaN acceleration.
    stepper.advance(0.25, false);
    stepper.observe(observer);
    ASSERT_EQ(observer.positions.size(), 1u);
    EXPECT_EQ(observer.positions[0].t, 0.75);
    EXPECT_EQ(observer.velocities[0].values, stepper.velocity());
    EXPECT_EQ(observer.accelerations[0].t, 0.75);
    stepper.observeLastStep(observer);
    EXPECT_TRUE(observer.isLastStateSecondOrder());
    EXPECT_FALSE(observer.isLastStateFirstOrder());
    EXPECT_EQ(observer.getLastPos(), stepper.position());
    EXPECT_EQ(observer.getLastVel(), stepper.velocity());
    EXPECT_TRUE(std::isnan(observer.getLastAcc()[1]));
}

// The second-order base asks the system for its sizes during setup, so a first-order system fails
// there with the getNStateX message.
TEST(SecondOrderStepperABC, AFirstOrderSystemFailsAtSetup)
{
    Minimal system;
    SecondOrderProbe stepper(system);
    EXPECT_EQ(MessageOf([&]() { stepper.setup(0.0); }), "Second order system function not implemented: getNStateX");
}

// An empty observer reports neither state kind nor an exception. An empty exception message is
// kept as empty text, and each load or count added appends one entry to its list.
TEST(ObserverABC, Records)
{
    RecordingObserver observer;
    EXPECT_FALSE(observer.isLastStateFirstOrder());
    EXPECT_FALSE(observer.isLastStateSecondOrder());
    EXPECT_FALSE(observer.hasRaisedException());
    observer.setException(std::runtime_error(""));
    EXPECT_TRUE(observer.hasRaisedException());
    EXPECT_EQ(observer.getException(), "");
    observer.addExtNormLoad(1.5);
    observer.addResidualNormLoad(2.5);
    observer.addNIterations(3);
    EXPECT_EQ(observer.getExternalNormLoad(), std::vector<double>{1.5});
    EXPECT_EQ(observer.getResidualNorm(), std::vector<double>{2.5});
    EXPECT_EQ(observer.getNIterations(), std::vector<std::size_t>{3});
}

} // namespace
