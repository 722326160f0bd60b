// SUBSET statements at run time: gate, block reservation, the four ways of filling a block and
// intertemporal offsets.
#include "runtime/sets/subsets.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "base/containers/kq_dicts_dup.hpp"
#include "base/hooks.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_names.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/header_queries.hpp"
#include "har/typed_headers.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/sets/map_checks.hpp"
#include "runtime/sets/set_stops.hpp"
#include "runtime/sets/set_stores.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace {

// Works out where the elements of a subset statement's small set lie in its big set. For ordinary
// sets the positions go into ssmp, one shared array cut into blocks: reserve hands out a block by
// moving nssmp, ssmpst keeps its start, and element i sits at start + i - 1. For intertemporal
// sets a single offset in ssios is enough. The entry points xqniss, xqssc and xqiss skip a
// statement that is already recorded. Kinds "s" and "C" can read blocks of earlier statements, so
// those must be filled first. Errors found here end in run_sets::stop, which does not return.
constexpr std::int32_t prog = termination::prog_err_id;
constexpr std::int32_t user = termination::user_err_id;

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

std::string_view set_name(std::int32_t s) { return jqxqcom1::stnam(s).trimmed(); }

std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }

// Step 1 of xqniss and xqiss after the register test: the statement kind, whether it is due in
// this pass, then its record and the echo line. False when it is not due.
bool due_and_recorded(std::string_view rname, std::int32_t igno, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (!(igtp(igno).view() == std::string_view("ss"))) run_sets::stop(rname, errmes, "E-Expect subset", prog);
  // A flag other than 'n' or 'y' leaves the statement due in whatever pass this is.
  const char flag = igpostsim(igno)(1);
  bool due = true;
  if (flag == 'n') {
    const bool first = xqrun1::fstpas, pre = vqinc1::prelim, dopre = vqinc1::dopre;
    // In the first pass an 'n' statement waits only if a preliminary pass is wanted (dopre) and
    // this is not it. In later passes it is due only in the preliminary pass.
    due = first ? (!dopre || pre) : (pre && dopre);
  } else if (flag == 'y') {
    due = psimmod1::postsimpass2;
  }
  if (!due) return false;
  // Recorded only once the statement is due: recording it earlier would make the callers skip it
  // in the pass where it has to run. From here on a repeated call returns at once.
  mapping_methods::mapping_checked_enter(mapping_methods::statement_key(igno));
  const std::int32_t ssno = igtbn(igno);
  say("'", set_name(ssltsn(ssno)), "' as a subset of '", set_name(ssbgsn(ssno)), "'");
  return true;
}

// Step 3: the block of subset SSNO at the end of the entries handed out so far.
void reserve(std::string_view rname, std::int32_t ssno, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int64_t n = ssz(ssltsn(ssno));
  // Every set has its size before a statement uses it, in the statement order of the program's own
  // auxiliary files: a small set without one is a subset table (header 'SSLS') that does not match.
  if (n < 0) {
    say(" The auxiliary table file does not match the program: subset ", std::to_string(ssno), " names set ",
        std::to_string(ssltsn(ssno)), " ('", set_name(ssltsn(ssno)), "', header 'SSLS') as its small set, which has no size yet.");
    run_sets::stop(rname, errmes, "E-Unexpected SSZ of small set", user);
  }
  // nssmp counts the entries handed out. With nssmp = 10 and a small set of 3, the block starts at
  // 11 and nssmp becomes 13.
  const std::int64_t c = vqinc6::nssmp;
  ssmpst(ssno) = c + 1;
  vqinc6::nssmp = c + n;
  // An empty set still asks for one entry, so that its start c + 1 lies within the requested
  // capacity.
  xqincpi8(c + std::max<std::int64_t>(1, n), vqinc6::dssmp, "DSSMP", errmes);
}

