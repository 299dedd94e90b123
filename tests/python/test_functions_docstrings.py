"""Docstrings and signatures of the function classes, checked whole."""
import pytest

from _Math import _Functions as F
from docstrings import E, doc, docs, overloads, signatures
from functions_catalogue import CONCRETE, PAIRS, UNIFORM_PAIRS


# --- evaluation methods -------------------------------------------------------------------------

CALL = doc((18, "Same as :py:meth:`eval`."), (18, ""))

VECTOR_DOCS = {
    "11": {
        "eval": doc((17, "Evaluation of the function with a scalar."), E,
                    (17, ":param scalar: the scalar needed for the function evaluation"),
                    (17, ":return: a scalar, the result of the function evaluation"), (17, "")),
        "dEval": doc((17, "Evaluation of the first derivative of the function providing"), (17, "a scalar."), (17, ""),
                     (17, ":param scalar: the scalar needed for the function first"), (21, "derivative evaluation"),
                     (17, ":return: a scalar, the result of the function first derivative"),
                     (21, "evaluation according to the function variable."), (17, "")),
        "dEval2": doc((17, "Evaluation of the second derivative of the function providing"), (17, "a scalar."), E,
                      (17, ":param scalar: the scalar needed for the function second"), (21, "derivative evaluation"),
                      (17, ":return: a scalar, the result of the function second derivative"),
                      (21, "evaluation according to the function variable."), (17, "")),
    },
    "1M": {
        "eval": doc((17, "Evaluation of the function providing a scalar."), E,
                    (17, ":param scalar: the scalar needed for the function evaluation."),
                    (17, ":return: a :py:class:`numpy.ndarray` of M values, the result"),
                    (21, "of the function evaluation with the scalar input value."), (17, "")),
        "dEval": doc((17, "Evaluation of the function first derivative providing a scalar."), E,
                     (17, ":param scalar: the input value for which the function first"),
                     (21, "derivative should be evaluated."),
                     (17, ":return: a :py:class:`numpy.ndarray` of M values, the result"),
                     (21, "of the function first derivative evaluation according"), (21, "to providing scalar."),
                     (17, "")),
        "dEval2": doc((17, "Evaluation of the function second derivative providing a scalar."), E,
                      (17, ":param scalar: the input value for which the function second"),
                      (21, "derivative should be evaluated."),
                      (17, ":return: a :py:class:`numpy.ndarray` of M values, the result"),
                      (21, "of the function second derivative evaluation according"), (21, "to providing scalar."),
                      (17, "")),
    },
    "N1": {
        "eval": doc((17, "Evaluation of the function with N scalars."), E,
                    (17, ":param values: a :py:class:`numpy.ndarray` of N values needed"),
                    (21, "for the function evaluation."),
                    (17, ":return: a scalar, the result of the function evaluation"), (17, "")),
        "dEval": doc((17, "Evaluation of the first derivative of the function providing"), (17, "a vector of N values."),
                     E, (17, ":param values: a :py:class:`numpy.ndarray` of N values needed"),
                     (21, "for the function first derivative evaluation."),
                     (17, ":return: a :py:class:`numpy.ndarray` of N values, the result of"),
                     (21, "the function first derivative evaluation according to the"), (21, "N variables."), (17, "")),
        "dEval2": doc((17, "Evaluation of the second derivative of the function providing"), (17, "a vector of N values."),
                      E, (17, ":param values: a :py:class:`numpy.ndarray` of N values needed"),
                      (21, "for the function second derivative evaluation."),
                      (17, ":return: a NxN :py:class:`numpy.ndarray`, the result of"),
                      (21, "the function second derivative evaluation according to the"), (21, "N variables."),
                      (17, "")),
    },
    "NM": {
        "eval": doc((17, "Evaluation of the function providing a vector of N values."), E,
                    (17, ":param values: a :py:class:`numpy.ndarray` of N values, the"),
                    (21, "input values for the function evaluation."),
                    (17, ":return: a :py:class:`numpy.ndarray` of M values, the result"),
                    (21, "of the function evaluation for the N input values provided."), (17, "")),
        "dEval": doc((17, "Evaluation of the first derivative of the function providing"), (17, "a vector of N values."),
                     E, (17, ":param values: a :py:class:`numpy.ndarray` of N values, the"),
                     (22, "input values for the function first derivative evaluation"),
                     (17, ":return: a MxN :py:class:`numpy.ndarray`, the result"),
                     (22, "of the function first derivatives evaluation according to"),
                     (22, "the N function variables."), (17, "")),
        "dEval2": doc((17, "Evaluation of the second derivative of the function providing"), (17, "a vector of N values."),
                      E, (17, ":param values: a :py:class:`numpy.ndarray` of N values, the"),
                      (22, "input values for the function second derivative evaluation"),
                      (17, ":return: a MxNxN :py:class:`numpy.ndarray`, the result"),
                      (21, "of the function second derivatives evaluation according to"),
                      (21, "the N function variables."), (17, "")),
    },
}


