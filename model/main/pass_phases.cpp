// The phases of a reads-and-formulas pass: pass start, prologue, start and end of the formula pass,
// the post-simulation job, the results and files of a pass and the results of the simulation.
#include "model/main/pass_phases.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/kq_timing.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "base/numbers/run_random.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "har/header_position.hpp"
#include "lu/hooks.hpp"
#include "lu/overflow_entries.hpp"
#include "lu/simulation_standins.hpp"
#include "runtime/services/services_standins.hpp"
#include "lu/run_units.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/memory_plan.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_end.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "results/coefficient_files.hpp"
#include "results/levels_values.hpp"
#include "results/solution_results.hpp"
#include "runtime/runfiles/cv_work_files.hpp"
#include "runtime/runfiles/file_closing.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/statement_timing.hpp"
#include "runtime/statements/pass_statements.hpp"
#include "solver/accuracy_summary.hpp"
#include "solver/data_work_file.hpp"
#include "solver/servants/master_side.hpp"
#include "solver/servants/servant_side.hpp"
#include "solver/shock_checks.hpp"
#include "solver/subinterval_files.hpp"
#include "solver/update_values.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tables/model_record_tables.hpp"
#include "tables/vqinc5_swap.hpp"
#include "solver/subinterval_standins.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "cmf/levels_results.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/psimmod2.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqmemwf.hpp"
#include "lu/store_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/solve_records.hpp"
#include "solver/complementarity/run_records.hpp"
#include "cmf/option_records.hpp"

namespace pass_phases {
namespace {

using run_frame::Next;
using xqprog::mv;

void say(std::string_view line) { kq_output::kq_to_out_1('t', 0, line); }

// The call-information frame of a formula pass (the stack knows a frame by the address of its name).
constexpr std::string_view read_formula_write = "read_formula_write              ";
// Switch n sits at element n itself. Where the array is handed on as debg + 1 with bounds 1 to
// mmdebg, the numbering therefore stays the same and element 0 is simply left out.
bool debg(int n) { return xqdebg::debg[n] != 0; }
std::string num(std::int64_t v) { return std::to_string(v); }

// kind: a consistency check's stop is a program error; a problem of the user's data a user error.
[[noreturn]] void fatal(std::string_view text, std::int32_t kind = termination::prog_err_id) {
  // The text goes into the shared error text first, and the stop is given a view of that copy.
  // Callers rely on this not returning: the code after a failed check assumes that the check held.
  kqmain1::errmes = text;
  termination::final_error_stop(xqprog::progname, kqmain1::errmes.view(), kind);
}

// Trimmed time-and-date stamp followed by a debug marker.
void stamp_line(std::string_view marker) {
  FixedText<40> t;
  kqtdc(std::span<char>(t.data(), 40), kqmain1::errmes);
  say(cat_text(t.trimmed(), marker));
}

// Right-aligned in 12 columns with two decimals: 1.5 becomes eight blanks and "1.50". A longer
// number widens the text, and beyond 31 characters snprintf cuts it to fit the buffer.
std::string f12_2(float x) {
  char b[32];
  std::snprintf(b, sizeof b, "%12.2f", static_cast<double>(x));
  return b;
}

// A 1-based, read-only view with bounds 1 to size. It holds no copy, so the array must not be
// reallocated or freed while a callee still uses the view.
template <typename T>
FArrayView<const T, 1> in_view(const FArray<T, 1>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, a.size()}});
}
// The same storage as a 0-based span: element 0 of the span is element 1 of the array.
template <typename T>
std::span<const T> span_of(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}

std::string real_text(float x) { return std::string(m_str::str_from_re(x).view()); }

void clock_now(std::array<std::int32_t, 3>& c) { kqielaps(c[0], c[1], c[2], kqmain1::errmes); }

// The debug listing of the sets, their elements and the subset maps.
void list_sets() {
  using namespace jqxqcom1;
  say(cat_text(" NUMST=", num(numst), ", NUMSS=", num(numss)));
  say(cat_text(" TPSTEL=", num(vqinc1::tpstel), ", NSSMP=", num(vqinc6::nssmp)));
  for (std::int32_t i = 1; i <= numst; ++i) {
    // Sets with another status than "k" are passed over, since the loop below reads element names
    // through stadd(i) and ssz(i).
    if (stelst(i) != "k") continue;
    say(cat_text("I=", num(i), ", STNM(I)=\"", stnam(i).trimmed(), "\", ELAD(I)=", num(stadd(i))));
    // The elements of a set lie side by side in stel from stadd(i) on: with stadd(i) = 5 and
    // ssz(i) = 3 the names are at 5, 6 and 7.
    for (std::int32_t j = 1; j <= ssz(i); ++j)
      say(cat_text("J=", num(j), ", STEL(TMPI1)=\"", vqinc3::stel(stadd(i) + j - 1).trimmed(), "\""));
  }
  for (std::int32_t k = 1; k <= numss; ++k) {
    say(cat_text("Subset mapping from ", stnam(ssltsn(k)).trimmed(), " to ", stnam(ssbgsn(k)).trimmed()));
    say(cat_text("This is subset mapping ", num(k), ". SSMPST=", num(ssmpst(k))));
    // A start below 1 is no position in ssmp, so the map is announced but not listed. Without this
    // test a start of 0 would read ssmp(0) at j = 1.
    if (ssmpst(k) < 1) continue;
    for (std::int32_t j = 1; j <= ssz(ssltsn(k)); ++j)
      say(cat_text("J=", num(j), ", SSMP(TMPI1)=", num(vqinc6::ssmp(ssmpst(k) + j - 1))));
  }
}

// The accurate complementarity run starts a later subinterval from the values of the approximate run's start.
bool formulas_skipped_for_complementarity() {
  using namespace xqrun1;
  // Limited to the first step of the first simulation of subinterval 2 or later. In subinterval 1
  // there are no earlier start values to take over, so the formulas have to run.
  if (!(ksint > 1 && kmstsl == 1 && kstep == 1)) return false;
  return run_frame::ls.pgdocp && ((ps.autaccprev && cplog1::cpdoap) || cplog1::cpdoac);
}