bool may_reserve_now(std::int32_t ssno) {
  // The preliminary pass serves only subsets flagged 'n', whereas post-simulation pass 2 serves a
  // subset whatever its flag.
  return (vqinc1::prelim && jqxqcom1::sspostsim(ssno)(1) == 'n') || psimmod1::postsimpass2;
}

TextArrayView element_names(std::int32_t setno) {
  const std::int32_t n = std::max(jqxqcom1::ssz(setno), 0);
  // An empty set returns before stel is indexed, because its stadd need not point at an element.
  if (n == 0) return TextArrayView{};
  return TextArrayView(vqinc3::stel(jqxqcom1::stadd(setno)).data(), 12, n);
}

// Position (1-based) of NAME among set SETNO's elements, case ignored; 0 when absent.
std::int32_t position_in_set(std::string_view name, std::int32_t setno, ErrorText& errmes) {
  const std::int32_t n = jqxqcom1::ssz(setno);
  // A set without elements, or whose size is still negative, holds no name, so the search is not
  // started.
  if (n <= 0) return 0;
  bool found = false;
  std::int32_t pos = 0;
  gicfd(name, n, element_names(setno), 1, n, found, pos, errmes);
  return found ? pos : 0;
}

// Fills a subset block by looking up the small set's names in a hash table of the big set. When
// debg[249] is nonzero a plain search fills the block first, and the hash results are then
// compared with it instead of being stored. The table belongs to kqdup1 and is shared, so the ways
// out after it is built call dallhst before stopping or returning.
class NameMatch {
 public:
  NameMatch(std::int32_t a, std::int32_t b, std::int64_t skip, ErrorText& errmes)
      : a_(a), b_(b), skip_(skip), errmes_(errmes) {}

  void run() {
    using namespace jqxqcom1;
    const std::int64_t na = std::max(ssz(a_), 0);
    // The block is checked before the first write; a subset with no block would otherwise write in
    // front of entry 1.
    subset_maps::check_block(rname, skip_, na, errmes_);
    const bool simple = xqdebg::debg[249] != 0;
    std::int32_t simple_bad = 0;
    if (simple) simple_bad = simple_scan(static_cast<std::int32_t>(na));
    const std::int32_t nb = std::max(ssz(b_), 0);
    const TextArrayView big = element_names(b_);
    bool isdup = false;
    std::int32_t p1 = 0, p2 = 0;
    // This has to come before the lookups, which use kqdup1::hashtable. A duplicate in the big set
    // stops the run, since a name would then have two positions.
    kqcda("allfirst", nb, big, 12, true, isdup, p1, p2, errmes_);
    if (isdup) fail(cat_text("E-Found duplicate elements in set ", stnam(b_).view()));
    // The lookup takes the big set as one run of characters, 12 for each element, so the names
    // must lie next to each other in stel.
    const std::string_view theset(big.data, 12 * static_cast<std::size_t>(nb));
    for (std::int32_t i = 1; i <= na; ++i) {
      const FixedText<12> e = vqinc3::stel(stadd(a_) + i - 1);
      // With an empty big set no lookup is made and stat stays 0, so the first element of the
      // small set is reported as missing.
      std::int32_t pos = 0, stat = 0, skips = 0;
      if (nb > 0)
        kqdup1::kqhashpr(e.view(), theset, nb, 12, 12, true, kqdup1::hashtable, kqdup1::lenhashtable, pos, stat,
                         skips, errmes_);
      // stat is 1 for a name that was found, with pos its position, and 0 for one that was not;
      // another value is a program error.
      if (stat == 1) {
        if (simple && vqinc6::ssmp(skip_ + i) != pos) fail("E-Simple/Hash SSMP problem");
        if (!simple) vqinc6::ssmp(skip_ + i) = pos;
      } else if (stat == 0) {
        // Both methods must fail on the same element. If the plain search stopped at element 3,
        // the hash lookup must also miss first at i = 3; otherwise the disagreement is reported
        // rather than the user's error.
        if (simple && simple_bad == 0) fail("E-Simple thinks is subset, hash does not");
        if (simple && simple_bad != i) fail("E-BadElno1/ELNO1 problem");
        kqdup1::dallhst(errmes_);
        not_a_subset(e);
      } else {
        fail("E-Unexpected STAT value");
      }
    }
    kqdup1::dallhst(errmes_);
    if (simple && simple_bad != 0) {
      const FixedText<12> e = vqinc3::stel(stadd(a_) + simple_bad - 1);
      say("\\\\n %% Simple thinks that ", quoted(e.trimmed()), " (element number ", decimal_text(simple_bad), " of set ",
          quoted(set_name(a_)), ")");
      say("   is not in the big set ", quoted(set_name(b_)), ".");
      run_sets::stop(rname, errmes_, "E-Hash thinks is subset, simple does not", prog);
    }
  }

