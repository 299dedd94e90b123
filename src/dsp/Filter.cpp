/*
 * Keeps the parameter record and a validity flag for Filter and guards processing. Each setter
 * stores the values first and then reruns design_, so an invalid record is kept and refused only
 * when process has samples to filter. Both process forms share one set of checks before handing
 * the work to processChannels_.
 */
#include "dsp/Filter.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace Dsp {

namespace {

void checkPosition_(int index)
{
    // The check is against the record's capacity, not getNumParams, so a position the design does
    // not describe can still be read and written.
    if (index < 0 || index >= Params::maxParameters)
    {
        throw std::out_of_range(fmt::format("parameter position {} is outside the record (0 to {})",
                                            index, Params::maxParameters - 1));
    }
}

} // namespace

Filter::~Filter() = default;

Params Filter::getDefaultParams() const
{
    Params parameters;
    for (int i(0); i < getNumParams(); ++i)
    {
        parameters[i] = getParamInfo(i).getDefaultValue();
    }
    return parameters;
}

Params Filter::getParams() const
{
    return params_;
}

double Filter::getParam(int index) const
{
    checkPosition_(index);
    return params_[index];
}

void Filter::setParam(int index, double value)
{
    checkPosition_(index);
    params_[index] = value;
    valid_ = design_(params_);
}

void Filter::setParams(Params const& parameters)
{
    params_ = parameters;
    valid_ = design_(params_);
}

void Filter::process(int numSamples, double* const* arrayOfChannels, int numChannels)
{
    process(numSamples, arrayOfChannels, 1, arrayOfChannels, numChannels);
}

void Filter::process(int numSamples, double const* const* input, std::ptrdiff_t inputStride,
                     double* const* output, int numChannels)
{
    if (numChannels < 0 || numChannels > getNumChannels())
    {
        throw std::invalid_argument(fmt::format("{} channels given, but the filter has {}",
                                                numChannels, getNumChannels()));
    }
    // The channel count is checked before this early return, so too many channels throw even with
    // no samples, while validity is checked only after it.
    if (numSamples < 1 || numChannels == 0)
    {
        return;
    }
    if (!valid_)
    {
        throw std::invalid_argument("the filter's parameters are not valid: " + describeParams_());
    }
    processChannels_(numSamples, input, inputStride, output, numChannels);
}

std::string Filter::describeParams_() const
{
    std::string text;
    for (int i(0); i < getNumParams(); ++i)
    {
        text += fmt::format("{}{} = {}", i == 0 ? "" : ", ", getParamInfo(i).getName(), params_[i]);
    }
    return text;
}

} // namespace Dsp
