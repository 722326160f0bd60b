// The step solve of a pass over the step solver, the Solution file and the servant services.
#include "model/main/step_solve.hpp"

#include <algorithm>
#include <cmath>

#include "base/output/kq_files_end.hpp"
#include "base/platform/kq_os.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/equation_pass.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/memory_plan.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_end.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "results/closure_choice.hpp"
#include "results/servant_inputs.hpp"
#include "results/solution_file.hpp"
#include "runtime/runfiles/cv_work_files.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/complementarity/state_machine.hpp"
#include "solver/servants/master_side.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "solver/shock_partition.hpp"
#include "solver/step_organiser.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"

namespace step_solve {
namespace {

using step_common::in;
using step_common::debug_switches;

using run_frame::Next;
using step_common::say;
using step_common::extrapolation_or_closing;
using step_common::st;

// Only the action varies between callers; the pass number given is npassa, not npass.
void default_xqssim(std::string_view action, ErrorText& errmes) {
  xqssim(action, vqinc1::fmrhsc, xqprog::mv.ssl, xqrun1::npassa, xqrcw1::autacc, errmes);
}

// The solver gets its whole setting here, so the phase passes nothing but errmes. What it returns
// comes back through the run's globals, which the phase reads straight after the call.
void default_xqeqb(ErrorText& errmes) {
  xqprog::MainVariables& mv = xqprog::mv;
  run_frame::LoopState& ls = run_frame::ls;
  pass_phases::PassState& ps = pass_phases::ps;
  // The solver takes text views, so each single character goes into a one-element array that lives
  // until the call returns. There is no terminating null, which is why the views below give length
  // 1 themselves.
  const char newtan[1] = {ps.newtan};
  const char ssl[1] = {mv.ssl};
  xqeqb(mv.caller.view(), std::string_view(newtan, 1), st.newtcn, ps.use48, std::string_view(ssl, 1), xqrun1::kstepa,
        xqrun1::npassa, xqrun1::ksinta, xqrcw1::autacc, ls.sidone, ls.silen, memory_plan::settings.scaleq, ls.rustp1,
        ls.rhonew, ls.strhnz, ls.svef, ps.usenwt, ls.pgdocp, cplog1::cpdoac, mv.cpalsc, mv.ludecomposetranspose,
        true, st.lhsnz1, st.prevas, mv.keepaddingrupivcmffile.view(), mv.modifypivotinfocmffile.view(),
        mv.likeserv1, mv.likeserv2, xqprog::running_banner(), errmes);
}

void default_xqcpsc(std::string_view action, ErrorText& errmes) {
  using namespace vqinc5;
  // cl mostly holds pointers and views into the closure and shock tables rather than values of its
  // own, so it is good only for this call, while those tables stay allocated.
  CpscClosure cl;
  cl.mmlist = mmlist;
  cl.excmp = vqinc1::excmp.view();
  cl.endcmp = vqinc1::endcmp.view();
  cl.shcomp = vqinc1::shcomp.view();
  cl.texlst = &texlst;
  cl.tndlst = &tndlst;
  cl.tshlst = &tshlst;
  cl.exlst = exlst.view();
  cl.endlst = endlst.view();
  cl.shlst = shlst.view();
  // The elements of cpxnap and cpshap are seen as characters numbered from 1. The bounds count
  // elements, not bytes, so this relies on each element taking exactly one byte.
  cl.xnenv = FArrayView<char, 1>(reinterpret_cast<char*>(cpxnap.data()), {FBounds{1, cpxnap.size()}});
  cl.shenv = FArrayView<char, 1>(reinterpret_cast<char*>(cpshap.data()), {FBounds{1, cpshap.size()}});
  cl.mmshk = mmshk;
  cl.tshock = &tshock;
  cl.shock = shock.view();
  // setupssi4 and deallssi4 bracket the call. errmes is not tested between them, so deallssi4 is
  // also reached when xqcpsc comes back with an error.
  vqinc6::setupssi4(errmes);
  xqcpsc(action, xqrun1::kstep, xqrun1::ksint, xqrun1::nsint, run_frame::ls.pgdocp, run_frame::ls.sidone,
         xqrcw1::autacc, run_frame::ls.cpsiok, run_config::cfg.pgdocpsim, xqrun1::wrslc, xqun1::swkun, cl,
         xqprog::mv.cpalsc, mmcomp, mmlval, in(prelev), in(pstlev), xqdebg::mmdebg, debug_switches(), errmes);
  vqinc6::deallssi4(errmes);
}

void default_servant_files(ErrorText& errmes) {
  const run_frame::LoopState& ls = run_frame::ls;
  xqwfsl(xqprog::mv.caller.view(), kqbas1_variables::cmdfil.view(), xqun1::swkun, xqun1::sbtun, xqlg1::sbtop,
         xqslc1::slcop, xqslc1::slcun, xqrun1::slcfil.view(), xqlg1::iwkop, xqun1::iwkun, xqlg1::ensop, xqun1::ensun,
         xqlg1::pnsop, xqun1::pnsun, xqun1::pwkun, xqun1::axsun, xqun1::axtun, xqrun1::ksint, xqrun1::ksinta,
         ls.sidone, ls.silen, ls.sitot, xqpf1::uma28, pass_phases::ps.use48, xqpf1::rupiv, st.lhsnz1, xqmnz::mmnz,
         xqmnz::mmnz1, xqmnz::mmnz2, cplog1::cpdoac, psimmod1::dopostsimpass1, errmes);
}

// Takes the window visibility from the step state and two command-line settings from the main
// variables; j is the number of the calculation, 1 to 3 in the phase's loop.
void default_xqstsl(std::int32_t j, ErrorText& errmes) {
  xqstsl(j, st.visibility, xqprog::mv.automaticaccuracysetcommandline, xqprog::mv.ludecomposetranspose, errmes);
}

// The servant's first step: its solution from the master's job file, the shocks of its calculation.
void servant_first_step(ErrorText& errmes) {
  run_frame::LoopState& ls = run_frame::ls;
  std::int32_t todo = 0, touse = 0;
  // use48 starts from the pass state, goes through the job file reading as a local, and is put
  // back into the pass state only after that.
  bool use48 = pass_phases::ps.use48, mastercpdoac = false, masterdopostsimpass1 = false;
  pass_phases::ServantSizes& sz = pass_phases::servant_sizes;
  // The condensed system without formulas or equations (its rows and columns were counted by the
  // memory plan): the condensed and backsolved variables, the closure and shocks from the solution
  // work file, the multi-step solution array and the closure letters of the shock columns.
  {
    using namespace jqxqcom1;
    xqcvc("c", numvc, TextArrayView(vcnam), in(ncp), TextArrayView(vcstat), vqinc1::numcvc, vqinc1::cvcnam.view(),
          vqinc1::cvcncp.view(), errmes);
    xqbvc1(errmes);
    xqresl(xqun1::swkun, xqpf1::uma28, errmes);
    // The multi-step solution array is brought in before shock_columns and handed back by
    // xqwdmstsol afterwards, the same bracket the phase puts round the solver, though with false
    // as the first argument.
    const std::int32_t d123 = xqdebg::debg[123];
    std::int32_t ntoread = vqinc5::tbcol;
    vqinc5::xqarmstsol(false, ntoread, d123, errmes);
    equation_pass::shock_columns(false, false, errmes);
    vqinc5::xqwdmstsol(vqinc5::tbcol, d123, errmes);
  }
  xqrjsl("rest", vqinc1::totrow, todo, touse, ls.sidone, ls.silen, ls.sitot, st.lhsnz1, use48, sz.mmnz, sz.mmnz1,
         sz.mmnz2, mastercpdoac, masterdopostsimpass1, errmes);
  pass_phases::ps.use48 = use48;
  xqpshk(xqun1::axtun, xqrun1::kstep, xqrun1::kstepa, xqrun1::nstep, xqrun1::ksint, xqrun1::nsint, vqinc1::numcvc,
         in(vqinc1::shcomp), in(vqinc1::cvctp), vqinc5::mmshk, vqinc5::tshock, vqinc5::shock.view(), vqinc5::nmstsl,
         in(vqinc5::mstsl), xqrun1::kmstsl, vqinc1::method.view(), in(vqinc1::cvcnam), xqrcw1::autacc, ls.sidone,
         ls.silen, xqdebg::mmdebg, debug_switches(), errmes);
  // prevas becomes the sum of the absolute values in column 1 of cumcol: entries 1.5, -2 and 0.5
  // give 4, and no rows give 0. The sum runs in double and is narrowed to float only at the end.
  // default_xqeqb passes it to the solver.
  double sum = 0.0;
  for (std::int32_t i = 1; i <= vqinc1::totrow; ++i) sum += std::fabs(static_cast<double>(vqinc5::cumcol(i, 1)));
  st.prevas = static_cast<float>(sum);
}

}  // namespace

// Keeps only the subinterval, the attempt and the three simulation lengths. The sizes and switches
// that xqrjsl also returns go into locals and are dropped; servant_first_step reads them again
// with "rest".
void servant_job(std::string_view action) {
  run_frame::LoopState& ls = run_frame::ls;
  std::int32_t lhsnz1 = 0, mmnz = 0, mmnz1 = 0, mmnz2 = 0;
  bool use48 = false, mastercpdoac = false, masterdopostsimpass1 = false;
  xqrjsl(action, vqinc1::totrow, mslave::thisslaveksint, mslave::thisslaveksinta, ls.sidone, ls.silen, ls.sitot,
         lhsnz1, use48, mmnz, mmnz1, mmnz2, mastercpdoac, masterdopostsimpass1, kqmain1::errmes);
  ls.thisslaveksint = mslave::thisslaveksint;
}

// The initialisation goes by position, so the order must follow the members of Services. xqssim
// and xqcpsc share a signature, as do xqeqb and servant_files, and swapping such a pair would
// still compile.
Services default_services() {
  return Services{&default_xqssim, &default_xqeqb, &default_xqcpsc, &default_servant_files, &default_xqstsl};
}

void clear_servant_files(std::int32_t j) {
  using namespace mslave;
  // j indexes the name arrays directly, with no test of its range here; the phase passes 1 to 3.
  const auto k = static_cast<std::size_t>(j);
  for (const PerServant* names :
       {&slavesetinfofile, &slavejobinfofile, &slaveslcinfofile, &slavecmffile, &slavexsfile, &slavextfile,
        &slaveswkfile, &slavepwkfile, &slavesbtfile, &slaveiwkfile, &slaveensfile, &slavepnsfile, &slaveoutputfile,
        &slavelogfile, &slaverunningfile, &slavefinishedfile, &slavestopfile, &masterstopfile, &slaveconsolefile}) {
    // A name left blank means there is no such file for this servant, and it is passed over.
    const std::string_view name = (*names)[k].trimmed();
    if (!name.empty()) kqdflifex(name, true, kqmain1::errmes);
  }
}

Next phase() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  // An extrapolation or closing step solves nothing: it skips the memory work, the solver and the
  // restoring below, but still passes the tests on pgdsim and the servant section.
  const bool special = extrapolation_or_closing();
  const bool pgdsim = vqinc1::pgdsim;
  // The clock starts before the memory is given back, so the CPU and elapsed lines after the solve
  // include that work.
  st.solve.take();
  // Memory before the solve.
  if (!special && !psimmod1::postsimjob) {
    // The coefficients must be on the work file before xqdaac gives up memory; the matching "r"
    // call after the solve reads them back under the same ksint and kmstsl.
    if (xqmemwf::csshm && pgdsim) xqrwcv("w", "u", xqun1::uwun, xqbas1::uwfil.view(), ksint, kmstsl, xqlg1::uwkop, false, errmes);
    if ((xqmemwf::csshm && pgdsim) || (xqmemwf::nzshm && ls.svef)) xqdaac(errmes);
    if (xqmemwf::nzshm) {
      // The solve may leave other sizes in mmnz and mmnz1, so the present ones are kept here for
      // allmnz to go back to afterwards.
      st.kept_mmnz = xqmnz::mmnz;
      st.kept_mmnz1 = xqmnz::mmnz1;
    }
  }
  // The top of the Solution file, before the very first solve.
  if (pgdsim && ksinta == 1 && kstepa == 1 && kmstsl == 1 && nwnz::nmnzal == 1) {
    services.xqssim(psimmod1::dopostsim ? "notstss" : "all", errmes);
    // With abtsim set or method "path" the run leaves by final_exit, before the solver is called.
    if (xqpf1::abtsim || vqinc1::method.trimmed() == "path") run_end::final_exit();
  }
  if (!pgdsim && vqinc1::isextp) return Next::end;
  if (!special) {
    std::int32_t ntoread = vqinc5::tbcol;
    vqinc5::xqarmstsol(true, ntoread, xqdebg::debg[123], errmes);
    // The special handling covers this one call. It is switched off before errmes is looked at, so
    // both the good and the failing path go on with normal handling.
    termination_types::activate_error_handling(singular_handling);
    services.xqeqb(errmes);
    termination_types::deactivate_error_handling(singular_handling);
    if (orsng::orsing && fstpas) {
      // One single pass, which is the calculation's last (the solver's own pass count is 1 too), and
      // no Newton correction steps after it.
      npass = 1;
      npassa = 1;
      // These settings steer later code too. With extrap false, does_updated_data goes by doud and
      // nmstsl; with pgdocp and cpdoap false, the end of the subinterval does not turn to the
      // accurate rerun; and sidone stays 1 there, because that phase does not overwrite it when
      // orsing is set.
      ls.nmstps = 2;
      mv.extrap = false;
      ls.pgdocp = false;
      ls.sidone = 1.0;
      cplog1::cpdoap = cplog1::cpdoac = false;
      pass_phases::ps.usenwt = false;
      pass_phases::ps.newtca = 0;
      vqinc5::mstsl(2) = 0;
      vqinc5::mstsl(3) = 0;
    }
    if (is_error(errmes)) {
      // A singular left-hand side is forgiven only under automatic accuracy and from step 2 on.
      // errmes is cleared, contsi turns false and tail_only sends the rest of the step along its
      // short way; the same error in step 1 goes to the fatal message.
      if (xqsin1::lhsing && xqrcw1::autacc && kstep >= 2) {
        errmes = "";
        say("\\\\n (Will redo this subinterval to try to avoid this singularity.)\\\\n");
        mv.contsi = false;
        st.tail_only = true;
        return Next::to_end_of_step;
      }
      if (cplog1::cpdoap) {
        // The states report writes to its own e, and the solver's message is put back, so the
        // fatal message names the solver's error and not one met while reporting.
        ErrorText kept = errmes;
        ErrorText e;
        services.xqcpsc("rep-states", e);
        errmes = kept;
      }
      step_common::user_fatal(errmes.view());
    }
    // This return comes before the solution array is handed back and before sizes and coefficients
    // are restored; dopostsimpass2 alone decides between the end of the pass and the results.
    if (newtrptlog::rnwtpasend) return psimmod1::dopostsimpass2 ? Next::end_of_pass : Next::results;
    vqinc5::xqwdmstsol(vqinc5::tbcol, xqdebg::debg[123], errmes);
    if (nwnz::nwalnz) step_common::program_fatal("E-NWALNZ should never be set now");
  }
  // After the solve.
  if (!pgdsim) return Next::end;
  if (!special) {
    if (xqpf1::rcpu) {
      say(cat_text("[CPU for simulation is ", step_common::f12_2(st.solve.cpu_since()), " seconds.]"));
      st.solve.report_elapsed("Elapsed time for simulation is:");
    }
    if (xqmemwf::nzshm) {
      // The maxima are taken while mmnz and mmnz1 still hold the sizes the solver left, before
      // allmnz gets the kept ones. With a maximum of 500 and a solve that left 800, mmnzbig
      // becomes 800.
      xqnzbg::mmnzbig = std::max(xqnzbg::mmnzbig, xqmnz::mmnz);
      xqnzbg::mmnz1big = std::max(xqnzbg::mmnz1big, xqmnz::mmnz1);
      xqmnz::allmnz("d", st.kept_mmnz, st.kept_mmnz1, errmes);
    }
    if (xqmemwf::csshm) {
      // The storage must exist again before the coefficients are read into it.
      xqalanpc(errmes);
      xqrwcv("r", "u", xqun1::uwun, xqbas1::uwfil.view(), ksint, kmstsl, xqlg1::uwkop, false, errmes);
    }
  }
  // Servants after the first solve.
  if (kstepa == 1) {
    // A servant takes over at the first step of its own calculation only; in other calculations
    // this stays false.
    bool servant_starts = mslave::isslave && kmstsl == mslave::thisslavekmstsl;
    if (kmstsl == 1 && !vqinc1::isextp && !cplog1::cpdoap && !mslave::isslave) {
      if (mslave::ismaster) {
        // Old files go first, then the new ones are written, and servants start last. Were
        // clearing done in the starting loop, it would delete files just written. With
        // calculations 2 and 3 marked: clear 2, clear 3, write, start 2, start 3.
        for (std::int32_t j = 1; j <= 3; ++j)
          if (mslave::dokmstslbyslave[static_cast<std::size_t>(j)]) clear_servant_files(j);
        services.servant_files(errmes);
        // The stop signals are reset before any servant starts, so nothing left from an earlier
        // subinterval can stop the master.
        ls.mastermuststop = false;
        ls.stopreason = "";
        ls.masterjumpsto = "";
        for (std::int32_t j = 1; j <= 3; ++j)
          if (mslave::dokmstslbyslave[static_cast<std::size_t>(j)]) {
            services.xqstsl(j, errmes);
            mslave::doingkmstslbyslave[static_cast<std::size_t>(j)] = true;
          }
      }
      if (pass_phases::ps.repmastservelapsed) {
        FixedText<80> line("Elapsed time to do up to first solve (this subinterval) is");
        const auto& c = pass_phases::ps.clock_calculation;
        kqrelaps(line.view(), " ", " ", " ", c[0], c[1], c[2], errmes);
        kqielaps(pass_phases::ps.clock_calculation[0], pass_phases::ps.clock_calculation[1],
                 pass_phases::ps.clock_calculation[2], errmes);
      }
    }
    if (servant_starts) servant_first_step(errmes);
  }
  return Next::on;
}

// Does the same work as the servant branch at the end of phase, but for a servant that comes here
// without passing through phase, hence the direct jump to the backsolve.
Next servant_first_step() {
  servant_first_step(kqmain1::errmes);
  return Next::to_backsolve;
}

void reset_for_tests() { services = default_services(); }

}  // namespace step_solve
