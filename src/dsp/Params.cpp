/*
 * Stores a parameter description's identifier, texts and default and hands them back unchanged. A
 * new record is zeroed through clear.
 */
#include "dsp/Params.hpp"

#include <stdexcept>

namespace Dsp {

ParamInfo::ParamInfo()
{
    throw std::logic_error("invalid usage of ParamInfo");
}

ParamInfo::ParamInfo(ParamID id, char const* label, char const* name, double defaultValue)
    : id_(id), label_(label), name_(name), defaultValue_(defaultValue)
{
}

ParamID ParamInfo::getId() const
{
    return id_;
}

char const* ParamInfo::getLabel() const
{
    return label_;
}

char const* ParamInfo::getName() const
{
    return name_;
}

double ParamInfo::getDefaultValue() const
{
    return defaultValue_;
}

Params::Params()
{
    clear();
}

void Params::clear()
{
    // The constructor calls this, so a fresh record and a cleared one both read 0 at all eight
    // positions.
    for (double& value : value_)
    {
        value = 0.0;
    }
}

} // namespace Dsp
