/*
 * Runs SolveSystem, which solves A x = b into x with a chosen solver type and thread count and
 * reports success as a bool, under each of DENSE, SPARSE and SCALED_SPARSE. The parameterised
 * tests cover an identity, a badly scaled coupled system, a singular matrix and the thread count.
 * Two further tests compare the scaled and plain sparse results on a wide diagonal and pass a type
 * outside the three. SolveSystem writes Eigen's global thread count, so TearDown sets it back to 1
 * after every parameterised test.
 */
#include "math/integration/steppers/details/SolveSystem.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>

namespace {

using Tarn::Math::Integration::ODE::Steppers::DENSE;
using Tarn::Math::Integration::ODE::Steppers::SCALED_SPARSE;
using Tarn::Math::Integration::ODE::Steppers::SolverType;
using Tarn::Math::Integration::ODE::Steppers::SPARSE;
using Tarn::Math::Integration::ODE::Steppers::Details::SolveSystem;

class SolveSystemTest : public ::testing::TestWithParam<SolverType>
{
protected:
    void TearDown() override { Eigen::setNbThreads(1); }
};

TEST_P(SolveSystemTest, SolvesWellPosedSystems)
{
    Eigen::VectorXd const b(Eigen::Vector4d(1.0, -2.0, 3.0, 0.5));
    Eigen::VectorXd x(Eigen::VectorXd::Zero(4));
    ASSERT_TRUE(SolveSystem(Eigen::MatrixXd::Identity(4, 4), b, x, GetParam(), 1));
    EXPECT_LT((x - b).cwiseAbs().maxCoeff(), 1e-15);

    // Entries over many orders of magnitude, with a coupling the solvers must respect.
    Eigen::MatrixXd A(Eigen::Vector4d(1e-8, 1.0, 1e6, 1e12).asDiagonal());
    A(0, 3) = 2e-9;
    A(2, 1) = -0.5;
    ASSERT_TRUE(SolveSystem(A, b, x, GetParam(), 1));
    double const x3(0.5 / 1e12);
    double const x1(-2.0);
    // Back substitution by hand: x3 = 0.5/1e12, x1 = -2, then x2 = (3 − (−0.5)(−2))/1e6 = 2e-6 and
    // x0 = (1 − 2e-9·x3)/1e-8.
    Eigen::VectorXd const expected(Eigen::Vector4d((1.0 - 2e-9 * x3) / 1e-8, x1, (3.0 + 0.5 * x1) / 1e6, x3));
    // The error is taken relative to each entry, because the entries span about 20 orders of
    // magnitude and an absolute bound would hide errors in the small ones.
    EXPECT_LT(((x - expected).array() / expected.array()).abs().maxCoeff(), 1e-12);
}

TEST_P(SolveSystemTest, SingularMatrixNeverPassesForASolution)
{
    Eigen::MatrixXd A(Eigen::MatrixXd::Identity(3, 3));
    A(1, 1) = 0.0;
    Eigen::VectorXd const b(Eigen::Vector3d(1.0, 1.0, 1.0));
    Eigen::VectorXd x(Eigen::Vector3d(7.0, 8.0, 9.0));
    bool const solved(SolveSystem(A, b, x, GetParam(), 1));
    if (GetParam() == DENSE)
    {
        // Householder QR reports nothing: the zero pivot shows as a non-finite entry, which
        // the Newton iteration's convergence test refuses.
        EXPECT_TRUE(solved);
        EXPECT_FALSE(x.allFinite());
    }
    else
    {
        // The sparse solvers report the singular matrix and leave x at its earlier values.
        EXPECT_FALSE(solved);
        EXPECT_EQ(x, Eigen::Vector3d(7.0, 8.0, 9.0));
    }
}

TEST_P(SolveSystemTest, WritesTheThreadCountAndLeavesIt)
{
    Eigen::VectorXd x(2);
    ASSERT_TRUE(SolveSystem(Eigen::MatrixXd::Identity(2, 2), Eigen::Vector2d(1.0, 2.0), x, GetParam(), 3));
    // The count stays at 3 after the call; TearDown restores 1 so the next test starts alike.
    EXPECT_EQ(Eigen::nbThreads(), 3);
}

INSTANTIATE_TEST_SUITE_P(Solvers, SolveSystemTest, ::testing::Values(DENSE, SPARSE, SCALED_SPARSE));

TEST(SolveSystem, ScaledSparseEquilibratesAWideDiagonal)
{
    Eigen::MatrixXd const A(Eigen::Vector3d(1e-10, 1.0, 1e10).asDiagonal());
    Eigen::VectorXd const b(Eigen::Vector3d(1.0, 2.0, 3.0));
    Eigen::VectorXd scaled(3);
    Eigen::VectorXd plain(3);
    ASSERT_TRUE(SolveSystem(A, b, scaled, SCALED_SPARSE, 1));
    ASSERT_TRUE(SolveSystem(A, b, plain, SPARSE, 1));
    EXPECT_LT(((scaled - plain).array() / plain.array()).abs().maxCoeff(), 1e-15);
    // 1/1e-10 = 1e10: equilibrating the rows changes the answer only by rounding.
    EXPECT_DOUBLE_EQ(scaled[0], 1e10);
}

TEST(SolveSystem, UnknownTypeIsAFailureAndLeavesTheSolutionAlone)
{
    Eigen::VectorXd x(Eigen::Vector2d(5.0, 6.0));
    // 7 is none of the three listed types, so SolveSystem returns false and does not write x.
    EXPECT_FALSE(SolveSystem(Eigen::MatrixXd::Identity(2, 2), Eigen::Vector2d(1.0, 2.0), x, static_cast<SolverType>(7), 1));
    EXPECT_EQ(x, Eigen::Vector2d(5.0, 6.0));
}

} // namespace
