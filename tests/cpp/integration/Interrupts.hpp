#pragma once

#include "math/integration/Interruption.hpp"

#include <exception>
#include <stdexcept>

namespace IntegrationTest {

// Plays the error by which a program is asked to stop (an interrupt from the keyboard).
struct Interrupt : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Makes Interrupt an interruption for the lifetime of the scope, as the binding layer does
// for its own errors.
class InterruptionScope
{
public:
    InterruptionScope()
    {
        Tarn::Math::Integration::ODE::SetInterruptionTest(
            [](std::exception const& error) { return dynamic_cast<Interrupt const*>(&error) != nullptr; });
    }
    ~InterruptionScope() { Tarn::Math::Integration::ODE::SetInterruptionTest(nullptr); }
    InterruptionScope(InterruptionScope const&) = delete;
    InterruptionScope& operator=(InterruptionScope const&) = delete;
};

} // namespace IntegrationTest
