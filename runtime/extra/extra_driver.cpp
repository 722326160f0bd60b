// Counting, checking, recording and carrying out the extra statements of the Command file.
#include "runtime/extra/extra_driver.hpp"

#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/machine_facts.hpp"
#include "base/run/shared_state.hpp"
#include "cmf/xqcmrt.hpp"
#include "runtime/extra/set_statement.hpp"
#include "runtime/extra/file_statement.hpp"
#include "runtime/extra/implied_subsets.hpp"
#include "runtime/extra/instruction_groups.hpp"
#include "runtime/extra/postsim.hpp"
#include "runtime/extra/subset_statement.hpp"
#include "runtime/extra/transfer_statement.hpp"
#include "runtime/runfiles/final_updates.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/sets/set_statement.hpp"
#include "runtime/sets/subsets.hpp"
#include "runtime/statements/read_write_statements.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace {

// Fills errmes before reporting, so the caller's text and the reported one agree, and ends with a
// throw, so control does not come back even if error_stop returns. RunEnd carries 4 for a program
// error and 1 for every other type.
[[noreturn]] void stop(std::string_view rname, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(rname, errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

// The words of statement i (blank-separated), at most the first `limit` of them.
std::vector<std::string> statement_words(std::int32_t i, CmChars cmch, CmStarts cmst, CmEnds cmen,
                                         std::size_t limit = 100000) {
  std::vector<std::string> words;
  std::string w;
  // cmst may hold a negative start, hence the absolute value; xqcexs and xqpeac both skip such
  // statements before calling. cmen is the last position of the statement and is included. With
  // limit 1 the scan ends at the blank that closes the first word, so the rest of a long statement
  // is not read.
  for (std::int32_t k = std::abs(cmst(i)); k <= cmen(i) && words.size() < limit; ++k) {
    const char c = cmch(k);
    if (c == ' ' || c == '\t') {
      // A moved-from string has no guaranteed content, so w is cleared before the next word is
      // collected. Runs of blanks or tabs find w empty and add no empty words.
      if (!w.empty()) words.push_back(std::move(w)), w.clear();
    } else {
      w += c;
    }
  }
  // A word that runs up to cmen has no blank behind it to push it, so it is still in w here.
  if (!w.empty() && words.size() < limit) words.push_back(std::move(w));
  return words;
}

// The error text of iccheq is local and dropped: callers get only the answer, which is false
// unless iccheq sets it.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  bool answer = false;
  ErrorText e;
  iccheq(a, b, answer, e);
  return answer;
}

// xqpeac compares the first word with these exactly, in lower case, and its last branch takes
// whatever the earlier ones left over, which is "xpostsim" now. A keyword added here without a
// branch of its own there would be handled as a "ps" statement.
constexpr std::array<std::string_view, 7> keywords = {"xfile",    "xset",      "xsubset", "xwrite",
                                                      "xdisplay", "xtransfer", "xpostsim"};

// The parser-table adapters of the default parser set.
void default_jqsst(bool& eof, extra_parsers::SetResult& r, const StatementContext& sc, ErrorText& errmes) {
  // num, num2, stcui and setcnd fill argument places of jqsst for which SetResult has no field;
  // whatever is left in them is dropped on return. The text array handed over is a single element
  // of 12 characters.
  std::int32_t num = 0, num2 = 0;
  FixedText<1> stcui, setcnd;
  FixedText<12> one;
  jqsst(eof, false, 1, "MMEL1", vqinc1::tpstel, TextArrayView(one.data(), 12, 1), num, r.szst, r.elfn, r.elhd,
        r.szcn, r.iscn, r.iecn, r.isin, r.iein, r.istm, stcui, num2, r.enhd, r.enfn, r.stp, setcnd, sc,
        !machine_facts::debg(211), errmes);
}
void default_jqsss(bool& eof, std::int32_t& tbn, char& stp, std::int32_t& enfn, FixedText<4>& enhd,
                   const StatementContext& sc, ErrorText& errmes) {
  FixedText<12> one;
  jqsss(eof, tbn, stp, enfn, enhd, 1, TextArrayView(one.data(), 12, 1), sc, errmes);
}
void default_xqpe3t(std::string_view caller, std::string_view igtype, std::int32_t exsun, bool& exsuse,
                    const StatementContext& sc, ErrorText& errmes) {
  FixedText<12> one;
  xqpe3t(caller, igtype, exsun, 1, TextArrayView(one.data(), 12, 1), exsuse, sc, errmes);
}

void zero_ncsrig(std::int32_t ig) { jqxqcom1::ncsrig(ig) = 0; }

}  // namespace

