#pragma once

// The conversion of the rank-3 second derivatives to numpy. Every unit of the function
// bindings includes this header, so all of them agree on one caster for the tensor type; the
// binding layer's own tensor support must not be included beside it.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <unsupported/Eigen/CXX11/Tensor>

#include <vector>

namespace pybind11 {
namespace detail {

// Python never hands a tensor in, so there is no load. The result is always a new array that
// owns a copy of the elements: the tensor is a buffer of the function object, overwritten by
// its next evaluation, so the policy and the parent are ignored.
template <>
struct type_caster<Eigen::Tensor<double, 3, 0, long>, void>
{
    using Tensor = Eigen::Tensor<double, 3, 0, long>;

    static constexpr auto name = const_name("Eigen::Tensor<T, R, 0>");

    static handle cast(Tensor const& src, return_value_policy /*policy*/, handle /*parent*/)
    {
        std::vector<ssize_t> shape{src.dimension(0), src.dimension(1), src.dimension(2)};
        // Column-major: element (i, j, k) lies at i + d0 j + d0 d1 k.
        ssize_t const s0(static_cast<ssize_t>(sizeof(double)));
        std::vector<ssize_t> strides{s0, s0 * shape[0], s0 * shape[0] * shape[1]};
        // Without a base object the array constructor copies the data at once, keeping its
        // column-major order.
        array result(dtype::of<double>(), std::move(shape), std::move(strides), src.data());
        return result.release();
    }
};

} // namespace detail
} // namespace pybind11
