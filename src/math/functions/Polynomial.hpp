#pragma once

#include "math/functions/ABC.hpp"

#include <array>
#include <vector>

namespace Tarn {
namespace Math {
namespace Functions {

// Polynomials in one input, one per output, from their coefficients in ascending powers.
// The derivatives are exact: the derivative polynomials are built at the first request and
// kept, and their value buffers are what dEval and dEval2 hand back.
template <std::size_t N, typename Scalar>
class Polynomial : public ABC<1, N, Scalar>
{
public:
    using Base = ABC<1, N, Scalar>;
    using typename Base::D2OutputType;
    using typename Base::DOutputType;
    using typename Base::InputType;
    using typename Base::OutputType;
    // One coefficient vector, or one per output.
    using CoefsType = std::conditional_t<N == 1, Eigen::Matrix<Scalar, Eigen::Dynamic, 1>,
                                         std::array<Eigen::Matrix<Scalar, Eigen::Dynamic, 1>, N>>;

    // Trailing coefficients of magnitude at most 1e-12 are dropped, all but the first of
    // them. Throws std::invalid_argument for an empty coefficient vector.
    explicit Polynomial(const CoefsType& coefs);
    ~Polynomial() override;

    const OutputType& eval(const InputType& x) const override;
    const DOutputType& dEval(const InputType& x) const override;
    const D2OutputType& dEval2(const InputType& x) const override;

private:
    using Coefficients_ = Eigen::Matrix<Scalar, Eigen::Dynamic, 1>;
    using Degrees_ = std::conditional_t<N == 1, std::size_t, std::array<std::size_t, N>>;

    CoefsType getDerCoefs_(const std::size_t& n) const;
    std::size_t factorial_(const std::size_t& n) const;

    CoefsType coefs_;
    Degrees_ degrees_;
    // At most one element each: the polynomial of first (second) derivatives, built by the
    // first dEval (dEval2) and never rebuilt, so the references it hands back stay valid.
    mutable std::vector<Polynomial> firstDerivative_;
    mutable std::vector<Polynomial> secondDerivative_;
};

extern template class Polynomial<1, double>;
extern template class Polynomial<2, double>;
extern template class Polynomial<3, double>;
extern template class Polynomial<6, double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
