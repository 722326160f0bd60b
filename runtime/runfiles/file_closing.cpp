// Closing run files at phase ends, near and at the end of the run, and the Display-file name check.
#include "runtime/runfiles/file_closing.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "base/core/run_end.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqrwcmf.hpp"
#include "env/kqfile_dialogue.hpp"
#include "har/har_files.hpp"
#include "har/new_file_close.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/data_files.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/xqmemwf.hpp"

namespace {

// Sets errmes before stopping so that the caller's message and the reported one agree. The throw
// backs the [[noreturn]] promise should error_stop come back: the run then ends with code 4 for a
// program error and 1 for any other kind, such as the user error of xqntds.
[[noreturn]] void stop(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
  throw RunEnd{kind == termination::prog_err_id ? 4 : 1};
}
void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }
bool in_range(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// A data entry that the closing routines consider: used, read ("old" or "wuv"), a header array file.
bool header_data_entry(std::int32_t i) {
  using namespace jqxqcom1;
  return flsm(i) && (fltyp(i) == "old" || fltyp(i) == "wuv") && flfm(i) == "h";
}
// The text counterpart of header_data_entry. xqcdf needs only the yes or no, since one text data
// file is enough to bring the extra entry at numfl + 1 into its loop.
bool any_text_data_file() {
  using namespace jqxqcom1;
  for (std::int32_t i = 1; i <= numfl; ++i)
    if (flsm(i) && flfm(i) == "t" && (fltyp(i) == "old" || fltyp(i) == "wuv")) return true;
  return false;
}

// Ends the header array file on unit just before header (when it has it): the header and all after
// it are removed.
void cut_at_header(std::int32_t unit, std::string_view header) {
  std::int64_t pos = 0;
  if (!har_files::file_has_header(unit, header, std::nullopt, &pos) || pos <= 0) return;
  // A read of no bytes serves only to place the unit at pos; endfile then ends the file there.
  // Without it the cut would fall wherever the header search left the unit.
  fio::read_stream(unit, pos, std::span<std::byte>());
  fio::endfile(unit);
}

// xqcdf step 4: version v of entry i treated.
void treat_version(std::string_view phase, std::int32_t i, std::int32_t v, ErrorText& errmes) {
  using namespace jqxqcom1;
  xqcfn(mmnfl, afn, i, v, errmes);
  bool ok = false;
  // A file that cannot be opened is not fatal: the note tells where the message came from, and the
  // entry's afs state stays as it was.
  opflpn(xqrun1::wrun, afn(i, v).trimmed(), "wro", "header", ok, errmes);
  if (!ok) {
    say(" [\"Unable to open\" message above comes from XQCDF.]");
    return;
  }
  // The updated version of a named header file is the one result kept here, shortened at "XXCR".
  // Testing i <= numfl first keeps flfm from being asked about the extra entry, which goes on to
  // be deleted.
  if (phase == "e" && v == 2 && i <= numfl && flfm(i) == "h") {
    cut_at_header(xqrun1::wrun, "XXCR");
    clseq(xqrun1::wrun, "keep", errmes);
    return;
  }
  clseq(xqrun1::wrun, "delete", errmes);
  // With "n" in place of "d", the fatal end in xqcdfe does not try to reopen a file that is
  // already gone.
  afs(i, v) = "n";
  bool efo = false;
  kqefo(efo, errmes);
  if (efo) say("      ... and has now been deleted.");
}

}  // namespace

