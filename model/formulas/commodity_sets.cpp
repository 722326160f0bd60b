// The region, commodity, activity and quota sets of groups m00005 to m00007 (routines s00020 to
// s00043): land and region indicators, the quota and resource indicators and totals, the DIXONFIX
// switch and the bilateral quota sets.
#include "model/formulas/set_bodies.hpp"
#include "model/store/coef_views.hpp"

namespace set_groups {
namespace {

using formula_frame::Body;
using formula_frame::Call;

constexpr std::int32_t COMM = 2, MREG = 20;
constexpr std::int32_t mreg_in_reg = 38, element_of_set70 = 150;

double d(float v) { return static_cast<double>(v); }

// Every element of the coefficient's storage in order (the last index outermost).
template <typename F>
void every(std::int32_t coef, F&& f) {
  const auto x = store_views::elements(coef);
  for (std::int64_t k = 1; k <= x.size(); ++k) f(x(k));
}

// X = 1 where X > 0, else 0, in place (REG_PQOT_CH, REG_BTRQ_CH); a NaN gives 0.
void indicator_in_place(std::int32_t coef) {
  every(coef, [](float& v) { v = arith::gt(v, 0.0F) ? 1.0F : 0.0F; });
}
void zero_fill(std::int32_t coef) {
  every(coef, [](float& v) { v = 0.0F; });
}

void s00025(Call&) { indicator_in_place(18); }
void s00028(Call&) { zero_fill(19); }
void s00029(Call&) { zero_fill(20); }
void s00037(Call&) { zero_fill(24); }
void s00038(Call&) { indicator_in_place(24); }

// RCOMM(c) = SUM(j, MREG: ResMax(c, pos_38(j))).
void s00030(Call&) {
  const auto rcomm = store_views::coef<1>(21);
  const auto resmax = store_views::coef<2>(19);
  const std::int32_t nc = kernel::size(COMM);
  for (std::int32_t c = 1; c <= nc; ++c)
    rcomm(c) = static_cast<float>(
        kernel::sum(MREG, [&](std::int32_t j) { return d(resmax(c, kernel::map(mreg_in_reg, j))); }));
}

// NRES_COMM: c where RCOMM(c) = 0.
void s00032(Call& c) {
  const auto rcomm = store_views::coef<1>(21);
  c.members([&](std::int32_t j) { return arith::eq(rcomm(j), 0.0F); });
}

// ACTS_AGRI: a of set 5 where SUM(c, COMM with c00006(c) = a: RCOMM(c)) > 0.
void s00033(Call& c) {
  const auto map = store_views::int_coef<1>(6);
  const auto rcomm = store_views::coef<1>(21);
  c.members([&](std::int32_t a) {
    const double s = kernel::sum(COMM, [&](std::int32_t k) { return map(k) == a ? d(rcomm(k)) : 0.0; });
    return arith::gt(s, 0.0);
  });
}

// DIXONFIX = 1 where c00022(pos_150(1)) = 1, else 0.
void s00034(Call&) {
  const float v = store_views::coef<1>(22)(kernel::map(element_of_set70, 1));
  store_views::coef<0>(23)() = arith::eq(v, 1.0F) ? 1.0F : 0.0F;
}


constexpr Bespoke bespoke[] = {{25, &s00025}, {28, &s00028}, {29, &s00029}, {30, &s00030}, {32, &s00032},
                               {33, &s00033}, {34, &s00034}, {37, &s00037}, {38, &s00038}};

}  // namespace

Body commodity_body(std::int32_t formula) {
  return find(bespoke, formula);
}

}  // namespace set_groups
