#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace Tarn {
namespace PythonInterface {

// Whether src is a numpy array of native float64, the arrays that conversions may read in
// place. numpy describes its native float64 by one descriptor, which recognises nearly every
// such array at once; other descriptors go through numpy's own comparison.
inline bool IsFloat64Array(pybind11::handle src)
{
    namespace detail = pybind11::detail;
    auto& api(detail::npy_api::get());
    if (!api.PyArray_Check_(src.ptr()))
    {
        return false;
    }
    // A builtin descriptor, kept for the life of the process.
    static PyObject* const nativeFloat64(api.PyArray_DescrFromType_(detail::npy_api::NPY_DOUBLE_));
    return detail::array_proxy(src.ptr())->descr == nativeFloat64 ||
           pybind11::isinstance<pybind11::array_t<double>>(src);
}

// A new float64 array of the given shape, its data uninitialised and, with two dimensions or
// more, stored column by column. Made through numpy's own constructor: the data comes from
// numpy's allocator, and nothing else is allocated on the way.
inline pybind11::array NewFloat64Array(int ndim, Py_intptr_t const* shape)
{
    namespace detail = pybind11::detail;
    auto& api(detail::npy_api::get());
    PyObject* const created(api.PyArray_NewFromDescr_(api.PyArray_Type_,
                                                      api.PyArray_DescrFromType_(detail::npy_api::NPY_DOUBLE_),
                                                      ndim, shape, nullptr, nullptr,
                                                      ndim == 1 ? 0 : detail::npy_api::NPY_ARRAY_F_CONTIGUOUS_, nullptr));
    if (created == nullptr)
    {
        throw pybind11::error_already_set();
    }
    return pybind11::reinterpret_steal<pybind11::array>(created);
}

} // namespace PythonInterface
} // namespace Tarn
