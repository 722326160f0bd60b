// Groups m00175 to m00177: the land-use transformation nest's level sets CETSUBn and CETINPn for
// levels 8 to 1, its values bottom up (CETLANDVA and CETLND_SUB, level 9 down to 1) and the cost
// shares CS_CETLND_S9 to CS_CETLND_S1, then the mappings and sets after them.
#include <array>
#include <vector>

#include "model/formulas/pass3_forms.hpp"
#include "model/formulas/pass3_groups.hpp"

namespace pass3_forms {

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

}  // namespace pass3_forms

namespace pass3_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using formula_frame::Kind;
using formula_frame::Row;
using group_runner::Op;
using group_runner::Step;
using pass1_forms::fm;
using pass1_forms::nest;
using namespace pass3_forms;


constexpr std::string_view sub_names[] = {"CETSUB1", "CETSUB2", "CETSUB3", "CETSUB4", "CETSUB5",
                                          "CETSUB6", "CETSUB7", "CETSUB8", "CETSUB9"};
constexpr std::string_view inp_names[] = {"CETINP1", "CETINP2", "CETINP3", "CETINP4", "CETINP5",
                                          "CETINP6", "CETINP7", "CETINP8", "CETINP9"};
constexpr std::string_view share_names[] = {"CS_CETLND_S1", "CS_CETLND_S2", "CS_CETLND_S3",
                                            "CS_CETLND_S4", "CS_CETLND_S5", "CS_CETLND_S6",
                                            "CS_CETLND_S7", "CS_CETLND_S8", "CS_CETLND_S9"};

// The two set formulas of level n (8 .. 1): CETSUBn, then CETINPn.
constexpr std::array<Row, 2> level_sets(std::int32_t n) {
  const Level lv{n};
  const auto k = static_cast<std::size_t>(n - 1);
  return {set_row(lv.sub_formula(), lv.sub_statement(), lv.sub_line(), sub_names[k], &cet_sub, lv.sub_in_872(),
                  SET872),
          set_row(lv.sub_formula() + 1, lv.inp_statement(), lv.sub_line() + 3, inp_names[k], &cet_inp,
                  lv.inp_in_875(), SET875)};
}
constexpr std::array<std::array<Row, 2>, 8> levels{level_sets(8), level_sets(7), level_sets(6), level_sets(5),
                                                   level_sets(4), level_sets(3), level_sets(2), level_sets(1)};
static_assert(levels[0][0].igno == 10501 && levels[0][1].mrvline == 21896 && levels[4][1].formula == 2066);
static_assert(levels[5][0].igno == 10541 && levels[7][1].igno == 10561 && levels[7][1].mrvline == 21938);


// The steps of the levels from..to (8 >= from >= to >= 1); the last level's CETINPn ends with its
// set statement when its subset statements open the next group.
std::vector<Step> level_steps(std::int32_t from, std::int32_t to) {
  std::vector<Step> s;
  for (std::int32_t n = from; n >= to; --n) {
    const auto& lv = levels[static_cast<std::size_t>(8 - n)];
    const std::int32_t a = lv[0].igno;
    s.push_back(group_runner::set_formula(one(lv[0])));
    s.push_back(group_runner::statements(Op::subset, a + 2));
    if (n == 4) {
      s.push_back(group_runner::formulas(std::span<const Row>(&lv[1], 1)));
      s.push_back(group_runner::statements(Op::set, a + 3));
    } else {
      s.push_back(group_runner::set_formula(one(lv[1])));
      s.push_back(group_runner::statements(Op::subset, a + 6));
    }
  }
  return s;
}

// ---- m00175 ----

std::vector<Step> steps75_() {
  std::vector<Step> s{group_runner::statements(Op::subset, 10498, 10499)};
  const auto l = level_steps(8, 4);
  s.insert(s.end(), l.begin(), l.end());
  return s;
}
const std::vector<Step> steps75 = steps75_();
const group_runner::Group group75{175, steps75};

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

