#pragma once

#include "geometry/RotatorABC.hpp"
#include "geometry/Vector.hpp"

#include <Eigen/Core>

namespace Tarn {
namespace Geometry {
namespace Rotation {

// The images d1, d2, d3 of the unit axes, the columns of the rotation matrix. Built from
// vectors or a matrix it is validated; copies, assignments, unknowns and compositions are not,
// so drift accumulates until a checked conversion meets it.
class BasisVectors : public Details::RotatorABC<BasisVectors>
{
public:
    BasisVectors();
    // Both throw RotationInitialisationException unless the matrix is a proper rotation.
    BasisVectors(Vector const& d1, Vector const& d2, Vector const& d3);
    explicit BasisVectors(Eigen::Matrix3d const& m);
    BasisVectors(BasisVectors const& other);
    ~BasisVectors() override;

    BasisVectors& operator=(ABC const& other) override;
    BasisVectors& operator=(BasisVectors const& other) override;

    void assignDirectorsFromMatrixComposition_(Eigen::Matrix3d const& a, Eigen::Matrix3d const& b);
    void copy(BasisVectors const& other);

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
    template <typename Compose>
    void composeThroughMatrices_(ABC const& other, Compose compose);

    Vector d1_;
    Vector d2_;
    Vector d3_;
};

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
