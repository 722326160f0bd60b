// The arithmetic-problem report: kqaprb tests the exception flags, kqapw3 counts and reports, and the
// entry points kqaprw, kqaprw2, kqapw2 and kqapsc used around generated statements and in the library.
#include "base/hooks.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/numbers/kq_arith.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/shared_routines.hpp"
#include "base/run/kqbas1_variables.hpp"

using kq_callinfo::Frame;
namespace kb = kqbas1_variables;

// Turns the processor's floating-point exception flags and the integer-overflow flag into one
// report, then stops, warns or returns as the mode and the caller ask. kqaprb reads the
// processor's flags and names them; kqapw3 adds the integer flag, counts the problem and acts on
// it, and the other checks lead to it with their own settings. The processor's flags stay raised
// until cleared, so a check also finds problems raised by earlier code. kqaptf stands apart: it
// copies a text file line by line to an open unit.
void kqaprb(bool reset, bool& isprob, std::span<char> prbdsc, ErrorText&) {
  m_ieee::testflag();
  const bool flags[3] = {m_ieee::flags[1], m_ieee::flags[2], m_ieee::flags[3]};
  if (!flags[0] && !flags[1] && !flags[2]) {
    // prbdsc is left as it was on this path, so callers must look at isprob before using it.
    isprob = false;
    return;
  }
  isprob = true;
  assign_text(prbdsc, "");
  // The flags were copied above, so clearing them loses nothing, and the next check sees only new
  // problems.
  if (reset) m_ieee::reset_ieee();
  static constexpr std::string_view kNames[3] = {"arithmetic overflow", "division by zero", "invalid operation"};
  std::string d;
  for (int k = 0; k < 3; ++k) {
    if (!flags[k]) continue;
    if (!d.empty()) d += ", ";
    d += kNames[k];
    // Cut to the room in prbdsc. All three names joined take 19 + 2 + 16 + 2 + 17 = 56 characters,
    // so the 78 that kqapw3 offers hold them, and still do with ", integer overflow" added (74).
    if (d.size() > prbdsc.size()) d.resize(prbdsc.size());
  }
  assign_text(prbdsc, d);
}

namespace {

// The context lines, printed only when the arithmetic-error reporter is not called.
void print_context(std::string_view prbln1, std::string_view prbln2, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, " This problem occurred \\\\b ", trim_right(prbln1));
  if (len_trim(prbln2) > 0) kq_output::kq_to_out('t', 0, " ", trim_right(prbln2));
  base_hooks::manreftt("kqd9.7.4", "[See section 7.4 of KQD-9 about arithmetic problems.]", errmes);
}

// The stop wanted by the entry points that follow the mode.
bool stop_as_mode_says() { return kb::arithmeticproblemfatal; }

}  // namespace

// Works in this order: a cheap exit, the test that clears the processor's flags, the count, then
// the fatal or the warning path. foundonehereandfatal becomes true only on the fatal path, before
// any stop, so that a caller that does not want the stop still learns of the problem.
void kqapw3(bool calltgier, std::int32_t axtun, bool whilecompletingupdate, std::int32_t updatecsno,
            std::string_view prbln1, std::string_view prbln2, bool stopiffindandfatal, bool& foundonehereandfatal,
            ErrorText& errmes) {
  foundonehereandfatal = false;
  // Nothing raised and the frame untimed: nothing to report, and a frame that nobody sees. The
  // check runs after every value of some loops.
  if (!kb::intarithproblem && !kq_callinfo::frame_timed(3)) {
    // This only reads the flags; clearing is left to kqaprb below, which must still find them
    // raised.
    m_ieee::testflag();
    if (!m_ieee::flags[1] && !m_ieee::flags[2] && !m_ieee::flags[3]) return;
  }
  Frame frame("KQAPW3", 3);
  FixedText<78> desc;
  bool isprob = false;
  kqaprb(true, isprob, text_out(desc), errmes);
  if (kb::intarithproblem) {
    // Without a floating-point problem desc is still unfilled, so the text is assigned; otherwise
    // it is joined to the names already there.
    if (!isprob)
      desc = "integer overflow";
    else
      desc = std::string(desc.trimmed()) + ", integer overflow";
    isprob = true;
  }
  if (!isprob) return;
  ++kb::numberarithmeticproblemsfound;
  // The integer-overflow flag stays set, so an overflow is reported at every later check, and the
  // end of the run turns it into an error: its operations returned made-up values (1).
  if (kb::arithmeticproblemfatal) {
    if (calltgier)
      kq_output::kq_to_out('t', 0, "\\\\n    Arithmetic error report\\\\n    -----------------------");
    kq_output::kq_to_out('t', 0, "\\\\n %% Have encountered the following arithmetic problem(s)\\\\n   ",
                         desc.trimmed());
    if (!calltgier) print_context(prbln1, prbln2, errmes);
    foundonehereandfatal = true;
    if (!stopiffindandfatal) return;
    // The second argument depends on the code before it: -120 goes with updatecsno, -100 with
    // axtun.
    if (calltgier) {
      if (whilecompletingupdate)
        base_hooks::xqier(-120, updatecsno, errmes);
      else
        base_hooks::xqier(-100, axtun, errmes);
    }
    // Without calltgier the run stops here directly, with the names of the problems in the
    // message.
    errmes = "E-Arithmetic problem - " + desc.str();
    termination::error_stop("KQAPW3", errmes.view(), termination::user_err_id);
    return;
  }
  // The count was raised above, so with a maximum of 20 the 20th problem is still printed and the
  // 21st is not. The kqwrn call and the errmes text below follow in both cases.
  if (kb::numberarithmeticproblemsfound <= kb::maxarithmeticproblemwarnings) {
    kq_output::kq_to_out('t', 0, "\\\\n %%WARNING. Have encountered the following arithmetic problem(s)\\\\n   ",
                         desc.trimmed());
    if (!calltgier) print_context(prbln1, prbln2, errmes);
  }
  termination::kqwrn("in", 1, "arithmetic problem");
  errmes = "W-Arithmetic problem - " + desc.str();
}