def shape_key(n, m):
    return ("1" if n == 1 else "N") + ("1" if m == 1 else "M")


def test_call_docstring():
    assert len(CALL) == 62
    assert docs(F.R1ToR1Step.__call__) == [CALL]
    assert docs(F.R2ToR2Analytical.__call__) == [CALL, CALL]


@pytest.mark.parametrize("name, kind, n, m", CONCRETE, ids=[c[0] for c in CONCRETE])
def test_vector_overload_docstrings_follow_the_shape(name, kind, n, m):
    cls = getattr(F, name)
    for method, text in VECTOR_DOCS[shape_key(n, m)].items():
        found = docs(getattr(cls, method))
        assert found[0] == text
        assert len(found) == (1 if n == 1 else 2)


def test_scalar_overload_docstrings_of_two_inputs_one_output():
    expected_eval = doc((18, "Evaluation of the function with 2 scalars."), E,
                        (18, ":param scalar1: the first scalar needed for the function evaluation"),
                        (18, ":param scalar2: the second scalar needed for the function evaluation"),
                        (18, ":return: a scalar, the result of the function evaluation"), (18, ""))
    expected_deval = doc((17, "Evaluation of the first derivative of the function providing"), (17, "2 scalars."), E,
                         (17, ":param scalar1: the first scalar needed for the function first"),
                         (21, "derivative evaluation"),
                         (17, ":param scalar2: the second scalar needed for the function first"),
                         (21, "derivative evaluation"),
                         (17, ":return: a :py:class:`numpy.ndarray` of 2 values, the result"),
                         (21, "of the function first derivative evaluation according to"),
                         (21, "the 2 function variables."), (17, ""))
    expected_deval2 = doc((17, "Evaluation of the second derivative of the function providing"), (17, "2 scalars."), E,
                          (17, ":param scalar1: the first scalar needed for the function second"),
                          (21, "derivative evaluation"),
                          (17, ":param scalar2: the second scalar needed for the function second"),
                          (21, "derivative evaluation"),
                          (17, ":return: a 2x2 :py:class:`numpy.ndarray`, the result"),
                          (21, "of the function second derivative evaluation according to"),
                          (21, "the 2 function variables."), (17, ""))
    for kind in ("Analytical", "Zero", "Uniform", "Discrete", "UserDefined", "UserDefinedNArgs", "ScaledAxis"):
        cls = getattr(F, f"R2ToR1{kind}")
        assert docs(cls.eval)[1] == expected_eval
        assert docs(cls.dEval)[1] == expected_deval
        assert docs(cls.dEval2)[1] == expected_deval2
        assert docs(cls.__call__)[1] == CALL
        assert signatures(cls.eval)[1] == f"(self: _Math._Functions.R2ToR1{kind}, arg0: float, arg1: float) -> float"
        assert signatures(cls.dEval)[1].endswith("-> numpy.ndarray[numpy.float64[2, 1]]")
        assert signatures(cls.dEval2)[1].endswith("-> numpy.ndarray[numpy.float64[2, 2]]")


