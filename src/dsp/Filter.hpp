#pragma once

#include "dsp/Params.hpp"

#include <cstddef>
#include <string>

namespace Dsp {

// A multi-channel filter driven by a parameter record. The record is accepted as given,
// whatever its values: a record that makes no valid design is refused only when samples are
// processed, so callers may set the values one by one through invalid intermediate states.
class Filter
{
public:
    Filter() = default;
    Filter(Filter const&) = default;
    Filter& operator=(Filter const&) = default;
    virtual ~Filter();

    virtual int getNumParams() const = 0;
    // Throws std::logic_error for a position the design does not describe.
    virtual ParamInfo getParamInfo(int index) const = 0;
    // Each described position holds its default, the others 0.
    Params getDefaultParams() const;

    Params getParams() const;
    // Positions 0 to 7; others throw std::out_of_range.
    double getParam(int index) const;
    void setParam(int index, double value);
    void setParams(Params const& parameters);

    virtual int getNumChannels() const = 0;
    // Clears the state of every channel; the record and the design stay.
    virtual void reset() = 0;

    // Filters, in place, numSamples samples behind each of the first numChannels pointers,
    // each channel with its own state; channels after them keep theirs. A count below 1
    // does nothing. Throws std::invalid_argument for more channels than the filter has and,
    // when there is something to filter, for a record that makes no valid design.
    void process(int numSamples, double* const* arrayOfChannels, int numChannels);
    // The same, out of place: sample i of channel c is read at input[c][i * inputStride] and
    // the result written to output[c][i], in one pass. The input is only read (unless it
    // overlaps the output exactly, as for the in-place form); the checks are the same.
    void process(int numSamples, double const* const* input, std::ptrdiff_t inputStride,
                 double* const* output, int numChannels);

protected:
    // Hands the record to the design; returns whether it makes a valid one.
    virtual bool design_(Params const& parameters) = 0;
    virtual void processChannels_(int numSamples, double const* const* input,
                                  std::ptrdiff_t inputStride, double* const* output,
                                  int numChannels) = 0;

private:
    std::string describeParams_() const;

    Params params_;
    bool valid_ = false;
};

} // namespace Dsp
