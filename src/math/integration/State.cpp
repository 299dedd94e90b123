/*
 * Implements arithmetic on state vectors that mix plain components and rotations. The State
 * operators copy their left operand and, apart from a factor near 1, ask Segments_ for that
 * operand's segments, which rebuilds them when needed and checks the operand sizes. They then walk
 * the segments in ascending state index. Plain segments take component-wise arithmetic. Rotation
 * segments go to the indexer's std::function members, or, when a derivative is applied, to the
 * quaternion code here, where RotationIncrement turns three derivative components into an
 * increment applied on the left.
 */
#include "math/integration/State.hpp"

#include "geometry/AxisAndAngle.hpp"
#include "geometry/Quaternion.hpp"
#include "math/Tools.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {

using Geometry::RotatorTypeEnum;
using Geometry::Rotation::Quaternion;

// Eigen's sized constructor leaves the components uninitialised.
StateDerivative::StateDerivative(Eigen::Index size) :
    Eigen::VectorXd(size)
{
}

StateDerivative StateDerivative::operator+(StateDerivative const& other) const
{
    // other must have at least size() components; any beyond are ignored, so the result keeps the
    // left operand's size.
    StateDerivative result(*this);
    result += other.head(size());
    return result;
}

StateDerivative StateDerivative::operator-(StateDerivative const& other) const
{
    StateDerivative result(*this);
    result -= other.head(size());
    return result;
}

StateDerivative operator*(StateDerivative const& d, double const& a)
{
    StateDerivative result(d);
    result *= a;
    return result;
}

State::State(Eigen::Index nState) :
    Eigen::VectorXd(Eigen::VectorXd::Zero(nState)),
    indexer()
{
    // The default indexer is marked for a rebuild, so the first operation builds one plain segment
    // of nState components.
    indexer.nState = nState;
}

State::State(Eigen::VectorXd const& values, StateIndexer const& indexer) :
    Eigen::VectorXd(values),
    indexer(indexer)
{
}

namespace Details {

Eigen::Vector4d RotationIncrement(double const& v0, double const& v1, double const& v2)
{
    double const squaredNorm(v0 * v0 + v1 * v1 + v2 * v2);
    // Worked case: v = (π, 0, 0) gives θ = π and s = 1/π, so D(v) = (0, 1, 0, 0). Below the
    // threshold, the first-order form avoids dividing by a θ near zero.
    if (squaredNorm > 1e-20)
    {
        double const theta(std::sqrt(squaredNorm));
        double const s(std::sin(0.5 * theta) / theta);
        return Eigen::Vector4d(std::cos(0.5 * theta), v0 * s, v1 * s, v2 * s);
    }
    return Eigen::Vector4d(1.0, 0.5 * v0, 0.5 * v1, 0.5 * v2);
}

void QuaternionPlusRotVec(Eigen::Ref<const Eigen::VectorXd> const& q, Eigen::Ref<const Eigen::VectorXd> const& v,
                          Eigen::Ref<Eigen::VectorXd> out)
{
    Quaternion const rotation(q[0], q[1], q[2], q[3]);
    Eigen::Vector4d const d(RotationIncrement(v[0], v[1], v[2]));
    Quaternion increment(Quaternion(d[0], d[1], d[2], d[3]).toQuaternion());
    increment.addOtherRotationAtRight(rotation);
    Eigen::VectorXd const unknowns(increment.unknowns());
    // Copied into a vector first; head keeps the write to the size of out.
    out = unknowns.head(out.size());
}

} // namespace Details

namespace {

using Segments = std::map<std::int64_t, Details::Indexer>;

// The left operand's segments, rebuilt first when out of date (this writes only its indexer),
// after checking that every operand holds the components they address: the layout is the left
// operand's alone, and mismatched operands would otherwise be read and written past their end.
Segments const& Segments_(State const& s, Eigen::Index otherStateSize, Eigen::Index derivativeSize)
{
    // An indexer whose nState is 0 prints its message and keeps needsReset set. With no segments,
    // the callers' loops run zero times and the result is a plain copy of the left operand. A
    // default State, or one built from an Eigen expression, has such an indexer.
    if (s.indexer.needsReset)
    {
        s.indexer.resetIndices_();
    }
    Segments const& segments(s.indexer.indexers);
    std::int64_t stateEnd(0);
    std::int64_t derivativeEnd(0);
    // Keys are state indices, so k + stateSize is where a segment ends. A −1 size from a caller
    // skips that operand's check. Worked case: a layout ending at 10 with a right operand of 9
    // components throws.
    for (auto const& [k, seg] : segments)
    {
        stateEnd = std::max(stateEnd, k + seg.stateSize);
        derivativeEnd = std::max(derivativeEnd, seg.derivativeIndex + seg.derivativeSize);
    }
    if (stateEnd > s.size() || (otherStateSize >= 0 && stateEnd > otherStateSize))
    {
        throw std::invalid_argument("State arithmetic: the layout covers " + std::to_string(stateEnd) +
                                    " state components, the operands have " + std::to_string(s.size()) + " and " +
                                    std::to_string(otherStateSize < 0 ? s.size() : otherStateSize));
    }
    if (derivativeSize >= 0 && derivativeEnd > derivativeSize)
    {
        throw std::invalid_argument("State arithmetic: the layout covers " + std::to_string(derivativeEnd) +
                                    " derivative components, the derivative has " + std::to_string(derivativeSize));
    }
    return segments;
}

// seg.stateIndex equals the map key of every segment the indexer builds, so this is the same range
// that the plain branches take through k.
Details::ConstSegment Of_(Eigen::VectorXd const& v, Details::Indexer const& seg)
{
    return v.segment(seg.stateIndex, seg.stateSize);
}

Details::Segment Of_(Eigen::VectorXd& v, Details::Indexer const& seg)
{
    return v.segment(seg.stateIndex, seg.stateSize);
}

template <typename Plain, typename Rotation>
State CombineStates_(State const& s, State const& t, Plain plain, Rotation rotation)
{
    State result(s);
    for (auto const& [k, seg] : Segments_(s, t.size(), -1))
    {
        // Rotation segments call the indexer's function through the member pointer: add for + and
        // sub for −.
        if (seg.isLinear)
        {
            result.segment(k, seg.stateSize) = plain(s.segment(k, seg.stateSize), t.segment(k, seg.stateSize));
        }
        else
        {
            (seg.*rotation)(Of_(s, seg), Of_(t, seg), Of_(result, seg));
        }
    }
    return result;
}

} // namespace

