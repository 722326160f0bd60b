// Group m00018: the regional account tables — imports, the expenditure and income sides of GDP,
// net factor income and net taxes, the capital and current accounts — and the bilateral export and
// import values with their taxes (s00208 to s00227); the allocation, on post-simulation pass 2, of
// the trade decompositions after their set statements.
#include "model/formulas/formula_forms.hpp"
#include "model/formulas/share_groups.hpp"
#include "model/store/coef_views.hpp"

namespace share_groups {
namespace {

using formula_frame::Call;
using kernel::View;
using formula_forms::d;
using formula_forms::f;
using store_views::coef;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET4 = 4, SET5 = 5, ENDW = 6;
constexpr std::int32_t SET3_IN_COMM = 1, SET4_IN_COMM = 2;

// table(r, pos) = v(r) for every region; the other positions untouched.
template <typename V>
void column(const View<float, 2>& o, std::int32_t pos, V&& v) {
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r, pos) = v(r);
}
// table(r, pos) = x(r), or -x(r).
void copy_column(const View<float, 2>& table, std::int32_t pos, const View<float, 1>& xv, bool negate) {
  column(table, pos, [&](std::int32_t r) { return negate ? -xv(r) : xv(r); });
}
// SUM(a, set 5: SUM(i, first: x(i, a, r))), one accumulator per sum.
double over_two(const View<float, 3>& x, std::int32_t first, std::int32_t r) {
  return kernel::sum(SET5, [&](std::int32_t a) { return kernel::sum(first, [&](std::int32_t i) { return d(x(i, a, r)); }); });
}
// SUM(c: x(c, r) + y(c, r)), the two added to the running sum one after the other.
double pair_sum(const View<float, 2>& xv, const View<float, 2>& yv, std::int32_t r) {
  double s = 0.0;
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
    s += d(xv(c, r));
    s += d(yv(c, r));
  }
  return s;
}

void s00208(Call&) {
  const auto o = coef<1>(216);
  const auto v = coef<3>(60);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    o(s) = f(kernel::sum(REG, [&](std::int32_t r) { return kernel::sum(COMM, [&](std::int32_t c) { return d(v(c, r, s)); }); }));
}
void s00209(Call&) { copy_column(coef<2>(217), 1, coef<1>(73), false); }
void s00210(Call&) { copy_column(coef<2>(217), 2, coef<1>(98), false); }
void s00211(Call&) { copy_column(coef<2>(217), 3, coef<1>(71), false); }
void s00212(Call&) { copy_column(coef<2>(217), 4, coef<1>(215), false); }
void s00213(Call&) { copy_column(coef<2>(217), 5, coef<1>(216), true); }
// NETFACTINC(r) = SUM(e: VES(e, r)) - VDEP(r), in double before the one conversion.
void s00214(Call&) {
  const auto o = coef<1>(218);
  const auto vdep = coef<1>(57);
  const auto ves = coef<2>(65);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(ENDW, [&](std::int32_t e) { return d(ves(e, r)); }) - d(vdep(r)));
}
// NETAXES(r) = MT + (XT + (IN + (PP + (GT + (FT + (ET + (IT + PT))))))), each partial sum on its own.
void s00215(Call&) {
  const auto o = coef<1>(219);
  const auto ptax = coef<3>(77);
  const auto dftax = coef<3>(88);
  const auto mftax = coef<3>(89);
  const auto etax = coef<3>(91);
  const auto inctax = coef<3>(93);
  const auto xtaxd = coef<3>(94);
  const auto mtax = coef<3>(96);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) {
    const double pt = over_two(ptax, COMM, r), it = over_two(inctax, ENDW, r), et = over_two(etax, ENDW, r);
    const double ft = kernel::sum(SET5, [&](std::int32_t a) {
      double s = 0.0;
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
        s += d(dftax(c, a, r));
        s += d(mftax(c, a, r));
      }
      return s;
    });
    const double gt = pair_sum(coef<2>(79), coef<2>(80), r), pp = pair_sum(coef<2>(82), coef<2>(83), r), in = pair_sum(coef<2>(85), coef<2>(86), r);
    const double xt = kernel::sum(REG, [&](std::int32_t s) { return kernel::sum(COMM, [&](std::int32_t c) { return d(xtaxd(c, r, s)); }); });
    const double mt = kernel::sum(REG, [&](std::int32_t s) { return kernel::sum(COMM, [&](std::int32_t c) { return d(mtax(c, s, r)); }); });
    o(r) = f(mt + (xt + (in + (pp + (gt + (ft + (et + (it + pt))))))));
  }
}
void s00216(Call&) { copy_column(coef<2>(220), 1, coef<1>(218), false); }
void s00217(Call&) { copy_column(coef<2>(220), 2, coef<1>(219), false); }
void s00218(Call&) { copy_column(coef<2>(220), 3, coef<1>(57), false); }
void s00219(Call&) { copy_column(coef<2>(221), 1, coef<1>(56), false); }
void s00220(Call&) { copy_column(coef<2>(221), 2, coef<1>(99), true); }
// CURRENTACCT(r, 1, c) at the commodities of one subset: their exports [+ VST(m, r)].
void exports_row(std::int32_t set, std::int32_t subset, bool with_vst) {
  const auto o = coef<3>(222);
  const auto vfob = coef<3>(59);
  const auto vst = coef<2>(62);
  for (std::int32_t m = 1; m <= kernel::size(set); ++m)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r) {
      const std::int64_t c = kernel::map(subset, m);
      const double x = kernel::sum(REG, [&](std::int32_t s) { return d(vfob(c, r, s)); });
      o(r, 1, c) = f(with_vst ? x + d(vst(m, r)) : x);
    }
}
void s00221(Call&) { exports_row(SET3, SET3_IN_COMM, true); }
void s00222(Call&) { exports_row(SET4, SET4_IN_COMM, false); }
void s00223(Call&) {
  const auto o = coef<3>(222);
  const auto v = coef<3>(60);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
      o(r, 2, c) = -f(kernel::sum(REG, [&](std::int32_t s) { return d(v(c, s, r)); }));
}
// out(c, r, s, pos) = x(c, r, s).
void slice(const View<float, 4>& o, std::int32_t pos, const View<float, 3>& xv) {
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r, s, pos) = xv(c, r, s);
}
void s00224(Call&) { slice(coef<4>(223), 1, coef<3>(58)); }
void s00225(Call&) { slice(coef<4>(223), 2, coef<3>(94)); }
void s00226(Call&) { slice(coef<4>(224), 1, coef<3>(60)); }
void s00227(Call&) { slice(coef<4>(224), 2, coef<3>(96)); }

constexpr Bound bodies[] = {
    {208, &s00208}, {209, &s00209}, {210, &s00210}, {211, &s00211}, {212, &s00212}, {213, &s00213}, {214, &s00214},
    {215, &s00215}, {216, &s00216}, {217, &s00217}, {218, &s00218}, {219, &s00219}, {220, &s00220}, {221, &s00221},
    {222, &s00222}, {223, &s00223}, {224, &s00224}, {225, &s00225}, {226, &s00226}, {227, &s00227},
};

}  // namespace
std::span<const Bound> account_bodies() { return bodies; }
const group_runner::Group& m00018_table() { return m00018_group; }
void m00018(model_program::FormulaArgs& a) { group_runner::run(m00018_group, a); }

}  // namespace share_groups
