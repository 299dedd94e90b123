"""The constant, callable-backed, polynomial, tabulated, step, current and scaled-axis classes."""
import gc
import math

import numpy as np
import numpy.polynomial.polynomial as P
import pytest
from scipy.interpolate import RegularGridInterpolator

from _Math import _Functions as F

# --- uniform and zero -----------------------------------------------------------------------------


def test_uniform_one_output():
    f = F.R1ToR1Uniform(2.5)
    for x in (-1e9, 0.0, 3.0):
        assert f(x) == f.eval(x) == 2.5
        assert f.dEval(x) == f.dEval2(x) == 0.0


def test_uniform_from_an_array_or_from_floats():
    for f in (F.R2ToR6Uniform(np.arange(1.0, 7.0)), F.R2ToR6Uniform(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)):
        for x in ([0.0, 0.0], [5.0, -2.0]):
            np.testing.assert_array_equal(f(x), np.arange(1.0, 7.0))
            np.testing.assert_array_equal(f.dEval(*x), np.zeros((6, 2)))
            np.testing.assert_array_equal(f.dEval2(x), np.zeros((6, 2, 2)))
    g = F.R3ToR1Uniform(4.0)
    assert g([1.0, 2.0, 3.0]) == g(1.0, 2.0, 3.0) == 4.0
    np.testing.assert_array_equal(g.dEval2(1.0, 2.0, 3.0), np.zeros((3, 3)))
    np.testing.assert_array_equal(F.R2ToR2Uniform([1, 2])(0.0, 0.0), [1.0, 2.0])


def test_zero():
    f = F.R1ToR3Zero()
    for method in (f.eval, f.dEval, f.dEval2):
        np.testing.assert_array_equal(method(1.5), np.zeros(3))
    assert isinstance(F.R1ToR1Zero(), F._R1ToR1ABC) and not isinstance(F.R1ToR1Zero(), F.R1ToR1Uniform)


@pytest.mark.parametrize("build", [
    lambda: F.R1ToR2Uniform(1.0),
    lambda: F.R1ToR2Uniform(np.ones(3)),
    lambda: F.R1ToR1Zero(1.0),
    lambda: F.R1ToR1Uniform(),
    lambda: F.R1ToR1Uniform(scalar=1.0),
])
def test_refused_uniform_and_zero_constructions(build):
    with pytest.raises(TypeError, match="incompatible constructor arguments"):
        build()


# --- callable-backed ------------------------------------------------------------------------------


def test_callable_receives_a_one_dimensional_copy():
    seen = []

    def product(x):
        seen.append(x.shape)
        x[:] = 100.0  # must not reach the caller or later evaluations
        return 0.0

    f = F.R2ToR1UserDefined(product)
    point = np.array([2.0, 3.0])
    f(point)
    assert seen == [(2,)]
    np.testing.assert_array_equal(point, [2.0, 3.0])
    g = F.R2ToR1UserDefined(lambda x: x[0] * x[1])
    assert g(point) == g(2.0, 3.0) == 6.0


def test_callable_with_separate_arguments():
    f = F.R2ToR1UserDefinedNArgs(lambda a, b: a * b)
    assert f([2.0, 3.0]) == f(2.0, 3.0) == 6.0
    g = F.R3ToR2UserDefinedNArgs(lambda a, b, c: (a + b, b * c))
    np.testing.assert_array_equal(g(1.0, 2.0, 3.0), [3.0, 6.0])


@pytest.mark.parametrize("result", [lambda t: [t, 2 * t], lambda t: np.array([[t], [2 * t]]),
                                    lambda t: np.array([t, 2 * t]), lambda t: (t, 2 * t)])
def test_callable_results_that_convert(result):
    np.testing.assert_array_equal(F.R1ToR2UserDefined(result)(1.0), [1.0, 2.0])


def test_int_result_becomes_a_float():
    value = F.R2ToR1UserDefined(lambda x: 3)([0.0, 0.0])
    assert type(value) is float and value == 3.0


@pytest.mark.parametrize("result", [lambda t: np.array([[t, 2 * t]]), lambda t: [t, t, t], lambda t: "ab",
                                    lambda t: None])
def test_callable_results_that_do_not_convert(result):
    f = F.R1ToR2UserDefined(result)
    with pytest.raises(RuntimeError, match="^Unable to cast Python instance of type"):
        f(1.0)


class Marker(Exception):
    pass


@pytest.mark.parametrize("name", ["R1ToR1UserDefined", "R2ToR2UserDefined", "R3ToR1UserDefinedNArgs"])
def test_python_error_passes_through_unchanged(name):
    raised = Marker("from the callable")

    def fail(*args):
        raise raised

    f = getattr(F, name)(fail)
    n = int(name[1])
    x = 0.5 if n == 1 else [0.5] * n
    for method in (f, f.eval, f.dEval, f.dEval2):
        with pytest.raises(Marker) as info:
            method(x)
        assert info.value is raised
    if n > 1:
        with pytest.raises(Marker):
            f.eval(*x)


