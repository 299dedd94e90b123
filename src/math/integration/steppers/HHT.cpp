/*
 * Implements the HHT stepper's set-up, parameter setters and step drivers. setup must run first:
 * it checks that the rotation-vector layout fits the system's vectors, then sizes every Newton
 * vector and matrix to the acceleration count. doStep calls increment_ until an iterate converges
 * or the iteration table's rows run out; on success it keeps the forces and the step's increments
 * for the next step. advance and tryStep both step from pos, vel and acc into posNew_, velNew_ and
 * accNew_ and commit through commitStep_. advance throws on failure, while tryStep shrinks dt and
 * returns false.
 */
#include "math/integration/steppers/HHT.hpp"
#include "math/integration/Interruption.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

HHT::HHT(IntegrableABC& system) :
    SecondOrderStepperABC(system)
{
    setDefaultParams_();
}

HHT::HHT() :
    SecondOrderStepperABC()
{
    setDefaultParams_();
}

HHT::~HHT() = default;

// Both constructors end here, so a stepper that is never set up still holds defined values. The
// default alpha of -0.05 gives gamma 0.55 and beta 0.275625.
void HHT::setDefaultParams_()
{
    mode_ = POSITION;
    setAlpha(-0.05);
    incrementAbsTolerance_ = 1e-6;
    incrementRelTolerance_ = 1e-6;
    residualTolerance_ = 0.01;
    loadsTolerance_ = 0.01;
    maxIterations_ = 20;
    maxNIterationsBeforeStepIncrease_ = 5;
    nSuccessfulStepsBeforeStepIncrease_ = 30;
    errorThresholdBeforeStepIncrease_ = 0.5;
    nIterationsThresholdBeforeStepDecrease_ = 10;
    predictionMode_ = CONSTANT_DISPLACEMENT;
    solverType_ = SCALED_SPARSE;
    nbThreads_ = 1;
    residualNorm = 0.0;
    iteration_ = 0;
    lastNIterations_ = 0;
    nSuccessfulSteps_ = 0;
    // Above 1, so a rejected try with no norm recorded since scales dt by max(0.2, 0.9/2) = 0.45
    // instead of halving it.
    lastIncrementNorm_ = 2.0;
    pullState_ = true;
    componentsReady_ = false;
    firstIteration_ = true;
}

void HHT::setMode(HHT_MODE mode) { mode_ = mode; }

void HHT::setAlpha(double alpha)
{
    // Below -1/3 the end values are stored directly: gamma (1+2/3)/2 = 5/6 and beta (4/3)^2/4 =
    // 4/9, the same values the formulas give at -1/3.
    if (alpha < -0.3333333333333333)
    {
        alpha_ = -0.3333333333333333;
        gamma_ = 0.8333333333333333;
        beta_ = 0.4444444444444444;
        return;
    }
    // A positive alpha becomes 0, giving gamma 0.5 and beta 0.25. For example, alpha -0.1 gives
    // gamma 0.6 and beta 0.3025.
    alpha_ = alpha > 0.0 ? 0.0 : alpha;
    gamma_ = (1.0 - 2.0 * alpha_) * 0.5;
    beta_ = (1.0 - alpha_) * (1.0 - alpha_) * 0.25;
}

void HHT::setIncrementTolerances(double absTolerance, double relTolerance)
{
    incrementAbsTolerance_ = absTolerance;
    incrementRelTolerance_ = relTolerance;
}

void HHT::setResidualTolerance(double tolerance) { residualTolerance_ = tolerance; }

void HHT::setLoadsTolerance(double tolerance) { loadsTolerance_ = tolerance; }

void HHT::setMaxIterations(std::size_t maxIterations) { maxIterations_ = maxIterations; }

void HHT::setMaxNIterationsBeforeStepIncrease(std::size_t nIterations)
{
    maxNIterationsBeforeStepIncrease_ = nIterations;
}

void HHT::setNSuccessfulStepsBeforeStepIncrease(std::size_t nSteps) { nSuccessfulStepsBeforeStepIncrease_ = nSteps; }

