#include "math/functions/details/ShareRelease.hpp"

#include <utility>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

namespace {

using Shares = std::vector<std::shared_ptr<void const>>;

// The queue of the release running on this thread, if any. A plain pointer: it needs no
// destruction at thread exit, when destructors of other thread-local objects may still run.
thread_local Shares* running = nullptr;

void Drain(Shares& queue) noexcept
{
    while (!queue.empty())
    {
        std::shared_ptr<void const> last(std::move(queue.back()));
        queue.pop_back();
        // Destructors run here hand their own shares over to the queue.
        last.reset();
    }
}

} // namespace

void ReleaseShare(std::shared_ptr<void const> share) noexcept
{
    if (running != nullptr)
    {
        try
        {
            running->push_back(std::move(share));
        }
        catch (...)
        {
            // Out of memory: the share is dropped here, recursively as before.
        }
        return;
    }
    Shares queue;
    running = &queue;
    share.reset();
    Drain(queue);
    running = nullptr;
}

// Each share joins the release already running on this thread, or is dropped and drained on its
// own before the next: either way no destructor runs inside another.
void ReleaseShares(Shares& shares) noexcept
{
    for (auto& share : shares)
    {
        ReleaseShare(std::move(share));
    }
    shares.clear();
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
