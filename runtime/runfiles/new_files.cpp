// The result files of xqondf: units, suffixes, the Command-file root, the Equations, Solution,
// SLC, UDC, AVC and CVL files, the copied records, the XAC file and the display file.
#include "runtime/runfiles/new_files.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <random>
#include <span>

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqcmrt.hpp"
#include "cmf/xqrwcmf.hpp"
#include "env/kqanswers.hpp"
#include "env/kqfile_dialogue.hpp"
#include "env/kqstrt.hpp"
#include "har/creation_records.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/text_lines.hpp"
#include "har/typed_headers.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/runfiles/history_lines.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/solution_settings.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "tables/xqbas1.hpp"
#include "base/run/xqdebg.hpp"

namespace {

using new_files::new_unit;
using new_files::open_or_stop;
using xqondf_parts::stop;

// Every piece goes to kq_to_out with code 't' and unit 0, while text meant for a file uses code
// 'f' and that file's unit. The doubled backslashes in the messages reach kq_to_out as ordinary
// characters, not as line breaks.
template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

// The suffix comes back through a four-character buffer and is then trimmed, so size() of the
// result is its true length. Later code relies on that length when it cuts suffixes off names.
std::string suffix_of(std::string_view code, ErrorText& errmes) {
  FixedText<4> s;
  std::int32_t l = 0;
  kqsuf(code, text_out(s), l, errmes);
  return s.trim_str();
}

// Opens namexs + suffix; the full name goes into fname.
void open_with_suffix(std::int32_t unit, std::string_view status, std::string_view ftype, const std::string& namexs,
                      std::string_view suffix, FixedText<512>& fname, std::string_view code, ErrorText& errmes) {
  bool ok = false;
  // Only a file to be created is staged, and that has to come before the open. An "old" file is
  // opened under its own name and left as it is.
  if (status == "new") stage_result_file(namexs, suffix);
  opflps(unit, status, ftype, namexs, suffix, text_out(fname), ok, errmes);
  if (!ok) stop(code);
  // Text in errmes that does not count as an error is dropped here, because the file did open and
  // a leftover warning would otherwise travel on to later calls that share errmes.
  if (!is_error(errmes)) errmes = "";
}

std::string time_date(ErrorText& errmes) {
  FixedText<40> s;
  kqtdc(text_out(s), errmes);
  return std::string(s.view());
}

void write_type(std::int32_t unit, const FixedText<2>& type, ErrorText& errmes) {
  // kqflwt takes writable text, so it gets a copy and the caller's write type, often a global
  // setting, cannot be changed through the call.
  FixedText<2> t = type;
  kqflwt("wr", unit, text_out(t), errmes);
}
void blanks(std::int32_t unit, ErrorText& errmes) {
  std::int32_t nb = 4;
  kqflnb("wr", unit, nb, errmes);
}
// The string is passed as an array of one element, and its declared size N becomes the element
// length on the file. The FixedText type a caller picks therefore fixes the record's width: 6 for
// XXPG, 16 for EQID, 256 for CMFN.
template <std::size_t N>
void one_string(std::int32_t unit, std::string_view header, const FixedText<N>& s, std::string_view lname,
                ErrorText& errmes) {
  putcv(unit, header, TextArrayView(std::span<const FixedText<N>>(&s, 1)), 1, 1, 1, static_cast<std::int32_t>(N),
        lname, errmes);
}
void program_name(std::int32_t unit, std::string_view lname, ErrorText& errmes) {
  FixedText<8> name;
  kqprn(text_out(name));
  // Only the first six of the eight characters are kept, since the width of this variable is also
  // the width of the XXPG record.
  const FixedText<6> pg = name.view().substr(0, 6);
  // The report flag is a global, so it is saved and put back rather than simply set to true. A
  // caller that has already turned it off finds it still off afterwards.
  const bool saved = kqbas1_variables::putcv_write_log_report;
  kqbas1_variables::putcv_write_log_report = false;
  one_string(unit, "XXPG", pg, lname, errmes);
  kqbas1_variables::putcv_write_log_report = saved;
}
void version_one(std::int32_t unit, std::string_view lname, ErrorText& errmes) {
  const std::array<std::int32_t, 1> one{1};
  putiv(unit, "XXVN", one, 1, 1, 1, 1, lname, errmes);
}
void history(std::int32_t unit, std::string_view type, const OndfArgs& a, ErrorText& errmes) {
  xqwhs(unit, type, a.prognv.view(), a.dmstsl, a.nmstsl, a.mstsl, a.method.view(), errmes);
}
// Creation records by write type: "4b" as an unformatted file, "ha" as a header file with history.
void creation_and_history(std::int32_t unit, const FixedText<2>& wtype, std::string_view htype, const OndfArgs& a,
                          ErrorText& errmes) {
  if (wtype == "4b") {
    wrcref(unit, a.prognv.view(), "unformatted", errmes);
  } else {
    wrcref(unit, a.prognv.view(), "header", errmes);
    history(unit, htype, a, errmes);
  }
}

// The count n is not used. The query is made as "ha" whatever the file is, so a caller that may
// hold a "4b" file has to test the write type first, as equations_identity does.
bool has_header(std::int32_t unit, std::string_view header, ErrorText& errmes) {
  bool found = false;
  std::int32_t n = 0;
  rhmdv2(unit, "ha", header, false, found, n, errmes);
  return found;
}

// An Equations file and the SLC file written beside it carry one identity, so that a run from an
// existing Equations file can tell an SLC file of another run (one whose Equations file was replaced
// by a later run that did not complete its own SLC file) from the one that belongs to it.
constexpr std::string_view eqid_header = "EQID";
constexpr std::string_view eqid_lname = "Identity of the equations the coefficient values belong to";

// The result is always sixteen hexadecimal digits with leading zeros: 255 becomes
// 00000000000000ff, and even 0 becomes sixteen zeros. A real identity is therefore never blank,
// which lets blank mean that a file has none.
FixedText<16> new_equations_identity() {
  std::uint64_t v = 0;
  try {
    std::random_device rd;
    // The first draw fills the upper 32 bits and the second the lower. The cast must come before
    // the shift, because shifting a 32-bit value by 32 places is undefined.
    v = (static_cast<std::uint64_t>(rd()) << 32) ^ static_cast<std::uint64_t>(rd());
  } catch (const std::exception&) {
    // No source of random numbers: the clock's nanoseconds tell runs apart as well.
    v = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  // Sixteen digits and the terminating null need 17 characters; the view built from the buffer
  // leaves the null out.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return FixedText<16>(std::string_view(text, 16));
}

// The identity on the file, blank when the file has none (a "4b" file, a file of an earlier release).
FixedText<16> equations_identity(std::int32_t unit, ErrorText& errmes) {
  FixedText<16> id;
  // The order of the tests matters: the header is searched for only once the file is known to be
  // of type "ha". In every other case the identity is returned blank, and callers test for that
  // instead of for an error.
  if (found_write_type(unit, errmes) != "ha" || !has_header(unit, eqid_header, errmes)) return id;
  FixedText<70> lname;
  getcvc(unit, eqid_header, TextArraySpan(std::span<FixedText<16>>(&id, 1)), 1, 1, 1, 16, text_out(lname), errmes);
  return id;
}

// The statement's word as a name, "" when the statement is absent.
bool statement_word(std::string_view keywd, std::int32_t wrdno, FixedText<512>& word, ErrorText& errmes) {
  // The integer and real results exist only because cmpsc fills all three kinds; with 'c' just the
  // word is of interest. The word is as the user typed it, so file names still have to go through
  // statement_name.
  bool found = false;
  std::int32_t ival = 0;
  float rval = 0.0F;
  cmpsc(keywd, 'c', wrdno, found, text_out(word), ival, rval, errmes);
  return found;
}

// Only the letters A to Z are folded, independent of the locale. Lengths must agree first, so a
// trailing blank makes two names differ and callers trim before comparing.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lo = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lo(a[i]) != lo(b[i])) return false;
  }
  return true;
}

}  // namespace

