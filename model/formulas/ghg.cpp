// Groups m00178 to m00182: natural resources (bresC, RESELAST and their copies over the pairs of set
// 895, res_Mreg2), the greenhouse-gas quantities QGHGX, QGHGXD, QGHGXM and their aggregates,
// emission intensities and abatement curves, emission regions and targets, the LOOP body that
// accumulates EMIS_SHK, and the quotas, tax rates and tax-rate paths.
#include <array>
#include <cmath>

#include "model/formulas/environment_forms.hpp"
#include "model/formulas/environment_groups.hpp"
#include "model/formulas/set_forms.hpp"

namespace environment_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using formula_forms::nest;
using namespace environment_forms;

View<float, 4> qghgx() { return coef<4>(1054); }

// ---- m00178: natural resources ----

// An array over set 2 x set 1 read at (map 138 at c, map 38 at r).
struct ResourceView {
  View<float, 2> a;
  float operator()(std::int64_t c, std::int64_t r) const { return a(kernel::map(138, c), kernel::map(38, r)); }
};
ResourceView resource(std::int32_t csno) { return {coef<2>(csno)}; }

void s02102(Call& c) {
  const auto mx = resource(19);
  const auto dm = resource(20);
  const auto o = coef<2>(1043);
  for (std::int32_t r = 1; r <= kernel::size(SET20); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(SET66); ++cc) {
      const float n = dm(cc, r);
      const double q = c.guard.divide(d(n), d(mx(cc, r)), Division::standard, 1);
      const double v = arith::is_zero(d(n)) ? q + 1.0 : q;
      o(cc, r) = arith::lt(v, 1.0) ? f(v) : 1.0F;
    }
}
void s02103(Call&) { zero_fill<2>(1045); }
void s02104(Call& c) {
  const auto b = coef<2>(1043);
  const auto k = resource(1044);
  const auto floor = coef<2>(1045);
  const auto o = coef<2>(1046);
  for (std::int32_t r = 1; r <= kernel::size(SET20); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(SET66); ++cc) {
      const double e = (c.guard.divide(1.0, d(b(cc, r)), Division::standard, 1) - 1.0) * d(k(cc, r));
      const double m = arith::gt(d(floor(cc, r)), e) || std::isnan(e) ? d(floor(cc, r)) : e;
      o(cc, r) = arith::lt(m, 500.0) ? f(m) : 500.0F;
    }
}
// out(k) = x at the pair k's components (c01047(k), c01048(k)), element numbers of set 66 and set 20
// read from the data: a value outside its set stops the run as the data's error (the mapping check
// runs on the first pass only), before anything is read or written at it.
template <typename F>
void over_pairs(F&& fn) {
  const auto pc = int_coef<1>(1047);
  const auto pr = int_coef<1>(1048);
  for (std::int32_t k = 1; k <= kernel::size(SET895); ++k)
    fn(k, kernel::element_of_set(pc(k), 1047, k, SET66), kernel::element_of_set(pr(k), 1048, k, SET20));
}
void s02105(Call&) {
  const auto e = coef<2>(1046);
  const auto o = coef<1>(1049);
  over_pairs([&](std::int32_t k, std::int32_t c, std::int32_t r) { o(k) = e(c, r); });
}
void pair_copy(std::int32_t from, std::int32_t to) {
  const auto x = resource(from);
  const auto o = coef<1>(to);
  over_pairs([&](std::int32_t k, std::int32_t c, std::int32_t r) { o(k) = x(c, r); });
}
void s02106(Call&) { pair_copy(174, 1050); }
void s02107(Call&) {
  const auto x = coef<3>(176);
  const auto o = coef<2>(1051);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    over_pairs([&](std::int32_t k, std::int32_t c, std::int32_t r) {
      o(k, s) = x(kernel::map(138, c), kernel::map(38, r), s);
    });
}
void s02108(Call&) { pair_copy(20, 1052); }
void s02109(Call& c) {
  const auto x = coef<1>(1052);
  c.members([&](std::int32_t k) { return arith::gt(x(k), 0.0F); });
}

// ---- the greenhouse-gas family ----