 private:
  static constexpr char rname[] = "XQSSEL";

  // Program errors found while the hash table exists come through here, so that the table is
  // released before the run stops.
  [[noreturn]] void fail(std::string_view text) {
    kqdup1::dallhst(errmes_);
    run_sets::stop(rname, errmes_, text, prog);
  }

  // The simple method's positions; the number of the first element it does not find, or 0.
  std::int32_t simple_scan(std::int32_t na) {
    for (std::int32_t i = 1; i <= na; ++i) {
      const std::int32_t p = position_in_set(vqinc3::stel(jqxqcom1::stadd(a_) + i - 1).view(), b_, errmes_);
      // The scan ends at the first missing name, leaving the later entries of the block unwritten.
      if (p == 0) return i;
      vqinc6::ssmp(skip_ + i) = p;
    }
    return 0;
  }

  [[noreturn]] void not_a_subset(const FixedText<12>& e) {
    using namespace jqxqcom1;
    say("\\\\n Must stop because set '", set_name(a_), "' is not");
    say("  a subset of the set '", set_name(b_), "'. This is because");
    say("   element '", e.trimmed(), "' of set '", set_name(a_), "' is not");
    say("    an element of set '", set_name(b_), "'.");
    const std::string_view an = set_name(a_);
    // The hint appears only for a set of one element whose name starts with "S@" and goes on after
    // it: "S@1" qualifies, "S@" alone does not.
    if (ssz(a_) == 1 && an.size() > 2 && (an[0] == 'S' || an[0] == 's') && an[1] == '@') {
      say(" Please note that the set '", an, "' is probably a set\\\\n  introduced by MORVA to handle the quoted element\\\\n  ",
          "\"", e.trimmed(), "\"", " in a statement in your MORVA Input file.");
      base_hooks::manreftt("kqd2.4.2.4", "[See section 4.2.4 of KQD-2.]", errmes_);
    }
    run_sets::stop(rname, errmes_, "E-Subset declaration not satisfied", user);
  }

  std::int32_t a_, b_;
  // The number of ssmp entries in front of the block, one less than its start: a block starting at
  // 11 has skip_ = 10, and element 1 goes to entry 11.
  std::int64_t skip_;
  // Held by reference, so the caller's error text must outlive the object; xqssel uses it as a
  // temporary for one run.
  ErrorText& errmes_;
};

