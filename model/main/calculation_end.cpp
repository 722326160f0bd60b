// The end of one multi-step calculation over the shock-check and servant services.
#include "model/main/calculation_end.hpp"

#include <string>

#include "base/core/fixed_text.hpp"
#include "base/run/kqclock.hpp"
#include "cmf/run_records.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "solver/shock_checks.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace calculation_end {
namespace {

using run_frame::Next;
using step_common::say;

void default_xqcshs(std::string_view whencalled, ErrorText& errmes) {
  const run_frame::LoopState& ls = run_frame::ls;
  // A check at "endint" belongs to the whole subinterval, not to one calculation, so it passes 0.
  // At "endmstsl" in calculation 2 it passes 2.
  const std::int32_t kmstsl = whencalled == "endint" ? 0 : xqrun1::kmstsl;
  xqcshs(whencalled, xqun1::swkun, kmstsl, xqrun1::ksint, run_config::cfg.pgdocpsim, ls.sidone, ls.silen, errmes);
}

void default_xqwslo(ErrorText& errmes) { xqwslo(vqcomp::numcp, errmes); }

}  // namespace

Services default_services() { return Services{&default_xqcshs, &default_xqwslo}; }

Next phase() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  const pass_phases::PassState& ps = pass_phases::ps;
  const bool simulates = vqinc1::pgdsim;
  // The last iteration of the loop has no multi-step solution of its own: no shocks to check, no step
  // count to report.
  const bool last = step_common::extrapolation_or_closing();
  if (simulates && !last && !psimmod1::postsimjob) services.xqcshs("endmstsl", errmes);
  // These times are reported by the master or by a run without servants, never by a servant, and
  // only for calculations that simulate and do not extrapolate. The three clock values come from
  // the start mark kept in PassState.
  if (simulates && !mslave::isslave && !vqinc1::isextp && ps.repmastservelapsed) {
    const FixedText<80> first(mslave::ismaster ? "Elapsed time for master to do after-first-LU-decomp part"
                                               : "Elapsed time to do after-first-LU-decomp part");
    const std::string second = cat_text(" of this ", step_common::num(npass), "-pass calculation is:");
    kqrelaps(first.view(), second, " ", " ", ps.clock_calculation[0], ps.clock_calculation[1],
             ps.clock_calculation[2], errmes);
  }
  if (!last && xqpf1::rcpu) {
    const std::string steps = step_common::num(vqinc5::mstsl(kmstsl));
    say(cat_text("[CPU for all of this ", steps, "-step calculation is ", step_common::f12_2(es.calculation.cpu_since()),
                 " seconds.]"));
    es.calculation.report_elapsed(cat_text("Elapsed time for all this ", steps, "-step calculation is:"));
  }
  // A servant ends after the one calculation named by its command word: started with -servant2 it
  // returns from here at kmstsl 2, while any other kmstsl falls through to Next::on.
  if (mslave::isslave && kmstsl == mslave::thisslavekmstsl) {
    // A servant hands its calculation over and ends.
    services.xqwslo(errmes);
    // Both are set to 1.0, so the share of the run done reads as complete when the servant leaves
    // the loop early.
    run_frame::ls.sidone = run_frame::ls.sitot = 1.0;
    return Next::end;
  }
  return Next::on;
}

// Besides the services, this puts the shared counts, warnings and stamps back to their initial
// values, so one test's accuracy counts cannot add to the next one's.
void reset_for_tests() {
  services = default_services();
  es = EndState{};
}

}  // namespace calculation_end
