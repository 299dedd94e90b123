/*
 * Builds and evaluates tabulated functions of one or two inputs. The constructors store each
 * output's axes and data, then check every output's tables so that eval, which reads two nodes per
 * axis and a value per node, stays inside them. Eval brackets the input on each axis with the
 * node-search helpers and mixes the node values linearly or bilinearly into value_, which each
 * call overwrites.
 */
#include "math/functions/Discrete.hpp"

#include "math/functions/NodeSearch.hpp"
#include "math/functions/details/PerOutput.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Functions {

namespace {

// Gap under which two nodes count as coincident. It is also handed to the node searches, and an
// interval narrower than this is never divided by.
constexpr double nodeTolerance = 1e-8;

// Suffix naming the output in error messages: empty for a single output, " of output 2" for index
// 2 of several.
std::string Output(std::size_t nOut, std::size_t i)
{
    return nOut == 1 ? std::string() : " of output " + std::to_string(i);
}

// The interpolation reads two nodes of every axis and a value for each node: anything less
// would be read out of bounds.
template <typename AxisType>
void CheckAxis(const AxisType& axis, const std::string& name)
{
    if (axis.size() < 2)
    {
        throw std::invalid_argument("Discrete: the " + name + " has " + std::to_string(axis.size()) +
                                    " node(s), at least 2 are needed");
    }
}

// Only a shortfall throws; more entries than nodes pass.
void CheckCount(Eigen::Index have, Eigen::Index need, const std::string& what, const std::string& output,
                const std::string& axis)
{
    if (have < need)
    {
        throw std::invalid_argument("Discrete: the data" + output + " has " + std::to_string(have) + " " + what +
                                    ", fewer than the " + std::to_string(need) + " nodes of " + axis);
    }
}

} // namespace

// Members are filled first and checked afterwards. With one output the parameters are const
// references, so std::move there yields a copy.
template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
Discrete<1, NOut, Scheme, Scalar, AxisType, DataType>::Discrete(AxesParameter axis, DatasParameter data)
    : axis_(std::move(axis)), data_(std::move(data))
{
    // Each output is checked on its own, so the exception names the first output that fails.
    for (std::size_t i = 0; i < NOut; ++i)
    {
        const AxisType& a = Details::PerOutput<NOut>(axis_, i);
        const DataType& f = Details::PerOutput<NOut>(data_, i);
        CheckAxis(a, "axis" + Output(NOut, i));
        CheckCount(f.size(), a.size(), "values", Output(NOut, i), "its axis");
    }
}

template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
Discrete<1, NOut, Scheme, Scalar, AxisType, DataType>::~Discrete() = default;

template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
const typename Discrete<1, NOut, Scheme, Scalar, AxisType, DataType>::OutputType&
Discrete<1, NOut, Scheme, Scalar, AxisType, DataType>::eval(const InputType& x) const
{
    for (std::size_t i = 0; i < NOut; ++i)
    {
        const AxisType& a = Details::PerOutput<NOut>(axis_, i);
        const DataType& f = Details::PerOutput<NOut>(data_, i);
        const Eigen::Index n = a.size();
        const Eigen::Index lo = Interpolators::GetLower(a, x, nodeTolerance, false);
        Scalar y;
        // Three cases take the node value unchanged: x below its lower node, a NaN x that would
        // poison the division, and a lower node that is the last one. This keeps the boundary
        // value outside the axis.
        if (x < a[lo] || std::isnan(x) || lo == n - 1)
        {
            y = f[lo];
        }
        else
        {
            const Eigen::Index up = Interpolators::Details::GetLowerAndUpper(a, x, lo, nodeTolerance, false)[1];
            // Nodes closer than nodeTolerance would make the fraction blow up, so the lower value
            // is used instead.
            if (std::abs(a[up] - a[lo]) < nodeTolerance)
            {
                y = f[lo];
            }
            else
            {
                // Linear mix along the interval: nodes 1 and 3 holding 10 and 20 give 15 at x = 2.
                y = f[lo] + (f[up] - f[lo]) * ((x - a[lo]) / (a[up] - a[lo]));
            }
        }
        if constexpr (NOut == 1)
        {
            this->value_ = y;
        }
        else
        {
            this->value_(Eigen::Index(i)) = y;
        }
    }
    return this->value_;
}