// The entries are matched to the members of Parsers by position, so the order here must follow the
// struct. The three adapters stand in where the real parser takes more arguments than the function
// type allows.
extra_parsers::Parsers extra_parsers::defaults() {
  return Parsers{&jqsfl, &default_jqsst, &default_jqsss, &jqstr, &jqsps, &jqaddss, &default_xqpe3t};
}

// ---------------------------------------------------------------------------------------------
// Counting.

void xqcexs(bool iscmdf, std::int32_t, CmChars cmch, std::int32_t, CmStarts cmst, CmEnds cmen, std::int32_t ncm,
            std::int32_t& nexfl, std::int32_t& nexst, std::int32_t& nexss, std::int32_t& nexwr, std::int32_t& nexds,
            std::int32_t& nexig, std::int32_t& nextr, ErrorText&) {
  kq_callinfo::Frame frame("XQCEXS");
  nexfl = nexst = nexss = nexwr = nexds = nexig = nextr = 0;
  if (!iscmdf) return;
  for (std::int32_t i = 1; i <= ncm; ++i) {
    // xqpeac skips negative starts with the same test, so counting and checking look at the same
    // statements.
    if (cmst(i) < 0) continue;
    const auto words = statement_words(i, cmch, cmst, cmen);
    if (words.empty()) continue;
    const std::string_view first = std::string_view(words[0]).substr(0, 128);
    if (first == "xfile") ++nexfl;
    else if (first == "xsubset") ++nexss;
    else if (first == "xwrite") ++nexwr;
    else if (first == "xdisplay") ++nexds;
    else if (first == "xtransfer") ++nextr;
    else if (first == "xset") {
      ++nexst;
      // Works on the words alone, without parsing: the first word that holds "=" or "-", or is
      // union or intersect, decides, so one "xset" adds at most 2. For example "xset AA = BB - CC
      // ;" stops at "=" and gives nexst 1, nexss 2 and so nexig 3, and the later "-" is not looked
      // at.
      for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string& w = words[k];
        if (w.find('=') != std::string::npos) {
          nexss += 2;
          break;
        }
        if (w.find('-') != std::string::npos) {
          nexss += 1;
          break;
        }
        if (same_ignoring_case(w, "union") || same_ignoring_case(w, "intersect")) {
          nexss += 2;
          break;
        }
        if (w == ";") break;
      }
    }
  }
  nexig = nexfl + nexst + nexss + nexwr + nexds + nextr;
  if (machine_facts::debg(81)) {
    kq_output::kq_to_out('t', 0, " NEXFL=", std::to_string(nexfl), ", NEXIG=", std::to_string(nexig));
    kq_output::kq_to_out('t', 0, " NEXST=", std::to_string(nexst), ", NEXSS=", std::to_string(nexss));
    kq_output::kq_to_out('t', 0, " NEXWR=", std::to_string(nexwr), ", NEXDS=", std::to_string(nexds));
    kq_output::kq_to_out('t', 0, " NEXTR=", std::to_string(nextr));
  }
}

// ---------------------------------------------------------------------------------------------
// EXS records.

void write_exs_record(std::int32_t exsun, std::string_view actp, std::int32_t igno, std::string_view rname,
                      ErrorText& errmes) {
  // For code "st" and statement 12 the ten bytes are four blanks, "st", and the number 12 as the
  // four bytes this machine keeps in memory. read_exs_record takes the same offsets 4 and 6, so
  // the two must be changed together. The number is copied with memcpy because offset 6 is not
  // aligned for a 32-bit integer.
  std::array<std::byte, 10> rec{};
  std::memset(rec.data(), ' ', 4);
  const FixedText<2> code = actp;
  std::memcpy(rec.data() + 4, code.data(), 2);
  std::memcpy(rec.data() + 6, &igno, 4);
  std::string iomsg;
  const int ios = fio::write_record(exsun, rec, &iomsg);
  if (ios != 0) {
    errmes = cat_text("E-Error writing EXS file: ", iomsg);
    termination::error_stop(rname, errmes.view(), termination::write_err_id, ios, exsun);
    throw RunEnd{1};
  }
}

