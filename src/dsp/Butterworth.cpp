#include "dsp/Butterworth.hpp"

#include "dsp/details/FilterDesignImpl.hpp"
#include "math/Tools.hpp"

#include <cmath>

namespace Dsp {
namespace Butterworth {
namespace Design {
namespace Details {

int DesignLowPass(double sampleRate, double order, double cutoffFrequency, int maxOrder,
                  Biquad* sections)
{
    // Written so that NaN fails every test.
    bool const valid(std::isfinite(sampleRate) && sampleRate > 0.0 && order >= 1.0 &&
                     order <= maxOrder && std::floor(order) == order && cutoffFrequency > 0.0 &&
                     cutoffFrequency < 0.5 * sampleRate);
    if (!valid)
    {
        return 0;
    }
    int const n(static_cast<int>(order));

    // The analog prototype with unit cutoff has its poles on the unit circle of the left
    // half-plane, s = -sin(theta_k) +- j cos(theta_k) with theta_k = (2k - 1) pi / (2n), and
    // for an odd order one more at s = -1. The bilinear transform
    //   s = (1 / K) (1 - z^-1) / (1 + z^-1),  K = tan(pi fc / fs),
    // puts the prototype's cutoff exactly on fc (the pre-warping) and maps every zero at
    // infinity to z = -1. Each section keeps unit gain at DC, so the cascade does too.
    double const K(std::tan(Tarn::Math::PI * cutoffFrequency / sampleRate));
    double const K2(K * K);
    int numSections(0);
    for (int k(1); 2 * k <= n; ++k)
    {
        // 1 / (s^2 + 2 sin(theta) s + 1)
        double const twoSin(2.0 * std::sin((2 * k - 1) * Tarn::Math::PI / (2.0 * n)));
        double const a0(1.0 + twoSin * K + K2);
        Biquad& section(sections[numSections++]);
        section.b0 = K2 / a0;
        section.b1 = 2.0 * K2 / a0;
        section.b2 = K2 / a0;
        section.a1 = 2.0 * (K2 - 1.0) / a0;
        section.a2 = (1.0 - twoSin * K + K2) / a0;
    }
    if (n % 2 == 1)
    {
        // 1 / (s + 1)
        double const a0(1.0 + K);
        Biquad& section(sections[numSections++]);
        section.b0 = K / a0;
        section.b1 = K / a0;
        section.b2 = 0.0;
        section.a1 = (K - 1.0) / a0;
        section.a2 = 0.0;
    }
    return numSections;
}

ParamInfo LowPassParamInfo(int index, int maxOrder)
{
    switch (index)
    {
    case 0:
        return ParamInfo(idSampleRate, "Fs", "Sample Rate", 1000.0);
    case 1:
        return ParamInfo(idOrder, "Order", "Order", maxOrder);
    case 2:
        return ParamInfo(idFrequency, "Fc", "Cutoff Frequency", 100.0);
    default:
        // The same failure as an empty description: the design describes no such position.
        return ParamInfo();
    }
}

} // namespace Details
} // namespace Design
} // namespace Butterworth

template class FilterDesign<Butterworth::Design::LowPass<1>, 12, DirectFormII>;
template class FilterDesign<Butterworth::Design::LowPass<2>, 12, DirectFormII>;
template class FilterDesign<Butterworth::Design::LowPass<3>, 12, DirectFormII>;
template class FilterDesign<Butterworth::Design::LowPass<4>, 12, DirectFormII>;
template class FilterDesign<Butterworth::Design::LowPass<5>, 12, DirectFormII>;

} // namespace Dsp
