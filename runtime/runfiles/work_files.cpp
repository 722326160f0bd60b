// The work, scratch and log files of xqondf.
#include "runtime/runfiles/work_files.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "lu/store_records.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/solution_settings.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"

namespace {

using new_files::new_unit;
using new_files::open_or_stop;
using new_files::try_open;
using xqondf_parts::stop;

// Any nonzero value of the switch counts as on. The rest of the file asks for switch 74 (EWK file)
// and switch 248 (coefficient dump).
bool debug(std::int32_t k) { return xqdebg::debg[k] != 0; }

// The name is built in a 512-character field and its trailing blanks are trimmed, so callers can
// compare it or pass it on as an ordinary string.
std::string temporary_name(std::string_view suffix, ErrorText& errmes) {
  FixedText<512> name;
  kqtmpn(suffix, text_out(name), errmes);
  return name.trim_str();
}

// A work file this run made for itself: a failed run deletes it (a servant's work files belong to
// its master's protocol).
void work_file(const std::string& name, bool servant) {
  if (!servant) termination_types::register_work_file(name);
}

// Opens a work file: the master makes it ("new"), under no name of a result of the run; a servant
// opens its master's with servant_status.
void open_work_file(std::int32_t unit, const std::string& name, bool servant, std::string_view servant_status,
                    std::string_view ftype, std::string_view code, ErrorText& errmes, bool prog = false) {
  // The refusal has to come before the open, because afterwards the file would already have been
  // made under the result's name. A servant skips it, since it opens what its master has already
  // named.
  if (!servant) refuse_own_file_over_result(name);
  open_or_stop(unit, name, servant ? servant_status : "new", ftype, code, errmes, prog);
  // Registered only after the open, under the same name that was opened, so that the deletion
  // after a failed run finds the right file.
  work_file(name, servant);
}

}  // namespace

