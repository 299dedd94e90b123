// Second-order systems, registered as another extension module would register its own.
#include "SecondOrderSystems.hpp"

#include <pybind11/eigen.h>
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>

#include <memory>

namespace py = pybind11;

void registerSecondOrderSystems(py::module_& m)
{
    using namespace TestSystems;

    py::class_<SecondOrderSystem, IntegrableABC, std::shared_ptr<SecondOrderSystem>>(m, "SecondOrderSystem")
        .def("calls", &SecondOrderSystem::calls)
        .def("set_pulled_state", &SecondOrderSystem::setPulledState)
        .def("on_forces", &SecondOrderSystem::onForces)
        .def("last_time", &SecondOrderSystem::lastTime)
        .def("last_position", &SecondOrderSystem::lastPosition)
        .def("last_velocity", &SecondOrderSystem::lastVelocity)
        .def("last_acceleration", &SecondOrderSystem::lastAcceleration);

    // M a + C v + K x = F cos(omega t); a0 defaults to the acceleration the equation gives.
    py::class_<LinearSecondOrder, SecondOrderSystem, std::shared_ptr<LinearSecondOrder>>(m, "LinearSecondOrder")
        .def(py::init<Eigen::MatrixXd, Eigen::MatrixXd, Eigen::MatrixXd, Eigen::VectorXd, Eigen::VectorXd,
                      Eigen::VectorXd, double, Eigen::VectorXd>(),
             py::arg("M"), py::arg("C"), py::arg("K"), py::arg("x0"), py::arg("v0"), py::arg("F"), py::arg("omega"),
             py::arg("a0") = Eigen::VectorXd());
    py::class_<Duffing, SecondOrderSystem, std::shared_ptr<Duffing>>(m, "Duffing")
        .def(py::init<double, double, double, double, double, double, double, double>(), py::arg("m"),
             py::arg("c"), py::arg("k"), py::arg("k3"), py::arg("F"), py::arg("omega"), py::arg("x0"),
             py::arg("v0"));
    // The attitude is a quaternion (w, x, y, z) or a rotation vector; declared_counts False
    // leaves the velocity and acceleration counts to the interface's defaults.
    py::class_<RigidBody, SecondOrderSystem, std::shared_ptr<RigidBody>>(m, "RigidBody")
        .def(py::init<double, Eigen::Vector3d, Eigen::Vector3d, Eigen::VectorXd, Eigen::Vector3d, Eigen::Vector3d,
                      bool>(),
             py::arg("mass"), py::arg("J"), py::arg("x0"), py::arg("attitude"), py::arg("v0"), py::arg("omega0"),
             py::arg("declared_counts") = true);
    py::class_<PositionsOnly, IntegrableABC, std::shared_ptr<PositionsOnly>>(m, "PositionsOnly")
        .def(py::init<std::size_t>());
}
