/*
 * Tests table interpolation in F::Discrete and the node search functions GetLower and
 * GetLowerAndUpper. V and M turn brace lists into Eigen vectors and matrices. Interp is a separate
 * clamped linear interpolation that serves as the reference for a random one-input table. The
 * Discrete tests cover several outputs each with its own axis and data, bilinear two-input tables,
 * clamping and NaN at the axis ends, default derivatives against a Probe, and the exact messages
 * the constructor throws for tables smaller than their axes.
 */
#include "Probe.hpp"

#include "math/functions/Discrete.hpp"
#include "math/functions/NodeSearch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace FunctionsTest;
namespace F = Tarn::Math::Functions;
namespace I = Tarn::Math::Interpolators;

namespace {

using D11 = F::Discrete<1, 1, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
using D12 = F::Discrete<1, 2, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
using D16 = F::Discrete<1, 6, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
using D21 = F::Discrete<2, 1, 0, double, Eigen::VectorXd, Eigen::MatrixXd>;
using D22 = F::Discrete<2, 2, 0, double, Eigen::VectorXd, Eigen::MatrixXd>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

Eigen::VectorXd V(std::vector<double> v)
{
    // The Map views the buffer of v and is copied into the returned VectorXd while v is still
    // alive.
    return Eigen::Map<Eigen::VectorXd>(v.data(), Eigen::Index(v.size()));
}

Eigen::MatrixXd M(std::initializer_list<std::vector<double>> rows)
{
    // The column count comes from the first row, so the list must not be empty and every row must
    // have that length.
    Eigen::MatrixXd m(Eigen::Index(rows.size()), Eigen::Index(rows.begin()->size()));
    Eigen::Index i = 0;
    for (const auto& r : rows)
    {
        for (std::size_t j = 0; j < r.size(); ++j)
            m(i, Eigen::Index(j)) = r[j];
        ++i;
    }
    return m;
}

// Linear interpolation clamped at the ends (numpy.interp) on a strictly ascending axis,
// written independently of the bisection.
double Interp(const std::vector<double>& a, const std::vector<double>& f, double x)
{
    // Inputs at or beyond an end node return that end's value; the random test never passes NaN.
    if (x <= a.front())
        return f.front();
    if (x >= a.back())
        return f.back();
    // upper_bound finds the first node above x, so with front < x < back, k lies in 1..size-1; for
    // example, axis {0,1,2} and x = 1.5 give k = 2 and t = 0.5.
    const std::size_t k = std::size_t(std::upper_bound(a.begin(), a.end(), x) - a.begin());
    const double t = (x - a[k - 1]) / (a[k] - a[k - 1]);
    return f[k - 1] * (1.0 - t) + f[k] * t;
}

struct InterpCase
{
    std::vector<double> axis;
    std::vector<double> data;
    double x;
    double expected;
};

class OneInputInterpolation : public ::testing::TestWithParam<InterpCase>
{
};

} // namespace

TEST_P(OneInputInterpolation, AtNodesBetweenAndOutside)
{
    const InterpCase& c = GetParam();
    const D11 f(V(c.axis), V(c.data));
    EXPECT_NEAR(f.eval(c.x), c.expected, 1e-12) << "x = " << c.x;
}

// For the repeated node {0,1,1,2}, exactly 1 returns the lower value 10, while just above 1 the
// interval 1..2 with values 20..30 applies, so 1 + 2e-8 gives 20 + 10 * 2e-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneInputInterpolation,
    ::testing::Values(
        // three nodes: between, at, below and above the axis, NaN
        InterpCase{{0, 1, 2}, {0, 10, 40}, 0.5, 5}, InterpCase{{0, 1, 2}, {0, 10, 40}, 1.5, 25},
        InterpCase{{0, 1, 2}, {0, 10, 40}, 1, 10}, InterpCase{{0, 1, 2}, {0, 10, 40}, 2, 40},
        InterpCase{{0, 1, 2}, {0, 10, 40}, 0, 0}, InterpCase{{0, 1, 2}, {0, 10, 40}, -1, 0},
        InterpCase{{0, 1, 2}, {0, 10, 40}, 3, 40}, InterpCase{{0, 1, 2}, {0, 10, 40}, NaN, 0},
        InterpCase{{0, 1, 2}, {0, 10, 40}, -Inf, 0}, InterpCase{{0, 1, 2}, {0, 10, 40}, Inf, 40},
        // a repeated node makes a step
        InterpCase{{0, 1, 1, 2}, {0, 10, 20, 30}, 0.5, 5}, InterpCase{{0, 1, 1, 2}, {0, 10, 20, 30}, 1, 10},
        InterpCase{{0, 1, 1, 2}, {0, 10, 20, 30}, 1.5, 25},
        InterpCase{{0, 1, 1, 2}, {0, 10, 20, 30}, 1 + 2e-8, 20 + 20 * 1e-8},
        // two nodes
        InterpCase{{0, 1}, {3, 5}, 0.5, 4}, InterpCase{{0, 1}, {3, 5}, -0.5, 3}, InterpCase{{0, 1}, {3, 5}, 1.5, 5},
        // nodes within 1e-8 at the end of the axis: the lower node's value
        InterpCase{{0, 1, 1 + 1e-9}, {0, 10, 20}, 1, 10},
        // data longer than the axis is accepted and the extra values never read
        InterpCase{{0, 1}, {3, 5, 1e300}, 2, 5}));