namespace work_files {

// 7.6: the SWK and PWK files of a simulating run.
void simulation_work_files(OndfArgs& a, const NewFiles& f, ErrorText& errmes) {
  // Without a simulation none of these names or open flags is touched, so they keep whatever
  // values they had before.
  if (!a.pgdsim) return;
  const bool servant = a.servant.isslave;
  // Only the names of the EWK and UWK files are set here. data_and_equations_work_files opens the
  // EWK file by this name later, so this function has to run before it.
  xqbas1::ewkfil = f.stem + f.ewk;
  xqbas1::uwfil = f.stem + f.uwk;
  xqbas1::swkfil = f.stem + f.swk;
  open_work_file(xqun1::swkun, new_files::trimmed(xqbas1::swkfil), servant, "old", "unformatted",
                 "E-Unable to open SWK file", errmes);
  xqlg1::swkop = true;
  // The servant takes the PWK name its master handed over instead of building one from the stem.
  // The SWK name above comes from the stem on both sides, and the servant opens that file as "old"
  // but this one as "wro".
  xqbas1::pwkfil = servant ? a.servant.thisslavepwkfile : FixedText<512>(f.stem + f.pwk);
  open_work_file(xqun1::pwkun, new_files::trimmed(xqbas1::pwkfil), servant, "wro", "unformatted",
                 "E-Unable to open PWK file", errmes);
  xqlg1::pwkop = true;
}

// 7.8 and 7.9: the RDT file (up to 30 attempts) and the assertion-failure file.
void rdt_and_assertion_files(OndfArgs& a, const NewFiles& f, bool iscmdf, ErrorText& errmes) {
  std::string rdt;
  bool ok = false;
  for (int attempt = 1; attempt <= 30 && !ok; ++attempt) {
    // The name from the previous attempt, empty on the first. A simulating run builds the same
    // stem name on its second pass and leaves the loop after a single open, while changing
    // temporary names can use all 30 attempts.
    const std::string tried = rdt;
    if (a.pgdsim)
      rdt = f.stem + ".rdt";
    else if (iscmdf && f.cmrtok)
      rdt = f.cmroot + ".rdt";
    else
      rdt = temporary_name(".rdt", errmes);
    // A name that does not change (the Solution file's or the Command file's) has had its tries in the
    // open: another attempt only waits as long again for the same refusal (a folder in the way, a
    // full disk), 30 times over.
    if (rdt == tried) break;
    if (!a.servant.isslave) refuse_own_file_over_result(rdt);
    // try_open reports a failure through its result, which lets the loop go on to another name.
    // The stop comes only after the loop, whether it ran out of attempts or met a repeated name.
    ok = try_open(vqinc1::rdtun, rdt, "new", "header", errmes);
  }
  if (!ok) stop("E-Unable to open RDT file");
  a.rdtun = vqinc1::rdtun;
  a.rdtop = true;
  work_file(rdt, a.servant.isslave);

  new_unit(xqbas1::assertfailunit, "ASFLUN", errmes);
  // The master keeps 0. A servant must bring 2 or 3, and any other value stops the run before the
  // number can enter the assertion file's name.
  std::int32_t k = 0;
  if (a.servant.isslave) {
    k = a.servant.thisslavekmstsl;
    if (k != 2 && k != 3) stop("E-Unexpected ThisSlaveKMSTSL value", termination::prog_err_id);
  }
  // The last four characters, the ".rdt" suffix, are cut off before the name is built: "run.rdt"
  // has 7 characters, so "run" is passed on. The size test keeps the subtraction from wrapping
  // round on a shorter name.
  xqbas1::assertfailfilename = new_files::assertion_file_name(rdt.size() >= 4 ? rdt.substr(0, rdt.size() - 4) : rdt, k);
  open_or_stop(xqbas1::assertfailunit, new_files::trimmed(xqbas1::assertfailfilename), "new", "header",
               "E-Unable to open Assert Fail file", errmes);
  // The unit stays open from here on. The arithmetic-error report writes the values of the objects
  // involved to this same unit.
  xqbas1::assertfailopen = true;
  // Kept only by a run that ends with the failure it holds: a run killed before leaves it to the next.
  kq_run_lock::note(new_files::trimmed(xqbas1::assertfailfilename));
}

// 7.10 to 7.12: the DWK, IWK, EWK and second equations work files.
void data_and_equations_work_files(OndfArgs& a, const NewFiles& f, bool iscmdf, ErrorText& errmes) {
  const bool servant = a.servant.isslave;
  // Only these two methods get a DWK file. It is opened as "new" on a servant too, unlike the SWK
  // and PWK files, which a servant opens with another status.
  if (a.method == "gragg" || a.method == "midpt") {
    xqbas1::dwkfil = f.stem + f.dwk;
    if (!servant) refuse_own_file_over_result(xqbas1::dwkfil.view());
    bool ok = false;
    // This open takes a size, which is doubled when usedoublec is set: with mmrdr at 500 it passes
    // 1000 instead of 500.
    opdpfn(xqun1::dwkun, new_files::trimmed(xqbas1::dwkfil), "new", "unformatted", 0, 0,
           xqbas1::usedoublec ? 2 * a.mmrdr : a.mmrdr, ok, errmes);
    // Text that is not an error is wiped so that it does not travel on as the result of this step.
    // Whether the run stops depends on ok alone.
    if (!is_error(errmes)) errmes = "";
    if (!ok) stop("E-Unable to open DWK file");
    xqlg1::dwkop = true;
    work_file(new_files::trimmed(xqbas1::dwkfil), servant);
  }
  // A simulation with nsint at 1, no automatic accuracy and rnwterrend false needs no IWK file,
  // and iwkop is then left as it was.
  if (a.pgdsim && (a.nsint > 1 || a.autacc || a.rnwterrend)) {
    xqbas1::iwkfil = servant ? a.servant.thisslaveiwkfile : FixedText<512>(f.stem + f.iwk);
    open_work_file(xqun1::iwkun, new_files::trimmed(xqbas1::iwkfil), servant, "wro", "header",
                   "E-Unable to open IWK file", errmes);
    xqlg1::iwkop = true;
  }
  // Everything below depends on pgdoeq. Without it even kpeqs keeps its earlier value.
  if (!a.pgdoeq) return;
  // Switch 74 only cancels the request that comes from automatic accuracy. With ndewk true the
  // file is opened whatever the switch says.
  if (a.ndewk || (a.autacc && !debug(74))) {
    open_work_file(xqun1::ewkun, new_files::trimmed(xqbas1::ewkfil), servant, "new", "unformatted",
                   "E-EWK file not opened", errmes, true);
    xqlg1::ewkop = true;
  }
  if (e2wk::use2un) {
    // This name never comes from the stem: it follows the Command file's root when there is one,
    // and is otherwise a temporary name.
    const std::string name = iscmdf && f.cmrtok ? f.cmroot + ".e2k" : temporary_name(".e2k", errmes);
    open_work_file(e2wk::e2kun, name, servant, "new", "unformatted", "E-E2K file not opened", errmes, true);
    e2wk::e2kop = true;
  }
  xqlg1::kpeqs = a.usoebc;
}

// 10.1 and 10.2: the subtotal work files and the automatic-accuracy log.
void subtotal_and_log_files(OndfArgs& a, const NewFiles& f, ErrorText& errmes) {
  const bool servant = a.servant.isslave;
  if (a.nsubto > 0) {
    // The PNS file is needed only with automatic accuracy or more than one subinterval, whereas
    // the ENS file below is opened whenever there are subtotals.
    if (a.autacc || a.nsint > 1) {
      xqbas1::pnsfil = servant ? a.servant.thisslavepnsfile : FixedText<512>(f.stem + ".pn0");
      open_work_file(xqun1::pnsun, new_files::trimmed(xqbas1::pnsfil), servant, "wro", "unformatted",
                     "E-Unable to open PNS work file", errmes);
      xqlg1::pnsop = true;
    }
    xqbas1::ensfil = servant ? a.servant.thisslaveensfile : FixedText<512>(f.stem + ".en0");
    open_work_file(xqun1::ensun, new_files::trimmed(xqbas1::ensfil), servant, "wro", "unformatted",
                   "E-Unable to open ENS work file", errmes);
    xqlg1::ensop = true;
    // Only a servant opens the SBT file here, as an existing file under the name it was given.
    if (servant) {
      open_or_stop(xqun1::sbtun, new_files::trimmed(a.servant.thisslavesbtfile), "old", "unformatted",
                   "E-Unable to open SBT file", errmes);
      xqlg1::sbtop = true;
    }
  }
  // Both results are reset first, so a run without automatic accuracy or without a simulation
  // reports no log and a blank name.
  a.doaal = false;
  a.aalfil = "";
  if (a.autacc && a.pgdsim) {
    a.doaal = true;
    a.aalfil = f.stem + ".aal";
    std::int32_t unit = 0;
    new_unit(unit, "AA1UN ", errmes);
    // Kept with the Solution file: a failed run leaves the earlier log as it was.
    refuse_own_file_over_result(a.aalfil.view());
    // The log is staged as a companion result and never passed to work_file, so it does not join
    // the work files that a failed run deletes.
    stage_result_file(new_files::trimmed(a.aalfil), {}, fio::Role::companion);
    open_or_stop(unit, new_files::trimmed(a.aalfil), "new", "formatted", "E-Could not open AAL file", errmes);
    // The file is made and closed at once, kept on disk, and its unit is given back. Whoever
    // writes to the log has to open it again by aalfil.
    clfile(unit, "keep", errmes);
    kqunit("end", unit, errmes);
  }
}

// 12: memory sharing and the memory work files, the current-step subtotals, the coefficient dump.
void memory_files(OndfArgs& a, const NewFiles& f, bool iscmdf, ErrorText& errmes) {
  using namespace xqmemwf;
  // Sharing is switched off before the two checks below, so a run that neither simulates nor saves
  // equations gets a note and cannot be stopped by them.
  if (!a.pgdsim && !a.svef) {
    if (csshm || nzshm)
      kq_output::kq_to_out('t', 0,
                           "\\\\n [Memory sharing not relevant since not doing simulation or saving Equations file.]");
    csshm = nzshm = false;
  }
  if (nzshm && a.svef && a.pgdsim) {
    kq_output::kq_to_out('t', 0, "\\\\n %% When sharing memory, cannot save an Equations file\\\\n  and do a "
                                 "simulation on the same run. \\\\n Please choose one or the other.");
    stop("E-Sharing memory. Do sim or save Eq file (not both)");
  }
  if ((csshm || nzshm) && a.usoebc) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Cannot share memory when use existing Eq and BCV files.");
    stop("E-Sharing memory not compatible with old EQ,BCV files");
  }
  // All the uses start from nzshm and are then narrowed. With nzshm true in a simulation of one
  // subinterval without automatic accuracy, the FGA and MV files drop out while the SOL1, MSTSOL
  // and simulation files stay.
  udcshm = vcshm = usefgawk = usemvwk = usesol1wk = usemstsolwk = usesimwk = nzshm;
  if (!a.pgdsim) usefgawk = usemvwk = usesol1wk = usemstsolwk = usesimwk = false;
  if (!(a.autacc || a.nsint > 1)) usefgawk = usemvwk = false;
  struct Row {
    bool use;
    std::string_view suffix, desc, failure;
    std::int32_t& unit;
    bool& open;
    FixedText<512>& name;
  };
  // Each row holds references, so the loop below sets the shared xqmemwf unit, flag and name
  // themselves and not copies. A further work file needs only its row here and its use flag above.
  Row rows[] = {
      {usefgawk, ".fak", "FGAWUN", "E-Unable to open FGA work file", fgawkun, fgawkop, fgawkfil},
      {usemvwk, ".mvk", "MVWKUN", "E-Unable to open MV work file", mvwkun, mvwkop, mvwkfil},
      {usesol1wk, ".s1k", "SL1WKU", "E-Unable to open SOL1 work file", sol1wkun, sol1wkop, sol1wkfil},
      {usemstsolwk, ".msk", "MSTSLK", "E-Unable to open MSTSOL work file", mstsolwkun, mstsolwkop, mstsolwkfil},
      {usesimwk, ".smk", "SIMWK ", "E-Unable to open Simulation work file", simwkun, simwkop, simwkfil},
  };
  for (Row& r : rows) {
    // Cleared before the test of use, so that a file this run does not need never shows as open.
    r.open = false;
    if (!r.use) continue;
    r.name = f.stem + std::string(r.suffix);
    new_unit(r.unit, r.desc, errmes);
    open_work_file(r.unit, new_files::trimmed(r.name), a.servant.isslave, "new", "unformatted", r.failure, errmes);
    r.open = true;
  }
  // Only the name is prepared here. It is blank when the run does not simulate.
  cndwkfil = a.pgdsim ? FixedText<512>(f.stem + ".cdk") : FixedText<512>();

