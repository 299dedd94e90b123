#pragma once

// The compiled form of a formula: what reading the text computes, as a flat program over
// doubles, made once and run at every evaluation until the parser's tables change. It is an
// optimisation only: any evaluation whose observable behaviour it cannot guarantee to be that
// of reading the text runs the reading path instead.

#include "math/functions/ABC.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Tarn {
namespace Math {
namespace Functions {

template <typename T, typename Iterator>
class ExpressionParser;

namespace Details {

// A sum or a product of two NaNs is one of them, and which one depends on the order in which
// the machine instruction takes its operands; a compiler may swap the operands of what it
// knows to be commutative. Reading the text keeps the left operand's NaN (its sign bit and
// payload): so does every sum and product of a compiled formula.
inline double AddInOrder(double left, double right)
{
#if defined(__x86_64__) && defined(__GNUC__)
    asm("addsd %1, %0" : "+x"(left) : "xm"(right));
    return left;
#else
    return left + right;
#endif
}

inline double MultiplyInOrder(double left, double right)
{
#if defined(__x86_64__) && defined(__GNUC__)
    asm("mulsd %1, %0" : "+x"(left) : "xm"(right));
    return left;
#else
    return left * right;
#endif
}

enum class FormulaOp : std::uint8_t
{
    End,
    Push, // push *a
    PushAdd, // push *a + *b, and so on
    PushSub,
    PushMul,
    PushDiv,
    PushPow,
    Add, // top = top + *a, and so on
    Sub,
    Mul,
    Div,
    Pow,
    AddMul, // top = top + (*a * *b), and so on
    SubMul,
    AddDiv,
    SubDiv,
    RevAdd, // top = *a + top, and so on
    RevSub,
    RevMul,
    RevDiv,
    RevPow,
    AddTop, // below = below + top, pop, and so on
    SubTop,
    MulTop,
    DivTop,
    PowTop,
    Negate,
    Apply1, // top = f1(top)
    PushApply1, // push f1(*a)
    Apply2, // below = f2(below, top), pop
    User1, // the k values on top give way to the user function's value
    User2,
    User3,
    User4,
    User5
};

struct FormulaInstruction
{
    FormulaOp op;
    // For a user call: the grammar depth that reading the text has there, above the depth at
    // which the evaluation began.
    int depth;
    double const* a;
    double const* b;
    union
    {
        double (*f1)(double);
        double (*f2)(double, double);
        ABC<1, 1, double> const* u1;
        ABC<2, 1, double> const* u2;
        ABC<3, 1, double> const* u3;
        ABC<4, 1, double> const* u4;
        ABC<5, 1, double> const* u5;
    };
};

class FormulaProgram
{
public:
    using Parser = ExpressionParser<double, std::string::const_iterator>;

    enum class Verdict
    {
        // The program computes what reading the text computes, with the same calls.
        Compiled,
        // Reading the text drops a part that has called a user function, or fails: only the
        // reading path repeats that. The verdict holds until the tables change.
        ReadingOnly,
        // Reading the text goes deeper than depthBudget levels, where the reading path fails
        // at this depth; a later evaluation may start from less depth.
        TooDeep
    };

    struct Outcome
    {
        Verdict verdict;
        std::shared_ptr<FormulaProgram const> program;
    };

    FormulaProgram() = default;
    // Gives up its shares as the parser's tables do, without recursion down a chain of
    // functions that call one another.
    ~FormulaProgram();
    FormulaProgram(FormulaProgram const&) = delete;
    FormulaProgram& operator=(FormulaProgram const&) = delete;

    // The compile parse: reads formula as the grammar reads it, calling nothing.
    static Outcome compile(Parser const& parser, std::string const& formula, int depthBudget);

    // The value, with depthCounter (the thread's grammar depth) set during each user call to
    // what the reading path has there; the caller gives the counter back afterwards. Defined
    // in FormulaProgramRun.hpp, to be inlined where formulas are evaluated.
    double run(int& depthCounter) const;

    // Values kept on the evaluation's own stack: enough for any formula short of deep nesting.
    static constexpr int LocalStack = 32;

    // The deepest grammar level that reading the text reaches, dropped attempts included.
    int peakDepth() const
    {
        return peakDepth_;
    }

    // Whether any code outside this program runs during an evaluation.
    bool callsUserFunctions() const
    {
        return callsUserFunctions_;
    }

    // The deepest grammar depth of the thread from which runQuick may evaluate: the program
    // calls nothing, its values fit the evaluation's own stack, and reading the text from that
    // depth stays within the limit. -1 when runQuick never applies.
    int quickStartLimit() const
    {
        return quickStartLimit_;
    }
    double runQuick() const;

private:
    friend class FormulaEmitter_;

    double execute_(double* stack, int& depthCounter) const;
    double runOnHeap_(int& depthCounter) const;

    std::vector<FormulaInstruction> code_;
    std::deque<double> constants_;
    // The user functions called and the variables' storage, for the program's whole life.
    std::vector<std::shared_ptr<void const>> held_;
    int peakDepth_ = 0;
    int stackSize_ = 0;
    bool callsUserFunctions_ = false;
    int quickStartLimit_ = -1;
};

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
