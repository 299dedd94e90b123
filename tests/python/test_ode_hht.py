import numpy as np
import pytest
from scipy.integrate import solve_ivp
from scipy.spatial.transform import Rotation

import _Math
import _MathTestSibling as sib
from ode_runs import integrate

O = _Math.ODEIntegration

BLOCK_HEAD = ("-------------\n Convergence not reached \n"
              "iteration - FextNorm - FintNorm - FdynNorm - ResNorm\n")


def measuring(stepper):
    """Newton judged by the physics alone: the default residual tolerance would accept a
    prediction without a solve when the forces are small."""
    stepper.setResidualTolerance(0.0)
    stepper.setLoadsTolerance(0.0)
    stepper.setIncrementTolerances(1e-12, 1e-12)
    return stepper


def chain(n, m=1.0, k=40.0, c=0.3):
    """n masses in a row between two walls, springs and dampers between neighbours."""
    lap = 2 * np.eye(n) - np.eye(n, k=1) - np.eye(n, k=-1)
    return m * np.eye(n), c * lap, k * lap


def forced_chain(n=3, force=1.5, omega=2.3):
    M, C, K = chain(n)
    x0 = np.linspace(0.2, -0.1, n)
    v0 = np.linspace(0.0, 0.5, n)
    F = np.zeros(n)
    F[0] = force
    return (M, C, K, x0, v0, F, omega)


def chain_reference(M, C, K, x0, v0, F, omega):
    n = len(x0)
    Minv = np.linalg.inv(M)

    def rhs(t, y):
        x, v = y[:n], y[n:]
        return np.concatenate([v, Minv @ (F * np.cos(omega * t) - C @ v - K @ x)])

    sol = solve_ivp(rhs, (0.0, 2.0), np.concatenate([x0, v0]), method="DOP853", rtol=1e-12, atol=1e-14,
                    dense_output=True)
    return lambda t: sol.sol(t)[:n]


def test_registrations():
    assert [(name, int(value)) for name, value in O.HHT_MODE.__members__.items()] == [
        ("POSITION", 1), ("ACCELERATION", 0)]
    assert [(name, int(value)) for name, value in O.SolverType.__members__.items()] == [
        ("DENSE", 0), ("SPARSE", 1), ("SCALED_SPARSE", 2)]
    assert [(name, int(value)) for name, value in O.HHTPredictionMode.__members__.items()] == [
        ("CONSTANT_ACCELERATION", 0), ("CONSTANT_POSITION", 1), ("CONSTANT_DISPLACEMENT", 2)]
    for name in ("POSITION", "DENSE", "CONSTANT_POSITION"):
        assert not hasattr(O, name)
    assert O.SolverType is not _Math.Solvers.__dict__.get("SolverType")
    setters = [name for name in O.HHT.__dict__ if name.startswith("set")]
    assert setters == [
        "setMode", "setAlpha", "setIncrementTolerances", "setResidualTolerance", "setLoadsTolerance",
        "setMaxIterations", "setMaxNIterationsBeforeStepIncrease", "setNSuccessfulStepsBeforeStepIncrease",
        "setErrorThresholdBeforeStepIncrease", "setNIterationsThresholdBeforeStepDecrease",
        "setPredictionMode", "setSolverType", "setNbThreads"]


@pytest.mark.parametrize("setter, value", [
    ("setMaxIterations", -1), ("setMaxIterations", 2**64), ("setNbThreads", 2**31), ("setNbThreads", -2**31 - 1),
    ("setMode", 1), ("setSolverType", 0)])
def test_setters_refuse_values_outside_their_type(setter, value):
    with pytest.raises(TypeError):
        getattr(O.HHT(), setter)(value)


