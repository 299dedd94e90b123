#pragma once

// Definitions of the analytical functions, included only by the units that instantiate them.

#include "math/functions/Analytical.hpp"

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

template <std::size_t N, typename E>
E& ElementOf(OneOrArray<N, E>& x, std::size_t i)
{
    if constexpr (N == 1)
    {
        (void)i;
        return x;
    }
    else
    {
        return x[i];
    }
}

template <std::size_t N, typename E>
E const& ElementOf(OneOrArray<N, E> const& x, std::size_t i)
{
    if constexpr (N == 1)
    {
        (void)i;
        return x;
    }
    else
    {
        return x[i];
    }
}

template <std::size_t N, typename T>
T& ComponentOf(VectorOrScalar<N, T>& x, std::size_t i)
{
    if constexpr (N == 1)
    {
        (void)i;
        return x;
    }
    else
    {
        return x(Eigen::Index(i));
    }
}

template <std::size_t N, typename T>
T const& ComponentOf(VectorOrScalar<N, T> const& x, std::size_t i)
{
    if constexpr (N == 1)
    {
        (void)i;
        return x;
    }
    else
    {
        return x(Eigen::Index(i));
    }
}

} // namespace Details

template <std::size_t NIn, std::size_t NOut, typename T>
Analytical<NIn, NOut, T>::Analytical(FormulasType const& formulas, NamesType const& variables) :
    Base(),
    variableNames_(variables),
    evaluators_(),
    derivatives_()
{
    for (std::size_t i = 0; i < NOut; ++i)
    {
        ExpressionEvaluator<T> evaluator(Details::ElementOf<NOut, std::string>(formulas, i));
        for (std::size_t j = 0; j < NIn; ++j)
        {
            evaluator.getParser().declareVariable(Details::ElementOf<NIn, std::string>(variableNames_, j));
        }
        Details::ElementOf<NOut, ExpressionEvaluator<T>>(evaluators_, i) = evaluator;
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
        ExpressionEvaluator<T>& evaluator(Details::ElementOf<NOut, ExpressionEvaluator<T>>(evaluators_, i));
        auto& parser(evaluator.getParser());
        for (std::size_t j = 0; j < NIn; ++j)
        {
            parser.setVariable(Details::ElementOf<NIn, std::string>(variableNames_, j),
                               Details::ComponentOf<NIn, T>(x, j));
        }
        Details::ComponentOf<NOut, T>(this->value_, i) = evaluator.evaluate();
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
