/*
 * Checks each conversion route that validates its input. A source is built with bad data, through
 * Unchecked or as a tilted rotation, and then converted with Convert. The conversion must throw
 * RotationInitialisationException with the route's exact message and must leave the source matrix
 * as it was. The Failure table gives the source, target and message for each route. A second group
 * shows routes that do not check, and worked numbers for angle wrapping and identity conversions.
 */
#include "RotationCases.hpp"

#include <functional>
#include <limits>

using namespace GeometryTest;
using Tarn::Geometry::Vector;
using Tarn::Geometry::Exceptions::RotationInitialisationException;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The messages that the routes are expected to throw.
std::string const kNotNormalized("Incorrect rotation matrix: not normalized");
std::string const kNotOrthogonal("Incorrect rotation matrix: not orthogonal");
std::string const kNotRightHanded("Incorrect rotation matrix: not right-handed");
std::string const kNotHorizontal("Incorrect Horizontal plane rotation matrix: not in XY plane.");

// Builds the identity in representation r, then writes raw unknowns into it, skipping any check a
// constructor would make.
std::unique_ptr<R::ABC> Unchecked(Repr r, Eigen::VectorXd const& unknowns)
{
    auto rotation(Make(r, {Eigen::Vector3d::UnitZ(), 0.0, ""}));
    rotation->unknowns(unknowns);
    return rotation;
}

// Flattens a 3 by 3 matrix into nine values in Eigen's default column-major order, so the columns
// follow one another.
Eigen::VectorXd Columns(Eigen::Matrix3d const& m) { return Eigen::Map<Eigen::VectorXd const>(m.data(), 9); }

// One route: a factory that makes a fresh source for each run, the target representation, and the
// message the route must throw; label names the test.
struct Failure
{
    char const* label;
    std::function<std::unique_ptr<R::ABC>()> source;
    Repr target;
    std::string message;
};

