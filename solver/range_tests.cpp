// Range tests of coefficient values against their RANGE restrictions, and when they are due.
#include "solver/range_tests.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/automatic_accuracy.hpp"
#include "solver/component_labels.hpp"
#include "solver/value_copies.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/object_sizes.hpp"
#include "tables/vqinc1.hpp"
#include "tables/xqbas1.hpp"

namespace {

// The throw keeps the promise not to return if error_stop comes back. The run ends with code 4 for
// a program error and 1 for any other type.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

// The restriction text comes from the Auxiliary Table file: a malformed one is a damaged file.
[[noreturn]] void damaged_restriction(std::int32_t at, std::string_view text, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n %% The Auxiliary Table file is damaged:\\\\n  its range restriction at position ",
                       std::to_string(at), " of header 'CSRT' cannot be read.");
  stop("XQCUV", text, errmes, termination::user_err_id);
}

char letter(const FixedText<1>& t) { return t.view()[0]; }

// Only trailing blanks are removed; a text of blanks alone gives an empty string.
std::string trimmed(std::string_view s) {
  const std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// One restriction of the restriction text: operator, bound text, and where the next one begins.
struct Restriction {
  // The operator has two letters and the bound text at most 20 characters. The field next is the
  // position of the following operator, or one past the end of the text.
  std::string op;
  std::string bound_text;
  std::int32_t next = 0;
};

// Restrictions stand back to back without separators, so the next operator's first letter ends a
// bound. From position 1 of "GE0LE100" this gives GE, bound "0" and next = 4; from position 4 it
// gives LE, "100" and next = 9.
Restriction restriction_at(std::int32_t p, ErrorText& errmes) {
  const auto& text = jqxqcom1::csvrst;
  const std::int32_t len = std::min<std::int32_t>(jqxqcom1::tpcsvr, static_cast<std::int32_t>(text.size()));
  Restriction r;
  // Positions past the end read as blanks, so a cut-off operator fails the test below instead of
  // being read outside the array.
  for (std::int32_t k = p; k <= p + 1; ++k) r.op.push_back(k <= len ? letter(text(k)) : ' ');
  if (r.op != "LE" && r.op != "LT" && r.op != "GE" && r.op != "GT") damaged_restriction(p, "E-Unexpected RSTOP", errmes);
  std::int32_t k = p + 2;
  for (; k <= len; ++k) {
    const char c = letter(text(k));
    // Only L and G end the bound, so the E of an exponent such as 1E5 stays part of the number.
    if (c == 'L' || c == 'G') break;
    // Characters after the twentieth are dropped, but the scan goes on so that next still lands on
    // the following operator.
    if (r.bound_text.size() < 20) r.bound_text.push_back(c);
  }
  r.next = k;
  return r;
}

// True means the value breaks the restriction: with GT and bound 0, a value of 0 fails, while with
// GE it passes. A NaN value never counts as a failure.
bool fails(const std::string& op, float v, float b) {
  if (std::isnan(v)) return false;
  if (op == "GE") return v < b;
  if (op == "GT") return v <= b;
  if (op == "LE") return v > b;
  // No test for LT is needed, since restriction_at lets through only the four operators.
  return v >= b;  // LT
}

// The label of the component at the element numbers args of coefficient csno.
std::string component_label(std::int32_t csno, const std::array<std::int32_t, 7>& a, ErrorText& errmes) {
  std::string buf(256, ' ');
  std::int32_t len = 0;
  xqcvac("cs", csno, false, 0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], ",", true, buf, len, errmes);
  return buf.substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, 256)));
}

void report(std::int32_t csno, char when, const Restriction& r, const std::array<std::int32_t, 7>& args, float v,
            ErrorText& errmes) {
  const std::string_view head = when == 's'   ? "\\\\n %% Test that initial values of "
                                : when == 'u' ? "\\\\n %% Test that updated values of "
                                              : "\\\\n %% Test that extrapolated values of ";
  kq_output::kq_to_out('t', 0, head, trimmed(jqxqcom1::csnam(csno).view()), " ", r.op, " ", r.bound_text, " fails since");
  // The label gets its own error text, so that building it cannot replace the out-of-range warning
  // the caller has put in errmes.
  ErrorText lerr;
  kq_output::kq_to_out('t', 0, "   ", component_label(csno, args, lerr), "=", m_str::str_from_re(v).view());
  (void)errmes;
}

}  // namespace

