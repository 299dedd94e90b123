#pragma once

#include "math/integration/steppers/ExplicitStepperABC.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The embedded Runge-Kutta pair of Dormand and Prince, orders 5 and 4, first same as last: the
// derivative at the end of a step is the first slope of the next, so a step costs six
// evaluations of the right-hand side. The fifth-order solution is propagated; the embedded one
// only judges an adaptive try.
class Dopri5 : public ExplicitStepperABC
{
public:
    explicit Dopri5(IntegrableABC& integrable);
    Dopri5();
    ~Dopri5() override;

    void setup(double t0) override;
    void doStep(double t, double dt, State const& y, StateDerivative const& dy, State& yOut,
                StateDerivative& dyOut) override;

private:
    // Accepted when the largest weighted error is at most 1.
    bool judgeTry_(double& dt) override;
    void increaseStep_(double& dt, double err) const;
    void decreaseStep_(double& dt, double err) const;
    // The weights of the error ratios, from the state and derivative at the start of the step.
    void computeErrorWeights_(double dt);
    // The largest weighted error of yNew_ against yEmbedded_, equal rotations counting as none.
    double computeError_();
    // Both for a state without rotations.
    double plainError_(double dt) const;

    StateDerivative k2_;
    StateDerivative k3_;
    StateDerivative k4_;
    StateDerivative k5_;
    StateDerivative k6_;
    State yEmbedded_;
    State errorWeights_;
    State errorRatios_;
    State scaledState_;
    // Whether the state holds no rotation at all.
    bool linearLayout_;
    // The increment of the stage under way, summed in derivative space before it is applied.
    Eigen::VectorXd increment_;
    // yNew_ − yEmbedded_, component by component as the state arithmetic forms it.
    Eigen::VectorXd difference_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