def test_scalar_overload_docstrings_of_several_outputs():
    # Two inputs: "derivatives"; four inputs: a continued return line; five: "of Mx5 values".
    r22 = F.R2ToR2Analytical
    assert docs(r22.dEval)[1].splitlines()[-3:-1] == [
        " " * 21 + "of the function first derivatives evaluation according to", " " * 21 + "the 2 function variables."]
    assert docs(r22.dEval)[1].splitlines()[8] == " " * 17 + ":return: a Mx2 :py:class:`numpy.ndarray`, the result"
    assert all(docs(getattr(F, f"R2ToR{m}{k}").dEval2)[1] == docs(r22.dEval2)[1]
               for m, k in [(3, "Analytical"), (6, "Uniform"), (2, "Discrete")])
    assert docs(F.R3ToR3Zero.eval)[1] == doc(
        (17, "Evaluation of the function with 3 scalars."), E,
        (17, ":param scalar1: the first scalar needed for the function evaluation"),
        (17, ":param scalar2: the second scalar needed for the function evaluation"),
        (17, ":param scalar3: the third scalar needed for the function evaluation"),
        (17, ":return: a :py:class:`numpy.ndarray` of M values, the result of the function evaluation"), (17, ""))
    assert docs(F.R4ToR3Current.eval)[1].splitlines()[-3:] == [
        " " * 17 + ":return: a :py:class:`numpy.ndarray` of M values, the result of",
        " " * 21 + "the function evaluation", " " * 17]
    deval5 = docs(F.R5ToR5Uniform.dEval)[1]
    assert " " * 17 + ":param scalar5: the fifth scalar needed for the function first" in deval5.splitlines()
    assert " " * 17 + ":return: a :py:class:`numpy.ndarray` of Mx5 values, the result" in deval5.splitlines()
    assert " " * 21 + "of the function first derivative evaluation according to" in deval5.splitlines()
    assert docs(F.R5ToR5Uniform.dEval2)[1].splitlines()[2:4] == [
        " " * 17 + "5 scalars.", ""]
    assert docs(F.R3ToR1Zero.eval)[1].splitlines()[1] == " " * 18 + "Evaluation of the function with 3 scalars."
    assert docs(F.R4ToR1Zero.eval)[1].splitlines()[1] == " " * 17 + "Evaluation of the function with 4 scalars."


def test_evaluation_signatures():
    current = F.R4ToR3Current
    vector = "numpy.ndarray[numpy.float64[4, 1]]"
    assert signatures(current.eval)[0] == f"(self: _Math._Functions.R4ToR3Current, arg0: {vector}) -> numpy.ndarray[numpy.float64[3, 1]]"
    assert signatures(current.dEval)[0].endswith("-> numpy.ndarray[numpy.float64[3, 4]]")
    assert signatures(current.dEval2) == [
        f"(self: _Math._Functions.R4ToR3Current, arg0: {vector}) -> Eigen::Tensor<T, R, 0>",
        "(self: _Math._Functions.R4ToR3Current, arg0: float, arg1: float, arg2: float, arg3: float) -> Eigen::Tensor<T, R, 0>"]
    assert signatures(F.R1ToR1Step.dEval2) == ["(self: _Math._Functions.R1ToR1Step, arg0: float) -> float"]
    assert signatures(F.R1ToR3Polynomial.dEval) == [
        "(self: _Math._Functions.R1ToR3Polynomial, arg0: float) -> numpy.ndarray[numpy.float64[3, 1]]"]


# --- analytical classes ---------------------------------------------------------------------------

ANALYTICAL_CLASS_LENGTHS = {"11": 399, "1M": 409, "N1": 413, "NM": 424}
ANALYTICAL_INIT_LENGTHS = {"11": (329, 918), "1M": (420, 1020), "N1": (417, 989), "NM": (451, 1042)}


def test_analytical_class_docstring_of_one_input_one_output():
    assert F.R1ToR1Analytical.__doc__ == doc(
        (46, "Analytical function mapping:"), E, (46, ".. math::"), E, (50, r"f: \mathbb{R} \rightarrow \mathbb{R}"), E,
        (46, "This means that the function has 1 user defined formulas,"), (46, "depending on 1 input value."))


