"""A short tour of _Math."""
import sys

import _Math

print("_Math submodules:")
for name in sorted((m for m in sys.modules if m.startswith("_Math.")), key=list(sys.modules).index):
    print(f"  {name:24s} {sys.modules[name].__doc__}")

from _Math import Interpolators

print("Interpolation schemes:", list(Interpolators.InterpolationScheme.__members__))
print("Extrapolation types:  ", {k: int(v) for k, v in Interpolators.ExtrapolationType.__members__.items()})

# Logging: records of a named logger reach a Python callable with a colour word. The test
# sibling module, when built, writes the record as another extension module would.
import pathlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "build" / "py" / "tests" / "sibling"))
try:
    import _MathTestSibling as sibling
except ImportError:
    sibling = None

if sibling is not None:
    received = []
    _Math.set_logger_level(30, "demo")
    _Math.add_logger_callback(lambda text, colour: received.append((colour, text.rstrip())), "demo")
    sibling.log("demo", "info", "below the level: filtered")
    sibling.log("demo", "warning", "a record from another module")
    print("Python callback received:", received)
else:
    print("(build the test sibling module to see a log record reach a Python callback)")

# Array utilities and quadrature.
import numpy as np

from _Math import Integration

print("movmax([1, 3, 2, 5, 4], k=3):", _Math.movmax(np.array([1.0, 3, 2, 5, 4]), 3))
x = np.linspace(0.0, np.pi, 11)
print("trapz(sin, [0, pi]) =", Integration.trapz(np.sin(x), x))
print("simps(sin, [0, pi]) =", Integration.simps(np.sin(x), x), "(exact: 2)")
print("von Mises-Fisher pdf, kappa = 1000, at the mode:", _Math.von_mises_fisher_pdf(1000.0, [0.0, 0, 1], [0.0, 0, 1]))