@pytest.mark.parametrize("alpha", [0.0, -0.05, -1 / 3])
@pytest.mark.parametrize("system", ["chain", "duffing"])
def test_second_order_convergence(alpha, system):
    if system == "chain":
        args = forced_chain()
        reference = chain_reference(*args)
        make = lambda: sib.LinearSecondOrder(*args)
    else:
        m, c, k, k3, F, omega, x0, v0 = 1.0, 0.2, 4.0, 3.0, 2.0, 1.7, 0.5, 0.0

        def rhs(t, y):
            return [y[1], (F * np.cos(omega * t) - c * y[1] - k * y[0] - k3 * y[0] ** 3) / m]

        sol = solve_ivp(rhs, (0.0, 2.0), [x0, v0], method="DOP853", rtol=1e-12, atol=1e-14, dense_output=True)
        reference = lambda t: sol.sol(t)[:1]
        make = lambda: sib.Duffing(m, c, k, k3, F, omega, x0, v0)
    steps = [0.04, 0.02, 0.01, 0.005]
    errors = []
    for dt in steps:
        stepper = measuring(O.HHT(make()))
        stepper.setAlpha(alpha)
        observer = integrate(stepper, 0.0, 2.0, dt)
        errors.append(max(np.abs(x - reference(t)).max() for t, x in observer.positions))
    slope = np.polyfit(np.log(steps), np.log(errors), 1)[0]
    assert abs(slope - 2.0) < 0.15, (errors, slope)


def amplification(alpha, omega_dt, mode):
    """The one-step map of (x, v, a) for x'' + omega² x = 0, column by column."""
    columns = []
    for state in np.eye(3):
        system = sib.LinearSecondOrder(np.eye(1), np.zeros((1, 1)), omega_dt ** 2 * np.eye(1), state[:1],
                                       state[1:2], np.zeros(1), 0.0, a0=state[2:])
        stepper = measuring(O.HHT(system))
        stepper.setAlpha(alpha)
        stepper.setMode(mode)
        stepper.setup(0.0)
        stepper.advance(1.0, False)
        columns.append(np.concatenate([system.last_position(), system.last_velocity(),
                                       system.last_acceleration()]))
    return np.array(columns).T


# The two principal eigenvalues of the map tend to (1 + alpha) / (1 - alpha) in modulus as
# omega dt grows; the amplitude of one run would decay like a double eigenvalue's and
# mislead.
@pytest.mark.parametrize("mode", [O.HHT_MODE.POSITION, O.HHT_MODE.ACCELERATION])
@pytest.mark.parametrize("omega_dt", [1e3, 1e4])
@pytest.mark.parametrize("alpha", [0.0, -0.05, -1 / 3])
def test_spectral_radius_at_high_frequency(alpha, omega_dt, mode):
    moduli = np.sort(np.abs(np.linalg.eigvals(amplification(alpha, omega_dt, mode))))
    expected = (1 + alpha) / (1 - alpha)
    assert moduli[1:] == pytest.approx([expected, expected], rel=0.02)


@pytest.mark.parametrize("mode", [O.HHT_MODE.POSITION, O.HHT_MODE.ACCELERATION])
@pytest.mark.parametrize("form", ["quaternion", "rotation vector"])
def test_spin_about_a_principal_axis_is_exact(form, mode):
    R0 = Rotation.from_rotvec([0.3, -0.2, 0.5])
    omega = R0.apply([0.0, 0.0, 1.5])
    x0 = np.array([1.0, 2.0, 3.0])
    v0 = np.array([0.1, -0.2, 0.3])
    if form == "quaternion":
        x, y, z, w = R0.as_quat()
        attitude = np.array([w, x, y, z])
    else:
        attitude = R0.as_rotvec()
    body = sib.RigidBody(2.0, np.array([1.0, 2.0, 3.0]), x0, attitude, v0, omega)
    stepper = measuring(O.HHT(body))
    stepper.setMode(mode)
    observer = integrate(stepper, 0.0, 5.0, 0.05)
    assert len(observer.positions) == 101
    for (t, position), (_, velocity) in zip(observer.positions, observer.velocities):
        if form == "quaternion":
            w, x, y, z = position[3:]
            R = Rotation.from_quat([x, y, z, w]).as_matrix()
        else:
            R = Rotation.from_rotvec(position[3:]).as_matrix()
        exact = (Rotation.from_rotvec(omega * t) * R0).as_matrix()
        assert np.abs(R - exact).max() < 1e-10
        assert np.abs(position[:3] - (x0 + v0 * t)).max() < 1e-10
        assert np.abs(velocity - np.concatenate([v0, omega])).max() < 1e-10


def test_the_three_solvers_take_the_same_steps():
    runs = []
    for solver in (O.SolverType.DENSE, O.SolverType.SPARSE, O.SolverType.SCALED_SPARSE):
        stepper = measuring(O.HHT(sib.LinearSecondOrder(*forced_chain(8))))
        stepper.setSolverType(solver)
        observer = integrate(stepper, 0.0, 1.0, 0.05)
        runs.append((np.array([x for _, x in observer.positions]), observer.n_iterations()))
    for positions, iterations in runs[1:]:
        assert np.abs(positions - runs[0][0]).max() < 1e-12
        assert iterations == runs[0][1]


