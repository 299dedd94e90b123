#pragma once

#include <atomic>
#include <thread>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// Which thread is evaluating an object, and how many of its evaluations that thread has open.
// Objects are used by one thread at a time, yet a second Python thread gets in whenever the
// first is inside a Python callable that gave up the interpreter lock: its evaluation would
// overwrite the variables and buffers that the first is still using. It is refused at once
// rather than made to wait, since waiting would deadlock on callables that evaluate other
// objects from other threads. The same thread may come back in (a sub-function evaluating the
// object that calls it).
class EvaluationOwner
{
public:
    EvaluationOwner() noexcept;
    // A copy is another object, which nobody is evaluating yet; assignment keeps the target's.
    EvaluationOwner(EvaluationOwner const&) noexcept;
    EvaluationOwner& operator=(EvaluationOwner const&) noexcept;

    // Held for the length of one evaluation. Throws TarnException when another thread has an
    // evaluation of the object open.
    class Scope
    {
    public:
        explicit Scope(EvaluationOwner const& owner);
        ~Scope();
        Scope(Scope const&) = delete;
        Scope& operator=(Scope const&) = delete;

        // True inside an evaluation that this thread started while another was still open.
        bool isNested() const;

    private:
        EvaluationOwner const& owner_;
    };

private:
    mutable std::atomic<std::thread::id> thread_;
    // Written only by the owning thread.
    mutable int depth_;
};

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
