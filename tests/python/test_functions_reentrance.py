"""Formulas evaluated again from inside their own sub-functions, and function objects reached
from several threads while one of them is inside a Python callable."""
import sys
import textwrap
import threading

import pytest

from _Math import _Functions as F
from fresh_interpreter import run_checked

REFUSAL = "Evaluation refused: another thread is evaluating this function object"


def run_fresh(code):
    return run_checked(textwrap.dedent(code), timeout=120).stdout.split()


def reentering(f, inner_point, value):
    """A sub-function of value `value` that evaluates f at inner_point the first time it runs."""
    seen = []

    def g(t):
        if not seen:
            seen.append(None)
            seen[0] = f(inner_point)
        return value

    return F.R1ToR1UserDefined(g), seen


def test_recursion_through_a_sub_function():
    f = F.R1ToR1Analytical("x * g(x)", "x")
    f.addFunctor("g", F.R1ToR1UserDefined(lambda t: 1.0 if t <= 1 else f(t - 1)))
    assert f(5.0) == 120.0


@pytest.mark.parametrize("make, point, inner, expected_inner, expected", [
    (lambda: F.R1ToR1Analytical("g(x) + x", "x"), 1.0, 5.0, 7.0, 3.0),
    (lambda: F.R1ToR2Analytical(["x", "x * g(x)"], "x"), 3.0, 7.0, [7.0, 14.0], [3.0, 6.0]),
])
def test_nested_evaluation_leaves_the_outer_one_its_inputs_and_outputs(make, point, inner,
                                                                      expected_inner, expected):
    f = make()
    g, seen = reentering(f, inner, value=2.0)
    f.addFunctor("g", g)
    assert f(point) == pytest.approx(expected, abs=0)
    assert seen[0] == pytest.approx(expected_inner, abs=0)


def test_separate_numbers_are_kept_from_a_nested_call():
    # Given as separate numbers, the input sits in a buffer of the object, which the nested
    # call fills again before the second output is evaluated.
    f = F.R2ToR2Analytical(["g(a)", "a + b"], ["a", "b"])
    seen = []

    def g(t):
        if not seen:
            seen.append(None)
            seen[0] = list(f.eval(100.0, 200.0))
        return 0.0

    f.addFunctor("g", F.R1ToR1UserDefined(g))
    assert list(f.eval(1.0, 2.0)) == [0.0, 3.0]
    assert seen == [[0.0, 300.0]]


def test_registration_inside_an_evaluation_of_the_same_object():
    # The nested evaluation used to define the rules again under the parse still running.
    out = run_fresh("""
        from _Math import _Functions as F
        f = F.R1ToR1Analytical("g(x) + 1", "x")
        calls = []
        def g(t):
            calls.append(t)
            if len(calls) == 1:
                f.addFunctor("h", F.R1ToR1Uniform(2.0))
                return f(t) + 10.0
            return t
        f.addFunctor("g", F.R1ToR1UserDefined(g))
        print(f(3.0), f(3.0))
    """)
    assert out == ["15.0", "4.0"]


def test_registration_from_another_thread_during_evaluations():
    # The evaluating threads give up the interpreter lock inside the callable while a third
    # registers names: the next evaluation used to define the rules again under the parse
    # suspended on another thread.
    out = run_fresh("""
        import sys, threading
        from _Math import _Functions as F
        sys.setswitchinterval(1e-6)
        f = F.R1ToR1Analytical("g(x) + x", "x")
        def g(t):
            sum(range(20))
            return t
        f.addFunctor("g", F.R1ToR1UserDefined(g))
        wrong = []
        start = threading.Barrier(3)
        def evaluate(k):
            start.wait()
            for i in range(2000):
                x = float(k * 10000 + i)
                try:
                    if f(x) != 2.0 * x:
                        wrong.append(x)
                except RuntimeError:
                    pass
        def register():
            start.wait()
            for k in range(4000):
                f.addFunctor("h%d" % k, F.R1ToR1Uniform(1.0))
        threads = [threading.Thread(target=evaluate, args=(1,)),
                   threading.Thread(target=evaluate, args=(2,)), threading.Thread(target=register)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        print(len(wrong))
    """)
    assert out == ["0"]


@pytest.mark.parametrize("make, point", [
    (lambda g: F.R1ToR1Analytical("g(x) + x", "x"), 2.0),
    (lambda g: F.R1ToR1UserDefined(g), 2.0),
])
def test_another_thread_entering_an_evaluation_is_refused(make, point):
    results = []

    def g(t):
        # Runs while the object is being evaluated on this thread; joining never deadlocks
        # because the intruder is refused at once instead of waiting.
        if not results:
            def intrude():
                try:
                    results.append(f(point))
                except RuntimeError as error:
                    results.append(str(error))
            intruder = threading.Thread(target=intrude)
            intruder.start()
            intruder.join()
        return t

    f = make(g)
    if isinstance(f, F.R1ToR1Analytical):
        f.addFunctor("g", F.R1ToR1UserDefined(g))
    first = f(point)
    assert results == [REFUSAL]
    # Once over, the evaluation leaves the object free for any thread.
    later = threading.Thread(target=lambda: results.append(f(point)))
    later.start()
    later.join()
    assert results[1:] == [first]


def test_threads_sharing_an_object_get_their_own_result_or_a_refusal():
    f = F.R2ToR1Analytical("g(x) + x + y", ["x", "y"])

    def g(t):
        sum(range(50))  # Python work, during which the interpreter switches threads
        return t

    f.addFunctor("g", F.R1ToR1UserDefined(g))
    outcomes = {"right": 0, "refused": 0, "wrong": []}
    start = threading.Barrier(4)

    def work(k):
        start.wait()
        for i in range(300):
            x, y = float(k), float(i)
            try:
                value = f(x, y)
            except RuntimeError as error:
                assert str(error) == REFUSAL
                outcomes["refused"] += 1
                continue
            if value == 2 * x + y:
                outcomes["right"] += 1
            else:
                outcomes["wrong"].append((x, y, value))

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    try:
        threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert outcomes["wrong"] == []
    assert outcomes["right"] + outcomes["refused"] == 1200 and outcomes["right"] > 0
