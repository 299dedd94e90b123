#pragma once

#include <string>

// The docstrings of the function classes. Most of them differ between classes only by the
// shape of the pair (one or several inputs, one or several outputs), and the texts write the
// letters N and M rather than the sizes, so each family is built by one function. The binding
// layer copies the texts when it registers them.
namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Functions {
namespace Docstrings {

// __call__, in both the array and the separate-numbers forms.
std::string Call();

// eval, dEval and dEval2 taking the input as one argument (a number, or an array of nIn).
std::string Eval(int nIn, int nOut);
std::string DEval(int nIn, int nOut);
std::string DEval2(int nIn, int nOut);

// The same methods taking the nIn (2 to 5) inputs as separate numbers.
std::string EvalScalars(int nIn, int nOut);
std::string DEvalScalars(int nIn, int nOut);
std::string DEval2Scalars(int nIn, int nOut);

// Analytical classes: the class, the constructor from formulas and names, the constructor
// with derivative objects, and addFunctor (the first overload, then the others).
std::string AnalyticalClass(int nIn, int nOut);
std::string AnalyticalInit(int nIn, int nOut);
std::string AnalyticalInitWithDerivatives(int nIn, int nOut);
std::string AddFunctor();
std::string AddFunctorOther();

// Uniform and zero classes.
std::string UniformClass(int nIn, int nOut);
std::string UniformInitScalar();
std::string UniformInitVector(int nIn);
std::string UniformInitScalars(int nOut);
std::string ZeroClass();
std::string ZeroInit();

// Callable-backed classes with the input as one argument (those that carry docstrings).
std::string UserDefinedClass(int nIn, int nOut);
std::string UserDefinedInit(int nIn, int nOut);

// Polynomial and tabulated classes.
std::string PolynomialClass(int nOut);
std::string PolynomialInit(int nOut);
std::string DiscreteClass(int nIn, int nOut);
std::string DiscreteInit(int nIn, int nOut);

// Step and current classes.
std::string StepClass();
std::string StepInit();
std::string CurrentClass();
std::string CurrentInit();

} // namespace Docstrings
} // namespace Functions
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
