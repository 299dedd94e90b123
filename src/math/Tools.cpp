#include "math/Tools.hpp"

#include <cmath>

namespace Tarn {
namespace Math {

// The scalar and array forms round differently on purpose (multiply then divide here, one
// multiplication by the ratio there): callers have compared against both.
double Degrees(double const& angle)
{
    return (180.0 * angle) / PI;
}

void Degrees(ArrayXdRef angles)
{
    angles *= RAD_TO_DEG;
}

double Radians(double const& angle)
{
    return (PI * angle) / 180.0;
}

void Radians(ArrayXdRef angles)
{
    angles *= DEG_TO_RAD;
}

bool IsClose(double const& a, double const& b, double const& tolerance)
{
    return std::abs(a - b) < tolerance;
}

bool IsNull(double const& a, double const& tolerance)
{
    return -tolerance < a && a < tolerance;
}

double Sign(double const& x)
{
    if (x >= 0.0)
    {
        return 1.0;
    }
    if (x < 0.0)
    {
        return -1.0;
    }
    return 0.0;
}

double WrapAngle0_2PI(double const& angle)
{
    double const q(angle / TWO_PI);
    return angle - TWO_PI * std::floor(q);
}

void WrapAngle0_2PI(ArrayXdRef angles)
{
    for (Eigen::Index i = 0; i < angles.size(); ++i)
    {
        angles(i) = WrapAngle0_2PI(angles(i));
    }
}

ArrayXd getWrapAngle0_2PI(Eigen::Ref<ArrayXd> const& angles)
{
    ArrayXd result(angles);
    WrapAngle0_2PI(result);
    return result;
}

double WrapAngleMPI_PI(double const& angle)
{
    double const w(WrapAngle0_2PI(angle));
    return w > PI ? w - TWO_PI : w;
}

Eigen::Index GetRank(Eigen::MatrixXd const& matrix, double const& threshold)
{
    // The decomposition refuses an empty matrix (an assertion in a checked build); it has no
    // pivot, so its rank is 0.
    if (matrix.size() == 0)
    {
        return 0;
    }
    Eigen::FullPivLU<Eigen::MatrixXd> lu(matrix);
    lu.setThreshold(threshold);
    return lu.rank();
}

} // namespace Math
} // namespace Tarn
