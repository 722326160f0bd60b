// xqwctxa: a coefficient as a column-order array of a text data file, labelled value by value;
// xqss2bs: a subset position carried up to the bigger set.
#include "runtime/statements/column_order.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "runtime/services/value_access.hpp"
#include "runtime/statements/rwd_helpers.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/psimmod2.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace {

namespace jq = jqxqcom1;
// Sizes the per-argument tables in xqwctxa and is the room passed to kqses3, so a longer argument
// list has to be refused before it is indexed.
constexpr std::int32_t max_args = 15;
constexpr std::int32_t max_looped = 11;
// Turns a 1-based argument number into an array index, so at(1) is 0. k must be at least 1,
// because at(0) would wrap to a huge value.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

// Asks jqsmis for the relations linking the two sets, then moves the position through them one by
// one. bigsetposno is assigned only at the very end, so on the not-a-subset path it keeps what the
// caller put there.
void xqss2bs(std::int32_t smallsetposno, std::int32_t smallsetno, std::int32_t bigsetno, std::int32_t numsstouse,
             std::int32_t& bigsetposno, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSS2BS");
  // Post-simulation relations count only where one of the two sets belongs to the post-simulation part.
  const bool ignore = jq::stpostsim(smallsetno) == "n" && jq::stpostsim(bigsetno) == "n";
  constexpr std::int32_t chain_room = 60;
  FArray<std::int32_t, 1> chain(chain_room);
  bool answer = false;
  std::int32_t level = 0;
  jqsmis(smallsetno, bigsetno, ignore, jq::mmnss, numsstouse, std::as_const(jq::ssltsn).view(),
         std::as_const(jq::ssbgsn).view(), answer, level, chain_room, "DSSDECN local to XQSS2BS", 0, chain.view(),
         errmes);
  if (!answer) {
    kq_output::kq_to_out('t', 0, "Set \"", rwd_helpers::set_name(smallsetno), "\" is not a subset of set \"",
                         rwd_helpers::set_name(bigsetno), "\".");
    return rwd_helpers::stop("XQSS2BS", "E-Not a subset", termination::prog_err_id, errmes);
  }
  std::int64_t pos = smallsetposno;
  // The result of one relation is the input of the next, so the order of chain matters. With level
  // 0 the body does not run and the position comes back unchanged.
  for (std::int32_t j = 1; j <= level; ++j) {
    const std::int32_t r = chain(j);
    // The type letter of the relation's smaller set picks the method. For "n" the position is
    // looked up in a map: with ssmpst(r) 41, position 3 reads ssmp(43). Otherwise a constant shift
    // is enough: with ssios(r) 4, position 3 becomes 7.
    if (jq::sttp(jq::ssltsn(r)) == "n")
      pos = vqinc6::ssmp(jq::ssmpst(r) + pos - 1);
    else
      pos += jq::ssios(r);
  }
  bigsetposno = static_cast<std::int32_t>(pos);
}

