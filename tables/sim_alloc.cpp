// Groups of simulation arrays allocated and freed together.
#include "tables/sim_alloc.hpp"

#include <new>
#include <stdexcept>

#include "base/core/fixed_text.hpp"
#include "tables/table_alloc.hpp"

namespace sim_alloc {

// Allocates and frees arrays as a group through the functions each Array carries. allocate and
// release do the work and answer true or false; fresh and release_or_report turn a false into a
// report under the caller's name, and recreate and release_if build on those two.
bool any_allocated(const Group& g) {
  return std::any_of(g.begin(), g.end(), [](const Array& a) { return a.allocated(); });
}

bool allocate(Group& g, std::int64_t n) {
  // Because an allocated group is refused here, the clean-up after a failure can only free arrays
  // made by this call.
  if (any_allocated(g)) return false;
  if (table_alloc::hook_fails()) return false;
  const std::int64_t m = std::max<std::int64_t>(n, 0);
  try {
    for (auto& a : g) a.make(m);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  for (auto& a : g) a.release();
  return false;
}

bool release(Group& g) {
  bool ok = true;
  for (auto& a : g) {
    // The loop goes on past an absent array, so the others are still freed before the failure is
    // returned.
    if (!a.allocated()) ok = false;
    a.release();
  }
  return ok;
}

void fresh(std::string_view caller, Group& g, std::int64_t n, ErrorText& errmes) {
  if (!allocate(g, n)) table_alloc::report_alloc_failure(caller, errmes);
}

void release_or_report(std::string_view caller, Group& g, ErrorText& errmes) {
  if (!release(g)) table_alloc::report_dealloc_failure(caller, errmes);
}

void recreate(std::string_view caller, Group& g, const Array& test, std::int64_t n, ErrorText& errmes) {
  if (test.allocated()) release_or_report(caller, g, errmes);
  fresh(caller, g, n, errmes);
}

void release_if(std::string_view caller, Group& g, const Array& test, ErrorText& errmes) {
  if (test.allocated()) release_or_report(caller, g, errmes);
}

bool is_free_first(std::string_view caller, std::string_view action, ErrorText& errmes) {
  if (text_equal(action, "d")) return true;
  if (!text_equal(action, "p")) table_alloc::report_unexpected_action(caller, errmes);
  return false;
}

}  // namespace sim_alloc
