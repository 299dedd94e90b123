/*
 * Registers the uniform function for each input and output pair listed by TARN_UNIFORM_PAIRS. With
 * one output it takes a single number; with several outputs it takes either a vector of M values
 * or M separate numbers. DefineFunctionEval_ then adds the evaluation methods.
 */
#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/Uniform.hpp"

#include <memory>
#include <utility>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

namespace {

// Ignores its index and yields S, so expanding it over an index sequence repeats S once per index.
template <std::size_t, typename S>
using Repeat_ = S;

// The constructor from the M values as separate numbers.
template <typename ClassT, std::size_t... K>
void DefineInitFromScalars_(ClassT& cls, std::index_sequence<K...>)
{
    // For M = 3, the pack 0, 1, 2 gives py::init<double const&, double const&, double const&>.
    cls.def(py::init<Repeat_<K, double const&>...>(), Docstrings::UniformInitScalars(int(sizeof...(K))).c_str());
}

} // namespace

template <int N, int M, typename T>
void DefineFunctionUniform_<N, M, T>::define(py::module_& module, char const* name)
{
    using Function = Tarn::Math::Functions::Uniform<std::size_t(N), std::size_t(M), T>;
    using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name, Docstrings::UniformClass(N, M).c_str());
    if constexpr (M == 1)
    {
        cls.def(py::init<T>(), Docstrings::UniformInitScalar().c_str());
    }
    else
    {
        cls.def(py::init<Eigen::Matrix<T, M, 1>>(), Docstrings::UniformInitVector(N).c_str());
        DefineInitFromScalars_(cls, std::make_index_sequence<std::size_t(M)>());
    }
    DefineFunctionEval_<N, M, T>::define(cls);
}

#define TARN_INSTANTIATE(N, M) template struct DefineFunctionUniform_<N, M, double>;
TARN_UNIFORM_PAIRS(TARN_INSTANTIATE)
#undef TARN_INSTANTIATE

} // namespace Tarn::PythonInterface::Math::Functions
