// Plain bindings, made the way pybind11's documentation makes them, that the benchmarks time
// the module's own bindings against: what a call costs with nothing of ours in between.
#include <pybind11/eigen.h>
#include <pybind11/pybind11.h>

#include <Eigen/Dense>

namespace py = pybind11;

namespace {

struct PlainObject_
{
    double value = 0.0;
    double eval(double x) const { return value * x; }
};

Eigen::MatrixXd passMatrix_(Eigen::MatrixXd matrix)
{
    return matrix;
}

} // namespace

void registerAnchors(py::module_& m)
{
    py::class_<PlainObject_>(m, "PlainObject").def(py::init<>()).def("eval", &PlainObject_::eval);
    m.def("pass_matrix", &passMatrix_);
}
