// The end of a subinterval and the results of a completed simulation over the updated-data,
// accuracy, convergence and Solution-file services.
#include "model/main/subinterval_end.hpp"

#include <string>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/variable_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqtmem.hpp"
#include "model/main/backsolve.hpp"
#include "model/main/calculation_end.hpp"
#include "model/main/complementarity_rerun.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_common.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/xqprog.hpp"
#include "results/levels_values.hpp"
#include "runtime/runfiles/file_closing.hpp"
#include "runtime/runfiles/final_updates.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/statements/read_write_statements.hpp"
#include "solver/accuracy_summary.hpp"
#include "solver/automatic_accuracy.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/convergence_checks.hpp"
#include "solver/homogeneity_simulation.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/updated_data_extrapolation.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/xqmemwf.hpp"

namespace subinterval_end {
namespace {

using step_common::in;
using step_common::debug_switches;

using run_frame::Next;
using step_common::say;
using calculation_end::es;

// Gives a whole array a chosen lower bound without copying: 18 elements from 1 get bounds 1 to 18,
// and 20 elements from 0 get 0 to 19. The view writes into the array itself, which must outlive
// it.
template <typename T, std::size_t N>
FArrayView<std::int32_t, 1> rw(std::array<T, N>& a, std::int64_t first) {
  return FArrayView<std::int32_t, 1>(a.data(), {FBounds{first, first + static_cast<std::int64_t>(N) - 1}});
}
// The read-only twin of rw, for services that take the sums and figure counts but must not change
// them.
template <typename T, std::size_t N>
FArrayView<const std::int32_t, 1> ro(const std::array<T, N>& a, std::int64_t first) {
  return FArrayView<const std::int32_t, 1>(a.data(), {FBounds{first, first + static_cast<std::int64_t>(N) - 1}});
}
char letter(const FixedText<1>& t) { return t.data()[0]; }

// Hands over dsum and dnpfig for writing; xqacok later reads the same arrays. The counts 18 and 20
// are written out and must agree with the arrays' sizes.
void default_xqextdat(ErrorText& errmes) {
  const run_config::Settings& c = run_config::cfg;
  xqextdat(xqrun1::ksint, 18, rw(es.dsum, 1), 20, rw(es.dnpfig, 0), xqrcw1::autacc, letter(xqrcw2::udrtst),
           run_frame::ls.silen, c.ondf.minsil, c.ondf.minsfl, xqprog::mv.rtsiok, xqprog::mv.contsi, errmes);
}

void default_xqwuval(ErrorText& errmes) { xqwuval(pass_phases::ps.wtalls, xqrun1::wrun, errmes); }

void default_xqwfudf(ErrorText& errmes) {
  const run_config::Settings& c = run_config::cfg;
  xqwfudf(c.prognv.trimmed(), c.counts.extuf, pass_phases::ps.suvfi, c.suvfiaskedbyuser, xqrun1::suifil.trimmed(),
          errmes);
}

void default_levels_and_states(ErrorText& errmes) {
  using namespace vqinc5;
  // The post levels come first, because the states call that follows is given pstlev. That call
  // goes through step_solve's services, so a recorder placed there catches it as well.
  xqfnlv(true, "post", jqxqcom1::numvc, jqxqcom1::numvc, in(jqxqcom1::ncp), in(jqxqcom1::vcstat), in(jqxqcom1::vclev),
         vqinc1::mmnbvc, in(vqinc1::bvctp), mbncol, in(endsol), dlevres, in(levres), mmlval, in(prelev), pstlev.view(),
         errmes);
  step_solve::services.xqcpsc("end-subint", errmes);
}

void default_xqface(ErrorText& errmes) {
  xqface("endint", "b", vqinc5::nmstsl, xqrcw1::autacc, xqrun1::ksint, xqrun1::nsint, 20, ro(es.dnpfig, 0),
         ro(es.vnpfig, 0), errmes);
}

void default_xqacok(ErrorText& errmes) {
  using namespace vqinc5;
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  const run_config::Settings& c = run_config::cfg;
  // The joined condition hands xqacok one verdict on the subinterval: a false rtsiok, a false
  // cpsiok or a singular left-hand side is each enough to make it false. accok, set here, is used
  // by xqcrmv, xqcdf and the redo decision, so this call must precede them.
  xqacok(xqrun1::ksint, xqrun1::ksinta, c.ondf.acctst, c.ondf.accfig, c.ondf.accpc, ls.sidone, ls.silen, ls.sitot,
         18, ro(es.dsum, 1), ro(es.vsum, 1), 20, ro(es.dnpfig, 0), ro(es.vnpfig, 0), mbncol, tbcol, endsol.view(),
         pndsol.view(), xqdebg::mmdebg, debug_switches(), xqlg1::slxop, xqun1::slxun,
         mv.rtsiok && ls.cpsiok && !xqsin1::lhsing, c.ondf.minsil, c.ondf.minsfl, step_common::st.accok, es.accstp,
         nsubto, xqun1::pnsun, xqlg1::pnsop, xqun1::ensun, xqlg1::ensop, vqinc1::method.view(),
         mv.autaccfailsisetcommandline, mv.autaccfailsiintegercommandline, mv.autaccfailsidone,
         mv.autaccfailsiasetcommandline, mv.autaccfailsiaintegercommandline, mv.autaccfaillastsisetcommandline,
         mv.autaccfaillastsidone, errmes);
}

void default_xqcrmv(ErrorText& errmes) {
  using namespace vqinc5;
  const run_frame::LoopState& ls = run_frame::ls;
  // With usemvwk set, the arrays of the convergence check are brought in just for this call and
  // handed back after it, so both tests must stay alike.
  if (xqmemwf::usemvwk) xqarmv(true, errmes);
  xqcrmv(xqrcw1::autacc, step_common::st.accok, es.accstp, xqrun1::nsint, xqrun1::ksint, ls.sidone, ls.silen,
         vqinc1::numbvc, in(vqinc1::bvcnam), in(vqinc1::bvcncp), dimmv, tbcol, mvmaxp.view(), in(mvmaxc), mvmeap.view(),
         in(mvmeac), mvsint.view(), in(mvxtpc), errmes);
  if (xqmemwf::usemvwk) xqwdmv(errmes);
}

void default_xqcdf(ErrorText& errmes) {
  xqcdf("e", run_config::cfg.counts.extif, xqmemwf::udcshm, xqrcw1::autacc, step_common::st.accok, xqrun1::ksint,
        xqrun1::nsint, errmes);
}

void default_xqtmem(ErrorText& errmes) {
  using namespace xqnzbg;
  xqtmem(xqrcw1::autacc, xqrun1::nsint, vqinc1::pgdsim, run_frame::ls.svef, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2,
         mmnzbig, mmnz1big, mmnz2big, pass_phases::ps.use48, lhsnzbig, xqdebg::mmdebg, debug_switches(), errmes);
}

void default_wrvctp(ErrorText& errmes) {
  wrvctp(xqun1::slnun, kqbas1_variables::programslfilewritetype.view(), 'b', vqinc1::numbvc,
         TextArrayView(vqinc1::bvctp), errmes);
}

void default_xqthsim(ErrorText& errmes) { homocheck::xqthsim(xqun1::slnun, xqlg1::slnop, errmes); }

// Fits the frame's 64-bit signature to a routine that takes 32-bit sizes, so each size must fit in
// 32 bits. The frame's pointer has no errmes, so the run's own is used.
void real_allmnz2(std::string_view action, std::int64_t mmnz, std::int64_t mmnz1, std::int64_t mmnz2) {
  xqmnz::allmnz2(action, static_cast<std::int32_t>(mmnz), static_cast<std::int32_t>(mmnz1),
                 static_cast<std::int32_t>(mmnz2), kqmain1::errmes);
}

// Steps of the subinterval's end before the accuracy test: the updated data, the command-line
// failure test and the accuracy summaries.
void before_accuracy_test() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  xqprog::MainVariables& mv = xqprog::mv;
  run_config::Settings& cfg = run_config::cfg;
  if (does_updated_data()) {
    // contsi starts true for each subinterval, since xqextdat can only report trouble by clearing
    // it.
    mv.contsi = true;
    services.xqextdat(errmes);
    services.xqwuval(errmes);
    // The final files are written only in the last subinterval.
    if (ksint == nsint) services.xqwfudf(errmes);
    // Once contsi is false the levels, states and accuracy summaries are skipped, and the phase
    // goes on to the accuracy test.
    if (!mv.contsi) return;
    // The asked-for failure happens once: csifludexsi_done is kept in the run's settings, so the
    // redo of the same subinterval does not fail again.
    if (mv.csifludexsiset && cplog4::autac0 && ksint == mv.csifludexsiksint && !cfg.csifludexsi_done) {
      say("[CONTSI,RTSIOK set false after XQUDEX (command line).]");
      mv.rtsiok = mv.contsi = false;
      cfg.csifludexsi_done = true;
      return;
    }
  }
  if (cplog1::cpdoac) services.levels_and_states(errmes);
  if (vqinc1::pgdsim && mv.contsi) {
    services.xqface(errmes);
    // The summary across calculations needs all three of them, and a servant does not make it.
    if (vqinc5::nmstsl == 3 && !mslave::isslave) calculation_end::services.xqcshs("endint", errmes);
  }
}

}  // namespace

