// Backsolve and combination of a pass over the combination, extrapolation and results routines.
#include "model/main/backsolve.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "base/files/kq_files.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/header_position.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqtmem.hpp"
#include "model/main/calculation_end.hpp"
#include "model/main/frame_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "runtime/runfiles/cv_work_files.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "results/solution_records.hpp"
#include "results/solution_results.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_timing.hpp"
#include "solver/combine_steps.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/convergence_checks.hpp"
#include "solver/extrapolation.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/subinterval_files.hpp"
#include "solver/value_copies.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "solver/organiser_records.hpp"
#include "tables/xqmemwf.hpp"

namespace backsolve {
namespace {

using step_common::in;
using step_common::debug_switches;

using run_frame::Next;
using step_common::say;
using step_common::st;

// Components of the variables of status "b" beside the rows of the condensed system: the capacity of
// the results buffer of the Solution file.
std::int32_t results_capacity() {
  // The count starts from the rows of the condensed system and adds only "b" variables: with
  // totrow 10 and two "b" variables of 3 and 4 components the result is 17.
  std::int32_t n = vqinc1::totrow;
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v)
    if (jqxqcom1::vcstat(v) == "b") n += jqxqcom1::ncp(v);
  return n;
}

// The planned length of a full solution column: the components of the variables of status "c" and "b".
std::int32_t planned_columns() {
  // combine_column holds tbcol against this sum and stops the run on a difference, so a change in
  // which statuses count here must go with the same change in how tbcol is set.
  std::int32_t n = 0;
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v)
    if (jqxqcom1::vcstat(v) == "c" || jqxqcom1::vcstat(v) == "b") n += jqxqcom1::ncp(v);
  return n;
}

// The default behind services.xqcmst, reached from the last column of the extrapolation or closing
// calculation. What comes back in the local retained is dropped on return.
void default_xqcmst(ErrorText& errmes) {
  std::int32_t retained = 0;
  xqcmst(xqun1::slnun, xqlg1::slnop, xqprog::mv.ssl, cplog4::autac0, xqrun1::nsint, vqinc1::numbvc,
         in(vqinc1::bvcncp), results_capacity(), vqinc1::numcvc, retained, xqlg1::sbtop, xqun1::sbtun, xqlg1::ensop,
         xqun1::ensun, in(vqinc1::shcomp), errmes);
}

// From the SLC file in subinterval 1, from the Interval Work file later.
void default_read_base_values(ErrorText& errmes) {
  if (xqrun1::ksint == 1)
    xqrwcv("r", "b", xqslc1::slcun, xqrun1::slcfil.view(), xqrun1::ksint, xqrun1::kmstsl, xqlg1::uwkop, false, errmes);
  else
    xqrwcv("r", "b", xqun1::iwkun, xqbas1::iwkfil.view(), xqrun1::ksint, xqrun1::kmstsl, xqlg1::uwkop, false, errmes);
}

