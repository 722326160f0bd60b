// Failed assertions: the position lines within the limits of the assertion
// mode, the summary with the MRV line, the values of the objects used, and the
// stop or the warning.
#include "runtime/statements/assertion_failures.hpp"

#include <array>
#include <string>
#include <utility>

#include "base/core/fixed_text.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "cmf/option_records.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/services/value_writer.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace {

// Reports an assertion that failed and decides whether the run goes on. A call of xqasf1 counts
// one failed position in numassfailpos and may list it; xqasf2 then uses that count in its
// summary, has xqasfcv write the values of the objects used, and warns or stops according to
// doasch. The functions share the counters in xqbas1, and aritherror::currentigno must already
// name the assertion, since its line number and its objects are found through it.
std::string quoted(std::string_view s) { return cat_text("\"", trim_right(s), "\""); }
bool has_label(std::string_view label) { return !trim_right(label).empty(); }
std::string mrv_line() { return std::to_string(jqxqcom1::iglno(aritherror::currentigno)); }

// Positions are no longer listed once warn mode has seen more failed assertions
// than it shows.
bool past_warning_limit() { return xqbas1::doasch == 'w' && xqbas1::naswn > xqbas1::mxaswn; }

}  // namespace

void xqasf1(bool& assok, std::int32_t asnarg, std::string_view aslab, std::span<const std::int32_t> argarray,
            std::span<const std::int32_t> argsetnoarray, std::int32_t mmnst, FArrayView<const std::int32_t, 1> elad,
            TextArrayView stelst, TextArrayView /*stnm*/, std::int32_t mmel, TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQASF1");
  // Counted before deciding on a listing, so positions left out still enter the number of
  // suppressed ones in xqasf2.
  const std::int32_t n = ++xqbas1::numassfailpos;
  assok = false;
  // Warn mode 'w' obeys both limits and mode 'y' only the limit on positions; in another mode the
  // position is listed without a limit.
  bool listed = true;
  if (xqbas1::doasch == 'w')
    listed = !past_warning_limit() && n <= xqbas1::mxassfailpos;
  else if (xqbas1::doasch == 'y')
    listed = n <= xqbas1::mxassfailpos;
  if (!listed) return;
  if (has_label(aslab))
    kq_output::kq_to_out('t', 0, "\\\\n %% Assertion ", quoted(aslab), " does not hold");
  else
    kq_output::kq_to_out('t', 0, "\\\\n %% The assertion at line number ", mrv_line(), " does not hold");
  // An assertion without quantifiers has no position to name, so the line above is enough.
  if (asnarg <= 0) return;
  std::array<char, 1024> text{};
  std::int32_t ltext = 0;
  kqatc3i4(asnarg, argarray, true, argsetnoarray, mmnst, stelst, elad, mmel, 12, stel, ",", true, false,
           TextArrayView(), std::span<char>(text), ltext, errmes);
  if (is_error(errmes)) return;
  kq_output::kq_to_out('t', 0, "  when ", asnarg == 1 ? "quantifier is" : "quantifiers are", " ",
                       std::string_view(text.data(), static_cast<std::size_t>(std::max(ltext, 0))), ".");
}

void xqasf2(std::string_view caller, std::string_view aslab, bool& assok, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQASF2");
  // In warn mode past its limit this line is dropped as well, as no positions were listed.
  if (xqbas1::numassfailpos > xqbas1::mxassfailpos && !past_warning_limit())
    kq_output::kq_to_out('t', 0, "\\\\n [Suppressed another ",
                         std::to_string(xqbas1::numassfailpos - xqbas1::mxassfailpos),
                         " positions where assertion failed.]");
  const std::string mrv = quoted(xqbas1::mrvfilename.view());
  if (has_label(aslab)) {
    kq_output::kq_to_out('t', 0, "\\\\n Assertion ", quoted(aslab), " does not hold.");
    kq_output::kq_to_out('t', 0, " This Assertion is at line number ", mrv_line(), " in the MRV file\\\\b  ", mrv, ".");
  } else {
    kq_output::kq_to_out('t', 0, "\\\\n Assertion at line number ", mrv_line(), " does not hold. MRV file is\\\\b  ",
                         mrv, ".");
  }
  // The values are written before the stop below, so they are on file even when the run ends here.
  // If writing fails, the function returns without deciding between warning and stop.
  xqasfcv(caller, aritherror::currentigno, aslab, errmes);
  if (is_error(errmes)) return;
  if (xqbas1::doasch == 'w') {
    // Setting assok back to true lets the caller carry on as if the assertion held; only the
    // warning and its count remain.
    assok = true;
  } else {
    errmes = "E-Assertion does not hold";
    termination::error_stop("XQASF2", errmes.view(), termination::user_err_id);
    return;
  }
  // Raised after the output, so past_warning_limit has judged this assertion by the earlier ones.
  ++xqbas1::naswn;
  termination::kqwrn("in", 1, "failed assertion");
}

