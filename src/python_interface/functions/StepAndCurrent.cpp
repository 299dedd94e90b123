/*
 * Registers the step function and the current function with Python. Each becomes a class held by
 * shared pointer and exposed under its function-object base. Each gets one constructor and the
 * evaluation methods that DefineFunctionEval_ adds.
 */
#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/Current.hpp"
#include "math/functions/Step.hpp"

#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

template <int N, int M, typename T>
void DefineFunctionStep_<N, M, T>::define(py::module_& module, char const* name)
{
    using Function = Tarn::Math::Functions::Step<std::size_t(N), std::size_t(M), T>;
    using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name, Docstrings::StepClass().c_str());
    // The step function is built from two values of T, and both must be given.
    cls.def(py::init<T, T>(), Docstrings::StepInit().c_str());
    DefineFunctionEval_<N, M, T>::define(cls);
}

template <typename T>
void DefineFunctionCurrent_<T>::define(py::module_& module, char const* name)
{
    using Function = Tarn::Math::Functions::Current<T>;
    using Base = Tarn::Math::Functions::ABC<4, 3, T>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name, Docstrings::CurrentClass().c_str());
    // Eight values of T; the Python base is the four-input, three-output function object, which
    // matches the evaluation methods added below.
    cls.def(py::init<T, T, T, T, T, T, T, T>(), Docstrings::CurrentInit().c_str());
    DefineFunctionEval_<4, 3, T>::define(cls);
}

template struct DefineFunctionStep_<1, 1, double>;
template struct DefineFunctionCurrent_<double>;

} // namespace Tarn::PythonInterface::Math::Functions