// The coefficient-file writers of the run.
void default_xqwacv(std::string_view stssact, std::string_view acttp, ErrorText& errmes) {
  xqwacv(stssact, xqun1::cwkun, acttp, xqrun1::udcun, xqrun1::udcfil.view(), xqrun1::avcun, xqrun1::kmstsl,
         xqun1::axtun, run_config::cfg.numucs, xqpf1::mmr, 0, 0, vqinc1::echo1, xqrun1::fstpas, vqcomp::numcp,
         xqrun1::wrcvl, xqrun1::cvlfil.view(), xqrun1::slcasc, errmes);
}
void default_xqwavc(ErrorText& errmes) {
  xqwavc(xqrun1::udcfil.view(), xqrun1::avcun, xqrun1::slcfil.view(), vqinc5::dmstsl, vqinc5::nmstsl,
         vqinc5::mstsl.allocated() ? vqinc5::mstsl.data() : nullptr, vqinc1::method.view(), vqinc1::reqf,
         run_config::cfg.numucs, 0, 0, xqdebg::mmdebg, xqdebg::debg + 1,
         errmes);
}

// The checks that the first pass made the closure and shock reports.
void report_checks(std::string_view szendn_text, std::string_view shdone_text) {
  // Both reports belong to the first pass of a run with equations, so other passes go through
  // untested. A missing shock report is accepted when the run does not simulate or when abtsim is
  // set.
  if (!(run_frame::ls.pgdoeq && xqrun1::fstpas)) return;
  if (!run_config::cfg.szendn) fatal(szendn_text);
  if (vqinc1::pgdsim && !run_config::cfg.shdone && !xqpf1::abtsim) fatal(shdone_text);
}

// End of the post-simulation job.
void finish_postsim_job() {
  // The flag makes the job's end happen once. A second run through would lower ksint again and
  // leave it one subinterval too low.
  if (ps.postsim_finished) return;
  ps.postsim_finished = true;
  say("\\\\n [Finished the Post-sim Job.]\\\\n");
  --xqrun1::ksint;
  xqrcw1::autacc = ps.autacc_saved;
  cplog4::autac0 = ps.autacc_saved;
  vqinc5::nmstsl = ps.nmstsl_saved;
  // The temporary file is kept if the user asked for it by name or debug switch 167 is on. It has
  // to be opened first because the deletion is a close with "delete" on its unit. If it does not
  // open, the deletion is skipped, and errors go to the local text e, so the run's own error text
  // stays as it was.
  if (ps.suvfi && !run_config::cfg.suvfiaskedbyuser && !debg(167)) {
    ErrorText e;
    std::int32_t unit = 0;
    kqunit("new", unit, e);
    bool openok = false;
    opflpn(unit, xqrun1::suifil.trimmed(), "old", "header", openok, e);
    if (openok) {
      clseq(unit, "delete", e);
      say(cat_text(" [Deleted temporary SUIFIL \"", xqrun1::suifil.trimmed(), "\".]"));
    }
    kqunit("end", unit, e);
  }
}

void no_report() {}
bool no_jump() { return false; }

}  // namespace

// Every hook gets a function that does nothing, so the phases can call the hooks without testing
// for null. The last one answers false, which keeps formula_end on its normal route.
Reports default_reports() { return Reports{&no_report, &no_report, &no_report, &no_jump}; }

Next default_servant_first_step() { fatal("E-Servant first step not available"); }

// An empty seed list means there is nothing to put back, and the generator then goes on from its
// present state.
void restore_seed() {
  if (!jqxqcom1::origseedvalues.empty()) run_random::put_seed(jqxqcom1::origseedvalues);
}

// ---- pass start ----