// Tests the values against one or two restrictions, then turns any failure into the two flags.
// rtsiok is only ever set to false here and contsi may be left as it came in, so the caller must
// give both a starting value.
void xqcuv(std::int32_t csno, char when, const std::array<std::int32_t, 7>& dimarray, std::span<const float> rarray,
           const std::array<std::int32_t, 7>& sizearray, double silen, float minsil, char minsfl, bool& rtsiok,
           bool& contsi, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCUV");
  const std::int32_t ptr = jqxqcom1::csvrp(csno);
  if (ptr == 0) return;
  // The automatic accuracy in force (off during an approximate complementarity run).
  const bool autacc = xqrcw1::autacc;
  const bool debug76 = machine_facts::debg(76);
  // The sign of the pointer gives the number of restrictions: positive means one, negative means
  // two in succession from its absolute value, and 0 (handled above) means none.
  const std::int32_t nres = ptr > 0 ? 1 : 2;
  std::int32_t p = std::abs(ptr);
  bool anyfail = false;
  for (std::int32_t n = 1; n <= nres; ++n) {
    const std::int32_t start = p;
    const Restriction r = restriction_at(p, errmes);
    p = r.next;
    bool isok = false;
    float bound = 0.0F;
    ErrorText cerr;
    kqchtr(r.bound_text, isok, bound, cerr);
    if (!isok) damaged_restriction(start, "E-Not a real", errmes);
    bool ok = true;
    std::array<std::int32_t, 7> at{};
    std::array<std::int64_t, 7> stride{};
    // Strides come from dimarray and loop limits from sizearray, so a partly filled array is
    // tested only in its used part. With dimensions 3 and 4 the strides are 1 and 3, and position
    // (2,3) has offset 1 + 2*3 = 7.
    std::int64_t s = 1;
    for (std::size_t d = 0; d < 7; ++d) {
      stride[d] = s;
      s *= std::max(dimarray[d], 1);
    }
    // Every position within sizearray, the first index fastest.
    bool empty = false;
    // One extent below 1 means there are no components, so the loop is skipped and the restriction
    // counts as met.
    for (std::size_t d = 0; d < 7; ++d) {
      if (sizearray[d] < 1) empty = true;
      at[d] = 1;
    }
    while (!empty) {
      std::int64_t off = 0;
      for (std::size_t d = 0; d < 7; ++d) off += (at[d] - 1) * stride[d];
      const float v = off < static_cast<std::int64_t>(rarray.size()) ? rarray[static_cast<std::size_t>(off)] : 0.0F;
      if (fails(r.op, v, bound)) {
        bool show = false;
        // Each failure counted is a warning of the run's summary, whether reported or not.
        if (when == 's') {
          // Initial values count every failing component, and the limit mxinrw cuts only the
          // reports. With automatic accuracy each failure is reported and errmes is left alone.
          ++xqrcw1::ninrw;
          termination::kqwrn("in", 1, xqrcw1::warning_category);
          if (autacc) {
            show = true;
          } else {
            errmes = "W-Initial value out of range";
            show = xqrcw1::ninrw <= xqrcw1::mxinrw || debug76;
          }
        } else if (ok || debug76) {
          // Updated and extrapolated values reach this only at the first failure of each
          // restriction, as ok goes off afterwards; debug switch 76 counts and shows them all.
          const bool upd = when == 'u';
          std::int32_t& count = upd ? xqrcw1::nudrw : xqrcw1::nexrw;
          ++count;
          termination::kqwrn("in", 1, xqrcw1::warning_category);
          if (autacc) {
            show = true;
          } else {
            errmes = upd ? "W-Updated value out of range" : "W-Extrapolated value out of range";
            show = count <= (upd ? xqrcw1::mxudrw : xqrcw1::mxexrw) || debug76;
          }
        }
        if (show) report(csno, when, r, at, v, errmes);
        ok = false;
        anyfail = true;
      }
      // The index advances like an odometer: with sizes 2 and 3 it goes (1,1), (2,1), (1,2) and so
      // on. When all seven indexes have wrapped back to 1, d is 7 and the loop ends.
      std::size_t d = 0;
      for (; d < 7; ++d) {
        if (at[d] < sizearray[d]) {
          ++at[d];
          break;
        }
        at[d] = 1;
      }
      if (d == 7) break;
    }
  }
  if (!anyfail) {
    contsi = true;
    return;
  }
  const char in = letter(xqrcw2::inrtst), ud = letter(xqrcw2::udrtst);
  // Letter w only warns in each case. Letter e makes updated values warn only, and u does the same
  // for extrapolated ones, so each of these two leaves the other kind of test strict.
  const bool warning_only = (when == 's' && in == 'w') || (when == 'u' && (ud == 'e' || ud == 'w')) ||
                            (when == 'e' && (ud == 'u' || ud == 'w'));
  if (when == 's' && warning_only) return;
  bool minimum_length_check = false;
  if (!warning_only) {
    // A strict failure always clears rtsiok, but contsi goes off only with automatic accuracy,
    // where the subinterval can be redone. Initial values are excluded from the minimum-length
    // exception.
    rtsiok = false;
    if (autacc) {
      contsi = false;
      minimum_length_check = when != 's';
    }
  } else {
    minimum_length_check = autacc;
  }
  // At the minimum length a shorter subinterval is no longer possible, so with minsfl 'c' the run
  // continues despite the failure. rtsiok stays false if it was cleared above.
  if (minimum_length_check && static_cast<float>(silen) <= least_subinterval_length(minsil) && minsfl == 'c') {
    contsi = true;
    kq_output::kq_to_out('t', 0, "(But continuing since subinterval length is minimum.)");
  }
  if (contsi) return;
  if (when == 'u') kq_output::kq_to_out('t', 0, " Redoing this subinterval.\\\\n");
  if (when == 'e') kq_output::kq_to_out('t', 0, " (Will redo this subinterval.)");
}

