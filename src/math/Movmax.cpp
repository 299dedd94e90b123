#include "math/Movmax.hpp"

#include <deque>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {

namespace {

// Appends sample i to the monotonic queue, first removing from the back every index whose
// sample is not larger. A comparison with NaN is false, so a NaN never leaves from the back.
void push_(Eigen::ArrayXd const& data, std::deque<int>& queue, int i)
{
    while (!queue.empty() && data[i] >= data[queue.back()])
    {
        queue.pop_back();
    }
    queue.push_back(i);
}

// The front of the monotonic queue after the samples first..last have been pushed in order.
// The sliding part keeps exactly this queue for each window, so the edge windows are reduced
// by the same rule, NaN samples included.
double queueFront_(Eigen::ArrayXd const& data, int first, int last, std::deque<int>& queue)
{
    queue.clear();
    for (int i = first; i <= last; ++i)
    {
        push_(data, queue, i);
    }
    return data[queue.front()];
}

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

Eigen::ArrayXd movmax(Eigen::ArrayXd data, int k, int location)
{
    int const n(static_cast<int>(data.size()));
    checkWindow_(n, k, location);
    int const o(location < 0 ? 0 : (location == 0 ? k / 2 : k));
    Eigen::ArrayXd out(n);

    std::deque<int> queue;
    for (int i = 0; i < k; ++i)
    {
        push_(data, queue, i);
    }
    for (int i = k; i < n; ++i)
    {
        out[o + i - k] = data[queue.front()];
        // The two removals take a prefix and a suffix of the queue, so their order does not
        // change what is left.
        while (!queue.empty() && queue.front() <= i - k)
        {
            queue.pop_front();
        }
        push_(data, queue, i);
    }
    if (n - k + o < n)
    {
        out[n - k + o] = data[queue.front()];
    }

    std::deque<int> edge;
    for (int t = 0; t < o; ++t)
    {
        out[t] = queueFront_(data, 0, t + o - 1, edge);
    }
    for (int t = n - k + o + 1; t < n; ++t)
    {
        out[t] = queueFront_(data, t + o - k, n - 1, edge);
    }
    return out;
}

} // namespace Math
} // namespace Tarn
