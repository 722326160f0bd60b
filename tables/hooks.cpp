// Defaults of the hooks through which the model tables call higher folders.
#include "tables/hooks.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"

namespace tables_hooks {

// Supplies what the hooks do while no owner has replaced them. The three flag defaults differ only
// in the table they describe: each hands a flag_table to stored_flag, which checks the number,
// copies the flag out and then validates it. The coefficient default has no values to point at, so
// it reports the coefficient and stops. reset_for_tests points all four hooks back at these
// functions.
void default_xqctp(std::int32_t csno, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&,
                   xqbas1::tpcsvcipointers&, xqbas1::tpcscpointers&, ErrorText& errmes) {
  std::string name;
  // A number outside csnam leaves the name empty, so the report can be written for a bad csno
  // without indexing past the table.
  if (csno >= 1 && csno <= jqxqcom1::csnam.size()) name = jqxqcom1::csnam(csno).trim_str();
  kq_output::kq_to_out('t', 0, " Coefficient ", std::to_string(csno), " ", name,
                       " is not allocated yet are about to use it.");
  errmes = "E-Coeff not allocated";
  termination::error_stop("XQCTP", errmes, termination::prog_err_id);
}

namespace {

// Holds a reference and views rather than copies; the defaults below build it from module tables
// and literals for the length of one call.
struct flag_table {
  const FArray<FixedText<1>, 1>& flags;
  std::int64_t extent;      // the numbers the table holds
  std::string_view routine; // "JQSSTP"
  std::string_view word;    // "SETNO"
  std::string_view column;  // "STPOSTSIM"
};

// The flag of number n of the table into psimch; `more` writes the lines that follow the first
// one of a report.
void stored_flag(std::int32_t n, std::span<char> psimch, ErrorText& errmes, const flag_table& t,
                 const std::function<void()>& more) {
  // Comes before the range test, so a number of 0 or less gives "n" even when the table is empty.
  if (n <= 0) {
    assign_text(psimch, "n");
    return;
  }
  if (n > t.extent) {
    errmes = cat_text("E-Unexpected ", t.word);
    termination::error_stop(t.routine, errmes.view(), termination::prog_err_id);
    return;
  }
  // The copy precedes the check, so psimch holds the stored character even when that character is
  // then rejected.
  assign_text(psimch, t.flags(n).view());
  // psimch may be longer than one character: "y" in a span of four arrives as "y" and three
  // blanks, which must be trimmed before comparing.
  const std::string_view got = trim_right(std::string_view(psimch.data(), psimch.size()));
  if (got == "n" || got == "y") return;
  kq_output::kq_to_out_2('t', 0, m_str::str_from_line_char(cat_text("PSIMCH=\"", got, "\", ", t.word, "=")),
                         m_str::str_from_int(n));
  if (more) more();
  errmes = cat_text("E-Invalid value for ", t.column);
  termination::error_stop(t.routine, errmes.view(), termination::prog_err_id);
}

}  // namespace

void default_jqsstp(std::int32_t setno, std::span<char> psimch, ErrorText& errmes) {
  using namespace jqxqcom1;
  stored_flag(setno, psimch, errmes, {stpostsim, stpostsim.size(), "JQSSTP", "SETNO", "STPOSTSIM"}, nullptr);
}

void default_jqsssp(std::int32_t ssno, std::span<char> psimch, ErrorText& errmes) {
  using namespace jqxqcom1;
  // The report for a bad flag also reads ssltsn and ssbgsn at the same number, so the shortest of
  // the three sets the limit. With lengths 10, 8 and 8, number 9 is already unexpected.
  const std::int64_t extent = std::min({sspostsim.size(), ssltsn.size(), ssbgsn.size()});
  stored_flag(ssno, psimch, errmes, {sspostsim, extent, "JQSSSP", "SSNO", "SSPOSTSIM"}, [ssno] {
    kq_output::kq_to_out_4('t', 0, m_str::str_from_line_char("LitSetNo="), m_str::str_from_int(ssltsn(ssno)),
                           m_str::str_from_line_char(", BigSetNo="), m_str::str_from_int(ssbgsn(ssno)));
  });
}

void default_jqscsp(std::int32_t csno, std::span<char> psimch, ErrorText& errmes) {
  using namespace jqxqcom1;
  stored_flag(csno, psimch, errmes, {cspostsim, cspostsim.size(), "JQSCSP", "CSNO", "CSPOSTSIM"}, nullptr);
}

void reset_for_tests() {
  xqctp = &default_xqctp;
  jqsstp = &default_jqsstp;
  jqsssp = &default_jqsssp;
  jqscsp = &default_jqscsp;
}

}  // namespace tables_hooks
