// The per-call integer vector IQB of the MA48 factorize and solves; failing to get it ends the run.
#include <algorithm>
#include <new>
#include <string>

#include "base/core/run_end.hpp"
#include "base/output/kq_output.hpp"
#include "lu/ma48_record.hpp"

std::vector<std::int32_t> ma48_iqb(std::int32_t n, std::string_view routine) {
  try {
    return std::vector<std::int32_t>(static_cast<std::size_t>(std::max(n, 1)), 0);
  } catch (const std::bad_alloc&) {
    kq_output::kq_to_out('t', 0, " %% Problem allocating IQB in ", routine, ". Must stop");
    throw RunEnd{1};
  }
}
