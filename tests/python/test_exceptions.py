import pathlib

import pytest

import _Math
import _MathTestSibling as sib
from fresh_interpreter import run_checked


@pytest.mark.parametrize(
    "thrower, python_type",
    [
        (sib.throw_tarn, RuntimeError),
        (sib.throw_invalid_argument, ValueError),
        (sib.throw_domain_error, ValueError),
        (sib.throw_length_error, ValueError),
        (sib.throw_range_error, ValueError),
        (sib.throw_out_of_range, IndexError),
        (sib.throw_overflow_error, OverflowError),
        (sib.throw_runtime_error, RuntimeError),
        (sib.throw_logic_error, RuntimeError),
        (sib.throw_stepper, _Math.ODEIntegration.StepperException),
    ],
)
def test_standard_translation_keeps_message(thrower, python_type):
    with pytest.raises(python_type) as info:
        thrower("the message: 3.5")
    assert type(info.value) is python_type
    assert str(info.value) == "the message: 3.5"


def test_tarn_exception_message_exact():
    with pytest.raises(RuntimeError) as info:
        sib.throw_tarn("Expression evaluation failed...")
    assert str(info.value) == "Expression evaluation failed..."
    assert len(str(info.value)) == 31


def test_bad_alloc_is_memory_error():
    with pytest.raises(MemoryError):
        sib.throw_bad_alloc()


def test_non_exception_value():
    with pytest.raises(RuntimeError) as info:
        sib.throw_text()
    assert str(info.value) == "Caught an unknown exception!"


def test_python_error_carried_through_unchanged():
    class Custom(Exception):
        pass

    marker = Custom("from the callback")

    def raiser():
        raise marker

    with pytest.raises(Custom) as info:
        sib.call_through(raiser)
    assert info.value is marker


def test_method_called_through_class_with_none_object():
    # Methods are bound taking their object by reference; None must be refused, not crash.
    probe = sib.Probe()
    assert probe.get() == 7 and probe.get_lambda() == 7
    for method in (sib.Probe.get, sib.Probe.get_lambda):
        with pytest.raises(TypeError):
            method(None)


def test_method_called_on_an_instance_whose_constructor_never_ran():
    # Apart, since the method would otherwise run on raw memory. Refused, the instance is left
    # as __new__ made it: __init__ can still build it.
    code = """
import conftest, _MathTestSibling as sib
probe = sib.Probe.__new__(sib.Probe)
try:
    sib.Probe.get(probe)
except RuntimeError as error:
    print(error)
assert not sib.has_storage(probe)
probe.__init__()
print(probe.get())
"""
    out = run_checked(code, cwd=pathlib.Path(__file__).parent)
    assert out.stdout.splitlines() == [
        "_MathTestSibling.Probe object was never initialised: its __init__ did not run", "7"]


def test_instance_of_two_bound_classes_whose_constructor_never_ran():
    # Deriving from two bound classes keeps one holder per class outside the instance: each is
    # looked at, and a built instance passes for both.
    code = """
import conftest, _MathTestSibling as sib
from _Math import DspFilters as D
class Both(D.Params, sib.Probe):
    def __init__(self):
        D.Params.__init__(self)
        sib.Probe.__init__(self)
new = Both.__new__(Both)
for call in (lambda: new.clear(), lambda: new.get(), lambda: D.ButterworthLowPassOrder1().setParams(new)):
    try:
        call()
    except RuntimeError as error:
        print(error)
built = Both()
built.clear()
D.ButterworthLowPassOrder1().setParams(built)
print(built.get())
"""
    out = run_checked(code, cwd=pathlib.Path(__file__).parent)
    assert out.stdout.splitlines() == ["Both object was never initialised: its __init__ did not run"] * 3 + ["7"]


# The refusal comes before the binding layer gives the instance any storage: storage of the
# class the argument names, freed later with the size of the instance's own class, is a
# mismatched delete. `new` is an instance made by __new__ alone.
UNCONSTRUCTED_ARGUMENTS = [
    "D.Filter.getNumChannels(new)",
    "D.ButterworthLowPassOrder1().setParams(new)",
    "F.R1ToR1Analytical('x', 'x', new)",
    "F.R2ToR1Zero.eval(new, [1.0, 2.0])",
    "F.R3ToR1Analytical.dEval(new, 1.0, 2.0, 3.0)",
]
UNCONSTRUCTED_CLASSES = ["D.ButterworthLowPassOrder5", "D.Params", "F.R1ToR1Analytical", "F.R2ToR1Zero",
                         "F.R3ToR1Analytical"]


def test_instance_whose_constructor_never_ran_gets_no_storage():
    code = f"""
import conftest, _MathTestSibling as sib
from _Math import DspFilters as D, _Functions as F
for call, cls in zip({UNCONSTRUCTED_ARGUMENTS!r}, {UNCONSTRUCTED_CLASSES!r}):
    cls = eval(cls)
    new = cls.__new__(cls)
    try:
        eval(call)
    except RuntimeError:
        pass
    else:
        raise SystemExit(call + ": accepted")
    print(call, sib.has_storage(new))
"""
    out = run_checked(code, cwd=pathlib.Path(__file__).parent)
    assert out.stdout.splitlines() == [f"{call} False" for call in UNCONSTRUCTED_ARGUMENTS]
