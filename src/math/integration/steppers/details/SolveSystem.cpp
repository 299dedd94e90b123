#include "math/integration/steppers/details/SolveSystem.hpp"

#include <Eigen/Dense>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
// The module's header leaves the equilibration out; it needs nothing beyond the sparse module.
#include <unsupported/Eigen/src/IterativeSolvers/Scaling.h>

#include <exception>
#include <iostream>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {
namespace Details {

namespace {

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using SparseLU = Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>>;

// The factorisation's status is read: a singular matrix must not hand the Newton iteration
// whatever the triangular solve made of it.
bool SolveSparse_(SparseMatrix const& A, Eigen::VectorXd const& b, Eigen::VectorXd& solution)
{
    SparseLU lu;
    lu.compute(A);
    if (lu.info() != Eigen::Success)
    {
        return false;
    }
    solution = lu.solve(b);
    return lu.info() == Eigen::Success;
}

bool Solve_(ConstMatrixView const& A, ConstVectorView const& b, Eigen::VectorXd& solution, SolverType type)
{
    switch (type)
    {
    case DENSE:
    {
        Eigen::HouseholderQR<Eigen::MatrixXd> qr(A);
        solution = qr.solve(b);
        return true;
    }
    case SPARSE:
    {
        SparseMatrix const sparse(A.sparseView());
        return SolveSparse_(sparse, b, solution);
    }
    case SCALED_SPARSE:
    {
        SparseMatrix sparse(A.sparseView());
        Eigen::IterScaling<SparseMatrix> scaling;
        scaling.computeRef(sparse);
        Eigen::VectorXd const scaledB(scaling.LeftScaling().cwiseProduct(b));
        if (!SolveSparse_(sparse, scaledB, solution))
        {
            return false;
        }
        solution = scaling.RightScaling().cwiseProduct(solution);
        return true;
    }
    }
    return false;
}

} // namespace

bool SolveSystem(ConstMatrixView const& A, ConstVectorView const& b, VectorView x, SolverType type, int nbThreads)
{
    Eigen::setNbThreads(nbThreads);
    // Nothing to factorise; the equilibration would divide by the maxima of rows that do not
    // exist.
    if (A.rows() == 0 && (type == DENSE || type == SPARSE || type == SCALED_SPARSE))
    {
        return true;
    }
    try
    {
        Eigen::VectorXd solution;
        if (!Solve_(A, b, solution, type))
        {
            return false;
        }
        x = solution;
        return true;
    }
    catch (std::exception const& e)
    {
        std::cout << e.what() << std::endl;
        return false;
    }
}

} // namespace Details
} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
