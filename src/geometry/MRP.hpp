#pragma once

#include "geometry/RotatorABC.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// Modified Rodrigues parameters sigma = tan(angle / 4) * unit axis. Compositions, the
// constructor from a matrix and the other representations' conversions into MRP keep |sigma| <= 1
// by switching to the shadow set -sigma / |sigma|^2, the same rotation. Storing sigma directly
// (constructor from a 3-vector, unknowns, sigma accessors) never switches.
class MRP : public Details::RotatorABC<MRP>
{
public:
    MRP();
    explicit MRP(Eigen::Vector3d const& sigma);
    // Throws RotationInitialisationException unless m is a proper rotation.
    explicit MRP(Eigen::Matrix3d const& m);
    MRP(MRP const& other);
    ~MRP() override;

    MRP& operator=(ABC const& other) override;
    MRP& operator=(MRP const& other) override;

    double sigma1() const { return sigma_(0); }
    double sigma2() const { return sigma_(1); }
    double sigma3() const { return sigma_(2); }
    double& sigma1() { return sigma_(0); }
    double& sigma2() { return sigma_(1); }
    double& sigma3() { return sigma_(2); }
    double norm() const;
    Eigen::Vector3d shadowRepr() const;
    void setInUnitCircle_();
    // The parameters of q(s1) q(s2); not switched to the shadow set.
    static Eigen::Vector3d sigmaMult_(Eigen::Vector3d s1, Eigen::Vector3d s2);
    void copy(MRP const& other);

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
    Eigen::Vector3d sigma_;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
