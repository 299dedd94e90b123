#pragma once

#include "geometry/RotatorABC.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// A rotation by one angle about the z axis. Rotations about one axis commute, so both sides of
// a composition give the same result. The constructors, assignments, conversions into it and
// compositions wrap the angle into [-pi, pi]; unknowns, inverse, copy and angle() do not.
class HorizontalPlane : public Details::RotatorABC<HorizontalPlane>
{
public:
    HorizontalPlane();
    explicit HorizontalPlane(double const& angle);
    // Throws RotationInitialisationException unless m is a proper rotation about z.
    explicit HorizontalPlane(Eigen::Matrix3d const& m);
    HorizontalPlane(HorizontalPlane const& other);
    ~HorizontalPlane() override;

    HorizontalPlane& operator=(ABC const& other) override;
    HorizontalPlane& operator=(HorizontalPlane const& other) override;

    double angle() const { return theta_; }
    double& angle() { return theta_; }
    // Throws unless m keeps the horizontal plane; its upper-left block is not looked at, and a
    // NaN entry passes.
    static void checkMatrix_(Eigen::Matrix3d const& m);
    static double getAngleFromR_(Eigen::Matrix3d const& m);
    void copy(HorizontalPlane const& other);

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

    Vector d1() const override;
    Vector d2() const override;
    Vector d3() const override;
    Eigen::Matrix3d getMatrix() const override;

private:
    double theta_;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
