#pragma once

// The registration templates of the function kinds, one class of _Functions per call of
// define. They are declared here and instantiated in the units of their kinds, so that the
// registration order, kept in one place, compiles against declarations only.

#include "math/functions/details/Pairs.hpp"

#include <pybind11/pybind11.h>

#include <cstddef>

// The pairs of the constant and zero functions, in registration order: every pair but (2, 3).
// The callable-backed kinds register the ones with several inputs through their templates.
#define TARN_UNIFORM_PAIRS_IN2_TO_5(M)                                                        \
    TARN_UNIFORM_PAIRS_IN2(M)                                                                 \
    TARN_FUNCTION_PAIRS_IN3(M) TARN_FUNCTION_PAIRS_IN4(M) TARN_FUNCTION_PAIRS_IN5(M)
#define TARN_UNIFORM_PAIRS(M) TARN_FUNCTION_PAIRS_IN1(M) TARN_UNIFORM_PAIRS_IN2_TO_5(M)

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
