import numpy as np
import pytest
from scipy import integrate

from _Math import Integration

PAD = " " * 24
D1 = (
    "Integrate with Simpson rules\n"
    "    \t\t            :param y: Evalution of f(x)\n"
    f"{PAD}:param x: Point at which the function is evaluated\n"
    f"{PAD}:return: the integral $\\int_x f(x) dx$\n"
    f"{PAD}"
)
D2 = D1.replace("Integrate with Simpson rules", "Integrate with trapezoidal rule")
D3 = (
    "Integrate with trapezoidal rule a one variable function with equally distributed points\n"
    f"{PAD}:param f: 1D array of $f(x_i)$\n"
    f"{PAD}:param dx: $\\Delta x$\n"
    f"{PAD}:return: $\\int f(x) dx$\n"
    f"{PAD}"
)
D4 = (
    "Integrate with trapezoidal rule a two variable function with equally distributed points\n"
    f"{PAD}:param f_xy: 2D array of $f(x_i,y_j)$\n"
    f"{PAD}:param dx: $\\Delta x$\n"
    f"{PAD}:param dy: $\\Delta y$\n"
    f"{PAD}:return: $\\int\\int f(x,y) dx dy$\n"
    f"{PAD}"
)


def test_docstrings():
    assert Integration.simps.__doc__.endswith("\n\n" + D1 + "\n")
    doc = Integration.trapz.__doc__
    positions = [doc.index("\n\n" + d + "\n") for d in (D2, D3, D4)]
    assert positions == sorted(positions)
    assert doc.count("trapz(arg0") == 3


@pytest.mark.parametrize("n", [1, 2, 3, 10, 57])
def test_trapz_against_numpy(n):
    rng = np.random.default_rng(n)
    y = rng.normal(size=n)
    x = np.cumsum(rng.uniform(-0.2, 1.0, size=n))  # uneven, with some decreasing steps
    assert Integration.trapz(y, x) == pytest.approx(np.trapezoid(y, x), rel=1e-13, abs=1e-14)
    assert Integration.trapz(y, 0.37) == pytest.approx(np.trapezoid(y, dx=0.37) if n > 1 else y[0] * 0.37, rel=1e-13)


@pytest.mark.parametrize("shape", [(2, 2), (3, 5), (6, 4), (1, 5), (4, 1)])
def test_trapz_grid_against_numpy(shape):
    rng = np.random.default_rng(shape[0] * 10 + shape[1])
    f = rng.normal(size=shape)
    dx, dy = 0.3, 1.7

    def along(values, step, axis):
        # A single sample line is the rule's whole: both halves fall on it.
        return np.trapezoid(values, dx=step, axis=axis) if values.shape[axis] > 1 else values.sum(axis=axis) * step

    expected = along(along(f, dy, 1), dx, 0)
    assert Integration.trapz(f, dx, dy) == pytest.approx(expected, rel=1e-13)
    # Any memory layout of the caller's array gives the same result.
    assert Integration.trapz(np.asfortranarray(f), dx, dy) == pytest.approx(expected, rel=1e-13)
    assert Integration.trapz(f.T.copy().T, dx, dy) == pytest.approx(expected, rel=1e-13)


@pytest.mark.parametrize(
    "args, expected",
    [
        (([1.0, 2, 3], [0.0, 1, 3]), 6.5),
        (([5.0], [2.0]), 0.0),
        (([1.0, 1], [1.0, 0]), -1.0),
        (([1.0, 2], [0.0, 1, 100]), 1.5),
        (([1.0, 2, 3], 0.5), 2.0),
        (([4.0], 0.5), 2.0),
        (([[1.0, 2], [3, 4]], 1.0, 1.0), 2.5),
        (([[1.0, 2, 3]], 2.0, 1.0), 8.0),
        (([[7.0]], 2.0, 3.0), 42.0),
    ],
)
def test_trapz_examples(args, expected):
    assert Integration.trapz(*args) == expected


