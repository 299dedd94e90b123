/*
 * Tests the wrapper that evaluates a shared function object at the input with its first component
 * multiplied by a factor. It hands back the wrapped object's own buffers, applies no extra factor
 * to derivatives, accepts any factor, multiplies factors when nested, keeps the wrapped object
 * alive and bounds the nesting depth it evaluates. A Probe is the wrapped function, so the tests
 * can read the points it was called at and the addresses of its buffers.
 */
#include "Probe.hpp"
#include "SmallStack.hpp"

#include "math/functions/ScaledAxis.hpp"
#include "tools/Exceptions.hpp"
#include "ExpectThrow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace FunctionsTest;
namespace F = Tarn::Math::Functions;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

template <typename P>
class ScaledAxisAllPairs : public ::testing::Test
{
};

using ScaledPairs = ::testing::Types<Pair<1, 1>, Pair<1, 2>, Pair<1, 3>, Pair<2, 1>, Pair<3, 1>>;
// A subset of the sizes: several inputs with one output, and one input with several outputs.
TYPED_TEST_SUITE(ScaledAxisAllPairs, ScaledPairs);

} // namespace

// Results come from the wrapped object's own buffers, evaluated at the scaled point, and the
// derivatives are the wrapped function's own (not multiplied by the factor).
TYPED_TEST(ScaledAxisAllPairs, EvaluatesTheWrappedFunctionAtTheScaledPoint)
{
    constexpr std::size_t NIn = TypeParam::NIn;
    constexpr std::size_t NOut = TypeParam::NOut;
    using P = Probe<NIn, NOut>;
    // Each output differs and depends nonlinearly on the first component, so missing or misplaced
    // scaling changes the results.
    auto wrapped = std::make_shared<P>([](const typename P::InputType& x) {
        const Eigen::VectorXd v = AsVector(x);
        Eigen::VectorXd y(static_cast<Eigen::Index>(NOut));
        for (int o = 0; o < int(NOut); ++o)
            y(o) = std::sin((o + 1) * v(0)) + v.sum() * v.sum();
        return MakeOutput<NOut>(y);
    });
    // With 0 as the last template argument, every test here sees only the first component scaled.
    // The factor starts at 1.
    F::ScaledAxis<NIn, NOut, double, 0> scaled(wrapped);
    EXPECT_EQ(scaled.getScaleFactor(), 1.0);

    Eigen::VectorXd xv = Eigen::VectorXd::LinSpaced(NIn, 0.5, 1.5);
    const auto x = MakeInput<NIn>(xv);
    // P(*wrapped) is a copy evaluated at the same point, so with factor 1 both must agree.
    EXPECT_EQ(Flat(scaled.eval(x)), Flat(P(*wrapped).eval(x))); // factor 1: the function itself

    scaled.setScaleFactor(2.0);
    Eigen::VectorXd sv = xv;
    sv(0) *= 2.0;
    const auto s = MakeInput<NIn>(sv);
    // A copy serves as the reference. Its evaluations write its own buffers, so value, which
    // refers to the wrapped object's buffer, is not overwritten before it is compared.
    P reference(*wrapped);

    const auto& value = scaled.eval(x);
    EXPECT_EQ(&value, &wrapped->value());
    // The wrapped function was called at the point with its first component doubled.
    EXPECT_EQ(AsVector(wrapped->points.back()), sv);
    EXPECT_EQ(Flat(value), Flat(reference.eval(s)));
    EXPECT_EQ(Flat(scaled.dEval(x)), Flat(reference.dEval(s)));
    EXPECT_EQ(&scaled.dEval(x), &wrapped->dValue());
    EXPECT_EQ(Flat(scaled.dEval2(x)), Flat(reference.dEval2(s)));
    EXPECT_EQ(&scaled.dEval2(x), &wrapped->d2Value());
    if constexpr (NIn > 1)
    {
        // The other components pass unchanged, through the N-scalar forms too.
        ApplyComponents([&](const auto&... a) { return scaled.eval(a...); }, xv, std::make_index_sequence<NIn>());
        EXPECT_EQ(AsVector(wrapped->points.back()), sv);
    }
}

TEST(ScaledAxis, OneInputClosedForms)
{
    // f = x^3 with the default derivatives; through the factor 2: f(2x), f'(2x), f''(2x).
    auto cube = std::make_shared<Probe<1, 1>>([](double x) { return x * x * x; });
    F::ScaledAxis<1, 1, double, 0> scaled(cube);
    scaled.setScaleFactor(2.0);
    // x³ at 2·1.5 = 3 gives value 27, slope 3·9 = 27 and curvature 6·3 = 18. The derivatives come
    // from the base's defaults, hence the looser tolerance.
    EXPECT_DOUBLE_EQ(scaled.eval(1.5), 27.0);
    EXPECT_NEAR(scaled.dEval(1.5), 27.0, 1e-6);
    EXPECT_NEAR(scaled.dEval2(1.5), 18.0, 1e-6);

    // A factor of 0 sends every input to 0. NaN and negative factors are stored as given, not
    // refused.
    scaled.setScaleFactor(0.0);
    EXPECT_EQ(scaled.eval(123.0), 0.0);
    EXPECT_EQ(cube->points.back(), 0.0);
    scaled.setScaleFactor(NaN);
    EXPECT_TRUE(std::isnan(scaled.getScaleFactor()));
    scaled.setScaleFactor(-4.0);
    EXPECT_EQ(scaled.getScaleFactor(), -4.0);
}