void HHT::setErrorThresholdBeforeStepIncrease(double threshold) { errorThresholdBeforeStepIncrease_ = threshold; }

void HHT::setNIterationsThresholdBeforeStepDecrease(std::size_t nIterations)
{
    nIterationsThresholdBeforeStepDecrease_ = nIterations;
}

void HHT::setPredictionMode(HHTPredictionMode mode)
{
    // Any other value would start every Newton iteration from whatever the outputs held, and
    // the iteration can converge from there to a wrong state that it reports as a success.
    switch (mode)
    {
    case CONSTANT_ACCELERATION:
    case CONSTANT_POSITION:
    case CONSTANT_DISPLACEMENT:
        predictionMode_ = mode;
        return;
    }
    throw std::invalid_argument("setPredictionMode: the prediction mode must be CONSTANT_ACCELERATION (0), "
                                "CONSTANT_POSITION (1) or CONSTANT_DISPLACEMENT (2), got " +
                                std::to_string(static_cast<int>(mode)));
}

void HHT::setSolverType(SolverType type) { solverType_ = type; }

void HHT::setNbThreads(int nbThreads) { nbThreads_ = nbThreads; }

void HHT::setup(double t0)
{
    // The base sizes pos, vel and acc first; checkSizes_ compares against those sizes.
    SecondOrderStepperABC::setup(t0);
    IntegrableABC& system(integrable_());
    auto const nVel(static_cast<Eigen::Index>(system.getNStateVel()));
    auto const nAcc(static_cast<Eigen::Index>(system.getNStateAcc()));
    // Every later read of a vector through the rotation layout relies on this check.
    rotVecIndexer_ = stateIndexer.getStateIndexerUsingRotVec();
    checkSizes_(nVel, nAcc);

    correction_.setZero(nAcc);
    unknownIncrement_.setZero(nAcc);
    lastDisplacementIncrement_.setZero(nAcc);
    lastAccelerationIncrement_.setZero(nAcc);
    stepDisplacement_.setZero(nAcc);
    positionRotVec_.setZero(nAcc);
    errorWeights_.setZero(nAcc);
    // A copy of pos, so the new positions keep the system's own layout, quaternions included,
    // while the other vectors have nAcc entries.
    posNew_ = pos;
    velNew_.setZero(nVel);
    accNew_.setZero(nAcc);
    residual_.setZero(nAcc);
    alphaTerm_.setZero(nAcc);
    positionTangent_.setZero(nAcc, nAcc);
    velocityTangent_.setZero(nAcc, nAcc);
    rotationTangent_.setIdentity(nAcc, nAcc);

    fInt_.setZero(nAcc);
    fExt_.setZero(nAcc);
    fDyn_.setZero(nAcc);
    fIntPrev_.setZero(nAcc);
    fExtPrev_.setZero(nAcc);
    fDynPrev_.setZero(nAcc);
    massMatrix_.setZero(nAcc, nAcc);

    // Reset so that a repeated set-up pulls the state on the next try and recomputes the
    // step-start forces.
    lastIncrementNorm_ = 2.0;
    pullState_ = true;
    componentsReady_ = false;
    firstIteration_ = true;
    // One row per allowed iteration, five columns each; the row count also bounds doStep's loop.
    iterationTable_.setZero(tableRows_(), 5);
    completeSetup_();
}

Eigen::Index HHT::tableRows_() const
{
    // A count of 2^63 and above would turn into a negative size.
    if (maxIterations_ > static_cast<std::size_t>(std::numeric_limits<Eigen::Index>::max()))
    {
        throw std::length_error("HHT: no iteration table has " + std::to_string(maxIterations_) + " rows");
    }
    return static_cast<Eigen::Index>(maxIterations_);
}

