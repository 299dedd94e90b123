#pragma once

#include "geometry/RotatorTypeEnum.hpp"
#include "geometry/Vector.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {
namespace Rotation {

class AxisAndAngle;
class BasisVectors;
class HorizontalPlane;
class MRP;
class Quaternion;
class RotationMatrix;
class RotationVector;

// Every rotation is active: rotate(v) is R v and the columns of getMatrix() are the images of
// the unit axes. With o the other rotation, addOtherRotationAtRight makes this * o (o acts
// first on a vector), addOtherRotationAtLeft makes o * this, and the subtractions compose with
// the inverse of o on the same side. The order of the virtual operations is part of the
// interface shared with other modules: do not reorder.
class ABC
{
public:
    virtual ~ABC() = default;

    virtual RotatorTypeEnum getRotatorType() const = 0;

    virtual void addOtherRotationAtLeft(ABC const& other) = 0;
    virtual void addOtherRotationAtRight(ABC const& other) = 0;
    virtual void subtractOtherRotationAtLeft(ABC const& other) = 0;
    virtual void subtractOtherRotationAtRight(ABC const& other) = 0;

    virtual Eigen::Vector3d rotate(Eigen::Vector3d const& v) const = 0;
    virtual Eigen::Vector3d inverseRotate(Eigen::Vector3d const& v) const = 0;
    virtual void inverse() = 0;

    virtual Eigen::VectorXd unknowns() const = 0;
    virtual void unknowns(Eigen::VectorXd const& v) = 0;
    virtual Eigen::VectorXd constraints() = 0;
    virtual void reset() = 0;

    virtual RotationMatrix toRotationMatrix() const = 0;
    virtual BasisVectors toBasisVectors() const = 0;
    virtual Quaternion toQuaternion() const = 0;
    virtual AxisAndAngle toAxisAndAngle() const = 0;
    virtual MRP toMRP() const = 0;
    virtual RotationVector toRotationVector() const = 0;
    virtual HorizontalPlane toHorizontalPlane() const = 0;

    virtual Vector d1() const;
    virtual Vector d2() const;
    virtual Vector d3() const;
    virtual Eigen::Matrix3d getMatrix() const;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
