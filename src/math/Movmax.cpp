#include "math/Movmax.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tarn {
namespace Math {

namespace {

// The monotonic queue of a window: sample indices in increasing order, each pushed after
// removing from the back every index whose sample is not larger. A comparison with NaN is
// false, so a NaN never leaves from the back. The queue lives in a ring of fixed size, with
// each index's sample beside it so that the comparisons read no other memory.
class MonotonicQueue_
{
public:
    // capacity: the most indices the queue will hold at once.
    MonotonicQueue_(Eigen::Ref<Eigen::ArrayXd const> const& data, std::size_t capacity) :
        data_(data.data()),
        mask_(RingSize_(capacity) - 1),
        indices_(mask_ + 1),
        values_(mask_ + 1)
    {
    }

    void clear() { head_ = tail_ = 0; }

    void push(int i)
    {
        double const value(data_[i]);
        while (tail_ != head_ && value >= values_[(tail_ - 1) & mask_])
        {
            --tail_;
        }
        indices_[tail_ & mask_] = i;
        values_[tail_ & mask_] = value;
        ++tail_;
    }

    // Drops index i when it is at the front: the window that started at i has moved on.
    // Indices enter in increasing order and one window start leaves per step, so no index
    // before i can still be there.
    void dropFront(int i)
    {
        if (tail_ != head_ && indices_[head_ & mask_] == i)
        {
            ++head_;
        }
    }

    double front() const { return values_[head_ & mask_]; }

private:
    static std::size_t RingSize_(std::size_t capacity)
    {
        std::size_t size(1);
        while (size < capacity)
        {
            size *= 2;
        }
        return size;
    }

    double const* data_;
    std::size_t mask_;
    std::vector<int> indices_;
    std::vector<double> values_;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
};

void checkWindow_(int n, int k, int location)
{
    if (k < 1)
    {
        throw std::invalid_argument("movmax: the window length k must be at least 1, got " + std::to_string(k));
    }
    if (k > n)
    {
        throw std::invalid_argument("movmax: the window length k (" + std::to_string(k) +
                                    ") exceeds the number of samples (" + std::to_string(n) + ")");
    }
    if (location != 0 && 2 * static_cast<long long>(k) > static_cast<long long>(n) + 1)
    {
        throw std::invalid_argument("movmax: with a non-zero location the window length k (" + std::to_string(k) +
                                    ") must not exceed (n + 1) / 2 for n = " + std::to_string(n) + " samples");
    }
}

} // namespace

// The edge windows are reduced by the same queue as the main ones, NaN samples included. A
// window's queue is that of the window one sample longer at the front with that sample dropped
// from the front if it is still there, and that of the window one sample shorter at the back
// with the new sample pushed: so each run of edge windows costs one pass over its samples.
Eigen::ArrayXd movmax(Eigen::Ref<Eigen::ArrayXd const> const& data, int k, int location)
{
    int const n(static_cast<int>(data.size()));
    checkWindow_(n, k, location);
    int const o(location < 0 ? 0 : (location == 0 ? k / 2 : k));
    Eigen::ArrayXd out(n);
    // The longest edge window holds 2k - 1 samples.
    MonotonicQueue_ queue(data, 2 * static_cast<std::size_t>(k));

    for (int i = 0; i < k; ++i)
    {
        queue.push(i);
    }
    for (int i = k; i < n; ++i)
    {
        out[o + i - k] = queue.front();
        queue.dropFront(i - k);
        queue.push(i);
    }
    if (n - k + o < n)
    {
        out[n - k + o] = queue.front();
    }

    // Left edge: out[t] is the largest of data[0 .. t + o - 1], windows growing at the back.
    if (o > 0)
    {
        queue.clear();
        for (int i = 0; i < o - 1; ++i)
        {
            queue.push(i);
        }
        for (int t = 0; t < o; ++t)
        {
            queue.push(t + o - 1);
            out[t] = queue.front();
        }
    }

    // Right edge: out[t] is the largest of data[t + o - k .. n - 1], windows shrinking at the
    // front. With a negative location they start before the last main window.
    int const firstRight(n - k + o + 1);
    if (firstRight < n)
    {
        queue.clear();
        for (int i = firstRight + o - k; i < n; ++i)
        {
            queue.push(i);
        }
        for (int t = firstRight; t < n; ++t)
        {
            if (t > firstRight)
            {
                queue.dropFront(t + o - k - 1);
            }
            out[t] = queue.front();
        }
    }
    return out;
}

} // namespace Math
} // namespace Tarn
