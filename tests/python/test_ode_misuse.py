"""A stepper used as a hostile or careless script would use it: entered again from its own
system's right-hand side, shared between threads, interrupted from inside a step. The runs that
could crash go to a fresh interpreter each."""
import json
import pathlib

import numpy as np
import pytest

import _Math
import _MathTestSibling as sib
from fresh_interpreter import run_checked
from ode_runs import STEPPER_TYPES

O = _Math.ODEIntegration
BUSY = "Stepper is busy: it is already running"
HERE = str(pathlib.Path(__file__).parent)

# Systems whose every evaluation first calls hook(): a first-order y' = -y, or a Duffing
# oscillator for the implicit stepper. `run` integrates over [0, 1], `result` reads the final
# state off an observer. Defined here and in every fresh interpreter.
SYSTEMS = """
def first_order(hook):
    def f(t, y):
        hook()
        return -y
    return sib.Callable(np.ones(2), f)

def second_order(hook):
    system = sib.Duffing(1.0, 0.2, 4.0, 3.0, 2.0, 1.7, 0.5, 0.0)
    system.on_forces(lambda call, t: hook())
    return system

def run(stepper, dt=0.05):
    observer = sib.RecordingObserver()
    O.Integrate(stepper, 0.0, 1.0, dt, observer)
    return observer

def result(observer):
    state = observer.last_pos() if observer.is_last_state_second_order() else observer.last_state()
    return np.asarray(state).tolist()
"""
exec(SYSTEMS)
PRELUDE = "import json, numpy as np, conftest, _Math, _MathTestSibling as sib\nO = _Math.ODEIntegration\n"


def run_fresh(code):
    completed = run_checked(PRELUDE + SYSTEMS + code, cwd=HERE, timeout=600)
    lines = [line for line in completed.stdout.splitlines() if line.startswith("RESULT ")]
    assert len(lines) == 1, completed.stdout[-3000:]
    return json.loads(lines[0][len("RESULT "):])


STEPPERS = [(name, adaptive) for name in ("Euler", "RK2", "RK4", "HPCG", "Dopri5", "HHT")
            for adaptive in (False, True)]


# Every entry that could resize the stepper's buffers, replace its system or move its time is
# called from inside the running step, at several evaluations: refused each time, and the run
# goes on exactly as an undisturbed run (when the system carries on) or ends with the refusal
# as its recorded failure (when the refusal propagates). The stepper runs again afterwards.
@pytest.mark.parametrize("name, adaptive", STEPPERS)
def test_a_stepper_entered_from_its_own_system_refuses(name, adaptive):
    results = run_fresh(f"""
NAME, ADAPTIVE = {name!r}, {adaptive!r}
make_system = second_order if NAME == "HHT" else first_order

def make(hook):
    stepper = getattr(O, NAME)(make_system(hook))
    if ADAPTIVE:
        stepper.setAdaptiveStepParameters(True, 1e-8, 100.0, 1e-6, 1e-6, 1.0, 0.0, 20.0)
    return stepper

reference = result(run(make(lambda: None)))
other = make_system(lambda: None)
ACTIONS = {{
    "setup": lambda s: s.setup(0.0),
    "setup and advance": lambda s: (s.setup(0.0), s.advance(0.01, False)),
    "advance": lambda s: s.advance(0.01, False),
    "setIntegrable": lambda s: s.setIntegrable(other),
    "Integrate": run,
}}
rows = []
for action, call in ACTIONS.items():
    for at in (2, 3, 5, 6, 7, 20):
        for carry_on in (True, False):
            refusals, count, stepper = [], [0], None
            def hook():
                count[0] += 1
                if count[0] == at:
                    try:
                        call(stepper)
                    except O.StepperException as error:
                        refusals.append(str(error))
                        if not carry_on:
                            raise
            stepper = make(hook)
            observer = sib.RecordingObserver()
            try:
                O.Integrate(stepper, 0.0, 1.0, 0.05, observer)
                ended = "recorded" if observer.has_raised_exception() else "finished"
            except O.StepperException as error:
                # Inside the set-up, which has no failure to record yet.
                ended = "raised" if not observer.steps() else "raised mid-run"
            again = run(stepper)
            rows.append([action, at, carry_on, refusals, ended, observer.exception(),
                         ended == "finished" and result(observer) == reference,
                         again.has_finished() and result(again) == reference])

# The same entries called from inside Python's own setup and advance, which hold the stepper
# for their call: refused, and the outer call ends as it would have.
entered = []
for outer in ("setup", "advance"):
    for action, call in ACTIONS.items():
        refusals, armed, stepper = [], [False], None
        def hook():
            if armed[0]:
                armed[0] = False
                try:
                    call(stepper)
                except O.StepperException as error:
                    refusals.append(str(error))
        stepper = make(hook)
        stepper.setup(0.0)
        armed[0] = True
        getattr(stepper, outer)(*((0.0,) if outer == "setup" else (0.05, False)))
        entered.append([outer, action, refusals, armed[0], stepper.getTime()])

# Settings that touch no buffer of the running step stay open during a run.
def settings(s):
    s.setAdaptiveStepParameters(ADAPTIVE, 1e-8, 100.0, 1e-6, 1e-6, 1.0, 0.0, 20.0)
    if NAME == "HHT":
        s.setMaxIterations(40)
    return s
count, stepper = [0], None
def hook():
    count[0] += 1
    if count[0] in (3, 7):
        settings(stepper)
stepper = settings(make(hook))
observer = run(stepper)
settled = observer.has_finished() and result(observer) == result(run(settings(make(lambda: None))))
print("RESULT " + json.dumps([rows, entered, settled]))
""")
    results, entered, settled = results
    assert settled
    for outer, action, refusals, armed, time in entered:
        # The implicit stepper's set-up evaluates nothing of its system.
        if outer == "setup" and name == "HHT":
            assert armed and refusals == [], (outer, action)
        else:
            assert refusals == [BUSY] and time == {"setup": 0.0, "advance": 0.05}[outer], (outer, action)
    for action, at, carry_on, refusals, ended, exception, exact, again in results:
        case = (action, at, carry_on)
        assert refusals == [BUSY], case
        assert again, case
        if carry_on:
            assert exact, case
        elif name == "HHT" and adaptive:
            # The implicit stepper's try turns any error of its system into a rejected try.
            assert ended == "finished", case
        else:
            assert ended == "raised" or (ended == "recorded" and BUSY in exception), case