// Works in two stages. The data files still open for reading and writing are closed first,
// whatever the phase, and their afs states settled. Then phases "u" and "e" visit the entries and
// pick at most one version of each for treat_version. rdfsno keeps its value through the closing,
// so the second stage can still tell which version was being read.
void xqcdf(std::string_view phase, bool extif, bool ucshm, bool autacc, bool accok, std::int32_t ksint,
           std::int32_t nsint, ErrorText& errmes) {
  using namespace jqxqcom1;
  using xqrun1::lfnord, xqrun1::lfnowr, xqrun1::rdfsno, xqrun1::wrfsno;
  kq_callinfo::Frame frame("XQCDF");
  // 1. The common start.
  if (lfnord != 0) {
    clseq(xqrun1::rdun, "keep", errmes);
    // In this pass version 3 is marked "k", not "d", so the fatal end does not reopen it. A state
    // already "k" is accepted, as the same version may be read and closed more than once; any
    // other state is a program error.
    if (psimmod1::postsimpass1) {
      if (rdfsno != 3) stop("XQCDF", "E-Expect RDFSNO=3 during PostsimPass1", termination::prog_err_id, errmes);
      if (afs(lfnord, 3) == "r")
        afs(lfnord, 3) = "k";
      else if (afs(lfnord, 3) != "k")
        stop("XQCDF", "E-Unexpected AFS(,3) value", termination::prog_err_id, errmes);
    } else {
      // The fatal end of xqcdfe reopens only versions marked "d". Reading version 4 therefore
      // leaves "d", while reading version 1, an original, leaves "k" and keeps it out of that
      // clean-up.
      afs(lfnord, rdfsno) = in_range(rdfsno, 3, 7) ? "d" : "k";
    }
    lfnord = 0;
  }
  if (lfnowr != 0) {
    // A header array file has its own closing routine for newly written files, so the form
    // recorded in lffowr must still be set here; it is cleared only afterwards.
    if (xqrun1::lffowr == "h")
      clnwhf(xqrun1::wrun, "keep", errmes);
    else
      clseq(xqrun1::wrun, "keep", errmes);
    // On a slave even versions 3 to 7 become "k", so the slave's own fatal end passes over them.
    afs(lfnowr, wrfsno) = in_range(wrfsno, 3, 7) && !mslave::isslave ? "d" : "k";
    lfnowr = 0;
    xqrun1::lffowr.clear();
  }
  if (phase != "c" && phase != "u" && phase != "e")
    stop("XQCDF", "E-Unexpected PHASE", termination::prog_err_id, errmes);
  // Phase "c" wants just the closings above. Phase "e" goes on only under automatic accuracy,
  // because the one thing left for it is removing results whose accuracy was not reached.
  if (phase == "c" || (phase == "e" && !autacc)) return;
  // 2. The entries visited.
  if (numfl == 0 && !extif) return;
  // The extra entry sits just behind the named files, at numfl + 1. It is visited in phase "u"
  // only when intermediate slot 3 or 4 was the one read.
  const bool extra = (any_text_data_file() || extif) &&
                     ((phase == "u" && (rdfsno == 3 || rdfsno == 4) && ucshm) || phase == "e");
  // The loop below indexes the tables up to numfl + 1, so that entry must fit within mmnfl.
  if (extra && numfl + 1 > mmnfl) stop("XQCDF", "MMNFL < NUMFL+1", termination::prog_err_id, errmes);
  const std::int32_t last = numfl + (extra ? 1 : 0);
  for (std::int32_t i = 1; i <= last; ++i) {
    const bool data = i <= numfl;
    if (data && !header_data_entry(i)) continue;
    const bool updated = data ? (fludst(i) == "y" || fltyp(i) == "wuv") : true;
    // 3. The version treated.
    std::int32_t v = 0;
    // Once an update has read intermediate slot 3 or 4, that slot is spent and can go. With rdfsno
    // = 4 and ucshm set, version 4 of each visited updated entry is treated and version 3 is left
    // alone.
    if (phase == "u" && ucshm && (rdfsno == 3 || rdfsno == 4) && updated) v = rdfsno;
    // Updated results are withdrawn only after the last subinterval, and only if accuracy failed:
    // with nsint = 2 nothing happens at ksint = 1, and version 2 is treated at ksint = 2. The
    // extra entry must also have a name, as its updated version is optional.
    if (phase == "e" && xqdebg::debg[6] == 0 && !cplog1::cpdoap && !accok && ksint == nsint && updated &&
        (data || !afn(numfl + 1, 2).blank()))
      v = 2;
    if (v != 0) treat_version(phase, i, v, errmes);
  }
}

