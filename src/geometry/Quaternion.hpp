#pragma once

#include "geometry/RotatorABC.hpp"

#include <Eigen/Geometry>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// Hamilton quaternion, stored x, y, z, w; its unknowns are ordered w, x, y, z. Nothing keeps it
// at unit norm: only normalise, normalised and the angle-axis conversions discard the norm.
class Quaternion : public Details::RotatorABC<Quaternion>
{
public:
    using EigenQuaternion = Eigen::Quaternion<double, Eigen::DontAlign>;

    Quaternion();
    // Unknowns (w, x, y, z): the first four entries; a longer vector is accepted.
    explicit Quaternion(Eigen::VectorXd const& unknowns);
    Quaternion(double const& w, double const& x, double const& y, double const& z);
    explicit Quaternion(EigenQuaternion const& q);
    Quaternion(Quaternion const& other);
    ~Quaternion() override;

    Quaternion& operator=(ABC const& other) override;
    Quaternion& operator=(Quaternion const& other) override;

    double w() const { return q_.w(); }
    double x() const { return q_.x(); }
    double y() const { return q_.y(); }
    double z() const { return q_.z(); }
    EigenQuaternion const& getQuaternion() const { return q_; }

    double norm() const;
    // Leaves a zero (or NaN) quaternion unchanged.
    void normalise();
    Quaternion normalised() const;
    Quaternion slerp(double const& t, Quaternion const& other) const;
    void copy(Quaternion const& other);

    void addOtherRotationAtLeft(Quaternion const& other);
    void addOtherRotationAtRight(Quaternion const& other);
    void subtractOtherRotationAtLeft(Quaternion const& other);
    void subtractOtherRotationAtRight(Quaternion const& other);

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

    Eigen::Matrix3d getMatrix() const override;

private:
    // The conjugate over the squared norm, or the zero quaternion when that norm is not positive.
    static EigenQuaternion Inverse_(EigenQuaternion const& q);

    EigenQuaternion q_;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