TEST(Discrete, OneInputAgainstAnIndependentInterpolation)
{
    // The fixed seed keeps the table and the points the same on every run, and gaps of at least
    // 0.1 keep the axis strictly ascending, as Interp needs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> gap(0.1, 2.0);
    std::uniform_real_distribution<double> val(-5.0, 5.0);
    std::vector<double> a{-3.0};
    std::vector<double> f{val(rng)};
    for (int k = 0; k < 40; ++k)
    {
        a.push_back(a.back() + gap(rng));
        f.push_back(val(rng));
    }
    const D11 d(V(a), V(f));
    // Points reach 2 beyond each end, so the clamping is compared as well.
    std::uniform_real_distribution<double> xs(a.front() - 2.0, a.back() + 2.0);
    for (int k = 0; k < 500; ++k)
    {
        const double x = xs(rng);
        EXPECT_NEAR(d.eval(x), Interp(a, f, x), 1e-12) << "x = " << x;
    }
    for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_NEAR(d.eval(a[k]), f[k], 1e-12) << "node " << k;
}

TEST(Discrete, EachOutputUsesItsOwnTable)
{
    // The first list holds the axes and the second the data. At 5, output 0 is clamped to 1 and
    // output 1 lies halfway from 0 to 10. At 15, output 1 lies halfway from 10 down to 0, so both
    // calls give (1, 5).
    const D12 f({V({0, 1}), V({0, 10, 20})}, {V({0, 1}), V({0, 10, 0})});
    EXPECT_EQ(f.eval(5.0), Eigen::Vector2d(1.0, 5.0));
    EXPECT_EQ(f.eval(15.0), Eigen::Vector2d(1.0, 5.0));

    std::array<Eigen::VectorXd, 6> axes;
    std::array<Eigen::VectorXd, 6> data;
    for (int i = 0; i < 6; ++i)
    {
        // The axis of output i ends at 1 + i with value i, so at 0.5 output i is 0.5 * i / (1 +
        // i), for example 0.25 for i = 1.
        axes[i] = V({0.0, 1.0 + i});
        data[i] = V({0.0, double(i)});
    }
    const D16 g(axes, data);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(g.eval(0.5)(i), 0.5 * i / (1.0 + i), 1e-15);
}

TEST(Discrete, TwoInputsBilinear)
{
    const D21 f(V({0, 1}), V({0, 10}), M({{0, 1}, {2, 3}}));
    // Both inputs sit mid-interval, so the result is the mean of 0, 1, 2 and 3.
    EXPECT_EQ(f.eval(Eigen::Vector2d(0.5, 5)), 1.5);
    EXPECT_EQ(f.eval(Eigen::Vector2d(1, 0)), 2.0); // the first input indexes rows
    EXPECT_EQ(f.eval(Eigen::Vector2d(0, 10)), 1.0);
    // Beyond both ends the inputs clamp to the corner values.
    EXPECT_EQ(f.eval(Eigen::Vector2d(2, 20)), 3.0);
    EXPECT_EQ(f.eval(Eigen::Vector2d(-1, -5)), 0.0);
    EXPECT_EQ(f.eval(Eigen::Vector2d(NaN, 10)), 1.0); // NaN: the first row
    EXPECT_EQ(f.eval(Eigen::Vector2d(1, NaN)), 2.0);  // NaN: the first column
    EXPECT_EQ(f.eval(0.5, 5.0), 1.5);

    // Bilinear interpolation reproduces a x1 + b x2 + c x1 x2 + d exactly (to rounding).
    const Eigen::VectorXd a1 = V({-1, 0, 0.5, 2, 3});
    const Eigen::VectorXd a2 = V({0, 1, 4});
    auto g = [](double x, double y) { return 2 * x - 3 * y + 0.5 * x * y + 1; };
    Eigen::MatrixXd data(a1.size(), a2.size());
    for (Eigen::Index i = 0; i < a1.size(); ++i)
        for (Eigen::Index j = 0; j < a2.size(); ++j)
            data(i, j) = g(a1(i), a2(j));
    const D21 h(a1, a2, data);
    for (double x : {-1.0, -0.3, 0.7, 2.9})
        for (double y : {0.0, 0.2, 3.5})
            EXPECT_NEAR(h.eval(Eigen::Vector2d(x, y)), g(x, y), 1e-12) << x << ", " << y;

    // A degenerate interval at the end of an axis puts the weight on the upper node.
    const D21 end(V({0, 1, 1 + 1e-9}), V({0, 1}), M({{0, 0}, {10, 10}, {20, 20}}));
    EXPECT_EQ(end.eval(Eigen::Vector2d(1, 0.5)), 20.0);
}

