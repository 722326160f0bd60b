// The equation pass of a step over the model's equation groups.
#include "model/main/equation_pass.hpp"

#include <algorithm>
#include <span>

#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "har/header_position.hpp"
#include "lu/run_units.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/frame_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/statement_timing.hpp"
#include "solver/step_rhs.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"

namespace equation_pass {
namespace {

using step_common::in;
using step_common::debug_switches;

using run_frame::Next;
using step_common::say;

// Uses the switches recorded for the run; a caller that needs other values calls shock_columns
// directly.
void default_xqprs(ErrorText& errmes) { shock_columns(vqinc1::fmrhsc, run_frame::ls.strhs, errmes); }

}  // namespace

// Apart from the two switches, all input comes from the shared records as they stand at the call,
// so the step position, the closure and the shock lists must be set before it.
void shock_columns(bool fmrhsc, bool strhs, ErrorText& errmes) {
  using namespace vqinc1;
  using namespace vqinc5;
  const run_frame::LoopState& ls = run_frame::ls;
  xqprs(totrow, totcol, xqun1::swkun, xqun1::axtun, xqrun1::kstep, xqrun1::kstepa, xqrun1::nstep, xqrun1::ksint,
        xqrun1::nsint, nmstsl, in(mstsl), xqrun1::kmstsl, method.view(), numcvc, in(cvcncp), in(cvctp), in(cvcnam),
        mmlist, in(excmp), in(exlst), in(endcmp), in(shcomp), in(shlst), mmshk, tshock, shock.view(), mmnrow,
        cumcol.view(), dim1_mstsol, dmstsl, mstsol.view(), mmncol, shenv.view(), xshock.view(), lhsmap.view(),
        xshoc2.view(), xshoc3.view(), jqxqcom1::numvc, TextArrayView(jqxqcom1::vcstat), jqxqcom1::smnd.view(),
        pass_phases::ps.newtan, xqrcw1::autacc, ls.sidone, ls.silen, xqdebg::mmdebg, debug_switches(), mmsbt,
        nsubto, xqun1::sbtun, sblist.view(), sbcomp.view(), sbtdes, tsubli, fmrhsc, strhs, errmes);
}

Services default_services() { return Services{&default_xqprs}; }

// The multi-step solution is brought in twice, once for the shocks and once for the groups,
// because the shock part puts it away when it ends.
Next phase() {
  using step_common::st;
  ErrorText& errmes = kqmain1::errmes;
  const std::int32_t d123 = xqdebg::debg[123];
  std::int32_t ntoread = vqinc5::tbcol;
  // Shocks of the step.
  if (vqinc1::pgdsim || run_config::cfg.doshck) {
    // On the first pass the first argument is false, while the later call for the groups passes
    // true on every pass.
    vqinc5::xqarmstsol(!xqrun1::fstpas, ntoread, d123, errmes);
    services.xqprs(errmes);
    vqinc5::xqwdmstsol(vqinc5::tbcol, d123, errmes);
  }
  // Taken after the shock set-up, so the time spent on shocks is not charged to the equations.
  st.equations.take();
  // Set afresh, so that nothing the earlier call may have left in it carries over.
  ntoread = vqinc5::tbcol;
  vqinc5::xqarmstsol(true, ntoread, d123, errmes);
  vqinc5b::allmco1(std::max(1, vqinc5::mmcomp), errmes);
  // A run that only analyses a closure builds no submatrices.
  if (xqclospluszeros::solnisclosurepluszeros) {
    say(" [This is \"simulation = analyse-closure ;\" run so skipping submatrices.]");
    return Next::on;
  }
  if (xqanalpolclosure::analysepolclosure) {
    say(" [This is \"simulation = policy-closure-analyse ;\" run so skipping submatrices.]");
    return Next::on;
  }
  // Zeroed before the groups run, so a count from an earlier step does not carry over. The two
  // analysis runs return above and leave it as it was.
  xqmnz::eqnz = 0;
  FixedText<4> tfilpb;
  // The groups read on from this header, so the file must be placed here before the first of them
  // runs.
  posfil(xqun1::axsun, "BEQS", std::span<char>(tfilpb.data(), 4), errmes);
  if (step_common::debg(240)) step_common::stamp_line(" -- starting EQUATIONS [XQVQCOD8]");
  if (run_frame::ls.pgdoeq) say("\\\\n [Starting XQCSM2W submatrices]");
  // The groups run in table order, each with arguments made anew. With no current model none runs,
  // but the timing and the release below still happen.
  if (const model_program::Model* m = model_program::current)
    for (const auto g : m->equations) g(run_frame::equation_args());
  if (xqrun1::rcpueachact) xqcpu1act("sm", 0.0, -1, 0, errmes);
  float end = 0.0f;
  kqcpu(end, errmes);
  if (xqpf1::rcpu) {
    const pass_phases::PassState& ps = pass_phases::ps;
    // If the formulas began at 2 seconds, the equations at 5 and the clock now shows 9, this line
    // gives 4 seconds and the combined line below gives 7.
    say(cat_text("[CPU for equations is ", step_common::f12_2(end - st.equations.cpu), " seconds.]"));
    st.equations.report_elapsed("Elapsed time for equations is:");
    say(cat_text("[CPU for formulas and equations is ", step_common::f12_2(end - ps.cpu_formulas), " seconds.]"));
    kqrelaps("Elapsed time for formulas and equations is:", " ", " ", " ", ps.clock_formulas[0], ps.clock_formulas[1],
             ps.clock_formulas[2], errmes);
  }
  // Takes the arrays sized by mmcomp above back to one element, as only the groups needed the full
  // length.
  vqinc5b::allmco1(1, errmes);
  vqinc5::xqwdmstsol(vqinc5::tbcol, d123, errmes);
  return Next::on;
}

// The subtotal description outlives a step, so it has to be blanked as well as the services
// restored.
void reset_for_tests() {
  services = default_services();
  sbtdes = FixedText<77>();
}

}  // namespace equation_pass
