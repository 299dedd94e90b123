/*
 * Implements the state arithmetic of the explicit steppers over a State's values and its segment
 * layout. PrepareSum checks that every segment fits the state and the derivative and reports
 * whether the sum is plain; ApplyIncrement then writes y + d into the buffer that PrepareSum
 * prepared. Assign and SameLayout avoid copying a layout that is already held, and
 * LargestDeviation walks the layout next to the components.
 */
#include "math/integration/steppers/details/StageArithmetic.hpp"

#include "geometry/RotatorTypeEnum.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {
namespace Details {

namespace {

bool SameSegment_(Math::Details::Indexer const& a, Math::Details::Indexer const& b)
{
    return a.stateIndex == b.stateIndex && a.stateSize == b.stateSize && a.derivativeIndex == b.derivativeIndex &&
           a.derivativeSize == b.derivativeSize && a.isLinear == b.isLinear && a.type == b.type;
}

} // namespace

bool SameLayout(StateIndexer const& a, StateIndexer const& b)
{
    if (&a == &b)
    {
        return true;
    }
    if (a.nState != b.nState || a.needsReset != b.needsReset || a.indexers.size() != b.indexers.size() ||
        a.rotators != b.rotators || a.indexMaps != b.indexMaps)
    {
        return false;
    }
    // The sizes were found equal above, so this iterator stays in range while it walks beside a's
    // segments in key order.
    auto other(b.indexers.begin());
    for (auto const& [k, segment] : a.indexers)
    {
        if (k != other->first || !SameSegment_(segment, other->second))
        {
            return false;
        }
        ++other;
    }
    return true;
}

void Assign(State& to, State const& from)
{
    if (&to == &from)
    {
        return;
    }
    // The values are always copied, but the layout is copied only when it differs, so repeated
    // assignments between buffers of one layout allocate nothing.
    static_cast<Eigen::VectorXd&>(to) = static_cast<Eigen::VectorXd const&>(from);
    if (!SameLayout(to.indexer, from.indexer))
    {
        to.indexer = from.indexer;
    }
}

void Pull(IntegrableABC& system, double t, State& y, StateDerivative& dy)
{
    system.provideState(t, y);
    system.computeStateDerivative(t, y, dy);
}

void Commit(IntegrableABC& system, double& time, double dt, State const& yNew, StateDerivative const& dyNew, State& y,
            StateDerivative& dy)
{
    Assign(y, yNew);
    dy = dyNew;
    time += dt;
    // The state is updated before the derivative, and both see the time after the step.
    system.updateState(time, y);
    system.updateStateDerivative(time, dy);
}

bool PrepareSum(State const& y, Eigen::Index nDeriv, State& out)
{
    Assign(out, y);
    if (y.indexer.needsReset)
    {
        // This rebuilds the segment map of a const y in place, so the bounds check below reads the
        // current segments.
        y.indexer.resetIndices_();
    }
    bool plain(nDeriv == y.size());
    for (auto const& [k, segment] : y.indexer.indexers)
    {
        // For example, k = 6 with stateSize = 4 in a state of 8 components reaches index 10 and
        // throws.
        if (k + segment.stateSize > y.size() || segment.derivativeIndex + segment.derivativeSize > nDeriv)
        {
            throw std::invalid_argument("State arithmetic: the segment at state index " + std::to_string(k) +
                                        " lies outside the state or its derivative");
        }
        plain = plain && segment.type != Geometry::RotatorTypeEnum::QUATERNION;
    }
    return plain;
}

void ApplyIncrement(State const& y, Eigen::VectorXd const& d, State& out)
{
    // Copying y first keeps the components that lie outside every segment.
    Plain(out) = Plain(y);
    for (auto const& [k, segment] : y.indexer.indexers)
    {
        std::int64_t const j(segment.derivativeIndex);
        if (segment.type == Geometry::RotatorTypeEnum::QUATERNION)
        {
            // Four quaternion components take three increment components, which is why a
            // quaternion makes the sum not plain.
            Math::Details::QuaternionPlusRotVec(y.segment(k, 4), d.segment(j, 3), out.segment(k, 4));
        }
        else
        {
            out.segment(k, segment.stateSize) += d.segment(j, segment.stateSize);
        }
    }
}

void AddIncrement(State const& y, Eigen::VectorXd const& d, State& out)
{
    // The plain answer is not needed here, because ApplyIncrement handles both layouts.
    PrepareSum(y, d.size(), out);
    ApplyIncrement(y, d, out);
}

// Read in place, once per try: the segments come in order of their first index, so the scalar
// parts are met walking the components.
double LargestDeviation(State const& difference)
{
    if (difference.indexer.needsReset)
    {
        difference.indexer.resetIndices_();
    }
    auto segment(difference.indexer.indexers.cbegin());
    auto const end(difference.indexer.indexers.cend());
    double largest(0.0);
    for (Eigen::Index i = 0; i < difference.size(); ++i)
    {
        // The segment keys only grow, so one forward pass finds each segment that starts at i.
        while (segment != end && segment->first < i)
        {
            ++segment;
        }
        bool const scalarPart(segment != end && segment->first == i
                              && segment->second.type == Geometry::RotatorTypeEnum::QUATERNION);
        double const deviation(std::abs(difference[i] - (scalarPart ? 1.0 : 0.0)));
        if (std::isnan(deviation))
        {
            // This returns at once because std::max(largest, NaN) keeps largest and would lose the
            // NaN.
            return deviation;
        }
        largest = std::max(largest, deviation);
    }
    return largest;
}

} // namespace Details
} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
