// Module psimmod2: the post-simulation string store, element strings of both stores, memory totals.
#include "tables/psimmod2.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_words.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/sim_alloc.hpp"
#include "tables/object_sizes.hpp"
#include "tables/vqinc4.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"

namespace psimmod2 {

namespace {

// Keeps the text of string coefficients: one part sizes the post-simulation store, another turns
// element numbers into a character offset and copies one element out of or into whichever of the
// two stores holds the coefficient. Both copies take the same path: skip_of finds the characters
// before the element, store_of picks the store, and within checks both ends before anything is
// moved. The layout tables of jqxqcom1 must therefore be set before an element is addressed.
// csucmemalloc stands apart and totals memory from the allocation flags.
void stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

void mark_post_simulation_strings_allocated() {
  using namespace jqxqcom1;
  if (!csisallocated.allocated() || !cstp.allocated() || !cspostsim.allocated()) return;
  // The smallest of the count and the three table sizes bounds the loop, so a numcs larger than a
  // table cannot index past its end.
  const std::int64_t n = std::min<std::int64_t>({numcs, csisallocated.size(), cstp.size(), cspostsim.size()});
  for (std::int64_t c = 1; c <= n; ++c)
    if (cstp(c) == "s" && cspostsim(c) == "y") csisallocated(c) = true;
}

// The store of coefficient c's part, its capacity and the name of its bound error.
struct Store {
  FArray<char, 1>& chars;
  std::int64_t capacity;
  std::string_view error;
};
Store store_of(std::int32_t c) {
  // Only the flag "y" selects the post-simulation store; any other value falls to the store of
  // vqinc4. The Store returned refers to the array itself, so put1vchcs writes through it.
  if (jqxqcom1::cspostsim(c) == "y") return {chcsmemps, dimchcsmemps, "E-DimCHCSMemPS error"};
  return {vqinc4::chcsmem, vqinc4::dimchcsmem, "E-DimCHCSMem error"};
}

// SKIP: the characters of the store before the element.
std::int64_t skip_of(std::int32_t c, std::span<const std::int32_t> argarray, ErrorText& errmes) {
  std::int64_t offset = 0;
  getoffset1vchcs(c, argarray, offset, errmes);
  // cschwkst is a 1-based start, so one is taken off to get a count: a run starting at 101 with an
  // offset of 24 gives 101 + 24 - 1 = 124 characters before the element.
  return std::int64_t{jqxqcom1::cschwkst(c)} + offset - 1;
}

// True when the element lies within the store at both ends.
bool within(std::int64_t skip, std::int64_t length, std::int64_t capacity, const FArray<char, 1>& chars) {
  // Both the capacity scalar and the real array size are tested, because allchcsmemps sets the
  // scalar before it allocates and the two differ if the allocation fails.
  return skip >= 0 && skip + length <= capacity && skip + length <= chars.size();
}

}  // namespace

void allchcsmemps(std::string_view action, std::int64_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLCHCSMemPS";
  sim_alloc::Group g{sim_alloc::vec(chcsmemps)};
  const bool p = text_equal(action, "p");
  if (text_equal(action, "?")) {
    // A large enough store keeps its contents and its recorded capacity, even when n1 is smaller.
    if (chcsmemps.allocated() && n1 <= dimchcsmemps) return;
    // An absent store is ordinary for this action, so nothing is reported. The store must be gone
    // before fresh, which treats an allocated array as a failure.
    chcsmemps.deallocate();
  } else if (text_equal(action, "d")) {
    sim_alloc::release_or_report(caller, g, errmes);
  } else if (!p) {
    stop(caller, "E-Unexpected ACTION", errmes);
    return;
  }
  dimchcsmemps = n1;
  sim_alloc::fresh(caller, g, n1, errmes);
  if (p) mark_post_simulation_strings_allocated();
}

void getoffset1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t& thisoffset,
                     ErrorText& errmes) {
  constexpr std::string_view caller = "GetOffset1VCHCS";
  using namespace jqxqcom1;
  const std::int32_t nind = csnind(csno);
  // The max keeps a negative count from turning into a huge unsigned size; such a count passes and
  // is then handled like a coefficient without indexes.
  if (nind > 7 || static_cast<std::size_t>(std::max(nind, 0)) > argarray.size())
    return stop(caller, "E-NIND/MMCSARG problem", errmes);
  thisoffset = 0;
  if (nind > 0) {
    thisoffset = std::int64_t{argarray[0]} - 1;
    std::int64_t mult = 1;
    for (std::int32_t i = 2; i <= nind; ++i) {
      // Index i is scaled by the sizes of the sets before it. With sets of 3 and 4 elements,
      // element (2, 3) starts at 1, mult becomes 3, and the position is 1 + 3 * 2 = 7.
      mult *= ssz(csstn(csstnp(csno) + i - 2));
      thisoffset += mult * (std::int64_t{argarray[static_cast<std::size_t>(i - 1)]} - 1);
    }
  }
  if (!(cstp(csno) == "s")) return stop(caller, "E-Expect string-valued Coeff here", errmes);
  // This turns elements into characters: position 7 with a cschlen of 12 gives 84.
  thisoffset *= cschlen(csno);
}

