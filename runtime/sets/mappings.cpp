// Set mappings: element-name reads, the range and onto check, projection mappings.
#include "runtime/sets/mappings.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/kqinc2.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/header_queries.hpp"
#include "har/pointer_set.hpp"
#include "har/text/hmd_reader.hpp"
#include "har/typed_headers.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/sets/map_checks.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "runtime/sets/set_stops.hpp"
#include "runtime/sets/set_writers.hpp"
#include "runtime/sets/subsets.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc3.hpp"

namespace {

// Fills set mappings and checks them; a mapping is stored as an integer coefficient whose value at
// a domain position is an element number in the codomain. Values come either from element names,
// read from a header, a text file or the terminal and looked up in the codomain, or from the
// layout of a product set. Both ways write directly into the coefficient's storage, which must
// exist before it is fetched. The range and onto check reads the same storage, so it belongs after
// the values are filled.
constexpr std::int32_t prog = termination::prog_err_id;
constexpr std::int32_t user = termination::user_err_id;

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

std::string_view set_name(std::int32_t s) { return jqxqcom1::stnam(s).trimmed(); }
std::string_view coef_name(std::int32_t c) { return jqxqcom1::csnam(c).trimmed(); }
std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }

// The element-number position (1-based) of NAME in set SETNO, case and trailing blanks ignored,
// the first match winning; 0 when absent.
std::int32_t element_position(std::string_view name, std::int32_t setno, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int32_t n = ssz(setno);
  // Leaves before stel is addressed, since an empty set has no first name to point at.
  if (n <= 0) return 0;
  bool found = false;
  std::int32_t pos = 0;
  // The names of a set lie next to each other from stadd, 12 characters each, so the lookup can
  // treat them as one array.
  gicfd(name, n, TextArrayView(vqinc3::stel(stadd(setno)).data(), 12, n), 1, n, found, pos, errmes);
  return found ? pos : 0;
}

// One read statement for one mapping, used for a single run(). The source is chosen first, then
// store() draws the strings one at a time, whatever the source is.
class MappingRead {
 public:
  // A mapping has a single argument, so just the first entry of each 15-long argument list is
  // kept. A fixed_ of 1 or more means that the value of one domain element is read.
  MappingRead(std::int32_t igno, std::int32_t& actun, std::span<const std::int32_t, 15> fullargsetno,
              std::span<const std::int32_t, 15> argsetno, std::span<const std::int32_t, 15> argeltno,
              std::int32_t numsstouse, bool ignorepostsimss, FixedText<3>& dftopt, ErrorText& errmes)
      : igno_(igno), actun_(actun), full_(fullargsetno[0]), covered_(argsetno[0]), fixed_(argeltno[0]),
        numsstouse_(numsstouse), ignorepostsimss_(ignorepostsimss), dftopt_(dftopt), errmes_(errmes) {}

  void run() {
    using namespace jqxqcom1;
    dftopt_ = "   ";
    const std::int32_t rdno = igtbn(igno_);
    csno_ = rdcsn(rdno);
    const std::int32_t fln = rdfln(rdno);
    header_ = rdhd(rdno).str();
    if (csmpdm(csno_) < 1 || cstp(csno_)(1) != 'i') fail("E-Expect set mapping here", prog);
    domain_ = csmpdm(csno_);
    codomain_ = csmpcd(csno_);
    // The strings are matched against the codomain's names, so a codomain without known names has
    // to stop the run before input is read.
    set_mappings::require_known_names(rname, codomain_, errmes_);
    // n_ sizes the positions, the string buffer and the expected count, so it is set before any of
    // them is used.
    n_ = fixed_ >= 1 ? 1 : std::max(ssz(covered_), 0);
    std::string what(coef_name(csno_));
    if (fixed_ >= 1)
      what += cat_text("(\"", vqinc3::stel(stadd(domain_) + fixed_ - 1).trimmed(), "\")");
    else if (covered_ != full_)
      what += cat_text("(", set_name(covered_), ")");
    say("\\\\n Reading the values of set mapping '", std::string_view(what).substr(0, 80), "'");
    positions();
    // At least one slot is kept even for an empty set, because the header calls take the address
    // of strings_[0].
    strings_.assign(static_cast<std::size_t>(std::max(n_, 1)), FixedText<12>());
    bool typed = false;
    if (fln == -1) {
      header_ = set_writers::four_digits(rdno, rname, errmes_);
      // Strings typed in the preliminary pass were saved on rdtun under the read's number. The
      // first pass rewinds that file and reads them as a header, so the user is not asked twice.
      // actun_ is a reference, so the caller sees the changed unit too.
      if (xqrun1::fstpas && !vqinc1::prelim && vqinc1::didpre) {
        actun_ = vqinc1::rdtun;
        kqrew(actun_, errmes_);
        header_file();
      } else {
        prompt();
        typed = true;
      }
    } else if (FixedText<4>(header_).blank()) {
      text_file();
    } else {
      header_file();
    }
    store();
    // Saving has to follow store(), as strings_ is filled there while the terminal is read. It
    // also means that names refused by the lookup are not saved.
    if (typed && vqinc1::prelim) save();
  }

