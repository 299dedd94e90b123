/*
 * Exercises the segment map of StateIndexer: after prepare_ and addRotator, resetIndices_ splits
 * the state into segments keyed by state index, each with a state range, a derivative range, a
 * type and, for rotations, add, sub and opposite functions. Segments from Layouts.hpp flattens
 * that map into tuples so whole layouts compare at once. The tests cover layouts that tile the
 * state, the empty state, repeated registrations, copies, a rotation type without functions,
 * rejected layouts and the quaternion functions themselves. resetIndices_ can run on a const
 * indexer and still clears needsReset when the layout is accepted.
 */
#include "Layouts.hpp"

#include "geometry/Quaternion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace LayoutTest;

// One layout: the state size, the rotations registered as (type, state index, derivative index),
// and the segments expected after the rebuild.
struct LayoutCase
{
    char const* name;
    std::int64_t nState;
    std::vector<Registration> registrations;
    std::vector<Segment> segments;
};

class Layout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(Layout, SegmentsTileTheState)
{
    StateIndexer const indexer(Prepared(GetParam().nState, GetParam().registrations));
    indexer.resetIndices_();
    EXPECT_FALSE(indexer.needsReset);
    EXPECT_EQ(Segments(indexer), GetParam().segments);
    for (auto const& [key, s] : indexer.indexers)
    {
        // Plain segments are linear and have no combining functions; every rotation segment has
        // all three.
        bool const plain(static_cast<int>(s.type) == PLAIN);
        EXPECT_EQ(s.isLinear, plain);
        EXPECT_EQ(static_cast<bool>(s.add), !plain);
        EXPECT_EQ(static_cast<bool>(s.sub), !plain);
        EXPECT_EQ(static_cast<bool>(s.opposite), !plain);
    }
}