// Kind "s": element j of the small set through the chain of earlier subset statements.
void compose_chain(std::int32_t ssno, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQNISS";
  const std::int32_t a = ssltsn(ssno), b = ssbgsn(ssno);
  // The search stops at statement ssno - 1. Including ssno would let the statement be explained by
  // itself, through the very block that is about to be filled.
  const auto chain = subset_maps::subset_chain(a, b, ssno - 1, sspostsim(ssno)(1) == 'n', kqbas1_variables::mssdec,
                                               kqbas1_variables::mssdec_name, errmes);
  if (!chain) run_sets::stop(rname, errmes, "E-Expect subset in ThisSSTP=\"s\" case", prog);
  // A chain of one relation means that an earlier statement already links the two sets directly,
  // which does not fit kind "s".
  if (chain->size() == 1) run_sets::stop(rname, errmes, "E-Expect LEVEL>1 ThisSSTP=\"s\" case", prog);
  const std::int64_t na = std::max(ssz(a), 0);
  subset_maps::check_block(rname, ssmpst(ssno) - 1, na, errmes);
  for (std::int64_t j = 1; j <= na; ++j)
    vqinc6::ssmp(ssmpst(ssno) + j - 1) =
        subset_maps::follow_chain(rname, *chain, j, "E-Unexpected SSMPST when SSTP=\"s\"", errmes);
}

}  // namespace

namespace subset_maps {

void check_block(std::string_view rname, std::int64_t skip, std::int64_t n, ErrorText& errmes) {
  // Both ends are tested: skip = 10 with n = 3 needs dssmp of at least 13. An empty block still
  // needs skip between 0 and dssmp.
  if (skip >= 0 && skip + n <= vqinc6::dssmp) return;
  say("Subset map block after entry ", decimal_text(skip), " of ", decimal_text(n), " entries, DSSMP=",
      decimal_text(vqinc6::dssmp));
  run_sets::stop(rname, errmes, "E-DSSMP problem", prog);
}

std::int64_t follow_chain(std::string_view rname, const std::vector<std::int32_t>& chain, std::int64_t j,
                          std::string_view unreserved, ErrorText& errmes) {
  using namespace jqxqcom1;
  // p is the position reached so far. For j = 2 and a first block starting at 11, entry 12 is
  // read; if it holds 4 and the next block starts at 21, entry 24 is read next. An empty chain
  // returns j itself.
  std::int64_t p = j;
  for (const std::int32_t ss : chain) {
    const std::int64_t s = ssmpst(ss);
    if (s <= 0) run_sets::stop(rname, errmes, unreserved, prog);
    const std::int64_t nsmall = ssz(ssltsn(ss)), nbig = ssz(ssbgsn(ss));
    // Tested before ssmp is read, so a bad position never becomes an index. The value then counts
    // as 0, and that is what the report shows.
    const bool inside = p >= 1 && p <= nsmall && s + p - 1 <= vqinc6::dssmp;
    const std::int64_t v = inside ? vqinc6::ssmp(s + p - 1) : 0;
    // This also catches a block that was reserved but not yet filled, if its entries still hold 0.
    if (!inside || v < 1 || v > nbig) {
      say("Entry ", decimal_text(p), " of the map of subset statement ", decimal_text(ss), " (", decimal_text(nsmall),
          " entries) holds ", decimal_text(v), "; its big set has ", decimal_text(nbig), " elements.");
      run_sets::stop(rname, errmes, "E-Subset map entry out of range", prog);
    }
    p = v;
  }
  return p;
}

std::optional<std::vector<std::int32_t>> subset_chain(std::int32_t small, std::int32_t big, std::int32_t numss,
                                                      bool ignorepostsimss, std::int32_t capacity,
                                                      std::string_view dname, ErrorText& errmes) {
  using namespace jqxqcom1;
  // At least one element is kept so that data() points at real storage even for a capacity of 0.
  std::vector<std::int32_t> ssdecn(static_cast<std::size_t>(std::max(capacity, 1)), 0);
  bool answer = false;
  std::int32_t level = 0;
  jqsmis(small, big, ignorepostsimss, mmnss, numss, std::as_const(ssltsn).view(), std::as_const(ssbgsn).view(),
         answer, level, capacity, dname, 0, FArrayView<std::int32_t, 1>(ssdecn.data(), {FBounds{1, capacity}}),
         errmes);
  if (!answer) return std::nullopt;
  // Only the first level entries are relations. The zeros behind them must go, because
  // follow_chain would take them for statement numbers.
  ssdecn.resize(static_cast<std::size_t>(std::max(level, 0)));
  return ssdecn;
}

std::vector<std::int64_t> slice_positions(std::string_view rname, std::int32_t covered, std::int32_t full,
                                          std::int32_t numsstouse, bool ignorepostsimss, std::string_view dname,
                                          ErrorText& errmes) {
  using namespace jqxqcom1;
  const auto chain = subset_chain(covered, full, numsstouse, ignorepostsimss, 60, dname, errmes);
  if (!chain) {
    say("ArgSetNo(1)=", decimal_text(covered), ", FullArgSetNo(1)=", decimal_text(full));
    run_sets::stop(rname, errmes, "E-Not a subset", prog);
  }
  const char type = sttp(covered)(1);
  // Only ordinary ('n') and intertemporal ('i') sets have a rule for their positions below.
  if (type != 'n' && type != 'i') run_sets::stop(rname, errmes, cat_text("E-Unexpected SSTP: ", sttp(covered).view()), prog);
  // Offsets add up along the chain: relations with offsets 2 and 3 give a shift of 5, so element 1
  // of the covered set lies at position 6 of the full one.
  std::int64_t shift = 0;
  if (type == 'i')
    for (const std::int32_t ss : *chain) shift += ssios(ss);
  const std::int64_t n = std::max(ssz(covered), 0), nfull = std::max(ssz(full), 0);
  std::vector<std::int64_t> pos(static_cast<std::size_t>(n), 0);
  for (std::int64_t i = 1; i <= n; ++i) {
    const std::int64_t p = type == 'n' ? follow_chain(rname, *chain, i, "E-Unexpected SSMPST", errmes) : i + shift;
    // For an intertemporal set this is the only range test, since the shift is applied without
    // looking at a block. An ordinary set has already been tested relation by relation in
    // follow_chain.
    if (p < 1 || p > nfull) {
      say("Element ", decimal_text(i), " of set ", decimal_text(covered), " lies at ", decimal_text(p), " of set ",
          decimal_text(full), " (", decimal_text(nfull), " elements).");
      run_sets::stop(rname, errmes, "E-Subset position out of range", prog);
    }
    pos[static_cast<std::size_t>(i - 1)] = p;
  }
  return pos;
}

}  // namespace subset_maps