 private:
  static constexpr char rname[] = "XQRMPE";

  [[noreturn]] void fail(std::string_view text, std::int32_t kind) { run_sets::stop(rname, errmes_, text, kind); }

  // Where value i goes in the domain.
  void positions() {
    using namespace jqxqcom1;
    pos_.assign(static_cast<std::size_t>(n_), 0);
    if (fixed_ >= 1) {
      pos_[0] = fixed_;
      return;
    }
    // Reading over the whole domain keeps the order as it is: value i goes to position i. For a
    // subset this first filling is replaced by the positions within the full set.
    for (std::int32_t i = 1; i <= n_; ++i) pos_[static_cast<std::size_t>(i - 1)] = i;
    if (covered_ == full_) return;
    pos_ = subset_maps::slice_positions(rname, covered_, full_, numsstouse_, ignorepostsimss_, "DSSDECN local to XQRMPE",
                                        errmes_);
  }

  [[noreturn]] void count_failure(std::int32_t found) {
    say("\\\\n %% Error reading elements for set mapping '", coef_name(csno_), "'.");
    say("\\\\n  Expected ", decimal_text(n_), " strings at header '", header_, "' but found ", decimal_text(found), ".");
    fail("E-Unexpected number of strings", user);
  }
  [[noreturn]] void length_failure(std::int32_t length) {
    say("\\\\n %% Error reading elements for set mapping '", coef_name(csno_), "'.");
    say("\\\\n Found strings of length ", decimal_text(length), " but expect strings of length 12 or less.");
    fail("E-Unexpected length of strings", user);
  }

  void header_file() {
    char type = ' ';
    std::int32_t numdim = 0, total = 0;
    std::int32_t dimsz[15] = {};
    hahmd7(actun_, header_, true, false, false, " ", type, numdim, dimsz, total, errmes_);
    // The type is checked before the count, so numeric data is reported as the wrong type and not
    // as a wrong number of strings.
    if (type == 'r' || type == 'i') {
      const std::string_view found = type == 'r' ? "real" : "integer";
      say("\\\\n Expected character data, found ", found, " data");
      say("  at header '", header_, "'.");
      fail(cat_text("E-Expected character data, found ", found, " data"), user);
    }
    if (type != 'c') {
      say("\\\\n Unexpected data type at header '", header_, "'.");
      fail(cat_text("E-Unexpected data type: ", std::string_view(&type, 1)), prog);
    }
    // The buffer was sized from n_, so a different count must stop here, before the strings are
    // read into it.
    if (total != n_) count_failure(total);
    std::int32_t nsread = 0, chl = 0;
    FixedText<70> lname;
    getcvn(actun_, header_, TextArraySpan(strings_[0].data(), 12, static_cast<std::int64_t>(strings_.size())),
           std::max(n_, 1), 1, nsread, chl, std::span<char>(lname.data(), 70), errmes_);
    source_ = Source::stored;
  }

  void text_file() {
    std::int32_t dimsz[15] = {};
    std::int32_t numdim = 0, lengthstrings = 0, arg[15] = {};
    char dattp = 'c';
    bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
    FixedText<4> hd;
    FixedText<70> lname;
    FixedText<12> csname;
    FixedText<12> arge;
    // This call reads the description in front of the data and leaves the strings themselves to
    // next_string(), which takes them line by line from the same unit.
    txhmdf(actun_, dimsz, numdim, true, dattp, dftopt_, imeof, isok, lengthstrings, hdfnd,
           std::span<char>(hd.data(), 4), lnfnd, std::span<char>(lname.data(), 70), false, cffnd, 0, 0, TextArrayView{},
           std::span<char>(csname.data(), 12), arg, std::span<char>(arge.data(), 12), errmes_);
    // End of file is tested before isok so that it gets its own message; in both cases the text
    // for the stop is taken from errmes_ after the error routine has run.
    if (imeof) {
      kqeofe(actun_, errmes_);
      fail(errmes_.view(), user);
    }
    if (!isok) {
      kqrerr(actun_, 1, errmes_);
      fail(errmes_.view(), user);
    }
    if (dimsz[0] != n_) count_failure(dimsz[0]);
    // Element names have 12 characters, so longer strings could not be kept whole for the lookup.
    if (lengthstrings > 12) length_failure(lengthstrings);
    source_ = Source::text;
  }