// Whether the run is ending fatally is decided once, from errmes as it arrives. errmes is then
// cleared so that failures of the clean-up can be told apart, and the incoming message is put back
// before a fatal end returns. A normal end goes no further than deleting the temporary copies.
void xqcdfe(bool extif, ErrorText& errmes) {
  using namespace jqxqcom1;
  using xqrun1::lfnord, xqrun1::lfnowr, xqrun1::rdfsno, xqrun1::wrfsno;
  kq_callinfo::Frame frame("XQCDFE");
  const ErrorText incoming = errmes;
  const bool ending = is_error(incoming);
  errmes.clear();
  // 2. The temporary converted copies.
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  if (errmes.blank() && unit != 0) {
    for (std::int32_t i = 1; i <= mmnfl; ++i) {
      if (fltempcopy(i) != "y") continue;
      // A copy may still be open as the original being read. It is closed on rdun first, because
      // it is about to be opened on another unit for deletion.
      if (rdfsno == 1 && lfnord == i) {
        clseq(xqrun1::rdun, "keep", errmes);
        lfnord = 0;
      }
      bool ok = false;
      std::int32_t acrecl = 0;
      opsfpn(unit, afn(i, 1).trimmed(), "old", "unformatted", 0, acrecl, ok, errmes);
      if (ok) clseq(unit, "delete", errmes);
      // Set even when the open failed, so a later call does not try the same copy again.
      fltempcopy(i) = "n";
      if (xqdebg::debg[201] != 0) {
        say("Deleted following file - it is a temporary copy of an original file:");
        say(cat_text(" ", afn(i, 1).trimmed()));
      }
      // On a normal end the first failure is returned to the caller, after the unit is given back.
      // On a fatal end it is dropped and the next copy is tried, since the run already has its
      // message.
      if (is_error(errmes)) {
        if (!ending) {
          peret("XQCDFE");
          kqunit("end", unit, errmes);
          return;
        }
        errmes.clear();
      }
    }
    ErrorText e;
    kqunit("end", unit, e);
  }
  // 3. A normal end deletes only the copies.
  errmes = incoming;
  if (!ending) return;
  // 4. The fatal end.
  kqsefo(false);
  // Takes in the extra entry behind the named files, but stays within the tables when numfl
  // already equals mmnfl.
  const std::int32_t last = std::min(numfl + 1, mmnfl);
  ErrorText e;  // failures here are not reported: the run is ending with its own message
  auto retained = [&](std::int32_t u) { kqiefn(0, u, "%%Information. Retained (possibly incomplete) file", e); };
  // Formatted for a text data file, and for the extra entry's version v when text_extra says so.
  auto form_of = [&](std::int32_t i, bool text_extra) {
    return (i <= numfl ? flfm(i) == "t" : text_extra) ? "formatted" : "unformatted";
  };
  // Even a file to be kept is reopened, because the message that names it works from a unit. One
  // that cannot be opened is passed over silently.
  auto reopen_done = [&](std::int32_t i, std::int32_t v, bool keep_it, bool text_extra) {
    bool ok = false;
    std::int32_t acrecl = 0;
    opseq(xqrun1::rdun, afn(i, v).trimmed(), "wro", form_of(i, text_extra), 0, acrecl, ok, e);
    if (!ok) return;
    if (keep_it) {
      retained(xqrun1::rdun);
      clseq(xqrun1::rdun, "keep", e);
    } else {
      clseq(xqrun1::rdun, "delete", e);
    }
  };
  if (!vqinc1::isextp) {
    if (lfnord > 0) {
      // Only a file whose state is "r" is closed. On any other state the tables disagree with
      // lfnord, so the file is reported and left untouched.
      if (afs(lfnord, rdfsno) != "r") {
        say("[Inconsistent LFNORD]");
      } else {
        bool keep = true;
        if (rdfsno == 3 && !psimmod1::postsimpass1) say(" ?? [Expected PostsimPass1 true when RDFSNO=3]");
        // Versions 1 and 3 are kept and versions 2 and 4 to 7 deleted. Versions 8 and 9 depend on
        // the entry: an updated or "wuv" one loses them, any other keeps them.
        if (rdfsno == 8 || rdfsno == 9)
          keep = !(fludst(lfnord) == "y" || fltyp(lfnord) == "wuv");
        else if (rdfsno == 2 || in_range(rdfsno, 4, 7))
          keep = false;
        clseq(xqrun1::rdun, keep ? "keep" : "delete", e);
        lfnord = 0;
      }
    }
    if (lfnowr > 0) {
      if (afs(lfnowr, wrfsno) != "w") {
        say("[Inconsistent LFNOWR]");
      } else {
        // A result written under a temporary name is incomplete here: it goes, and the earlier file
        // of its name stays whole.
        const bool keep = wrfsno <= 2 && !fio::is_staged(afn(lfnowr, wrfsno).trimmed());
        if (keep) retained(xqrun1::wrun);
        clseq(xqrun1::wrun, keep ? "keep" : "delete", e);
        lfnowr = 0;
      }
    }
    // Versions finished earlier, marked "d": 2 and 3 are kept and named to the user, 4 to 9 are
    // deleted.
    for (std::int32_t i = 1; i <= last; ++i)
      for (std::int32_t v = 2; v <= 9; ++v) {
        if (afs(i, v) != "d" || afn(i, v).blank()) continue;
        if (i > numfl && !extif) say("[EXTIF problem]");
        reopen_done(i, v, v <= 3, v == 3);
      }
  } else {
    // With isextp set several versions may be open at once, each on a unit chosen by its number:
    // 5, 6 and 7 on uxun1 to uxun3, the others on uxun4. Open ones are incomplete and deleted; of
    // the finished ones only version 2 is kept.
    for (std::int32_t i = 1; i <= last; ++i)
      for (std::int32_t v : {2, 5, 6, 7, 8, 9}) {
        if (afs(i, v) == "r" || afs(i, v) == "w") {
          const std::int32_t u = v == 5 ? xqun1::uxun1 : v == 6 ? xqun1::uxun2 : v == 7 ? xqun1::uxun3 : xqun1::uxun4;
          clseq(u, "delete", e);
        } else if (afs(i, v) == "d" && !afn(i, v).blank()) {
          reopen_done(i, v, v == 2, v == 2);
        }
      }
  }
  errmes = incoming;
}

