// Systems for timing: without the call counters and records of the test systems, they cost what
// a system of another module would.
#include "Systems.hpp"
#include "math/integration/Integrable.hpp"

#include <pybind11/eigen.h>
#include <pybind11/pybind11.h>

#include <Eigen/Core>

#include <memory>

namespace py = pybind11;

namespace {

using Tarn::Math::Integration::ODE::ConstVector;
using Tarn::Math::Integration::ODE::IntegrableABC;
using Tarn::Math::Integration::ODE::Vector;

// A Lorenz system of three states whose derivative comes from the same TestSystems::lorenzRhs as
// the instrumented Lorenz, so timings differ only by the counting and recording.
class LeanLorenz : public IntegrableABC
{
public:
    using IntegrableABC::setupState;

    LeanLorenz(double sigma, double rho, double beta, Eigen::Vector3d const& y0) :
        sigma_(sigma),
        rho_(rho),
        beta_(beta),
        y0_(y0)
    {
    }

    // Fixed at three to match the Vector3d initial state.
    std::size_t getNState() const override { return 3; }
    // Writes the initial state and fills its derivative at t0, so the stepper starts with y and dy
    // consistent.
    void setupState(double t0, Vector y, Vector dy) override
    {
        y = y0_;
        computeStateDerivative(t0, y, dy);
    }
    void computeStateDerivative(double, ConstVector const& y, Vector dy) override
    {
        TestSystems::lorenzRhs(sigma_, rho_, beta_, y, dy);
    }

private:
    double sigma_;
    double rho_;
    double beta_;
    Eigen::Vector3d y0_;
};

} // namespace

void registerBenchSystems(py::module_& m)
{
    // Bound with IntegrableABC as base and a shared_ptr holder, so an instance is accepted
    // wherever the core module takes an IntegrableABC.
    py::class_<LeanLorenz, IntegrableABC, std::shared_ptr<LeanLorenz>>(m, "LeanLorenz")
        .def(py::init<double, double, double, Eigen::Vector3d>());
}
