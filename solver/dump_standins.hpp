// Stand-in for the unit of the current-value dump file, which the run-files code will own with the
// other run units of xqrun1.
#pragma once

#include <cstdint>

namespace xqrun1 {
inline std::int32_t dumpcuvallstepsunit = 0;  // "-DumpCUV.har", opened under debug option 248
}  // namespace xqrun1