namespace new_files {

// Builds the name from the stem and, when k is not 0, the number k: stem "sj" with k = 2 gives
// "sj-assert-arith-fail-ms2.har", and with k = 0 there is no "-ms" part. The base is taken by
// value, so shortening it does not touch the caller's string.
std::string assertion_file_name(std::string base, std::int32_t k) {
  std::string tail = "-assert-arith-fail";
  if (k != 0) tail += "-ms" + std::to_string(k);
  // The limit of 508 leaves room for the four characters of ".har" in a 512-character name. With k
  // = 0 the tail has 18 characters, so a longer base is cut to 490; with k = 2 the tail has 22 and
  // the cut is at 486. The tail itself is never shortened.
  if (base.size() + tail.size() > 508) base.resize(508 - tail.size());
  return base + tail + ".har";
}

std::string trimmed(const FixedText<512>& name) { return name.trim_str(); }

void new_unit(std::int32_t& unit, std::string_view desc, ErrorText& errmes) {
  // The description is copied into a blank-padded six-character buffer because kquni2 wants a
  // writable span of exactly that length. Shorter texts are padded and longer ones cut.
  FixedText<6> d = desc;
  kquni2("new", unit, std::span<char>(d.data(), 6), errmes);
}

// Reports failure through the return value and leaves the decision to the caller. It does not
// stage the name, so code that creates a result file calls stage_result_file first.
bool try_open(std::int32_t unit, const std::string& name, std::string_view status, std::string_view ftype,
              ErrorText& errmes) {
  bool ok = false;
  opflpn(unit, name, status, ftype, ok, errmes);
  // A creation-information warning of the opener is not the caller's concern.
  if (!is_error(errmes)) errmes = "";
  return ok;
}

void open_or_stop(std::int32_t unit, const std::string& name, std::string_view status, std::string_view ftype,
                  std::string_view code, ErrorText& errmes, bool prog) {
  if (try_open(unit, name, status, ftype, errmes)) return;
  // A file the system would not make (a full disk, no inodes left, a folder the run cannot write) is
  // the user's to mend, not a fault of the program, whatever the file.
  const bool refused = oseq.openiostatset && oseq.openiostat > 0 && oseq.openiostat < fio::iostat_os;
  // A program error is reported only if the caller passed prog as true and the system did not
  // itself refuse the file. With prog false, every failure counts as a user error.
  stop(code, prog && !refused ? termination::prog_err_id : termination::user_err_id);
}

// Turns the word of a statement into a usable file name. The Command-file root is put in first, so
// command_file_root must have run by then. With a suffix given, the name then goes through kqomsf
// and the caller adds the suffix itself, as is done for ".cvl"; display_file passes an empty
// suffix and keeps the name as typed.
std::string statement_name(std::string_view word, const NewFiles& f, std::string_view suffix, ErrorText& errmes) {
  FixedText<512> name = word;
  kqreps("cmf", f.cmrtok, f.cmroot, text_out(name), errmes);
  if (!suffix.empty()) kqomsf(text_out(name), suffix, errmes);
  return name.trim_str();
}

void units_and_suffixes(NewFiles& f, ErrorText& errmes) {
  struct U {
    std::int32_t* unit;
    std::string_view desc;
  };
  // Each row pairs the address of a global unit number with its description, so a further unit
  // needs only a further row. The loop below stores the number straight into the global.
  const U units[] = {
      {&xqun1::eqsun, "EQSUN "}, {&xqrun1::dspun, "DSPUN "}, {&xqun1::bcvun, "BCVUN "}, {&xqun1::cwkun, "CWKUN "},
      {&xqun1::swkun, "SWKUN "}, {&xqun1::pwkun, "PWKUN "}, {&xqun1::slnun, "SLNUN "}, {&xqun1::dwkun, "DWKUN "},
      {&xqun1::iwkun, "IWKUN "}, {&xqun1::slxun, "SLXUN "}, {&xqun1::ewkun, "EWKUN "}, {&xqun1::uwun, "UWUN  "},
      {&xqun1::envun, "ENVUN "}, {&xqun1::shun, "SHUN  "}, {&xqun1::uxun1, "UXUN1 "}, {&xqun1::uxun2, "UXUN2 "},
      {&xqun1::uxun3, "UXUN3 "}, {&xqun1::uxun4, "UXUN4 "}, {&vqinc1::rdtun, "RDTUN "}, {&e2wk::e2kun, "E2KUN "},
      {&xqun1::pnsun, "PNSUN "}, {&xqun1::ensun, "ENSUN "}, {&xqun1::sbtun, "SBTUN "},
  };
  for (const U& u : units) new_unit(*u.unit, u.desc, errmes);
  // These two get -1 instead of a number from new_unit, so they must not be used as open units
  // until something assigns them.
  xqun1::smdun = xqun1::stpun = -1;
  f.eq = suffix_of("eq", errmes);
  f.sln = suffix_of("sln", errmes);
  f.xac = suffix_of("xac", errmes);
  f.ewk = suffix_of("ewk", errmes);
  f.uwk = suffix_of("uwk", errmes);
  f.swk = suffix_of("swk", errmes);
  f.pwk = suffix_of("pwk", errmes);
  f.dwk = suffix_of("dwk", errmes);
  f.iwk = suffix_of("iwk", errmes);
  // The auxiliary table file's unit is copied once here, and copied_records reads from the copy.
  // xqun1::axtun must therefore hold its final value before this function runs.
  f.axtun = xqun1::axtun;
}

void command_file_root(NewFiles& f, ErrorText& errmes) {
  FixedText<512> root;
  std::int32_t l = 0;
  xqcmrt(f.cmrtok, text_out(root), l, errmes);
  // Without a usable root the string is kept empty, whatever xqcmrt left in the buffer. Code that
  // names a file after the Command file tests cmrtok first and does not rely on cmroot being
  // non-empty.
  f.cmroot = f.cmrtok ? root.trim_str() : std::string();
}

void name_defaults(OndfArgs& a, ErrorText&) {
  xqbas1::eqsfil = xqbas1::dspfil = xqbas1::slnfil = xqbas1::bcvfil = "";
  // A blank name has length 1 here, not 0. The true lengths are filled in with nlfnam once a
  // file's name is known.
  a.leqsf = a.ldspf = a.lslnf = a.lbcvf = 1;
  xqlg1::bcvop = false;
  niouf::nioufl = 0;
}

// 7.1: the Equations file, existing or new, and the model identification.
void equations_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes) {
  // When no equations are wanted, the model, identifier and version keep whatever values they had,
  // because the defaults are set only after this test.
  if (!a.pgdoeq) return;
  a.model = "";
  a.modid = "";
  a.vers = 1;
  // A run without a Command file has no statements to look at, so it leaves with a blank model, a
  // blank identifier and version 1, and with no Equations file opened here.
  if (!iscmdf) return;
  FixedText<512> word;
  // This statement decides the whole course: with it, an existing Equations file and an SLC file
  // are opened for reading; without it, a new Equations file may be created. The two branches meet
  // again at the model statements.
  if (statement_word("use equations file", 4, word, errmes)) {
    if (!a.pgdms) {
      say("\\\\n %% This program is not capable of doing simulations\\\\n (perhaps because there are no UPDATE "
          "statements in the model),   so cannot use Equations file. \\\\n  You must use ROVEK for simulations.");
      stop("E-Cannot do sim so cannot use Eq file");
    }
    const std::string given = statement_name(word.view(), f, f.eq, errmes);
    // The claim comes before the open, so that a name that is also one of this run's own outputs
    // stops the run before either use of the file begins.
    claim_named_input(given, f.eq, "E-Equations file is a file the run writes");
    open_with_suffix(xqun1::eqsun, "old", "unformatted", given, f.eq, xqbas1::eqsfil,
                     "E-Could not open Equations file", errmes);
    xqlg1::eqsop = true;
    // The model name, version and identifier from the file serve as starting values. The "model
    // =", "version =" and "identifier =" statements are read later and override them.
    rmodel(xqun1::eqsun, false, "", text_out(a.model), a.vers, text_out(a.modid), errmes);
    kqiefn(0, xqun1::eqsun, "Using existing Equations file", errmes);
    if (statement_word("use bcv file", 4, word, errmes)) {
      say("%% Sorry, ", "\"use bcv file\"", " no longer supported.\\\\n   It was replaced in Release 10 by ",
          "\"use slc file\"", ".");
      stop("E-Use BCV file no longer supported");
    }
    // Unless the user names another, the SLC file has the Equations file's name with ".slc" as its
    // suffix; open_with_suffix adds the suffix.
    std::string slc = given;
    // An SLC file the user names is the user's choice; the one taken by the Equations file's name is checked.
    const bool slc_named = statement_word("use slc file", 4, word, errmes);
    if (slc_named) slc = statement_name(word.view(), f, ".slc", errmes);
    claim_named_input(slc, ".slc", "E-SLC file is a file the run writes");
    open_with_suffix(xqun1::bcvun, "old", "unformatted", slc, ".slc", xqbas1::bcvfil,
                     "E-Could not open existing SLC file", errmes);
    xqlg1::bcvop = true;
    // From here on the flag marks a run that starts from existing files: no records are written to
    // the Equations file, no display file is made, and coefficient_files checks the new SLC name
    // against the old one.
    a.usoebc = true;
    kqiefn(0, xqun1::bcvun, "Using existing SLC file", errmes);
    // Both files must be open before their identities can be read. If the Equations file has none
    // there is nothing to compare and the pair is accepted. If it has one and the SLC file is
    // blank, the two differ and the run stops, unless the user named the SLC file.
    const FixedText<16> on_eq = equations_identity(xqun1::eqsun, errmes);
    const FixedText<16> on_slc = equations_identity(xqun1::bcvun, errmes);
    // Every SLC file written with an Equations file that has an identity carries it: one without any
    // beside such a file was written by a run without that Equations file (or by an earlier release).
    if (!slc_named && !on_eq.blank() && !(on_eq == on_slc)) {
      say("\\\\n %% The SLC file\\\\b '", xqbas1::bcvfil.trimmed(), "' was not written with the Equations file\\\\b '",
          xqbas1::eqsfil.trimmed(), "'.",
          on_slc.blank() ? "\\\\n   (It carries no identity of equations: a run that wrote no Equations file,"
                           "\\\\n   or an earlier release, wrote it.)"
                         : "\\\\n   (A later run that did not complete may have replaced the Equations file"
                           "\\\\n   and left the SLC file of an earlier run beside it.)",
          "\\\\n   Run again from the data with ",
          "\"equations file =\"", " to write the Equations file and its SLC file anew,\\\\n   or name the SLC file of ",
          "the run that wrote this Equations file (", "\"use slc file\"", ").");
      stop("E-SLC file not written with the Equations file");
    }
    // The new SLC file holds the coefficient values read from this SLC file, so it carries this file's
    // identity: one the user named, written with other equations, stays unlike the Equations file's.
    f.eqid = slc_named || on_eq.blank() ? on_slc : on_eq;
  } else {
    // A slave run never creates an Equations file, even if the statement stands in the Command
    // file it reads.
    if (!a.servant.isslave && statement_word("equations file =", 4, word, errmes)) {
      a.svef = true;
      const std::string given = statement_name(word.view(), f, f.eq, errmes);
      // A "4b" Equations file is a file of sequential records, not a header array file.
      const bool four_b = kqbas1_variables::programeqfilewritetype == "4b";
      open_with_suffix(xqun1::eqsun, "new", four_b ? "unformatted" : "header", given, f.eq, xqbas1::eqsfil,
                       "E-Could not open Equations file", errmes);
      xqlg1::eqsop = true;
      kqiefn(0, xqun1::eqsun, "New Equations file is", errmes);
      kqfnrp("equations file", xqun1::eqsun, errmes);
    }
    if (!a.svef) {
      a.svef = false;
      // With no Equations file to save, the equations are still needed for a simulation or when
      // usenwt or rnwterrinit is set. If none of these holds, the work is switched off here,
      // though the model statements below are still read.
      if (!a.pgdsim && !a.usenwt && !a.rnwterrinit) a.pgdoeq = false;
    }
  }
  if (statement_word("model =", 3, word, errmes)) a.model = word.view();
  std::int32_t ival = 0;
  {
    bool found = false;
    float rval = 0.0F;
    FixedText<512> w;
    cmpsc("version =", 'i', 3, found, text_out(w), ival, rval, errmes);
    // Without the statement the version stays as it was: 1 by default, or the number read from an
    // existing Equations file.
    if (found) a.vers = ival;
  }
  std::int32_t number = 0;
  cmgnck("identifier =", number, errmes);
  if (number > 0) {
    // The keyword with its equals sign has 12 characters, so adding 13 also passes the character
    // after it. The absolute value is taken, so a negative stored start counts by its size.
    const std::int32_t from = std::abs(kqcm::cmst(number)) + 13;
    std::string id;
    // The end position is not included. With a start of 100 and an end of 120, positions 113 to
    // 119 are copied; if the end does not lie beyond the first position, nothing is copied and the
    // identifier is empty.
    for (std::int32_t k = from; k < kqcm::cmen(number); ++k) id += kqcm::cmch(k);
    a.modid = id;
  }
  say(" (Model is '", a.model.trimmed(), "'.   Version number is ", std::to_string(a.vers), ".)");
  if (!a.modid.blank()) say(" (Model identifier is\\\\b '", a.modid.trimmed(), "'.)");
  if (a.svef) a.leqsf = nlfnam(xqbas1::eqsfil.view(), 512);
  if (a.usoebc) a.lbcvf = nlfnam(xqbas1::bcvfil.view(), 512);
  // Records go only to an Equations file that this run is writing. One opened for reading is left
  // unchanged.
  if (a.svef && !a.usoebc) {
    const std::string eq = trimmed(xqbas1::eqsfil);
    // The name must be longer than its suffix, otherwise the subtraction below would wrap round to
    // a huge unsigned length or leave no stem. If the suffix were ".eq4", "sj.eq4" would give
    // "sj.ewk".
    if (eq.size() <= f.eq.size()) stop("E-EWK length error", termination::prog_err_id);
    xqbas1::ewkfil = eq.substr(0, eq.size() - f.eq.size()) + ".ewk";
    const FixedText<2>& wt = kqbas1_variables::programeqfilewritetype;
    creation_and_history(xqun1::eqsun, wt, "eq4", a, errmes);
    write_type(xqun1::eqsun, wt, errmes);
    blanks(xqun1::eqsun, errmes);
    // The program, release and version records are headers of the header array form.
    if (wt != "4b") {
      program_name(xqun1::eqsun, "Program which created this Equations file", errmes);
      kqwpri(xqun1::eqsun, errmes);
      version_one(xqun1::eqsun, "Equations file Version number", errmes);
      // The identity is kept in f as well as written to the file, because coefficient_files later
      // puts the same value on the SLC file. This function must therefore run before that one. A
      // new "4b" Equations file is given no identity.
      f.eqid = new_equations_identity();
      one_string(xqun1::eqsun, eqid_header, f.eqid, eqid_lname, errmes);
    }
  }
}

