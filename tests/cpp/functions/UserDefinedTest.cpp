/*
 * Checks the UserDefined function wrapper. A callable gets either one double per input or the
 * whole input vector, and eval runs it. dEval and dEval2 give its first and second derivatives
 * from central differences with a step of 1e-6. The tests count calls to the callable to fix the
 * cost of each stencil, compare results with a Probe built from the same formula, and check that
 * nothing is cached between calls. Empty and throwing callables must fail at every evaluation
 * without overwriting an earlier result.
 */
#include "Probe.hpp"

#include "math/functions/UserDefined.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace FunctionsTest;
namespace F = Tarn::Math::Functions;

namespace {

using V2 = Eigen::Vector2d;
using V3 = Eigen::Vector3d;
using V6 = Eigen::Matrix<double, 6, 1>;

} // namespace

TEST(UserDefined, SeparateArgumentsInIndexOrder)
{
    // a - b * c at (1, 2, 3) is 1 - 6 = -5, and the same value must come back whether eval gets
    // one vector or three separate arguments.
    const F::UserDefined<3, 1, double, false> f([](const double& a, const double& b, const double& c) {
        return a - b * c;
    });
    EXPECT_EQ(f.eval(V3(1.0, 2.0, 3.0)), -5.0);
    EXPECT_EQ(f.eval(1.0, 2.0, 3.0), -5.0);

    Eigen::Matrix<double, 5, 1> x;
    x << 1, 2, 3, 4, 5;
    // The callable writes its inputs in reverse, so matching x.reverse() shows that the five
    // arguments are passed in index order and that the output is read back in the same order.
    const F::UserDefined<5, 5, double, false> g(
        [](const double& a, const double& b, const double& c, const double& d, const double& e) {
            Eigen::Matrix<double, 5, 1> y;
            y << e, d, c, b, a;
            return y;
        });
    EXPECT_EQ(g.eval(x), x.reverse().eval());
}

// Each derivative costs the number of calls of its stencil and equals the base's default.
TEST(UserDefined, FiniteDifferenceDerivativesCountTheirCalls)
{
    int calls = 0;
    // calls counts every invocation of the lambda, so the cost of each stencil can be read after
    // it is reset to zero.
    const F::UserDefined<1, 1, double, true> cube([&](const double& x) {
        ++calls;
        return x * x * x;
    });
    const Probe<1, 1> reference([](double x) { return x * x * x; });
    EXPECT_EQ(cube.eval(1.0), 1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cube.dEval(1.0), reference.dEval(1.0));
    EXPECT_NEAR(cube.dEval(1.0), 3.0, 1e-6);
    calls = 0;
    cube.dEval(1.0);
    // With one input, dEval samples x - h and x + h, which is two calls.
    EXPECT_EQ(calls, 2);
    calls = 0;
    const double second = cube.dEval2(1.0);
    // dEval2 in one input takes three calls, the centre point included; the exact value for x^3 at
    // 1 is 6.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(second, reference.dEval2(1.0));
    EXPECT_NEAR(second, 6.0, 1e-6);

    calls = 0;
    std::vector<V3> points;
    const F::UserDefined<3, 1, double, false> f([&](const double& a, const double& b, const double& c) {
        ++calls;
        points.emplace_back(a, b, c);
        return a * b + c;
    });
    const V3 x(1.0, 2.0, 3.0);
    // The gradient of a * b + c at (1, 2, 3) is (b, a, 1) = (2, 1, 1), and it is built from two
    // calls per input.
    const V3 gradient = f.dEval(x);
    EXPECT_EQ(calls, 6);
    EXPECT_NEAR(gradient(0), 2.0, 1e-8);
    EXPECT_NEAR(gradient(1), 1.0, 1e-8);
    EXPECT_NEAR(gradient(2), 1.0, 1e-8);
    // The recorded points show the order: input 0 at minus then plus the step, then input 1, each
    // shifted by exactly 1e-6.
    EXPECT_EQ(points[0](0), 1.0 - 1e-6);
    EXPECT_EQ(points[1](0), 1.0 + 1e-6);
    EXPECT_EQ(points[2](1), 2.0 - 1e-6);
    calls = 0;
    f.dEval2(x);
    // Three inputs cost 36 calls for the second derivatives, as many as 4 for each of the 9
    // entries of the 3 by 3 matrix.
    EXPECT_EQ(calls, 36);

    calls = 0;
    f.eval(x);
    f.eval(x);
    EXPECT_EQ(calls, 2); // nothing is cached
}

TEST(UserDefined, SecondDerivativeTensorByFiniteDifferences)
{
    const F::UserDefined<2, 6, double, true> f([](const V2& x) {
        V6 y;
        y << x(0) * x(0), x(0) * x(1), x(1) * x(1), x(0), 1.0, x(0) * x(0) * x(1);
        return y;
    });
    const V2 x(0.5, 2.0);
    // The tensor is indexed (output, input, input), so its shape is 6 by 2 by 2.
    const auto& t = f.dEval2(x);
    ASSERT_EQ(t.dimension(0), 6);
    ASSERT_EQ(t.dimension(1), 2);
    ASSERT_EQ(t.dimension(2), 2);
    EXPECT_NEAR(t(0, 0, 0), 2.0, 1e-6);
    EXPECT_NEAR(t(1, 0, 1), 1.0, 1e-6);
    EXPECT_NEAR(t(1, 1, 0), 1.0, 1e-6);
    EXPECT_NEAR(t(2, 1, 1), 2.0, 1e-6);
    EXPECT_NEAR(t(3, 0, 0), 0.0, 1e-6);
    // The last output, x0^2 x1, has d2/dx0^2 = 2 x1 = 4 and a mixed derivative of 2 x0 = 1 at
    // (0.5, 2).
    EXPECT_NEAR(t(5, 0, 0), 2.0 * x(1), 1e-6);
    EXPECT_NEAR(t(5, 0, 1), 2.0 * x(0), 1e-6);
}

// An empty callable is accepted, and refused at every evaluation.
TEST(UserDefined, EmptyCallableThrowsAtEachEvaluation)
{
    const F::UserDefined<1, 1, double, true> f{std::function<double(const double&)>()};
    EXPECT_THROW(f.eval(1.0), std::bad_function_call);
    EXPECT_THROW(f.dEval(1.0), std::bad_function_call);
    EXPECT_THROW(f.dEval2(1.0), std::bad_function_call);
    EXPECT_THROW(f.eval(1.0), std::bad_function_call);

    const F::UserDefined<2, 2, double, false> g{std::function<V2(const double&, const double&)>()};
    EXPECT_THROW(g.eval(V2(1.0, 2.0)), std::bad_function_call);
    // The separate-argument form also takes dEval with the inputs given one by one.
    EXPECT_THROW(g.dEval(1.0, 2.0), std::bad_function_call);
    EXPECT_THROW(g.dEval2(V2(1.0, 2.0)), std::bad_function_call);
}

TEST(UserDefined, ThrowingCallableLeavesThePreviousValue)
{
    bool fail = false;
    const F::UserDefined<2, 1, double, true> f([&](const V2& x) {
        if (fail)
            throw std::runtime_error("from the callable");
        return x.sum();
    });
    // eval returns a reference to the stored result, here 1 + 2 = 3, and the failing eval and
    // dEval below must not overwrite it.
    const double& value = f.eval(V2(1.0, 2.0));
    fail = true;
    EXPECT_THROW(f.eval(V2(5.0, 5.0)), std::runtime_error);
    EXPECT_THROW(f.dEval(V2(5.0, 5.0)), std::runtime_error);
    EXPECT_EQ(value, 3.0);
}
