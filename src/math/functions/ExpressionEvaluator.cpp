#include "math/functions/ExpressionEvaluator.hpp"

#include "math/functions/details/Nesting.hpp"
#include "tools/Exceptions.hpp"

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

} // namespace

template <typename T>
ExpressionEvaluator<T>::ExpressionEvaluator() = default;

template <typename T>
ExpressionEvaluator<T>::ExpressionEvaluator(std::string const& formula) :
    formula_(formula),
    parser_()
{
}

template <typename T>
ExpressionEvaluator<T>::ExpressionEvaluator(ExpressionEvaluator const& other) :
    formula_(other.formula_),
    parser_(other.parser_)
{
}

template <typename T>
ExpressionEvaluator<T>& ExpressionEvaluator<T>::operator=(ExpressionEvaluator const& other)
{
    if (this != &other)
    {
        formula_ = other.formula_;
        parser_ = other.parser_;
    }
    return *this;
}

template <typename T>
ExpressionEvaluator<T>::~ExpressionEvaluator() = default;

template <typename T>
T ExpressionEvaluator<T>::evaluate()
{
    Details::NestingLevel const level(&NestedTooDeeply_);
    parser_.initialise();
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
