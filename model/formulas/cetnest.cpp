// Groups m00175 to m00177: the land-use transformation nest's level sets CETSUBn and CETINPn for
// levels 8 to 1, its values bottom up (CETLANDVA and CETLND_SUB, level 9 down to 1) and the cost
// shares CS_CETLND_S9 to CS_CETLND_S1, then the mappings and sets after them; the tables are
// generated, the bodies bound here by their numbers in the nest's levels.
#include <array>

#include "model/formulas/environment_forms.hpp"
#include "model/formulas/environment_groups.hpp"

namespace environment_forms {

void top_comm(formula_frame::Call& c) {
  c.members([](std::int32_t i) { return i == 1; });
}
void cet_sub(formula_frame::Call& c) {
  const std::int32_t n = level_of_formula(c.row.formula).n;
  c.members([n](std::int32_t i) { return i == n; });
}
void cet_inp(formula_frame::Call& c) {
  const Level lv = level_of_formula(c.row.formula);
  const auto t = coef<2>(1029);
  c.members([&](std::int32_t i) {
    const double s =
        kernel::sum(lv.sub_set(), [&](std::int32_t j) { return d(t(i, kernel::map(lv.sub_in_872(), j))); });
    return arith::eq(s, 1.0);
  });
}

}  // namespace environment_forms

namespace environment_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using formula_forms::nest;
using namespace environment_forms;

// ---- m00176 and m00177: the nest values ----

View<float, 2> cetlandva() { return coef<2>(1031); }

void s02073(Call&) {
  const auto o = cetlandva();
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t i = 1; i <= kernel::size(SET870); ++i) o(kernel::map(3370, i), r) = 0.0F;
}
void s02074(Call&) {
  const auto o = cetlandva();
  const auto evfb = coef<3>(37);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t i = 1; i <= kernel::size(SET870); ++i) {
      const std::int64_t a = kernel::map(3368, i);
      o(kernel::map(3370, i), r) =
          f(kernel::sum(SET17, [&](std::int32_t j) { return d(evfb(kernel::map(35, j), a, r)); }));
    }
}
// CETLND_SUB(c) = SUM(j, CETINPn: CETLANDVA(its map into set 873 at j, map 101 at c)).
void level_sum(Call& c) {
  const Level lv = level_of_formula(c.row.formula);
  const auto va = cetlandva();
  const auto o = coef<1>(1032);
  for (std::int32_t cc = 1; cc <= kernel::size(SET45); ++cc) {
    const std::int64_t r = kernel::map(101, cc);
    o(cc) = f(kernel::sum(lv.inp_set(), [&](std::int32_t j) { return d(va(kernel::map(lv.inp_in_873(), j), r)); }));
  }
}
// CETLANDVA(CETSUBn's map into set 873 at j, map 101 at c) = CETLND_SUB(c).
void level_value(Call& c) {
  const Level lv = level_of_formula(c.row.formula);
  const auto va = cetlandva();
  const auto sub = coef<1>(1032);
  for (std::int32_t cc = 1; cc <= kernel::size(SET45); ++cc) {
    const std::int64_t r = kernel::map(101, cc);
    for (std::int32_t j = 1; j <= kernel::size(lv.sub_set()); ++j) va(kernel::map(lv.sub_in_873(), j), r) = sub(cc);
  }
}

// CS(j, c) = CETLANDVA(m at j, r) / SUM(k, P: CETLANDVA(m at k, r)), r = map 101 at c; form 4.
void cost_share(Call& c) {
  const Level lv = level_of_formula(c.row.formula);
  const auto va = cetlandva();
  const auto o = coef<2>(lv.share_coef());
  const std::int32_t np = kernel::size(lv.inp_set());
  for (std::int32_t cc = 1; cc <= kernel::size(SET45); ++cc) {
    const std::int64_t r = kernel::map(101, cc);
    // The same sum for every j of this c, added in position order.
    const double sum = kernel::sum(lv.inp_set(), [&](std::int32_t k) { return d(va(kernel::map(lv.inp_in_873(), k), r)); });
    for (std::int32_t j = 1; j <= np; ++j) {
      c.guard.at = {j, cc};
      o(j, cc) = f(c.guard.divide(d(va(kernel::map(lv.inp_in_873(), j), r)), sum, Division::no_nonzero_by_zero, 1));
    }
  }
}

// The bodies of the level sets (s02057 to s02072, CETSUBn and CETINPn for n = 8 .. 1), the level-9
// values (s02073, s02074), the level values (s02075 to s02092, CETLND_SUB and CETLANDVA for n = 9
// .. 1) and the cost shares (s02093 to s02101, over CETINPn and set 45).
constexpr std::array<Bound, 2101 - 2057 + 1> make_bodies() {
  std::array<Bound, 2101 - 2057 + 1> v{};
  for (std::int32_t f = 2057; f <= 2101; ++f) {
    Bound& b = v[static_cast<std::size_t>(f - 2057)];
    b.formula = f;
    if (f <= 2072) {
      b.body = (f - 2057) % 2 == 0 ? &cet_sub : &cet_inp;
    } else if (f <= 2074) {
      b.body = f == 2073 ? &s02073 : &s02074;
    } else if (f <= 2092) {
      b.body = (f - 2075) % 2 == 0 ? &level_sum : &level_value;
    } else {
      b.body = &cost_share;
      b.divides = true;
      b.nest = nest({{"i", level_of_formula(f).inp_set(), 0}, {"r", SET45, 0}});
    }
  }
  return v;
}
constexpr std::array<Bound, 2101 - 2057 + 1> bodies = make_bodies();
static_assert(bodies[2065 - 2057].body == &cet_sub && bodies[2072 - 2057].body == &cet_inp);
static_assert(bodies[2092 - 2057].body == &level_value &&
              bodies[2101 - 2057].nest.indices[0].set == Level{1}.inp_set());

}  // namespace

std::span<const Bound> nest_level_bodies() { return bodies; }
const group_runner::Group& m00175_table() { return m00175_group; }
const group_runner::Group& m00176_table() { return m00176_group; }
const group_runner::Group& m00177_table() { return m00177_group; }
void m00175(model_program::FormulaArgs& a) { group_runner::run(m00175_group, a); }
void m00176(model_program::FormulaArgs& a) { group_runner::run(m00176_group, a); }
void m00177(model_program::FormulaArgs& a) { group_runner::run(m00177_group, a); }

}  // namespace environment_groups
