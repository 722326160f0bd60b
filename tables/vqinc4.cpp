// Module vqinc4: the allocator of the string-coefficient store.
#include "tables/vqinc4.hpp"

#include <algorithm>

#include "base/core/fixed_text.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/sim_alloc.hpp"
#include "tables/table_alloc.hpp"

namespace vqinc4 {

namespace {

// The string-valued coefficients of the simulation part keep their texts in the store.
void mark_string_coefficients_allocated() {
  using namespace jqxqcom1;
  // Marking needs all three coefficient tables; when one is absent the routine does nothing and
  // reports nothing.
  if (!csisallocated.allocated() || !cstp.allocated() || !cspostsim.allocated()) return;
  // The loop stops at the shortest table, so no subscript passes an end: numcs 40 with sizes 50,
  // 30 and 50 gives 30.
  const std::int64_t n = std::min<std::int64_t>({numcs, csisallocated.size(), cstp.size(), cspostsim.size()});
  for (std::int64_t c = 1; c <= n; ++c)
    if (cstp(c) == "s" && cspostsim(c) == "n") csisallocated(c) = true;
}

}  // namespace

void allchcsmem(std::string_view action, std::int64_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLCHCSMem";
  sim_alloc::Group g{sim_alloc::vec(chcsmem)};
  // The query is recognised ahead of is_free_first, which would treat it as an unexpected action.
  const bool query = text_equal(action, "?");
  if (query) {
    // A store that is large enough keeps its texts and its capacity: a request for 500 with 800 in
    // place leaves 800. No coefficient is marked on this path.
    if (chcsmem.allocated() && n1 <= dimchcsmem) return;
    // Unlike the "d" path, this release raises no report when there was no store.
    chcsmem.deallocate();
  } else if (sim_alloc::is_free_first(caller, action, errmes)) {
    sim_alloc::release_or_report(caller, g, errmes);
  }
  const bool mark = query || text_equal(action, "d");
  dimchcsmem = n1;
  sim_alloc::fresh(caller, g, n1, errmes);
  // Marking follows the allocation, so the flags are set only once the store has been requested at
  // its new size.
  if (mark) mark_string_coefficients_allocated();
}

void reset_for_tests() {
  chcsmem.deallocate();
  dimchcsmem = tpchcsmem = 0;
  tprcmdouble = tpicmdouble = 0.0;
}

}  // namespace vqinc4
