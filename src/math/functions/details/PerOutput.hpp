#pragma once

#include <cstddef>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// What belongs to output i of a kind that keeps one table per output: the whole member when
// there is one output, element i of its array otherwise.
template <std::size_t NOut, typename T>
auto& PerOutput(T& whole, std::size_t i)
{
    if constexpr (NOut == 1)
    {
        (void)i;
        return whole;
    }
    else
    {
        return whole[i];
    }
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
