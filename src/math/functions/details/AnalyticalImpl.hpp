#pragma once

// Definitions of the analytical functions, included only by the units that instantiate them.

#include "math/functions/Analytical.hpp"
#include "math/functions/details/PerOutput.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Tarn {
namespace Math {
namespace Functions {

template <std::size_t NIn, std::size_t NOut, typename T>
Analytical<NIn, NOut, T>::Analytical(FormulasType const& formulas, NamesType const& variables) :
    Base(),
    variableNames_(variables),
    evaluators_(),
    derivatives_(),
    inputSlots_()
{
    for (std::size_t i = 0; i < NOut; ++i)
    {
        ExpressionEvaluator<T> evaluator(Details::PerOutput<NOut>(formulas, i));
        for (std::size_t j = 0; j < NIn; ++j)
        {
            evaluator.getParser().declareVariable(Details::PerOutput<NIn>(variableNames_, j));
        }
        Details::PerOutput<NOut>(evaluators_, i) = evaluator;
    }
}

template <std::size_t NIn, std::size_t NOut, typename T>
Analytical<NIn, NOut, T>::Analytical(FormulasType const& formulas, NamesType const& variables,
                                     DerivativeType firstDer) :
    Analytical(formulas, variables)
{
    std::size_t const depth(depthOf_(firstDer));
    if (depth + 1 > maxDerivativeDepth)
    {
        throw std::invalid_argument("Invalid derivative objects: nested " + std::to_string(depth + 1)
                                    + " deep, more than the " + std::to_string(maxDerivativeDepth)
                                    + " allowed");
    }
    derivatives_.push_back(std::move(firstDer));
}

template <std::size_t NIn, std::size_t NOut, typename T>
std::size_t Analytical<NIn, NOut, T>::derivativeDepth_() const
{
    return derivatives_.empty() ? 0 : 1 + depthOf_(derivatives_.front());
}

template <std::size_t NIn, std::size_t NOut, typename T>
std::size_t Analytical<NIn, NOut, T>::depthOf_(DerivativeType const& derivative)
{
    if constexpr (NOut == 1)
    {
        return derivative.derivativeDepth_();
    }
    else
    {
        std::size_t depth(0);
        for (auto const& each : derivative)
        {
            depth = std::max(depth, each.derivativeDepth_());
        }
        return depth;
    }
}

namespace Details {

// The input variables' values in every evaluator of an analytical function, taken when an
// evaluation of the object starts inside another one (a sub-function that evaluates the object
// calling it) and written back when it ends, however it ends: the outer evaluation goes on
// reading its own inputs.
template <std::size_t NIn, std::size_t NOut, typename T, typename Evaluators, typename Names>
class VariablesKeeper_
{
public:
    VariablesKeeper_(Evaluators& evaluators, Names const& names, bool keep) :
        evaluators_(evaluators),
        names_(names),
        kept_(keep)
    {
        if (!kept_)
        {
            return;
        }
        for (std::size_t i = 0; i < NOut; ++i)
        {
            auto const& parser(PerOutput<NOut>(evaluators_, i).getParser());
            for (std::size_t j = 0; j < NIn; ++j)
            {
                T const* value(parser.findVariable(PerOutput<NIn>(names_, j)));
                found_[i][j] = value != nullptr;
                values_[i][j] = found_[i][j] ? *value : T(0);
            }
        }
    }

    ~VariablesKeeper_()
    {
        if (!kept_)
        {
            return;
        }
        for (std::size_t i = 0; i < NOut; ++i)
        {
            auto& parser(PerOutput<NOut>(evaluators_, i).getParser());
            for (std::size_t j = 0; j < NIn; ++j)
            {
                if (found_[i][j])
                {
                    // The name is declared, so nothing is added and nothing can throw.
                    parser.setVariable(PerOutput<NIn>(names_, j), values_[i][j]);
                }
            }
        }
    }

