/*
 * Holds what all steppers share: the system, the time, the adaptive-step settings and a set-up
 * flag. The first- and second-order bases size their vectors from the system during setup. A setup
 * calls beginSetup_ (which clears the flag and needs a system), zeroes the buffers and lets the
 * system fill the initial state. It then prepares the indexer before the system registers its
 * rotations and checks the result against the derivative size afterwards; completeSetup_ is left
 * to the concrete stepper. Claim keeps a running stepper from other users with one atomic flag.
 */
#include "math/integration/StepperABC.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

StepperABC::StepperABC(IntegrableABC& system) :
    integrable(&system),
    time(0.0),
    useAdaptive(false),
    minStep(1e-8),
    maxStep(100.0),
    aTol(1e-10),
    rTol(1e-6),
    scaleY(1.0),
    scaleDY(1.0),
    maxStepIterations(20),
    nIterations(1),
    externalNormLoad(0.0),
    residualNorm(0.0),
    stateIndexer(),
    isSetUp_(false),
    claimed_(false),
    integrableHolder_()
{
}

// Until setIntegrable supplies a system, integrable_() and every setup throw.
StepperABC::StepperABC() :
    integrable(nullptr),
    time(0.0),
    useAdaptive(false),
    minStep(1e-8),
    maxStep(100.0),
    aTol(1e-8),
    rTol(1e-8),
    scaleY(1.0),
    scaleDY(0.0),
    maxStepIterations(20),
    nIterations(1),
    externalNormLoad(0.0),
    residualNorm(0.0),
    stateIndexer(),
    isSetUp_(false),
    claimed_(false),
    integrableHolder_()
{
}

// Out of line, so that the type's identity lives in the core library for every module.
StepperABC::~StepperABC() = default;

StepperABC::Claim::Claim(StepperABC& stepper) :
    stepper_(stepper)
{
    bool expected(false);
    // The exchange sets the flag only if it was false, so of two claimants exactly one succeeds;
    // acquire pairs with the release in the destructor, so the new holder sees the previous
    // holder's writes.
    if (!stepper_.claimed_.compare_exchange_strong(expected, true, std::memory_order_acquire))
    {
        // Thrown from the constructor, so no Claim exists, its destructor never runs and the
        // current holder's flag stays set.
        throw StepperException("Stepper is busy: it is already running");
    }
}

StepperABC::Claim::~Claim() { stepper_.claimed_.store(false, std::memory_order_release); }

void StepperABC::setIntegrable(IntegrableABC& system)
{
    integrable = &system;
    // The buffers were sized for the previous system and must not be stepped until setup runs
    // again.
    isSetUp_ = false;
}

std::shared_ptr<void const> StepperABC::exchangeIntegrableHolder(std::shared_ptr<void const> holder) noexcept
{
    integrableHolder_.swap(holder);
    // After the swap the argument holds the previous holder, so returning it lets the caller
    // choose when it is released.
    return holder;
}

void StepperABC::setAdaptiveStepParameters(bool useAdaptiveStep, double minimumStep, double maximumStep,
                                           double absoluteTolerance, double relativeTolerance, double stateScale,
                                           double derivativeScale, double maxIterations)
{
    // The count is truncated to an unsigned integer, which has no value for NaN, negative
    // numbers or numbers past its range.
    if (!(maxIterations >= 0.0 && maxIterations < 18446744073709551616.0))
    {
        // NaN fails every comparison, so the negated test also refuses it; the throw comes before
        // any field is written, so a refused call changes nothing.
        throw std::invalid_argument("setAdaptiveStepParameters: the maximum number of step iterations must be "
                                    "at least 0 and below 2^64, got " +
                                    std::to_string(maxIterations));
    }
    useAdaptive = useAdaptiveStep;
    minStep = minimumStep;
    maxStep = maximumStep;
    aTol = absoluteTolerance;
    rTol = relativeTolerance;
    scaleY = stateScale;
    scaleDY = derivativeScale;
    // For example 20.9 becomes 20, and 0.5 becomes 0.
    maxStepIterations = static_cast<std::size_t>(maxIterations);
}

// The base has no state to check; the first- and second-order bases override this.
void StepperABC::failCheck() const {}

std::size_t StepperABC::getNIterations() const { return nIterations; }

double StepperABC::getExternalNormLoad() const { return externalNormLoad; }

double StepperABC::getResidualNorm() const { return residualNorm; }

bool StepperABC::useAdaptiveStep() const { return useAdaptive; }

double StepperABC::getTime() const { return time; }

double StepperABC::getMinStep() const { return minStep; }

double StepperABC::getMaxStep() const { return maxStep; }

bool StepperABC::isSetUp() const { return isSetUp_; }

void StepperABC::adjustStep(double& dt) const
{
    // With minStep 1e-8 and maxStep 100, dt 1e-9 becomes 1e-8 and throws, dt 250 becomes 100, and
    // dt 0.5 is left as it is.
    if (minStep > dt)
    {
        dt = minStep;
        // dt is written before the throw, so a caller that catches the exception reads minStep.
        throw StepperException("Minimum time step reached");
    }
    if (dt > maxStep)
    {
        dt = maxStep;
    }
}