// The full solution of column ksubto of an ordinary pass and its combination.
void combine_column(std::int32_t ksubto, bool& base_values_read) {
  using namespace vqinc5;
  using vqinc1::numbvc, vqinc1::numcvc;
  ErrorText& errmes = kqmain1::errmes;
  const FArrayView<const std::int32_t, 1> none;
  // Lays cumcol out as one column per right-hand side: with mmsbt 3 the second index runs 1 to 4,
  // where 1 is the cumulative column and 2 to 4 are the subtotals, the same numbering as ksubto.
  FArrayView<const float, 2> solved(cumcol.data(), {FBounds{1, mmnrow}, FBounds{1, mmsbt + 1}});
  const bool echo1 = vqinc1::echo1;
  // This call must come first: it is given fulsol as a writable view, and the comparison, the
  // statistics and the combination below all read fulsol for the current column.
  xqpbu(dmstsl, xqrun1::kmstsl, mbncol, tbcol, mmncol, vqinc1::totcol, mmsbt, nsubto, ksubto, mmnrow,
        vqinc1::totrow, solved, fulsol.view(), mstsol.view(), vqinc1::mmncvc, numcvc, in(vqinc1::cvcncp),
        TextArrayView(vqinc1::cvcnam), in(vqinc1::endcmp), in(vqinc1::excmp), in(vqinc1::shcomp), vqinc1::mmnbvc,
        numbvc, in(vqinc1::bvcncp), TextArrayView(vqinc1::bvcnam), mmlist, in(endlst), in(exlst), in(shlst), mmshk,
        tshock, in(shock), xqlg1::slxop, xqun1::slxun, echo1, xqlg1::kpslx, xqun1::axtun, jqxqcom1::mmnst,
        jqxqcom1::numst, in(jqxqcom1::ssz), in(jqxqcom1::stszub), jqxqcom1::mmnvc, jqxqcom1::numvc,
        TextArrayView(jqxqcom1::vcstat), in(jqxqcom1::vcnind), vqinc1::dvcstn,
        static_cast<std::int32_t>(jqxqcom1::vcstn.size()), in(jqxqcom1::vcstn), simres0::dsmres,
        simres0::simres.view(), xqdebg::mmdebg, debug_switches(), xqrun1::kstepa, xqrun1::npassa,
        FArrayView<const FixedText<1>, 2>(shenv.data(), {FBounds{1, mmncol}, FBounds{1, mmsbt + 1}}),
        cplog1::cpdoap, cplog2::cprdos, cpdbl1::cpslfr, cpfsol.view(), cplog7::cpskac, cpmsol.view(), xqpf1::mmr,
        cplog5::cprsar, xqprog::mv.cstsun, xqprog::mv.cstsop, errmes);
  // The calls below take tbcol as the length of fulsol, so a wrong length ends the run here. With
  // 5 components of status "c" and 3 of status "b", tbcol has to be 8.
  if (tbcol != planned_columns()) step_common::program_fatal("E-TBCOL,XBNCOL mismatch");
  // The base values of the coefficients, read once per pass whose formulas were not evaluated: on the
  // first column handled, whether or not there are subtotals.
  if (!base_values_read && !vqinc1::docbc) services.read_base_values(errmes);
  // The flag is a local of phase(), so it starts false in each pass. It is set even when docbc
  // made the read unnecessary, and later columns of the pass then skip the test's work.
  base_values_read = true;
  FixedText<4> tag;
  posfil(xqun1::axsun, "BBSL", std::span<char>(tag.data(), 4), errmes);
  xqcmpv(jqxqcom1::numvc, TextArrayView(jqxqcom1::vcstat), simres0::dsmres, in(simres0::simres), mbncol,
         fulsol.view(), vqinc1::echo1, errmes);
  // The statistics calls run only under automatic accuracy or with two or more subintervals; a run
  // with one subinterval and autac0 off goes straight to the combination.
  if (cplog4::autac0 || xqrun1::nsint >= 2) {
    if (xqmemwf::usemvwk) {
      // The total is formed once, in the first pass, and has to stand before xqarmv is called: "b"
      // variables of 3 and 4 components give 7. From the second pass on xqarmv gets true and the
      // total is kept.
      if (xqrun1::fstpas) {
        tnummv = 0;
        for (std::int32_t v = 1; v <= numbvc; ++v) tnummv += vqinc1::bvcncp(v);
      }
      vqinc5::xqarmv(!xqrun1::fstpas, errmes);
    }
    xqsmv(mbncol, tbcol, in(fulsol), dimmv, mvmaxc.view(), mvmeac.view(), mvxtpc.view(), mvsint.view(),
          run_frame::ls.silen, xqrun1::nstep, xqrun1::kstep, xqrun1::kmstsl, xqrun1::ksinta, xqrun1::ksint, errmes);
    // Closes the stretch opened by xqarmv above under the same switch, so xqsmv must stay between
    // the two calls.
    if (xqmemwf::usemvwk) vqinc5::xqwdmv(errmes);
  }
  // scpvoc travels through the call in a local and is stored back straight after, so a change made
  // while combining one column is what the next column starts from.
  bool scpvoc = vqinc1::scpvoc;
  xqcbsl(mbncol, tbcol, dmstsl, mstsol.view(), xqrun1::kmstsl, in(fulsol), dim1_lstsol, lstsol.view(),
         cplog2::cprdos, in(cpmsol), numbvc, in(vqinc1::bvcncp), TextArrayView(vqinc1::bvctp),
         TextArrayView(vqinc1::bvcnam), in(vqinc1::bvcnin), vqinc1::dbvcsn, in(vqinc1::bvcstn), jqxqcom1::mmnst,
         TextArrayView(jqxqcom1::stelst), in(jqxqcom1::ssz), in(jqxqcom1::stadd), vqinc3::mmel,
         TextArrayView(vqinc3::stel), vqinc1::method.view(), xqrun1::kstep, xqrun1::kstepa, xqrun1::nstep,
         vqinc1::ascpv, scpvoc, mmsbt, nsubto, ksubto, errmes);
  vqinc1::scpvoc = scpvoc;
  // Done after the combination, and only with DEBG(1) on and slxop set. kpslx then stays true, and
  // the xqpbu call for the next column receives it.
  if (xqlg1::slxop && step_common::debg(1)) {
    xqesl(xqun1::slxun, xqrun1::kstepa, xqrun1::nstep, ksubto, xqrun1::kmstsl, errmes);
    xqlg1::kpslx = true;
  }
}

