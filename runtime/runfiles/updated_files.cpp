// The updated and intermediate update files: their names, one trial creation each, and the header
// update files recreated before they are written.
#include "runtime/runfiles/updated_files.hpp"

#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "env/kqfile_dialogue.hpp"
#include "har/new_file_close.hpp"
#include "runtime/runfiles/data_files.hpp"
#include "runtime/runfiles/final_updates.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tables/jqxqcom1_statements.hpp"

namespace {

using run_file_names::NamingState;
using run_file_names::same_file_name;
using run_file_names::stage_data_result;

// The text is left in errmes as well as reported, and the throw makes sure control does not come
// back even where error_stop returns. RunEnd carries 4 for a program error and 1 for every other
// kind.
[[noreturn]] void stop(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
  throw RunEnd{kind == termination::prog_err_id ? 4 : 1};
}
// Every refusal made through here counts as a user error, so the run ends with value 1, and is
// reported under the routine name XQOADF.
[[noreturn]] void user_stop(std::string_view text, ErrorText& errmes) {
  stop("XQOADF", text, termination::user_err_id, errmes);
}
void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }
std::string logical(std::int32_t i) { return std::string(jqxqcom1::fllnam(i).trimmed()); }
// The max turns a negative lcmroot into 0: cast directly to size_t, -1 would become a huge count
// and give the whole text instead of an empty root. The view points into st.cmroot, so it must not
// outlive st or be held across a change to that field.
std::string_view root_of(const NamingState& st) {
  return st.cmroot.view().substr(0, static_cast<std::size_t>(std::max(st.lcmroot, 0)));
}
void underline(std::size_t n) { say(cat_text(" ", std::string(n, '-'))); }

// The logical name of a statement's word at skip words, looked up ignoring case; unknown names stop.
std::int32_t logical_entry(std::int32_t n, std::int32_t skip, ErrorText& errmes) {
  using namespace jqxqcom1;
  // skip counts the words that stand before the wanted one. In "updated file NAME = ..." the
  // logical name has two words in front of it, so both callers pass 2.
  FixedText<512> word;
  std::int32_t nextp = 0;
  cmgnwc(text_out(word), n, 1, nextp, skip, errmes);
  bool found = false;
  std::int32_t i = 0;
  // With no logical files the lookup is left out, found stays false and the word is refused as
  // unknown. The index i has a meaning only when found is true.
  if (numfl > 0) gicfd(word.trimmed(), mmnfl, TextArrayView(fllnam), 1, numfl, found, i, errmes);
  if (!found) {
    // The position reported is worked back from nextp to the word just read: with a statement
    // start of 101, nextp 20 and a word of 4 characters it is 101 + 20 - 4 - 1 = 116. The start is
    // taken without its sign.
    cmsep("sm", n, std::abs(kqcm::cmst(n)) + nextp - static_cast<std::int32_t>(word.len_trim()) - 1, errmes);
    say(cat_text("\\\\n %% Unknown logical file name '", word.trimmed(), "'."));
    user_stop("E-Unknown logical file name", errmes);
  }
  return i;
}
void report_statement(std::int32_t n, ErrorText& errmes) { cmsep("sm", n, std::abs(kqcm::cmst(n)), errmes); }

