/*
 * Registers the integration routines on the Integration submodule: one simps and three trapz
 * overloads, each bound to its documentation text. The three trapz entries share one Python name,
 * so each is chosen from the TMI::trapz overload set by an explicit function-pointer cast. The
 * binding layer tries same-name overloads in registration order when Python calls trapz.
 */
#include "math/Simpson.hpp"
#include "python_interface/Submodules.hpp"

#include <pybind11/eigen.h>

namespace Tarn::PythonInterface::Math::Integration {

namespace {

namespace TMI = Tarn::Math::Integration;

// simps and trapz over given abscissae take the same arguments: their texts differ in the title only.
#define TARN_SAMPLES_AT_ABSCISSAE_DOC                                                           \
    "    \t\t            :param y: Evalution of f(x)\n"                                         \
    "                        :param x: Point at which the function is evaluated\n"             \
    "                        :return: the integral $\\int_x f(x) dx$\n"                        \
    "                        "

// Adjacent string literals join at compile time, so each text is one constant string that begins
// with its own title and ends with the shared parameter block.
char const* const simpsDoc_ = "Integrate with Simpson rules\n" TARN_SAMPLES_AT_ABSCISSAE_DOC;
char const* const trapzDoc_ = "Integrate with trapezoidal rule\n" TARN_SAMPLES_AT_ABSCISSAE_DOC;

#undef TARN_SAMPLES_AT_ABSCISSAE_DOC

char const* const trapzSpacingDoc_ =
    "Integrate with trapezoidal rule a one variable function with equally distributed points\n"
    "                        :param f: 1D array of $f(x_i)$\n"
    "                        :param dx: $\\Delta x$\n"
    "                        :return: $\\int f(x) dx$\n"
    "                        ";

char const* const trapzGridDoc_ =
    "Integrate with trapezoidal rule a two variable function with equally distributed points\n"
    "                        :param f_xy: 2D array of $f(x_i,y_j)$\n"
    "                        :param dx: $\\Delta x$\n"
    "                        :param dy: $\\Delta y$\n"
    "                        :return: $\\int\\int f(x,y) dx dy$\n"
    "                        ";

using Grid_ = Eigen::Ref<Eigen::ArrayXXd const, 0, Eigen::OuterStride<>>;

} // namespace

void exportModule(pybind11::module_& module)
{
    module.def("simps", &TMI::simps, simpsDoc_);
    // Samples y at Samples x: the function values together with their own abscissae.
    module.def("trapz", static_cast<double (*)(TMI::Samples const&, TMI::Samples const&)>(&TMI::trapz),
               trapzDoc_);
    // Samples with a scalar spacing. It is registered after the abscissae overload, so a Python
    // call is tried against that one first.
    module.def("trapz",
               static_cast<double (*)(TMI::Samples const&, double const&)>(&TMI::trapz),
               trapzSpacingDoc_);
    // Grid_ is a read-only 2D reference with a runtime outer stride and unit inner stride, so
    // column-major data with padded columns fits it; other layouts go through the binding layer's
    // conversion.
    module.def("trapz", static_cast<double (*)(Grid_ const&, double const&, double const&)>(&TMI::trapz),
               trapzGridDoc_);
}

} // namespace Tarn::PythonInterface::Math::Integration
