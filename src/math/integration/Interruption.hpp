#pragma once

#include <exception>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

// Some errors raised inside a system during a run are not the run's failure but the program
// asking to stop what it is doing (an interrupt from the keyboard, a request to exit). The
// places that record a step's failure and carry on must let those through unchanged. The core
// cannot tell them apart itself: a module that runs systems written in an interpreter installs
// the test, which is then asked with the caught error while its handler is active.
using InterruptionTest = bool (*)(std::exception const& error);

// Replaces the test; nullptr leaves every error to the recorded-failure path.
void SetInterruptionTest(InterruptionTest test);

// False when no test is installed.
bool IsInterruption(std::exception const& error);

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
