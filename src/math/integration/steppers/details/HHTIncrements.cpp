// Newmark's updates of an HHT iterate from an increment of its accelerations or displacements,
// with rotations composed on the rotation group, and the 3 x 3 operators of rotation vectors
// that the Newton matrix uses.
#include "geometry/Quaternion.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/sx3Manipulation.hpp"
#include "math/Tools.hpp"
#include "math/integration/steppers/HHT.hpp"

#include <unsupported/Eigen/MatrixFunctions>

#include <cmath>
#include <complex>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

namespace {

using Geometry::Rotation::Quaternion;
using Geometry::Rotation::RotationMatrix;
using Geometry::Rotation::RotationVector;

// The quaternion of a rotation vector; below a squared norm of 1e-20 its first-order form,
// which is not normalised.
Quaternion QuaternionOf_(Eigen::Vector3d const& psi)
{
    double const t2(psi.squaredNorm());
    // A squared norm of 1e-20 is an angle of 1e-10. Example: psi = (pi, 0, 0) gives theta = pi and
    // v = (1, 0, 0), so q = (0, 1, 0, 0), a half turn about x.
    if (t2 > 1e-20)
    {
        double const theta(std::sqrt(t2));
        Eigen::Vector3d const v(psi * (std::sin(0.5 * theta) / theta));
        return Quaternion(std::cos(0.5 * theta), v[0], v[1], v[2]);
    }
    // This form is q = (1, psi / 2). Its norm differs from 1 by about |psi|^2 / 8, at most
    // 1.25e-21 here, which is below double precision.
    return Quaternion(1.0, 0.5 * psi[0], 0.5 * psi[1], 0.5 * psi[2]);
}

bool IsRotation_(Details::Indexer const& segment)
{
    // Only rotation-vector segments take the rotation-group path. Every other segment gets the
    // linear Newmark updates.
    return segment.type == Geometry::RotatorTypeEnum::ROTATION_VECTOR;
}

StateIndexer::IndexMap const& Map_(StateIndexer const& indexer, char const* name)
{
    // at() throws std::out_of_range for an absent name; it never inserts an empty map.
    return indexer.indexMaps.at(name);
}

// Turns the step-start rotation of segment k by the step rotation psi (matrix P) on the left,
// in the representation the positions hold it in.
void TurnPosition_(StateIndexer const& indexer, std::int64_t k, Eigen::Vector3d const& psi, Eigen::Matrix3d const& P,
                   ConstVector const& position, Vector positionOut)
{
    auto const& rotToQuat(Map_(indexer, "rotToQuat"));
    auto const quaternion(rotToQuat.find(k));
    if (quaternion != rotToQuat.end())
    {
        std::int64_t const o(quaternion->second);
        // Offset o indexes the positions, which hold four entries per quaternion. The index k used
        // elsewhere is the three-entry slot in the derivative-sized vectors.
        Quaternion const q0(position[o], position[o + 1], position[o + 2], position[o + 3]);
        Quaternion q(QuaternionOf_(psi));
        // q0 is placed at the right of the step quaternion, matching P * R0 in the matrix branch.
        q.addOtherRotationAtRight(q0);
        positionOut.segment<4>(o) = q.unknowns();
        return;
    }
    // A k found in neither map makes at() throw std::out_of_range.
    std::int64_t const o(Map_(indexer, "rotToRot").at(k));
    Eigen::Matrix3d const R0(RotationVector(Eigen::Vector3d(position.segment<3>(o))).toRotationMatrix().getMatrix());
    RotationMatrix const R(P * R0);
    positionOut.segment<3>(o) = R.toRotationVector().unknowns();
}

} // namespace

void HHT::updateVelAcc_(double dt, Vector velocityOut, Vector accelerationOut, ConstVector const& velocity,
                        ConstVector const& acceleration, ConstVector const& dq) const
{
    // This is Newmark's update from a displacement increment dq. Example: beta = 1/4, gamma = 1/2,
    // dt = 0.1, zero start velocity and acceleration, dq = 0.01. Then a = 0.01 / 0.0025 = 4 and v
    // = 20 * 0.01 = 0.2, which equals dt * gamma * a.
    velocityOut = (1.0 - gamma_ / beta_) * velocity + (gamma_ / (beta_ * dt)) * dq +
                  dt * (1.0 - gamma_ / (2.0 * beta_)) * acceleration;
    accelerationOut =
        dq / (beta_ * dt * dt) - velocity / (beta_ * dt) - ((0.5 - beta_) / beta_) * acceleration;
}

