// The implicit stepper on a chain of 200 masses over 1000 fixed steps, one thread, with each of
// its linear solvers.
#include "math/integration/Integrable.hpp"
#include "math/integration/steppers/HHT.hpp"

#include <benchmark/benchmark.h>

#include <Eigen/Core>

#include <cmath>

namespace {

using Tarn::Math::Integration::ODE::ConstVector;
using Tarn::Math::Integration::ODE::IntegrableABC;
using Tarn::Math::Integration::ODE::Matrix;
using Tarn::Math::Integration::ODE::Vector;
namespace Steppers = Tarn::Math::Integration::ODE::Steppers;

// Masses in a row between two walls, springs and dampers between neighbours, the first mass
// driven by a harmonic force: M a + C v + K x = F cos(omega t) with tridiagonal C and K.
class Chain : public IntegrableABC
{
public:
    using IntegrableABC::setupState;

    // M, C and K are stored as dense n-by-n matrices; M is the identity, so every mass is 1.
    explicit Chain(Eigen::Index n) :
        M_(Eigen::MatrixXd::Identity(n, n)),
        C_(Eigen::MatrixXd::Zero(n, n)),
        K_(Eigen::MatrixXd::Zero(n, n))
    {
        for (Eigen::Index i = 0; i < n; ++i)
        {
            // An interior row of C sums to 0.6 - 0.3 - 0.3 = 0, while the first and last rows sum
            // to 0.3, the damper to each wall.
            C_(i, i) = 0.6;
            // In the same way, interior rows of K sum to 0 and the two end rows to 1e4, the spring
            // to each wall.
            K_(i, i) = 2.0 * 1e4;
            if (i > 0)
            {
                C_(i, i - 1) = C_(i - 1, i) = -0.3;
                K_(i, i - 1) = K_(i - 1, i) = -1e4;
            }
        }
    }

    std::size_t getNState() const override { return static_cast<std::size_t>(M_.rows()); }
    void computeStateDerivative(double, ConstVector const&, Vector dy) override { dy.setZero(); }
    std::size_t getNStatePos() const override { return static_cast<std::size_t>(M_.rows()); }
    void setupState(double, Vector position, Vector velocity, Vector acceleration) override
    {
        position.setZero();
        position[0] = 1e-3;
        velocity.setZero();
        // Only mass 0 starts displaced, by 1e-3, so -K x gives a[0] = -20, a[1] = 10 and zero
        // elsewhere.
        acceleration = -K_ * position;
    }
    void computeDynamicEquationComponents(double t, ConstVector const& x, ConstVector const& v, ConstVector const& a,
                                          Vector fInt, Vector fExt, Vector fDyn, Matrix M, bool, bool, bool) override
    {
        // The internal force is built in two products with noalias, so no temporary is made for
        // the sum.
        fInt.noalias() = C_ * v;
        fInt.noalias() += K_ * x;
        fExt.setZero();
        // The external force acts on the first mass only, with amplitude 10 and angular frequency
        // 30.
        fExt[0] = 10.0 * std::cos(30.0 * t);
        fDyn.noalias() = M_ * a;
        M = M_;
    }
    void computeTangentMatrices(double, ConstVector const&, ConstVector const&, ConstVector const&,
                                ConstVector const&, ConstVector const&, ConstVector const&, double, double, double,
                                Matrix K, Matrix D, bool, bool, bool, bool) override
    {
        // The system is linear, so the tangents are the constant K and C whatever the state and
        // coefficients passed in.
        K = K_;
        D = C_;
    }

private:
    Eigen::MatrixXd M_;
    Eigen::MatrixXd C_;
    Eigen::MatrixXd K_;
};

void Chain200(benchmark::State& state)
{
    Chain chain(200);
    for (auto _ : state)
    {
        // The stepper is built and set up inside the timed loop, so its construction counts, along
        // with 1000 steps of 1e-3 that reach t = 1.
        Steppers::HHT stepper(chain);
        // range(0) holds the SolverType value chosen at registration.
        stepper.setSolverType(static_cast<Steppers::SolverType>(state.range(0)));
        stepper.setNbThreads(1);
        // Every step solves: no residual criterion accepts a prediction as it stands.
        stepper.setResidualTolerance(0.0);
        stepper.setLoadsTolerance(0.0);
        stepper.setIncrementTolerances(1e-10, 1e-10);
        stepper.setup(0.0);
        for (int step = 0; step < 1000; ++step)
        {
            stepper.advance(1e-3, false);
        }
        benchmark::DoNotOptimize(stepper.getTime());
        // The counter is overwritten on each iteration; with Iterations(1) it holds the count from
        // the last step of the single run.
        state.counters["newtonEvaluationsLastStep"] = static_cast<double>(stepper.getNIterations());
    }
    state.SetLabel(state.range(0) == Steppers::DENSE    ? "DENSE"
                   : state.range(0) == Steppers::SPARSE ? "SPARSE"
                                                        : "SCALED_SPARSE");
}

} // namespace

// A single iteration per solver, since one run already makes 1000 implicit steps.
BENCHMARK(Chain200)
    ->Arg(Steppers::DENSE)
    ->Arg(Steppers::SPARSE)
    ->Arg(Steppers::SCALED_SPARSE)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
