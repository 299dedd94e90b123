/*
 * Runs a compiled formula. run takes a local array of LocalStack doubles when stackSize_ fits it
 * and hands larger programs to runOnHeap_; runQuick always takes the local array. execute_ then
 * steps through code_ until End, keeping the stack's top value in a local. Each user-function
 * instruction first sets the thread's grammar counter to the depth reading the text has there. The
 * caller gives the counter back afterwards.
 */
#pragma once

// The interpreter of compiled formulas, included where it runs so that a short formula costs
// little more than its operations.

#include "math/functions/details/FormulaProgram.hpp"

#include <cmath>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

__attribute__((always_inline)) inline double FormulaProgram::run(int& depthCounter) const
{
    // A program needing 33 slots goes to the heap; one needing exactly 32 stays local.
    if (stackSize_ > LocalStack)
    {
        return runOnHeap_(depthCounter);
    }
    double stack[LocalStack];
    return execute_(stack, depthCounter);
}

__attribute__((always_inline)) inline double FormulaProgram::runQuick() const
{
    // runQuick is meant only where quickStartLimit allows it: the values fit this array and the
    // program calls no user function, so the depth counter is never written and a throwaway local
    // serves.
    double stack[LocalStack];
    int unused(0);
    return execute_(stack, unused);
}

// The top of the stack lives in a register: a chain of operations on it then waits for its
// arithmetic only, not for a store and a load of each intermediate value.
__attribute__((always_inline)) inline double FormulaProgram::execute_(double* below, int& depthCounter) const
{
    // Each user call sets the counter to base plus its own depth, not to a running sum. With base
    // 3 and depth 2 the callee sees 5, whatever an earlier callee left in the counter.
    int const base(depthCounter);
    // The first push spills this placeholder into the bottom slot; End returns whatever top holds
    // then.
    double top(0.0);
    for (FormulaInstruction const* i = code_.data();; ++i)
    {
        switch (i->op)
        {
        case FormulaOp::End:
            return top;
        case FormulaOp::Push:
            *below++ = top;
            top = *i->a;
            break;
        case FormulaOp::PushAdd:
            *below++ = top;
            top = AddInOrder(*i->a, *i->b);
            break;
        case FormulaOp::PushSub:
            *below++ = top;
            top = *i->a - *i->b;
            break;
        case FormulaOp::PushMul:
            *below++ = top;
            top = MultiplyInOrder(*i->a, *i->b);
            break;
        case FormulaOp::PushDiv:
            *below++ = top;
            top = *i->a / *i->b;
            break;
        case FormulaOp::PushPow:
            *below++ = top;
            top = std::pow(*i->a, *i->b);
            break;
        case FormulaOp::Add:
            top = AddInOrder(top, *i->a);
            break;
        case FormulaOp::Sub:
            top = top - *i->a;
            break;
        case FormulaOp::Mul:
            top = MultiplyInOrder(top, *i->a);
            break;
        case FormulaOp::Div:
            top = top / *i->a;
            break;
        case FormulaOp::Pow:
            top = std::pow(top, *i->a);
            break;
        case FormulaOp::AddMul:
            // Sums of products come in runs (polynomials, linear combinations): a run goes
            // round this loop without a dispatch per term.
            for (;;)
            {
                // With three AddMul in a row, this loop takes all three terms and leaves i on the
                // third, so the outer ++i moves past the run. Looking at i[1] stays in range
                // because the program ends with End.
                top = AddInOrder(top, MultiplyInOrder(*i->a, *i->b));
                if (i[1].op != FormulaOp::AddMul)
                {
                    break;
                }
                ++i;
            }
            break;
        case FormulaOp::SubMul:
            top = top - MultiplyInOrder(*i->a, *i->b);
            break;
        case FormulaOp::AddDiv:
            top = AddInOrder(top, *i->a / *i->b);
            break;
        case FormulaOp::SubDiv:
            top = top - *i->a / *i->b;
            break;
        case FormulaOp::RevAdd:
            top = AddInOrder(*i->a, top);
            break;
        case FormulaOp::RevSub:
            top = *i->a - top;
            break;
        case FormulaOp::RevMul:
            top = MultiplyInOrder(*i->a, top);
            break;
        case FormulaOp::RevDiv:
            top = *i->a / top;
            break;
        case FormulaOp::RevPow:
            top = std::pow(*i->a, top);
            break;
        case FormulaOp::AddTop:
            --below;
            // The value below is the left operand, so a NaN in it is the one kept, as when reading
            // the text.
            top = AddInOrder(*below, top);
            break;
        case FormulaOp::SubTop:
            top = *--below - top;
            break;
        case FormulaOp::MulTop:
            --below;
            top = MultiplyInOrder(*below, top);
            break;
        case FormulaOp::DivTop:
            top = *--below / top;
            break;
        case FormulaOp::PowTop:
            --below;
            top = std::pow(*below, top);
            break;
        case FormulaOp::Negate:
            top = -top;
            break;
        case FormulaOp::Apply1:
            top = i->f1(top);
            break;
        case FormulaOp::PushApply1:
            *below++ = top;
            top = i->f1(*i->a);
            break;
        case FormulaOp::Apply2:
            --below;
            top = i->f2(*below, top);
            break;
        case FormulaOp::User1:
            // The counter is set before the call, so a formula evaluated inside the user function
            // starts from the depth the reading path has there.
            depthCounter = base + i->depth;
            top = i->u1->eval(top);
            break;
        case FormulaOp::User2:
            depthCounter = base + i->depth;
            // Arguments lie in pushed order: below[0] is the first argument and top the last.
            below -= 1;
            top = i->u2->eval(below[0], top);
            break;
        case FormulaOp::User3:
            depthCounter = base + i->depth;
            below -= 2;
            top = i->u3->eval(below[0], below[1], top);
            break;
        case FormulaOp::User4:
            depthCounter = base + i->depth;
            below -= 3;
            top = i->u4->eval(below[0], below[1], below[2], top);
            break;
        case FormulaOp::User5:
            depthCounter = base + i->depth;
            below -= 4;
            top = i->u5->eval(below[0], below[1], below[2], below[3], top);
            break;
        default:
            // Every FormulaOp value has a case above, so the compiler may assume no other op
            // reaches the switch.
            __builtin_unreachable();
        }
    }
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