Next pass_start() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  if (mslave::isslave) {
    if (debg(142)) {
      say(cat_text("Is servant doing KMSTSL=", num(mslave::thisslavekmstsl), ". C/R to continue"));
      FixedText<1> answer;
      kqincs(std::span<char>(answer.data(), 1), errmes);
      bool must_stop = false;
      xqslst(must_stop, errmes);
      if (must_stop) return Next::end;
    }
  } else if (mslave::ismaster) {
    if (debg(142)) {
      say("Is master. C/R to continue");
      FixedText<1> answer;
      kqincs(std::span<char>(answer.data(), 1), errmes);
    }
    // The calls work on local copies of the stop reason and the jump target. The loop state gets
    // them back below, once xqmwsf has returned, and master_jump comes after that.
    FixedText<8> reason(ls.stopreason.view());
    FixedText<4> jump(ls.masterjumpsto.view());
    xqmsse(vqinc5::nmstsl, cplog4::autac0, ls.mastermuststop, reason, jump, mv.contsi, mv.rtsiok, errmes);
    // Besides an early stop, the last simulation of the step also leads here, so the servants'
    // part is gathered before the master goes on.
    if (ls.mastermuststop || kmstsl == ls.nmstps) {
      xqmwsf(vqinc5::nmstsl, cplog4::autac0, ps.repmastservelapsed, ls.mastermuststop, reason, jump, mv.contsi,
             mv.rtsiok, errmes);
      ls.stopreason = reason.view();
      ls.masterjumpsto = jump.view();
      if (ls.mastermuststop) {
        run_frame::master_jump();
        return Next::to_end_of_step;
      }
    }
    // By now xqmwsf has returned without a stop. The loop runs over every simulation number up to
    // nmstsl but takes just those marked as done by a servant.
    if (kmstsl == ls.nmstps) {
      for (std::int32_t k = 1; k <= vqinc5::nmstsl; ++k)
        if (mslave::dokmstslbyslave[k]) xqrslo(k, ksint, vqcomp::numcp, errmes);
    } else if (mslave::dokmstslbyslave[kmstsl] && !(kmstsl == 1 && kstepa <= 1)) {
      // A simulation given to a servant is not worked here as well. The exception is simulation 1
      // on the first step: the master still runs that pass itself, even if the simulation is
      // marked for a servant.
      return Next::next_calculation;
    }
  }
  if (!mslave::isslave && kstepa == 1 && ps.repmastservelapsed) clock_now(ps.clock_calculation);
  bool announce = true;
  if (vqinc1::prelim) {
    if (!usoebc) xqbpre(errmes);
    // The preliminary pass starts these tables at size 1, before sets and subsets have been read.
    vqinc4::allchcsmem("p", 1, errmes);
    psimmod2::allchcsmemps("p", 1, errmes);
    vqinc8::allcow("p", 1, errmes);
    vqinc6::allssm("p", 1, errmes);
    if (ls.strhs) kqrew(xqun1::ewkun, errmes);
    say("\\\\n --->  Beginning the preliminary pass (aimed at sets and subsets).");
    if (debg(240)) stamp_line(" -- starting PRELIMINARY PASS [xqvqcod3]");
    announce = false;
  } else {
    // The switch can go down here but not up again: it survives on step 1 of simulation 1, and
    // from the first other pass it is false. That keeps the file on ewkun from being rewound later
    // on.
    ls.strhs = ls.strhs && kstepa == 1 && kmstsl == 1;
    if (ls.strhs) kqrew(xqun1::ewkun, errmes);
  }
  if (announce && !vqinc1::isextp && kmstsl <= vqinc5::nmstsl) {
    if (vqinc1::pgdsim) {
      std::string line = cat_text("\\\\n --->  Beginning pass number ", num(kstepa), " of ", num(npassa),
                                  "-pass calculation");
      if (nsint <= 1) {
        line += ".";
        if (ps.usenwt) line += cat_text(" [This is actual Euler step number ", num(kstep), "].");
      } else {
        line += cat_text(", subinterval ", num(ksint), ".");
      }
      say(line);
      if (debg(240)) stamp_line(" -- starting A PASS [xqvqcod3]");
    } else {
      say("\\\\n --->  Beginning the reads, formulas (etc).");
      if (debg(240)) stamp_line(" -- starting READs & FORMULAs [xqvqcod3]");
    }
  }
  kqcpu(ps.cpu_pass, errmes);
  clock_now(ps.clock_pass);
  // True from the second step or the second subinterval on, whichever simulation is running.
  ps.ctrthr = ksint > 1 || kstepa > 1;
  // All three counters must be 1. Step 1 of simulation 2 and step 1 of subinterval 2 are therefore
  // not the first pass.
  fstpas = kstepa == 1 && kmstsl == 1 && ksint == 1;
  if (debg(141) && (fstpas || psimmod1::postsimpass3)) list_sets();
  return Next::on;
}

// ---- pass prologue ----

Next pass_prologue() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  // Servant short cuts.
  if (vqinc1::prelim && mslave::isslave) return Next::to_memory_plan;
  // On its first step a servant runs no formulas of its own and leaves the prologue through
  // servant_first_step. This is why first_lhs_allocation counts step 2 as the servant's first.
  if (!vqinc1::prelim && mslave::isslave && kstepa == 1) {
    if (kmstsl != mslave::thisslavekmstsl) fatal("E-Expect KMSTSL=ThisSlaveKMSTSL");
    vqinc1::echo1 = ps.echall || (ksinta == 1 && kstepa == 1);
    calc1 = false;
    return servant_first_step();
  }
  // Complementarity state carry-over and the Newton decision.
  if (kstepa >= 2) cplog9::cpstatechprevstep = cplog9::cpstatechthisstep;
  // Cleared after the line above has saved it for the previous step. The other way round, the
  // saved flag would be false from step 2 on, whatever the last step had found.
  cplog9::cpstatechthisstep = false;
  if (ls.pgdoeq)
    xqnewt(vqinc1::isextp, ls.pgdoeq, ps.dostep, ps.usenwt, ps.newtan, ps.newtca, kstepa, npassa,
           vqinc1::method.view(), kmstsl, vqinc5::nmstsl, ksint, nsint, vqinc1::prelim, vqinc1::pgdsim, errmes);
  // Texts of the pass.
  if (psimmod1::postsimpass1)
    say("\\\\n [On this pass, do all reads and formulas, starting from the updated data. This finds the "
        "post-simulation values of all Coefficients.]\\\\n");
  else if (psimmod1::postsimpass2)
    say("\\\\n [On this pass, do all sets, subsets and mappings defined in the PostSim part of the MRV file.]\\\\n");
  else if (psimmod1::postsimpass3)
    say("\\\\n [On this pass, carry out all actions (reads, formulas, writes etc) in the PostSim part of the MRV "
        "file.]\\\\n");
  if (!psimmod1::postsimjob && cplog2::cpvrsl && kstepa >= 2) {
    say(cat_text("\\\\n Have completed ", real_text(static_cast<float>(cpdbl2::cpsdon)),
                 " of the approximate run so far. If do not redo this next step, will have done\\\\n  ",
                 real_text(static_cast<float>(cpdbl2::cpstot)), " by the end of this next step."));
    // When this step already brings the approximate run to its full length of 1.0, the steps after
    // it are dropped. With npassa = 8 and kstepa = 6, npassa becomes 6 and this pass is the last.
    if (cplog1::cpdoap && cpdbl2::cpstot == 1.0 && kstepa < npassa) {
      say(cat_text("\\\\n  [Reducing number of steps from ", num(npassa), " to ", num(kstepa), ".]\\\\n"));
      npassa = kstepa;
    }
  }
  // The rest of the prologue is a phase of its own, installed as newton_correction, so it can also
  // be entered without the texts and decisions above.
  return newton_correction_entry();
}

