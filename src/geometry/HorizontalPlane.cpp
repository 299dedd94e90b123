#include "geometry/Rotations.hpp"

#include <stdexcept>

namespace Tarn {
namespace Geometry {
namespace Rotation {

namespace {
// This representation is declared so that every rotation can name it; its behaviour comes later.
[[noreturn]] void NotYet() { throw std::logic_error("not available yet"); }
} // namespace

HorizontalPlane::HorizontalPlane() : RotatorABC<HorizontalPlane>(1, 0), theta_(0.0) { NotYet(); }
HorizontalPlane::HorizontalPlane(double const&) : RotatorABC<HorizontalPlane>(1, 0), theta_(0.0) { NotYet(); }
HorizontalPlane::HorizontalPlane(Eigen::Matrix3d const&) : RotatorABC<HorizontalPlane>(1, 0), theta_(0.0) { NotYet(); }
HorizontalPlane::HorizontalPlane(HorizontalPlane const& other) : RotatorABC<HorizontalPlane>(other), theta_(0.0) { NotYet(); }
void HorizontalPlane::checkMatrix_(Eigen::Matrix3d const&) { NotYet(); }
double HorizontalPlane::getAngleFromR_(Eigen::Matrix3d const&) { NotYet(); }
Vector HorizontalPlane::d1() const { NotYet(); }
Vector HorizontalPlane::d2() const { NotYet(); }
Vector HorizontalPlane::d3() const { NotYet(); }

HorizontalPlane& HorizontalPlane::operator=(ABC const&) { NotYet(); }
HorizontalPlane& HorizontalPlane::operator=(HorizontalPlane const&) { NotYet(); }
void HorizontalPlane::copy(HorizontalPlane const&) { NotYet(); }
void HorizontalPlane::addOtherRotationAtLeft(ABC const&) { NotYet(); }
void HorizontalPlane::addOtherRotationAtRight(ABC const&) { NotYet(); }
void HorizontalPlane::subtractOtherRotationAtLeft(ABC const&) { NotYet(); }
void HorizontalPlane::subtractOtherRotationAtRight(ABC const&) { NotYet(); }
Eigen::Vector3d HorizontalPlane::rotate(Eigen::Vector3d const&) const { NotYet(); }
void HorizontalPlane::inverse() { NotYet(); }
Eigen::VectorXd HorizontalPlane::unknowns() const { NotYet(); }
void HorizontalPlane::unknowns(Eigen::VectorXd const&) { NotYet(); }
Eigen::VectorXd HorizontalPlane::constraints() { NotYet(); }
void HorizontalPlane::reset() { NotYet(); }
RotationMatrix HorizontalPlane::toRotationMatrix() const { NotYet(); }
BasisVectors HorizontalPlane::toBasisVectors() const { NotYet(); }
Quaternion HorizontalPlane::toQuaternion() const { NotYet(); }
AxisAndAngle HorizontalPlane::toAxisAndAngle() const { NotYet(); }
MRP HorizontalPlane::toMRP() const { NotYet(); }
RotationVector HorizontalPlane::toRotationVector() const { NotYet(); }
HorizontalPlane HorizontalPlane::toHorizontalPlane() const { NotYet(); }
Eigen::Matrix3d HorizontalPlane::getMatrix() const { NotYet(); }
HorizontalPlane::~HorizontalPlane() = default;

} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
