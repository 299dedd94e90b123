"""RK2, RK4, HPCG and Dopri5 through Python, on the sibling module's systems."""
import math
import pathlib

import numpy as np
import pytest

import _Math
import _MathTestSibling as sib
from fresh_interpreter import run_checked
from ode_runs import STEPPER_TYPES, integrate

O = _Math.ODEIntegration
EXPLICIT = ["RK2", "RK4", "HPCG", "Dopri5"]


def quaternion(rotation_vector):
    angle = np.linalg.norm(rotation_vector)
    if angle == 0.0:
        return np.array([1.0, 0.0, 0.0, 0.0])
    return np.concatenate([[math.cos(angle / 2)], math.sin(angle / 2) * rotation_vector / angle])


def product(a, b):
    w1, v1, w2, v2 = a[0], a[1:], b[0], b[1:]
    return np.concatenate([[w1 * w2 - v1 @ v2], w1 * v2 + w2 * v1 + np.cross(v1, v2)])


def same_rotation(p, q):
    return min(np.abs(p - q).max(), np.abs(p + q).max())


def test_classes_follow_euler_with_two_constructors():
    names = list(vars(O))
    assert names.index("Euler") + 1 == names.index("RK2")
    assert [names.index(n) for n in EXPLICIT] == sorted(names.index(n) for n in EXPLICIT)
    system = sib.Exponential(-1.0, [1.0])
    for name in EXPLICIT:
        cls = getattr(O, name)
        assert cls.__bases__ == (O.StepperABC,)
        for stepper in (cls(), cls(system)):
            assert isinstance(stepper, O.StepperABC) and stepper.getTime() == 0.0
        with pytest.raises(TypeError):
            cls(None)


@pytest.mark.parametrize("name", EXPLICIT)
def test_use_before_setup_is_refused(name):
    stepper = getattr(O, name)(sib.Exponential(-1.0, [1.0]))
    with pytest.raises(O.StepperException, match="^Stepper is not set up$"):
        stepper.advance(0.1, False)
    stepper.setup(0.0)
    stepper.advance(0.1, False)
    stepper.setIntegrable(sib.Exponential(-1.0, [1.0]))
    with pytest.raises(O.StepperException, match="^Stepper is not set up$"):
        stepper.advance(0.1, False)


@pytest.mark.parametrize("name", EXPLICIT)
def test_the_stepper_keeps_its_system_alive(name):
    # Then each stepper, made by its class and by GetStepper, holds only the system it uses: the
    # systems it replaced, and those refused as busy from inside a run, are freed.
    code = f"""
import gc, weakref, conftest, _Math, _MathTestSibling as sib
import numpy as np
O = _Math.ODEIntegration
stepper = O.{name}(sib.Exponential(-1.0, [1.0]))
other = O.{name}()
other.setIntegrable(sib.Exponential(-1.0, [1.0]))
gc.collect()
for s in (stepper, other):
    observer = sib.RecordingObserver()
    O.Integrate(s, 0.0, 1.0, 0.01, observer)
    print(observer.has_finished(), round(observer.last_state()[0], 2))

for stepper in (O.{name}(sib.Exponential(-1.0, [1.0])),
                O.GetStepper(O.StepperType.{STEPPER_TYPES[name]}, sib.Exponential(-1.0, [1.0]))):
    gone = []
    for k in range(50):
        # Half of them with a right-hand side of their own.
        system = sib.Exponential(-1.0, [1.0]) if k % 2 else sib.Callable(np.ones(3), lambda t, y: -y)
        gone.append(weakref.ref(system))
        stepper.setIntegrable(system)
    def busy(t, y):
        system = sib.Exponential(-1.0, [1.0])
        gone.append(weakref.ref(system))
        try:
            stepper.setIntegrable(system)
        except O.StepperException:
            pass
        return -y
    stepper.setIntegrable(sib.Callable(np.ones(3), busy))
    observer = sib.RecordingObserver()
    O.Integrate(stepper, 0.0, 1.0, 0.1, observer)
    stepper.setIntegrable(sib.Exponential(-1.0, [1.0]))
    del system
    gc.collect()
    print(observer.has_finished(), len(gone) > 60, sum(r() is not None for r in gone))
"""
    result = run_checked(code, cwd=str(pathlib.Path(__file__).parent))
    assert result.stdout == "True 0.37\nTrue 0.37\n" + "True True 0\n" * 2


