#pragma once

#include "math/integration/StateIndexer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace LayoutTest {

using Tarn::Geometry::RotatorTypeEnum;
using Tarn::Math::StateIndexer;

constexpr auto Q = RotatorTypeEnum::QUATERNION;
constexpr auto RV = RotatorTypeEnum::ROTATION_VECTOR;
constexpr int PLAIN = 31;

// {state index, state size, derivative index, derivative size, type}
using Segment = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, int>;
using Registration = std::tuple<RotatorTypeEnum, std::int64_t, std::int64_t>;

// An indexer as a stepper hands it to its system, after the system registered its rotations.
inline StateIndexer Prepared(std::int64_t nState, std::vector<Registration> const& registrations)
{
    StateIndexer indexer;
    indexer.prepare_(nState);
    for (auto const& [type, stateIndex, derivativeIndex] : registrations)
    {
        indexer.addRotator(type, stateIndex, derivativeIndex);
    }
    return indexer;
}

inline std::vector<Segment> Segments(StateIndexer const& indexer)
{
    std::vector<Segment> result;
    for (auto const& [key, s] : indexer.indexers)
    {
        EXPECT_EQ(key, s.stateIndex);
        result.emplace_back(s.stateIndex, s.stateSize, s.derivativeIndex, s.derivativeSize, static_cast<int>(s.type));
    }
    return result;
}

} // namespace LayoutTest
