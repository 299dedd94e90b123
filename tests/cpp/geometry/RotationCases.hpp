/*
 * Shared helpers for the rotation tests. An enum lists the seven representations, with name and
 * library-type mappings. HandMatrix writes out Rodrigues' formula as an independent reference.
 * Make builds each representation straight from an axis-angle case, and Convert moves any rotation
 * into any representation through its toX method. HardRotations lists difficult angles, and two
 * macros report the largest element difference between matrices or vectors.
 */
#pragma once

#include "ExpectThrow.hpp"
#include "geometry/Rotations.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace GeometryTest {

namespace R = Tarn::Geometry::Rotation;

constexpr double PI = 3.141592653589793;

// A test-side list of the representations. TypeOf maps each one to the library enum explicitly, so
// the order here does not matter.
enum class Repr
{
    QUATERNION,
    ROTATION_MATRIX,
    ROTATION_VECTOR,
    AXIS_AND_ANGLE,
    MRP,
    BASIS_VECTORS,
    HORIZONTAL_PLANE,
};

// Each enumerator appears once, so a parameterised suite built from this covers every
// representation.
inline std::vector<Repr> AllReprs()
{
    return {Repr::QUATERNION, Repr::ROTATION_MATRIX, Repr::ROTATION_VECTOR, Repr::AXIS_AND_ANGLE,
            Repr::MRP,        Repr::BASIS_VECTORS,   Repr::HORIZONTAL_PLANE};
}

// The result becomes part of a gtest parameter name, so every string is a plain identifier with no
// spaces.
inline std::string Name(Repr r)
{
    switch (r)
    {
    case Repr::QUATERNION: return "Quaternion";
    case Repr::ROTATION_MATRIX: return "RotationMatrix";
    case Repr::ROTATION_VECTOR: return "RotationVector";
    case Repr::AXIS_AND_ANGLE: return "AxisAndAngle";
    case Repr::MRP: return "MRP";
    case Repr::BASIS_VECTORS: return "BasisVectors";
    case Repr::HORIZONTAL_PLANE: return "HorizontalPlane";
    }
    // Reached only for a value outside the enumerators, because every case returns.
    return "?";
}

// The truth of every table: Rodrigues' formula written out entry by entry, for a unit axis.
inline Eigen::Matrix3d HandMatrix(Eigen::Vector3d const& a, double angle)
{
    // t = 1 − cos. For pi/2 about z, c = 0, s = 1, t = 1, which gives rows (0, −1, 0), (1, 0, 0),
    // (0, 0, 1), the same matrix as QuarterZ in the matrix tests.
    double const c(std::cos(angle)), s(std::sin(angle)), t(1.0 - c);
    double const x(a(0)), y(a(1)), z(a(2));
    Eigen::Matrix3d m;
    m << t * x * x + c, t * x * y - s * z, t * x * z + s * y,
         t * x * y + s * z, t * y * y + c, t * y * z - s * x,
         t * x * z - s * y, t * y * z + s * x, t * z * z + c;
    return m;
}

// One test rotation: the axis is meant to be unit length, the angle is in radians, and the label
// becomes part of a parameter name.
struct AxisAngle
{
    Eigen::Vector3d axis;
    double angle;
    std::string label;

    Eigen::Matrix3d matrix() const { return HandMatrix(axis, angle); }
    // Only these can be horizontal-plane rotations.
    bool aboutZ() const { return axis(0) == 0.0 && axis(1) == 0.0 && std::abs(axis(2)) == 1.0; }
};

// Each representation built from its own closed-form parameters, never through another class.
inline std::unique_ptr<R::ABC> Make(Repr r, AxisAngle const& c)
{
    Eigen::Vector3d const& a(c.axis);
    double const th(c.angle);
    switch (r)
    {
    case Repr::QUATERNION:
        // The half-angle form. For pi about x this gives (≈6e-17, 1, 0, 0).
        return std::make_unique<R::Quaternion>(std::cos(th / 2), std::sin(th / 2) * a(0), std::sin(th / 2) * a(1),
                                               std::sin(th / 2) * a(2));
    case Repr::ROTATION_MATRIX: return std::make_unique<R::RotationMatrix>(c.matrix());
    // The angle times the axis, not wrapped: an angle of 4 stays a vector of length 4.
    case Repr::ROTATION_VECTOR: return std::make_unique<R::RotationVector>(Eigen::Vector3d(th * a));
    case Repr::AXIS_AND_ANGLE: return std::make_unique<R::AxisAndAngle>(a, th);
    // Beyond pi the parameters lie outside the unit sphere: stored as they are, unswitched.
    case Repr::MRP: return std::make_unique<R::MRP>(Eigen::Vector3d(std::tan(th / 4) * a));
    case Repr::BASIS_VECTORS: {
        // The three columns of the reference matrix, in order, become the three basis vectors.
        Eigen::Matrix3d const m(c.matrix());
        return std::make_unique<R::BasisVectors>(Tarn::Geometry::Vector(Eigen::Vector3d(m.col(0))),
                                                 Tarn::Geometry::Vector(Eigen::Vector3d(m.col(1))),
                                                 Tarn::Geometry::Vector(Eigen::Vector3d(m.col(2))));
    }
    // Only th times the axis's z component is kept. An axis of −z therefore gives −th, and any
    // other axis loses its x and y parts.
    case Repr::HORIZONTAL_PLANE: return std::make_unique<R::HorizontalPlane>(th * a(2));
    }
    return nullptr;
}