// Column ksubto of the extrapolation or closing calculation; last: the final iteration of the loop.
void extrapolate_column(std::int32_t ksubto, bool last) {
  using namespace vqinc5;
  ErrorText& errmes = kqmain1::errmes;
  // tvnfga is given its length before xqarfga runs. The flag passed is false in subinterval 1 and
  // true from subinterval 2 on.
  if (xqmemwf::usefgawk) {
    tvnfga = tbcol;
    vqinc5::xqarfga(xqrun1::ksint >= 2, errmes);
  }
  if (xqmemwf::usemvwk) vqinc5::xqarmv(true, errmes);
  // With cpdoac and the flag both on, the subtotal columns (ksubto 2 and up) skip the
  // extrapolation and only the cumulative column gets it; otherwise every column does.
  if (!(cplog1::cpdoac && cplog8::flag && ksubto >= 2)) {
    // The accuracy counts of the subinterval, for its accuracy test and summaries.
    calculation_end::EndState& es = calculation_end::es;
    bool scpvoc = vqinc1::scpvoc;
    // The two views give the counts the numbering of their meaning: result code 1 is vsum[0] and
    // code 18 is vsum[17], while 0 figures agreeing is vnpfig[0] and 20 is vnpfig[20]. The counts
    // land in the shared EndState, not in a copy.
    xqpext(vqinc1::isextp, nmstsl, xqrun1::kmstsl, ksubto, xqrun1::ksint, xqrun1::nsint, xqrcw1::autacc, false, scpvoc,
           FArrayView<std::int32_t, 1>(es.vsum.data(), {FBounds{1, 18}}),
           FArrayView<std::int32_t, 1>(es.vnpfig.data(), {FBounds{0, 20}}), errmes);
    vqinc1::scpvoc = scpvoc;
  }
  // The counterpart of the xqarfga call above; the fga arrays must not be used after dalfga.
  if (xqmemwf::usefgawk) {
    vqinc5::xqwfga(errmes);
    vqinc5::dalfga();
  }
  if (xqmemwf::usemvwk) vqinc5::xqwdmv(errmes);
  // True at most once per subinterval, since last holds only for the cumulative column. With nsint
  // 3 the results are written in subinterval 3, after its subtotals, and not at all here when
  // autacc is on.
  if (!xqrcw1::autacc && xqrun1::ksint == xqrun1::nsint && last) {
    using namespace xqnzbg;
    // Without nzshm the largest sizes are taken from the current ones; with it, the values already
    // held in xqnzbg go into the memory report unchanged.
    if (!xqmemwf::nzshm) {
      mmnzbig = xqmnz::mmnz;
      mmnz1big = xqmnz::mmnz1;
      mmnz2big = xqmnz::mmnz2;
    }
    // The report comes before the release below because it is given the current MMNZ sizes; the
    // release in turn comes before xqcmst, so that the results are written without that memory
    // held.
    xqtmem(xqrcw1::autacc, xqrun1::nsint, vqinc1::pgdsim, run_frame::ls.svef, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2,
           mmnzbig, mmnz1big, mmnz2big, pass_phases::ps.use48, lhsnzbig, xqdebg::mmdebg, debug_switches(), errmes);
    say(" [This is probably the most memory that will be used in this run.]\\\\n");
    xqmnz::allmnz2("d", 1, 1, 1, errmes);
    say("[Deallocated MMNZ memory before XQCMST call (XQVQBS1).]");
    services.xqcmst(errmes);
    run_frame::ls.results_written = true;
  }
  // A closing calculation prints no times here. For an extrapolation these lines come once per
  // column, three times with two subtotals, and each figure runs from the same solve stamp, so it
  // includes the columns before it.
  if (vqinc1::isextp) {
    if (xqpf1::rcpu) {
      say(cat_text("[CPU for extrapolation is ", step_common::f12_2(st.solve.cpu_since()), " seconds.]"));
      st.solve.report_elapsed("Elapsed time for extrapolation is:");
    }
  }
}

}  // namespace

// For nsubto 3 the order is 2, 3, 4, 1; for 0 it is just 1. Code that treats the final iteration
// as the cumulative column depends on 1 being last.
std::vector<std::int32_t> column_order(std::int32_t nsubto) {
  std::vector<std::int32_t> order;
  for (std::int32_t i = 1; i <= nsubto + 1; ++i) order.push_back(i == nsubto + 1 ? 1 : i + 1);
  return order;
}

Services default_services() { return Services{&default_xqcmst, &default_read_base_values}; }