Next newton_correction_entry() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  // Updated values become the current ones.
  if (!vqinc1::prelim && !psimmod1::postsimpass2 && !psimmod1::postsimpass3 &&
      (psimmod1::postsimpass1 || kstepa >= 2 || ksint >= 2))
    xqutcall(errmes);
  // The Newton error column.
  if (delnewtl::delnewtavailable) {
    // The error column starts each pass from zero, apart from the preliminary one, so nothing is
    // carried over from the pass before.
    if (!vqinc1::prelim && vqinc5::newterr.allocated())
      for (std::int32_t k = 1; k <= vqinc5::newterr_dim; ++k) vqinc5::newterr(k) = 0.0f;
    using namespace newtrptlog;
    // Three ways to ask for the error: at the start of subinterval 1 or of later ones (first step
    // of the first simulation), on the extra pass at the end, or on every pass. With just
    // rnwterrsubint set and ksint = 2, it is true at kstepa = 1 and false at kstepa = 2.
    delnewtl::calcnewterr =
        (((rnwterrinit && ksint == 1) || (rnwterrsubint && ksint > 1)) && kmstsl == 1 && kstepa == 1) ||
        (rnwterrend && rnwtpasend) || rnwterrall;
    // The error variable's smnd entry follows the decision for this pass, so it can change from
    // one pass to the next. formula_start allows for this when it decides whether its tables may
    // be kept.
    if (delnewti::delnewti >= 1) jqxqcom1::smnd(delnewti::delnewti) = (delnewtl::calcnewterr || ps.usenwt) ? "y" : "n";
  }
  // Zero coefficients.
  if (kstepa == 1) vqinc1::kzc = ps.kzc1;
  if (kstepa >= 2) vqinc1::kzc = ps.kzc2;
  // Echo switch and random seed.
  if (vqinc1::prelim || psimmod1::postsimjob) {
    vqinc1::echo1 = true;
    bool restore = true;
    if (psimmod1::postsimpass2 || (vqinc1::prelim && psimmod1::postsimpass2)) kqsrnd(xqun1::axtun, mv.randst, errmes);
    // In the post-simulation pass over the updated data the seed is put back on the first pass
    // alone; other such passes go on with the random stream where it stands.
    if (psimmod1::postsimpass1 && !vqinc1::prelim) restore = fstpas;
    if (restore) restore_seed();
  } else {
    // A simulation echoes its reads once, not on every step. A servant judges by its own first
    // pass, whatever its simulation number; elsewhere it must also be simulation 1. With echall
    // set, or without a simulation, echall alone decides.
    if (vqinc1::pgdsim && !ps.echall)
      vqinc1::echo1 = mslave::isslave ? (ksinta == 1 && kstepa == 1) : (ksinta == 1 && kstepa == 1 && kmstsl == 1);
    else
      vqinc1::echo1 = ps.echall;
    if (fstpas) restore_seed();
  }
  // Shock columns.
  vqinc1::fmrhsc = true;
  // The flag is taken back in four cases: subinterval 1 of a run on a reused Equations file, the
  // first pass when svef is set or a homogeneity type is to be checked, debug switch 12, and a run
  // that does not simulate.
  if ((usoebc && ksint == 1) || ((ls.svef || xqbas1::homotypetocheck != ' ') && kstepa == 1 && kmstsl == 1 && ksint == 1) ||
      debg(12) || !vqinc1::pgdsim)
    vqinc1::fmrhsc = false;
  // Subtotal checks. Both combinations are the user's choice in the Command file, so they stop as a
  // user error, not as an internal one.
  if (vqinc5::nsubto >= 1 && usoebc)
    fatal("E-Subtotals and reusing old Eq file not compatible", termination::user_err_id);
  if (vqinc5::nsubto >= 1 && ps.usenwt)
    fatal("E-Subtotals and Newton's method not compatible", termination::user_err_id);
  // Submatrices of a complementarity run.
  if (ls.pgdocp && kstepa == 1 && kmstsl == 1 && (!fstpas || (cplog1::cpdoac && !cplog7::cpskac))) {
    // k counts the variables whose status is "c", because endcmp and shcomp are indexed by that
    // count and not by the variable number. For statuses e, c, c the third variable has v = 3 and
    // k = 2. k must advance even when the variable ends up with "n".
    std::int32_t k = 0;
    for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) {
      if (jqxqcom1::vcstat(v) != "c") {
        jqxqcom1::smnd(v) = "n";
        continue;
      }
      ++k;
      jqxqcom1::smnd(v) = (vqinc1::endcmp(k) > 0 || vqinc1::shcomp(k) > 0) ? "y" : "n";
    }
    // smnd has just changed, so the statement tables built from the old values no longer fit.
    // Lowering this flag makes formula_start build them again.
    ps.ftdset = false;
  }
  kqsefo(vqinc1::echo1, errmes);
  // Route.
  const bool x = step_common::extrapolation_or_closing();
  const bool s = ls.pgdocp && cplog8::flag && xqsubt1::nsubtoac >= 1;
  bool files = x;
  // In a complementarity run with subtotals in the accurate part, the approximate run alone
  // decides whether xqceps is called. This replaces the usual rule but does not touch the route: x
  // still decides where the pass goes next.
  if (s) {
    files = cplog1::cpdoap;
    if (cplog1::cpdoap && vqinc5::nsubto != xqsubt1::nsubtoac) fatal("E-Expect NSUBTO=NSUBTOAC here");
  }
  if (files && !vqinc1::prelim && xqlg1::pnsop)
    xqceps(vqinc5::mbncol, vqinc5::pndsol.view(), xqun1::ensun, xqun1::pnsun, xqlg1::ensop, xqlg1::pnsop,
           vqinc5::tbcol, vqinc5::nsubto, cplog4::autac0, false, ksint, errmes);
  if (!x) return Next::on;
  if (vqinc1::isextp) {
    say("\\\\n ---> Beginning the extrapolation.");
    if (debg(240)) stamp_line(" -- starting EXTRAPOLATION [xqvqcod4]");
  }
  return Next::to_step_solve;
}

// ---- start of a reads-and-formulas pass ----

