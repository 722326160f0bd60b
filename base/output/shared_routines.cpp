// Routines of other modules that the run-time base needs whole: the translator's refusal jqcnsi, the
// header array marks of the unit table and the plain writer of an array of texts.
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

void kqtoac(char act, std::int32_t unit, std::span<const std::string_view> array, std::int32_t start,
            std::int32_t number, ErrorText& errmes) {
  const auto dim = static_cast<std::int32_t>(array.size());
  if (number < 0 || start < 1 || start + number - 1 > dim) {
    errmes = "E-Array bounds in KQTOAC";
    termination::error_stop("KQTOAC", errmes, termination::prog_err_id);
    return;
  }
  for (std::int32_t k = start; k <= start + number - 1; ++k)
    kq_output::kq_to_out_1(act, unit, array[static_cast<std::size_t>(k - 1)]);
}

void neighbours_reset_for_tests() {
  mslave::isslave = false;
  mslave::thisslavefinishedfile.clear();
  jqunits::infun = 0;
  jqxqcom1::origseedvalues.clear();
  ErrorText e;
  kqdup1::dallhst(e);
}