NAMES = {name: type_name for name, type_name in STEPPER_TYPES.items() if name != "HHT"}


# Four threads run one stepper, made by its class or by GetStepper, while the interpreter
# switches threads inside the right-hand side: every run finishes with the serial result or is
# refused at once. Steppers of their own in threads give the serial results bit for bit.
@pytest.mark.parametrize("name", NAMES)
def test_threads_sharing_a_stepper_finish_right_or_are_refused(name):
    outcomes = run_fresh(f"""
import sys, threading
NAME, TYPE = {name!r}, {NAMES[name]!r}

def busy_hook():
    total = 0
    for k in range(40):
        total += k

makers = [lambda: getattr(O, NAME)(first_order(busy_hook)),
          lambda: O.GetStepper(getattr(O.StepperType, TYPE), first_order(busy_hook))]
reference = result(run(makers[0](), 0.01))
sys.setswitchinterval(1e-6)
outcomes = []

def shared_work(stepper):
    for _ in range(3):
        try:
            observer = run(stepper, 0.01)
            outcomes.append(["ran", observer.has_finished() and result(observer) == reference])
        except O.StepperException as error:
            outcomes.append(["refused", str(error)])

def own_work(make):
    observer = run(make(), 0.01)
    outcomes.append(["own", observer.has_finished() and result(observer) == reference])

for make in makers:
    for _ in range(3):
        stepper = make()
        threads = [threading.Thread(target=shared_work, args=(stepper,)) for _ in range(4)]
        threads += [threading.Thread(target=own_work, args=(make,)) for _ in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

# A run whose right-hand side starts a thread that runs the same stepper and waits for it: the
# wait hands the interpreter to that thread while the run holds the stepper.
stepper, started = None, []
def starting_hook():
    busy_hook()
    if not started:
        started.append(threading.Thread(target=shared_work, args=(stepper,)))
        started[0].start()
        started[0].join()
stepper = getattr(O, NAME)(first_order(starting_hook))
outcomes.append(["ran", result(run(stepper, 0.01)) == reference])
print("RESULT " + json.dumps(outcomes))
""")
    assert outcomes[-4:] == [["refused", BUSY]] * 3 + [["ran", True]]
    assert len(outcomes) == 2 * 3 * (4 * 3 + 2) + 4
    assert all(outcome in (["ran", True], ["own", True], ["refused", BUSY]) for outcome in outcomes), outcomes
    assert ["ran", True] in outcomes[:-4] and ["refused", BUSY] in outcomes[:-4]


def raising_at(evaluation, error):
    count = [0]

    def hook():
        count[0] += 1
        if count[0] == evaluation:
            raise error
    return hook


# An interrupt or an exit raised inside a later step is recorded in the observer as a failure
# and then leaves Integrate as the same Python exception; the stepper is free again afterwards.
@pytest.mark.parametrize("name, adaptive", [("Euler", False), ("Dopri5", False), ("Dopri5", True),
                                            ("HHT", False), ("HHT", True)])
@pytest.mark.parametrize("make_error", [KeyboardInterrupt, lambda: SystemExit(3), GeneratorExit])
def test_an_interrupt_inside_a_step_leaves_the_run(capfd, name, adaptive, make_error):
    error = make_error()
    make_system = second_order if name == "HHT" else first_order
    system = make_system(raising_at(9, error))
    stepper = getattr(O, name)(system)
    stepper.setAdaptiveStepParameters(adaptive, 1e-8, 100.0, 1e-6, 1e-6, 1.0, 0.0, 20.0)
    observer = sib.RecordingObserver()
    with pytest.raises(type(error)) as raised:
        O.Integrate(stepper, 0.0, 1.0, 0.05, observer)
    assert raised.value is error
    if isinstance(error, SystemExit):
        assert raised.value.code == 3
    assert not observer.has_finished() and observer.has_raised_exception()
    assert type(error).__name__ in observer.exception()
    assert capfd.readouterr().out.startswith(f"Error: {type(error).__name__}")

    assert run(stepper).has_finished()