void copy_final_file_names() {
  using namespace jqxqcom1;
  const std::int32_t r = xqrun1::rdfsno;
  // This is the slot that read_write_slots gives to subinterval nsint + 1, where the data updated
  // by the whole simulation stand: nsint = 1 gives 8, nsint = 2 gives 9, nsint = 3 gives 8 again.
  const std::int32_t other = 8 + ((xqrun1::nsint - 1) % 2);
  for (std::int32_t i = 1; i <= numfl; ++i) {
    if (!flsm(i) || !(fltyp(i) == "old" || fltyp(i) == "wuv")) continue;
    // Files of form "h" take their name from slot 2 when fludst is "y" and from slot 1 otherwise;
    // the others come from the updated-data slot.
    const std::int32_t s = flfm(i) == "h" ? (fludst(i) == "y" ? 2 : 1) : other;
    afn(i, r) = afn(i, s).view();
    afs(i, r) = "k";
  }
  // The entry just past the last file is carried over too, but only if the table has room for it:
  // with numfl equal to mmnfl, index numfl + 1 would be out of bounds.
  if (numfl < mmnfl) {
    afn(numfl + 1, r) = afn(numfl + 1, other).view();
    afs(numfl + 1, r) = "k";
  }
}

void read_write_slots() {
  using namespace xqrun1;
  const bool job = psimmod1::postsimjob;
  bool ordinary = false;
  if (kstepa != 1) {
    calc1 = false;
    if (!job) {
      if (!vqinc1::prelim) {
        // Steps after the first read from two slots in turn: step 2 from 3, step 3 from 4, step 4
        // from 3.
        rdfsno = kstepa % 2 == 1 ? 4 : 3;
        ordinary = true;
      } else {
        rdfsno = ksint == 1 ? 1 : 8 + (ksint % 2);
        ordinary = true;
      }
    }
  } else {
    calc1 = kmstsl == 1;
    if (!job) {
      // Subinterval 1 reads the original data in slot 1. Later ones take turns between two slots:
      // ksint = 2 reads 8, ksint = 3 reads 9, ksint = 4 reads 8.
      rdfsno = ksint == 1 ? 1 : 8 + (ksint % 2);
      ordinary = true;
    }
  }
  if (ordinary) {
    if (psimmod1::postsimpass1) copy_final_file_names();
    wrfsno = (kstepa == 1 && kmstsl == 1 && !usoebc) ? 1 : 0;
    return;
  }
  if (psimmod1::postsimpass1) {
    // The read slot must be set before the names are copied, because copy_final_file_names writes
    // into slot rdfsno.
    rdfsno = 3;
    copy_final_file_names();
    ps.pgdods = false;
    wrfsno = 0;
    dowr = false;
  } else if (psimmod1::postsimpass2) {
    rdfsno = 1;
    wrfsno = 1;
    dowr = false;
  } else if (psimmod1::postsimpass3) {
    rdfsno = 1;
    wrfsno = 1;
    // Passes 1 and 2 of the job switched writes off, and pass 1 the displays as well. Pass 3
    // carries out the actions, so it takes back the values that install saved.
    dowr = ps.dowr_saved;
    ps.pgdods = ps.pgdods_saved;
  }
}

Next formula_start() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  read_write_slots();
  kqseha(vqinc1::echo1 ? "on" : "off", errmes);
  const bool f = formulas_skipped_for_complementarity();
  // On step 1 the formulas are worked for simulation 1, and the later simulations go straight to
  // the solve. docbc is lowered on every early way out of this phase, which tells formula_end that
  // no formulas ran.
  if (!(ksint > 1 && kmstsl == 1) && kstepa == 1 && kmstsl >= 2) {
    vqinc1::docbc = false;
    return Next::to_step_solve;
  }
  if (usoebc && (vqinc1::prelim || (ksinta == 1 && kstepa == 1))) {
    vqinc1::docbc = false;
    // The memory plan has to come before the values are read from the file, since it makes the
    // storage for them.
    if (!vqinc1::didpre || vqinc1::prelim) return Next::to_memory_plan;
    xqrwcv("r", "b", xqun1::bcvun, xqbas1::bcvfil.view(), ksint, kmstsl, xqlg1::uwkop, false, errmes);
    clseq(xqun1::bcvun, "keep", errmes);
    xqlg1::bcvop = false;
    return Next::to_formula_end;
  }
  if (f) {
    vqinc1::docbc = false;
    // These are the values that coefficient_files_and_next wrote to the same unit on step 1 of the
    // subinterval.
    xqrwcv("r", "b", xqun1::iwkun, xqbas1::iwkfil.view(), ksint, kmstsl, xqlg1::uwkop, false, errmes);
    return Next::to_equations;
  }
  vqinc1::docbc = true;
  kqseha(vqinc1::echo1 ? "on" : "off", errmes);
  const bool a = kstepa == 1 && kmstsl == 1 && ksint == 1;
  fstpas = a;
  if (vqinc1::method.trimmed() != "path" && ls.rustp1 && kmstsl == 1 && kstepa == 1) {
    vqinc1::docbc = false;
    return Next::to_step_solve;
  }
  // The statements to run.
  const bool allupd1 = a && (xqslc1::slcop || wrcvl || mv.isfnlv);
  // The tables are built for the preliminary pass, for the first pass, for post-simulation passes
  // and when updated data are written. The remaining passes build them until ftdset goes up and
  // then share them.
  if (!vqinc1::isextp &&
      (vqinc1::prelim || (a && !usoebc) || (!a && !ps.ftdset) || psimmod1::postsimjob || (wrudc && udcpas))) {
    const run_config::Settings& cfg = run_config::cfg;
    xqrftd_model_tables(debg(14), xqun1::axtun, xqrcw2::inrtst.view(), kstep, kmstsl, ksint, dowr, ps.pgdods,
                        cfg.counts.pgdoas, ps.wtalls, ps.dsalls, vqinc1::pgdsim, ls.pgdoeq, cfg.counts.numigo,
                        cfg.counts.dodso, cfg.counts.dowro, cfg.counts.doaso, allupd1, wrudc && udcpas, cfg.numucs,
                        slcasc, dolevl::dolev, errmes);
    if (!vqinc1::prelim && !fstpas) {
      // Outside complementarity the tables are not marked as reusable under Newton's method or
      // with an error pass at the end, because smnd of the error column may then differ between
      // passes.
      if (ls.pgdocp)
        ps.ftdset = true;
      else if (!ps.usenwt && !newtrptlog::rnwterrend)
        ps.ftdset = true;
    }
  }
  // Position the statement file at the formulas.
  FixedText<4> tag;
  posfil(xqun1::axsun, "BCBC", std::span<char>(tag.data(), 4), errmes);
  kqcpu(ps.cpu_formulas, errmes);
  clock_now(ps.clock_formulas);
  if (rcpueachact && jqxqcom1::fmcputime.allocated()) jqxqcom1::fmcputime.fill(0.0f);
  vqinc1::zdzval = vqinc1::ndzval = 0.0f;
  if ((ls.pgdoeq || run_config::cfg.doclos) && fstpas) {
    using namespace jqxqcom1;
    // The switch-on-and-off analysis is made twice, first without and then with the levels flag
    // isfnlv, and the results are kept side by side at index 0 and 1.
    xqlssw(mmnig, numig, igtp, igpostsim, run_config::cfg.counts.numigo, mmnwr, wrfln, dowr, mmnfl, fltyp, flfm, false,
           ps.shactp[0], ps.shacno[0], ps.noxssw[0], errmes);
    xqlssw(mmnig, numig, igtp, igpostsim, run_config::cfg.counts.numigo, mmnwr, wrfln, dowr, mmnfl, fltyp, flfm,
           mv.isfnlv, ps.shactp[1], ps.shacno[1], ps.noxssw[1], errmes);
    run_config::cfg.shactp = ps.shactp;
    run_config::cfg.shacno = ps.shacno;
  }
  run_config::cfg.lsactp = "1 ";
  // Pushed after the last early return, when docbc is true, and taken off in formula_end behind
  // its docbc test. A new early return placed below this line would leave the frame on the stack.
  kq_callinfo::callinfo_push(read_formula_write);
  return Next::on;
}

