#pragma once

#include <string>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// Function objects that evaluate one another nest one stack level per object: a formula through
// its sub-functions, a scaled-axis function through the function it wraps. A function that
// reaches itself would recurse until the stack runs out, and so would a long enough chain on a
// small thread stack; past this many levels on one thread an evaluation is refused. The count is
// fixed, not taken from the stack left, so that every build refuses the same evaluations.
constexpr int maxNesting = 64;

// This thread's depths: the levels of nested function objects, and the grammar levels of the
// formulas being read (ExpressionParser.hpp). A formula's evaluation reads both; at a fixed
// offset from the thread pointer they cost no call, where the general model of a shared library
// would look them up through one each time, as much as a short formula costs.
struct ThreadDepths
{
    int nesting;
    int grammar;
};
extern __thread ThreadDepths threadDepths __attribute__((tls_model("initial-exec")));

// Throws TarnException with the message that refusal makes.
[[noreturn]] void RefuseNesting(std::string (*refusal)());

// Holds one level for as long as it lives. Throws TarnException with the message that refusal
// makes when the thread holds maxNesting levels already. Inline: it stands around every
// evaluation of the kinds that nest.
class NestingLevel
{
public:
    explicit NestingLevel(std::string (*refusal)())
    {
        if (threadDepths.nesting >= maxNesting)
        {
            RefuseNesting(refusal);
        }
        ++threadDepths.nesting;
    }
    ~NestingLevel() { --threadDepths.nesting; }
    NestingLevel(NestingLevel const&) = delete;
    NestingLevel& operator=(NestingLevel const&) = delete;
};

// Gives one of this thread's depths back, as it was when the restorer was made, on every exit
// of its scope, exceptions included.
class DepthRestorer
{
public:
    explicit DepthRestorer(int& depth) :
        depth_(depth),
        saved_(depth)
    {
    }
    ~DepthRestorer() { depth_ = saved_; }
    DepthRestorer(DepthRestorer const&) = delete;
    DepthRestorer& operator=(DepthRestorer const&) = delete;

private:
    int& depth_;
    int const saved_;
};

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
