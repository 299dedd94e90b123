"""The analytical classes: constructors, values and derivatives, derivative objects, addFunctor."""
import gc

import numpy as np
import pytest

from _Math import _Functions as F

# Central differences: step 1e-6 for the first derivative, nested steps of 1e-4 for the second.
FIRST, SECOND = 1e-7, 1e-5


def test_acceptance_example():
    f = F.R2ToR1Analytical("x*y", ["x", "y"])
    assert f(3.0, 2.0) == 6.0
    np.testing.assert_allclose(f.dEval([3.0, 2.0]), [2.0, 3.0], atol=FIRST)
    np.testing.assert_allclose(f.dEval2(3.0, 2.0), [[0.0, 1.0], [1.0, 0.0]], atol=SECOND)


@pytest.mark.parametrize("x", [-1.3, 0.0, 0.4, 2.5])
def test_one_input_against_closed_forms(x):
    f = F.R1ToR1Analytical("sin(x)*exp(x/2)", "x")
    s, c, e = np.sin(x), np.cos(x), np.exp(x / 2)
    assert f(x) == pytest.approx(s * e, rel=1e-15, abs=1e-15)
    assert f.dEval(x) == pytest.approx(c * e + s * e / 2, abs=FIRST)
    assert f.dEval2(x) == pytest.approx(-s * e + c * e + s * e / 4, abs=SECOND)
    g = F.R1ToR3Analytical(["x*x", "cos(x)", "1/(1+x*x)"], "x")
    np.testing.assert_allclose(g(x), [x * x, np.cos(x), 1 / (1 + x * x)], rtol=1e-15)
    np.testing.assert_allclose(g.dEval(x), [2 * x, -np.sin(x), -2 * x / (1 + x * x) ** 2], atol=FIRST)
    np.testing.assert_allclose(g.dEval2(x), [2.0, -np.cos(x), (6 * x * x - 2) / (1 + x * x) ** 3], atol=SECOND)


def test_several_inputs_and_outputs_against_closed_forms():
    f = F.R3ToR2Analytical(["x*y*z", "exp(x)*y + z*z"], ["x", "y", "z"])
    x, y, z = 0.7, -1.1, 1.9
    np.testing.assert_allclose(f(x, y, z), [x * y * z, np.exp(x) * y + z * z], rtol=1e-15)
    jacobian = [[y * z, x * z, x * y], [np.exp(x) * y, np.exp(x), 2 * z]]
    np.testing.assert_allclose(f.dEval([x, y, z]), jacobian, atol=FIRST)
    second = np.array([[[0, z, y], [z, 0, x], [y, x, 0]],
                       [[np.exp(x) * y, np.exp(x), 0], [np.exp(x), 0, 0], [0, 0, 2]]])
    np.testing.assert_allclose(f.dEval2([x, y, z]), second, atol=SECOND)


@pytest.mark.parametrize("names", [["x", "y"], ("x", "y"), "xy"])
def test_names_as_any_sequence_of_two_strings(names):
    assert F.R2ToR1Analytical("x - 2*y", names)(5.0, 1.0) == 3.0


@pytest.mark.parametrize("args", [
    ("x*y", ["x", "y", "z"]),
    ("x*y", ["x"]),
    ("x*y", "xyz"),
    ("x*y", [1, 2]),
    (["x*y"], ["x", "y"]),
])
def test_refused_constructor_arguments(args):
    with pytest.raises(TypeError, match="incompatible constructor arguments"):
        F.R2ToR1Analytical(*args)


def test_one_input_several_outputs_takes_the_name_as_a_string():
    f = F.R1ToR2Analytical(["x", "2*x"], "x")
    np.testing.assert_array_equal(f(1.5), [1.5, 3.0])
    with pytest.raises(TypeError):
        F.R1ToR2Analytical(["x", "2*x"], ["x"])
    with pytest.raises(TypeError):
        F.R1ToR2Analytical(formulas=["x", "2*x"], variable="x")


