#pragma once

#include "geometry/RotatorTypeEnum.hpp"

#include <Eigen/Core>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Tarn {
namespace Math {
namespace Details {

using ConstSegment = Eigen::Ref<const Eigen::VectorXd>;
using Segment = Eigen::Ref<Eigen::VectorXd>;
using CombineRotations = std::function<void(ConstSegment const&, ConstSegment const&, Segment)>;
using InvertRotation = std::function<void(ConstSegment const&, Segment)>;

// The type of a plain segment: a value that names no representation.
constexpr Geometry::RotatorTypeEnum PLAIN_SEGMENT_TYPE = static_cast<Geometry::RotatorTypeEnum>(31);

// One segment of a state: plain components, or one rotation with the functions that compose,
// subtract and invert rotations of its representation (empty for representations that states
// cannot hold).
struct Indexer
{
    std::int64_t stateIndex;
    std::int64_t stateSize;
    std::int64_t derivativeIndex;
    std::int64_t derivativeSize;
    bool isLinear;
    Geometry::RotatorTypeEnum type;
    CombineRotations add;
    CombineRotations sub;
    InvertRotation opposite;
};

// a · b, a · b⁻¹ and a⁻¹ on segments of unknowns of T (Quaternion or RotationVector). The
// inputs are read completely before out is written, so out may alias them.
template <typename T>
void AddRotations(ConstSegment const& a, ConstSegment const& b, Segment out);
template <typename T>
void SubRotations(ConstSegment const& a, ConstSegment const& b, Segment out);
template <typename T>
void OppositeRotation(ConstSegment const& a, Segment out);

} // namespace Details

// Layout of a state vector that mixes plain components and rotations. Systems built in other
// extension modules fill `rotators` directly, so the fields, their order and their types are
// shared with them and must not change.
class StateIndexer
{
public:
    using IndexMap = std::map<std::int64_t, std::int64_t>;

    StateIndexer();
    StateIndexer(StateIndexer const& other);
    StateIndexer& operator=(StateIndexer const& other);
    ~StateIndexer();

    // Registers a rotation of the given representation whose first component is at stateIndex
    // in the state and at derivativeIndex in the derivative-side vector. A second registration
    // at the same state index and representation replaces the derivative index.
    void addRotator(Geometry::RotatorTypeEnum type, std::int64_t stateIndex, std::int64_t derivativeIndex);

    // Empties the registry and the segments for a state of nState components and marks the
    // segments for a rebuild: what a stepper does before the system registers its rotations.
    void prepare_(std::int64_t nState);

    // Rebuilds `indexers` from `nState` and `rotators`. An empty state is reported on standard
    // output and changes nothing. A registration that does not fit the state is refused with
    // std::invalid_argument before anything changes.
    void resetIndices_() const;
    // The same, also refusing derivative-side ranges that go past a vector of nDerivative
    // components.
    void resetIndices_(std::int64_t nDerivative) const;

    // The layout in which every quaternion is a rotation vector of three components, with the
    // maps "rotToQuat", "rotToRot" and "otherToOther" from its state indices to this one's.
    StateIndexer getStateIndexerUsingRotVec() const;

    std::int64_t nState;
    std::map<Geometry::RotatorTypeEnum, IndexMap> rotators;
    mutable bool needsReset;
    mutable std::map<std::int64_t, Details::Indexer> indexers;
    std::map<std::string, IndexMap> indexMaps;

private:
    void rebuild_(std::int64_t nDerivative) const;
};

// Systems of other modules are compiled against this layout.
static_assert(sizeof(StateIndexer) == sizeof(std::int64_t) + 2 * sizeof(std::map<int, int>) + sizeof(std::int64_t) +
                                          sizeof(std::map<std::string, StateIndexer::IndexMap>),
              "StateIndexer's layout is shared with other modules");

} // namespace Math
} // namespace Tarn
