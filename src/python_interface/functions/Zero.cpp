#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/Zero.hpp"

#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

// The Python base is that of the function-object base, not the uniform class the zero
// function derives from: the two classes stay unrelated in Python.
template <int N, int M, typename T>
void DefineFunctionZero_<N, M, T>::define(py::module_& module, char const* name)
{
    using Function = Tarn::Math::Functions::Zero<std::size_t(N), std::size_t(M), T>;
    using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name, Docstrings::ZeroClass().c_str());
    cls.def(py::init<>(), Docstrings::ZeroInit().c_str());
    DefineFunctionEval_<N, M, T>::define(cls);
}

#define TARN_INSTANTIATE(N, M) template struct DefineFunctionZero_<N, M, double>;
TARN_UNIFORM_PAIRS(TARN_INSTANTIATE)
#undef TARN_INSTANTIATE

} // namespace Tarn::PythonInterface::Math::Functions
