/*
 * Typed tests over every input and output count in AllPairs check the buffers that the function
 * base class keeps for its value and first and second derivatives. The checks cover their zero
 * start and their shapes, and that eval, dEval and dEval2 return references to those same buffers,
 * overwritten by the next call. Fixed two-input cases show that the forms taking separate numbers
 * agree with the vector forms, and that a copy gets its own second-derivative storage.
 */
#include "Probe.hpp"

#include <gtest/gtest.h>

using namespace FunctionsTest;

namespace {

template <typename P>
class FunctionBase : public ::testing::Test
{
};
TYPED_TEST_SUITE(FunctionBase, AllPairs);

// Every output is the sum of the inputs plus a step spread from 0 to 1 across the outputs. For
// example, three outputs at inputs summing to 2 give (2, 2.5, 3), so the value changes with the
// input.
template <std::size_t NIn, std::size_t NOut>
typename Probe<NIn, NOut>::OutputType Linear(const typename Probe<NIn, NOut>::InputType& x)
{
    const Eigen::VectorXd v = AsVector(x);
    return MakeOutput<NOut>(Eigen::VectorXd::Constant(NOut, v.sum()) + Eigen::VectorXd::LinSpaced(NOut, 0.0, 1.0));
}

} // namespace

TYPED_TEST(FunctionBase, BuffersStartAtZero)
{
    constexpr std::size_t NIn = TypeParam::NIn;
    constexpr std::size_t NOut = TypeParam::NOut;
    const Probe<NIn, NOut> f(Linear<NIn, NOut>);
    EXPECT_TRUE(Flat(f.input()).isZero(0.0));
    EXPECT_TRUE(Flat(f.value()).isZero(0.0));
    EXPECT_TRUE(Flat(f.dValue()).isZero(0.0));
    EXPECT_EQ(Flat(f.dValue()).size(), NIn * NOut);
    // With several inputs and several outputs, the second derivative is a rank-3 tensor of NOut ×
    // NIn × NIn. Otherwise it is a flat buffer of NOut entries when there is one input, or NIn²
    // entries when there is one output: for example 3 entries for (1, 3) and 9 for (3, 1).
    if constexpr (NIn > 1 && NOut > 1)
    {
        EXPECT_EQ(f.d2Value().dimension(0), long(NOut));
        EXPECT_EQ(f.d2Value().dimension(1), long(NIn));
        EXPECT_EQ(f.d2Value().dimension(2), long(NIn));
    }
    else
    {
        EXPECT_TRUE(Flat(f.d2Value()).isZero(0.0));
        EXPECT_EQ(Flat(f.d2Value()).size(), NIn == 1 ? NOut : NIn * NIn);
    }
}

TYPED_TEST(FunctionBase, ResultReferencesAreTheBuffers)
{
    constexpr std::size_t NIn = TypeParam::NIn;
    constexpr std::size_t NOut = TypeParam::NOut;
    const Probe<NIn, NOut> f(Linear<NIn, NOut>);
    const Eigen::VectorXd a = Eigen::VectorXd::Constant(NIn, 1.0);
    const Eigen::VectorXd b = Eigen::VectorXd::Constant(NIn, 2.0);
    // The returned reference is the value buffer itself. Evaluating at b rewrites it, so the
    // result at a survives only in the copy taken on the next line.
    const auto& ref = f.eval(MakeInput<NIn>(a));
    const Eigen::VectorXd atA = Flat(ref);
    f.eval(MakeInput<NIn>(b));
    EXPECT_EQ(&ref, &f.value());
    EXPECT_NE(Flat(ref), atA);
    EXPECT_EQ(&f.dEval(MakeInput<NIn>(a)), &f.dValue());
    EXPECT_EQ(&f.dEval2(MakeInput<NIn>(a)), &f.d2Value());
}

TEST(FunctionBase, NScalarFormsMatchTheVectorForms)
{
    using V2 = Eigen::Vector2d;
    // f = x0² x1: at (1, 2) it is 2, and at (3, 4) it is 9 × 4 = 36, the value checked through the
    // base reference.
    Probe<2, 1> f([](const V2& x) { return x(0) * x(0) * x(1); });
    const V2 x(1.0, 2.0);
    const double value = f.eval(x);
    const V2 gradient = f.dEval(x);
    const Eigen::Matrix2d hessian = f.dEval2(x);
    EXPECT_EQ(f.eval(1.0, 2.0), value);
    // The separate-number forms write their arguments into the input buffer, so it equals x after
    // each of them.
    EXPECT_EQ(f.input(), x);
    EXPECT_EQ(f.dEval(1.0, 2.0), gradient);
    EXPECT_EQ(f.dEval2(1.0, 2.0), hessian);
    EXPECT_EQ(f.input(), x);
    // The N-scalar form dispatches to the most derived eval, through a base reference too.
    const Base<2, 1>& base = f;
    EXPECT_EQ(base.eval(3.0, 4.0), 36.0);
}

TEST(FunctionBase, CopyOwnsItsTensor)
{
    using V2 = Eigen::Vector2d;
    Probe<2, 2> f([](const V2& x) { return V2(x(0) * x(0), x(0) * x(1)); });
    const V2 x(1.0, 2.0);
    const Eigen::VectorXd original = Flat(f.dEval2(x));
    Probe<2, 2> copy(f);
    EXPECT_EQ(Flat(copy.d2Value()), original);
    copy.dEval2(V2(0.0, 0.0)); // same tensor, other function values: it changes only the copy
    Probe<2, 2> g([](const V2& x) { return V2(x(1) * x(1) * x(1), x(0)); });
    g.dEval2(V2(3.0, 3.0));
    copy = g;
    EXPECT_EQ(Flat(copy.d2Value()), Flat(g.d2Value()));
    EXPECT_EQ(Flat(f.d2Value()), original);
    // Both the copy construction and the assignment copy the tensor: the copy's storage differs
    // from f's, and f keeps its original second derivatives.
    EXPECT_NE(copy.d2Value().data(), f.d2Value().data());
}
