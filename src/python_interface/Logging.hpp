#pragma once

#include "tools/Logging.hpp"

#include <pybind11/pybind11.h>

#include <string>

namespace Tarn {
namespace PythonInterface {
namespace Math {

// Adds a Python callable to a logger. The sink it lands in is remembered (weakly), so that the
// logger clean-up can release the callables of every sink this module made, even those whose
// logger another module keeps beyond the interpreter's life.
void add_logger_callback(Tarn::Tools::LoggerCallback callback, std::string name);

// The `__cleanup_logger` capsule: its destruction releases the callables of this module's
// callback sinks and empties the logger registry.
pybind11::capsule makeLoggerCleanup();

} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
