// Stand-ins of the statements to run and of the closing of data and new files, for runs of small
// models.
#include "model/main/pass_standins.hpp"

#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "har/new_file_close.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/value_reader.hpp"
#include "runtime/services/value_writer.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc6.hpp"

namespace {

// Each entry ends in a semicolon and a space separates entries, so xqrftd followed by xqcdf with
// phase c leaves "xqrftd; xqcdf c;" in calls.
void note(std::string_view call) {
  if (!pass_standins::calls.empty()) pass_standins::calls += ' ';
  pass_standins::calls += call;
  pass_standins::calls += ';';
}

// The throw after error_stop keeps the noreturn promise even if that call comes back. The run's
// status is 4 for the default kind and 1 for any other kind.
[[noreturn]] void stop(std::string_view caller, std::string_view text, ErrorText& errmes,
                       std::int32_t kind = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
  throw RunEnd{kind == termination::prog_err_id ? 4 : 1};
}

// A nonzero lfnord or lfnowr means that a file is open on that unit. Each is zeroed through its
// reference once closed, so xqcdfe after xqcdf closes only what is still open, and a repeated call
// does nothing.
void close_data_files(std::int32_t rdun, std::int32_t& lfnord, std::int32_t wrun, std::int32_t& lfnowr,
                      ErrorText& errmes) {
  if (lfnord != 0) {
    clseq(rdun, "keep", errmes);
    lfnord = 0;
  }
  if (lfnowr != 0) {
    clnwhf(wrun, "keep", errmes);
    lfnowr = 0;
  }
}

}  // namespace

void xqrftd(bool doall, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool dowr, bool dods, bool, bool,
            bool, bool, bool, bool, bool, bool, bool, ErrorText&) {
  using namespace jqxqcom1;
  note("xqrftd");
  const bool sets_only = vqinc1::prelim || psimmod1::postsimpass2;
  for (std::int32_t i = 1; i <= numig; ++i) {
    const std::string_view tp = igtp(i).view();
    const bool set_kind = tp == "st" || tp == "ss" || tp == "mf";
    const bool postsim = igpostsim(i) == "y";
    // doall overrides the choice by pass. Otherwise a sets-only pass takes a set statement only if
    // its post-simulation mark matches the pass: one marked "y" runs in postsimpass2 and is left
    // out of an ordinary preliminary pass.
    bool run = doall || (sets_only ? set_kind && (postsim == psimmod1::postsimpass2)
                                   : (psimmod1::postsimpass3 ? postsim : !postsim));
    // These two tests come last so that they also overrule doall: a "wr" statement with doall true
    // and dowr false still gets "n".
    if (tp == "wr" && !dowr) run = false;
    if (tp == "ds" && !dods) run = false;
    doig(i) = run ? "y" : "n";
  }
}

void xqcdf(std::string_view phase, std::int32_t rdun, std::int32_t& lfnord, std::int32_t wrun, std::int32_t& lfnowr,
           std::int32_t, std::int32_t, bool, bool, bool, bool, std::int32_t, std::int32_t, ErrorText& errmes) {
  note(cat_text("xqcdf ", phase));
  // The phase is checked before anything is closed, so a wrong one stops the run with both units
  // and their switches untouched.
  if (phase != "c" && phase != "e" && phase != "u") stop("XQCDF", "E-Unexpected PHASE", errmes);
  close_data_files(rdun, lfnord, wrun, lfnowr, errmes);
}

void xqcdfe(std::int32_t rdun, std::int32_t& lfnord, std::int32_t wrun, std::int32_t& lfnowr, std::int32_t,
            std::int32_t, bool, bool, ErrorText& errmes) {
  note("xqcdfe");
  // Closing messages go to a local text, so the caller's errmes keeps what it held.
  ErrorText e;
  close_data_files(rdun, lfnord, wrun, lfnowr, e);
  (void)errmes;
}

void xqcmf(bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, std::string_view, std::string_view,
           std::string_view, std::string_view, bool, bool, std::int32_t, bool, bool, std::int32_t, std::int32_t,
           std::int32_t, std::span<const std::int32_t>, std::int32_t, bool, ErrorText&) {
  note("xqcmf");
}

namespace pass_standins {
// The doig flags need no reset here, since xqrftd sets them afresh for statements 1 to numig at
// every call.
void reset_for_tests() {
  calls.clear();
  xqrun1::wrslc = false;
  xqrun1::udcun = xqrun1::avcun = 0;
  for (auto* t : {&xqrun1::suifil})
    t->clear();
}
}  // namespace pass_standins