// found is dropped, since the stop is asked for in just the mode that could set it.
void kqaprw(std::string_view prbln1, std::string_view prbln2, ErrorText& errmes) {
  bool found = false;
  kqapw3(false, 0, false, 0, prbln1, prbln2, stop_as_mode_says(), found, errmes);
}

void kqaprw2(bool calltgier, std::int32_t axtun, bool whilecompletingupdate, std::int32_t updatecsno,
             std::string_view prbln1, std::string_view prbln2, ErrorText& errmes) {
  bool found = false;
  kqapw3(calltgier, axtun, whilecompletingupdate, updatecsno, prbln1, prbln2, stop_as_mode_says(), found, errmes);
}

// The caller decides whether a fatal problem stops the run; if it passes false, it has to act on
// foundonehereandfatal itself.
void kqapw2(std::string_view prbln1, std::string_view prbln2, bool stopiffindandfatal, bool& foundonehereandfatal,
            ErrorText& errmes) {
  Frame frame("KQAPW2", 3);
  kqapw3(false, 0, false, 0, prbln1, prbln2, stopiffindandfatal, foundonehereandfatal, errmes);
}

void kqapsc(bool stopiffindandfatal, std::int32_t vcno, std::int32_t cmpno, std::string_view mesln1,
            std::string_view mesln2, std::int32_t mmnvc, std::int32_t numvc, TextArrayView vcnam,
            FArrayView<const std::int32_t, 1> vcnind, std::int32_t dvcstn, FArrayView<const std::int32_t, 1> vcstn,
            std::int32_t mmnst, TextArrayView stelst, FArrayView<const std::int32_t, 1> ssz,
            FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel, std::string_view,
            std::string_view, bool, bool& foundonehereandfatal, ErrorText& errmes) {
  foundonehereandfatal = false;
  FixedText<128> desc;
  bool isprob = false;
  // reset is false so that the flags stay raised: kqapw3, reached through kqapw2 below, tests them
  // again and would miss a floating-point problem if they were cleared here.
  kqaprb(false, isprob, text_out(desc), errmes);
  // Mended: a set integer-overflow flag is reported here too, not only a floating-point flag.
  if (!isprob && !kb::intarithproblem) return;
  FixedText<128> comp;
  std::int32_t lchar = 0;
  // The component's text is built only once a problem is known, so a check that finds nothing does
  // not pay for it.
  kqcta2(vcno, cmpno, mmnvc, numvc, vcnam, vcnind, dvcstn, vcstn, mmnst, stelst, ssz, elad, mmel, stel,
                        ",", true, text_out(comp), lchar, errmes);
  // Only the first lchar characters of comp are used: "value of" in mesln2 and the 4-character
  // text X(1) give "value of X(1).".
  const FixedText<128> line2(std::string(mesln2) + " " + std::string(comp.sub(1, static_cast<std::size_t>(lchar))) + ".");
  kqapw2(mesln1, line2.view(), stopiffindandfatal, foundonehereandfatal, errmes);
}

void kqaptf(std::int32_t appendtounit, std::string_view appendfilename, ErrorText& errmes) {
  Frame frame("KQAPTF");
  std::int32_t unit = 0;
  kquni2("new", unit, "TXTFIL", errmes);
  bool openok = false;
  opflpn(unit, appendfilename, "old", "formatted", openok, errmes);
  if (!openok) {
    errmes = "E-Unable to open old text file";
    termination::error_stop("KQAPTF", errmes.view(), termination::user_err_id);
    return;
  }
  kqrew(unit, errmes);
  FixedText<256> line;
  for (;;) {
    const int ios = fio::read_line(unit, text_out(line));
    // The end of the file is tested before other nonzero statuses, so that the normal end of the
    // loop is not reported as a read error.
    if (ios == fio::iostat_end) break;
    if (ios != 0) {
      errmes = "E-Read error";
      termination::error_stop("KQAPTF", errmes.view(), termination::read_err_id, ios, unit);
      return;
    }
    // out may point into line, so it has to be written before the next read replaces the text.
    const std::string_view out = line.blank() ? std::string_view(" ") : line.trimmed();
    if (const int wst = fio::write_line(appendtounit, out); wst != 0) {
      errmes = "E-WRITE ERROR";
      termination::error_stop("KQAPTF", errmes.view(), termination::write_err_id, wst, appendtounit);
      return;
    }
  }
  // Only the unit taken here is closed, and its file is kept; appendtounit stays open for the
  // caller.
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}
