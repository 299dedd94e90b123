#pragma once

#include "math/integration/steppers/ExplicitStepperABC.hpp"
#include "math/integration/steppers/HalfStepErrorEstimator.hpp"

#include <Eigen/Core>

#include <cstddef>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The explicit methods whose adaptive tries are judged by step doubling. A method adds its
// doStep, the slopes it keeps and its order, from which the estimator proposes the next step.
class HalfStepStepperABC : public ExplicitStepperABC
{
public:
    HalfStepStepperABC(IntegrableABC& integrable, std::size_t order);
    explicit HalfStepStepperABC(std::size_t order);
    ~HalfStepStepperABC() override;

    void setup(double t0) override;

protected:
    // Sizes the method's slopes to the derivative size at every set-up.
    virtual void sizeSlopes_(Eigen::Index nDeriv) = 0;

private:
    bool judgeTry_(double& dt) override;

    std::size_t order_;
    HalfStepErrorEstimator estimator_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