def test_names_are_checked_by_the_core():
    with pytest.raises(ValueError):
        F.R2ToR1Analytical("x", ["x", ""])


def test_formula_is_checked_only_when_evaluated():
    f = F.R1ToR1Analytical("*x", "x")
    with pytest.raises(RuntimeError, match=r"^Expression evaluation failed\.\.\.$"):
        f(1.0)


# --- derivative objects ---------------------------------------------------------------------------

def test_derivative_object_gives_exact_derivatives():
    # d/dx of x*x*y and d/dy, each with its own exact derivatives: both levels are exact.
    hessian_rows = [F.R2ToR2Analytical(["2*y", "2*x"], "xy"), F.R2ToR2Analytical(["2*x", "0"], "xy")]
    gradient = F.R2ToR2Analytical(["2*x*y", "x*x"], "xy", hessian_rows)
    f = F.R2ToR1Analytical("x*x*y", ["x", "y"], gradient)
    x, y = 1.2345, -0.678
    np.testing.assert_array_equal(f.dEval([x, y]), [2 * x * y, x * x])
    np.testing.assert_array_equal(f.dEval2(x, y), [[2 * y, 2 * x], [2 * x, 0.0]])


def test_derivative_object_replaces_the_finite_differences():
    # A deliberately unrelated derivative shows where the derivative comes from.
    f = F.R1ToR2Analytical(["x*x", "x"], "x", [F.R1ToR1Analytical("7", "x"), F.R1ToR1Analytical("-1", "x")])
    np.testing.assert_array_equal(f.dEval(3.0), [7.0, -1.0])
    np.testing.assert_array_equal(f(3.0), [9.0, 3.0])


@pytest.mark.parametrize("derivatives", [
    [F.R1ToR1Analytical("1", "x")],
    [F.R1ToR1Analytical("1", "x")] * 3,
    [F.R1ToR1Analytical("1", "x"), None],
    [F.R1ToR1Analytical("1", "x"), F.R1ToR1Uniform(1.0)],
    [F.R1ToR1Analytical("1", "x"), F.R2ToR2Analytical(["1", "1"], "xy")],
])
def test_refused_derivative_lists(derivatives):
    with pytest.raises(TypeError, match="incompatible constructor arguments"):
        F.R1ToR2Analytical(["x", "x"], "x", derivatives)


@pytest.mark.parametrize("derivative", [
    F.R2ToR1Analytical("1", "xy"), F.R2ToR2Uniform(1.0, 1.0), None,
])
def test_refused_derivative_objects(derivative):
    with pytest.raises(TypeError, match="incompatible constructor arguments"):
        F.R2ToR1Analytical("x*y", "xy", derivative)


def test_derivative_objects_are_copies():
    derivative = F.R1ToR1Analytical("g(x)", "x")
    f = F.R1ToR1Analytical("x", "x", derivative)
    derivative.addFunctor("g", F.R1ToR1Uniform(4.0))
    assert derivative(0.0) == 4.0
    # The copy inside f never saw g.
    with pytest.raises(RuntimeError, match="Expression evaluation failed"):
        f.dEval(0.0)
    # Registered on f, the sub-function reaches its copy.
    f.addFunctor("g", F.R1ToR1Uniform(5.0))
    assert f.dEval(0.0) == 5.0


# --- addFunctor -----------------------------------------------------------------------------------

def test_sub_function_in_a_formula():
    f = F.R2ToR1Analytical("g(x)+y", ["x", "y"])
    assert f.addFunctor("g", F.R1ToR1Analytical("2*z", "z")) is None
    assert f(3.0, 1.0) == 7.0


