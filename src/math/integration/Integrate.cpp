#include "math/integration/Integrate.hpp"
#include "math/integration/Interruption.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

namespace {

using Steppers::ObserverABC;
using Steppers::StepperABC;
using Steppers::StepperException;

void RecordStep_(StepperABC const& stepper, ObserverABC& observer)
{
    observer.addNIterations(stepper.getNIterations());
    observer.addExtNormLoad(stepper.getExternalNormLoad());
    observer.addResidualNormLoad(stepper.getResidualNorm());
}

// A step so small against the time that the sum rounds back to it would repeat forever.
void RequireProgress_(StepperABC const& stepper, double t)
{
    if (!(stepper.getTime() > t))
    {
        throw StepperException("Time step too small to advance the time");
    }
}

void FixedLoop_(StepperABC& stepper, double t, double tEnd, double dt, ObserverABC& observer, bool pull,
                std::size_t& n)
{
    double const bound(tEnd - 1e-8);
    while (t < bound)
    {
        if (t + dt > tEnd)
        {
            dt = tEnd - t;
        }
        observer.addStepSize(dt);
        stepper.advance(dt, pull);
        stepper.failCheck();
        RequireProgress_(stepper, t);
        stepper.observe(observer);
        ++n;
        t = stepper.getTime();
        observer.addStep(t);
        RecordStep_(stepper, observer);
    }
}

// An accepted try ends the step whatever it proposes next: the proposal is only clamped into
// [minStep, maxStep], so that a run that reaches its end time is never reported as failed. The
// attempt limit counts the rejected tries of one step.
void AdaptiveLoop_(StepperABC& stepper, double t, double tEnd, double dt, ObserverABC& observer, bool pull,
                   std::size_t& n)
{
    double const bound(tEnd - 1e-8);
    while (t < bound)
    {
        if (t + dt > tEnd)
        {
            dt = tEnd - t;
        }
        std::size_t k(0);
        double h(dt);
        while (true)
        {
            h = dt;
            if (stepper.tryStep(dt, pull))
            {
                dt = std::min(std::max(dt, stepper.getMinStep()), stepper.getMaxStep());
                stepper.failCheck();
                break;
            }
            stepper.adjustStep(dt);
            ++k;
            stepper.failCheck(k);
        }
        RequireProgress_(stepper, t);
        stepper.observe(observer);
        t = stepper.getTime();
        ++n;
        observer.addStep(t);
        observer.addStepSize(h);
        RecordStep_(stepper, observer);
    }
}

} // namespace

void Integrate(std::shared_ptr<StepperABC> stepper, double t0, double tEnd, double dt, ObserverABC& observer,
               bool pull)
{
    if (!stepper)
    {
        throw StepperException("Integrate needs a stepper");
    }
    // Any of these would keep the step loop from ever reaching the end time.
    if (!(dt > 0.0) && !std::isnan(dt))
    {
        throw std::invalid_argument("Integrate: the time step must be positive, got " + std::to_string(dt));
    }
    if (!std::isfinite(t0) || !std::isfinite(tEnd))
    {
        throw std::invalid_argument("Integrate: the start and end times must be finite, got " + std::to_string(t0) +
                                    " and " + std::to_string(tEnd));
    }

    // Held to the last observation, so that nobody resizes or moves the stepper under the run.
    StepperABC::Claim const claim(*stepper);
    stepper->setup(t0);
    stepper->observe(observer);
    observer.addStepSize(0.0);
    observer.addStep(t0);
    observer.addNIterations(0);
    observer.addExtNormLoad(0.0);
    observer.addResidualNormLoad(0.0);

    std::size_t n(0);
    try
    {
        if (stepper->useAdaptiveStep())
        {
            AdaptiveLoop_(*stepper, t0, tEnd, dt, observer, pull, n);
        }
        else
        {
            FixedLoop_(*stepper, t0, tEnd, dt, observer, pull, n);
        }
    }
    catch (std::exception const& e)
    {
        std::cout << "Error: " << e.what() << std::endl;
        observer.setHasFinished(false);
        observer.setNIntegrationSteps(n);
        observer.setException(e);
        stepper->observeLastStep(observer);
        // Recorded like any failure, but the caller asked to stop: it must not carry on as if
        // the run had merely failed.
        if (IsInterruption(e))
        {
            throw;
        }
        return;
    }
    observer.setHasFinished(true);
    observer.setNIntegrationSteps(n);
    stepper->observeLastStep(observer);
}

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