// The Solution file's name without its suffix (letter case ignored): the stem its work files are named after.
std::string solution_stem(const std::string& namexs, std::string_view suffix) {
  // Trailing blanks go first, since they would hide the suffix. With the suffix ".sl4", both
  // "sj.sl4" and "sj.SL4" give "sj", while "sj.v2" is returned whole because only the expected
  // suffix is removed.
  std::string stem(trim_right(namexs));
  if (stem.size() >= suffix.size() && same_ignoring_case(stem.substr(stem.size() - suffix.size()), suffix))
    stem.resize(stem.size() - suffix.size());
  return stem;
}

// One run at a time uses the work files of a Solution file: the lock file beside them (the Solution
// file's name with ".lck" in place of its suffix) is locked until the process ends.
void lock_work_files(const std::string& namexs, std::string_view suffix) {
  const std::string lock_file = solution_stem(namexs, suffix) + ".lck";
  // The check on the lock file's name comes before the lock is taken, so a result file of that
  // name is not used as a lock file.
  refuse_lock_over_result(lock_file);
  const kq_run_lock::Result r = kq_run_lock::take(lock_file);
  // Taking the lock may also have cleared up after a run that ended early. The user is told how
  // many files went, and the process number is given only if it is known, that is, above 0.
  if (r.removed > 0)
    say(cat_text(" (An earlier run of these files", r.holder > 0 ? cat_text(", process ", std::to_string(r.holder), ",") : "",
                 " ended before its end: the ", std::to_string(r.removed), r.removed == 1 ? " file" : " files",
                 " it left (its work files and unfinished results) are removed.)"));
  for (const std::string& name : r.left) kq_files::say_left_in_place(name);
  for (const std::string& line : r.settled) say(line);
  // This run's LOG is its own (claimed when it was opened): it keeps the reason for the stop, which
  // goes to the terminal too.
  if (r.outcome == kq_run_lock::Outcome::held || r.outcome == kq_run_lock::Outcome::foreign) {
    // A separate error text is used, so the outcome of redirecting the log does not mix with the
    // errors of the run, which is about to stop anyway.
    ErrorText e;
    log_also_to_terminal(e);
    if (r.outcome == kq_run_lock::Outcome::foreign) {
      std::string note = kq_run_lock::foreign_note(r, lock_file);
      // The first letter is replaced by a capital so that the note can open a sentence. This needs
      // a note that is not empty and that begins with the letter a.
      note[0] = 'A';
      say(cat_text(" %% ", note, "; move it away."));
      stop(cat_text("E-Not a lock file of this program: ", lock_file), termination::user_err_id);
    }
    // The lock's name is the claim file's name of a file named as the Solution file without its suffix
    // (an input another run reads, say): the line names the lock and that file.
    const std::string file = lock_file.substr(0, lock_file.size() - 4);
    say(cat_text(" %% The run cannot take the lock '", lock_file, "' of the work files of its Solution file:\\\\n  ",
                 r.shared ? cat_text("another run reads the file '", file, "', whose claim has that name.")
                          : cat_text("another run", kq_run_lock::holder_note(r), " holds it.")));
    stop(cat_text("E-Another run is using these files", kq_run_lock::holder_note(r)), termination::user_err_id);
  }
  // Unlocked, a second run of the Solution file started now would write the same work files and
  // results as this one. A file system that takes no locks at all still runs the program, saying so.
  if (kq_run_lock::no_locks(r))
    say(cat_text(" %% No lock can be taken on the file '", lock_file, "': ", r.reason,
                 ".\\\\n The file system of the folder takes no locks, so another run using the same files at\\\\n"
                 " the same time would not be stopped. Run one at a time, or in a folder on a file system that\\\\n"
                 " takes locks."));
  else if (r.outcome == kq_run_lock::Outcome::failed)
    say(cat_text(" (No lock could be taken on the file '", lock_file, "': ", r.reason, ".)"));
}

