#pragma once

// The registration of the analytical classes, instantiated by input count in two units.

#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/Analytical.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Functions {

namespace Details {

template <int K, typename T, typename ClassT>
void DefineAddFunctorOverload_(ClassT& cls, std::string const& doc)
{
    using X = typename ClassT::type;
    using Pointer = std::shared_ptr<Tarn::Math::Functions::ABC<std::size_t(K), 1, T>>;
    cls.def(
        "addFunctor",
        [](std::shared_ptr<X> const& self, std::string const& name, Pointer const& func) {
            Object_(self).template addFunctor<Pointer const&>(name, func);
        },
        doc.c_str());
}

// The derivative objects are taken through their holders, so that an instance whose
// constructor never ran is refused as any method's object is, and copied in; a list of them
// fills an array of default-constructed square functions by assignment.
template <typename X>
X CopyDerivatives_(std::shared_ptr<X> const& held)
{
    return Object_(held);
}

template <typename X, std::size_t M>
std::array<X, M> CopyDerivatives_(std::array<std::shared_ptr<X>, M> const& held)
{
    std::array<X, M> derivatives;
    for (std::size_t i(0); i < M; ++i)
    {
        derivatives[i] = Object_(held[i]);
    }
    return derivatives;
}

} // namespace Details

// addFunctor(name, func) for sub-functions of one to five inputs and one output, tried in that
// order. The sub-function is shared, never copied; the core refuses None (ValueError).
template <int N, int M, typename T, typename ClassT>
void DefineAnalyticalFunctionAddFunctor(ClassT& cls)
{
    Details::DefineAddFunctorOverload_<1, T>(cls, Docstrings::AddFunctor());
    Details::DefineAddFunctorOverload_<2, T>(cls, Docstrings::AddFunctorOther());
    Details::DefineAddFunctorOverload_<3, T>(cls, Docstrings::AddFunctorOther());
    Details::DefineAddFunctorOverload_<4, T>(cls, Docstrings::AddFunctorOther());
    Details::DefineAddFunctorOverload_<5, T>(cls, Docstrings::AddFunctorOther());
}

template <int N, int M, typename T>
void DefineFunctionAnalytical_<N, M, T>::define(pybind11::module_& module, char const* name)
{
    namespace py = pybind11;
    using Function = Tarn::Math::Functions::Analytical<std::size_t(N), std::size_t(M), T>;
    using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
    using Formulas = typename Function::FormulasType;
    using Names = typename Function::NamesType;
    using Held = std::shared_ptr<Tarn::Math::Functions::Analytical<std::size_t(N), std::size_t(N), T>>;
    using HeldDerivatives = std::conditional_t<M == 1, Held, std::array<Held, std::size_t(M)>>;
    auto const withDerivativesInit = [](Formulas const& formulas, Names const& names,
                                        HeldDerivatives const& derivatives) {
        return std::make_shared<Function>(formulas, names, Details::CopyDerivatives_(derivatives));
    };

    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name,
                                                             Docstrings::AnalyticalClass(N, M).c_str());
    cls.def(py::init<Formulas const&, Names const&>(), Docstrings::AnalyticalInit(N, M).c_str());
    std::string const withDerivatives(Docstrings::AnalyticalInitWithDerivatives(N, M));
    if constexpr (M == 1)
    {
        cls.def(py::init(withDerivativesInit), withDerivatives.c_str());
        DefineFunctionEval_<N, M, T>::define(cls);
        DefineAnalyticalFunctionAddFunctor<N, M, T>(cls);
    }
    else
    {
        DefineFunctionEval_<N, M, T>::define(cls);
        DefineAnalyticalFunctionAddFunctor<N, M, T>(cls);
        cls.def(py::init(withDerivativesInit), withDerivatives.c_str());
    }
}

} // namespace Functions
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
