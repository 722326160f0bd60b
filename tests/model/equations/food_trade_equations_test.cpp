// Equation groups m00211 to m00217 and equations 218 to 222 against recording services: the calls
// and generic reads in order, one hand-over per row, the loop orders, the stated rows against the
// assembled rows, homogeneity, the integer steps and guarded divisions of E_qinvB, and m00218
// running equations 218 to 222 first through its hook.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers/kq_arith.hpp"
#include "model/equations/nests/nest_equation_groups.hpp"
#include "tests/model/equations/food_trade_instance.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace food_trade_test;  // NOLINT

// The tests run single routines, whole equations or whole groups on the small instance and compare
// what the recorders caught with expectations worked out here from the same coefficients and maps.
// A run appends to the shared lists rows, calls and failures; handed and contents then pick out
// one equation and variable, while assembled merges an equation's variables by row. Because the
// lists grow from run to run, a test that runs more than once clears them in between. Coefficients
// changed by a test must be set before the run, as both sides read them.
class FoodTradeEquations : public FoodTradeInstance {};

// The rows handed over for (equation, variable), in hand-over order.
std::vector<std::int32_t> handed(std::int32_t eq, std::int32_t var) {
  // Duplicates and sequence are kept, which is what lets the callers check the loop order and find
  // a row handed over twice.
  std::vector<std::int32_t> out;
  for (const auto& r : rows)
    if (r.eq == eq && r.var == var) out.push_back(r.row);
  return out;
}
// The row contents of (equation, variable) by row.
std::map<std::int32_t, std::vector<std::pair<std::int32_t, float>>> contents(std::int32_t eq, std::int32_t var) {
  // A row handed over again replaces its earlier contents, so a repeat does not show here; handed
  // is the one to ask for that.
  std::map<std::int32_t, std::vector<std::pair<std::int32_t, float>>> out;
  for (const auto& r : rows)
    if (r.eq == eq && r.var == var) out[r.row] = r.entries;
  return out;
}
std::int32_t rows_of(const submatrix_frame::Submatrix& s) {
  // The product runs over the first neq indices only, so further indices of the routine do not
  // count, and a routine with neq = 0 has one row. Two indices over sets of sizes 2 and 3 give 6.
  std::int32_t n = 1;
  for (std::int32_t k = 0; k < s.neq; ++k) n *= jq::ssz(s.indices[static_cast<std::size_t>(k)].set);
  return n;
}
std::vector<std::int32_t> generic_equations() {
  std::vector<std::int32_t> out;
  for (const auto& c : calls)
    if (c.rfind("g ", 0) == 0) out.push_back(std::stoi(c.substr(2)));
  return out;
}
// Places without a routine are the ones read by the generic builder. An equation with several such
// places appears several times, in table order, so the result can be compared directly with
// generic_equations.
std::vector<std::int32_t> generic_places(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> out;
  for (const auto& p : food_trade_equations::places())
    if (!p.routine && p.eqno >= first && p.eqno <= last) out.push_back(p.eqno);
  return out;
}

using Group = void (*)(model_program::EquationArgs&);
struct GroupCase {
  Group run;
  std::int32_t first, last, generic;
};
// The equation ranges join without gap from 157 to 217. The last number is the count of generic
// records, written out rather than taken from places(), so a record lost from the table fails the
// count even though the comparison of sequences would follow the table.
const GroupCase group_cases[] = {{food_trade_equations::routines[0], 157, 169, 23}, {food_trade_equations::routines[1], 170, 175, 13},
                                 {food_trade_equations::routines[2], 176, 183, 7},  {food_trade_equations::routines[3], 184, 189, 4},
                                 {food_trade_equations::routines[4], 190, 199, 11}, {food_trade_equations::routines[5], 200, 209, 17},
                                 {food_trade_equations::routines[6], 210, 217, 19}};

// The coefficients the routines read have, in the instance's tables, the shapes of the model store.
TEST_F(FoodTradeEquations, CoefficientsHaveTheStoreShapes) { eq_test::expect_store_shapes(food_trade_equations::places()); }

