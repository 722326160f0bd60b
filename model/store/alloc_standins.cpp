// Stand-in for the step solver's array-size check: number, type and element-count tests, no limit.
#include "model/store/alloc_standins.hpp"

#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/step_solver_standins.hpp"

namespace {
// Callers return straight after this, so no later check runs even if error_stop comes back.
void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQTARSZ2", errmes, termination::prog_err_id);
}
}  // namespace

void xqtarsz2(std::string_view kind, std::int32_t n, ErrorText& errmes) {
  if (text_equal(kind, "cs")) {
    // The range test must precede the cstp lookup, which is indexed by n.
    if (n < 1 || n > jqxqcom1::numcs) return stop("E - csno out of range", errmes);
    const char tp = jqxqcom1::cstp(n)(1);
    if (tp != 'r' && tp != 'i' && tp != 's') return stop(std::string("E-Unexpected CSTP: ") + tp, errmes);
  } else if (text_equal(kind, "vc")) {
    // Variables get no type-letter test, only the number check.
    if (n < 1 || n > jqxqcom1::numvc) return stop("E - vcno out of range", errmes);
  } else {
    return stop("E-bad csvctp (cs/vc)", errmes);
  }
  std::int64_t size = 0;
  // The size itself is not used; the call is made for the checks xqcvsizi8 does.
  xqcvsizi8(kind, n, size, errmes);
}
