"""Exit 0 when the Python packages the build and the tests need are importable."""
import importlib
import sys

try:
    import pybind11

    if not pybind11.__version__.startswith("2.13."):
        sys.exit(1)
    for name in ("scikit_build_core", "numpy", "pytest", "scipy"):
        importlib.import_module(name)
except ImportError:
    sys.exit(1)
