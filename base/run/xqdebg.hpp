// The numbered debug switches of the run (module xqdebg), all off in normal runs.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

namespace xqdebg {
inline constexpr std::int32_t mmdebg = 400;
inline std::int32_t debg[mmdebg + 1] = {};  // 1..400 (index 0 unused)
inline FArrayView<std::int32_t, 1> debg_view() { return FArrayView<std::int32_t, 1>(debg + 1, {FBounds{1, mmdebg}}); }
}  // namespace xqdebg
