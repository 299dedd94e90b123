#pragma once

// Definitions of the analytical functions, included only by the units that instantiate them.

#include "math/functions/Analytical.hpp"
#include "math/functions/details/PerOutput.hpp"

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
    derivatives_.push_back(firstDer);
}

template <std::size_t NIn, std::size_t NOut, typename T>
typename Analytical<NIn, NOut, T>::OutputType const& Analytical<NIn, NOut, T>::eval(InputType const& x) const
{
    for (std::size_t i = 0; i < NOut; ++i)
    {
        auto& evaluator(Details::PerOutput<NOut>(evaluators_, i));
        auto& parser(evaluator.getParser());
        auto const& slots(inputSlots_.of(i, parser, variableNames_));
        // In input order, so that of two inputs of one name the last one wins.
        for (std::size_t j = 0; j < NIn; ++j)
        {
            if (slots[j] != nullptr)
            {
                *slots[j] = Details::PerOutput<NIn>(x, j);
            }
            else
            {
                parser.setVariable(Details::PerOutput<NIn>(variableNames_, j), Details::PerOutput<NIn>(x, j));
            }
        }
        Details::PerOutput<NOut>(this->value_, i) = evaluator.evaluate();
    }
    return this->value_;
}

template <std::size_t NIn, std::size_t NOut, typename T>
typename Analytical<NIn, NOut, T>::DOutputType const& Analytical<NIn, NOut, T>::dEval(InputType const& x) const
{
    if (derivatives_.empty())
    {
        return Base::dEval(x);
    }
    DerivativeType const& d(derivatives_.front());
    if constexpr (NOut == 1)
    {
        this->dValue_ = d.eval(x);
    }
    else if constexpr (NIn == 1)
    {
        for (std::size_t i = 0; i < NOut; ++i)
        {
            this->dValue_(Eigen::Index(i)) = d[i].eval(x);
        }
    }
    else
    {
        for (std::size_t i = 0; i < NOut; ++i)
        {
            this->dValue_.row(Eigen::Index(i)) = d[i].eval(x).transpose();
        }
    }
    return this->dValue_;
}

template <std::size_t NIn, std::size_t NOut, typename T>
typename Analytical<NIn, NOut, T>::D2OutputType const& Analytical<NIn, NOut, T>::dEval2(InputType const& x) const
{
    if (derivatives_.empty())
    {
        return Base::dEval2(x);
    }
    DerivativeType const& d(derivatives_.front());
    if constexpr (NOut == 1)
    {
        // The Jacobian of the gradient, as it comes: not symmetrised.
        this->d2Value_ = d.dEval(x);
    }
    else if constexpr (NIn == 1)
    {
        for (std::size_t i = 0; i < NOut; ++i)
        {
            this->d2Value_(Eigen::Index(i)) = d[i].dEval(x);
        }
    }
    else
    {
        for (std::size_t i = 0; i < NOut; ++i)
        {
            auto const& jacobian(d[i].dEval(x));
            for (std::size_t a = 0; a < NIn; ++a)
            {
                for (std::size_t b = 0; b < NIn; ++b)
                {
                    this->d2Value_(long(i), long(a), long(b)) = jacobian(Eigen::Index(a), Eigen::Index(b));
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
