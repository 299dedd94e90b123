"""The whole ODEIntegration surface, the stepper factory and Integrate by stepper type."""
import numpy as np
import pytest

import _Math
import _MathTestSibling as sib
from docstrings import signatures
from ode_runs import STEPPER_TYPES

O = _Math.ODEIntegration

CLASSES = {type_name: name for name, type_name in STEPPER_TYPES.items()}
FIRST_ORDER = ["EULER", "RK2", "RK4", "HPCG", "ERK_DOPRI5"]


def members(obj):
    return [name for name in vars(obj) if not name.startswith("_")]


def test_registration_order():
    assert members(O) == [
        "IntegrableABC", "ObserverABC", "StepperException", "StepperABC", "StepperType", "Euler", "RK2", "RK4",
        "HPCG", "Dopri5", "HHT_MODE", "SolverType", "HHTPredictionMode", "HHT", "GetStepper", "Integrate",
        "StepperScheme", "ODEIntegrationParameters"]
    assert members(O.StepperABC) == ["setIntegrable", "setup", "advance", "getTime", "setAdaptiveStepParameters"]
    # The enumerations of the implicit stepper are listed with its tests.
    for name in ("EULER", "CONSTANT_ACCELERATION", "BULIRSCH_STOER"):
        assert not hasattr(O, name)
    for name in CLASSES.values():
        stepper = getattr(O, name)
        assert stepper.__bases__ == (O.StepperABC,)
        assert signatures(stepper.__init__) == [
            f"(self: _Math.ODEIntegration.{name}) -> None",
            f"(self: _Math.ODEIntegration.{name}, arg0: _Math.ODEIntegration.IntegrableABC) -> None"]


def test_integrate_overloads_and_get_stepper_signature():
    head = "arg1: float, arg2: float, arg3: float"
    assert signatures(O.Integrate) == [
        "(arg0: _Math.ODEIntegration.StepperType, arg1: _Math.ODEIntegration.IntegrableABC, arg2: float, "
        "arg3: float, arg4: float, arg5: _Math.ODEIntegration.ObserverABC) -> None",
        "(arg0: _Math.ODEIntegration.StepperType, arg1: _Math.ODEIntegration.IntegrableABC, arg2: float, "
        "arg3: float, arg4: float, arg5: _Math.ODEIntegration.ObserverABC, arg6: bool) -> None",
        f"(arg0: _Math.ODEIntegration.StepperABC, {head}, arg4: _Math.ODEIntegration.ObserverABC) -> None",
        f"(arg0: _Math.ODEIntegration.StepperABC, {head}, arg4: _Math.ODEIntegration.ObserverABC, "
        "arg5: bool) -> None"]
    assert signatures(O.GetStepper) == [
        "(stepperType: _Math.ODEIntegration.StepperType, integrable: Optional[_Math.ODEIntegration.IntegrableABC] "
        "= None) -> _Math.ODEIntegration.StepperABC"]


@pytest.mark.parametrize("type_name", list(CLASSES))
def test_get_stepper_builds_the_concrete_class(type_name):
    stepper_type = getattr(O.StepperType, type_name)
    alone = O.GetStepper(stepper_type)
    assert type(alone) is getattr(O, CLASSES[type_name])
    with pytest.raises(O.StepperException, match="^Stepper has no integrable system$"):
        alone.setup(0.0)
    system = sib.ForcedDecay(1.0) if type_name != "HHT" else second_order()
    bound = O.GetStepper(stepperType=stepper_type, integrable=system)
    assert type(bound) is type(alone)
    bound.setup(0.5)
    assert bound.getTime() == 0.5


def second_order():
    # x'' = -x from x = 1, v = 0.
    return sib.LinearSecondOrder(np.eye(1), np.zeros((1, 1)), np.eye(1), np.ones(1), np.zeros(1), np.zeros(1), 0.0)


@pytest.mark.parametrize("value", [6, 7, -1])
def test_unknown_stepper_type(value):
    stepper_type = O.StepperType(value)
    with pytest.raises(RuntimeError, match="^Unknown stepper type$"):
        O.GetStepper(stepper_type)
    observer = sib.RecordingObserver()
    with pytest.raises(RuntimeError, match="^Unknown stepper type$"):
        O.Integrate(stepper_type, sib.Minimal(), 0.0, 1.0, 0.1, observer)
    assert observer.steps() == [] and not observer.has_raised_exception()


@pytest.mark.parametrize("type_name", FIRST_ORDER)
def test_integrate_by_type_runs_fixed_steps_with_default_settings(type_name):
    stepper_type = getattr(O.StepperType, type_name)
    by_type, by_type_pull, by_stepper = (sib.RecordingObserver() for _ in range(3))
    O.Integrate(stepper_type, sib.ForcedDecay(1.0), 0.0, 1.0, 0.1, by_type)
    O.Integrate(stepper_type, sib.ForcedDecay(1.0), 0.0, 1.0, 0.1, by_type_pull, False)
    # A stepper made without a system has the default constructor's settings.
    stepper = getattr(O, CLASSES[type_name])()
    stepper.setIntegrable(sib.ForcedDecay(1.0))
    O.Integrate(stepper, 0.0, 1.0, 0.1, by_stepper)
    for observer in (by_type, by_type_pull):
        assert observer.steps() == by_stepper.steps()
        assert [y.tolist() for _, y in observer.states] == [y.tolist() for _, y in by_stepper.states]
    np.testing.assert_allclose(np.diff(by_type.steps()), 0.1, rtol=1e-12)
    assert by_type.has_finished() and by_type.n_integration_steps() == 10
    assert abs(by_type.last_state()[0] - sib.ForcedDecay(1.0).exact(1.0)[0]) < 0.1


def test_hht_through_the_factory():
    observer = sib.RecordingObserver()
    O.Integrate(O.StepperType.HHT, second_order(), 0.0, 1.0, 0.01, observer)
    assert observer.has_finished() and observer.is_last_state_second_order()
    assert observer.last_pos()[0] == pytest.approx(np.cos(1.0), abs=1e-3)


def test_stepper_exception_from_a_stepper_made_by_the_factory():
    with pytest.raises(O.StepperException) as info:
        O.GetStepper(O.StepperType.RK4, sib.Minimal()).advance(0.1, False)
    assert str(info.value) == "Stepper is not set up"
