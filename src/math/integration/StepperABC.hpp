#pragma once

#include "math/integration/Integrable.hpp"
#include "math/integration/Observer.hpp"
#include "math/integration/State.hpp"
#include "math/integration/StateIndexer.hpp"
#include "math/integration/StepperException.hpp"
#include "math/integration/Views.hpp"

#include <Eigen/Core>

#include <atomic>
#include <cstddef>
#include <memory>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The interface of every stepper: the system, the time, the adaptive-step settings that the
// driver applies between tries, and what the driver records after each step.
//
// A concrete stepper's setup must end with completeSetup_() (the bases' setup begins with
// beginSetup_()), and its advance and tryStep begin with requireSetUp_(): until then the
// stepper's buffers do not match the system. Replacing the system (setIntegrable, which
// overriders must call) undoes the set-up.
//
// A run and every outside call that resizes the stepper's buffers, replaces its system or moves
// its time hold a Claim: such a call made while the stepper is running (from another thread, or
// from the system's own right-hand side) would pull the buffers from under the step. The
// stepper's calls to itself do not claim it.
class StepperABC
{
public:
    // Held for the duration of one such use. Taking it never waits: a stepper already claimed,
    // by any thread, is refused with StepperException "Stepper is busy: it is already running"
    // and the holder's work goes on untouched.
    class Claim
    {
    public:
        explicit Claim(StepperABC& stepper);
        ~Claim();
        Claim(Claim const&) = delete;
        Claim& operator=(Claim const&) = delete;

    private:
        StepperABC& stepper_;
    };

    // aTol 1e-10, rTol 1e-6, scaleDY 1.
    explicit StepperABC(IntegrableABC& integrable);
    // No system; aTol 1e-8, rTol 1e-8, scaleDY 0.
    StepperABC();
    virtual ~StepperABC();

    virtual void setIntegrable(IntegrableABC& integrable);
    // Whatever keeps the current system alive for as long as the stepper uses it, type-erased so
    // that the core knows nothing of its callers' object models; empty while the caller keeps
    // the system alive itself. A caller that replaces the system installs the new holder
    // here, under the stepper's Claim, and gets the previous one back: it lets that go only
    // after the Claim ends, since letting it go may run code of its own that calls the stepper.
    std::shared_ptr<void const> exchangeIntegrableHolder(std::shared_ptr<void const> holder) noexcept;
    // maxStepIterations is truncated toward zero; NaN, a negative value or one of 2^64 and
    // above is refused with std::invalid_argument and nothing is stored.
    virtual void setAdaptiveStepParameters(bool useAdaptive, double minStep, double maxStep, double aTol, double rTol,
                                           double scaleY, double scaleDY, double maxStepIterations);
    // The state check: throws StepperException when the state holds a value that is not finite.
    virtual void failCheck() const;
    virtual void setup(double t0) = 0;
    virtual void advance(double dt, bool pull) = 0;
    // One adaptive try of size dt; dt becomes the size proposed for the next try.
    virtual bool tryStep(double& dt, bool pull) = 0;
    virtual void observe(ObserverABC& observer) const = 0;
    virtual void observeLastStep(ObserverABC& observer) const = 0;
    virtual std::size_t getNIterations() const;
    virtual double getExternalNormLoad() const;
    virtual double getResidualNorm() const;

    bool useAdaptiveStep() const;
    double getTime() const;
    // Clamps dt to maxStep from above; below minStep it sets minStep and throws.
    void adjustStep(double& dt) const;
    // The state check, then the attempt limit: n tries above maxStepIterations throw.
    void failCheck(std::size_t n) const;
    double getMinStep() const;
    double getMaxStep() const;
    bool isSetUp() const;

protected:
    // The system, which the caller keeps alive while the stepper uses it.
    // Throws StepperException without one.
    IntegrableABC& integrable_() const;
    // The first call of a setup: the stepper is no longer set up until completeSetup_().
    IntegrableABC& beginSetup_();
    void completeSetup_();
    // Throws StepperException "Stepper is not set up".
    void requireSetUp_() const;
    // Before the system registers its rotations.
    void prepareStateIndexer_(std::size_t nState);
    // Right after: refuses a registration that does not fit the state.
    void checkStateIndexer_(std::size_t nDerivative) const;

    IntegrableABC* integrable;
    double time;
    bool useAdaptive;
    double minStep;
    double maxStep;
    double aTol;
    double rTol;
    double scaleY;
    double scaleDY;
    std::size_t maxStepIterations;
    std::size_t nIterations;
    double externalNormLoad;
    double residualNorm;
    StateIndexer stateIndexer;

private:
    bool isSetUp_;
    std::atomic<bool> claimed_;
    std::shared_ptr<void const> integrableHolder_;
};

// Base of the steppers of first-order systems: a state and its derivative.
class FirstOrderStepperABC : public StepperABC
{
public:
    explicit FirstOrderStepperABC(IntegrableABC& integrable);
    FirstOrderStepperABC();
    ~FirstOrderStepperABC() override;

    using StepperABC::failCheck;
    void failCheck() const override;
    // Sizes y and dy (zeroed), takes the initial state from the system, lets it register its
    // rotations and sets the time.
    void setup(double t0) override;
    void observe(ObserverABC& observer) const override;
    void observeLastStep(ObserverABC& observer) const override;

    // One step from (t, y), dy being the derivative there: the state at t + dt into yOut and
    // the derivative there into dyOut. Changes neither the time nor y and dy.
    virtual void doStep(double t, double dt, State const& y, StateDerivative const& dy, State& yOut,
                        StateDerivative& dyOut) = 0;

    State const& getY() const;
    StateDerivative const& getDY() const;

protected:
    State y;
    StateDerivative dy;
};

// Base of the steppers of second-order systems: positions, velocities and accelerations.
class SecondOrderStepperABC : public StepperABC
{
public:
    explicit SecondOrderStepperABC(IntegrableABC& integrable);
    SecondOrderStepperABC();
    ~SecondOrderStepperABC() override;

    using StepperABC::failCheck;
    // Positions and velocities; the accelerations are not checked.
    void failCheck() const override;
    // Sizes the three vectors (zeroed), takes the initial state from the system, lets it
    // register its rotations and sets the time.
    void setup(double t0) override;
    void observe(ObserverABC& observer) const override;
    void observeLastStep(ObserverABC& observer) const override;

    virtual bool doStep(double t, double dt, ConstVector const& position, ConstVector const& velocity,
                        ConstVector const& acceleration, Vector positionOut, Vector velocityOut,
                        Vector accelerationOut) = 0;

protected:
    Eigen::VectorXd pos;
    Eigen::VectorXd vel;
    Eigen::VectorXd acc;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
