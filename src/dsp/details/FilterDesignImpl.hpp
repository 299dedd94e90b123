#pragma once

#include "dsp/FilterDesign.hpp"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace Dsp {

namespace Details {

// Two channels side by side in one register (SSE2, which every x86-64 processor has; elsewhere
// whatever the compiler makes of it).
using ChannelPair_ = double __attribute__((vector_size(2 * sizeof(double))));

// Each sample depends on the previous one through every section's recursion, so one channel
// alone leaves the processor waiting on that chain. Lanes channels run side by side, sharing
// the coefficients, to fill those waits, two of them in each register; the section count and
// the lane count as compile-time constants let the compiler keep the delay lines in registers.
// Each sample is read, filtered and stored in one go, so reading from one array and writing to
// another costs no more than filtering in place. With an odd lane count the last register's
// second half filters zeros that are never stored.
template <int NumSections, int Lanes, class StateType>
void RunCascade(double const* const* input, std::ptrdiff_t inputStride, double* const* output,
                int numSamples, Biquad const* sections, StateType* const* state)
{
    static_assert(std::is_same_v<StateType, DirectFormII>, "channels side by side in direct form II");
    constexpr int Pairs((Lanes + 1) / 2);
    std::array<Biquad, NumSections> coefficients;
    ChannelPair_ w1[Pairs][NumSections];
    ChannelPair_ w2[Pairs][NumSections];
    for (int k(0); k < NumSections; ++k)
    {
        coefficients[k] = sections[k];
        for (int p(0); p < Pairs; ++p)
        {
            bool const second(2 * p + 1 < Lanes);
            w1[p][k] = ChannelPair_{state[2 * p][k].w1, second ? state[2 * p + 1][k].w1 : 0.0};
            w2[p][k] = ChannelPair_{state[2 * p][k].w2, second ? state[2 * p + 1][k].w2 : 0.0};
        }
    }
    for (int i(0); i < numSamples; ++i)
    {
        std::ptrdiff_t const at(i * inputStride);
        ChannelPair_ value[Pairs];
        for (int p(0); p < Pairs; ++p)
        {
            value[p] = ChannelPair_{input[2 * p][at], 2 * p + 1 < Lanes ? input[2 * p + 1][at] : 0.0};
        }
        for (int k(0); k < NumSections; ++k)
        {
            for (int p(0); p < Pairs; ++p)
            {
                value[p] = DirectFormIIStep(value[p], coefficients[k], w1[p][k], w2[p][k]);
            }
        }
        for (int p(0); p < Pairs; ++p)
        {
            output[2 * p][i] = value[p][0];
            if (2 * p + 1 < Lanes)
            {
                output[2 * p + 1][i] = value[p][1];
            }
        }
    }
    for (int k(0); k < NumSections; ++k)
    {
        for (int p(0); p < Pairs; ++p)
        {
            state[2 * p][k].w1 = w1[p][k][0];
            state[2 * p][k].w2 = w2[p][k][0];
            if (2 * p + 1 < Lanes)
            {
                state[2 * p + 1][k].w1 = w1[p][k][1];
                state[2 * p + 1][k].w2 = w2[p][k][1];
            }
        }
    }
}

template <int MaxSections, int Lanes, class StateType>
void DispatchCascade(int numSections, double const* const* input, std::ptrdiff_t inputStride,
                     double* const* output, int numSamples, Biquad const* sections,
                     StateType* const* state)
{
    if constexpr (MaxSections > 0)
    {
        if (numSections == MaxSections)
        {
            RunCascade<MaxSections, Lanes>(input, inputStride, output, numSamples, sections, state);
        }
        else
        {
            DispatchCascade<MaxSections - 1, Lanes>(numSections, input, inputStride, output,
                                                    numSamples, sections, state);
        }
    }
}

// Samples filtered per channel group before the next group's turn: the samples of a block that
// the groups share (the rows of an array stored row by row) are then read from cache, not
// fetched from memory once per group.
constexpr int blockSamples = 512;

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
bool FilterDesign<DesignClass, Channels, StateType>::design_(Params const& parameters)
{
    return filterDesign_.setup(parameters);
}

template <class DesignClass, int Channels, class StateType>
template <int Lanes>
void FilterDesign<DesignClass, Channels, StateType>::processLanes_(
    int numSamples, double const* const* input, std::ptrdiff_t inputStride, double* const* output,
    int firstChannel, int firstSample)
{
    StateType* state[Lanes];
    double const* in[Lanes];
    double* out[Lanes];
    for (int l(0); l < Lanes; ++l)
    {
        state[l] = state_[firstChannel + l].data();
        in[l] = input[firstChannel + l] + firstSample * inputStride;
        out[l] = output[firstChannel + l] + firstSample;
    }
    Details::DispatchCascade<DesignClass::maxSections, Lanes>(
        filterDesign_.getNumSections(), in, inputStride, out, numSamples,
        filterDesign_.getSections(), state);
}

template <class DesignClass, int Channels, class StateType>
void FilterDesign<DesignClass, Channels, StateType>::processChannels_(
    int numSamples, double const* const* input, std::ptrdiff_t inputStride, double* const* output,
    int numChannels)
{
    for (int first(0); first < numSamples; first += Details::blockSamples)
    {
        int const count(std::min(Details::blockSamples, numSamples - first));
        int c(0);
        for (; c + 6 <= numChannels; c += 6)
        {
            processLanes_<6>(count, input, inputStride, output, c, first);
        }
        switch (numChannels - c)
        {
        case 5:
            processLanes_<5>(count, input, inputStride, output, c, first);
            break;
        case 4:
            processLanes_<4>(count, input, inputStride, output, c, first);
            break;
        case 3:
            processLanes_<3>(count, input, inputStride, output, c, first);
            break;
        case 2:
            processLanes_<2>(count, input, inputStride, output, c, first);
            break;
        case 1:
            processLanes_<1>(count, input, inputStride, output, c, first);
            break;
        default:
            break;
        }
    }
}

} // namespace Dsp
