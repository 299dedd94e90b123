#pragma once

#include "math/functions/ExpressionParser.hpp"
#include "math/functions/details/FormulaProgram.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Tarn {
namespace Math {
namespace Functions {

// One formula and the parser that holds everything the formula can name. The value is that of
// reading the text with the current tables, computing during the parse; an evaluation gets it
// from the formula's compiled form when that form is known to give the same value with the
// same calls and failures, and reads the text otherwise.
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
    // Always reads the text: the reference that the compiled form reproduces.
    T evaluateByReading();
    // Whether the tables as they stand let the next evaluation run compiled (after a first
    // evaluation has made the compiled form).
    bool runsCompiled() const;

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
    T evaluateInFull_();
    T read_();
    void compile_(int depth);

    std::string formula_;
    Parser parser_;
    // Never copied: a copy compiles over its own tables.
    std::shared_ptr<Details::FormulaProgram const> program_;
    // The tables' generation that program_ (or the verdict that there is none) belongs to.
    std::uint64_t programGeneration_;
};

extern template class ExpressionEvaluator<double>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
