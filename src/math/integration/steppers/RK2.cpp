#include "math/integration/steppers/RK2.hpp"

#include "math/integration/steppers/details/StageArithmetic.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

using Details::AddIncrement;
using Details::Plain;

RK2::RK2(IntegrableABC& system) :
    HalfStepStepperABC(system, 2),
    k2_(),
    increment_()
{
}

RK2::RK2() :
    HalfStepStepperABC(2),
    k2_(),
    increment_()
{
}

RK2::~RK2() = default;

void RK2::sizeSlopes_(Eigen::Index nDeriv)
{
    k2_.resize(nDeriv);
    increment_.resize(nDeriv);
}

void RK2::doStep(double t, double dt, State const& yIn, StateDerivative const& dyIn, State& yOut,
                 StateDerivative& dyOut)
{
    IntegrableABC& system(integrable_());
    double const h(dt);
    increment_.noalias() = Plain(dyIn) * (h * 0.5);
    AddIncrement(yIn, increment_, yOut);
    system.computeStateDerivative(t + h * 0.5, yOut, k2_);
    increment_.noalias() = Plain(k2_) * h;
    AddIncrement(yIn, increment_, yOut);
    system.computeStateDerivative(t + h, yOut, dyOut);
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