  a.cstsop = false;
  a.cstsun = 0;
  if (a.pgdocp && a.pgdsim) {
    new_unit(a.cstsun, "CSTSUN", errmes);
    if (!a.servant.isslave) refuse_own_file_over_result(f.stem + ".css");
    open_or_stop(a.cstsun, f.stem + ".css", "new", "unformatted", "E-Unable to open Current Step Subtotals work file",
                 errmes);
    work_file(f.stem + ".css", a.servant.isslave);
    a.cstsop = true;
  }

  // The coefficient dump belongs to a master run that has a Command file. Other runs return with
  // dumpcuvallsteps unchanged.
  if (a.servant.isslave || !iscmdf) return;
  xqrun1::dumpcuvallsteps = debug(248);
  if (!xqrun1::dumpcuvallsteps) return;
  std::string base = f.stem;
  if (!a.pgdsim) {
    const std::string cmf = kqbas1_variables::cmdfil.trim_str();
    base = f.cmrtok ? f.cmroot : cmf;
  }
  // A simulation with the stem "run" gives "run-DumpCUV.har". Without a simulation the base is the
  // Command file's root, or its full name when there is no root. The file is not registered as a
  // work file.
  xqrun1::dumpcuvallstepsfile = base + "-DumpCUV.har";
  new_unit(a.dumpcuvallstepsunit, "DCUVAS", errmes);
  open_or_stop(a.dumpcuvallstepsunit, new_files::trimmed(xqrun1::dumpcuvallstepsfile), "new", "header",
               "E-Unable to open DumpCUVAllSteps file", errmes);
}

}  // namespace work_files
