import os
import pathlib
import sys

# The sibling module is built beside the extension but never installed. TARN_MATH_TREE names
# another build tree (the sanitized one) whose own _Math is then taken in place of the
# installed one, by these tests and by the fresh interpreters they start.
_TREE = pathlib.Path(os.environ.get("TARN_MATH_TREE",
                                    pathlib.Path(__file__).resolve().parents[2] / "build" / "py"))
_TREE = _TREE.resolve()
sys.path.insert(0, str(_TREE / "tests" / "sibling"))
if "TARN_MATH_TREE" in os.environ:
    sys.path.insert(0, str(_TREE))
    os.environ["PYTHONPATH"] = os.pathsep.join(
        [str(_TREE), str(_TREE / "tests" / "sibling")]
        + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])
    # A module found elsewhere would let the run pass without testing the tree's build.
    import _Math
    import _MathTestSibling

    for _module in (_Math, _MathTestSibling):
        if not pathlib.Path(_module.__file__).resolve().is_relative_to(_TREE):
            raise ImportError(f"{_module.__name__} was imported from {_module.__file__}, "
                              f"not from {_TREE}")
