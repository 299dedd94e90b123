#pragma once

#include "math/integration/StepperABC.hpp"
#include "math/integration/steppers/HalfStepErrorEstimator.hpp"

#include <Eigen/Core>

#include <cstddef>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The frame of the explicit one-step methods whose adaptive tries are judged by step doubling:
// set-up, the fixed step and the adaptive try. A method adds its doStep, the slopes it keeps
// and its order, which the estimator uses to propose the next step size.
class HalfStepStepperABC : public FirstOrderStepperABC
{
public:
    HalfStepStepperABC(IntegrableABC& integrable, std::size_t order);
    explicit HalfStepStepperABC(std::size_t order);
    ~HalfStepStepperABC() override;

    void setup(double t0) override;
    void advance(double dt, bool pull) override;
    bool tryStep(double& dt, bool pull) override;

protected:
    // Sizes the method's slopes to the derivative size at every set-up.
    virtual void sizeSlopes_(Eigen::Index nDeriv) = 0;
    // Prepares yOut for the stages of a step from yIn (Details::PrepareSum): whether a stage is
    // a plain vector sum. The fixed step's own buffers hold the layout of set-up, known already.
    bool prepareStages_(State const& yIn, Eigen::Index nDeriv, State& yOut) const;

private:
    std::size_t order_;
    State yNew_;
    StateDerivative dyNew_;
    HalfStepErrorEstimator estimator_;
    bool pullState_;
    bool plainLayout_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