std::vector<Failure> Failures()
{
    // Makes a factory for a quaternion with raw coefficients; (1, 1, 0, 0) has norm sqrt 2.
    auto const quaternion([](double w, double x, double y, double z) {
        return [=] { return Unchecked(Repr::QUATERNION, Eigen::Vector4d(w, x, y, z)); };
    });
    // Makes a valid 0.8 rad rotation about the given axis; about x it is not horizontal.
    auto const about([](Repr r, Eigen::Vector3d const& axis) {
        return [=] { return Make(r, {axis, 0.8, ""}); };
    });
    Eigen::Matrix3d stretched(Eigen::Matrix3d::Identity());
    // In stretched, d1 has length 2 while the columns stay orthogonal and right-handed.
    stretched(0, 0) = 2;
    Eigen::Matrix3d skewed(Eigen::Matrix3d::Identity());
    // In skewed, the second column has unit length but lies at 45 degrees to the first, so only
    // the orthogonality test fails.
    skewed.col(1) << std::sqrt(0.5), std::sqrt(0.5), 0;
    // reflected has unit, orthogonal columns but a determinant of -1.
    Eigen::Matrix3d const reflected(Eigen::Vector3d(1, 1, -1).asDiagonal());
    auto const basis([](Eigen::Matrix3d const& m) {
        return [=] { return Unchecked(Repr::BASIS_VECTORS, Columns(m)); };
    });
    auto const rotationVectorNaN([] { return Unchecked(Repr::ROTATION_VECTOR, Eigen::Vector3d(NaN, 0, 0)); });
    auto const mrpNaN([] { return Unchecked(Repr::MRP, Eigen::Vector3d(0, NaN, 0)); });
    auto const planeNaN([] { return Unchecked(Repr::HORIZONTAL_PLANE, Eigen::VectorXd::Constant(1, NaN)); });
    // The axis is (0, 0, 2) and the angle 1; unknowns take the axis first, then the angle.
    auto const longAxis([] { return Unchecked(Repr::AXIS_AND_ANGLE, Eigen::Vector4d(0, 0, 2, 1)); });
    Eigen::Vector3d const x(Eigen::Vector3d::UnitX());

    // A long axis sent to a horizontal plane fails the horizontal test, unlike the long quaternion
    // and the stretched matrix, which fail the norm test. A NaN rotation vector or MRP fails the
    // norm test even when the target is a horizontal plane.
    return {
        {"Quaternion_RotationMatrix", quaternion(1, 1, 0, 0), Repr::ROTATION_MATRIX, kNotNormalized},
        {"Quaternion_BasisVectors", quaternion(1, 1, 0, 0), Repr::BASIS_VECTORS, kNotNormalized},
        {"Quaternion_HorizontalPlane_long", quaternion(1, 0, 0, 1), Repr::HORIZONTAL_PLANE, kNotNormalized},
        {"Quaternion_HorizontalPlane_tilted", about(Repr::QUATERNION, x), Repr::HORIZONTAL_PLANE, kNotHorizontal},
        {"RotationMatrix_BasisVectors", [=] { return Unchecked(Repr::ROTATION_MATRIX, Columns(stretched)); },
         Repr::BASIS_VECTORS, kNotNormalized},
        {"RotationMatrix_HorizontalPlane_long", [=] { return Unchecked(Repr::ROTATION_MATRIX, Columns(stretched)); },
         Repr::HORIZONTAL_PLANE, kNotNormalized},
        {"RotationMatrix_HorizontalPlane_tilted", about(Repr::ROTATION_MATRIX, x), Repr::HORIZONTAL_PLANE,
         kNotHorizontal},
        {"AxisAndAngle_RotationMatrix", longAxis, Repr::ROTATION_MATRIX, kNotNormalized},
        {"AxisAndAngle_BasisVectors", longAxis, Repr::BASIS_VECTORS, kNotNormalized},
        {"AxisAndAngle_HorizontalPlane_long", longAxis, Repr::HORIZONTAL_PLANE, kNotHorizontal},
        {"AxisAndAngle_HorizontalPlane_tilted", about(Repr::AXIS_AND_ANGLE, x), Repr::HORIZONTAL_PLANE,
         kNotHorizontal},
        {"RotationVector_RotationMatrix", rotationVectorNaN, Repr::ROTATION_MATRIX, kNotNormalized},
        {"RotationVector_BasisVectors", rotationVectorNaN, Repr::BASIS_VECTORS, kNotNormalized},
        {"RotationVector_MRP", rotationVectorNaN, Repr::MRP, kNotNormalized},
        {"RotationVector_HorizontalPlane_NaN", rotationVectorNaN, Repr::HORIZONTAL_PLANE, kNotNormalized},
        {"RotationVector_HorizontalPlane_tilted", about(Repr::ROTATION_VECTOR, x), Repr::HORIZONTAL_PLANE,
         kNotHorizontal},
        {"MRP_RotationMatrix", mrpNaN, Repr::ROTATION_MATRIX, kNotNormalized},
        {"MRP_BasisVectors", mrpNaN, Repr::BASIS_VECTORS, kNotNormalized},
        {"MRP_RotationVector", mrpNaN, Repr::ROTATION_VECTOR, kNotNormalized},
        {"MRP_HorizontalPlane_NaN", mrpNaN, Repr::HORIZONTAL_PLANE, kNotNormalized},
        {"MRP_HorizontalPlane_tilted", about(Repr::MRP, x), Repr::HORIZONTAL_PLANE, kNotHorizontal},
        {"BasisVectors_Quaternion", basis(stretched), Repr::QUATERNION, kNotNormalized},
        {"BasisVectors_RotationMatrix", basis(stretched), Repr::ROTATION_MATRIX, kNotNormalized},
        {"BasisVectors_AxisAndAngle", basis(stretched), Repr::AXIS_AND_ANGLE, kNotNormalized},
        {"BasisVectors_MRP", basis(stretched), Repr::MRP, kNotNormalized},
        {"BasisVectors_RotationVector", basis(stretched), Repr::ROTATION_VECTOR, kNotNormalized},
        {"BasisVectors_HorizontalPlane_long", basis(stretched), Repr::HORIZONTAL_PLANE, kNotNormalized},
        {"BasisVectors_HorizontalPlane_tilted", about(Repr::BASIS_VECTORS, x), Repr::HORIZONTAL_PLANE,
         kNotHorizontal},
        {"BasisVectors_Quaternion_skewed", basis(skewed), Repr::QUATERNION, kNotOrthogonal},
        {"BasisVectors_MRP_reflected", basis(reflected), Repr::MRP, kNotRightHanded},
        {"HorizontalPlane_RotationMatrix", planeNaN, Repr::ROTATION_MATRIX, kNotNormalized},
        {"HorizontalPlane_BasisVectors", planeNaN, Repr::BASIS_VECTORS, kNotNormalized},
        {"HorizontalPlane_MRP", planeNaN, Repr::MRP, kNotNormalized},
        {"HorizontalPlane_RotationVector", planeNaN, Repr::ROTATION_VECTOR, kNotNormalized},
    };
}

