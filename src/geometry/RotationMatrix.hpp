#pragma once

#include "geometry/RotatorABC.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// A direction-cosine matrix whose columns are the images of the unit axes. Only construction
// from a matrix (and transpose) validates it; assignments, unknowns, compositions and inverse
// keep whatever values result, and constraints() measures the drift.
class RotationMatrix : public Details::RotatorABC<RotationMatrix>
{
public:
    RotationMatrix();
    // Throws RotationInitialisationException unless m is a proper rotation.
    explicit RotationMatrix(Eigen::Matrix3d const& m);
    RotationMatrix(RotationMatrix const& other);
    ~RotationMatrix() override;

    RotationMatrix& operator=(ABC const& other) override;
    RotationMatrix& operator=(RotationMatrix const& other) override;

    RotationMatrix transpose() const;
    double determinant() const;
    // Throws std::out_of_range for a row or column above 2.
    double& operator()(unsigned const& i, unsigned const& j);
    double const& operator()(unsigned const& i, unsigned const& j) const;
    void copy(RotationMatrix const& other);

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
    static void CheckIndices_(unsigned const& i, unsigned const& j);

    Eigen::Matrix3d m_;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
