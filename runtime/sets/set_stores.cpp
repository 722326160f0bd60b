// The growable stores of the set machinery: subset map, element names, index-value stack.
#include "runtime/sets/set_stores.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "runtime/sets/set_stops.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace {

// Enlarges the growable arrays behind the sets while keeping their contents, and checks a set's
// size and place before its names are copied. A request that already fits returns at once;
// otherwise the capacity passed in must equal the field in vqinc3 or vqinc6, or the run stops.
// Element names go from make_element_room through xqincp to grow_element_names, which replaces
// both name arrays and then updates the shared vqinc3::mmel. Pointers or views into a store taken
// before it grows must be fetched again afterwards.
constexpr std::int64_t max_i4 = std::numeric_limits<std::int32_t>::max();

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

using run_sets::stop;

void refuse_name(std::string_view rname, std::string_view dname, ErrorText& errmes) {
  stop(rname, errmes, cat_text("E-Unexpected DNAME '", dname, "'"), termination::prog_err_id);
}

// Both name arrays grown to NEWSIZ together, entries 1..CURVAL kept, the rest blank.
void grow_element_names(std::int32_t curval, std::int32_t newsiz, ErrorText& errmes) {
  std::vector<FixedText<12>> names;
  std::vector<FixedText<40>> longnames;
  try {
    // Taking the smaller figure keeps the copy inside stel even if CURVAL claims more. One count
    // serves both arrays, so they must have the same length.
    const std::int64_t keep = std::min<std::int64_t>(curval, vqinc3::stel.size());
    names.assign(vqinc3::stel.data(), vqinc3::stel.data() + keep);
    longnames.assign(vqinc3::longstel.data(), vqinc3::longstel.data() + keep);
  } catch (const std::bad_alloc&) {
    stop("XQINCP", errmes, "E-Allocation failure for the copy of MMEL", termination::alloc_err_id, 5014);
  }
  // One allocated array is enough to take the "d" route; "p" is for when neither exists. The
  // copies above must be complete by now, because the old contents are not read again.
  if (vqinc3::stel.allocated() || vqinc3::longstel.allocated())
    vqinc3::allel("d", newsiz, errmes);
  else
    vqinc3::allel("p", newsiz, errmes);
  // The saved entries fit: xqincp passes a NEWSIZ of at least MINSIZ, which is above CURVAL there.
  std::copy(names.begin(), names.end(), vqinc3::stel.data());
  std::copy(longnames.begin(), longnames.end(), vqinc3::longstel.data());
  vqinc3::mmel = newsiz;
}

}  // namespace

void xqincpi8(std::int64_t minsiz, std::int64_t curval, std::string_view dname, ErrorText& errmes) {
  static constexpr char rname[] = "XQINCPI8";
  kq_callinfo::Frame frame(rname);
  // DNAME and CURVAL are checked only when growth is needed, so a request that fits passes under
  // whatever name it carries.
  if (curval >= minsiz) return;
  if (without_trailing_blanks(dname) != "DSSMP") refuse_name(rname, dname, errmes);
  if (curval != vqinc6::dssmp) stop(rname, errmes, "E-curval/DSSMP problem", termination::prog_err_id);
  // Growing by half spares a reallocation for each small request: from 100, a request for 120
  // gives 150 and one for 200 gives 200. From 0 or 1 the half adds nothing and MINSIZ decides.
  const std::int64_t newsiz = std::max(minsiz, 3 * curval / 2);
  if (!vqinc6::ssmp.allocated())
    vqinc6::allssm("p", newsiz, errmes);  // nothing to keep yet
  else
    vqinc6::grow_ssmp(curval, newsiz, errmes);
}

void xqincp(std::int32_t minsiz, std::int32_t curval, std::string_view dname, ErrorText& errmes) {
  static constexpr char rname[] = "XQINCP";
  kq_callinfo::Frame frame(rname);
  if (curval >= minsiz) return;
  const std::string_view name = without_trailing_blanks(dname);
  if (name == "MMEL") {
    if (curval != vqinc3::mmel) stop(rname, errmes, "E-curval/MMEL problem", termination::prog_err_id);
    // Three halves in 8 bytes, held to the 4-byte range.
    const std::int64_t grown = std::min<std::int64_t>(3 * static_cast<std::int64_t>(curval) / 2, max_i4);
    grow_element_names(curval, static_cast<std::int32_t>(std::max<std::int64_t>(minsiz, grown)), errmes);
  } else if (name == "Dim_IINS_Values_Stack") {
    if (curval != vqinc3::dim_iins_values_stack)
      stop(rname, errmes, "E-curval/Dim_IINS_Values_Stack problem", termination::prog_err_id);
    // The stack is sized from MINSIZ, not from CURVAL: a request for 300 asks for 600, with 300
    // passed along as well. The product is formed in 8 bytes and capped so that the cast below
    // cannot overflow.
    const std::int64_t desired = std::min<std::int64_t>(2 * static_cast<std::int64_t>(minsiz), max_i4);
    vqinc3::xqaiinsvsk("d", static_cast<std::int32_t>(desired), minsiz, errmes);
  } else {
    refuse_name(rname, dname, errmes);
  }
}

void make_element_room(std::int64_t n, ErrorText& errmes) {
  if (n <= vqinc3::mmel) return;
  // Must come before the cast to 4 bytes below, which would otherwise change the value.
  if (n > max_i4) stop("XQINCP", errmes, "E-MMEL problem: element store past the 4-byte range",
                       termination::prog_err_id);
  xqincp(static_cast<std::int32_t>(n), vqinc3::mmel, "MMEL", errmes);
}

void check_names_source(std::string_view rname, std::int32_t setno, ErrorText& errmes) {
  using namespace jqxqcom1;
  // An empty set passes whatever its place, since no name will be read. Size 3 with place 0 stops,
  // and so does a negative size.
  if (ssz(setno) >= 0 && (ssz(setno) == 0 || stadd(setno) >= 1)) return;
  kq_output::kq_to_out('t', 0, "Set '", stnam(setno).trimmed(), "' has size ", decimal_text(ssz(setno)),
                       " and first element position ", decimal_text(stadd(setno)), ".");
  stop(rname, errmes, "E-Names of a set without size or place", termination::prog_err_id);
}