    VariablesKeeper_(VariablesKeeper_ const&) = delete;
    VariablesKeeper_& operator=(VariablesKeeper_ const&) = delete;

private:
    Evaluators& evaluators_;
    Names const& names_;
    bool const kept_;
    std::array<std::array<T, NIn>, NOut> values_{};
    std::array<std::array<bool, NIn>, NOut> found_{};
};

} // namespace Details

template <std::size_t NIn, std::size_t NOut, typename T>
typename Analytical<NIn, NOut, T>::OutputType const& Analytical<NIn, NOut, T>::eval(InputType const& x) const
{
    Details::EvaluationOwner::Scope const scope(owner_);
    // x may be input_, which an evaluation of this object inside a formula writes again.
    InputType const input(x);
    Details::VariablesKeeper_<NIn, NOut, T, decltype(evaluators_), NamesType> const keeper(
        evaluators_, variableNames_, scope.isNested());
    // The buffer is written once the outputs are known, since an evaluation inside a formula
    // writes it as well; when one fails, the outputs before it are written as they come.
    OutputType result(this->value_);
    std::size_t i = 0;
    try
    {
        for (; i < NOut; ++i)
        {
            auto& evaluator(Details::PerOutput<NOut>(evaluators_, i));
            auto& parser(evaluator.getParser());
            auto const& slots(inputSlots_.of(i, parser, variableNames_));
            // In input order, so that of two inputs of one name the last one wins.
            for (std::size_t j = 0; j < NIn; ++j)
            {
                if (slots[j] != nullptr)
                {
                    *slots[j] = Details::PerOutput<NIn>(input, j);
                }
                else
                {
                    parser.setVariable(Details::PerOutput<NIn>(variableNames_, j),
                                       Details::PerOutput<NIn>(input, j));
                }
            }
            Details::PerOutput<NOut>(result, i) = evaluator.evaluate();
        }
    }
    catch (...)
    {
        for (std::size_t k = 0; k < i; ++k)
        {
            Details::PerOutput<NOut>(this->value_, k) = Details::PerOutput<NOut>(result, k);
        }
        throw;
    }
    this->value_ = result;
    return this->value_;
}

// Without derivative objects the finite differences go through eval, which guards itself; the
// object's own state is then the last shifted point's, as a plain run of evaluations leaves it.
template <std::size_t NIn, std::size_t NOut, typename T>
typename Analytical<NIn, NOut, T>::DOutputType const& Analytical<NIn, NOut, T>::dEval(InputType const& x) const
{
    if (derivatives_.empty())
    {
        return Base::dEval(InputType(x));
    }
    Details::EvaluationOwner::Scope const scope(owner_);
    InputType const input(x);
    DerivativeType const& d(derivatives_.front());
    DOutputType result(this->dValue_);
    if constexpr (NOut == 1)
    {
        result = d.eval(input);
    }
    else if constexpr (NIn == 1)
    {
        for (std::size_t i = 0; i < NOut; ++i)
        {
            result(Eigen::Index(i)) = d[i].eval(input);
        }
    }
    else
    {
        for (std::size_t i = 0; i < NOut; ++i)
        {
            result.row(Eigen::Index(i)) = d[i].eval(input).transpose();
        }
    }
    this->dValue_ = result;
    return this->dValue_;
}

template <std::size_t NIn, std::size_t NOut, typename T>
typename Analytical<NIn, NOut, T>::D2OutputType const& Analytical<NIn, NOut, T>::dEval2(InputType const& x) const
{
    if (derivatives_.empty())
    {
        return Base::dEval2(InputType(x));
    }
    Details::EvaluationOwner::Scope const scope(owner_);
    InputType const input(x);
    DerivativeType const& d(derivatives_.front());
    if constexpr (NOut == 1)
    {
        // The Jacobian of the gradient, as it comes: not symmetrised.
        D2OutputType const result(d.dEval(input));
        this->d2Value_ = result;
    }
    else if constexpr (NIn == 1)
    {
        D2OutputType result(this->d2Value_);
        for (std::size_t i = 0; i < NOut; ++i)
        {
            result(Eigen::Index(i)) = d[i].dEval(input);
        }
        this->d2Value_ = result;
    }
    else
    {
        // Gathered apart, without allocating a tensor, and written once all are known.
        std::array<Eigen::Matrix<T, int(NIn), int(NIn)>, NOut> jacobians;
        for (std::size_t i = 0; i < NOut; ++i)
        {
            jacobians[i] = d[i].dEval(input);
        }
        for (std::size_t i = 0; i < NOut; ++i)
        {
            for (std::size_t a = 0; a < NIn; ++a)
            {
                for (std::size_t b = 0; b < NIn; ++b)
                {
                    this->d2Value_(long(i), long(a), long(b)) = jacobians[i](Eigen::Index(a), Eigen::Index(b));
                }
            }
        }
    }
    return this->d2Value_;
}

template <std::size_t NIn, std::size_t NOut, typename T>
typename Analytical<NIn, NOut, T>::NamesType const& Analytical<NIn, NOut, T>::getVariableNames() const
{
    return variableNames_;
}

template <std::size_t NIn, std::size_t NOut, typename T>
bool Analytical<NIn, NOut, T>::hasDerivatives() const
{
    return !derivatives_.empty();
}

} // namespace Functions
} // namespace Math
} // namespace Tarn
