/*
 * Performs one explicit Euler step on top of the half-step base. The increment dt·dy is formed in
 * derivative space and applied to the state through the shared stage arithmetic, so a rotation
 * receives one combined turn. The derivative is then evaluated at the new time.
 */
#include "math/integration/steppers/Euler.hpp"

#include "math/integration/steppers/details/StageArithmetic.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

using Details::RunStages;
using Details::Term;

Euler::Euler(IntegrableABC& system) :
    HalfStepStepperABC(system, 1),
    increment_()
{
}

Euler::Euler() :
    HalfStepStepperABC(1),
    increment_()
{
}

Euler::~Euler() = default;

void Euler::sizeSlopes_(Eigen::Index nDeriv) { increment_.resize(nDeriv); }

void Euler::doStep(double t, double dt, State const& yIn, StateDerivative const& dyIn, State& yOut,
                   StateDerivative& dyOut)
{
    IntegrableABC& system(integrable_());
    bool const plain(prepareStages_(yIn, dyIn.size(), yOut));
    RunStages(plain, yIn, increment_, yOut, [&](auto& apply) { apply(1.0, Term{dyIn, dt}); });
    // Evaluated at the step's end, so dyOut is the slope the next step starts from.
    system.computeStateDerivative(dt + t, yOut, dyOut);
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
