/*
 * Builds the documentation texts of the Python function classes and their methods as
 * reStructuredText strings, chosen by the input count nIn and the output count nOut. Every text
 * except AddFunctorOther goes through Text_, which puts a line break before each line with its
 * indentation, so these texts start with a break. Most of them close with a line of blanks.
 * Indents are fixed per text, from 13 to 49 blanks. MappingHeader_ makes the class title blocks,
 * Derivative_ and DerivativeScalars_ make both derivative orders, and AnalyticalParameters_
 * supplies the parameter lines that two constructors share.
 */
#include "python_interface/functions/Docstrings.hpp"

#include <array>
#include <utility>
#include <vector>

namespace Tarn {
namespace PythonInterface {
namespace Math {
namespace Functions {
namespace Docstrings {

namespace {

using Lines_ = std::vector<std::pair<int, std::string>>;

// reStructuredText as the documentation tools read it: the text starts with a line break and
// every line carries its own indentation; a line of blanks only closes most texts.
class Text_
{
public:
    // Every line begins with a break and never ends with one. For example, line(17, "a") appends a
    // break, then 17 blanks, then a, so the first call on a fresh Text_ yields a text that starts
    // with a line break.
    Text_& line(int indent, std::string const& text)
    {
        text_ += '\n';
        text_.append(static_cast<std::size_t>(indent), ' ');
        text_ += text;
        return *this;
    }

    // Appends each (indent, text) pair in order, exactly as successive calls to line would.
    Text_& lines(Lines_ const& lines)
    {
        for (auto const& [indent, text] : lines)
        {
            line(indent, text);
        }
        return *this;
    }

    // empty() gives a line holding nothing, the same as blanks(0), whereas blanks(n) gives a line
    // of n blanks.
    Text_& empty()
    {
        text_ += '\n';
        return *this;
    }

    // This is the closing line of most texts, for example blanks(17) after the method texts
    // indented by 17.
    Text_& blanks(int count) { return line(count, ""); }

