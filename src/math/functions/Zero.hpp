#pragma once

#include "math/functions/Uniform.hpp"

namespace Tarn {
namespace Math {
namespace Functions {

// The uniform function whose values are all 0.
template <std::size_t NIn, std::size_t NOut, typename Scalar>
class Zero : public Uniform<NIn, NOut, Scalar>
{
public:
    Zero();
    ~Zero() override;
};

#define TARN_ZERO_EXTERN(NIn, NOut) extern template class Zero<NIn, NOut, double>;
TARN_UNIFORM_PAIRS(TARN_ZERO_EXTERN)
#undef TARN_ZERO_EXTERN

} // namespace Functions
} // namespace Math
} // namespace Tarn
