// Routines of other modules that the run-time base needs whole: the translator's refusal jqcnsi, the
// header array marks of the unit table.
#include "base/output/shared_routines.hpp"

#include "base/output/kq_output.hpp"
#include "base/output/kq_reports.hpp"
#include "base/output/termination.hpp"
#include "base/output/termination_services.hpp"
#include "base/containers/kq_dicts_dup.hpp"
#include "base/run/kqbas1_variables.hpp"



void jqcnsi(ErrorText& errmes) {
  kqncal("JQCNSI", errmes);
  peret("JQCNSI");
}

namespace kqbas1_procedures {
namespace {
// The handed-out position of the unit table whose unit number is unit (0 when none).
int position_of(std::int32_t unit) {
  for (int pos = 1; pos <= kqbas1_variables::mmaxun; ++pos)
    if (kqbas1_variables::unitalloc[static_cast<std::size_t>(pos)] &&
        kqbas1_variables::kqunitnumber[static_cast<std::size_t>(pos)] == unit)
      return pos;
  return 0;
}
}  // namespace

void setkqishafile(std::int32_t unit, bool ishafile, ErrorText& errmes) {
  const int pos = position_of(unit);
  if (pos == 0) {
    errmes = "E-Unit not allocated";
    termination::error_stop("SetKQIsHAFile", errmes, termination::prog_err_id);
    return;
  }
  kqbas1_variables::kqishafile[static_cast<std::size_t>(pos)] = ishafile;
}

void getkqishafile(std::int32_t unit, bool& ishafile, ErrorText& errmes) {
  const int pos = position_of(unit);
  if (pos == 0) {
    errmes = "E-Unit not allocated";
    termination::error_stop("GetKQISHAFile", errmes, termination::prog_err_id);
    return;
  }
  ishafile = kqbas1_variables::kqishafile[static_cast<std::size_t>(pos)];
}
}  // namespace kqbas1_procedures

void neighbours_reset_for_tests() {
  mslave::isslave = false;
  mslave::thisslavefinishedfile.clear();
  mslave::thisslavetoken.clear();
  jqunits::infun = jqunits::eltun = jqunits::recun = 0;
  jqxqcom1::origseedvalues.clear();
  ErrorText e;
  kqdup1::kqedp1(e);
}
