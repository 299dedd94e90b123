#include "math/functions/details/ABCImpl.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

#define TARN_ABC_INSTANCE(NIn, NOut) template class ABC<NIn, NOut, double>;
TARN_FUNCTION_PAIRS_IN3(TARN_ABC_INSTANCE)
#undef TARN_ABC_INSTANCE

} // namespace Functions
} // namespace Math
} // namespace Tarn