def test_analytical_constructor_docstrings_of_one_input_one_output():
    params = [(17, ":param str formula: the string user defined formula using"), (21, "provided variable name."),
              (17, ":param str variable: the string variable name used in provided"), (21, "formula. ")]
    first = doc((17, "Initialisation of the function with a formula and a variable."), E, *params, (17, ""))
    second = doc((17, "Initialisation providing the formula, variable and"),
                 (17, "analytical first derivative function object."),
                 (17, "This allows the first derivative to be calculated *exactly*"),
                 (17, "instead of using the default finite difference scheme."), E, *params,
                 (17, ":param firstDer: a R1ToR1Analytical function"),
                 (21, "providing the analytical formula for the function first"), (21, "derivative."), E,
                 (21, "Note that if this analytical derivative function also"),
                 (21, "contain its analytical derivative this provides the"),
                 (21, "second derivative to the main function object."), (17, ""))
    assert docs(F.R1ToR1Analytical.__init__) == [first, second]


def test_analytical_constructor_docstrings_of_several_inputs_and_outputs():
    params = [(17, ":param formulas: a list of :math:`M` strings"), (21, "providing formulas using a set of :math:`N`"),
              (21, "variables"), (17, ":param variables: a list of :math:`N` strings"),
              (21, "providing the variables names used in the"), (21, "formulas.")]
    first = doc((17, "Initialisation of the function given the list of"), (17, "formulas and a list of variables."), E,
                *params, (17, ""))
    second = doc((17, "Initialisation providing the list of formulas, variables and"),
                 (17, "analytical first derivatives function objects."), E,
                 (17, "This allows the first derivatives to be calculated *exactly*"),
                 (17, "instead of using the default finite difference scheme."), E, *params,
                 (17, ":param firstDer: a list of :math:`M` RNToRNAnalytical functions"),
                 (21, "providing the analytical formulas for the function first"), (21, "derivative."), E,
                 (21, "Note that if these analytical derivative functions also"),
                 (21, "contain their analytical derivatives this provides the"),
                 (21, "second derivatives to the main function object."), (17, ""))
    assert docs(F.R4ToR2Analytical.__init__) == [first, second]


@pytest.mark.parametrize("n, m", PAIRS)
def test_analytical_docstrings_by_form(n, m):
    cls = getattr(F, f"R{n}ToR{m}Analytical")
    key = shape_key(n, m)
    representative = getattr(F, "R{}ToR{}Analytical".format(*{"11": (1, 1), "1M": (1, 2), "N1": (2, 1), "NM": (2, 3)}[key]))
    assert len(cls.__doc__) == ANALYTICAL_CLASS_LENGTHS[key]
    assert cls.__doc__ == representative.__doc__
    assert [len(d) for d in docs(cls.__init__)] == list(ANALYTICAL_INIT_LENGTHS[key])
    assert docs(cls.__init__) == docs(representative.__init__)


def test_analytical_constructor_signatures():
    assert signatures(F.R1ToR1Analytical.__init__) == [
        "(self: _Math._Functions.R1ToR1Analytical, arg0: str, arg1: str) -> None",
        "(self: _Math._Functions.R1ToR1Analytical, arg0: str, arg1: str, arg2: _Math._Functions.R1ToR1Analytical) -> None"]
    assert signatures(F.R1ToR2Analytical.__init__)[1] == (
        "(self: _Math._Functions.R1ToR2Analytical, arg0: Annotated[list[str], FixedSize(2)], arg1: str, "
        "arg2: Annotated[list[_Math._Functions.R1ToR1Analytical], FixedSize(2)]) -> None")
    # The square class of two inputs is registered after R2ToR1Analytical: its native name shows.
    assert signatures(F.R2ToR1Analytical.__init__)[1] == (
        "(self: _Math._Functions.R2ToR1Analytical, arg0: str, arg1: Annotated[list[str], FixedSize(2)], "
        "arg2: Tarn::Math::Functions::Analytical<2ul, 2ul, double>) -> None")
    assert signatures(F.R2ToR3Analytical.__init__) == [
        "(self: _Math._Functions.R2ToR3Analytical, arg0: Annotated[list[str], FixedSize(3)], "
        "arg1: Annotated[list[str], FixedSize(2)]) -> None",
        "(self: _Math._Functions.R2ToR3Analytical, arg0: Annotated[list[str], FixedSize(3)], "
        "arg1: Annotated[list[str], FixedSize(2)], arg2: Annotated[list[_Math._Functions.R2ToR2Analytical], FixedSize(3)]) -> None"]


