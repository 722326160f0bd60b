// FENMOR's update groups m00247 to m00274 (107 update routines, 127 UPDATE statements).
#pragma once

#include <span>

#include "model/iface/model_program.hpp"
#include "model/updates/update_pass.hpp"

namespace fenmor_updates {

// The 28 groups in the order the main program calls them.
std::span<const model_program::UpdateGroup> groups();
// The same groups as tables (number, leading range test, rows).
std::span<const update_pass::Group> group_tables();

}  // namespace fenmor_updates
