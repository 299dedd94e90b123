#pragma once

#include "geometry/RotationABC.hpp"

#include <Eigen/Core>

#include <memory>
#include <stdexcept>
#include <string>

namespace Tarn {
namespace Geometry {
namespace Rotation {
namespace Details {

template <typename T>
struct RotatorType;
template <>
struct RotatorType<Quaternion>
{
    static constexpr RotatorTypeEnum value = RotatorTypeEnum::QUATERNION;
};
template <>
struct RotatorType<BasisVectors>
{
    static constexpr RotatorTypeEnum value = RotatorTypeEnum::BASIS_VECTORS;
};
template <>
struct RotatorType<AxisAndAngle>
{
    static constexpr RotatorTypeEnum value = RotatorTypeEnum::AXIS_AND_ANGLE;
};
template <>
struct RotatorType<RotationMatrix>
{
    static constexpr RotatorTypeEnum value = RotatorTypeEnum::ROTATION_MATRIX;
};
template <>
struct RotatorType<MRP>
{
    static constexpr RotatorTypeEnum value = RotatorTypeEnum::MRP;
};
template <>
struct RotatorType<RotationVector>
{
    static constexpr RotatorTypeEnum value = RotatorTypeEnum::ROTATION_VECTOR;
};
template <>
struct RotatorType<HorizontalPlane>
{
    static constexpr RotatorTypeEnum value = RotatorTypeEnum::HORIZONTAL_PLANE;
};

// Common base of the representations, T being the representation itself. It owns the buffers
// that unknowns() and constraints() fill, and a scratch rotation for inverseRotate.
// Copies get fresh buffers and no scratch rotation; assignments leave both alone.
template <typename T>
class RotatorABC : public ABC
{
public:
    ~RotatorABC() override = default;

    virtual T& operator=(ABC const& other) = 0;
    virtual T& operator=(T const& other) = 0;

    RotatorTypeEnum getRotatorType() const override { return RotatorType<T>::value; }

    // Allocates the scratch rotation on the first call only.
    Eigen::Vector3d inverseRotate(Eigen::Vector3d const& v) const override
    {
        if (!inverseRotator_)
        {
            inverseRotator_ = std::make_unique<T>();
        }
        inverseRotator_->copy(static_cast<T const&>(*this));
        inverseRotator_->inverse();
        return inverseRotator_->rotate(v);
    }

protected:
    RotatorABC(int const& nUnknowns, int const& nConstraints)
        : nUnknowns_(nUnknowns), nConstraints_(nConstraints), unknowns_(nUnknowns), constraints_(nConstraints)
    {
    }

    RotatorABC(RotatorABC const& other)
        : ABC(other),
          nUnknowns_(other.nUnknowns_),
          nConstraints_(other.nConstraints_),
          unknowns_(other.nUnknowns_),
          constraints_(other.nConstraints_)
    {
    }

    RotatorABC& operator=(RotatorABC const&) { return *this; }

    // The setters read the first nUnknowns_ entries: a shorter vector would be read past its end.
    void checkUnknownsSize_(Eigen::VectorXd const& v) const
    {
        if (v.size() < nUnknowns_)
        {
            throw std::invalid_argument("Rotation unknowns: expected at least " + std::to_string(nUnknowns_)
                                        + " values, got " + std::to_string(v.size()));
        }
    }

    int nUnknowns_;
    int nConstraints_;
    mutable Eigen::VectorXd unknowns_;
    Eigen::VectorXd constraints_;
    mutable std::unique_ptr<T> inverseRotator_;
};

} // namespace Details
} // namespace Rotation
} // namespace Geometry
} // namespace Tarn