// Sorts the arguments into ranged and fixed ones, writes the size line, then steps through the
// combinations. Positions are kept in the small sets and carried to the coefficient's own sets by
// xqss2bs just before a value is fetched.
void xqwctxa(std::int32_t csno, std::int32_t dimargarrays, std::span<const std::int32_t> thiswrarg,
             std::span<const std::int32_t> thiswrseteltisin, std::int32_t outunit, std::int32_t numsstouse,
             ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCTXA");
  constexpr std::string_view me = "XQWCTXA";
  // 1.
  if (dimargarrays > max_args) return rwd_helpers::stop(me, "E-DimArgArrays too large", termination::prog_err_id, errmes);
  const std::int32_t nind = jq::csnind(csno);
  // 2. Per argument: the coefficient's set, the small set, the first small-set position, the loop size.
  std::array<std::int32_t, max_args> fullset{}, smallset{}, fixedpos{}, loopsize{};
  std::array<bool, max_args> ranged{};
  // A fixed argument keeps size 1, so it adds nothing to the product of sizes and still shows as a
  // 1 in the size line.
  loopsize.fill(1);
  // The second bound keeps the tables from being overrun, since nind itself is tested only after
  // the size line.
  for (std::int32_t k = 1; k <= nind && k <= max_args; ++k) {
    fullset[at(k)] = jq::csstn(jq::csstnp(csno) + k - 1);
    const std::int32_t arg = k <= dimargarrays ? thiswrarg[at(k)] : 0;
    const std::int32_t in = k <= dimargarrays ? thiswrseteltisin[at(k)] : 0;
    if (arg > 0 && in > 0) {
      // The index of an enclosing LOOP: its current element, numbered in the LOOP's set.
      const std::int32_t value =
          arg <= jq::numloopig && arg <= jq::loopigarray.size() ? jq::loopigarray(arg).loopvalue : -1;
      // Loop records that are idle hold -1, and an index beyond the records gives -1 too, so this
      // one test covers both.
      if (value < 1) return rwd_helpers::stop(me, "E-LOOP not running", termination::prog_err_id, errmes);
      smallset[at(k)] = in;
      fixedpos[at(k)] = value;
    } else if (arg > 0) {
      ranged[at(k)] = true;
      smallset[at(k)] = arg;
      loopsize[at(k)] = jq::ssz(arg);
    } else {
      smallset[at(k)] = in;
      // The sign marks a fixed element: an argument of -3 stands for position 3 of the small set.
      fixedpos[at(k)] = -arg;
    }
  }
  // 3.
  std::string sizes;
  // A ranged argument over 4 elements followed by a fixed one gives "4  1  ".
  for (std::int32_t k = 1; k <= nind && k <= max_args; ++k) sizes += decimal_text(loopsize[at(k)]) + "  ";
  // 4.
  const std::string name = jq::csnam(csno).trim_str();
  const FixedText<1> type = jq::cstp(csno);
  std::string hmd;
  if (type == "r")
    hmd = cat_text(sizes, "real col_order coefficient ", name, " ;");
  else if (type == "i")
    hmd = cat_text(sizes, "integer col_order coefficient ", name, " ;");
  else if (type == "s")
    hmd = cat_text(sizes, "strings length ", decimal_text(jq::cschlen(csno)), " col_order coefficient ", name, " ;");
  // A type other than r, i or s leaves hmd empty, and then no size line is written. The line goes
  // out before the max_looped test, so a coefficient with too many arguments has it written ahead
  // of the stop.
  if (!trim_right(hmd).empty()) kq_output::kq_to_out('u', outunit, "\\\\n ", trim_right(hmd), "\\\\n");
  // 5.
  if (nind > max_looped) return rwd_helpers::stop(me, "E-Not implemented NIND>1", termination::prog_err_id, errmes);

  // 6. Every position, the first argument fastest.
  std::array<std::int32_t, max_args> idx{};
  idx.fill(1);
  std::int64_t total = 1;
  // An empty ranged set makes the total 0 and no value lines follow. Without arguments the total
  // stays 1, giving one line with an empty label.
  for (std::int32_t k = 1; k <= nind; ++k) total *= loopsize[at(k)];
  for (std::int64_t n = 1; n <= total; ++n) {
    std::array<std::int32_t, max_args> pos{};
    // Entries past nind stay at 1, and xqss2bs fills the others.
    pos.fill(1);
    for (std::int32_t k = 1; k <= nind; ++k) {
      const std::int32_t small = ranged[at(k)] ? idx[at(k)] : fixedpos[at(k)];
      xqss2bs(small, smallset[at(k)], fullset[at(k)], numsstouse, pos[at(k)], errmes);
    }
    std::string label;
    if (nind > 0) {
      FixedText<256> text;
      std::int32_t length = 0;
      // The label is built from the coefficient's own sets and the converted positions, not from
      // the small sets.
      kqses3(nind, ",", max_args, fullset, pos, jq::mmnst, rwd_helpers::set_names(), rwd_helpers::set_status(),
             std::as_const(jq::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(),
             std::span<char>(text.data(), 256), length, errmes);
      label = std::string(text.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 256))));
    }
    std::string line;
    if (type == "s") {
      const std::int32_t len = jq::cschlen(csno);
      // The buffer has at least one character even for length 0; the line built below cuts the
      // text back to the declared length.
      std::string value(static_cast<std::size_t>(std::max(len, 1)), ' ');
      std::int32_t endpos = 0;
      psimmod2::get1vchcs(csno, pos, static_cast<std::int32_t>(value.size()), 1,
                          std::span<char>(value.data(), value.size()), endpos, errmes);
      line = cat_text(" \"", std::string_view(value).substr(0, static_cast<std::size_t>(std::max(len, 0))),
                      "\" !  ", label);
    } else {
      bool isreal = false, isdouble = false;
      float r = 0.0F;
      double d = 0.0;
      std::int32_t i = 0;
      // The two flags say which of r, d and i holds the value; with neither set it is the integer.
      xqget1vri(csno, "cs", pos, isreal, isdouble, r, d, i, errmes);
      std::string number;
      if (isreal) {
        number = rwd_helpers::single_text(r, "(1PG15.8E2)", 15, me, errmes);
      } else if (isdouble) {
        number = rwd_helpers::double_text(d, "(1PG20.11E2)", 20, me, errmes);
      } else {
        number = decimal_text(i);
        // Pads on the right, so 42 is followed by eight blanks and the "!" lines up. Longer
        // numbers such as -2147483648 are left whole.
        if (number.size() < 10) number.resize(10, ' ');
      }
      // The label starts five columns after the "!".
      line = cat_text("  ", number, "!    ", label);
    }
    kq_output::kq_to_out('u', outunit, trim_right(line));
    for (std::int32_t k = 1; k <= nind; ++k) {
      // Works like an odometer: with sizes 2 and 3 the positions run 1,1 then 2,1 then 1,2. A
      // fixed argument has size 1, so it resets at once and passes the step on to the next.
      if (++idx[at(k)] <= loopsize[at(k)]) break;
      idx[at(k)] = 1;
    }
  }
}
