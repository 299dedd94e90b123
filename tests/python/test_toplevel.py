import pytest

import _Math

ATTRIBUTES = [
    "set_logger_level",
    "add_logger_callback",
    "__cleanup_logger",
    "movmax",
    "t_to_x",
    "x_to_t",
    "von_mises_fisher_pdf",
    "_Functions",
    "Integration",
    "ODEIntegration",
    "Solvers",
    "DspFilters",
    "Interpolators",
]


def test_top_level_attributes_in_registration_order():
    names = [name for name in vars(_Math) if name in ATTRIBUTES]
    assert names == ATTRIBUTES


@pytest.mark.parametrize(
    "function, signature",
    [
        (_Math.set_logger_level, "set_logger_level(arg0: int, arg1: str) -> None\n"),
        (
            _Math.add_logger_callback,
            "add_logger_callback(arg0: Callable[[str, str], None], arg1: str) -> None\n",
        ),
        (
            _Math.movmax,
            "movmax(data: numpy.ndarray[numpy.float64[m, 1]], k: int, location: int = 0)"
            " -> numpy.ndarray[numpy.float64[m, 1]]\n",
        ),
    ],
)
def test_signatures_without_docstrings(function, signature):
    assert function.__doc__ == signature


def test_logging_parameters_are_positional_only():
    with pytest.raises(TypeError):
        _Math.set_logger_level(level=20, name="x")
    with pytest.raises(TypeError):
        _Math.add_logger_callback(callback=print, name="x")
