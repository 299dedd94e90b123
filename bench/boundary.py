"""What a call through the Python boundary costs, each item beside its anchor (run by hand
after `make build`, from anywhere):

    python bench/boundary.py [--rounds N] [--quick]

Every item is timed against its anchor in the same round, the two alternating, over several
rounds; the table gives the ratio of the best times and the median of the per-round ratios,
beside the target. The machine may be shared: the median says more than the best then.

Anchors: numpy and scipy on the same data; the core filtering the same block into a freshly
allocated output (bench_DspFilters, run once per round); plain pybind11 bindings of the test
sibling module, which is built beside the extension but never installed.
"""
import argparse
import json
import pathlib
import statistics
import subprocess
import sys
import time

import numpy as np
import scipy.signal as signal
from scipy import integrate
from scipy.ndimage import maximum_filter1d

BUILD = pathlib.Path(__file__).resolve().parents[1] / "build" / "py"
sys.path.insert(0, str(BUILD / "tests" / "sibling"))

import _Math  # noqa: E402
import _MathTestSibling as sibling  # noqa: E402
from _Math import DspFilters, Integration  # noqa: E402
from _Math import _Functions as F  # noqa: E402

ROWS = 1_000_000
ORDERS = range(1, 6)


def per_call(call, number):
    start = time.perf_counter()
    for _ in range(number):
        call()
    return (time.perf_counter() - start) / number


def best_of(call, number, repeats=3):
    return min(per_call(call, number) for _ in range(repeats))


def configured(order):
    f = getattr(DspFilters, f"ButterworthLowPassOrder{order}")()
    f.setParams(f.getDefaultParams())
    return f


