#pragma once

// The conversion of the rank-3 second derivatives to numpy. Every unit of the function
// bindings includes this header, so all of them agree on one caster for the tensor type; the
// binding layer's own tensor support must not be included beside it.

#include "python_interface/NumpyArrays.hpp"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <unsupported/Eigen/CXX11/Tensor>

#include <cstddef>
#include <cstring>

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
        // Column-major, as the tensor: element (i, j, k) lies at i + d0 j + d0 d1 k.
        Py_intptr_t const shape[3] = {src.dimension(0), src.dimension(1), src.dimension(2)};
        array result(Tarn::PythonInterface::NewFloat64Array(3, shape));
        std::memcpy(result.mutable_data(), src.data(), sizeof(double) * static_cast<std::size_t>(src.size()));
        return result.release();
    }
};

} // namespace detail
} // namespace pybind11
