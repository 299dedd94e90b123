#include "geometry/RotationABC.hpp"

namespace Tarn {
namespace Geometry {
namespace Rotation {

// These defaults go through the virtual rotate so that they follow any override of it.
Vector ABC::d1() const { return Vector(rotate(Eigen::Vector3d::UnitX())); }

Vector ABC::d2() const { return Vector(rotate(Eigen::Vector3d::UnitY())); }

Vector ABC::d3() const { return Vector(rotate(Eigen::Vector3d::UnitZ())); }

Eigen::Matrix3d ABC::getMatrix() const
{
    Eigen::Matrix3d m;
    m.col(0) = rotate(Eigen::Vector3d::UnitX());
    m.col(1) = rotate(Eigen::Vector3d::UnitY());
    m.col(2) = rotate(Eigen::Vector3d::UnitZ());
    return m;
}

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