// One call handles one pass. Either every column goes through combine_column, or, in an
// extrapolation or closing calculation, every column goes through extrapolate_column; the work
// arrays are set up before the loop and given up after it on both routes.
Next phase() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  // With a single multi-step solution and no extrapolation, iteration 2 of the loop is the closing
  // one: nmstsl 1 gives an ordinary calculation at kmstsl 1 and the closing calculation at kmstsl
  // 2.
  const bool closing = vqinc5::nmstsl == 1 && kmstsl == 2 && !vqinc1::isextp;
  const bool special = step_common::extrapolation_or_closing();
  // Leaves before the time stamp and the array set-up, so there is nothing to give up on this
  // return.
  if (mslave::ismaster && kmstsl == 1 && mslave::dokmstslbyslave[1]) {
    say(" [Skipping rest of first multi-step calc since will be done by a servant.]");
    return Next::next_calculation;
  }
  st.backsolve.take();
  if (!special) {
    say(cat_text("\\\\n (Beginning the backsolve after pass ", std::to_string(kstepa), " of this ",
                 std::to_string(npassa), "-pass calculation.)"));
    if (nsint >= 2) say(cat_text(" (Subinterval number ", std::to_string(ksint), ".)"));
    // Cleared at the start of each ordinary pass, so times gathered per variable do not carry over
    // from the pass before; the array may be unallocated, hence the test.
    if (rcpueachact && jqxqcom1::vcbscputime.allocated()) jqxqcom1::vcbscputime.fill(0.0f);
    if (step_common::debg(240)) step_common::stamp_line(" -- starting BACKSOLVE [xqvqeqb1]");
  }
  // Variable arrays.
  if (vqinc1::isextp) {
    // A closing calculation takes neither this branch nor the next, as isextp is false and closing
    // is true.
    if (xqlg1::pnsop) kqrew(xqun1::pnsun, errmes);
  } else if (!closing && xqmemwf::vcshm) {
    // Both the current model and its ssalvc entry may be null, and the step is then passed over.
    const model_program::Model* m = model_program::current;
    if (m && m->store.ssalvc)
      m->store.ssalvc(jqxqcom1::mmnst,
                      std::span<const std::int32_t>(jqxqcom1::ssz.data(), static_cast<std::size_t>(jqxqcom1::ssz.size())),
                      errmes);
  }
  // Column set-up.
  const bool echo_saved = vqinc1::echo1;
  std::int32_t ntoread = vqinc5::tbcol;
  if (xqmemwf::usesol1wk) vqinc5::xqarsol1(kstepa >= 2, ntoread, vqinc1::method.view(), errmes);
  // Set again because xqarsol1 was handed the same variable and may have left another value in it.
  ntoread = vqinc5::tbcol;
  vqinc5::xqarmstsol(true, ntoread, xqdebg::debg[123], errmes);
  if (special) {
    if (cplog1::cpdoac && cplog8::flag) {
      // The subtotal count is replaced before column_order is called, so it decides how many
      // columns the loop runs. With no subtotals the kept pnsop and ensop values are not brought
      // back.
      vqinc5::nsubto = xqsubt1::nsubtoac;
      if (vqinc5::nsubto >= 1) {
        xqlg1::pnsop = run_config::cfg.pnsop_kept;
        xqlg1::ensop = run_config::cfg.ensop_kept;
        if (!run_config::cfg.ensop_kept) step_common::program_fatal("E-Expect ENSOP true here");
      }
    } else if (xqlg1::ensop) {
      kqrew(xqun1::ensun, errmes);
    }
  }
  if (xqprog::mv.cstsop && cplog1::cpdoap && cplog8::flag) kqrew(xqprog::mv.cstsun, errmes);
  // The columns: subtotals first, the cumulative column last.
  const std::vector<std::int32_t> order = column_order(vqinc5::nsubto);
  bool base_values_read = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::int32_t ksubto = order[i];
    // Published before the column is handled, so that code reading equation_args sees the column
    // now in progress.
    run_frame::equation_args().ksubto = ksubto;
    // Echo is silenced for the subtotals and comes back for column 1 only if it was on at entry;
    // the entry value is restored after the loop.
    vqinc1::echo1 = ksubto == 1 ? echo_saved : false;
    if (special)
      extrapolate_column(ksubto, i + 1 == order.size());
    else
      combine_column(ksubto, base_values_read);
  }
  if (xqmemwf::usesol1wk) vqinc5::xqwdsol1(vqinc5::tbcol, vqinc1::method.view(), errmes);
  vqinc5::xqwdmstsol(vqinc5::tbcol, xqdebg::debg[123], errmes);
  vqinc1::echo1 = echo_saved;
  // Extrapolation and closing calculations leave here, so the backsolve times below are reported
  // for ordinary passes only.
  if (special) return Next::end_of_pass;
  if (rcpueachact) xqcpu1act("bs", 0.0, -1, 0, errmes);
  if (xqpf1::rcpu) {
    say(cat_text(" [CPU for backsolve is ", step_common::f12_2(st.backsolve.cpu_since()), " seconds.]"));
    st.backsolve.report_elapsed(" Elapsed time for backsolve is:");
  }
  return Next::on;
}

void reset_for_tests() { services = default_services(); }

}  // namespace backsolve
