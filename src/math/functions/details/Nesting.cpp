#include "math/functions/details/Nesting.hpp"

#include "tools/Exceptions.hpp"

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

__thread ThreadDepths threadDepths __attribute__((tls_model("initial-exec"))) = {0, 0};

NestingLevel::NestingLevel(std::string (*refusal)())
{
    if (threadDepths.nesting >= maxNesting)
    {
        throw Tools::Exceptions::TarnException(refusal());
    }
    ++threadDepths.nesting;
}

NestingLevel::~NestingLevel()
{
    --threadDepths.nesting;
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
