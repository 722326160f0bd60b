// Allocation failures of the own LU analysis: sizes checked in 64 bits, and the run ended with an allocation error.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "base/core/run_end.hpp"
#include "base/output/termination.hpp"

namespace lu_alloc {

// Ends the run with an allocation error (as a failed allocation of the named routine does).
[[noreturn]] inline void failed(std::string_view caller) {
  termination::error_stop(caller, "E-Insufficient memory", termination::alloc_err_id, 5020);  // 5020: out of memory
  throw RunEnd{1};  // error_stop does not return for allocation errors
}

// An allocation size worked out in 64 bits; one that does not fit a 4-byte count is an allocation failure.
inline std::int32_t size4(std::int64_t size, std::string_view caller) {
  if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) failed(caller);
  return static_cast<std::int32_t>(size);
}

}  // namespace lu_alloc
