/*
 * Matches an interpreter version string against the version a module was compiled for, by prefix.
 */
#include "tools/PythonVersion.hpp"

namespace Tarn {
namespace Tools {

bool IsCompatiblePythonVersion(std::string_view compiledFor, std::string_view interpreterVersion)
{
    if (interpreterVersion.substr(0, compiledFor.size()) != compiledFor)
    {
        return false;
    }
    if (interpreterVersion.size() == compiledFor.size())
    {
        return true;
    }
    char const next(interpreterVersion[compiledFor.size()]);
    // For "3.1" against "3.10.4" the prefix matches, but the next character is '0', a digit, so
    // the result is false.
    return next < '0' || next > '9';
}

} // namespace Tools
} // namespace Tarn
