/*
 * Tests the constant function and the all-zero function for many input and output sizes. The value
 * is the constant whatever the input, and both derivatives are zero and sized for the pair.
 * Nothing rewrites the returned buffers, so earlier references keep their contents.
 */
#include "Probe.hpp"

#include "math/functions/Uniform.hpp"
#include "math/functions/Zero.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace FunctionsTest;
namespace F = Tarn::Math::Functions;

namespace {

template <typename P>
class UniformAllPairs : public ::testing::Test
{
};

using UniformPairs = ::testing::Types<Pair<1, 1>, Pair<1, 2>, Pair<1, 3>, Pair<1, 6>, Pair<2, 1>, Pair<2, 2>,
                                      Pair<2, 6>, Pair<3, 1>, Pair<3, 2>, Pair<3, 3>, Pair<4, 1>, Pair<4, 2>,
                                      Pair<4, 3>, Pair<4, 4>, Pair<5, 1>, Pair<5, 5>>;
TYPED_TEST_SUITE(UniformAllPairs, UniformPairs);

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

TYPED_TEST(UniformAllPairs, ConstantValueAndZeroDerivatives)
{
    constexpr std::size_t NIn = TypeParam::NIn;
    constexpr std::size_t NOut = TypeParam::NOut;
    // Distinct values from 1.5 to -2.5, one per output, so a swapped or repeated component would
    // show.
    const Eigen::VectorXd values = Eigen::VectorXd::LinSpaced(NOut, 1.5, -2.5);
    const F::Uniform<NIn, NOut, double> f(MakeOutput<NOut>(values));
    const F::Zero<NIn, NOut, double> zero;

    const auto x = MakeInput<NIn>(Eigen::VectorXd::Constant(NIn, 0.25));
    const auto& value = f.eval(x);
    const auto& d1 = f.dEval(x);
    const auto& d2 = f.dEval2(x);
    EXPECT_EQ(Flat(value), values);
    EXPECT_TRUE(Flat(d1).isZero(0.0));
    // The first derivative has NIn·NOut entries.
    EXPECT_EQ(Flat(d1).size(), NIn * NOut);
    // The tensor shapes must have been filled: the base leaves the tensor unset.
    EXPECT_TRUE(Flat(d2).isZero(0.0));
    // The second derivative has NOut entries for one input and NOut·NIn·NIn otherwise, for example
    // 2·3·3 = 18 for three inputs and two outputs.
    EXPECT_EQ(Flat(d2).size(), NIn == 1 ? NOut : NOut * NIn * NIn);

    EXPECT_TRUE(Flat(zero.eval(x)).isZero(0.0));
    EXPECT_EQ(Flat(zero.eval(x)).size(), NOut);
    EXPECT_TRUE(Flat(zero.dEval(x)).isZero(0.0));
    EXPECT_TRUE(Flat(zero.dEval2(x)).isZero(0.0));

    // Nothing writes the buffers: the references keep their contents whatever is asked next.
    const auto other = MakeInput<NIn>(Eigen::VectorXd::Constant(NIn, NaN));
    f.eval(other);
    f.dEval(other);
    f.dEval2(other);
    if constexpr (NIn > 1)
    {
        ApplyComponents([&](const auto&... a) { return f.eval(a...); }, Eigen::VectorXd::Constant(NIn, -7.0),
                        std::make_index_sequence<NIn>());
    }
    EXPECT_EQ(&f.eval(x), &value);
    EXPECT_EQ(Flat(value), values);
    EXPECT_TRUE(Flat(d1).isZero(0.0));
    EXPECT_TRUE(Flat(d2).isZero(0.0));
}

TEST(Uniform, IgnoresItsInput)
{
    const F::Uniform<1, 1, double> f(2.5);
    // Huge, infinite and NaN inputs still give the constant and zero derivatives.
    for (double x : {0.0, -1e300, Inf, -Inf, NaN})
    {
        EXPECT_EQ(f.eval(x), 2.5);
        EXPECT_EQ(f.dEval(x), 0.0);
        EXPECT_EQ(f.dEval2(x), 0.0);
    }
    // A NaN constant stays NaN but does not reach the derivatives.
    const F::Uniform<1, 1, double> nan(NaN);
    EXPECT_TRUE(std::isnan(nan.eval(0.0)));
    EXPECT_EQ(nan.dEval(0.0), 0.0);
    EXPECT_EQ(nan.dEval2(0.0), 0.0);
}

TEST(Uniform, SeparateNumbersEqualTheVectorForm)
{
    // The constructor taking one number per output builds the same constant as the vector form.
    EXPECT_EQ((F::Uniform<1, 3, double>(1.0, 2.0, 3.0).eval(0.0)),
              (F::Uniform<1, 3, double>(Eigen::Vector3d(1.0, 2.0, 3.0)).eval(0.0)));
    EXPECT_EQ((F::Uniform<1, 3, double>(1.0, 2.0, 3.0).eval(0.0)), Eigen::Vector3d(1.0, 2.0, 3.0));
    Eigen::Matrix<double, 5, 1> five;
    five << 1, 2, 3, 4, 5;
    EXPECT_EQ((F::Uniform<5, 5, double>(1.0, 2.0, 3.0, 4.0, 5.0).eval(five)), five);
    Eigen::Matrix<double, 6, 1> six;
    six << 6, 5, 4, 3, 2, 1;
    EXPECT_EQ((F::Uniform<2, 6, double>(6.0, 5.0, 4.0, 3.0, 2.0, 1.0).eval(Eigen::Vector2d::Zero())), six);
}

TEST(Uniform, UsableThroughTheBase)
{
    // Through a pointer to the base, the zero function answers the separate-number form of dEval2
    // with a tensor whose first dimension is 5.
    const std::shared_ptr<Base<5, 5>> f = std::make_shared<F::Zero<5, 5, double>>();
    Eigen::Matrix<double, 5, 1> x = Eigen::Matrix<double, 5, 1>::Ones();
    EXPECT_TRUE(f->eval(x).isZero(0.0));
    EXPECT_TRUE(f->dEval(x).isZero(0.0));
    const auto& t = f->dEval2(1.0, 2.0, 3.0, 4.0, 5.0);
    EXPECT_EQ(t.dimension(0), 5);
    EXPECT_TRUE(Flat(t).isZero(0.0));
}