namespace {

// The closings of xqcmf: each leaves a failure in errmes, which makes the run count as fatal.
struct EndCloser {
  ErrorText& errmes;
  // Once true it stays true. A failed close thus changes what happens to the files after it: those
  // that a good run must keep are then deleted as incomplete instead of raising a program error.
  bool fatal;
  void close(bool& open, std::int32_t unit, std::string_view status, bool work = false) {
    if (!open) return;
    if (work)
      clfile(unit, status, errmes);
    else
      clseq(unit, status, errmes);
    // Cleared even if the close failed, so the file is not closed a second time.
    open = false;
    fatal = fatal || is_error(errmes);
  }
  void close_header(bool& open, std::int32_t unit, std::string_view status) {
    if (!open) return;
    clnwhf(unit, status, errmes);
    open = false;
    fatal = fatal || is_error(errmes);
  }
  [[noreturn]] void stop_here(std::string_view text) { stop("XQCMF", text, termination::prog_err_id, errmes); }
};

void report_line(bool isrpt, std::int32_t rptun, std::string_view a, std::string_view b = {}) {
  if (isrpt) kq_output::kq_to_out('f', rptun, a, b);
}

}  // namespace

// Closes the run's files in a fixed order, each guarded by its open flag, so files never opened
// are skipped. The order matters because c.fatal can turn true on the way and is consulted by the
// later steps.
void xqcmf(RunEndFiles& f, ErrorText& errmes) {
  using namespace xqun1;
  using namespace xqlg1;
  kq_callinfo::Frame frame("XQCMF");
  EndCloser c{errmes, is_error(errmes)};
  // A nonzero debg[124] keeps the work files that are otherwise deleted; kp is the same status
  // without its padding. Files closed with a literal "delete" are not affected by it.
  const std::string_view kpdlch = xqdebg::debg[124] != 0 ? "keep  " : "delete";
  const std::string_view kp = trim_right(kpdlch);
  bool isrpt = false;
  std::int32_t rptun = 0;
  {
    // A separate error text: a failure to find the report file must not reach errmes, where the
    // next close would count it as fatal.
    ErrorText e;
    kqrpt(isrpt, rptun, e);
  }
  c.close(axsop, axsun, "keep");
  c.close(axtop, axtun, "keep");
  c.close(cwkop, cwkun, "delete", true);
  c.close(f.rdtop, f.rdtun, "delete");
  // Without at least one header written the file holds no failure values, so it is not worth
  // keeping.
  c.close(xqbas1::assertfailopen, xqbas1::assertfailunit, xqbas1::numheadassertfailwritten >= 1 ? "keep" : "delete");
  c.close(dwkop, dwkun, "delete", true);
  // 7. The new Equations file.
  if (eqsop) {
    // With usoebc the file existed before the run, so it is kept even when the run fails.
    if (f.usoebc) {
      c.close(eqsop, eqsun, "keep");
    } else if (kpeqs) {
      if (xqdebg::debg[9] == 0) {
        kqiefn(0, eqsun, "New Equations file is", errmes);
        c.close(eqsop, eqsun, "keep");
      } else {
        kqiefn(0, eqsun, "Deleted new Equations file", errmes);
        c.close(eqsop, eqsun, "delete");
      }
    } else if (!c.fatal) {
      // A run without errors should have finished this file and set kpeqs. If it has not, the
      // flags contradict each other, and that is a program error, not a reason to delete quietly.
      // The Solution and extrapolation files follow the same rule.
      c.stop_here("E-EQS should be kept");
    } else {
      c.close(eqsop, eqsun, "delete");
      say("(Incomplete new Equations file has been deleted.)");
    }
  }
  // 8. The BCV file.
  if (bcvop) {
    if (f.usoebc) {
      c.close(bcvop, bcvun, "keep");
    } else {
      bcvop = false;
      if (!c.fatal) c.stop_here("E-BCVOP should not be true if USOEBC is false");
    }
  }
  // 9. The Solution file.
  if ((f.pgdsim || f.pgdoud) && slnop) {
    const bool ha = kqbas1_variables::programslfilewritetype == "ha";
    // Tested before kpsln, so an abandoned simulation loses its Solution file even if it was
    // already marked to be kept.
    if (f.abtsim) {
      c.close(slnop, slnun, "delete");
    } else if (kpsln) {
      // Both calls identify the file by its unit, so they come before the close.
      kqiefn(0, slnun, "Solution file is", errmes);
      kqfnrp("Solution file", slnun, errmes);
      if (isrpt) {
        auto yn = [](bool b) { return b ? "yes " : "no "; };
        report_line(true, rptun, "Cumulative solutions = yes ");
        report_line(true, rptun, "Individual solutions = no ");
        report_line(true, rptun, "Subtotal solutions = ", yn(f.nsubto != 0));
        report_line(true, rptun, "Levels solutions = ", yn(f.dolev));
        report_line(true, rptun, "Levels STLV = yes ");
        report_line(true, rptun, "Number multistep solutions = ", std::to_string(f.nmstsl));
        // At most three step counts are listed, whatever nmstsl says. The numbering is one-based:
        // with nmstsl = 2 the lines "Solution steps 1" and "Solution steps 2" show mstsl[0] and
        // mstsl[1].
        for (std::int32_t j = 1; j <= std::min(f.nmstsl, 3); ++j)
          report_line(true, rptun, cat_text("Solution steps ", std::to_string(j), " = "),
                      std::to_string(f.mstsl[static_cast<std::size_t>(j - 1)]));
        report_line(true, rptun, "Number subintervals = ", std::to_string(f.nsint));
        report_line(true, rptun, "Solution method = ", f.method.view());
        report_line(true, rptun, "Automatic accuracy = ", yn(f.autacc));
        report_line(true, rptun, "Number complementarities = ", std::to_string(f.numcp));
      }
      // The closing must match the way the file was written: "ha" is a header array file and needs
      // clnwhf.
      if (ha)
        c.close_header(slnop, slnun, "keep");
      else
        c.close(slnop, slnun, "keep");
    } else if (c.fatal) {
      c.close(slnop, slnun, "delete");
    } else {
      c.stop_here("E-SLN should be kept");
    }
  }
  if (xqrun1::dumpcuvallsteps && xqrun1::dumpcuvallstepsunit != 0) {
    // This file has no open flag of its own, so a local one stands in to satisfy close_header.
    bool open = true;
    c.close_header(open, xqrun1::dumpcuvallstepsunit, "keep");
  }
  c.close(swkop, swkun, kp, true);
  c.close(pwkop, pwkun, kp, true);
  c.close(exsop, exsun, "delete", true);
  // 14. The extrapolation-accuracy file.
  if (slxop) {
    if (kpslx) {
      kqiefn(0, slxun, "Extrapolation accuracy file is", errmes);
      kqfnrp("XAC file", slxun, errmes);
      c.close(slxop, slxun, "keep");
    } else {
      // An abandoned simulation may rightly leave this file unfinished, so it is exempt from the
      // program error.
      if (!f.abtsim && !c.fatal) c.stop_here("E-SLX should be kept");
      c.close(slxop, slxun, "delete");
    }
  }
  // 15. The SLC file.
  if (xqslc1::slcop) {
    // An unwanted SLC file is treated like a work file: deleted, unless debg[124] asks for work
    // files to be kept.
    if (!xqslc1::kpslc || xqslc2::delnewslc) {
      c.close(xqslc1::slcop, xqslc1::slcun, kp);
    } else {
      kqiefn(0, xqslc1::slcun, "SLC file is", errmes);
      kqfnrp("SLC file", xqslc1::slcun, errmes);
      c.close(xqslc1::slcop, xqslc1::slcun, "keep");
    }
  }
  if (dspop) {
    kqiefn(0, xqrun1::dspun, "Display file is", errmes);
    c.close(dspop, xqrun1::dspun, "keep");
  }
  c.close(iwkop, iwkun, kp, true);
  c.close(ewkop, ewkun, "delete", true);
  c.close(uwkop, uwun, kp, true);
  c.close(e2wk::e2kop, e2wk::e2kun, "delete", true);
  c.close(sbtop, sbtun, kp, true);
  c.close(pnsop, pnsun, "delete", true);
  c.close(ensop, ensun, kp, true);
  c.close(luop, envun, "keep");
  // 25. The new LU file.
  if (savelu) {
    // savelu doubles as the open flag of the new LU file. If it is still set here the file was
    // never finished, which only a failed run can explain.
    if (!c.fatal) c.stop_here("E-SAVELU should be false");
    c.close(savelu, saveun, "delete");
    say("(Incomplete new LU file has been deleted.)");
  }
  // 26. The memory work files.
  using namespace xqmemwf;
  if (usefgawk) c.close(fgawkop, fgawkun, kp, true);
  if (usemvwk) c.close(mvwkop, mvwkun, kp, true);
  if (usesol1wk) c.close(sol1wkop, sol1wkun, kp, true);
  if (usemstsolwk) c.close(mstsolwkop, mstsolwkun, kp, true);
  // 27. The CND work file.
  if (iscndwkfil && !c.fatal && kp == "delete") {
    std::int32_t u = 0;
    kquni2("new", u, "CNDWKU", errmes);
    bool ok = false;
    std::int32_t acrecl = 0;
    opsfpn(u, cndwkfil.trimmed(), "old", "unformatted", 0, acrecl, ok, errmes);
    // If the open failed, close returns at once and does not look at errmes, so c.fatal stays as
    // it was.
    bool open = ok;
    c.close(open, u, kp, true);
    // Its removal is best effort and does not fail the run, but a file left behind is said.
    if (!ok && platform::file_exists(cndwkfil.trimmed()))
      say(cat_text(" (The CND work file '", cndwkfil.trimmed(),
                   "' could not be opened to be deleted and is left in place: remove it by hand.)"));
    iscndwkfil = false;
  }
  if (usesimwk) c.close(simwkop, simwkun, kp, true);

  // After the closings: the servants' directories, then the Command file's name.
  if (mslave::ismaster && !c.fatal && xqdebg::debg[124] == 0)
    for (std::int32_t j = 1; j <= 3; ++j)
      if (mslave::dokmstslbyslave[static_cast<std::size_t>(j)]) runtime_hooks::masterdeleteslaveworkfiles(j, errmes);
  // Everything below only tells the user which Command file was used.
  if (!f.iscmdf) return;
  bool shown = false;
  if (!c.fatal) {
    // A name that cannot be formed (longer than 512 characters, or one kqflpn does not resolve, such
    // as ".sim.cmf") is only a problem showing the line: the three lines below say it, and the run
    // that has completed is not stopped here.
    std::optional<std::string> full = std::string(kqbas1_variables::cmdfil.trimmed());
    // Without a known current directory the name is shown as it was given; with one it is
    // expanded, and full becomes empty if that fails.
    if (kqbas1_variables::currentdirectoryknown)
      full = full_path_name_or_nothing(kqbas1_variables::currentdirectory.trimmed(),
                                       kqbas1_variables::cmdfil.trimmed());
    if (full) {
      kq_output::kq_to_out('t', 0, "\\\\n (Inputs have been taken from the Command file\\\\b \"", *full,
                           "\")");
      if (xqbas1::newcmffilewritten)
        kq_output::kq_to_out('t', 0,
                             " [This Command file was produced by inserting command-line parameter values    into "
                             "the original Command file\\\\b \"",
                             xqbas1::origcmfname.trimmed(), "\".]");
      shown = true;
    }
  }
  // Reached after a fatal run as well as when no full name could be formed.
  if (!shown) {
    say(" ");
    say("Inputs have been taken from the Command file");
    say(kqbas1_variables::cmdfil.trimmed());
  }
}