bool read_exs_record(std::int32_t exsun, FixedText<2>& actp, std::int32_t& igno, ErrorText& errmes) {
  std::array<std::byte, 10> rec{};
  std::string iomsg;
  const int ios = fio::read_record_into(exsun, rec, &iomsg);
  // A negative status is the end of the file, a normal outcome: actp and igno keep the values the
  // caller had. Any other nonzero status is a read error and stops the run.
  if (ios < 0) return false;
  if (ios != 0) {
    errmes = cat_text("E-Error reading EXS file: ", iomsg);
    termination::error_stop("XQDEAC", errmes.view(), termination::read_err_id, ios, exsun);
    throw RunEnd{1};
  }
  actp = std::string_view(reinterpret_cast<const char*>(rec.data()) + 4, 2);
  std::memcpy(&igno, rec.data() + 6, 4);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Checking and recording.

namespace {
// A file named after the Command file with the suffix of code word `code`, or a temporary one (made
// already: made is set).
FixedText<512> root_name(std::string_view code, bool& made, ErrorText& errmes) {
  made = false;
  FixedText<4> suffix;
  std::int32_t lsuf = 0;
  kqsuf(code, text_out(suffix), lsuf, errmes);
  bool cmrtok = false;
  FixedText<512> root;
  std::int32_t lroot = 0;
  xqcmrt(cmrtok, text_out(root), lroot, errmes);
  FixedText<512> name;
  // The root is used only when xqcmrt reports success and a length above 0, and only its first
  // lroot characters count. Otherwise kqtmpn supplies the name, and made tells work_name to take
  // it as it is.
  if (cmrtok && lroot > 0) return cat_text(root.view().substr(0, static_cast<std::size_t>(lroot)), suffix.trimmed());
  kqtmpn(suffix.trimmed(), text_out(name), errmes);
  made = true;
  return name;
}

// A work file of this run named after the Command file: the name with this process's id and ".tmp"
// after it, so that a second run of the same Command file in the folder, which the lock of the
// Solution file's work files stops only later, cannot write over the file this run reads (and a
// run killed meanwhile leaves a file that the next run removes, as any temporary file of a process
// that has ended).
// A result of the run staged under the root name (a LOG named "run.exs") is written under that very
// name, so the work file takes a temporary name then.
FixedText<512> work_name(std::string_view code, ErrorText& errmes) {
  bool made = false;
  const FixedText<512> name = root_name(code, made, errmes);
  // A temporary name is this run's alone, its file made under it: it is the work file (a further
  // temporary name beside it left the empty file behind at the end of the run).
  if (made) return name;
  // In the usual case a root name "run.exs" in process 4321 becomes "run.exs.4321.tmp".
  if (!fio::is_staged(name.trimmed()))
    return cat_text(name.trimmed(), ".", std::to_string(static_cast<long>(::getpid())), ".tmp");
  FixedText<4> suffix;
  std::int32_t lsuf = 0;
  kqsuf(code, text_out(suffix), lsuf, errmes);
  FixedText<512> temporary;
  kqtmpn(suffix.trimmed(), text_out(temporary), errmes);
  return temporary;
}
}  // namespace

void xqpebg(std::int32_t& exsun, bool& exsop, std::int32_t& infun, bool& infop, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPEBG");
  kqsefo(false, errmes);
  // Only the EXS unit is obtained here. infun must hold a unit number on entry; xqpeac gets it
  // before the call.
  kquni2("new", exsun, "EXSUN ", errmes);
  const FixedText<512> exsfil = work_name("exs", errmes);
  // The work files' names are the Command file's root with a suffix, this process's id and ".tmp":
  // one too long for the system stops the run saying so, not with a bare failure of the open.
  check_command_file_derived_name(kqbas1_variables::cmdfil.trimmed(), exsfil.trimmed(),
                                  "the run names its work file");
  // Both checks come before the name is registered and opened, so a name or folder that cannot
  // work ends the run before any trace of the file exists.
  check_command_file_folder_writable(kqbas1_variables::cmdfil.trimmed(), exsfil.trimmed(),
                                     "E-Unable to open EXS file");
  // Each work file is registered (and so listed in the run's lock file) before the open makes it: a
  // run killed once the file is there leaves it to the next run, which removes the files listed. The
  // name holds this process's id, so a file of the name there already is a dead process's.
  std::int32_t acrecl = 0;
  bool ok = false;
  if (!mslave::isslave) termination_types::register_work_file(exsfil.trimmed());  // a failed run leaves none
  opseq(exsun, exsfil.trimmed(), "new", "unformatted", 0, acrecl, ok, errmes);
  if (!ok) stop("XQPEBG", "E-Unable to open EXS file", termination::user_err_id, errmes);
  // Set only after the open has succeeded: if stop throws, the caller's flag has not been changed
  // to say that the file is open. infop follows the same rule.
  exsop = true;
  const FixedText<512> inffil = work_name("inx", errmes);
  if (!mslave::isslave) termination_types::register_work_file(inffil.trimmed());
  opseq(infun, inffil.trimmed(), "new", "formatted", 0, acrecl, ok, errmes);
  if (!ok) stop("XQPEBG", "E-Unable to open INF file", termination::user_err_id, errmes);
  infop = true;
  kqsefo(true, errmes);
  jqpflags::semchk = true;
  jqpflags::semok = true;
}

void xqpefl(const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPEFL");
  bool eof = false;
  std::int32_t flnum = 0;
  FixedText<80> fllab;
  extra_parsers::use.jqsfl(eof, flnum, fllab, sc, errmes);
  if (eof) stop("XQPEFL", "E-EOF error", termination::prog_err_id, errmes);
  if (jqsdec::kqok) {
    // The parser has made numfl the new file's number. The "n" entered for it is what xqpetr tests
    // later: a transfer to the updated version of a file is refused unless its fludst is "y".
    jqxqcom1::flsm(jqxqcom1::numfl) = true;
    jqxqcom1::fludst(jqxqcom1::numfl) = "n";
  }
}

namespace {
// Coefficient csno used to define set setno must have values: "a" all, "s" some (a warning), "n"
// none (the statement fails).
void check_assigned(std::int32_t csno, std::int32_t setno, ErrorText& errmes) {
  using namespace jqxqcom1;
  // xqpest calls this for all three coefficient numbers of a set, whatever its type; a number
  // below 1 means there is no coefficient and nothing to check.
  if (csno < 1) return;
  const FixedText<1> as = csas(csno);
  if (as == "a") return;
  if (as != "n" && as != "s") stop("XQPEST", "E-Unexpected CSAS", termination::prog_err_id, errmes);
  kq_output::kq_to_out('b', jqunits::infun, "\\\\n Coefficient '", csnam(csno).trimmed(),
                       "' used in \"extra\" statement to define set '", stnam(setno).trimmed(), "'.");
  if (as == "n") {
    kq_output::kq_to_out('b', jqunits::infun, "%% Semantic problem. No values have been assigned to this coefficient.");
    // Two flags with different reach: kqok false makes xqpest give up this statement, while semok
    // false lets the remaining statements be checked and then makes xqpend stop the run. The
    // warning branch below leaves both alone, so the set is still accepted.
    jqsdec::kqok = false;
    jqpflags::semok = false;
  } else {
    kq_output::kq_to_out('b', jqunits::infun,
                         "%%WARNING Only some values have been assigned to this coefficient.");
    termination::kqwrn("in", 1);
    errmes = "W-Only some values assigned to coefficient in \"extra\" set statement";
  }
}
void list_coefficient(std::int32_t ig, std::int32_t csno, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (csno < 1) return;
  // csrig is one running list shared by the statements, with ncsrig(ig) telling how many entries
  // belong to statement ig. Room for the next entry is requested before it is written. With tcsrig
  // at 10, coefficients 4 and 7 go to csrig(11) and csrig(12), and ncsrig(ig) rises by 2.
  incpar(tcsrig + 1, dcsrig, "DCSRIG", errmes);
  csrig(++tcsrig) = csno;
  ++ncsrig(ig);
}
}  // namespace

void xqpest(std::int32_t exsun, bool& exsuse, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQPEST");
  const std::int32_t ig = numig;
  // Taken before the parse because jqsst can add subsets and their statements behind the set's
  // own. Afterwards the set's statement is still ig, ig + 1 to numig are the added subset
  // statements, and the new subsets start at nss_before + 1.
  const std::int32_t nss_before = numss;
  bool eof = false;
  extra_parsers::SetResult r;
  extra_parsers::use.jqsst(eof, r, sc, errmes);
  if (eof) stop("XQPEST", "E-EOF error", termination::prog_err_id, errmes);
  // The fields of r are used only after a successful parse. The second kqok test comes after all
  // three coefficient checks, so each coefficient with a problem is reported before the statement
  // is given up.
  if (!jqsdec::kqok) return;
  const std::int32_t s = numst;
  check_assigned(r.szcn, s, errmes);
  check_assigned(r.iscn, s, errmes);
  check_assigned(r.iecn, s, errmes);
  if (!jqsdec::kqok) return;
  stiscn(s) = r.iscn;
  stiecn(s) = r.iecn;
  stisin(s) = r.isin;
  stiein(s) = r.iein;
  stistm(s) = r.istm;
  stelhd(s) = r.elhd;
  stelfn(s) = r.elfn;
  stszst(s) = r.szst;
  stszcn(s) = r.szcn;
  // The counts must be 0 before list_coefficient adds to them. The added subset statements keep 0,
  // as coefficients are listed for the set's own statement only.
  for (std::int32_t g = ig; g <= numig; ++g) zero_ncsrig(g);
  if (sttp(s) == "n") {
    list_coefficient(ig, r.szcn, errmes);
  } else if (sttp(s) == "i") {
    list_coefficient(ig, r.iscn, errmes);
    list_coefficient(ig, r.iecn, errmes);
  } else {
    stop("XQPEST", "E-Unexpected STTP", termination::prog_err_id, errmes);
  }
  for (std::int32_t g = ig; g <= numig; ++g) igpostsim(g) = jqsdec::dfpostsim;
  if (igtp(ig) != "st") stop("XQPEST", "E-Expect Set", termination::prog_err_id, errmes);
  write_exs_record(exsun, "st", ig, "XQPEST", errmes);
  // The EXS record holds just the statement number; xqdeac goes from it to the set through this
  // entry, and to a subset through the entries made in the loop below.
  igtbn(ig) = s;
  exsuse = true;
  std::int32_t next_ss = nss_before;
  // Pairs statements with subsets in order. If numig was 5 and numss 3 on entry, and the parser
  // added two subsets, statement 5 is the set, igtbn(6) becomes 4 and igtbn(7) becomes 5. All
  // added subsets share the one type and the element position returned in r.
  for (std::int32_t g = ig + 1; g <= numig; ++g) {
    if (igtp(g) != "ss") stop("XQPEST", "E-Expect ss", termination::prog_err_id, errmes);
    write_exs_record(exsun, "ss", g, "XQPEST", errmes);
    igtbn(g) = ++next_ss;
    sstp(next_ss) = std::string_view(&r.stp, 1);
    ssenhd(next_ss) = r.enhd;
    ssenfn(next_ss) = r.enfn;
  }
}

namespace {
// jqaddss for subsets first..numss (the count may grow meanwhile): each gets the current flag and
// ncsrig 0 at statement number ig0, ig0 + 1, ...; records are written from statement `record_from`
// on (the earlier ones are on the EXS file already).
void add_implied_subsets(std::int32_t first, std::int32_t ig0, std::int32_t record_from, std::int32_t exsun,
                         bool& exsuse, std::string_view rname, ErrorText& errmes) {
  using namespace jqxqcom1;
  std::int32_t g = ig0;
  // numss is read again on each pass, so a subset that jqaddss has just added gets its own turn,
  // and the loop ends once no more are added. Continuing the example of two subsets added to a
  // set, xqpeac calls with first 4, ig0 6 and record_from 8: subsets 4 and 5 match statements 6
  // and 7, already recorded, and a subset 6 added now is statement 8 and is written.
  for (std::int32_t k = first; k <= numss; ++k, ++g) {
    std::int32_t numnewss = 0;
    extra_parsers::use.jqaddss(k, false, numnewss, errmes);
    sspostsim(k) = jqsdec::dfpostsim;
    if (g <= numig) ncsrig(g) = 0;
    if (g >= record_from) {
      write_exs_record(exsun, "ss", g, rname, errmes);
      exsuse = true;
    }
  }
}
}  // namespace

void xqpess(std::int32_t exsun, bool& exsuse, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQPESS");
  const std::int32_t ig = numig;
  bool eof = false;
  std::int32_t tbn = 0;
  char stp = ' ';
  std::int32_t enfn = 0;
  FixedText<4> enhd;
  extra_parsers::use.jqsss(eof, tbn, stp, enfn, enhd, sc, errmes);
  if (eof) stop("XQPESS", "E-EOF error", termination::prog_err_id, errmes);
  if (!jqsdec::kqok) return;
  // The subset's own entries are filled in before add_implied_subsets runs, as that call starts
  // with this very subset.
  ssenfn(numss) = enfn;
  ssenhd(numss) = enhd;
  sstp(numss) = std::string_view(&stp, 1);
  igtbn(ig) = numss;
  igtp(ig) = "ss";
  // Starting at numss with record_from equal to ig makes this call write the record of the
  // statement itself as well as those of the subsets implied by it. That is why no separate
  // write_exs_record stands here.
  add_implied_subsets(numss, ig, ig, exsun, exsuse, "XQPESS", errmes);
}

void xqpetr(std::int32_t exsun, bool& exsuse, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQPETR");
  const std::int32_t ig = numig;
  bool eof = false;
  std::int32_t t = 0;
  extra_parsers::use.jqstr(eof, t, sc, errmes);
  if (eof) stop("XQPETR", "E-EOF error", termination::prog_err_id, errmes);
  if (!jqsdec::kqok) return;
  // A second file number that is the negative of the first stands for the updated version of the
  // same file: with trfln1 at 3 and trfln2 at -3 the transfer goes from file 3 to its own updated
  // version, which needs fludst(3) to be "y". The test precedes the record, so a refused transfer
  // leaves nothing on the EXS file.
  if (trfln2(t) == -trfln1(t) && fludst(trfln1(t)) != "y") {
    kq_output::kq_to_out('b', jqunits::infun, "%% Semantic problem. Nothing on file '", fllnam(trfln1(t)).trimmed(),
                         "' is being\\\\n   updated, so updated version of this file is  .\\\\n ",
                         " Hence transferring to updated version is not allowed.");
    jqsdec::kqok = false;
    jqpflags::semok = false;
    return;
  }
  write_exs_record(exsun, "tr", ig, "XQPETR", errmes);
  exsuse = true;
  igtbn(ig) = numtr;
  igtp(ig) = "tr";
}

void xqpend(std::int32_t exsun, bool exsuse, std::int32_t& ginfun, bool& ginfop, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPEND");
  // The information file is deleted before the error test, so it is gone whether the run stops
  // here or goes on.
  if (ginfop) clseq(ginfun, "delete", errmes);
  ginfop = false;
  if (!jqpflags::semok) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Stopping because errors have been found in\\\\n  the \"extra\" "
                                 "MORVA-like statements on the Command file.");
    stop("XQPEND", "E-Errors found in \"extra\" statements on Command file", termination::user_err_id, errmes);
  }
  if (exsuse) {
    // "dn" with statement 0 closes the list of actions. The rewind puts the unit back at the first
    // record, ready for read_exs_record; with no action recorded the file is left as it is.
    write_exs_record(exsun, "dn", 0, "XQPEND", errmes);
    kqrew(exsun, errmes);
  }
}