def test_wrong_argument_count_of_the_callable_raises_its_type_error():
    f = F.R2ToR1UserDefinedNArgs(lambda a: a)
    with pytest.raises(TypeError, match="positional argument"):
        f(1.0, 2.0)


def test_none_as_callable():
    for f, x in ((F.R1ToR1UserDefined(None), 0.0), (F.R2ToR1UserDefinedNArgs(None), [0.0, 0.0])):
        for method in (f, f.eval, f.dEval, f.dEval2):
            with pytest.raises(RuntimeError):
                method(x)
    with pytest.raises(TypeError, match="incompatible constructor arguments"):
        F.R1ToR1UserDefined(42)


def test_calls_per_derivative():
    # Central differences: two calls per input for the first derivative; three for the second
    # derivative of one input, and nested first differences (4 n^2 calls) for several.
    calls = []
    f = F.R1ToR1UserDefined(lambda t: calls.append(t) or t * t * t)
    assert f.dEval(2.0) == pytest.approx(12.0, abs=1e-7)
    assert calls == pytest.approx([2.0 - 1e-6, 2.0 + 1e-6], abs=1e-15)
    calls.clear()
    assert f.dEval2(2.0) == pytest.approx(12.0, abs=1e-5)
    assert len(calls) == 3
    counted = []
    g = F.R2ToR1UserDefined(lambda x: counted.append(1) or x[0] * x[0] * x[1])
    np.testing.assert_allclose(g.dEval([1.0, 2.0]), [4.0, 1.0], atol=1e-7)
    assert len(counted) == 4
    counted.clear()
    np.testing.assert_allclose(g.dEval2(1.0, 2.0), [[4.0, 2.0], [2.0, 0.0]], atol=1e-5)
    assert len(counted) == 16


def test_callable_lives_with_the_function():
    def square(t):
        return t * t

    f = F.R1ToR1UserDefined(square)
    del square
    gc.collect()
    assert f(3.0) == 9.0


# --- polynomial -----------------------------------------------------------------------------------

COEFS = [np.array([1.0, -2.0, 0.5, 3.0]), np.array([0.0, 4.0]), np.array([2.0]), np.array([1.0, 0, 0, 0, 0, -1.0]),
         np.array([-1.0, 1.0, 1.0]), np.array([0.25, 0.5, 0.75])]


@pytest.mark.parametrize("m", [1, 2, 3, 6])
@pytest.mark.parametrize("x", [-1.7, 0.0, 0.3, 2.2])
def test_polynomial_against_numpy(m, x):
    coefs = COEFS[:m]
    f = F.R1ToR1Polynomial(coefs[0]) if m == 1 else getattr(F, f"R1ToR{m}Polynomial")(coefs)
    expected = [[P.polyval(x, P.polyder(c, k)) for c in coefs] for k in range(3)]
    for method, values in zip((f.eval, f.dEval, f.dEval2), expected):
        np.testing.assert_allclose(method(x), values[0] if m == 1 else values, rtol=1e-14, atol=1e-14)


def test_polynomial_arguments():
    reference = F.R1ToR2Polynomial([np.array([1.0, 2.0]), np.array([3.0, 4.0, 5.0])])
    for same in (F.R1ToR2Polynomial(([1, 2], [3, 4, 5])),
                 F.R1ToR2Polynomial([np.array([[1.0], [2.0]]), np.array([3, 4, 5])])):
        np.testing.assert_array_equal(same(1.5), reference(1.5))
    coefs = np.array([1.0, 2.0])
    f = F.R1ToR1Polynomial(coefs)
    coefs[:] = 0.0
    assert f(1.0) == 3.0
    for bad in ([np.ones(2)], [np.ones(2)] * 3, [np.ones((1, 2)), np.ones(2)]):
        with pytest.raises(TypeError, match="incompatible constructor arguments"):
            F.R1ToR2Polynomial(bad)
    with pytest.raises(TypeError):
        F.R1ToR1Polynomial(coefs=[1.0])
    with pytest.raises(TypeError):
        F.R1ToR1Polynomial(np.ones((1, 3)))


def test_empty_coefficients_are_refused():
    with pytest.raises(ValueError):
        F.R1ToR1Polynomial([])
    with pytest.raises(ValueError):
        F.R1ToR2Polynomial([[1.0], []])


# --- tabulated ------------------------------------------------------------------------------------

AXIS = np.array([-1.0, 0.0, 0.5, 2.0])


