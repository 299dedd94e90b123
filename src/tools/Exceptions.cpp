#include "tools/Exceptions.hpp"

namespace Tarn {
namespace Tools {
namespace Exceptions {

// The message is copied rather than moved on purpose: the argument is owned by the caller's
// frame and the exception must own an independent buffer.
TarnException::TarnException(std::string message) :
    std::exception(),
    message_(message)
{
}

TarnException::~TarnException() = default;

const char* TarnException::what() const noexcept
{
    return message_.c_str();
}

} // namespace Exceptions
} // namespace Tools
} // namespace Tarn
