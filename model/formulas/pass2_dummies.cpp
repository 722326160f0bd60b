// Groups m00028 and m00029: the set formulas of FOODSERVACTS and LANDUSERS, per-capita GDP, the
// land, service and food dummies, ASCALE, the world totals QXSW and QGDPW, the copies ESUBDS and
// ESUBMS, the nutrient ratios NUTRI, the regional trade shares and SELVAR (s00300 to s00321); the
// reset of both zero-divide values to 0 outside post-simulation passes 2 and 3.
#include "model/formulas/pass2_forms.hpp"
#include "model/formulas/pass2_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass2_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using group_runner::Op;
using group_runner::formulas;
using group_runner::statements;
using kernel::Positions;
using pass1_forms::fm;
using pass1_forms::nest;
using pass2_forms::d;
using pass2_forms::f;
using pass2_forms::fill_all;

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, DEMD = 12, SET17 = 17, MREG = 20, SET135 = 135, SET148 = 148,
                       SET149 = 149, SET151 = 151, FOODSERV = 152, SET154 = 154;
// Subsets: 38 MREG in set 1; 75 DEMD in set 35; 89 set 17 in set 35; 270 set 135 in set 5; 309 and
// 310 set 148 in set 35 and in set 5; 319 set 151 in COMM; 323 the block of FOODSERVACTS (set 152)
// in set 5; 329 that of LANDUSERS in set 5; 335 the reference element of set 154.
constexpr std::int32_t MREG_IN_REG = 38, DEMD_IN_FLOWS = 75, SET17_IN_FLOWS = 89, SET135_IN_SET5 = 270,
                       SET148_IN_FLOWS = 309, SET148_IN_SET5 = 310, SET151_IN_COMM = 319, FOODSERV_IN_SET5 = 323,
                       LANDUSERS_IN_SET5 = 329, REFERENCE_OF_SET154 = 335;
constexpr arith::Index r_{"r", REG, 0}, n_{"n", SET154, 0}, h_{"h", SET149, 0};

// ---- m00028 ----

void s00300(Call& c) {
  const auto makeb = store_views::coef<3>(40);
  c.members([&](std::int32_t a) { return pass2_forms::positive_total(makeb, SET151, SET151_IN_COMM, a); });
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
  c.members([&](std::int32_t a) { return pass2_forms::positive_total(vfp, SET17, SET17_IN_FLOWS, a); });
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

const formula_frame::Row foodservacts[] = {
    pass2_forms::sf(300, 1892, 6699, "FOODSERVACTS", &s00300, FOODSERV_IN_SET5, SET5)};
const formula_frame::Row rgdppercapb[] = {fm(301, 1920, 6755, "RGDPPERCAPB", &s00301, true, nest({r_}))};
const formula_frame::Row dum_i_land[] = {fm(302, 1934, 6796, "DUM_I_LAND", &s00302),
                                         fm(303, 1935, 6797, "DUM_I_LAND", &s00303)};
const formula_frame::Row dum_g_land[] = {fm(304, 1937, 6800, "DUM_G_LAND", &s00304),
                                         fm(305, 1938, 6801, "DUM_G_LAND", &s00305)};
const formula_frame::Row ascale_zero[] = {fm(306, 1942, 6812, "ASCALE", &s00306)};

const formula_frame::Row ascale[] = {fm(307, 1943, 6814, "ASCALE", &s00307)};
const formula_frame::Row dum_ser[] = {fm(308, 1945, 6822, "DUM_SER", &s00308), fm(309, 1946, 6823, "DUM_SER", &s00309)};
const formula_frame::Row dum_food[] = {fm(310, 1948, 6827, "DUM_FOOD", &s00310),
                                       fm(311, 1949, 6828, "DUM_FOOD", &s00311),
                                       fm(312, 1950, 6829, "DUM_FOOD", &s00312)};
const formula_frame::Row landusers[] = {pass2_forms::sf(313, 1956, 6866, "LANDUSERS", &s00313, LANDUSERS_IN_SET5, SET5)};
const formula_frame::Row world_totals[] = {fm(314, 1968, 6950, "QXSW", &s00314), fm(315, 1972, 6963, "QGDPW", &s00315)};
const formula_frame::Row esubds[] = {fm(316, 1981, 7010, "ESUBDS", &s00316)};
const formula_frame::Row esubms[] = {fm(317, 1984, 7016, "ESUBMS", &s00317)};
const formula_frame::Row ratios[] = {fm(318, 2019, 7191, "NUTRI", &s00318, true, nest({n_, h_})),
                                     fm(319, 2023, 7204, "REGTRDSHR", &s00319, true)};
const formula_frame::Row selvar[] = {fm(320, 2028, 7224, "SELVAR", &s00320), fm(321, 2029, 7226, "SELVAR", &s00321)};

const group_runner::Step steps28[] = {
    statements(Op::subset, 1875),       statements(Op::set, 1876),
    statements(Op::subset, 1877, 1880), statements(Op::set, 1881),
    statements(Op::subset, 1882, 1885), statements(Op::set, 1886),
    statements(Op::subset, 1887, 1890),
    group_runner::set_formula(foodservacts),  // 1892, then its set 1891 and subset 1893
    statements(Op::set, 1894),          statements(Op::subset, 1895, 1898),
    statements(Op::set, 1899, 1900),    statements(Op::subset, 1901),
    statements(Op::rwd, 1903),          statements(Op::rwd, 1905),
    statements(Op::rwd, 1907),          statements(Op::set, 1908),
    statements(Op::rwd, 1910),          statements(Op::rwd, 1912),
    statements(Op::rwd, 1914),          statements(Op::rwd, 1917),
    formulas(rgdppercapb),              statements(Op::rwd, 1922),
    statements(Op::rwd, 1924),          formulas(dum_i_land, true),
    formulas(dum_g_land, true),         statements(Op::rwd, 1940),
    formulas(ascale_zero, true),
};
const group_runner::Group group28{28, steps28};

const group_runner::Step steps29[] = {
    formulas(ascale, true),
    formulas(dum_ser, true),
    formulas(dum_food, true),
    group_runner::set_formula(landusers),  // 1956, then its set 1955 and subset 1957
    statements(Op::rwd, 1965),
    formulas(world_totals),
    statements(Op::rwd, 1976, 1977),
    formulas(esubds, true),
    statements(Op::rwd, 1982),
    formulas(esubms, true),
    statements(Op::rwd, 1985),
    statements(Op::rwd, 1994),
    statements(Op::set, 2001),
    statements(Op::subset, 2002, 2006),
    statements(Op::set, 2007),
    statements(Op::rwd, 2009),
    statements(Op::rwd, 2011),
    statements(Op::rwd, 2013),
    group_runner::zero_divide(true, 0.0F, true, 0.0F),
    statements(Op::set, 2017),
    statements(Op::subset, 2018),
    formulas(ratios),
    formulas(selvar, true),
};
const group_runner::Group group29{29, steps29};

}  // namespace

const group_runner::Group& m00028_table() { return group28; }
const group_runner::Group& m00029_table() { return group29; }
void m00028(model_program::FormulaArgs& a) { group_runner::run(group28, a); }
void m00029(model_program::FormulaArgs& a) { group_runner::run(group29, a); }

}  // namespace pass2_groups
