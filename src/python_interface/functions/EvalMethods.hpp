#pragma once

// Everything a unit of the function bindings needs: the binding layer with its Eigen, numpy,
// container and callable conversions, the module's own tensor caster, and the evaluation
// methods that every function class receives.

#include "python_interface/functions/TensorCaster.hpp"

#include "math/functions/ABC.hpp"
#include "python_interface/ByReference.hpp"
#include "python_interface/functions/Docstrings.hpp"
#include "python_interface/functions/FixedArrays.hpp"

#include <pybind11/eigen.h>
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <type_traits>

namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Functions {

// Every method takes its object as Constructed, the ByReference wrappers' way: an instance whose
// __init__ never ran (one made by __new__ alone) is refused with RuntimeError instead of reaching
// the method as raw memory, and None goes on to the next overload, so TypeError. The object is
// only referred to: an evaluation costs no count on a shared holder.

// The overloads of __call__, eval, dEval and dEval2 taking the N inputs as separate numbers,
// appended to the array overloads already on the class. They go through the base's N-number
// operations, which keep the numbers in the object's input buffer: no array is built.
template <int N, int M, typename T>
struct DefineAdditionalEval_
{
    template <typename ClassT>
    static void define(ClassT& cls)
    {
        defineWith_(cls, std::make_index_sequence<std::size_t(N)>());
    }

private:
    template <std::size_t, typename S>
    using Scalar_ = S const&;

    template <typename ClassT, std::size_t... K>
    static void defineWith_(ClassT& cls, std::index_sequence<K...>)
    {
        using X = typename ClassT::type;
        using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
        namespace py = pybind11;
        // The cast to the base reaches the N-number forms, which the kinds' own eval hides.
        auto const eval = [](Constructed<X const> self, Scalar_<K, T>... x) -> Result<typename Base::OutputType> {
            return AsResult(static_cast<Base const&>(self.get()).eval(x...));
        };
        auto const dEval = [](Constructed<X const> self, Scalar_<K, T>... x) -> Result<typename Base::DOutputType> {
            return AsResult(static_cast<Base const&>(self.get()).dEval(x...));
        };
        auto const dEval2 = [](Constructed<X const> self, Scalar_<K, T>... x) -> Result<typename Base::D2OutputType> {
            return AsResult(static_cast<Base const&>(self.get()).dEval2(x...));
        };
        cls.def("__call__", eval, py::return_value_policy::copy, Docstrings::Call().c_str());
        cls.def("eval", eval, py::return_value_policy::copy, Docstrings::EvalScalars(N, M).c_str());
        cls.def("dEval", dEval, py::return_value_policy::copy, Docstrings::DEvalScalars(N, M).c_str());
        cls.def("dEval2", dEval2, py::return_value_policy::copy, Docstrings::DEval2Scalars(N, M).c_str());
    }
};

// __call__, eval, dEval and dEval2 taking the input as one number (one input) or one array of
// N numbers, each calling the object's virtual operation and copying the result it refers to
// into a new Python object. Several inputs go on with the separate-number overloads. The array
// is read by VectorInput and a vector or matrix result copied by FixedResult, each named as the
// binding layer's own conversion names it.
template <int N, int M, typename T>
struct DefineFunctionEval_
{
    template <typename ClassT>
    static void define(ClassT& cls)
    {
        using X = typename ClassT::type;
        using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
        static_assert(std::is_same_v<T, double>, "the bindings evaluate in double");
        using Input = std::conditional_t<N == 1, double, VectorInput<N>>;
        namespace py = pybind11;
        auto const eval = [](Constructed<X const> self, Input const& x) -> Result<typename Base::OutputType> {
            return AsResult(static_cast<Base const&>(self.get()).eval(InputValue(x)));
        };
        auto const dEval = [](Constructed<X const> self, Input const& x) -> Result<typename Base::DOutputType> {
            return AsResult(static_cast<Base const&>(self.get()).dEval(InputValue(x)));
        };
        auto const dEval2 = [](Constructed<X const> self, Input const& x) -> Result<typename Base::D2OutputType> {
            return AsResult(static_cast<Base const&>(self.get()).dEval2(InputValue(x)));
        };
        cls.def("__call__", eval, py::return_value_policy::copy, Docstrings::Call().c_str());
        cls.def("eval", eval, py::return_value_policy::copy, Docstrings::Eval(N, M).c_str());
        cls.def("dEval", dEval, py::return_value_policy::copy, Docstrings::DEval(N, M).c_str());
        cls.def("dEval2", dEval2, py::return_value_policy::copy, Docstrings::DEval2(N, M).c_str());
        if constexpr (N >= 2)
        {
            DefineAdditionalEval_<N, M, T>::define(cls);
        }
    }
};

} // namespace Functions
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
