#pragma once

#include "math/functions/ABC.hpp"

#include <array>

namespace Tarn {
namespace Math {
namespace Functions {

// Tabulated function: each output interpolates its own table, linearly along one axis for
// one input, bilinearly on the grid of two axes for two inputs. Outside an axis the value is
// the boundary node's. Derivatives are the base's finite differences.
// Scheme is the plain value of Interpolators::InterpScheme; only LINEAR (0) exists.
template <std::size_t NIn, std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
class Discrete;

template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
class Discrete<1, NOut, Scheme, Scalar, AxisType, DataType> : public ABC<1, NOut, Scalar>
{
    static_assert(Scheme == 0, "linear interpolation only");

public:
    using Base = ABC<1, NOut, Scalar>;
    using typename Base::InputType;
    using typename Base::OutputType;
    using AxesType = std::conditional_t<NOut == 1, AxisType, std::array<AxisType, NOut>>;
    using DatasType = std::conditional_t<NOut == 1, DataType, std::array<DataType, NOut>>;
    // One output takes its tables by reference, several take their arrays by value.
    using AxesParameter = std::conditional_t<NOut == 1, const AxesType&, AxesType>;
    using DatasParameter = std::conditional_t<NOut == 1, const DatasType&, DatasType>;

    // data[k] is the value at axis[k]. Throws std::invalid_argument for an axis of fewer than
    // two nodes or data shorter than its axis; data longer than its axis is accepted.
    Discrete(AxesParameter axis, DatasParameter data);
    ~Discrete() override;

    const OutputType& eval(const InputType& x) const override;

private:
    AxesType axis_;
    DatasType data_;
};

template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
class Discrete<2, NOut, Scheme, Scalar, AxisType, DataType> : public ABC<2, NOut, Scalar>
{
    static_assert(Scheme == 0, "linear interpolation only");

public:
    using Base = ABC<2, NOut, Scalar>;
    using typename Base::InputType;
    using typename Base::OutputType;
    using Base::eval;
    using AxesType = std::conditional_t<NOut == 1, AxisType, std::array<AxisType, NOut>>;
    using DatasType = std::conditional_t<NOut == 1, DataType, std::array<DataType, NOut>>;
    using AxesParameter = std::conditional_t<NOut == 1, const AxesType&, AxesType>;
    using DatasParameter = std::conditional_t<NOut == 1, const DatasType&, DatasType>;

    // data(j, k) is the value at (axis1[j], axis2[k]): rows follow the first input. Throws
    // std::invalid_argument for an axis of fewer than two nodes or a matrix with fewer rows
    // (columns) than the first (second) axis has nodes.
    Discrete(AxesParameter axis1, AxesParameter axis2, DatasParameter data);
    ~Discrete() override;

    const OutputType& eval(const InputType& x) const override;

private:
    AxesType axis1_;
    AxesType axis2_;
    DatasType data_;
};

extern template class Discrete<1, 1, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
extern template class Discrete<1, 2, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
extern template class Discrete<1, 3, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
extern template class Discrete<1, 6, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
extern template class Discrete<2, 1, 0, double, Eigen::VectorXd, Eigen::MatrixXd>;
extern template class Discrete<2, 2, 0, double, Eigen::VectorXd, Eigen::MatrixXd>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
