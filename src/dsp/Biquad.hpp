#pragma once

namespace Dsp {

// One second-order section, normalised so that a0 = 1:
//   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// A first-order section is the same with b2 = a2 = 0.
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// Direct form II keeps one delay line per section, shared by the recursive and the
// transversal half: two values per section and channel.
struct DirectFormII
{
    double w1 = 0.0;
    double w2 = 0.0;

    void reset()
    {
        w1 = 0.0;
        w2 = 0.0;
    }

    double process(double in, Biquad const& s)
    {
        double const w(in - s.a1 * w1 - s.a2 * w2);
        double const out(s.b0 * w + s.b1 * w1 + s.b2 * w2);
        w2 = w1;
        w1 = w;
        return out;
    }
};

} // namespace Dsp