// Decides whether a test is due for this coefficient, copies its values into a real array and
// hands them to xqcuv. Only 's' and 'u' are accepted here; any other letter stops the run.
void xqpcuv(std::int32_t csno, char when, std::int32_t kstepa, std::int32_t kmstsl, std::int32_t ksinta, bool autacc,
            bool postsimpass3, float silen, float minsil, char minsfl, char udrtst, char inrtst, bool& rtsiok,
            bool& contsi, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPCUV");
  using namespace jqxqcom1;
  const std::int32_t nind = csnind(csno);
  // The extents and index arrays passed on to xqcuv hold exactly seven dimensions.
  if (nind > 7) stop("XQPCUV", "E-Not implemented NIND>7 here", errmes);
  bool due = false;
  if (when == 's') {
    const char ps = letter(cspostsim(csno));
    if (ps != 'n' && ps != 'y') stop("XQPCUV", std::string("E-Unexpected CSPOSTSIM value:") + ps, errmes);
    // With cspostsim 'n' the initial test is due only when all three step counters are 1, so once
    // at the start; with 'y' it waits for postsimpass3. Coefficients with csow set are left out of
    // it.
    if (inrtst != 'n' && !csow(csno))
      due = ps == 'n' ? (kstepa == 1 && kmstsl == 1 && ksinta == 1) : postsimpass3;
  } else if (when == 'u') {
    due = udrtst != 'n';
  } else {
    stop("XQPCUV", "E-Unexpected WHEN", errmes);
  }
  if (!due) {
    contsi = true;
    return;
  }
  const char checked = letter(csrangecheckedthisstep(csno));
  if (checked == 'y') {
    contsi = true;
    return;
  }
  if (checked != 'n') stop("XQPCUV", std::string("E-Unexpected value for csRangeCheckedThisStep:") + checked, errmes);
  if (!csisallocated(csno)) stop("XQPCUV", "E-Expect CSNO to be allocated", errmes);
  // Marked before the test, so a further call returns early whatever the result, until the mark is
  // set back to "n".
  csrangecheckedthisstep(csno) = "y";
  // Unused dimensions keep extent 1, which leaves the strides and the loop in xqcuv unaffected.
  // The copy is densely packed, so the same extents serve as both dimensions and sizes.
  std::array<std::int32_t, 7> extents{1, 1, 1, 1, 1, 1, 1};
  for (std::int32_t i = 1; i <= nind; ++i) extents[static_cast<std::size_t>(i - 1)] = ssz(csstn(csstnp(csno) + i - 1));
  if (when == 's')
    kq_output::kq_to_out('t', 0, " (Checking that values of '", trimmed(csnam(csno).view()),
                         "' are in the required range.)");
  if (xqbas1::usedoublec && letter(cstp(csno)) != 'r') stop("XQPCUV", "E-Expect real values here", errmes);
  std::int32_t size = 0;
  xqcvsiz("cs", csno, size, errmes);
  std::vector<float> values(static_cast<std::size_t>(std::max(size, 1)), 0.0F);
  std::vector<std::int32_t> unused(1, 0);
  xqcuvtv("xq", "cs", csno, when == 'u', static_cast<std::int64_t>(values.size()), values, 1, 1, unused, 1, errmes);
  xqcuv(csno, when, extents, values, extents, silen, minsil, minsfl, rtsiok, contsi, errmes);
  // Without automatic accuracy a failure stands only under a strict setting: 'y' for initial
  // values, 'u' or 'b' for updated ones. Otherwise rtsiok is put back to true.
  if (!autacc && !rtsiok) {
    const bool strict = when == 's' ? inrtst == 'y' : (udrtst == 'u' || udrtst == 'b');
    if (!strict) rtsiok = true;
  }
}

// Runs the initial-value test over the coefficients that have a restriction. The same ovok goes
// through all the calls and success does not set it, so the caller must start it at true.
void xqcaiv(std::int32_t kstepa, std::int32_t kmstsl, std::int32_t ksinta, bool autacc, bool postsimpass3,
            float silen, float minsil, char minsfl, char udrtst, char inrtst, bool& ovok, bool& contsi,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCAIV");
  for (std::int32_t csno = 1; csno <= jqxqcom1::numcs; ++csno)
    if (jqxqcom1::csvrp(csno) != 0)
      xqpcuv(csno, 's', kstepa, kmstsl, ksinta, autacc, postsimpass3, silen, minsil, minsfl, udrtst, inrtst, ovok,
             contsi, errmes);
}
