/*
 * Instantiates UserDefined for double with one or two inputs, matching the extern declarations in
 * UserDefined.hpp so that other units link to these definitions.
 */
#include "math/functions/details/UserDefinedImpl.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

#define TARN_USERDEFINED_INSTANCE(NIn, NOut) template class UserDefined<NIn, NOut, double, true>;
// Not used for one input: the class's static_assert forbids separate arguments there.
#define TARN_USERDEFINED_NARGS_INSTANCE(NIn, NOut) template class UserDefined<NIn, NOut, double, false>;
TARN_FUNCTION_PAIRS_IN1(TARN_USERDEFINED_INSTANCE)
TARN_UNIFORM_PAIRS_IN2(TARN_USERDEFINED_INSTANCE)
TARN_UNIFORM_PAIRS_IN2(TARN_USERDEFINED_NARGS_INSTANCE)
#undef TARN_USERDEFINED_NARGS_INSTANCE
#undef TARN_USERDEFINED_INSTANCE

} // namespace Functions
} // namespace Math
} // namespace Tarn
