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

void ReleaseShares(Shares& shares) noexcept
{
    if (running != nullptr)
    {
        try
        {
            running->reserve(running->size() + shares.size());
            for (auto& share : shares)
            {
                running->push_back(std::move(share));
            }
        }
        catch (...)
        {
            // Out of memory: the shares are dropped where they are, recursively as before.
        }
        shares.clear();
        return;
    }
    Shares queue(std::move(shares));
    shares.clear();
    running = &queue;
    Drain(queue);
    running = nullptr;
}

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

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