void xqpeac(std::int32_t& exsun, bool& exsop, bool& exsuse, bool allexs, std::int32_t mmcm, CmStarts cmst,
            CmEnds cmen, std::int32_t ncm, std::int32_t mmcmch, CmChars cmch, bool extras, std::int32_t el2un,
            ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQPEAC");
  kq_output::kq_to_out('t', 0, "\\\\n [Starting to check \"extra\" statements on the Command file.]\\\\n");
  std::int32_t infun = 0;
  bool infop = false;
  kquni2("new", infun, "INFUN ", errmes);
  jqunits::infun = infun;
  vql1::paluno = true;
  vql1::xqprog = false;
  // Both flags start as "n", one of the only two values that the test at the end of this routine
  // accepts for sets and subsets.
  jqsdec::dfpostsim = "n";
  jqsdec::currentpostsim = "n";
  jqunits::eltun = el2un;
  jqunits::recun = 0;
  vqinc5::numin = 0;
  jqsdec::rqszub = false;
  jqpflags::semchk = true;
  jqpflags::semok = true;
  exsuse = false;
  xqpebg(exsun, exsop, infun, infop, errmes);
  for (std::int32_t i = 1; i <= ncm; ++i) {
    if (cmst(i) < 0) continue;
    const auto words = statement_words(i, cmch, cmst, cmen, 1);
    if (words.empty()) continue;
    const std::string_view first = std::string_view(words[0]).substr(0, 512);
    bool is_extra = false;
    for (std::string_view k : keywords) is_extra = is_extra || first == k;
    if (!is_extra) continue;
    // Tested only once an extra statement has been met, so a Command file without any passes
    // whatever allexs says.
    if (!allexs) {
      kq_output::kq_to_out('t', 0, "\\\\n Cannot have \"extra\" statements here.\\\\n (These can only be allowed if you "
                                   "rerun MORVA\\\\n  without selecting option NXS at the Code stage.)");
      stop("XQPEAC", "E-Extra statements not allowed", termination::user_err_id, errmes);
    }
    StatementContext sc;
    sc.mmcm = mmcm;
    sc.cmst = cmst;
    sc.cmen = cmen;
    sc.cmdnum = i;
    sc.mmcmch = mmcmch;
    sc.cmch = cmch;
    sc.cmchen = cmen(i);
    sc.extras = extras;
    // Leaves the reading position on the last character of the keyword: "xset" starting at 101
    // gives 104. The count runs from cmst, so the keyword has to stand at the very start of the
    // statement.
    jqsdec::rdcpos = cmst(i) + std::max<std::int32_t>(static_cast<std::int32_t>(first.size()), 1) - 1;
    // The number of subsets is noted twice before parsing can change it: here for the "xset"
    // branch below, and in nssbfi for the READ/WRITE/DISPLAY driver.
    const std::int32_t nss_before = numss;
    nssbfi::nssbefig = numss;
    // Room is requested before numig moves on, since the branches below write to the statement
    // tables at the new number straight away. The file, set and subset branches do the same for
    // their own tables.
    incpar(numig + 1, mmnig, "MMNIG", errmes);
    ++numig;
    const std::int32_t ig = numig;
    // Reset for each statement so that one failure does not spoil the next. Nothing in this loop
    // sets semok back to true, so a failure is still known to xqpend.
    jqsdec::kqok = true;
    if (first == "xfile") {
      igtp(ig) = "fl";
      igpostsim(ig) = jqsdec::dfpostsim;
      incpar(numfl + 1, mmnfl, "MMNFL", errmes);
      xqpefl(sc, errmes);
      ncsrig(ig) = 0;
    } else if (first == "xset") {
      igtp(ig) = "st";
      incpar(numst + 1, mmnst, "MMNST", errmes);
      const std::int32_t numig_before = numig;
      xqpest(exsun, exsuse, sc, errmes);
      // After a failed parse the set's entries may be incomplete, so no flags are set and no
      // implied subsets are sought.
      if (jqsdec::kqok) {
        stpostsim(numst) = jqsdec::dfpostsim;
        for (std::int32_t k = nss_before + 1; k <= numss; ++k) sspostsim(k) = jqsdec::dfpostsim;
        // xqpest has recorded the subset statements it added; only those that jqaddss adds now
        // are recorded here.
        add_implied_subsets(nss_before + 1, ig + 1, numig + 1, exsun, exsuse, "XQPEAC", errmes);
      }
      (void)numig_before;
    } else if (first == "xsubset") {
      igtp(ig) = "ss";
      igpostsim(ig) = jqsdec::dfpostsim;
      incpar(numss + 1, mmnss, "MMNSS", errmes);
      ncsrig(ig) = 0;
      xqpess(exsun, exsuse, sc, errmes);
    } else if (first == "xwrite" || first == "xdisplay") {
      const std::string_view code = first == "xwrite" ? "wr" : "ds";
      igtp(ig) = code;
      igpostsim(ig) = jqsdec::dfpostsim;
      // This branch writes no EXS record itself; the parser gets exsun and exsuse so that it can
      // do so.
      extra_parsers::use.xqpe3t("vq", code, exsun, exsuse, sc, errmes);
    } else if (first == "xtransfer") {
      igtp(ig) = "tr";
      igpostsim(ig) = jqsdec::dfpostsim;
      xqpetr(exsun, exsuse, sc, errmes);
      ncsrig(ig) = 0;
    } else {
      // Only "xpostsim" reaches this branch. It puts no record on the EXS file, and xqdeac has no
      // action for "ps".
      igtp(ig) = "ps";
      igpostsim(ig) = jqsdec::dfpostsim;
      bool eof = false;
      extra_parsers::use.jqsps(eof, sc, errmes);
      ncsrig(ig) = 0;
    }
  }
  xqpend(exsun, exsuse, infun, infop, errmes);
  kqunit("end", infun, errmes);
  // Messages such as those of check_assigned go to this unit, so the number is cleared once the
  // unit has been given up.
  jqunits::infun = 0;
  bool bad = false;
  // Every set and subset is looked at, not just the extra ones, and each bad flag is reported
  // before the run stops.
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (stpostsim(s) == "y" || stpostsim(s) == "n") continue;
    bad = true;
    kq_output::kq_to_out('t', 0, " \\\\n %% STPOSTSIM(", std::to_string(s), ")=\"", stpostsim(s).view(),
                         "\" - bad value - STNAM here is \"", stnam(s).trimmed(), "\"");
  }
  for (std::int32_t s = 1; s <= numss; ++s) {
    if (sspostsim(s) == "y" || sspostsim(s) == "n") continue;
    bad = true;
    kq_output::kq_to_out('t', 0, " \\\\n %% SSPOSTSIM(", std::to_string(s), ")=\"", sspostsim(s).view(), "\" - bad value");
    // The flag is already known to be bad here, so the set numbers beside it are not relied on:
    // one outside 1 to numst prints an empty name instead of indexing past the table.
    const std::int32_t lit = ssltsn(s), big = ssbgsn(s);
    kq_output::kq_to_out('t', 0, " STNAM(LITSN)=\"", lit >= 1 && lit <= numst ? stnam(lit).trimmed() : "",
                         "\" and STNAM(BIGSN)=\"", big >= 1 && big <= numst ? stnam(big).trimmed() : "", "\" here");
  }
  // Apart from the extra sets, which are given "y" or "n", the flags are the Auxiliary Table file's: another
  // value there is a damaged table file, the user's error.
  if (bad) stop("XQPEAC", "E-Bad ST/SSPOSTSIM - see earlier messages", termination::user_err_id, errmes);
  kq_output::kq_to_out('t', 0, "\\\\n [Finished checking \"extra\" statements on the Command file.]\\\\n");
}