@pytest.mark.parametrize("m", [1, 2, 3, 6])
def test_one_input_table_against_numpy_interp(m):
    datas = [np.sin(AXIS * (k + 1)) + k for k in range(m)]
    axes = [AXIS + 0.1 * k for k in range(m)]
    f = F.R1ToR1Discrete(AXIS, datas[0]) if m == 1 else getattr(F, f"R1ToR{m}Discrete")(axes, datas)
    for x in (-3.0, -1.0, -0.4, 0.25, 0.5, 1.9, 5.0):
        expected = [np.interp(x, axes[k] if m > 1 else AXIS, datas[k]) for k in range(m)]
        np.testing.assert_allclose(f(x), expected[0] if m == 1 else expected, rtol=1e-14, atol=1e-14)
    # Between nodes the derivative is the slope of the segment.
    np.testing.assert_allclose(F.R1ToR1Discrete(AXIS, datas[0]).dEval(1.0),
                               (datas[0][3] - datas[0][2]) / 1.5, rtol=1e-7)


def test_two_input_table_against_scipy():
    axis1, axis2 = np.array([0.0, 1.0, 3.0]), np.array([-1.0, 0.0, 2.0, 2.5])
    data = np.arange(12.0).reshape(3, 4) ** 1.5
    f = F.R2ToR1Discrete(axis1, axis2, data)
    g = F.R2ToR2Discrete([axis1, axis1], [axis2, axis2 * 2], [data, -data])
    reference = RegularGridInterpolator((axis1, axis2), data)
    reference2 = RegularGridInterpolator((axis1, axis2 * 2), -data)
    for x in ([0.0, -1.0], [0.5, 0.5], [2.9, 2.4], [3.0, 2.5], [1.0, 0.0]):
        assert f(x) == pytest.approx(reference(x)[0], rel=1e-14, abs=1e-14)
        assert f(*x) == f(x)
        np.testing.assert_allclose(g(x), [reference(x)[0], reference2(x)[0]], rtol=1e-14, atol=1e-14)


def test_two_input_data_is_not_transposed():
    with pytest.raises(ValueError):
        F.R2ToR1Discrete([0.0, 1.0, 2.0], [0.0, 1.0], np.zeros((2, 3)))


@pytest.mark.parametrize("build", [
    lambda: F.R1ToR1Discrete([], []),
    lambda: F.R1ToR1Discrete([0.0], [1.0]),
    lambda: F.R1ToR1Discrete([0.0, 1.0, 2.0], [1.0, 2.0]),
    lambda: F.R1ToR2Discrete([[0.0, 1.0], [0.0, 1.0]], [[0.0, 1.0], [0.0]]),
    lambda: F.R2ToR1Discrete([0.0, 1.0], [0.0, 1.0], np.zeros((2, 1))),
    lambda: F.R2ToR1Discrete([0.0, 1.0], [], np.zeros((2, 0))),
    lambda: F.R2ToR2Discrete([[0.0, 1.0]] * 2, [[0.0, 1.0]] * 2, [np.zeros((2, 2)), np.zeros((1, 2))]),
])
def test_tables_shorter_than_their_axes_are_refused(build):
    with pytest.raises(ValueError):
        build()


def test_table_arguments_are_copied():
    axis, data = np.array([0.0, 1.0]), np.array([0.0, 10.0])
    f = F.R1ToR1Discrete(axis, data)
    data[:] = -1.0
    axis[:] = [5.0, 6.0]
    assert f(0.5) == 5.0
    with pytest.raises(TypeError):
        F.R1ToR2Discrete([axis], [data])
    with pytest.raises(TypeError):
        F.R1ToR1Discrete(axis=axis, data=data)


# --- step and current -----------------------------------------------------------------------------


def test_step():
    for f in (F.R1ToR1Step(1.0, 5.0), F.R1ToR1Step(1, 5)):
        assert [f(x) for x in (-2.0, 0.999, 1.0, 7.0)] == [0.0, 0.0, 5.0, 5.0]
        assert all(f.dEval(x) == 0.0 and f.dEval2(x) == 0.0 for x in (0.0, 1.0, 2.0))
        assert type(f.dEval(0.0)) is float


def current_closed_form(z, surface, seabed, heading, depth, exponent, wind, wind_heading, wind_limit):
    if z > 0:
        return [0.0, 0.0, 0.0]
    depth, wind_limit = abs(depth), abs(wind_limit)
    tide = seabed if z <= -depth else seabed + (surface - seabed) * ((z + depth) / depth) ** (1 / exponent)
    w = 0.0 if z <= -wind_limit else wind * (1 + z / wind_limit)
    return [tide * math.cos(heading) + w * math.cos(wind_heading),
            tide * math.sin(heading) + w * math.sin(wind_heading), 0.0]


