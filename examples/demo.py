"""A short tour of _Math."""
import sys

import _Math

print("_Math submodules:")
for name in sorted((m for m in sys.modules if m.startswith("_Math.")), key=list(sys.modules).index):
    print(f"  {name:24s} {sys.modules[name].__doc__}")

from _Math import Interpolators

print("Interpolation schemes:", list(Interpolators.InterpolationScheme.__members__))
print("Extrapolation types:  ", {k: int(v) for k, v in Interpolators.ExtrapolationType.__members__.items()})

import numpy as np

from _Math import DspFilters

# A 4th-order Butterworth low-pass at 50 Hz on 1 kHz samples: a 10 Hz tone passes, a 200 Hz
# tone is removed. Each column of the array is one channel (up to 12).
lowpass = DspFilters.ButterworthLowPassOrder4()
lowpass.setParams(lowpass.getDefaultParams())
lowpass.setParamById(0, 1000.0)  # sample rate
lowpass.setParamById(2, 50.0)    # cutoff frequency
t = np.arange(1000) / 1000.0
slow, fast = np.sin(2 * np.pi * 10 * t), np.sin(2 * np.pi * 200 * t)
filtered = lowpass.process(len(t), np.column_stack([slow + fast, fast]))
print("Low-pass, 50 Hz:", ", ".join(
    f"{lowpass.getParamInfo(i).getName()} = {lowpass.getParamById(i):g}" for i in range(lowpass.getNumParams())))
print(f"  rms after the transient: 10+200 Hz -> {np.sqrt(np.mean(filtered[500:, 0] ** 2)):.3f}"
      f" (the 10 Hz tone alone: {np.sqrt(0.5):.3f}), 200 Hz -> {np.sqrt(np.mean(filtered[500:, 1] ** 2)):.1e}")
