// The end of the run: its reports, the fatal endings it may turn to, and the hand-over to the final
// status line.
#include "model/main/run_end.hpp"

#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "runtime/runfiles/file_closing.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "solver/organiser_records.hpp"
#include "tables/xqbas1.hpp"
#include "manual/kqmanref.hpp"
#include "model/main/calculation_end.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/statements/warning_summary.hpp"
#include "solver/accuracy_state.hpp"
#include "solver/accuracy_summary.hpp"
#include "solver/convergence_checks.hpp"
#include "solver/shock_checks.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/xqmemwf.hpp"

namespace run_end {
namespace {

using step_common::in;
using step_common::debg;
using step_common::f12_2;
using step_common::num;
using step_common::say;

// The view is copied into a string of its own, so the result stays valid once the converted
// temporary is gone.
std::string real_text(float x) { return std::string(m_str::str_from_re(x).view()); }

// The text goes into the shared errmes first, and the stop is then given errmes rather than the
// argument. Control does not come back, so anything that must happen before the run dies has to
// precede this call.
[[noreturn]] void fatal(std::string_view text) {
  kqmain1::errmes = text;
  termination::final_error_stop(xqprog::progname, kqmain1::errmes.view(), termination::user_err_id);
}

// The view starts at the array's second element, so its index 1 is debg[1] and switch numbers can
// be used directly as subscripts. Element 0 is left out.
FArrayView<const std::int32_t, 1> debug_view() {
  return FArrayView<const std::int32_t, 1>(xqdebg::debg + 1, {FBounds{1, xqdebg::mmdebg}});
}
// The results of a finished simulation stay on disk when its end is made fatal: every registered
// file counts as complete and is settled by its action; the work files still go.
void keep_written_results() {
  // Only the flag is changed here, on every entry of the linked list. No file is closed or removed
  // by this loop, so it has to run before the fatal stop.
  for (auto* f = termination_types::ft_start.get(); f != nullptr; f = f->next.get()) f->new_output = false;
}

// Step 3: advice on the sizes of the equations matrix, the report-file lines and the memory report.
void matrix_advice(ErrorText& errmes) {
  using namespace kqbas1_variables;
  const bool pgdsim = vqinc1::pgdsim;
  const bool use48 = pass_phases::ps.use48;
  if (pgknowscputimes && totalcpuforcompressionsma48a > 150.0f) {
    say(cat_text("\\\\n Total CPU time for compressions in MA48A was about ", f12_2(totalcpuforcompressionsma48a),
                 " seconds.\\\\n  You might like to consider not allowing compressions\\\\n   (though larger values "
                 "of MMNZ may then be needed)."));
    kqmanref::manreftt("kqd5.5.2.1", "[See section 5.2.1 of KQD-5.]", errmes);
  }
  if (pgdsim) {
    // Without use48, minnz2 takes the value of minnz1. The assignment changes the shared variable,
    // so the MINNZ2 report line further down shows the copied value too. It is made only when
    // pgdsim is set.
    if (!use48) wqnz2::minnz2 = wqnz2::minnz1;
    FixedText<12> digits;
    std::int32_t len = 0;
    kqpitc(wqnz2::minnz2, std::span<char>(digits.data(), 12), len, errmes);
    say(cat_text("\\\\n (Minimum values for successful completion seem to be:\\\\n   MMNZ=", num(wqnz2::minnz),
                 ", MMNZ1=", num(wqnz2::minnz1), ", MMNZ2=", digits.trimmed(), ".)"));
    if (compressma48a.trimmed() != "no")
      say("  (But if you reset these parameters,\\\\n    ideally set them a few percent higher.)");
    if (xqmnz::numnwalnz >= 1) {
      say(cat_text("\\\\n %% ADVICE. During this run MMNZ,MMNZ1 were\\\\n      reallocated ", num(xqmnz::numnwalnz),
                   " times. This may have\\\\n    slowed down this run considerably."));
      // Reallocation time is mentioned above 200 seconds, or for any positive time when debug
      // switch 178 is on. For example, 35 seconds is reported only with the switch, 250 seconds
      // without it as well.
      if (pgknowscputimes &&
          (totalcpuforreallocatesma48 > 200.0f || (debg(178) && totalcpuforreallocatesma48 > 0.0f)))
        say(cat_text("  These reallocations added about ", f12_2(totalcpuforreallocatesma48),
                     " seconds to\\\\n   the total CPU time for this run."));
      say("  We strongly suggest that you include an appropriate\\\\n    statement of the form \"start with mmnz = "
          "<value> ;\"\\\\n      in your Command file.");
      kqmanref::manreftt("kqd3.13.3", "[See section 13.3 of KQD-3.]", errmes);
      // This relies on the minimum values having been printed earlier in the same block, so that
      // message must stay ahead of the advice.
      say("  [Be guided by the minimum values shown just above.]");
    }
  }
  // Without a simulation and without svef, the function ends here: neither the report-file lines
  // nor the memory report follows.
  if (!(pgdsim || pass_phases::ps.svef)) return;
  const run_config::Settings& cfg = run_config::cfg;
  if (cfg.isrpt) {
    auto line = [&](std::string_view key, std::int64_t v) {
      kq_output::kq_to_out_1('f', cfg.rptun, cat_text(key, num(v)));
    };
    line("MINNZ = ", wqnz2::minnz);
    line("MINNZ1 = ", wqnz2::minnz1);
    line("MINNZ2 = ", wqnz2::minnz2);
    line("NUMNWALNZ = ", xqmnz::numnwalnz);
    line("MMNZUSE = ", xqnzbg::mmnzbig);
    line("MMNZ1USE = ", xqnzbg::mmnz1big);
    line("MMNZ2USE = ", xqnzbg::mmnz2big);
    // The cast drops the fraction, so 12.9 seconds is written as 12.
    if (pgknowscputimes) line("TotalCPUForReallocatesMA48 = ", static_cast<std::int64_t>(totalcpuforreallocatesma48));
  }
  lu_hooks::xqtmem(xqrcw1::autacc, xqrun1::nsint, pgdsim, pass_phases::ps.svef, xqmnz::mmnz, xqmnz::mmnz1,
                   xqmnz::mmnz2, xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big, use48, xqnzbg::lhsnzbig,
                   xqdebg::mmdebg, debug_view(), errmes);
  say(" [The likely maximum memory used in this run has \\\\n   been reported earlier - search for \"most memory\".]\\\\n");
}

// Step 4: the convergence and range-check summaries.
void closing_summaries(ErrorText& errmes) {
  if (xqrcw1::autacc || xqrun1::nsint >= 2) {
    // With usemvwk set, xqarmv before and xqwdmv after enclose the use of mvsint. The allocation
    // test stands between them, so it sees the state that xqarmv leaves.
    if (xqmemwf::usemvwk) vqinc5::xqarmv(true, errmes);
    if (vqinc5::mvsint.allocated() && vqinc1::bvcncp.allocated())
      xqwmve(vqinc1::numbvc, in(vqinc1::bvcncp), vqinc5::tbcol, in(vqinc5::mvsint), errmes);
    if (xqmemwf::usemvwk) vqinc5::xqwdmv(errmes);
  }
  xqerwa(errmes);
  if (xqlowacc::programaccuracytoolow)
    xqface("veryend", "b", vqinc5::nmstsl, xqrcw1::autacc, xqrun1::ksint, xqrun1::nsint, 20, {}, {}, errmes);
}

// Step 5, on the servant's road as well: a structurally singular model ends the run with an error,
// keeping what it has written.
void structurally_singular() {
  ErrorText& errmes = kqmain1::errmes;
  // An ordinary model returns here and the caller carries on. Past this point the function does
  // not return, because it ends in fatal.
  if (!orsng::orsing) return;
  say("\\\\n %% LHS Matrix was structurally singular and have\\\\n   modified one or more equations in order to solve "
      "the model.");
  kqmanref::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", errmes);
  say("  Check the LOG file to see the details.\\\\n  Keep this in mind when looking at the simulation\\\\n   results "
      "and updated data.\\\\n");
  // This ending comes before xqcmf is reached, so the written results must be marked complete
  // here, ahead of the stop.
  keep_written_results();
  fatal("E-LHS Structurally Singular");
}

// Steps 6 to 12, shared with the servant's road.
[[noreturn]] void from_residual_ratio() {
  ErrorText& errmes = kqmain1::errmes;
  if (vqinc1::pgdsim) {
    // The flag any marks whether m already holds a real ratio. The first usable value replaces the
    // initial 0 outright, and later ones compete through max.
    float m = 0.0f;
    bool any = false;
    for (float r : {xqbas1::maxresidrat1wholesim, xqbas1::maxresidrat2wholesim, xqbas1::maxresidrat3wholesim}) {
      // A NaN is skipped because a comparison with it is false, so one taken first would stay in
      // m. Ratios NaN, 0.2 and 0.5 give 0.5; three NaNs give 0.
      if (std::isnan(r)) continue;
      m = any ? std::max(m, r) : r;
      any = true;
    }
    xqbas1::maxresidratwholesim = m;
    say(cat_text(mslave::isslave ? "\\\\n Maximum residual ratio from this servant is "
                                 : "\\\\n Maximum residual ratio across whole simulation is ",
                 real_text(m), "\\\\n"));
  }
  // On a servant both flags are set before xqcmf and the final exit run.
  if (mslave::isslave) xqlg1::kpsln = xqlg1::kpslx = true;
  if (debg(95)) {
    float mbytes = 0.0f;
    kqhmem("at the end", mbytes, errmes);
  }
  const run_config::Settings& cfg = run_config::cfg;
  // The settings are gathered from several shared places into one record for xqcmf. They are
  // copies, so a change made to the record does not reach the globals by itself.
  RunEndFiles f;
  f.usoebc = xqrun1::usoebc;
  f.pgdsim = vqinc1::pgdsim;
  f.pgdoud = cfg.counts.pgdoud;
  f.abtsim = xqpf1::abtsim;
  f.iscmdf = cfg.iscmdf;
  f.rdtun = vqinc1::rdtun;
  f.rdtop = vqinc1::rdtop;
  f.method = vqinc1::method.view();
  f.dolev = dolevl::dolev && xqprog::mv.dolev;
  f.nsubto = vqinc5::nsubto;
  f.nsint = xqrun1::nsint;
  f.nmstsl = vqinc5::nmstsl;
  // The record has room for three step counts. Index k is 1-based in mstsl and 0-based in the
  // record, and missing entries become 0: an mstsl holding just 5 gives 5, 0, 0.
  for (std::int32_t k = 1; k <= 3; ++k)
    f.mstsl[static_cast<std::size_t>(k - 1)] =
        vqinc5::mstsl.allocated() && k <= vqinc5::mstsl.size() ? vqinc5::mstsl(k) : 0;
  f.numcp = vqcomp::numcp;
  f.autacc = xqrcw1::autacc;
  xqcmf(f, errmes);
  // Copied back because xqcmf worked on the record's rdtop, not on the shared one.
  vqinc1::rdtop = f.rdtop;
  if (vqinc1::pgdsim && xqpf1::wrnens && vqinc5::mstsl.allocated())
    wqrens(wqwens::nwens, xqrcw1::autacc, calculation_end::es.nwensalloksubint, xqrun1::nsint, vqinc5::dmstsl,
           vqinc5::nmstsl, in(vqinc5::mstsl), vqinc1::totrow, errmes);
  // The failed check is acted on after xqcmf has run, so this fatal ending needs no call to
  // keep_written_results.
  if (shsolcheck1::shsolcheckfatalerror) {
    say("");
    for (const auto& line : shsolcheck2::shsolcheckmess)
      if (!line.blank()) say(line.trimmed());
    say(cat_text(" [Size of error is ", real_text(shsolcheck1::shsolcheckerrorreal), ".]"));
    if (shsolcheck1::numshsolfatalerrors >= 2)
      say(cat_text("There were a total of ", num(shsolcheck1::numshsolfatalerrors),
                   " such errors during the run.The information above relates to the first of these."));
    say("Sorry, the above probably indicates a bug in this program.");
    // Debug switch 30 turns the fatal ending into a note, and the run goes on to final_exit.
    if (debg(30))
      say(" [Suppress the associated fatal error.]");
    else
      fatal("E-Shock/Solution check problem");
  }
  final_exit();
}

}  // namespace

void end_of_simulation() {
  ErrorText& errmes = kqmain1::errmes;
  float now = 0.0f;
  kqcpu(now, errmes);
  // The clock was read on entry, so the time spent on the closing steps below is not included.
  if (xqpf1::rcpu) say(cat_text(" [Total CPU is ", f12_2(now - run_config::cfg.cpu_start), " seconds.]"));
  // A servant leaves here for good. Closing the data files, the matrix advice and the closing
  // summaries are therefore done only when the process is not a servant.
  if (mslave::isslave) servant_end();
  xqcdfe(run_config::cfg.counts.extif, errmes);
  matrix_advice(errmes);
  closing_summaries(errmes);
  structurally_singular();
  from_residual_ratio();
}

void servant_end() {
  // The singularity test comes first here as on the main road, so a singular model ends a servant
  // with the error before any residual ratio is printed.
  structurally_singular();
  from_residual_ratio();
}

void final_exit() {
  ErrorText& errmes = kqmain1::errmes;
  // The elapsed time is reported only by a servant, and only when repmastservelapsed asks for it.
  // The pass count is built into the second line of the message.
  if (mslave::isslave && pass_phases::ps.repmastservelapsed) {
    FixedText<12> digits;
    std::int32_t len = 0;
    kqpitc(xqrun1::npass, std::span<char>(digits.data(), 12), len, errmes);
    FixedText<80> second(cat_text(" ", digits.trimmed(), "-pass calculation is:"));
    kqrelaps("Elapsed time for servant to do this", second.view(), " ", " ", kqbas1_variables::runstartyear,
             kqbas1_variables::runstartdayno, kqbas1_variables::runstartsecondsno, errmes);
  }
  // Whatever text errmes still holds is handed to kqstop, so a step that leaves text there passes
  // it on to the ending.
  termination::kqstop(errmes.view());
}

// No Next value is ever produced, since the call ends the process; the return type only fits the
// run frame's phase signature.
run_frame::Next phase() { end_of_simulation(); }

}  // namespace run_end
