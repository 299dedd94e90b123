/*
 * Instantiates UserDefined for double with three to five inputs, the rest of the pairs declared
 * extern in UserDefined.hpp.
 */
#include "math/functions/details/UserDefinedImpl.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

// Each pair gets both forms, vector input and separate arguments, as the header declares both.
#define TARN_USERDEFINED_INSTANCE(NIn, NOut)                                                        \
    template class UserDefined<NIn, NOut, double, true>;                                            \
    template class UserDefined<NIn, NOut, double, false>;
TARN_FUNCTION_PAIRS_IN3(TARN_USERDEFINED_INSTANCE)
TARN_FUNCTION_PAIRS_IN4(TARN_USERDEFINED_INSTANCE)
TARN_FUNCTION_PAIRS_IN5(TARN_USERDEFINED_INSTANCE)
#undef TARN_USERDEFINED_INSTANCE

} // namespace Functions
} // namespace Math
} // namespace Tarn