@pytest.mark.parametrize(
    "args, words",
    [
        (([], []), "no samples"),
        ((np.zeros(0), 0.5), "no samples"),
        ((np.zeros((0, 3)), 1.0, 1.0), "no samples"),
        ((np.zeros((3, 0)), 1.0, 1.0), "no samples"),
        (([1.0, 2, 3], [0.0, 1]), "fewer abscissae"),
        (([1.0], []), "fewer abscissae"),
    ],
)
def test_trapz_refuses_what_it_cannot_read(args, words):
    with pytest.raises(ValueError, match=words):
        Integration.trapz(*args)


@pytest.mark.parametrize("degree", [0, 1, 2])
def test_simps_exact_for_quadratics_on_any_spacing(degree):
    rng = np.random.default_rng(degree)
    poly = np.polynomial.Polynomial(rng.normal(size=degree + 1))
    for n in (3, 5, 11, 31):
        x = np.sort(rng.uniform(-2, 3, size=n))
        exact = poly.integ()(x[-1]) - poly.integ()(x[0])
        assert Integration.simps(poly(x), x) == pytest.approx(exact, rel=1e-12, abs=1e-12)
        # Reversed abscissae integrate backwards.
        assert Integration.simps(poly(x[::-1]), x[::-1]) == pytest.approx(-exact, rel=1e-12, abs=1e-12)


def test_simps_exact_for_cubics_on_even_spacing():
    poly = np.polynomial.Polynomial([0.5, -1.0, 2.0, 3.0])
    for n in (3, 7, 21):
        x = np.linspace(-1.0, 2.5, n)
        exact = poly.integ()(2.5) - poly.integ()(-1.0)
        assert Integration.simps(poly(x), x) == pytest.approx(exact, rel=1e-13)


def test_simps_fourth_order_and_scipy_agreement():
    errors = []
    for n in (9, 17, 33, 65):
        x = np.linspace(0.0, 2.0, n)
        errors.append(abs(Integration.simps(np.exp(x), x) - (np.exp(2.0) - 1.0)))
    ratios = [a / b for a, b in zip(errors, errors[1:])]
    assert all(14.0 < r < 18.0 for r in ratios), ratios
    rng = np.random.default_rng(1)
    x = np.sort(rng.uniform(0, 4, size=25))
    y = np.sin(x)
    assert Integration.simps(y, x) == pytest.approx(integrate.simpson(y, x=x), rel=1e-12)


@pytest.mark.parametrize("n", [0, 2, 4, 10])
def test_simps_even_count_not_implemented(n):
    with pytest.raises(RuntimeError) as info:
        Integration.simps(np.ones(n), np.arange(float(n)))
    assert str(info.value) == "Not implemented yet"


@pytest.mark.parametrize(
    "y, x, words",
    [
        ([1.0], [0.0], "at least three samples"),
        ([1.0, 2, 3], [0.0, 1], "fewer abscissae"),
    ],
)
def test_simps_refuses_what_it_cannot_integrate(y, x, words):
    with pytest.raises(ValueError, match=words):
        Integration.simps(y, x)


def layouts(values):
    """The same float64 samples as a C-ordered array sees them, in other layouts and types."""
    values = np.asarray(values, dtype=float)
    padded = np.zeros(2 * len(values))
    padded[::2] = values
    reversed_ = values[::-1].copy()[::-1]
    big_endian = values.astype(">f8")
    return [padded[::2], reversed_, values[:, None], np.asfortranarray(values[:, None]), big_endian, list(values)]


def test_samples_in_any_layout_give_the_same_result():
    rng = np.random.default_rng(4)
    y = rng.normal(size=101)
    x = np.cumsum(rng.uniform(0.1, 1.0, size=101))
    kept = (y.copy(), x.copy())
    for function in (lambda y, x: Integration.trapz(y, x), Integration.simps):
        expected = function(y, x)
        for y_view, x_view in zip(layouts(y), layouts(x)):
            assert function(y_view, x_view) == expected
            assert function(y_view, x) == expected
    np.testing.assert_array_equal(y, kept[0])
    np.testing.assert_array_equal(x, kept[1])
    ints = np.arange(11)
    assert Integration.trapz(ints, ints) == Integration.trapz(ints.astype(float), ints.astype(float))
    assert Integration.simps(ints.astype(np.float32), ints) == Integration.simps(ints.astype(float), ints.astype(float))
