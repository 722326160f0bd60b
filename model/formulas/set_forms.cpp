// The standard set-formula forms.
#include "model/formulas/set_forms.hpp"

#include <array>

#include "model/formulas/coef_arrays.hpp"
#include "model/store/coef_views.hpp"

namespace set_forms {
namespace {

std::int64_t position(std::int32_t via, std::int32_t j) { return via != 0 ? kernel::map(via, j) : j; }

double d(float v) { return static_cast<double>(v); }

// The sum of x over its indices other than `member` (held at m): the later index outermost, each
// sum in its own double accumulator from 0; of rank 1, the value itself.
double sum_over_others(const kernel::Array<float>& x, const coef_arrays::Sets& sets, std::int32_t member,
                       std::int64_t m) {
  std::int32_t rank = 0;
  while (rank < static_cast<std::int32_t>(kernel::max_rank) && sets[static_cast<std::size_t>(rank)] != 0) ++rank;
  if (rank == 1) return d(x(m));
  if (rank == 2) {
    const std::int32_t other = sets[member == 0 ? 1 : 0];
    return kernel::sum(other, [&](std::int32_t k) { return member == 0 ? d(x(m, k)) : d(x(k, m)); });
  }
  // Rank 3: the two summed indices a < b, b outer.
  const std::int32_t a = member == 0 ? 1 : 0, b = member == 2 ? 1 : 2;
  auto at = [&](std::int64_t ia, std::int64_t ib) {
    std::array<std::int64_t, 3> i{};
    i[static_cast<std::size_t>(member)] = m;
    i[static_cast<std::size_t>(a)] = ia;
    i[static_cast<std::size_t>(b)] = ib;
    return d(x(i[0], i[1], i[2]));
  };
  return kernel::sum(sets[static_cast<std::size_t>(b)], [&](std::int32_t kb) {
    return kernel::sum(sets[static_cast<std::size_t>(a)], [&](std::int32_t ka) { return at(ka, kb); });
  });
}

}  // namespace

void scalar_switch(formula_frame::Call& c, const Switch& s) {
  const bool in = arith::eq(coef_arrays::real(s.coef)(1), s.value);
  c.members([&](std::int32_t) { return in; });
}

void fixed_one(formula_frame::Call& c, const FixedOne& f) {
  const auto x = store_views::coef<2>(f.coef);
  const std::int64_t e = f.element != 0 ? kernel::map(f.element, 1) : 1;
  c.members([&](std::int32_t j) {
    const std::int64_t p = position(f.via, j);
    return arith::eq(f.element_first ? x(e, p) : x(p, e), 1.0F);
  });
}

void positive_sum(formula_frame::Call& c, const PositiveSum& p) {
  const auto x = coef_arrays::real(p.coef);
  const coef_arrays::Sets sets = coef_arrays::sets(p.coef);
  c.members([&](std::int32_t j) {
    const std::int64_t m = position(p.via, j);
    return arith::gt(sum_over_others(x, sets, p.member, m), 0.0);
  });
}

}  // namespace set_forms
