// The stated rows of the other compiled equations of groups m00211 to m00216, written out the naive
// way on the instance of food_trade_instance.hpp (every coefficient element distinct), against the rows the
// routines assemble; conditions and the zero-coefficient switch where they decide an entry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/model/equations/food_trade_instance.hpp"

namespace {

using namespace food_trade_test;  // NOLINT

class FoodTradeRows : public FoodTradeInstance {
 protected:
  // Runs one equation and compares its rows with the stated ones. The comparison of floats is
  // exact, so the stated values must repeat the routines' precision and order of operations, not
  // just the formula. A failed assertion leaves this helper only; the calling test goes on.
  static void expect_rows(std::int32_t eq, const Stated& want) {
    // Rows pile up across runs, so those of an earlier equation must go first.
    rows.clear();
    run_equation(eq);
    // An empty statement would agree with an equation that assembled nothing.
    ASSERT_FALSE(want.empty()) << eq;
    EXPECT_EQ(assembled(eq), want) << "equation " << eq;
  }
};

// Widens before a sum or quotient, so that it runs in double and is rounded to float once, at the
// end.
double d(float x) { return static_cast<double>(x); }

// Only compiled blocks are stated: E_qmwcom is "g 228" and has entries for 228 alone.
TEST_F(FoodTradeRows, WorldOutputTradeBalanceAndPriceIndexTerms) {
  coef(200, {2}) = 0.0F;  // ID01 of a zero value is 1
  coef(214, {1, 2}) = 0.0F;
  Stated qmwcom, qowu, tbalc, tbal, pm, c1;
  for (std::int32_t i = 1; i <= z(2); ++i) put(qmwcom, i, 228, i, i == 2 ? 1.0F : coef(200, {i}));
  for (std::int32_t i = 1; i <= z(113); ++i) {
    const std::int32_t c = map(237, i), u = map(234, i);
    // The sum over set 5 isn't collapsed: row i gets an entry for each pair of k and r.
    for (std::int32_t r = 1; r <= z(1); ++r)
      for (std::int32_t k = 1; k <= z(5); ++k) put(qowu, i, 84, column(84, {c, k, r}), -coef(63, {c, k, r}));
    for (std::int32_t r = 1; r <= z(1); ++r) {
      put(qowu, i, 126, column(126, {u, r}), -coef(72, {u, r}));
      put(qowu, i, 128, column(128, {u, r}), -coef(70, {u, r}));
      put(qowu, i, 130, column(130, {u, r}), -coef(74, {u, r}));
    }
    put(qowu, i, 230, map(233, i), coef(205, {map(233, i)}));
  }
  for (std::int32_t r = 1; r <= z(1); ++r) {
    put(tbal, r, 197, r, -coef(192, {r}) / 100.0F);
    put(tbal, r, 198, r, coef(194, {r}) / 100.0F);
    for (std::int32_t i = 1; i <= z(2); ++i) {
      // The first index runs fastest. Were z(2) 3, then i = 2 and r = 2 would give row 2 + 3 * 1 =
      // 5. The columns of 195 and 196 follow the same layout, hence row serves as column too.
      const std::int32_t row = i + z(2) * (r - 1);
      put(tbalc, row, 195, row, -coef(191, {i, r}) / 100.0F);
      put(tbalc, row, 196, row, coef(193, {i, r}) / 100.0F);
      // Only those m that map 1 sends to commodity i carry a coefficient; the rest are stated as
      // zero.
      for (std::int32_t m = 1; m <= z(3); ++m) put(pm, row, 135, m, map(1, m) == i ? -coef(214, {m, r}) : 0.0F);
      // One difference with both signs: -x in the column of i, +x in the single column of 216.
      const float x = coef(208, {i, r}) - coef(212, {i, r});
      put(c1, row, 215, i, -x);
      put(c1, row, 216, 1, x);
    }
  }
  expect_rows(157, qmwcom);
  expect_rows(159, qowu);
  expect_rows(160, tbalc);
  expect_rows(161, tbal);
  expect_rows(164, pm);
  expect_rows(165, c1);
  // With kzc on, every row of the pt block carries Z(3) entries, zeros included.
  rows.clear();
  // The rows of equation 165 had to be cleared first, since the loop below looks at all rows. 2933
  // is the block of variable 135 in E_pm_cr.
  vqinc1::kzc = true;
  run(2933);
  for (const auto& r : eq_test::rows) EXPECT_EQ(r.entries.size(), static_cast<std::size_t>(z(3)));
}

TEST_F(FoodTradeRows, AfaBWeightsAndColumns) {
  coef(270, {1, 2}) = 1.0F;  // DUM_SER of 1: only the +1 of afa in those rows
  // Makes il zero for k = 3, which empties the entries of 247, 248, 249 and 252 there but leaves
  // those of the others.
  coef(266, {3}) = 0.0F;
  Stated s;
  for (std::int32_t i = 1; i <= z(20); ++i)
    for (std::int32_t j = 1; j <= z(5); ++j)
      for (std::int32_t k = 1; k <= z(35); ++k) {
        // Set 35 runs fastest, then set 5, then set 20: with sizes 3 and 2 for the first two, k =
        // j = i = 2 gives row 2 + 3 + 6 = 11. i counts within set 20 while r is its element in the
        // larger set; 246 to 250 take i in their columns, the blocks with a region index take r.
        const std::int32_t row = k + z(35) * (j - 1) + z(35) * z(5) * (i - 1), r = map(38, i);
        const float w = 1.0F - coef(270, {k, j}), il = coef(266, {k}), gl = coef(267, {j});
        put(s, row, 85, column(85, {k, j, r}), 1.0F);
        put(s, row, 92, k, -w);
        put(s, row, 93, j, -w);
        put(s, row, 94, r, -w);
        for (const std::int32_t v : {95, 96, 97}) put(s, row, v, column(v, {k, j, r}), -w);
        put(s, row, 98, column(98, {k, r}), -w);
        put(s, row, 246, i, -(w * coef(269, {k, j, i})));
        put(s, row, 247, column(247, {j, i}), -(w * il));
        put(s, row, 248, i, -(w * il));
        put(s, row, 249, column(249, {j, i}), -(w * il));
        put(s, row, 250, i, -(w * gl));
        put(s, row, 251, column(251, {k, j}), -w);
        put(s, row, 252, column(252, {j, r}), -(w * il));
      }
  expect_rows(175, s);
}

TEST_F(FoodTradeRows, YieldAndWorldInvestment) {
  Stated yield, walras, global;
  for (std::int32_t r = 1; r <= z(1); ++r)
    for (std::int32_t j = 1; j <= z(157); ++j)
      for (std::int32_t i = 1; i <= z(17); ++i) {
        // i doesn't enter the column of 75, so the z(17) rows of one j and r share it, while 84
        // has a column for the mapped i.
        const std::int32_t row = i + z(17) * ((j - 1) + z(157) * (r - 1)), n = map(329, j);
        put(yield, row, 75, column(75, {n, r}), -1.0F);
        put(yield, row, 84, column(84, {map(89, i), n, r}), 1.0F);
      }
  // A scalar divisor for both equations. The quotients are taken in double and then narrowed;
  // dividing in float could differ in the last bit.
  const double g = d(coefficients.at(100)[0]);
  for (std::int32_t w = 1; w <= z(22); ++w) {
    put(walras, w, 176, map(40, w), 1.0F);
    put(global, w, 65, map(40, w), 1.0F);
    for (std::int32_t r = 1; r <= z(20); ++r) {
      const std::int32_t m = map(38, r);
      put(walras, w, 173, m, static_cast<float>(d(-coef(99, {m})) / g));
      put(global, w, 45, m, static_cast<float>(d(coef(57, {m})) / g));
      put(global, w, 131, m, static_cast<float>(d(-coef(98, {m})) / g));
    }
  }
  expect_rows(176, yield);
  expect_rows(178, walras);
  expect_rows(179, global);
}

TEST_F(FoodTradeRows, TradeEquationsWhereTheirTestsHold) {
  // Tests failing at chosen elements: zero, negative, NaN.
  coef(33, {1, 1, map(38, 1)}) = 0.0F;
  coef(58, {2, 1, map(38, 2)}) = -1.0F;
  coef(164, {1, 2, map(38, 1), map(38, 2)}) = std::numeric_limits<float>::quiet_NaN();
  coef(53, {2, map(38, 1)}) = 0.0F;
  // Then e - 1 is 0 and the entry of 132 vanishes, while those of 8 and 49 stay where the test
  // holds.
  coef(276, {1, map(38, 1)}) = 1.0F;  // ESUBMS of 1: no ams entry
  Stated qpd, qfm, qxs, tmf, qim;
  for (std::int32_t r = 1; r <= z(105); ++r)
    for (std::int32_t c = 1; c <= z(2); ++c) {
      // This equation has no test: all four entries are stated for each row, in the same column
      // number of their variables.
      const std::int32_t row = c + z(2) * (r - 1), k = map(207, r), col = column(24, {c, k});
      put(qpd, row, 24, col, 1.0F);
      put(qpd, row, 34, col, coef(275, {c, k}));
      put(qpd, row, 125, col, -coef(275, {c, k}));
      put(qpd, row, 126, col, -1.0F);
    }
  for (std::int32_t r = 1; r <= z(20); ++r) {
    const std::int32_t k = map(38, r);
    for (std::int32_t a = 1; a <= z(5); ++a)
      for (std::int32_t c = 1; c <= z(2); ++c) {
        const std::int32_t row = c + z(2) * (a - 1) + z(2) * z(5) * (r - 1);
        const bool p = coef(33, {c, a, k}) > 0.0F;
        const std::int32_t fl = column(83, {map(77, c), a, k});
        // Stands outside the test, so a row whose test fails keeps this 1 as its only nonzero
        // entry. The same goes for 46, 39 and 134 in the equations below.
        put(qfm, row, 9, column(9, {c, a, k}), 1.0F);
        put(qfm, row, 11, column(11, {c, a, k}), p ? coef(275, {c, k}) : 0.0F);
        put(qfm, row, 83, fl, p ? -coef(275, {c, k}) : 0.0F);
        put(qfm, row, 84, fl, p ? -1.0F : 0.0F);
      }
    for (std::int32_t s = 1; s <= z(1); ++s)
      for (std::int32_t c = 1; c <= z(2); ++c) {
        const std::int32_t row = c + z(2) * (s - 1) + z(2) * z(1) * (r - 1);
        const bool p = coef(58, {c, s, k}) > 0.0F;
        const float e = coef(276, {c, k});
        const std::int32_t full = column(46, {c, s, k});
        put(qxs, row, 8, column(8, {c, k}), p ? -e : 0.0F);
        put(qxs, row, 46, full, 1.0F);
        put(qxs, row, 49, full, p ? e : 0.0F);
        put(qxs, row, 64, column(64, {c, k}), p ? -1.0F : 0.0F);
        put(qxs, row, 132, full, p ? -(e - 1.0F) : 0.0F);
      }
    for (std::int32_t c = 1; c <= z(2); ++c) {
      const std::int32_t row = c + z(2) * (r - 1), col = column(39, {c, k});
      const bool p = coef(53, {c, k}) > 0.0F;
      put(qim, row, 39, col, 1.0F);
      put(qim, row, 41, col, p ? coef(104, {c, k}) : 0.0F);
      put(qim, row, 129, col, p ? -coef(104, {c, k}) : 0.0F);
      put(qim, row, 130, col, p ? -1.0F : 0.0F);
    }
  }
  for (std::int32_t r1 = 1; r1 <= z(20); ++r1)
    for (std::int32_t r2 = 1; r2 <= z(20); ++r2)
      for (std::int32_t c = 1; c <= z(2); ++c)
        for (std::int32_t t = 1; t <= z(3); ++t) {
          // t runs fastest, then c, r2 and r1. The outer r1 gives the last index dd and the inner
          // r2 gives s; exchanging them would move entries to other rows. The NaN set above falls
          // in the row t = 1, c = 2, r2 = 1, r1 = 2.
          const std::int32_t row = t + z(3) * (c - 1) + z(3) * z(2) * (r2 - 1) + z(3) * z(2) * z(20) * (r1 - 1);
          const std::int32_t s = map(38, r2), dd = map(38, r1);
          const bool p = coef(164, {t, c, s, dd}) > 0.0F;
          put(tmf, row, 46, column(46, {c, s, dd}), p ? -1.0F : 0.0F);
          put(tmf, row, 134, column(134, {t, c, s, dd}), 1.0F);
          put(tmf, row, 137, column(137, {t, c, s, dd}), p ? 1.0F : 0.0F);
        }
  expect_rows(184, qpd);
  expect_rows(186, qfm);
  expect_rows(187, qxs);
  expect_rows(188, tmf);
  expect_rows(189, qim);
}

TEST_F(FoodTradeRows, FoodBudgetRows) {
  // SELVAR: 0, 1, 0.5 and NaN over its elements.
  coef(283, {1, 1}) = 0.0F;
  coef(283, {2, 1}) = 1.0F;
  coef(283, {3, 1}) = 0.5F;
  coef(283, {1, 2}) = std::numeric_limits<float>::quiet_NaN();
  // A zero here must turn into an entry of 1 in E_qfbdg, row and column of f = 2, r = 1.
  coef(287, {2, 1}) = 0.0F;
  Stated peq, fbdg, apf;
  for (std::int32_t r = 1; r <= z(1); ++r)
    for (std::int32_t s = 1; s <= z(1); ++s)
      for (std::int32_t k = 1; k <= z(158); ++k)
        for (std::int32_t x = 1; x <= z(149); ++x) {
          // x appears in no column, so the z(149) rows of one k, s and r are alike.
          const std::int32_t row = x + z(149) * ((k - 1) + z(158) * ((s - 1) + z(1) * (r - 1)));
          const float sv = coef(283, {s, r});
          // A value of 0 gives -1 on 24 and 1 on 52; a value of 1 gives 1 on 52 and -1 on 262; 0.5
          // and NaN equal neither and leave the row without a nonzero entry.
          put(peq, row, 24, column(24, {map(330, k), r}), sv == 0.0F ? -1.0F : 0.0F);
          put(peq, row, 52, r, sv == 0.0F || sv == 1.0F ? 1.0F : 0.0F);
          put(peq, row, 262, column(262, {map(330, k), s, r}), sv == 1.0F ? -1.0F : 0.0F);
        }
  for (std::int32_t r = 1; r <= z(20); ++r) {
    // R is the element in the larger set, used for coefficients 284 and 285 and for variable 263;
    // variables 264 to 266 are indexed by the position r itself.
    const std::int32_t R = map(38, r);
    for (std::int32_t f = 1; f <= z(159); ++f) {
      const std::int32_t row = f + z(159) * (r - 1);
      for (std::int32_t s = 1; s <= z(1); ++s)
        for (std::int32_t b = 1; b <= z(158); ++b)
          for (std::int32_t a = 1; a <= z(149); ++a) {
            double v = 0.0;
            // Each term is multiplied in float, in the bracketed order, and only the sum runs in
            // double. Regrouping the factors may change the last bit and break the exact
            // comparison.
            for (std::int32_t n = 1; n <= z(154); ++n)
              v += d(coef(278, {n, f}) * (coef(286, {b}) * coef(279, {a, f})) * coef(285, {n, a, b, s, R}));
            put(fbdg, row, 263, column(263, {a, b, s, R}), -static_cast<float>(v));
          }
      const float q = coef(287, {f, r});
      put(fbdg, row, 264, column(264, {f, r}), q == 0.0F ? 1.0F : q);
    }
    for (std::int32_t k = 1; k <= z(158); ++k) {
      const std::int32_t row = k + z(158) * (r - 1);
      // One slot more than the set has elements, so the 1-based a can index directly; slot 0 stays
      // unused.
      std::vector<double> w(static_cast<std::size_t>(z(149)) + 1, 0.0);
      for (std::int32_t a = 1; a <= z(149); ++a)
        for (std::int32_t t = 1; t <= z(20); ++t) w[static_cast<std::size_t>(a)] += d(coef(284, {a, k, map(38, t), R}));
      // Summed on its own over a and f, not from the u below: the two agree mathematically but may
      // round differently.
      double total = 0.0;
      for (std::int32_t a = 1; a <= z(149); ++a)
        for (std::int32_t f = 1; f <= z(159); ++f) total += d(coef(279, {a, f})) * w[static_cast<std::size_t>(a)];
      for (std::int32_t f = 1; f <= z(159); ++f) {
        double u = 0.0;
        for (std::int32_t a = 1; a <= z(149); ++a) u += w[static_cast<std::size_t>(a)] * d(coef(279, {a, f}));
        put(apf, row, 265, column(265, {f, r}), -static_cast<float>(u));
      }
      put(apf, row, 266, column(266, {map(330, k), r}), static_cast<float>(total));
    }
  }
  expect_rows(193, peq);
  expect_rows(194, fbdg);
  expect_rows(195, apf);
  // E_tfbdgs computes what E_apfbdgs does, in its own variables.
  Stated tf;
  // Reuses the statement for E_apfbdgs with 265 renamed to 267 and 266 to 268, keeping rows,
  // columns and values.
  for (const auto& [row, e] : apf)
    for (const auto& [key, x] : e) put(tf, row, key.first == 265 ? 267 : 268, key.second, x);
  expect_rows(196, tf);
  // E_stayzero: one empty row; with kzc on a zero entry in column 1.
  rows.clear();
  // 3038 is the block of variable 259. expect_rows refuses an empty statement, so the row is read
  // directly.
  run(3038);
  ASSERT_EQ(eq_test::rows.size(), 1U);
  EXPECT_TRUE(eq_test::rows[0].entries.empty());
  EXPECT_EQ(jq::ceqrinfo(190, 259), 0.0F);
}

TEST_F(FoodTradeRows, CommodityGroupSharesAndSlacks) {
  struct Family {
    std::int32_t total, each, set, subset, shr;
  };
  // The three share equations differ only in set, map and share coefficient. For 201, element j of
  // set 148 puts -coef(293, {j, r}) into 125 and 126 at column element map(306, j).
  const Family families[] = {{201, 201, 148, 306, 293}, {203, 203, 149, 311, 296}, {205, 205, 143, 290, 299}};
  for (const Family& f : families) {
    Stated s;
    for (std::int32_t r = 1; r <= z(1); ++r) {
      // The 57 entry is the sum of the shares before they are negated, added in double in the
      // order of j and narrowed once.
      double sum = 0.0;
      for (std::int32_t j = 1; j <= z(f.set); ++j) {
        const float x = coef(f.shr, {j, r});
        sum += d(x);
        put(s, r, 125, column(125, {map(f.subset, j), r}), -x);
        put(s, r, 126, column(126, {map(f.subset, j), r}), -x);
      }
      put(s, r, 57, r, static_cast<float>(sum));
    }
    expect_rows(f.total, s);
  }
  Stated prag, vpp, slack;
  for (std::int32_t r = 1; r <= z(1); ++r) {
    for (std::int32_t j = 1; j <= z(149); ++j) put(prag, r, 125, column(125, {map(311, j), r}), -coef(296, {j, r}));
    for (std::int32_t j = 1; j <= z(148); ++j) {
      const std::int32_t m = map(306, j);
      // Coefficient 72 is indexed by the mapped element m, unlike the share 296 above, which takes
      // the position j in its own set.
      put(vpp, r, 126, column(126, {m, r}), -coef(72, {m, r}));
    }
    // A regional value times a scalar, multiplied in float; it enters 52 and 57 with opposite
    // signs.
    const float x = coef(295, {r}) * coefficients.at(294)[0];
    put(slack, r, 52, r, x);
    put(slack, r, 57, r, -x);
  }
  expect_rows(207, prag);
  expect_rows(209, vpp);
  expect_rows(204, slack);
  // E_ffap: rows i and i + Z(2) both in column M_77(i) of afcom.
  Stated ffap;
  // k moves only the row: the rows of one i share a column for all k.
  for (std::int32_t k = 1; k <= z(20); ++k)
    for (std::int32_t i = 1; i <= z(2); ++i) put(ffap, i + z(2) * (k - 1), 92, map(77, i), 1.0F);
  expect_rows(200, ffap);
}

}  // namespace
