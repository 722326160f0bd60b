// Defaults of the hooks through which the run-time services call higher folders.
#include "runtime/hooks.hpp"

#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/xqbas1.hpp"

namespace runtime_hooks {

namespace {
// Coefficient numbers count from 1, so with ten marks 1 and 10 pass while 0 and 11 do not. While
// the mark table has size 0, no number passes.
bool in_table(std::int32_t csno) { return csno >= 1 && csno <= jqxqcom1::csisallocated.size(); }
}  // namespace

void default_xqal1c(std::int32_t csno, ErrorText&) {
  if (in_table(csno)) jqxqcom1::csisallocated(csno) = true;
}

void default_xqal1cv2(bool doalloc, bool, std::int32_t csno, ErrorText& errmes) {
  // A number outside the table returns quietly, even with doalloc false; the stop below is only
  // for a number in range whose mark is not set.
  if (!in_table(csno)) return;
  if (doalloc) {
    jqxqcom1::csisallocated(csno) = true;
  } else if (!jqxqcom1::csisallocated(csno)) {
    errmes = "E-Expect CSNO to be allocated";
    termination::error_stop("XQAL1CV2", errmes.view(), termination::prog_err_id);
  }
}

void default_xqda1c(std::int32_t csno, ErrorText&) {
  if (in_table(csno)) jqxqcom1::csisallocated(csno) = false;
}

void default_xqvtp(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                   xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& errmes) {
  // All four sets are initialised before the search, so nothing that the caller left in them
  // survives. A served variable then replaces only cvrp and cvdp; cvip and cvcp stay as
  // initialised.
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cvcp, errmes);
  for (const served_variable& v : served_variables) {
    // The first entry with the number wins, so a second entry for the same variable is not
    // reached.
    if (v.vcno != vcno) continue;
    cvrp = v.cvrp;
    cvdp = v.cvdp;
    return;
  }
  errmes = "E-Variable storage not available";
  termination::error_stop("XQVTP", errmes.view(), termination::prog_err_id);
}

void default_xqutp(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&, ErrorText& errmes) {
  errmes = "E-Coeff not allocated";
  termination::error_stop("XQUTP", errmes.view(), termination::prog_err_id);
}

void default_xqpcuv(std::int32_t, char, std::int32_t, std::int32_t, std::int32_t, bool, bool, float, float, char, char,
                    char, bool&, bool&, ErrorText&) {}

void default_xqcuvtv(std::string_view, std::string_view csvctp, std::int32_t csvcno, bool, std::int64_t,
                     std::span<float> outrealarray, std::int64_t outrealarraystartpos, std::int64_t,
                     std::span<std::int32_t>, std::int64_t, ErrorText& errmes) {
  for (const served_value& v : served_values) {
    if (v.kind != csvctp || v.number != csvcno) continue;
    for (std::size_t k = 0; k < v.values.size(); ++k) {
      // The start position counts from 1: with 3, the first value goes to index 2. Values that
      // would fall beyond the end of the span are dropped without an error.
      const std::size_t at = static_cast<std::size_t>(outrealarraystartpos - 1) + k;
      if (at < outrealarray.size()) outrealarray[at] = v.values[k];
    }
    return;
  }
  errmes = "E-Values not available";
  termination::error_stop("XQCUVTV", errmes.view(), termination::prog_err_id);
}

void default_master_cmf_name(FixedText<512>& name, ErrorText&) { name = kqbas1_variables::cmdfil.view(); }

void default_masterdeleteslaveworkfiles(std::int32_t, ErrorText&) {}

void default_xqutca(std::int32_t, bool, std::span<const std::int32_t>, std::span<const std::int32_t>, bool,
                    std::int32_t, ErrorText&) {}

// Clears the two served tables as well as the pointers, so one test's values cannot reach the
// next. A hook added to the header needs its line here too, or a replaced pointer outlives the
// reset.
void reset_for_tests() {
  master_cmf_name = &default_master_cmf_name;
  masterdeleteslaveworkfiles = &default_masterdeleteslaveworkfiles;
  xqpcuv = &default_xqpcuv;
  xqutca = &default_xqutca;
  xqcuvtv = &default_xqcuvtv;
  served_values.clear();
  xqal1c = &default_xqal1c;
  xqal1cv2 = &default_xqal1cv2;
  xqda1c = &default_xqda1c;
  xqvtp = &default_xqvtp;
  xqutp = &default_xqutp;
  served_variables.clear();
}

}  // namespace runtime_hooks
