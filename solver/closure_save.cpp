// The saving dialogue for the Environment and LU files.
#include "solver/closure_save.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/envfile.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqcmrt.hpp"
#include "env/kqanswers.hpp"
#include "har/creation_records.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"

namespace {

// Shows line on the terminal, puts text in errmes for error_stop to report, then throws RunEnd.
// The throw is what keeps the noreturn promise even if error_stop comes back, and the callers
// below rely on it: none of them has a return after refuse.
[[noreturn]] void refuse(std::string_view line, std::string_view text, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, line);
  errmes = text;
  termination::error_stop("WQESV", errmes.view(), termination::user_err_id);
  throw RunEnd{1};
}

// The file name of the statement beginning keyword ("save environment|LU file NAME ;"), when present.
bool save_statement(std::string_view keyword, FixedText<512>& name, ErrorText& errmes) {
  // found starts false, so a missing statement is reported as absent. ival and rval only fill the
  // number arguments of cmpsc; their results are dropped.
  bool found = false;
  std::int32_t ival = 0;
  float rval = 0;
  cmpsc(keyword, 'c', 4, found, text_out(name), ival, rval, errmes);
  return found;
}

// The names the save statements give the Environment file (enname, its suffix left off) and the LU
// file (luname, the suffix left off, "<cmf>" replaced by the Command file's root); each false when
// its statement is absent.
void environment_file_name(FixedText<512>& enname, bool& saveen, std::string_view ensuf, ErrorText& errmes) {
  saveen = save_statement("save environment file", enname, errmes);
  if (saveen) kqomsf(text_out(enname), ensuf, errmes);
}
// The suffix comes off the name as typed, before the root is put in, so text brought in by the
// root is not touched by the stripping. If xqcmrt gives no root, the name keeps its "<cmf>" as it
// stands. The Environment name does not go through this replacement.
void lu_file_name(FixedText<512>& luname, bool& savlu, std::string_view lusuf, ErrorText& errmes) {
  savlu = save_statement("save lu file", luname, errmes);
  if (!savlu) return;
  kqomsf(text_out(luname), lusuf, errmes);
  bool cmrtok = false;
  FixedText<512> root;
  std::int32_t lroot = 0;
  xqcmrt(cmrtok, text_out(root), lroot, errmes);
  if (cmrtok) kqreps("cmf", true, root.trimmed(), text_out(luname), errmes);
}

// The suffixes of the Environment and LU files.
void closure_file_suffixes(FixedText<8>& ensuf, FixedText<8>& lusuf, ErrorText& errmes) {
  std::int32_t lsuf = 0;
  kqsuf("env", text_out(ensuf), lsuf, errmes);
  kqsuf("lu", text_out(lusuf), lsuf, errmes);
}

}  // namespace

// Gives an empty list without a Command file, otherwise at most two pairs, the Environment file
// first. It uses the same name helpers as wqesvgp, so the names checked early are worked out in
// the same way as the names saved later.
std::vector<std::pair<std::string, std::string>> saved_closure_names(ErrorText& errmes) {
  std::vector<std::pair<std::string, std::string>> names;
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  if (!iscmdf) return names;
  FixedText<8> ensuf, lusuf;
  closure_file_suffixes(ensuf, lusuf, errmes);
  FixedText<512> enname, luname;
  bool saveen = false, savlu = false;
  // The save statements stay untaken for the saving dialogue, which reads them again.
  const FArray<std::int32_t, 1> untaken = kqcm::cmst;
  environment_file_name(enname, saveen, ensuf.trimmed(), errmes);
  lu_file_name(luname, savlu, lusuf.trimmed(), errmes);
  // Put back only after both lookups, since each of them goes through the statements.
  kqcm::cmst = untaken;
  if (saveen) names.emplace_back(enname.trim_str(), ensuf.trim_str());
  if (savlu) names.emplace_back(luname.trim_str(), lusuf.trim_str());
  return names;
}