void xqnssbf(std::int32_t igno, std::int32_t& numssbefore, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQNSSBF");
  (void)errmes;
  numssbefore = 0;
  // Statement igno itself is not counted. xqssc uses the result as the upper limit of its chain
  // search, which keeps its own relation out of the chain.
  for (std::int32_t k = 1; k <= igno - 1; ++k)
    if (jqxqcom1::igtp(k).view() == std::string_view("ss")) ++numssbefore;
}

void xqniss2(std::int32_t ssno, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQNISS2");
  // Without the test on ssmpst a second call would hand out another block and lose the start of
  // the first.
  if (may_reserve_now(ssno) && jqxqcom1::ssmpst(ssno) <= 0) reserve("XQNISS2", ssno, errmes);
}

void xqniss(std::int32_t igno, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQNISS";
  if (mapping_methods::mapping_checked_has(mapping_methods::statement_key(igno))) return;
  kq_callinfo::Frame frame(rname);
  // A statement that is not due leaves here unrecorded, with no block reserved, and can be taken
  // up in a later pass.
  if (!due_and_recorded(rname, igno, errmes)) return;
  const std::int32_t ssno = igtbn(igno);
  const std::int32_t a = ssltsn(ssno), b = ssbgsn(ssno);
  // The block must exist before a filler runs, because the fillers are given ssmpst - 1 as their
  // skip.
  xqniss2(ssno, errmes);
  const char kind = sstp(ssno)(1);
  if (kind == 'e' || kind == 'n') {
    // Wider than the test in xqniss2: in the preliminary pass a subset of kind "e" or "n" gets its
    // block here even if its own flag is not 'n'.
    if ((vqinc1::prelim || psimmod1::postsimpass2) && ssmpst(ssno) <= 0) reserve(rname, ssno, errmes);
    if (kind == 'e') {
      xqssel(a, b, ssmpst(ssno) - 1, errmes);
    } else {
      xqssen(ssenfn(ssno), xqrun1::lfnord, xqrun1::rdfsno, mmnfl, afn, afs, xqrun1::rdun, ssenhd(ssno).view(),
             ssz(a), ssz(b), ssmpst(ssno) - 1, errmes);
    }
  } else if (kind == 's') {
    // When stelst is 'k' for both sets, matching by name gives the positions directly. Otherwise,
    // or when debg[243] is nonzero, they are composed from the blocks of earlier subset
    // statements.
    if (stelst(a)(1) == 'k' && stelst(b)(1) == 'k' && xqdebg::debg[243] == 0)
      xqssel(a, b, ssmpst(ssno) - 1, errmes);
    else
      compose_chain(ssno, errmes);
  } else if (kind != 'f') {
    run_sets::stop(rname, errmes, cat_text("E-Unexpected ThisSSTP: ", sstp(ssno).view()), prog);
  }
}

