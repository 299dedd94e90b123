/*
 * Finds, by bisection, the node interval on an ascending axis that holds a value, then the node to
 * pair with its lower end. GetLower gives the lower index; GetLowerAndUpper takes that index and
 * skips nodes that coincide with it within tolerance. Both are compiled here for Eigen::VectorXd
 * only.
 */
#include "math/functions/NodeSearch.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Interpolators {

namespace {

template <typename Scalar>
[[noreturn]] void ThrowOutOfRange(const Scalar& value, const char* side, const Scalar& bound)
{
    throw Details::OutOfBoundsException("value not in axis range: " + std::to_string(value) + side +
                                        std::to_string(bound));
}

} // namespace

template <typename AxisType>
typename Details::Axis<AxisType>::IndexType GetLower(const AxisType& axis,
                                                     const typename Details::Axis<AxisType>::ScalarType& value,
                                                     typename Details::Axis<AxisType>::ScalarType tolerance,
                                                     bool throwIfOutOfBounds)
{
    using IndexType = typename Details::Axis<AxisType>::IndexType;
    const IndexType n = axis.size();
    if (n < 2)
    {
        throw std::invalid_argument("GetLower: the axis has " + std::to_string(n) +
                                    " node(s), at least 2 are needed");
    }
    const IndexType last = n - 1;
    // Two nodes leave no inner node to bisect, so tolerance is unused here: anything from axis[0]
    // up to axis[1] inclusive gives 0.
    if (n == 2)
    {
        if (value < axis[0])
        {
            if (throwIfOutOfBounds)
                ThrowOutOfRange(value, " < ", axis[0]);
            return 0;
        }
        if (value > axis[1])
        {
            if (throwIfOutOfBounds)
                ThrowOutOfRange(value, " > ", axis[1]);
            return 1;
        }
        return 0;
    }
    IndexType lo = 0;
    IndexType hi = last;
    IndexType mid = (lo + hi) / 2;
    while (true)
    {
        if (tolerance > std::abs(axis[mid] - value))
        {
            return mid;
        }
        // With axis {0, 1, 2, 3} and tolerance 0, value 2 is not above axis[2], so hi becomes 2
        // and the result is 1: an exact inner hit without tolerance gives the interval below it.
        if (value > axis[mid])
        {
            lo = mid;
        }
        else
        {
            hi = mid;
        }
        if (hi - lo <= 1)
        {
            break;
        }
        mid = (lo + hi) / 2;
    }
    // A NaN fails every comparison, so it ends here with lo 0 and returns 0 without throwing.
    if (lo == 0 && value < axis[0])
    {
        if (throwIfOutOfBounds)
            ThrowOutOfRange(value, " < ", axis[0]);
        return 0;
    }
    if (hi == last && value > axis[last])
    {
        if (throwIfOutOfBounds)
            ThrowOutOfRange(value, " > ", axis[last]);
        // Above the axis the result is last, not the lower node of the final interval: with {0, 1,
        // 2, 3}, value 3.5 gives 3, while 3 itself gives 2.
        return lo + 1;
    }
    return lo;
}

namespace Details {

template <typename AxisType, typename IndexType>
std::array<IndexType, 2> GetLowerAndUpper(const AxisType& axis, const typename Axis<AxisType>::ScalarType& value,
                                          const IndexType& lower, typename Axis<AxisType>::ScalarType tolerance,
                                          bool throwIfOutOfBounds)
{
    if (value < axis[lower] || std::isnan(value))
    {
        return {lower, lower};
    }
    const IndexType n = axis.size();
    IndexType upper = lower;
    if (lower < n - 1)
    {
        upper = lower + 1;
        // Example: axis {0, 1e-12, 1}, tolerance 1e-9 and lower 0 move upper past the
        // near-duplicate node to 2.
        while (upper < n - 1 && std::abs(axis[lower] - axis[upper]) < tolerance)
        {
            ++upper;
        }
    }
    if (throwIfOutOfBounds && value > axis[upper] + tolerance)
    {
        ThrowOutOfRange(value, " > ", axis[upper]);
    }
    return {lower, upper};
}

} // namespace Details

template Eigen::Index GetLower<Eigen::VectorXd>(const Eigen::VectorXd&, const double&, double, bool);
template std::array<Eigen::Index, 2> Details::GetLowerAndUpper<Eigen::VectorXd, Eigen::Index>(
    const Eigen::VectorXd&, const double&, const Eigen::Index&, double, bool);

} // namespace Interpolators
} // namespace Math
} // namespace Tarn
