#pragma once

// The registration templates of the function kinds, one class of _Functions per call of
// define. They are declared here and instantiated in the units of their kinds, so that the
// registration order, kept in one place, compiles against declarations only.

#include "math/functions/details/Pairs.hpp"

#include <pybind11/pybind11.h>

#include <cstddef>


namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Functions {

template <int N, int M, typename T>
struct DefineFunctionUniform_
{
    static void define(pybind11::module_& module, char const* name);
};

template <int N, int M, typename T>
struct DefineFunctionZero_
{
    static void define(pybind11::module_& module, char const* name);
};

template <int N, int M, typename T>
struct DefineFunctionAnalytical_
{
    static void define(pybind11::module_& module, char const* name);
};

template <int N, int M, typename T>
struct DefineFunctionPolynomial_
{
    static void define(pybind11::module_& module, char const* name);
};

template <int N, int M, typename T>
struct DefineFunctionDiscrete_
{
    static void define(pybind11::module_& module, char const* name);
};

template <int N, int M, typename T>
struct DefineFunctionUserDefined_
{
    static void define(pybind11::module_& module, char const* name);
};

template <int N, int M, typename T>
struct DefineFunctionUserDefinedNArgs_
{
    static void define(pybind11::module_& module, char const* name);
};

template <int N, int M, typename T>
struct DefineFunctionStep_
{
    static void define(pybind11::module_& module, char const* name);
};

// I is the index of the scaled input.
template <std::size_t N, std::size_t M, typename T, std::size_t I>
struct DefineScaledAxisFunction_
{
    static void define(pybind11::module_& module, char const* name);
};

template <typename T>
struct DefineFunctionCurrent_
{
    static void define(pybind11::module_& module, char const* name);
};

} // namespace Functions
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