// Step 2: "updated file" statements.
void updated_names_from_command_file(const NamingState& st, ErrorText& errmes) {
  using namespace jqxqcom1;
  // Each pass takes one statement, and n = 0 from cmgnck means there are no more. Column 2 of afn
  // must be blank for all files on entry, since a filled entry is read below as a name given
  // twice.
  while (true) {
    std::int32_t n = 0;
    cmgnck("updated file", n, errmes);
    if (n == 0) return;
    const std::int32_t i = logical_entry(n, 2, errmes);
    if (fltyp(i) == "new") {
      report_statement(n, errmes);
      say(cat_text("\\\\n %% Logical file '", logical(i),
                   "' is a NEW file so must not\\\\n  produce updated version of it."));
      user_stop("E-Do not update NEW file", errmes);
    }
    if (!afn(i, 2).blank()) {
      report_statement(n, errmes);
      say(cat_text("\\\\n %% Name of updated version of file '", logical(i),
                   "'\\\\n  has been specified twice on the Command file."));
      user_stop("E-Updated file name specified twice", errmes);
    }
    // The numbers 3, 4 and 5 are again words to skip: "updated", "file" and the logical name come
    // before the "=", which is followed by the file name and the closing ";". Changing the
    // statement's form means changing all of them together.
    std::int32_t nextp = 0;
    FixedText<512> word;
    cmgnwc(text_out(word), n, 1, nextp, 3, errmes);
    cmexwd("=", 1, nextp, 3, n, errmes);
    FixedText<512> name;
    cmgnwc(text_out(name), n, 1, nextp, 4, errmes);
    cmexwd(";", 1, nextp, 5, n, errmes);
    // The name goes through kqreps, which is given the Command file's root, before it is stored,
    // so every later comparison and opening works with the replaced name.
    kqreps("cmf", st.cmrtok, root_of(st), text_out(name), errmes);
    afn(i, 2) = name.view();
    // Just two sorts of file get an updated version: those with fludst "y" and those of type
    // "wuv". A name given for another file is not an error; the run says so and goes on.
    if (fludst(i) != "y" && fltyp(i) != "wuv") {
      say(cat_text("\\\\n %% For information only. Nothing read from logical file '", logical(i), "' is\\\\n ",
                   " updated so an updated version of this file will not be produced."));
      say(cat_text(" [Thus a statement of the form\\\\n  \"updated file ", logical(i), " = ... ;\"",
                   "\\\\n is not needed in your Command file.]"));
      // The name has to go, because the check for equal names in updated_versions compares with
      // column 2 of every earlier entry, including those it gave no updated file. A name left here
      // could refuse a later file for a clash with a file that is not produced.
      afn(i, 2).clear();
    }
  }
}

// Asks again (an interactive run that may recover) or stops with text.
bool again_or_stop(const NamingState& st, std::string_view rerun, std::string_view text, ErrorText& errmes) {
  // The result is true or there is none: when the question cannot be put again, user_stop throws.
  // Callers can therefore store the result straight into their repeat flag.
  if (!st.iscmdf && st.isrec) {
    say(" Please enter your answer again.");
    return true;
  }
  say(rerun);
  user_stop(text, errmes);
}

// The updated version of data file e ends with element headers copied from its original file, which
// a run from existing Equations and BCV files never names: it stops here rather than after its last
// step, where the copy would fail.
void refuse_element_headers_unreachable(const DataFileSettings& s, std::int32_t e, ErrorText& errmes) {
  // Only a start from existing Equations and BCV files is affected; otherwise the original data
  // file can be read for the copy.
  if (!s.usoebc) return;
  const std::vector<FixedText<4>> heads = original_element_headers(e);
  if (heads.empty()) return;
  say(cat_text("\\\\n %% The updated version of data file with logical name '", logical(e),
               "'\\\\n  must hold header \"", heads.front().trimmed(), "\" (set or subset elements), copied from"));
  say("  the original data file, which is not opened when starting from\\\\n  existing Equations and BCV files.");
  say("  Please re-run this starting from the original data\\\\n  files (rather than from the Equations/BCV files).");
  user_stop("E-Must start from original data", errmes);
}

