// The standard set-formula forms.
#include "model/formulas/set_forms.hpp"

#include <array>

#include "model/store/coef_views.hpp"

namespace set_forms {
namespace {

std::int64_t position(std::int32_t via, std::int32_t j) { return via != 0 ? kernel::map(via, j) : j; }

double d(float v) { return static_cast<double>(v); }

// A sum over index k of x (1 to its extent), in double precision from 0, in index order.
template <typename F>
double sum_to(std::int64_t extent, F&& f) {
  double s = 0.0;
  for (std::int64_t k = 1; k <= extent; ++k) s += f(k);
  return s;
}

// The sum of x over its indices other than `member` (held at m): the later index outermost, each
// sum in its own double accumulator from 0; of rank 1, the value itself (another rank stops the run).
template <std::size_t R>
double sum_over_others(const kernel::View<float, R>& x, [[maybe_unused]] std::int32_t member,
                       [[maybe_unused]] std::int64_t m) {
  if constexpr (R == 1) {
    return d(x(m));
  } else if constexpr (R == 2) {
    return sum_to(x.extent(member == 0 ? 2 : 1), [&](std::int64_t k) { return member == 0 ? d(x(m, k)) : d(x(k, m)); });
  } else if constexpr (R == 3) {
    // The two summed indices a < b, b outer.
    const std::int32_t a = member == 0 ? 1 : 0, b = member == 2 ? 1 : 2;
    auto at = [&](std::int64_t ia, std::int64_t ib) {
      std::array<std::int64_t, 3> i{};
      i[static_cast<std::size_t>(member)] = m;
      i[static_cast<std::size_t>(a)] = ia;
      i[static_cast<std::size_t>(b)] = ib;
      return d(x(i[0], i[1], i[2]));
    };
    return sum_to(x.extent(static_cast<std::size_t>(b) + 1), [&](std::int64_t kb) {
      return sum_to(x.extent(static_cast<std::size_t>(a) + 1), [&](std::int64_t ka) { return at(ka, kb); });
    });
  } else {
    kernel::storage_stop(x.name());
  }
}

}  // namespace

void scalar_switch(formula_frame::Call& c, const Switch& s) {
  const bool in = arith::eq(store_views::coef<0>(s.coef)(), s.value);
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
  store_views::with_coef(p.coef, [&](const auto& x) {
    c.members([&](std::int32_t j) {
      const std::int64_t m = position(p.via, j);
      return arith::gt(sum_over_others(x, p.member, m), 0.0);
    });
  });
}

}  // namespace set_forms