def core_floor():
    """Seconds per block of the core filtering into a fresh output, by (order, layout): the best
    of three repetitions, as the Python side takes the best of three calls."""
    out = subprocess.run(
        [str(BUILD / "bench" / "bench_DspFilters"), "--benchmark_filter=IntoFreshOutput",
         "--benchmark_format=json", "--benchmark_min_time=0.2", "--benchmark_repetitions=3"],
        check=True, capture_output=True, text=True,
    )
    times = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        order = int(b["name"].split("<")[1].split(">")[0])
        layout = "C" if b["run_name"].endswith("/1") else "F"
        seconds = b["real_time"] * {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[b["time_unit"]]
        times[(order, layout)] = min(times.get((order, layout), np.inf), seconds)
    return times


def items(quick):
    """(label, target ratio, project call, anchor call, calls per timing) for the Python items."""
    rng = np.random.default_rng(0)
    data = rng.standard_normal((ROWS, 12))
    fortran = np.asfortranarray(data)
    sample = data[:1]
    out = []
    for order in ORDERS:
        sos = signal.butter(order, 100.0, fs=1000.0, output="sos")
        for layout, block in (("C", data), ("F", fortran)):
            f = configured(order)
            out.append((f"process order {order} {layout} / sosfilt", 0.6,
                        lambda f=f, block=block: f.process(ROWS, block),
                        lambda sos=sos, block=block: signal.sosfilt(sos, block, axis=0), 1))
    f = configured(5)
    out.append(("process (1, 12) sample / pass_matrix", 0.6,
                lambda: f.process(1, sample), lambda: sibling.pass_matrix(sample), 20000))

    y = rng.standard_normal(ROWS + 1)
    x = np.cumsum(rng.uniform(0.5, 1.5, ROWS + 1))
    out.append(("trapz(y, x) / numpy.trapezoid", 1.0,
                lambda: Integration.trapz(y, x), lambda: np.trapezoid(y, x), 20))
    out.append(("simps(y, x) / scipy simpson", 0.5,
                lambda: Integration.simps(y, x), lambda: integrate.simpson(y, x=x), 5))

    d = rng.standard_normal(ROWS)
    for k in (8, 128, 1024):
        assert np.array_equal(_Math.movmax(d, k, 0), maximum_filter1d(d, k, mode="nearest"))
        out.append((f"movmax n=1e6 k={k} / maximum_filter1d", 1.0,
                    lambda k=k: _Math.movmax(d, k, 0), lambda k=k: maximum_filter1d(d, k, mode="nearest"), 5))
    short = d[:10_000]
    out.append(("movmax n=1e4 k=1024 / k=8", 2.0,
                lambda: _Math.movmax(short, 1024, 0), lambda: _Math.movmax(short, 8, 0), 200))

    row5 = rng.standard_normal((1, 100_000))
    row4 = rng.standard_normal((1, 10_000))
    out.append(("x_to_t 1 x 1e5 / 1 x 1e4", 15.0, lambda: _Math.x_to_t(row5), lambda: _Math.x_to_t(row4), 10))

    zero1, zero2, plain = F.R1ToR1Zero(), F.R2ToR1Zero(), sibling.PlainObject()
    point = np.array([0.3, 0.6])
    calls = 20_000 if quick else 200_000
    out.append(("R1ToR1Zero.eval(x) / plain method", 1.15, lambda: zero1.eval(0.3), lambda: plain.eval(0.3), calls))
    out.append(("R2ToR1Zero.eval(array) / eval(x, y)", 1.3,
                lambda: zero2.eval(point), lambda: zero2.eval(0.3, 0.6), calls))
    # No target: what an evaluation with more behind it costs, its guards against other threads
    # and re-entrance included.
    analytical, user = F.R1ToR1Analytical("2*x*x + 1", "x"), F.R1ToR1UserDefined(lambda t: 2 * t * t + 1)
    out.append(("R1ToR1Analytical.eval(x) / plain method", None,
                lambda: analytical.eval(0.3), lambda: plain.eval(0.3), calls // 4))
    out.append(("R1ToR1UserDefined.eval(x) / plain method", None,
                lambda: user.eval(0.3), lambda: plain.eval(0.3), calls // 4))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--quick", action="store_true", help="fewer calls per timing, no core floor")
    args = parser.parse_args()

    rows = items(args.quick)
    processes = {(order, layout): rows[2 * (order - 1) + (layout == "F")][2]
                 for order in ORDERS for layout in ("C", "F")}
    ratios = {label: [] for label, *_ in rows}
    bests = {label: [np.inf, np.inf] for label, *_ in rows}
    floor_ratios = {key: [] for key in processes}
    floor_bests = {key: [np.inf, np.inf] for key in processes}
    for r in range(args.rounds):
        print(f"round {r + 1} of {args.rounds}", file=sys.stderr)
        for label, _, project, anchor, number in rows:
            number = max(1, number // 10) if args.quick and number > 1 else number
            p = best_of(project, number)
            a = best_of(anchor, number)
            ratios[label].append(p / a)
            bests[label] = [min(bests[label][0], p), min(bests[label][1], a)]
        if not args.quick:
            floor = core_floor()
            for key, call in processes.items():
                p = best_of(call, 1)
                floor_ratios[key].append(p / floor[key])
                floor_bests[key] = [min(floor_bests[key][0], p), min(floor_bests[key][1], floor[key])]

    def line(label, target, best, ratio_list):
        best_ratio = best[0] / best[1]
        median = statistics.median(ratio_list)
        if target is None:
            verdict = ""
        else:
            verdict = f"<= {target:<5} " + ("ok" if median <= target else ("best ok" if best_ratio <= target else "OVER"))
        print(f"{label:44s} {best[0] * 1e6:12.3f} {best[1] * 1e6:12.3f} {best_ratio:7.3f} {median:7.3f}  {verdict}")

    print(f"\n{'item / anchor':44s} {'item [us]':>12s} {'anchor [us]':>12s} {'best':>7s} {'median':>7s}  target")
    if not args.quick:
        for (order, layout), ratio_list in floor_ratios.items():
            line(f"process order {order} {layout} / core into fresh output", 1.3, floor_bests[(order, layout)],
                 ratio_list)
    for label, target, *_ in rows:
        line(label, target, bests[label], ratios[label])


if __name__ == "__main__":
    main()