    // Returns a copy, so the builder can keep growing after str().
    std::string str() const { return text_; }

private:
    std::string text_;
};

// k counts from 1, so 1 gives first. The at call throws std::out_of_range for any k outside 1 to
// 6, so a text with seven scalars or values fails.
std::string const& Ordinal_(int k)
{
    static std::array<std::string, 6> const words{"first", "second", "third", "fourth", "fifth", "sixth"};
    return words.at(static_cast<std::size_t>(k - 1));
}

std::string Formula_(int nIn, int nOut)
{
    // A count of 1 gives no exponent, and any other count gives the letter N or M, never the
    // number itself. For example, nIn 2 and nOut 1 give f: \mathbb{R}^N \rightarrow \mathbb{R}.
    return std::string("f: \\mathbb{R}") + (nIn == 1 ? "" : "^N") + " \\rightarrow \\mathbb{R}" +
           (nOut == 1 ? "" : "^M");
}

// The title block shared by most class docstrings: a title, then a math block with the
// formula of the mapping.
Text_ MappingHeader_(int indent, std::string const& title, std::string const& formula)
{
    Text_ text;
    // The header is the title, an empty line, the math directive, an empty line, the formula four
    // blanks deeper so it forms the directive's body, then an empty line. Callers add their
    // sentences after it.
    text.line(indent, title).empty().line(indent, ".. math::").empty().line(indent + 4, formula).empty();
    return text;
}

} // namespace

std::string Call()
{
    // Indented by 18, one blank more than the other method texts of Eval.
    return Text_().line(18, "Same as :py:meth:`eval`.").blanks(18).str();
}

std::string Eval(int nIn, int nOut)
{
    Text_ text;
    // Four cases: scalar to scalar, scalar to vector, vector to scalar and vector to vector. They
    // differ in the parameter name (scalar or values) and in the returned shape.
    if (nIn == 1 && nOut == 1)
    {
        text.line(17, "Evaluation of the function with a scalar.")
            .empty()
            .line(17, ":param scalar: the scalar needed for the function evaluation")
            .line(17, ":return: a scalar, the result of the function evaluation");
    }
    else if (nIn == 1)
    {
        // With one input and several outputs, the return line wraps onto a continuation four
        // blanks deeper.
        text.line(17, "Evaluation of the function providing a scalar.")
            .empty()
            .line(17, ":param scalar: the scalar needed for the function evaluation.")
            .line(17, ":return: a :py:class:`numpy.ndarray` of M values, the result")
            .line(21, "of the function evaluation with the scalar input value.");
    }
    else if (nOut == 1)
    {
        text.line(17, "Evaluation of the function with N scalars.")
            .empty()
            .line(17, ":param values: a :py:class:`numpy.ndarray` of N values needed")
            .line(21, "for the function evaluation.")
            .line(17, ":return: a scalar, the result of the function evaluation");
    }
    else
    {
        text.line(17, "Evaluation of the function providing a vector of N values.")
            .empty()
            .line(17, ":param values: a :py:class:`numpy.ndarray` of N values, the")
            .line(21, "input values for the function evaluation.")
            .line(17, ":return: a :py:class:`numpy.ndarray` of M values, the result")
            .line(21, "of the function evaluation for the N input values provided.");
    }
    // All four cases close with one line of 17 blanks.
    return text.blanks(17).str();
}

namespace {

// dEval and dEval2 differ only by the order of the derivative, which the texts name.
std::string Derivative_(int nIn, int nOut, std::string const& order)
{
    // The same four-case split as Eval, with order spliced into the sentences. For example, order
    // first gives "Evaluation of the first derivative of the function providing".
    Text_ text;
    if (nIn == 1 && nOut == 1)
    {
        text.line(17, "Evaluation of the " + order + " derivative of the function providing")
            .line(17, "a scalar.");
        // The first derivative's text has a line of blanks where the others have an empty one.
        if (order == "first")
        {
            text.blanks(17);
        }
        else
        {
            text.empty();
        }
        text.line(17, ":param scalar: the scalar needed for the function " + order)
            .line(21, "derivative evaluation")
            .line(17, ":return: a scalar, the result of the function " + order + " derivative")
            .line(21, "evaluation according to the function variable.");
    }
    else if (nIn == 1)
    {
        text.line(17, "Evaluation of the function " + order + " derivative providing a scalar.")
            .empty()
            .line(17, ":param scalar: the input value for which the function " + order)
            .line(21, "derivative should be evaluated.")
            .line(17, ":return: a :py:class:`numpy.ndarray` of M values, the result")
            .line(21, "of the function " + order + " derivative evaluation according")
            .line(21, "to providing scalar.");
    }
    else if (nOut == 1)
    {
        text.line(17, "Evaluation of the " + order + " derivative of the function providing")
            .line(17, "a vector of N values.")
            .empty()
            .line(17, ":param values: a :py:class:`numpy.ndarray` of N values needed")
            .line(21, "for the function " + order + " derivative evaluation.");
        // For a scalar function of N inputs, the first derivative returns N values and the second
        // derivative returns an NxN array.
        if (order == "first")
        {
            text.line(17, ":return: a :py:class:`numpy.ndarray` of N values, the result of");
        }
        else
        {
            text.line(17, ":return: a NxN :py:class:`numpy.ndarray`, the result of");
        }
        text.line(21, "the function " + order + " derivative evaluation according to the")
            .line(21, "N variables.");
    }
    else
    {
        // For the vector-to-vector case, the returned shape is MxN for the first order and MxNxN
        // for the second. The return continuation lines sit at 22 blanks for the first order and
        // 21 for the second, while the parameter continuation uses 22 in both.
        bool const first(order == "first");
        text.line(17, "Evaluation of the " + order + " derivative of the function providing")
            .line(17, "a vector of N values.")
            .empty()
            .line(17, ":param values: a :py:class:`numpy.ndarray` of N values, the")
            .line(22, "input values for the function " + order + " derivative evaluation")
            .line(17, std::string(":return: a ") + (first ? "MxN" : "MxNxN") +
                          " :py:class:`numpy.ndarray`, the result")
            .line(first ? 22 : 21, "of the function " + order + " derivatives evaluation according to")
            .line(first ? 22 : 21, "the N function variables.");
    }
    // Every branch ends with a line of 17 blanks, after the one blank-line or empty-line
    // difference inside the scalar case.
    return text.blanks(17).str();
}

} // namespace

std::string DEval(int nIn, int nOut)
{
    // The first-order text; DEval2 gives the same layout with second.
    return Derivative_(nIn, nOut, "first");
}

std::string DEval2(int nIn, int nOut)
{
    return Derivative_(nIn, nOut, "second");
}

// One parameter line per input, named scalar1 to scalarN and worded with Ordinal_, so nIn above 6
// throws. For example, nIn 2 and nOut 1 give indent 18 and lines for scalar1 (first) and scalar2
// (second).
std::string EvalScalars(int nIn, int nOut)
{
    std::string const n(std::to_string(nIn));
    // Only these texts are indented by one blank more.
    int const indent(nOut == 1 && nIn <= 3 ? 18 : 17);
    Text_ text;
    text.line(indent, "Evaluation of the function with " + n + " scalars.").empty();
    for (int k = 1; k <= nIn; ++k)
    {
        text.line(indent, ":param scalar" + std::to_string(k) + ": the " + Ordinal_(k) +
                              " scalar needed for the function evaluation");
    }
    // The single-output return is a scalar. With several outputs, the return sentence stays on one
    // line up to three inputs and wraps four blanks deeper beyond that.
    if (nOut == 1)
    {
        text.line(indent, ":return: a scalar, the result of the function evaluation");
    }
    else if (nIn <= 3)
    {
        text.line(indent, ":return: a :py:class:`numpy.ndarray` of M values, the result of the function evaluation");
    }
    else
    {
        text.line(indent, ":return: a :py:class:`numpy.ndarray` of M values, the result of")
            .line(indent + 4, "the function evaluation");
    }
    return text.blanks(indent).str();
}

namespace {

// Each scalar takes two lines: the parameter sentence at 17 blanks and its continuation at 21.
// Ordinal_ again limits nIn to 6.
std::string DerivativeScalars_(int nIn, int nOut, std::string const& order)
{
    std::string const n(std::to_string(nIn));
    bool const first(order == "first");
    Text_ text;
    text.line(17, "Evaluation of the " + order + " derivative of the function providing")
        .line(17, n + " scalars.")
        .empty();
    for (int k = 1; k <= nIn; ++k)
    {
        text.line(17, ":param scalar" + std::to_string(k) + ": the " + Ordinal_(k) +
                          " scalar needed for the function " + order)
            .line(21, "derivative evaluation");
    }
    // Return shapes: a first derivative gives nIn values for one output and Mx<nIn> otherwise,
    // worded "of Mx5 values" for five inputs. A second derivative gives <nIn>x<nIn> or
    // Mx<nIn>x<nIn>. For example, nIn 3, nOut 2 at second order gives "a Mx3x3
    // :py:class:`numpy.ndarray`, the result".
    if (first && nOut == 1)
    {
        text.line(17, ":return: a :py:class:`numpy.ndarray` of " + n + " values, the result");
    }
    else if (first && nIn == 5)
    {
        text.line(17, ":return: a :py:class:`numpy.ndarray` of Mx" + n + " values, the result");
    }
    else if (first)
    {
        text.line(17, ":return: a Mx" + n + " :py:class:`numpy.ndarray`, the result");
    }
    else if (nOut == 1)
    {
        text.line(17, ":return: a " + n + "x" + n + " :py:class:`numpy.ndarray`, the result");
    }
    else
    {
        text.line(17, ":return: a Mx" + n + "x" + n + " :py:class:`numpy.ndarray`, the result");
    }
    // The plural is used only for two inputs with several outputs; every other pair keeps the
    // singular.
    std::string const derivative(nIn == 2 && nOut > 1 ? "derivatives" : "derivative");
    text.line(21, "of the function " + order + " " + derivative + " evaluation according to")
        .line(21, "the " + n + " function variables.");
    return text.blanks(17).str();
}

} // namespace

std::string DEvalScalars(int nIn, int nOut)
{
    return DerivativeScalars_(nIn, nOut, "first");
}

std::string DEval2Scalars(int nIn, int nOut)
{
    return DerivativeScalars_(nIn, nOut, "second");
}

// --- analytical classes ---------------------------------------------------------------------

std::string AnalyticalClass(int nIn, int nOut)
{
    // The class texts open with the header at 46 blanks, then a two-line sentence worded by the
    // counts. Unlike the method texts, they end with no line of blanks.
    Text_ text(MappingHeader_(46, "Analytical function mapping:", Formula_(nIn, nOut)));
    // Both single-output branches say "1 user defined", and they differ only in formulas versus
    // formula.
    if (nOut == 1 && nIn == 1)
    {
        text.line(46, "This means that the function has 1 user defined formulas,");
    }
    else if (nOut == 1)
    {
        text.line(46, "This means that the function has 1 user defined formula,");
    }
    else
    {
        text.line(46, "This means that the function has :math:`M` user defined formulas,");
    }
    // One input reads "depending on 1 input value"; more inputs read ":math:`N` input values".
    text.line(46, nIn == 1 ? "depending on 1 input value." : "depending on the :math:`N` input values.");
    return text.str();
}

namespace {

// The parameter lines of the constructor from formulas and names, which the constructor with
// derivative objects repeats.
Lines_ AnalyticalParameters_(int nIn, int nOut)
{
    // The scalar case returns its own four lines. Every other case joins a formula part chosen by
    // nOut with a variable part chosen by nIn. For example, nIn 2 and nOut 3 give the three
    // formulas lines, then the three variables lines.
    if (nIn == 1 && nOut == 1)
    {
        return {{17, ":param str formula: the string user defined formula using"},
                {21, "provided variable name."},
                {17, ":param str variable: the string variable name used in provided"},
                {21, "formula. "}};
    }
    Lines_ lines;
    if (nOut == 1)
    {
        lines = {{17, ":param formula: a string providing the user defined formula"},
                 {21, "using a set of :math:`N` variables"}};
    }
    else
    {
        lines = {{17, ":param formulas: a list of :math:`M` strings"},
                 {21, "providing formulas using a set of :math:`N`"},
                 {21, "variables"}};
    }
    if (nIn == 1)
    {
        lines.insert(lines.end(), {{17, ":param variable: a string"},
                                   {21, "providing the variable name used in the"},
                                   {21, "formulas."}});
    }
    else
    {
        lines.insert(lines.end(), {{17, ":param variables: a list of :math:`N` strings"},
                                   {21, "providing the variables names used in the"},
                                   {21, "formulas."}});
    }
    return lines;
}

} // namespace

std::string AnalyticalInit(int nIn, int nOut)
{
    Text_ text;
    if (nIn == 1 && nOut == 1)
    {
        text.line(17, "Initialisation of the function with a formula and a variable.");
    }
    else if (nOut == 1)
    {
        text.line(17, "Initialisation of the function given the formula and a list").line(17, "of variables.");
    }
    else
    {
        text.line(17, "Initialisation of the function given the list of")
            .line(17, nIn == 1 ? "formulas and a variable." : "formulas and a list of variables.");
    }
    // The title, an empty line, the shared parameter lines, then a closing line of 17 blanks.
    return text.empty().lines(AnalyticalParameters_(nIn, nOut)).blanks(17).str();
}

std::string AnalyticalInitWithDerivatives(int nIn, int nOut)
{
    // The scalar case is the only one with singular wording and no empty line after its two title
    // lines. Every case then repeats AnalyticalParameters_ and adds the derivative parameter with
    // its note.
    bool const scalar(nIn == 1 && nOut == 1);
    Text_ text;
    if (scalar)
    {
        text.line(17, "Initialisation providing the formula, variable and")
            .line(17, "analytical first derivative function object.");
    }
    else if (nIn == 1)
    {
        text.line(17, "Initialisation providing the list of formulas, variable and")
            .line(17, "analytical first derivatives function objects.")
            .empty();
    }
    else if (nOut == 1)
    {
        text.line(17, "Initialisation providing the formula, variables and")
            .line(17, "analytical first derivatives function objects.")
            .empty();
    }
    else
    {
        text.line(17, "Initialisation providing the list of formulas, variables and")
            .line(17, "analytical first derivatives function objects.")
            .empty();
    }
    text.line(17, scalar ? "This allows the first derivative to be calculated *exactly*"
                         : "This allows the first derivatives to be calculated *exactly*")
        .line(17, "instead of using the default finite difference scheme.")
        .empty()
        .lines(AnalyticalParameters_(nIn, nOut));
    // The derivative parameter is named firstDer in the scalar and several-input cases, and
    // firstDers only for one input with several outputs.
    if (scalar)
    {
        text.line(17, ":param firstDer: a R1ToR1Analytical function");
    }
    else if (nIn == 1)
    {
        text.line(17, ":param firstDers: a list of :math:`M` R1ToR1Analytical functions");
    }
    else if (nOut == 1)
    {
        text.line(17, ":param firstDer: a RNToRNAnalytical function");
    }
    else
    {
        text.line(17, ":param firstDer: a list of :math:`M` RNToRNAnalytical functions");
    }
    text.line(21, scalar ? "providing the analytical formula for the function first"
                         : "providing the analytical formulas for the function first")
        .line(21, "derivative.")
        .empty();
    // The note's wording follows the scalar flag, and every case closes with 17 blanks.
    if (scalar)
    {
        text.line(21, "Note that if this analytical derivative function also")
            .line(21, "contain its analytical derivative this provides the")
            .line(21, "second derivative to the main function object.");
    }
    else
    {
        text.line(21, "Note that if these analytical derivative functions also")
            .line(21, "contain their analytical derivatives this provides the")
            .line(21, "second derivatives to the main function object.");
    }
    return text.blanks(17).str();
}

std::string AddFunctor()
{
    // Indented by 14 and closed by a line of 13 blanks, unlike the 17 used by the method texts.
    return Text_()
        .line(14, "Provide the possibility to refer to another function")
        .line(14, "that is used by one or more of the M expressions.")
        .empty()
        .line(14, "Also note that the same variable names should be used.")
        .empty()
        .line(14, "Additional note, a functor can itself include functors.")
        .empty()
        .line(14, ":param name: the name of the functor used in the expressions.")
        .line(14, ":param func: the functor itself. Note that this functor should")
        .line(18, "generally be of type RXToR1Analytical with X <= N.")
        .blanks(13)
        .str();
}

std::string AddFunctorOther()
{
    // Returned as a plain literal with no leading break or indentation, unlike the other texts.
    return "Same as :py:meth:`addFunctor`";
}

// --- uniform and zero classes ----------------------------------------------------------------

std::string UniformClass(int nIn, int nOut)
{
    // The same class header as the analytical texts. With several inputs and several outputs, an
    // empty line precedes the closing line of 46 blanks.
    Text_ text(MappingHeader_(46, "Uniform function mapping:", Formula_(nIn, nOut)));
    if (nOut == 1)
    {
        text.line(46, "This means that the function has 1 uniform value,");
    }
    else
    {
        text.line(46, "This means that the function has :math:`M` uniform values,");
    }
    if (nIn == 1)
    {
        text.line(46, "whatever the input value.");
    }
    else if (nOut == 1)
    {
        text.line(46, "whatever the :math:`N` input values.");
    }
    else
    {
        text.line(46, "whatever the values of the :math:`N` input values.").empty();
    }
    return text.blanks(46).str();
}

std::string UniformInitScalar()
{
    // For the single uniform value: one parameter, named scalar.
    return Text_()
        .line(17, "Initialisation of the function uniform value with a scalar.")
        .empty()
        .line(17, "The scalar provided defines the uniform value of the function.")
        .empty()
        .line(17, ":param scalar: the uniform value of the function.")
        .blanks(17)
        .str();
}

// nIn only changes the sentence about the inputs; the parameter is always values.
std::string UniformInitVector(int nIn)
{
    return Text_()
        .line(17, "Initialisation of the :math:`M` uniform values with a vector of")
        .line(17, ":math:`M` components.")
        .empty()
        .line(17, "The :math:`M` uniform values correspond to the result of the")
        .line(17, nIn == 1 ? "function, whatever the input value." : "function, whatever the :math:`N` input values.")
        .empty()
        .line(17, ":param values: a :py:class:`numpy.ndarray` of M components,")
        .line(21, "defining the uniform values of the function.")
        .blanks(17)
        .str();
}

// One parameter line per uniform value, scalar1 to scalarM, so nOut above 6 throws from Ordinal_.
// All lines sit at 18 blanks.
std::string UniformInitScalars(int nOut)
{
    std::string const m(std::to_string(nOut));
    Text_ text;
    text.line(18, "Initialisation of the uniform function from " + m + " scalars.")
        .line(18, "These scalars correspond to the end dimension M=" + m + " uniform")
        .line(18, "values.")
        .empty();
    for (int k = 1; k <= nOut; ++k)
    {
        text.line(18, ":param scalar" + std::to_string(k) + ": the " + Ordinal_(k) + " uniform value of the function.");
    }
    return text.blanks(18).str();
}

std::string ZeroClass()
{
    // Formula_(2, 2) gives the R^N to R^M formula, since this function takes no counts.
    return MappingHeader_(46, "Zero function mapping:", Formula_(2, 2))
        .line(46, "This means that the function has :math:`M` 0. values,")
        .line(46, "whatever the :math:`N` input values.")
        .blanks(46)
        .str();
}

std::string ZeroInit()
{
    // The only text here with no parameter line.
    return Text_()
        .line(17, "Initialisation of the :math:`M` zeros that will be the result")
        .line(17, "of the function whatever the values of the :math:`N` input.")
        .blanks(17)
        .str();
}

// --- callable-backed classes -----------------------------------------------------------------

std::string UserDefinedClass(int nIn, int nOut)
{
    // Three cases: several inputs and outputs get a User defined title with two sentences and an
    // empty line; several inputs with one output get a Uniform title; one input gets the User
    // defined title alone. All are indented by 49.
    if (nIn >= 2 && nOut >= 2)
    {
        return MappingHeader_(49, "User defined function mapping:", Formula_(nIn, nOut))
            .line(49, "This means that the function has :math:`M` uniform values,")
            .line(49, "whatever the values of the :math:`N` input values.")
            .empty()
            .blanks(49)
            .str();
    }
    if (nIn >= 2)
    {
        return MappingHeader_(49, "Uniform function mapping:", Formula_(nIn, nOut)).blanks(49).str();
    }
    return MappingHeader_(49, "User defined function mapping:", Formula_(nIn, nOut)).blanks(49).str();
}

std::string UserDefinedInit(int nIn, int nOut)
{
    // Only several inputs with several outputs take the vector text. Every other pair takes the
    // scalar text. Both are indented by 20.
    if (nIn >= 2 && nOut >= 2)
    {
        return Text_()
            .line(20, "Initialisation of the :math:`M` uniform values with a vector of")
            .line(20, ":math:`M` components.")
            .empty()
            .line(20, "The :math:`M` uniform values correspond to the result of the")
            .line(20, "function, whatever the :math:`N` input values.")
            .empty()
            .line(20, ":param values: a :py:class:`numpy.ndarray` of M components,")
            .line(24, "defining the uniform values of the function.")
            .blanks(20)
            .str();
    }
    return Text_()
        .line(20, "Initialisation of the function uniform value with a scalar.")
        .empty()
        .line(20, "The scalar provided defines the uniform value of the function.")
        .empty()
        .line(20, ":param scalar: the uniform value of the function.")
        .blanks(20)
        .str();
}

// --- polynomial and tabulated classes --------------------------------------------------------

std::string PolynomialClass(int nOut)
{
    // The input count is fixed at 1, so the formula has no N exponent.
    Text_ text(MappingHeader_(46, "Polynomial function mapping:", Formula_(1, nOut)));
    // The single-output text names a polynomial of X coefficients, with X at least 1; several
    // outputs give M polynomials of variable size.
    if (nOut == 1)
    {
        text.line(46, "This means that the function has 1 polynom of X coefficients")
            .line(46, "depending on 1 input value, :math:`X \\geq 1`");
    }
    else
    {
        text.line(46, "This means that the function has :math:`M` polynoms of variable coefficients")
            .line(46, "depending on 1 input value.");
    }
    return text.str();
}

std::string PolynomialInit(int nOut)
{
    Text_ text;
    // One output takes one array of coefficients; several take a list of M arrays, each sized by
    // its own polynomial's order.
    if (nOut == 1)
    {
        text.line(17, "Initialisation providing the list of polynom coefficients.")
            .empty()
            .line(17, ":param coefs: a :py:class:`numpy.ndarray` of arbitrary size")
            .line(21, ":math:`X \\geq 1` containing the polynom coefficients.");
    }
    else
    {
        text.line(17, "Initialisation providing a list of arrays containing polynoms")
            .line(17, "coefficients.")
            .empty()
            .line(17, ":param coefs: a list of :math:`M` :py:class:`numpy.ndarray`.")
            .line(21, "Each of the :py:class:`numpy.ndarray` has an arbitrary")
            .line(21, "size, depending on each of the polynoms order.");
    }
    return text.blanks(17).str();
}

std::string DiscreteClass(int nIn, int nOut)
{
    // One input goes through Formula_. Two inputs write R^2 explicitly instead of R^N, with an M
    // exponent only for several outputs.
    Text_ text(MappingHeader_(46, "Discrete function mapping:", nIn == 1 ? Formula_(1, nOut)
                                                                         : (nOut == 1 ? "f: \\mathbb{R}^2 \\rightarrow \\mathbb{R}"
                                                                                      : "f: \\mathbb{R}^2 \\rightarrow \\mathbb{R}^M")));
    // For several outputs an s is appended, giving for example ":math:`M` 2-D grids,".
    std::string const grids(nIn == 1 ? "1-D grid" : "2-D grid");
    if (nOut == 1)
    {
        text.line(46, "This means that the function has 1 " + grids + ",");
    }
    else
    {
        text.line(46, "This means that the function has :math:`M` " + grids + "s,");
    }
    text.line(46, nIn == 1 ? "into which the input value is interpolated."
                           : "into which the 2 input values are interpolated.");
    return text.str();
}

std::string DiscreteInit(int nIn, int nOut)
{
    Text_ text;
    // The scalar case puts an empty line after the title; the other three put a line of 17 blanks
    // there. The two-input cases name their axes axis1 and axis2.
    if (nIn == 1 && nOut == 1)
    {
        text.line(17, "Initialisation providing the interpolation axis and data.")
            .empty()
            .line(17, ":param axis: a 1D :py:class:`numpy.ndarray` containing the axis")
            .line(21, "corresponding to the interpolation data.")
            .line(17, ":param data: a 1D :py:class:`numpy.ndarray` containing the data")
            .line(21, "into which to interpolate.");
    }
    else if (nIn == 1)
    {
        text.line(17, "Initialisation providing the list of :math:`M` axes and data.")
            .blanks(17)
            .line(17, ":param axis: the list of :math:`M` 1D :py:class:`numpy.ndarray`")
            .line(21, "representing the interpolation axis.")
            .line(17, ":param data: the list of :math:`M` 1D :py:class:`numpy.ndarray`")
            .line(21, "containing the data into which to interpolate.");
    }
    else if (nOut == 1)
    {
        text.line(17, "Initialisation providing the interpolation axes and data.")
            .blanks(17)
            .line(17, ":param axis1: a 1D :py:class:`numpy.ndarray` representing the")
            .line(21, "first dimension axis.")
            .line(17, ":param axis2: a 1D :py:class:`numpy.ndarray` representing the")
            .line(21, "second dimension axis.")
            .line(17, ":param data: a 2D :py:class:`numpy.ndarray`")
            .line(21, "containing the data into which to interpolate.");
    }
    else
    {
        text.line(17, "Initialisation providing the list of :math:`M` axes and data.")
            .blanks(17)
            .line(17, ":param axis1: the list of :math:`M` 1D :py:class:`numpy.ndarray`")
            .line(21, "representing the first dimension axis.")
            .line(17, ":param axis2: the list of :math:`M` 1D :py:class:`numpy.ndarray`")
            .line(21, "representing the second dimension axis.")
            .line(17, ":param data: the list of :math:`M` 2D :py:class:`numpy.ndarray`")
            .line(21, "containing the data into which to interpolate.");
    }
    return text.blanks(17).str();
}

// --- step and current classes ----------------------------------------------------------------

std::string StepClass()
{
    // The header at 46 blanks with the R to R formula and no sentence, then the closing line of
    // blanks.
    return MappingHeader_(46, "Step function mapping:", Formula_(1, 1)).blanks(46).str();
}

std::string StepInit()
{
    // Both parameter lines are named scalar: the first is the step value and the second is the
    // function's value.
    return Text_()
        .line(17, "Initialisation of the function step with two scalars.")
        .empty()
        .line(17, "The first one is the step value and the second defines the value of the function.")
        .empty()
        .line(17, ":param scalar: the step value")
        .line(17, ":param scalar: the value of the function.")
        .blanks(17)
        .str();
}

// The directive is followed by two empty lines and then a line of 46 blanks.
std::string CurrentClass()
{
    // The math block holds no formula.
    return Text_().line(46, "Current function mapping:").empty().line(46, ".. math::").empty().empty().blanks(46).str();
}

std::string CurrentInit()
{
    Text_ text;
    // The title is followed by a line of 17 blanks instead of an empty line.
    text.line(17, "Initialisation providing the list of :math:`M` axes and data.").blanks(17);
    // One parameter line per name, in this fixed order, each as ":param double : " followed by the
    // name.
    for (char const* name : {"surfaceTideCurrent", "seabedTideCurrent", "tideCurrentHeading", "waterdepth",
                             "powerLawExponent", "surfaceWindInducedCurrent", "windInducedCurrentHeading",
                             "windInfluenceWaterdepthLimit"})
    {
        text.line(17, std::string(":param double : ") + name);
    }
    // Closed by 16 blanks, one fewer than the indent of its lines.
    return text.blanks(16).str();
}

} // namespace Docstrings
} // namespace Functions
} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
