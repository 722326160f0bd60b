// Module ma50flo_types: capacity rule and allocation of the pivot search's lists.
#include "lu/ma50flo_types.hpp"

#include <new>

#include "lu/alloc_check.hpp"

namespace ma50flo_types {

std::int32_t capacity_exponent(std::int64_t entries, std::string_view caller) {
  std::int32_t k = 1;
  while (k <= 31 && static_cast<std::int64_t>(pow2(k)) <= entries) ++k;
  if (k > 31) lu_alloc::failed(caller);
  return k;
}

void allocate_list(ind_val& list, std::int64_t entries, std::string_view caller) {
  const std::int32_t k = capacity_exponent(entries, caller);
  try {
    list.ivec.allocate(pow2(k));
    list.rvec.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(caller);
  }
  list.ipow = k;
  list.vec_len = 0;
}

void release_list(ind_val& list) {
  list.ivec.deallocate();
  list.rvec.deallocate();
  list.ipow = -1;
  list.vec_len = 0;
}

void allocate_row(rowvec_p& row, std::int64_t entries, std::string_view caller) {
  const std::int32_t k = capacity_exponent(entries, caller);
  try {
    row.ivec.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(caller);
  }
  row.vec_len = 0;  // the slots come zeroed
}

void release_row(rowvec_p& row) {
  row.ivec.deallocate();
  row.vec_len = 0;
}

void release_col(ivec_p& col) {
  release_list(col.base);
  release_list(col.aug);
}

}  // namespace ma50flo_types
