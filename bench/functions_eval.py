"""Cost of one evaluation called from Python (run by hand after `make build`).

One `eval` of R1ToR1Analytical with a short formula, beside a Python lambda, a trivial bound
method (the channel count of a filter) and the cheapest function classes, whose evaluation does
next to nothing: what remains is the cost of the call through the binding layer.

Then the analytical function against the polynomial of the same value, eval and dEval, measured
in alternating rounds (the machine may be shared: the best of each row is kept).
"""
import timeit

import numpy as np

from _Math import DspFilters
from _Math import _Functions as F


def per_call(statement, calls, repeats=5):
    return min(timeit.repeat(statement, number=calls, repeat=repeats)) / calls


def main():
    calls = 200_000
    x = 0.3
    point = np.array([0.3, 0.6])
    analytical = F.R1ToR1Analytical("2*x*x + 1", "x")
    uniform = F.R1ToR1Uniform(2.0)
    zero = F.R1ToR1Zero()
    polynomial = F.R1ToR1Polynomial([1.0, 0.0, 2.0])
    user_defined = F.R1ToR1UserDefined(lambda t: 2 * t * t + 1)
    analytical2 = F.R2ToR1Analytical("2*x*y + 1", ["x", "y"])
    lam = lambda t: 2 * t * t + 1  # noqa: E731
    channels = DspFilters.ButterworthLowPassOrder1().getNumChannels

    rows = [
        ("Python lambda, 2*x*x + 1", lambda: lam(x)),
        ("bound method getNumChannels()", lambda: channels()),
        ("R1ToR1Zero.eval", lambda: zero.eval(x)),
        ("R1ToR1Uniform.eval", lambda: uniform.eval(x)),
        ("R1ToR1Polynomial.eval, 1 + 2x^2", lambda: polynomial.eval(x)),
        ("R1ToR1UserDefined.eval, the lambda", lambda: user_defined.eval(x)),
        ("R1ToR1Analytical.eval, 2*x*x + 1", lambda: analytical.eval(x)),
        ("R1ToR1Analytical.dEval (2 evaluations)", lambda: analytical.dEval(x)),
        ("R2ToR1Analytical.eval(array)", lambda: analytical2.eval(point)),
        ("R2ToR1Analytical.eval(x, y)", lambda: analytical2.eval(0.3, 0.6)),
    ]
    # The empty statement measures timeit's own loop around a Python call.
    empty = per_call(lambda: None, calls)
    print(f"one call, best of 5 x {calls} calls (a Python call of an empty lambda: {empty * 1e9:.0f} ns,"
          " included below)")
    for label, statement in rows:
        print(f"  {label:42s} {per_call(statement, calls) * 1e9:8.0f} ns")

    pairs = [
        ("eval", lambda: analytical.eval(x), lambda: polynomial.eval(x)),
        ("dEval", lambda: analytical.dEval(x), lambda: polynomial.dEval(x)),
    ]
    rounds = 15
    print(f"R1ToR1Analytical(\"2*x*x + 1\", \"x\") against R1ToR1Polynomial([1, 0, 2]), best of {rounds}"
          " alternating rounds:")
    for label, first, second in pairs:
        best_a = best_p = float("inf")
        for _ in range(rounds):
            best_a = min(best_a, per_call(first, calls // 4, repeats=1))
            best_p = min(best_p, per_call(second, calls // 4, repeats=1))
        print(f"  {label:6s} analytical {best_a * 1e9:6.0f} ns, polynomial {best_p * 1e9:6.0f} ns,"
              f" ratio {best_a / best_p:5.2f}")


if __name__ == "__main__":
    main()
