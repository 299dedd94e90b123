/*
 * Implements the rotation exception, the determinant, the proper-rotation test and an angle
 * reduction; CheckRotationMatrix runs its norm, orthogonality and handedness tests in that order,
 * each through the NaN-failing tolerance test.
 */
#include "geometry/Tools.hpp"

#include "math/Tools.hpp"

#include <cmath>
#include <utility>

namespace Tarn {
namespace Geometry {

namespace Exceptions {

RotationInitialisationException::RotationInitialisationException(std::string message)
    : message_(std::move(message))
{
}

RotationInitialisationException::~RotationInitialisationException() = default;

const char* RotationInitialisationException::what() const noexcept { return message_.c_str(); }

} // namespace Exceptions

namespace Rotation {
namespace Details {

namespace {

// Written as "not below" so that a NaN fails the test.
bool Fails(double const& residual) { return !(std::abs(residual) < ROTATION_MATRIX_TOLERANCE); }

} // namespace

double Determinant(Eigen::Matrix3d const& m)
{
    // For the identity this is 1 * (1 - 0) - 0 + 0 = 1.
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
           - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0))
           + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

void CheckRotationMatrix(Eigen::Matrix3d const& m)
{
    auto const c0(m.col(0));
    auto const c1(m.col(1));
    auto const c2(m.col(2));
    if (Fails(c0.dot(c0) - 1.0) || Fails(c1.dot(c1) - 1.0) || Fails(c2.dot(c2) - 1.0))
    {
        throw Exceptions::RotationInitialisationException("Incorrect rotation matrix: not normalized");
    }
    if (Fails(c0.dot(c1)) || Fails(c0.dot(c2)) || Fails(c1.dot(c2)))
    {
        throw Exceptions::RotationInitialisationException("Incorrect rotation matrix: not orthogonal");
    }
    // With orthonormal columns the determinant is near 1 or -1, so a failure here is a reflection.
    if (Fails(Determinant(m) - 1.0))
    {
        throw Exceptions::RotationInitialisationException("Incorrect rotation matrix: not right-handed");
    }
}

double AngleMinusPi_Pi(double const& angle)
{
    if (angle == 0.0)
    {
        return angle;
    }
    if (angle > 0.0)
    {
        // Shifting by pi around fmod gives [-pi, pi): 3pi/2 gives fmod(5pi/2, 2pi) - pi = -pi/2.
        return std::fmod(angle + Math::PI, Math::TWO_PI) - Math::PI;
    }
    // fmod keeps the negative sign here, so adding pi gives (-pi, pi]: -3pi/2 gives fmod(-5pi/2,
    // 2pi) + pi = pi/2.
    return std::fmod(angle - Math::PI, Math::TWO_PI) + Math::PI;
}

} // namespace Details
} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
