// The update pass of a step over the model's update groups.
#include "model/main/update_step.hpp"

#include <span>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/header_position.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "model/main/frame_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_end.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/updated_files.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/data_work_file.hpp"
#include "solver/servants/master_side.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"

namespace update_step {
namespace {

using run_frame::Next;
using step_common::say;
using step_common::st;

// The character read is dropped. Both uses are behind debug switch 142, so an ordinary run does
// not wait here.
void pause(std::string_view text) {
  say(text);
  FixedText<1> answer;
  kqincs(std::span<char>(answer.data(), 1), kqmain1::errmes);
}

// Works on local 8- and 4-character copies of the stop reason and jump label, then writes them
// back to the loop state, where phase() reads the label. The second service is called only after
// the first has set mastermuststop.
void default_master_checks(ErrorText& errmes) {
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  FixedText<8> reason(ls.stopreason.view());
  FixedText<4> jump(ls.masterjumpsto.view());
  xqmsse(vqinc5::nmstsl, cplog4::autac0, ls.mastermuststop, reason, jump, mv.contsi, mv.rtsiok, errmes);
  if (ls.mastermuststop)
    xqmwsf(vqinc5::nmstsl, cplog4::autac0, pass_phases::ps.repmastservelapsed, ls.mastermuststop, reason, jump,
           mv.contsi, mv.rtsiok, errmes);
  ls.stopreason = reason.view();
  ls.masterjumpsto = jump.view();
}

// The answer starts as false, so the servant goes on unless xqslst sets it.
bool default_servant_must_stop(ErrorText& errmes) {
  bool stop = false;
  xqslst(stop, errmes);
  return stop;
}

}  // namespace

// With npassa 4, passes 1, 2 and 3 give 3, 4 and 3. Pass 4 gives 2, or 6 when extrap is set and
// kmstsl is 2. The last-pass test comes first, so parity does not matter there.
std::int32_t updated_version(std::int32_t kstepa, std::int32_t npassa, std::int32_t kmstsl, bool extrap) {
  if (kstepa == npassa) return extrap ? 4 + kmstsl : 2;
  return kstepa % 2 == 1 ? 3 : 4;
}

// The two functions are local to this file, so other code obtains them through this table. The
// initial value of services and reset_for_tests both come from here.
Services default_services() { return Services{&default_master_checks, &default_servant_must_stop}; }

// Runs the update in a fixed order and tells the caller where to go next. The loop state and main
// variables are held by reference, so changes to them outlast the call.
Next phase() {
  using namespace xqrun1;
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  run_config::Settings& cfg = run_config::cfg;
  kqcpu(st.cpu_update, errmes);
  if (rcpueachact && jqxqcom1::csudcputime.allocated()) jqxqcom1::csudcputime.fill(0.0f);
  // No update needed.
  if (!cfg.doud && vqinc5::nmstsl == 1 && kstepa == npassa) return Next::end_of_pass;
  // Limits the call to the first pass of the first subinterval at kmstsl 1.
  if (ksint == 1 && kstepa == 1 && kmstsl == 1) {
    using namespace jqxqcom1;
    xqrlut(mmnrd, numrd, rdtxor, rdfln, rddrls, mmnfl, numfl, flrls, errmes);
  }
  // Servant checks.
  if (mslave::ismaster) {
    if (step_common::debg(142)) pause("Is master. Check the servants before update. C/R to continue");
    services.master_checks(errmes);
    if (ls.mastermuststop) {
      // The label is blank-padded, hence the trim. 8260 is the one target accepted here.
      if (ls.masterjumpsto.trimmed() != "8260")
        step_common::program_fatal(cat_text("E-Unexpected MasterJumpsTo:", ls.masterjumpsto.view()));
      // The request is cleared once it has been acted on, so it does not linger in the loop state.
      ls.mastermuststop = false;
      // Each return to the end of the step in this function sets tail_only first.
      st.tail_only = true;
      return Next::to_end_of_step;
    }
  }
  // The service is asked only in a servant, because && skips the call elsewhere.
  if (mslave::isslave && services.servant_must_stop(errmes)) run_end::servant_end();
  say(cat_text("\\\\n (Beginning the update after pass ", std::to_string(kstepa), " of this ", std::to_string(npassa),
               "-pass calculation.)"));
  if (dumpcuvallsteps) xqdcuvalls("vc", errmes);
  if (step_common::debg(240)) step_common::stamp_line(" -- starting UPDATE [xqstsl]");
  if (nsint > 1) say(cat_text(" (Subinterval ", std::to_string(ksint), ".)"));
  if ((mslave::ismaster || mslave::isslave) && step_common::debg(142)) pause("Beginning update. C/R to continue");
  kqsefo(vqinc1::echo1);
  kqseha(vqinc1::echo1 ? "on" : "off", errmes);
  // Set before xqocuf, which takes it as its first argument. It is also set when the "path" test
  // below leaves early.
  wrfsno = updated_version(kstepa, npassa, kmstsl, mv.extrap);
  // The "path" method skips the update while the subinterval is not accurate or not the last.
  if (vqinc1::method.trimmed() == "path" && xqrcw1::autacc && (!st.accok || ls.sitot < 1.0)) return Next::end_of_pass;
  {
    using namespace jqxqcom1;
    xqocuf(wrfsno, cfg.counts.extuf, cfg.counts.extif, cfg.counts.ucshm, pass_phases::ps.suvfi, errmes);
  }
  const model_program::Model* m = model_program::current;
  // Both the model and its ssaluc hook may be null, so each is tested before the call. The span
  // views the set sizes in place.
  if (xqmemwf::udcshm && cfg.counts.pgdoud && m && m->store.ssaluc)
    m->store.ssaluc(jqxqcom1::mmnst,
                    std::span<const std::int32_t>(jqxqcom1::ssz.data(), static_cast<std::size_t>(jqxqcom1::ssz.size())),
                    errmes);
  FixedText<4> tfilpb;
  posfil(xqun1::axsun, "BUPD", std::span<char>(tfilpb.data(), 4), errmes);
  // Reset before the loop, otherwise a false left from earlier would end the update after its
  // first group.
  mv.contsi = true;
  if (m)
    for (const auto g : m->updates) {
      // Groups run in list order. If the second of three clears contsi, the third is not run and
      // the first two are not undone here.
      g(run_frame::update_args());
      if (!mv.contsi) {
        st.tail_only = true;
        return Next::to_end_of_step;
      }
    }
  // The command-line switch that fails one calculation once.
  if (mv.csifludset && cplog4::autac0 && ksint == mv.csifludksint && kmstsl == mv.csifludkmstsl && kstepa == npassa &&
      !cfg.csiflud_done) {
    // Reached after the update groups have run on the last pass. csiflud_done keeps a repeat of
    // the same ksint and kmstsl from failing again.
    say("[CONTSI,RTSIOK set false after this KMSTSL (command line).]");
    mv.rtsiok = false;
    mv.contsi = false;
    cfg.csiflud_done = true;
    st.tail_only = true;
    return Next::to_end_of_step;
  }
  const std::string_view method = vqinc1::method.trimmed();
  // The last pass is excluded: with npassa 4, only passes 1 to 3 can write.
  if ((method == "gragg" || method == "midpt") && vqinc1::pgdsim && kstepa < npassa)
    xqwdwk(xqun1::dwkun, cfg.counts.pcshm, run_frame::formula_args().mmrdr, errmes);
  // A new SLC file that this run does not keep.
  if (ls.pgdoeq && !cplog1::cpdoap && ksint == 1 && kstepa == 1 && kmstsl == vqinc5::nmstsl && !mslave::ismaster &&
      xqslc1::slcop && xqslc2::delnewslc && !xqrcw1::autacc) {
    // Debug switch 124 keeps the file on disk; the unit is closed either way.
    if (step_common::debg(124)) {
      clseq(xqslc1::slcun, "keep", errmes);
    } else {
      kqiefn(0, xqslc1::slcun, " Deleted new SLC file", errmes);
      clseq(xqslc1::slcun, "delete", errmes);
    }
    // With slcop cleared, the enclosing condition cannot hold again until the file is marked open
    // anew.
    xqslc1::slcop = false;
    wrslc = false;
  }
  // On normal completion tail_only depends on cpdoap alone, replacing any earlier value.
  st.tail_only = !cplog1::cpdoap;
  return Next::on;
}

void reset_for_tests() { services = default_services(); }

}  // namespace update_step
