"""Timing of DspFilters from Python (run by hand after `make build`):

- 12 channels x 10^6 samples through `process`, beside scipy.signal.sosfilt on the same data;
- streaming: one 12-channel sample per call of `process`.
"""
import time

import numpy as np
import scipy.signal as signal

from _Math import DspFilters


def best_of(repeats, call):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times)


def configured(order):
    f = getattr(DspFilters, f"ButterworthLowPassOrder{order}")()
    f.setParams(f.getDefaultParams())
    return f


def main():
    rows = 1_000_000
    data = np.random.default_rng(0).standard_normal((rows, 12))
    print(f"12 channels x {rows} samples (best of 5)")
    print(f"{'order':>5} {'process C-order [ms]':>21} {'process F-order [ms]':>21} {'sosfilt [ms]':>13}")
    fortran = np.asfortranarray(data)
    for order in range(1, 6):
        f = configured(order)
        sos = signal.butter(order, 100.0, fs=1000.0, output="sos")
        t_c = best_of(5, lambda: f.process(rows, data))
        t_f = best_of(5, lambda: f.process(rows, fortran))
        t_s = best_of(5, lambda: signal.sosfilt(sos, data, axis=0))
        print(f"{order:>5} {t_c * 1e3:>21.1f} {t_f * 1e3:>21.1f} {t_s * 1e3:>13.1f}")

    calls = 100_000
    print(f"\nstreaming: one 12-channel sample per call, {calls} calls (best of 3)")
    sample = data[:1]
    for order in (1, 5):
        f = configured(order)
        t = best_of(3, lambda: [f.process(1, sample) for _ in range(calls)])
        print(f"  order {order}: {t / calls * 1e6:.2f} us per call")


if __name__ == "__main__":
    main()