TEST(Discrete, TwoInputsTwoOutputs)
{
    const D22 f({V({0, 1}), V({0, 2})}, {V({0, 10}), V({0, 1})}, {M({{0, 1}, {2, 3}}), M({{0, 0}, {4, 4}})});
    // Output 1 uses axis {0,2}, where 0.5 gives weight 0.25; the input 5 is clamped to the end of
    // {0,1}, so the result is 0.25 * 4 = 1.
    const Eigen::Vector2d y = f.eval(Eigen::Vector2d(0.5, 5));
    EXPECT_EQ(y(0), 1.5);
    EXPECT_EQ(y(1), 1.0);
    EXPECT_EQ(f.dEval(Eigen::Vector2d(0.5, 0.5)).rows(), 2);
}

TEST(Discrete, DerivativesAreTheDefaults)
{
    const D11 f(V({0, 1, 2}), V({0, 10, 40}));
    // The pieces have slopes 10 and 30, and within a linear piece the second derivative is near
    // zero; the tolerances allow for the default computation.
    EXPECT_NEAR(f.dEval(0.5), 10.0, 1e-7);
    EXPECT_NEAR(f.dEval(1.5), 30.0, 1e-7);
    EXPECT_NEAR(f.dEval2(0.5), 0.0, 1e-4);
    // The result is discarded, so the compared call below runs after an earlier dEval has already
    // filled the buffer.
    f.dEval(0.25);
    // The defaults evaluate last at x + h, and that is what the value buffer keeps.
    const Probe<1, 1> same([&](double x) { return f.eval(x); });
    EXPECT_EQ(f.dEval(0.25), same.dEval(0.25));
}

TEST(Discrete, RefusesTablesThatWouldBeReadOutOfBounds)
{
    // The test fails if build returns normally; otherwise the thrown invalid_argument must match
    // the message exactly, and any other exception type leaves the lambda.
    auto expectMessage = [](auto build, const std::string& message) {
        try
        {
            build();
            ADD_FAILURE() << "accepted: " << message;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_EQ(e.what(), message);
        }
    };
    // Each axis needs at least two nodes, and each data table needs at least as many entries per
    // dimension as its axis has nodes; messages for multi-output tables name the output index.
    expectMessage([] { D11(V({0}), V({1})); }, "Discrete: the axis has 1 node(s), at least 2 are needed");
    expectMessage([] { D11(Eigen::VectorXd(), Eigen::VectorXd()); },
                  "Discrete: the axis has 0 node(s), at least 2 are needed");
    expectMessage([] { D11(V({0, 1, 2}), V({1, 2})); },
                  "Discrete: the data has 2 values, fewer than the 3 nodes of its axis");
    expectMessage([] { D12({V({0, 1}), V({0, 1})}, {V({0, 1}), V({0})}); },
                  "Discrete: the data of output 1 has 1 values, fewer than the 2 nodes of its axis");
    expectMessage([] { D21(V({0, 1}), V({5}), M({{0}, {1}})); },
                  "Discrete: the second axis has 1 node(s), at least 2 are needed");
    expectMessage([] { D21(V({0, 1, 2}), V({0, 1}), M({{0, 1}, {2, 3}})); },
                  "Discrete: the data has 2 rows, fewer than the 3 nodes of the first axis");
    expectMessage([] { D21(V({0, 1}), V({0, 1, 2}), M({{0, 1}, {2, 3}})); },
                  "Discrete: the data has 2 columns, fewer than the 3 nodes of the second axis");
    expectMessage([] { D22({V({0, 1}), V({0, 1})}, {V({0, 1}), V({0, 1})}, {M({{0, 1}, {2, 3}}), M({{0, 1}})}); },
                  "Discrete: the data of output 1 has 1 rows, fewer than the 2 nodes of the first axis");
    // A larger matrix than the axes need is accepted.
    const D21 big(V({0, 1}), V({0, 1}), M({{0, 1, 9}, {2, 3, 9}, {9, 9, 9}}));
    // The extra 9s lie beyond the nodes and are never read, so (1, 1) gives data(1, 1) = 3.
    EXPECT_EQ(big.eval(Eigen::Vector2d(1, 1)), 3.0);
}