void HHT::accelerationIncrement_(double dt, ConstVector const& position, ConstVector const& velocity,
                                 ConstVector const& acceleration, Vector positionOut, Vector velocityOut,
                                 Vector accelerationOut, ConstVector const& d, Vector total)
{
    // The indexers are rebuilt when flagged, before any map or segment is read.
    if (rotVecIndexer_.needsReset)
    {
        rotVecIndexer_.resetIndices_();
    }
    // total accumulates every correction applied in this step. The iterate's accelerations are the
    // step start's plus that sum.
    total += d;
    accelerationOut = acceleration + total;
    for (auto const& [k, segment] : rotVecIndexer_.indexers)
    {
        if (!IsRotation_(segment))
        {
            std::int64_t const o(Map_(rotVecIndexer_, "otherToOther").at(k));
            std::int64_t const n(segment.stateSize);
            positionOut.segment(o, n) =
                position.segment(o, n) + dt * velocity.segment(k, n) +
                dt * dt * ((0.5 - beta_) * acceleration.segment(k, n) + beta_ * accelerationOut.segment(k, n));
            // The step displacement is stored for each segment. For rotations it feeds updateBta_
            // in ACCELERATION mode.
            stepDisplacement_.segment(k, n) = positionOut.segment(o, n) - position.segment(o, n);
            velocityOut.segment(k, n) =
                velocity.segment(k, n) +
                dt * ((1.0 - gamma_) * acceleration.segment(k, n) + gamma_ * accelerationOut.segment(k, n));
            continue;
        }
        Eigen::Vector3d const a(accelerationOut.segment<3>(k));
        Eigen::Vector3d const v(velocity.segment<3>(k));
        Eigen::Vector3d const a0(acceleration.segment<3>(k));
        // Z is beta dt^2. u is the Newmark displacement built from the iterate's acceleration a.
        double const Z(beta_ * dt * dt);
        Eigen::Vector3d const u(dt * v + dt * dt * ((0.5 - beta_) * a0 + beta_ * a));
        // The solution of (I - Z hat(a)) psi = u.
        Eigen::Vector3d const psi((u + Z * a.cross(u) + Z * Z * a.dot(u) * a) / (1.0 + Z * Z * a.squaredNorm()));
        stepDisplacement_.segment<3>(k) = psi;
        Eigen::Matrix3d L;
        // L is exp(hat(psi)), the rotation matrix of psi. It turns the step-start velocity,
        // advanced by (1 - gamma) dt a0, before gamma dt a is added.
        setLambda_(psi, L);
        velocityOut.segment<3>(k) = L * (v + (1.0 - gamma_) * dt * a0) + gamma_ * dt * a;
        // The same L serves as the step rotation P that turns the position.
        TurnPosition_(rotVecIndexer_, k, psi, L, position, positionOut);
    }
}

void HHT::displacementIncrement_(double dt, ConstVector const& position, ConstVector const& velocity,
                                 ConstVector const& acceleration, Vector positionOut, Vector velocityOut,
                                 Vector accelerationOut, ConstVector const& d, Vector total)
{
    if (rotVecIndexer_.needsReset)
    {
        rotVecIndexer_.resetIndices_();
    }
    for (auto const& [k, segment] : rotVecIndexer_.indexers)
    {
        if (!IsRotation_(segment))
        {
            std::int64_t const o(Map_(rotVecIndexer_, "otherToOther").at(k));
            std::int64_t const n(segment.stateSize);
            // For non-rotations, total is the displacement from the step start. Newmark's velocity
            // and acceleration follow from it, and so does the position.
            total.segment(k, n) += d.segment(k, n);
            updateVelAcc_(dt, velocityOut.segment(k, n), accelerationOut.segment(k, n), velocity.segment(k, n),
                          acceleration.segment(k, n), total.segment(k, n));
            positionOut.segment(o, n) = position.segment(o, n) + total.segment(k, n);
            continue;
        }
        // The correction is composed on the left of the rotation accumulated so far; d and
        // total may be the same vector, so both are read first.
        Eigen::Vector3d const psi0(total.segment<3>(k));
        Eigen::Vector3d const delta(d.segment<3>(k));
        Eigen::Matrix3d lambda;
        setLambda_(psi0, lambda);
        // P is exp(hat(psi0)) turned further by delta on the left. psi1 below is a rotation vector
        // whose exponential is P, taken from the real part of a complex matrix logarithm.
        Eigen::Matrix3d const P(RotationVector(delta).getMatrix() * lambda);
        Eigen::Matrix3cd const logP(P.cast<std::complex<double>>().log());
        Eigen::Vector3d const psi1(Geometry::so3ToR3(logP.real()));
        total.segment<3>(k) = psi1;
        Eigen::Vector3d vN;
        Eigen::Vector3d aN;
        // The Newmark update uses psi1 as the displacement. Its velocity and acceleration are then
        // turned by P.
        updateVelAcc_(dt, vN, aN, velocity.segment<3>(k), acceleration.segment<3>(k), psi1);
        velocityOut.segment<3>(k) = P * vN;
        accelerationOut.segment<3>(k) = P * aN;
        TurnPosition_(rotVecIndexer_, k, psi1, P, position, positionOut);
    }
}

