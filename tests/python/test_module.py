import sys

import pytest

import _Math
from fresh_interpreter import run_code

SUBMODULES = [
    ("_Functions", "Math Functions module"),
    ("Integration", "Math Integration module"),
    ("ODEIntegration", "Math ODE integration module"),
    ("Solvers", "Math Solvers module"),
    ("DspFilters", "Math DspFilters module"),
    ("Interpolators", "Math Interpolators module"),
]


def test_module_has_no_docstring():
    assert _Math.__doc__ is None


def test_submodules_in_order_with_docstrings():
    # A fresh interpreter, so the order of sys.modules is that of the import itself.
    code = "import _Math, sys; print([m for m in sys.modules if m.startswith('_Math.')])"
    out = run_code(code, check=True)
    assert out.stdout.strip() == repr([f"_Math.{name}" for name, _ in SUBMODULES])
    for name, doc in SUBMODULES:
        sub = sys.modules[f"_Math.{name}"]
        assert getattr(_Math, name) is sub
        assert sub.__doc__ == doc


def test_submodule_import_by_full_name():
    from _Math import Interpolators  # noqa: F401
    import _Math.DspFilters  # noqa: F401


def test_interpolation_enumerations():
    from _Math.Interpolators import ExtrapolationType, InterpolationScheme

    assert InterpolationScheme.LINEAR == 0
    assert list(InterpolationScheme.__members__) == ["LINEAR"]
    assert [(k, int(v)) for k, v in ExtrapolationType.__members__.items()] == [
        ("EXCEPTION", 0),
        ("BOUNDARY", 1),
        ("ZERO", 2),
        ("EXTRAPOLATE", 3),
    ]
    assert ExtrapolationType.ZERO == 2
    assert ExtrapolationType.ZERO != None  # noqa: E711
    assert int(ExtrapolationType.EXTRAPOLATE) == 3
    assert ExtrapolationType(1) == ExtrapolationType.BOUNDARY
    assert ExtrapolationType.BOUNDARY.name == "BOUNDARY"
    assert ExtrapolationType.BOUNDARY.__getstate__() == 1
    # Members belong to their class only.
    with pytest.raises(AttributeError):
        _Math.Interpolators.LINEAR
    with pytest.raises(AttributeError):
        _Math.Interpolators.ZERO
    assert [n for n in dir(_Math.Interpolators) if not n.startswith("__")] == [
        "ExtrapolationType",
        "InterpolationScheme",
    ]


def test_cleanup_capsule_is_nameless():
    capsule = getattr(_Math, "__cleanup_logger")
    assert type(capsule).__name__ == "PyCapsule"
    assert "capsule object NULL" in repr(capsule)
