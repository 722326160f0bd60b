// Membership functions from condensation: computed from the element-name tables into the value
// store, and checked.
#include "runtime/sets/membership.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "runtime/sets/mappings.hpp"
#include "runtime/sets/set_stops.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

namespace {

// Matches elements of two sets by name and stores, per element of the first, its position in the
// second. xq1mf picks the mapping statements due in the current pass and hands each one's table to
// compute, which gathers all values before a single call to place_mfvalues. xqchmf later reads
// those values back from mfvaluesarray through mfskippos, so they must be in the store before it
// runs. Once haveconvertediinstosums is set, both entry points return without doing anything.
constexpr std::int32_t prog = termination::prog_err_id;

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

std::string quoted_set(std::int32_t s) { return cat_text("\"", jqxqcom1::stnam(s).trimmed(), "\""); }

bool is_mapping_statement(std::int32_t s) { return jqxqcom1::igtp(s).view() == std::string_view("mf"); }

// Function M appended to the value store.
void compute(std::int32_t m, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQ1MF";
  const std::int32_t a = mfdomain(m), b = mfcodomain(m);
  say(" Membership function from ", quoted_set(a), " to ", quoted_set(b));
  if (stelst(a)(1) != 'k') run_sets::stop(rname, errmes, "E-Expect known elements", prog);
  // A set mapped to itself needs no lookup, so the codomain's names are demanded only when the two
  // sets differ.
  if (a != b) set_mappings::require_known_names(rname, b, errmes);
  const std::int32_t na = std::max(ssz(a), 0), nb = std::max(ssz(b), 0);
  std::vector<std::int32_t> values(static_cast<std::size_t>(na), 0);
  for (std::int32_t j = 1; j <= na; ++j) {
    // With equal sets the mapping is the identity, and element j simply gets j.
    std::int32_t value = j;
    if (a != b) {
      // Zero stands for no element of that name: domain {b, x} and codomain {a, b, c} give the
      // values 2 and 0. An empty codomain gives all zeros without its name block being touched.
      value = 0;
      if (nb > 0) {
        bool found = false;
        std::int32_t pos = 0;
        gicfd(vqinc3::stel(stadd(a) + j - 1).view(), nb, TextArrayView(vqinc3::stel(stadd(b)).data(), 12, nb), 1, nb,
              found, pos, errmes);
        if (found) value = pos;
      }
    }
    values[static_cast<std::size_t>(j - 1)] = value;
  }
  place_mfvalues(m, values, errmes);
}

}  // namespace

void xq1mf(std::int32_t igno, bool fstpas, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQ1MF";
  if (haveconvertediinstosums) return;
  kq_callinfo::Frame frame(rname);
  // The range form takes the start from the negated number: -5 covers statements 5 to numig.
  // Statement 5 itself must be a mapping, while later ones of another kind are passed over.
  const bool range = igno < 0;
  const std::int32_t first = range ? -igno : igno, last = range ? numig : igno;
  if (first < 1 || first > numig || !is_mapping_statement(first)) run_sets::stop(rname, errmes, "E-Expect MF", prog);
  const bool banner = range && fstpas;
  if (banner) say(" [Calculating membership functions from condensation.]");
  const char kind = xqbas1::isxqprog != 0 ? 't' : (xqbas1::ispaluno != 0 ? 'g' : 't');
  for (std::int32_t s = first; s <= last; ++s) {
    const bool mf = is_mapping_statement(s);
    const char flag = igpostsim(s)(1);
    bool now = false;
    if (vqinc1::prelim || fstpas) {
      // A single statement is computed in the preliminary or the first pass; the range form waits
      // for the first pass and takes only functions marked for this kind of program. The mapping
      // test comes first, so igtbn is used as a function number only for mapping statements.
      if (!range)
        now = flag == 'n';
      else
        now = mf && flag == 'n' && fstpas && mfneededforxqorvq(igtbn(s))(1) == kind;
    } else if (psimmod1::postsimpass1 || psimmod1::postsimpass2) {
      now = flag == 'y' && (!range || mf);
    }
    if (now) compute(igtbn(s), errmes);
  }
  if (banner) say(" [End of membership functions from condensation.]");
}

void xqchmf(std::int32_t mfno, bool fstpas, ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQCHMF";
  if (haveconvertediinstosums) return;
  kq_callinfo::Frame frame(rname);
  const std::int32_t m = mfno < 0 ? -mfno : mfno;
  const char flag = mfpostsim(m)(1);
  bool now = false;
  if (mfno < 0) {
    // The negative form accepts only functions not marked as post-simulation.
    if (flag != 'n') run_sets::stop(rname, errmes, cat_text("E-Expect MFPostsim=n, got ", mfpostsim(m).view()), prog);
    now = fstpas;
  } else if (flag == 'n') {
    now = vqinc1::prelim || fstpas;
  } else {
    now = psimmod1::postsimpass1 || psimmod1::postsimpass2;
  }
  if (!now) return;
  const std::int32_t a = mfdomain(m), b = mfcodomain(m);
  const std::string line = cat_text(" [Checking values of MF function from ", decimal_text(a), " ", quoted_set(a), " to ",
                                    decimal_text(b), " ", quoted_set(b), ".]");
  say(line);
  const std::int32_t na = std::max(ssz(a), 0), nb = std::max(ssz(b), 0), t = mfskippos(m);
  for (std::int32_t j = 1; j <= na; ++j) {
    const std::int32_t pos = t + j;
    // Value j sits at t + j. A position outside the store becomes -1, so it ends in the same stop
    // as a bad value instead of an invalid read.
    const std::int32_t v = pos >= 1 && pos <= dimmfvaluesarray ? mfvaluesarray(pos) : -1;
    // Zero passes, because compute stores it for an element without a namesake.
    if (v < 0 || v > nb) {
      say(line);
      run_sets::stop(rname, errmes, "E-MF value out of range", prog);
    }
  }
}
