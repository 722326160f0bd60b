// Equation groups m00233 to m00235 on the land instance: the Tup pairs with their range test, the
// merged own entry of E_qca3, the emission total and shares, the conditions on the emissions, DUM
// and CSINPTOP totals, and the guarded divisions by EI and by VFP_TOP + MACC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/equations/land_equations.hpp"
#include "tests/model/equations/land_instance.hpp"

namespace {

using namespace land_test;

double d(float x) { return static_cast<double>(x); }
float f(double x) { return static_cast<float>(x); }

class EmissionEquations : public Land {};

// E_pdsTup, row a1 of set 896 at t = map(3419, a1): -1 on qc at (map 3415 of c01042(c01047(t)),
// map 38 of c01048(t)), RESELAST2(t) on pgdp of that region, +1 on bresTup(t), -RESELAST2(t) on pdsTup(t).
TEST_F(EmissionEquations, PdsTupRows) {
  integers[1047] = {2, 1, 1};
  integers[1048] = {1, 2, 2};
  integers[1042] = {2, 1};
  reals[1049] = {0.5F, 0.0F, 3.0F};
  for (const std::int32_t n : {3550, 3551, 3552, 3553}) run(n);
  // Row 1: t = 3 (c01047 1, c01048 2, c01042(1) = 2); row 2: t = 1 (c01047 2, c01048 1, c01042(2) = 1).
  EXPECT_EQ(rows_of(312, 110).at(1), (Entries{{column(110, {map(3415, 2), map(38, 2)}), -1.0F}}));
  EXPECT_EQ(rows_of(312, 110).at(2), (Entries{{column(110, {map(3415, 1), map(38, 1)}), -1.0F}}));
  EXPECT_EQ(rows_of(312, 204).at(1), (Entries{{map(38, 2), 3.0F}}));
  EXPECT_EQ(rows_of(312, 204).at(2), (Entries{{map(38, 1), 0.5F}}));
  EXPECT_EQ(rows_of(312, 324).at(1), (Entries{{3, 1.0F}}));
  EXPECT_EQ(rows_of(312, 325).at(1), (Entries{{3, -3.0F}}));
  EXPECT_EQ(rows_of(312, 325).at(2), (Entries{{1, -0.5F}}));
}

// c01042 holds elements of the small set of map 3415, c01047 and c01048 of maps 138 and 38: a value
// outside stops before the first row as every reader of the subset maps does.
TEST_F(EmissionEquations, TupPositionOutsideItsMapStops) {
  struct Bad {
    std::int32_t routine, csno, element, value, subset;
    const char* value_text;
  };
  const Bad cases[] = {{3550, 1042, 2, 3, 3415, "c01042(2) = 3, where submatrix s03550 asks for element 3 of subset 3415"},
                       {3548, 1047, 1, -1, 138, "c01047(1) = -1, where submatrix s03548 asks for element -1 of subset 138"},
                       {3546, 1048, 3, 9, 38, "c01048(3) = 9, where submatrix s03546 asks for element 9 of subset 38"}};
  for (const Bad& b : cases) {
    rows.clear();
    cap.terminal.clear();
    for (const std::int32_t c : {1042, 1047, 1048}) std::fill(integers[c].begin(), integers[c].end(), 1);
    integers[b.csno][static_cast<std::size_t>(b.element - 1)] = b.value;
    EXPECT_EQ(status_of([&] { run(b.routine); }), 1) << b.value_text;
    EXPECT_TRUE(rows.empty());
    expect_element_stop(b.value_text, b.value, b.subset);
  }
}

// E_qca3, rows (c of 67, a of 68, r): where MAKES(c, a, r) > 0, -MAKEBACTSHR(k) for each k that
// c00006 assigns to a and qo +1; where not, the own qca +1. With kzc the own entry merges into the
// entry of k = c: a zero own entry leaves it unchanged.
TEST_F(EmissionEquations, Qca3MergesTheOwnEntry) {
  integers[6] = {3, 3};
  coef(39, {2, 3, 1}) = 1.0F;  // row 1: c = map(144, 1) = 2, a = map(148, 1) = 3
  coef(119, {1, 3, 1}) = 0.5F;
  coef(119, {2, 3, 1}) = 0.25F;
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    run(3558);
    run(3559);
    const auto qca = rows_of(315, 18), qo = rows_of(315, 75);
    EXPECT_EQ(qca.at(1), (Entries{{column(18, {1, 3, 1}), -0.5F}, {column(18, {2, 3, 1}), -0.25F}}));
    EXPECT_EQ(qo.at(1), (Entries{{column(75, {3, 1}), 1.0F}}));
    // Row 3: c = 2, a = map(148, 2) = 1, MAKES 0: the own entry alone (zeros with kzc).
    const Entries own = kzc ? Entries{{column(18, {1, 1, 1}), 0.0F}, {column(18, {2, 1, 1}), 1.0F}}
                            : Entries{{column(18, {2, 1, 1}), 1.0F}};
    EXPECT_EQ(qca.at(3), own);
    const Entries zero_qo = {{column(75, {1, 1}), 0.0F}};
    EXPECT_EQ(qo.at(3), kzc ? zero_qo : Entries{});
  }
}