  void prompt() {
    using namespace jqxqcom1;
    say("\\\\n Reading the set mapping '", coef_name(csno_), "' which maps");
    say("  the set '", set_name(domain_), "' into the set '", set_name(codomain_), "'.");
    if (fixed_ >= 1)
      say("Just reading where the mapping maps the element ", quoted(vqinc3::stel(stadd(domain_) + fixed_ - 1).trimmed()),
          ".");
    else if (covered_ != full_)
      say("Just reading where the mapping maps the elements of \\\\n the subset ", set_name(covered_), ".");
    say("\\\\n Expecting ", decimal_text(n_), " character strings, all elements of\\\\n  the set '", set_name(codomain_),
        "'. Please input them one per line.");
    source_ = Source::terminal;
  }

  // String I of the values, from where the source keeps it.
  FixedText<12> next_string(std::int32_t i) {
    // Header strings are all in memory already. The other two sources are read on demand, so this
    // must be called once for each i, in rising order.
    if (source_ == Source::stored) return strings_[static_cast<std::size_t>(i - 1)];
    // The string is put into its slot through a reference, which is how save() later finds what
    // was typed.
    FixedText<12>& s = strings_[static_cast<std::size_t>(i - 1)];
    if (source_ == Source::terminal) {
      FixedText<200> line;
      kqincs(std::span<char>(line.data(), 200), errmes_);
      s = line.view().substr(0, 12);
      return s;
    }
    std::string line;
    const int ios = fio::read_line(actun_, line);
    if (ios == fio::iostat_end) {
      kqeofe(actun_, errmes_);
      fail(errmes_.view(), user);
    }
    if (ios != 0) {
      kqrerr(actun_, ios, errmes_);
      fail(errmes_.view(), user);
    }
    // The cut length is the shorter of the line and 12; an empty line gives a blank name, which
    // then goes through the codomain lookup like any other.
    s = std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 12));
    return s;
  }

  void store() {
    using namespace jqxqcom1;
    // Must come before mapping_values, which stops the run when the coefficient has too little
    // storage for its domain.
    runtime_hooks::xqal1c(csno_, errmes_);
    const std::span<std::int32_t> values = set_mappings::mapping_values(rname, csno_, errmes_);
    for (std::int32_t i = 1; i <= n_; ++i) {
      const FixedText<12> s = next_string(i);
      // The number stored is the place within the codomain. With codomain food, mnfc, svces the
      // string "MNFC" is stored as 2.
      const std::int32_t p = element_position(s.view(), codomain_, errmes_);
      if (p == 0) {
        say("\\\\n %% The element '", s.trimmed(), "' is not in the codomain of\\\\n     the set mapping '", coef_name(csno_),
            "'.");
        fail("E-Element not in codomain", user);
      }
      const std::int64_t at = pos_[static_cast<std::size_t>(i - 1)];
      // A position outside the storage is a program error, unlike an unknown name, because
      // positions are derived from the tables and not from the user's data.
      if (at < 1 || at > static_cast<std::int64_t>(values.size())) {
        say("Value ", decimal_text(i), " of set mapping '", coef_name(csno_), "' goes to position ", decimal_text(at),
            " of ", decimal_text(static_cast<std::int64_t>(values.size())), ".");
        fail("E-Mapping position out of range", prog);
      }
      values[static_cast<std::size_t>(at - 1)] = p;
    }
  }

  void save() {
    const std::string digits = header_;
    const std::string lname = cat_text("Strings for XQRMPE: Read number ", digits, " from terminal");
    // The header name is the read's four digits, the same that run() builds when it looks for the
    // strings in the first pass.
    putcv(vqinc1::rdtun, digits, TextArrayView(strings_[0].data(), 12, static_cast<std::int64_t>(strings_.size())),
          std::max(n_, 1), 1, n_, 12, lname, errmes_);
  }

  enum class Source { stored, text, terminal };

  std::int32_t igno_;
  std::int32_t& actun_;
  std::int32_t full_, covered_, fixed_;
  std::int32_t numsstouse_;
  bool ignorepostsimss_;
  FixedText<3>& dftopt_;
  ErrorText& errmes_;
  std::int32_t csno_ = 0, domain_ = 0, codomain_ = 0, n_ = 0;
  std::string header_;
  // 1-based domain positions, one per value read.
  std::vector<std::int64_t> pos_;
  std::vector<FixedText<12>> strings_;
  Source source_ = Source::stored;
};

}  // namespace

