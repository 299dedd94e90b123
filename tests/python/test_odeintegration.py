import math

import numpy as np
import pytest

import _Math
import _MathTestSibling as sib
from fresh_interpreter import run_checked
from ode_runs import STEPPER_TYPES, integrate

O = _Math.ODEIntegration


def test_interfaces_have_no_constructor():
    for cls in (O.IntegrableABC, O.ObserverABC, O.StepperABC):
        with pytest.raises(TypeError):
            cls()
    assert isinstance(O.Euler(), O.StepperABC)
    assert isinstance(sib.ForcedDecay(0.0), O.IntegrableABC)
    assert isinstance(sib.RecordingObserver(), O.ObserverABC)


def test_stepper_type_enumerators_stay_in_their_enumeration():
    assert [(name, int(value)) for name, value in O.StepperType.__members__.items()] == [
        ("EULER", 0), ("RK2", 1), ("RK4", 2), ("HPCG", 3), ("ERK_DOPRI5", 4), ("HHT", 5)]
    assert not hasattr(O, "EULER")


def test_stepper_exception_is_a_python_exception_of_the_submodule():
    # Its translation from C++ is a row of the exception table.
    assert O.StepperException.__bases__ == (Exception,)
    assert O.StepperException.__module__ == "_Math.ODEIntegration"
    with pytest.raises(Exception):
        O.Euler().setup(0.0)


@pytest.mark.parametrize("pull", [(), (False,)])
def test_fixed_steps_end_on_the_end_time(pull):
    system = sib.ConstantRate(np.zeros(1), np.ones(1))
    observer = integrate(O.Euler(system), 0.0, 1.0, 0.3, *pull)
    np.testing.assert_allclose(observer.steps(), [0.0, 0.3, 0.6, 0.9, 1.0], atol=1e-15)
    np.testing.assert_allclose(observer.steps_size(), [0.0, 0.3, 0.3, 0.3, 0.1], atol=1e-15)
    assert observer.n_iterations() == [0, 1, 1, 1, 1]
    assert observer.external_norm_load() == [0.0] * 5 and observer.residual_norm() == [0.0] * 5
    assert observer.has_finished() and observer.n_integration_steps() == 4
    assert [t for t, _ in observer.states] == pytest.approx(observer.steps(), abs=1e-15)
    assert [y[0] for _, y in observer.states] == pytest.approx(observer.steps(), abs=1e-15)
    assert len(observer.derivatives) == 5
    assert observer.last_state() == pytest.approx([1.0])
    assert observer.is_last_state_first_order() and not observer.is_last_state_second_order()


def test_two_runs_append_to_one_observer():
    system = sib.Exponential(-1.0, np.ones(1))
    stepper = O.Euler(system)
    observer = sib.RecordingObserver()
    O.Integrate(stepper, 0.0, 0.5, 0.25, observer)
    O.Integrate(stepper, 3.0, 3.5, 0.25, observer)
    assert observer.steps() == pytest.approx([0.0, 0.25, 0.5, 3.0, 3.25, 3.5])
    assert stepper.getTime() == pytest.approx(3.5)


def test_adaptive_euler_follows_the_closed_form():
    system = sib.ForcedDecay(1.0)
    stepper = O.Euler(system)
    stepper.setAdaptiveStepParameters(True, 1e-8, 0.5, 1e-10, 1e-5, 1.0, 0.0, 20)
    observer = integrate(stepper, 0.0, 2.0, 0.1)
    assert observer.has_finished()
    steps = observer.steps()
    assert steps[0] == 0.0 and steps[-1] == pytest.approx(2.0, abs=1e-12)
    assert len(steps) == len(observer.steps_size()) == observer.n_integration_steps() + 1
    # Every recorded size is the step that led to the recorded time.
    assert np.diff(steps) == pytest.approx(observer.steps_size()[1:], rel=1e-12)
    errors = [abs(y[0] - system.exact(t)[0]) for t, y in observer.states]
    assert max(errors) < 1e-3