// 7.2: the Solution file.
void solution_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes) {
  if (!a.pgdsim) return;
  std::string name;
  FixedText<512> word;
  // The name is chosen in a fixed order: the one handed to a slave run, then the "solution file ="
  // statement, then the Command-file root. If none of them applies, the run stops with advice.
  if (a.servant.isslave) {
    name = trimmed(a.servant.thisslaveoutputfile);
    FixedText<512> n = name;
    // The slave's name goes through kqomsf with the Solution suffix because open_with_suffix is
    // given that suffix separately.
    kqomsf(text_out(n), f.sln, errmes);
    name = n.trim_str();
  } else if (iscmdf && statement_word("solution file =", 4, word, errmes)) {
    name = statement_name(word.view(), f, f.sln, errmes);
  } else if (f.cmrtok) {
    name = f.cmroot;
  } else {
    say("\\\\n %% Solution file name has not been specified.\\\\n (Put a statement of the form\\\\n  ",
        "\"solution file = <file_name> ;\"", "\\\\n in your Command file.)");
    say("(Alternatively, change Command file name suffix to ", "\".CMF\"",
        ".\\\\n Then Solution file will be given same name as Command file.)");
    stop("E-Solution file name not specified");
  }
  // Locking comes before the file is staged or opened, so a second run on the same Solution file
  // is stopped before it creates anything there. Slave runs skip this step.
  if (!a.servant.isslave) {
    lock_work_files(name, f.sln);
    // The work files named after the Command file too, once the LOG, which keeps the reason for a
    // stop, is the run's own.
    if (iscmdf) claim_command_file_work_files(kqbas1_variables::cmdfil.view());
  }
  // The Solution file is the one result staged with the principal role; the coefficient files and
  // the extrapolation file are staged as companions.
  stage_result_file(name, f.sln, fio::Role::principal);
  {
    // The longest name made from the stem, the assertion-failure file's, must fit as the temporary
    // name does.
    const std::string stem = solution_stem(name, f.sln);
    // A slave's number becomes the "-ms" part of its assertion file name and so adds to the length
    // being checked. Other runs use 0, which adds nothing.
    const std::int32_t k = a.servant.isslave ? a.servant.thisslavekmstsl : 0;
    check_derived_name(stem + f.sln, assertion_file_name(stem, k),
                       "the run names its file of assertion failures after it", "",
                       "E-Solution file name too long for the names made from it");
  }
  open_with_suffix(xqun1::slnun, "new", "header", name, f.sln, xqbas1::slnfil, "E-Unable to open Solution file",
                   errmes);
  kqiefn(0, xqun1::slnun, "Solution file is", errmes);
  xqlg1::slnop = true;
  a.lslnf = nlfnam(xqbas1::slnfil.view(), 512);
  const std::string full = trimmed(xqbas1::slnfil);
  // Exactly four characters are cut, so "run1.sl4" gives "run1"; a name shorter than four
  // characters gives an empty stem. The SLC, UDC, AVC and extrapolation files are named from this
  // stem, which is why the Solution file has to be opened before them.
  f.stem = full.substr(0, full.size() >= 4 ? full.size() - 4 : 0);
  const std::int32_t u = xqun1::slnun;
  const FixedText<2>& wt = kqbas1_variables::programslfilewritetype;
  creation_and_history(u, wt, "sl4", a, errmes);
  wrtmdt(u, "unformatted", time_date(errmes), "XXTD", "when SL4 and SLC files created", errmes);
  write_type(u, wt, errmes);
  blanks(u, errmes);
  program_name(u, "Program which created this Solution file", errmes);
  kqwpri(u, errmes);
  {
    // version_one leaves the report flag alone, unlike program_name, so it is turned off around
    // the call here. The Equations file's version record is written with the flag as it stands.
    const bool saved = kqbas1_variables::putcv_write_log_report;
    kqbas1_variables::putcv_write_log_report = false;
    version_one(u, "Solution file Version number", errmes);
    kqbas1_variables::putcv_write_log_report = saved;
  }
  // The object lives until the function returns and so spans the three text records that follow.
  axt_read::EchoOff off;
  using namespace kqbas1_variables;
  // An unknown path is written as the text "<not known>", so the record is present on the file
  // either way. The working directory below is treated the same.
  putcsha(programfullpathnameknown ? programfullpathname.trimmed() : std::string_view("<not known>"), u, "PGNM",
          "Full path name of program which wrote this file", 128, errmes);
  putcsha(currentdirectoryknown ? currentdirectory.trimmed() : std::string_view("<not known>"), u, "WDIR",
          "Working directory when this file was written", 128, errmes);
  putcsha(kqcommandline.view(), u, "CMDL", "Command line when this file was written", 128, errmes);
}

