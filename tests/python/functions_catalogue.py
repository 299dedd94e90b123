"""The classes of _Functions in their registration order, and a way to build an object of each.

Shared by the tests of the function classes and the benchmark. The order is written out from
the kinds and their pairs, not read from the module.
"""
import numpy as np

from _Math import _Functions as F

PAIRS = [(1, 1), (1, 2), (1, 3), (1, 6), (2, 1), (2, 2), (2, 3), (2, 6), (3, 1), (3, 2), (3, 3),
         (4, 1), (4, 2), (4, 3), (4, 4), (5, 1), (5, 5)]
UNIFORM_PAIRS = [p for p in PAIRS if p != (2, 3)]

KINDS = [
    ("Uniform", UNIFORM_PAIRS),
    ("Zero", UNIFORM_PAIRS),
    ("Analytical", PAIRS),
    ("Polynomial", [(1, 1), (1, 2), (1, 3), (1, 6)]),
    ("Discrete", [(1, 1), (1, 2), (1, 3), (1, 6), (2, 1), (2, 2)]),
    ("UserDefined", UNIFORM_PAIRS),
    ("UserDefinedNArgs", [p for p in UNIFORM_PAIRS if p[0] >= 2]),
    ("Step", [(1, 1)]),
    ("ScaledAxis", [(1, 1), (1, 2), (1, 3), (2, 1), (3, 1)]),
    ("Current", [(4, 3)]),
]

BASES = [f"_R{n}ToR{m}ABC" for n, m in PAIRS]
CONCRETE = [(f"R{n}ToR{m}{kind}", kind, n, m) for kind, pairs in KINDS for n, m in pairs]
VARIABLES = "xyzuv"
# A point inside every table below and below the surface for the current profile (input 3).
POINT = np.array([0.3, 0.6, 0.5, -5.0, 0.7])


def point(n):
    return 0.3 if n == 1 else POINT[:n].copy()


def analytical_formulas(n, m):
    """Output i: a cubic in every input plus, with several inputs, a product of the first two."""
    names = VARIABLES[:n]
    formulas = []
    for i in range(m):
        terms = [f"{(i + 1) * (k + 1)}*{v}*{v}*{v}" for k, v in enumerate(names)]
        if n >= 2:
            terms.append(f"{i + 1}*x*y")
        formulas.append(" + ".join(terms))
    return formulas


def analytical(n, m):
    formulas = analytical_formulas(n, m)
    return getattr(F, f"R{n}ToR{m}Analytical")(formulas[0] if m == 1 else formulas,
                                                 "x" if n == 1 else list(VARIABLES[:n]))


def _values(x, m):
    s = float(np.sum(np.square(x)))
    return s if m == 1 else [(i + 1) * s for i in range(m)]


def make(kind, n, m):
    """A new object of R<n>ToR<m><kind>."""
    cls = getattr(F, f"R{n}ToR{m}{kind}")
    if kind == "Uniform":
        return cls(2.5) if m == 1 else cls(np.arange(1.0, m + 1))
    if kind == "Zero":
        return cls()
    if kind == "Analytical":
        return analytical(n, m)
    if kind == "Polynomial":
        return cls([1.0, 2.0, 3.0]) if m == 1 else cls([[1.0, 2.0, 3.0 + k] for k in range(m)])
    if kind == "Discrete":
        if n == 1:
            axis, data = [0.0, 1.0, 2.0], [[0.0, 1.0 + k, 4.0] for k in range(m)]
            return cls(axis, data[0]) if m == 1 else cls([axis] * m, data)
        axis1, axis2 = [0.0, 1.0, 2.0], [0.0, 1.0]
        data = [np.array([[0.0, 1.0], [2.0, 3.0 + k], [4.0, 5.0]]) for k in range(m)]
        return cls(axis1, axis2, data[0]) if m == 1 else cls([axis1] * m, [axis2] * m, data)
    if kind == "UserDefined":
        return cls(lambda x: _values(x, m))
    if kind == "UserDefinedNArgs":
        return cls(lambda *x: _values(x, m))
    if kind == "Step":
        return cls(1.0, 5.0)
    if kind == "ScaledAxis":
        return cls(analytical(n, m))
    if kind == "Current":
        return cls(1.0, 0.5, 0.3, 30.0, 7.0, 0.2, 1.0, 20.0)
    raise ValueError(kind)
