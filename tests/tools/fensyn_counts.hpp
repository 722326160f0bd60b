// The statement table's kinds over a stretch of statements, for the tests that compare a stretch
// of groups with the counts of their descriptions.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn_counts {

// How many statements of each kind the table has from first to last.
inline std::map<std::string, int> kinds_between(const fensyn::Program& p, std::int32_t first, std::int32_t last) {
  std::map<std::string, int> kinds;
  for (std::int32_t ig = first; ig <= last; ++ig) ++kinds[p.rows.at(static_cast<std::size_t>(ig - 1)).kind];
  return kinds;
}

}  // namespace fensyn_counts