enum class Ghg : std::uint8_t { if_positive_sum, copy, share_if_v1, copy_qghgx, rest_if_v2, rest };
struct GhgRow {
  std::int32_t formula;
  GhgRange range;
  std::int32_t v1, v2;  // the value pair of U (0: none)
  Ghg kind;
};
constexpr GhgRange over96{SET96, 185, SET90, 173}, over93{SET93, 179, SET90, 173}, over94{SET94, 180, SET90, 173},
    over96_91{SET96, 185, SET91, 178};
constexpr GhgRow ghg_rows[] = {
    {2110, over96, 32, 33, Ghg::if_positive_sum}, {2111, over93, 45, 47, Ghg::if_positive_sum},
    {2112, over94, 41, 42, Ghg::if_positive_sum}, {2113, over96_91, 0, 0, Ghg::copy},
    {2114, over96, 32, 33, Ghg::share_if_v1},     {2115, over93, 45, 47, Ghg::share_if_v1},
    {2116, over94, 41, 42, Ghg::share_if_v1},     {2117, over96_91, 0, 0, Ghg::copy_qghgx},
    {2118, over96, 0, 33, Ghg::rest_if_v2},       {2119, over93, 0, 47, Ghg::rest_if_v2},
    {2120, over94, 0, 42, Ghg::rest_if_v2},       {2121, over96_91, 0, 0, Ghg::rest},
};

// A value of the pair of U at (map 174 at i, [map 184 at j,] r): over set 96 the arrays have set 5.
struct PairValue {
  bool by_activity = false;
  View<float, 3> by_a;  // over set 2 x set 5 x set 1
  View<float, 2> by_r;  // over set 2 x set 1
  float operator()(std::int32_t i, std::int32_t j, std::int32_t r) const {
    return by_activity ? by_a(kernel::map(174, i), kernel::map(184, j), r) : by_r(kernel::map(174, i), r);
  }
};
PairValue pair_value(std::int32_t csno, std::int32_t u) {
  if (csno == 0) return {};
  if (u == SET96) return {true, coef<3>(csno), {}};
  return {false, {}, coef<2>(csno)};
}

void ghg_member(Call& c) {
  const GhgRow& g = *set_forms::find<GhgRow>(ghg_rows, c.row.formula);
  const auto v1 = pair_value(g.v1, g.range.u), v2 = pair_value(g.v2, g.range.u);
  const auto dq = coef<4>(1053);
  const auto q = qghgx();
  const auto qd = coef<4>(1055);
  const auto qm = coef<4>(1056);
  over_ghg(c, g.range, [&](std::int32_t k, std::int64_t p, std::int64_t n, std::int32_t r, std::int32_t i, std::int32_t j) {
    switch (g.kind) {
      case Ghg::if_positive_sum: q(k, p, n, r) = arith::gt(v1(i, j, r) + v2(i, j, r), 0.0F) ? dq(k, p, n, r) : 0.0F; break;
      case Ghg::copy: q(k, p, n, r) = dq(k, p, n, r); break;
      case Ghg::share_if_v1: {
        const float a = v1(i, j, r);
        if (!arith::gt(a, 0.0F)) {
          qd(k, p, n, r) = 0.0F;
          break;
        }
        const float num = q(k, p, n, r) * a, den = a + v2(i, j, r);
        qd(k, p, n, r) = f(c.guard.divide(d(num), d(den), Division::no_zero_by_zero, 1));
        break;
      }
      case Ghg::copy_qghgx: qd(k, p, n, r) = q(k, p, n, r); break;
      case Ghg::rest_if_v2: qm(k, p, n, r) = arith::gt(v2(i, j, r), 0.0F) ? q(k, p, n, r) - qd(k, p, n, r) : 0.0F; break;
      case Ghg::rest: qm(k, p, n, r) = q(k, p, n, r) - qd(k, p, n, r); break;
    }
  });
}

// The nesting of a QGHGXD row, over the element sets of its U.
constexpr kernel::Nest ghg_nest(std::int32_t u) {
  return nest({{"g", SET86, 0}, {"i", SET90, 0}, {"j", u, 0}, {"r", REG, 0}});
}

// ---- m00179: aggregates, emission intensities, abatement curves ----

// out(k, m, r) = SUM(g, set 86: x(g, k, m, r)).
void over_gases(std::int32_t from, std::int32_t to) {
  const auto x = coef<4>(from);
  const auto o = coef<3>(to);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(SET92); ++m)
      for (std::int32_t k = 1; k <= kernel::size(SET89); ++k)
        o(k, m, r) = f(kernel::sum(SET86, [&](std::int32_t g) { return d(x(g, k, m, r)); }));
}
void s02122(Call&) { over_gases(1054, 1057); }
void s02123(Call&) { over_gases(1055, 1058); }
void s02124(Call&) { over_gases(1056, 1059); }

