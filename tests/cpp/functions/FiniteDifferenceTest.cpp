/*
 * Tests the finite-difference coefficient tables Coefs<type, order, accuracy>, where type 0, 1 and
 * 2 are central, forward and backward stencils, and the default dEval and dEval2 derivatives that
 * Probe objects take from them. The tables are checked for their offsets, their exact weights on
 * polynomials, two known tables and the forward-backward mirror. The derivatives are checked on
 * closed forms for value, Jacobian and tensor layout, the exact order of arithmetic, the points
 * evaluated, the buffers left behind and behaviour when evaluation throws. A typed suite over
 * AllPairs compares every input and output size with the analytic derivatives of Smooth.
 */
#include "Probe.hpp"

#include "math/functions/FiniteDifference.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

namespace FD = Tarn::Math::FiniteDifference;
using namespace FunctionsTest;

// ---------------------------------------------------------------------------------------
// Coefficient tables

namespace {

struct TableCase
{
    int type;
    int order;
    int accuracy;
    // Points to the static map of one table: offset to weight.
    const std::map<int, double>* coefs;
};

std::ostream& operator<<(std::ostream& os, const TableCase& c)
{
    return os << "Coefs<" << c.type << ", " << c.order << ", " << c.accuracy << ">";
}

#define TABLE(t, o, a) TableCase{t, o, a, &FD::Details::Coefs<t, o, a>::coefs}
#define ONE_TO_SIX(t, o) TABLE(t, o, 1), TABLE(t, o, 2), TABLE(t, o, 3), TABLE(t, o, 4), TABLE(t, o, 5), TABLE(t, o, 6)
// Central tables use even accuracies 2 to 8; one-sided tables use accuracies 1 to 6.
const TableCase allTables[] = {
    TABLE(0, 1, 2), TABLE(0, 1, 4), TABLE(0, 1, 6), TABLE(0, 1, 8),
    TABLE(0, 2, 2), TABLE(0, 2, 4), TABLE(0, 2, 6), TABLE(0, 2, 8),
    ONE_TO_SIX(1, 1), ONE_TO_SIX(1, 2), ONE_TO_SIX(2, 1), ONE_TO_SIX(2, 2)};
#undef ONE_TO_SIX
#undef TABLE

class CoefficientTable : public ::testing::TestWithParam<TableCase>
{
};

} // namespace

TEST_P(CoefficientTable, OffsetsMatchTheStencil)
{
    const TableCase& c = GetParam();
    int first = 0;
    int last = 0;
    switch (c.type)
    {
    // A central stencil of accuracy a spans -a/2 to a/2; accuracy 4 gives -2 to 2.
    case 0: first = -c.accuracy / 2; last = c.accuracy / 2; break;
    // A forward stencil spans 0 to a + order - 1; order 2, accuracy 3 gives 0 to 4, five offsets.
    case 1: first = 0; last = c.accuracy + c.order - 1; break;
    case 2: first = -(c.accuracy + c.order - 1); last = 0; break;
    }
    std::map<int, double>::size_type expected = 0;
    for (int k = first; k <= last; ++k)
    {
        if (c.type == 0 && c.order == 1 && k == 0)
        {
            continue; // the central first difference does not weigh the centre
        }
        EXPECT_EQ(c.coefs->count(k), 1u) << "offset " << k;
        ++expected;
    }
    // Together with the per-offset checks, no offset outside the stencil may appear.
    EXPECT_EQ(c.coefs->size(), expected);
}

// A stencil of n offsets must differentiate every polynomial of degree below n exactly: with
// unit step at 0, sum_k w_k k^d is order! for d = order and 0 for every other d < n.
TEST_P(CoefficientTable, DifferentiatesPolynomialsExactly)
{
    const TableCase& c = GetParam();
    const int n = static_cast<int>(c.coefs->size());
    for (int d = 0; d < n; ++d)
    {
        long double sum = 0.0L;
        long double scale = 0.0L;
        for (const auto& [k, w] : *c.coefs)
        {
            const long double term = static_cast<long double>(w) * std::pow(static_cast<long double>(k), d);
            sum += term;
            scale += std::fabs(term);
        }
        // order! is 1 or 2 for the orders in the tables.
        const double expected = d == c.order ? (c.order == 1 ? 1.0 : 2.0) : 0.0;
        // Each weight is off its exact fraction by at most half an ulp.
        const double tolerance = static_cast<double>(scale) * std::numeric_limits<double>::epsilon();
        EXPECT_NEAR(static_cast<double>(sum), expected, tolerance) << "degree " << d;
    }
}