ADD_FUNCTOR = doc((14, "Provide the possibility to refer to another function"),
                  (14, "that is used by one or more of the M expressions."), E,
                  (14, "Also note that the same variable names should be used."), E,
                  (14, "Additional note, a functor can itself include functors."), E,
                  (14, ":param name: the name of the functor used in the expressions."),
                  (14, ":param func: the functor itself. Note that this functor should"),
                  (18, "generally be of type RXToR1Analytical with X <= N."), (13, ""))


@pytest.mark.parametrize("n, m", PAIRS)
def test_add_functor_docstrings_and_signatures(n, m):
    name = f"R{n}ToR{m}Analytical"
    assert len(ADD_FUNCTOR) == 509
    assert docs(getattr(F, name).addFunctor) == [ADD_FUNCTOR] + ["Same as :py:meth:`addFunctor`"] * 4
    assert signatures(getattr(F, name).addFunctor) == [
        f"(self: _Math._Functions.{name}, arg0: str, arg1: _Math._Functions._R{k}ToR1ABC) -> None" for k in range(1, 6)]


# --- uniform and zero classes ---------------------------------------------------------------------

def uniform_class_doc(n, m):
    formula = r"f: \mathbb{R}" + ("" if n == 1 else "^N") + r" \rightarrow \mathbb{R}" + ("" if m == 1 else "^M")
    head = [(46, "Uniform function mapping:"), E, (46, ".. math::"), E, (50, formula), E]
    if n >= 2 and m >= 2:
        return doc(*head, (46, "This means that the function has :math:`M` uniform values,"),
                   (46, "whatever the values of the :math:`N` input values."), E, (46, ""))
    line7 = ("This means that the function has 1 uniform value," if m == 1
             else "This means that the function has :math:`M` uniform values,")
    line8 = "whatever the input value." if n == 1 else "whatever the :math:`N` input values."
    return doc(*head, (46, line7), (46, line8), (46, ""))


ORDINALS = ["first", "second", "third", "fourth", "fifth", "sixth"]


@pytest.mark.parametrize("n, m", UNIFORM_PAIRS)
def test_uniform_and_zero_docstrings(n, m):
    uniform, zero = getattr(F, f"R{n}ToR{m}Uniform"), getattr(F, f"R{n}ToR{m}Zero")
    assert uniform.__doc__ == uniform_class_doc(n, m)
    assert zero.__doc__ == doc((46, "Zero function mapping:"), E, (46, ".. math::"), E,
                               (50, r"f: \mathbb{R}^N \rightarrow \mathbb{R}^M"), E,
                               (46, "This means that the function has :math:`M` 0. values,"),
                               (46, "whatever the :math:`N` input values."), (46, ""))
    assert docs(zero.__init__) == [doc((17, "Initialisation of the :math:`M` zeros that will be the result"),
                                       (17, "of the function whatever the values of the :math:`N` input."), (17, ""))]
    if m == 1:
        assert docs(uniform.__init__) == [doc(
            (17, "Initialisation of the function uniform value with a scalar."), E,
            (17, "The scalar provided defines the uniform value of the function."), E,
            (17, ":param scalar: the uniform value of the function."), (17, ""))]
        assert signatures(uniform.__init__) == [f"(self: _Math._Functions.R{n}ToR{m}Uniform, arg0: float) -> None"]
        return
    vector = doc((17, "Initialisation of the :math:`M` uniform values with a vector of"), (17, ":math:`M` components."), E,
                 (17, "The :math:`M` uniform values correspond to the result of the"),
                 (17, "function, whatever the input value." if n == 1 else "function, whatever the :math:`N` input values."),
                 E, (17, ":param values: a :py:class:`numpy.ndarray` of M components,"),
                 (21, "defining the uniform values of the function."), (17, ""))
    scalars = doc((18, f"Initialisation of the uniform function from {m} scalars."),
                  (18, f"These scalars correspond to the end dimension M={m} uniform"), (18, "values."), E,
                  *[(18, f":param scalar{k + 1}: the {ORDINALS[k]} uniform value of the function.") for k in range(m)],
                  (18, ""))
    assert docs(uniform.__init__) == [vector, scalars]
    assert signatures(uniform.__init__) == [
        f"(self: _Math._Functions.R{n}ToR{m}Uniform, arg0: numpy.ndarray[numpy.float64[{m}, 1]]) -> None",
        f"(self: _Math._Functions.R{n}ToR{m}Uniform, " + ", ".join(f"arg{k}: float" for k in range(m)) + ") -> None"]