View<float, 4> ei() { return coef<4>(1060); }
// EI = QGHGX / (V1 + V2), the base added in single precision; form 1.
void ei_by_pair(Call& c, const GhgRange& rg, std::int32_t c1, std::int32_t c2) {
  const auto v1 = pair_value(c1, rg.u), v2 = pair_value(c2, rg.u);
  const auto q = qghgx();
  const auto o = ei();
  over_ghg(c, rg, [&](std::int32_t g, std::int64_t p, std::int64_t n, std::int32_t r, std::int32_t i, std::int32_t j) {
    o(g, p, n, r) = f(c.guard.divide(d(q(g, p, n, r)), d(v1(i, j, r) + v2(i, j, r)), Division::standard, 1));
  });
}
void s02125(Call& c) { ei_by_pair(c, over96, 32, 33); }
void s02126(Call& c) {
  const auto make = coef<3>(40);
  const auto q = qghgx();
  const auto o = ei();
  over_ghg(c, over96_91, [&](std::int32_t g, std::int64_t p, std::int64_t n, std::int32_t r, std::int32_t, std::int32_t j) {
    const std::int64_t a = kernel::map(184, j);
    const double den = kernel::sum(SET2, [&](std::int32_t cc) { return d(make(cc, a, r)); });
    o(g, p, n, r) = f(c.guard.divide(d(q(g, p, n, r)), den, Division::standard, 1));
  });
}
void s02127(Call& c) { ei_by_pair(c, over93, 45, 47); }
void s02128(Call& c) { ei_by_pair(c, over94, 41, 42); }
void s02129(Call& c) {
  const auto o = ei();
  over_ghg(c, {SET95, 183, SET91, 178},
           [&](std::int32_t g, std::int64_t p, std::int64_t n, std::int32_t r, std::int32_t, std::int32_t) { o(g, p, n, r) = 0.0F; });
}
void s02130(Call&) { zero_fill<4>(1061); }
void s02131(Call& c) {
  const auto x = coef<3>(1063);
  c.members([&](std::int32_t j) {
    const std::int64_t n = kernel::map(185, j);
    const double s = kernel::sum(REG, [&](std::int32_t r) {
      return kernel::sum(SET86, [&](std::int32_t g) { return d(x(g, n, r)); });
    });
    return arith::gt(s, 0.0);
  });
}
void s02132(Call&) { zero_fill<4>(1064); }
void s02133(Call&) { zero_fill<4>(1065); }
void s02134(Call&) { zero_fill<2>(1066); }
void s02135(Call&) {
  const auto q = qghgx();
  const auto share = coef<3>(1062);
  const auto o = coef<4>(1067);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t qq = 1; qq <= kernel::size(SET898); ++qq) {
      const std::int64_t n = kernel::map(3423, qq);
      for (std::int32_t k = 1; k <= kernel::size(SET89); ++k)
        for (std::int32_t g = 1; g <= kernel::size(SET86); ++g) o(g, k, qq, r) = (share(g, n, r) * 0.01F) * q(g, k, n, r);
    }
}

// ---- m00180 and m00181: emission regions, targets and shocks ----

// SUM(k, set 89: SUM(d, set 86: c01068(d, n, i) * QGHGX(d, k, n, map 38 at i))): region i's weighted
// quantity at position n of set 92.
struct Weighted {
  View<float, 3> w = coef<3>(1068);
  View<float, 4> q = qghgx();
  double at(std::int64_t n, std::int32_t i) const {
    const std::int64_t r = kernel::map(38, i);
    return kernel::sum(SET89, [&](std::int32_t k) {
      return kernel::sum(SET86, [&](std::int32_t g) { return d(w(g, n, i) * q(g, k, n, r)); });
    });
  }
  double total(std::int32_t i) const {
    return kernel::sum(SET92, [&](std::int32_t m) { return at(m, i); });
  }
};

