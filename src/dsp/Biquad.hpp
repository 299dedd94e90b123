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

// One step of a section in direct form II, whose delay line (w1, w2) is shared by the
// recursive and the transversal half. V is a double for one channel, or a vector of doubles for
// several channels side by side: each gets the same operations in the same order.
template <typename V>
V DirectFormIIStep(V in, Biquad const& s, V& w1, V& w2)
{
    V const w(in - s.a1 * w1 - s.a2 * w2);
    V const out(s.b0 * w + s.b1 * w1 + s.b2 * w2);
    w2 = w1;
    w1 = w;
    return out;
}

// Direct form II keeps one delay line per section: two values per section and channel.
struct DirectFormII
{
    double w1 = 0.0;
    double w2 = 0.0;

    void reset()
    {
        w1 = 0.0;
        w2 = 0.0;
    }

    double process(double in, Biquad const& s) { return DirectFormIIStep(in, s, w1, w2); }
};

} // namespace Dsp
