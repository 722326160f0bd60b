// Starting sizes of the equations-matrix store and the guard on their order.
#include "lu/xqsnz.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "tables/xqmemwf.hpp"

namespace {

// Reads the starting sizes of the store from the command file, brings them into line for the LU
// routines in use and returns them, or stops the run at a statement it cannot accept. A statement
// that has been read is marked by a negative entry in cmst; start_size uses that change to find
// the statement to display, and the final search for leftover "start with" statements must come
// after the three reads. xqtzz1 stands apart and only checks the order of two sizes passed to it.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
}

struct Statements {
  std::int32_t mmcmch;
  CmChars cmch;
  std::int32_t mmcm;
  CmStarts cmst;
  CmEnds cmen;
  std::int32_t ncm;
};

// The value of the one statement beginning with keywd (-1 when there is none). A value below 1 is not a
// size: the statement is shown with the value marked, and the run stops.
std::int32_t start_size(std::string_view keywd, const Statements& s, ErrorText& errmes) {
  // The statement that the reader takes is the one whose mark changes.
  std::vector<bool> taken(static_cast<std::size_t>(std::max(s.ncm, 0)) + 1);
  // Records which statements were already marked before the read. Element 0 is unused, so that the
  // index matches the statement number.
  for (std::int32_t i = 1; i <= s.ncm; ++i) taken[static_cast<std::size_t>(i)] = s.cmst(i) < 0;
  bool found = false;
  std::int32_t value = -1;
  float rval = 0.0f;
  // cval and rval only fill argument places; the integer in value is the result used here.
  char cval[1];
  cmpsc(keywd, 'i', 5, found, std::span<char>(cval, 1), value, rval, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm,
        errmes);
  // Values below 1 are refused further down, so -1 cannot be confused with a size that was given.
  if (!found) return -1;
  if (value >= 1) return value;
  for (std::int32_t i = 1; i <= s.ncm; ++i) {
    if (taken[static_cast<std::size_t>(i)] || s.cmst(i) >= 0) continue;
    // abs removes the mark from the start position. For "start with MMNZ =", 17 characters long,
    // in a statement starting at 210, the position shown is 210 + 17 + 1 = 228, one blank after
    // the equals sign.
    const std::int32_t value_at = std::abs(s.cmst(i)) + static_cast<std::int32_t>(keywd.size()) + 1;
    cmsep("sm", s.mmcm, i, s.cmst, s.cmen, s.mmcmch, value_at, s.cmch, errmes);
    break;
  }
  stop("XQSNZ", "E-Start with value must be positive", errmes);
  return -1;
}

}  // namespace

void xqsnz(std::string_view caller, bool use48, std::int32_t& stmnz, std::int32_t& stmnz1, std::int32_t& stmnz2,
           std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, std::int32_t ncm,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSNZ");
  if (!text_equal(caller, "xq")) {
    errmes = cat_text("E-Unexpected CALLER: ", trim_right(caller));
    termination::error_stop("XQSNZ", errmes.view(), termination::prog_err_id);
    return;
  }
  // Set before the early return, so a run without a command file reports that no size was given.
  stmnz = stmnz1 = stmnz2 = -1;
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  if (!iscmdf) return;
  const Statements s{mmcmch, cmch, mmcm, cmst, cmen, ncm};
  std::int32_t c = start_size("start with MMNZ2 =", s, errmes);
  std::int32_t b = start_size("start with MMNZ1 =", s, errmes);
  std::int32_t a = start_size("start with MMNZ =", s, errmes);
  if (is_error(errmes)) return;
  const bool cgiven = c != -1;
  // MMNZ1 may not be below MMNZ: 500 and 300 become 500 and 500. If MMNZ1 was not given, it takes
  // the value of MMNZ.
  if (a != -1) b = std::max(b, a);
  if (a != -1 || b != -1 || cgiven) {
    const bool original = xq48or::use48orig;
    if (cgiven && original)
      kq_output::kq_to_out('t', 0,
                           "\\\\n(Ignoring \"start with mmnz2\" statement since are using original MA48 routines.)");
    const std::int32_t ab = std::max(a, b);
    if (use48 && !original) {
      // c must be chosen before a and b are levelled in the next statement. With MMNZ 500, MMNZ1
      // 800 and no MMNZ2, c becomes 500 while a and b both become 800.
      if (!cgiven) c = a != -1 ? a : b;
      a = b = ab;
    } else if (original && use48) {
      c = ab;
      a = b = ab;
    } else if (original) {
      b = c = ab;
    } else {
      // MMNZ1 and MMNZ2 are made equal here and a is left as given: 500 and 900 both become 900.
      b = c = cgiven ? std::max(b, c) : b;
    }
    char digits[16];
    std::int32_t ndigits = 0;
    kqpitc(c, std::span<char>(digits, sizeof digits), ndigits, errmes);
    kq_output::kq_to_out('t', 0, xqmemwf::nzshm ? "\\\\n (Will start with MMNZ=" : "\\\\n (Starting with MMNZ=",
                         decimal_text(a), ", MMNZ1=", decimal_text(b), ", MMNZ2=",
                         std::string_view(digits, static_cast<std::size_t>(std::clamp<std::int32_t>(ndigits, 0, 16))),
                         ".)");
    stmnz = a;
    stmnz1 = b;
    stmnz2 = c;
  }
  // Any other "start with" statement is not one this program knows.
  std::int32_t other = 0;
  cmgnck("start with", other, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (other == 0) return;
  cmsep("sm", mmcm, other, cmst, cmen, mmcmch, std::abs(cmst(other)), cmch, errmes);
  kq_output::kq_to_out('t', 0, "\\\\n Unexpected statement.");
  stop("XQSNZ", "E-Unexpected \"start with\" statement", errmes);
}

void xqtzz1(std::string_view, std::int32_t mmnz1, std::int32_t mmnz, bool, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTZZ1");
  // Equal sizes pass.
  if (mmnz1 >= mmnz) return;
  kq_output::kq_to_out('t', 0, " %% MMNZ1 should be at least as large as MMNZ.  But MMNZ=", decimal_text(mmnz),
                       " and MMNZ1=", decimal_text(mmnz1), ".");
  stop("XQTZZ1", "E-MMNZ1 less than MMNZ", errmes);
}