# The largest error over the observed states of y' = -y + sin 3t on [0, 2]: the error at the end
# point crosses zero as the step shrinks and would mislead.
@pytest.mark.parametrize("name, first_step, halvings, order, tolerance", [
    ("RK2", 0.1, 4, 2.0, 0.15),
    ("RK4", 0.2, 4, 4.0, 0.15),
    ("Dopri5", 0.4, 4, 5.0, 0.15),
    ("HPCG", 0.1, 3, None, None),
])
def test_measured_order(name, first_step, halvings, order, tolerance):
    steps = [first_step / 2 ** k for k in range(halvings + 1)]
    errors = []
    for dt in steps:
        system = sib.ForcedDecay(1.0)
        observer = integrate(getattr(O, name)(system), 0.0, 2.0, dt)
        errors.append(max(abs(y[0] - system.exact(t)[0]) for t, y in observer.states))
    slope = np.polyfit(np.log(steps), np.log(errors), 1)[0]
    if order is None:
        assert slope >= 4.5  # about 5
    else:
        assert slope == pytest.approx(order, abs=tolerance)


@pytest.mark.parametrize("name", ["Euler"] + EXPLICIT)
def test_quaternion_at_a_constant_rate_is_carried_exactly(name):
    omega = np.array([0.3, -0.4, 1.2])
    q0 = quaternion(np.array([0.2, 0.1, -0.4]))
    system = sib.ConstantRate(q0, omega, [(0, 0, 0)])
    observer = integrate(getattr(O, name)(system), 0.0, 5.0, 0.05)
    assert observer.n_integration_steps() == 100
    np.testing.assert_allclose(observer.last_state(), product(quaternion(omega * 5.0), q0), atol=1e-12)


@pytest.mark.parametrize("name", EXPLICIT)
def test_adaptive_run_error_is_bounded_by_the_tolerance(name):
    # The error measure is absolute and judged against rTol: a loose bound on the global error.
    system = sib.ForcedDecay(1.0)
    stepper = getattr(O, name)(system)
    stepper.setAdaptiveStepParameters(True, 1e-8, 0.5, 1e-8, 1e-6, 1.0, 0.0, 20)
    observer = integrate(stepper, 0.0, 5.0, 0.01)
    assert observer.has_finished()
    assert observer.steps()[-1] == pytest.approx(5.0)
    assert max(abs(y[0] - system.exact(t)[0]) for t, y in observer.states) < 1e-4


# Constant spin about a fixed axis, far past a half turn, with the default largest step: the
# step grows until a history would span more than half a turn. Interpolating absolute attitudes
# there stopped HPCG's run; it starts its history again instead.
@pytest.mark.parametrize("segment", ["quaternion", "rotation vector"])
@pytest.mark.parametrize("name", ["Euler"] + EXPLICIT)
def test_adaptive_run_with_a_spinning_rotation_reaches_the_end(name, segment):
    omega = np.array([0.3, -0.5, 0.7])
    if segment == "quaternion":
        q0 = quaternion(np.array([1.0, 0.5, 0.0]))
        system = sib.ConstantRate(np.concatenate([[1.0], q0]), np.concatenate([[0.5], omega]), [(0, 1, 1)])
    else:
        system = sib.ConstantRate(0.2 * omega, omega, [(5, 0, 0)])
    stepper = getattr(O, name)(system)
    stepper.setAdaptiveStepParameters(True, 1e-8, 100.0, 1e-8, 1e-6, 1.0, 0.0, 20)
    observer = integrate(stepper, 0.0, 20.0, 0.01)
    assert observer.has_finished(), observer.exception()
    assert observer.steps()[-1] == pytest.approx(20.0)
    last = observer.last_state()
    if segment == "quaternion":
        assert last[0] == pytest.approx(11.0)
        assert same_rotation(last[1:], product(quaternion(omega * 20.0), q0)) < 1e-6
    else:
        assert same_rotation(quaternion(last), quaternion(omega * 20.2)) < 1e-6


def test_dopri5_weights_of_a_negative_state():
    # With signed weights the weight of -1 is aTol - rTol = 0 and every try fails.
    system = sib.Exponential(1.0, [-1.0])
    stepper = O.Dopri5()
    stepper.setIntegrable(system)
    stepper.setAdaptiveStepParameters(True, 1e-8, 100.0, 1e-8, 1e-8, 1.0, 0.0, 20)
    observer = integrate(stepper, 0.0, 1.0, 0.1)
    assert observer.has_finished(), observer.exception()
    assert observer.n_integration_steps() <= 20
    assert observer.last_state()[0] == pytest.approx(-math.e, abs=1e-7)
