#pragma once

#include "geometry/RotatorABC.hpp"

#include <Eigen/Geometry>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// An axis and an angle in radians (right-hand rule). The axis is used as stored: only a
// composition, whose result comes back from a quaternion, makes it a unit vector.
class AxisAndAngle : public Details::RotatorABC<AxisAndAngle>
{
public:
    AxisAndAngle();
    AxisAndAngle(Vector const& axis, double const& angle);
    AxisAndAngle(Eigen::Vector3d const& axis, double const& angle);
    AxisAndAngle(AxisAndAngle const& other);
    ~AxisAndAngle() override;

    AxisAndAngle& operator=(ABC const& other) override;
    AxisAndAngle& operator=(AxisAndAngle const& other) override;

    double angle() const { return aa_.angle(); }
    double& angle() { return aa_.angle(); }
    Eigen::Vector3d const& axis() const { return aa_.axis(); }
    Eigen::Vector3d& axis() { return aa_.axis(); }
    void copy(AxisAndAngle const& other);

    void addOtherRotationAtLeft(ABC const& other) override;
    void addOtherRotationAtRight(ABC const& other) override;
    void subtractOtherRotationAtLeft(ABC const& other) override;
    void subtractOtherRotationAtRight(ABC const& other) override;

    Eigen::Vector3d rotate(Eigen::Vector3d const& v) const override;
    void inverse() override;
    Eigen::VectorXd unknowns() const override;
    void unknowns(Eigen::VectorXd const& v) override;
    Eigen::VectorXd constraints() override;
    void reset() override;

    RotationMatrix toRotationMatrix() const override;
    BasisVectors toBasisVectors() const override;
    Quaternion toQuaternion() const override;
    AxisAndAngle toAxisAndAngle() const override;
    MRP toMRP() const override;
    RotationVector toRotationVector() const override;
    HorizontalPlane toHorizontalPlane() const override;

    // c I + (1 - c) a a^T + s [a]x with the stored axis: not a rotation for a non-unit axis.
    Eigen::Matrix3d getMatrix() const override;

private:
    // (cos(angle / 2), sin(angle / 2) a), from the axis as stored.
    static Eigen::Quaterniond Quaternion_(Eigen::AngleAxisd const& aa);
    template <typename Compose>
    void composeThroughQuaternions_(ABC const& other, Compose compose);

    Eigen::AngleAxisd aa_;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
