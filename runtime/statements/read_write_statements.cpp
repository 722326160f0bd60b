// xqdorwd: one READ, WRITE or DISPLAY statement: whether it acts in this pass, its argument sets
// and fixed elements, the file it uses, the echo, and the reader or writer of its kind; xqwuval:
// the terminal writes repeated with updated values.
#include "runtime/statements/read_write_statements.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_element_text.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "har/har_files.hpp"
#include "lu/solve_records.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/headings.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_memory.hpp"
#include "runtime/services/value_reader.hpp"
#include "runtime/services/value_writer.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "runtime/sets/mappings.hpp"
#include "runtime/sets/set_writers.hpp"
#include "runtime/sets/subsets.hpp"
#include "runtime/statements/column_order.hpp"
#include "runtime/statements/parameter_writes.hpp"
#include "runtime/statements/rwd_helpers.hpp"
#include "runtime/statements/statements_standins.hpp"
#include "runtime/statements/write_tables.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"

namespace {

namespace jq = jqxqcom1;
// Routine name handed to every stop raised through fail and user_fail, and to the four-digit
// header builder.
constexpr std::string_view me = "XQDORWD";
// Argument arrays have 15 slots, although the read and write tables fill at most 7 of them; the
// slots beyond stay 0.
constexpr std::int32_t max_args = 15;
using Args = std::array<std::int32_t, max_args>;
// Turns a 1-based argument position into an array index: position 1 gives 0, position 15 gives 14.
// Position 0 would wrap to a huge index, so loops over arguments start at 1.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Reports a program error, while user_fail reports one the user can cause. The stop can come back
// to the caller, so code that calls fail returns at once instead of going on with a bad statement.
void fail(std::string_view text, ErrorText& errmes) { rwd_helpers::stop(me, text, termination::prog_err_id, errmes); }
void user_fail(std::string_view text, ErrorText& errmes) {
  rwd_helpers::stop(me, text, termination::user_err_id, errmes);
}

// Per GAMS file (logical file number): which sets it holds already, "n" or "w" per set.
std::map<std::int32_t, std::vector<FixedText<1>>> gams_sets_written;

bool debug(std::int32_t k) { return xqdebg::debg[k] != 0; }

// Uses an ErrorText of its own, so trouble in reading the clock does not overwrite the statement's
// error text.
void time_line(std::string_view what) {
  FixedText<40> stamp;
  ErrorText e;
  kqtdc(std::span<char>(stamp.data(), 40), e);
  kq_output::kq_to_out('t', 0, "[", what, " read/write/display ", stamp.trimmed(), ".]");
}

// Header under which a terminal read's values are kept. read_values writes with it and carry_out
// reads with it, both from the read's number, so the two uses must stay the same.
std::string four_digit(std::int32_t r, ErrorText& errmes) { return set_writers::four_digits(r, me, errmes); }

// Everything one call works with.
struct Call {
  // ig is the statement, tbn its row in the read, write or display table. csno is negative for a
  // write of one set, where -csno is the set number. flno is -1 for the terminal, above 0 for a
  // logical file.
  std::int32_t ig = 0, tbn = 0, csno = 0, flno = 0, nind = 0, unit = 0, numsstouse = 0;
  FixedText<2> kind;
  FixedText<4> header;
  FixedText<15> name;
  FixedText<70> longname;
  // init starts as "y" and is replaced for reads alone, so the tests on it in acts mean something
  // for reads only.
  FixedText<1> form, openform, init = "y";
  FixedText<3> txoo;
  FixedText<1> datsep;
  bool writeupdatedvalues = false, broughtforward = false, isrd = false, iswr = false, isds = false;
  bool ishd = false, istx = false, writeallsets = false, writeoneset = false, wrmap0 = false;
  bool xwrvar = false, dsvar = false, nomrvln = true, blankln = false, ignorepostsimss = true;
  // Per argument: the coefficient's own set, the set the statement ranges over, and the fixed
  // element. An element number of 0 means the argument ranges, a positive one that it is fixed.
  Args fullargsetno{}, argsetno{}, argeltno{};
  // True when csno counts in the variable tables instead of the coefficient tables. It must be
  // asked before csno is used as an index, as the two numberings are separate.
  bool variable() const { return xwrvar || dsvar; }
  std::string_view csvctp() const { return variable() ? "vc" : "cs"; }
};

bool ordinary_pass() {
  return !vqinc1::prelim && !psimmod1::postsimpass1 && !psimmod1::postsimpass2 && !psimmod1::postsimpass3;
}

// Rule W: a write in post-sim pass 3 or an ordinary pass.
bool rule_w(const Call& c) {
  // True in the first calculation of the run or in post-simulation pass 3, the passes in which
  // file writes are normally done.
  const bool first = (xqrun1::calc1 && xqrun1::ksinta == 1) || psimmod1::postsimpass3;
  // A write of all sets is decided before doig is looked at, so its run flag has no say here.
  if (c.writeallsets) return xqrun1::dowr && first;
  if (!(jq::doig(c.ig) == "y")) return false;
  // In these passes a flagged write goes ahead, except one to a header array file when cpdoap is
  // set and cpskac is not.
  if (first) return !(c.ishd && cplog1::cpdoap && !cplog7::cpskac);
  if (cplog1::cpdoac && !cplog1a::cpfstpasdoneaccrun) return true;
  // In a later pass only terminal writes are repeated; a file write is not done a second time.
  return c.flno == -1;
}

// Whether the statement acts in this pass.
bool acts(const Call& c, ErrorText& errmes) {
  // For updated values the coefficient's csiufm flag decides alone; neither the pass nor doig is
  // asked.
  if (c.writeupdatedvalues) return jq::csiufm(c.csno) == "y";
  if (c.iswr && vqinc1b::updmod) {
    fail("E-UPDMOD should be false here", errmes);
    return false;
  }
  const bool doig_y = jq::doig(c.ig) == "y";
  // Not the same test as doig_y: a flag that is neither "y" nor "n" passes here and fails there.
  // Initial reads use this looser test, the other statements the strict one.
  const bool doig_not_n = !(jq::doig(c.ig) == "n");
  const bool p1 = psimmod1::postsimpass1, p2 = psimmod1::postsimpass2, p3 = psimmod1::postsimpass3;
  if (c.isrd) {
    // The preliminary pass takes initial reads only. In post-simulation passes 2 and 3 init is not
    // asked and doig must be "y".
    if (vqinc1::prelim) return c.init == "y" && doig_not_n;
    if (p1) return false;
    if (p2 || p3) return doig_y;
    return c.init == "y" && xqrun1::calc1 && doig_not_n;
  }
  if (c.isds) return !vqinc1::prelim && !p1 && !p2 && doig_y;
  if (c.flno == -1) {
    // Terminal writes also act in the preliminary pass and post-simulation pass 2, where the flag
    // alone decides. Writes to files never act there, as the last test of this function shows.
    if (vqinc1::prelim || p2) return doig_y;
    if (p1) return false;
    return rule_w(c);
  }
  if (vqinc1::prelim || p1 || p2) return false;
  return rule_w(c);
}

// The long name of a header-array write of coefficient c without one from the MRV file: that of the
// first earlier READ of c from a header array file, else the coefficient's name.
std::string read_long_name(std::int32_t ig, std::int32_t c) {
  // Looks only at statements before ig and stops at the first match, so with two earlier reads of
  // c the long name of the first one wins.
  for (std::int32_t g = 1; g < ig; ++g) {
    if (!(jq::igtp(g) == "rd")) continue;
    const std::int32_t r = jq::igtbn(g);
    const std::int32_t f = jq::rdfln(r);
    if (jq::rdcsn(r) == c && f > 0 && jq::rdinit(r) == "y" && jq::flfm(f) == "h" && !jq::rdlnm(r).blank())
      return jq::rdlnm(r).str();
  }
  return jq::csnam(c).trim_str();
}

// The echo text "NAME(COMM,"food")": ranged arguments by set name, fixed ones by element name.
std::string echo_text(const Call& c, ErrorText& errmes) {
  // Writes of sets have no coefficient, so there is no name or argument list to build; echo words
  // those cases itself.
  if (c.csno < 1) return std::string();
  std::string text(c.name.trimmed());
  if (c.nind < 1) return text;
  Args sets{};
  for (std::int32_t k = 1; k <= c.nind; ++k) {
    if (c.argeltno[at(k)] < 0) {
      fail("E-Do not expect ArgEltNo negative", errmes);
      return text;
    }
    // A fixed argument is passed with the coefficient's own set, a ranging one with the set of the
    // statement. With a first argument over set 4 and a second fixed at element 2 of own set 9,
    // sets begins 4, 9 and the elements begin 0, 2.
    sets[at(k)] = c.argeltno[at(k)] > 0 ? c.fullargsetno[at(k)] : c.argsetno[at(k)];
  }
  FixedText<512> part;
  std::int32_t length = 0;
  kqses3(c.nind, ",", max_args, sets, c.argeltno, jq::mmnst, rwd_helpers::set_names(), rwd_helpers::set_status(),
         std::as_const(jq::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(),
         std::span<char>(part.data(), 512), length, errmes);
  // The length is held between 0 and the 512 characters of the buffer, so an odd length from the
  // text builder cannot make substr read past it.
  return text + std::string(part.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 512))));
}

