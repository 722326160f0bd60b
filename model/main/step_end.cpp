// The end of a step over the complementarity, update-file and servant services.
#include "model/main/step_end.hpp"

#include <algorithm>
#include <span>

#include "base/files/kq_files.hpp"
#include "base/output/kq_listings.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "model/main/frame_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_end.hpp"
#include "model/main/step_common.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/cv_work_files.hpp"
#include "runtime/runfiles/file_closing.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/statements/read_write_statements.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/statement_timing.hpp"
#include "solver/complementarity/approx_runs.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/data_work_file.hpp"
#include "solver/servants/master_side.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"

namespace step_end {
namespace {

using step_common::debug_switches;

using run_frame::Next;
using step_common::say;
using step_common::st;

void default_xqcpsc(ErrorText& errmes) { step_solve::services.xqcpsc("end-step", errmes); }

// The tenth argument is the equal share of one step: with nstep 4 it is 0.25. The max keeps the
// divisor at 1 or more when nstep is zero.
void default_xqcprs(ErrorText& errmes) {
  run_frame::LoopState& ls = run_frame::ls;
  xqcprs(cplog2::cprdos, cplog3::cprds2, cplog7::cpskac, vqinc5::nsubto, xqrun1::lfnowr, cpdbl2::cpslen,
         cpdbl2::cpsdon, cpdbl2::cpstot, 1.0 / std::max(xqrun1::nstep, 1), cpdbl1::cpslfr, xqprog::mv.cpslmf, ls.strhs,
         ls.strhnz, xqun1::ewkun, xqdebg::mmdebg, debug_switches(), errmes);
}

// The stop requests go out before the wait in xqmwsf, so that flagged servants can break off
// early. Slots 1 to 3 of the flag table are indexed by the number of the multi-step calculation
// itself.
void default_servants_redo(ErrorText& errmes) {
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  for (std::int32_t n = 1; n <= 3; ++n)
    if (mslave::dokmstslbyslave[static_cast<std::size_t>(n)]) {
      say(cat_text(" [Master telling servant doing multi-step calculation ", std::to_string(n), " to stop ASAP.]"));
      xqcssf(n, errmes);
    }
  // xqmwsf works on fixed-width local copies, 8 characters for the reason and 4 for the jump.
  // Whatever they hold afterwards is copied back into the loop state.
  FixedText<8> reason(ls.stopreason.view());
  FixedText<4> jump(ls.masterjumpsto.view());
  xqmwsf(vqinc5::nmstsl, cplog4::autac0, pass_phases::ps.repmastservelapsed, ls.mastermuststop, reason, jump,
         mv.contsi, mv.rtsiok, errmes);
  ls.stopreason = reason.view();
  ls.masterjumpsto = jump.view();
}

void default_keep_updated_values(ErrorText& errmes) {
  xqrwcv("w", "U", 0, " ", xqrun1::ksint, xqrun1::kmstsl, xqlg1::uwkop, false, errmes);
  xqwuval(pass_phases::ps.wtalls, xqrun1::wrun, errmes);
}

// The debug prints and check of the approximate run (debug switches 131 and 133).
void debug_columns() {
  using namespace vqinc5;
  ErrorText& errmes = kqmain1::errmes;
  const std::int32_t n = std::max(tbcol, 0);
  // Gives column k of the first solution block as a span, which relies on the rows of a column
  // lying next to each other. The length is at least 1 even if mbncol is zero; the number of
  // entries to print is passed separately as n.
  auto column = [&](std::int32_t k) {
    return std::span<const float>(&mstsol(1, k, 1), static_cast<std::size_t>(std::max(mbncol, 1)));
  };
  if (step_common::debg(131)) {
    say("Cumulative solution, after this step.");
    kqtoar('t', 0, mbncol, column(1), 1, n, 1, errmes);
    if (nsubto >= 1) {
      say("Subtotal number 1, after this step.");
      kqtoar('t', 0, mbncol, column(2), 1, n, 1, errmes);
    }
  }
  if (step_common::debg(133) && tbcol >= 1 && nsubto >= 1) {
    bool differ = false;
    // The comparison is exact, with no tolerance, and its negated form also counts a NaN as a
    // difference. The loop lists each differing position before the stop below, so one run shows
    // them all.
    for (std::int32_t i = 1; i <= tbcol; ++i)
      if (!(mstsol(i, 1, 1) == mstsol(i, 2, 1))) {
        say(cat_text("Cum and subtotal 1 differ in position ", std::to_string(i), "."));
        differ = true;
      }
    if (differ) step_common::user_fatal("E-cum and subtotal 1 different");
  }
}

// The tail: updated values, data files closed, CPU lines.
void tail() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  // Updated values are kept only after the last pass: with npassa 4, nothing is written at kstepa
  // 1 to 3. An approximate run keeps them only when cpskac is set.
  if ((!cplog1::cpdoap || cplog7::cpskac) && kstepa == npassa) services.keep_updated_values(errmes);
  const model_program::Model* m = model_program::current;
  if (xqmemwf::vcshm && m && m->store.ssdavc) m->store.ssdavc(errmes);
  // Only a master whose subinterval is to be repeated waits here. The condition mirrors the redo
  // at the end of phase(), where contsi is false as well.
  if (mslave::ismaster && cplog4::autac0 && !mv.contsi) {
    say(" [Master about to redo subint. Waiting for servants to finish.]");
    services.servants_redo(errmes);
  }
  if (dumpcuvallsteps) xqdcuvalls("uc", errmes);
  xqcdf("u", run_config::cfg.counts.extif, xqmemwf::udcshm, xqrcw1::autacc, st.accok, ksint, nsint, errmes);
  if (rcpueachact) xqcpu1act("ud", 0.0, -1, 0, errmes);
  // One clock reading serves both CPU lines. With now 12.5, cpu_update 12.0 and cpu_pass 10.0, the
  // update took 0.50 seconds and the whole step 2.50.
  float now = 0.0f;
  kqcpu(now, errmes);
  if (xqpf1::rcpu) {
    const pass_phases::PassState& ps = pass_phases::ps;
    say(cat_text(" [CPU for update is ", step_common::f12_2(now - st.cpu_update), " seconds.]\\\\n [CPU for step ",
                 std::to_string(kstepa), " is ", step_common::f12_2(now - ps.cpu_pass), " seconds.]"));
    st.backsolve.report_elapsed(" Elapsed time for update is:");
    FixedText<80> line(cat_text(" Elapsed time for step ", std::to_string(kstepa), " is:"));
    kqrelaps(line.view(), " ", " ", " ", ps.clock_pass[0], ps.clock_pass[1], ps.clock_pass[2], errmes);
  }
  (void)ls;
}

}  // namespace

