// Defaults of the hooks through which the model tables call higher folders.
#include "tables/hooks.hpp"

#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_coefficients.hpp"

namespace tables_hooks {

void default_xqctp(std::int32_t csno, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&,
                   xqbas1::tpcsvcipointers&, xqbas1::tpcscpointers&, ErrorText& errmes) {
  std::string name;
  if (csno >= 1 && csno <= jqxqcom1::csnam.size()) name = jqxqcom1::csnam(csno).trim_str();
  kq_output::kq_to_out('t', 0, " Coefficient ", std::to_string(csno), " ", name,
                       " is not allocated yet are about to use it.");
  errmes = "E-Coeff not allocated";
  termination::error_stop("XQCTP", errmes, termination::prog_err_id);
}

void reset_for_tests() { xqctp = &default_xqctp; }

}  // namespace tables_hooks
