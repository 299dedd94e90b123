#pragma once

#include "dsp/FilterDesign.hpp"

namespace Dsp {

namespace Details {

// The section count as a compile-time constant lets the compiler keep every delay line in
// registers and overlap the sections' recursions across consecutive samples.
template <int NumSections, class StateType>
void RunCascade(double* samples, int numSamples, Biquad const* sections, StateType* state)
{
    std::array<Biquad, NumSections> coefficients;
    std::array<StateType, NumSections> delay;
    for (int k(0); k < NumSections; ++k)
    {
        coefficients[k] = sections[k];
        delay[k] = state[k];
    }
    for (int i(0); i < numSamples; ++i)
    {
        double value(samples[i]);
        for (int k(0); k < NumSections; ++k)
        {
            value = delay[k].process(value, coefficients[k]);
        }
        samples[i] = value;
    }
    for (int k(0); k < NumSections; ++k)
    {
        state[k] = delay[k];
    }
}

template <int MaxSections, class StateType>
void DispatchCascade(int numSections, double* samples, int numSamples, Biquad const* sections,
                     StateType* state)
{
    if constexpr (MaxSections > 0)
    {
        if (numSections == MaxSections)
        {
            RunCascade<MaxSections>(samples, numSamples, sections, state);
        }
        else
        {
            DispatchCascade<MaxSections - 1>(numSections, samples, numSamples, sections, state);
        }
    }
}

} // namespace Details

template <class DesignClass, int Channels, class StateType>
FilterDesign<DesignClass, Channels, StateType>::FilterDesign()
{
    reset();
}

template <class DesignClass, int Channels, class StateType>
FilterDesign<DesignClass, Channels, StateType>::~FilterDesign() = default;

template <class DesignClass, int Channels, class StateType>
int FilterDesign<DesignClass, Channels, StateType>::getNumParams() const
{
    return DesignClass::getNumParams();
}

template <class DesignClass, int Channels, class StateType>
ParamInfo FilterDesign<DesignClass, Channels, StateType>::getParamInfo(int index) const
{
    return DesignClass::getParamInfo(index);
}

template <class DesignClass, int Channels, class StateType>
int FilterDesign<DesignClass, Channels, StateType>::getNumChannels() const
{
    return Channels;
}

template <class DesignClass, int Channels, class StateType>
void FilterDesign<DesignClass, Channels, StateType>::reset()
{
    for (ChannelState_& channel : state_)
    {
        for (StateType& section : channel)
        {
            section.reset();
        }
    }
}

template <class DesignClass, int Channels, class StateType>
DesignClass const& FilterDesign<DesignClass, Channels, StateType>::getDesign() const
{
    return filterDesign_;
}

template <class DesignClass, int Channels, class StateType>
bool FilterDesign<DesignClass, Channels, StateType>::design_(Params const& parameters)
{
    return filterDesign_.setup(parameters);
}

template <class DesignClass, int Channels, class StateType>
void FilterDesign<DesignClass, Channels, StateType>::processChannels_(
    int numSamples, double* const* arrayOfChannels, int numChannels)
{
    for (int c(0); c < numChannels; ++c)
    {
        Details::DispatchCascade<DesignClass::maxSections>(filterDesign_.getNumSections(),
                                                           arrayOfChannels[c], numSamples,
                                                           filterDesign_.getSections(),
                                                           state_[c].data());
    }
}

} // namespace Dsp
