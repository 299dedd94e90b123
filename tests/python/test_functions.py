"""The _Functions registration and the evaluation methods every function class shares."""
import textwrap

import numpy as np
import pytest

from _Math import _Functions as F
from fresh_interpreter import run_checked, run_code
from functions_catalogue import BASES, CONCRETE, make, point

IDS = [name for name, *_ in CONCRETE]


def registered_classes():
    return [name for name, value in vars(F).items() if isinstance(value, type)]


def test_registration_order_and_count():
    assert registered_classes() == BASES + IDS
    assert len(BASES) == 17 and len(IDS) == 94


def test_registration_in_a_fresh_interpreter():
    code = "from _Math import _Functions as F; print(sum(isinstance(v, type) for v in vars(F).values()))"
    out = run_code(code, check=True)
    assert out.stdout.strip() == "111"


@pytest.mark.parametrize("base", BASES)
def test_bases_are_bare(base):
    cls = getattr(F, base)
    assert cls.__doc__ is None
    assert cls.__bases__[0].__name__ == "pybind11_object"
    for method in ("eval", "dEval", "dEval2", "__call__", "addFunctor"):
        assert method not in vars(cls)
    assert not hasattr(cls, "eval")
    with pytest.raises(TypeError, match="No constructor defined!$"):
        cls()


@pytest.mark.parametrize("name, kind, n, m", CONCRETE, ids=IDS)
def test_python_base_is_the_pair_base(name, kind, n, m):
    cls = getattr(F, name)
    assert cls.__bases__ == (getattr(F, f"_R{n}ToR{m}ABC"),)


def test_zero_is_not_a_uniform():
    assert issubclass(F.R2ToR1Zero, F._R2ToR1ABC)
    assert not issubclass(F.R2ToR1Zero, F.R2ToR1Uniform)
    assert issubclass(F.R1ToR3Polynomial, F._R1ToR3ABC)


def expected_shapes(n, m):
    """Shapes of the results of eval, dEval, dEval2; None for a float."""
    if n == 1:
        return (None,) * 3 if m == 1 else ((m,),) * 3
    if m == 1:
        return None, (n,), (n, n)
    return (m,), (m, n), (m, n, n)


def evaluate(f, x):
    return f(x), f.eval(x), f.dEval(x), f.dEval2(x)


@pytest.mark.parametrize("name, kind, n, m", CONCRETE, ids=IDS)
def test_result_types_and_shapes(name, kind, n, m):
    f = make(kind, n, m)
    x = point(n)
    called, value, first, second = evaluate(f, x)
    for result, shape in zip((value, first, second), expected_shapes(n, m)):
        if shape is None:
            assert type(result) is float
        else:
            assert isinstance(result, np.ndarray) and result.dtype == np.float64 and result.shape == shape
            assert result.flags.owndata and result.flags.writeable
            if result.ndim >= 2:
                assert result.flags.f_contiguous
    np.testing.assert_array_equal(called, value)


@pytest.mark.parametrize("name, kind, n, m", [c for c in CONCRETE if c[2] >= 2], ids=[c[0] for c in CONCRETE if c[2] >= 2])
def test_separate_floats_give_the_array_results(name, kind, n, m):
    f = make(kind, n, m)
    x = point(n)
    by_array = evaluate(f, x)
    by_floats = f(*x), f.eval(*x), f.dEval(*x), f.dEval2(*x)
    for a, b in zip(by_array, by_floats):
        assert type(a) is type(b)
        np.testing.assert_array_equal(a, b)
    ints = f.eval(*range(1, n + 1))
    np.testing.assert_array_equal(ints, f.eval(*[float(k) for k in range(1, n + 1)]))
    for method in ("__call__", "eval", "dEval", "dEval2"):
        assert getattr(F, name).__dict__[method].__doc__.count(f"{method}(self: _Math._Functions.{name}") == 2


