/*
 * Builds and checks the layout that State's arithmetic walks. addRotator records rotations per
 * representation in `rotators`. rebuild_ turns that registry into `indexers`, a map of segments
 * keyed by state index; it fills the gaps with plain segments and hands out derivative indices in
 * state order. Rotation segments carry std::function members bound to the template functions here,
 * which are instantiated for quaternions and rotation vectors. addRotator does not set needsReset,
 * and prepare_ clears the registry, so prepare_ comes before the registrations that a later
 * rebuild picks up. getStateIndexerUsingRotVec derives a second, already built layout in which
 * each quaternion takes three components.
 */
#include "math/integration/StateIndexer.hpp"

#include "geometry/Quaternion.hpp"
#include "geometry/RotationVector.hpp"

#include <iostream>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Math {
namespace Details {

namespace {

template <typename T>
T FromSegment_(ConstSegment const& a);

template <>
Geometry::Rotation::Quaternion FromSegment_(ConstSegment const& a)
{
    return Geometry::Rotation::Quaternion(a[0], a[1], a[2], a[3]);
}

template <>
Geometry::Rotation::RotationVector FromSegment_(ConstSegment const& a)
{
    return Geometry::Rotation::RotationVector(a[0], a[1], a[2]);
}

template <typename T>
T Own_(T const& rotation);

template <>
Geometry::Rotation::Quaternion Own_(Geometry::Rotation::Quaternion const& rotation)
{
    return rotation.toQuaternion();
}

template <>
Geometry::Rotation::RotationVector Own_(Geometry::Rotation::RotationVector const& rotation)
{
    return rotation.toRotationVector();
}

template <typename T>
void Write_(T const& rotation, Segment out)
{
    // Copied into a local vector first; head limits the write to the size of out.
    Eigen::VectorXd const unknowns(rotation.unknowns());
    out = unknowns.head(out.size());
}

// The first rotation taken as a new object of its own class, composed with the second.
template <typename T, typename Compose>
void Compose_(ConstSegment const& a, ConstSegment const& b, Segment out, Compose compose)
{
    T const first(FromSegment_<T>(a));
    T const second(FromSegment_<T>(b));
    T result(Own_(first));
    compose(result, second);
    Write_(result, out);
}

} // namespace

template <typename T>
void AddRotations(ConstSegment const& a, ConstSegment const& b, Segment out)
{
    Compose_<T>(a, b, out, [](T& result, T const& other) { result.addOtherRotationAtRight(other); });
}

template <typename T>
void SubRotations(ConstSegment const& a, ConstSegment const& b, Segment out)
{
    Compose_<T>(a, b, out, [](T& result, T const& other) { result.subtractOtherRotationAtRight(other); });
}

template <typename T>
void OppositeRotation(ConstSegment const& a, Segment out)
{
    T result(FromSegment_<T>(a));
    result.inverse();
    Write_(result, out);
}

// The templates are defined only in this file, so these six instantiations are the only ones that
// the header's declarations and the segment factories below can link to.
template void AddRotations<Geometry::Rotation::Quaternion>(ConstSegment const&, ConstSegment const&, Segment);
template void SubRotations<Geometry::Rotation::Quaternion>(ConstSegment const&, ConstSegment const&, Segment);
template void OppositeRotation<Geometry::Rotation::Quaternion>(ConstSegment const&, Segment);
template void AddRotations<Geometry::Rotation::RotationVector>(ConstSegment const&, ConstSegment const&, Segment);
template void SubRotations<Geometry::Rotation::RotationVector>(ConstSegment const&, ConstSegment const&, Segment);
template void OppositeRotation<Geometry::Rotation::RotationVector>(ConstSegment const&, Segment);

} // namespace Details

