#pragma once

namespace Tarn {
namespace Geometry {

// The values are keys of the state indexer's rotation maps: keep them stable.
enum class RotatorTypeEnum : int
{
    QUATERNION = 0,
    BASIS_VECTORS = 1,
    AXIS_AND_ANGLE = 2,
    ROTATION_MATRIX = 3,
    MRP = 4,
    ROTATION_VECTOR = 5,
    HORIZONTAL_PLANE = 6,
};

} // namespace Geometry
} // namespace Tarn
