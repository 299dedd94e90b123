#pragma once

#include <Eigen/Core>

#include <cstddef>
#include <functional>
#include <utility>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

template <std::size_t, typename T>
using Repeat = T;

template <typename Out, typename Scalar, typename Indices>
struct NArgsFunction;

template <typename Out, typename Scalar, std::size_t... K>
struct NArgsFunction<Out, Scalar, std::index_sequence<K...>>
{
    using Type = std::function<Out(Repeat<K, const Scalar&>...)>;
};

// Adapts a callable of N separate numbers to one that takes the input vector: component k
// becomes argument k + 1.
template <int N, typename In, typename Out, typename Scalar>
class FunctorWrapper
{
public:
    using FunctionType = typename NArgsFunction<Out, Scalar, std::make_index_sequence<std::size_t(N)>>::Type;

    explicit FunctorWrapper(FunctionType functor) : functor_(std::move(functor)) {}

    Out operator()(const In& x) const
    {
        if (!functor_)
        {
            throw std::bad_function_call();
        }
        return call_(x, std::make_index_sequence<std::size_t(N)>());
    }

private:
    template <std::size_t... K>
    Out call_(const In& x, std::index_sequence<K...>) const
    {
        return functor_(x(Eigen::Index(K))...);
    }

    FunctionType functor_;
};

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
