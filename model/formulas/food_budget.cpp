// Group m00030: the food-budget chain QPC_PEQ, NQPC_PEQ, FLTR_FCHNL, Q_FBDG, the dummies of the
// food, agricultural and service commodities, their shares of private purchases, PFOODEXP and
// QTLAB (s00322 to s00336).
#include "model/formulas/rate_forms.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/store/coef_views.hpp"

namespace rate_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using kernel::Positions;
using formula_forms::nest;
using rate_forms::d;
using rate_forms::f;
using rate_forms::fill_all;

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, SET16 = 16, MREG = 20, SET143 = 143, SET148 = 148, SET149 = 149,
                       SET154 = 154, SET158 = 158, SET159 = 159;
// Subsets: 38 MREG in set 1; 290, 306 and 311 sets 143, 148 and 149 in COMM.
constexpr std::int32_t MREG_IN_REG = 38, SET143_IN_COMM = 290, SET148_IN_COMM = 306, SET149_IN_COMM = 311;
constexpr arith::Index r_{"r", REG, 0}, food_{"c", SET148, 0}, agri_{"c", SET149, 0}, serv_{"c", SET143, 0};

void s00322(Call&) {
  const auto o = store_views::coef<4>(284);
  const auto x = store_views::coef<4>(280);
  if (x.extents() != o.extents()) kernel::storage_stop(o.name());
  for (std::int64_t k = 0; k < o.size(); ++k) o.data()[k] = x.data()[k];
}
// NQPC_PEQ(m, c, k, r, s) = NUTRI(m, c) QPC_PEQ(c, k, r, s) in single precision.
void s00323(Call&) {
  const auto o = store_views::coef<5>(285);
  const auto nutri = store_views::coef<2>(281);
  const auto q = store_views::coef<4>(284);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
      for (std::int32_t k = 1; k <= kernel::size(SET158); ++k)
        for (std::int32_t c = 1; c <= kernel::size(SET149); ++c)
          for (std::int32_t m = 1; m <= kernel::size(SET154); ++m) o(m, c, k, r, s) = nutri(m, c) * q(c, k, r, s);
}
void s00324(Call&) { fill_all(286, 1.0F); }
// Q_FBDG(x, i) = SUM(j: SUM(k: SUM(c: SUM(m: c00278(m, x) FLTR_FCHNL(k) c00279(c, x)
// NQPC_PEQ(m, c, k, j, i'))))), i' the place of MREG element i in set 1; each term in single
// precision in the order (FLTR c00279), c00278 times that, that times NQPC_PEQ.
void s00325(Call&) {
  const auto o = store_views::coef<2>(287);
  const auto c278 = store_views::coef<2>(278);
  const auto c279 = store_views::coef<2>(279);
  const auto nq = store_views::coef<5>(285);
  const auto fltr = store_views::coef<1>(286);
  for (std::int32_t i = 1; i <= kernel::size(MREG); ++i) {
    const std::int64_t at = kernel::map(MREG_IN_REG, i);
    for (std::int32_t x = 1; x <= kernel::size(SET159); ++x)
      o(x, i) = f(kernel::sum(REG, [&](std::int32_t j) {
        return kernel::sum(SET158, [&](std::int32_t k) {
          return kernel::sum(SET149, [&](std::int32_t c) {
            return kernel::sum(SET154, [&](std::int32_t m) {
              float t = fltr(k) * c279(c, x);
              t = c278(m, x) * t;
              t = t * nq(m, c, k, j, at);
              return d(t);
            });
          });
        });
      }));
  }
}
// x(map(subset, j), r) = 1 for j of the small set and every r.
void ones_on_rows(std::int32_t coef, std::int32_t small, std::int32_t subset) {
  const auto x = store_views::coef<2>(coef);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t j = 1; j <= kernel::size(small); ++j) x(kernel::map(subset, j), r) = 1.0F;
}
void s00326(Call&) { fill_all(288, 0.0F); }
void s00327(Call&) { ones_on_rows(288, SET148, SET148_IN_COMM); }
void s00328(Call&) { fill_all(289, 0.0F); }
void s00329(Call&) { ones_on_rows(289, SET149, SET149_IN_COMM); }
void s00330(Call&) { fill_all(290, 0.0F); }
void s00331(Call&) { ones_on_rows(290, SET143, SET143_IN_COMM); }
// SUM(k, small: VPP(map(subset, k), r)).
double purchases(const kernel::View<float, 2>& vpp, std::int32_t small, std::int32_t subset, std::int64_t r) {
  return kernel::sum(small, [&](std::int32_t k) { return d(vpp(kernel::map(subset, k), r)); });
}
// share(j, r) = VPP(j', r) / SUM(k: VPP(k', r)) over the small set's places in COMM; 0/0 is not
// allowed (the total formed anew for every j).
void share(Call& c, std::int32_t out, std::int32_t small, std::int32_t subset) {
  const auto vpp = store_views::coef<2>(72);
  const auto o = store_views::coef<2>(out);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    o.at(p) = f(c.guard.divide(d(vpp(kernel::map(subset, p[0]), p[1])), purchases(vpp, small, subset, p[1]),
                               Division::no_zero_by_zero, 1));
  });
}
void s00332(Call& c) { share(c, 293, SET148, SET148_IN_COMM); }
void s00333(Call& c) { share(c, 296, SET149, SET149_IN_COMM); }
void s00334(Call& c) { share(c, 299, SET143, SET143_IN_COMM); }
void s00335(Call&) {
  const auto vpp = store_views::coef<2>(72);
  const auto o = store_views::coef<1>(300);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r) = f(purchases(vpp, SET148, SET148_IN_COMM, r));
}
void s00336(Call&) {
  const auto o = store_views::coef<2>(302);
  const auto qlab = store_views::coef<3>(301);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t j = 1; j <= kernel::size(SET16); ++j)
      o(j, r) = f(kernel::sum(SET5, [&](std::int32_t k) { return d(qlab(j, k, r)); }));
}

constexpr Bound bodies[] = {
    {322, &s00322}, {323, &s00323}, {324, &s00324}, {325, &s00325}, {326, &s00326},
    {327, &s00327}, {328, &s00328}, {329, &s00329}, {330, &s00330}, {331, &s00331},
    {332, &s00332, true, nest({food_, r_})}, {333, &s00333, true, nest({agri_, r_})},
    {334, &s00334, true, nest({serv_, r_})}, {335, &s00335}, {336, &s00336},
};

}  // namespace

std::span<const Bound> food_bodies() { return bodies; }
const group_runner::Group& m00030_table() { return m00030_group; }
void m00030(model_program::FormulaArgs& a) { group_runner::run(m00030_group, a); }

}  // namespace rate_groups