void xqssel(std::int32_t setno1, std::int32_t setno2, std::int64_t ssmpskippos, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSSEL");
  NameMatch(setno1, setno2, ssmpskippos, errmes).run();
}

void xqssen(std::int32_t rdfno,
            std::int32_t& lfnord,
            std::int32_t rdfsno,
            std::int32_t mmnfl,
            const FArray<FixedText<512>, 2>& afn,
            FArray<FixedText<1>, 2>& afs,
            std::int32_t unit,
            std::string_view header,
            std::int32_t litsz,
            std::int32_t bigsz,
            std::int64_t ssmpskippos,
            ErrorText& errmes) {
  constexpr char rname[] = "XQSSEN";
  kq_callinfo::Frame frame(rname);
  const std::int32_t n = std::max(litsz, 0);
  subset_maps::check_block(rname, ssmpskippos, n, errmes);
  // lfnord tells which logical file is open on the unit, so further headers from the same file are
  // read without opening it again.
  if (lfnord != rdfno) {
    xqcfn(mmnfl, afn, rdfno, rdfsno, errmes);
    xqcofl(afn(rdfno, rdfsno).view(), unit, lfnord, " ", "r", "h", rdfno, rdfsno, mmnfl, afs.view(), 0, errmes);
    // The message is copied first because errmes is also handed to stop, and a view into it could
    // change while it is in use.
    if (is_error(errmes)) run_sets::stop(rname, errmes, std::string(errmes.view()), user);
  }
  // Room for the whole header, so that a header of another size reaches the reports below.
  std::int32_t total = 0;
  hahmd1(unit, header, total, errmes);
  // The header's count sizes the room: no more integers than the file holds 4-byte values.
  if (!file_counts::fits_file(rname, "Header Array file", unit, header, total, 4, errmes)) return;
  // n is included so that the loops over n values below stay inside the buffer even if the header
  // is shorter, and 1 keeps the buffer from being empty.
  const std::int32_t room = std::max({n, total, 1});
  std::vector<std::int32_t> values(static_cast<std::size_t>(room), 0);
  std::int32_t nr = 0, nc = 0;
  FixedText<70> lname;
  getivn(unit, header, values, room, 1, nr, nc, std::span<char>(lname.data(), 70), errmes);
  const std::string h(header.substr(0, std::min<std::size_t>(header.size(), 4)));
  // A row and a column are equally good: for n = 5 both 5 by 1 and 1 by 5 pass.
  const bool vector_shape = (nr == n && nc == 1) || (nr == 1 && nc == n);
  if (!vector_shape) {
    // With one dimension equal to 1 the data is a vector of the wrong length, so the larger
    // dimension is its count: a 1 by 7 header is reported as 7 integers.
    if (nr == 1 || nc == 1) {
      say("\\\\n  At header '", h, "' expected ", decimal_text(n), " integers but found ", decimal_text(std::max(nr, nc)),
          ".");
      run_sets::stop(rname, errmes, "E-Size mismatch", user);
    }
    say("\\\\n  At header '", h, "' expected vector of ", decimal_text(n), " integers but");
    say("   found a matrix of size ", decimal_text(nr), " by ", decimal_text(nc), ".");
    run_sets::stop(rname, errmes, "E-Matrix found when vector expected", user);
  }
  // The tests run on the local copy, so a bad value stops the run before the map has been touched.
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t v = values[static_cast<std::size_t>(i)];
    if (v < 1 || v > bigsz) {
      say("\\\\n  At header '", h, "' expected numbers between one and ", decimal_text(bigsz), "\\\\n    but one is equal to ",
          decimal_text(v), ".");
      run_sets::stop(rname, errmes, "E-Value out of range", user);
    }
  }
  const auto first = values.begin(), last = values.begin() + n;
  // A strictly rising list cannot hold equal values, so the pairwise search is skipped for it. The
  // list 2, 9, 5 fails this test but passes the search, while 5, 2, 5 is reported with the value
  // 5.
  if (std::adjacent_find(first, last, [](std::int32_t x, std::int32_t y) { return x >= y; }) != last) {
    // Pairs in order: the first value that has an equal one after it is reported.
    for (auto i = first; i < last; ++i) {
      if (std::find(i + 1, last, *i) == last) continue;
      say("\\\\n  At header '", h, "' expected numbers to be distinct,but\\\\n   found two equal to ", decimal_text(*i), ".");
      run_sets::stop(rname, errmes, "E-Values not distinct", user);
    }
  }
  for (std::int32_t i = 1; i <= n; ++i) vqinc6::ssmp(ssmpskippos + i) = values[static_cast<std::size_t>(i - 1)];
}

