#pragma once

// The fixed-size arrays of an evaluation: its input given as one array of N numbers, and its
// vector and matrix results. The binding layer's conversions of fixed-size Eigen types go
// through a numpy view of the Eigen object and let numpy copy to or from it, which costs more
// than the evaluation itself. Here the input that callers nearly always give, N float64
// numbers side by side, is read directly, and a result is copied once into a new array. Any
// other input goes through the binding layer's conversion as before, in both of its passes, so
// what is accepted, the errors and the signatures all stay the same.

#include "python_interface/NumpyArrays.hpp"

#include <pybind11/eigen.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <Eigen/Dense>

#include <cstring>
#include <type_traits>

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

// A fixed-size vector or matrix result, referred to until it is copied into a new array.
template <typename Matrix>
struct FixedResult
{
    Matrix const* value;
};

template <typename T>
struct IsFixedMatrix_ : std::false_type
{
};

template <int Rows, int Cols, int Options>
struct IsFixedMatrix_<Eigen::Matrix<double, Rows, Cols, Options, Rows, Cols>>
    : std::bool_constant<Rows != Eigen::Dynamic && Cols != Eigen::Dynamic>
{
};

// How an evaluation hands its result to the binding layer: a fixed-size vector or matrix as
// FixedResult, anything else (a number, a tensor) as the reference the object gives.
template <typename R>
using Result = std::conditional_t<IsFixedMatrix_<R>::value, FixedResult<R>, R const&>;

template <typename R>
Result<R> AsResult(R const& result)
{
    if constexpr (IsFixedMatrix_<R>::value)
    {
        return FixedResult<R>{&result};
    }
    else
    {
        return result;
    }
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

// Named as the binding layer's own conversion of the matrix, and giving the same array: a new
// float64 array owning its data, one-dimensional for a vector, stored column by column for a
// matrix. The policy is ignored: the result is a buffer of the function object, overwritten by
// its next evaluation, so it is always copied.
template <typename Matrix>
struct type_caster<Tarn::PythonInterface::Math::Functions::FixedResult<Matrix>>
{
    static constexpr auto name = make_caster<Matrix>::name;

    static handle cast(Tarn::PythonInterface::Math::Functions::FixedResult<Matrix> const& result,
                       return_value_policy /*policy*/, handle /*parent*/)
    {
        constexpr bool vector(Matrix::IsVectorAtCompileTime);
        static_assert(vector || !Matrix::IsRowMajor, "a matrix result is stored column by column");
        Py_intptr_t const shape[2] = {vector ? Matrix::SizeAtCompileTime : Matrix::RowsAtCompileTime,
                                      Matrix::ColsAtCompileTime};
        array copy(Tarn::PythonInterface::NewFloat64Array(vector ? 1 : 2, shape));
        std::memcpy(copy.mutable_data(), result.value->data(), sizeof(double) * Matrix::SizeAtCompileTime);
        return copy.release();
    }
};

} // namespace detail
} // namespace pybind11