void HHT::checkSizes_(Eigen::Index nVel, Eigen::Index nAcc) const
{
    // This can exceed nView, since a quaternion takes four positions but three entries in the
    // rotation-vector layout. For example, one quaternion plus three plain components gives seven
    // positions and six entries.
    auto const nPos(pos.size());
    auto const nView(static_cast<Eigen::Index>(rotVecIndexer_.nState));
    // The base sized the vectors by the counts it was given first.
    if (vel.size() != nVel || acc.size() != nAcc)
    {
        throw StepperException("HHT: the system's velocity and acceleration counts changed during the set-up");
    }
    if (nView != nVel || nView != nAcc)
    {
        throw StepperException("HHT: the positions hold " + std::to_string(nView) +
                               " components with three per rotation, but the system has " + std::to_string(nVel) +
                               " velocities and " + std::to_string(nAcc) + " accelerations");
    }
    auto const refuse([](std::string const& what) { throw StepperException("HHT: " + what); });
    for (auto const& [k, segment] : rotVecIndexer_.indexers)
    {
        // Each segment must cover only entries [k, k+stateSize) inside the accelerations.
        if (k < 0 || segment.stateSize < 0 || k + segment.stateSize > nAcc)
        {
            refuse("the segment at " + std::to_string(k) + " lies outside the " + std::to_string(nAcc) +
                   " accelerations");
        }
    }
    // Where each segment comes from in the positions: four components for a quaternion, three
    // for a rotation vector, the segment's own size for plain components.
    auto const checkSources([&](char const* name, auto const& size) {
        auto const found(rotVecIndexer_.indexMaps.find(name));
        if (found == rotVecIndexer_.indexMaps.end())
        {
            return;
        }
        // o is the segment's first position in the system's layout, and the read must end inside
        // pos. For example, three plain components at o = 4 of seven positions read 4 to 6 and
        // pass.
        for (auto const& [k, o] : found->second)
        {
            Eigen::Index const n(size(k));
            if (o < 0 || o + n > nPos)
            {
                refuse("the segment at " + std::to_string(k) + " reads positions " + std::to_string(o) + " to " +
                       std::to_string(o + n - 1) + " of " + std::to_string(nPos));
            }
        }
    });
    checkSources("rotToQuat", [](std::int64_t) { return Eigen::Index(4); });
    checkSources("rotToRot", [](std::int64_t) { return Eigen::Index(3); });
    // A plain entry whose k has no segment reads no positions, so only 0 <= o <= nPos is checked
    // for it.
    checkSources("otherToOther", [this](std::int64_t k) {
        auto const segment(rotVecIndexer_.indexers.find(k));
        return segment == rotVecIndexer_.indexers.end() ? Eigen::Index(0)
                                                        : static_cast<Eigen::Index>(segment->second.stateSize);
    });
}

bool HHT::doStep(double /*t*/, double dt, ConstVector const& position, ConstVector const& velocity,
                 ConstVector const& acceleration, Vector positionOut, Vector velocityOut, Vector accelerationOut)
{
    requireSetUp_();
    setupStep_(dt, position, velocity, acceleration, positionOut, velocityOut, accelerationOut);
    // The table's rows, fixed for this step: a system that changes the limit from inside a
    // step cannot make the loop write past them.
    auto const limit(static_cast<std::size_t>(iterationTable_.rows()));
    // With maxIterations_ at 0 the table has no rows and the step fails without any iteration.
    for (std::size_t i = 0; i < limit; ++i)
    {
        iteration_ = i;
        bool const converged(
            increment_(dt, position, velocity, acceleration, positionOut, velocityOut, accelerationOut));
        firstIteration_ = false;
        if (!converged)
        {
            continue;
        }
        // increment_ tests the iterate before correcting it, so success at i = 0 means the
        // prediction itself met the tolerances. The count is the number of increment_ calls.
        nIterations = i + 1;
        lastNIterations_ = nIterations;
        ++nSuccessfulSteps_;
        // The converged forces become the step-start forces of the next step.
        fIntPrev_ = fInt_;
        fExtPrev_ = fExt_;
        fDynPrev_ = fDyn_;
        // Cleared so that a later failure prints only its own step's iterations.
        iterationTable_.setZero();
        // A mode outside both cases leaves the stored increments as they were.
        switch (mode_)
        {
        case ACCELERATION:
            lastAccelerationIncrement_ = unknownIncrement_;
            lastDisplacementIncrement_ = stepDisplacement_;
            break;
        case POSITION:
            lastDisplacementIncrement_ = unknownIncrement_;
            // In POSITION mode the Newton unknown is the displacement, so the acceleration
            // increment is taken from the step's change of acceleration.
            lastAccelerationIncrement_ = accelerationOut - acceleration;
            break;
        }
        message_.clear();
        return true;
    }
    printFailure_();
    message_ = "Maximum number of iterations reached";
    return false;
}