// The level formulas s02075 (level 9, CETLND_SUB) to s02092 (level 1, CETLANDVA).
constexpr std::array<Row, 18> make_values() {
  std::array<Row, 18> v{};
  for (std::int32_t k = 0; k < 18; ++k) {
    const bool sum = k % 2 == 0;
    v[static_cast<std::size_t>(k)] = fm(2075 + k, 10572 + k, 21962 + 2 * k, sum ? "CETLND_SUB" : "CETLANDVA",
                                        sum ? &level_sum : &level_value);
  }
  return v;
}
constexpr std::array<Row, 18> values = make_values();
static_assert(values[6].igno == 10578 && values[6].mrvline == 21974 && values[17].igno == 10589 &&
              values[17].mrvline == 21996 && values[17].formula == 2092);

const Row bottom[] = {fm(2073, 10568, 21954, "CETLANDVA", &s02073), fm(2074, 10569, 21956, "CETLANDVA", &s02074)};

std::vector<Step> steps76_() {
  std::vector<Step> s{group_runner::statements(Op::subset, 10538, 10539)};
  const auto l = level_steps(3, 1);
  s.insert(s.end(), l.begin(), l.end());
  s.push_back(group_runner::formulas(bottom, true));
  s.push_back(group_runner::formulas(std::span<const Row>(values.data(), 7), true));
  return s;
}
const std::vector<Step> steps76 = steps76_();
const group_runner::Group group76{176, steps76};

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

constexpr arith::Index share_index(std::int32_t n) { return {"i", Level{n}.inp_set(), 0}; }
constexpr std::int32_t share_igno[] = {10597, 10601, 10605, 10609, 10613, 10617, 10621, 10625, 10629};
constexpr std::int32_t share_line[] = {22059, 22083, 22107, 22131, 22155, 22179, 22202, 22226, 22250};
constexpr std::array<Row, 9> make_shares() {
  std::array<Row, 9> v{};
  for (std::int32_t k = 0; k < 9; ++k) {
    const std::int32_t n = 9 - k;
    const auto u = static_cast<std::size_t>(k);
    v[u] = fm(2093 + k, share_igno[u], share_line[u], share_names[static_cast<std::size_t>(n - 1)], &cost_share, true,
              nest({share_index(n), {"r", SET45, 0}}));
  }
  return v;
}
constexpr std::array<Row, 9> shares = make_shares();

std::vector<Step> steps77_() {
  std::vector<Step> s{group_runner::formulas(std::span<const Row>(values.data() + 7, 11), true)};
  for (const Row& r : shares) {
    s.push_back(group_runner::zero_divide(true, 0.0F, false, 0.0F));
    s.push_back(group_runner::formulas(std::span<const Row>(&r, 1)));
  }
  for (std::int32_t ig = 10631; ig <= 10647; ig += 2) s.push_back(group_runner::statements(Op::mapping, ig));
  for (std::int32_t ig = 10650; ig <= 10668; ig += 2) s.push_back(group_runner::statements(Op::mapping, ig));
  s.push_back(group_runner::statements(Op::rwd, 10672, 10674));
  s.push_back(group_runner::statements(Op::subset, 10676, 10679));
  s.push_back(group_runner::statements(Op::set, 10680));
  s.push_back(group_runner::statements(Op::subset, 10681, 10682));
  return s;
}
const std::vector<Step> steps77 = steps77_();
const group_runner::Group group77{177, steps77};

}  // namespace

const group_runner::Group& m00175_table() { return group75; }
const group_runner::Group& m00176_table() { return group76; }
const group_runner::Group& m00177_table() { return group77; }
void m00175(model_program::FormulaArgs& a) { group_runner::run(group75, a); }
void m00176(model_program::FormulaArgs& a) { group_runner::run(group76, a); }
void m00177(model_program::FormulaArgs& a) { group_runner::run(group77, a); }

}  // namespace pass3_groups
