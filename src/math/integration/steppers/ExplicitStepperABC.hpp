#pragma once

#include "math/integration/StepperABC.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The frame of the explicit one-step methods: the fixed step, and the adaptive try that pulls
// the system's state once per step (not again after a rejection) and commits an accepted one.
// A method adds its doStep and the judgement of a try.
class ExplicitStepperABC : public FirstOrderStepperABC
{
public:
    explicit ExplicitStepperABC(IntegrableABC& integrable);
    ExplicitStepperABC();
    ~ExplicitStepperABC() override;

    void advance(double dt, bool pull) override;
    bool tryStep(double& dt, bool pull) override;

protected:
    // After the base set-up: the candidates sized, given the state's layout, and no pull yet.
    void setupCandidates_();
    // One try of size dt from (time, y, dy): whether it is accepted, and then yNew_ and dyNew_
    // hold its result, yNew_ in y's layout. dt becomes the size proposed for the next try either
    // way.
    virtual bool judgeTry_(double& dt) = 0;
    // Prepares yOut for the stages of a step from yIn (Details::PrepareSum): whether a stage is
    // a plain vector sum. The fixed step's own buffers keep the layout of set-up, known already.
    bool prepareStages_(State const& yIn, Eigen::Index nDeriv, State& yOut) const;

    State yNew_;
    StateDerivative dyNew_;
    // No quaternion in the state: a state plus a derivative is the plain vector sum.
    bool plainLayout_;

private:
    bool pullState_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
