#pragma once

#include <Eigen/Core>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {

// Views through which systems and observers read and write the stepper's vectors: a writable
// view passed by value writes into the stepper's storage.
using Vector = Eigen::Ref<Eigen::VectorXd>;
using ConstVector = Eigen::Ref<const Eigen::VectorXd>;
using Matrix = Eigen::Ref<Eigen::MatrixXd>;

} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
