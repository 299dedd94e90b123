#pragma once

#include "math/integration/steppers/HalfStepStepperABC.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// Explicit Euler: first order, one evaluation of the right-hand side per step.
class Euler : public HalfStepStepperABC
{
public:
    explicit Euler(IntegrableABC& integrable);
    Euler();
    ~Euler() override;

    void doStep(double t, double dt, State const& y, StateDerivative const& dy, State& yOut,
                StateDerivative& dyOut) override;

private:
    void sizeSlopes_(Eigen::Index nDeriv) override;

    // The increment of the step, formed in derivative space before it is applied.
    Eigen::VectorXd increment_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
