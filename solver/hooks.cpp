// Defaults of the simulation folder's hooks.
#include "solver/hooks.hpp"

#include "base/output/termination.hpp"

namespace solver_hooks {

void default_xqutp(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&, ErrorText& errmes) {
  errmes = "E-Coeff not allocated";
  termination::error_stop("XQUTP", errmes.view(), termination::prog_err_id);
}

void reset_for_tests() { xqutp = &default_xqutp; }

}  // namespace solver_hooks