// ---------------------------------------------------------------------------------------
// Node search

TEST(NodeSearch, LowerNode)
{
    const Eigen::VectorXd a = V({0, 1, 2, 3, 4});
    // The arguments are axis, value, tolerance and whether to throw when out of range. With
    // throwing off, values below the axis or NaN give 0, values above it give the last index, and
    // values inside give the node at or below them, never the last node.
    EXPECT_EQ(I::GetLower(a, 0.0, 1e-8, false), 0);
    EXPECT_EQ(I::GetLower(a, 4.0, 1e-8, false), 3); // the last node is never a hit
    EXPECT_EQ(I::GetLower(a, 2.5, 1e-8, false), 2);
    EXPECT_EQ(I::GetLower(a, 2.0 - 1e-9, 1e-8, false), 2); // a hit just below an inner node
    EXPECT_EQ(I::GetLower(a, -1.0, 1e-8, false), 0);
    EXPECT_EQ(I::GetLower(a, 9.0, 1e-8, false), 4);
    EXPECT_EQ(I::GetLower(a, NaN, 1e-8, false), 0);
    // On two nodes, 1.0 is in range and gives 0, while 2.0 lies beyond it and gives the last index
    // 1.
    EXPECT_EQ(I::GetLower(V({0, 1}), 1.0, 1e-8, false), 0);
    EXPECT_EQ(I::GetLower(V({0, 1}), 2.0, 1e-8, false), 1);
    EXPECT_THROW(I::GetLower(V({0}), 0.0, 1e-8, false), std::invalid_argument);

    using Pair = std::array<Eigen::Index, 2>;
    const Eigen::VectorXd rep = V({0, 1, 1 + 1e-9, 2});
    // Node 2 lies within 1e-8 of node 1, so the upper index skips to node 3.
    EXPECT_EQ(I::Details::GetLowerAndUpper(rep, 1.0, Eigen::Index(1), 1e-8, false), (Pair{1, 3}));
    // Below or above the axis, or for NaN, both indices equal the lower index passed in.
    EXPECT_EQ(I::Details::GetLowerAndUpper(rep, -1.0, Eigen::Index(0), 1e-8, false), (Pair{0, 0}));
    EXPECT_EQ(I::Details::GetLowerAndUpper(rep, NaN, Eigen::Index(2), 1e-8, false), (Pair{2, 2}));
    EXPECT_EQ(I::Details::GetLowerAndUpper(rep, 5.0, Eigen::Index(3), 1e-8, false), (Pair{3, 3}));
    // With no node after the near-duplicate, the upper index stays on it.
    EXPECT_EQ(I::Details::GetLowerAndUpper(V({0, 1, 1 + 1e-9}), 1.0, Eigen::Index(1), 1e-8, false), (Pair{1, 2}));
}

TEST(NodeSearch, OutOfBoundsMessages)
{
    const Eigen::VectorXd a = V({0, 1, 2});
    // Returns the message of an OutOfBoundsException, read through its TarnException base, or "no
    // exception" if the call returns.
    auto message = [](auto call) -> std::string {
        try
        {
            call();
        }
        catch (const I::Details::OutOfBoundsException& e)
        {
            const Tarn::Tools::Exceptions::TarnException& base = e;
            return base.what();
        }
        return "no exception";
    };
    // With throwing on, the message gives the value and the end node it passes, with six decimals.
    EXPECT_EQ(message([&] { I::GetLower(a, -1.0, 1e-8, true); }), "value not in axis range: -1.000000 < 0.000000");
    EXPECT_EQ(message([&] { I::GetLower(a, 3.0, 1e-8, true); }), "value not in axis range: 3.000000 > 2.000000");
    EXPECT_EQ(message([&] { I::GetLower(V({0, 1}), 1.5, 1e-8, true); }),
              "value not in axis range: 1.500000 > 1.000000");
    EXPECT_EQ(I::GetLower(a, 2.0, 1e-8, true), 1);
    EXPECT_EQ(message([&] { I::Details::GetLowerAndUpper(a, 2.5, Eigen::Index(2), 1e-8, true); }),
              "value not in axis range: 2.500000 > 2.000000");
    // 2 + 1e-9 lies above the last node but within the 1e-8 tolerance, so nothing is thrown and
    // the upper index is 2.
    EXPECT_EQ(I::Details::GetLowerAndUpper(a, 2.0 + 1e-9, Eigen::Index(1), 1e-8, true)[1], 2);
}
