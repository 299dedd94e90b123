#include "math/integration/steppers/RK4.hpp"

#include "math/integration/steppers/details/StageArithmetic.hpp"

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

using Details::RunStages;
using Details::Term;

RK4::RK4(IntegrableABC& system) :
    HalfStepStepperABC(system, 4),
    k2_(),
    k3_(),
    k4_(),
    increment_()
{
}

RK4::RK4() :
    HalfStepStepperABC(4),
    k2_(),
    k3_(),
    k4_(),
    increment_()
{
}

RK4::~RK4() = default;

void RK4::sizeSlopes_(Eigen::Index nDeriv)
{
    k2_.resize(nDeriv);
    k3_.resize(nDeriv);
    k4_.resize(nDeriv);
    increment_.resize(nDeriv);
}

// Every stage starts again from y. The four slopes are summed in derivative space and applied
// in one addition, so that a rotation receives one combined turn rather than four.
void RK4::doStep(double t, double dt, State const& yIn, StateDerivative const& dyIn, State& yOut,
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
        apply(1.0, Term{k2_, h * 0.5});
        system.computeStateDerivative(t + h * 0.5, stage, k3_);
        apply(1.0, Term{k3_, h});
        system.computeStateDerivative(t + h, stage, k4_);
        // Multiplying by 1 is exact: the sum is dy + 2 k2 + 2 k3 + k4 as written.
        apply(h / 6.0, Term{dyIn, 1.0}, Term{k2_, 2.0}, Term{k3_, 2.0}, Term{k4_, 1.0});
        system.computeStateDerivative(t + h, stage, dyOut);
    });
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
