#pragma once

#include <memory>
#include <vector>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// Drops shares of function objects without recursion. A function object that holds the last
// share of another (a scaled-axis function its wrapped function, a formula its sub-functions)
// would otherwise destroy it from inside its own destructor, one stack level per object of a
// chain: a chain of some thousands overflows a small thread stack. The first release on a
// thread takes over the shares that the destructors it runs give up, and drops them one after
// the other; nothing is left alive once it returns.
void ReleaseShares(std::vector<std::shared_ptr<void const>>& shares) noexcept;
void ReleaseShare(std::shared_ptr<void const> share) noexcept;

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
