// The second synthetic database (fensyn --varied): the value flows of base.har that run over the
// regions scaled by factors such as 1.07 or 1.213, which no binary fraction holds and which differ
// by region and by position, so that no two regions carry the same numbers and no sum cancels by
// chance; then the generator's closing of the balances runs again on the scaled flows. Switches,
// indicators, integer data and scalars keep their values; signs and zeros are kept. The flows of
// the margins of set 98 keep theirs too: the end of the formula pass rewrites their VDB as the
// total of their margin flows, which must equal it exactly.
//
// The scaled values lie on a binary grid, odd multiples of a step 2^-k, the finest on which the
// closed balances hold exactly in single precision (every total they make a single-precision value),
// so that the model's checks come out exactly 0 whatever order it sums in. The search starts at the
// finest step that single precision holds for the largest value: k is 10 or more at every size the
// tests try (scales 1 to 3, 1 and 20 sectors; 10 at scale 3, whose largest value lies above 4096), so
// no scaled value is a binary fraction with few digits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

namespace {

// The odd multiple of step nearest to v (0 stays 0).
float on_grid(double v, double step) {
  if (v == 0.0) return 0.0F;
  double n = std::round(v / step);
  if (std::fmod(n, 2.0) == 0.0) n += v / step >= n ? 1.0 : -1.0;
  return static_cast<float>(n * step);
}

}  // namespace

void vary(Database& db) {
  constexpr std::int32_t kRegions = 1, kComm = 2, kFlowMargins = 98;
  const std::vector<std::string>& comm = db.set(kComm).elements;
  const std::vector<std::string>& margins = db.set(kFlowMargins).elements;
  std::vector<bool> margin(comm.size(), false);
  for (std::size_t k = 0; k < comm.size(); ++k)
    margin[k] = std::find(margins.begin(), margins.end(), comm[k]) != margins.end();
  std::vector<std::pair<const CoefData*, std::vector<double>>> scaled;  // each scaled coefficient's values
  double largest = 1.0;  // the largest total of one of them
  double biggest = 1.0;  // and the largest value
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
    scaled.emplace_back(&c, std::vector<double>(c.reals.size()));
    std::vector<double>& v = scaled.back().second;
    double total = 0.0;
    for (std::size_t k = 0; k < c.reals.size(); ++k) {
      v[k] = static_cast<double>(c.reals[k]);
      if (!(by_commodity && margin[k % comm.size()])) {
        const std::size_t r = (k / region_stride) % static_cast<std::size_t>(nreg) + 1;
        v[k] *= 1.0 + 0.07 * static_cast<double>(r) + 0.013 * static_cast<double>(k % 7);
      }
      total += std::fabs(v[k]);
      biggest = std::max(biggest, std::fabs(v[k]));
    }
    largest = std::max(largest, total);
  }
  // The finest step on which the closed balances hold exactly (a coarser one where they do not).
  for (double step = std::exp2(std::floor(std::log2(biggest)) - 23.0);; step *= 2.0) {
    Database trial = db;
    for (auto& [c, v] : scaled) {
      CoefData& to = trial.coef(c->number);
      for (std::size_t k = 0; k < v.size(); ++k)
        to.reals[k] = v[k] == static_cast<double>(c->reals[k]) && std::fmod(v[k], step) == 0.0 ? c->reals[k] : on_grid(v[k], step);
    }
    land_stretch_values(trial);
    try {
      if (trial.coefs.size() >= 1205) {  // a database that reaches the data checks: closed, so checked
        check_balances(trial);
        check_accounts(trial);
      }
    } catch (const Error&) {
      if (step < largest) continue;
      throw;
    }
    db = std::move(trial);
    return;
  }
}

}  // namespace fensyn