def test_euler_is_first_order():
    # Maximum error over the observed states of y' = -y + sin 3t on [0, 2].
    steps = [0.1, 0.05, 0.025, 0.0125, 0.00625]
    errors = []
    for dt in steps:
        system = sib.ForcedDecay(1.0)
        observer = integrate(O.Euler(system), 0.0, 2.0, dt)
        errors.append(max(abs(y[0] - system.exact(t)[0]) for t, y in observer.states))
    slope = np.polyfit(np.log(steps), np.log(errors), 1)[0]
    assert slope == pytest.approx(1.0, abs=0.15)


def test_rotations_in_the_state():
    # A quaternion turning at a constant rate, a rotation vector and plain components.
    omega = np.array([0.3, -0.4, 1.2])
    q0 = np.array([0.8, 0.2, 0.1, -0.4]) / np.linalg.norm([0.8, 0.2, 0.1, -0.4])
    y0 = np.concatenate([[1.0, 2.0], q0, [0.1, 0.2, 0.3], [4.0]])
    rate = np.concatenate([[0.5, -0.5], omega, [0.01, 0.02, 0.03], [1.0]])
    system = sib.ConstantRate(y0, rate, [(0, 2, 2), (5, 6, 5)])
    observer = integrate(O.Euler(system), 0.0, 2.0, 0.02)
    last = observer.last_state()
    assert len(last) == 10 and len(observer.last_state_derivative()) == 9
    angle = np.linalg.norm(omega) * 2.0
    axis = omega / np.linalg.norm(omega)
    turn = np.concatenate([[math.cos(angle / 2)], math.sin(angle / 2) * axis])

    def product(a, b):
        w1, v1, w2, v2 = a[0], a[1:], b[0], b[1:]
        return np.concatenate([[w1 * w2 - v1 @ v2], w1 * v2 + w2 * v1 + np.cross(v1, v2)])

    np.testing.assert_allclose(last[2:6], product(turn, q0), atol=1e-12)
    np.testing.assert_allclose(last[[0, 1, 6, 7, 8, 9]], [2.0, 1.0, 0.12, 0.24, 0.36, 6.0], atol=1e-12)


def test_minimal_system_integrates():
    observer = integrate(O.Euler(sib.Minimal()), 0.0, 1.0, 0.001)
    assert observer.last_state()[0] == pytest.approx(math.exp(-1.0), rel=1e-3)
    assert len(observer.last_state_derivative()) == 1


def test_pull_takes_the_systems_state_before_each_step():
    calls = []

    def f(t, y):
        calls.append(t)
        return np.ones(1)

    system = sib.Callable(np.zeros(1), f)
    system.set_pulled_state(np.array([5.0]))
    observer = integrate(O.Euler(system), 0.0, 1.0, 0.5, True)
    assert system.calls("provideState") == 2
    # Each step starts from the pulled 5, whatever the stepper held.
    assert observer.last_state()[0] == pytest.approx(5.5)
    # Per step a pull and the step's own derivative; the set-up evaluates once more.
    assert system.calls("computeStateDerivative") == len(calls) - 1 == 4


@pytest.mark.parametrize("kind, message", [
    ("throw", "injected failure at call 3"),
    ("not_finite", "State vector contains incorrect values"),
])
def test_failures_are_recorded(capfd, kind, message):
    system = sib.Exponential(-1.0, np.ones(2))
    system.fail_at(3, kind)
    observer = integrate(O.Euler(system), 0.0, 1.0, 0.1)
    assert capfd.readouterr().out == f"Error: {message}\n"
    assert not observer.has_finished() and observer.has_raised_exception()
    assert observer.exception() == message
    steps = {"throw": 2, "not_finite": 3}[kind]
    assert observer.n_integration_steps() == steps
    assert len(observer.steps()) == steps + 1 and len(observer.steps_size()) == steps + 2


def test_python_callback_failure_is_recorded(capfd):
    def f(t, y):
        if t > 0.25:
            raise ValueError("boom")
        return -y

    observer = integrate(O.Euler(sib.Callable(np.ones(1), f)), 0.0, 1.0, 0.1)
    out = capfd.readouterr().out
    assert out.startswith("Error: ") and "boom" in out
    assert "boom" in observer.exception() and not observer.has_finished()


