#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/ScaledAxis.hpp"

#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

// The wrapped function is any object of the pair's base class, shared with Python rather than
// copied. The core refuses an empty one (None) with std::invalid_argument, so ValueError.
template <std::size_t N, std::size_t M, typename T, std::size_t I>
void DefineScaledAxisFunction_<N, M, T, I>::define(py::module_& module, char const* name)
{
    using Function = Tarn::Math::Functions::ScaledAxis<N, M, T, I>;
    using Base = Tarn::Math::Functions::ABC<N, M, T>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name);
    cls.def(py::init<std::shared_ptr<Base>>());
    cls.def("setScaleFactor", ByReference(&Function::setScaleFactor));
    cls.def("getScaleFactor", ByReference(&Function::getScaleFactor));
    DefineFunctionEval_<int(N), int(M), T>::define(cls);
}

template struct DefineScaledAxisFunction_<1, 1, double, 0>;
template struct DefineScaledAxisFunction_<1, 2, double, 0>;
template struct DefineScaledAxisFunction_<1, 3, double, 0>;
template struct DefineScaledAxisFunction_<2, 1, double, 0>;
template struct DefineScaledAxisFunction_<3, 1, double, 0>;

} // namespace Tarn::PythonInterface::Math::Functions