void StepperABC::failCheck(std::size_t n) const
{
    // The state is checked first, so a non-finite state is reported even within the limit; with
    // maxStepIterations 20, n = 20 passes and n = 21 throws.
    failCheck();
    if (n > maxStepIterations)
    {
        throw StepperException("Maximum number of step iterations reached");
    }
}

IntegrableABC& StepperABC::integrable_() const
{
    if (integrable == nullptr)
    {
        throw StepperException("Stepper has no integrable system");
    }
    return *integrable;
}

void StepperABC::requireSetUp_() const
{
    if (!isSetUp_)
    {
        throw StepperException("Stepper is not set up");
    }
}

void StepperABC::completeSetup_() { isSetUp_ = true; }

IntegrableABC& StepperABC::beginSetup_()
{
    // The flag is cleared before the system is fetched, so a setup that throws at any point leaves
    // the stepper not set up.
    isSetUp_ = false;
    return integrable_();
}

void StepperABC::prepareStateIndexer_(std::size_t nState)
{
    stateIndexer.prepare_(static_cast<std::int64_t>(nState));
}

void StepperABC::checkStateIndexer_(std::size_t nDerivative) const
{
    stateIndexer.resetIndices_(static_cast<std::int64_t>(nDerivative));
}

namespace {

// Stops at the first NaN or infinity; an empty vector counts as finite.
bool AllFinite_(Eigen::VectorXd const& v)
{
    for (Eigen::Index k = 0; k < v.size(); ++k)
    {
        if (!std::isfinite(v[k]))
        {
            return false;
        }
    }
    return true;
}

} // namespace

FirstOrderStepperABC::FirstOrderStepperABC(IntegrableABC& system) :
    StepperABC(system),
    y(),
    dy()
{
}

FirstOrderStepperABC::FirstOrderStepperABC() :
    StepperABC(),
    y(),
    dy()
{
}

FirstOrderStepperABC::~FirstOrderStepperABC() = default;

void FirstOrderStepperABC::failCheck() const
{
    if (!AllFinite_(y))
    {
        throw StepperException("State vector contains incorrect values");
    }
}

void FirstOrderStepperABC::setup(double t0)
{
    IntegrableABC& system(beginSetup_());
    std::size_t const n(system.getNState());
    // Zeroed, so that components the system leaves unwritten hold no stale values.
    y.setZero(static_cast<Eigen::Index>(n));
    // dy is sized from the system's own derivative count, not from the state size.
    dy.setZero(static_cast<Eigen::Index>(system.getNStateDerivative()));
    system.setupState(t0, y, dy);
    prepareStateIndexer_(n);
    system.setRotatorsStateIndices(stateIndexer, 0, 0);
    // This checks the registration against the derivative size; y takes the indexer only after the
    // check passes.
    checkStateIndexer_(static_cast<std::size_t>(dy.size()));
    y.indexer = stateIndexer;
    // The time is set last; completeSetup_ is still left to the concrete stepper.
    time = t0;
}

void FirstOrderStepperABC::observe(ObserverABC& observer) const
{
    requireSetUp_();
    observer.observeState(time, y);
    observer.observeStateDerivative(time, dy);
}

void FirstOrderStepperABC::observeLastStep(ObserverABC& observer) const
{
    // Unlike observe, this does not require a completed setup.
    observer.setLastState(y);
    observer.setLastStateDerivative(dy);
}

State const& FirstOrderStepperABC::getY() const { return y; }

StateDerivative const& FirstOrderStepperABC::getDY() const { return dy; }

SecondOrderStepperABC::SecondOrderStepperABC(IntegrableABC& system) :
    StepperABC(system),
    pos(),
    vel(),
    acc()
{
}

SecondOrderStepperABC::SecondOrderStepperABC() :
    StepperABC(),
    pos(),
    vel(),
    acc()
{
}

SecondOrderStepperABC::~SecondOrderStepperABC() = default;

void SecondOrderStepperABC::failCheck() const
{
    if (!AllFinite_(pos) || !AllFinite_(vel))
    {
        throw StepperException("State vectors contain incorrect values");
    }
}

void SecondOrderStepperABC::setup(double t0)
{
    IntegrableABC& system(beginSetup_());
    std::size_t const nPos(system.getNStatePos());
    pos.setZero(static_cast<Eigen::Index>(nPos));
    vel.setZero(static_cast<Eigen::Index>(system.getNStateVel()));
    acc.setZero(static_cast<Eigen::Index>(system.getNStateAcc()));
    system.setupState(t0, pos, vel, acc);
    prepareStateIndexer_(nPos);
    system.setRotatorsPosVelIndices(stateIndexer, 0, 0);
    // Only the velocity size is checked here; pos is given no indexer.
    checkStateIndexer_(static_cast<std::size_t>(vel.size()));
    time = t0;
}

void SecondOrderStepperABC::observe(ObserverABC& observer) const
{
    requireSetUp_();
    observer.observePosVel(time, pos, vel);
    observer.observeAcc(time, acc);
}

void SecondOrderStepperABC::observeLastStep(ObserverABC& observer) const
{
    observer.setLastPos(pos);
    observer.setLastVel(vel);
    observer.setLastAcc(acc);
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
