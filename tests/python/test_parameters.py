"""The parameter records: StepperScheme and ODEIntegrationParameters of ODEIntegration, and the
Solvers submodule."""
import pytest

import _Math
import _MathTestSibling as sib
from docstrings import E, doc, docs, signatures

O = _Math.ODEIntegration
S = _Math.Solvers

SCHEMES = (
    ["EULER", "HEUN", "RK2", "RK_RALSTON_2", "RK3", "RK4", "RK_RALSTON_4", "RK3_8", "GILL4", "NYSTROM5", "BUTCHER6",
     "VERNER8", "ERK_CASH_KARP54", "ERK_DOPRI5", "ERK_DOPRI78", "ERK_DOPRI87", "ERK_FEHLBERG34", "ERK_FEHLBERG43",
     "ERK_FEHLBERG45", "ERK_FEHLBERG54", "ERK_FEHLBERG56", "ERK_FEHLBERG65", "ERK_FEHLBERG78", "ERK_FEHLBERG87",
     "ERK_VERNER56", "ERK_VERNER65", "ERK_VERNER67", "ERK_VERNER76", "ERK_VERNER78", "ERK_VERNER87", "ERK_VERNER89",
     "ERK_VERNER98"]
    + [f"ADAMS_BASHFORTH_{k}" for k in range(1, 9)]
    + [f"ADAMS_BASHFORTH_MOULTON_{k}" for k in range(1, 9)]
    + ["HPCG", "IMPLICIT_EULER", "IMPLICIT_RK2", "IMPLICIT_RK4", "CRANK_NICOLSON", "GENERALIZED_ALPHA",
       "BULIRSCH_STOER"]
)


def test_stepper_scheme_names_and_values():
    assert [(name, int(value)) for name, value in O.StepperScheme.__members__.items()] == [
        (name, k) for k, name in enumerate(SCHEMES)]
    assert int(O.StepperScheme.ERK_DOPRI5) == 13 and int(O.StepperScheme.HPCG) == 48
    assert int(O.StepperScheme.BULIRSCH_STOER) == 54
    for name in ("BULIRSCH_STOER", "HEUN", "EULER"):
        assert not hasattr(O, name)


def test_solvers_submodule():
    assert [name for name in vars(S) if not name.startswith("__")] == ["SolverType", "SolverParameters"]
    assert dict(S.SolverType.__members__) == {"NEWTON": S.SolverType.NEWTON}
    assert int(S.SolverType.NEWTON) == 0
    assert not hasattr(S, "NEWTON")
    assert getattr(O, "SolverType", None) is not S.SolverType


@pytest.mark.parametrize("args, expected", [
    ((O.StepperScheme.ERK_DOPRI5,), (O.StepperScheme.ERK_DOPRI5, True, 1e-6, 1e-6, 1.0, 0.0, 200.0)),
    ((O.StepperScheme.HEUN, False), (O.StepperScheme.HEUN, False, 1e-6, 1e-6, 1.0, 0.0, 200.0)),
    ((O.StepperScheme.ERK_DOPRI5, False, 1e-3, 1e-4), (O.StepperScheme.ERK_DOPRI5, False, 1e-3, 1e-4, 1.0, 0.0, 200.0)),
    ((O.StepperScheme.HPCG, True, 1.5, 2.5, 3.5, 4.5, 5.5), (O.StepperScheme.HPCG, True, 1.5, 2.5, 3.5, 4.5, 5.5)),
])
def test_integration_parameters_read_back(args, expected):
    p = O.ODEIntegrationParameters(*args)
    got = (p.getStepperScheme(), p.getUseAdaptive(), p.getATol(), p.getRTol(), p.getScaleYError(),
           p.getScaleDYError(), p.getMaxStepSize())
    assert got == expected
    assert [type(value) for value in got[1:]] == [bool] + [float] * 5
    assert isinstance(got[0], O.StepperScheme)


def test_integration_parameters_forms_are_exact():
    with pytest.raises(TypeError):
        O.ODEIntegrationParameters(O.StepperScheme.EULER, True, 1e-3)
    with pytest.raises(TypeError):
        O.ODEIntegrationParameters(13)
    with pytest.raises(TypeError):
        O.ODEIntegrationParameters.getATol(None)
    with pytest.raises(RuntimeError, match="never initialised"):
        O.ODEIntegrationParameters(O.StepperScheme.__new__(O.StepperScheme))


def test_solver_parameters_reach_a_module_that_receives_them():
    p = S.SolverParameters()
    assert sib.solver_parameters_text(p) == ""
    p.setFloat("tol", 0.001)
    p.setFloat("tol", 0.002)
    p.setBool("verbose", True)
    p.setInt("verbose", 3)
    p.setUnsigned("maxIterations", 4294967295)
    p.setInt("low", -2147483648)
    p.setString("name", "newton")
    p.setFloat("a" * 25, 1.0)
    assert sib.solver_parameters_text(p) == (
        "aaaaaaaaaaaaaaaaaaaaaaaaa1\n"
        "tol                 0.002\n"
        "maxIterations       4294967295\n"
        "low                 -2147483648\n"
        "verbose             3\n"
        "verbose             1\n"
        "name                newton\n")