void xqssc(std::int32_t igno, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQSSC";
  const std::string key = mapping_methods::statement_key(igno);
  if (mapping_methods::mapping_checked_has(key)) return;
  // Unlike xqniss and xqiss there is no test here of whether the statement is due; the first call
  // for the statement does the work.
  mapping_methods::mapping_checked_enter(key);
  kq_callinfo::Frame frame(rname);
  if (!(igtp(igno).view() == std::string_view("ss")))
    run_sets::stop(rname, errmes, cat_text("E-Unexpected IGTP: ", igtp(igno).view()), prog);
  const std::int32_t ssno = igtbn(igno);
  // c is the set taken away from b to give a; the check below confirms that a was defined as a
  // difference from this same b.
  const std::int32_t a = ssltsn(ssno), b = ssbgsn(ssno), c = stiein(a);
  if (stisin(a) != b || stiscn(a) != -100 || stiecn(a) != -100)
    run_sets::stop(rname, errmes, "E-STISIN/CN/EN problem", prog);
  say("'", set_name(a), "' as a subset of '", set_name(b), "'");
  std::int32_t n = 0;
  // The chain search gets the number of earlier subset statements, so c must be known as a subset
  // of b before this statement.
  xqnssbf(igno, n, errmes);
  const auto chain =
      subset_maps::subset_chain(c, b, n, igpostsim(igno)(1) == 'n', 60, "DSSDEC declared locally in XQSSC", errmes);
  if (!chain) run_sets::stop(rname, errmes, "E-Not subset", prog);
  xqniss2(ssno, errmes);
  const std::int64_t na = std::max(ssz(a), 0), nb = std::max(ssz(b), 0), nc = std::max(ssz(c), 0);
  subset_maps::check_block(rname, ssmpst(ssno) - 1, na, errmes);
  // The extra place lets positions 1 .. nb serve as indices directly; index 0 stays unused.
  std::vector<char> hit(static_cast<std::size_t>(nb) + 1, 0);
  for (std::int64_t j = 1; j <= nc; ++j) {
    const std::int64_t p = subset_maps::follow_chain(rname, *chain, j, "E-Unexpected SSMPST when SSTP=\"C\"", errmes);
    // Marking makes repeats harmless: two elements of c reaching the same position remove it once.
    if (p <= nb) hit[static_cast<std::size_t>(p)] = 1;
  }
  std::int64_t nfound = 0;
  // What is left keeps the order of the big set. With 5 elements in b and c covering 2 and 4, the
  // block receives 1, 3, 5, and set a must have size 3.
  for (std::int64_t i = 1; i <= nb; ++i) {
    if (hit[static_cast<std::size_t>(i)]) continue;
    // Tested before the write, so that a surplus element cannot run into the entries behind the
    // block.
    if (nfound == na) run_sets::stop(rname, errmes, "ssz(litstn) /= nfound", user);
    vqinc6::ssmp(ssmpst(ssno) + nfound) = i;
    ++nfound;
  }
  // The opposite case: fewer elements remain than the small set has, which would leave the end of
  // its block unfilled.
  if (nfound != na) run_sets::stop(rname, errmes, "ssz(litstn) /= nfound", user);
  vqinc6::nssmp += na;
}

