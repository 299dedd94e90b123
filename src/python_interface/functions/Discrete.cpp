#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/Discrete.hpp"

#include <array>
#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

// Tables interpolated linearly: an axis and its data per output for one input; two axes and
// a matrix (rows along the first axis) per output for two inputs. One output takes the arrays
// themselves, several take lists of M of them.
template <int N, int M, typename T>
void DefineFunctionDiscrete_<N, M, T>::define(py::module_& module, char const* name)
{
    using Axis = Eigen::Matrix<T, Eigen::Dynamic, 1>;
    using Data = std::conditional_t<N == 1, Axis, Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>>;
    using Function = Tarn::Math::Functions::Discrete<std::size_t(N), std::size_t(M), 0, T, Axis, Data>;
    using Base = Tarn::Math::Functions::ABC<std::size_t(N), std::size_t(M), T>;
    using Axes = std::conditional_t<M == 1, Axis const&, std::array<Axis, std::size_t(M)>>;
    using Datas = std::conditional_t<M == 1, Data const&, std::array<Data, std::size_t(M)>>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name,
                                                             Docstrings::DiscreteClass(N, M).c_str());
    if constexpr (N == 1)
    {
        cls.def(py::init<Axes, Datas>(), Docstrings::DiscreteInit(N, M).c_str());
    }
    else
    {
        cls.def(py::init<Axes, Axes, Datas>(), Docstrings::DiscreteInit(N, M).c_str());
    }
    DefineFunctionEval_<N, M, T>::define(cls);
}

template struct DefineFunctionDiscrete_<1, 1, double>;
template struct DefineFunctionDiscrete_<1, 2, double>;
template struct DefineFunctionDiscrete_<1, 3, double>;
template struct DefineFunctionDiscrete_<1, 6, double>;
template struct DefineFunctionDiscrete_<2, 1, double>;
template struct DefineFunctionDiscrete_<2, 2, double>;

} // namespace Tarn::PythonInterface::Math::Functions