// ---- the fixed end of every formula pass ----

Next formula_end() {
  const model_program::Model* m = model_program::current;
  // With no current model, or one with fewer groups of late formulas than asked for, the call does
  // nothing.
  auto late = [&](std::size_t k) {
    if (m && m->late_formulas.size() > k) m->late_formulas[k](run_frame::formula_args());
  };
  reports.closure_reports();
  if (reports.to_coefficient_files()) {
    // The coefficients came from the old SLC file, so shocks that need the model's values (which wait
    // for the formulas of the first pass otherwise) are read now, before the first step.
    reports.shock_reports();
    return coefficient_files_and_next();
  }
  if (!vqinc1::docbc) return Next::to_step_solve;
  // The order matters: the first late group runs before the shock reports and extra actions, the
  // checks come after the reports that are meant to satisfy them, and the second late group
  // follows.
  late(0);
  if (xqrun1::ksinta == 1) reports.shock_reports();
  reports.extra_actions();
  report_checks("E-Expect SZENDN  true", "E-Expect SHDONE true");
  late(1);
  kq_callinfo::callinfo_pop(read_formula_write);
  return Next::on;
}

// ---- results and files of a pass ----

std::vector<CoefficientFileCall> coefficient_file_calls(bool& avc_after) {
  using namespace xqrun1;
  using psimmod1::dopostsimpass1, psimmod1::dopostsimpass2, psimmod1::dopostsimpass3;
  std::vector<CoefficientFileCall> calls;
  avc_after = false;
  if (!(wrslc || wrcvl || wrudc)) return calls;
  const bool p1 = psimmod1::postsimpass1, p3 = psimmod1::postsimpass3;
  // Picks which statements a file covers. For example, an "slc" file with no post-simulation part
  // gets "all"; in pass 1 it gets "none" if pass 3 is still to come and "juststss" if not.
  auto action = [&](std::string_view kind) -> std::string {
    if (kind == "slc") {
      if (!dopostsimpass1) return "all";
      if (p1) return dopostsimpass3 ? "none" : "juststss";
      return "juststss";
    }
    if (p1) return dopostsimpass2 ? "notstss" : "all";
    return "juststss";
  };
  if (p1 || p3) {
    // "udc" leads only when it is wanted without an SLC file. A run that asks for wrcvl alone
    // still gets an "slc" call.
    const std::string first = wrudc && !wrslc ? "udc" : "slc";
    calls.push_back({first, action(first)});
    if (wrslc && wrudc) {
      calls.push_back({"udc", action("udc")});
      if (wravc) calls.push_back({"avc", action("avc")});
    }
    // With both files and wravc wanted, pass 3 gives the calls slc, udc and avc, each with
    // "juststss", and the separate avc writer runs after them.
    avc_after = wravc && (p3 || (p1 && !dopostsimpass3));
    return calls;
  }
  // Outside the post-simulation passes one call is made, on the first pass. It leaves out the
  // post-simulation statements if a pass for them will follow.
  if (fstpas && ksinta == 1) calls.push_back({"slc", dopostsimpass1 ? "notstss" : "all"});
  return calls;
}

Next pass_results() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  const model_program::Model* m = model_program::current;
  if (xqmemwf::udcshm && !psimmod1::postsimjob && m && m->store.ssdauc) m->store.ssdauc(errmes);
  // Pre-simulation levels.
  if (kstepa == 1 && kmstsl == 1 && ksinta == 1 && dolevl::dolev) {
    if (!cplog1::cpdoac) {
      // At least one column is asked for, so tlval = 0 still gives arrays that can be passed on.
      vqinc5::alllva(std::max(vqinc5::tlval, 1), true, errmes);
      xqorlv(false, vqinc5::mbncol, vqinc5::dlevres, vqinc5::levres.view(), vqinc5::mmlval, vqinc5::prelev.view(),
             errmes);
    }
    if (cplog1::cpdoap)
      xqorlv(true, vqinc5::mbncol, vqinc5::dlevres, vqinc5::levres.view(), vqinc5::mmlval, vqinc5::prelvi.view(),
             errmes);
  }
  report_checks("E-Expect SZENDN true", "E-Expect SHDONE true");
  xqcdf("c", false, xqmemwf::udcshm, xqrcw1::autacc, true, ksint, nsint, errmes);
  if (cplog1::cpdoac) cplog1a::cpfstpasdoneaccrun = true;
  if (rcpueachact) xqcpu1act("fm", 0.0, -1, 0, errmes);
  float now = 0.0f;
  kqcpu(now, errmes);
  if (xqpf1::rcpu) {
    say(cat_text("[CPU for reads, formulas etc is ", f12_2(now - ps.cpu_formulas), " seconds.]"));
    kqrelaps("Elapsed time for reads, formulas etc is:", " ", " ", " ", ps.clock_formulas[0], ps.clock_formulas[1],
             ps.clock_formulas[2], errmes);
  }
  return coefficient_files_and_next();
}