// ---------------------------------------------------------------------------------------------
// Carrying out.

void xqdeac(const DeacArgs& a, FixedText<2>& lsactp, std::int32_t& lsacno, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQDEAC");
  if (a.lowmem) stop("XQDEAC", "E-Cannot work when LOWMEM is true", termination::prog_err_id, errmes);
  lsactp = a.actp;
  const FixedText<2> actp = a.actp;
  if (actp == "rd" || actp == "wr" || actp == "ds") {
    xqdorwd(a.igno, errmes);
    if (actp == "wr") {
      lsactp = "wr";
      lsacno = a.igno;
    } else {
      lsactp = "??";
    }
  } else if (actp == "st") {
    xqst(a.caller, a.igno, a.sertab, errmes);
    lsacno = igtbn(a.igno);
  } else if (actp == "ss") {
    const std::int32_t k = igtbn(a.igno);
    lsacno = k;
    // Type "C" is settled first and needs no look at the sets. For other subsets the type of set
    // ssltsn(k) chooses the routine: "n" goes to xqniss, "i" to xqiss, and anything else is a
    // program error.
    if (sstp(k) == "C") {
      xqssc(a.igno, errmes);
    } else {
      const FixedText<1> tp = sttp(ssltsn(k));
      if (tp == "n")
        xqniss(a.igno, errmes);
      else if (tp == "i")
        xqiss(a.igno, errmes);
      else
        stop("XQDEAC", cat_text("E-Unexpected SETTP: ", tp.view()), termination::prog_err_id, errmes);
    }
  } else if (actp == "tr") {
    xqtrhd("vq", a.igno, a.doud, errmes);
  } else {
    // The closing "dn" record would end up here too, so a caller reading the EXS file has to
    // recognise it and stop before calling.
    stop("XQDEAC", cat_text("E-Unexpected ACTP: ", actp.view()), termination::prog_err_id, errmes);
  }
}