// E_xghgtot: the total of QGHGX by four nested double sums (set 86 innermost), rounded once.
TEST_F(EmissionEquations, EmissionTotal) {
  float x = 0.1F;
  for (auto& v : reals[1054]) v = (x *= 1.7F);
  run(3560);
  double total = 0.0;
  for (std::int32_t r = 1; r <= 2; ++r) {
    double s3 = 0.0;
    for (std::int32_t u = 1; u <= 2; ++u) {
      double s2 = 0.0;
      for (std::int32_t i = 1; i <= 2; ++i) {
        double s1 = 0.0;
        for (std::int32_t g = 1; g <= 2; ++g) s1 += d(coef(1054, {g, i, u, r}));
        s2 += s1;
      }
      s3 += s2;
    }
    total += s3;
  }
  EXPECT_EQ(rows_of(316, 328), (std::map<std::int32_t, Entries>{{1, {{1, f(total)}}}}));
}

// E_xghg_g: with QGHGX_G the sum of QGHGX over set 86, the entries of a row sum to -1; a row whose
// total is zero or negative holds none.
TEST_F(EmissionEquations, EmissionSharesSumToMinusOne) {
  float x = 0.3F;
  for (auto& v : reals[1054]) v = (x *= 1.3F);
  for (std::int32_t r = 1; r <= 2; ++r)
    for (std::int32_t u = 1; u <= 2; ++u)
      for (std::int32_t i = 1; i <= 2; ++i) coef(1057, {i, u, r}) = f(d(coef(1054, {1, i, u, r})) + d(coef(1054, {2, i, u, r})));
  coef(1057, {2, 1, 2}) = 0.0F;   // row 6
  coef(1057, {1, 2, 2}) = -1.0F;  // row 7
  run(3614);
  const auto got = rows_of(326, 329);
  ASSERT_EQ(got.size(), 8U);
  for (const auto& [row, entries] : got) {
    if (row == 6 || row == 7) {
      EXPECT_TRUE(entries.empty()) << row;
      continue;
    }
    ASSERT_EQ(entries.size(), 2U) << row;
    double sum = 0.0;
    for (const auto& [col, v] : entries) sum += d(v);
    EXPECT_NEAR(sum, -1.0, 1e-6) << row;
  }
}

// E_xghgdC, rows (g, a2 of 90, a3 of 93, r): xghgd +1 always; aghg, qpd, aghgg, aghgge -1 where
// QGHGXD(g, map(173, a2), map(179, a3), r) > 0.
TEST_F(EmissionEquations, EmissionConditions) {
  coef(1055, {1, map(173, 1), map(179, 1), 1}) = 2.0F;   // row 1
  coef(1055, {2, map(173, 1), map(179, 1), 1}) = -2.0F;  // row 2
  for (std::int32_t n = 3590; n <= 3594; ++n) run(n);
  const std::int32_t i = map(173, 1), u = map(179, 1);
  EXPECT_EQ(rows_of(322, 4).at(1), (Entries{{column(4, {i, u, 1}), -1.0F}}));
  EXPECT_EQ(rows_of(322, 24).at(1), (Entries{{column(24, {map(174, 1), 1}), -1.0F}}));
  EXPECT_EQ(rows_of(322, 330).at(1), (Entries{{column(330, {1, i, u, 1}), 1.0F}}));
  EXPECT_EQ(rows_of(322, 332).at(1), (Entries{{column(332, {1, i, u, 1}), -1.0F}}));
  EXPECT_EQ(rows_of(322, 333).at(1), (Entries{{column(333, {1, i, u, 1}), -1.0F}}));
  for (const std::int32_t v : {4, 24, 332, 333}) EXPECT_TRUE(rows_of(322, v).at(2).empty()) << v;
  EXPECT_EQ(rows_of(322, 330).at(2), (Entries{{column(330, {2, i, u, 1}), 1.0F}}));
}