// Repeats the conditions under which xqcmf keeps each file, so the two must be changed together.
// It has to run before xqcmf, which clears the open flags as it closes: afterwards nothing would
// be marked.
void mark_completed_run_files() {
  if (xqlg1::slnop && xqlg1::kpsln) termination_types::mark_complete(xqun1::slnun);
  if (xqlg1::slxop && xqlg1::kpslx) termination_types::mark_complete(xqun1::slxun);
  if (xqslc1::slcop && xqslc1::kpslc && !xqslc2::delnewslc) termination_types::mark_complete(xqslc1::slcun);
  // A new Equations file is complete once its matrix is written (kpeqs).
  if (xqlg1::eqsop && xqlg1::kpeqs && xqdebg::debg[9] == 0) termination_types::mark_complete(xqun1::eqsun);
  // The failure-values file holds the values of the assertion or arithmetic error that ends the run,
  // which the report has just named: once it holds a header it is kept, as xqcmf keeps it.
  if (xqbas1::assertfailopen && xqbas1::numheadassertfailwritten >= 1)
    termination_types::mark_complete(xqbas1::assertfailunit);
}

// Compares the Display file's name with every name in the table, all versions of all entries, and
// stops at the first match. Blank names are unused slots and are skipped.
void xqntds(bool dspop, std::string_view dspfil, std::int32_t ldspf, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQNTDS");
  if (!dspop) return;
  const bool exact = run_file_names::case_sensitive_names(errmes);
  // ldspf is clamped to the length of dspfil so that substr stays in range; a value below 1 is
  // still caught in the loop, at the first name found.
  const std::string_view display = dspfil.substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(
                                                        ldspf, 0, static_cast<std::int32_t>(dspfil.size()))));
  for (std::int32_t i = 1; i <= mmnfl; ++i)
    for (std::int32_t v = 1; v <= 9; ++v) {
      if (afn(i, v).blank()) continue;
      if (nlfnam(afn(i, v).view(), 512) < 1 || ldspf < 1)
        stop("XQNTDS", "E-FLEN/LDSPF problem", termination::prog_err_id, errmes);
      if (!run_file_names::same_file_name(afn(i, v).view(), display, exact)) continue;
      std::string first;
      if (i <= numfl) {
        // Version 1 is an input unless the entry's type is "new", when the run creates it; hence
        // "original" or "output". Version 2 is "updated" and 3 to 9 are "intermediate".
        const char* what = v == 1 ? (fltyp(i) != "new" ? "original" : "output") : v == 2 ? "updated" : "intermediate";
        first = cat_text("\\\\n %% The name of the ", what, " file with logical name '", fllnam(i).trimmed(), "'");
      } else if (i <= numfl + 2) {
        if (v == 1) stop("XQNTDS", "E-Unexpected FSNO file", termination::prog_err_id, errmes);
        first = cat_text("\\\\n %% The name of the ",
                         v == 2 ? "updated terminal or formula initial" : "intermediate extra", " file");
      } else {
        stop("XQNTDS", "E-Unexpected LFNO", termination::prog_err_id, errmes);
      }
      say(first);
      say(cat_text("  must be different from the name \\\\b'", trim_right(display), "'\\\\b of the Display file."));
      say(" You must change one of these names and rerun this.");
      stop("XQNTDS", "E-Display file is same as for another file", termination::user_err_id, errmes);
    }
}
