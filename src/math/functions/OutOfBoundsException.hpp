#pragma once

#include "tools/Exceptions.hpp"

#include <string>

namespace Tarn {
namespace Math {
namespace Interpolators {
namespace Details {

// A value outside the axis of a node search that was asked to refuse it.
class OutOfBoundsException : public Tarn::Tools::Exceptions::TarnException
{
public:
    explicit OutOfBoundsException(const std::string& message);
    ~OutOfBoundsException() override;
};

} // namespace Details
} // namespace Interpolators
} // namespace Math
} // namespace Tarn