def test_use_before_setup_is_refused():
    system = sib.Exponential(-1.0, np.ones(1))
    stepper = O.Euler(system)
    with pytest.raises(O.StepperException, match="^Stepper is not set up$"):
        stepper.advance(0.1, False)
    stepper.setup(0.0)
    stepper.advance(0.1, False)
    assert stepper.getTime() == pytest.approx(0.1)
    stepper.setIntegrable(sib.Oscillator(1.0, 1.0, 0.0))
    with pytest.raises(O.StepperException, match="^Stepper is not set up$"):
        stepper.advance(0.1, False)


def test_missing_stepper_or_system():
    observer = sib.RecordingObserver()
    with pytest.raises(O.StepperException, match="^Stepper has no integrable system$"):
        O.Euler().setup(0.0)
    with pytest.raises(O.StepperException, match="^Stepper has no integrable system$"):
        O.Integrate(O.Euler(), 0.0, 1.0, 0.1, observer)
    with pytest.raises(TypeError):
        O.Integrate(None, 0.0, 1.0, 0.1, observer)
    for call in (lambda: O.Euler(None), lambda: O.Euler().setIntegrable(None),
                 lambda: O.Integrate(O.Euler(sib.Minimal()), 0.0, 1.0, 0.1, None),
                 lambda: O.StepperABC.setup(None, 0.0)):
        with pytest.raises(TypeError):
            call()
    assert observer.steps() == []


@pytest.mark.parametrize("t0, t_end, dt", [
    (0.0, 1.0, 0.0), (0.0, 1.0, -0.1), (0.0, math.inf, 0.1), (-math.inf, 1.0, 0.1), (0.0, math.nan, 0.1),
])
def test_runs_that_could_never_end_are_refused(t0, t_end, dt):
    observer = sib.RecordingObserver()
    with pytest.raises(ValueError):
        O.Integrate(O.Euler(sib.Minimal()), t0, t_end, dt, observer)
    assert observer.steps() == []


def test_steps_that_do_not_move_the_time(capfd):
    observer = integrate(O.Euler(sib.Minimal()), 1e17, 1e17 + 1e3, 1.0)
    assert capfd.readouterr().out == "Error: Time step too small to advance the time\n"
    assert not observer.has_finished()
    nan = integrate(O.Euler(sib.Minimal()), 0.0, 1.0, math.nan)
    assert nan.exception() == "State vector contains incorrect values"
    # An infinite step is shortened to the interval.
    inf = integrate(O.Euler(sib.Minimal()), 0.0, 1.0, math.inf)
    assert inf.has_finished() and inf.steps_size() == [0.0, 1.0]
    # An interval of at most 1e-8 is an empty run.
    empty = integrate(O.Euler(sib.Minimal()), 1.0, 1.0 + 1e-8, 0.1)
    assert empty.has_finished() and empty.n_integration_steps() == 0 and empty.last_state()[0] == 1.0


def test_a_layout_that_does_not_fit_is_refused_at_setup():
    system = sib.ConstantRate(np.zeros(5), np.zeros(4), [(0, 4, 1)])
    with pytest.raises(ValueError, match="does not lie inside the 5 state components"):
        O.Integrate(O.Euler(system), 0.0, 1.0, 0.1, sib.RecordingObserver())


@pytest.mark.parametrize("limit", [math.nan, -0.5, -1.0, 2.0 ** 64, math.inf])
def test_attempt_limit_must_be_a_count(limit):
    with pytest.raises(ValueError):
        O.Euler().setAdaptiveStepParameters(True, 1e-3, 0.5, 1e-9, 1e-7, 1.0, 0.0, limit)


def test_adaptive_parameters_reach_the_run():
    # An attempt limit of 12.9 allows 12 rejected tries: a zero tolerance rejects every one.
    stepper = O.Euler(sib.ForcedDecay(1.0))
    stepper.setAdaptiveStepParameters(True, 1e-300, 0.5, 1e-9, 0.0, 1.0, 0.0, 12.9)
    observer = integrate(stepper, 0.0, 1.0, 0.1)
    assert observer.exception() == "Maximum number of step iterations reached"
    assert observer.n_integration_steps() == 0