inline std::unique_ptr<R::ABC> Convert(R::ABC const& from, Repr to)
{
    switch (to)
    {
    // Each branch calls the source's own toX method, so, unlike Make, this path exercises the
    // conversions.
    case Repr::QUATERNION: return std::make_unique<R::Quaternion>(from.toQuaternion());
    case Repr::ROTATION_MATRIX: return std::make_unique<R::RotationMatrix>(from.toRotationMatrix());
    case Repr::ROTATION_VECTOR: return std::make_unique<R::RotationVector>(from.toRotationVector());
    case Repr::AXIS_AND_ANGLE: return std::make_unique<R::AxisAndAngle>(from.toAxisAndAngle());
    case Repr::MRP: return std::make_unique<R::MRP>(from.toMRP());
    case Repr::BASIS_VECTORS: return std::make_unique<R::BasisVectors>(from.toBasisVectors());
    case Repr::HORIZONTAL_PLANE: return std::make_unique<R::HorizontalPlane>(from.toHorizontalPlane());
    }
    return nullptr;
}

inline Tarn::Geometry::RotatorTypeEnum TypeOf(Repr r)
{
    using E = Tarn::Geometry::RotatorTypeEnum;
    switch (r)
    {
    case Repr::QUATERNION: return E::QUATERNION;
    case Repr::ROTATION_MATRIX: return E::ROTATION_MATRIX;
    case Repr::ROTATION_VECTOR: return E::ROTATION_VECTOR;
    case Repr::AXIS_AND_ANGLE: return E::AXIS_AND_ANGLE;
    case Repr::MRP: return E::MRP;
    case Repr::BASIS_VECTORS: return E::BASIS_VECTORS;
    case Repr::HORIZONTAL_PLANE: return E::HORIZONTAL_PLANE;
    }
    // Reached only for a value outside the enumerators.
    return E::QUATERNION;
}

// (1, −2, 3)/√14 has no zero component, so every term of Rodrigues' formula counts.
inline Eigen::Vector3d GenericAxis() { return Eigen::Vector3d(1.0, -2.0, 3.0).normalized(); }
inline Eigen::Vector3d OtherAxis() { return Eigen::Vector3d(-0.5, 0.25, 1.0).normalized(); }

// Ordinary angles, angles far below 1e-8, angles next to pi and pi itself, about a generic axis
// and about z.
inline std::vector<AxisAngle> HardRotations()
{
    // 9 angles about two axes make 18 cases, and two extra cases make 20 in all. Labels use "p"
    // for the decimal point and "m" for minus so that they are valid gtest names.
    std::vector<AxisAngle> cases;
    struct Named
    {
        double angle;
        char const* label;
    };
    std::vector<Named> const angles{{0.7, "0p7"},          {2.5, "2p5"},           {4.0, "4"},
                                    {-1.2, "minus1p2"},    {5e-9, "5em9"},         {1e-13, "1em13"},
                                    {PI - 1e-7, "piMinus1em7"}, {PI - 1e-10, "piMinus1em10"}, {PI, "pi"}};
    for (auto const& n : angles)
    {
        cases.push_back({GenericAxis(), n.angle, std::string("generic_") + n.label});
        cases.push_back({Eigen::Vector3d::UnitZ(), n.angle, std::string("z_") + n.label});
    }
    // A half turn about x.
    cases.push_back({Eigen::Vector3d::UnitX(), PI, "x_pi"});
    // A negative axis just below pi.
    cases.push_back({-Eigen::Vector3d::UnitZ(), PI - 1e-9, "minusZ_piMinus1em9"});
    return cases;
}

// The largest absolute difference between entries. A tolerance of 0.0 therefore means exact
// equality.
inline double MaxDiff(Eigen::Matrix3d const& a, Eigen::Matrix3d const& b) { return (a - b).cwiseAbs().maxCoeff(); }

// On failure, actual and expected are evaluated again for printing, so neither argument should
// have side effects.
#define EXPECT_MATRIX_NEAR(actual, expected, tol)                                                                    \
    EXPECT_LE(::GeometryTest::MaxDiff((actual), (expected)), (tol)) << "actual:\n"                                   \
                                                                    << (actual) << "\nexpected:\n"                   \
                                                                    << (expected)

// Needs column vectors, because .transpose() is used to print each one on one line.
#define EXPECT_VECTOR_NEAR(actual, expected, tol)                                                                    \
    EXPECT_LE(((actual) - (expected)).cwiseAbs().maxCoeff(), (tol)) << "actual: " << (actual).transpose()          \
                                                                     << "\nexpected: " << (expected).transpose()

using TestSupport::ExpectThrowWithMessage;

} // namespace GeometryTest
