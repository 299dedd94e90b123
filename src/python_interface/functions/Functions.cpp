/*
 * Registers the Python classes of the function objects on one module. For each input/output pair
 * it first registers an abstract base holding no methods, then the classes of each kind, each
 * deriving from the base of the same pair. Most kinds are registered through their Define…_
 * templates, and their class names are built by TARN_NAME. Polynomial, discrete, step, scaled-axis
 * and current classes are registered only for the pairs listed one by one. The 1-to-2, 1-to-3 and
 * 1-to-6 callable-backed classes are set up by a local helper instead.
 */
#include "python_interface/functions/EvalMethods.hpp"
#include "python_interface/functions/Registration.hpp"

#include "math/functions/UserDefined.hpp"
#include "math/functions/details/Pairs.hpp"
#include "python_interface/Submodules.hpp"

#include <memory>

namespace py = pybind11;

namespace Tarn::PythonInterface::Math::Functions {

namespace {

namespace TMF = Tarn::Math::Functions;

// Gives the pair's base a Python class with a shared_ptr holder. It has no constructor, so
// instantiating it from Python raises TypeError. It exists so derived classes can name it as their
// parent.
template <int N, int M>
void DefineBase_(py::module_& module, char const* name)
{
    using Base = TMF::ABC<std::size_t(N), std::size_t(M), double>;
    py::class_<Base, std::shared_ptr<Base>>(module, name);
}

// The callable-backed classes registered here, rather than by their kind's template, have
// neither a class nor a constructor docstring.
template <int N, int M>
void DefineUserDefinedWithoutDocstrings_(py::module_& module, char const* name)
{
    using Function = TMF::UserDefined<std::size_t(N), std::size_t(M), double, true>;
    using Base = TMF::ABC<std::size_t(N), std::size_t(M), double>;
    // Naming Base as parent lets an instance pass wherever the pair's base class is expected. Its
    // shared_ptr holder matches the base's.
    py::class_<Function, std::shared_ptr<Function>, Base> cls(module, name);
    // The callable is converted to FunctionType by the conversions that EvalMethods.hpp brings in.
    cls.def(py::init<typename Function::FunctionType>());
    // With N equal to 1, only the number-argument overloads are added. No separate-number forms
    // are registered.
    DefineFunctionEval_<N, M, double>::define(cls);
}

} // namespace

// The order matters: a class can only be registered once the class of its base is, and a
// signature names an argument by its Python class only when that class already exists.
void exportModule(py::module_& module)
{
// The adjacent string literals concatenate; for example, TARN_NAME(2, 3, Uniform) gives
// "R2ToR3Uniform".
#define TARN_NAME(N, M, KIND) "R" #N "ToR" #M #KIND

// The bases take a leading underscore and the ABC suffix, e.g. "_R1ToR1ABC".
#define TARN_BASE(N, M) DefineBase_<N, M>(module, "_R" #N "ToR" #M "ABC");
    TARN_FUNCTION_PAIRS(TARN_BASE)
#undef TARN_BASE

#define TARN_UNIFORM(N, M) DefineFunctionUniform_<N, M, double>::define(module, TARN_NAME(N, M, Uniform));
    TARN_UNIFORM_PAIRS(TARN_UNIFORM)
#undef TARN_UNIFORM

#define TARN_ZERO(N, M) DefineFunctionZero_<N, M, double>::define(module, TARN_NAME(N, M, Zero));
    TARN_UNIFORM_PAIRS(TARN_ZERO)
#undef TARN_ZERO

#define TARN_ANALYTICAL(N, M) DefineFunctionAnalytical_<N, M, double>::define(module, TARN_NAME(N, M, Analytical));
    TARN_FUNCTION_PAIRS(TARN_ANALYTICAL)
#undef TARN_ANALYTICAL

    DefineFunctionPolynomial_<1, 1, double>::define(module, "R1ToR1Polynomial");
    DefineFunctionPolynomial_<1, 2, double>::define(module, "R1ToR2Polynomial");
    DefineFunctionPolynomial_<1, 3, double>::define(module, "R1ToR3Polynomial");
    DefineFunctionPolynomial_<1, 6, double>::define(module, "R1ToR6Polynomial");

    DefineFunctionDiscrete_<1, 1, double>::define(module, "R1ToR1Discrete");
    DefineFunctionDiscrete_<1, 2, double>::define(module, "R1ToR2Discrete");
    DefineFunctionDiscrete_<1, 3, double>::define(module, "R1ToR3Discrete");
    DefineFunctionDiscrete_<1, 6, double>::define(module, "R1ToR6Discrete");
    DefineFunctionDiscrete_<2, 1, double>::define(module, "R2ToR1Discrete");
    DefineFunctionDiscrete_<2, 2, double>::define(module, "R2ToR2Discrete");

    DefineFunctionUserDefined_<1, 1, double>::define(module, "R1ToR1UserDefined");
    // Unlike R1ToR1UserDefined, these three classes get no class or constructor docstrings.
    DefineUserDefinedWithoutDocstrings_<1, 2>(module, "R1ToR2UserDefined");
    DefineUserDefinedWithoutDocstrings_<1, 3>(module, "R1ToR3UserDefined");
    DefineUserDefinedWithoutDocstrings_<1, 6>(module, "R1ToR6UserDefined");
#define TARN_USERDEFINED(N, M) DefineFunctionUserDefined_<N, M, double>::define(module, TARN_NAME(N, M, UserDefined));
    TARN_UNIFORM_PAIRS_IN2_TO_5(TARN_USERDEFINED)
#undef TARN_USERDEFINED

#define TARN_USERDEFINED_NARGS(N, M) \
    DefineFunctionUserDefinedNArgs_<N, M, double>::define(module, TARN_NAME(N, M, UserDefinedNArgs));
    TARN_UNIFORM_PAIRS_IN2_TO_5(TARN_USERDEFINED_NARGS)
#undef TARN_USERDEFINED_NARGS

    DefineFunctionStep_<1, 1, double>::define(module, "R1ToR1Step");

    DefineScaledAxisFunction_<1, 1, double, 0>::define(module, "R1ToR1ScaledAxis");
    DefineScaledAxisFunction_<1, 2, double, 0>::define(module, "R1ToR2ScaledAxis");
    DefineScaledAxisFunction_<1, 3, double, 0>::define(module, "R1ToR3ScaledAxis");
    DefineScaledAxisFunction_<2, 1, double, 0>::define(module, "R2ToR1ScaledAxis");
    DefineScaledAxisFunction_<3, 1, double, 0>::define(module, "R3ToR1ScaledAxis");

    DefineFunctionCurrent_<double>::define(module, "R4ToR3Current");
#undef TARN_NAME
}

} // namespace Tarn::PythonInterface::Math::Functions
