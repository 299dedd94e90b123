#include "math/functions/details/Nesting.hpp"

#include "tools/Exceptions.hpp"

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

namespace {

thread_local int nesting = 0;

} // namespace

NestingLevel::NestingLevel(std::string (*refusal)())
{
    if (nesting >= maxNesting)
    {
        throw Tools::Exceptions::TarnException(refusal());
    }
    ++nesting;
}

NestingLevel::~NestingLevel()
{
    --nesting;
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