// 1 when SUM(j, set 96: c01069(j, i)) > 1 [and extra(i) > 0].
bool above_one(const View<float, 2>& x, std::int32_t i) {
  return arith::gt(kernel::sum(SET96, [&](std::int32_t j) { return d(x(j, i)); }), 1.0);
}
void s02136(Call&) {
  const auto x = coef<2>(1069);
  const auto o = coef<1>(1073);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i) o(i) = above_one(x, i) ? 1.0F : 0.0F;
}
// A region of set 20 is a member when the indicator is above 0.
void positive_region(Call& c) {
  const auto x = coef<1>(c.row.formula == 2137 ? 1073 : 1078);
  c.members([&](std::int32_t i) { return arith::gt(x(i), 0.0F); });
}
// out(j, i) = the weighted quantity at map mu at j, for j in set u.
void target(std::int32_t out, std::int32_t u, std::int32_t mu) {
  const Weighted wq;
  const auto o = coef<2>(out);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i)
    for (std::int32_t j = 1; j <= kernel::size(u); ++j) o(j, i) = f(wq.at(kernel::map(mu, j), i));
}
void s02138(Call&) { target(1074, SET96, 185); }
void s02139(Call&) { target(1075, SET95, 183); }
void s02140(Call&) {
  const Weighted wq;
  const auto o = coef<1>(1076);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i) o(i) = f(wq.total(i));
}
// SUM(j, set 96: a(j, p) * b(j, p)) + SUM(j, set 95: c(j, p) * e(j, p)), the sums separate.
double two_sums(const std::array<View<float, 2>, 4>& x, std::int64_t p, std::int64_t q96, std::int64_t q95) {
  const double s96 = kernel::sum(SET96, [&](std::int32_t j) { return d(x[0](j, p) * x[1](j, q96)); });
  const double s95 = kernel::sum(SET95, [&](std::int32_t j) { return d(x[2](j, p) * x[3](j, q95)); });
  return s96 + s95;
}
void s02141(Call&) {
  const std::array<View<float, 2>, 4> x{
      coef<2>(1069), coef<2>(1074),
      coef<2>(1070), coef<2>(1075)};
  const auto o = coef<1>(1077);
  for (std::int32_t q = 1; q <= kernel::size(SET902); ++q) {
    const std::int64_t p = kernel::map(3435, q);
    o(q) = f(two_sums(x, p, p, p));
  }
}
void s02142(Call&) {
  const auto x = coef<2>(1069);
  const auto y = coef<1>(1071);
  const auto o = coef<1>(1078);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i) o(i) = above_one(x, i) && arith::gt(y(i), 0.0F) ? 1.0F : 0.0F;
}
void s02144(Call&) {
  const auto x = coef<1>(1076);
  coef<0>(1079)() = f(kernel::sum(SET904, [&](std::int32_t q) { return d(x(kernel::map(3439, q))); }));
}
void s02145(Call&) {
  const auto a = coef<2>(1069);
  const auto b = coef<2>(1072);
  const auto o = coef<2>(1080);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i)
    for (std::int32_t j = 1; j <= kernel::size(SET96); ++j)
      o(j, i) = arith::eq(a(j, i), 0.0F) && arith::eq(b(j, i), 1.0F) ? 1.0F : 0.0F;
}
void s02146(Call&) { zero_fill<1>(1082); }
// EMIS_SHK(c01081(i)) += region i's weighted quantity, i the loop position. Both the position and
// the element it maps to are checked: a value of c01081 outside set 906 stops the run as the data's
// error on the passes where the mapping check does not run, instead of writing past the array.
void s02147(Call& c) {
  const std::int32_t i = c.loop->indexvalue;
  const auto map = int_coef<1>(1081);
  const auto o = coef<1>(1082);
  const Weighted wq;
  const std::int32_t e = kernel::element_of_set(map(i), 1081, i, 906);
  const double add = wq.total(i);
  float& x = o(e);
  x = f(d(x) + add);
}

// ---- m00182: emission aggregates, quotas, tax rates and tax-rate paths ----