// Opens the statement's logical file on its unit when another file is open there.
void open_file(Call& c, ErrorText& errmes) {
  // Displays, terminal statements and statements without a file leave here, since they have no
  // logical file to open.
  if (c.flno < 1 || !(c.isrd || c.iswr) || !(c.ishd || (c.istx && c.unit != 0))) return;
  if (c.isrd) {
    // The file is already open on the read unit, which is left as it stands instead of being
    // opened again.
    if (c.flno == xqrun1::lfnord) return;
    xqcfn(jq::mmnfl, jq::afn, c.flno, xqrun1::rdfsno, errmes);
    xqcofl(jq::afn(c.flno, xqrun1::rdfsno).view(), xqrun1::rdun, xqrun1::lfnord, " ", "r", c.openform.view(),
           c.flno, xqrun1::rdfsno, jq::mmnfl, jq::afs.view(), 0, errmes);
  } else {
    if (c.flno == xqrun1::lfnowr) return;
    // The opener takes text files without a record length only (a line is never cut), so a
    // positive flrls of the file is not passed on.
    xqcfn(jq::mmnfl, jq::afn, c.flno, xqrun1::wrfsno, errmes);
    xqcofl(jq::afn(c.flno, xqrun1::wrfsno).view(), xqrun1::wrun, xqrun1::lfnowr, xqrun1::lffowr.view(), "w",
           c.openform.view(), c.flno, xqrun1::wrfsno, jq::mmnfl, jq::afs.view(), 0, errmes);
    // Remembered for the next change of output file: the opener is given the form of the file open
    // so far as well as the new one. It must be set after the opening, or the old form would be
    // lost.
    xqrun1::lffowr = c.openform;
  }
  if (errmes.view().substr(0, 2) == "E-") user_fail(errmes.trimmed(), errmes);
}

