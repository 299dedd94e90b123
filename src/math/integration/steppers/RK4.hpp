#pragma once

#include "math/integration/steppers/HalfStepStepperABC.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// Classic fourth-order Runge-Kutta method: four evaluations of the right-hand side per step.
class RK4 : public HalfStepStepperABC
{
public:
    explicit RK4(IntegrableABC& integrable);
    RK4();
    ~RK4() override;

    void doStep(double t, double dt, State const& y, StateDerivative const& dy, State& yOut,
                StateDerivative& dyOut) override;

private:
    void sizeSlopes_(Eigen::Index nDeriv) override;

    StateDerivative k2_;
    StateDerivative k3_;
    StateDerivative k4_;
    // The increment of the stage under way, summed in derivative space before it is applied.
    Eigen::VectorXd increment_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
