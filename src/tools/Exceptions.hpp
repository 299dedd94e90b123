#pragma once

#include <exception>
#include <string>

namespace Tarn {
namespace Tools {
namespace Exceptions {

// Base of the program's own failures. It reaches Python as RuntimeError through the
// binding layer's default translation; subclasses add no data, only a type to catch.
class TarnException : public std::exception
{
public:
    explicit TarnException(std::string message);
    ~TarnException() override;

    const char* what() const noexcept override;

private:
    std::string message_;
};

} // namespace Exceptions
} // namespace Tools
} // namespace Tarn
