// The second synthetic database (fensyn --varied): the value flows of base.har that run over the
// regions scaled by factors such as 1.07 or 1.213, which no binary fraction holds and which differ
// by region and by position, so that no two regions carry the same numbers and no sum cancels by
// chance; then the generator's closing of the balances runs again on the scaled flows. Switches,
// indicators, integer data and scalars keep their values; signs and zeros are kept. The flows of
// the margins of set 98 keep theirs too: the end of the formula pass rewrites their VDB as the
// total of their margin flows, which must equal it exactly.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

void vary(Database& db) {
  constexpr std::int32_t kRegions = 1, kComm = 2, kFlowMargins = 98;
  const std::vector<std::string>& comm = db.set(kComm).elements;
  const std::vector<std::string>& margins = db.set(kFlowMargins).elements;
  std::vector<bool> margin(comm.size(), false);
  for (std::size_t k = 0; k < comm.size(); ++k)
    margin[k] = std::find(margins.begin(), margins.end(), comm[k]) != margins.end();
  for (CoefData& c : db.coefs) {
    if (c.file != "BASE" || c.reals.empty()) continue;
    // The stride of the region index in the values (first index fastest), where the coefficient has one.
    std::size_t stride = 1, region_stride = 0;
    std::int32_t nreg = 0;
    for (const std::int32_t s : c.sets) {
      const std::int32_t n = db.size(s);
      if (s == kRegions && region_stride == 0) {
        region_stride = stride;
        nreg = n;
      }
      stride *= static_cast<std::size_t>(n > 0 ? n : 1);
    }
    if (region_stride == 0 || nreg <= 0) continue;
    const bool by_commodity = c.sets.front() == kComm && !comm.empty();
    for (std::size_t k = 0; k < c.reals.size(); ++k) {
      if (by_commodity && margin[k % comm.size()]) continue;
      const std::size_t r = (k / region_stride) % static_cast<std::size_t>(nreg) + 1;
      const double f = 1.0 + 0.07 * static_cast<double>(r) + 0.013 * static_cast<double>(k % 7);
      c.reals[k] = static_cast<float>(static_cast<double>(c.reals[k]) * f);
    }
  }
  land_stretch_values(db);
}

}  // namespace fensyn
