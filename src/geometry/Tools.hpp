#pragma once

#include <Eigen/Core>

#include <exception>
#include <string>

namespace Tarn {
namespace Geometry {

namespace Exceptions {

// Deliberately outside the TarnException tree: callers catch invalid rotations on their own.
class RotationInitialisationException : public std::exception
{
public:
    explicit RotationInitialisationException(std::string message);
    ~RotationInitialisationException() override;

    const char* what() const noexcept override;

private:
    std::string message_;
};

} // namespace Exceptions

namespace Rotation {
namespace Details {

constexpr double ROTATION_MATRIX_TOLERANCE = 1e-10;

// Returns when m is a proper rotation within ROTATION_MATRIX_TOLERANCE; otherwise throws
// RotationInitialisationException naming the first failing test (norms, orthogonality,
// handedness). NaN fails.
void CheckRotationMatrix(Eigen::Matrix3d const& m);

// Cofactor expansion along the first row; shared by the handedness test and RotationMatrix so
// that both judge a matrix by the same rounding.
double Determinant(Eigen::Matrix3d const& m);

// [-pi, pi) for positive angles and (-pi, pi] for negative ones: pi maps to -pi and -pi to pi.
// Both zeros come back unchanged.
double AngleMinusPi_Pi(double const& angle);

} // namespace Details
} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
