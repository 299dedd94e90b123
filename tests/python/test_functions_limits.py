"""The limits that keep every operation on function objects within a thread stack of 256 KiB:
names, chains of objects holding one another, and nesting of formulas. Each case runs on such
a thread in an interpreter of its own, where a failure would be a crash."""
import textwrap

import pytest

from fresh_interpreter import SANITIZED, run_on_small_stack

PRELUDE = """
from _Math import _Functions as F
"""


def on_small_stack(body):
    out = run_on_small_stack(PRELUDE + textwrap.dedent(body))
    assert out.returncode == 0, out.stderr + out.stdout
    return out.stdout.strip()


NAME_REFUSAL = "ValueError('Invalid name of {} characters: a name holds at most 256')"


@pytest.mark.parametrize("body, length", [
    ("F.R1ToR1Analytical('x', 'x' * 8000)", 8000),
    ("F.R2ToR1Analytical('x', ['x', 'y' * 300000])", 300000),
    ("F.R1ToR1Analytical('x', 'x').addFunctor('g' * 300000, F.R1ToR1Uniform(1.0))", 300000),
    ("F.R1ToR1Analytical('x', 'x').addFunctor('g' * 257, F.R2ToR1Uniform(1.0))", 257),
])
def test_long_names_are_refused(body, length):
    assert on_small_stack("return " + body) == NAME_REFUSAL.format(length)


def test_names_up_to_the_limit_work():
    assert on_small_stack("""
        x, g = 'x' * 256, 'g' * 256
        f = F.R1ToR1Analytical(g + '(' + x + ') + ' + x, x)
        f.addFunctor(g, F.R1ToR1Analytical('2 * t', 't'))
        return f(3.0)
    """) == "9.0"


# Names chained so that each one lengthens the path of the one before: the tables' tree is then
# as deep as the names are many. A name may hold any byte.
@pytest.mark.parametrize("names", [
    "[bytes([127]) * p + bytes([c]) for p in range(20) for c in range(1, 128)]",
    "[b'a' * 230 + bytes([127]) * p + bytes([c]) for p in range(19) for c in range(1, 128)]",
    f"[bytes([255]) * p + bytes([c]) for p in range({40 if SANITIZED else 100}) for c in range(1, 255)]",
    "['f%05d' % k for k in range(20000)]",
], ids=["2540 chained", "after a long prefix", "every byte", "natural"])
def test_any_names_are_copied_released_and_read_on_a_small_stack(names):
    assert on_small_stack(f"""
        names = {names}
        # The deepest name, where a formula can spell it.
        last = names[-1].decode('latin-1') if isinstance(names[-1], bytes) else names[-1]
        call = last if last.isascii() else 'g'
        sub = F.R1ToR1Analytical('2 * t + 1', 't')
        f = F.R1ToR1Analytical('x * ' + call + '(x) + g(x)', 'x')
        for name in names:
            f.addFunctor(name, sub)
        f.addFunctor('g', sub)
        # A derivative object is a copy of the function it is built from.
        copied = F.R1ToR1Analytical('x', 'x', f)
        values = [f(3.0), f.dEval(3.0), copied.dEval(3.0)]
        del f, copied
        reference = F.R1ToR1Analytical('x * g(x) + g(x)', 'x')
        reference.addFunctor('g', sub)
        return values == [reference(3.0), reference.dEval(3.0), reference(3.0)], values[0]
    """) == "(True, 28.0)"


@pytest.mark.parametrize("build", [
    # Each scaled-axis function holds the one it wraps.
    """
    f = F.R1ToR1Analytical('x', 'x')
    for _ in range(200000):
        f = F.R1ToR1ScaledAxis(f)
    """,
    # Each analytical function holds the previous one as a sub-function.
    """
    f = F.R1ToR1Analytical('x', 'x')
    for _ in range(5000):
        g = F.R1ToR1Analytical('f(x)', 'x')
        g.addFunctor('f', f)
        f = g
    """,
    # Both kinds in turn.
    """
    f = F.R1ToR1Analytical('x', 'x')
    for _ in range(3000):
        g = F.R1ToR1Analytical('f(x)', 'x')
        g.addFunctor('f', F.R1ToR1ScaledAxis(f))
        f = g
    """,
])
def test_long_chains_are_released_without_recursion(build):
    # The chain dies with the locals of the body, on the small thread.
    assert on_small_stack(build + "return 'built'") == "'built'"


