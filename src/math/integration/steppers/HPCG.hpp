#pragma once

#include "math/integration/StepperABC.hpp"
#include "math/integration/steppers/RK4.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {
namespace Details {

// The last `capacity` values, the one at the start of the step under way at `current`.
template <typename T>
struct HistoryRing
{
    // The entry k steps back.
    T& back(int k)
    {
        std::int32_t index(static_cast<std::int32_t>(current) - k);
        if (index < 0)
        {
            index += static_cast<std::int32_t>(capacity);
        }
        return entries[static_cast<std::size_t>(index)];
    }

    void advance() { current = current + 1 > capacity - 1 ? 0 : current + 1; }

    void reset(std::size_t size)
    {
        entries.assign(size, T());
        capacity = size;
        current = 0;
    }

    std::size_t capacity{0};
    std::vector<T> entries;
    std::size_t current{0};
};

} // namespace Details

// Hamming's modified predictor-corrector: a four-step predictor, a modifier that corrects the
// prediction by the previous step's predictor-corrector difference, a corrector, and a final
// value mixing the two. Three start-up steps are classic Runge-Kutta steps. In adaptive use a
// step whose predictor-corrector difference reaches rTol is rejected and the step halved by
// interpolating the history; the step is doubled by thinning the history while the difference
// stays small.
class HPCG : public FirstOrderStepperABC
{
public:
    explicit HPCG(IntegrableABC& integrable);
    HPCG();
    ~HPCG() override;

    void setIntegrable(IntegrableABC& integrable) override;
    void setup(double t0) override;
    void advance(double dt, bool pull) override;
    bool tryStep(double& dt, bool pull) override;
    // One step of size dt from the stepper's own time; the history must hold y and dy as its
    // newest entries.
    void doStep(double t, double dt, State const& y, StateDerivative const& dy, State& yOut,
                StateDerivative& dyOut) override;

private:
    void decreaseStep_(double& dt, double err);
    void increaseStep_(double& dt, double err);
    // The multistep formulas hold only for a history spaced by the step: another step size
    // starts the history again.
    void matchHistorySpacing_(double dt);
    // The largest component of the predictor-corrector difference, equal rotations counting as
    // none.
    double pcError_() const;
    bool hasRotations_() const;

    std::size_t nPastSteps_;
    Details::HistoryRing<State> stateHistory_;
    Details::HistoryRing<StateDerivative> derivativeHistory_;
    RK4 starter_;
    State predicted_;
    State modified_;
    State corrected_;
    State pcDifference_;
    State yNew_;
    State interpolated_;
    StateDerivative dyNew_;
    std::size_t stepsSinceChange_;
    bool hasPcDifference_;
    bool pullState_;
    bool advancePull_;
    // The spacing of the history entries.
    double historyStep_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