# The stepper holds exactly the system it uses: the last outside reference to it may go between
# runs, from inside a run or from another thread during a run, and the run stays exact; the
# systems it replaced, and those refused as busy during a run, are freed, and the system of a
# stepper left to the interpreter's end goes with it.
@pytest.mark.parametrize("attach", ["init", "setIntegrable", "GetStepper"])
@pytest.mark.parametrize("name", ["Euler", "HHT"])
def test_the_stepper_keeps_its_system_alive(name, attach):
    code = f"""
import gc, os, threading, weakref
import numpy as np
import conftest, _Math, _MathTestSibling as sib
O = _Math.ODEIntegration
name, attach = "{name}", "{attach}"

def make(hook=None):
    if name == "HHT":
        system = sib.Duffing(1.0, 0.2, 4.0, 3.0, 2.0, 1.7, 0.5, 0.0)
        if hook:
            system.on_forces(lambda call, t: hook())
        return system
    def f(t, y):
        if hook:
            hook()
        return np.array([y[1], -y[0] - 0.3 * y[1]])
    return sib.Callable(np.array([1.0, 0.0]), f)

def attached(system):
    if attach == "init":
        return getattr(O, name)(system)
    if attach == "GetStepper":
        return O.GetStepper(O.StepperType.{STEPPER_TYPES[name]}, system)
    stepper = getattr(O, name)()
    stepper.setIntegrable(system)
    return stepper

def run(stepper):
    observer = sib.RecordingObserver()
    O.Integrate(stepper, 0.0, 1.0, 0.05, observer)
    assert observer.has_finished(), observer.exception()
    state = observer.last_pos() if name == "HHT" else observer.last_state()
    return np.asarray(state).tolist()

def hook():
    calls[0] += 1
    if calls[0] <= 5:
        other = make()
        refused.append(weakref.ref(other))
        try:
            stepper.setIntegrable(other)
        except O.StepperException as error:
            assert str(error) == "Stepper is busy: it is already running"
        else:
            raise AssertionError("a busy stepper took a system")
        del other
    if calls[0] == 3:
        if drop == "right-hand side":
            holder.clear()
            gc.collect()
        elif drop == "thread":
            started.set()
            assert dropped.wait(60)
    assert current() is not None

def drop_from_a_thread():
    assert started.wait(60)
    holder.clear()
    gc.collect()
    dropped.set()

reference = run(attached(make()))
for drop in ("between runs", "right-hand side", "thread"):
    holder, refused, calls = [make(hook)], [], [0]
    started, dropped = threading.Event(), threading.Event()
    current = weakref.ref(holder[0])
    stepper = attached(holder[0])
    # A daemon, so that a failed run cannot keep the interpreter waiting for it.
    thread = threading.Thread(target=drop_from_a_thread, daemon=True)
    if drop == "between runs":
        holder.clear()
        gc.collect()
    elif drop == "thread":
        thread.start()
    assert run(stepper) == reference, drop
    if drop == "thread":
        thread.join()
    assert not holder and current() is not None and calls[0] > 5, drop
    gc.collect()
    assert [r() for r in refused] == [None] * 5, drop

replaced = [current]
for _ in range(20):
    system = make()
    replaced.append(weakref.ref(system))
    stepper.setIntegrable(system)
stepper.setIntegrable(system)
current = weakref.ref(system)
del system
gc.collect()
assert [r() for r in replaced[:-1]] == [None] * 20 and current() is not None
assert run(stepper) == reference
del stepper
gc.collect()
assert current() is None

# At the end the stepper, and with it its system, goes with this module's globals. Nothing the
# system holds may refer to them: the reference the system holds is hidden from the collector,
# and would keep them alive to the end.
released = {{"write": os.write, "line": b"released\\n"}}
exec('''
class Released:
    def __call__(self, a, b):
        return -b
    # Written straight to the descriptor: sys.stdout may be gone by then.
    def __del__(self):
        write(1, line)
''', released)
if name == "HHT":
    system = sib.Duffing(1.0, 0.2, 4.0, 3.0, 2.0, 1.7, 0.5, 0.0)
    system.on_forces(released["Released"]())
else:
    system = sib.Callable(np.array([1.0, 0.0]), released["Released"]())
left = attached(system)
del system
print("ok", flush=True)
"""
    import pathlib
    result = run_checked(code, cwd=str(pathlib.Path(__file__).parent))
    assert result.stdout == "ok\nreleased\n"