@pytest.mark.parametrize("setter, value", [
    ("setUnsigned", -1), ("setUnsigned", 2 ** 32), ("setInt", 2 ** 31), ("setInt", -2 ** 31 - 1),
    ("setFloat", "x"), ("setString", 3), ("setUnsigned", 1.5),
])
def test_values_out_of_the_maps_types_are_refused(setter, value):
    p = S.SolverParameters()
    with pytest.raises(TypeError):
        getattr(p, setter)("name", value)
    assert sib.solver_parameters_text(p) == ""


# --- docstrings, kept as first written ------------------------------------------------------------

END = (13, "")
STEPPER = [(13, ":param stepper: a :py:class:`~_Math.ODEIntegration.StepperScheme`"), (17, "value.")]
ADAPTIVE = [(13, ":param bool useAdaptive: if True, the integration will use an"),
            (17, "adaptive step, or a fixed step otherwise.")]
TOLERANCES = [(13, ":param float aTol: the absolute error tolerance when computing"),
              (17, "the error for step adaptation."),
              (13, ":param float rTol: the relative error tolerance when computing"),
              (17, "the error for step adaptation.")]
TITLE = (13, "Initialisation of the integration parameters given a stepper")
TOLERANCES_TITLE = [TITLE, (13, "scheme, whether to use an adaptive step and the tolerances.")]

PARAMETERS_DOCS = [
    doc(TITLE, (13, "scheme."), (13, "By default the integration uses:"), E,
        (12, "- an adaptive step"), (12, "- an absolute tolerance of 1.e-6"), (12, "- a relative tolerance of 1.e-6"),
        (12, "- a scale y error of 1."), (12, "- a scale dy error of 0."), (12, "- a maximum step size of 200."), E,
        *STEPPER, END),
    doc(TITLE, (13, "scheme and whether to use an adaptive step."), E, *STEPPER, *ADAPTIVE, END),
    doc(*TOLERANCES_TITLE, E, *STEPPER, *ADAPTIVE, *TOLERANCES, END),
    doc(*TOLERANCES_TITLE, E, E, *STEPPER, *ADAPTIVE, *TOLERANCES,
        (13, ":param float scaleYError: the scale on the state vector error"),
        (13, ":param float scaleDYError: the scale on the derivative vector error"),
        (13, ":param float maxStepSize: the maximum allowed step size when"), (17, "adaptive stepping is used."), END),
]


def setter_doc(kind, *first):
    return doc(*[(13, line) for line in first], E, (13, ":param name: the name of the parameter to set."),
               (13, f":param {kind} value: the value of the parameter."), END)


SOLVER_DOCS = {
    "__init__": doc(
        (13, "Initialisation of the solver parameters with default values."), E,
        (13, "The default values can be modified using the setters."), E,
        (13, "Below is a list of the parameters name, setter method,"), (13, "default value and explanation:"), E,
        (13, "- maxIterations, setUnsigned, :math:`20`, the maximum number of iterations"),
        (18, "allowed before aborting."),
        (13, "- absoluteError, setDouble, :math:`1.e-4`, the absolute error between"),
        (18, "the objective and the solver result."),
        (13, "- verbose, setBool, False, whether to print information on the"), (18, "intermediate iterations."),
        (13, "- jacobianDelta, setDouble, :math:`1.e-4`, if a jacobian is calculated"),
        (18, "numerically, what is the delta used in the finite difference."),
        (13, "- computeJOnce, setBool, False, should the solver compute the"),
        (18, "jacobian only at the first iteration and use it for the others"), (18, "or not."), E, END),
    "setFloat": setter_doc("float", "Set a float parameter."),
    "setUnsigned": setter_doc("int", "Set an unsigned parameter. This type does not exist in python",
                              "but there is a distinction in c++."),
    "setInt": setter_doc("int", "Set an int parameter."),
    "setBool": setter_doc("bool", "Set a bool parameter."),
    "setString": setter_doc("string", "Set a string parameter."),
}

GETTERS = ["getStepperScheme", "getUseAdaptive", "getATol", "getRTol", "getScaleYError", "getScaleDYError",
           "getMaxStepSize"]


def test_integration_parameters_docstrings():
    assert docs(O.ODEIntegrationParameters.__init__) == PARAMETERS_DOCS
    assert O.ODEIntegrationParameters.__doc__ is None
    assert [name for name in vars(O.ODEIntegrationParameters) if name.startswith("get")] == GETTERS
    for getter in GETTERS:
        assert docs(getattr(O.ODEIntegrationParameters, getter)) == [None]


def test_solver_parameters_docstrings_and_signatures():
    assert S.SolverParameters.__doc__ is None
    assert [name for name in vars(S.SolverParameters) if name.startswith("set")] == list(SOLVER_DOCS)[1:]
    for method, expected in SOLVER_DOCS.items():
        assert docs(getattr(S.SolverParameters, method)) == [expected]
    value_types = {"setFloat": "float", "setUnsigned": "int", "setInt": "int", "setBool": "bool", "setString": "str"}
    for method, value_type in value_types.items():
        assert signatures(getattr(S.SolverParameters, method)) == [
            f"(self: _Math.Solvers.SolverParameters, arg0: str, arg1: {value_type}) -> None"]