// 7.3: the SLC, UDC, AVC and CVL files.
void coefficient_files(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes) {
  a.doslc = a.pgdsim;
  // A slave run reads coefficients from an SLC file it was given and creates no coefficient files
  // of its own, hence the return once that file is open.
  if (a.servant.isslave) {
    new_unit(xqslc1::slcun, "SLCUN ", errmes);
    xqrun1::slcfil = a.servant.thisslaveslcinfofile;
    open_or_stop(xqslc1::slcun, trimmed(a.servant.thisslaveslcinfofile), "old", "header",
                 "E-Could not open existing SlaveSLCFile", errmes, true);
    xqslc1::slcop = true;
    return;
  }
  a.wrudc = a.wravc = false;
  if (a.pgdsim && iscmdf) {
    bool slc = true;
    cmpyn("slc file", slc, "Will produce SLC file", "Will not produce SLC file", errmes);
    // Answering no does not clear doslc: the SLC file is still created and written, and only
    // delnewslc records that it is not wanted. The AVC test below can therefore still find doslc
    // true.
    a.delnewslc = !slc;
    // A request on the command line takes precedence, and the "udc file" statement is then not
    // consulted at all.
    if (a.cl.udcsetcommandline) {
      say("[Will produce UDC file (command line).]");
      a.wrudc = true;
    } else {
      cmpyn("udc file", a.wrudc, "Will produce UDC file", "Will not produce UDC file", errmes);
    }
    cmpyn("avc file", a.wravc, "Will produce AVC file", "Will not produce AVC file", errmes);
    if (a.wravc && !(a.doslc && a.wrudc)) {
      say("\\\\n %% Can only write AVC file if producing both SLC and UDC files.\\\\n");
      stop("E-AVC/SLC/UDC problem");
    }
  }
  if (iscmdf) {
    FixedText<512> word;
    if (statement_word("CVL file =", 4, word, errmes)) {
      a.wrcvl = true;
      std::string w = word.trim_str();
      // A plain "yes" is turned into the "<cmf>" mark, so that statement_name can put in the
      // Command-file root and the CVL file is named after the Command file.
      if (same_ignoring_case(w, "yes")) w = "<cmf>";
      xqrun1::cvlfil = w;
    }
    // A simulation takes precedence over a CVL file. The request is dropped with a message and the
    // run goes on.
    if (a.wrcvl && a.pgdsim) {
      say("\\\\n Ignoring request to write CVL file since are doing simulation.\\\\n");
      a.wrcvl = false;
    }
  }
  // The SLC and CVL files share the unit slcun, so both can never be open together. The steps
  // above already exclude the pair, and reaching this stop counts as a program error.
  if (a.doslc && a.wrcvl) stop("E-DOSLC/WRCVL problem", termination::prog_err_id);
  if (a.wrcvl) {
    new_unit(xqslc1::slcun, "CVLUN ", errmes);
    say("\\\\n (Will write CVL file)");
    const std::string name = statement_name(xqrun1::cvlfil.view(), f, ".cvl", errmes) + ".cvl";
    xqrun1::cvlfil = name;
    stage_result_file(name, {}, fio::Role::companion);
    open_or_stop(xqslc1::slcun, name, "new", "header", "E-Unable to open CVL file", errmes);
    xqslc1::slcop = true;
    wrtmdt(xqslc1::slcun, "unformatted", time_date(errmes), "XXTD", "when CVL file created", errmes);
    write_type(xqslc1::slcun, kqbas1_variables::programslfilewritetype, errmes);
    blanks(xqslc1::slcun, errmes);
    wrcref(xqslc1::slcun, a.prognv.view(), "header", errmes);
    history(xqslc1::slcun, "slc", a, errmes);
  }
  if (a.doslc) {
    new_unit(xqslc1::slcun, "SLCUN ", errmes);
    xqrun1::slcfil = f.stem + ".slc";
    // The old SLC file is open for reading at this point, so creating a new one over it would
    // destroy the run's own input. Letter case is ignored, so names that differ only in case also
    // count as a clash.
    if (a.usoebc && same_ignoring_case(trimmed(xqbas1::bcvfil), trimmed(xqrun1::slcfil))) {
      say("\\\\n %% You are using an old SLC file which has the same name\\\\n   as the one you are about to create. "
          "Please change \\\\n          one of these names.");
      stop("E-Old/new SLC name clash");
    }
    stage_result_file(trimmed(xqrun1::slcfil), {}, fio::Role::companion);
    open_or_stop(xqslc1::slcun, trimmed(xqrun1::slcfil), "new", "header", "E-Unable to open new SLC file", errmes);
    xqslc1::slcop = true;
    wrcref(xqslc1::slcun, a.prognv.view(), "header", errmes);
    history(xqslc1::slcun, "slc", a, errmes);
  }
  if (a.wrudc) {
    new_unit(a.udcun, "UDCUN ", errmes);
    xqrun1::udcfil = f.stem + ".udc";
    stage_result_file(trimmed(xqrun1::udcfil), {}, fio::Role::companion);
    open_or_stop(a.udcun, trimmed(xqrun1::udcfil), "new", "header", "E-Unable to open UDC file", errmes);
    wrcref(a.udcun, a.prognv.view(), "header", errmes);
  }
  if (a.wravc) {
    new_unit(a.avcun, "AVCUN ", errmes);
    xqrun1::avcfil = f.stem + ".avc";
    stage_result_file(trimmed(xqrun1::avcfil), {}, fio::Role::companion);
    open_or_stop(a.avcun, trimmed(xqrun1::avcfil), "new", "header", "E-Unable to open AVC file", errmes);
    wrcref(a.avcun, a.prognv.view(), "header", errmes);
  }
  // These three files share the same closing steps, so they run through one table. The CVL file is
  // not in it because its stamp, type and blank records were written when it was opened.
  struct Opened {
    bool on;
    std::int32_t unit;
    std::string_view lname;
  };
  const Opened opened[] = {{a.doslc, xqslc1::slcun, "when SL4 and SLC files created"},
                           {a.wrudc, a.udcun, "when SL4 and UDC files created"},
                           {a.wravc, a.avcun, "when SL4 and AVC files created"}};
  for (const Opened& o : opened) {
    // The flag is tested before the unit is used, because the unit of a file that was not
    // requested was not assigned in this function.
    if (!o.on) continue;
    wrtmdt(o.unit, "unformatted", time_date(errmes), "XXTD", o.lname, errmes);
    write_type(o.unit, kqbas1_variables::programslfilewritetype, errmes);
    blanks(o.unit, errmes);
  }
  // The identity goes on the SLC file only, and a blank one is left out, so that its absence can
  // be recognised when the file is read later.
  if (a.doslc && !f.eqid.blank()) one_string(xqslc1::slcun, eqid_header, f.eqid, eqid_lname, errmes);
}