// E_aghgg: -100 / EI where QGHGX > 0; a zero EI there gives 1.0 and the report names r, fu, fx and
// g of the first such row; a zero EI where QGHGX is not positive raises nothing.
TEST_F(EmissionEquations, EiDivisionGuarded) {
  fill(1054, 1.0F);
  fill(1060, 4.0F);
  coef(1054, {1, 1, 1, 1}) = 0.0F;
  coef(1060, {1, 1, 1, 1}) = 0.0F;  // row 1: not positive, no division
  coef(1060, {2, 1, 2, 1}) = 0.0F;  // row 6: the first failure
  coef(1060, {1, 2, 2, 2}) = 0.0F;  // row 15: a later one
  run(3628);
  const auto got = rows_of(330, 341);
  ASSERT_EQ(got.size(), 16U);
  EXPECT_TRUE(got.at(1).empty());
  EXPECT_EQ(got.at(2), (Entries{{2, -25.0F}}));
  EXPECT_EQ(got.at(6), (Entries{{6, 1.0F}}));
  EXPECT_EQ(got.at(15), (Entries{{15, 1.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].v1, -100.0F);
  EXPECT_EQ(failures[0].v2, 0.0F);
  EXPECT_EQ(failures[0].indices, "r 1 1, fu 92 2, fx 89 1, g 86 2");
}

// E_aomac_G, rows (j of 900, a2 of 27): aomac +1; c_MACC 100 / (VFP_TOP_G + MACC) where the DUM
// total over sets 86 and 89 is positive; a zero sum there gives 1.0 and the report names r and j.
TEST_F(EmissionEquations, AbatementCostDivisionGuarded) {
  // Row (j, a2) reads DUM at (., ., map(3428, j), map(48, a2)), VT at (map(3426, j), a2), MACC at
  // (map(3425, j), map(48, a2)).
  fill(1061, 0.5F);
  coef(1061, {1, 1, map(3428, 2), 1}) = -4.0F;  // rows (2, 1) and (2, 3): total -2.5
  fill(551, 3.0F);
  fill(1066, 1.0F);
  coef(551, {map(3426, 1), 2}) = -1.0F;  // row (1, 2): D = -1 + MACC(map(3425, 1), 2) = 0
  run(3643);
  run(3644);
  const auto got = rows_of(336, 346);
  auto col = [](std::int32_t j, std::int32_t a2) { return column(346, {map(3425, j), map(48, a2)}); };
  EXPECT_EQ(got.at(1), (Entries{{col(1, 1), 25.0F}}));
  EXPECT_TRUE(got.at(2).empty());
  EXPECT_EQ(got.at(3), (Entries{{col(1, 2), 1.0F}}));
  EXPECT_TRUE(got.at(6).empty());
  EXPECT_EQ(rows_of(336, 343).at(4), (Entries{{column(343, {map(3425, 2), map(48, 2)}), 1.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].v1, 100.0F);
  EXPECT_EQ(failures[0].indices, "r 27 2, j 900 1");
}

// E_AFALL1_G, rows (a1 of 421, a2 of 900, r): afall1 +1; aomac -1 where CSINPTOP_G(a1, map(3426,
// a2), j) over the j of set 27 that map 48 takes to r adds up to more than zero.
TEST_F(EmissionEquations, AfallCondition) {
  // Map 48 takes elements 1 and 3 of set 27 to region 1, element 2 to region 2.
  coef(552, {1, map(3426, 1), 1}) = 1.0F;
  coef(552, {1, map(3426, 1), 3}) = -0.5F;  // row (1, 1, 1): 0.5
  coef(552, {2, map(3426, 1), 1}) = 1.0F;
  coef(552, {2, map(3426, 1), 3}) = -1.0F;  // row (2, 1, 1): 0
  coef(552, {1, map(3426, 2), 2}) = 2.0F;   // row (1, 2, 2)
  run(3630);
  run(3631);
  const auto aomac = rows_of(331, 343);
  ASSERT_EQ(aomac.size(), 8U);
  EXPECT_EQ(aomac.at(1), (Entries{{column(343, {map(3425, 1), 1}), -1.0F}}));
  EXPECT_TRUE(aomac.at(2).empty());
  EXPECT_EQ(aomac.at(7), (Entries{{column(343, {map(3425, 2), 2}), -1.0F}}));
  for (const std::int32_t row : {3, 4, 5, 6, 8}) EXPECT_TRUE(aomac.at(row).empty()) << row;
  EXPECT_EQ(rows_of(331, 96).at(8), (Entries{{column(96, {map(1410, 2), map(3427, 2), 2}), 1.0F}}));
}

// E_d_EI: zero2one (EI 0.01) c01062 where DUM > 0; MACCtax0 the same at the k of set 20 that map 38
// takes to r and a negative zero at the others (kept only with kzc).
TEST_F(EmissionEquations, DeiRows) {
  fill(1060, 50.0F);
  fill(1061, 1.0F);
  fill(1062, 2.0F);
  fill(1063, 4.0F);
  coef(1061, {2, 1, 1, 1}) = 0.0F;  // row 2
  vqinc1::kzc = true;
  run(3623);
  run(3624);
  EXPECT_EQ(rows_of(329, 259).at(1), (Entries{{1, (50.0F * 0.01F) * 2.0F}}));
  EXPECT_EQ(rows_of(329, 259).at(2), (Entries{{1, 0.0F}}));
  const auto m = rows_of(329, 340);
  // Row 9 is (1, 1, 1, 2): k = 2 is region 2's.
  const float v = (50.0F * 0.01F) * 4.0F;
  EXPECT_EQ(m.at(9), (Entries{{column(340, {1, 1, 1, 1}), -0.0F}, {column(340, {1, 1, 1, 2}), v}}));
  EXPECT_TRUE(std::signbit(m.at(9).at(1)));
  EXPECT_FALSE(std::signbit(m.at(2).at(column(340, {2, 1, 1, 1}))));
}

}  // namespace