@pytest.mark.parametrize("name, kind, n, m", CONCRETE, ids=IDS)
def test_accepted_input_forms(name, kind, n, m):
    f = make(kind, n, m)
    if n == 1:
        forms = [1, np.float64(1.0), np.int64(1)]
        reference = evaluate(f, 1.0)
    else:
        x = np.arange(1.0, n + 1)
        forms = [x.reshape(n, 1), list(range(1, n + 1)), tuple(x), np.arange(1, n + 1)]
        reference = evaluate(f, x)
    for form in forms:
        for a, b in zip(evaluate(f, form), reference):
            np.testing.assert_array_equal(a, b)


def array_layouts(x):
    """The same float64 values as a fresh one-dimensional array holds them, laid out otherwise."""
    unaligned = np.frombuffer(b"\0" + x.tobytes(), dtype=float, offset=1)
    read_only = x.copy()
    read_only.flags.writeable = False
    return [np.repeat(x, 2)[::2], x[::-1].copy()[::-1], unaligned, x.astype(">f8"), x.astype(np.float32), read_only,
            np.asfortranarray(x.reshape(-1, 1))]


MULTI_INPUT = [c for c in CONCRETE if c[2] >= 2]


@pytest.mark.parametrize("name, kind, n, m", MULTI_INPUT, ids=[c[0] for c in MULTI_INPUT])
def test_array_input_in_any_layout(name, kind, n, m):
    f = make(kind, n, m)
    x = np.arange(1.0, n + 1) / 4
    reference = evaluate(f, x)
    for form in array_layouts(x):
        for a, b in zip(evaluate(f, form), reference):
            np.testing.assert_array_equal(a, b)
    broadcast = np.broadcast_to(np.float64(0.5), (n,))
    for a, b in zip(evaluate(f, broadcast), evaluate(f, np.full(n, 0.5))):
        np.testing.assert_array_equal(a, b)


@pytest.mark.parametrize("name, kind, n, m", CONCRETE, ids=IDS)
def test_refused_inputs(name, kind, n, m):
    f = make(kind, n, m)
    bad = ["1.0", None]
    if n == 1:
        bad += [np.array([1.0, 2.0])]
    else:
        bad += [np.ones(n + 1), np.ones((1, n)), np.ones((n, 1, 1)), [1.0] * (n - 1)]
    for method in (f, f.eval, f.dEval, f.dEval2):
        for arg in bad:
            with pytest.raises(TypeError, match="incompatible function arguments"):
                method(arg)
        with pytest.raises(TypeError):
            method(arg0=point(n))
        with pytest.raises(TypeError):
            method(*([1.0] * (n + 1)))
        if n >= 2:
            with pytest.raises(TypeError):
                method(*(["1.0"] + [1.0] * (n - 1)))


@pytest.mark.parametrize("name, kind, n, m", CONCRETE, ids=IDS)
def test_results_are_copies(name, kind, n, m):
    f = make(kind, n, m)
    x = point(n)
    first = evaluate(f, x)
    kept = [np.array(r, copy=True) for r in first]
    for r in first:
        if isinstance(r, np.ndarray):
            r[...] = 1234.5
    if n == 1:
        evaluate(f, 1.7)
    else:
        evaluate(f, x + 0.25)
    for a, b in zip(evaluate(f, x), kept):
        np.testing.assert_array_equal(a, b)


def test_second_derivative_tensor_layout():
    # Output i = (i + 1) * x_0^2 * x_1 + x_2 * x_{i}: every (i, j, k) has its own value.
    f = F.R3ToR2Analytical(["x*x*y + z*x", "2*x*x*y + z*y"], ["x", "y", "z"])
    x, y, z = 0.5, -1.5, 2.0
    exact = np.zeros((2, 3, 3))
    for i in range(2):
        c = i + 1
        exact[i, 0, 0] = 2 * c * y
        exact[i, 0, 1] = exact[i, 1, 0] = 2 * c * x
        exact[i, 2, i] = exact[i, i, 2] = 1.0
    second = f.dEval2([x, y, z])
    assert second.flags.f_contiguous
    np.testing.assert_allclose(second, exact, atol=1e-6)


