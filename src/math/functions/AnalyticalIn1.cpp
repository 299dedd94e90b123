/*
 * Compiles Analytical<NIn, NOut, double> for each pair listed by TARN_FUNCTION_PAIRS_IN1, backing
 * the header's extern declarations.
 */
#include "math/functions/details/AnalyticalImpl.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

#define TARN_ANALYTICAL_INSTANCE(NIn, NOut) template class Analytical<NIn, NOut, double>;
TARN_FUNCTION_PAIRS_IN1(TARN_ANALYTICAL_INSTANCE)
#undef TARN_ANALYTICAL_INSTANCE

} // namespace Functions
} // namespace Math
} // namespace Tarn
