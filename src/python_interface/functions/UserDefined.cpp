#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/UserDefined.hpp"

#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

// The callable receives the input as one value (a float, or an array of N floats). The
// binding layer's conversion of a Python callable takes the interpreter lock for every call,
// copy and release of it, and lets a Python error raised inside pass through unchanged.
template <int N, int M, typename T>
void DefineFunctionUserDefined_<N, M, T>::define(py::module_& module, char const* name)
{
    using Function = Tarn::Math::Functions::UserDefined<std::size_t(N), std::size_t(M), T, true>;
    using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name,
                                                             Docstrings::UserDefinedClass(N, M).c_str());
    cls.def(py::init<typename Function::FunctionType>(), Docstrings::UserDefinedInit(N, M).c_str());
    DefineFunctionEval_<N, M, T>::define(cls);
}

// (1, 2), (1, 3) and (1, 6) are registered by the module filler itself.
template struct DefineFunctionUserDefined_<1, 1, double>;
#define TARN_INSTANTIATE(N, M) template struct DefineFunctionUserDefined_<N, M, double>;
TARN_UNIFORM_PAIRS_IN2_TO_5(TARN_INSTANTIATE)
#undef TARN_INSTANTIATE

} // namespace Tarn::PythonInterface::Math::Functions