// Positional again, and here all members have the same type, so a wrong order would compile and
// call the wrong service.
Services default_services() {
  return Services{&default_xqextdat, &default_xqwuval, &default_xqwfudf, &default_levels_and_states,
                  &default_xqface,   &default_xqacok,  &default_xqcrmv,  &default_xqcdf,
                  &default_xqtmem,   &default_wrvctp,  &default_xqthsim};
}

bool does_updated_data() {
  const bool doud = run_config::cfg.doud;
  // With extrapolation, every subinterval but the last needs its updated data whatever doud says:
  // with nsint 3 and doud false, subintervals 1 and 2 give true and 3 gives false.
  if (xqprog::mv.extrap) return doud || xqrun1::ksint < xqrun1::nsint;
  // Without extrapolation only a single calculation counts, and not the approximate
  // complementarity run, unless cpskac is set.
  return doud && vqinc5::nmstsl == 1 && !(cplog1::cpdoap && !cplog7::cpskac);
}

Next phase() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  step_common::StepState& st = step_common::st;
  // The approximate complementarity run goes straight on to its accurate rerun.
  if (!ls.at_accuracy_test && ls.pgdocp && cplog1::cpdoap && !cplog7::cpskac) return Next::on;
  if (!ls.at_accuracy_test) before_accuracy_test();
  // The accuracy test.
  if (xqrcw1::autacc)
    services.xqacok(errmes);
  else if (!orsng::orsing)
    ls.sidone = ls.sitot;
  if (cplog4::autac0 || nsint > 1) services.xqcrmv(errmes);
  if (vqinc1::isextp && (xqrcw1::autacc || ksint > 1)) services.xqcdf(errmes);
  if (xqpf1::rcpu && (nsint > 1 || cplog4::autac0)) {
    const std::string number = step_common::num(ksint);
    say(cat_text("[CPU for subinterval number ", number, " is ", step_common::f12_2(es.subinterval.cpu_since()),
                 " seconds.]"));
    es.subinterval.report_elapsed(cat_text("Elapsed time for subinterval number ", number, " is:"));
  }
  if (xqrcw1::autacc) {
    // The redo is decided last, so the convergence check and CPU lines also cover a rejected
    // attempt. Its warnings are not added: nwens 7 against 4 at the start of an accepted attempt
    // adds 3, a rejected one adds nothing.
    if (!st.accok) return Next::redo;  // the run frame announces the redo and starts the attempt again
    es.nwensalloksubint += wqwens::nwens - ls.nwens_at_attempt;
  }
  return Next::on;
}

