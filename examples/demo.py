"""A short tour of _Math."""
import sys

import _Math

print("_Math submodules:")
for name in sorted((m for m in sys.modules if m.startswith("_Math.")), key=list(sys.modules).index):
    print(f"  {name:24s} {sys.modules[name].__doc__}")

from _Math import Interpolators

print("Interpolation schemes:", list(Interpolators.InterpolationScheme.__members__))
print("Extrapolation types:  ", {k: int(v) for k, v in Interpolators.ExtrapolationType.__members__.items()})
