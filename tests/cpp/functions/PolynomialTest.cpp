/*
 * Checks the polynomial function object against power sums computed independently with std::pow.
 * It covers values and first and second derivatives for one or several outputs, trimming of tiny
 * trailing coefficients, results at high degree, the result buffers each method returns by
 * reference, and refusal of empty coefficient vectors. Coefficients run from the lowest degree up,
 * so {1, 2, 3} is 1 + 2x + 3x².
 */
#include "Probe.hpp"

#include "math/functions/Polynomial.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace FunctionsTest;
namespace F = Tarn::Math::Functions;

namespace {

// The returned VectorXd is constructed from the Map, so it owns a copy made while c is still
// alive.
Eigen::VectorXd Coefs(std::vector<double> c)
{
    return Eigen::Map<Eigen::VectorXd>(c.data(), Eigen::Index(c.size()));
}

// Closed forms of p, p' and p'' by the power sums, for comparison with Horner.
struct Expected
{
    double p = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
};

// Sums c[k]·x^k for every k, k·c[k]·x^(k-1) from k = 1 and k(k-1)·c[k]·x^(k-2) from k = 2. For {1,
// 2, 3} at x = 2 this gives 17, 14 and 6.
Expected PowerSums(const std::vector<double>& c, double x)
{
    Expected e;
    for (std::size_t k = 0; k < c.size(); ++k)
    {
        const double kd = double(k);
        e.p += c[k] * std::pow(x, kd);
        if (k >= 1)
            e.d1 += kd * c[k] * std::pow(x, kd - 1.0);
        if (k >= 2)
            e.d2 += kd * (kd - 1.0) * c[k] * std::pow(x, kd - 2.0);
    }
    return e;
}

struct PolynomialCase
{
    std::vector<double> coefs;
    double x;
};

class PolynomialValues : public ::testing::TestWithParam<PolynomialCase>
{
};

} // namespace