std::string TableName(const ::testing::TestParamInfo<TableCase>& info)
{
    // Indexed by the type number.
    static const char* names[] = {"Central", "Forward", "Backward"};
    const TableCase& c = info.param;
    return std::string(names[c.type]) + "Order" + std::to_string(c.order) + "Accuracy" +
           std::to_string(c.accuracy);
}

INSTANTIATE_TEST_SUITE_P(AllTables, CoefficientTable, ::testing::ValuesIn(allTables), TableName);

TEST(CoefficientTables, ReadTablesHoldTheirExactWeights)
{
    const std::map<int, double> first{{-1, -0.5}, {1, 0.5}};
    const std::map<int, double> second{{-1, 1.0}, {0, -2.0}, {1, 1.0}};
    // The parentheses keep the commas of the template arguments from splitting the macro
    // arguments.
    EXPECT_EQ((FD::Details::Coefs<0, 1, 2>::coefs), first);
    EXPECT_EQ((FD::Details::Coefs<0, 2, 2>::coefs), second);
}

TEST(CoefficientTables, BackwardMirrorsForward)
{
    for (const TableCase& fwd : allTables)
    {
        if (fwd.type != 1)
        {
            continue;
        }
        for (const TableCase& bwd : allTables)
        {
            if (bwd.type != 2 || bwd.order != fwd.order || bwd.accuracy != fwd.accuracy)
            {
                continue;
            }
            ASSERT_EQ(bwd.coefs->size(), fwd.coefs->size());
            // A backward weight at -k equals the forward weight at k times (-1)^order: the forward
            // first difference -1 at 0 and 1 at 1 becomes 1 at 0 and -1 at -1.
            const double sign = fwd.order == 1 ? -1.0 : 1.0;
            for (const auto& [k, w] : *fwd.coefs)
            {
                EXPECT_EQ(bwd.coefs->at(-k), sign * w) << fwd << " offset " << k;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Default derivatives on closed forms

TEST(DefaultDerivatives, OneInputPolynomials)
{
    Probe<1, 1> square([](double x) { return x * x; });
    EXPECT_NEAR(square.dEval(3.0), 6.0, 1e-6);
    EXPECT_NEAR(square.dEval2(3.0), 2.0, 1e-6);
    Probe<1, 1> cube([](double x) { return x * x * x; });
    EXPECT_NEAR(cube.dEval(1.0), 3.0, 1e-6);
    EXPECT_NEAR(cube.dEval2(1.0), 6.0, 1e-6);
    Probe<1, 1> abs([](double x) { return std::fabs(x); });
    // The central difference of |x| at 0 is (h - h) / 2h, exactly 0.
    EXPECT_EQ(abs.dEval(0.0), 0.0);
}

TEST(DefaultDerivatives, TwoInputsProduct)
{
    using V2 = Eigen::Vector2d;
    Probe<2, 1> f([](const V2& x) { return x(0) * x(1); });
    const V2 x(2.0, 3.0);
    EXPECT_TRUE(f.dEval(x).isApprox(V2(3.0, 2.0), 1e-6));
    Eigen::Matrix2d h;
    h << 0.0, 1.0, 1.0, 0.0;
    EXPECT_LT((f.dEval2(x) - h).cwiseAbs().maxCoeff(), 1e-6);

    Probe<2, 1> g([](const V2& x) { return x(0) * x(0); });
    EXPECT_NEAR(g.dEval2(x)(0, 0), 2.0, 1e-6);
}

TEST(DefaultDerivatives, JacobianAndTensorLayout)
{
    using V2 = Eigen::Vector2d;
    Probe<2, 2> f([](const V2& x) { return V2(x(0) + x(1) * x(1), x(0) * x(1)); });
    const V2 x(2.0, 3.0);
    Eigen::Matrix2d jacobian;
    jacobian << 1.0, 2.0 * x(1), x(1), x(0); // row = output, column = input
    EXPECT_LT((f.dEval(x) - jacobian).cwiseAbs().maxCoeff(), 1e-6);

    const auto& t = f.dEval2(x);
    ASSERT_EQ(t.dimension(0), 2);
    ASSERT_EQ(t.dimension(1), 2);
    ASSERT_EQ(t.dimension(2), 2);
    for (long o = 0; o < 2; ++o)
        for (long j = 0; j < 2; ++j)
            for (long i = 0; i < 2; ++i)
            {
                double expected = 0.0;
                // Output 0 has d2/dx1dx1 = 2 and output 1 has mixed derivatives 1; every other
                // entry is 0.
                if (o == 0 && j == 1 && i == 1)
                    expected = 2.0;
                if (o == 1 && j != i)
                    expected = 1.0;
                EXPECT_NEAR(t(o, j, i), expected, 1e-6) << o << j << i;
            }
}

// The result is defined by its order of arithmetic, restores by subtraction included.
TEST(DefaultDerivatives, BitForBitOrderOfArithmetic)
{
    // Rebuilds the default first derivative step by step with h = 1e-6: move t by k*h, add w*f(t),
    // move back by subtracting, then divide by h; the same order of operations must give the same
    // bits.
    auto f1 = [](double x) { return std::exp(x) * std::sin(3.0 * x); };
    Probe<1, 1> p1(f1);
    const double x = 0.1;
    const double h = 1e-6;
    double t = x;
    double s = 0.0;
    t = -1.0 * h + t;
    s = -0.5 * f1(t) + s;
    t = t - -1.0 * h;
    t = 1.0 * h + t;
    s = 0.5 * f1(t) + s;
    EXPECT_EQ(p1.dEval(x), s / h);

    // The second derivative uses step 1e-4 and the weights 1, -2, 1, then divides by 1e-8.
    const double h2 = 1e-4;
    t = x;
    s = 0.0;
    for (auto [k, w] : {std::pair<double, double>{-1.0, 1.0}, {0.0, -2.0}, {1.0, 1.0}})
    {
        t = k * h2 + t;
        s = w * f1(t) + s;
        t = t - k * h2;
    }
    EXPECT_EQ(p1.dEval2(x), s / 1e-8);

    using V2 = Eigen::Vector2d;
    auto f2 = [](const V2& v) { return std::exp(v(0)) * std::sin(3.0 * v(1)); };
    Probe<2, 1> p2(f2);
    const V2 v(0.1, 0.7);
    V2 u = v;
    V2 g = V2::Zero();
    // Only component j moves; the others stay at v.
    for (int j = 0; j < 2; ++j)
    {
        for (auto [k, w] : {std::pair<double, double>{-1.0, -0.5}, {1.0, 0.5}})
        {
            u[j] = k * h + u[j];
            g(j) = w * f2(u) + g(j);
            u[j] = u[j] - k * h;
        }
        g(j) /= h;
    }
    EXPECT_EQ(p2.dEval(v)(0), g(0));
    EXPECT_EQ(p2.dEval(v)(1), g(1));
}

TEST(DefaultDerivatives, EvaluationCountsAndOrder)
{
    using V3 = Eigen::Vector3d;
    Probe<3, 1> f([](const V3& x) { return x.squaredNorm(); });
    const V3 x(1.0, 2.0, 3.0);
    f.dEval(x);
    // Two points per input, minus then plus, one component after another.
    ASSERT_EQ(f.points.size(), 6u);
    const double h = 1e-6;
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ(f.points[2 * j](j), x(j) - h);
        EXPECT_EQ(f.points[2 * j + 1](j), x(j) + h);
    }
    f.points.clear();
    f.dEval2(x);
    // 36 points are 4 per pair of inputs, 3*3 pairs; one input uses the three-point stencil
    // instead.
    EXPECT_EQ(f.points.size(), 36u);

    Probe<1, 1> g([](double x) { return x; });
    g.dEval(1.0);
    EXPECT_EQ(g.points.size(), 2u);
    g.points.clear();
    g.dEval2(1.0);
    EXPECT_EQ(g.points.size(), 3u);
}

TEST(DefaultDerivatives, ValueBufferHoldsTheLastPoint)
{
    Probe<1, 1> f([](double x) { return 2.0 * x; });
    f.dEval(1.0);
    // The value buffer keeps the last point evaluated, f(1 + h).
    EXPECT_EQ(f.value(), 2.0 * (1.0 + 1e-6));
}

TEST(DefaultDerivatives, ThrowingEvalKeepsThePreviousDerivative)
{
    int calls = 0;
    bool armed = false;
    Probe<2, 2> f([&](const Eigen::Vector2d& x) -> Eigen::Vector2d {
        ++calls;
        // Throws at the second point of the run, after the first point has already been evaluated.
        if (armed && calls == 2)
            throw std::runtime_error("second point");
        return Eigen::Vector2d(x(0) * x(1), x(0));
    });
    const Eigen::Matrix2d before = f.dEval(Eigen::Vector2d(1.0, 2.0));
    const Eigen::Tensor<double, 3, 0, long> before2 = f.dEval2(Eigen::Vector2d(1.0, 2.0));
    armed = true;
    calls = 0;
    EXPECT_THROW(f.dEval(Eigen::Vector2d(5.0, 6.0)), std::runtime_error);
    // The failed call leaves the previous Jacobian and tensor in place.
    EXPECT_EQ(f.dValue(), before);
    calls = 0;
    EXPECT_THROW(f.dEval2(Eigen::Vector2d(5.0, 6.0)), std::runtime_error);
    EXPECT_EQ(Flat(f.d2Value()), Flat(before2));
}

// ---------------------------------------------------------------------------------------
// Default derivatives against analytic ones, for every pair

namespace {

// f_o(x) = sin(a_o . x) + (b_o . x)^2 / 2, whose derivatives are known in closed form.
struct Smooth
{
    // Row o of a and b are the vectors a_o and b_o of output o.
    Eigen::MatrixXd a;
    Eigen::MatrixXd b;

    Smooth(int nIn, int nOut) : a(nOut, nIn), b(nOut, nIn)
    {
        for (int o = 0; o < nOut; ++o)
            for (int j = 0; j < nIn; ++j)
            {
                // Fixed, distinct, non-zero coefficients for each output and input.
                a(o, j) = 0.3 + 0.1 * (o + 1) * (j + 1);
                b(o, j) = 0.2 * (j - o) + 0.5;
            }
    }
    Eigen::VectorXd value(const Eigen::VectorXd& x) const
    {
        Eigen::VectorXd y(a.rows());
        for (int o = 0; o < a.rows(); ++o)
        {
            const double bx = b.row(o).dot(x);
            y(o) = std::sin(a.row(o).dot(x)) + 0.5 * bx * bx;
        }
        return y;
    }
    Eigen::MatrixXd jacobian(const Eigen::VectorXd& x) const
    {
        Eigen::MatrixXd j(a.rows(), a.cols());
        for (int o = 0; o < a.rows(); ++o)
            j.row(o) = std::cos(a.row(o).dot(x)) * a.row(o) + b.row(o).dot(x) * b.row(o);
        return j;
    }
    Eigen::MatrixXd hessian(const Eigen::VectorXd& x, int o) const
    {
        // Hessian of output o: -sin(a_o . x) a_o^T a_o + b_o^T b_o.
        return -std::sin(a.row(o).dot(x)) * a.row(o).transpose() * a.row(o) +
               b.row(o).transpose() * b.row(o);
    }
};

template <typename P>
class DefaultDerivativesAllPairs : public ::testing::Test
{
};

TYPED_TEST_SUITE(DefaultDerivativesAllPairs, AllPairs);

} // namespace

TYPED_TEST(DefaultDerivativesAllPairs, MatchClosedForms)
{
    constexpr std::size_t NIn = TypeParam::NIn;
    constexpr std::size_t NOut = TypeParam::NOut;
    using P = Probe<NIn, NOut>;
    const Smooth smooth{int(NIn), int(NOut)};
    P f([&](const typename P::InputType& x) {
        return MakeOutput<NOut>(smooth.value(AsVector(x)));
    });
    Eigen::VectorXd xv(NIn);
    // Inputs 0.1, 0.4, 0.7 and so on.
    for (int j = 0; j < int(NIn); ++j)
        xv(j) = 0.3 * (j + 1) - 0.2;
    const auto x = MakeInput<NIn>(xv);

    // Expected results flattened in the layout of the shape: the Jacobian (o, j) column-major,
    // the tensor (o, j, i) first index fastest; one input or one output drops that index.
    const Eigen::MatrixXd jac = smooth.jacobian(xv);
    // Reads the Jacobian in column-major order without copying.
    const Eigen::VectorXd d1 = Eigen::Map<const Eigen::VectorXd>(jac.data(), jac.size());
    Eigen::VectorXd d2(NOut * NIn * NIn);
    for (int o = 0; o < int(NOut); ++o)
    {
        const Eigen::MatrixXd h = smooth.hessian(xv, o);
        for (int j = 0; j < int(NIn); ++j)
            for (int i = 0; i < int(NIn); ++i)
                d2(o + int(NOut) * (j + int(NIn) * i)) = h(j, i);
    }

    EXPECT_LT((Flat(f.dEval(x)) - d1).cwiseAbs().maxCoeff(), 1e-7);
    EXPECT_EQ(f.points.size(), 2 * NIn);
    f.points.clear();
    const auto& second = f.dEval2(x);
    EXPECT_LT((Flat(second) - d2).cwiseAbs().maxCoeff(), 1e-5);
    // One input uses three points; otherwise four per pair of inputs.
    EXPECT_EQ(f.points.size(), NIn == 1 ? 3u : 4 * NIn * NIn);
    if constexpr (NIn > 1)
    {
        // The N-scalar forms give the same results and leave the numbers in the input buffer.
        const Eigen::VectorXd viaVector = Flat(f.dEval2(x));
        // ApplyComponents passes the NIn entries of xv as separate scalar arguments.
        const Eigen::VectorXd viaNumbers = ApplyComponents(
            [&](const auto&... a) { return Flat(f.dEval2(a...)); }, xv, std::make_index_sequence<NIn>());
        EXPECT_EQ(viaVector, viaNumbers);
        EXPECT_EQ(Flat(f.input()), xv);
    }
}
