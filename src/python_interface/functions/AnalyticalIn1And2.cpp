/*
 * Explicitly instantiates the analytical class registration, with double, for every input and
 * output pair the one- and two-input pair macros list.
 */
#include "python_interface/functions/AnalyticalBindings.hpp"

#include "math/functions/details/Pairs.hpp"

namespace Tarn::PythonInterface::Math::Functions {

#define TARN_INSTANTIATE(N, M) template struct DefineFunctionAnalytical_<N, M, double>;
TARN_FUNCTION_PAIRS_IN1(TARN_INSTANTIATE)
TARN_FUNCTION_PAIRS_IN2(TARN_INSTANTIATE)
#undef TARN_INSTANTIATE

} // namespace Tarn::PythonInterface::Math::Functions
