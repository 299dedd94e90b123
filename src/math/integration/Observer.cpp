/*
 * Keeps the record of one integration run: flags for completion and failure, per-step series that
 * only grow by appends, and copies of the last first-order or second-order state. Integrate
 * appends one entry to each of the step, step-size, iteration and load series for the initial
 * state and one more for each step. It then sets the finish flag and the step count. The series
 * line up only because the calls come in that order; nothing here checks that their lengths match.
 */
#include "math/integration/Observer.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

ObserverABC::ObserverABC() :
    hasFinished_(false),
    nIntegrationSteps_(0),
    hasRaisedException_(false),
    exception_(),
    steps_(),
    stepsSize_(),
    nIterations_(),
    externalNormLoad_(),
    residualNorm_(),
    lastState_(),
    lastStateDerivative_(),
    lastPos_(),
    lastVel_(),
    lastAcc_()
{
}

// Out of line, so that the type's identity lives in the core library for every module.
ObserverABC::~ObserverABC() = default;

// By default the simulation's information is ignored.
void ObserverABC::simulationInformation(double, double, double) {}

bool ObserverABC::hasFinished() const { return hasFinished_; }

void ObserverABC::setHasFinished(bool const& finished) { hasFinished_ = finished; }

std::size_t ObserverABC::nIntegrationSteps() const { return nIntegrationSteps_; }

void ObserverABC::setNIntegrationSteps(std::size_t const& n) { nIntegrationSteps_ = n; }

bool ObserverABC::hasRaisedException() const { return hasRaisedException_; }

std::string const& ObserverABC::getException() const { return exception_; }

// The message is copied into a string, so the observer keeps it after the exception object is
// gone. Nothing here clears the flag once it is set.
void ObserverABC::setException(std::exception const& exception)
{
    exception_ = exception.what();
    hasRaisedException_ = true;
}

std::vector<double> const& ObserverABC::getSteps() const { return steps_; }

std::vector<double> const& ObserverABC::getStepsSize() const { return stepsSize_; }

std::vector<std::size_t> const& ObserverABC::getNIterations() const { return nIterations_; }

std::vector<double> const& ObserverABC::getExternalNormLoad() const { return externalNormLoad_; }

std::vector<double> const& ObserverABC::getResidualNorm() const { return residualNorm_; }

// These only append, and no method here clears a series, so a second run on the same observer adds
// its entries after those of the first.
void ObserverABC::addStep(double const& t) { steps_.push_back(t); }

void ObserverABC::addStepSize(double const& dt) { stepsSize_.push_back(dt); }

void ObserverABC::addNIterations(std::size_t const& n) { nIterations_.push_back(n); }

void ObserverABC::addExtNormLoad(double norm) { externalNormLoad_.push_back(norm); }

void ObserverABC::addResidualNormLoad(double norm) { residualNorm_.push_back(norm); }

// Copies the values into an owned vector, so they stay after the source storage changes.
void ObserverABC::setLastState(ConstVector const& y) { lastState_ = y; }

void ObserverABC::setLastStateDerivative(ConstVector const& dy) { lastStateDerivative_ = dy; }

void ObserverABC::setLastPos(ConstVector const& position) { lastPos_ = position; }

void ObserverABC::setLastVel(ConstVector const& velocity) { lastVel_ = velocity; }

void ObserverABC::setLastAcc(ConstVector const& acceleration) { lastAcc_ = acceleration; }

Eigen::VectorXd const& ObserverABC::getLastState() const { return lastState_; }

Eigen::VectorXd const& ObserverABC::getLastStateDerivative() const { return lastStateDerivative_; }

Eigen::VectorXd const& ObserverABC::getLastPos() const { return lastPos_; }

Eigen::VectorXd const& ObserverABC::getLastVel() const { return lastVel_; }

Eigen::VectorXd const& ObserverABC::getLastAcc() const { return lastAcc_; }

// A state counts as first-order once a non-empty last state has been set, and an empty vector
// counts as not set. Both checks are true if both kinds of state were set.
bool ObserverABC::isLastStateFirstOrder() const { return lastState_.size() > 0; }

bool ObserverABC::isLastStateSecondOrder() const { return lastPos_.size() > 0; }

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