void get1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int32_t dimoutputarray,
               std::int32_t outputstartpos, std::span<char> outputarray, std::int32_t& outputendpos, ErrorText& errmes) {
  constexpr std::string_view caller = "Get1VCHCS";
  const std::int64_t l = jqxqcom1::cschlen(csno);
  const std::int64_t skip = skip_of(csno, argarray, errmes);
  const std::int64_t room = std::min<std::int64_t>(dimoutputarray, static_cast<std::int64_t>(outputarray.size()));
  // The last position needed is start + length - 1: a start of 5 and a length of 12 need room for
  // 16 characters.
  if (outputstartpos < 1 || room < std::int64_t{outputstartpos} + l - 1)
    return stop(caller, "E-Not room in output array", errmes);
  const Store st = store_of(csno);
  if (!within(skip, l, st.capacity, st.chars)) return stop(caller, st.error, errmes);
  std::copy_n(st.chars.data() + skip, l, outputarray.begin() + (outputstartpos - 1));
  outputendpos = static_cast<std::int32_t>(outputstartpos + l - 1);
}

void put1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int32_t diminputarray,
               std::span<const char> inputarray, std::int32_t inputstartpos, std::int32_t inputstrlength,
               ErrorText& errmes) {
  constexpr std::string_view caller = "Put1VCHCS";
  const std::int64_t l = jqxqcom1::cschlen(csno);
  const std::int64_t skip = skip_of(csno, argarray, errmes);
  const Store st = store_of(csno);
  if (!within(skip, l, st.capacity, st.chars)) {
    if (jqxqcom1::cspostsim(csno) != "y")
      kq_output::kq_to_out('t', 0, "NewTop=", decimal_text(skip + l), ", DimCHCSMem=", decimal_text(st.capacity));
    return stop(caller, st.error, errmes);
  }
  // The characters given, never beyond the input array.
  const std::int64_t available =
      std::max<std::int64_t>(std::min<std::int64_t>(diminputarray, static_cast<std::int64_t>(inputarray.size())) -
                                 inputstartpos + 1, 0);
  // With l = 12, a given length of 20 and 5 characters left in the input, n is 5 and the other 7
  // places become blanks. A zero or negative length blanks the whole element.
  const std::int64_t n = std::min({l, std::int64_t{std::max(inputstrlength, 0)}, available});
  char* to = st.chars.data() + skip;
  // A start beyond the input makes n zero, and the test then keeps an iterator past the end from
  // being formed.
  if (n > 0) std::copy_n(inputarray.begin() + (inputstartpos - 1), n, to);
  std::fill(to + n, to + l, ' ');
}

void csucmemalloc(ErrorText& errmes) {
  constexpr std::string_view caller = "CSUCMemAlloc";
  using namespace jqxqcom1;
  std::int32_t chprl = 0;
  std::int32_t chpi = 0;
  kqbnf1("chprl", chprl, errmes);
  kqbnf1("chpi", chpi, errmes);
  double coeff = 0.0;
  double updated = 0.0;
  const std::int64_t count = std::min<std::int64_t>(numcs, cstp.size());
  for (std::int32_t c = 1; c <= count; ++c) {
    const bool cur = csisallocated.allocated() && csisallocated(c);
    const bool upd = csucisallocated.allocated() && csucisallocated(c);
    if (!cur && !upd) continue;
    std::int64_t n = 0;
    xqcvsizi8("cs", c, n, errmes);
    double m = 0.0;
    if (cstp(c) == "r") {
      // With chprl = 4, a real coefficient of 1000 elements counts 4000, or 8000 when usedoublec
      // is set.
      m = static_cast<double>(chprl) * static_cast<double>(n) * (xqbas1::usedoublec ? 2.0 : 1.0);
    } else if (cstp(c) == "i") {
      m = static_cast<double>(chpi) * static_cast<double>(n);
    } else if (!(cstp(c) == "s")) {
      // A string coefficient adds nothing here, since its characters are counted through the store
      // capacities below. An unknown type returns before either total in xqmemwf is written.
      return stop(caller, cat_text("E-Unexpected CSTP: ", cstp(c).view()), errmes);
    }
    // A coefficient with both flags set counts in both totals.
    if (cur) coeff += m;
    if (upd) updated += m;
  }
  // The full capacities are added, whether or not they are filled, and only to the first total.
  // Summing in double and narrowing at the end keeps small terms from being lost against a large
  // sum.
  coeff += static_cast<double>(vqinc4::dimchcsmem) + static_cast<double>(dimchcsmemps);
  xqmemwf::coeffmemalloc = static_cast<float>(coeff);
  xqmemwf::updatedcoeffmemalloc = static_cast<float>(updated);
}

void reset_for_tests() {
  chcsmemps.deallocate();
  dimchcsmemps = tpchcsmemps = 0;
  tprcmps = tpicmps = 0;
  tprcmpsdouble = tpicmpsdouble = 0.0;
}

}  // namespace psimmod2