def test_observer_records_newton_counts_and_norms():
    args = forced_chain()
    stepper = O.HHT(sib.LinearSecondOrder(*args))
    observer = integrate(stepper, 0.0, 1.0, 0.1)
    F, omega = args[5], args[6]
    times = observer.steps()
    assert observer.n_iterations()[0] == 0 and all(n >= 1 for n in observer.n_iterations()[1:])
    # The load of the last evaluated iterate, at the end of each step.
    assert observer.external_norm_load()[1:] == pytest.approx(
        [np.linalg.norm(F) * abs(np.cos(omega * t)) for t in times[1:]], rel=1e-12)
    assert all(0 <= r < 0.01 for r in observer.residual_norm()[1:])


def test_adaptive_steps_grow_and_follow_the_solution():
    args = forced_chain()
    reference = chain_reference(*args)
    stepper = O.HHT(sib.LinearSecondOrder(*args))
    measuring(stepper)
    stepper.setNSuccessfulStepsBeforeStepIncrease(3)
    stepper.setAdaptiveStepParameters(True, 1e-8, 0.01, 1e-10, 1e-6, 1.0, 1.0, 20.0)
    observer = integrate(stepper, 0.0, 2.0, 0.001)
    assert observer.has_finished()
    sizes = observer.steps_size()[1:]
    assert sizes[0] == 0.001 and max(sizes) == pytest.approx(0.01)
    assert max(np.abs(x - reference(t)).max() for t, x in observer.positions) < 5e-3


def test_no_iterations_allowed_fails_with_an_empty_table(capfd):
    system = sib.LinearSecondOrder(*forced_chain())
    stepper = O.HHT(system)
    stepper.setMaxIterations(0)
    stepper.setup(0.0)
    with pytest.raises(O.StepperException, match="^HHT did not converge: Maximum number of iterations reached$"):
        stepper.advance(0.1, False)
    block = BLOCK_HEAD + "\n-------------\n"
    assert capfd.readouterr().out == block + block
    assert stepper.getTime() == 0.0
    # The step start's forces only: no iterate was evaluated.
    assert system.calls("computeDynamicEquationComponents") == 1


@pytest.mark.parametrize("solver, reason", [
    (O.SolverType.DENSE, "non-finite values"),
    (O.SolverType.SPARSE, "linear solve failed"),
    (O.SolverType.SCALED_SPARSE, "linear solve failed"),
    (O.SolverType(7), "linear solve failed"),
])
def test_a_linear_solve_without_solution_fails_the_step(capfd, solver, reason):
    n = 2
    if int(solver) == 7:
        matrices = chain(n)
    else:
        matrices = (np.zeros((n, n)),) * 3
    system = sib.LinearSecondOrder(*matrices, np.ones(n), np.zeros(n), np.ones(n), 0.0)
    stepper = O.HHT(system)
    stepper.setSolverType(solver)
    stepper.setup(0.0)
    with pytest.raises(O.StepperException, match=f"^HHT did not converge: {reason}$"):
        stepper.advance(0.1, False)
    assert stepper.getTime() == 0.0
    assert capfd.readouterr().out.startswith(BLOCK_HEAD)

    observer = integrate(stepper, 0.0, 1.0, 0.1)
    assert not observer.has_finished() and observer.n_integration_steps() == 0
    assert observer.exception() == f"HHT did not converge: {reason}"
    assert capfd.readouterr().out.endswith(f"Error: HHT did not converge: {reason}\n")


def test_a_mode_outside_the_enumeration_fails_once_newton_needs_it():
    system = sib.LinearSecondOrder(*forced_chain())
    stepper = O.HHT(system)
    stepper.setMode(O.HHT_MODE(5))
    stepper.setup(0.0)
    with pytest.raises(O.StepperException, match="^HHT stepper mode not implemented$"):
        stepper.advance(0.1, False)
    # A prediction that converges at once never asks for the mode.
    stepper.setResidualTolerance(1e9)
    stepper.advance(0.1, False)
    assert stepper.getTime() == pytest.approx(0.1)