struct Emissions {
  View<float, 4> q = qghgx();
  View<float, 3> w = coef<3>(1068);
  // QGHGX(d, k, m, map 38 at i) and (1 - c01068(d, m, i)).
  float quantity(std::int32_t g, std::int32_t k, std::int64_t m, std::int32_t i) const { return q(g, k, m, kernel::map(38, i)); }
  float kept(std::int32_t g, std::int64_t m, std::int32_t i) const { return 1.0F - w(g, m, i); }
};
void s02148(Call&) {
  const Emissions e;
  const auto df = coef<2>(1080);
  const auto o = coef<2>(1083);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i)
    for (std::int32_t g = 1; g <= kernel::size(SET86); ++g)
      o(g, i) = f(kernel::sum(SET96, [&](std::int32_t j) {
        const std::int64_t p = kernel::map(185, j);
        const float factor = e.kept(g, p, i) * df(j, i);
        return kernel::sum(SET89, [&](std::int32_t k) { return d(e.quantity(g, k, p, i) * factor); });
      }));
}
void s02149(Call&) {
  const Emissions e;
  const auto o = coef<4>(1084);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i)
    for (std::int32_t m = 1; m <= kernel::size(SET92); ++m)
      for (std::int32_t k = 1; k <= kernel::size(SET89); ++k)
        for (std::int32_t g = 1; g <= kernel::size(SET86); ++g) o(g, k, m, i) = e.quantity(g, k, m, i) * e.kept(g, m, i);
}
void s02150(Call&) {
  const Emissions e;
  const auto o = coef<3>(1085);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i)
    for (std::int32_t m = 1; m <= kernel::size(SET92); ++m)
      for (std::int32_t g = 1; g <= kernel::size(SET86); ++g)
        o(g, m, i) = f(kernel::sum(SET89, [&](std::int32_t k) { return d(e.quantity(g, k, m, i) * e.kept(g, m, i)); }));
}
void s02151(Call&) {
  const Emissions e;
  const auto o = coef<1>(1086);
  for (std::int32_t i = 1; i <= kernel::size(SET20); ++i)
    o(i) = f(kernel::sum(SET92, [&](std::int32_t m) {
      return kernel::sum(SET89, [&](std::int32_t k) {
        return kernel::sum(SET86, [&](std::int32_t g) { return d(e.kept(g, m, i) * e.quantity(g, k, m, i)); });
      });
    }));
}
void s02152(Call&) { zero_fill<4>(1087); }
void s02153(Call&) {}
// out(j, q) = x(j, map at q) for j in set u, q in set big.
void quota(std::int32_t from, std::int32_t to, std::int32_t u) {
  const auto x = coef<2>(from);
  const auto o = coef<2>(to);
  for (std::int32_t q = 1; q <= kernel::size(SET902); ++q)
    for (std::int32_t j = 1; j <= kernel::size(u); ++j) o(j, q) = x(j, kernel::map(3435, q));
}
void s02154(Call&) { quota(1074, 1089, SET96); }
void s02155(Call&) { quota(1075, 1090, SET95); }
void s02156(Call&) {
  const std::array<View<float, 2>, 4> x{
      coef<2>(1069), coef<2>(1089),
      coef<2>(1070), coef<2>(1090)};
  const auto o = coef<1>(1091);
  for (std::int32_t q = 1; q <= kernel::size(SET902); ++q) o(q) = f(two_sums(x, kernel::map(3435, q), q, q));
}
void s02157(Call&) {
  const auto x = coef<1>(1076);
  const auto o = coef<1>(1092);
  for (std::int32_t q = 1; q <= kernel::size(SET904); ++q) o(q) = x(kernel::map(3439, q));
}
void s02158(Call&) {
  const auto w = coef<1>(1071);
  const auto x = coef<1>(1092);
  coef<0>(1093)() =
      f(kernel::sum(SET904, [&](std::int32_t q) { return d(w(kernel::map(3439, q)) * x(q)); }));
}
void s02159(Call&) { zero_fill<4>(1095); }
void s02160(Call&) { zero_fill<3>(1096); }
void s02161(Call&) { zero_fill<3>(1097); }
void s02162(Call&) { zero_fill<2>(1099); }

