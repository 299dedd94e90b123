#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/Polynomial.hpp"

#include <array>
#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

// Coefficients in ascending powers: one array, or a list of M arrays, one per output. The
// binding layer converts each into a new vector, so nothing refers to the caller's arrays.
template <int N, int M, typename T>
void DefineFunctionPolynomial_<N, M, T>::define(py::module_& module, char const* name)
{
    static_assert(N == 1, "polynomials have one input");
    using Function = Tarn::Math::Functions::Polynomial<std::size_t(M), T>;
    using Base = Tarn::Math::Functions::ABC<1, std::size_t(M), T>;
    using Coefficients = Eigen::Matrix<T, Eigen::Dynamic, 1>;
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name, Docstrings::PolynomialClass(M).c_str());
    if constexpr (M == 1)
    {
        cls.def(py::init<Coefficients const&>(), Docstrings::PolynomialInit(M).c_str());
    }
    else
    {
        cls.def(py::init<std::array<Coefficients, std::size_t(M)>>(), Docstrings::PolynomialInit(M).c_str());
    }
    DefineFunctionEval_<N, M, T>::define(cls);
}

template struct DefineFunctionPolynomial_<1, 1, double>;
template struct DefineFunctionPolynomial_<1, 2, double>;
template struct DefineFunctionPolynomial_<1, 3, double>;
template struct DefineFunctionPolynomial_<1, 6, double>;

} // namespace Tarn::PythonInterface::Math::Functions