// Every group in turn: the generic builder reads exactly the stated number of records, each while
// the equation it belongs to is being built, and every compiled routine hands over each of its
// equation's rows once.
TEST_F(FoodTradeEquations, EveryGroupReadsItsGenericRecordsAndHandsEveryRowOnce) {
  // With pgdoeq off the generic records must still be read in the same sequence, while the
  // compiled routines hand over no row at all.
  for (const bool doeq : {true, false}) {
    for (const GroupCase& g : group_cases) {
      calls.clear();
      rows.clear();
      args().pgdoeq = doeq;
      g.run(args());
      const auto generic = generic_equations();
      EXPECT_EQ(generic.size(), static_cast<std::size_t>(g.generic)) << g.first;
      EXPECT_EQ(generic, generic_places(g.first, g.last)) << g.first;
      for (const auto& p : food_trade_equations::places()) {
        if (!p.routine || p.eqno < g.first || p.eqno > g.last) continue;
        const auto h = handed(p.eqno, p.routine->vcno);
        if (!doeq) {
          EXPECT_TRUE(h.empty()) << p.number;
          continue;
        }
        const std::int32_t n = rows_of(*p.routine);
        ASSERT_EQ(h.size(), static_cast<std::size_t>(n)) << p.number;
        // Rows count from 1, so element 0 stays unused. The right number of rows, each within 1 to
        // n and none seen before, together prove that each row came exactly once.
        std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
        for (const auto r : h) {
          ASSERT_TRUE(r >= 1 && r <= n) << p.number;
          EXPECT_FALSE(seen[static_cast<std::size_t>(r)]) << p.number << " row " << r;
          seen[static_cast<std::size_t>(r)] = true;
        }
      }
    }
  }
}

