"""Timing of adaptive Dopri5 runs from Python (run by hand after `make build`; the sibling
module is imported from the build tree):

- `Integrate` with Dopri5 on the sibling's C++ Lorenz system, the test system with its call
  counters and records: the headline figure;
- the same on a lean C++ Lorenz without those instruments, for information;
- `Integrate` with Dopri5 on the sibling's Python-callable system with the same right-hand side;
- scipy.integrate.solve_ivp(method="RK45") with that right-hand side as a Python function.

Each is run at a tolerance that gives about the same error at the end time, the error being
measured against a DOP853 run at rtol = atol = 1e-13. Times are the best and the median of
several rounds; a speed-up compares the same statistic of the two runs.
"""
import pathlib
import statistics
import sys
import time

import numpy as np
from scipy.integrate import solve_ivp

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "build" / "py" / "tests" / "sibling"))

import _Math  # noqa: E402
import _MathTestSibling as sib  # noqa: E402

O = _Math.ODEIntegration
SIGMA, RHO, BETA = 10.0, 28.0, 8.0 / 3.0
Y0 = np.array([1.0, 1.0, 1.0])
T_END = 5.0


def lorenz(t, y):
    return np.array([SIGMA * (y[1] - y[0]), y[0] * (RHO - y[2]) - y[1], y[0] * y[1] - BETA * y[2]])


def timed(rounds, call):
    """The best and the median time of the rounds, and the last result."""
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        result = call()
        times.append(time.perf_counter() - start)
    return min(times), statistics.median(times), result


def dopri5(system, tol):
    stepper = O.Dopri5(system)
    stepper.setAdaptiveStepParameters(True, 1e-12, 1.0, tol, tol, 1.0, 0.0, 50)
    observer = sib.RecordingObserver()
    O.Integrate(stepper, 0.0, T_END, 1e-3, observer)
    assert observer.has_finished(), observer.exception()
    return np.asarray(observer.last_state()), observer.n_integration_steps()


def scipy_rk45(tol):
    solution = solve_ivp(lorenz, (0.0, T_END), Y0, method="RK45", rtol=tol, atol=tol)
    return solution.y[:, -1], solution.t.size - 1


HEADLINE = "Dopri5, C++ test system"
RUNS = {
    HEADLINE: lambda tol: dopri5(sib.Lorenz(SIGMA, RHO, BETA, Y0), tol),
    "Dopri5, lean C++ system": lambda tol: dopri5(sib.LeanLorenz(SIGMA, RHO, BETA, Y0), tol),
    "Dopri5, Python-callable system": lambda tol: dopri5(sib.Callable(Y0, lorenz), tol),
    "solve_ivp RK45": scipy_rk45,
}
TOLERANCES = (1e-6, 1e-8, 1e-10)
ROUNDS = 15


def main():
    reference = solve_ivp(lorenz, (0.0, T_END), Y0, method="DOP853", rtol=1e-13, atol=1e-13).y[:, -1]

    def error(y):
        return np.abs(y - reference).max()

    print(f"Lorenz over [0, {T_END}], error at the end against DOP853 at 1e-13 ({ROUNDS} rounds)")
    print(f"{'run':<34} {'tol':>7} {'error':>9} {'steps':>6} {'best [ms]':>10} {'median [ms]':>12}")
    rows = {}
    for tol in TOLERANCES:
        for name, run in RUNS.items():
            best, median, (y, steps) = timed(ROUNDS, lambda: run(tol))
            rows[(name, tol)] = (error(y), best, median)
            print(f"{name:<34} {tol:>7.0e} {error(y):>9.1e} {steps:>6} {best * 1e3:>10.3f} {median * 1e3:>12.3f}")

    # Matched accuracy: for each run of a C++ system, the scipy run whose error is closest above
    # it (scipy at a tighter tolerance would only cost it more).
    print("\nspeed-up over solve_ivp at matched accuracy (target for the headline: at least 100x)")
    scipy = sorted((e, b, m, tol) for (name, tol), (e, b, m) in rows.items() if name == "solve_ivp RK45")
    for name in (HEADLINE, "Dopri5, lean C++ system", "Dopri5, Python-callable system"):
        for tol in TOLERANCES:
            e, b, m = rows[(name, tol)]
            matched = [s for s in scipy if s[0] <= max(e, scipy[0][0]) * 3.0]
            se, sb, sm, stol = max(matched, key=lambda s: s[0]) if matched else scipy[0]
            tag = " (headline)" if name == HEADLINE else ""
            print(f"  {name:<32} tol {tol:.0e} (error {e:.1e}) vs RK45 tol {stol:.0e} (error {se:.1e}): "
                  f"best {sb / b:6.1f}x, median {sm / m:6.1f}x{tag}")


if __name__ == "__main__":
    main()
