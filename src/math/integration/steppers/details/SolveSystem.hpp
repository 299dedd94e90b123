#pragma once

#include "math/integration/steppers/HHTEnums.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {
namespace Details {

using ConstMatrixView = Eigen::Ref<const Eigen::MatrixXd, 0, Eigen::OuterStride<>>;
using ConstVectorView = Eigen::Ref<const Eigen::VectorXd>;
using VectorView = Eigen::Ref<Eigen::VectorXd>;

// Solves A x = b for one Newton iteration with the chosen method, after writing nbThreads into
// Eigen's process-wide thread setting (which stays in force). Returns false when no solution
// was found: a caught exception (its text is printed on standard output), a factorisation that
// did not succeed, or a type outside the enumeration. x is written only with a solution.
bool SolveSystem(ConstMatrixView const& A, ConstVectorView const& b, VectorView x, SolverType type, int nbThreads);

} // namespace Details
} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
