// The element count of a coefficient's array for the whole-array fills.
#include "model/formulas/pass2_forms.hpp"

#include "model/store/coef_views.hpp"

namespace pass2_forms {

std::int64_t element_count(std::int32_t n) {
  const store_registry::entry* e = store_views::coefficient(n);
  if (e == nullptr) kernel::storage_stop("the coefficient table");
  std::int64_t count = 1;
  for (std::int32_t k = 0; k < e->rank; ++k) {
    const store_registry::extent& x = e->extents[static_cast<std::size_t>(k)];
    count *= x.set > 0 ? kernel::size(x.set) : x.constant;
  }
  return count;
}

}  // namespace pass2_forms