Next coefficient_files_and_next() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  // Done ahead of the routing, so the files are written whichever way the pass leaves below.
  write_coefficient_files();
  if (dumpcuvallsteps) {
    xqdcuvalls("cs", errmes);
    if (psimmod1::postsimpass3) xqdcuvalls("vc", errmes);
  }
  // Where the pass goes next.
  if (usoebc && ksint == 1 && kstep == 1 && kmstsl == 1) return Next::to_step_solve;
  if (psimmod1::postsimjob) {
    // Pass 1 goes on to the end of the pass if pass 2 follows and to the results if not. On the
    // extra Newton error pass it does neither and falls through, because the equations are still
    // needed for the error.
    if (psimmod1::postsimpass1 && !newtrptlog::rnwtpasend)
      return psimmod1::dopostsimpass2 ? Next::end_of_pass : Next::results;
    if (psimmod1::postsimpass2) return Next::to_memory_plan;
    if (psimmod1::postsimpass3) return Next::results;
  }
  if (wrudc && udcpas) {
    writers.xqwacv("all", "udctmp", errmes);
    // After the temporary updated data are written the pass normally ends here. With an error pass
    // at the end it continues to the equations instead.
    if (!newtrptlog::rnwterrend) return Next::end_of_pass;
  }
  // The range check stands behind the file writing and the post-simulation routes, so passes that
  // leave earlier are not stopped by it.
  if (!run_frame::formula_args().ovok) {
    say("\\\\n Values of at least one coefficient are not in the required range.\\\\n (See the earlier message.)");
    fatal("E-Coeff out of range", termination::user_err_id);
  }
  if (vqinc1::prelim) return Next::on;
  if (!ls.pgdoeq) return Next::end;
  kqseha("off", errmes);
  if (run_config::cfg.pgdms && kstepa == 1 && ksint >= 2)
    xqrwcv("w", "b", xqun1::iwkun, xqbas1::iwkfil.view(), ksint, kmstsl, xqlg1::uwkop, false, errmes);
  if (jqxqcom1::numeq < 1 || !ls.pgdoeq) fatal("E-Should not get here");
  first_lhs_allocation();
  if (e2wk::use2un) {
    kqrew(e2wk::e2kun, errmes);
    overflow_entries::rewind_for_writing();
  }
  return Next::on;
}

void write_coefficient_files() {
  bool avc_after = false;
  const auto calls = coefficient_file_calls(avc_after);
  for (const auto& c : calls) writers.xqwacv(c.action, c.kind, kqmain1::errmes);
  if (avc_after) writers.xqwavc(kqmain1::errmes);
}

void first_lhs_allocation() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  // A servant gets its matrix on step 2, since its step 1 leaves the prologue early. Elsewhere it
  // is the first step of the first simulation.
  const bool first = mslave::isslave ? kstepa == 2 : (kstepa == 1 && kmstsl == 1 && ksinta == 1 && ksint == 1);
  if (!first || cplog1::cpdoac) return;
  if (debg(95)) {
    float mbytes = 0.0f;
    kqhmem("before preliminary allocation of MMNZ,MMNZ1", mbytes, errmes);
  }
  // The starting size is 50000 entries, or 10 with debug switch 71. Sizes known in stmnz replace
  // it when they are positive and nzshm is off.
  std::int32_t n = debg(71) ? 10 : 50000, n1 = n, n2 = n;
  if (!xqmemwf::nzshm && xqstmnz::stmnz > 0) {
    n = xqstmnz::stmnz;
    n1 = xqstmnz::stmnz1;
    n2 = xqstmnz::stmnz2;
  }
  if (mslave::isslave) {
    // A servant takes the larger of its own figure and the one in servant_sizes: 50000 against
    // 120000 gives 120000.
    n = std::max(n, servant_sizes.mmnz);
    n1 = std::max(n1, servant_sizes.mmnz1);
    n2 = std::max(n2, servant_sizes.mmnz2);
  }
  memory_plan::allocate_lhs(n, n1, n2, false);
  // The first allocation of the run's equations matrix: the very first solve writes the top of the
  // Solution file while this count is 1 (an existing Equations file sets it in the memory plan).
  nwnz::nmnzal = 1;
  // The report uses the sizes held in xqmnz after the allocation, not n, n1 and n2, so it has to
  // follow allocate_lhs.
  lu_hooks::xqtmem(xqrcw1::autacc, nsint, vqinc1::pgdsim, ps.svef, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2,
                   xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big, ps.use48, xqnzbg::lhsnzbig, xqdebg::mmdebg,
                   FArrayView<const std::int32_t, 1>(xqdebg::debg + 1, {FBounds{1, xqdebg::mmdebg}}), errmes);
}

}  // namespace pass_phases

