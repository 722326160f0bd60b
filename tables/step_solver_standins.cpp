// Stand-in for the step solver's object-size service: sizes from the set table's current sizes.
#include "tables/step_solver_standins.hpp"


#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace {

// Counts the values of a coefficient or variable by multiplying the current sizes of its argument
// sets. xqcvsizi8 first selects the argument count, first slot and set list for the kind, then
// runs one product loop shared by both; bad input ends in stop.
void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQCVSIZI8", errmes, termination::prog_err_id);
}

}  // namespace

void xqcvsizi8(std::string_view csvctp, std::int32_t csvcno, std::int64_t& size, ErrorText& errmes) {
  using namespace jqxqcom1;
  std::int32_t nind = 0;
  std::int32_t first = 0;
  const FArray<std::int32_t, 1>* sets = nullptr;
  bool string_valued = false;
  if (text_equal(csvctp, "cs")) {
    if (csvcno < 1 || csvcno > numcs) return stop("E - csno out of range", errmes);
    nind = csnind(csvcno);
    first = csstnp(csvcno);
    sets = &csstn;
    string_valued = cstp(csvcno) == "s";
  } else if (text_equal(csvctp, "vc")) {
    if (csvcno < 1 || csvcno > numvc) return stop("E - vcno out of range", errmes);
    nind = vcnind(csvcno);
    first = vcstnp(csvcno);
    sets = &vcstn;
  } else {
    return stop("E-bad csvctp (cs/vc)", errmes);
  }
  size = 1;
  for (std::int32_t j = 0; j < nind; ++j) {
    // An object's argument sets occupy consecutive slots of the list, starting at first.
    const std::int32_t setno = (*sets)(first + j);
    const std::int32_t n = ssz(setno);
    if (n < 0) return stop("E-Set size should not be negative", errmes);
    // Sizes 3 and 4 give 12, and a cschlen of 8 raises that to 96. An empty set makes the result
    // 0.
    size *= n;
  }
  if (string_valued) size *= cschlen(csvcno);
}
