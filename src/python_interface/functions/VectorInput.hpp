#pragma once

// The input of an evaluation given as one array of N numbers. The binding layer's conversion
// of a fixed-size vector builds a numpy view of the vector and lets numpy copy into it, which
// costs more than the evaluation itself; the array the callers nearly always give, N float64
// numbers side by side, is read directly instead. Everything else goes through that
// conversion as before, in both of the binding layer's passes, so what is accepted, the
// errors and the signature all stay the same.

#include "python_interface/NumpyArrays.hpp"

#include <pybind11/eigen.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <Eigen/Dense>

#include <cstring>

namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Functions {

template <int N>
struct VectorInput
{
    Eigen::Matrix<double, N, 1> value;
};

// The input as the function object takes it: a vector from its array, a single number as is.
template <int N>
Eigen::Matrix<double, N, 1> const& InputValue(VectorInput<N> const& input)
{
    return input.value;
}

inline double const& InputValue(double const& input)
{
    return input;
}

} // namespace Functions
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn

namespace pybind11 {
namespace detail {

template <int N>
struct type_caster<Tarn::PythonInterface::Math::Functions::VectorInput<N>>
{
    using Vector_ = Eigen::Matrix<double, N, 1>;

    PYBIND11_TYPE_CASTER(Tarn::PythonInterface::Math::Functions::VectorInput<N>, make_caster<Vector_>::name);

    bool load(handle src, bool convert)
    {
        if (loadDense_(src))
        {
            return true;
        }
        make_caster<Vector_> generic;
        if (!generic.load(src, convert))
        {
            return false;
        }
        value.value = static_cast<Vector_&>(generic);
        return true;
    }

private:
    // One dimension of N aligned float64 numbers side by side: what the generic conversion
    // accepts in either pass, and copies to the same values.
    bool loadDense_(handle src)
    {
        if (!Tarn::PythonInterface::IsFloat64Array(src))
        {
            return false;
        }
        auto const* const proxy(array_proxy(src.ptr()));
        int const needed(npy_api::NPY_ARRAY_C_CONTIGUOUS_ | npy_api::NPY_ARRAY_ALIGNED_);
        if (proxy->nd != 1 || proxy->dimensions[0] != N || (proxy->flags & needed) != needed)
        {
            return false;
        }
        std::memcpy(value.value.data(), proxy->data, sizeof(double) * N);
        return true;
    }
};

} // namespace detail
} // namespace pybind11