State State::operator+(State const& other) const
{
    return CombineStates_(*this, other, [](auto const& a, auto const& b) { return (a + b).eval(); },
                          &Details::Indexer::add);
}

State State::operator-(State const& other) const
{
    return CombineStates_(*this, other, [](auto const& a, auto const& b) { return (a - b).eval(); },
                          &Details::Indexer::sub);
}

State State::operator-() const
{
    State result(*this);
    for (auto const& [k, seg] : Segments_(*this, -1, -1))
    {
        if (seg.isLinear)
        {
            result.segment(k, seg.stateSize) = -segment(k, seg.stateSize);
        }
        else
        {
            seg.opposite(Of_(*this, seg), Of_(result, seg));
        }
    }
    return result;
}

State operator+(State const& s, StateDerivative const& d)
{
    State result(s);
    for (auto const& [k, seg] : Segments_(s, -1, d.size()))
    {
        std::int64_t const j(seg.derivativeIndex);
        // Only quaternions compose with the increment. Rotation-vector segments take the else
        // branch and add their three derivative components as plain ones do.
        if (seg.type == RotatorTypeEnum::QUATERNION)
        {
            Quaternion const q(s[k], s[k + 1], s[k + 2], s[k + 3]);
            Eigen::Vector4d const increment(Details::RotationIncrement(d[j], d[j + 1], d[j + 2]));
            Quaternion rotated(Quaternion(increment[0], increment[1], increment[2], increment[3]));
            rotated.addOtherRotationAtRight(q);
            result.segment(k, 4) = rotated.unknowns();
        }
        else
        {
            result.segment(k, seg.stateSize) = s.segment(k, seg.stateSize) + d.segment(j, seg.stateSize);
        }
    }
    return result;
}

State operator-(State const& s, StateDerivative const& d)
{
    State result(s);
    for (auto const& [k, seg] : Segments_(s, -1, d.size()))
    {
        std::int64_t const j(seg.derivativeIndex);
        if (seg.type == RotatorTypeEnum::QUATERNION)
        {
            // Negated before the call, so the same increment function yields D(−v).
            Eigen::VectorXd const negated(-d.segment(j, seg.derivativeSize));
            Details::QuaternionPlusRotVec(Of_(s, seg), negated, Of_(result, seg));
        }
        else
        {
            result.segment(k, seg.stateSize) = s.segment(k, seg.stateSize) - d.segment(j, seg.stateSize);
        }
    }
    return result;
}

State operator*(State const& s, double const& a)
{
    // Returns before Segments_, so no rebuild and no size check happen for such a factor.
    if (IsClose(a, 1.0, 1e-8))
    {
        return s;
    }
    State result(s);
    for (auto const& [k, seg] : Segments_(s, -1, -1))
    {
        if (seg.type != RotatorTypeEnum::QUATERNION)
        {
            // Rotation vectors scale component-wise here, as plain segments do.
            result.segment(k, seg.stateSize) = s.segment(k, seg.stateSize) * a;
            continue;
        }
        Quaternion const q(s[k], s[k + 1], s[k + 2], s[k + 3]);
        Quaternion scaled;
        // Worked case: a = 2 on a 30° turn about z gives a 60° turn about z through the axis-angle
        // form. Factors in [0, 1] instead interpolate with slerp from a default-constructed
        // quaternion towards q.
        if (a > 1.0 || a < 0.0)
        {
            Geometry::Rotation::AxisAndAngle axisAndAngle(q.toAxisAndAngle());
            axisAndAngle.angle() *= a;
            scaled = axisAndAngle.toQuaternion();
        }
        else
        {
            // Also for a NaN factor, which no comparison above accepts.
            scaled = Quaternion().slerp(a, q);
        }
        result.segment(k, 4) = scaled.unknowns();
    }
    return result;
}

} // namespace Math
} // namespace Tarn