TEST_P(PolynomialValues, MatchTheClosedForms)
{
    const PolynomialCase& c = GetParam();
    const F::Polynomial<1, double> p(Coefs(c.coefs));
    const Expected e = PowerSums(c.coefs, c.x);
    // The tolerance grows with the size of the results. The added 1 keeps it above zero when every
    // result is zero, as in the all-zero case.
    const double scale = 1e-13 * (1.0 + std::abs(e.p) + std::abs(e.d1) + std::abs(e.d2));
    EXPECT_NEAR(p.eval(c.x), e.p, scale);
    EXPECT_NEAR(p.dEval(c.x), e.d1, scale);
    EXPECT_NEAR(p.dEval2(c.x), e.d2, scale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolynomialValues,
    ::testing::Values(PolynomialCase{{1, 2, 3}, 2.0}, PolynomialCase{{5}, -3.0}, PolynomialCase{{1, 2, 0, 0}, 7.0},
                      PolynomialCase{{0, 0, 0}, 1.5}, PolynomialCase{{1, 0, 3}, -0.5},
                      PolynomialCase{{0.5, -1.25, 2.0, 0.75, -0.1}, 1.3},
                      PolynomialCase{{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}, -0.9}));

TEST(Polynomial, PartExamples)
{
    const F::Polynomial<1, double> p(Coefs({1, 2, 3}));
    EXPECT_EQ(p.eval(2.0), 17.0);
    EXPECT_EQ(p.dEval(2.0), 14.0);
    EXPECT_EQ(p.dEval2(2.0), 6.0);

    const F::Polynomial<1, double> constant(Coefs({5}));
    for (double x : {-1e9, 0.0, 3.0})
    {
        EXPECT_EQ(constant.eval(x), 5.0);
        EXPECT_EQ(constant.dEval(x), 0.0);
        EXPECT_EQ(constant.dEval2(x), 0.0);
    }
}

// Trailing coefficients of magnitude up to 1e-12 go, but the first of their run stays: the
// derivatives show what was kept.
TEST(Polynomial, TrimmingKeepsTheFirstTinyCoefficient)
{
    // 1e-13 starts the trailing run of tiny coefficients and stays, so p'' is 2·1e-13 at every x.
    const F::Polynomial<1, double> notCut(Coefs({1, 2, 1e-13}));
    EXPECT_EQ(notCut.dEval2(0.0), 2e-13);
    EXPECT_EQ(notCut.dEval2(100.0), 2e-13);

    const F::Polynomial<1, double> cut(Coefs({1, 1e-12, 0}));
    EXPECT_EQ(cut.dEval(5.0), 1e-12);
    EXPECT_EQ(cut.dEval2(5.0), 0.0);

    // If 1e-14 were kept, p''(3) would gain 6·1e-14·3 = 1.8e-13. Getting exactly 2e-13 shows that
    // only the first tiny coefficient survives.
    const F::Polynomial<1, double> run(Coefs({1, 2, 1e-13, 1e-14}));
    EXPECT_EQ(run.dEval2(3.0), 2e-13);

    // A NaN coefficient is not dropped as tiny: it reaches the value.
    const F::Polynomial<1, double> nan(Coefs({1, std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_TRUE(std::isnan(nan.eval(1.0)));
}

TEST(Polynomial, SeveralOutputs)
{
    // One coefficient vector per output, and they may differ in length: here 1 + x and 3x².
    const F::Polynomial<2, double> p({Coefs({1, 1}), Coefs({0, 0, 3})});
    for (double x : {-2.0, 0.5, 3.0})
    {
        EXPECT_EQ(p.eval(x), Eigen::Vector2d(1 + x, 3 * x * x));
        EXPECT_EQ(p.dEval(x), Eigen::Vector2d(1, 6 * x));
        EXPECT_EQ(p.dEval2(x), Eigen::Vector2d(0, 6));
    }

    std::array<Eigen::VectorXd, 6> c6;
    std::vector<std::vector<double>> raw{{1}, {0, 1}, {2, 0, -1}, {0, 0, 0, 1}, {1, 1, 1, 1, 1}, {-3, 0.5}};
    for (int i = 0; i < 6; ++i)
        c6[i] = Coefs(raw[i]);
    const F::Polynomial<6, double> p6(c6);
    const double x = 1.7;
    for (int i = 0; i < 6; ++i)
    {
        const Expected e = PowerSums(raw[i], x);
        EXPECT_NEAR(p6.eval(x)(i), e.p, 1e-13);
        EXPECT_NEAR(p6.dEval(x)(i), e.d1, 1e-13);
        EXPECT_NEAR(p6.dEval2(x)(i), e.d2, 1e-13);
    }
    // x, x² and x³ have second derivatives 0, 2 and 6x, which is 12 at x = 2.
    const F::Polynomial<3, double> p3({Coefs({0, 1}), Coefs({0, 0, 1}), Coefs({0, 0, 0, 1})});
    EXPECT_EQ(p3.dEval2(2.0), Eigen::Vector3d(0, 2, 12));
}

// Up to degree 20 the factorials are exact in 64 bits; above, the derivative factors k and
// k(k - 1) are formed in double so that they cannot overflow.
TEST(Polynomial, HighDegreeDerivatives)
{
    // For x^20, p'(1) = 20 and p''(1) = 20·19 = 380.
    std::vector<double> x20(21, 0.0);
    x20[20] = 1.0;
    const F::Polynomial<1, double> p20(Coefs(x20));
    EXPECT_EQ(p20.dEval(1.0), 20.0);
    EXPECT_EQ(p20.dEval2(1.0), 380.0);

    // At x = 2 powers of two keep every result exact: 2^25, 25·2^24 and 25·24·2^23 = 600·2^23.
    std::vector<double> x25(26, 0.0);
    x25[25] = 1.0;
    const F::Polynomial<1, double> p25(Coefs(x25));
    EXPECT_EQ(p25.eval(2.0), std::ldexp(1.0, 25));
    EXPECT_EQ(p25.dEval(1.0), 25.0);
    EXPECT_EQ(p25.dEval2(1.0), 600.0);
    EXPECT_EQ(p25.dEval(2.0), 25.0 * std::ldexp(1.0, 24));
    EXPECT_EQ(p25.dEval2(2.0), 600.0 * std::ldexp(1.0, 23));

    // All 31 coefficients 1/(k+1) are nonzero, so the degree-30 derivatives sum every term. The
    // tolerance is relative to their size.
    std::vector<double> full(31);
    for (std::size_t k = 0; k < full.size(); ++k)
        full[k] = 1.0 / double(k + 1);
    const F::Polynomial<1, double> p30(Coefs(full));
    const Expected e = PowerSums(full, 0.9);
    EXPECT_NEAR(p30.dEval(0.9), e.d1, 1e-12 * std::abs(e.d1));
    EXPECT_NEAR(p30.dEval2(0.9), e.d2, 1e-12 * std::abs(e.d2));
}

TEST(Polynomial, ResultBuffersAreDistinctAndStable)
{
    const F::Polynomial<1, double> p(Coefs({1, 2, 3}));
    // dEval2 first: it builds only its own cache.
    EXPECT_EQ(p.dEval2(1.0), 6.0);
    // Each method returns a reference to a buffer of its own. Later dEval and dEval2 calls leave
    // value at 17, and a repeated dEval call gives back the same address.
    const double& value = p.eval(2.0);
    const double& slope = p.dEval(2.0);
    for (double x : {-1.0, 0.0, 5.0})
    {
        p.dEval(x);
        p.dEval2(x);
    }
    EXPECT_EQ(value, 17.0);
    const double& slopeAgain = p.dEval(2.0);
    p.eval(10.0);
    p.dEval2(10.0);
    EXPECT_EQ(&slopeAgain, &slope);
    EXPECT_EQ(slope, 14.0);
    EXPECT_NE(&value, &slope);
}

TEST(Polynomial, CopiesAreIndependent)
{
    F::Polynomial<1, double> p(Coefs({0, 0, 1}));
    // p's derivative buffer is filled before the copy is made. The check below then shows that the
    // copy writes a buffer of its own rather than p's.
    p.dEval(1.0);
    const F::Polynomial<1, double> copy(p);
    // x² has slope 6 at 3, and evaluating p at 7 afterwards must not turn it into 14.
    const double& mine = copy.dEval(3.0);
    p.dEval(7.0);
    EXPECT_EQ(mine, 6.0);
}

TEST(Polynomial, RefusesEmptyCoefficients)
{
    try
    {
        F::Polynomial<1, double> p{Eigen::VectorXd()};
        FAIL() << "an empty coefficient vector was accepted";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Polynomial: the coefficient vector is empty");
    }
    try
    {
        // The message names the empty output by its zero-based position, here the middle one.
        F::Polynomial<3, double> p({Coefs({1}), Eigen::VectorXd(), Coefs({2})});
        FAIL() << "an empty coefficient vector was accepted";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Polynomial: the coefficient vector of output 1 is empty");
    }
}
