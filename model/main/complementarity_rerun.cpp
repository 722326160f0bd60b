// The accurate complementarity rerun over the extrapolation, shock, complementarity and subtotal
// services.
#include "model/main/complementarity_rerun.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/output/kq_listings.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "model/main/calculation_end.hpp"
#include "model/main/equation_pass.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_common.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/xqprog.hpp"
#include "results/solution_records.hpp"
#include "results/subtotals.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "solver/complementarity/approx_runs.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/extrapolation.hpp"
#include "solver/shock_partition.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/xqbas1.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/vqinc6.hpp"

namespace complementarity_rerun {
namespace {

using step_common::debug_switches;

using run_frame::Next;
using step_common::say;

// The column count goes in through a local variable, so tbcol keeps its value whatever the reader
// does with its argument.
void default_xqarmstsol(ErrorText& errmes) {
  std::int32_t n = vqinc5::tbcol;
  vqinc5::xqarmstsol(true, n, xqdebg::debg[123], errmes);
}

// The sums and figures are passed as views over calculation_end's own arrays, with bounds 1 to 18
// and 0 to 20, so nothing is copied back for them. scpvoc goes through a local variable and has to
// be stored again after the call.
void default_xqpext(std::int32_t ksubto, ErrorText& errmes) {
  calculation_end::EndState& es = calculation_end::es;
  bool scpvoc = vqinc1::scpvoc;
  xqpext(vqinc1::isextp, vqinc5::nmstsl, xqrun1::kmstsl, ksubto, xqrun1::ksint, xqrun1::nsint, xqrcw1::autacc, true,
         scpvoc, FArrayView<std::int32_t, 1>(es.vsum.data(), {FBounds{1, 18}}),
         FArrayView<std::int32_t, 1>(es.vnpfig.data(), {FBounds{0, 20}}), errmes);
  vqinc1::scpvoc = scpvoc;
}

void default_xqcpsi(ErrorText& errmes) {
  using namespace vqinc5;
  xqcpsi(xqun1::swkun, vqinc1::numcvc, FArrayView<const std::int32_t, 1>(vqinc1::shcomp.data(), {FBounds{1, vqinc1::shcomp.size()}}),
         FArrayView<const FixedText<1>, 1>(vqinc1::cvctp.data(), {FBounds{1, vqinc1::cvctp.size()}}), mmshk, tshock,
         shock.view(), run_frame::ls.sidone, run_frame::ls.silen, xqdebg::mmdebg, debug_switches(), errmes);
}

void default_xqcpsc(ErrorText& errmes) { step_solve::services.xqcpsc("acc", errmes); }

// The description buffer is the one that the equation pass keeps and hands to xqprs, so text
// written here is what the next shock set-up finds.
void default_wquist(std::int32_t& count, ErrorText& errmes) {
  FixedText<77>& sbtdes = equation_pass::sbtdes;
  wquist(xqprog::mv.caller.view(), run_config::cfg.iscmdf, xqlg1::sbtop, xqun1::sbtun, xqbas1::slnfil.trimmed(), "sln",
         count, true, std::span<char>(sbtdes.data(), 77), ' ', xqrun1::ksinta > 1, errmes);
}

void default_xqalanpcv2(ErrorText& errmes) { xqalanpcv2(false, true, errmes); }

// Column k of calculation 1 of the multi-step solution, on the terminal.
void show_column(std::string_view title, std::int32_t k) {
  using namespace vqinc5;
  // Column k is passed as a plain span from its first element, which relies on the first index of
  // mstsol running fastest. The span has at least one element even when mbncol is 0.
  say(title);
  kqtoar('t', 0, mbncol, std::span<const float>(&mstsol(1, k, 1), static_cast<std::size_t>(std::max(mbncol, 1))), 1,
         std::max(tbcol, 0), 1, kqmain1::errmes);
}

}  // namespace

// The step count cpstar is passed only for "approx"; any other word gives 0. The copy into the
// pass state has to follow the call, which is handed ls.svef.
void run_settings(std::string_view which) {
  run_frame::LoopState& ls = run_frame::ls;
  pass_phases::PassState& ps = pass_phases::ps;
  xqcppr(which, which == "approx" ? xqprog::mv.cpstar : 0, cplog7::cpskac, vqinc1::method, xqrun1::nsint,
         vqinc5::nmstsl, vqinc5::dmstsl, vqinc5::mstsl.view(), ls.nmstps, xqprog::mv.extrap, xqrcw1::autacc, ls.svef,
         ps.dsalls, ps.wtalls, xqrun1::dowr, ps.pgdods, dolevl::dolev, xqrun1::usoebc, xqrun1::ksinta,
         kqmain1::errmes);
  ps.svef = ls.svef;  // the passes keep their own copy
}

void closure_lists() {
  using namespace vqinc5;
  xqcpep(mmncol, TextArrayView(cpxnap), TextArrayView(cpshap), vqinc1::mmncvc, vqinc1::numcvc,
         step_common::in(vqinc1::cvcncp), mmlist, vqinc1::excmp.view(), vqinc1::endcmp.view(), texlst, exlst.view(),
         tndlst, endlst.view(), vqinc1::shcomp.view(), tshlst, shlst.view(), xqdebg::mmdebg, debug_switches(),
         kqmain1::errmes);
}

// The pointers are matched to the members of Services by position. Four of them share one
// signature, so a changed order would still compile and call the wrong routine.
Services default_services() {
  return Services{&default_xqarmstsol, &default_xqpext, &default_xqcpsi,
                  &default_xqcpsc,     &default_wquist, &default_xqalanpcv2};
}

// With cplog8::flag set, the approximate run's subtotal columns are extrapolated before the shocks
// are partitioned again. Without it, the subtotal statements are read again after the states are
// fixed.
Next phase() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  const std::int32_t nsubtoac = xqsubt1::nsubtoac;
  if (nsubtoac >= 1 && cplog8::flag) {
    if (vqinc1::isextp) step_common::program_fatal("E-Do not expect ISEXPT to be true");
    services.xqarmstsol(errmes);
    if (xqlg1::pnsop) kqrew(xqun1::pnsun, errmes);
    // Column 1 is the cumulative solution, so subtotal s is in column s + 1: with nsubtoac = 3 the
    // calls are for 2, 3 and 4.
    for (std::int32_t k = 2; k <= nsubtoac + 1; ++k) services.xqpext(k, errmes);
  }
  services.xqcpsi(errmes);
  run_frame::phases.xqcppr("accurate");
  cplog2::cpvrsl = false;
  // The states of the approximate run fixed for the accurate one: the judgment at step 0.
  const std::int32_t kstep = xqrun1::kstep;
  // The service takes no step argument, so step 0 is set in the shared record for this one call
  // and the saved step is put back at once.
  xqrun1::kstep = 0;
  services.xqcpsc(errmes);
  xqrun1::kstep = kstep;
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) jqxqcom1::smnd(v) = "y";
  if (cplog8::flag) {
    if (step_common::debg(132)) {
      show_column("Cumulative solution, after approx run.", 1);
      if (vqinc5::nsubto >= 1) show_column("Subtotal number 1, after approx run.", 2);
    }
  } else {
    // The count has to be set first: it decides whether the statements are read at all, and it is
    // what the number read is compared with.
    vqinc5::nsubto = nsubtoac;
    if (vqinc5::nsubto >= 1) {
      vqinc6::setupssi4(errmes);
      std::int32_t count = 0;
      services.wquist(count, errmes);
      // A differing count stops the run, since the subtotal columns would no longer match the
      // statements.
      if (count != vqinc5::nsubto) step_common::program_fatal("E - Inconsistent NSUBTO");
      say(cat_text(" (Number of subtotal columns is ", step_common::num(vqinc5::nsubto), ".)"));
      vqinc6::deallssi4(errmes);
    }
  }
  say(cat_text("KSINT=", step_common::num(ksint)));
  // ksint has not been taken back yet, so 1 means that the first subinterval is the one to be
  // repeated.
  if (ksint == 1) {
    say("Calling XQALANPCV2 to re-initialise coeffs");
    services.xqalanpcv2(errmes);
    say("Called XQALANPCV2 to re-initialise coeffs");
  }
  return Next::on;
}

void reset_for_tests() { services = default_services(); }

}  // namespace complementarity_rerun