namespace {

using Geometry::RotatorTypeEnum;

template <typename T>
Details::Indexer RotationSegment_(std::int64_t stateIndex, std::int64_t stateSize, std::int64_t derivativeIndex,
                                  std::int64_t derivativeSize)
{
    // The representation's type comes from the RotatorType trait; the three functions are bound to
    // the instantiations above.
    return Details::Indexer{stateIndex,
                            stateSize,
                            derivativeIndex,
                            derivativeSize,
                            false,
                            Geometry::Rotation::Details::RotatorType<T>::value,
                            &Details::AddRotations<T>,
                            &Details::SubRotations<T>,
                            &Details::OppositeRotation<T>};
}

Details::Indexer PlainSegment_(std::int64_t stateIndex, std::int64_t size, std::int64_t derivativeIndex)
{
    // Plain segments have equal state and derivative sizes and no functions; isLinear sends
    // State's combining operators to the component-wise branch for them.
    return Details::Indexer{stateIndex, size, derivativeIndex, size, true, Details::PLAIN_SEGMENT_TYPE, {}, {}, {}};
}

Details::Indexer RegisteredSegment_(RotatorTypeEnum type, std::int64_t stateIndex, std::int64_t derivativeIndex)
{
    switch (type)
    {
    case RotatorTypeEnum::QUATERNION:
        // A quaternion takes four state components but only three derivative components, which is
        // why state and derivative indices drift apart after one.
        return RotationSegment_<Geometry::Rotation::Quaternion>(stateIndex, 4, derivativeIndex, 3);
    case RotatorTypeEnum::ROTATION_VECTOR:
        return RotationSegment_<Geometry::Rotation::RotationVector>(stateIndex, 3, derivativeIndex, 3);
    default:
        // States cannot hold other representations: the segment covers nothing.
        return Details::Indexer{stateIndex, 0, derivativeIndex, 0, false, type, {}, {}, {}};
    }
}

std::string Describe_(Details::Indexer const& segment)
{
    return "rotation of type " + std::to_string(static_cast<int>(segment.type)) + " at state index " +
           std::to_string(segment.stateIndex) + " (derivative index " + std::to_string(segment.derivativeIndex) + ")";
}

[[noreturn]] void Refuse_(Details::Indexer const& segment, std::string const& reason)
{
    throw std::invalid_argument("State indexer: the " + Describe_(segment) + " " + reason);
}

} // namespace

StateIndexer::StateIndexer() :
    nState(0),
    rotators(),
    needsReset(true),
    indexers(),
    indexMaps()
{
}

StateIndexer::StateIndexer(StateIndexer const& other) = default;

StateIndexer& StateIndexer::operator=(StateIndexer const& other) = default;

StateIndexer::~StateIndexer() = default;

void StateIndexer::addRotator(RotatorTypeEnum type, std::int64_t stateIndex, std::int64_t derivativeIndex)
{
    // Keyed by representation, then state index. The same state index under two representations is
    // stored here, and rebuild_ refuses it as an overlap.
    rotators[type][stateIndex] = derivativeIndex;
}

void StateIndexer::prepare_(std::int64_t size)
{
    rotators.clear();
    indexers.clear();
    nState = size;
    needsReset = true;
}

void StateIndexer::resetIndices_() const
{
    rebuild_(-1);
}

void StateIndexer::resetIndices_(std::int64_t nDerivative) const
{
    rebuild_(nDerivative);
}

