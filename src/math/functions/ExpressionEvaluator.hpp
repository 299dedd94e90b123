#pragma once

#include "math/functions/ExpressionParser.hpp"

#include <string>

namespace Tarn {
namespace Math {
namespace Functions {

// One formula and the parser that holds everything the formula can name. The text is parsed
// anew at every evaluation, the value being computed during the parse.
template <typename T>
class ExpressionEvaluator
{
public:
    using Parser = ExpressionParser<T, std::string::const_iterator>;

    ExpressionEvaluator();
    explicit ExpressionEvaluator(std::string const& formula);
    ExpressionEvaluator(ExpressionEvaluator const& other);
    ExpressionEvaluator& operator=(ExpressionEvaluator const& other);
    ~ExpressionEvaluator();

    // Throws TarnException "Expression evaluation failed..." unless the whole text (trailing
    // blanks aside) reads as an expression.
    T evaluate();

    // F is a std::shared_ptr to ABC<k, 1, T>, k = 1 to 5; the function goes to the table for
    // k arguments. An empty pointer is refused with std::invalid_argument.
    template <typename F>
    void addFunctor(std::string const& name, F f)
    {
        parser_.addUserFunction(name, f);
    }

    std::string const& getFormula() const;
    Parser& getParser();
    Parser const& getParser() const;

private:
    std::string formula_;
    Parser parser_;
};

extern template class ExpressionEvaluator<double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
