#pragma once

#include "math/functions/OutOfBoundsException.hpp"

#include <Eigen/Dense>

#include <array>
#include <type_traits>

namespace Tarn {
namespace Math {
namespace Interpolators {
namespace Details {

template <typename AxisType, typename Enable = void>
struct Axis;

template <typename AxisType>
struct Axis<AxisType, std::enable_if_t<std::is_base_of<Eigen::DenseBase<AxisType>, AxisType>::value>>
{
    using ScalarType = typename AxisType::Scalar;
    using IndexType = Eigen::Index;
};

} // namespace Details

// Index of the lower node of the axis interval holding value, found by bisection; a value
// within tolerance of an inner node met on the way gives that node. Outside the axis the
// boundary interval is returned, or OutOfBoundsException thrown when throwIfOutOfBounds is
// set. The axis must hold at least two nodes in ascending order (std::invalid_argument for
// fewer).
template <typename AxisType>
typename Details::Axis<AxisType>::IndexType GetLower(const AxisType& axis,
                                                     const typename Details::Axis<AxisType>::ScalarType& value,
                                                     typename Details::Axis<AxisType>::ScalarType tolerance,
                                                     bool throwIfOutOfBounds);

namespace Details {

// The lower node and the node to interpolate with: the first one after lower that lies at
// least tolerance away from it (or the last node). Below axis[lower], or for NaN, both are
// lower.
template <typename AxisType, typename IndexType>
std::array<IndexType, 2> GetLowerAndUpper(const AxisType& axis, const typename Axis<AxisType>::ScalarType& value,
                                          const IndexType& lower, typename Axis<AxisType>::ScalarType tolerance,
                                          bool throwIfOutOfBounds);

} // namespace Details

extern template Eigen::Index GetLower<Eigen::VectorXd>(const Eigen::VectorXd&, const double&, double, bool);
extern template std::array<Eigen::Index, 2> Details::GetLowerAndUpper<Eigen::VectorXd, Eigen::Index>(
    const Eigen::VectorXd&, const double&, const Eigen::Index&, double, bool);

} // namespace Interpolators
} // namespace Math
} // namespace Tarn
