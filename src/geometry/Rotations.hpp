#pragma once

// The seven rotation representations, for code that converts between them.
#include "geometry/AxisAndAngle.hpp"
#include "geometry/BasisVectors.hpp"
#include "geometry/HorizontalPlane.hpp"
#include "geometry/MRP.hpp"
#include "geometry/Quaternion.hpp"
#include "geometry/RotationMatrix.hpp"
#include "geometry/RotationVector.hpp"
#include "geometry/Tools.hpp"