void echo(const Call& c, ErrorText& errmes) {
  if (!vqinc1::echo1) return;
  const std::string text = echo_text(c, errmes);
  if (c.isrd) {
    kq_output::kq_to_out('t', 0, "Reading ", text);
  } else if (c.isds) {
    kq_output::kq_to_out('t', 0, "Displaying ", text);
  } else if (c.writeoneset) {
    kq_output::kq_to_out('t', 0, "Writing elements of set \"", rwd_helpers::set_name(-c.csno), "\"");
  } else if (c.writeallsets) {
    kq_output::kq_to_out('t', 0, "Writing elements of all sets");
  } else if (c.csno > 0) {
    // Reads and displays were dealt with above, so tbn is a row of the write table here and may
    // index wrtabletype.
    if (jq::wrtabletype(c.tbn) == "n")
      kq_output::kq_to_out('t', 0, "Writing ", text);
    else
      kq_output::kq_to_out('t', 0, "Write(TABLE) beginning \"", text, "\"");
  }
}

// A GAMS write: the whole coefficient copied as reals and written as a PARAMETER block.
void gams_write(const Call& c, ErrorText& errmes) {
  if (c.csno < 1) return fail("E-Expect CSNO>0 for write to GAMS file", errmes);
  // The extents and sets handed to the GAMS writer have 7 places, so more arguments cannot be
  // passed on.
  if (c.nind > 7) {
    kq_output::kq_to_out('t', 0, "\\\\n Sorry, writes to GAMS files not yet implemented\\\\n",
                         "   for Coefficients with more than 7 arguments..");
    return fail("E-GAMS writes not implemented NIND>7", errmes);
  }
  // The block holds every value of the coefficient, so the statement must range over its own sets.
  for (std::int32_t k = 1; k <= c.nind; ++k)
    if (c.argeltno[at(k)] != 0 || c.argsetno[at(k)] != c.fullargsetno[at(k)])
      return user_fail(cat_text("E-GAMS write of ", c.name.trimmed(), " must be over its own sets"), errmes);
  Args sizes{};
  vqinc5::getsizesarray("cs", c.csno, sizes, errmes);
  if (jq::cstp(c.csno) == "i")
    kq_output::kq_to_out('t', 0, " [Writing integer coefficient \"", c.name.trimmed(), "\" as reals.]");
  // The real work array is sized for the whole coefficient before the span over it is made; a
  // resize after that could leave the span pointing at old storage. It is given back at the end of
  // this function.
  const std::int64_t n = jq::cssize(c.csno);
  kqrwk::kqarwi8(n, errmes);
  std::span<float> work(kqrwk::rwork.data(), static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  xqccuvv("cs", c.csno, false, "arr-nogaps", true, n, work, 1, false, 0, {}, 1, false, 0, {}, 1, errmes);
  std::array<std::int64_t, 7> extents{};
  std::array<std::int32_t, 7> sets{};
  for (std::int32_t k = 1; k <= 7; ++k) {
    // Unused places get extent 1, so the product of the seven extents still equals the number of
    // values. A 3 by 4 coefficient gives 3, 4, 1, 1, 1, 1, 1.
    extents[at(k)] = k <= c.nind ? sizes[at(k)] : 1;
    sets[at(k)] = k <= c.nind ? c.argsetno[at(k)] : 0;
  }
  // The entry is made on the first GAMS write to this file and kept between statements. The writer
  // gets it by reference, so what it marks is seen by later writes to the same file.
  std::vector<FixedText<1>>& written = gams_sets_written[c.flno];
  if (written.size() != static_cast<std::size_t>(jq::mmnst)) written.resize(static_cast<std::size_t>(jq::mmnst), "n");
  xqwrig(xqrun1::wrun, "r", c.nind, extents, work, extents, {}, jq::csnam(c.csno).view(), sets, jq::mmnst,
         rwd_helpers::set_names(), std::as_const(jq::ssz).view(), rwd_helpers::set_status(),
         std::as_const(jq::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(), false, true, jq::mmnst,
         std::span<FixedText<1>>(written), true, c.longname.view(), errmes);
  kqrwk::kqdrw(errmes);
}

// The largest extent of a read's part plus room for a label column: what a line of a
// spreadsheet-form array needs, in values of 16 characters.
std::int32_t spreadsheet_line_values(const Call& c) {
  // Takes the largest ranging set and adds 4. Sets of 3 and 20 elements give 24; fixed arguments
  // do not count, so a read of a single value gives 5.
  std::int32_t widest = 1;
  for (std::int32_t k = 1; k <= c.nind; ++k)
    if (c.argeltno[at(k)] == 0 && c.argsetno[at(k)] > 0) widest = std::max(widest, jq::ssz(c.argsetno[at(k)]));
  return widest + 4;
}

void read_values(Call& c, ErrorText& errmes) {
  const std::int32_t r = c.tbn;
  const char filetype = c.ishd ? 'h' : 't';
  // The stored settings apply in the first calculation of the first subinterval only; later reads
  // get "nnnn".
  const std::string_view settings = (xqrun1::ksint == 1 && xqrun1::calc1) ? xqchel::chstel.view() : "nnnn";
  std::array<std::int32_t, 7> sets7{}, elts7{};
  std::copy_n(c.argsetno.begin(), 7, sets7.begin());
  std::copy_n(c.argeltno.begin(), 7, elts7.begin());
  xqrdpcu(c.unit, filetype, c.header.view(), "cs", c.csno, sets7, elts7, jq::igpostsim(c.ig) == "y", settings,
          vqinc1::echo1, c.txoo, errmes, true);
  // Keeps the form the reader found in the file, which may differ from the one passed in, since
  // txoo is updated by the call.
  jq::rdtxor(r) = c.txoo.view().substr(0, 1);
  // The record length that a later text copy of a spreadsheet-form array needs.
  if (c.txoo(1) == 's' && r <= jq::rddrls.size()) jq::rddrls(r) = std::max(jq::rddrls(r), spreadsheet_line_values(c));
  // Values typed at the terminal exist nowhere else, so the preliminary pass copies them to the
  // header array file on rdtun. carry_out reads them from there in the first step, so the user is
  // not asked twice.
  if (vqinc1::prelim && c.flno == -1) {
    const std::string head = four_digit(r, errmes);
    const std::string lname = cat_text("Read number ", head, " from terminal");
    xqwcvva("cs", c.csno, false, "har", vqinc1::rdtun, head, lname, true, c.txoo.view(), " ", false, 0, {}, 1, false,
            0, {}, 1, false, 0, {}, 1, true, c.argsetno, c.argeltno, c.ignorepostsimss, c.numsstouse, errmes);
  }
}

// A write of values or a display; false when the call ends without the release that follows.
bool write_values(const Call& c, ErrorText& errmes) {
  // Variables are not checked for storage here; the allocation flag belongs to coefficients, and
  // csno would index the wrong table.
  if (!c.variable() && !jq::csisallocated(c.csno)) {
    if (debug(234)) return false;
    if (xqbas1::datamaniplowmem != 0) {
      // When data manipulation saves memory, a write or display can be done ahead of its place and
      // its coefficient released. A statement marked done ends quietly here; one not marked has
      // lost its values and is an error.
      if (jq::igdone(c.ig)) return false;
      kq_output::kq_to_out('t', 0, "XQDORWD. DataManipLowMem. Write/display of \"", c.name.trimmed(),
                           "\" should have been brought forward.");
      fail("E-Expect this to have been done (brought forward)", errmes);
      return false;
    }
    fail("E-Coefficient to be written/displayed is not allocated", errmes);
    return false;
  }
  // The order of the tests matters: a display is taken first because its file number is 0, which
  // would otherwise fall through to "txt".
  const std::string_view dest = c.isds ? "dsp" : c.ishd ? "har" : c.flno == -1 ? "ter" : "txt";
  // Integer coefficients with more than two arguments go out as reals to header array files and
  // displays; text and terminal writes keep them as integers.
  const bool writereal = !c.variable() && jq::cstp(c.csno) == "i" && c.nind > 2 && (c.ishd || c.isds);
  const std::int32_t unit = c.isds ? xqrun1::dspun : c.unit;
  xqwcvva(c.csvctp(), c.csno, c.writeupdatedvalues, dest, unit, c.header.view(), c.longname.view(), true,
          c.txoo.view(), c.datsep.view(), writereal, 0, {}, 1, false, 0, {}, 1, false, 0, {}, 1, true, c.argsetno,
          c.argeltno, c.ignorepostsimss, c.numsstouse, errmes);
  return true;
}

// Identifies statement and kind; false when the call ends here (a refused write of updated values).
bool identify(std::int32_t ignopassedin, Call& c, ErrorText& errmes) {
  const std::int32_t numig = jq::numig;
  // The argument carries the mode as well as the statement. With 100 statements, 37 is the
  // ordinary call, 137 is statement 37 brought forward, and -37 is statement 37 written with
  // updated values. Anything outside -100 to 200, or 0, is refused.
  if (ignopassedin == 0 || ignopassedin > 2 * numig || ignopassedin < -numig) {
    fail("E-Unexpected IGNOPassedIn", errmes);
    return false;
  }
  c.broughtforward = ignopassedin > numig;
  c.ig = c.broughtforward ? ignopassedin - numig : std::abs(ignopassedin);
  c.writeupdatedvalues = ignopassedin < 0;
  if (c.writeupdatedvalues && !(jq::igtp(c.ig) == "wr")) {
    fail("E-Expect write when IGNOPassedIn < 0", errmes);
    return false;
  }
  c.kind = jq::igtp(c.ig);
  // Shared state, set before acts is asked, so it names this statement's kind even when the
  // statement turns out to do nothing.
  vqinc1b::actp = c.kind;
  c.tbn = jq::igtbn(c.ig);
  if (c.kind == "rd") {
    const std::int32_t r = c.tbn;
    c.isrd = true;
    c.csno = jq::rdcsn(r);
    c.flno = jq::rdfln(r);
    c.header = jq::rdhd(r);
    if (c.csno < 1) {
      fail("E-Expect CSNO positive for read", errmes);
      return false;
    }
    c.init = jq::rdinit(r);
  } else if (c.kind == "wr") {
    const std::int32_t w = c.tbn;
    c.iswr = true;
    c.csno = jq::wrcsn(w);
    c.flno = jq::wrfln(w);
    c.header = jq::wrhd(w);
    c.xwrvar = jq::wrvar(w);
    c.nomrvln = jq::wrln(w).blank();
    // A marker text of 20 characters that stands for a long name left blank on purpose. It differs
    // from nomrvln, where no name was given and a default is made up later.
    c.blankln = jq::wrln(w).view().substr(0, 20) == " % Blank long name %";
    c.writeallsets = jq::wrtp(w).view() == "S";
    c.writeoneset = jq::wrtp(w).view() == "s";
    c.wrmap0 = !jq::wrmaptp(w).blank();
    // Updated values can be shown only for a plain coefficient. The error text is set without a
    // stop, and the caller sees it in errmes.
    if (c.writeupdatedvalues && (c.xwrvar || c.writeoneset || c.writeallsets || c.wrmap0 || c.csno < 1)) {
      errmes = "E-Should just write coeff if WriteUpdatedValues is true";
      return false;
    }
    if (!c.nomrvln && !c.blankln) c.longname = jq::wrln(w);
  } else if (c.kind == "ds") {
    c.isds = true;
    c.csno = jq::dscsn(c.tbn);
    // A negative number in the display table means a variable. The sign is taken off, and dsvar
    // then sends all later look-ups to the variable tables.
    if (c.csno < 0) {
      c.dsvar = true;
      c.csno = -c.csno;
    }
    c.flno = 0;
  } else {
    fail(cat_text("E-Unexpected ACTP: ", c.kind.view()), errmes);
    return false;
  }
  // Sets leave name empty and nind at 0, so the argument loops further on do nothing for them.
  if (c.csno > 0) {
    if (c.variable()) {
      c.name = jq::vcnam(c.csno);
      c.nind = jq::vcnind(c.csno);
    } else {
      c.name = jq::csnam(c.csno).view();
      c.nind = jq::csnind(c.csno);
    }
  }
  // File form and output unit.
  if (c.flno < 1) {
    // No logical file counts as text: form "t" for the terminal, blank otherwise. For a real file
    // istx means anything but a header array file, so GAMS files are included.
    c.istx = true;
    c.form = c.flno == -1 ? "t" : " ";
  } else {
    c.form = jq::flfm(c.flno);
    c.ishd = c.form == "h";
    c.istx = !c.ishd;
  }
  c.unit = c.iswr ? xqrun1::wrun : c.isrd ? xqrun1::rdun : xqrun1::dspun;
  // Unit 0 stands for the terminal. It replaces the read or write unit just chosen, so this must
  // come after it.
  if (c.istx && c.flno == -1) c.unit = 0;
  return true;
}

void carry_out(Call& c, ErrorText& errmes) {
  // Subsets in force.
  if (vqinc1::prelim || psimmod1::postsimpass1)
    xqnssbf(c.ig, c.numsstouse, errmes);
  else
    c.numsstouse = jq::numss;
  // Subsets made after the simulation are ignored except in the three post-simulation passes.
  c.ignorepostsimss = !(psimmod1::postsimpass1 || psimmod1::postsimpass2 || psimmod1::postsimpass3);
  if (c.csno > 0 && !c.writeoneset && !c.writeallsets) {
    std::int32_t nind = 0;
    // The own sets are fetched beside the statement's sets because later steps need both: the echo
    // for fixed arguments, the GAMS write to check that the whole coefficient is covered.
    vqinc5::getfullargsetno(c.csvctp(), c.csno, nind, c.fullargsetno, errmes);
    std::array<std::int32_t, 7> sets7{}, elts7{};
    vqinc5::getrwdseteltargno(c.kind.view(), c.csvctp(), c.tbn, sets7, elts7, errmes);
    std::copy(sets7.begin(), sets7.end(), c.argsetno.begin());
    std::copy(elts7.begin(), elts7.end(), c.argeltno.begin());
  }
  // A later pass of the step reads nothing: the updated values stand in for the file.
  if (c.isrd && ordinary_pass() && !xqrun1::fstpas) {
    if (vqinc1::echo1) kq_output::kq_to_out('t', 0, "Reading \"", c.name.trimmed(), "\"");
    if (jq::csiufm(c.csno) == "y")
      runtime_hooks::xqutca(c.csno, true, c.argsetno, c.argeltno, c.ignorepostsimss, c.numsstouse, errmes);
    // Leaves before any file is opened, so the position in the input file is not touched by later
    // passes.
    return;
  }
  // A terminal read of the first step reads back what was typed in the preliminary pass.
  if (c.isrd && c.flno == -1 && xqrun1::kstep == 1 && xqrun1::ksint == 1 && vqinc1::didpre && !vqinc1::prelim) {
    // From here on the statement is treated as a read from a header array file. flno stays -1,
    // which keeps open_file from opening anything; the file on rdtun is rewound here instead.
    c.unit = vqinc1::rdtun;
    c.header = four_digit(c.tbn, errmes);
    kqrew(c.unit, errmes);
    c.ishd = true;
    c.istx = false;
    c.form = "h";
  }
  // GAMS files are plain text to the opener; form itself keeps "g", which picks the GAMS writer
  // below.
  c.openform = c.form == "g" ? FixedText<1>("t") : c.form;
  // The file must be open before the header test below, which looks at what is on the unit.
  open_file(c, errmes);
  echo(c, errmes);

  // Dispatch: the first case that applies ends the call.
  if (c.isrd && c.ishd && jq::rdifheaderexists(c.tbn) == "y" && !har_files::file_has_header(c.unit, c.header.view())) {
    if (vqinc1::echo1)
      kq_output::kq_to_out('t', 0, "  [Header \"", c.header.trimmed(), "\" does not exist so nothing read.]");
    // A missing header is not an error for such a read: the coefficient keeps the values it had.
    return;
  }
  if (c.writeoneset) {
    // Undoes the sign that marks a write of one set. The long name is then a default from the
    // set's name and label, the given text, or blank for the blank marker.
    const std::int32_t s = -c.csno;
    FixedText<70> lname;
    if (c.nomrvln)
      lname = cat_text("Set ", rwd_helpers::set_name(s), " ", jq::stlb(s).view());
    else if (!c.blankln)
      lname = jq::wrln(c.tbn);
    if (c.istx)
      kq_output::kq_to_out('u', c.unit, "\\\\n! Elements of the set '", rwd_helpers::set_name(s),
                           "\\\\n! -------------------------\\\\n");
    xqwse(c.form(1), c.unit, s, jq::mmnst, rwd_helpers::set_names(), std::as_const(jq::ssz).view(),
          rwd_helpers::set_status(), std::as_const(jq::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(),
          c.header.view(), lname.view(), errmes);
    return;
  }
  if (c.writeallsets) {
    if (!(c.form == "h")) return fail("E-Expect write of all sets to go to HA file", errmes);
    xqwase('h', xqrun1::wrun, xqrun1::calc1 && xqrun1::ksinta == 1, psimmod1::postsimpass3, jq::mmnst, jq::numst,
           rwd_helpers::set_names(), std::as_const(jq::ssz).view(), rwd_helpers::set_status(),
           std::as_const(jq::stadd).view(), TextArrayView(jq::stlb), TextArrayView(jq::stelhd),
           TextArrayView(jq::stpostsim), vqinc3::mmel, rwd_helpers::element_names(), errmes);
    return;
  }
  // Handled before the text settings are chosen, because the GAMS block takes neither a text
  // option nor a separator.
  if (c.iswr && c.form == "g") {
    if (c.nomrvln && c.csno > 0) c.longname = read_long_name(c.ig, c.csno);
    return gams_write(c, errmes);
  }
  if (c.flno < 1) {
    // Without a file the run-wide text option applies, with a blank as separator; otherwise both
    // come from the file's own row.
    c.txoo = xqrun1::wtmo;
    c.datsep = " ";
  } else {
    c.txoo = jq::fltoo(c.flno);
    c.datsep = jq::flspsp(c.flno);
  }
  if (c.wrmap0) {
    const std::int32_t w = c.tbn;
    xqwmap(jq::wrfln(w), jq::wrhd(w).view(), jq::wrmaptp(w)(1), jq::wrcsn(w), jq::wrarg(w, 1),
           std::span<const std::int32_t, 15>(c.fullargsetno), std::span<const std::int32_t, 15>(c.argsetno),
           std::span<const std::int32_t, 15>(c.argeltno), c.nomrvln, jq::wrln(w).view(), c.unit, xqrun1::neltx,
           xqrun1::wtmo.view(), c.numsstouse, c.ignorepostsimss, errmes);
    return;
  }
  // Reads of this type go to a reader of their own, so the form found in the file has to be stored
  // here as well; read_values does it for the others.
  if (c.isrd && jq::rdtp(c.tbn) == "e") {
    xqrmpe(c.ig, c.unit, std::span<const std::int32_t, 15>(c.fullargsetno),
           std::span<const std::int32_t, 15>(c.argsetno), std::span<const std::int32_t, 15>(c.argeltno), c.numsstouse,
           c.ignorepostsimss, c.txoo, errmes);
    jq::rdtxor(c.tbn) = c.txoo.view().substr(0, 1);
    return;
  }
  if (c.iswr) {
    const std::int32_t w = c.tbn;
    Args wrarg{}, wrin{};
    for (std::int32_t k = 1; k <= c.nind && k <= 7; ++k) {
      wrarg[at(k)] = jq::wrarg(w, k);
      // Arguments as written in the statement, kept apart from the sets in argsetno; they are used
      // for the table debug output below.
      wrin[at(k)] = jq::wrseteltisin(w, k);
    }
    if (c.ishd && c.csno > 0) {
      if (c.nomrvln)
        c.longname = c.variable() ? std::string(c.name.trimmed()) : read_long_name(c.ig, c.csno);
      else if (c.blankln)
        c.longname = "%none%";  // what the value writer takes for a blank long name
    }
    if (!(jq::wrtabletype(w) == "n")) {
      // With this debug option a text table is replaced by a heading and the values; the memory
      // step that follows an ordinary table write is then left out.
      if (debug(232) && c.istx) {
        std::array<std::int64_t, max_args> sizes{};
        sizes.fill(1);
        for (std::int32_t k = 1; k <= c.nind; ++k)
          sizes[at(k)] = c.argeltno[at(k)] == 0 && c.argsetno[at(k)] > 0 ? jq::ssz(c.argsetno[at(k)]) : 1;
        const char type = c.variable() ? 'r' : jq::cstp(c.csno)(1);
        xqhwct2(c.unit, c.name.trimmed(), type, c.nind, sizes, ",", c.longname.trimmed(), c.argsetno, c.argeltno,
                jq::mmnst, rwd_helpers::set_names(), rwd_helpers::set_status(), std::as_const(jq::stadd).view(),
                vqinc3::mmel, rwd_helpers::element_names(), errmes);
        xqwctxa(c.csno, max_args, wrarg, wrin, c.unit, c.numsstouse, errmes);
        return;
      }
      xqwrtbl(c.ig, w, c.unit, errmes);
      // The memory step belongs to the statement's place in the order. A statement brought forward
      // runs before that place, so the step is skipped for it, here and at the end of the
      // function.
      if (!c.broughtforward) xqchmemaftig(c.ig, errmes);
      return;
    }
  }
  if (c.isrd) {
    read_values(c, errmes);
  } else if (!write_values(c, errmes)) {
    // Nothing was written, so the memory step is skipped too.
    return;
  }
  if (!c.broughtforward) xqchmemaftig(c.ig, errmes);
}

}  // namespace

// Identification comes first because acts needs the kind, file and table row it fills in. Each
// call starts from a fresh Call, so what passes from one statement to the next lies in the shared
// records and the GAMS set marks.
void xqdorwd(std::int32_t ignopassedin, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQDORWD");
  Call c;
  if (!identify(ignopassedin, c, errmes)) return;
  if (!acts(c, errmes)) return;
  if (debug(242)) time_line("Starting");
  carry_out(c, errmes);
  if (debug(242)) time_line("Ended");
}

void xqwuval(bool wtalls, std::int32_t, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWUVAL");
  // Without wtalls there are no repeated terminal writes and the call does nothing.
  if (!wtalls) return;
  for (std::int32_t ig = 1; ig <= jq::numig; ++ig) {
    if (!(jq::igtp(ig) == "wr")) continue;
    const std::int32_t w = jq::igtbn(ig);
    if (jq::wrfln(w) != -1) continue;
    // Only a plain coefficient write can show updated values.
    const bool plain = !jq::wrvar(w) && !(jq::wrtp(w).view() == "s") && !(jq::wrtp(w).view() == "S") &&
                       jq::wrmaptp(w).blank() && jq::wrcsn(w) >= 1 && jq::wrtabletype(w) == "n";
    if (!plain) continue;
    // The minus sign asks for updated values; xqdorwd then skips coefficients whose csiufm flag is
    // not "y".
    xqdorwd(-ig, errmes);
    // Stops at the first error, so a later write cannot overwrite its text.
    if (errmes.view().substr(0, 2) == "E-") return;
  }
}

// The set marks outlive a call, so without this a second test using the same file number would
// find sets marked by the first.
void read_write_statements_reset_for_tests() { gams_sets_written.clear(); }
