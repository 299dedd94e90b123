#include "geometry/Rotations.hpp"

#include <stdexcept>

namespace Tarn {
namespace Geometry {
namespace Rotation {

namespace {
// This representation is declared so that every rotation can name it; its behaviour comes later.
[[noreturn]] void NotYet() { throw std::logic_error("not available yet"); }
} // namespace

BasisVectors::BasisVectors() : RotatorABC<BasisVectors>(9, 6) { NotYet(); }
BasisVectors::BasisVectors(Vector const&, Vector const&, Vector const&) : RotatorABC<BasisVectors>(9, 6) { NotYet(); }
BasisVectors::BasisVectors(Eigen::Matrix3d const&) : RotatorABC<BasisVectors>(9, 6) { NotYet(); }
BasisVectors::BasisVectors(BasisVectors const& other) : RotatorABC<BasisVectors>(other) { NotYet(); }
void BasisVectors::assignDirectorsFromMatrixComposition_(Eigen::Matrix3d const&, Eigen::Matrix3d const&) { NotYet(); }
Vector BasisVectors::d1() const { NotYet(); }
Vector BasisVectors::d2() const { NotYet(); }
Vector BasisVectors::d3() const { NotYet(); }

BasisVectors& BasisVectors::operator=(ABC const&) { NotYet(); }
BasisVectors& BasisVectors::operator=(BasisVectors const&) { NotYet(); }
void BasisVectors::copy(BasisVectors const&) { NotYet(); }
void BasisVectors::addOtherRotationAtLeft(ABC const&) { NotYet(); }
void BasisVectors::addOtherRotationAtRight(ABC const&) { NotYet(); }
void BasisVectors::subtractOtherRotationAtLeft(ABC const&) { NotYet(); }
void BasisVectors::subtractOtherRotationAtRight(ABC const&) { NotYet(); }
Eigen::Vector3d BasisVectors::rotate(Eigen::Vector3d const&) const { NotYet(); }
void BasisVectors::inverse() { NotYet(); }
Eigen::VectorXd BasisVectors::unknowns() const { NotYet(); }
void BasisVectors::unknowns(Eigen::VectorXd const&) { NotYet(); }
Eigen::VectorXd BasisVectors::constraints() { NotYet(); }
void BasisVectors::reset() { NotYet(); }
RotationMatrix BasisVectors::toRotationMatrix() const { NotYet(); }
BasisVectors BasisVectors::toBasisVectors() const { NotYet(); }
Quaternion BasisVectors::toQuaternion() const { NotYet(); }
AxisAndAngle BasisVectors::toAxisAndAngle() const { NotYet(); }
MRP BasisVectors::toMRP() const { NotYet(); }
RotationVector BasisVectors::toRotationVector() const { NotYet(); }
HorizontalPlane BasisVectors::toHorizontalPlane() const { NotYet(); }
Eigen::Matrix3d BasisVectors::getMatrix() const { NotYet(); }
BasisVectors::~BasisVectors() = default;

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
