// FENMOR's variables by number, for the formula bodies that read simulation results: the store
// entry (the registry itself is generated and stays inside store/) and views of its array.
#pragma once

#include <cstdint>

#include "model/store/coef_views.hpp"
#include "model/store/store_registry.hpp"

namespace store_views {

// The entry of variable vcno (its type, extents and array), or nullptr.
const store_registry::entry* variable(std::int32_t vcno);

// Variable vcno as a view of rank R over the extents and under the name its store entry gives; the
// run stops when the entry holds no real array of rank R.
template <std::size_t R>
kernel::View<float, R> var(std::int32_t vcno) {
  return view_of<float, R>(bind(variable(vcno), 'r', static_cast<std::int32_t>(R), "the variable table"));
}
// Every element of variable vcno in storage order, as elements() gives a coefficient's.
inline kernel::View<float, 1> var_elements(std::int32_t vcno) { return elements_of(variable(vcno), "the variable table"); }

}  // namespace store_views
