"""A run of Integrate with a stepper, shared by the ODE tests."""
import _Math
import _MathTestSibling as sib


def integrate(stepper, t0, t_end, dt, *pull):
    """Integrates with a fresh recording observer and gives it back; without pull the overload
    that takes none is called."""
    observer = sib.RecordingObserver()
    _Math.ODEIntegration.Integrate(stepper, t0, t_end, dt, observer, *pull)
    return observer


# The StepperType member that names each stepper class.
STEPPER_TYPES = {"Euler": "EULER", "RK2": "RK2", "RK4": "RK4", "HPCG": "HPCG", "Dopri5": "ERK_DOPRI5", "HHT": "HHT"}
