#pragma once

#include "math/integration/StepperABC.hpp"
#include "math/integration/steppers/HalfStepErrorEstimator.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// Explicit Euler; adaptive tries are judged by step doubling.
class Euler : public FirstOrderStepperABC
{
public:
    explicit Euler(IntegrableABC& integrable);
    Euler();
    ~Euler() override;

    void setup(double t0) override;
    void advance(double dt, bool pull) override;
    bool tryStep(double& dt, bool pull) override;
    void doStep(double t, double dt, State const& y, StateDerivative const& dy, State& yOut,
                StateDerivative& dyOut) override;

private:
    State yNew_;
    StateDerivative dyNew_;
    HalfStepErrorEstimator estimator_;
    bool pullState_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
