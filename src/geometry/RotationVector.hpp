#pragma once

#include "geometry/RotatorABC.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// theta = angle * unit axis. The angle is never wrapped on storage; compositions, which go
// through quaternions, leave a norm in [0, pi].
class RotationVector : public Details::RotatorABC<RotationVector>
{
public:
    RotationVector();
    // Unknowns (theta1, theta2, theta3): the first three entries; a longer vector is accepted.
    explicit RotationVector(Eigen::VectorXd const& unknowns);
    explicit RotationVector(Eigen::Vector3d const& theta);
    RotationVector(double const& theta1, double const& theta2, double const& theta3);
    RotationVector(RotationVector const& other);
    ~RotationVector() override;

    RotationVector& operator=(ABC const& other) override;
    RotationVector& operator=(RotationVector const& other) override;

    double theta1() const { return theta_(0); }
    double theta2() const { return theta_(1); }
    double theta3() const { return theta_(2); }
    double& theta1() { return theta_(0); }
    double& theta2() { return theta_(1); }
    double& theta3() { return theta_(2); }
    double norm() const;
    Eigen::Vector3d const& getState() const { return theta_; }
    void copy(RotationVector const& other);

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

    // The matrix exponential of the skew matrix of theta, not validated.
    Eigen::Matrix3d getMatrix() const override;

private:
    template <typename Compose>
    void composeThroughQuaternions_(ABC const& other, Compose compose);

    Eigen::Vector3d theta_;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
