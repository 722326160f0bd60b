// The data files by logical name: naming, checking, opening or creating each once, the report lines.
#include "runtime/runfiles/data_files.hpp"

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <string>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqcmrt.hpp"
#include "env/kqfile_dialogue.hpp"
#include "har/creation_records.hpp"
#include "har/new_file_close.hpp"
#include "har/text/gams_preamble.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/xqbas1.hpp"

namespace run_file_names {

namespace {
// Whether two names written differently reach one file: ./base.har and base.har, a path through
// "..", a symbolic link (also one that leads to a file not made yet), or a hard link of an existing
// file. A result written under one of them would replace the file of the other.
bool same_file_on_disk(const std::string& a, const std::string& b) {
  // The folders are compared with their own links resolved (a folder reached through a link).
  const auto resolved = [](const std::string& name) {
    // weakly_canonical also accepts a path whose last parts do not exist, which a file still to be
    // made needs. If it fails, the unresolved target is compared instead.
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(fio::result_target(name), ec);
    return ec ? fio::result_target(name) : target.string();
  };
  // The path comparison covers files not made yet; the stat test below needs both files to exist
  // and finds hard links, whose paths differ.
  if (resolved(a) == resolved(b)) return true;
  struct stat sa {}, sb {};
  // Device and inode are compared together because inode numbers repeat from one file system to
  // another.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
}  // namespace

// Compares the spelling first and goes to the disk only when that differs. A blank name matches
// nothing, not even another blank, so files without a name never clash.
bool same_file_name(std::string_view a, std::string_view b, bool case_sensitive) {
  a = trim_right(a);
  b = trim_right(b);
  if (a.empty() || b.empty()) return false;
  // Under the case-sensitive rule "Base.har" and "base.har" differ in spelling, but the disk test
  // may still find that they reach one file.
  bool same = case_sensitive && a == b;
  if (!case_sensitive) {
    ErrorText e;
    iccheq(a, b, same, e);
  }
  return same || same_file_on_disk(std::string(a), std::string(b));
}

// An override of 0 or more decides alone. Otherwise fact starts at 1, so names count as
// case-sensitive unless kqbnf1 sets it to 0.
bool case_sensitive_names(ErrorText& errmes) {
  if (override_case_rule >= 0) return override_case_rule != 0;
  std::int32_t fact = 1;
  kqbnf1("case-sensitive file names", fact, errmes);
  return fact != 0;
}

void stage_data_result(std::string_view name) {
  stage_result_file(name, {}, fio::Role::companion);
  if (xqbas1::names_simulation_work_file(name)) refuse_own_file_over_result(name);
}

// Writes two report lines for a file: a fixed-column line with its number, form, use and logical
// name, then its actual name. With a blank name the second line is left to kqfnrp, which works
// from the unit, so the file must still be open on it.
void report_file_lines(const NamingState& st, bool header_array, std::string_view use, std::string_view lname,
                       std::string_view name, std::int32_t unit, ErrorText& errmes) {
  // The number runs on over all calls, and xqoadf prints its final value as the file count.
  ++niouf::nioufl;
  const std::string n = std::to_string(niouf::nioufl);
  FixedText<45> line;
  line.put(1, "Lfile ");
  // File 12 puts "12 =" in columns 7 to 10, clear of the next field at column 15.
  line.put(7, n + " =");
  line.put(15, header_array ? "HA  " : "text");
  line.put(20, use);
  // Eighteen characters from column 28 end exactly at column 45, the width of the line.
  if (!trim_right(lname).empty()) line.put(28, trim_right(lname).substr(0, 18));
  kq_output::kq_to_out('f', st.rptun, line.view());
  if (!trim_right(name).empty())
    kq_output::kq_to_out('f', st.rptun, "File ", n, " = ", trim_right(name));
  else
    kqfnrp(cat_text("File ", n), unit, errmes);
}

void reset_for_tests() {
  // A negative value means no override; see case_sensitive_names.
  override_case_rule = -1;
  niouf::nioufl = 0;
}

}  // namespace run_file_names

namespace {

using run_file_names::NamingState;

[[noreturn]] void stop(std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQOADF", errmes.view(), kind);
  throw RunEnd{kind == termination::prog_err_id ? 4 : 1};
}
[[noreturn]] void user_stop(std::string_view text, ErrorText& errmes) {
  stop(text, termination::user_err_id, errmes);
}
void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

std::string logical(std::int32_t i) { return std::string(jqxqcom1::fllnam(i).trimmed()); }

// The absolute position of the word just taken from statement n (nextp just after it).
std::int32_t word_position(std::int32_t n, std::int32_t nextp, std::size_t wordlen) {
  // The sign of cmst is dropped, so 100 and -100 give the same position. For a word of 5 letters
  // at the start of the statement nextp is 6, and 100 + 6 - 5 - 1 = 100.
  return std::abs(kqcm::cmst(n)) + nextp - static_cast<std::int32_t>(wordlen) - 1;
}

// Step 2: the names of "file" statements.
void names_from_command_file(const NamingState& st, ErrorText& errmes) {
  using namespace jqxqcom1;
  // Each pass takes one "file" statement; n = 0 from cmgnck ends the loop.
  while (true) {
    std::int32_t n = 0;
    cmgnck("file", n, errmes);
    if (n == 0) return;
    FixedText<512> word;
    std::int32_t nextp = 0;
    cmgnwc(text_out(word), n, 1, nextp, 1, errmes);
    bool found = false;
    std::int32_t i = 0;
    // With no data files declared the search is left out and found stays false, so a "file"
    // statement is then reported as an unknown name.
    if (numfl > 0) gicfd(word.trimmed(), mmnfl, TextArrayView(fllnam), 1, numfl, found, i, errmes);
    if (!found) {
      cmsep("sm", n, word_position(n, nextp, word.len_trim()), errmes);
      say(cat_text("\\\\n %% Unknown logical file name '", word.trimmed(), "'."));
      user_stop("E-Unknown logical file name", errmes);
    }
    // A name already present means an earlier statement gave it. This relies on xqoadf having
    // cleared the names beforehand.
    if (!afn(i, 1).blank()) {
      cmsep("sm", n, word_position(n, nextp, word.len_trim()), errmes);
      say(cat_text("\\\\n %% Name of original version of file '", logical(i),
                   "'\\\\n  has been specified twice on the Command file."));
      user_stop("E-Original file name specified twice", errmes);
    }
    FixedText<512> name;
    cmgnwc(text_out(name), n, 1, nextp, 3, errmes);
    // Puts the Command file's root in place of its token in the name. A negative root length is
    // taken as 0, an empty root.
    kqreps("cmf", st.cmrtok, st.cmroot.view().substr(0, static_cast<std::size_t>(std::max(st.lcmroot, 0))),
           text_out(name), errmes);
    afn(i, 1) = name.view();
    // The name given for a file of this type is reported and dropped. As it is blank again, a
    // second statement for the same file brings this message and not the "specified twice" stop.
    if (fltyp(i) == "wuv") {
      say(cat_text("\\\\n %% For information only. Logical file '", logical(i), "' is only to hold updated",
                   " values.  Thus a statement of the form\\\\n  \"file ", logical(i), " = ... ;\"",
                   "\\\\n is not needed in your Command file."));
      afn(i, 1).clear();
    }
  }
}

// Step 4.7: the name of a file asked for interactively. False when the data come from the terminal.
bool ask_and_open(std::int32_t i, std::int32_t unit, std::string_view status, std::int32_t& acrecl,
                  ErrorText& errmes) {
  using namespace jqxqcom1;
  const bool isnew = fltyp(i) == "new";
  const std::string heading = cat_text(isnew ? "\\\\n NEW DATA FILE WITH LOGICAL NAME '"
                                             : "\\\\n ORIGINAL DATA FILE WITH LOGICAL NAME '",
                                       logical(i), "'");
  say(heading);
  // The underline covers the fixed heading text with its leading blank (34 or 39 characters), the
  // name and the closing quote: a new file with an 8-letter name gets 34 + 8 + 1 = 43 dashes.
  const std::size_t visible = (isnew ? 34u : 39u) + static_cast<std::size_t>(nlfnam(logical(i), 20)) + 1;
  say(cat_text(" ", std::string(visible, '-')));
  bool ok = false;
  FixedText<512> name;
  // Header array files, and the text files with a record size below, cannot come from the
  // terminal: one failed open ends the run.
  if (flfm(i) == "h") {
    opfile(unit, status, "header", text_out(name), ok, errmes);
    if (!ok) user_stop("E-Unable to open original data file", errmes);
    afn(i, 1) = name.view();
    return true;
  }
  if (flfm(i) == "t" && flrls(i) > 0) {
    std::int32_t lusnam = 0;
    opsfl(unit, false, "", status, "formatted", false, "", false, "", flrls(i), acrecl, text_out(name), lusnam, false,
          ok, errmes);
    if (!ok) user_stop("E-File not opened", errmes);
    afn(i, 1) = name.view();
    return true;
  }
  // Ends when a file opens, when a blank answer chooses the terminal, or when the user declines
  // another try. A name that failed to open is overwritten by the next answer.
  while (true) {
    say(" Please input the full name (including suffix) of this file, or");
    say("  enter a carriage-return to make this the terminal.");
    kqincs(text_out(name), errmes);
    if (name.blank()) return false;
    afn(i, 1) = name.view();
    opflpn(unit, name.trimmed(), status, "formatted", ok, errmes);
    if (ok) return true;
    say("\\\\n Unable to open this.");
    bool tryag = false;
    kqdfnm(tryag, errmes);
    if (!tryag) user_stop("E-File not opened", errmes);
  }
}

// Step 4.9: an "old" and a "new" file must not share a name. The names compared are the ones given
// (a converted copy's name would hide the clash), and for a known name before the file is opened,
// so that creating the new file cannot replace the original data.
void check_name_conflict(std::int32_t i, const NamingState& st, ErrorText& errmes) {
  using namespace jqxqcom1;
  // Only files with lower numbers are compared, so each pair is looked at once, when the later
  // file is handled. given(i) must therefore be set before the call.
  for (std::int32_t j = 1; j < i; ++j) {
    // Files of the same type may share a name: two "old" files can both read one data set.
    if (fltyp(j) == fltyp(i)) continue;
    if (!run_file_names::same_file_name(st.given[static_cast<std::size_t>(i)].view(),
                                        st.given[static_cast<std::size_t>(j)].view(), st.case_sensitive))
      continue;
    say(cat_text("\\\\n %% The same name has been given for files with\\\\n  logical names '", logical(i), "' and '",
                 logical(j), "'."));
    say(" You must change one of these since one is for\\\\n  an existing file and the other for a new file.");
    user_stop("E-File name conflict", errmes);
  }
}

// Step 4: one data file named and opened (or created).
void open_data_file(std::int32_t i, NamingState& st, const DataFileSettings& s, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::string_view status = fltyp(i).trimmed();
  // The name comes from flanam when flstat is "a", else from the Command file, else from the user
  // at the terminal. Only in the first two cases is it known before the file is opened.
  bool known = false;
  if (flstat(i) == "a") {
    afn(i, 1) = flanam(i).view();
    known = true;
  } else if (st.iscmdf) {
    known = true;
    if (afn(i, 1).blank()) {
      say(cat_text("\\\\n %% No name has been given to data file with logical name '", logical(i), "'."));
      say(cat_text(" (Put a statement of the form\\\\n  \"file ", logical(i), " = <file_name> ;\"",
                   "\\\\n in your Command file.)"));
      user_stop("E-One data file not named", errmes);
    }
  }
  std::int32_t unit = 0;
  const bool isold = status == "old";
  if (isold) {
    // All "old" files share the unit rdun, one at a time. The file open on it is closed and marked
    // "k" before another takes its place; lfnord holds its number, 0 for none.
    if (xqrun1::lfnord != 0 && xqrun1::lfnord != i) {
      clseq(xqrun1::rdun, "keep", errmes);
      afs(xqrun1::lfnord, 1) = "k";
      xqrun1::lfnord = 0;
    }
    unit = xqrun1::rdun;
  } else if (status == "new") {
    unit = xqrun1::wrun;
  } else {
    stop("E-Unexpected FLTYP", termination::prog_err_id, errmes);
  }
  const bool sized_text = flfm(i) == "t" && flrls(i) > 0;
  // The value asked for on opening: 100 becomes 1601. Once the file is open, flrls takes the
  // length that opsfl gave back.
  if (sized_text) flrls(i) = 16 * flrls(i) + 1;
  std::int32_t acrecl = 0;
  if (known) {
    say(cat_text("\\\\n (Data file with logical name '", logical(i), "')"));
    xqcfn(mmnfl, afn, i, 1, errmes);
    // Kept because afn may later be replaced by the name of a converted copy, while the report
    // shows the name the user gave.
    if (isold) st.afnorig1[static_cast<std::size_t>(i)] = afn(i, 1).view();
    // A servant goes no further than the name: it opens, claims and reports no data file here.
    if (mslave::isslave) return;
    st.given[static_cast<std::size_t>(i)] = afn(i, 1).view();
    check_name_conflict(i, st, errmes);
    // No result may replace an original data file; one that the run already writes under its name
    // (the LOG) would be read in its place.
    if (isold && !fio::protect_input(afn(i, 1).trimmed())) {
      log_also_to_terminal(errmes);
      say(cat_text("\\\\n %% The original data file with logical name '", logical(i), "' has the name \\\\b'",
                   afn(i, 1).trimmed(), "'\\\\b of a file this run writes."));
      user_stop("E-Original data file is a file the run writes", errmes);
    }
    if (isold) claim_input_file(afn(i, 1).trimmed());
    bool ok = false;
    // A new data file the run writes holds its results (or the data it makes): a failed run leaves
    // the earlier file of the name as it was, as it does the Solution file's companions.
    if (!isold) {
      // Asked before this file is staged itself, so that the question concerns only results staged
      // earlier.
      refuse_staged_result(afn(i, 1).trimmed());
      run_file_names::stage_data_result(afn(i, 1).trimmed());
    }
    if (flfm(i) == "h") {
      opflpn(unit, afn(i, 1).trimmed(), status, "header", ok, errmes);
    } else if (sized_text) {
      FixedText<512> used;
      std::int32_t lusnam = 0;
      opsfl(unit, true, afn(i, 1).trimmed(), status, "formatted", false, "", false, "", flrls(i), acrecl,
            text_out(used), lusnam, false, ok, errmes);
    } else {
      opflpn(unit, afn(i, 1).trimmed(), status, "formatted", ok, errmes);
    }
    if (!ok) user_stop("E-File not opened", errmes);
  } else {
    // For the terminal there is no name to compare, no status to set and no report line, so the
    // routine ends here.
    if (!ask_and_open(i, unit, status, acrecl, errmes)) return;  // the data come from the terminal
    st.given[static_cast<std::size_t>(i)] = afn(i, 1).view();
    check_name_conflict(i, st, errmes);
  }
  // A converted copy is not noted: the run made it itself, and the later opens go to it.
  if (isold && kqcvnm.convch != 'y') note_input_data_file(afn(i, 1).trimmed(), unit);
  if (kqcvnm.convch == 'y') {
    // The copy's name must fit in full, since later opens use afn and a shortened name would reach
    // another file or none.
    if (afn(i, 1).size() < kqcvnm.convnm.size()) stop("E-AFN not long enough", termination::prog_err_id, errmes);
    afn(i, 1) = kqcvnm.convnm.view();
    fltempcopy(i) = "y";
    std::int32_t rd = xqrun1::rdun;
    kquni2("nottempc", rd, "", errmes);
  }
  // The status starts as "r" or "w". An old file gets "k" when it is closed, a new one "d" at the
  // end of this routine.
  afs(i, 1) = isold ? "r" : "w";
  if (sized_text) flrls(i) = acrecl;
  if (st.isrpt) {
    std::string_view name;
    if (isold && st.iscmdf) {
      // For a new file, or one named at the terminal, name stays blank and the report takes it
      // from the unit. That is why this step comes before the new file is closed.
      name = st.afnorig1[static_cast<std::size_t>(i)].view();
      if (trim_right(name).empty()) stop("E-AFNOrig1 is blank", termination::prog_err_id, errmes);
    }
    run_file_names::report_file_lines(st, flfm(i) == "h", isold ? "input  " : "output ", fllnam(i).view(), name,
                                      unit, errmes);
  }
  // An old file stays open for the reads to come. A new file goes on to get its creation record
  // and is closed at once.
  if (isold) {
    xqrun1::lfnord = i;
    return;
  }
  // Files of form "g" need their opening text ahead of the creation record.
  if (flfm(i) == "g") txtbgf("top", unit, errmes);
  wrcref(unit, s.prognv.view(), flfm(i) == "h" ? "header" : "print", errmes);
  if (flfm(i) == "h")
    clnwhf(unit, "keep", errmes);
  else
    clseq(unit, "keep", errmes);
  afs(i, 1) = "d";
}

}  // namespace

// Sets up units, suffixes and cleared name tables, takes names from the Command file, opens or
// creates each data file in use, and then names the update files. The order matters: the name
// tables must be blank before the Command file is read, and every data file is handled in number
// order for the conflict check.
void xqoadf(DataFileSettings& s, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQOADF");
  NamingState st;
  // 1. Start.
  st.case_sensitive = run_file_names::case_sensitive_names(errmes);
  if (!s.anyinu) s.suvfi = s.suvfiaskedbyuser = false;
  kqcmdf(st.iscmdf, errmes);
  kqrec(st.isrec, errmes);
  // One unit for reading and one for writing serve all the data files, because no two of a kind
  // are open at once.
  kquni2("new", xqrun1::rdun, "RDUN  ", errmes);
  kquni2("new", xqrun1::wrun, "WRUN  ", errmes);
  for (std::size_t k = 0; k < st.udsuf.size(); ++k) {
    std::int32_t l = 0;
    kqsuf(cat_text("ud", std::to_string(k + 3)), text_out(st.udsuf[k]), l, errmes);
    if (k == 0) st.lsuf = l;
    // The first suffix sets the common length in st.lsuf; another length stops the run.
    if (l != st.lsuf) stop("E-Suffix lengths not equal", termination::prog_err_id, errmes);
  }
  if (st.iscmdf) {
    FixedText<512> cmfname = kqbas1_variables::cmdfil.view();
    // A servant takes the master's Command file name, so that its root gives the same file names.
    if (mslave::isslave) runtime_hooks::master_cmf_name(cmfname, errmes);
    xqcmrt2(cmfname.view(), st.cmrtok, text_out(st.cmroot), st.lcmroot, errmes);
  }
  xqrun1::lfnord = xqrun1::lfnowr = 0;
  xqrun1::lffowr.clear();
  forget_input_data_files();
  // An extra file takes the number after the last declared one, so numfl + 1 must fit the tables.
  if (s.extif) tstlei(numfl + 1, mmnfl, "E 1 110", errmes);
  for (std::int32_t i = 1; i <= mmnfl; ++i) {
    for (std::int32_t k = 1; k <= 9; ++k) afn(i, k).clear();
    flntru(i) = 0;
  }
  kqrpt(st.isrpt, st.rptun, errmes);
  // Indexed by file number from 1, with entry 0 left blank: for mmnfl = 5 there are 6 entries.
  st.afnorig1.assign(static_cast<std::size_t>(std::max(mmnfl, 0)) + 1, FixedText<512>());
  st.given.assign(st.afnorig1.size(), FixedText<512>());

  if (numfl > 0 || s.extif) {
    if (!s.usoebc) {
      if (st.iscmdf) names_from_command_file(st, errmes);
      // 3. Which files are opened.
      for (std::int32_t i = 1; i <= numfl; ++i) {
        if (!flsm(i)) continue;
        // New files are created only when s.pgdowr is set and the run is not a servant.
        if (fltyp(i) == "new" && (!s.pgdowr || mslave::isslave)) continue;
        if (fltyp(i) == "wuv") continue;
        open_data_file(i, st, s, errmes);
      }
      // The last old file is still open after the loop; closing it leaves rdun free and lfnord at
      // 0.
      if (xqrun1::lfnord != 0) {
        clseq(xqrun1::rdun, "keep", errmes);
        afs(xqrun1::lfnord, 1) = "k";
        xqrun1::lfnord = 0;
      }
    }
    // Runs even when s.usoebc has left out the opening of the data files. It comes after them, so
    // st already holds the names found there.
    run_file_names::name_update_files(s, st, errmes);
  }
  // 6. End.
  kqseci(false, errmes);
  if (st.isrpt) kq_output::kq_to_out('f', st.rptun, "Number of IOU files = ", std::to_string(niouf::nioufl));
}
