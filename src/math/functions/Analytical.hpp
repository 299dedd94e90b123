#pragma once

#include "math/functions/ABC.hpp"
#include "math/functions/ExpressionEvaluator.hpp"
#include "math/functions/details/EvaluationOwner.hpp"
#include "math/functions/details/Pairs.hpp"
#include "math/functions/details/PerOutput.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

// One value for a single input or output, an array of them otherwise.
template <std::size_t N, typename E>
using OneOrArray = std::conditional_t<N == 1, E, std::array<E, N>>;

// Where each input goes in the variable table of each output's parser, looked up by name once
// per generation of that table instead of at every evaluation. Never copied with its object:
// the slots of a copy are in the copy's own tables.
template <std::size_t NIn, std::size_t NOut, typename T>
class InputSlots
{
public:
    InputSlots()
    {
        generations_.fill(Unbound);
    }
    InputSlots(InputSlots const&) :
        InputSlots()
    {
    }
    InputSlots& operator=(InputSlots const&)
    {
        generations_.fill(Unbound);
        return *this;
    }

    // The slots of output i, nullptr for a name the table does not hold.
    template <typename Parser, typename Names>
    std::array<T*, NIn> const& of(std::size_t i, Parser& parser, Names const& names)
    {
        if (generations_[i] != parser.generation())
        {
            for (std::size_t j = 0; j < NIn; ++j)
            {
                slots_[i][j] = parser.variableSlot(PerOutput<NIn>(names, j));
            }
            generations_[i] = parser.generation();
        }
        return slots_[i];
    }

private:
    static constexpr std::uint64_t Unbound = ~std::uint64_t(0);

    std::array<std::array<T*, NIn>, NOut> slots_{};
    std::array<std::uint64_t, NOut> generations_;
};

} // namespace Details

// Function object whose outputs are formulas over named inputs. Derivative objects, when
// given, are square analytical functions of the same inputs whose outputs are the partial
// derivatives of one output; without them the derivatives are the base's finite differences.
template <std::size_t NIn, std::size_t NOut, typename T>
class Analytical : public ABC<NIn, NOut, T>
{
public:
    using Base = ABC<NIn, NOut, T>;
    using typename Base::D2OutputType;
    using typename Base::DOutputType;
    using typename Base::InputType;
    using typename Base::OutputType;
    using NamesType = Details::OneOrArray<NIn, std::string>;
    using FormulasType = Details::OneOrArray<NOut, std::string>;
    using DerivativeType = Details::OneOrArray<NOut, Analytical<NIn, NIn, T>>;

    // Only the square classes, the derivative objects, have a default state: it is the target
    // of an assignment when a list of derivative objects fills an array.
    template <std::size_t M = NOut, std::enable_if_t<M == NIn, int> = 0>
    Analytical() :
        Base(),
        variableNames_(),
        evaluators_(),
        derivatives_(),
        inputSlots_()
    {
    }

    // Derivative objects may have derivative objects of their own, each level copied and
    // destroyed one stack level deeper: this many levels at most, counting the object's own.
    static constexpr std::size_t maxDerivativeDepth = 32;

    // Refuses, with std::invalid_argument, a name that a formula could not read as a variable
    // (the empty name among them). Formulas are not parsed before their first evaluation.
    Analytical(FormulasType const& formulas, NamesType const& variables);
    // Refuses as well, with std::invalid_argument, derivative objects nested deeper than
    // maxDerivativeDepth.
    Analytical(FormulasType const& formulas, NamesType const& variables, DerivativeType firstDer);

    using Base::dEval;
    using Base::dEval2;
    using Base::eval;

    OutputType const& eval(InputType const& x) const override;
    DOutputType const& dEval(InputType const& x) const override;
    D2OutputType const& dEval2(InputType const& x) const override;

    // Registers a function object of k inputs and one output (F a std::shared_ptr to
    // ABC<k, 1, T>, or a const reference to one) under name in every formula of this object and
    // of its derivative objects at every depth. The object is shared, never copied; an empty
    // pointer is refused with std::invalid_argument.
    template <typename F>
    void addFunctor(std::string const& name, F func)
    {
        // An empty pointer is refused by the first evaluator, before anything is registered.
        using Pointer = std::decay_t<F>;
        if constexpr (NOut == 1)
        {
            evaluators_.addFunctor(name, Pointer(func));
        }
        else
        {
            for (auto& evaluator : evaluators_)
            {
                evaluator.addFunctor(name, Pointer(func));
            }
        }
        for (auto& entry : derivatives_)
        {
            if constexpr (NOut == 1)
            {
                entry.addFunctor(name, Pointer(func));
            }
            else
            {
                for (auto& derivative : entry)
                {
                    derivative.addFunctor(name, Pointer(func));
                }
            }
        }
    }

    NamesType const& getVariableNames() const;
    bool hasDerivatives() const;

private:
    template <std::size_t, std::size_t, typename>
    friend class Analytical;

    // Levels of derivative objects below this object.
    std::size_t derivativeDepth_() const;
    // Levels of derivative objects from a derivative object (or, with several outputs, the
    // deepest of its objects) down, its own level counted.
    static std::size_t depthOf_(DerivativeType const& derivative);

    NamesType variableNames_;
    mutable Details::OneOrArray<NOut, ExpressionEvaluator<T>> evaluators_;
    std::vector<DerivativeType> derivatives_;
    mutable Details::InputSlots<NIn, NOut, T> inputSlots_;
    Details::EvaluationOwner owner_;
};

#define TARN_ANALYTICAL_EXTERN(NIn, NOut) extern template class Analytical<NIn, NOut, double>;
TARN_FUNCTION_PAIRS(TARN_ANALYTICAL_EXTERN)
#undef TARN_ANALYTICAL_EXTERN

} // namespace Functions
} // namespace Math
} // namespace Tarn
