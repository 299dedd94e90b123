#pragma once

#include <string_view>

namespace Tarn {
namespace Tools {

// True when the interpreter's version string starts with the major.minor the module was
// compiled for and is followed by a non-digit or nothing: "3.9" must not accept "3.10.4".
bool IsCompatiblePythonVersion(std::string_view compiledFor, std::string_view interpreterVersion);

} // namespace Tools
} // namespace Tarn
