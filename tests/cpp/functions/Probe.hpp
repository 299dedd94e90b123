#pragma once

#include "math/functions/ABC.hpp"

#include <Eigen/Dense>
#include <unsupported/Eigen/CXX11/Tensor>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <type_traits>
#include <vector>

namespace FunctionsTest {

template <std::size_t NIn, std::size_t NOut>
using Base = Tarn::Math::Functions::ABC<NIn, NOut, double>;

// A function object of the tests' own: its value comes from a standard function, it counts
// and records the points it is evaluated at, and it shows the base's buffers.
template <std::size_t NIn, std::size_t NOut>
class Probe : public Base<NIn, NOut>
{
public:
    using B = Base<NIn, NOut>;
    using typename B::InputType;
    using typename B::OutputType;
    using B::dEval;
    using B::dEval2;
    using B::eval;

    explicit Probe(std::function<OutputType(const InputType&)> f) : f_(std::move(f)) {}

    const OutputType& eval(const InputType& x) const override
    {
        points.push_back(x);
        this->value_ = f_(x);
        return this->value_;
    }

    const typename B::InputType& input() const { return this->input_; }
    const typename B::OutputType& value() const { return this->value_; }
    const typename B::DOutputType& dValue() const { return this->dValue_; }
    const typename B::D2OutputType& d2Value() const { return this->d2Value_; }

    mutable std::vector<InputType, Eigen::aligned_allocator<InputType>> points;

private:
    std::function<OutputType(const InputType&)> f_;
};

// Every result shape flattened to a dynamic vector (column-major, first index fastest), so
// that one comparison serves scalars, vectors, matrices and tensors.
inline Eigen::VectorXd Flat(double v)
{
    return Eigen::VectorXd::Constant(1, v);
}

template <typename Derived>
Eigen::VectorXd Flat(const Eigen::MatrixBase<Derived>& m)
{
    Eigen::MatrixXd d = m;
    return Eigen::Map<const Eigen::VectorXd>(d.data(), d.size());
}

inline Eigen::VectorXd Flat(const Eigen::Tensor<double, 3, 0, long>& t)
{
    return Eigen::Map<const Eigen::VectorXd>(t.data(), t.size());
}

// Input of NIn components from a dynamic vector.
template <std::size_t NIn>
auto MakeInput(const Eigen::VectorXd& v)
{
    if constexpr (NIn == 1)
    {
        return v(0);
    }
    else
    {
        return Eigen::Matrix<double, int(NIn), 1>(v);
    }
}

template <std::size_t NOut>
auto MakeOutput(const Eigen::VectorXd& v)
{
    return MakeInput<NOut>(v);
}

template <typename T>
Eigen::VectorXd AsVector(const T& x)
{
    return Flat(x);
}

// Calls f with the components of v as separate numbers.
template <typename F, std::size_t... K>
decltype(auto) ApplyComponents(F&& f, const Eigen::VectorXd& v, std::index_sequence<K...>)
{
    return f(v(Eigen::Index(K))...);
}

template <std::size_t NIn_, std::size_t NOut_>
struct Pair
{
    static constexpr std::size_t NIn = NIn_;
    static constexpr std::size_t NOut = NOut_;
};

using AllPairs = ::testing::Types<Pair<1, 1>, Pair<1, 2>, Pair<1, 3>, Pair<1, 6>, Pair<2, 1>, Pair<2, 2>,
                                  Pair<2, 3>, Pair<2, 6>, Pair<3, 1>, Pair<3, 2>, Pair<3, 3>, Pair<4, 1>,
                                  Pair<4, 2>, Pair<4, 3>, Pair<4, 4>, Pair<5, 1>, Pair<5, 5>>;

} // namespace FunctionsTest