namespace pass_phases {

// ---- the post-simulation job ----

Next postsim_start() {
  ErrorText& errmes = kqmain1::errmes;
  psimmod1::postsimjob = true;
  say("\\\\n ---> Starting the Post-sim Job");
  // The equations matrix is given back (allocated again at size 1 when it is not allocated yet).
  xqmnz::allmnz2(xqmnz::eqrow.allocated() ? "d" : "p", 1, 1, 1, errmes);
  say("[Deallocated MMNZ memory.]");
  // Turns the coming pass into the extra one for the Newton error: newton_correction_entry then
  // calculates the error, and the routing lets pass 1 go on to the equations.
  if (newtrptlog::rnwterrend) newtrptlog::rnwtpasend = true;
  cplog1::cpdoac = cplog1::cpdoap = cplog2::cpvrsl = false;
  run_frame::ls.pgdocp = false;
  xqrcw1::autacc = cplog4::autac0 = false;
  // The value comes from the kept setting because autacc itself has just been cleared.
  // finish_postsim_job puts it back, together with nmstsl.
  ps.autacc_saved = run_config::cfg.autacc_kept;
  ps.nmstsl_saved = vqinc5::nmstsl;
  return Next::on;
}

// ---- results at the end of the simulation ----

Next results() {
  ErrorText& errmes = kqmain1::errmes;
  // Must come first: it restores ksint, autacc and nmstsl, and the summaries and tests below read
  // them.
  if (psimmod1::postsimjob) finish_postsim_job();
  const bool sim = vqinc1::pgdsim;
  // The accuracy summaries of the overall results.
  if (sim && xqrun1::nsint > 1 && !mslave::isslave) {
    if (xqmemwf::usefgawk) vqinc5::xqarfga(true, errmes);
    // If either array was not allocated the summary is left out, but the work arrays are released
    // below all the same.
    if (vqinc1::bvcncp.allocated() && vqinc5::vnfga.allocated())
      xqwoas(xqun1::slxun, xqlg1::slxop, vqinc5::nmstsl, xqrcw1::autacc, xqrun1::nsint, vqinc1::numbvc,
             in_view(vqinc1::bvcncp), vqinc5::tsxlst, in_view(vqinc5::vnfga), 18, 20, errmes);
    vqinc5::dalfga();
  }
  if (sim && xqlg1::slnop && vqinc5::nmstsl == 3) kqwiacs("w", xqun1::slnun, 0, errmes);
  kq_callinfo::print_time_summary();
  if (sim && vqinc5::nmstsl == 3) {
    // With three simulations a servant is finished here; the shock and levels work that follows is
    // done elsewhere.
    if (mslave::isslave) return Next::end;
    xqcshs("end", xqun1::swkun, xqrun1::kmstsl, xqrun1::ksint, run_config::cfg.pgdocpsim, run_frame::ls.sidone,
           run_frame::ls.silen, errmes);
  }
  // The levels results.
  if (dolevl::dolev && !mslave::isslave) {
    using namespace jqxqcom1;
    xqfnlv(true, "post", mmnvc, numvc, in_view(ncp), in_view(vcstat), in_view(vclev), vqinc1::mmnbvc,
           in_view(vqinc1::bvctp), vqinc5::mbncol, in_view(vqinc5::endsol), vqinc5::dlevres, in_view(vqinc5::levres),
           vqinc5::mmlval, in_view(vqinc5::prelev), vqinc5::pstlev.view(), errmes);
    if (mv.dolev && xqlg1::slnop) {
      // Echo stays off until the end of this block, over both the check and the writing.
      axt_read::EchoOff quiet;
      // Runs before the write, so that the levels are checked before they go to the Solution file.
      refuse_nonfinite_levels(vqinc1::numbvc, TextArrayView(vqinc1::vclvc1), span_of(vqinc1::bvcncp), vqinc5::tlval,
                              span_of(vqinc5::prelev), span_of(vqinc5::pstlev), errmes);
      wrlsl4(xqun1::slnun, kqbas1_variables::programslfilewritetype.view(), "A", vqinc1::numbvc,
             TextArrayView(vqinc1::vclvc1), vqinc5::mbncol, vqinc5::tbcol, span_of(vqinc5::endsol), vqinc5::mmlval,
             vqinc5::tlval, span_of(vqinc5::prelev), span_of(vqinc5::pstlev), span_of(vqinc1::bvcncp), vqinc5::tcnlst,
             vqinc5::mmcomp, errmes);
    }
  }
  // The levels were the Solution file's last records: only now is it whole and kept at the end of
  // the run, also one that ends in an error. A run that fails before this point (while writing the
  // SLC file, say) leaves the earlier Solution file with its companions in place of a cut-short one.
  if (run_frame::ls.results_written) xqlg1::kpsln = true;
  if (dolevl::dolev && !mslave::isslave && vqcomp::numcp >= 1) simulation_results.complementarity_states();
  return Next::on;
}

SimulationResults default_simulation_results() { return SimulationResults{&no_report}; }

CoefficientWriters default_coefficient_writers() { return CoefficientWriters{&default_xqwacv, &default_xqwavc}; }

void install(const MenuSettings& menu) {
  ps = PassState{};
  ps.kzc1 = menu.kzc1;
  ps.kzc2 = menu.kzc2;
  ps.usenwt = menu.usenwt;
  ps.svef = menu.svef;
  ps.dsalls = menu.dsalls;
  ps.wtalls = menu.wtalls;
  ps.use48 = menu.use48;
  ps.suvfi = menu.suvfi;
  ps.echall = run_config::cfg.echall;
  ps.pgdods = run_config::cfg.counts.pgdods;
  xqrun1::dowr = run_config::cfg.counts.pgdowr;
  // The saved copies are taken after the live values are set. Passes 1 and 2 of the
  // post-simulation job change the live ones, and pass 3 needs these to restore them.
  ps.dowr_saved = xqrun1::dowr;
  ps.pgdods_saved = ps.pgdods;
  ps.ftdset = false;
  run_frame::Phases& p = run_frame::phases;
  p.pass_start = &pass_start;
  p.pass_prologue = &pass_prologue;
  p.newton_correction = &newton_correction_entry;
  p.formula_start = &formula_start;
  p.formula_end = &formula_end;
  p.pass_results = &pass_results;
  p.memory_plan = &memory_plan::plan;
  p.postsim_start = &postsim_start;
  p.results = &results;
  p.end_of_run = &run_end::phase;
  // The memory plan keeps its own settings, so these two are passed on separately; scaleq is not
  // set here.
  memory_plan::settings.use48 = menu.use48;
  memory_plan::settings.svef = menu.svef;
}

// Puts back the pass state and the replaceable hooks. The phase table filled by install and the
// memory plan's settings are not touched.
void reset_for_tests() {
  ps = PassState{};
  reports = default_reports();
  writers = default_coefficient_writers();
  simulation_results = default_simulation_results();
  servant_first_step = &default_servant_first_step;
  servant_sizes = ServantSizes{};
}

}  // namespace pass_phases