void xqasfcv(std::string_view /*caller*/, std::int32_t thisigno, std::string_view assertlabel, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQASFCV");
  // kig becomes the number of csrig entries of the statements before this one. With counts 2, 3, 4
  // the third statement has kig = 5 and owns entries 6 to 9.
  std::int32_t kig = 0;
  inttot(static_cast<std::int32_t>(jqxqcom1::ncsrig.size()), thisigno - 1, std::as_const(jqxqcom1::ncsrig).view(), kig,
         errmes);
  if (is_error(errmes)) return;
  const std::int32_t n = jqxqcom1::ncsrig(thisigno);
  // The first entry must be the marker -100; the objects follow it, which is why the loop starts
  // at 2.
  if (n < 1 || jqxqcom1::csrig(kig + 1) != -100) {
    kq_output::kq_to_out('t', 0,
                         " %%  [Unable to write values - the formula is "
                         "NOT\\\\n     an assertion OR no information "
                         "yet in csrig()]");
    return;
  }
  std::int32_t written = 0;
  bool sorry = false;
  FixedText<4> first, last;
  for (std::int32_t i = 2; i <= n; ++i) {
    const std::int32_t e = jqxqcom1::csrig(kig + i);
    if (e == 0) {
      errmes = "E-Unexpected ThisCVNO=0";
      termination::error_stop("XQASFCV", errmes.view(), termination::prog_err_id);
      return;
    }
    // The sign tells the kind: a positive entry is a coefficient number, a negative one a variable
    // number with its sign turned.
    const bool cs = e > 0;
    const std::string_view name = cs ? jqxqcom1::csnam(e).trimmed() : jqxqcom1::vcnam(-e).trimmed();
    // Headers are numbered with four digits and the counter is not reset here, so 9999 is the last
    // one. The notice names just the first object left out; the loop goes on without writing.
    if (xqbas1::numheadassertfailwritten >= 9999) {
      if (!sorry)
        kq_output::kq_to_out('t', 0, " [Sorry unable to write values of ", quoted(name), " - have run out of headers]");
      sorry = true;
      continue;
    }
    ++xqbas1::numheadassertfailwritten;
    ++written;
    std::array<char, 8> digits{};
    std::int32_t ld = 0;
    kqpitc(xqbas1::numheadassertfailwritten, std::span<char>(digits), ld, errmes);
    if (is_error(errmes) || ld < 1 || ld > 4) {
      errmes = "E-Internal write error";
      termination::error_stop("XQASFCV", errmes.view(), termination::int_write_err_id);
      return;
    }
    // Padded with zeros to four characters: 37 becomes "0037".
    const std::string header =
        std::string(static_cast<std::size_t>(4 - ld), '0') + std::string(digits.data(), static_cast<std::size_t>(ld));
    if (written == 1) first = header;
    last = header;
    // An empty name or label is replaced by one blank in the long name.
    auto at_least_one = [](std::string_view s) { return s.empty() ? std::string_view(" ") : s; };
    const FixedText<70> longname(
        cat_text("Values of ", at_least_one(name), " in assertion ", at_least_one(trim_right(assertlabel))));
    xqwcuvv(cs ? "cs" : "vc", cs ? e : -e, "har", xqbas1::assertfailunit, header, longname.view(), false, true, errmes);
    if (is_error(errmes)) return;
  }
  const std::string file = quoted(xqbas1::assertfailfilename.view());
  // The numbers rise by one for each object written, so the first and last header describe the
  // whole range. Nothing is printed when no object was written.
  if (written == 1)
    kq_output::kq_to_out('t', 0, " Have written coeff/var values to header ", quoted(first.view()), "\\\\n  of file ",
                         file, ".");
  else if (written > 1)
    kq_output::kq_to_out('t', 0, " Have written coeff/var values to headers ", quoted(first.view()), " to ",
                         quoted(last.view()), "\\\\n  of file ", file, ".");
}