@pytest.mark.parametrize("k", range(1, 6))
def test_overload_follows_the_inputs_of_the_sub_function(k):
    args = ", ".join(["x"] * k)
    f = F.R1ToR1Analytical(f"u({args}) + 1", "x")
    names = "abcdf"[:k]  # e is a constant
    sub = getattr(F, f"R{k}ToR1Analytical")("+".join(names), names if k > 1 else "a")
    f.addFunctor("u", sub)
    assert f(2.0) == 2.0 * k + 1


def test_sub_functions_of_every_kind_with_one_output():
    f = F.R2ToR1Analytical("u(x, y) + s(x) + w(x, y, 1)", ["x", "y"])
    f.addFunctor("u", F.R2ToR1Uniform(10.0))
    f.addFunctor("s", F.R1ToR1Step(0.0, 100.0))
    f.addFunctor("w", F.R3ToR1UserDefinedNArgs(lambda a, b, c: a * b * c))
    assert f(2.0, 3.0) == 10.0 + 100.0 + 6.0


@pytest.mark.parametrize("func", [F.R1ToR2Analytical(["x", "x"], "x"), lambda x: x, 3.0, F.R2ToR2Zero()])
def test_refused_sub_functions(func):
    f = F.R1ToR1Analytical("x", "x")
    with pytest.raises(TypeError, match="incompatible function arguments"):
        f.addFunctor("g", func)
    with pytest.raises(TypeError):
        f.addFunctor(name="g", func=F.R1ToR1Zero())


def test_none_as_sub_function_is_refused():
    f = F.R1ToR1Analytical("g(x)", "x")
    with pytest.raises(ValueError):
        f.addFunctor("g", None)


def test_sub_function_outlives_its_python_name():
    f = F.R1ToR1Analytical("g(x) * 2", "x")
    sub = F.R1ToR1Analytical("x + 1", "x")
    f.addFunctor("g", sub)
    del sub
    gc.collect()
    assert f(1.0) == 4.0


def test_first_registration_of_a_name_wins():
    f = F.R1ToR1Analytical("g(x)", "x")
    f.addFunctor("g", F.R1ToR1Uniform(1.0))
    f.addFunctor("g", F.R1ToR1Uniform(2.0))
    assert f(0.0) == 1.0
    # Another number of inputs is another table: the same name can serve both.
    f.addFunctor("g", F.R2ToR1Uniform(3.0))
    assert F.R1ToR1Analytical("x", "x")(0.0) == 0.0
    g = F.R1ToR1Analytical("g(x) + g(x, x)", "x")
    g.addFunctor("g", F.R1ToR1Uniform(1.0))
    g.addFunctor("g", F.R2ToR1Uniform(3.0))
    assert g(0.0) == 4.0


def test_sub_function_reaches_the_derivative_objects():
    f = F.R1ToR1Analytical("g(x)", "x", F.R1ToR1Analytical("dg(x)", "x"))
    f.addFunctor("g", F.R1ToR1Analytical("x*x", "x"))
    f.addFunctor("dg", F.R1ToR1Analytical("2*x", "x"))
    assert f(3.0) == 9.0
    assert f.dEval(3.0) == 6.0


def test_nested_sub_functions():
    inner = F.R1ToR1Analytical("3*x", "x")
    middle = F.R1ToR1Analytical("h(x) + 1", "x")
    middle.addFunctor("h", inner)
    outer = F.R2ToR1Analytical("m(x) * y", "xy")
    outer.addFunctor("m", middle)
    assert outer(2.0, 10.0) == 70.0


def test_letter_case_folds_for_ascii_letters_only():
    # Names outside ASCII match as their exact bytes: é and É are two variables.
    f = F.R2ToR1Analytical("é + 10 * É + PI * 0 + Sin(0)", ["é", "É"])
    assert f(1.0, 2.0) == 21.0
    for formula in ("Pİ", "SİN(0)", "ÉÉ"):
        with pytest.raises(RuntimeError, match="^Expression evaluation failed...$"):
            F.R1ToR1Analytical(formula, "É")(0.0)
