#include "math/functions/details/EvaluationOwner.hpp"

#include "tools/Exceptions.hpp"

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

EvaluationOwner::EvaluationOwner() noexcept :
    thread_(std::thread::id()),
    depth_(0)
{
}

EvaluationOwner::EvaluationOwner(EvaluationOwner const&) noexcept :
    EvaluationOwner()
{
}

EvaluationOwner& EvaluationOwner::operator=(EvaluationOwner const&) noexcept
{
    return *this;
}

EvaluationOwner::Scope::Scope(EvaluationOwner const& owner) :
    owner_(owner)
{
    std::thread::id const self(std::this_thread::get_id());
    std::thread::id holder;
    if (!owner_.thread_.compare_exchange_strong(holder, self, std::memory_order_acquire) && holder != self)
    {
        throw Tools::Exceptions::TarnException(
            "Evaluation refused: another thread is evaluating this function object");
    }
    ++owner_.depth_;
}

EvaluationOwner::Scope::~Scope()
{
    if (--owner_.depth_ == 0)
    {
        // Release is all a hand-over needs: the next owner's exchange acquires what this one
        // wrote. A full fence here would cost as much as a short formula.
        owner_.thread_.store(std::thread::id(), std::memory_order_release);
    }
}

bool EvaluationOwner::Scope::isNested() const
{
    return owner_.depth_ > 1;
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
