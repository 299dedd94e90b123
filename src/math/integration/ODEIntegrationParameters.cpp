/*
 * Defines the parameter record's constructors and getters, and instantiates the record for double
 * times and values. The shorter constructors delegate down a chain to the full one, and each link
 * fills in one more group of defaults: adaptive stepping on, both tolerances 1e-6, a state error
 * scale of 1, a derivative error scale of 0 and a maximum step of 200. The getters return const
 * references into the record, which stay valid only as long as the record lives.
 */
#include "math/integration/ODEIntegrationParameters.hpp"

namespace Tarn {
namespace Math {
namespace ODEIntegration {

// For example, ODEIntegrationParameters(StepperScheme::RK4) calls (RK4, true), then (RK4, true,
// 1e-6, 1e-6), and ends with scales 1 and 0 and a maximum step of 200.
template <typename TimeType, typename ValueType>
ODEIntegrationParameters<TimeType, ValueType>::ODEIntegrationParameters(Steppers::StepperScheme const& stepperScheme) :
    ODEIntegrationParameters(stepperScheme, true)
{
}

template <typename TimeType, typename ValueType>
ODEIntegrationParameters<TimeType, ValueType>::ODEIntegrationParameters(Steppers::StepperScheme const& stepperScheme,
                                                                        bool const& useAdaptive) :
    ODEIntegrationParameters(stepperScheme, useAdaptive, ValueType(1e-6), ValueType(1e-6))
{
}

template <typename TimeType, typename ValueType>
ODEIntegrationParameters<TimeType, ValueType>::ODEIntegrationParameters(Steppers::StepperScheme const& stepperScheme,
                                                                        bool const& useAdaptive, ValueType const& aTol,
                                                                        ValueType const& rTol) :
    ODEIntegrationParameters(stepperScheme, useAdaptive, aTol, rTol, ValueType(1), ValueType(0), TimeType(200))
{
}

// Every value is stored as given: no tolerance, scale or step size is checked for sign or range.
template <typename TimeType, typename ValueType>
ODEIntegrationParameters<TimeType, ValueType>::ODEIntegrationParameters(
    Steppers::StepperScheme const& stepperScheme, bool const& useAdaptive, ValueType const& aTol, ValueType const& rTol,
    ValueType const& scaleYError, ValueType const& scaleDYError, TimeType const& maxStepSize) :
    stepperScheme_(stepperScheme),
    useAdaptive_(useAdaptive),
    aTol_(aTol),
    rTol_(rTol),
    scaleYError_(scaleYError),
    scaleDYError_(scaleDYError),
    maxStepSize_(maxStepSize)
{
}

template <typename TimeType, typename ValueType>
Steppers::StepperScheme const& ODEIntegrationParameters<TimeType, ValueType>::getStepperScheme() const
{
    return stepperScheme_;
}

template <typename TimeType, typename ValueType>
bool const& ODEIntegrationParameters<TimeType, ValueType>::getUseAdaptive() const
{
    return useAdaptive_;
}

template <typename TimeType, typename ValueType>
ValueType const& ODEIntegrationParameters<TimeType, ValueType>::getATol() const
{
    return aTol_;
}

template <typename TimeType, typename ValueType>
ValueType const& ODEIntegrationParameters<TimeType, ValueType>::getRTol() const
{
    return rTol_;
}

template <typename TimeType, typename ValueType>
ValueType const& ODEIntegrationParameters<TimeType, ValueType>::getScaleYError() const
{
    return scaleYError_;
}

template <typename TimeType, typename ValueType>
ValueType const& ODEIntegrationParameters<TimeType, ValueType>::getScaleDYError() const
{
    return scaleDYError_;
}

template <typename TimeType, typename ValueType>
TimeType const& ODEIntegrationParameters<TimeType, ValueType>::getMaxStepSize() const
{
    return maxStepSize_;
}

// This is the only instantiation. The header's extern template declaration stops other units from
// instantiating the record, so any other type pair would have no definitions to link against.
template class ODEIntegrationParameters<double, double>;

} // namespace ODEIntegration
} // namespace Math
} // namespace Tarn