void xqiss(std::int32_t igno, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQISS";
  if (mapping_methods::mapping_checked_has(mapping_methods::statement_key(igno))) return;
  kq_callinfo::Frame frame(rname);
  if (!due_and_recorded(rname, igno, errmes)) return;
  const std::int32_t ssno = igtbn(igno);
  const std::int32_t a = ssltsn(ssno), b = ssbgsn(ssno);
  // Sets marked '=' or 'f' are compared by element names, sets marked 'i' by their starting
  // numbers alone.
  const char elst = stelstorig(a)(1);
  if (elst == '=' || elst == 'f') {
    const std::int32_t na = std::max(ssz(a), 0);
    std::int32_t previous = 0;
    for (std::int32_t i = 1; i <= na; ++i) {
      const std::int32_t p = position_in_set(vqinc3::stel(stadd(a) + i - 1).view(), b, errmes);
      if (p == 0) run_sets::stop(rname, errmes, i == 1 ? "E-Element not found" : "E-Expected element not found", prog);
      if (i == 1) {
        // The offset is what must be added to an element's number in the small set: a first
        // element at position 4 gives 3.
        ssios(ssno) = p - 1;
      } else if (p != previous + 1) {
        say("\\\\n Intertemporal set ", set_name(a), " is not a subset of intertemporal set ", set_name(b), ".");
        say(" The elements of ", set_name(a), " have gaps or do not respect the order of ", set_name(b), ".");
        base_hooks::manreftt("kqd2.7.2.1", "[See section 7.2.1 of KQD-2.]", errmes);
        run_sets::stop(rname, errmes, "E-Not an intertemporal subset", user);
      }
      previous = p;
    }
  } else if (elst == 'i') {
    // Widened before subtracting so that the difference cannot overflow 32 bits. Starts of 5 and 2
    // give an offset of 3.
    const std::int64_t offset = static_cast<std::int64_t>(stist(a)) - stist(b);
    ssios(ssno) = offset;
    if (offset < 0) {
      say("\\\\n The first element of '", set_name(a), "' is not in '", set_name(b), "'.");
      run_sets::stop(rname, errmes, "E-Not a subset", user);
    }
    // With offset 3 and 4 elements the last one lies at 7, which fits a big set of 7 elements; a
    // fifth element would not.
    if (offset + ssz(a) > ssz(b)) {
      say("\\\\n The last element of '", set_name(a), "' is not in '", set_name(b), "'.");
      run_sets::stop(rname, errmes, "E-Not a subset", user);
    }
  } else {
    run_sets::stop(rname, errmes, cat_text("E-Unexpected ELST:", stelstorig(a).view()), prog);
  }
}
