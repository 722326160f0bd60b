// The closure, shock and subtotal reports of the first pass and the loop over the extra actions.
#include "model/main/step_reports.hpp"

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/new_file_close.hpp"
#include "har/variable_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "model/main/equation_pass.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/memory_plan.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_end.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "results/closure_choice.hpp"
#include "results/closure_info.hpp"
#include "results/condensation_report.hpp"
#include "results/shocks.hpp"
#include "results/subtotals.hpp"
#include "runtime/extra/extra_driver.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/step_organiser.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"

namespace step_reports {
namespace {

using step_common::in;

using step_common::say;

// The cast reads the array as plain characters, which holds only while a FixedText<1> occupies
// exactly one byte.
FArrayView<const char, 1> flags(const FArray<FixedText<1>, 1>& a) {
  return FArrayView<const char, 1>(reinterpret_cast<const char*>(a.data()), {FBounds{1, a.size()}});
}
std::span<const std::int32_t> span_of(const FArray<std::int32_t, 1>& a) {
  return std::span<const std::int32_t>(a.data(), static_cast<std::size_t>(a.size()));
}

run_config::Settings& cfg() { return run_config::cfg; }
pass_phases::PassState& ps() { return pass_phases::ps; }

void default_xqpreq(ErrorText&) {
  // The condensed system's rows and columns are counted by the memory plan's xqpreq, which runs at
  // the end of the preliminary pass with the same tables; nothing has changed them since.
}

void default_xqcnsi(ErrorText& errmes) {
  using namespace jqxqcom1;
  xqcnsi(xqrun1::cdifil.trimmed(), mmnvc, numvc, TextArrayView(vcnam), in(ncp), TextArrayView(vcstat), mmneq, numeq,
         TextArrayView(eqnam), in(neq), TextArrayView(eqstat), errmes);
}

void default_xqcvc(ErrorText& errmes) {
  using namespace jqxqcom1;
  xqcvc("c", numvc, TextArrayView(vcnam), in(ncp), TextArrayView(vcstat), vqinc1::numcvc, vqinc1::cvcnam.view(),
        vqinc1::cvcncp.view(), errmes);
}

// xqwcli with action, then vncsvi "svi", then the file closed and kept.
void write_information_file(std::string_view action, std::string_view name, ErrorText& errmes) {
  using namespace jqxqcom1;
  // xqwcli receives unit by reference, and the same unit then goes to vncsvi and clseq. The three
  // calls must therefore stay in this order, with the close last.
  std::int32_t unit = 0;
  const FArrayView<const std::int32_t, 1> none;
  xqwcli(action, xqun1::axtun, name, unit, mmnst, numst, TextArrayView(stnam), in(ssz), TextArrayView(stlb),
         in(stszub), flags(stelst), in(stadd), vqinc3::mmel, TextArrayView(vqinc3::stel), mmnvc, numvc,
         TextArrayView(vcnam), in(ncp), flags(vcstat), in(vcnind), TextArrayView(vclb), vqinc1::dvcstn, in(vcstn),
         vqinc1::mmncvc, in(vqinc1::excmp), vqinc1::mmnbvc, vqinc1::numbvc, vqinc1::bvcnam.view(),
         vqinc1::bvcncp.view(), vqinc1::bvcnin.view(), flags(vqinc1::bvctp), vqinc1::dbvcsn, vqinc1::bvcstn.view(),
         vqinc5::mmlist, in(vqinc5::exlst), true, mmnss, numss, in(ssltsn), in(ssbgsn), errmes);
  vncsvi("svi", unit, mmnvc, numvc, TextArrayView(vcnam), span_of(vcnind), TextArrayView(vclb), span_of(ncp),
         TextArrayView(vcstat), vqinc1::dvcstn, span_of(vcstn), errmes);
  clseq(unit, "keep", errmes);
}

void default_write_svi(ErrorText& errmes) { write_information_file("svi", xqrun1::svifil.trimmed(), errmes); }
void default_write_cli(ErrorText& errmes) { write_information_file("cli", xqrun1::clifil.trimmed(), errmes); }

void default_xqen(ErrorText& errmes) {
  xqen(xqprog::mv.caller.view(), xqrun1::usoebc, cfg().informativeprognv.view(), xqpf1::mmi, xqpf1::mmr, xqpf1::mmi,
       xqun1::envun, xqprog::mv.ludecomposetranspose, xqpf1::uma28, xqlg1::luop, xqlg1::savelu, xqun1::saveun,
       xqpf1::abtsim, true, errmes);
}

// The shocks are saved on the SWK work file only in a simulating run: only that run opens the file.
void default_xqshk(ErrorText& errmes) {
  xqshk(xqprog::mv.caller.view(), xqun1::swkun, cfg().szendn, cfg().numucs, xqrun1::npassa, xqun1::shun,
        run_frame::ls.pgdocp, xqrun1::nsint, cplog4::autac0, true, xqrun1::lfnowr,
        std::span<char>(xqrun1::lffowr.data(), 1), xqrun1::wrun, xqrun1::wrfsno, vqinc1::pgdsim, xqprog::mv.autshk,
        pass_phases::ps.usenwt, errmes);
}

void default_wquist(std::int32_t& count, ErrorText& errmes) {
  FixedText<77>& sbtdes = equation_pass::sbtdes;
  wquist(xqprog::mv.caller.view(), cfg().iscmdf, xqlg1::sbtop, xqun1::sbtun, xqbas1::slnfil.trimmed(), "sln", count,
         true, std::span<char>(sbtdes.data(), 77), xqprog::mv.cpapproxassubtotset, false, errmes);
}

void default_xqdeac(std::string_view actp, std::int32_t igno, FixedText<2>& lsactp, std::int32_t& lsacno,
                    ErrorText& errmes) {
  // The inputs travel in one record, while lsactp and lsacno are separate outputs. extra_actions
  // compares them with the report positions on its next round.
  DeacArgs a;
  a.caller = xqprog::mv.caller.view();
  a.exsun = xqun1::exsun;
  a.actp = actp;
  a.igno = igno;
  a.lowmem = cfg().counts.lowmem;
  a.sertab = xqprog::mv.sertab;
  a.doud = cfg().doud;
  xqdeac(a, lsactp, lsacno, errmes);
}

[[noreturn]] void default_end_of_run() { run_end::end_of_simulation(); }

// Any one of the three requests is enough, but only on the first pass and while szendn is false.
// closure_side sets szendn, so the closure work is done once until start_of_simulation clears it.
bool first_pass_closure_due() {
  return (run_frame::ls.pgdoeq || cfg().doclos || xqrun1::wrsvi) && xqrun1::fstpas && !cfg().szendn;
}

// The tail after the shock reports (or in their place): straight to the coefficient files on the very
// first step of a run from an Equations file.
After tail() {
  return xqrun1::usoebc && xqrun1::ksinta == 1 && xqrun1::kstepa == 1 && xqrun1::kmstsl == 1 ? After::coefficient_files
                                                                                      : After::m00193;
}

// Runs with isfnlv set are left out here because after_m00193 handles their shocks. The shdone
// test stops a second report.
bool shocks_due() {
  return xqrun1::fstpas && ps().noxssw[1] && !cfg().shdone && !xqpf1::abtsim && !xqprog::mv.isfnlv;
}

}  // namespace

Services default_services() {
  // The list is positional, and several of these routines share one signature, so a swapped pair
  // would compile and run the wrong report.
  return Services{&default_xqpreq, &default_xqcnsi, &default_xqcvc, &default_write_svi, &default_xqen,
                  &default_write_cli, &default_xqshk, &default_wquist, &default_xqdeac, &default_end_of_run};
}

After closure_side() {
  ErrorText& errmes = kqmain1::errmes;
  // Set before any report is made, so first_pass_closure_due is false from here on and the closure
  // work cannot start twice.
  cfg().szendn = true;
  services.xqpreq(errmes);
  if (xqrun1::wrcdi) services.xqcnsi(errmes);
  services.xqcvc(errmes);
  if (xqrun1::wrsvi) services.write_svi(errmes);
  // Later subintervals need only the reports above; what follows belongs to the first one.
  if (xqrun1::ksinta != 1) return After::m00193;
  if (vqinc1::pgdsim || xqrun1::usoebc || cfg().doclos) {
    // A nonzero lfnowr means a run file is still open. Kind "h" needs clnwhf and other kinds
    // clseq; zero and a blank then record that no file is open.
    if (xqrun1::lfnowr != 0) {
      if (xqrun1::lffowr == "h")
        clnwhf(xqrun1::wrun, "keep", errmes);
      else
        clseq(xqrun1::wrun, "keep", errmes);
      xqrun1::lfnowr = 0;
      xqrun1::lffowr = " ";
    }
    const bool analysis = xqclospluszeros::solnisclosurepluszeros;
    // The error handling is switched on around xqen alone. Emptying errmes afterwards keeps a
    // message from that call out of the later ones, so the run can go on to the remaining reports.
    if (analysis) termination_types::activate_error_handling("xqvqen1clos");
    services.xqen(errmes);
    if (analysis) {
      termination_types::deactivate_error_handling("xqvqen1clos");
      errmes = "";
    }
    if (!run_frame::ls.svef && xqpf1::abtsim) services.end_of_run();
    if (xqrun1::wrcli) services.write_cli(errmes);
    // The order of these tests matters: a simulating run goes on to its shocks even if usoebc is
    // set, and only a run that does not simulate ends here.
    if (vqinc1::pgdsim) return After::shock_reports;
    if (xqrun1::usoebc) services.end_of_run();
    return cfg().doshck ? After::shock_reports : After::m00193;
  }
  return cfg().doshck ? After::shock_reports : After::tail;
}

void shock_reports() {
  ErrorText& errmes = kqmain1::errmes;
  services.xqshk(errmes);
  if (vqinc5::nsubto >= 1) {
    // An approximate run may have subtotals only when cpskac or the cplog8 flag is set; otherwise
    // a positive nsubto means inconsistent settings.
    if (cplog1::cpdoap && !cplog7::cpskac && !cplog8::flag) step_common::program_fatal("E-Expect NSUBTO=0 here");
    vqinc6::setupssi4(errmes);
    std::int32_t count = 0;
    services.wquist(count, errmes);
    // wquist counts the subtotals while it handles them, and the count must agree with the number
    // fixed earlier. With nsubto 3 and a count of 2 the run stops instead of going on with a wrong
    // number of columns.
    if (count != vqinc5::nsubto) step_common::program_fatal("E - Inconsistent NSUBTO");
    say(cat_text(" (Number of subtotal columns is ", std::to_string(count), ".)"));
    vqinc6::deallssi4(errmes);
  }
  // Set even when there are no subtotals, since it marks the shock report as a whole as done.
  cfg().shdone = true;
}

void after_formula_groups() {
  // Clears the answer of an earlier pass, which to_coefficient_files would otherwise still return
  // when neither branch below applies.
  last_after = After::m00193;
  // noxssw[0] true places the closure here; when it is false, extra_actions waits for the position
  // in shactp[0] and shacno[0].
  if (first_pass_closure_due() && ps().noxssw[0]) {
    const After a = closure_side();
    // closure_side may ask for shocks that are not due, for instance when noxssw[1] is false. They
    // are then left out, but the way on is still chosen by tail().
    if (a == After::shock_reports && shocks_due()) shock_reports();
    last_after = a == After::m00193 ? After::m00193 : tail();
    return;
  }
  if (xqrun1::ksinta == 1 && (vqinc1::pgdsim || cfg().doshck)) {
    if (shocks_due()) shock_reports();
    last_after = tail();
  }
}

void after_m00193() {
  // The counterpart of shocks_due for runs with isfnlv set. It tests neither the subinterval
  // number nor abtsim.
  if ((vqinc1::pgdsim || cfg().doshck) && xqrun1::fstpas && ps().noxssw[1] && xqprog::mv.isfnlv && !cfg().shdone)
    shock_reports();
}

void extra_actions() {
  ErrorText& errmes = kqmain1::errmes;
  run_config::Settings& c = cfg();
  // The starting position is "1 " and 0, the same values that start_of_simulation gives both
  // report positions. A report placed there is met on the first round, before any record is read.
  c.lsactp = "1 ";
  c.lsacno = 0;
  // Each call reads the extra actions from the first record again.
  if (c.exsuse) kqrew(xqun1::exsun, errmes);
  for (;;) {
    bool skip_shocks = false;
    // The closure needs an exact match of the position, while the shocks below accept any later
    // number with the same action. With both numbers at 5, a block that ends at 7 releases the
    // shocks but not the closure.
    if (first_pass_closure_due() && c.lsactp == ps().shactp[0] && c.lsacno == ps().shacno[0]) {
      const After a = closure_side();
      // When the closure has just been handled and did not lead to shocks, the shock test of this
      // round is passed over.
      skip_shocks = a != After::shock_reports;
    }
    if (!skip_shocks && xqrun1::ksinta == 1 && (vqinc1::pgdsim || c.doshck) && xqrun1::fstpas && !c.shdone &&
        !xqpf1::abtsim && c.lsactp == ps().shactp[1] && c.lsacno >= ps().shacno[1])
      shock_reports();
    // A run from an Equations file leaves after the first round and reads no record of the extra
    // file.
    if (xqrun1::usoebc) {
      last_after = After::coefficient_files;
      return;
    }
    if (!c.exsuse) return;
    // Overwrites the position of the last block before the next record is read, so that the old
    // position is not compared again.
    c.lsacno = -4;
    c.lsactp = "??";
    FixedText<2> actp;
    std::int32_t igno = 0;
    // A failed read, the end of the file included, is fatal here: the list has to be closed by a
    // "dn" record.
    if (!read_exs_record(xqun1::exsun, actp, igno, errmes)) {
      kqeofe(xqun1::exsun, errmes);
      step_common::program_fatal(errmes.view());
    }
    const std::string_view a = actp.view();
    if (a == "ss" || a == "tr" || a == "st" || a == "rd" || a == "wr" || a == "ds") {
      // xqdeac hands back the position it reached, and the loop then returns to the report tests
      // above. Reports tied to a block are thus made after that block and before the next record
      // is read.
      services.xqdeac(a, igno, c.lsactp, c.lsacno, errmes);
      continue;
    }
    if (a == "dn") return;
    step_common::program_fatal(cat_text("E-Unexpected ThisACTP on extra (EXS) file: ", a));
  }
}

void start_of_simulation() {
  run_config::Settings& c = cfg();
  // These two flags limit the closure and the shocks to one report each, so they must be cleared
  // before another simulation. With both noxssw values true, the reports are made outside
  // extra_actions.
  c.szendn = c.shdone = false;
  c.lsactp = "1 ";
  c.lsacno = 0;
  ps().shactp = {FixedText<2>("1 "), FixedText<2>("1 ")};
  ps().shacno = {0, 0};
  ps().noxssw = {true, true};
}

void install() {
  pass_phases::reports.closure_reports = &after_formula_groups;
  pass_phases::reports.shock_reports = &after_m00193;
  pass_phases::reports.extra_actions = &extra_actions;
  // Reads last_after when it is called, not when it is installed. It must be asked after
  // after_formula_groups or extra_actions has set the value for the pass.
  pass_phases::reports.to_coefficient_files = [] { return last_after == After::coefficient_files; };
  start_of_simulation();
}

// Restores only this module's services and last answer; the flags and report positions in cfg and
// ps are left to start_of_simulation.
void reset_for_tests() {
  services = default_services();
  last_after = After::m00193;
}

}  // namespace step_reports