namespace set_mappings {

// Returns a view of the coefficient's own storage, so callers fill the mapping by writing through
// it.
std::span<std::int32_t> mapping_values(std::string_view rname, std::int32_t csno, ErrorText& errmes) {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cvcp, errmes);
  const std::span<std::int32_t> v = xqbas1::member_elements(cvip, 1);
  const std::int32_t d = jqxqcom1::csmpdm(csno) >= 1 ? jqxqcom1::csmpdm(csno) : 0;
  const std::size_t need = d >= 1 ? static_cast<std::size_t>(std::max(jqxqcom1::ssz(d), 0)) : 0;
  // Storage must cover the whole domain even when a read fills just part of it. An empty domain
  // needs 0 values, so an empty view is then returned without a stop.
  if (v.size() < need || (v.empty() && need > 0)) run_sets::stop(rname, errmes, "E-Coeff not allocated", prog);
  return v;
}

void require_known_names(std::string_view rname, std::int32_t setno, ErrorText& errmes) {
  // Status 'k' marks a set whose element names are known.
  if (jqxqcom1::stelst(setno)(1) == 'k') return;
  say("The element names of set '", set_name(setno), "' (set number ", decimal_text(setno), ") are not known.");
  run_sets::stop(rname, errmes, "E-Element names of set not known", prog);
}

}  // namespace set_mappings

void xqrmpe(std::int32_t igno,
            std::int32_t& actun,
            std::span<const std::int32_t, 15> fullargsetno,
            std::span<const std::int32_t, 15> argsetno,
            std::span<const std::int32_t, 15> argeltno,
            std::int32_t numsstouse,
            bool ignorepostsimss,
            FixedText<3>& dftopt,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRMPE");
  MappingRead(igno, actun, fullargsetno, argsetno, argeltno, numsstouse, ignorepostsimss, dftopt, errmes).run();
}

void xqchmr(bool dothis, std::int32_t csno, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQCHMR";
  kq_callinfo::Frame frame(rname);
  // Returning before the key is entered leaves the mapping open for a later call with dothis true.
  if (!dothis) return;
  const std::string key = mapping_methods::mapping_key(csno);
  if (mapping_methods::mapping_checked_has(key)) return;
  // Entered before the checks run, so repeated calls for the same mapping return at once.
  mapping_methods::mapping_checked_enter(key);
  const std::int32_t d = csmpdm(csno), c = csmpcd(csno);
  // A coefficient the tables do not hold as a set mapping has no domain or codomain to check against.
  if (d < 1 || c < 1) run_sets::stop(rname, errmes, "E-Expect set mapping here", prog);
  const std::int32_t nd = std::max(ssz(d), 0), nc = std::max(ssz(c), 0);
  // With an empty domain there is nothing to fetch, and the empty view is never subscripted since
  // both loops over nd are skipped.
  const std::span<std::int32_t> v = nd > 0 ? set_mappings::mapping_values(rname, csno, errmes) : std::span<std::int32_t>();
  bool out = false;
  for (std::int32_t i = 1; i <= nd; ++i) {
    const std::int32_t x = v[static_cast<std::size_t>(i - 1)];
    // Bad values are reported one by one and the stop comes after the loop, so the user sees all
    // of them in one run.
    if (x >= 1 && x <= nc) continue;
    say("\\\\n %% The value ", decimal_text(x), " in position ", decimal_text(i), " of set mapping '", coef_name(csno),
        "'\\\\n     is out of range.");
    say(" (This value should be between 1 and ", decimal_text(nc), ".)");
    out = true;
  }
  if (out) run_sets::stop(rname, errmes, "E-Set mapping goes out of range", user);
  const char onto = csmptp(csno)(1);
  // '?' asks for no onto check, 'o' asks for one, and any other letter is a program error.
  if (onto == '?') return;
  if (onto != 'o') run_sets::stop(rname, errmes, cat_text("E-Unexpected ONTOCH: ", std::string_view(&onto, 1)), prog);
  // One slot per codomain element, with slot 0 unused so that element numbers serve as subscripts.
  // The range stop above guarantees that each value fits.
  std::vector<char> reached(static_cast<std::size_t>(nc) + 1, 0);
  // With three codomain elements and values 1, 3, 3, slots 1 and 3 are set and element 2 is
  // reported as missed. An empty domain leaves every element of a non-empty codomain missed.
  for (std::int32_t i = 1; i <= nd; ++i) reached[static_cast<std::size_t>(v[static_cast<std::size_t>(i - 1)])] = 1;
  bool missed = false;
  for (std::int32_t k = 1; k <= nc; ++k) {
    if (reached[static_cast<std::size_t>(k)]) continue;
    if (!missed) say(" ");
    missed = true;
    // Codomain names may still be unknown here, as this check works on numbers alone; the message
    // then gives the element number.
    if (stelst(c)(1) == 'k') {
      say(" %% Set mapping ", quoted(coef_name(csno)), " is not onto since nothing from");
      say("  set ", quoted(set_name(d)), " maps onto element ", quoted(vqinc3::stel(stadd(c) + k - 1).trimmed()),
          " of set ", quoted(set_name(c)), ".");
    } else {
      say(" %% Set mapping ", quoted(coef_name(csno)), " is not onto since nothing from\\\\n  set ", quoted(set_name(d)),
          " maps onto element number ", decimal_text(k), " of set ", quoted(set_name(c)), ".");
    }
  }
  if (missed) run_sets::stop(rname, errmes, cat_text("E-Mapping ", csnam(csno).view(), " is not onto"), user);
}

