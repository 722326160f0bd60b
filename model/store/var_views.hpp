// FENMOR's store entry of a variable by number, for the formula bodies that read simulation
// results (the registry itself is generated and stays inside store/).
#pragma once

#include <cstdint>

#include "model/store/store_registry.hpp"

namespace store_views {

// The entry of variable vcno (its type, extents and array), or nullptr.
const store_registry::entry* variable(std::int32_t vcno);

}  // namespace store_views