// With Z(35) = Z(5) = Z(20) = 2, order II hands rows 1, 2, 5, 6, 3, 4, 7, 8 and order I rows 1 to 8;
// the contents are those of the same routine run in order I.
TEST_F(FoodTradeEquations, OrderTwoHandsTheSameRowsInItsOwnSequence) {
  // Set 35 shrinks from 4 elements to 2, so the maps into it must be replaced as well: the default
  // ones point at positions 3 and 4, which would no longer exist.
  auto sizes = default_sizes();
  sizes[35] = 2;
  auto maps = default_maps();
  maps[77] = {1, 2};
  maps[80] = {2, 1};
  maps[89] = {2, 1};
  maps[237] = {1, 2};
  rebuild(sizes, maps);
  run(2965);
  run(2964);
  // Order II runs k fastest, then i, then j. After rows 1 and 2 (i = 1, j = 1) comes i = 2 with j
  // still 1, and 1 + 2 * 0 + 4 * 1 = 5, so 5 and 6 precede 3 and 4.
  EXPECT_EQ(handed(175, 92), (std::vector<std::int32_t>{1, 2, 5, 6, 3, 4, 7, 8}));
  EXPECT_EQ(handed(175, 85), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  const auto two = contents(175, 92);
  for (std::int32_t i = 1; i <= 2; ++i)
    for (std::int32_t j = 1; j <= 2; ++j)
      for (std::int32_t k = 1; k <= 2; ++k) {
        const std::int32_t row = k + 2 * (j - 1) + 4 * (i - 1);
        // Neither the column nor the coefficient depends on i, so rows 1 and 5 hold the same
        // entry. Element (1, 1) of coefficient 270 is 270 + 1/16, which gives -(1 - 270.0625) =
        // 269.0625.
        const std::vector<std::pair<std::int32_t, float>> w{{k, -(1.0F - coef(270, {k, j}))}};
        EXPECT_EQ(two.at(row), w) << row;
        const std::vector<std::pair<std::int32_t, float>> one{{column(85, {k, j, map(38, i)}), 1.0F}};
        EXPECT_EQ(contents(175, 85).at(row), one) << row;
      }
  // The nest is emptied on a copy, since routine returns a reference into the shared table. The
  // contents of the first run are saved before rows is cleared, otherwise nothing would be left to
  // compare with.
  submatrix_frame::Submatrix in_order = routine(2965);
  in_order.nest = {};
  const auto before = contents(175, 92);
  rows.clear();
  submatrix_frame::run_submatrix(in_order, args());
  EXPECT_EQ(handed(175, 92), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(contents(175, 92), before);
}

// Z(35) = 4 with set 2 at positions 1 and 3: the k = 1 and k = 3 rows carry qo -1, qpa +1 and the
// slack -1 at their element of set 2; k = 2 and 4 carry nothing while kzc is off.
TEST_F(FoodTradeEquations, FoodAndServicesRowsOnlyWhereSetTwoLies) {
  // The expectations below write k = 1 and k = 3 out by hand, so they hold only for these sizes
  // and this map; the assertions stop the test if the instance changes.
  ASSERT_EQ(z(35), 4);
  ASSERT_EQ(map(77, 1), 1);
  ASSERT_EQ(map(77, 2), 3);
  for (const std::int32_t n : {2959, 2960, 2961, 2963}) run(n);
  const auto got = assembled(174);
  Stated want;
  for (std::int32_t i = 1; i <= z(20); ++i)
    for (std::int32_t j = 1; j <= z(5); ++j)
      for (std::int32_t k = 1; k <= 4; ++k) {
        const std::int32_t row = k + 4 * (j - 1) + 4 * z(5) * (i - 1), r = map(38, i);
        // Putting a zero creates the row without an entry. Rows with k = 2 or 4 therefore stand in
        // the expected map as empty rows, which is how the assembled rows must show them too.
        put(want, row, 2, 1, 0.0F);
        if (k == 2 || k == 4) continue;
        // The inverse of map 77 = {1, 3}: position 1 of set 35 is element 1 of set 2, and position
        // 3 is element 2.
        const std::int32_t m = k == 1 ? 1 : 2;
        put(want, row, 75, column(75, {j, r}), -1.0F);
        put(want, row, 126, column(126, {m, r}), 1.0F);
        put(want, row, 254, column(254, {m, j, i}), -1.0F);
      }
  EXPECT_EQ(got, want);
  // With kzc on: Z(2) entries per qpa and slack row, a -0.0 zeroupdate entry in column 1.
  rows.clear();
  vqinc1::kzc = true;
  for (const std::int32_t n : {2959, 2961, 2963}) run(n);
  for (const auto& r : rows) {
    if (r.var == 2) {
      ASSERT_EQ(r.entries.size(), 1U);
      EXPECT_EQ(r.entries[0].first, 1);
      // 0.0 and -0.0 compare equal, so only the sign bit can tell that the entry is the negative
      // zero.
      EXPECT_TRUE(std::signbit(r.entries[0].second));
      continue;
    }
    ASSERT_EQ(r.entries.size(), 2U) << r.var << " row " << r.row;
    EXPECT_LT(r.entries[0].first, r.entries[1].first);
  }
}

// ---- stated rows against assembled rows ----

Stated stated_labforce() {
  // Each of the z(5) shares enters negatively, and their sum enters positively in the column of
  // variable 301, so a row adds up to zero. The sum is built in double and rounded once, because
  // the comparison with the assembled rows is exact. For j = 2, r = 3 the row is 2 + 2 * 2 = 6,
  // and map 26 leads to element 1 of variable 15.
  Stated s;
  for (std::int32_t r = 1; r <= FoodTradeInstance::z(1); ++r)
    for (std::int32_t j = 1; j <= FoodTradeInstance::z(16); ++j) {
      const std::int32_t row = j + FoodTradeInstance::z(16) * (r - 1);
      double sum = 0.0;
      for (std::int32_t i = 1; i <= FoodTradeInstance::z(5); ++i) {
        const float q = FoodTradeInstance::coef(301, {j, i, r});
        put(s, row, 15, FoodTradeInstance::column(15, {FoodTradeInstance::map(26, j), i, r}), -q);
        sum += static_cast<double>(q);
      }
      put(s, row, 301, FoodTradeInstance::column(301, {j, r}), static_cast<float>(sum));
    }
  return s;
}
// E_qvaB (VASHR, map 80 into set 35, afe) and E_qintB (INTSHR, map 77, afa): one shape.
Stated stated_composite(std::int32_t own, std::int32_t share, std::int32_t set, std::int32_t into,
                        std::int32_t second) {
  Stated s;
  for (std::int32_t r = 1; r <= FoodTradeInstance::z(27); ++r)
    for (std::int32_t j = 1; j <= FoodTradeInstance::z(5); ++j) {
      const std::int32_t row = j + FoodTradeInstance::z(5) * (r - 1), m = FoodTradeInstance::map(48, r);
      put(s, row, own, FoodTradeInstance::column(own, {j, m}), 1.0F);
      for (std::int32_t i = 1; i <= FoodTradeInstance::z(set); ++i) {
        const float v = -FoodTradeInstance::coef(share, {i, j, m});
        put(s, row, 84, FoodTradeInstance::column(84, {FoodTradeInstance::map(into, i), j, m}), v);
        // Variable 86 runs over set 6 itself and takes i directly, while 85 runs over set 35 like
        // 84 and needs the map. With map 80 = {2, 4}, i = 1 puts the share at position 2 of
        // variable 84 but at position 1 of variable 86.
        put(s, row, second, FoodTradeInstance::column(second, {second == 86 ? i : FoodTradeInstance::map(into, i), j, m}), v);
      }
    }
  return s;
}
Stated stated_qfeb() {
  Stated s;
  for (std::int32_t r = 1; r <= FoodTradeInstance::z(27); ++r)
    for (std::int32_t j = 1; j <= FoodTradeInstance::z(5); ++j)
      for (std::int32_t i = 1; i <= FoodTradeInstance::z(6); ++i) {
        // The first index runs fastest: i = 2, j = 1, r = 2 gives 2 + 2 * (0 + 2 * 1) = 6. Map 48
        // turns r = 2 into element 3 of set 1, and map 80 turns i = 2 into position 4 of set 35.
        const std::int32_t row = i + FoodTradeInstance::z(6) * ((j - 1) + FoodTradeInstance::z(5) * (r - 1)), m = FoodTradeInstance::map(48, r);
        put(s, row, 15, FoodTradeInstance::column(15, {i, j, m}), 1.0F);
        put(s, row, 84, FoodTradeInstance::column(84, {FoodTradeInstance::map(80, i), j, m}), -1.0F);
      }
  return s;
}
Stated stated_qpab() {
  Stated s;
  for (std::int32_t r = 1; r <= FoodTradeInstance::z(83); ++r)
    for (std::int32_t c = 1; c <= FoodTradeInstance::z(2); ++c) {
      // One row element leads to two different sets: R is an element of set 1, for variables 52,
      // 57, 125 and 126, and P one of set 20, for 269 and 270. For r = 2 they are 3 and 1, so
      // swapping the two maps would show up as wrong columns.
      const std::int32_t row = c + FoodTradeInstance::z(2) * (r - 1), R = FoodTradeInstance::map(166, r), P = FoodTradeInstance::map(167, r);
      const float ey = FoodTradeInstance::coef(141, {c, R});
      put(s, row, 52, R, ey - 1.0F);
      put(s, row, 57, R, -ey);
      for (std::int32_t k = 1; k <= FoodTradeInstance::z(2); ++k)
        put(s, row, 125, FoodTradeInstance::column(125, {k, R}), -FoodTradeInstance::coef(142, {c, k, R}));
      put(s, row, 126, FoodTradeInstance::column(126, {c, R}), 1.0F);
      put(s, row, 269, FoodTradeInstance::column(269, {c, P}), -1.0F);
      put(s, row, 270, P, 1.0F);
    }
  return s;
}
Stated stated_ap_ave() {
  Stated s;
  for (std::int32_t r = 1; r <= FoodTradeInstance::z(20); ++r) {
    // The coefficient is read at the mapped element R, whereas variables 269 and 270 run over set
    // 20 and take r itself. For r = 1 the weights come from element 3 of set 1.
    const std::int32_t R = FoodTradeInstance::map(38, r);
    double sum = 0.0;
    for (std::int32_t c = 1; c <= FoodTradeInstance::z(2); ++c) {
      put(s, r, 269, FoodTradeInstance::column(269, {c, r}), -FoodTradeInstance::coef(72, {c, R}));
      sum += static_cast<double>(FoodTradeInstance::coef(72, {c, R}));
    }
    put(s, r, 270, r, static_cast<float>(sum));
  }
  return s;
}
Stated stated_qes4() {
  Stated s;
  for (std::int32_t r = 1; r <= FoodTradeInstance::z(49); ++r)
    for (std::int32_t j = 1; j <= FoodTradeInstance::z(5); ++j)
      for (std::int32_t i = 1; i <= FoodTradeInstance::z(9); ++i) {
        const std::int32_t row = i + FoodTradeInstance::z(9) * ((j - 1) + FoodTradeInstance::z(5) * (r - 1));
        const std::int32_t a = FoodTradeInstance::map(5, i), b = FoodTradeInstance::map(7, i), m = FoodTradeInstance::map(108, r);
        // The test is written as above zero, so a NaN counts as false just like a negative share.
        // A false condition leaves only the entry of variable 13, as put drops the zeros of the
        // other four.
        const bool p = FoodTradeInstance::coef(180, {a, j, m}) > 0.0F;
        const float c = FoodTradeInstance::coef(179, {a, m});
        put(s, row, 12, FoodTradeInstance::column(12, {a, j, m}), p ? c : 0.0F);
        put(s, row, 13, FoodTradeInstance::column(13, {a, j, m}), 1.0F);
        put(s, row, 63, FoodTradeInstance::column(63, {a, m}), p ? 1.0F : 0.0F);
        put(s, row, 167, FoodTradeInstance::column(167, {b, m}), p ? -c : 0.0F);
        put(s, row, 168, FoodTradeInstance::column(168, {b, m}), p ? -1.0F : 0.0F);
      }
  return s;
}
Stated stated_qgmb() {
  Stated s;
  for (std::int32_t r = 1; r <= FoodTradeInstance::z(20); ++r)
    for (std::int32_t c = 1; c <= FoodTradeInstance::z(2); ++c) {
      const std::int32_t row = c + FoodTradeInstance::z(2) * (r - 1), m = FoodTradeInstance::map(38, r);
      const bool q = FoodTradeInstance::coef(44, {c, m}) > 0.0F;
      const float e = FoodTradeInstance::coef(275, {c, m});
      // Variables 21, 23, 127 and 128 run over the same two sets, so one column serves them. Where
      // the condition is false, the row keeps only the +1 of variable 21.
      const std::int32_t col = FoodTradeInstance::column(21, {c, m});
      put(s, row, 21, col, 1.0F);
      put(s, row, 23, col, q ? e : 0.0F);
      put(s, row, 127, col, q ? -e : 0.0F);
      put(s, row, 128, col, q ? -1.0F : 0.0F);
    }
  return s;
}

TEST_F(FoodTradeEquations, StatedRowsEqualTheAssembledRows) {
  // Some conditions false: REVSHR of the first element of set 5 not above zero (one of them a NaN),
  // VMGP zero at the first row.
  for (std::int32_t m = 1; m <= z(1); ++m)
    for (std::int32_t a = 1; a <= z(6); ++a) coef(180, {a, 1, m}) = a == 1 ? -1.0F : std::numeric_limits<float>::quiet_NaN();
  // Map 38 sends the first element to 3 and the second to 1, so this switches off row 1 of
  // equation 183 and no other row of it.
  coef(44, {1, map(38, 1)}) = 0.0F;
  const std::pair<std::int32_t, Stated (*)()> cases[] = {
      {218, &stated_labforce},
      {220, [] { return stated_composite(81, 114, 6, 80, 86); }},
      {221, [] { return stated_composite(78, 110, 2, 77, 85); }},
      {222, &stated_qfeb},
      {197, &stated_qpab},
      {198, &stated_ap_ave},
      {182, &stated_qes4},
      {183, &stated_qgmb},
  };
  for (const auto& [eq, stated] : cases) {
    rows.clear();
    run_equation(eq);
    const Stated want = stated();
    // Two empty maps would compare equal, so an expectation without rows must fail here. The
    // comparison after it is exact, and a NaN that reached a row would fail it as well, since NaN
    // equals nothing.
    ASSERT_FALSE(want.empty()) << eq;
    EXPECT_EQ(assembled(eq), want) << "equation " << eq;
  }
}

// ---- homogeneity and balance: the row sums over the moved variables vanish ----
double row_sum(const Entries& row, std::initializer_list<std::int32_t> vars) {
  double s = 0.0;
  for (const auto& [key, x] : row)
    for (const auto v : vars)
      if (key.first == v) s += static_cast<double>(x);
  return s;
}

TEST_F(FoodTradeEquations, RowsVanishForUniformChanges) {
  // Shares summing to one over their first index.
  for (std::int32_t m = 1; m <= z(1); ++m)
    for (std::int32_t j = 1; j <= z(5); ++j) {
      // These fractions are exact in binary and add up to exactly 1, so the +1 of the composite's
      // own variable cancels against its shares.
      coef(114, {1, j, m}) = 0.375F;
      coef(114, {2, j, m}) = 0.625F;
      coef(110, {1, j, m}) = 0.25F;
      coef(110, {2, j, m}) = 0.75F;
    }
  // VWOU the sum of the four value flows of the row's elements.
  for (std::int32_t i = 1; i <= z(113); ++i) {
    // Each total has 3 * (2 + 3) = 15 terms: for each of the three elements of set 1, two of
    // coefficient 63 and one each of 72, 70 and 74. Three maps of the same i pick the matching
    // elements, and without this total the rows of equation 159 would not balance.
    double total = 0.0;
    for (std::int32_t r = 1; r <= z(1); ++r) {
      for (std::int32_t k = 1; k <= z(5); ++k) total += static_cast<double>(coef(63, {map(237, i), k, r}));
      for (const std::int32_t c : {72, 70, 74}) total += static_cast<double>(coef(c, {map(234, i), r}));
    }
    coef(205, {map(233, i)}) = static_cast<float>(total);
  }
  // Price and income elasticities summing to zero.
  for (std::int32_t r = 1; r <= z(1); ++r)
    for (std::int32_t c = 1; c <= z(2); ++c) {
      double s = 0.0;
      for (std::int32_t k = 1; k <= z(2); ++k) s += static_cast<double>(coef(142, {c, k, r}));
      // Equation 197 carries -ey on variable 57 and -coefficient 142 on variable 125, so its row
      // sum vanishes only if ey is minus the sum over k.
      coef(141, {c, r}) = static_cast<float>(-s);
    }
  struct Case {
    std::int32_t eq;
    std::initializer_list<std::int32_t> vars;
  };
  // In 220 and 221 the share stands on two variables, so only one of them, 84, is moved together
  // with the composite. Equations 218 and 198 need no preparation above, as their positive entry
  // is itself the sum of the negative ones.
  const Case cases[] = {{220, {81, 84}}, {221, {78, 84}}, {218, {15, 301}},
                        {198, {269, 270}}, {159, {84, 126, 128, 130, 230}}, {197, {57, 125}}};
  for (const Case& c : cases) {
    rows.clear();
    run_equation(c.eq);
    const auto got = assembled(c.eq);
    ASSERT_FALSE(got.empty()) << c.eq;
    for (const auto& [row, entries] : got) {
      // The tolerance grows with the largest entry of the row, because sums were rounded to float;
      // an entry of about 600 allows about 6e-4. Rows with only small entries are measured against
      // 1.
      double scale = 0.0;
      for (const auto& [key, x] : entries) scale = std::max(scale, std::fabs(static_cast<double>(x)));
      EXPECT_LE(std::fabs(row_sum(entries, c.vars)), 1e-6 * std::max(scale, 1.0)) << c.eq << " row " << row;
    }
  }
}

// ---- E_qinvB: the integer steps through kqintop and the guarded divisions ----
struct QinvCase {
  std::int32_t c186;
  float globalcgds, rore, rorg, walrasshift;
  bool flag;
};

TEST_F(FoodTradeEquations, InvestmentRowsForTheIntegerCoefficient) {
  const QinvCase cases[] = {
      {0, -1.0F, 0.0F, 0.0F, 1.0F, false},
      {1, 0.0F, 1.0F, -1.0F, 1.0F, false},
      {1000000001, 1.0e9F, 1000000001.0F, -1000000001.0F, 1.0F, false},
      {std::numeric_limits<std::int32_t>::min(), -1.0F, -2147483648.0F, 2147483648.0F, 1.0F, true},
  };
  for (const QinvCase& q : cases) {
    rows.clear();
    // Cleared for each case, so that the flag read after the run belongs to this coefficient
    // alone.
    kqbas1_variables::intarithproblem = false;
    int_coefficients[186] = q.c186;
    run_equation(177);
    EXPECT_EQ(kqbas1_variables::intarithproblem, q.flag) << q.c186;
    // This is 1 - c00186 after the integer step: 1, 0 and -1000000000 for the first three cases.
    // For the smallest integer the true result, 2147483649, does not fit; the step then has to
    // yield 1 and raise the flag.
    const float dv = q.c186 == 0 ? 1.0F : q.c186 == 1 ? 0.0F : q.flag ? 1.0F : -1.0e9F;
    Stated want;
    for (std::int32_t w = 1; w <= z(22); ++w)
      for (std::int32_t r = 1; r <= z(72); ++r) {
        const std::int32_t row = r + z(72) * (w - 1), p = map(151, r), g = map(40, w);
        const float net = coef(99, {p});
        // The product is formed in float, the division in double, and the quotient is rounded
        // once. The comparison is exact, so another sequence of roundings could fail it. With
        // c00186 = 1 the product is a zero, and the entry is left out.
        put(want, row, 45, p, static_cast<float>(static_cast<double>(-1.0F * dv * coef(57, {p})) / static_cast<double>(net)));
        put(want, row, 65, g, q.globalcgds);
        const double share = static_cast<double>(dv * coef(98, {p})) / static_cast<double>(net);
        put(want, row, 131, p, static_cast<float>(share));
        put(want, row, 173, p, q.rore);
        put(want, row, 176, g, q.rorg);
        // The integer is subtracted from the unrounded double quotient, so the share is not
        // rounded to float first. With c00186 = 1 the share is 0 and the entry is -1.
        put(want, row, 177, p, static_cast<float>(share - static_cast<double>(q.c186)));
        put(want, row, 256, w, q.walrasshift);
      }
    EXPECT_EQ(assembled(177), want) << q.c186;
  }
}

// The overflow of 1 - c00186 is reported by the check after the routine, here as a warning.
TEST_F(FoodTradeEquations, IntegerOverflowIsReportedAfterTheRoutine) {
  int_coefficients[186] = std::numeric_limits<std::int32_t>::min();
  submatrix_frame::services.kqaprw2 = &::kqaprw2;
  // A fatal problem would stop the run before the rows could be looked at. The setting is put back
  // right after the routine.
  kqbas1_variables::arithmeticproblemfatal = false;
  run(2984);
  kqbas1_variables::arithmeticproblemfatal = true;
  EXPECT_TRUE(kqbas1_variables::intarithproblem);
  bool reported = false;
  for (const auto& l : cap.terminal) reported = reported || l.find("integer overflow") != std::string::npos;
  EXPECT_TRUE(reported);
  // The overflowed step counts as 1 and enters negated, hence -1, in column map(40, 1) = 2.
  EXPECT_EQ(contents(177, 65).at(1), (std::vector<std::pair<std::int32_t, float>>{{map(40, 1), -1.0F}}));
}

TEST_F(FoodTradeEquations, ZeroNetInvestmentRecordsDivisionOneWithWThenR) {
  int_coefficients[186] = 0;
  coef(99, {map(151, 2)}) = 0.0F;
  run(2983);
  ASSERT_EQ(failures.size(), 1U);
  const auto& f = failures[0];
  EXPECT_EQ(f.ier, 2);
  EXPECT_EQ(f.number, 1);
  ASSERT_EQ(f.numactive, 2);
  // An index is recorded as name, set number and position in that set, not as the mapped element:
  // r shows 2, although the zero sits at element 3. Rows 2 and 4 both use this quotient, yet one
  // record is expected, from w = 1.
  EXPECT_EQ(f.indices[0], std::make_tuple(std::string("w"), 22, 1));
  EXPECT_EQ(f.indices[1], std::make_tuple(std::string("r"), 72, 2));
  EXPECT_EQ(f.v1, -coef(57, {map(151, 2)}));
  EXPECT_EQ(f.v2, 0.0F);
  // The failed quotient is 1 in the rows of that r.
  for (const auto& r : rows)
    if (r.eq == 177 && (r.row - 1) % z(72) == 1) {
      EXPECT_EQ(r.entries, (std::vector<std::pair<std::int32_t, float>>{{map(151, 2), 1.0F}}));
    }
}

TEST_F(FoodTradeEquations, ZeroGlobalInvestmentRecordsTheSummedIndex) {
  // Coefficient 100 has no sets, so its single element is the denominator. The index r summed over
  // within the row must be recorded as active next to w, and the numerator belongs to the first r,
  // element 3 through map 38.
  coefficients.at(100)[0] = 0.0F;
  run(2994);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].number, 3);
  ASSERT_EQ(failures[0].numactive, 2);
  EXPECT_EQ(failures[0].indices[0], std::make_tuple(std::string("w"), 22, 1));
  EXPECT_EQ(failures[0].indices[1], std::make_tuple(std::string("r"), 20, 1));
  EXPECT_EQ(failures[0].v1, -coef(98, {map(38, 1)}));
}