@pytest.mark.parametrize("value", [3, 9, -5])
def test_a_prediction_mode_outside_the_enumeration_is_refused(value):
    def final_position(*modes):
        stepper = O.HHT(sib.Duffing(1.0, 0.2, 4.0, 3.0, 2.0, 1.7, 0.5, 0.0))
        stepper.setPredictionMode(O.HHTPredictionMode.CONSTANT_ACCELERATION)
        for mode in modes:
            with pytest.raises(ValueError, match=f"got {value}$"):
                stepper.setPredictionMode(O.HHTPredictionMode(mode))
        observer = integrate(stepper, 0.0, 1.0, 0.05)
        assert observer.has_finished()
        return observer.last_pos()[0]

    # Nothing is stored: the run is the one of the mode set before, bit for bit.
    assert final_position(value) == final_position()


def test_a_first_order_system_lacks_the_second_order_operations():
    stepper = O.HHT(sib.ForcedDecay(0.0))
    with pytest.raises(RuntimeError, match="^Second order system function not implemented: getNStateX$"):
        stepper.setup(0.0)
    with pytest.raises(RuntimeError, match="getNStateX"):
        integrate(stepper, 0.0, 1.0, 0.1)


def test_a_system_with_positions_only(capfd):
    stepper = O.HHT(sib.PositionsOnly(2))
    stepper.setup(0.0)
    message = "Second order system function not implemented: computeDynamicEquationComponents"
    with pytest.raises(RuntimeError, match=f"^{message}$"):
        stepper.advance(0.1, False)
    observer = integrate(stepper, 0.0, 1.0, 0.1)
    assert observer.exception() == message
    assert [len(v) for _, v in observer.velocities] == [2]
    assert capfd.readouterr().out == f"Error: {message}\n"


def test_quaternions_need_their_velocity_and_acceleration_counts():
    body = sib.RigidBody(1.0, np.ones(3), np.zeros(3), np.array([1.0, 0.0, 0.0, 0.0]), np.zeros(3), np.ones(3),
                         declared_counts=False)
    stepper = O.HHT(body)
    with pytest.raises(O.StepperException, match="7 velocities and 7 accelerations"):
        stepper.setup(0.0)
    with pytest.raises(O.StepperException, match="^Stepper is not set up$"):
        stepper.advance(0.1, False)
    assert body.calls("computeDynamicEquationComponents") == 0


# After a pull the step starts from the system's state, step-start forces included: the step
# equals the first step of a stepper set up at that state.
def test_pulled_state_replaces_the_step_start():
    M, C, K, x0, v0, F, omega = forced_chain()
    system = sib.LinearSecondOrder(M, C, K, x0, v0, F, omega)
    stepper = measuring(O.HHT(system))
    stepper.setAlpha(-0.3)
    stepper.setup(0.0)
    stepper.advance(0.1, False)
    stepper.advance(0.1, False)
    pulled = (x0 + 0.3, v0 - 0.2, np.array([0.5, -1.0, 2.0]))
    system.set_pulled_state(*pulled)
    stepper.advance(0.1, True)

    fresh = sib.LinearSecondOrder(M, C, K, pulled[0], pulled[1], F, omega, a0=pulled[2])
    fresh_stepper = measuring(O.HHT(fresh))
    fresh_stepper.setAlpha(-0.3)
    fresh_stepper.setup(0.2)
    fresh_stepper.advance(0.1, False)
    assert stepper.getTime() == pytest.approx(fresh_stepper.getTime(), abs=1e-15)
    for got, expected in [(system.last_position(), fresh.last_position()),
                          (system.last_velocity(), fresh.last_velocity()),
                          (system.last_acceleration(), fresh.last_acceleration())]:
        assert np.abs(got - expected).max() < 1e-10


def test_thread_count_does_not_change_the_steps():
    results = []
    for threads in (3, 1):
        system = sib.LinearSecondOrder(*forced_chain(120))
        stepper = measuring(O.HHT(system))
        stepper.setSolverType(O.SolverType.DENSE)
        stepper.setNbThreads(threads)
        stepper.setup(0.0)
        for _ in range(3):
            stepper.advance(0.05, False)
        results.append(system.last_position())
    # The second run left Eigen's process-wide setting back at one thread.
    assert np.abs(results[0] - results[1]).max() < 1e-12
