#include "math/functions/details/Nesting.hpp"

#include "tools/Exceptions.hpp"

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

__thread ThreadDepths threadDepths __attribute__((tls_model("initial-exec"))) = {0, 0};

void RefuseNesting(std::string (*refusal)())
{
    throw Tools::Exceptions::TarnException(refusal());
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
