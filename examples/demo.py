"""A short tour of _Math."""
import sys

import _Math

print("_Math submodules:")
for name in sorted((m for m in sys.modules if m.startswith("_Math.")), key=list(sys.modules).index):
    print(f"  {name:24s} {sys.modules[name].__doc__}")

from _Math import Interpolators

print("Interpolation schemes:", list(Interpolators.InterpolationScheme.__members__))
print("Extrapolation types:  ", {k: int(v) for k, v in Interpolators.ExtrapolationType.__members__.items()})

import numpy as np

from _Math import DspFilters

# A 4th-order Butterworth low-pass at 50 Hz on 1 kHz samples: a 10 Hz tone passes, a 200 Hz
# tone is removed. Each column of the array is one channel (up to 12).
lowpass = DspFilters.ButterworthLowPassOrder4()
lowpass.setParams(lowpass.getDefaultParams())
lowpass.setParamById(0, 1000.0)  # sample rate
lowpass.setParamById(2, 50.0)    # cutoff frequency
t = np.arange(1000) / 1000.0
slow, fast = np.sin(2 * np.pi * 10 * t), np.sin(2 * np.pi * 200 * t)
filtered = lowpass.process(len(t), np.column_stack([slow + fast, fast]))
print("Low-pass, 50 Hz:", ", ".join(
    f"{lowpass.getParamInfo(i).getName()} = {lowpass.getParamById(i):g}" for i in range(lowpass.getNumParams())))
print(f"  rms after the transient: 10+200 Hz -> {np.sqrt(np.mean(filtered[500:, 0] ** 2)):.3f}"
      f" (the 10 Hz tone alone: {np.sqrt(0.5):.3f}), 200 Hz -> {np.sqrt(np.mean(filtered[500:, 1] ** 2)):.1e}")

# Logging: records of a named logger reach a Python callable with a colour word. The test
# sibling module, when built, writes the record as another extension module would.
import pathlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "build" / "py" / "tests" / "sibling"))
try:
    import _MathTestSibling as sibling
except ImportError:
    sibling = None

if sibling is not None:
    received = []
    _Math.set_logger_level(30, "demo")
    _Math.add_logger_callback(lambda text, colour: received.append((colour, text.rstrip())), "demo")
    sibling.log("demo", "info", "below the level: filtered")
    sibling.log("demo", "warning", "a record from another module")
    print("Python callback received:", received)
else:
    print("(build the test sibling module to see a log record reach a Python callback)")

# Array utilities and quadrature.
from _Math import Integration

print("movmax([1, 3, 2, 5, 4], k=3):", _Math.movmax(np.array([1.0, 3, 2, 5, 4]), 3))
x = np.linspace(0.0, np.pi, 11)
print("trapz(sin, [0, pi]) =", Integration.trapz(np.sin(x), x))
print("simps(sin, [0, pi]) =", Integration.simps(np.sin(x), x), "(exact: 2)")
print("von Mises-Fisher pdf, kappa = 1000, at the mode:", _Math.von_mises_fisher_pdf(1000.0, [0.0, 0, 1], [0.0, 0, 1]))

from _Math import _Functions

# Function objects: an analytical function of two inputs with its value, gradient and Hessian
# (finite differences, as no derivative objects are given).
saddle = _Functions.R2ToR1Analytical("x*x*y - y*y*y/3", ["x", "y"])
print("Analytical f(x, y) = x^2 y - y^3/3 at (1, 2):")
print(f"  value {saddle(1.0, 2.0):.6f}, gradient {np.round(saddle.dEval([1.0, 2.0]), 6)},"
      f" Hessian {np.round(saddle.dEval2(1.0, 2.0), 4).tolist()}")

# A tabulated function interpolates linearly between its nodes and keeps the boundary value
# outside them; a callable-backed function calls Python for every value.
table = _Functions.R1ToR1Discrete([0.0, 1.0, 3.0], [0.0, 10.0, 30.0])
print("Tabulated over nodes 0, 1, 3:", [table(x) for x in (-1.0, 0.5, 2.0, 4.0)])
decay = _Functions.R1ToR2UserDefined(lambda t: [np.exp(-t), np.exp(-2 * t)])
print("Callable-backed (e^-t, e^-2t) at t = 1:", np.round(decay(1.0), 6),
      "derivative", np.round(decay.dEval(1.0), 6))

# ODE integration. The systems come from other extension modules built on the core; the test
# sibling module plays one. A torque-free rigid body carries its attitude as a quaternion in
# the state, turned (not added to) by each step; its kinetic energy should not drift.
from _Math import ODEIntegration as ODE

if sibling is not None:
    body = sibling.TorqueFreeBody([1.0, 2.0, 3.0], [1.0, 0.0, 0.0, 0.0], [0.1, 1.0, 0.1])
    print("Torque-free rigid body over 20 s, fixed steps of 0.01 s (energy drift, attitude norm - 1):")
    for stepper_type in (ODE.StepperType.EULER, ODE.StepperType.RK4, ODE.StepperType.ERK_DOPRI5):
        observer = sibling.RecordingObserver()
        ODE.Integrate(stepper_type, body, 0.0, 20.0, 0.01, observer)
        energy = np.array([body.energy(y) for _, y in observer.states])
        print(f"  {stepper_type.name:10s} {np.max(np.abs(energy - energy[0])) / energy[0]:.1e}"
              f"  {np.linalg.norm(observer.last_state()[:4]) - 1:+.1e}")

    # A right-hand side written in Python (x'' = -x), integrated by adaptive Dopri5 and by
    # scipy's RK45 with the same tolerance.
    import time

    from scipy.integrate import solve_ivp

    def oscillator(t, y):
        return np.array([y[1], -y[0]])

    exact = np.array([np.cos(10.0), -np.sin(10.0)])
    dopri5 = ODE.Dopri5(sibling.Callable(np.array([1.0, 0.0]), oscillator))
    dopri5.setAdaptiveStepParameters(True, 1e-8, 1.0, 1e-9, 1e-9, 1.0, 1.0, 20)
    observer = sibling.RecordingObserver()
    start = time.perf_counter()
    ODE.Integrate(dopri5, 0.0, 10.0, 0.01, observer)
    ours = time.perf_counter() - start
    start = time.perf_counter()
    reference = solve_ivp(oscillator, (0.0, 10.0), [1.0, 0.0], rtol=1e-9, atol=1e-9)
    theirs = time.perf_counter() - start
    print("x'' = -x over 10 s, tolerance 1e-9:")
    print(f"  Dopri5    error {np.max(np.abs(observer.last_state() - exact)):.1e}, "
          f"{observer.n_integration_steps()} steps, {ours * 1e3:.1f} ms")
    print(f"  solve_ivp error {np.max(np.abs(reference.y[:, -1] - exact)):.1e}, "
          f"{reference.t.size - 1} steps, {theirs * 1e3:.1f} ms")
else:
    print("(build the test sibling module to integrate its systems)")