// Computes the values of a projection from a product set to one of its two factors without reading
// input. It acts in the passes that match the coefficient's post-simulation flag and returns
// quietly in the others.
void xqpmp(std::int32_t csno, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQPMP";
  kq_callinfo::Frame frame(rname);
  if (cstp(csno)(1) != 'i') run_sets::stop(rname, errmes, "E-Expect CSTP=i for projection map", prog);
  if (csnind(csno) != 1) run_sets::stop(rname, errmes, "E-Expect CSNIND=1 for projection map", prog);
  const char flag = cspostsim(csno)(1);
  bool now = false;
  if (flag == 'n')
    now = vqinc1::prelim || xqrun1::fstpas;
  else if (flag == 'y')
    now = psimmod1::postsimpass2 || psimmod1::postsimpass3;
  else
    run_sets::stop(rname, errmes, cat_text("E-Unexpected CSPOSTSIM value: ", cspostsim(csno).view()), prog);
  if (!now) return;
  const std::int32_t d = csmpdm(csno), c = csmpcd(csno);
  say("Projection mapping from ", quoted(set_name(d)), " to ", quoted(set_name(c)));
  // For a product set these two table entries hold the numbers of its factor sets, not the start
  // and end integers they hold for an intertemporal set.
  const std::int32_t f1 = stisin(d), f2 = stiein(d);
  // Equal factors would leave open which of the two the codomain stands for, so they are refused.
  if (f1 == f2) run_sets::stop(rname, errmes, "E-PRODS problem", prog);
  if (c != f1 && c != f2) run_sets::stop(rname, errmes, "E-CODPOS problem", prog);
  const std::int64_t n1 = std::max(ssz(f1), 0), n2 = std::max(ssz(f2), 0);
  // The product is formed in 8 bytes, so two large factors cannot overflow before the comparison
  // with the domain's size.
  if (n1 * n2 != ssz(d)) run_sets::stop(rname, errmes, "E-Set map problem", prog);
  runtime_hooks::xqal1c(csno, errmes);
  const std::span<std::int32_t> v = set_mappings::mapping_values(rname, csno, errmes);
  // The first factor varies fastest in the domain. With n1 = 2 and n2 = 3, projecting to the first
  // factor gives 1, 2, 1, 2, 1, 2 and to the second 1, 1, 2, 2, 3, 3.
  for (std::int64_t i = 1; i <= n2; ++i)
    for (std::int64_t j = 1; j <= n1; ++j)
      v[static_cast<std::size_t>((i - 1) * n1 + j - 1)] = static_cast<std::int32_t>(c == f1 ? j : i);
}
