#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/UserDefined.hpp"

#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

// The callable receives the N inputs as N separate floats. These classes carry no class or
// constructor docstring.
template <int N, int M, typename T>
void DefineFunctionUserDefinedNArgs_<N, M, T>::define(py::module_& module, char const* name)
{
    using Function = Tarn::Math::Functions::UserDefined<std::size_t(N), std::size_t(M), T, false>;
    using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name);
    cls.def(py::init<typename Function::FunctionType>());
    DefineFunctionEval_<N, M, T>::define(cls);
}

#define TARN_INSTANTIATE(N, M) template struct DefineFunctionUserDefinedNArgs_<N, M, double>;
TARN_UNIFORM_PAIRS_IN2_TO_5(TARN_INSTANTIATE)
#undef TARN_INSTANTIATE

} // namespace Tarn::PythonInterface::Math::Functions
