import pathlib
import sys

# The sibling module is built beside the extension but never installed.
_SIBLING = pathlib.Path(__file__).resolve().parents[2] / "build" / "py" / "tests" / "sibling"
sys.path.insert(0, str(_SIBLING))