// 7.4: the records copied from the auxiliary table file and the Command file.
void copied_records(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes) {
  if (a.servant.isslave) return;
  // Some records are copied to one file only, the target: the Solution file in a simulation,
  // otherwise the CVL file. A run that writes neither has nothing to copy.
  std::int32_t target = 0;
  if (a.pgdsim)
    target = xqun1::slnun;
  else if (a.wrcvl)
    target = xqslc1::slcun;
  else
    return;
  axt_read::EchoOff off;
  // The SLC or CVL, UDC and AVC files besides the Solution file.
  std::vector<std::int32_t> others;
  if (a.doslc || a.wrcvl) others.push_back(xqslc1::slcun);
  if (a.wrudc) others.push_back(a.udcun);
  if (a.wravc) others.push_back(a.avcun);
  std::vector<std::int32_t> all;
  // The Solution file comes first, then the rest. A simulation with SLC and UDC files gives three
  // units, while a run that writes just a CVL file gives one, which is then also the target.
  if (a.pgdsim) all.push_back(xqun1::slnun);
  all.insert(all.end(), others.begin(), others.end());

  // The JQFL and STFL records are optional and go to the target alone; STFL is copied only for a
  // simulation. The time stamp that follows is required and goes to every file in the list.
  if (has_header(f.axtun, "JQFL", errmes)) kqtrhd("JQFL", f.axtun, target, errmes);
  if (a.pgdsim && has_header(f.axtun, "STFL", errmes)) kqtrhd("STFL", f.axtun, target, errmes);
  bool found = false;
  FixedText<40> stamp;
  FixedText<70> lname;
  rdtmdt(f.axtun, "unformatted", "DTXT", found, text_out(stamp), text_out(lname), errmes);
  // The auxiliary table file is expected to carry its creation stamp, so a missing one ends the
  // run as a program error and not as a user error.
  if (!found) stop("E-Time/date stamp not found on AXT/VQT file", termination::prog_err_id);
  for (std::int32_t u : all) wrtmdt(u, "unformatted", stamp.view(), "XXTT", "when MORVA created MIN,AXT/VQT files", errmes);
  if (has_header(f.axtun, "TSFN", errmes)) {
    std::array<FixedText<256>, 2> tsfn{};
    getcvc(f.axtun, "TSFN", TextArraySpan(std::span<FixedText<256>>(tsfn)), 2, 1, 2, 256, text_out(lname), errmes);
    for (std::int32_t u : all)
      putcv(u, "TSFN", TextArrayView(std::span<const FixedText<256>>(tsfn)), 2, 1, 2, 256, lname.trimmed(), errmes);
  }
  // What follows needs a Command file to copy from, so an interactive run is finished here.
  if (!iscmdf) return;
  std::int32_t cmfun = 0;
  new_unit(cmfun, "XCMFUN", errmes);
  // One removed or renamed since the run read it would leave the Solution file without it, and the
  // run would end as if all were written.
  if (!new_files::try_open(cmfun, kqbas1_variables::cmdfil.trim_str(), "old", "formatted", errmes)) {
    say("\\\\n %% The Command file \\\\b'", kqbas1_variables::cmdfil.trimmed(),
        "'\\\\b is no longer there to be copied into the new files.\\\\n Run the program again with the file in its place.");
    stop("E-Command file changed during the run");
  }
  // A Command file replaced or edited since the run read its statements (a closure rewritten
  // meanwhile, say) would stand in the Solution file beside results it did not give.
  if (!command_file_as_read(cmfun)) {
    // The file is closed with "keep" before the stop, so the user's Command file stays in place.
    clfile(cmfun, "keep", errmes);
    say("\\\\n %% The Command file \\\\b'", kqbas1_variables::cmdfil.trimmed(),
        "'\\\\b has changed since this run read it.\\\\n Run the program again on the file as it is now.");
    stop("E-Command file changed during the run");
  }
  bool headfd = false;
  std::int32_t totlin = 0;
  const FixedText<2>& wt = kqbas1_variables::programslfilewritetype;
  // The text of the Command file goes to the target only, in the form that matches the write type
  // of the result files. The other files receive just its name, through CMFN below.
  kqdt4b(wt == "4b" ? "tto4b" : "ttoha", cmfun, target, 0, "CMDF", headfd, totlin, errmes);
  clfile(cmfun, "keep", errmes);
  // The unit number is given back only after the file on it has been closed.
  kqunit("end", cmfun, errmes);
  const FixedText<256> cmfn = kqbas1_variables::cmdfil.view().substr(0, 256);
  for (std::int32_t u : all) one_string(u, "CMFN", cmfn, "Name of the Command file", errmes);
}