// Step 3: the updated versions, entries 1 to ntodo.
void updated_versions(DataFileSettings& s, NamingState& st, ErrorText& errmes) {
  using namespace jqxqcom1;
  // Entries past numfl stand for data of no logical file: first the terminal's, then the
  // FORMULA(INITIAL) one, each present only if its flag is set. With numfl = 4 and both flags,
  // terminal is 5 and formula_initial is 6; with suvfi alone, formula_initial is 5. The value 0
  // means absent and matches no entry, as e starts at 1.
  const std::int32_t terminal = s.extuf ? numfl + 1 : 0;
  const std::int32_t ntodo = numfl + (s.extuf ? 1 : 0) + (s.suvfi ? 1 : 0);
  const std::int32_t formula_initial = s.suvfi ? ntodo : 0;
  for (std::int32_t e = 1; e <= ntodo; ++e) {
    const bool data = e <= numfl;
    const bool fi = e == formula_initial;
    bool again = true;
    // 9. Different names for different logical files.
    const auto names_an_earlier_one = [&] {
      // The scan ends at the first clash, which sets again and so repeats the whole entry,
      // question included. It must be entered with again false. The entries past numfl have no
      // logical name, so the message shows an empty one for them.
      for (std::int32_t j = 1; j < e && !again; ++j) {
        if (!same_file_name(afn(e, 2).view(), afn(j, 2).view(), st.case_sensitive)) continue;
        say("\\\\n %% Names for updated data files must\\\\n  be different for different logical files.");
        say(cat_text(" But you have used the same name ", afn(e, 2).trimmed(), "'\\\\n  for logical files '",
                     j <= numfl ? logical(j) : std::string(), "' and '", data ? logical(e) : std::string(), "'."));
        again = again_or_stop(st, " Please re-run the program and choose different names for one of these.",
                              "E-Update file name problem", errmes);
      }
    };
    while (again) {
      again = false;
      if (data) {
        // A break here, as elsewhere in this loop, leaves the repeat loop and moves on to the next
        // entry. Files not in use, new files and old files with nothing updated get no updated
        // version.
        if (!flsm(e) || !((fltyp(e) == "old" && fludst(e) == "y") || fltyp(e) == "wuv")) break;
        say(cat_text("\\\\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '", logical(e), "'"));
        underline(49 + static_cast<std::size_t>(nlfnam(logical(e), 20)) + 1);
        if (st.iscmdf) {
          if (afn(e, 2).blank()) {
            say(cat_text("\\\\n %% No name has been given to updated data file with logical name '", logical(e),
                         "'."));
            say(cat_text(" (Put a statement of the form\\\\n  \"updated file ", logical(e), " = <file_name> ;\"",
                         "\\\\n in your Command file.)"));
            user_stop("E-One updated data file not named", errmes);
          }
          xqcfn(mmnfl, afn, e, 2, errmes);
        }
        refuse_element_headers_unreachable(s, e, errmes);
      } else if (e == terminal) {
        const bool updated = fludst(numfl + 1) == "y";
        if (updated)
          say("\\\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\\\n  READ INITIALLY FROM THE TERMINAL");
        // Name and need are tested together: named and needed goes on to the trial; named but not
        // needed gives a message and drops the name; neither skips the entry in silence; needed
        // but not named stops the run.
        if (st.iscmdf) {
          bool found = false;
          FixedText<512> name;
          std::int32_t ival = 0;
          float rval = 0;
          cmpsc("updated terminal data =", 'c', 5, found, text_out(name), ival, rval, errmes);
          if (found) {
            kqreps("cmf", st.cmrtok, root_of(st), text_out(name), errmes);
            afn(numfl + 1, 2) = name.view();
          }
          if (found && updated) {
            xqcfn(mmnfl, afn, numfl + 1, 2, errmes);
          } else if (found) {
            say("\\\\n %% For information only. Nothing read from the terminal is updated\\\\n  so an updated "
                "version of terminal data will not be produced.");
            say(" [Thus a statement of the form\\\\n  \"updated terminal data = <file_name> ;\"\\\\n is not needed "
                "in your Command file.]");
            afn(numfl + 1, 2).clear();
            break;
          } else if (!updated) {
            break;
          } else {
            say("\\\\n %% No name has been given to the file to hold updated versions of\\\\n   data read "
                "initially from the terminal..");
            say(" (Put a statement of the form\\\\n  \"updated terminal data = <file_name> ;\"\\\\n in your Command "
                "file.)");
            user_stop("E-Updated terminal data file not named", errmes);
          }
        } else if (!updated) {
          break;
        }
      } else if (fi) {
        say("\\\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\\\n  SET INITIALLY VIA FORMULA(INITIAL)s");
        if (st.iscmdf) {
          bool found = false;
          std::int32_t ival = 0;
          float rval = 0;
          // This name is kept in s.suifil and not in afn, which is why the later steps that work
          // on afn and afs leave this entry out.
          cmpsc("updated formula initial data =", 'c', 6, found, text_out(s.suifil), ival, rval, errmes);
          if (found) {
            kqreps("cmf", st.cmrtok, root_of(st), text_out(s.suifil), errmes);
          } else if (psimmod1::dopostsimpass1) {
            // In the first post-simulation pass a missing name is no error and a default is made
            // up. With cmrtok set and root "run1" it is "run1-suifil.ud0"; otherwise it is
            // "KQXXX.ud0".
            s.suifil = st.cmrtok ? cat_text(root_of(st), "-suifil.ud0") : std::string("KQXXX.ud0");
          } else {
            say("\\\\n %% No name has been given to the file to hold updated versions of\\\\n   data set "
                "initially via FORMULA(INITIAL)s..");
            say(" (Put a statement of the form\\\\n  \"updated formula initial data = <file_name> ;\"\\\\n in your "
                "Command file.)");
            user_stop("E-Updated formula initial data file not named", errmes);
          }
        }
      }
      // A servant has its names by now and leaves before the trial. Going on would make it stage,
      // create and register the same files itself.
      if (mslave::isslave) break;
      // 5. Not the name of an original data file.
      if (data && st.iscmdf) {
        // j also takes the value e, so a file may not be updated onto its own original either.
        for (std::int32_t j = 1; j <= numfl && !again; ++j) {
          if (!same_file_name(afn(e, 2).view(), st.afnorig1[static_cast<std::size_t>(j)].view(), st.case_sensitive))
            continue;
          say("\\\\n %% Names for updated data files must\\\\n  not be the same as for any original data file.");
          say(cat_text(" But you have used the same name \"", afn(e, 2).trimmed(), "\"\\\\n  for updated logical file \"",
                       logical(e), "\" as for\\\\n  original logical file \"", logical(j), "\"."));
          again = again_or_stop(st, " Please re-run the program and choose a different \\\\n  name for the updated "
                                    "data file.",
                                "E-Update file name same as orig file name", errmes);
        }
        if (again) continue;
      }
      // 6. The trial creation.
      const bool header = fi || (data && flfm(e) == "h");
      const std::string_view ftype = header ? "header" : "formatted";
      // This is a reference and not a copy: in an interactive run opfile fills in the name, which
      // must land in the record that later steps read.
      FixedText<512>& name = fi ? s.suifil : afn(e, 2);
      bool ok = false;
      if (st.iscmdf) {
        // A "new" data file written under the same name would be overwritten by this file.
        for (std::int32_t j = 1; j <= numfl; ++j) {
          if (fltyp(j) != "new" || !same_file_name(name.view(), st.given[static_cast<std::size_t>(j)].view(),
                                                   st.case_sensitive))
            continue;
          say("\\\\n %% Names for updated data files must\\\\n  be different from the names of new data files.");
          say(cat_text(" But you have used the same name ", name.trimmed(), "'\\\\n  for logical files '", logical(j),
                       "' and '", data ? logical(e) : std::string(), "'."));
          say(" Please re-run the program and choose different names for one of these.");
          user_stop("E-Update file name problem", errmes);
        }
        // Named in the Command file, two updated files of one name are said to be so before the
        // second is staged, where the name would be refused as another result's.
        if (!fi) names_an_earlier_one();
        // The order matters: the name is held against the results staged so far before it is
        // staged itself, and it is staged before the file is opened under it.
        refuse_staged_result(name.trimmed());
        stage_data_result(name.trimmed());
        opflpn(xqrun1::wrun, name.trimmed(), "new", ftype, ok, errmes);
      } else {
        opfile(xqrun1::wrun, "new", ftype, text_out(name), ok, errmes);
      }
      if (!ok) user_stop("E-Unable to open updated data file", errmes);
      // An updated data file holds only its start until the run writes the updated values at its end
      // (xqwfudf): a run that fails before that deletes it with its work files.
      if (data) termination_types::register_work_file(name.trimmed());
      // 7. Report lines.
      if (st.isrpt && (!fi || s.suvfiaskedbyuser))
        run_file_names::report_file_lines(st, header, "updated", data ? fllnam(e).view() : std::string_view(), "",
                                          xqrun1::wrun, errmes);
      // 8. Status and closing.
      if (!fi) afs(e, 2) = "w";
      // The terminal and FORMULA(INITIAL) files were created just to try the name, so they are
      // deleted again. Data files stay on disk, header ones being closed through clnwhf, which
      // belongs to that format. The status in afs is "w" while the file is on the unit and "n"
      // once it is closed.
      if (!data) {
        clseq(xqrun1::wrun, "delete", errmes);
      } else if (header) {
        clnwhf(xqrun1::wrun, "keep", errmes);
      } else {
        clseq(xqrun1::wrun, "keep", errmes);
      }
      if (fi) break;
      afs(e, 2) = "n";
      // An interactive run learns the name only from opfile, so equal names can be found no
      // earlier than here. For a Command file run the same check has already been passed before
      // the trial.
      names_an_earlier_one();
    }
  }
}

