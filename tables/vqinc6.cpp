// Module vqinc6: allocator, growth and 4-byte copies of the subset-membership map.
#include "tables/vqinc6.hpp"

#include <algorithm>
#include <vector>

#include "base/numbers/kq_intcheck.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/table_alloc.hpp"

namespace vqinc6 {

namespace {

using table_alloc::Columns;

// The extent of an array of N entries, clipped to the 4-byte range of an allocation.
std::int32_t capacity_of(std::int64_t n) {
  // A count of 3000000000 becomes 2147483647 and a negative one 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, INT32_MAX));
}

void free_if_allocated(FArray<std::int32_t, 1>& a) {
  if (a.allocated()) a.deallocate();
}

}  // namespace

void allssm(std::string_view action, std::int64_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLSSM";
  // Just the first character decides, so "discard" acts as "d".
  const std::string_view letter = action.substr(0, std::min<std::size_t>(action.size(), 1));
  if (text_equal(letter, "d")) {
    if (ssmp.allocated())
      ssmp.deallocate();
    else
      table_alloc::report_dealloc_failure(caller, errmes);
  } else if (!text_equal(letter, "p")) {
    table_alloc::report_unexpected_action(caller, errmes);
  }
  dssmp = n1;
  Columns cols{{ssmp}};
  // n1 is tested before clipping, because capacity_of would turn an oversized request into a
  // smaller one that could succeed.
  if (n1 > INT32_MAX || !table_alloc::allocate_columns(cols, capacity_of(n1)))
    table_alloc::report_alloc_failure(caller, errmes);
}

void setupssi4(ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr std::string_view caller = "SetupSSI4";
  // The old copies go first, so a repeated call builds all three from the current map.
  deallssi4(errmes);
  kqi8toi4(dssmp, dssmpi4, errmes);
  kqi8toi4(nssmp, nssmpi4, errmes);
  // ssmpi4 has dssmpi4 entries, the other two mmnss+1 and mmnss: one allocation per array.
  Columns map_col{{ssmpi4}};
  Columns start_cols{{ssmpsti4, 0, 1}, {ssiosi4}};
  if (!table_alloc::allocate_columns(map_col, std::max(dssmpi4, 0)) ||
      !table_alloc::allocate_columns(start_cols, mmnss)) {
    table_alloc::report_alloc_failure(caller, errmes);
    return;
  }
  // Besides the count, the sizes of source and copy bound this loop and the two below, so neither
  // array is indexed past its end.
  for (std::int32_t i = 1; i <= numss + 1 && i <= ssmpst.size() && i <= ssmpsti4.size(); ++i)
    kqi8toi4(ssmpst(i), ssmpsti4(i), errmes);
  for (std::int32_t i = 1; i <= numss && i <= ssios.size() && i <= ssiosi4.size(); ++i)
    kqi8toi4(ssios(i), ssiosi4(i), errmes);
  for (std::int32_t i = 1; i <= nssmpi4 && i <= ssmp.size() && i <= ssmpi4.size(); ++i)
    kqi8toi4(ssmp(i), ssmpi4(i), errmes);
}

void deallssi4(ErrorText&) {
  // Each array is tested by itself, so setupssi4 can call this when none or only some of them are
  // allocated.
  free_if_allocated(ssmpi4);
  free_if_allocated(jqxqcom1::ssmpsti4);
  free_if_allocated(jqxqcom1::ssiosi4);
}

void grow_ssmp(std::int64_t curval, std::int64_t needed, ErrorText& errmes) {
  if (curval != dssmp) {
    errmes = "E-curval/DSSMP problem";
    termination::error_stop("GROW_SSMP", errmes, termination::prog_err_id);
    return;
  }
  if (needed <= dssmp) return;
  // From dssmp = 100, a need of 101 gives max(101, 150) = 150 and a need of 400 gives 400; growing
  // by half spares a copy at each small request.
  const std::int64_t newcap = std::max(needed, 3 * dssmp / 2);
  // allssm discards the old entries and sets the new ones to 0, so they are saved here and copied
  // back afterwards; the added tail stays 0.
  std::vector<std::int64_t> scratch(ssmp.data(), ssmp.data() + ssmp.size());
  allssm("d", newcap, errmes);
  std::copy_n(scratch.begin(), std::min<std::int64_t>(static_cast<std::int64_t>(scratch.size()), ssmp.size()),
              ssmp.data());
  dssmp = newcap;
}

void reset_for_tests() {
  ssmp.deallocate();
  dssmp = nssmp = 0;
  ErrorText e;
  deallssi4(e);
  dssmpi4 = nssmpi4 = 0;
}

}  // namespace vqinc6