def test_uniform_signature_example():
    assert signatures(F.R5ToR5Uniform.eval)[0] == (
        "(self: _Math._Functions.R5ToR5Uniform, arg0: numpy.ndarray[numpy.float64[5, 1]]) -> numpy.ndarray[numpy.float64[5, 1]]")
    assert signatures(F.R5ToR5Uniform.dEval2)[0] == (
        "(self: _Math._Functions.R5ToR5Uniform, arg0: numpy.ndarray[numpy.float64[5, 1]]) -> Eigen::Tensor<T, R, 0>")


# --- scaled-axis classes --------------------------------------------------------------------------

@pytest.mark.parametrize("n, m", [(1, 1), (1, 2), (1, 3), (2, 1), (3, 1)])
def test_scaled_axis_has_only_signatures(n, m):
    cls = getattr(F, f"R{n}ToR{m}ScaledAxis")
    qualified = f"_Math._Functions.R{n}ToR{m}ScaledAxis"
    assert cls.__doc__ is None
    assert overloads(cls.__init__) == [(f"(self: {qualified}, arg0: _Math._Functions._R{n}ToR{m}ABC) -> None", None)]
    assert overloads(cls.setScaleFactor) == [(f"(self: {qualified}, arg0: float) -> None", None)]
    assert overloads(cls.getScaleFactor) == [(f"(self: {qualified}) -> float", None)]


# --- callable-backed classes ----------------------------------------------------------------------

def vector_text(k):
    return f"numpy.ndarray[numpy.float64[{k}, 1]]"


@pytest.mark.parametrize("n, m", UNIFORM_PAIRS)
def test_user_defined_constructor_signatures_and_docstrings(n, m):
    result = "float" if m == 1 else vector_text(m)
    cls = getattr(F, f"R{n}ToR{m}UserDefined")
    argument = "float" if n == 1 else vector_text(n)
    [(signature, init_doc)] = overloads(cls.__init__)
    assert signature == f"(self: _Math._Functions.R{n}ToR{m}UserDefined, arg0: Callable[[{argument}], {result}]) -> None"
    if n == 1 and m > 1:
        assert cls.__doc__ is None and init_doc is None
    elif n >= 2 and m >= 2:
        assert cls.__doc__ == doc(
            (49, "User defined function mapping:"), E, (49, ".. math::"), E,
            (53, r"f: \mathbb{R}^N \rightarrow \mathbb{R}^M"), E,
            (49, "This means that the function has :math:`M` uniform values,"),
            (49, "whatever the values of the :math:`N` input values."), E, (49, ""))
        assert init_doc == doc(
            (20, "Initialisation of the :math:`M` uniform values with a vector of"), (20, ":math:`M` components."), E,
            (20, "The :math:`M` uniform values correspond to the result of the"),
            (20, "function, whatever the :math:`N` input values."), E,
            (20, ":param values: a :py:class:`numpy.ndarray` of M components,"),
            (24, "defining the uniform values of the function."), (20, ""))
    else:
        title, formula = (("User defined function mapping:", r"f: \mathbb{R} \rightarrow \mathbb{R}") if n == 1
                          else ("Uniform function mapping:", r"f: \mathbb{R}^N \rightarrow \mathbb{R}"))
        assert cls.__doc__ == doc((49, title), E, (49, ".. math::"), E, (53, formula), E, (49, ""))
        assert init_doc == doc((20, "Initialisation of the function uniform value with a scalar."), E,
                               (20, "The scalar provided defines the uniform value of the function."), E,
                               (20, ":param scalar: the uniform value of the function."), (20, ""))
    if n >= 2:
        nargs = getattr(F, f"R{n}ToR{m}UserDefinedNArgs")
        assert nargs.__doc__ is None
        assert overloads(nargs.__init__) == [(
            f"(self: _Math._Functions.R{n}ToR{m}UserDefinedNArgs, arg0: Callable[[{', '.join(['float'] * n)}], {result}])"
            " -> None", None)]


