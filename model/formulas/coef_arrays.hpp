// FENMOR's coefficient arrays by number for the formula bodies: bound once per call against the
// current sizes of the sets the model store gives for each extent (a constant extent as it is).
#pragma once

#include <array>
#include <cstdint>

#include "model/frames/kernel.hpp"

namespace coef_arrays {

// The set of each extent of coefficient n (0 for a constant extent and past its rank).
using Sets = std::array<std::int32_t, kernel::max_rank>;
Sets sets(std::int32_t n);

// The single-precision array of coefficient n; the run stops when it has none of that type or its
// storage is smaller than its extents.
kernel::Array<float> real(std::int32_t n);
// The 4-byte integer array of coefficient n.
kernel::Array<std::int32_t> integer(std::int32_t n);
// The single-precision array of variable n (the simulation results it holds when the body runs).
kernel::Array<float> variable(std::int32_t n);

}  // namespace coef_arrays