Next final_results() {
  ErrorText& errmes = kqmain1::errmes;
  if (cplog4::autac0 || vqinc1::method.trimmed() == "path") {
    using namespace xqnzbg;
    // The step solve keeps running maxima only when nzshm is set; without it the present sizes are
    // taken as the biggest.
    if (!xqmemwf::nzshm) {
      mmnzbig = xqmnz::mmnz;
      mmnz1big = xqmnz::mmnz1;
      mmnz2big = xqmnz::mmnz2;
    }
    services.xqtmem(errmes);
    say(" [This is probably the most memory that will be used in this run.]\\\\n");
    // The matrix memory shrinks to sizes of 1 before xqcmst runs, and after xqtmem has reported
    // the real sizes. The call goes through the frame's pointer, which install sets to
    // real_allmnz2.
    run_frame::phases.allmnz2("d", 1, 1, 1);
    say("[Deallocated MMNZ memory before XQCMST call (XQVQEND1).]");
    backsolve::services.xqcmst(errmes);
    run_frame::ls.results_written = true;
  }
  if (vqinc1::pgdsim) {
    services.wrvctp(errmes);
    // A blank autohomosimtodo means no homogeneity check; a run with dopostsim set skips it too.
    if (xqbas1::autohomosimtodo != ' ' && !psimmod1::dopostsim) services.xqthsim(errmes);
  }
  return Next::on;
}

// The frame reaches these routines only through its pointers, so this must run before the frame
// enters any of these phases.
void install() {
  run_frame::Phases& p = run_frame::phases;
  p.end_of_calculation = &calculation_end::phase;
  p.end_of_subinterval = &phase;
  p.accurate_rerun = &complementarity_rerun::phase;
  p.xqcpep = &complementarity_rerun::closure_lists;
  p.xqcppr = &complementarity_rerun::run_settings;
  p.final_results = &final_results;
  p.allmnz2 = &real_allmnz2;
}

// Also resets the two neighbours whose phases install hands to the frame; the frame's pointers are
// not set again here.
void reset_for_tests() {
  services = default_services();
  calculation_end::reset_for_tests();
  complementarity_rerun::reset_for_tests();
}

}  // namespace subinterval_end
