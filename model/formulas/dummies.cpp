// Groups m00028 and m00029: the set formulas of FOODSERVACTS and LANDUSERS, per-capita GDP, the
// land, service and food dummies, ASCALE, the world totals QXSW and QGDPW, the copies ESUBDS and
// ESUBMS, the nutrient ratios NUTRI, the regional trade shares and SELVAR (s00300 to s00321); their
// tables are generated.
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

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, DEMD = 12, SET17 = 17, MREG = 20, SET135 = 135, SET148 = 148,
                       SET149 = 149, SET151 = 151, FOODSERV = 152, SET154 = 154;
// Subsets: 38 MREG in set 1; 75 DEMD in set 35; 89 set 17 in set 35; 270 set 135 in set 5; 309 and
// 310 set 148 in set 35 and in set 5; 319 set 151 in COMM; 323 the block of FOODSERVACTS (set 152)
// in set 5; 335 the reference element of set 154.
constexpr std::int32_t MREG_IN_REG = 38, DEMD_IN_FLOWS = 75, SET17_IN_FLOWS = 89, SET135_IN_SET5 = 270,
                       SET148_IN_FLOWS = 309, SET148_IN_SET5 = 310, SET151_IN_COMM = 319, FOODSERV_IN_SET5 = 323,
                       REFERENCE_OF_SET154 = 335;
constexpr arith::Index r_{"r", REG, 0}, n_{"n", SET154, 0}, h_{"h", SET149, 0};

// ---- m00028 ----

void s00300(Call& c) {
  const auto makeb = store_views::coef<3>(40);
  c.members([&](std::int32_t a) { return rate_forms::positive_total(makeb, SET151, SET151_IN_COMM, a); });
}
// RGDPPERCAPB(r) = (1000 RGDP(r)) / RPOP(r), the product in single precision; 0/0 is not allowed.
void s00301(Call& c) {
  const auto rgdp = store_views::coef<1>(260);
  const auto rpop = store_views::coef<1>(261);
  const auto o = store_views::coef<1>(262);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    const float n = 1000.0F * rgdp.at(p);
    o.at(p) = f(c.guard.divide(d(n), d(rpop.at(p)), Division::no_zero_by_zero, 1));
  });
}
// x(map(subset, j)) = 1 for every element j of the small set.
void ones_at(std::int32_t coef, std::int32_t small, std::int32_t subset) {
  const auto x = store_views::coef<1>(coef);
  for (std::int32_t j = 1; j <= kernel::size(small); ++j) x(kernel::map(subset, j)) = 1.0F;
}
void s00302(Call&) { fill_all(266, 0.0F); }
void s00303(Call&) { ones_at(266, SET17, SET17_IN_FLOWS); }
void s00304(Call&) { fill_all(267, 0.0F); }
void s00305(Call&) { ones_at(267, SET135, SET135_IN_SET5); }
void s00306(Call&) { fill_all(269, 0.0F); }

// ---- m00029 ----

