// The run frame: the four nested loops of a simulation, their counters, the redo and skip paths and
// the master's jump convention; the reads-and-formulas driver over the model's formula list.
#include "model/main/run_frame.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "base/core/run_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/driver_records.hpp"
#include "lu/solve_records.hpp"
#include "model/main/calculation_end.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/memory_plan.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_phases.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/subinterval_end.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/statements/loop_blocks.hpp"
#include "solver/combine_steps.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"

namespace run_frame {
namespace {

using xqprog::mv;

void say(std::string_view line) { kq_output::kq_to_out_1('t', 0, line); }

[[noreturn]] void program_stop(std::string_view text) {
  // The message goes into errmes first and the stop is given that stored copy, so the shared error
  // text and the reported text agree. Control does not come back, which lets callers such as
  // master_jump end without a return value.
  kqmain1::errmes = text;
  termination::final_error_stop(xqprog::progname, kqmain1::errmes.view(), termination::prog_err_id);
}

bool debg(int n) { return xqdebg::debg[n] != 0; }

// The start of the second post-simulation pass of a run that simulated: the variable arrays (again,
// when they share storage) take the cumulative solution, so that the post-simulation statements see
// the simulation's results.
void postsim_variables() {
  ErrorText& errmes = kqmain1::errmes;
  const model_program::Model* m = model_program::current;
  if (xqmemwf::vcshm && m && m->store.ssalvc)
    m->store.ssalvc(jqxqcom1::mmnst,
                    std::span<const std::int32_t>(jqxqcom1::ssz.data(), static_cast<std::size_t>(jqxqcom1::ssz.size())),
                    errmes);
  xqetsp(jqxqcom1::mmnvc, jqxqcom1::numvc, TextArrayView(jqxqcom1::vcstat), std::as_const(jqxqcom1::vcwkst).view(),
         vqinc5::mbncol, std::as_const(vqinc5::endsol).view(), simres0::dsmres, simres0::simres.view(), errmes);
}

// The start of the third post-simulation pass of a run that simulated: the sets group of the
// Solution file (which the step left to the job), then the check of a homogeneity simulation
// (without a post-simulation job the end of the subinterval makes it).
void postsim_solution_sets() {
  ErrorText& errmes = kqmain1::errmes;
  step_solve::services.xqssim("juststss", errmes);
  if (xqbas1::autohomosimtodo != ' ') subinterval_end::services.xqthsim(errmes);
}

// Main-program variables that only the group lists carry.
struct GroupVars {
  // Values with no other home in the main program, held here so that the three group argument
  // records can be built over them. take_ondf_settings fills minsil, minsfl and mmrdr; the rest
  // start from the defaults given here.
  bool ovok = true;
  float minsil = 0.0f;
  FixedText<1> minsfl;
  std::int32_t mmrdr = 0;
  bool pgdods = false, dsalls = false, wtalls = false, doud = false, ctrthr = false, suvfi = false, ndewk = false;
  std::int32_t drcow = 0x20202020, unused49 = 0, ksubto = 0;
};
GroupVars gv;

// Returning Next::on makes the frame carry on with the following phase, so a table of recorders
// still walks through the loops.
Next record(std::string_view name) {
  trace.emplace_back(name);
  return Next::on;
}

// Recording defaults of the phases, which the simulation step replaces (tests run the frame on them).
Next d_pass_start() { return record("pass_start"); }
Next d_pass_prologue() { return record("pass_prologue"); }
Next d_formula_start() { return record("formula_start"); }
// Without a current model only the call is recorded, which lets the frame's control flow run on
// its own.
Next d_formulas() {
  trace.emplace_back("formulas");
  if (model_program::current) run_formulas(*model_program::current, formula_args());
  return Next::on;
}
Next d_formula_end() {
  trace.emplace_back("formula_end");
  if (model_program::current)
    for (const auto g : model_program::current->late_formulas) g(formula_args());
  return Next::on;
}
Next d_pass_results() { return record("pass_results"); }
Next d_memory_plan() {
  vqinc1::didpre = vqinc1::didpre || vqinc1::prelim;  // the set statements of later passes see that their work is done
  return record("memory_plan");
}
Next d_equations() {
  trace.emplace_back("equations");
  if (model_program::current)
    for (const auto g : model_program::current->equations) g(equation_args());
  return Next::on;
}
Next d_step_solve() { return record("step_solve"); }
Next d_backsolve() { return record("backsolve"); }
Next d_updates() {
  trace.emplace_back("updates");
  // Raised before the first group because the flag keeps its value between passes: a false left by
  // an earlier pass would end this one after a single group.
  mv.contsi = true;
  if (model_program::current)
    for (const auto g : model_program::current->updates) {
      g(update_args());
      if (!mv.contsi) break;  // a failed range test ends the update pass
    }
  return Next::on;
}
Next d_end_of_step() { return record("end_of_step"); }
Next d_end_of_calculation() {
  trace.emplace_back("end_of_calculation");
  // A servant is finished once its own multi-step calculation is done. Setting both shares to 1.0
  // marks the simulation as complete, and Next::end makes run_simulation call the end of the run
  // and throw.
  if (mslave::isslave && xqrun1::kmstsl == mslave::thisslavekmstsl) {
    trace.emplace_back("xqwslo");
    ls.sidone = ls.sitot = 1.0;
    return Next::end;
  }
  return Next::on;
}
Next d_end_of_subinterval() {
  trace.emplace_back("end_of_subinterval");
  // A pass that returned Next::redo arrives here with at_accuracy_test raised, and the answer
  // sends the frame back to the attempt head.
  if (ls.at_accuracy_test) return Next::redo;
  // With fixed lengths the share done moves up to this subinterval's end. The frame compares
  // sidone with 1.0 to decide whether another subinterval follows.
  if (!xqrcw1::autacc) ls.sidone = ls.sitot;
  return Next::on;
}
Next d_accurate_rerun() { return record("accurate_rerun"); }
Next d_final_results() { return record("final_results"); }
Next d_postsim_start() {
  trace.emplace_back("postsim_start");
  // From here the next turn of the subinterval loop is the post-simulation job: one calculation
  // whose passes are chosen by the dopostsimpass flags.
  psimmod1::postsimjob = true;
  return Next::on;
}
Next d_results() { return record("results"); }
Next d_end_of_run() {
  trace.emplace_back("end_of_run");
  return Next::end;
}
void d_xqrjsl(std::string_view action) { trace.push_back(cat_text("xqrjsl ", action)); }
void d_xqcpep() { trace.emplace_back("xqcpep"); }
void d_xqcppr(std::string_view which) { trace.push_back(cat_text("xqcppr ", which)); }
void d_xqmwsf() { trace.emplace_back("xqmwsf"); }
void d_allmnz2(std::string_view action, std::int64_t, std::int64_t, std::int64_t) {
  trace.push_back(cat_text("allmnz2 ", action));
}
Next d_newton_correction() { return record("newton_correction"); }

// The phases of one pass, from the pass start to the end of the step; a phase may jump ahead to
// another one of the pass.
enum class Stage {
  prologue, newton_correction, formula_start, formulas, formula_end, pass_results, memory_plan, equations,
  step_solve, backsolve, updates, end_of_step, done
};

// A small state machine. Each turn first interprets the outcome n of the phase just run: on
// accepts the stage already chosen, a to_ value overrides it, and anything else leaves the pass
// for run_simulation to handle. It then runs the stage and picks its normal successor. closing
// marks the single-pass calculation that needs no formulas.
Next run_pass(bool closing) {
  const Phases& p = phases;
  Next n = p.pass_start();
  // If pass_start itself returns a jump, this choice is overridden before the prologue can run.
  Stage at = Stage::prologue;
  for (;;) {
    Stage next = Stage::done;
    if (n == Next::on) {
      // Tested only when the last phase returned on, so a final phase can still jump back into the
      // pass. For example, end_of_step returning to_newton_correction starts another correction
      // instead of ending the pass.
      if (at == Stage::done) return Next::end_of_pass;
    } else {
      switch (n) {
        case Next::to_formula_end: at = Stage::formula_end; break;
        case Next::to_memory_plan: at = Stage::memory_plan; break;
        case Next::to_equations: at = Stage::equations; break;
        case Next::to_step_solve: at = Stage::step_solve; break;
        case Next::to_backsolve: at = Stage::backsolve; break;
        case Next::to_end_of_step: at = Stage::end_of_step; break;
        case Next::to_newton_correction: at = Stage::newton_correction; break;
        // Redo, next_calculation, next_subinterval, results and end concern the outer loops and
        // are passed up unchanged.
        default: return n;
      }
    }
    switch (at) {
      case Stage::prologue:
        n = p.pass_prologue();
        // Extrapolation and closing passes have no formulas or equations to evaluate and go
        // straight to the step solve.
        next = vqinc1::isextp || closing ? Stage::step_solve : Stage::formula_start;
        break;
      case Stage::newton_correction:
        n = p.newton_correction();
        next = vqinc1::isextp || closing ? Stage::step_solve : Stage::formula_start;
        break;
      case Stage::formula_start: n = p.formula_start(); next = Stage::formulas; break;
      case Stage::formulas: n = p.formulas(); next = Stage::formula_end; break;
      case Stage::formula_end: n = p.formula_end(); next = Stage::pass_results; break;
      case Stage::pass_results:
        n = p.pass_results();
        // A pass of the post-simulation job builds equations only when it reports the Newton errors at
        // the end; its other passes leave the pass results through their own outcome.
        next = vqinc1::prelim                                          ? Stage::memory_plan
               : psimmod1::postsimjob && !newtrptlog::rnwtpasend ? Stage::done
                                                                       : Stage::equations;
        // The extra pass for updated-coefficient values makes no step: it ends the calculation after its
        // formulas, unless it is the pass that reports Newton errors at the end.
        if (xqrun1::udcpas && !vqinc1::prelim && !newtrptlog::rnwterrend) next = Stage::done;
        break;
      case Stage::memory_plan:
        n = p.memory_plan();
        // A preliminary pass normally stops here, before equations and solve; the first real pass
        // follows because kstep 0 is below npass.
        next = Stage::done;
        break;
      case Stage::equations: n = p.equations(); next = Stage::step_solve; break;
      case Stage::step_solve: n = p.step_solve(); next = Stage::backsolve; break;
      case Stage::backsolve: n = p.backsolve(); next = Stage::updates; break;
      case Stage::updates: n = p.updates(); next = Stage::end_of_step; break;
      case Stage::end_of_step: n = p.end_of_step(); next = Stage::done; break;
      case Stage::done: return Next::end_of_pass;
    }
    at = next;
  }
}

// With thisslaveksint 3, ksint 2 and the middle text of a skipped subinterval, the line reads "Is
// a servant, only doing subinterval number 3. So are skipping subinterval number 2."
std::string servant_skip_line(std::string_view middle) {
  return cat_text("Is a servant, only doing subinterval number ", std::to_string(ls.thisslaveksint), middle,
                  std::to_string(xqrun1::ksint), ".");
}

}  // namespace

XqloopService xqloop_service = &::xqloop;

// Call it after a wait for the servants. With mastermuststop unset it changes nothing. The label
// is compared trimmed because it sits in a ten-character field, and the flag is cleared so that a
// later call does not act on the same request again.
Next master_jump() {
  if (!ls.mastermuststop) return Next::on;
  if (ls.masterjumpsto.trimmed() == "8260") {
    ls.mastermuststop = false;
    return Next::on;  // on with the end of the step, which redoes the subinterval
  }
  program_stop(cat_text("E-Unexpected MasterJumpsTo:", ls.masterjumpsto.view()));
}

Phases default_phases() {
  // The initialiser is positional, so its order must match the member order of Phases. Two phases
  // share one signature, and a swapped pair would compile without complaint.
  Phases p{d_pass_start, d_pass_prologue, d_formula_start, d_formulas, d_formula_end, d_pass_results,
           d_memory_plan, d_equations, d_step_solve, d_backsolve, d_updates, d_end_of_step,
           d_end_of_calculation, d_end_of_subinterval, d_accurate_rerun, d_final_results, d_postsim_start,
           d_results, d_end_of_run, d_xqrjsl, d_xqcpep, d_xqcppr, d_xqmwsf, d_allmnz2};
  // Set apart from the list because the member follows the services in Phases and would otherwise
  // keep its null default, which run_pass would call on a jump to the Newton correction.
  p.newton_correction = d_newton_correction;
  return p;
}

void take_ondf_settings() {
  const OndfArgs& a = run_config::cfg.ondf;
  gv.minsil = a.minsil;
  // The setting is a single character with no terminator, hence the explicit length of 1.
  gv.minsfl = std::string_view(&a.minsfl, 1);
  gv.mmrdr = a.mmrdr;
}

// Runs the entries in list order. A plain group is called once; a LOOP entry repeats its body for
// index values 1 to the size of its set, with the loop service called before and after each body.
// Entries with neither are passed over.
void run_formulas(const model_program::Model& m, model_program::FormulaArgs& args) {
  for (const auto& e : m.formulas) {
    if (e.group) {
      e.group(args);
      continue;
    }
    if (!e.loop) continue;
    const model_program::Loop& lp = *e.loop;
    // These live in ls and outlast a LOOP, so a break or index left by the previous one has to be
    // cleared before this one starts.
    ls.is_break = false;
    ls.is_cycle = false;
    ls.indexvalue = 1;
    // The number of turns is the size of the loop set. It counts as 0 when the sizes are not
    // allocated or the set number lies past their end, and the LOOP is then left out entirely.
    const std::int32_t n =
        jqxqcom1::ssz.allocated() && lp.loop_set <= jqxqcom1::ssz.size() ? jqxqcom1::ssz(lp.loop_set) : 0;
    if (n < 1) continue;
    model_program::LoopBodyArgs body{args, ls.indexvalue, ls.is_break, ls.is_cycle};
    for (;;) {
      xqloop_service(xqun1::axsun, lp.head_igno, ls.indexvalue, ls.is_cycle, ls.is_break, kqmain1::errmes);
      // Looked at after the service call, on every turn: an "n" for the head statement ends the
      // LOOP before its body runs.
      if (jqxqcom1::doig.allocated() && lp.head_igno <= jqxqcom1::doig.size() && jqxqcom1::doig(lp.head_igno) == "n")
        break;
      lp.body(body);
      // A break gets one last service call under the head's number, and the end statement's call
      // is not made.
      if (ls.is_break) {
        xqloop_service(xqun1::axsun, lp.head_igno, ls.indexvalue, ls.is_cycle, ls.is_break, kqmain1::errmes);
        break;
      }
      // A cycle is reported under the head statement's number, a body that ran through under the
      // end statement's number.
      xqloop_service(xqun1::axsun, ls.is_cycle ? lp.head_igno : lp.end_igno, ls.indexvalue, ls.is_cycle, ls.is_break,
                     kqmain1::errmes);
      const std::int32_t k = ls.indexvalue;
      ls.indexvalue = k + 1;
      // The index is raised before the test, so after a full LOOP over 3 elements indexvalue is 4.
      if (k == n) break;
    }
  }
}

// The record is built at the first call and the same object is returned afterwards; the
// initialisers do not run again. They are positional and must follow the member order of
// FormulaArgs. The equation and update records are built on top of this one.
model_program::FormulaArgs& formula_args() {
  using namespace xqrun1;
  static model_program::FormulaArgs a{
      rdun,         xqpf1::mmi,   xqpf1::mmr,    lfnord,        lfnowr,         lffowr,        rdfsno,
      wrfsno,       wtmo,         ksint,         nsint,         ksinta,         xqext::area,   xqext::area,
      gv.ovok,      ls.rangetested, kmstsl,      xqrcw1::autacc, ls.silen,      gv.minsil,     gv.minsfl,
      xqrcw2::udrtst, xqrcw2::inrtst, mv.contsi, xqun1::axsun,  xqun1::axtun,   wrun,          xqun1::cwkun,
      gv.mmrdr,     dspun,        xqdspi::dsppw, xqdspi::dsppl, xqdspi::dspdec, gv.pgdods,     dowr,
      ls.pgdoeq,    gv.dsalls,    gv.wtalls,     kstepa,        npassa,         mv.sertab,     xqdspl::dspanp,
      xqdspl::dspoim, xqdspl::d1drow, xqdspi::dspcpn, xqdspi::dspcln, neltx,     gv.drcow,      gv.unused49,
      gv.doud,      calc1,        fstpas,        gv.ctrthr,     gv.suvfi,       kqmain1::errmes};
  return a;
}

// Built once like the formula record, which it takes as its first member, so the first call here
// also creates that one if needed.
model_program::EquationArgs& equation_args() {
  using namespace xqrun1;
  static model_program::EquationArgs a{
      formula_args(), gv.ksubto,    xqext::area,   xqun1::ewkun,  xqmnz::minmmnz, xqmnz::eqcoef, xqmnz::eqrow,
      xqmnz::eqcol,   xqmnz::eqnz,  kstep,         kstepa,        vqinc5b::mco,   vqinc5b::ent,  vqinc5b::icn,
      vqinc5b::adr,   vqinc5b::lrw, xqun1::axsun,  xqun1::axtun,  wrun,           xqun1::cwkun,  gv.mmrdr,
      ls.strhs,       ls.strhnz,    ls.pgdoeq,     gv.ndewk,      delnewtl::calcnewterr, calc1,   fstpas,
      gv.ctrthr,      gv.suvfi,     kqmain1::errmes};
  return a;
}

// Also built once. The update phase tests mv.contsi after each group, which is why that flag is
// among the members.
model_program::UpdateArgs& update_args() {
  using namespace xqrun1;
  static model_program::UpdateArgs a{
      formula_args(), xqext::area,  xqext::area,   mv.rtsiok,     kmstsl,        xqrcw1::autacc, ls.silen,
      gv.minsil,      gv.minsfl,    xqrcw2::udrtst, xqrcw2::inrtst, mv.contsi,   xqun1::dwkun,   kstep,
      nstep,          kstepa,       npassa,        xqun1::axsun,  xqun1::axtun,  wrun,           xqun1::cwkun,
      gv.mmrdr,       neltx,        calc1,         fstpas,        gv.ctrthr,     gv.suvfi,       kqmain1::errmes};
  return a;
}

// Leaves only by an exception or a program stop, never by a normal return. Outermost comes the
// subinterval, then the attempt at it, then the multi-step calculation, then the pass. Inner loops
// leave through the flags leave_subinterval, redo and skip_calculation, which the outer levels
// test right after each loop.
void run_simulation() {
  using namespace xqrun1;
  const Phases& p = phases;
  for (;;) {  // subinterval loop head
    // Raised at the head, so code that wants the same subinterval again must lower it first, as
    // the accurate rerun does.
    ++ksint;
    // Heading.
    const bool heading = xqrcw1::autacc ? !(cplog1::cpdoap) : !(nsint < 2 || cplog1::cpdoap);
    if (heading && !psimmod1::postsimjob && (!mslave::isslave || ksint == ls.thisslaveksint))
      say(cat_text("\\\\n +++>  Beginning subinterval number ", std::to_string(ksint), "."));
    // Lengths.
    if (xqrcw1::autacc) {
      ls.rustp1 = ls.rhonew = false;
      ls.strhs = !(debg(74) || (ksint == 1 && ls.svef));
    } else {
      // With nsint 4 and ksint 2 this gives sidone 0.25, silen 0.25 and sitot 0.5. In the
      // post-simulation job ksint is past nsint: sidone is then 4/4 and sitot keeps the 1.0 of the
      // last subinterval.
      ls.sidone = static_cast<double>(ksint - 1) / nsint;
      ls.silen = 1.0 / nsint;
      if (ksint < nsint)
        ls.sitot = static_cast<double>(ksint) / nsint;
      else if (ksint == nsint)
        ls.sitot = 1.0;
      ls.rustp1 = ls.rhonew = ls.strhs = false;
    }
    ls.strhnz = 0;
    ls.autaccprev = false;
    // Remembered because a redo clears strhs but still needs to know what was chosen at the head.
    ls.strhs_kept = ls.strhs;

    bool leave_subinterval = false;  // the servant skip
    for (;;) {  // attempt head
      // Counts attempts over the whole run, so unlike ksint it also rises on a redo.
      ++ksinta;
      ls.nwens_at_attempt = wqwens::nwens;
      if (mslave::isslave) {
        // Subinterval 1 is entered by every servant for the job and any preliminary pass. A
        // servant for subinterval 3 then leaves it at the first real pass, skips subinterval 2
        // here and calculates 3.
        if (ksint == 1) {
          p.xqrjsl("ksint");
          if (ls.thisslaveksint != 1)
            say("Is a servant but will do preliminary pass and then skip rest of subinterval number 1.");
        } else if (ksint != ls.thisslaveksint) {
          // Past its own subinterval a servant would skip subintervals for ever.
          if (ksint > ls.thisslaveksint) program_stop("E-Servant has passed its own subinterval");
          say(servant_skip_line(". So are skipping subinterval number "));
          leave_subinterval = true;
          break;
        }
      }
      // Repeated for each attempt, since a redo may come with another sitot. A share of 0.9999999
      // is taken as the end: sitot becomes 1.0 and this is the last subinterval. With sitot 0.6 in
      // subinterval 3, nsint becomes 4, so the current one does not count as the last.
      if (xqrcw1::autacc) {
        // The threshold is the single-precision constant; the share itself is compared unrounded.
        if (ls.sitot >= static_cast<double>(0.9999995f)) {
          ls.sitot = 1.0;
          nsint = ksint;
        } else {
          nsint = ksint + 1;
        }
      }
      mv.rtsiok = true;
      ls.cpsiok = true;
      // A complementarity simulation goes through a subinterval twice, and cpdoap tells which run
      // is due. Clear on entry, it selects the approximate run and is set; found set after
      // accurate_rerun has sent control back to the head, it selects the accurate run and is
      // cleared.
      if (ls.pgdocp && !psimmod1::postsimjob) {
        if (!cplog1::cpdoap) {
          if (ksinta >= 2) p.xqcpep();
          p.xqcppr("approx");
          cplog1::cpdoap = true;
          cplog1::cpdoac = false;
          cplog2::cpvrsl = !debg(182);
          // The approximate run then measures its progress as a share from 0 to 1, which the
          // end-of-pass test compares with 1.0.
          if (!debg(182)) cpdbl2::cpsdon = cpdbl2::cpstot = 0.0;
        } else {
          cplog1::cpdoap = false;
          cplog1::cpdoac = true;
        }
        // Subtotals are accumulated in one of the two runs only; the other keeps its subtotal work
        // files shut.
        const bool accumulates = cplog8::flag ? cplog1::cpdoap : cplog1::cpdoac;
        vqinc5::nsubto = accumulates ? xqsubt1::nsubtoac : 0;
        if (!accumulates) {
          xqlg1::pnsop = xqlg1::ensop = false;
        } else if (vqinc5::nsubto >= 1) {
          // The other run of the pair switched these off, so they are restored from the kept
          // settings, and only when there are subtotals to accumulate.
          xqlg1::pnsop = run_config::cfg.pnsop_kept;
          xqlg1::ensop = run_config::cfg.ensop_kept;
        }
      }
      calculation_end::es.subinterval.take();
      if (psimmod1::postsimjob) vqinc5::nmstsl = 1;

      // Multi-step loop.
      kmstsl = 1;
      // The post-simulation job is one calculation of its own passes.
      const std::int32_t bound = psimmod1::postsimjob ? 1 : ls.nmstps;
      bool redo = false;
      if (bound >= 1) {
        for (;;) {
          // bound was fixed before the loop. If nmstps is lowered while orsing is set, the
          // remaining numbers are still counted through but no calculation is made for them.
          bool skip_calculation = orsng::orsing && kmstsl > ls.nmstps;
          if (!skip_calculation) {
            calculation_end::es.calculation.take();
            vqinc1::isextp = false;
            bool closing = false;
            // Sets the number of passes. The extrapolation and the closing calculation take one
            // pass each; otherwise mstsl gives the steps, and Gragg's method needs one pass more,
            // so 4 steps make 5 passes. Without both pgdoeq and pgdsim there is a single pass.
            if (ls.pgdoeq && vqinc1::pgdsim) {
              if (mv.extrap && kmstsl == ls.nmstps) {
                npass = 1;
                vqinc1::isextp = true;
              } else if (vqinc5::nmstsl == 1 && kmstsl == 2) {
                npass = 1;
                closing = true;
              } else {
                nstep = vqinc5::mstsl(kmstsl);
                npass = vqinc1::method.trimmed() == "gragg" ? nstep + 1 : nstep;
              }
            } else {
              npass = 1;
            }
            if (psimmod1::postsimjob) vqinc1::isextp = false;
            npassa = npass;
            std::int32_t first = 1;
            // The preliminary pass has number 0 and belongs to the first calculation of the first
            // attempt. An accurate run starts at 1 because the approximate run before it has
            // already made that pass. kstep and kstepa start one lower, as the pass head raises
            // them.
            if (kmstsl == 1 && ksinta == 1 && vqinc1::dopre) first = cplog1::cpdoac ? 1 : 0;
            kstepa = first - 1;
            if (cplog2::cpvrsl) {
              // With nstep 4 the step length is 0.25; the lower bound of 1 avoids a division by
              // zero.
              cpdbl2::cpslen = 1.0 / std::max(nstep, 1);
              if (cplog1::cpdoap && kmstsl == 1 && ksinta == 1 && kstepa == -1 && cpdbl2::cpstot == 0.0)
                cpdbl2::cpstot = cpdbl2::cpslen;
              cpdbl3::cpslenpreviousstep = cpdbl2::cpslen;
            }
            kstep = first - 1;
            bool extra_pass = false;
            for (;;) {  // pass loop head
              // An extra pass must keep the udcpas just set for it, so the reset is left out for
              // that one turn.
              if (!extra_pass) {
                udcpas = false;
                if (psimmod1::postsimjob) {
                  // Pass 3 is asked first because it implies the passes before it: with both flags
                  // set the job makes three passes, not one.
                  if (psimmod1::dopostsimpass3)
                    npass = npassa = 3;
                  else if (psimmod1::dopostsimpass1)
                    npass = npassa = 1;
                  else
                    program_stop("E-Unexpected DoPostsim values");
                }
              }
              extra_pass = false;
              ++kstep;
              psimmod1::postsimpass1 = psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
              if (psimmod1::postsimjob) {
                psimmod1::postsimpass1 = kstep == 1;
                psimmod1::postsimpass2 = kstep == 2;
                psimmod1::postsimpass3 = kstep == 3;
                // Newton errors can be reported at the end of the first post-simulation pass only;
                // afterwards the pass results no longer lead on to the equations.
                if (kstep >= 2) newtrptlog::rnwtpasend = false;
                if (psimmod1::postsimpass2 && vqinc1::pgdsim) postsim_variables();
                if (psimmod1::postsimpass3 && vqinc1::pgdsim) postsim_solution_sets();
              }
              nwnz::nwalnz = false;
              xqsin1::lhsing = false;
              ls.rangetested = false;
              vqinc1::prelim = kstep == 0;
              ++kstepa;
              // No coefficient has been range-tested in this pass yet.
              for (std::int64_t c = 1; c <= jqxqcom1::csrangecheckedthisstep.size(); ++c)
                jqxqcom1::csrangecheckedthisstep(c) = "n";
              // The preliminary pass is exempt, as a servant needs it whatever its own subinterval
              // is.
              if (mslave::isslave && kstep != 0) {
                if (ksint != ls.thisslaveksint) {
                  say(servant_skip_line(". So are skipping rest of subinterval number "));
                  leave_subinterval = true;
                  break;
                }
                if (kmstsl < mslave::thisslavekmstsl) {
                  // Also keeps end_of_calculation from being called, so the loop simply moves on
                  // to the next calculation until the servant's own number comes up.
                  skip_calculation = true;
                  break;
                }
                if (kmstsl > mslave::thisslavekmstsl) program_stop("E-Should not get here with servant program");
              }
              const Next n = run_pass(closing);
              // Abandons the remaining calculations as well; end_of_subinterval is still called
              // and decides whether another attempt follows.
              if (n == Next::redo) {
                redo = true;
                break;
              }
              if (n == Next::next_calculation) {
                skip_calculation = true;
                break;
              }
              if (n == Next::next_subinterval) {
                leave_subinterval = true;
                break;
              }
              if (n == Next::results || n == Next::end) {
                if (n == Next::results) p.results();
                p.end_of_run();
                throw RunEnd{0};
              }
              // End-of-pass test.
              if (cplog2::cpvrsl) {
                // Here the number of passes is not known beforehand, so the total grows with the
                // count: after pass 5 with npassa 4 it becomes 6. The loop goes on until the share
                // done reaches 1.0, whatever npass says.
                npassa = std::max(kstep + 1, npassa);
                if (cpdbl2::cpsdon < 1.0) continue;
              } else if (kstep < npass) {
                continue;
              }
              // Reached once the regular passes are over. Testing udcpas limits this to one extra
              // pass per calculation; extrapolation passes and an approximate run that an accurate
              // one will follow do not get it.
              if (debg(161) && !udcpas && !vqinc1::isextp && !(cplog1::cpdoap && !cplog7::cpskac)) {
                say("\\\\n [Doing extra pass to get updated coefficient values\\\\n   from this solution.]");
                udcpas = true;
                extra_pass = true;
                continue;
              }
              break;
            }
            if (leave_subinterval || redo) break;
            if (!skip_calculation) {
              const Next e = p.end_of_calculation();
              if (e == Next::redo) {
                redo = true;
                break;
              }
              if (e == Next::end) {  // a servant after its own calculation
                p.end_of_run();
                throw RunEnd{0};
              }
            }
          }
          // Tested before the increment, so kmstsl still names the last calculation when the loop
          // ends.
          if (kmstsl == bound) break;
          ++kmstsl;
        }
      }
      if (leave_subinterval) break;
      // A step that gave the subinterval up enters its end at the accuracy test.
      ls.at_accuracy_test = redo;
      const Next e = p.end_of_subinterval();
      ls.at_accuracy_test = false;
      if (e != Next::redo) break;
      // Redo the subinterval: same number, next attempt.
      say(cat_text("\\\\n +++>  Redoing subinterval number ", std::to_string(ksint), "."));
      // Decides whether the redo may switch from strhs to rustp1. It may not with debug switch 74,
      // in a complementarity simulation, or when strhnz exceeds mmnz; the flags then stay as they
      // were. Otherwise a subinterval begun with strhs true is redone with rustp1 and rhonew true
      // and strhs false.
      if (!(debg(74) || ls.strhnz > xqmnz::mmnz || ls.pgdocp)) {
        ls.rustp1 = true;
        ls.strhs = false;
        ls.rhonew = ls.strhs_kept;
        if (xqmemwf::nzshm) p.allmnz2("d", xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big);
      }
    }
    // Goes to the next subinterval without any of the end tests below, since a skipped one has
    // advanced no share.
    if (leave_subinterval) continue;
    if (ls.pgdocp && cplog1::cpdoap && !cplog7::cpskac) {
      p.accurate_rerun();
      // Both counters are lowered because the heads raise them again: the accurate run has the
      // same subinterval and attempt numbers as the approximate one.
      --ksint;
      --ksinta;
      continue;
    }
    // More of the simulation remains. With cpskac set in a complementarity simulation no accurate
    // run follows, and the loop is left even with sidone below 1.0.
    if (ls.sidone < 1.0 && !(ls.pgdocp && cplog7::cpskac)) continue;
    if (!psimmod1::postsimjob) p.final_results();
    // The first time round, a requested post-simulation job sends control back to the subinterval
    // head; postsim_done makes the second arrival here leave the loop.
    if (!psimmod1::dopostsimpass1 || ls.postsim_done) break;
    p.postsim_start();
    ls.postsim_done = true;
  }
  p.results();
  p.end_of_run();
  throw RunEnd{0};
}

void reset_for_tests() {
  // This also drops phases put in by simulation_step::install, which has to be called again where
  // they are wanted.
  phases = default_phases();
  trace.clear();
  ls = LoopState{};
  gv = GroupVars{};
  xqloop_service = &::xqloop;
  frame_standins_reset_for_tests();
  model_program::current = nullptr;
  pass_phases::reset_for_tests();
  xqrun1::wrslc = false;
  xqrun1::udcun = xqrun1::avcun = 0;
  xqrun1::suifil = "";
  memory_plan::reset_for_tests();
  step_phases::reset_for_tests();
}

}  // namespace run_frame