// Step 4: the intermediate update files.
void intermediate_versions(const DataFileSettings& s, NamingState& st, ErrorText& errmes) {
  using namespace jqxqcom1;
  // This is switched back by the matching call at the end of the function, so a return added in
  // between would leave it off.
  kqsefo(false, errmes);
  // The first text file in use that is old or "wuv", or 0 if there is none. It decides whether the
  // extra entry is needed and may lend that entry its default stem.
  std::int32_t ftxt = 0;
  for (std::int32_t i = 1; i <= numfl && ftxt == 0; ++i)
    if (flsm(i) && flfm(i) == "t" && (fltyp(i) == "old" || fltyp(i) == "wuv")) ftxt = i;
  // The extra entry, numfl + 1, holds data that belong to no header file. One text file is enough
  // to need it, as ftxt satisfies both halves of the test. With extif alone it also takes several
  // solutions, more than one step, extuf, suvfi, or Gragg's method with ucshm.
  const bool extra = (ftxt != 0 || s.extif) &&
                     (s.nmstsl > 1 || s.extuf || ftxt != 0 || s.suvfi || (s.ucshm && s.method == "gragg") ||
                      s.mstsl[0] > 1);
  // The extra entry uses one place more than the logical files, so the table size is tested before
  // anything is stored there.
  if (extra) tstlei(numfl + 1, mmnfl, "E 1 430", errmes);
  const std::int32_t nint = numfl + (extra ? 1 : 0);
  if (st.iscmdf) {
    while (true) {
      std::int32_t n = 0;
      cmgnck("intermediate file", n, errmes);
      if (n == 0) break;
      const std::int32_t i = logical_entry(n, 2, errmes);
      if (!afn(i, 3).blank()) {
        report_statement(n, errmes);
        say(cat_text("\\\\n %% Name of intermediate version of file '", logical(i),
                     "'\\\\n  has been specified twice on the Command file."));
        user_stop("E-Intermediate file name specified twice", errmes);
      }
      FixedText<512> stem;
      std::int32_t nextp = 0;
      cmgnwc(text_out(stem), n, 1, nextp, 4, errmes);
      kqreps("cmf", st.cmrtok, root_of(st), text_out(stem), errmes);
      // Column 3 holds the bare stem for a while only: the naming loop below reads it and then
      // overwrites it with the stem plus its suffix. Until then a filled column 3 also marks a
      // file as already named.
      afn(i, 3) = stem.view();
    }
  }
  const bool one_step = s.nmstsl == 1 && s.mstsl[0] == 1;
  for (std::int32_t p = 1; p <= nint; ++p) {
    const bool data = p <= numfl;
    if (data) {
      // Text files are passed over here because the extra entry serves them. A single solution in
      // one step needs no intermediate versions of header files.
      if (!flsm(p) || !(fltyp(p) == "old" || fltyp(p) == "wuv") || flfm(p) != "h" || one_step) continue;
      // Nothing on this file changes during the run, so its original name is put in slots 8 and 9
      // and no file is created. That needs the original data, hence the stop when the run starts
      // from Equations and BCV files with automatic accuracy or several subintervals.
      if (fludst(p) != "y" && fltyp(p) != "wuv") {
        if (s.usoebc && (s.autacc || s.nsint > 1)) {
          say(cat_text("\\\\n %% Nothing on data file with logical name '", logical(p),
                       "' is updated.\\\\n Consequently, at present you cannot carry out this"));
          say("  simulation starting from existing Equations and BCV files.\\\\n Please re-run this starting from "
              "the original data\\\\n  files (rather than from the Equations/BCV files).");
          user_stop("E-Must start from original data", errmes);
        }
        afn(p, 8) = afn(p, 1).view();
        afn(p, 9) = afn(p, 1).view();
        continue;
      }
    }
    // 5. The default stem.
    std::string defstem;
    const bool no_default = !s.doud || (!data && s.extif && !s.extuf && ftxt == 0 && !s.suvfi);
    if (!no_default) {
      // The extra entry takes the default from its own updated file when there is terminal or
      // FORMULA(INITIAL) data, and otherwise from the first text file.
      const std::int32_t from = (!data && !s.extuf && !s.suvfi) ? ftxt : p;
      const std::string_view upd = from > 0 ? afn(from, 2).trimmed() : std::string_view();
      // The default stem is the updated name less its last lsuf characters: with lsuf = 4,
      // "data.upd" gives "data". A name no longer than the suffix gives no default, which also
      // keeps the subtraction from going below zero.
      if (upd.size() > static_cast<std::size_t>(st.lsuf)) defstem = upd.substr(0, upd.size() - st.lsuf);
    }
    // 6. The stem from the Command file or the defaults.
    FixedText<512> stem;
    if (st.iscmdf) {
      if (data) {
        stem = afn(p, 3).view();
      } else {
        bool found = false;
        std::int32_t ival = 0;
        float rval = 0;
        cmpsc("intermediate extra data =", 'c', 5, found, text_out(stem), ival, rval, errmes);
        if (found) kqreps("cmf", st.cmrtok, root_of(st), text_out(stem), errmes);
      }
      // Without a stem from the Command file, the choice falls in turn on the updated file's stem,
      // the root with the entry number ("run1-KQXXX7"), and a plain name based on "KQXXX".
      if (stem.blank()) {
        if (!defstem.empty()) {
          stem = defstem;
        } else if (st.cmrtok) {
          stem = cat_text(root_of(st), "-KQXXX", std::to_string(p));
        } else if (!data) {
          stem = "KQXXX";
        } else {
          const std::string digits = std::to_string(p);
          // The number replaces the last letters so that the stem stays five characters long:
          // entry 7 gives "KQXX7" and entry 12 gives "KQX12". Five digits would leave no letter,
          // and a larger number would make the subtraction below wrap round.
          if (digits.size() >= 5) stop("XQOADF", "E-LCHINT too large", termination::prog_err_id, errmes);
          stem = cat_text(std::string_view("KQXXX").substr(0, 5 - digits.size()), digits);
        }
      }
    }
    // A Command file run does not ask at first, but ask is set when a file cannot be opened and
    // the user chooses to try again, so the question can come up there too.
    bool ask = !st.iscmdf;
    while (true) {
      if (ask) {
        say("\\\\n Name of file to use for intermediate updated versions");
        say(data ? cat_text("   of data file with logical name '", logical(p), "'.")
                 : std::string("   of extra data. (No suffix is necessary.)"));
        FixedText<512> answer;
        if (!defstem.empty()) {
          say(" Enter carriage-return to use the name:");
          say(cat_text("   '", defstem, "'"));
        }
        kqincs(text_out(answer), errmes);
        stem = answer.blank() ? FixedText<512>(defstem) : answer;
      }
      // 8. The names.
      const std::string cut(stem.view().substr(0, static_cast<std::size_t>(nlfnam(stem.view(), 512))));
      // The suffixes are counted from 0 and the slots from 3, so slot 3 takes udsuf[0] and slot 9
      // takes udsuf[6]. All seven names are set, even for slots this run does not use.
      for (std::int32_t k = 3; k <= 9; ++k)
        afn(p, k) = cat_text(cut, st.udsuf[static_cast<std::size_t>(k - 3)].view().substr(0, st.lsuf));
      // 9. Different stems.
      bool retry = false;
      // Comparing slot 5 alone is enough, since every entry adds the same suffixes to its stem: if
      // two names differ there, the stems differ.
      for (std::int32_t j = 1; j < p && !retry; ++j) {
        if (!same_file_name(afn(p, 5).view(), afn(j, 5).view(), st.case_sensitive)) continue;
        say("\\\\n %% Names excluding suffix for updated data files must\\\\n  be different for different logical "
            "files.");
        say(cat_text(" But you have used the same name excluding suffix '", cut, "'\\\\n ", " for logical files '",
                     j <= numfl ? logical(j) : std::string(), "' and '", data ? logical(p) : std::string(), "'."));
        retry = again_or_stop(st, " Please re-run the program and choose different names for one of these.",
                              "E-Intermediate file name problem", errmes);
      }
      if (retry) {
        ask = true;
        continue;
      }
      // 10. The slots this run uses, each created once and deleted.
      bool failed = false;
      for (std::int32_t k = 3; k <= 9 && !failed; ++k) {
        if ((k == 3 || k == 4) && !s.ucshm) continue;
        // Slots 5 to 7 go with the solutions of a multi-step calculation: two solutions use 5 and
        // 6, three use all of them. The extra entry keeps slot 5 even for one solution, because
        // xqocuf looks there for its updated data.
        if (k >= 5 && k <= 7 && s.nmstsl == 1 && !(k == 5 && !data)) continue;
        if (k == 7 && s.nmstsl == 2) continue;
        // Automatic accuracy uses both slots 8 and 9. Without it they depend on the subintervals:
        // one needs neither, two need slot 8, three or more need both. The extra entry in the
        // first post-simulation pass needs one slot more, so 8 is used with one subinterval and
        // both with two.
        if (!s.autacc) {
          if (!data && psimmod1::dopostsimpass1) {
            if (k == 9 && s.nsint == 1) continue;
          } else {
            if ((k == 8 || k == 9) && s.nsint == 1) continue;
            if (k == 9 && s.nsint == 2) continue;
          }
        }
        // A servant tries just the slot of its own solution: calculation 1 has slot 5, calculation
        // 2 slot 6 and calculation 3 slot 7.
        if (mslave::isslave && k != mslave::thisslavekmstsl + 4) continue;
        xqcfn(mmnfl, afn, p, k, errmes);
        bool ok = false;
        opflpn(xqrun1::wrun, afn(p, k).trimmed(), "new", "unformatted", ok, errmes);
        if (!ok) {
          say("\\\\n Unable to open one of the intermediate update files.");
          bool tryag = false;
          kqdfnm(tryag, errmes);
          if (!tryag) user_stop("E-File not opened", errmes);
          // One failure gives up the whole stem: the loop asks for a new one and goes through the
          // slots again from 3, so that all names of an entry share a stem.
          failed = true;
          break;
        }
        if (xqdebg::debg[174] != 0) {
          if (data)
            say(cat_text("Associated with logical file \"", logical(p), "\",  will be using temp update file\\\\n   ",
                         afn(p, k).trimmed()));
          else
            say(cat_text("Will be using extra temp update file\\\\n   ", afn(p, k).trimmed()));
        }
        afs(p, k) = "w";
        clseq(xqrun1::wrun, "delete", errmes);
        afs(p, k) = "n";
      }
      if (!failed) break;
      ask = true;
    }
  }
  kqsefo(true, errmes);
}

}  // namespace

