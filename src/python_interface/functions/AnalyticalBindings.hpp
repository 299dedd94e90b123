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
        [](Constructed<X> self, std::string const& name, Pointer const& func) {
            self.get().template addFunctor<Pointer const&>(name, func);
        },
        doc.c_str());
}

// A derivative object is taken as Constructed, as the object of a method is, and copied in.
template <typename X>
X CopyDerivatives_(Constructed<X const> derivative)
{
    return derivative.get();
}

// A list of them is taken through their holders instead: the binding layer converts a
// fixed-size list by assigning each element into a default-constructed array, and Constructed,
// which always refers to an object, has no empty state to start from. The holder's own
// conversion refuses an instance whose __init__ never ran with RuntimeError; None arrives as an
// empty holder and is sent on to the next overload, as where one object is taken, so TypeError.
// The copies fill an array of default-constructed square functions by assignment.
template <typename X, std::size_t M>
std::array<X, M> CopyDerivatives_(std::array<std::shared_ptr<X>, M> const& held)
{
    std::array<X, M> derivatives;
    for (std::size_t i(0); i < M; ++i)
    {
        if (!held[i])
        {
            throw pybind11::reference_cast_error();
        }
        derivatives[i] = *held[i];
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
    using Derivative = Tarn::Math::Functions::Analytical<std::size_t(N), std::size_t(N), T>;
    using Derivatives = std::conditional_t<M == 1, Constructed<Derivative const>,
                                           std::array<std::shared_ptr<Derivative>, std::size_t(M)>>;
    auto const withDerivativesInit = [](Formulas const& formulas, Names const& names,
                                        Derivatives const& derivatives) {
        return std::make_shared<Function>(formulas, names, Details::CopyDerivatives_(derivatives));
    };

    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name,
                                                             Docstrings::AnalyticalClass(N, M).c_str());
    cls.def(py::init<Formulas const&, Names const&>(), Docstrings::AnalyticalInit(N, M).c_str());
    cls.def(py::init(withDerivativesInit), Docstrings::AnalyticalInitWithDerivatives(N, M).c_str());
    DefineFunctionEval_<N, M, T>::define(cls);
    DefineAnalyticalFunctionAddFunctor<N, M, T>(cls);
}

} // namespace Functions
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
