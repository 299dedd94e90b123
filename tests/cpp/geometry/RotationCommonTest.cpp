/*
 * Runs one set of checks on every representation through a table of default states. The checks
 * cover the type enum value, the identity matrix and basis, unknowns and constraints, reset, a
 * round trip of unknowns through a longer vector, and refusal of short vectors. Separate tests
 * cover constructors given short vectors. ProbedQuaternion is a subclass that exposes the scratch
 * inverse which Quaternion::inverseRotate keeps, so tests can check when it is created and that
 * copies leave it out.
 */
#include "RotationCases.hpp"

using namespace GeometryTest;
using Tarn::Geometry::RotatorTypeEnum;

namespace {

// The expected state of a default-constructed representation. nUnknowns is the length of
// unknowns(), typeValue is the int value of getRotatorType(), and an empty constraints vector
// means the representation has none.
struct DefaultCase
{
    Repr repr;
    int nUnknowns;
    int typeValue;
    Eigen::VectorXd unknowns;
    Eigen::VectorXd constraints;
};

// Copies a braced list into a VectorXd of the same length: Values({1, 0, 0, 0}) has size 4.
Eigen::VectorXd Values(std::initializer_list<double> values)
{
    Eigen::VectorXd v(static_cast<Eigen::Index>(values.size()));
    Eigen::Index i(0);
    for (double x : values)
    {
        v(i++) = x;
    }
    return v;
}

std::unique_ptr<R::ABC> MakeDefault(Repr r)
{
    switch (r)
    {
    case Repr::QUATERNION: return std::make_unique<R::Quaternion>();
    case Repr::ROTATION_MATRIX: return std::make_unique<R::RotationMatrix>();
    case Repr::ROTATION_VECTOR: return std::make_unique<R::RotationVector>();
    case Repr::AXIS_AND_ANGLE: return std::make_unique<R::AxisAndAngle>();
    case Repr::MRP: return std::make_unique<R::MRP>();
    case Repr::BASIS_VECTORS: return std::make_unique<R::BasisVectors>();
    case Repr::HORIZONTAL_PLANE: return std::make_unique<R::HorizontalPlane>();
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

// Matrix and basis vectors have nine unknowns and six constraints. Quaternion and axis-angle have
// one constraint each. Rotation vector, MRP and horizontal plane have none. The identity's nine
// entries are symmetric, so they do not show which storage order is used.
std::vector<DefaultCase> DefaultCases()
{
    return {
        {Repr::QUATERNION, 4, 0, Values({1, 0, 0, 0}), Values({0})},
        {Repr::ROTATION_MATRIX, 9, 3, Values({1, 0, 0, 0, 1, 0, 0, 0, 1}), Values({0, 0, 0, 0, 0, 0})},
        {Repr::ROTATION_VECTOR, 3, 5, Values({0, 0, 0}), Eigen::VectorXd()},
        {Repr::AXIS_AND_ANGLE, 4, 2, Values({1, 0, 0, 0}), Values({0})},
        {Repr::MRP, 3, 4, Values({0, 0, 0}), Eigen::VectorXd()},
        {Repr::BASIS_VECTORS, 9, 1, Values({1, 0, 0, 0, 1, 0, 0, 0, 1}), Values({0, 0, 0, 0, 0, 0})},
        {Repr::HORIZONTAL_PLANE, 1, 6, Values({0}), Eigen::VectorXd()},
    };
}

class PerRepresentation : public ::testing::TestWithParam<DefaultCase>
{
};

TEST_P(PerRepresentation, DefaultIsTheIdentityAndResetReturnsToIt)
{
    DefaultCase const& c(GetParam());
    auto const r(MakeDefault(c.repr));
    R::ABC const& abc(*r);
    // Compared as a raw int, so a renumbered library enum fails here.
    EXPECT_EQ(static_cast<int>(abc.getRotatorType()), c.typeValue);
    EXPECT_EQ(abc.getMatrix(), Eigen::Matrix3d::Identity());
    EXPECT_EQ(abc.d1().toEigen(), Eigen::Vector3d::UnitX());
    EXPECT_EQ(abc.d2().toEigen(), Eigen::Vector3d::UnitY());
    EXPECT_EQ(abc.d3().toEigen(), Eigen::Vector3d::UnitZ());
    EXPECT_EQ(r->unknowns(), c.unknowns);
    EXPECT_EQ(r->constraints(), c.constraints);

    // A 1-radian turn about z gives reset something to undo. The check then compares against the
    // default unknowns.
    auto const other(Make(c.repr, {Eigen::Vector3d::UnitZ(), 1.0, ""}));
    other->reset();
    EXPECT_EQ(other->unknowns(), c.unknowns);
}

TEST_P(PerRepresentation, UnknownsRoundTripAndALongerVectorIsAccepted)
{
    DefaultCase const& c(GetParam());
    // Two radians about z is not the identity, and it can be expressed as a horizontal-plane
    // rotation too.
    auto const source(Make(c.repr, {Eigen::Vector3d::UnitZ(), 2.0, ""}));
    Eigen::VectorXd const u(source->unknowns());
    ASSERT_EQ(u.size(), c.nUnknowns);

    auto const target(MakeDefault(c.repr));
    Eigen::VectorXd longer(u.size() + 2);
    longer << u, 42.0, -42.0;
    // The two extra entries, 42 and −42, must be ignored: only the first nUnknowns are read back.
    target->unknowns(longer);
    EXPECT_EQ(target->unknowns(), u);
    // With zero tolerance, copying the unknowns must reproduce the matrix exactly.
    EXPECT_MATRIX_NEAR(target->getMatrix(), source->getMatrix(), 0.0);
}

TEST_P(PerRepresentation, ShortUnknownsAreRefusedAndLeaveTheRotation)
{
    DefaultCase const& c(GetParam());
    auto const r(Make(c.repr, {Eigen::Vector3d::UnitZ(), 2.0, ""}));
    Eigen::VectorXd const before(r->unknowns());
    // For HorizontalPlane, nUnknowns − 1 is 0, so both calls pass an empty vector. In every case
    // the rejected call must leave the unknowns unchanged.
    EXPECT_THROW(r->unknowns(Eigen::VectorXd::Zero(c.nUnknowns - 1)), std::invalid_argument);
    EXPECT_THROW(r->unknowns(Eigen::VectorXd()), std::invalid_argument);
    EXPECT_EQ(r->unknowns(), before);
}

// The parameter name is the representation's name, as in
// Representations/PerRepresentation.<test>/Quaternion.
INSTANTIATE_TEST_SUITE_P(Representations, PerRepresentation, ::testing::ValuesIn(DefaultCases()),
                         [](auto const& info) { return Name(info.param.repr); });

TEST(Unknowns, ConstructorsFromShortVectorsAreRefused)
{
    // Three entries are too few for a quaternion and two are too few for a rotation vector. A
    // fifth entry given to a quaternion is dropped.
    EXPECT_THROW(R::Quaternion{Eigen::VectorXd(Eigen::VectorXd::Zero(3))}, std::invalid_argument);
    EXPECT_THROW(R::RotationVector{Eigen::VectorXd(Eigen::VectorXd::Zero(2))}, std::invalid_argument);
    EXPECT_EQ(R::Quaternion{Values({0.5, 0.1, 0.2, 0.3, 9})}.unknowns(), Values({0.5, 0.1, 0.2, 0.3}));
}

// Gives the tests a view of the scratch rotation that inverseRotate keeps.
struct ProbedQuaternion : R::Quaternion
{
    using R::Quaternion::Quaternion;
    // inverseRotator_ is a smart-pointer member of Quaternion that stays null until the first
    // inverseRotate.
    bool hasScratch() const { return inverseRotator_ != nullptr; }
    R::Quaternion const* scratch() const { return inverseRotator_.get(); }
};

TEST(InverseRotate, CreatesTheScratchOnceAndNeverCopiesIt)
{
    // cos(0.4) + sin(0.4)·j, a turn of 0.8 rad about y.
    ProbedQuaternion q(std::cos(0.4), 0, std::sin(0.4), 0);
    EXPECT_FALSE(q.hasScratch());
    Eigen::Vector3d const v(1, 2, 3);
    R::Quaternion inverted(q);
    inverted.inverse();
    // inverseRotate must agree with rotating by an explicitly inverted copy.
    EXPECT_VECTOR_NEAR(q.inverseRotate(v), inverted.rotate(v), 1e-15);
    ASSERT_TRUE(q.hasScratch());
    R::Quaternion const* first(q.scratch());
    q.inverseRotate(v);
    // The same address after a second call shows that the scratch is reused, not rebuilt.
    EXPECT_EQ(q.scratch(), first);

    // Both copy construction and copy assignment must leave the destination without a scratch.
    ProbedQuaternion const copied(q);
    EXPECT_FALSE(copied.hasScratch());
    ProbedQuaternion assigned;
    assigned = q;
    EXPECT_FALSE(assigned.hasScratch());
    // The rotation itself is untouched by the scratch work.
    EXPECT_DOUBLE_EQ(q.w(), std::cos(0.4));
}

} // namespace
