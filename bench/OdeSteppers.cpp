// Cost per step of the Dopri5 and RK4 steppers against a Dopri5 loop written directly over
// Eigen vectors, on Lorenz (3 states) and a chain of 10 oscillators (20 states). Fixed steps,
// no rotations: what is left over the plain loop is the stepper's own bookkeeping (virtual
// calls into the system, the layout walk, the commit of the state).
#include "math/integration/Integrable.hpp"
#include "math/integration/steppers/Dopri5.hpp"
#include "math/integration/steppers/RK4.hpp"

#include <benchmark/benchmark.h>

#include <Eigen/Core>

#include <cstddef>

namespace {

using Tarn::Math::Integration::ODE::ConstVector;
using Tarn::Math::Integration::ODE::IntegrableABC;
using Tarn::Math::Integration::ODE::Vector;

struct Lorenz
{
    static constexpr Eigen::Index N = 3;
    static Eigen::VectorXd Initial() { return Eigen::Vector3d(1.0, 1.0, 1.0); }
    template <typename In, typename Out>
    static void Rhs(In const& y, Out&& dy)
    {
        dy[0] = 10.0 * (y[1] - y[0]);
        dy[1] = y[0] * (28.0 - y[2]) - y[1];
        dy[2] = y[0] * y[1] - 8.0 / 3.0 * y[2];
    }
};

// Ten unit masses between two walls, joined by springs of stiffness 1: (positions, velocities).
struct Chain
{
    static constexpr Eigen::Index N = 20;
    static Eigen::VectorXd Initial()
    {
        Eigen::VectorXd y(Eigen::VectorXd::Zero(N));
        y[0] = 0.5;
        y[13] = -0.2;
        return y;
    }
    template <typename In, typename Out>
    static void Rhs(In const& y, Out&& dy)
    {
        constexpr Eigen::Index n = N / 2;
        for (Eigen::Index i = 0; i < n; ++i)
        {
            double const left(i > 0 ? y[i - 1] : 0.0);
            double const right(i + 1 < n ? y[i + 1] : 0.0);
            dy[i] = y[n + i];
            dy[n + i] = left - 2.0 * y[i] + right;
        }
    }
};

template <typename P>
class System : public IntegrableABC
{
public:
    using IntegrableABC::setupState;

    std::size_t getNState() const override { return static_cast<std::size_t>(P::N); }
    void setupState(double, Vector y, Vector dy) override
    {
        y = P::Initial();
        P::Rhs(y, dy);
    }
    void computeStateDerivative(double, ConstVector const& y, Vector dy) override { P::Rhs(y, dy); }
};

constexpr double DT = 1e-3;

// The anchor: the tableau's stages over preallocated vectors, first same as last.
template <typename P>
void PlainDopri5(benchmark::State& state)
{
    Eigen::VectorXd y(P::Initial());
    Eigen::VectorXd k1(P::N), k2(P::N), k3(P::N), k4(P::N), k5(P::N), k6(P::N), k7(P::N), stage(P::N);
    P::Rhs(y, k1);
    double const h(DT);
    for (auto _ : state)
    {
        stage.noalias() = y + h * (1.0 / 5.0) * k1;
        P::Rhs(stage, k2);
        stage.noalias() = y + h * ((3.0 / 40.0) * k1 + (9.0 / 40.0) * k2);
        P::Rhs(stage, k3);
        stage.noalias() = y + h * ((44.0 / 45.0) * k1 - (56.0 / 15.0) * k2 + (32.0 / 9.0) * k3);
        P::Rhs(stage, k4);
        stage.noalias() = y + h * ((19372.0 / 6561.0) * k1 - (25360.0 / 2187.0) * k2 + (64448.0 / 6561.0) * k3 -
                                   (212.0 / 729.0) * k4);
        P::Rhs(stage, k5);
        stage.noalias() = y + h * ((9017.0 / 3168.0) * k1 - (355.0 / 33.0) * k2 + (46732.0 / 5247.0) * k3 +
                                   (49.0 / 176.0) * k4 - (5103.0 / 18656.0) * k5);
        P::Rhs(stage, k6);
        y += h * ((35.0 / 384.0) * k1 + (500.0 / 1113.0) * k3 + (125.0 / 192.0) * k4 - (2187.0 / 6784.0) * k5 +
                  (11.0 / 84.0) * k6);
        P::Rhs(y, k7);
        k1.swap(k7);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations());
}

template <typename Stepper, typename P>
void Advance(benchmark::State& state)
{
    System<P> system;
    Stepper stepper(system);
    stepper.setup(0.0);
    for (auto _ : state)
    {
        stepper.advance(DT, false);
    }
    benchmark::DoNotOptimize(stepper.getY().data());
    state.SetItemsProcessed(state.iterations());
}

using Tarn::Math::Integration::ODE::Steppers::Dopri5;
using Tarn::Math::Integration::ODE::Steppers::RK4;

BENCHMARK(PlainDopri5<Lorenz>)->Name("Lorenz/PlainDopri5");
BENCHMARK(Advance<Dopri5, Lorenz>)->Name("Lorenz/Dopri5");
BENCHMARK(Advance<RK4, Lorenz>)->Name("Lorenz/RK4");
BENCHMARK(PlainDopri5<Chain>)->Name("Chain20/PlainDopri5");
BENCHMARK(Advance<Dopri5, Chain>)->Name("Chain20/Dopri5");
BENCHMARK(Advance<RK4, Chain>)->Name("Chain20/RK4");

} // namespace

BENCHMARK_MAIN();