// A quaternion takes 4 state but 3 derivative components, so each segment after it sits one lower
// in the derivative: in Mixed the rotation vector at state 6 starts at derivative 5 and the last
// plain component at state 9 at derivative 8.
INSTANTIATE_TEST_SUITE_P(
    StateIndexer, Layout,
    ::testing::Values(
        LayoutCase{"NoRotations", 5, {}, {{0, 5, 0, 5, PLAIN}}},
        LayoutCase{"QuaternionFirst", 7, {{Q, 0, 0}}, {{0, 4, 0, 3, 0}, {4, 3, 3, 3, PLAIN}}},
        LayoutCase{"QuaternionAndOneComponent", 5, {{Q, 0, 0}}, {{0, 4, 0, 3, 0}, {4, 1, 3, 1, PLAIN}}},
        LayoutCase{"PlainFirst", 5, {{RV, 2, 2}}, {{0, 2, 0, 2, PLAIN}, {2, 3, 2, 3, 5}}},
        LayoutCase{"TwoQuaternions", 10, {{Q, 0, 0}, {Q, 4, 3}},
                   {{0, 4, 0, 3, 0}, {4, 4, 3, 3, 0}, {8, 2, 6, 2, PLAIN}}},
        LayoutCase{"Mixed", 10, {{Q, 2, 2}, {RV, 6, 5}},
                   {{0, 2, 0, 2, PLAIN}, {2, 4, 2, 3, 0}, {6, 3, 5, 3, 5}, {9, 1, 8, 1, PLAIN}}},
        LayoutCase{"OnlyAQuaternion", 4, {{Q, 0, 0}}, {{0, 4, 0, 3, 0}}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(StateIndexer, EmptyStateIsReportedAtEveryRebuild)
{
    StateIndexer indexer;
    EXPECT_TRUE(indexer.needsReset);
    EXPECT_EQ(indexer.nState, 0);
    // Both rebuilds print the size warning and keep needsReset set, so an empty indexer never
    // counts as rebuilt.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        ::testing::internal::CaptureStdout();
        indexer.resetIndices_();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "incorrect state size in state indexer !\n");
        EXPECT_TRUE(indexer.needsReset);
        EXPECT_TRUE(indexer.indexers.empty());
    }
}

TEST(StateIndexer, ARegistrationReplacesTheDerivativeIndex)
{
    // Two registrations at state index 0: the second replaces the derivative index 5 with 0
    // instead of adding a second rotation.
    StateIndexer indexer(Prepared(7, {{Q, 0, 5}, {Q, 0, 0}}));
    EXPECT_EQ(indexer.rotators.at(Q).at(0), 0);
    EXPECT_TRUE(indexer.needsReset);
    indexer.resetIndices_();
    EXPECT_EQ(Segments(indexer), (std::vector<Segment>{{0, 4, 0, 3, 0}, {4, 3, 3, 3, PLAIN}}));
}

TEST(StateIndexer, PreparingKeepsTheNamedMaps)
{
    StateIndexer indexer(Prepared(7, {{Q, 0, 0}}));
    indexer.resetIndices_();
    indexer.indexMaps["kept"] = {{1, 2}};
    // prepare_ clears the rotators and the segments and sets the new size, but leaves indexMaps as
    // they were.
    indexer.prepare_(3);
    EXPECT_TRUE(indexer.rotators.empty());
    EXPECT_TRUE(indexer.indexers.empty());
    EXPECT_TRUE(indexer.needsReset);
    EXPECT_EQ(indexer.nState, 3);
    EXPECT_EQ(indexer.indexMaps.at("kept").at(1), 2);
}

TEST(StateIndexer, CopiesCarryTheirSegments)
{
    StateIndexer indexer(Prepared(10, {{Q, 2, 2}, {RV, 6, 5}}));
    indexer.resetIndices_();
    StateIndexer const copy(indexer);
    StateIndexer assigned;
    assigned = indexer;
    EXPECT_FALSE(copy.needsReset);
    EXPECT_EQ(Segments(copy), Segments(indexer));
    EXPECT_EQ(Segments(assigned), Segments(indexer));
    // The copied functions still compose quaternions.
    Eigen::VectorXd out(4);
    // The segment at state index 2 is the quaternion; adding identity and q through the copied
    // function gives q.
    copy.indexers.at(2).add(Eigen::Vector4d(1, 0, 0, 0), Eigen::Vector4d(0.5, 0.5, 0.5, 0.5), out);
    EXPECT_EQ(out, Eigen::Vector4d(0.5, 0.5, 0.5, 0.5));
}

TEST(StateIndexer, RepresentationWithoutFunctionsIsReplacedByAPlainSegment)
{
    // A basis-vector rotation covers no component: the plain segment that follows starts at its
    // state index and takes its place.
    StateIndexer const indexer(Prepared(5, {{RotatorTypeEnum::BASIS_VECTORS, 2, 2}}));
    indexer.resetIndices_();
    EXPECT_EQ(Segments(indexer), (std::vector<Segment>{{0, 2, 0, 2, PLAIN}, {2, 3, 2, 3, PLAIN}}));
}

// Registrations that do not fit the state are refused before the segment map changes.
struct BadCase
{
    // nState and registrations give the layout; nDerivative is passed to resetIndices_, and
    // message is the exact text the refusal must carry.
    char const* name;
    std::int64_t nState;
    std::vector<Registration> registrations;
    std::int64_t nDerivative;
    char const* message;
};

class BadLayout : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadLayout, IsRefusedAndLeavesTheSegmentsAlone)
{
    StateIndexer indexer(Prepared(GetParam().nState, {}));
    indexer.resetIndices_();
    auto const before(Segments(indexer));
    for (auto const& [type, k, j] : GetParam().registrations)
    {
        indexer.addRotator(type, k, j);
    }
    // Setting needsReset makes sure the following call rebuilds the segments.
    indexer.needsReset = true;
    try
    {
        indexer.resetIndices_(GetParam().nDerivative);
        FAIL() << "accepted";
    }
    catch (std::invalid_argument const& e)
    {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // A refused layout stays marked for rebuild and the segments from the earlier rebuild remain.
    EXPECT_TRUE(indexer.needsReset);
    EXPECT_EQ(Segments(indexer), before);
}

// Overlap: a quaternion at 0 covers state 0 to 3, so a rotation vector starting at 2 collides with
// it. WrongDerivativeIndex: after one quaternion the derivative index runs one behind, so state 4
// needs derivative 3. DerivativeTooShort: 8 state components with one quaternion need 7 derivative
// components, and 6 are given.
INSTANTIATE_TEST_SUITE_P(
    StateIndexer, BadLayout,
    ::testing::Values(
        BadCase{"PastTheEnd", 6, {{Q, 3, 3}}, -1,
                "State indexer: the rotation of type 0 at state index 3 (derivative index 3) does not lie inside "
                "the 6 state components"},
        BadCase{"NegativeIndex", 6, {{RV, -1, 0}}, -1,
                "State indexer: the rotation of type 5 at state index -1 (derivative index 0) does not lie inside "
                "the 6 state components"},
        BadCase{"Overlap", 8, {{Q, 0, 0}, {RV, 2, 3}}, -1,
                "State indexer: the rotation of type 5 at state index 2 (derivative index 3) overlaps the segment "
                "ending at state index 3"},
        BadCase{"SameStateIndex", 8, {{Q, 0, 0}, {RV, 0, 0}}, -1,
                "State indexer: the rotation of type 5 at state index 0 (derivative index 0) overlaps the rotation "
                "of type 0 at state index 0 (derivative index 0)"},
        BadCase{"WrongDerivativeIndex", 8, {{Q, 0, 0}, {RV, 4, 4}}, -1,
                "State indexer: the rotation of type 5 at state index 4 (derivative index 4) should have "
                "derivative index 3"},
        BadCase{"DerivativeTooShort", 8, {{Q, 0, 0}}, 6,
                "State indexer: the layout needs 7 derivative components, the derivative vector has 6"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(StateIndexer, AFittingDerivativeSizeIsAccepted)
{
    StateIndexer const indexer(Prepared(8, {{Q, 0, 0}}));
    // 8 state components with one quaternion need 7 derivative components, exactly the size given.
    indexer.resetIndices_(7);
    EXPECT_FALSE(indexer.needsReset);
}

// Calls a combining function and returns its output, sized like the first input.
Eigen::VectorXd Apply(Tarn::Math::Details::CombineRotations const& f, Eigen::VectorXd const& a,
                      Eigen::VectorXd const& b)
{
    Eigen::VectorXd out(a.size());
    f(a, b, out);
    return out;
}

TEST(StateIndexer, QuaternionFunctions)
{
    using Tarn::Geometry::Rotation::Quaternion;
    using namespace Tarn::Math::Details;
    Eigen::Vector4d const identity(1, 0, 0, 0);
    Eigen::Vector4d const q(Eigen::Vector4d(0.3, -0.5, 0.2, 0.7).normalized());
    // Adding a rotation to the identity, or subtracting one from itself, gives the other operand
    // or the identity to 1e-15.
    EXPECT_TRUE(Apply(&AddRotations<Quaternion>, identity, q).isApprox(q, 1e-15));
    EXPECT_TRUE(Apply(&SubRotations<Quaternion>, q, q).isApprox(identity, 1e-15));
    Eigen::VectorXd out(4);
    // The opposite of the non-unit (2,0,0,0) is its inverse (0.5,0,0,0), conjugate over squared
    // norm; a zero quaternion comes back as zero.
    OppositeRotation<Quaternion>(Eigen::Vector4d(2, 0, 0, 0), out);
    EXPECT_EQ(out, Eigen::Vector4d(0.5, 0, 0, 0));
    OppositeRotation<Quaternion>(Eigen::Vector4d::Zero(), out);
    EXPECT_EQ(out, Eigen::Vector4d::Zero());
    // The inputs are read before the output is written: in place works.
    Eigen::VectorXd inPlace(q);
    AddRotations<Quaternion>(inPlace, inPlace, inPlace);
    EXPECT_TRUE(inPlace.isApprox(Apply(&AddRotations<Quaternion>, q, q), 1e-15));
}

} // namespace