// The tax-rate paths: X = N / ID01(B) under form 3 (the ID01 never gives a zero divisor), over
// set 2 x set 5 x set 1 (shape A) or set 2 x the elements of set 1 that a subset reaches (shape C).
void path_a(Call& c, std::int32_t out, std::int32_t num, std::int32_t den) {
  const auto n = coef<3>(num);
  const auto b = coef<3>(den);
  const auto o = coef<3>(out);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      for (std::int32_t cc = 1; cc <= kernel::size(SET2); ++cc)
        o(cc, a, r) = f(c.guard.divide(d(n(cc, a, r)), arith::id01(d(b(cc, a, r))), Division::no_zero_by_zero, 1));
}
void path_c(Call& c, std::int32_t out, std::int32_t num, std::int32_t den, std::int32_t s, std::int32_t map) {
  const auto n = coef<2>(num);
  const auto b = coef<2>(den);
  const auto o = coef<2>(out);
  for (std::int32_t r = 1; r <= kernel::size(s); ++r) {
    const std::int64_t p = kernel::map(map, r);
    for (std::int32_t cc = 1; cc <= kernel::size(SET2); ++cc)
      o(cc, p) = f(c.guard.divide(d(n(cc, p)), arith::id01(d(b(cc, p))), Division::no_zero_by_zero, 1));
  }
}
template <std::size_t R>
void copy(std::int32_t from, std::int32_t to) {
  const auto x = coef<R>(from);
  const auto o = coef<R>(to);
  if (x.extents() != o.extents()) kernel::storage_stop(o.name());
  for (std::int64_t k = 0; k < o.size(); ++k) o.data()[k] = x.data()[k];
}
void s02163(Call& c) { path_a(c, 1101, 34, 32); }
void s02164(Call&) { copy<3>(1101, 1102); }
void s02165(Call& c) { path_a(c, 1103, 35, 33); }
void s02166(Call&) { copy<3>(1103, 1104); }
void s02167(Call& c) { path_c(c, 1105, 50, 45, 104, 205); }
void s02168(Call& c) { path_c(c, 1105, 50, 46, 103, 202); }
void s02169(Call&) { copy<2>(1105, 1106); }

constexpr Bound bodies[] = {
    {2102, &s02102, true}, {2103, &s02103}, {2104, &s02104, true}, {2105, &s02105}, {2106, &s02106},
    {2107, &s02107}, {2108, &s02108}, {2109, &s02109}, {2110, &ghg_member}, {2111, &ghg_member},
    {2112, &ghg_member}, {2113, &ghg_member}, {2114, &ghg_member, true, ghg_nest(SET96)},
    {2115, &ghg_member, true, ghg_nest(SET93)}, {2116, &ghg_member, true, ghg_nest(SET94)}, {2117, &ghg_member},
    {2118, &ghg_member}, {2119, &ghg_member}, {2120, &ghg_member}, {2121, &ghg_member}, {2122, &s02122},
    {2123, &s02123}, {2124, &s02124}, {2125, &s02125, true}, {2126, &s02126, true}, {2127, &s02127, true},
    {2128, &s02128, true}, {2129, &s02129}, {2130, &s02130}, {2131, &s02131}, {2132, &s02132}, {2133, &s02133},
    {2134, &s02134}, {2135, &s02135}, {2136, &s02136}, {2137, &positive_region}, {2138, &s02138}, {2139, &s02139},
    {2140, &s02140}, {2141, &s02141}, {2142, &s02142}, {2143, &positive_region}, {2144, &s02144}, {2145, &s02145},
    {2146, &s02146}, {2147, &s02147}, {2148, &s02148}, {2149, &s02149}, {2150, &s02150}, {2151, &s02151},
    {2152, &s02152}, {2153, &s02153}, {2154, &s02154}, {2155, &s02155}, {2156, &s02156}, {2157, &s02157},
    {2158, &s02158}, {2159, &s02159}, {2160, &s02160}, {2161, &s02161}, {2162, &s02162}, {2163, &s02163, true},
    {2164, &s02164}, {2165, &s02165, true}, {2166, &s02166}, {2167, &s02167, true}, {2168, &s02168, true},
    {2169, &s02169},
};

}  // namespace

std::span<const Bound> ghg_bodies() { return bodies; }
const group_runner::Group& m00178_table() { return m00178_group; }
const group_runner::Group& m00179_table() { return m00179_group; }
const group_runner::Group& m00180_table() { return m00180_group; }
const group_runner::Group& m00181_table() { return m00181_group; }
const group_runner::Group& m00182_table() { return m00182_group; }
void m00178(model_program::FormulaArgs& a) { group_runner::run(m00178_group, a); }
void m00179(model_program::FormulaArgs& a) { group_runner::run(m00179_group, a); }
void m00180(model_program::FormulaArgs& a) { group_runner::run(m00180_group, a); }
void m00181(model_program::LoopBodyArgs& a) { group_runner::run(m00181_group, a); }
void m00182(model_program::FormulaArgs& a) { group_runner::run(m00182_group, a); }

}  // namespace environment_groups
