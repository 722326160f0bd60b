// Defaults of the simulation folder's hooks.
#include "solver/hooks.hpp"

#include "base/output/termination.hpp"

namespace solver_hooks {

namespace {
// errmes is set before the stop, so the text is with the caller even if error_stop returns.
void missing(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}
}  // namespace

// xqsim points here until another driver is assigned. Only errmes is written: use48, scaleq,
// newtcn and prevas keep the caller's values.
void default_xqsim(std::string_view, bool, bool&, bool&, bool, std::string_view, std::string_view, bool,
                   std::string_view, std::int32_t, std::int32_t, std::int32_t&, std::int32_t, bool, double, double, bool,
                   std::int32_t, std::int32_t, float&, std::string_view, std::string_view, bool, bool,
                   ErrorText& errmes) {
  missing("XQSIM", "E-The MA48/MA28 step driver (XQSIM) is not in this program", errmes);
}

void reset_for_tests() {
  xqsim = &default_xqsim;
}

}  // namespace solver_hooks