def test_derivative_objects_nest_up_to_the_limit():
    assert on_small_stack("""
        d = F.R1ToR1Analytical('exp(x)', 'x')
        for k in range(31):
            d = F.R1ToR1Analytical('exp(x)', 'x', d)
        f = F.R1ToR1Analytical('exp(x)', 'x', d)
        values = (f(0.0), f.dEval(0.0), f.dEval2(0.0))
        try:
            F.R1ToR1Analytical('x', 'x', f)
        except ValueError as error:
            return values, str(error)
    """) == "((1.0, 1.0, 1.0), 'Invalid derivative objects: nested 33 deep, more than the 32 allowed')"


NESTED = "RuntimeError('Expression evaluation failed: formulas nested more than 64 deep through " \
         "their sub-functions (does a function reach itself?)')"
TOO_DEEP = "RuntimeError('Expression evaluation failed: the formula is nested too deeply')"
SCALED = "RuntimeError('Scaled-axis evaluation failed: function objects nested more than 64 deep')"


@pytest.mark.parametrize("body, expected", [
    ("return F.R1ToR1Analytical('(' * 99 + 'x' + ')' * 99, 'x')(2.0)", "2.0"),
    ("return F.R1ToR1Analytical('(' * 400 + 'x' + ')' * 400, 'x')(2.0)", TOO_DEEP),
    ("return F.R1ToR1Analytical('-' * 198 + 'x', 'x')(2.0)", "2.0"),
    ("return F.R1ToR1Analytical('2' + '**1' * 1000, 'x')(2.0)", TOO_DEEP),
    ("return F.R1ToR1Analytical('sin(' * 99 + 'x' + ')' * 99, 'x')(0.0)", "0.0"),
    # A chain of sub-functions as deep as allowed, each going through a Python callable, and a
    # formula at its end that takes the grammar levels left.
    ("""
     f = F.R1ToR1Analytical('(' * 35 + 'x' + ')' * 35, 'x')
     for _ in range(63):
         g = F.R1ToR1Analytical('h(x)', 'x')
         g.addFunctor('h', F.R1ToR1UserDefined(lambda t, f=f: f(t)))
         f = g
     return f(2.0)
     """, "2.0"),
    ("""
     f = F.R1ToR1Analytical('x', 'x')
     for _ in range(250):
         g = F.R1ToR1Analytical('h(x)', 'x')
         g.addFunctor('h', f)
         f = g
     return f(2.0)
     """, NESTED),
    ("""
     f = F.R1ToR1Analytical('x', 'x')
     for _ in range(63):
         f = F.R1ToR1ScaledAxis(f)
     return f(2.0), round(f.dEval(2.0), 6)
     """, "(2.0, 1.0)"),
    ("""
     f = F.R1ToR1Analytical('x', 'x')
     for _ in range(100000):
         f = F.R1ToR1ScaledAxis(f)
     return f(2.0)
     """, SCALED),
])
def test_nesting_stays_within_the_limits(body, expected):
    assert on_small_stack(body) == expected


# The sanitized build takes far longer per operand; its larger stack still overflows at a quarter
# of the longest chains where anything recurses per operand.
CHAIN_SHRINK = 4 if SANITIZED else 1


@pytest.mark.parametrize("op, unit, n, x, first, steps", [
    ("+", "x", 10 ** 6 // CHAIN_SHRINK, 0.1, lambda x: x, [lambda v, x: v + x]),
    ("*", "x", 10 ** 4, 1.0001, lambda x: x, [lambda v, x: v * x]),
    ("+", "x*2-1/3", 10 ** 5 // CHAIN_SHRINK, 0.1, lambda x: x * 2 - 1 / 3,
     [lambda v, x: v + x * 2, lambda v, x: v - 1 / 3]),
    ("-", "x*2-1/3", 10 ** 5 // CHAIN_SHRINK, 0.7, lambda x: x * 2 - 1 / 3,
     [lambda v, x: v - x * 2, lambda v, x: v - 1 / 3]),
], ids=["sum", "product", "mixed", "difference"])
def test_long_chains_give_what_reading_gives(op, unit, n, x, first, steps):
    # Reading the text applies the operations one by one from the left: so does this.
    expected = first(x)
    for _ in range(n - 1):
        for step in steps:
            expected = step(expected, x)
    # The first evaluation compiles and runs, the second runs the program again.
    assert on_small_stack(f"""
        f = F.R1ToR1Analytical({op!r}.join([{unit!r}] * {n}), 'x')
        return f({x!r}), f({x!r})
    """) == repr((expected, expected))
