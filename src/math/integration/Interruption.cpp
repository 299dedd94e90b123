/*
 * Stores the process-wide interruption test in an atomic function pointer, so one thread can
 * install it while another reads it during a run, with no lock.
 */
#include "math/integration/Interruption.hpp"

#include <atomic>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

namespace {

std::atomic<InterruptionTest> interruptionTest_{nullptr};

} // namespace

void SetInterruptionTest(InterruptionTest test) { interruptionTest_.store(test); }

bool IsInterruption(std::exception const& error)
{
    InterruptionTest const test(interruptionTest_.load());
    return test != nullptr && test(error);
}

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