Services default_services() {
  // The list is positional and all four routines have the same signature, so two entries in the
  // wrong order would still compile.
  return Services{&default_xqcpsc, &default_xqcprs, &default_servants_redo, &default_keep_updated_values};
}

Next phase() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  pass_phases::PassState& ps = pass_phases::ps;
  // The flag is copied and cleared at once, so it holds for a single call whichever return is
  // taken below.
  const bool tail_only = st.tail_only;
  st.tail_only = false;
  // The step is judged by xqcpsc before xqcprs decides on a redo, and that decision is asked for
  // only with a variable step length (cpvrsl).
  if (cplog1::cpdoap && !tail_only) {
    debug_columns();
    services.xqcpsc(errmes);
    if (cplog2::cpvrsl) {
      services.xqcprs(errmes);
      // A redo leaves before tail(), so a rejected step keeps no updated values and prints no CPU
      // lines. In the extrapolation calculation the pnsun file, if open, is rewound first.
      if (cplog2::cprdos) {
        if (vqinc1::isextp && xqlg1::pnsop) kqrew(xqun1::pnsun, errmes);
        return Next::to_backsolve;
      }
    }
  }
  tail();
  // Where the run goes.
  if (mv.contsi) {
    // With a variable step length the run is complete when the done fraction is exactly 1.0,
    // otherwise when kstep reaches npass. Returning here passes over the Newton corrections and
    // the range stop below.
    if (cplog1::cpdoap) {
      const bool last = cplog2::cpvrsl ? cpdbl2::cpsdon == 1.0 : kstep == npass;
      if (last && !cplog7::cpskac) return Next::on;  // the approximate run ends with its calculation
    }
    if (!mslave::isslave) {
      // A pass already marked 'n' was itself a correction, so it is counted off before asking for
      // another. Starting from newtca 2, the first visit marks 'n' and starts a correction, the
      // second lowers the count to 1 and starts another, and the third reaches 0 and goes on.
      if (ps.newtan == 'n') {
        if (ps.newtca <= 0) step_common::program_fatal("E-Expect NEWTCA > 0");
        --ps.newtca;
      }
      if (ps.newtca >= 1) {
        ps.newtan = 'n';
        ps.dostep = false;
        say(cat_text("\\\\n --->  Beginning Newton correction step number ", std::to_string(st.newtcn + 1), " after ",
                     std::to_string(kstep), " Euler steps."));
        ++kstepa;
        return Next::to_newton_correction;
      }
    }
    // The range failure stops the run only when the subinterval is not to be repeated; with contsi
    // false the redo below is taken instead.
    if (!mv.rtsiok) {
      say("\\\\n Updated values of at least one coefficient are \\\\n  not in the required range.\\\\n (See the earlier "
          "message(s) referring to \"test that updated value\".)");
      step_common::user_fatal("E-Updated value out of range");
    }
    return Next::on;  // the frame's end-of-pass test: the next pass, or the end of the calculation
  }
  // A servant does not choose the redo itself: it sends "outrange" and goes to its own end.
  if (mslave::isslave) {
    xqcmsf("outrange", errmes);
    run_end::servant_end();
  }
  // The repeat is made without the approximate run, so its switch is cleared and autacc gets back
  // the value held in autac0.
  if (cplog1::cpdoap) {
    cplog1::cpdoap = false;
    xqrcw1::autacc = cplog4::autac0;
  }
  (void)ls;
  return Next::redo;
}

void reset_for_tests() { services = default_services(); }

}  // namespace step_end