@pytest.mark.parametrize("missing, error", [
    ("None", "TypeError"),
    # An instance whose constructor never ran.
    ("cls.__new__(cls)", "RuntimeError"),
    # An unconstructed instance of another class is first of all the wrong type.
    ("(lambda other: other.__new__(other))(F.R2ToR2Zero if cls is F.R1ToR1Zero else F.R1ToR1Zero)", "TypeError"),
])
def test_method_without_its_object_raises(missing, error):
    # Run apart: a method called without its object would bring the interpreter down.
    script = textwrap.dedent(f"""
        import numpy as np
        from _Math import _Functions as F
        from functions_catalogue import CONCRETE, point
        checked = 0
        for name, kind, n, m in CONCRETE:
            cls = getattr(F, name)
            calls = [(method, (point(n),)) for method in ("__call__", "eval", "dEval", "dEval2")]
            if n >= 2:
                calls += [(method, tuple(point(n))) for method in ("__call__", "eval", "dEval", "dEval2")]
            if kind == "Analytical":
                calls += [("addFunctor", ("g", F.R1ToR1Zero())), ("addFunctor", ("g", F.R2ToR1Zero()))]
            if kind == "ScaledAxis":
                calls += [("setScaleFactor", (2.0,)), ("getScaleFactor", ())]
            for method, args in calls:
                try:
                    getattr(cls, method)({missing}, *args)
                except {error}:
                    checked += 1
                else:
                    raise SystemExit(f"{{name}}.{{method}} ran without its object")
        print(checked)
    """)
    tests_dir = __import__("pathlib").Path(__file__).parent
    out = run_checked(script, cwd=tests_dir)
    assert int(out.stdout) > 500


# A function object handed to another one's constructor or method; missing(n) stands for the
# R{n}ToR{n}Analytical given, with the error expected when it is None.
OBJECT_ARGUMENTS = [
    ('F.R1ToR1Analytical("x", "x", missing(1))', "TypeError"),
    ('F.R3ToR1Analytical("x", ["x", "y", "z"], missing(3))', "TypeError"),
    ('F.R1ToR3Analytical(["x", "x", "x"], "x", [F.R1ToR1Analytical("1", "x"), missing(1), '
     'F.R1ToR1Analytical("1", "x")])', "TypeError"),
    ('F.R3ToR2Analytical(["x", "y"], ["x", "y", "z"], [missing(3), '
     'F.R3ToR3Analytical(["0", "1", "0"], ["x", "y", "z"])])', "TypeError"),
    ("F.R1ToR1ScaledAxis(missing(1))", "ValueError"),
    ('F.R2ToR1Analytical("g(x)", ["x", "y"]).addFunctor("g", missing(1))', "ValueError"),
]


@pytest.mark.parametrize("never_constructed", [False, True], ids=["None", "__new__"])
@pytest.mark.parametrize("call, none_error", OBJECT_ARGUMENTS,
                         ids=["one", "one-of-n", "list-1-m", "list-n-m", "ScaledAxis", "addFunctor"])
def test_function_argument_without_its_object_raises(call, none_error, never_constructed):
    # Run apart: a function object copied from raw memory would bring the interpreter down.
    error = "RuntimeError" if never_constructed else none_error
    script = textwrap.dedent(f"""
        from _Math import _Functions as F
        def missing(n):
            cls = getattr(F, f"R{{n}}ToR{{n}}Analytical")
            return cls.__new__(cls) if {never_constructed} else None
        try:
            {call}
        except {error}:
            pass
        else:
            raise SystemExit("accepted")
    """)
    out = run_checked(script)


def test_evaluation_error_reaches_python():
    f = F.R2ToR1Analytical("*x", ["x", "y"])
    for method in (f, f.eval):
        with pytest.raises(RuntimeError, match=r"^Expression evaluation failed\.\.\.$"):
            method([1.0, 2.0])