// The segments are built and checked in full before `indexers` is touched: a refused
// registration leaves the indexer as it was. The replacement rules of the layout (a later
// segment at a key already taken wins) would otherwise turn an overlap into silently lost
// components, and a wrong derivative index into reads past the derivative vector.
void StateIndexer::rebuild_(std::int64_t nDerivative) const
{
    std::map<std::int64_t, Details::Indexer> registered;
    for (auto const& [type, indices] : rotators)
    {
        for (auto const& [stateIndex, derivativeIndex] : indices)
        {
            Details::Indexer segment(RegisteredSegment_(type, stateIndex, derivativeIndex));
            // The range check comes before the size checks below, so with a negative or zero
            // nState any registration is refused as lying outside the state.
            if (stateIndex < 0 || stateIndex >= nState || stateIndex + segment.stateSize > nState)
            {
                Refuse_(segment, "does not lie inside the " + std::to_string(nState) + " state components");
            }
            auto const found(registered.find(stateIndex));
            if (found != registered.end())
            {
                Refuse_(segment, "overlaps the " + Describe_(found->second));
            }
            registered.emplace(stateIndex, std::move(segment));
        }
    }
    if (nState < 0)
    {
        throw std::invalid_argument("State indexer: negative state size " + std::to_string(nState));
    }
    if (nState == 0)
    {
        // needsReset and indexers stay as they were, so the message repeats on every later use
        // that finds the flag set.
        std::cout << "incorrect state size in state indexer !" << std::endl;
        return;
    }

    std::map<std::int64_t, Details::Indexer> built;
    std::int64_t s(0);
    std::int64_t d(0);
    // With no rotations, the whole state is one plain segment whose derivative range matches it.
    if (registered.empty())
    {
        built.emplace(0, PlainSegment_(0, nState, 0));
        d = nState;
    }
    else
    {
        for (auto const& [k, segment] : registered)
        {
            // A previous segment runs past k. For example, a quaternion at 2 ends at 6, so a
            // rotation vector at 4 is refused here.
            if (k < s)
            {
                Refuse_(segment, "overlaps the segment ending at state index " + std::to_string(s - 1));
            }
            if (k > s)
            {
                built[s] = PlainSegment_(s, k - s, d);
                d += k - s;
                s = k;
            }
            // Derivative indices must follow state order exactly. Worked case: nState 10 with a
            // quaternion at 2 builds plain [0, 2) at derivative 0, then the quaternion at
            // derivative 2 (registered with 2, or refused here), then plain [6, 10) at derivative
            // 5, so d ends at 9.
            if (segment.derivativeIndex != d)
            {
                Refuse_(segment, "should have derivative index " + std::to_string(d));
            }
            d += segment.derivativeSize;
            built[k] = segment;
            s += segment.stateSize;
        }
        if (s < nState)
        {
            built[s] = PlainSegment_(s, nState - s, d);
            d += nState - s;
        }
    }
    // nDerivative −1, from the overload without an argument, skips this check.
    if (nDerivative >= 0 && d > nDerivative)
    {
        throw std::invalid_argument("State indexer: the layout needs " + std::to_string(d) +
                                    " derivative components, the derivative vector has " +
                                    std::to_string(nDerivative));
    }
    indexers.swap(built);
    needsReset = false;
}

StateIndexer StateIndexer::getStateIndexerUsingRotVec() const
{
    IndexMap rotToQuat;
    IndexMap rotToRot;
    IndexMap otherToOther;
    if (needsReset)
    {
        resetIndices_();
    }
    StateIndexer view;
    std::int64_t shift(0);
    for (auto const& [k, source] : indexers)
    {
        // shift counts the quaternions already passed, each one component shorter in this layout.
        // Worked case: plain 0, quaternion 2 and plain 6 of a 10-component state become plain 0,
        // rotation vector 2 and plain 5, with nState 9, rotToQuat {2→2} and otherToOther {0→0,
        // 5→6}.
        std::int64_t const n(k - shift);
        Details::Indexer segment(source);
        segment.stateIndex = n;
        if (source.type == RotatorTypeEnum::QUATERNION)
        {
            // The derivative index and size are kept: a quaternion already has three derivative
            // components, so the derivative side does not shift.
            Details::Indexer const rotationVector(RotationSegment_<Geometry::Rotation::RotationVector>(
                n, 3, source.derivativeIndex, source.derivativeSize));
            segment = rotationVector;
            rotToQuat[n] = k;
            ++shift;
        }
        else if (source.type == RotatorTypeEnum::ROTATION_VECTOR)
        {
            rotToRot[n] = k;
        }
        else
        {
            otherToOther[n] = k;
        }
        view.indexers[n] = segment;
    }
    view.nState = nState - shift;
    // view's rotators stay empty. Marking it up to date keeps these segments, since a rebuild from
    // the empty registry would replace them with one plain segment.
    view.needsReset = false;
    view.indexMaps["rotToQuat"] = rotToQuat;
    view.indexMaps["rotToRot"] = rotToRot;
    view.indexMaps["otherToOther"] = otherToOther;
    return view;
}

} // namespace Math
} // namespace Tarn