// 7.5: the extrapolation-accuracy file.
void extrapolation_accuracy_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes) {
  // The flag is cleared first and set only after a successful open, so every early return leaves
  // it saying that there is no such file.
  xqlg1::slxop = false;
  const bool debug1 = xqdebg::debg[1] != 0;
  if (!a.pgdsim || !(a.extrap || debug1)) return;
  char answer = 'n';
  if (iscmdf) {
    bool found = false;
    cmpsoc("extrapolation accuracy file =", 5, "yn", found, answer, errmes);
    // A Command file without the statement gets no file and no message. The closing message is for
    // an answer of no and for an interactive run whose open failed.
    if (!found) return;
  } else {
    say("\\\\n Do you want an Extrapolation Accuracy file?  [y/N]  ");
    // A blank is an accepted answer too; since it is neither y nor Y, pressing return means no, as
    // the prompt shows.
    ansck(answer, " yn", errmes);
  }
  if (answer == 'y' || answer == 'Y') {
    const std::string name = f.stem + f.xac;
    stage_result_file(name, {}, fio::Role::companion);
    const bool ok = new_files::try_open(xqun1::slxun, name, "new", "formatted", errmes);
    // A failed open ends a run driven by a Command file, but an interactive run carries on without
    // the file.
    if (!ok && iscmdf) stop("E-Could not open XAC file");
    if (ok) {
      xqlg1::slxop = true;
      const std::int32_t u = xqun1::slxun;
      const auto line = [&](const std::string& s) { kq_output::kq_to_out('f', u, s); };
      if (a.extrap) {
        line("");
        line(" Results shown in the extrapolation part of this file are");
        std::string counts = "  ";
        // The steps are counted from 1 and the array from 0. Step counts of 2, 4 and 6 give
        // "2-step,  4-step,  6-step" before the words about extrapolated results.
        for (std::int32_t k = 1; k <= a.nmstsl; ++k) {
          if (k > 1) counts += ",  ";
          counts += std::to_string(a.mstsl[static_cast<std::size_t>(k - 1)]) + "-step";
        }
        line(" " + counts + "  and extrapolated results.");
        if (debug1) {
          line("");
          line(" (Partial results from each step are also shown here.)");
        }
      } else {
        line("");
        // Without extrapolation the file exists for the debug output alone, and only the first
        // step count is mentioned.
        line(" (Partial results from each of the " + std::to_string(a.mstsl[0]) + " steps are shown here.)");
      }
      // The first call writes the file's name into the file itself; the later one with unit 0
      // reports it to the user.
      kqiefn(u, u, "This Extrapolation Accuracy file is", errmes);
      wrcref(u, a.prognv.view(), "print", errmes);
      kqiefn(0, u, "Extrapolation Accuracy file is", errmes);
      return;
    }
  }
  say(" (Not creating an Extrapolation Accuracy file)");
}

