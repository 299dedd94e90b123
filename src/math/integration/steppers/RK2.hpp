#pragma once

#include "math/integration/steppers/HalfStepStepperABC.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// Explicit midpoint method: second order, two evaluations of the right-hand side per step.
class RK2 : public HalfStepStepperABC
{
public:
    explicit RK2(IntegrableABC& integrable);
    RK2();
    ~RK2() override;

    void doStep(double t, double dt, State const& y, StateDerivative const& dy, State& yOut,
                StateDerivative& dyOut) override;

private:
    void sizeSlopes_(Eigen::Index nDeriv) override;

    StateDerivative k2_;
    // The increment of the stage under way, summed in derivative space before it is applied.
    Eigen::VectorXd increment_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
