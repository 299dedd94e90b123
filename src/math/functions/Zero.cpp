#include "math/functions/Zero.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

template <std::size_t NIn, std::size_t NOut, typename Scalar>
Zero<NIn, NOut, Scalar>::Zero()
    : Uniform<NIn, NOut, Scalar>(Details::ZeroOf<typename Uniform<NIn, NOut, Scalar>::OutputType>())
{
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
Zero<NIn, NOut, Scalar>::~Zero() = default;

#define TARN_ZERO_INSTANCE(NIn, NOut) template class Zero<NIn, NOut, double>;
TARN_FUNCTION_PAIRS_IN1(TARN_ZERO_INSTANCE)
TARN_UNIFORM_PAIRS_IN2(TARN_ZERO_INSTANCE)
TARN_FUNCTION_PAIRS_IN3(TARN_ZERO_INSTANCE)
TARN_FUNCTION_PAIRS_IN4(TARN_ZERO_INSTANCE)
TARN_FUNCTION_PAIRS_IN5(TARN_ZERO_INSTANCE)
#undef TARN_ZERO_INSTANCE

} // namespace Functions
} // namespace Math
} // namespace Tarn
