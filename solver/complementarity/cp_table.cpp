// The complementarity state store: its size and each complementarity's place in it.
#include "solver/complementarity/cp_table.hpp"

#include <algorithm>

#include "tables/jqxqcom1_variables.hpp"

namespace vqcomp {

std::int32_t cp_state_skip(std::int32_t k) {
  std::int32_t skip = 0;
  for (std::int32_t j = 1; j < k; ++j) skip += jqxqcom1::ncp(cpint(cpelvn, j));
  return skip;
}

void cp_state_store(ErrorText& errmes) {
  if (cpcst.allocated()) return;
  const std::int32_t n = std::max(cp_state_skip(numcp + 1), 1);
  cpcst.allocate(n);  // blank characters
  dcpcst = n;
  errmes.clear();
}

}  // namespace vqcomp
