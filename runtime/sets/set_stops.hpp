// The one way the set services end a run: the error text into the buffer, then error_stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/output/termination.hpp"

namespace run_sets {

// Puts TEXT into ERRMES and stops through termination::error_stop under the routine name RNAME.
[[noreturn]] inline void stop(std::string_view rname, ErrorText& errmes, std::string_view text, std::int32_t kind,
                              std::optional<std::int32_t> status = std::nullopt) {
  errmes = text;
  termination::final_error_stop(rname, errmes.view(), kind, status);
}

}  // namespace run_sets
