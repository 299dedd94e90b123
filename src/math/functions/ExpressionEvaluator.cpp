#include "math/functions/ExpressionEvaluator.hpp"

#include "math/functions/details/FormulaProgramRun.hpp"
#include "math/functions/details/Nesting.hpp"
#include "tools/Exceptions.hpp"

#include <limits>
#include <string>

namespace Tarn {
namespace Math {
namespace Functions {

namespace {

// A function registered inside itself, directly or through other function objects, would
// recurse until the stack runs out: formulas nest through their sub-functions, and an
// evaluation past the nesting limit is refused.
std::string NestedTooDeeply_()
{
    return "Expression evaluation failed: formulas nested more than " + std::to_string(Details::maxNesting)
        + " deep through their sub-functions (does a function reach itself?)";
}

constexpr std::uint64_t NoGeneration = std::numeric_limits<std::uint64_t>::max();

} // namespace

template <typename T>
ExpressionEvaluator<T>::ExpressionEvaluator() :
    formula_(),
    parser_(),
    program_(),
    programGeneration_(NoGeneration)
{
}

template <typename T>
ExpressionEvaluator<T>::ExpressionEvaluator(std::string const& formula) :
    formula_(formula),
    parser_(),
    program_(),
    programGeneration_(NoGeneration)
{
}

template <typename T>
ExpressionEvaluator<T>::ExpressionEvaluator(ExpressionEvaluator const& other) :
    formula_(other.formula_),
    parser_(other.parser_),
    program_(),
    programGeneration_(NoGeneration)
{
}

template <typename T>
ExpressionEvaluator<T>& ExpressionEvaluator<T>::operator=(ExpressionEvaluator const& other)
{
    if (this != &other)
    {
        formula_ = other.formula_;
        parser_ = other.parser_;
        program_.reset();
        programGeneration_ = NoGeneration;
    }
    return *this;
}

template <typename T>
ExpressionEvaluator<T>::~ExpressionEvaluator() = default;

// Without user calls no code outside the program runs during it: the nesting count that the
// guard would raise and lower is seen by nobody, only its limit matters. The rules are built
// as the reading path would leave them, rebuilt where a mark is pending.
template <typename T>
T ExpressionEvaluator<T>::evaluate()
{
    Details::ThreadDepths const& c(Details::threadDepths);
    Details::FormulaProgram const* const program(program_.get());
    if (programGeneration_ == parser_.generation() && program != nullptr && c.grammar <= program->quickStartLimit()
        && c.nesting < Details::maxNesting && parser_.isGrammarBuilt())
    {
        return program->runQuick();
    }
    return evaluateInFull_();
}

template <typename T>
T ExpressionEvaluator<T>::evaluateInFull_()
{
    Details::ThreadDepths& c(Details::threadDepths);
    Details::NestingLevel const level(&NestedTooDeeply_);
    parser_.initialise();
    if (programGeneration_ != parser_.generation())
    {
        compile_(c.grammar);
    }
    Details::FormulaProgram const* const program(program_.get());
    // Reading the text from this depth would fail at the limit: only the reading path fails
    // there after the same calls.
    if (program == nullptr || c.grammar + program->peakDepth() > Details::MaxGrammarDepth)
    {
        return read_();
    }
    if (!program->callsUserFunctions())
    {
        return program->run(c.grammar);
    }
    // A call may change the tables, which makes this program stale: it is held until it
    // returns, then dropped with its shares of the functions it calls.
    std::shared_ptr<Details::FormulaProgram const> const held(program_);
    // Gives the grammar depth back after a compiled run, whatever the calls left there.
    Details::DepthRestorer const restorer(c.grammar);
    T const value(program->run(c.grammar));
    if (programGeneration_ != parser_.generation() && program_ == held)
    {
        program_.reset();
    }
    return value;
}

template <typename T>
T ExpressionEvaluator<T>::evaluateByReading()
{
    Details::NestingLevel const level(&NestedTooDeeply_);
    parser_.initialise();
    return read_();
}

template <typename T>
bool ExpressionEvaluator<T>::runsCompiled() const
{
    return program_ != nullptr && programGeneration_ == parser_.generation();
}

template <typename T>
T ExpressionEvaluator<T>::read_()
{
    std::string::const_iterator first(formula_.cbegin());
    std::string::const_iterator const last(formula_.cend());
    T value(0);
    // A prefix that parses is not enough: "x + 1 )" or "2x" must not pass for a number.
    if (!parser_.parseText(first, last, value) || first != last)
    {
        throw Tools::Exceptions::TarnException("Expression evaluation failed...");
    }
    return value;
}

// Too deep from this depth says nothing of another: no verdict is kept then.
template <typename T>
void ExpressionEvaluator<T>::compile_(int depth)
{
    auto outcome(Details::FormulaProgram::compile(parser_, formula_, Details::MaxGrammarDepth - depth));
    program_ = std::move(outcome.program);
    programGeneration_ = outcome.verdict == Details::FormulaProgram::Verdict::TooDeep ? NoGeneration
                                                                                      : parser_.generation();
}

template <typename T>
std::string const& ExpressionEvaluator<T>::getFormula() const
{
    return formula_;
}

template <typename T>
typename ExpressionEvaluator<T>::Parser& ExpressionEvaluator<T>::getParser()
{
    return parser_;
}

template <typename T>
typename ExpressionEvaluator<T>::Parser const& ExpressionEvaluator<T>::getParser() const
{
    return parser_;
}

template class ExpressionEvaluator<double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