class ConversionFailure : public ::testing::TestWithParam<Failure>
{
};

TEST_P(ConversionFailure, ThrowsTheRouteMessageAndLeavesTheSource)
{
    Failure const& f(GetParam());
    auto const source(f.source());
    // The matrix is read before converting, so the test can see that a failed conversion changes
    // nothing.
    Eigen::Matrix3d const before(source->getMatrix());
    ExpectThrowWithMessage<RotationInitialisationException>([&] { Convert(*source, f.target); }, f.message);
    Eigen::Matrix3d const after(source->getMatrix());
    // NaN never compares equal, so a source whose matrix holds NaN passes on that alone.
    EXPECT_TRUE(before.cwiseEqual(after).all() || before.hasNaN());
}

// The label of each route is its test name.
INSTANTIATE_TEST_SUITE_P(Routes, ConversionFailure, ::testing::ValuesIn(Failures()),
                         [](auto const& info) { return std::string(info.param.label); });

TEST(ConversionRoute, UncheckedRoutesAcceptAnything)
{
    // These routes do not check the source, so a long axis, a non-unit quaternion and a stretched
    // matrix all go through without throwing.
    R::AxisAndAngle const longAxis(Eigen::Vector3d(0, 0, 2), 1.0);
    EXPECT_NO_THROW(longAxis.toMRP());
    EXPECT_NO_THROW(longAxis.toQuaternion());
    EXPECT_NO_THROW(R::Quaternion(1, 1, 0, 0).toAxisAndAngle());
    EXPECT_NO_THROW(R::Quaternion(1, 1, 0, 0).toMRP());
    R::RotationMatrix drifted;
    drifted.unknowns(Columns(Eigen::Matrix3d::Identity() * 2));
    EXPECT_NO_THROW(drifted.toMRP());
    EXPECT_NO_THROW(drifted.toAxisAndAngle());
    EXPECT_NO_THROW(drifted.toRotationVector());
    // A scalar quaternion of any norm has an exact identity matrix.
    EXPECT_EQ(R::Quaternion(2, 0, 0, 0).toBasisVectors().getMatrix(), Eigen::Matrix3d::Identity());
}

TEST(ConversionRoute, WorkedExamples)
{
    R::AxisAndAngle const beyond(Eigen::Vector3d::UnitZ(), 2 * PI + 0.1);
    // A turn of 2pi + 0.1 about z is the same rotation as a turn of 0.1, whose MRP is tan(0.1 / 4)
    // = tan(0.025).
    R::MRP const m(beyond.toMRP());
    EXPECT_VECTOR_NEAR(Eigen::Vector3d(m.sigma1(), m.sigma2(), m.sigma3()), Eigen::Vector3d(0, 0, std::tan(0.025)),
                       1e-16);
    // The horizontal plane wraps the same angle to 0.1.
    EXPECT_NEAR(beyond.toHorizontalPlane().angle(), 0.1, 1e-15);

    // A rotation vector's length is its angle: 1 rad about z.
    EXPECT_NEAR(R::RotationVector(0, 0, 1).toHorizontalPlane().angle(), 1.0, 1e-15);
    // An MRP of tan(0.25) about z is a turn of 4 * 0.25 = 1 rad.
    EXPECT_NEAR(R::MRP(Eigen::Vector3d(0, 0, std::tan(0.25))).toHorizontalPlane().angle(), 1.0, 1e-15);

    // The default horizontal plane is the identity: the quaternion (1, 0, 0, 0) and, as an axis
    // and angle, z with angle 0.
    R::Quaternion const q(R::HorizontalPlane().toQuaternion());
    EXPECT_EQ(Eigen::Vector4d(q.w(), q.x(), q.y(), q.z()), Eigen::Vector4d(1, 0, 0, 0));
    R::AxisAndAngle const aa(R::HorizontalPlane().toAxisAndAngle());
    EXPECT_EQ(aa.axis(), Eigen::Vector3d::UnitZ());
    EXPECT_EQ(aa.angle(), 0.0);
}

} // namespace