namespace run_file_names {
// The updated files must be named before the intermediate ones, whose default stems are cut from
// column 2 of afn. Statements of the Command file are taken first, as updated_versions stops on a
// needed name that is still blank.
void name_update_files(DataFileSettings& s, NamingState& st, ErrorText& errmes) {
  if (!s.pgdoud) return;
  if (s.doud) {
    if (st.iscmdf) updated_names_from_command_file(st, errmes);
    updated_versions(s, st, errmes);
  }
  if (s.pgdsim) intermediate_versions(s, st, errmes);
}
}  // namespace run_file_names

// wrfsno is the column of afn about to be written. Each name needed for it goes through xqcfn, but
// a file is created only for column 2 of header data files; for the other columns nothing is
// opened here.
void xqocuf(std::int32_t wrfsno, bool extuf, bool extif, bool ucshm, bool suvfi, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQOCUF");
  bool text_file = false;
  for (std::int32_t i = 1; i <= numfl && !text_file; ++i)
    text_file = flsm(i) && flfm(i) == "t" && (fltyp(i) == "old" || fltyp(i) == "wuv");
  const bool mid = wrfsno >= 5 && wrfsno <= 7;
  const bool ucs = (wrfsno == 3 || wrfsno == 4) && ucshm;
  // This must agree with the entries named earlier. With a text file the extra entry takes part
  // for 2, for 5 to 7, and for 3 and 4 under ucshm. Without one, 2 needs extuf or suvfi and the
  // others need extif: wrfsno 6 with extif counts, wrfsno 2 with extif alone does not. For 8 and 9
  // it is left out.
  const bool extra = text_file ? (wrfsno == 2 || ucs || mid) : ((wrfsno == 2 && (extuf || suvfi)) || (extif && (ucs || mid)));
  if (extra && numfl >= mmnfl) stop("XQOCUF", "MMNFL is less than NUMFL+1", termination::prog_err_id, errmes);
  const std::int32_t n = numfl + (extra ? 1 : 0);
  for (std::int32_t l = 1; l <= n; ++l) {
    const bool data = l <= numfl;
    // Text files are left to the extra entry, and a file on which nothing is updated has no
    // version to write.
    if (data && !(flsm(l) && (fltyp(l) == "old" || fltyp(l) == "wuv") && flfm(l) == "h" &&
                  (fludst(l) == "y" || fltyp(l) == "wuv")))
      continue;
    if ((wrfsno == 3 || wrfsno == 4) && !ucshm) continue;
    // The extra entry's updated values are kept under slot 5 and not under 2, so it never reaches
    // the creation below.
    const std::int32_t slot = (!data && wrfsno == 2) ? 5 : wrfsno;
    // EXTUF and EXTIF are the Auxiliary Statement file's: data read from the terminal are data of no
    // logical file, so a sound file sets EXTIF with EXTUF and the extra entry was named. EXTUF alone
    // leaves the entry unnamed: a damaged file, the user's error.
    const bool flags_clash = !data && extuf && !extif && !text_file;
    xqcfn(mmnfl, afn, l, slot, errmes, flags_clash ? termination::user_err_id : termination::prog_err_id);
    if (slot == 2 && data) {
      bool ok = false;
      // The name is staged before the opening, as in the first trial. The file is then closed with
      // "keep", leaving a fresh header file in place for the values written later.
      stage_result_file(afn(l, 2).trimmed(), {}, fio::Role::companion);
      opflpn(xqrun1::wrun, afn(l, 2).trimmed(), "new", "header", ok, errmes);
      if (!ok) stop("XQOCUF", "E-Unable to open a header update file", termination::user_err_id, errmes);
      clnwhf(xqrun1::wrun, "keep", errmes);
    }
  }
}
