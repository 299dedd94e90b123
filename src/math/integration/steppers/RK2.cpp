#include "math/integration/steppers/RK2.hpp"

#include "math/integration/steppers/details/StageArithmetic.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

using Details::RunStages;
using Details::Term;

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
    bool const plain(prepareStages_(yIn, dyIn.size(), yOut));
    // One view of the stage state for every evaluation: the stages write into its storage in place.
    ConstVector const stage(yOut);
    RunStages(plain, yIn, increment_, yOut, [&](auto& apply) {
        apply(1.0, Term{dyIn, h * 0.5});
        system.computeStateDerivative(t + h * 0.5, stage, k2_);
        apply(1.0, Term{k2_, h});
        system.computeStateDerivative(t + h, stage, dyOut);
    });
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