// ASCALE(j', a, k) = c00268(j, a, k'), j' the place of DEMD element j in set 35, k' that of MREG
// element k in set 1.
void s00307(Call&) {
  const auto o = store_views::coef<3>(269);
  const auto x = store_views::coef<3>(268);
  for (std::int32_t k = 1; k <= kernel::size(MREG); ++k)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      for (std::int32_t j = 1; j <= kernel::size(DEMD); ++j)
        o(kernel::map(DEMD_IN_FLOWS, j), a, k) = x(j, a, kernel::map(MREG_IN_REG, k));
}
// x(map(309, i), map(subset, a)) = 1 for i of set 148, a of the small set.
void ones_on_block(std::int32_t coef, std::int32_t small, std::int32_t subset) {
  const auto x = store_views::coef<2>(coef);
  for (std::int32_t a = 1; a <= kernel::size(small); ++a)
    for (std::int32_t i = 1; i <= kernel::size(SET148); ++i)
      x(kernel::map(SET148_IN_FLOWS, i), kernel::map(subset, a)) = 1.0F;
}
void s00308(Call&) { fill_all(270, 0.0F); }
void s00309(Call&) { ones_on_block(270, FOODSERV, FOODSERV_IN_SET5); }
void s00310(Call&) { fill_all(271, 0.0F); }
void s00311(Call&) { ones_on_block(271, FOODSERV, FOODSERV_IN_SET5); }
void s00312(Call&) { ones_on_block(271, SET148, SET148_IN_SET5); }
void s00313(Call& c) {
  const auto vfp = store_views::coef<3>(63);
  c.members([&](std::int32_t a) { return rate_forms::positive_total(vfp, SET17, SET17_IN_FLOWS, a); });
}
// QXSW = SUM(d: SUM(s: SUM(c: Q_VXSB(c, s, d)))), each inner sum complete before it joins the next.
void s00314(Call&) {
  const auto q = store_views::coef<3>(272);
  store_views::coef<0>(273)() = f(kernel::sum(REG, [&](std::int32_t t) {
    return kernel::sum(REG, [&](std::int32_t s) {
      return kernel::sum(COMM, [&](std::int32_t c) { return d(q(c, s, t)); });
    });
  }));
}
void s00315(Call&) {
  const auto gdpv = store_views::coef<1>(197);
  store_views::coef<0>(274)() = f(kernel::sum(REG, [&](std::int32_t r) { return d(gdpv(r)); }));
}
void copy_by_commodity(std::int32_t to, std::int32_t from) {
  const auto o = store_views::coef<2>(to);
  const auto x = store_views::coef<2>(from);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r) = x(c, r);
}
void s00316(Call&) { copy_by_commodity(275, 104); }
void s00317(Call&) { copy_by_commodity(276, 153); }
// NUTRI(n, h) = SUM(r: c00255(n, h, r)) / SUM(r: c00255(n0, h, r)), n0 the reference element.
void s00318(Call& c) {
  const auto x = store_views::coef<3>(255);
  const std::int64_t n0 = kernel::map(REFERENCE_OF_SET154, 1);
  auto total = [&](std::int64_t n, std::int64_t h) {
    return kernel::sum(REG, [&](std::int32_t r) { return d(x(n, h, r)); });
  };
  const auto o = store_views::coef<2>(281);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    o.at(p) = f(c.guard.divide(total(p[0], p[1]), total(n0, p[1]), Division::standard, 1));
  });
}
// REGTRDSHR(c, s, t) = VXSB(c, s, t) / ID01(SUM(k: VXSB(c, k, t))).
void s00319(Call&) {
  const auto o = store_views::coef<3>(282);
  const auto v = store_views::coef<3>(58);
  for (std::int32_t t = 1; t <= kernel::size(REG); ++t)
    for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
        const double total = kernel::sum(REG, [&](std::int32_t k) { return d(v(c, k, t)); });
        o(c, s, t) = f(d(v(c, s, t)) / arith::id01(total));
      }
}
void s00320(Call&) { fill_all(283, 1.0F); }
void s00321(Call&) {
  const auto o = store_views::coef<2>(283);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r, r) = 0.0F;
}

constexpr Bound bodies[] = {
    {300, &s00300}, {301, &s00301, true, nest({r_})}, {302, &s00302}, {303, &s00303}, {304, &s00304},
    {305, &s00305}, {306, &s00306}, {307, &s00307}, {308, &s00308}, {309, &s00309}, {310, &s00310},
    {311, &s00311}, {312, &s00312}, {313, &s00313}, {314, &s00314}, {315, &s00315}, {316, &s00316},
    {317, &s00317}, {318, &s00318, true, nest({n_, h_})}, {319, &s00319, true}, {320, &s00320}, {321, &s00321},
};

}  // namespace

std::span<const Bound> dummy_bodies() { return bodies; }
const group_runner::Group& m00028_table() { return m00028_group; }
const group_runner::Group& m00029_table() { return m00029_group; }
void m00028(model_program::FormulaArgs& a) { group_runner::run(m00028_group, a); }
void m00029(model_program::FormulaArgs& a) { group_runner::run(m00029_group, a); }

}  // namespace rate_groups