// The B variants of the tax rates: one +1 and one -1 per row, the counts the numbers of rows.
TEST_F(FoodTradeEquations, TaxRateTwinsCountTheirRows) {
  food_trade_equations::run(217, args());
  for (const auto& p : food_trade_equations::places()) {
    if (!p.routine || p.eqno < 210 || p.eqno > 217) continue;
    const std::int32_t n = rows_of(*p.routine);
    EXPECT_EQ(jq::ceqrinfo(p.eqno, p.routine->vcno), static_cast<float>(n)) << p.number;
    // The listed variables must carry +1 and the other compiled ones of equations 210 to 217 carry
    // -1; a variable added to these equations with +1 has to be listed here.
    const float sign = p.routine->vcno == 60 || p.routine->vcno == 170 || p.routine->vcno == 150 ||
                               p.routine->vcno == 151 || (p.routine->vcno >= 154 && p.routine->vcno <= 155) ||
                               (p.routine->vcno >= 158 && p.routine->vcno <= 159)
                           ? 1.0F
                           : -1.0F;
    for (const auto& [row, e] : contents(p.eqno, p.routine->vcno)) {
      ASSERT_EQ(e.size(), 1U);
      EXPECT_EQ(e[0].second, sign) << p.number;
    }
  }
}

// m00218 runs equations 218 to 222 first, the two generic reads right after s03141.
TEST_F(FoodTradeEquations, M00218RunsEquations218To222First) {
  // The nest equations after them lie outside this instance's tables and stop the run.
  EXPECT_NE(status_of([] { nest_equation_groups::run(218, FoodTradeInstance::args()); }), 0);
  // The row hand-overs are dropped, which leaves the openings of the compiled routines, as "c
  // equation variable", and the generic reads, as "g equation".
  std::vector<std::string> head;
  for (const auto& c : calls)
    if (c.rfind("row", 0) != 0) head.push_back(c);
  const std::vector<std::string> want{"c 218 15",  "c 218 301", "c 219 168", "g 219",    "g 219",   "c 220 81",
                                      "c 220 84",  "c 220 86",  "c 221 78",  "c 221 84", "c 221 85", "c 222 15",
                                      "c 222 84"};
  // Checked first, because the range taken below would otherwise run past the end of head. Only
  // the beginning is compared, as calls of later equations may follow.
  ASSERT_GE(head.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
  EXPECT_EQ(handed(218, 15).size(), static_cast<std::size_t>(z(16) * z(1)));
}

}  // namespace