// Builds a derivative-indexed vector from positions. Quaternions are converted to rotation
// vectors, while rotation vectors and other entries are copied. setupStep_ uses it to weight the
// increment norm.
void HHT::orientationsToRotationVector_(ConstVector const& in, Vector out) const
{
    if (rotVecIndexer_.needsReset)
    {
        rotVecIndexer_.resetIndices_();
    }
    for (auto const& [k, segment] : rotVecIndexer_.indexers)
    {
        if (!IsRotation_(segment))
        {
            std::int64_t const o(Map_(rotVecIndexer_, "otherToOther").at(k));
            out.segment(k, segment.stateSize) = in.segment(o, segment.stateSize);
            continue;
        }
        auto const& rotToQuat(Map_(rotVecIndexer_, "rotToQuat"));
        auto const quaternion(rotToQuat.find(k));
        if (quaternion != rotToQuat.end())
        {
            std::int64_t const o(quaternion->second);
            Quaternion const q(in[o], in[o + 1], in[o + 2], in[o + 3]);
            out.segment<3>(k) = q.toRotationVector().unknowns();
        }
        else
        {
            out.segment<3>(k) = in.segment<3>(Map_(rotVecIndexer_, "rotToRot").at(k));
        }
    }
}

void HHT::setTsInvT_(Eigen::Vector3d const& psi, Eigen::Ref<Eigen::Matrix3d> out)
{
    double const t2(psi.squaredNorm());
    // The identity is returned whenever IsClose judges the squared norm close to zero with 1e-8.
    if (IsClose(t2, 0.0, 1e-8))
    {
        out.setIdentity();
        return;
    }
    double const theta(std::sqrt(t2));
    // Example: theta = pi/2 gives g = (pi/4) / tan(pi/4) = pi/4, about 0.785. In POSITION mode,
    // updateBtp_ evaluates this at the accumulated increment.
    double const g((0.5 * theta) / std::tan(0.5 * theta));
    out = (1.0 - g) * psi * psi.transpose() / t2 + g * Eigen::Matrix3d::Identity() + 0.5 * Geometry::R3Toso3(psi);
}

void HHT::setTsT_(Eigen::Vector3d const& psi, Eigen::Ref<Eigen::Matrix3d> out)
{
    double const t2(psi.squaredNorm());
    if (IsClose(t2, 0.0, 1e-8))
    {
        out.setIdentity();
        return;
    }
    double const theta(std::sqrt(t2));
    // Example: theta = pi/2 gives h = 4 / pi^2, about 0.405, and g = (pi/2 - 1) / (pi^3 / 8),
    // about 0.147. In ACCELERATION mode, updateBta_ evaluates this at the step displacement.
    double const h((1.0 - std::cos(theta)) / t2);
    double const g((theta - std::sin(theta)) / (theta * theta * theta));
    Eigen::Matrix3d const hat(Geometry::R3Toso3(psi));
    out = Eigen::Matrix3d::Identity() - h * hat - g * hat * hat;
}

void HHT::setLambda_(Eigen::Vector3d const& psi, Eigen::Ref<Eigen::Matrix3d> out)
{
    // Eigen's general matrix exponential of the skew matrix gives the rotation matrix of psi.
    out = Geometry::R3Toso3(psi).exp();
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
