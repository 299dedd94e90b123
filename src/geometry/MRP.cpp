#include "geometry/Rotations.hpp"

#include <stdexcept>

namespace Tarn {
namespace Geometry {
namespace Rotation {

namespace {
// This representation is declared so that every rotation can name it; its behaviour comes later.
[[noreturn]] void NotYet() { throw std::logic_error("not available yet"); }
} // namespace

MRP::MRP() : RotatorABC<MRP>(3, 0) { NotYet(); }
MRP::MRP(Eigen::Vector3d const&) : RotatorABC<MRP>(3, 0) { NotYet(); }
MRP::MRP(Eigen::Matrix3d const&) : RotatorABC<MRP>(3, 0) { NotYet(); }
MRP::MRP(MRP const& other) : RotatorABC<MRP>(other) { NotYet(); }
double MRP::norm() const { NotYet(); }
Eigen::Vector3d MRP::shadowRepr() const { NotYet(); }
void MRP::setInUnitCircle_() { NotYet(); }
Eigen::Vector3d MRP::sigmaMult_(Eigen::Vector3d, Eigen::Vector3d) { NotYet(); }

MRP& MRP::operator=(ABC const&) { NotYet(); }
MRP& MRP::operator=(MRP const&) { NotYet(); }
void MRP::copy(MRP const&) { NotYet(); }
void MRP::addOtherRotationAtLeft(ABC const&) { NotYet(); }
void MRP::addOtherRotationAtRight(ABC const&) { NotYet(); }
void MRP::subtractOtherRotationAtLeft(ABC const&) { NotYet(); }
void MRP::subtractOtherRotationAtRight(ABC const&) { NotYet(); }
Eigen::Vector3d MRP::rotate(Eigen::Vector3d const&) const { NotYet(); }
void MRP::inverse() { NotYet(); }
Eigen::VectorXd MRP::unknowns() const { NotYet(); }
void MRP::unknowns(Eigen::VectorXd const&) { NotYet(); }
Eigen::VectorXd MRP::constraints() { NotYet(); }
void MRP::reset() { NotYet(); }
RotationMatrix MRP::toRotationMatrix() const { NotYet(); }
BasisVectors MRP::toBasisVectors() const { NotYet(); }
Quaternion MRP::toQuaternion() const { NotYet(); }
AxisAndAngle MRP::toAxisAndAngle() const { NotYet(); }
MRP MRP::toMRP() const { NotYet(); }
RotationVector MRP::toRotationVector() const { NotYet(); }
HorizontalPlane MRP::toHorizontalPlane() const { NotYet(); }
Eigen::Matrix3d MRP::getMatrix() const { NotYet(); }
MRP::~MRP() = default;

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
