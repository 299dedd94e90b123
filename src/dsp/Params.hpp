#pragma once

namespace Dsp {

// Identifiers of the parameters a design may describe. A design addresses its record by
// position; the identifier only says what a position means. The underlying type is fixed (the
// one the compiler chose anyway): Python builds an identifier from any unsigned integer, and
// without it a value past the last bit of the enumerators would be no value of the type.
enum ParamID : unsigned int
{
    idSampleRate = 0,
    idFrequency = 1,
    idQ = 2,
    idBandwidth = 3,
    idBandwidthHz = 4,
    idGain = 5,
    idSlope = 6,
    idOrder = 7,
    idRippleDb = 8,
    idStopDb = 9,
    idRolloff = 10,
    idPoleRho = 11,
    idPoleTheta = 12,
    idZeroRho = 13,
    idZeroTheta = 14,
    idPoleReal = 15,
    idZeroReal = 16
};

// Description of one position of a design's record. The texts are static strings owned by
// the design, so a description can be copied freely and outlives nothing.
class ParamInfo
{
public:
    // A description only makes sense when a design fills it: an empty one is a usage error.
    ParamInfo();
    ParamInfo(ParamID id, char const* label, char const* name, double defaultValue);

    ParamID getId() const;
    char const* getLabel() const;
    char const* getName() const;
    double getDefaultValue() const;

private:
    ParamID id_;
    char const* label_;
    char const* name_;
    double defaultValue_;
};

// A filter's parameter record: eight values addressed by position, all 0 when new.
class Params
{
public:
    static constexpr int maxParameters = 8;

    Params();

    void clear();

    // Unchecked: callers that take a position from outside check it first.
    double& operator[](int index) { return value_[index]; }
    double const& operator[](int index) const { return value_[index]; }

private:
    double value_[maxParameters];
};

} // namespace Dsp
