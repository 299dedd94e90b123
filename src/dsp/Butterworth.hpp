#pragma once

#include "dsp/Biquad.hpp"
#include "dsp/FilterDesign.hpp"
#include "dsp/Params.hpp"

#include <array>

namespace Dsp {
namespace Butterworth {
namespace Design {

namespace Details {

// Writes the sections of the low-pass of the given order and returns their count: the
// second-order sections first, then, for an odd order, the first-order one. Returns 0 and
// writes nothing when the values make no valid design: a sample rate that is not a positive
// finite number, an order that is not a whole number from 1 to maxOrder, or a cutoff not
// strictly between 0 and half the sample rate.
int DesignLowPass(double sampleRate, double order, double cutoffFrequency, int maxOrder,
                  Biquad* sections);

ParamInfo LowPassParamInfo(int index, int maxOrder);

} // namespace Details

// Butterworth low-pass of any order from 1 to MaxOrder (MaxOrder by default). Record
// positions: 0 the sample rate, 1 the order, 2 the cutoff frequency, both frequencies in
// the same unit.
template <int MaxOrder>
class LowPass
{
public:
    static_assert(MaxOrder >= 1, "a low-pass has at least one pole");
    static constexpr int maxSections = (MaxOrder + 1) / 2;

    static int getNumParams() { return 3; }
    static ParamInfo getParamInfo(int index) { return Details::LowPassParamInfo(index, MaxOrder); }

    // Returns whether the record makes a valid design; an invalid one leaves no section.
    bool setup(Params const& parameters)
    {
        numSections_ = Details::DesignLowPass(parameters[0], parameters[1], parameters[2], MaxOrder,
                                              sections_.data());
        return numSections_ > 0;
    }

    int getNumSections() const { return numSections_; }
    Biquad const* getSections() const { return sections_.data(); }

private:
    std::array<Biquad, maxSections> sections_;
    int numSections_ = 0;
};

} // namespace Design
} // namespace Butterworth

extern template class FilterDesign<Butterworth::Design::LowPass<1>, 12, DirectFormII>;
extern template class FilterDesign<Butterworth::Design::LowPass<2>, 12, DirectFormII>;
extern template class FilterDesign<Butterworth::Design::LowPass<3>, 12, DirectFormII>;
extern template class FilterDesign<Butterworth::Design::LowPass<4>, 12, DirectFormII>;
extern template class FilterDesign<Butterworth::Design::LowPass<5>, 12, DirectFormII>;

} // namespace Dsp