// Works in two stages: first saveen, savlu and the names are settled, from the Command file or
// from the answers, and then write_one makes each file wanted. Both files use the unit savun, one
// after the other.
void wqesvgp(bool useolu, bool dosim, std::int32_t savun, bool ludecomposetranspose, std::string_view prognv,
             std::string_view model, std::int32_t vers, std::string_view modid, std::int32_t nvar, TextArrayView vnam,
             FArrayView<const std::int32_t, 1> ncomp, FArrayView<const std::int32_t, 1> excmp,
             FArrayView<const std::int32_t, 1> endcmp, std::int32_t mmlist, std::int32_t texlst,
             FArrayView<const std::int32_t, 1> exlst, std::int32_t tndlst, FArrayView<const std::int32_t, 1> endlst,
             bool& savelu, std::string_view spfile, bool modenv, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQESVGP");
  // Cleared before anything else, so that each early return tells the caller that no LU file is
  // waiting.
  savelu = false;
  FixedText<8> ensuf, lusuf;
  closure_file_suffixes(ensuf, lusuf, errmes);
  std::int32_t mmrli = 0, mmrlch = 0;
  kqbnf1("mmrli", mmrli, errmes);
  kqbnf1("mmrlch", mmrlch, errmes);
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  // Used only when asking the user, to leave the LU file out of the question. The Command file
  // branch tests the three conditions one by one instead, so that each has its own message.
  const bool lu_refused = useolu || !dosim || ludecomposetranspose;

  bool saveen = false, savlu = false;
  FixedText<512> enname, luname;
  if (iscmdf) {
    environment_file_name(enname, saveen, ensuf.trimmed(), errmes);
    if (saveen) {
      // The file being modified is known by its full name: compare both without the suffix.
      bool same = false;
      // A new name can clash only when an Environment file is being modified; otherwise same stays
      // false and the name is accepted here.
      if (modenv) {
        FixedText<512> oldname;
        oldname = spfile;
        kqomsf(text_out(oldname), ensuf.trimmed(), errmes);
        icceq2(enname.view(), oldname.view(), same, errmes);
      }
      if (same)
        refuse("\\\\n %% Cannot save a new Environment file with same name as the old Environment file being modified.",
               "E-Modify/Save Environment file must not have same name", errmes);
    }
    lu_file_name(luname, savlu, lusuf.trimmed(), errmes);
    if (savlu) {
      // These tests come before any file is opened. A Command file that asks for both files, with
      // an LU file that is not allowed, therefore stops without having made the Environment file.
      if (useolu)
        refuse("\\\\n Cannot save an LU file when are using one.", "E-Cannot save LU file if using one", errmes);
      if (!dosim)
        refuse("\\\\n Cannot save an LU file when are not doing a simulation.", "E-Cannot save LU file when no sim",
               errmes);
      if (ludecomposetranspose)
        refuse("\\\\n Cannot save an LU file when are LU decomposing transpose of LHS Matrix.",
               "E-Cannot save LU file when LU decompose transpose", errmes);
    }
    if (!saveen && !savlu) return;
  } else {
    char ans = ' ';
    // The letters offered here leave out l and b, so savlu stays false below. In both questions a
    // blank or n sets neither flag, which is the default of saving nothing.
    if (lu_refused) {
      kq_output::kq_to_out('t', 0, "\\\\n  Do you wish to save an Environment file  [e] or not [N]? ");
      ansck(ans, "en ", errmes);
    } else {
      // fullp chooses only between the long and the short wording; the letters accepted are the
      // same.
      bool fullp = true;
      kqfprt(fullp, errmes);
      if (fullp) {
        kq_output::kq_to_out('t', 0, "\\\\n  Do you wish to save an");
        kq_output::kq_to_out('t', 0, "  LU file                     [l]\\\\n  or an Environment file      [e]");
        kq_output::kq_to_out('t', 0, "  or both of these            [b]\\\\n  or neither of these?        [N] (the default)");
      } else {
        kq_output::kq_to_out('t', 0, "\\\\n  Save E(nvironment file) L(U file) B(oth) N(one:default) ? ");
      }
      ansck(ans, "lebn ", errmes);
    }
    saveen = ans == 'e' || ans == 'b';
    savlu = ans == 'l' || ans == 'b';
    if (!saveen && !savlu) return;
  }

  // One setting decides the form of both files: "4b" gives an unformatted file of plain records,
  // any other value a header file. The form also decides how the version is written and how the
  // Environment file is closed.
  const bool fourb = kqbas1_variables::programenvfilewritetype.trimmed() == "4b";
  const std::string_view ftype = fourb ? "unformatted" : "header";
  // Opens the file of one kind and writes its closure records; true when it opened.
  auto write_one = [&](bool lu, FixedText<512>& name) -> bool {
    const std::string_view suffix = lu ? lusuf.trimmed() : ensuf.trimmed();
    FixedText<512> fname;
    bool openok = false;
    // With a Command file the name is already known and is staged before opflps opens it.
    // Otherwise name is blank and opapps delivers the file name in fname, which is why the message
    // below takes fname first and name only when fname is blank.
    if (iscmdf) {
      kq_output::kq_to_out('t', 0, " ");
      stage_own_result_file(name.trimmed(), suffix);
      opflps(savun, "new", ftype, name.trimmed(), suffix, text_out(fname), openok, errmes);
    } else {
      if (lu)
        kq_output::kq_to_out('t', 0, "\\\\n  NAME OF LU FILE TO BE SAVED\\\\n  ---------------------------");
      else
        kq_output::kq_to_out('t', 0, "\\\\n  NAME OF ENVIRONMENT FILE TO BE SAVED\\\\n  ------------------------------------");
      opapps(savun, "new", ftype, suffix, text_out(fname), openok, errmes);
    }
    // A file the user asked for and that cannot be made is an error, not a silent skip.
    if (!openok)
      refuse(cat_text("\\\\n %% Could not open the ", lu ? "LU" : "Environment", " file to be saved."),
             cat_text("E-Save file not opened: ", fname.blank() ? name.trimmed() : fname.trimmed()), errmes);
    // From here the file is open, as refuse has thrown otherwise. The order of writing is the
    // creation records, the write type, the version and last the closure.
    wrcref(savun, prognv, ftype, errmes);
    // kqflwt takes a text it can write to, so it gets a local copy and the run's setting cannot be
    // changed through it.
    FixedText<2> wt = kqbas1_variables::programenvfilewritetype;
    kqflwt("wr", savun, text_out(wt), errmes);
    const std::array<std::int32_t, 1> one{1};
    if (fourb) {
      // A "4b" file holds the header as its name record and one integer record.
      records_4b::write_text_record("WQESVGP", savun, "XXVN", errmes);
      wr1i1b(savun, 1, one, 1, 1, mmrli, "    ", errmes);
    } else {
      putiv(savun, "XXVN", one, 1, 1, 1, 1, lu ? "LU file Version number " : "Environment file Version number ",
            errmes);
    }
    // The closure records are the same for both kinds of file; the two differ only in the label of
    // the version header.
    wren4(savun, model, vers, modid, nvar, vnam, ncomp, excmp, endcmp, mmlist, texlst, exlst, tndlst, endlst, mmrli,
          mmrlch, errmes);
    return true;
  };
  // The Environment file goes first and is closed before the LU file is opened, because both use
  // savun. kqiefn is called while the file is still open on that unit.
  if (saveen && write_one(false, enname)) {
    kqiefn(0, savun, " Saved Environment file", errmes);
    if (fourb)
      clseq(savun, "keep", errmes);
    else
      clnwhf(savun, "keep", errmes);
    savelu = false;
  }
  // No close follows: the LU file stays open on savun with its closure records written, and savelu
  // tells the caller so.
  if (savlu && write_one(true, luname)) savelu = true;
}