TEST(ScaledAxis, ScalesTheFirstComponentOnly)
{
    auto f2 = std::make_shared<Probe<2, 1>>([](const Eigen::Vector2d& x) { return x.sum(); });
    F::ScaledAxis<2, 1, double, 0> s2(f2);
    s2.setScaleFactor(3.0);
    s2.eval(Eigen::Vector2d(1.0, 1.0));
    EXPECT_EQ(f2->points.back(), Eigen::Vector2d(3.0, 1.0));

    auto f3 = std::make_shared<Probe<3, 1>>([](const Eigen::Vector3d& x) { return x.sum(); });
    F::ScaledAxis<3, 1, double, 0> s3(f3);
    s3.setScaleFactor(3.0);
    const Eigen::Vector3d x(1.0, 2.0, 4.0);
    // Only the first component is tripled: 3 + 2 + 4 = 9.
    EXPECT_EQ(s3.eval(x), 9.0);
    EXPECT_EQ(f3->points.back(), Eigen::Vector3d(3.0, 2.0, 4.0));
    EXPECT_EQ(x, Eigen::Vector3d(1.0, 2.0, 4.0)); // the caller's input is left alone
}

TEST(ScaledAxis, ResultIsTheWrappedObjectsBuffer)
{
    auto f = std::make_shared<Probe<1, 2>>([](double x) { return Eigen::Vector2d(x, -x); });
    F::ScaledAxis<1, 2, double, 0> scaled(f);
    const Eigen::Vector2d& r = scaled.eval(1.0);
    EXPECT_EQ(r, Eigen::Vector2d(1.0, -1.0));
    f->eval(5.0); // a direct evaluation of the wrapped object overwrites what r reads
    EXPECT_EQ(r, Eigen::Vector2d(5.0, -5.0));
}

TEST(ScaledAxis, NestedFactorsMultiply)
{
    auto inner = std::make_shared<Probe<1, 1>>([](double x) { return x; });
    auto middle = std::make_shared<F::ScaledAxis<1, 1, double, 0>>(inner);
    middle->setScaleFactor(5.0); // b
    F::ScaledAxis<1, 1, double, 0> outer(middle);
    outer.setScaleFactor(3.0); // a
    // The outer factor 3 turns 2 into 6, the middle factor 5 turns 6 into 30, and the identity
    // returns 30.
    EXPECT_EQ(outer.eval(2.0), 30.0);
    EXPECT_EQ(inner->points.back(), 30.0);
}

TEST(ScaledAxis, SharesOwnershipOfTheWrappedFunction)
{
    auto f = std::make_shared<Probe<1, 1>>([](double x) { return 2.0 * x; });
    std::weak_ptr<Probe<1, 1>> watch = f;
    // The wrapper holds a share of the function, so dropping the caller's pointer keeps the
    // function alive until the wrapper goes.
    auto scaled = std::make_unique<F::ScaledAxis<1, 1, double, 0>>(f);
    f.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(scaled->eval(4.0), 8.0);
    scaled.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ScaledAxis, RefusesAnEmptyFunction)
{
    EXPECT_THROW((F::ScaledAxis<1, 1, double, 0>(nullptr)), std::invalid_argument);
    // Both a null pointer and an empty pointer to the base are refused at construction.
    EXPECT_THROW((F::ScaledAxis<3, 1, double, 0>(std::shared_ptr<Base<3, 1>>())), std::invalid_argument);
}

// Each function of a chain holds the next: the chain is released and evaluated without one
// stack level per function, or refused past the nesting limit.
TEST(ScaledAxis, LongChainsStayWithinASmallStack)
{
    using S = F::ScaledAxis<1, 1, double, 0>;
    OnSmallStack([]() {
        std::shared_ptr<Base<1, 1>> f(std::make_shared<Probe<1, 1>>([](double x) { return x; }));
        const std::weak_ptr<Base<1, 1>> end(f);
        for (int k = 0; k < 64; ++k)
        {
            auto scaled = std::make_shared<S>(f);
            scaled->setScaleFactor(2.0);
            f = scaled;
        }
        // 64 wrappers, each doubling, give 2^64, which is still exact in double.
        EXPECT_EQ(f->eval(1.0), std::ldexp(1.0, 64));
        // A 65th wrapper passes the limit, and evaluation throws instead of descending further.
        f = std::make_shared<S>(f);
        TestSupport::ExpectThrowWithMessage<Tarn::Tools::Exceptions::TarnException>(
            [&] { f->eval(1.0); }, "Scaled-axis evaluation failed: function objects nested more than 64 deep");
        // 200,000 more wrappers are then released at once. The whole chain, down to the probe,
        // must be freed on the small stack.
        for (int k = 0; k < 200000; ++k)
        {
            f = std::make_shared<S>(f);
        }
        f.reset();
        EXPECT_TRUE(end.expired());
    });
}