def test_user_defined_class_docstring_beginning():
    assert F.R3ToR1UserDefined.__doc__.startswith("\n" + " " * 49 + "Uniform function mapping:")


# --- polynomial, tabulated, step and current classes ----------------------------------------------

VEC = "numpy.ndarray[numpy.float64[m, 1]]"
MAT = "numpy.ndarray[numpy.float64[m, n]]"


def fixed(text, k):
    return f"Annotated[list[{text}], FixedSize({k})]"


def mapping(title, formula, line8, line9):
    return doc((46, title), E, (46, ".. math::"), E, (50, formula), E, (46, line8), (46, line9))


R_TO_R = r"f: \mathbb{R} \rightarrow \mathbb{R}"
R_TO_RM = r"f: \mathbb{R} \rightarrow \mathbb{R}^M"


@pytest.mark.parametrize("m", [1, 2, 3, 6])
def test_polynomial_docstrings(m):
    cls = getattr(F, f"R1ToR{m}Polynomial")
    if m == 1:
        assert cls.__doc__ == mapping("Polynomial function mapping:", R_TO_R,
                                      "This means that the function has 1 polynom of X coefficients",
                                      r"depending on 1 input value, :math:`X \geq 1`")
        expected = [(f"(self: _Math._Functions.R1ToR1Polynomial, arg0: {VEC}) -> None", doc(
            (17, "Initialisation providing the list of polynom coefficients."), E,
            (17, ":param coefs: a :py:class:`numpy.ndarray` of arbitrary size"),
            (21, r":math:`X \geq 1` containing the polynom coefficients."), (17, "")))]
    else:
        assert cls.__doc__ == mapping("Polynomial function mapping:", R_TO_RM,
                                      "This means that the function has :math:`M` polynoms of variable coefficients",
                                      "depending on 1 input value.")
        expected = [(f"(self: _Math._Functions.R1ToR{m}Polynomial, arg0: {fixed(VEC, m)}) -> None", doc(
            (17, "Initialisation providing a list of arrays containing polynoms"), (17, "coefficients."), E,
            (17, ":param coefs: a list of :math:`M` :py:class:`numpy.ndarray`."),
            (21, "Each of the :py:class:`numpy.ndarray` has an arbitrary"),
            (21, "size, depending on each of the polynoms order."), (17, "")))]
    assert overloads(cls.__init__) == expected