// 7.7: the display file.
void display_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes) {
  // No display file is made by a slave run or by one that starts from existing Equations and SLC
  // files.
  if (!a.pgdods || a.usoebc || a.servant.isslave) return;
  std::int32_t acrecl = 0;
  bool ok = false;
  if (iscmdf) {
    FixedText<512> word;
    std::string name;
    if (statement_word("display file =", 4, word, errmes)) {
      // The empty suffix keeps the name just as the user typed it, and nothing is added to it.
      // Only a name made from the Command-file root receives ".dis".
      name = statement_name(word.view(), f, "", errmes);
    } else if (f.cmrtok) {
      name = f.cmroot + ".dis";
    } else {
      say("\\\\n %% Display file name has not been specified.\\\\n (Put a statement of the form\\\\n  ",
          "\"display file = <file_name> ;\"", "\\\\n in your Command file.)");
      say("(Alternatively, change Command file name suffix to ", "\".CMF\"",
          ".\\\\n Then Display file will be given same root name as the Command file.)");
      stop("E-Display file name not specified");
    }
    xqbas1::dspfil = name;
    stage_result_file(name);
    opsfpn(xqrun1::dspun, name, "new", "formatted", a.dsppw, acrecl, ok, errmes);
    if (!ok) stop("E-Display file not opened");
    // Once the open is known to have succeeded, any remaining text that is not an error is
    // cleared, as the other openers here do.
    if (!is_error(errmes)) errmes = "";
    xqlg1::dspop = true;
    a.ldspf = nlfnam(xqbas1::dspfil.view(), 512);
    kqiefn(0, xqrun1::dspun, "Display file is", errmes);
  } else {
    say(" Name of the Display file \\\\n ------------------------");
    std::int32_t l = 0;
    opsfl(xqrun1::dspun, false, "", "new", "formatted", false, "", false, "", a.dsppw, acrecl,
          text_out(xqbas1::dspfil), l, true, ok, errmes);
    if (!ok) stop("E-Display file not opened");
    if (!is_error(errmes)) errmes = "";
    xqlg1::dspop = true;
  }
  xqlg1::kpdsp = true;
  kqiefn(xqrun1::dspun, xqrun1::dspun, "This Display file is", errmes);
  wrcref(xqrun1::dspun, a.prognv.view(), "print", errmes);
  // kqunit is given a copy of the unit number, so the global one cannot be altered by the call.
  // The width is passed within the code word: a width of 132 gives "w132".
  std::int32_t u = xqrun1::dspun;
  kqunit("w" + std::to_string(a.dsppw), u, errmes);
  kqfnrp("display file", xqrun1::dspun, errmes);
  // The count starts at 0 in name_defaults and goes up only after the display file is open and its
  // heading records are written.
  ++niouf::nioufl;
}

}  // namespace new_files

// These names, flags and units are globals that outlive a single run, so a test process that
// performs several runs calls this between them to keep one run's values out of the next.
void new_files_reset_for_tests() {
  using namespace xqbas1;
  eqsfil = dspfil = bcvfil = ewkfil = uwfil = swkfil = pwkfil = dwkfil = iwkfil = pnsfil = ensfil = "";
  assertfailopen = false;
  xqrun1::slcfil = xqrun1::cvlfil = xqrun1::udcfil = xqrun1::avcfil = xqrun1::dumpcuvallstepsfile = "";
  xqrun1::wrslc = false;
  // The unit numbers go back to 0, so that a number left from an earlier run is not taken for an
  // open file.
  xqrun1::udcun = xqrun1::avcun = 0;
  xqrun1::suifil = "";
  niouf::nioufl = 0;
}
