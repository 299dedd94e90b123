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
    if (!owner_.thread_.compare_exchange_strong(holder, self) && holder != self)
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
        owner_.thread_.store(std::thread::id());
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