// Both axes need two nodes; rows of the data follow the first axis and columns the second.
template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
Discrete<2, NOut, Scheme, Scalar, AxisType, DataType>::Discrete(AxesParameter axis1, AxesParameter axis2,
                                                                DatasParameter data)
    : axis1_(std::move(axis1)), axis2_(std::move(axis2)), data_(std::move(data))
{
    for (std::size_t i = 0; i < NOut; ++i)
    {
        const AxisType& a1 = Details::PerOutput<NOut>(axis1_, i);
        const AxisType& a2 = Details::PerOutput<NOut>(axis2_, i);
        const DataType& f = Details::PerOutput<NOut>(data_, i);
        CheckAxis(a1, "first axis" + Output(NOut, i));
        CheckAxis(a2, "second axis" + Output(NOut, i));
        CheckCount(f.rows(), a1.size(), "rows", Output(NOut, i), "the first axis");
        CheckCount(f.cols(), a2.size(), "columns", Output(NOut, i), "the second axis");
    }
}

template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
Discrete<2, NOut, Scheme, Scalar, AxisType, DataType>::~Discrete() = default;

namespace {

// Position of x in its interval: 1 in a degenerate interval, which puts the whole weight on
// the upper node.
template <typename AxisType, typename Scalar>
Scalar Fraction(const AxisType& a, const Scalar& x, Eigen::Index lo, Eigen::Index up)
{
    // A degenerate interval gives 1, so the upper node takes the whole weight. Otherwise nodes 2
    // and 6 at x = 3 give 0.25.
    if (std::abs(a[up] - a[lo]) < nodeTolerance)
    {
        return 1.0;
    }
    return (x - a[lo]) / (a[up] - a[lo]);
}

} // namespace

template <std::size_t NOut, int Scheme, typename Scalar, typename AxisType, typename DataType>
const typename Discrete<2, NOut, Scheme, Scalar, AxisType, DataType>::OutputType&
Discrete<2, NOut, Scheme, Scalar, AxisType, DataType>::eval(const InputType& x) const
{
    const Scalar x1 = x(0);
    const Scalar x2 = x(1);
    for (std::size_t i = 0; i < NOut; ++i)
    {
        const AxisType& a1 = Details::PerOutput<NOut>(axis1_, i);
        const AxisType& a2 = Details::PerOutput<NOut>(axis2_, i);
        const DataType& f = Details::PerOutput<NOut>(data_, i);
        // Each axis is searched independently: its lower index is found first, then refined to the
        // bracketing pair used for the weights.
        const Eigen::Index l1 = Interpolators::GetLower(a1, x1, nodeTolerance, false);
        const auto [lo1, up1] = Interpolators::Details::GetLowerAndUpper(a1, x1, l1, nodeTolerance, false);
        const Eigen::Index l2 = Interpolators::GetLower(a2, x2, nodeTolerance, false);
        const auto [lo2, up2] = Interpolators::Details::GetLowerAndUpper(a2, x2, l2, nodeTolerance, false);
        const Scalar t1 = Fraction(a1, x1, lo1, up1);
        const Scalar t2 = Fraction(a2, x2, lo2, up2);
        // These are the bilinear products t1 t2, t1(1 - t2), (1 - t1) t2 and (1 - t1)(1 - t2)
        // written out, and they sum to 1. With t1 = 0.25 and t2 = 0.5 they are 0.125, 0.125, 0.375
        // and 0.375.
        const Scalar w11 = t1 * t2;
        const Scalar w10 = t1 - w11;
        const Scalar w01 = t2 - w11;
        const Scalar w00 = 1.0 - t1 - t2 + w11;
        const Scalar y = w00 * f(lo1, lo2) + w01 * f(lo1, up2) + w10 * f(up1, lo2) + w11 * f(up1, up2);
        if constexpr (NOut == 1)
        {
            this->value_ = y;
        }
        else
        {
            this->value_(Eigen::Index(i)) = y;
        }
    }
    return this->value_;
}

// These are the combinations built here, matching the header's extern declarations.
template class Discrete<1, 1, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
template class Discrete<1, 2, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
template class Discrete<1, 3, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
template class Discrete<1, 6, 0, double, Eigen::VectorXd, Eigen::VectorXd>;
template class Discrete<2, 1, 0, double, Eigen::VectorXd, Eigen::MatrixXd>;
template class Discrete<2, 2, 0, double, Eigen::VectorXd, Eigen::MatrixXd>;

} // namespace Functions
} // namespace Math
} // namespace Tarn
