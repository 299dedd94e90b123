#pragma once

#include <cstdint>

namespace Tarn {
namespace Math {
namespace ODEIntegration {
namespace Steppers {

// Names of integration schemes, labels inside a parameter record: no stepper is chosen by
// them, and their values are not those of the stepper types.
enum class StepperScheme : std::int32_t
{
    EULER,
    HEUN,
    RK2,
    RK_RALSTON_2,
    RK3,
    RK4,
    RK_RALSTON_4,
    RK3_8,
    GILL4,
    NYSTROM5,
    BUTCHER6,
    VERNER8,
    ERK_CASH_KARP54,
    ERK_DOPRI5,
    ERK_DOPRI78,
    ERK_DOPRI87,
    ERK_FEHLBERG34,
    ERK_FEHLBERG43,
    ERK_FEHLBERG45,
    ERK_FEHLBERG54,
    ERK_FEHLBERG56,
    ERK_FEHLBERG65,
    ERK_FEHLBERG78,
    ERK_FEHLBERG87,
    ERK_VERNER56,
    ERK_VERNER65,
    ERK_VERNER67,
    ERK_VERNER76,
    ERK_VERNER78,
    ERK_VERNER87,
    ERK_VERNER89,
    ERK_VERNER98,
    ADAMS_BASHFORTH_1,
    ADAMS_BASHFORTH_2,
    ADAMS_BASHFORTH_3,
    ADAMS_BASHFORTH_4,
    ADAMS_BASHFORTH_5,
    ADAMS_BASHFORTH_6,
    ADAMS_BASHFORTH_7,
    ADAMS_BASHFORTH_8,
    ADAMS_BASHFORTH_MOULTON_1,
    ADAMS_BASHFORTH_MOULTON_2,
    ADAMS_BASHFORTH_MOULTON_3,
    ADAMS_BASHFORTH_MOULTON_4,
    ADAMS_BASHFORTH_MOULTON_5,
    ADAMS_BASHFORTH_MOULTON_6,
    ADAMS_BASHFORTH_MOULTON_7,
    ADAMS_BASHFORTH_MOULTON_8,
    HPCG,
    IMPLICIT_EULER,
    IMPLICIT_RK2,
    IMPLICIT_RK4,
    CRANK_NICOLSON,
    GENERALIZED_ALPHA,
    BULIRSCH_STOER,
};

} // namespace Steppers

// Integration settings that Python fills for other modules: nothing here reads them. Set by
// the constructors only; TimeType is the step size's type, ValueType that of the tolerances and
// scales.
template <typename TimeType, typename ValueType>
class ODEIntegrationParameters
{
public:
    explicit ODEIntegrationParameters(Steppers::StepperScheme const& stepperScheme);
    ODEIntegrationParameters(Steppers::StepperScheme const& stepperScheme, bool const& useAdaptive);
    ODEIntegrationParameters(Steppers::StepperScheme const& stepperScheme, bool const& useAdaptive,
                             ValueType const& aTol, ValueType const& rTol);
    ODEIntegrationParameters(Steppers::StepperScheme const& stepperScheme, bool const& useAdaptive,
                             ValueType const& aTol, ValueType const& rTol, ValueType const& scaleYError,
                             ValueType const& scaleDYError, TimeType const& maxStepSize);

    Steppers::StepperScheme const& getStepperScheme() const;
    bool const& getUseAdaptive() const;
    ValueType const& getATol() const;
    ValueType const& getRTol() const;
    ValueType const& getScaleYError() const;
    ValueType const& getScaleDYError() const;
    TimeType const& getMaxStepSize() const;

private:
    Steppers::StepperScheme stepperScheme_;
    bool useAdaptive_;
    ValueType aTol_;
    ValueType rTol_;
    ValueType scaleYError_;
    ValueType scaleDYError_;
    TimeType maxStepSize_;
};

extern template class ODEIntegrationParameters<double, double>;

} // namespace ODEIntegration
} // namespace Math
} // namespace Tarn
