#pragma once

#include "dsp/Biquad.hpp"
#include "dsp/Filter.hpp"

#include <array>
#include <cstddef>

namespace Dsp {

// A filter made of a design (which turns the record into a cascade of sections) and
// Channels independent delay lines of the given state form. The members are defined in
// dsp/details/FilterDesignImpl.hpp and instantiated in the core beside each design.
template <class DesignClass, int Channels, class StateType>
class FilterDesign : public Filter
{
public:
    FilterDesign();
    ~FilterDesign() override;

    int getNumParams() const override;
    ParamInfo getParamInfo(int index) const override;
    int getNumChannels() const override;
    void reset() override;

protected:
    bool design_(Params const& parameters) override;
    void processChannels_(int numSamples, double const* const* input, std::ptrdiff_t inputStride,
                          double* const* output, int numChannels) override;

private:
    using ChannelState_ = std::array<StateType, DesignClass::maxSections>;

    template <int Lanes>
    void processLanes_(int numSamples, double const* const* input, std::ptrdiff_t inputStride,
                       double* const* output, int firstChannel, int firstSample);

    DesignClass filterDesign_;
    std::array<ChannelState_, Channels> state_;
};

} // namespace Dsp
