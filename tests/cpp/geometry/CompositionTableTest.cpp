/*
 * Runs every composition of two rotations over all pairs of representations, four operations and a
 * list of angle pairs. Each result is compared with the product of the plain matrices. Pairs gives
 * the cases and CompositionParams filters them. The TEST_P builds both sides through Make and
 * checks the type, the matrix, the untouched other rotation and the MRP norm, while
 * CompositionName labels each run. InverseTable does the same for inverse against the transpose,
 * for composition with the inverse and with itself, and for inverseRotate.
 */
#include "RotationCases.hpp"

#include <tuple>

using namespace GeometryTest;

namespace {

// The four ways to combine a rotation with another one.
enum class Op
{
    ADD_RIGHT,
    ADD_LEFT,
    SUBTRACT_RIGHT,
    SUBTRACT_LEFT,
};

// Gives short names for the generated test names; an unlisted value gives "?".
std::string OpName(Op op)
{
    switch (op)
    {
    case Op::ADD_RIGHT: return "addRight";
    case Op::ADD_LEFT: return "addLeft";
    case Op::SUBTRACT_RIGHT: return "subtractRight";
    case Op::SUBTRACT_LEFT: return "subtractLeft";
    }
    return "?";
}

// Two cases, where a is composed with b.
struct Pair
{
    AxisAngle a;
    AxisAngle b;
};

// The angle pairs lie near zero, at and near pi, beyond pi and below zero, and include equal
// pairs; they use a generic axis, a second axis and the z axis.
std::vector<Pair> Pairs()
{
    Eigen::Vector3d const g(GenericAxis()), o(OtherAxis()), z(Eigen::Vector3d::UnitZ());
    return {
        {{g, 0.7, "g0p7"}, {o, 2.5, "o2p5"}},
        {{g, 4.0, "g4"}, {o, -1.2, "oMinus1p2"}},
        {{g, 1e-13, "g1em13"}, {o, 5e-9, "o5em9"}},
        {{g, PI, "gPi"}, {o, PI, "oPi"}},
        {{g, PI - 1e-10, "gPiMinus1em10"}, {g, PI, "gPi"}},
        {{g, PI, "gPi"}, {g, PI, "gPi"}},
        {{o, 2.5, "o2p5"}, {o, 2.5, "o2p5"}},
        {{z, 3.0, "z3"}, {z, 1.0, "z1"}},
        {{z, PI, "zPi"}, {z, PI - 1e-9, "zPiMinus1em9"}},
        {{z, 1e-13, "z1em13"}, {g, PI, "gPi"}},
    };
}

using CompositionParam = std::tuple<Repr, Repr, Op, Pair>;

class CompositionTable : public ::testing::TestWithParam<CompositionParam>
{
};

TEST_P(CompositionTable, EqualsTheMatrixProduct)
{
    Repr const self(std::get<0>(GetParam()));
    Repr const other(std::get<1>(GetParam()));
    Op const op(std::get<2>(GetParam()));
    Pair const& p(std::get<3>(GetParam()));
    auto const a(Make(self, p.a));
    auto const b(Make(other, p.b));
    // The reference matrices come from the axis-angle cases, not from the objects under test.
    Eigen::Matrix3d const ma(p.a.matrix()), mb(p.b.matrix());

    Eigen::Matrix3d expected;
    switch (op)
    {
    case Op::ADD_RIGHT:
        a->addOtherRotationAtRight(*b);
        expected = ma * mb;
        break;
    case Op::ADD_LEFT:
        a->addOtherRotationAtLeft(*b);
        expected = mb * ma;
        break;
    case Op::SUBTRACT_RIGHT:
        a->subtractOtherRotationAtRight(*b);
        // Subtracting undoes an addition, so b enters as its transpose, the inverse of a rotation
        // matrix.
        expected = ma * mb.transpose();
        break;
    case Op::SUBTRACT_LEFT:
        a->subtractOtherRotationAtLeft(*b);
        expected = mb.transpose() * ma;
        break;
    }
    // The result keeps the representation of a.
    EXPECT_EQ(a->getRotatorType(), TypeOf(self));
    EXPECT_MATRIX_NEAR(a->getMatrix(), expected, 1e-12);
    // The composition must leave b unchanged.
    EXPECT_MATRIX_NEAR(b->getMatrix(), mb, 1e-12);
    if (self == Repr::MRP)
    {
        // An MRP result must stay inside the unit sphere.
        EXPECT_LE(static_cast<R::MRP const&>(*a).norm(), 1.0);
    }
}

// Builds names such as Self_op_Other_labelA_labelB; the labels spell out numbers so that the names
// keep to the characters gtest allows.
std::string CompositionName(::testing::TestParamInfo<CompositionParam> const& info)
{
    Pair const& p(std::get<3>(info.param));
    return Name(std::get<0>(info.param)) + "_" + OpName(std::get<2>(info.param)) + "_"
           + Name(std::get<1>(info.param)) + "_" + p.a.label + "_" + p.b.label;
}

// A horizontal plane composes only with rotations about z, and is one only about z.
std::vector<CompositionParam> CompositionParams()
{
    std::vector<CompositionParam> params;
    for (Repr self : AllReprs())
    {
        for (Repr other : AllReprs())
        {
            for (Op op : {Op::ADD_RIGHT, Op::ADD_LEFT, Op::SUBTRACT_RIGHT, Op::SUBTRACT_LEFT})
            {
                for (Pair const& p : Pairs())
                {
                    // As a horizontal plane, a needs p.a about z to be built and p.b about z for
                    // the product to stay about z.
                    bool const selfOk(self != Repr::HORIZONTAL_PLANE || (p.a.aboutZ() && p.b.aboutZ()));
                    bool const otherOk(other != Repr::HORIZONTAL_PLANE || p.b.aboutZ());
                    if (selfOk && otherOk)
                    {
                        params.emplace_back(self, other, op, p);
                    }
                }
            }
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(AllPairs, CompositionTable, ::testing::ValuesIn(CompositionParams()), CompositionName);

using InverseParam = std::tuple<Repr, AxisAngle>;

class InverseTable : public ::testing::TestWithParam<InverseParam>
{
};

TEST_P(InverseTable, ComposedWithTheRotationGivesTheIdentity)
{
    Repr const r(std::get<0>(GetParam()));
    AxisAngle const& c(std::get<1>(GetParam()));
    auto const inv(Make(r, c));
    inv->inverse();
    // inverse must give the transpose, which is the inverse of a rotation matrix.
    EXPECT_MATRIX_NEAR(inv->getMatrix(), c.matrix().transpose(), 1e-12);

    auto const right(Make(r, c));
    right->addOtherRotationAtRight(*inv);
    EXPECT_MATRIX_NEAR(right->getMatrix(), Eigen::Matrix3d::Identity(), 1e-12);
    auto const left(Make(r, c));
    left->addOtherRotationAtLeft(*inv);
    EXPECT_MATRIX_NEAR(left->getMatrix(), Eigen::Matrix3d::Identity(), 1e-12);
    auto const self(Make(r, c));
    // Subtracting an equal rotation at the right gives the identity.
    self->subtractOtherRotationAtRight(*Make(r, c));
    EXPECT_MATRIX_NEAR(self->getMatrix(), Eigen::Matrix3d::Identity(), 1e-12);

    // inverseRotate goes through the scratch rotation; calling it twice reuses it.
    auto const rot(Make(r, c));
    Eigen::Vector3d const v(0.3, -1.1, 2.0);
    EXPECT_VECTOR_NEAR(rot->inverseRotate(v), c.matrix().transpose() * v, 1e-12);
    EXPECT_VECTOR_NEAR(rot->inverseRotate(v), c.matrix().transpose() * v, 1e-12);
    // inverseRotate leaves the rotation itself unchanged.
    EXPECT_MATRIX_NEAR(rot->getMatrix(), c.matrix(), 1e-12);
}

std::string InverseName(::testing::TestParamInfo<InverseParam> const& info)
{
    return Name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).label;
}

// Lists every representation at each hard rotation, with the horizontal plane only about z.
std::vector<InverseParam> InverseParams()
{
    std::vector<InverseParam> params;
    for (Repr r : AllReprs())
    {
        for (AxisAngle const& c : HardRotations())
        {
            if (r != Repr::HORIZONTAL_PLANE || c.aboutZ())
            {
                params.emplace_back(r, c);
            }
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(AllReprs, InverseTable, ::testing::ValuesIn(InverseParams()), InverseName);

} // namespace