def test_current_profile():
    args = [1.2, 0.3, 0.4, 30.0, 7.0, 0.5, 2.0, 20.0]
    flipped = list(args)
    flipped[3], flipped[7] = -30.0, -20.0
    f, g = F.R4ToR3Current(*args), F.R4ToR3Current(*flipped)
    for z in (3.0, 0.0, -0.5, -10.0, -20.0, -25.0, -30.0, -45.0):
        x = [1.0, -2.0, 3.0, z]
        np.testing.assert_allclose(f(x), current_closed_form(z, *args), rtol=1e-13, atol=1e-15)
        np.testing.assert_array_equal(g(x), f(*x))
    np.testing.assert_array_equal(f.dEval([0.0, 0.0, 0.0, -10.0])[:, :3], np.zeros((3, 3)))
    assert f.dEval2([0.0, 0.0, 0.0, -10.0]).shape == (3, 4, 4)


def test_current_arguments():
    for args in ([1.0] * 7, [1.0] * 9):
        with pytest.raises(TypeError, match="incompatible constructor arguments"):
            F.R4ToR3Current(*args)
    with pytest.raises(TypeError):
        F.R4ToR3Current(surfaceTideCurrent=1.0, seabedTideCurrent=1.0, tideCurrentHeading=0.0, waterdepth=1.0,
                        powerLawExponent=1.0, surfaceWindInducedCurrent=0.0, windInducedCurrentHeading=0.0,
                        windInfluenceWaterdepthLimit=1.0)
    F.R4ToR3Current(*([1] * 8))


# --- scaled axis ----------------------------------------------------------------------------------


def test_scaled_axis_rules():
    g = F.R1ToR1Polynomial([0.0, 1.0, 0.0, 1.0])  # x + x^3
    f = F.R1ToR1ScaledAxis(g)
    assert f.getScaleFactor() == 1.0
    assert (f(0.7), f.dEval(0.7), f.dEval2(0.7)) == (g(0.7), g.dEval(0.7), g.dEval2(0.7))
    assert f.setScaleFactor(2.0) is None
    assert f.getScaleFactor() == 2.0
    assert f(0.7) == g(1.4) and f.dEval(0.7) == g.dEval(1.4) and f.dEval2(0.7) == g.dEval2(1.4)
    f.setScaleFactor(0.0)
    assert f(123.0) == g(0.0)
    inner = F.R1ToR1ScaledAxis(g)
    inner.setScaleFactor(3.0)
    outer = F.R1ToR1ScaledAxis(inner)
    outer.setScaleFactor(2.0)
    assert outer(0.5) == g(3.0)
    assert F.R1ToR1ScaledAxis(F.R1ToR1Uniform(3.0))(17.0) == 3.0


def test_scaled_axis_several_inputs_scales_the_first_only():
    g = F.R2ToR1Analytical("x*x + 10*y", ["x", "y"])
    f = F.R2ToR1ScaledAxis(g)
    f.setScaleFactor(3.0)
    assert f([1.0, 5.0]) == f(1.0, 5.0) == g(3.0, 5.0) == 59.0
    np.testing.assert_array_equal(f.dEval(1.0, 5.0), g.dEval(3.0, 5.0))
    h = F.R3ToR1ScaledAxis(F.R3ToR1UserDefinedNArgs(lambda a, b, c: a - b - c))
    h.setScaleFactor(-1.0)
    assert h(1.0, 2.0, 3.0) == -6.0


def test_scaled_axis_keeps_the_wrapped_function():
    f = F.R1ToR2ScaledAxis(F.R1ToR2Analytical(["x", "2*x"], "x"))
    gc.collect()
    f.setScaleFactor(2.0)
    np.testing.assert_array_equal(f(1.0), [2.0, 4.0])
    raised = Marker()

    def fail(t):
        raise raised

    with pytest.raises(Marker):
        F.R1ToR3ScaledAxis(F.R1ToR3UserDefined(fail))(1.0)


@pytest.mark.parametrize("value", [float("inf"), float("nan"), -2.5])
def test_scale_factor_is_not_checked(value):
    f = F.R1ToR1ScaledAxis(F.R1ToR1Analytical("x", "x"))
    f.setScaleFactor(value)
    assert f.getScaleFactor() == value or (math.isnan(value) and math.isnan(f.getScaleFactor()))


def test_scaled_axis_refusals():
    with pytest.raises(ValueError):
        F.R1ToR1ScaledAxis(None)
    for wrong in (F.R1ToR2Uniform(1.0, 2.0), 3.0, lambda x: x):
        with pytest.raises(TypeError, match="incompatible constructor arguments"):
            F.R1ToR1ScaledAxis(wrong)
    f = F.R1ToR1ScaledAxis(F.R1ToR1Zero())
    for bad in ("2", None):
        with pytest.raises(TypeError):
            f.setScaleFactor(bad)
    with pytest.raises(TypeError):
        f.getScaleFactor(1.0)
