#pragma once

#include <Eigen/Dense>

namespace Tarn {
namespace Math {

// Moving maximum over windows of k samples. location < 0 puts the window at and after each
// position, location = 0 centres it (k / 2 samples before), location > 0 puts it before.
// The windows must fit the data: 1 <= k <= n, and 2k <= n + 1 unless location is 0;
// std::invalid_argument otherwise. The data is only read.
Eigen::ArrayXd movmax(Eigen::Ref<Eigen::ArrayXd const> const& data, int k, int location);

} // namespace Math
} // namespace Tarn