DISCRETE_INITS = {
    (1, 1): doc((17, "Initialisation providing the interpolation axis and data."), E,
                (17, ":param axis: a 1D :py:class:`numpy.ndarray` containing the axis"),
                (21, "corresponding to the interpolation data."),
                (17, ":param data: a 1D :py:class:`numpy.ndarray` containing the data"),
                (21, "into which to interpolate."), (17, "")),
    (1, "M"): doc((17, "Initialisation providing the list of :math:`M` axes and data."), (17, ""),
                  (17, ":param axis: the list of :math:`M` 1D :py:class:`numpy.ndarray`"),
                  (21, "representing the interpolation axis."),
                  (17, ":param data: the list of :math:`M` 1D :py:class:`numpy.ndarray`"),
                  (21, "containing the data into which to interpolate."), (17, "")),
    (2, 1): doc((17, "Initialisation providing the interpolation axes and data."), (17, ""),
                (17, ":param axis1: a 1D :py:class:`numpy.ndarray` representing the"), (21, "first dimension axis."),
                (17, ":param axis2: a 1D :py:class:`numpy.ndarray` representing the"), (21, "second dimension axis."),
                (17, ":param data: a 2D :py:class:`numpy.ndarray`"),
                (21, "containing the data into which to interpolate."), (17, "")),
    (2, "M"): doc((17, "Initialisation providing the list of :math:`M` axes and data."), (17, ""),
                  (17, ":param axis1: the list of :math:`M` 1D :py:class:`numpy.ndarray`"),
                  (21, "representing the first dimension axis."),
                  (17, ":param axis2: the list of :math:`M` 1D :py:class:`numpy.ndarray`"),
                  (21, "representing the second dimension axis."),
                  (17, ":param data: the list of :math:`M` 2D :py:class:`numpy.ndarray`"),
                  (21, "containing the data into which to interpolate."), (17, "")),
}


@pytest.mark.parametrize("n, m", [(1, 1), (1, 2), (1, 3), (1, 6), (2, 1), (2, 2)])
def test_discrete_docstrings(n, m):
    cls = getattr(F, f"R{n}ToR{m}Discrete")
    formula = {(1, 1): R_TO_R, (2, 1): r"f: \mathbb{R}^2 \rightarrow \mathbb{R}",
               (2, 2): r"f: \mathbb{R}^2 \rightarrow \mathbb{R}^M"}.get((n, m), R_TO_RM)
    grid = "1-D grid" if n == 1 else "2-D grid"
    line8 = f"This means that the function has 1 {grid}," if m == 1 else f"This means that the function has :math:`M` {grid}s,"
    line9 = "into which the input value is interpolated." if n == 1 else "into which the 2 input values are interpolated."
    assert cls.__doc__ == mapping("Discrete function mapping:", formula, line8, line9)
    axis = VEC if m == 1 else fixed(VEC, m)
    data = (VEC if n == 1 else MAT) if m == 1 else fixed(VEC if n == 1 else MAT, m)
    arguments = [axis, data] if n == 1 else [axis, axis, data]
    signature = f"(self: _Math._Functions.R{n}ToR{m}Discrete, " + ", ".join(
        f"arg{k}: {a}" for k, a in enumerate(arguments)) + ") -> None"
    assert overloads(cls.__init__) == [(signature, DISCRETE_INITS[(n, 1 if m == 1 else "M")])]


def test_step_and_current_docstrings():
    assert F.R1ToR1Step.__doc__ == doc((46, "Step function mapping:"), E, (46, ".. math::"), E, (50, R_TO_R), E, (46, ""))
    assert overloads(F.R1ToR1Step.__init__) == [(
        "(self: _Math._Functions.R1ToR1Step, arg0: float, arg1: float) -> None",
        doc((17, "Initialisation of the function step with two scalars."), E,
            (17, "The first one is the step value and the second defines the value of the function."), E,
            (17, ":param scalar: the step value"), (17, ":param scalar: the value of the function."), (17, "")))]
    assert F.R4ToR3Current.__doc__ == doc((46, "Current function mapping:"), E, (46, ".. math::"), E, E, (46, ""))
    names = ["surfaceTideCurrent", "seabedTideCurrent", "tideCurrentHeading", "waterdepth", "powerLawExponent",
             "surfaceWindInducedCurrent", "windInducedCurrentHeading", "windInfluenceWaterdepthLimit"]
    assert overloads(F.R4ToR3Current.__init__) == [(
        "(self: _Math._Functions.R4ToR3Current, " + ", ".join(f"arg{k}: float" for k in range(8)) + ") -> None",
        doc((17, "Initialisation providing the list of :math:`M` axes and data."), (17, ""),
            *[(17, f":param double : {name}") for name in names], (16, "")))]
