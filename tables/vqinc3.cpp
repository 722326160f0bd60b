// Module vqinc3: allocators of the element names and of the index-value stack.
#include "tables/vqinc3.hpp"

#include <algorithm>

#include "tables/sim_alloc.hpp"
#include "tables/table_alloc.hpp"

namespace vqinc3 {

namespace {

sim_alloc::Group element_group() {
  // The explicit blank values make both arrays start blank, so a name that has not been set reads
  // as spaces.
  return {sim_alloc::vec(stel, FixedText<12>()), sim_alloc::vec(longstel, FixedText<40>())};
}

}  // namespace

void allel(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLEL ";
  mmel = std::max(n1, 1);
  sim_alloc::Group g = element_group();
  // The release has to come before fresh, which reports a failure for arrays that are still
  // allocated.
  if (sim_alloc::is_free_first(caller, action, errmes)) sim_alloc::release_or_report(caller, g, errmes);
  sim_alloc::fresh(caller, g, mmel, errmes);
}

void xqaiinsvsk(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  constexpr std::string_view caller = "JQAIINSVSK";
  table_alloc::Columns stack{{iins_values_stack}};
  const bool grow = sim_alloc::is_free_first(caller, action, errmes);
  // The old capacity is saved before the scalar is overwritten, as restore needs it to know how
  // many entries to copy back.
  const std::int32_t oldval = dim_iins_values_stack;
  if (grow) {
    // The state is read before set_aside takes the old contents away from the array; afterwards it
    // would no longer tell whether there was a stack to grow.
    const bool was_allocated = iins_values_stack.allocated();
    stack[0].set_aside();
    if (!was_allocated) table_alloc::report_dealloc_failure(caller, errmes);
  }
  dim_iins_values_stack = desval;
  bool ok = table_alloc::allocate_columns(stack, desval);
  // Only growth has a fallback. With an old capacity of 100, DESVAL 400 and MINVAL 150, a failure
  // at 400 leads to a try at 150, and entries 1 to 100 are then restored.
  if (!ok && grow) {
    dim_iins_values_stack = minval;
    ok = table_alloc::allocate_columns(stack, minval);
  }
  if (!ok) {
    // The old contents are given up here too, so after a failed growth the stack is gone while its
    // capacity scalar keeps the last size tried.
    stack[0].drop_aside();
    table_alloc::report_alloc_failure(caller, errmes);
    return;
  }
  // A MINVAL below the old capacity would pass the new stack: the copy is bounded by both.
  if (grow) stack[0].restore(oldval);
}

void reset_for_tests() {
  sim_alloc::Group g = element_group();
  sim_alloc::release(g);
  iins_values_stack.deallocate();
  mmel = 0;
  mmeli8 = 0;
  dim_iins_values_stack = 0;
}

}  // namespace vqinc3
