/*
 * Checks getStateIndexerUsingRotVec, which builds from a source indexer a view in which each
 * quaternion segment becomes a three-component rotation vector, so the view state is one component
 * shorter per quaternion. The view also carries three index maps, rotToQuat, rotToRot and
 * otherToOther, each keyed by the view index where a segment starts and holding the matching
 * source index. Building the view rebuilds the const source, and a view of a view keeps the layout
 * with maps that send every index to itself.
 */
#include "Layouts.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace LayoutTest;
using Map = StateIndexer::IndexMap;

// The source layout, the expected view segments and view size, and the three expected index maps.
struct ViewCase
{
    char const* name;
    std::int64_t nState;
    std::vector<Registration> registrations;
    std::vector<Segment> segments;
    std::int64_t nView;
    Map rotToQuat;
    Map rotToRot;
    Map otherToOther;
};

class View : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(View, QuaternionsBecomeRotationVectors)
{
    ViewCase const& c(GetParam());
    StateIndexer const source(Prepared(c.nState, c.registrations));
    StateIndexer const view(source.getStateIndexerUsingRotVec());
    // Building the view rebuilt the source, so its flag is cleared.
    EXPECT_FALSE(source.needsReset);
    EXPECT_EQ(Segments(view), c.segments);
    EXPECT_EQ(view.nState, c.nView);
    EXPECT_FALSE(view.needsReset);
    // The view registers no rotators; its layout lives only in the segments, already rebuilt.
    EXPECT_TRUE(view.rotators.empty());
    EXPECT_EQ(view.indexMaps.size(), 3u);
    EXPECT_EQ(view.indexMaps.at("rotToQuat"), c.rotToQuat);
    EXPECT_EQ(view.indexMaps.at("rotToRot"), c.rotToRot);
    EXPECT_EQ(view.indexMaps.at("otherToOther"), c.otherToOther);
    for (auto const& [key, s] : view.indexers)
    {
        EXPECT_EQ(static_cast<bool>(s.add), !s.isLinear);
    }

    // The view of a view keeps the segments; every index maps to itself.
    StateIndexer const again(view.getStateIndexerUsingRotVec());
    EXPECT_EQ(Segments(again), c.segments);
    EXPECT_EQ(again.nState, c.nView);
    // No quaternion is left in a view, so the second rotToQuat is empty.
    EXPECT_TRUE(again.indexMaps.at("rotToQuat").empty());
    for (auto const& name : {"rotToRot", "otherToOther"})
    {
        for (auto const& [to, from] : again.indexMaps.at(name))
        {
            EXPECT_EQ(to, from);
        }
    }
}

// Mixed: the quaternion at source 2 to 5 becomes a rotation vector at view 2 to 4, so the source
// rotation vector at 6 moves to 5 and the last plain component from 9 to 8, giving a view of 10 −
// 1 = 9.
INSTANTIATE_TEST_SUITE_P(
    StateIndexer, View,
    ::testing::Values(
        ViewCase{"NoRotations", 5, {}, {{0, 5, 0, 5, PLAIN}}, 5, {}, {}, {{0, 0}}},
        ViewCase{"QuaternionFirst", 7, {{Q, 0, 0}}, {{0, 3, 0, 3, 5}, {3, 3, 3, 3, PLAIN}}, 6, {{0, 0}}, {},
                 {{3, 4}}},
        ViewCase{"Mixed",
                 10,
                 {{Q, 2, 2}, {RV, 6, 5}},
                 {{0, 2, 0, 2, PLAIN}, {2, 3, 2, 3, 5}, {5, 3, 5, 3, 5}, {8, 1, 8, 1, PLAIN}},
                 9,
                 {{2, 2}},
                 {{5, 6}},
                 {{0, 0}, {8, 9}}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(StateIndexerView, OfAnEmptyState)
{
    StateIndexer source;
    source.prepare_(0);
    ::testing::internal::CaptureStdout();
    StateIndexer const view(source.getStateIndexerUsingRotVec());
    // An empty source prints the size warning, but the view still has its three maps.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "incorrect state size in state indexer !\n");
    EXPECT_EQ(view.nState, 0);
    EXPECT_TRUE(view.indexers.empty());
    EXPECT_EQ(view.indexMaps.size(), 3u);
}

} // namespace