void HHT::advance(double dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    // Without a pull, the step starts from the stepper's own committed state.
    if (pull)
    {
        system.provideState(time, pos, vel, acc);
        // The step-start forces belong to the state that was just replaced.
        componentsReady_ = false;
    }
    if (!doStep(time, dt, pos, vel, acc, posNew_, velNew_, accNew_))
    {
        // A failed step leaves the time where the state is.
        printFailure_();
        throw StepperException("HHT did not converge: " + message_);
    }
    commitStep_(dt);
}

void HHT::commitStep_(double dt)
{
    // The time moves first, so the system receives the state together with its new time.
    time += dt;
    pos = posNew_;
    vel = velNew_;
    acc = accNew_;
    integrable_().updateState(time, pos, vel, acc);
}

bool HHT::tryStep(double& dt, bool pull)
{
    requireSetUp_();
    IntegrableABC& system(integrable_());
    // pullState_ stays false until a try is accepted, so retries after a rejection start from the
    // state already pulled instead of pulling again.
    if (pull && pullState_)
    {
        system.provideState(time, pos, vel, acc);
        componentsReady_ = false;
        pullState_ = false;
    }
    bool accepted(false);
    try
    {
        accepted = doStep(time, dt, pos, vel, acc, posNew_, velNew_, accNew_);
    }
    catch (std::exception const& e)
    {
        // A rejected try would retry the step the caller asked to stop.
        if (IsInterruption(e))
        {
            throw;
        }
        message_ = e.what();
        std::cout << "ERROR: " << message_ << std::endl;
        // Any other exception counts as a rejection, and dt is reduced below as for a
        // non-converged step.
        accepted = false;
    }
    if (!accepted)
    {
        // A norm below 1, or one that is infinite or not a number, halves the step. Otherwise dt
        // is scaled by 0.9/norm with a floor of 0.2: a norm of 3 gives 0.3, and a norm of 10 gives
        // 0.2 rather than 0.09.
        if (lastIncrementNorm_ < 1.0 || !std::isfinite(lastIncrementNorm_))
        {
            dt = 0.5 * dt;
        }
        else
        {
            dt = dt * std::max(0.2, 0.9 / lastIncrementNorm_);
        }
        // A rejection restarts the run of successes that step growth waits for.
        nSuccessfulSteps_ = 0;
        return false;
    }
    // The accepted dt is committed before it is changed into the proposal for the next try.
    commitStep_(dt);
    pullState_ = true;
    std::size_t const n(lastNIterations_);
    // More iterations than the threshold (default 10) trim the next step by 10%.
    if (n > nIterationsThresholdBeforeStepDecrease_)
    {
        dt = 0.9 * dt;
    }
    else if (n < maxNIterationsBeforeStepIncrease_ && nSuccessfulSteps_ > nSuccessfulStepsBeforeStepIncrease_ &&
             lastIncrementNorm_ < errorThresholdBeforeStepIncrease_)
    {
        // With the norm floored at 0.04, growth is at most 0.9/0.2 = 4.5 times. A norm of 0.25
        // gives 0.9*2 = 1.8. Growth needs more than 30 successes in a row by default, counted in
        // doStep.
        lastIncrementNorm_ = std::max(lastIncrementNorm_, 0.04);
        dt = dt * 0.9 * std::pow(lastIncrementNorm_, -0.5);
        nSuccessfulSteps_ = 0;
    }
    return true;
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
