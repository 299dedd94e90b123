#include "python_interface/Submodules.hpp"

namespace Tarn::PythonInterface::Math::Functions {

void exportModule(pybind11::module_& /*module*/)
{
}

} // namespace Tarn::PythonInterface::Math::Functions
