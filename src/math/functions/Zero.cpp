/*
 * Builds Zero as a Uniform whose outputs are all zero, and instantiates it for double over the
 * pairs that Zero.hpp declares extern.
 */
#include "math/functions/Zero.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

// Uniform keeps these values for the object's life, so every eval hands back zeros.
template <std::size_t NIn, std::size_t NOut, typename Scalar>
Zero<NIn, NOut, Scalar>::Zero()
    : Uniform<NIn, NOut, Scalar>(Details::ZeroOf<typename Uniform<NIn, NOut, Scalar>::OutputType>())
{
}

template <std::size_t NIn, std::size_t NOut, typename Scalar>
Zero<NIn, NOut, Scalar>::~Zero() = default;

#define TARN_ZERO_INSTANCE(NIn, NOut) template class Zero<NIn, NOut, double>;
TARN_UNIFORM_PAIRS(TARN_ZERO_INSTANCE)
#undef TARN_ZERO_INSTANCE

} // namespace Functions
} // namespace Math
} // namespace Tarn
