#include "math/functions/OutOfBoundsException.hpp"

namespace Tarn {
namespace Math {
namespace Interpolators {
namespace Details {

OutOfBoundsException::OutOfBoundsException(const std::string& message) : TarnException(message) {}

OutOfBoundsException::~OutOfBoundsException() = default;

} // namespace Details
} // namespace Interpolators
} // namespace Math
} // namespace Tarn
