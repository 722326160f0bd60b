// The compiled routines of groups m00205 to m00210 against their stated rows on a mixed instance:
// sets of sizes 1 to 4, subset maps that are not the identity, and a distinct value in every
// coefficient element, so that a wrong index, map or column shows.
#include <gtest/gtest.h>

#include <functional>

#include "tests/model/equations/investment_instance.hpp"

namespace {

using namespace investment_test;
using E = std::vector<std::pair<std::int32_t, float>>;

class InvestmentRows : public InvestmentInstance {
 protected:
  void SetUp() override {
    // The base SetUp is not called: sizes and maps must be filled before the one build below.
    sizes = {{REG, 3},   {COMM, 3},   {MARG, 2},  {SET5, 2},   {ENDW, 2},   {SET7, 2},   {SET10, 3},
             {FLOWS, 4}, {SET54, 2},  {SET72, 2}, {SET21, 2},  {SET22, 2},  {SET77, 1},  {SET96, 2},
             {SET103, 1}, {SET104, 2}, {SET113, 2}, {SET101, 3}};
    // Each list is as long as its smaller set, so build adds no identity entries; subsets 159 and
    // 202 have one entry because SET77 and SET103 have size 1.
    maps = {{1, {3, 1}},   {3, {2, 1}},  {9, {3, 1}},   {39, {2, 1}},   {80, {3, 4}},   {119, {3, 1}},
            {151, {2, 3}}, {159, {2}},   {184, {2, 1}}, {202, {3}},     {205, {1, 3}},  {233, {3, 1}},
            {234, {2, 3}}, {237, {4, 1}}};
    build();
    // The whole part names the coefficient and the fraction the element: the second element of
    // c00075 is 75.03125. Fractions stay below 1 up to 63 elements, and the largest shape listed
    // for the instance, 3 by 3 by 3, has 27. All values are positive, and 64ths are exact in
    // float.
    for (auto& [c, v] : coefficients)
      for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(c) + static_cast<float>(k + 1) / 64.0F;
    // Assigned after build, which resets it to 0.
    switch_value = 3;
  }
  static std::int32_t p(std::int32_t subset, std::int32_t i) { return map(subset, i); }
  // Divides in double and rounds to float once; check compares entries for equality without a
  // tolerance, so the rounding matters.
  static float q(float num, float den) { return static_cast<float>(static_cast<double>(num) / den); }
  template <typename F>
  static float total(std::int32_t n, F term) {
    double s = 0.0;
    for (std::int32_t k = 1; k <= n; ++k) s += static_cast<double>(term(k));
    return static_cast<float>(s);
  }
  // Runs routine `number` and compares its rows in order with `want`.
  void check(std::int32_t number, std::int32_t eq, std::int32_t var, const std::vector<E>& want) {
    SCOPED_TRACE(number);
    // Drops the rows of earlier routines, which would otherwise be counted with this one's.
    rows.clear();
    run(number);
    const auto got = rows_of(eq, var);
    // Has to be fatal, because the loop below indexes got up to the size of want.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      // Rows are expected as 1, 2, 3 without gaps, so an empty E in want still demands a row, one
      // with no entries. Entries must also agree in order.
      EXPECT_EQ(got[k].row, static_cast<std::int32_t>(k + 1));
      EXPECT_EQ(got[k].entries, want[k]) << "row " << k + 1;
    }
  }
};

TEST_F(InvestmentRows, CapitalAndInvestment) {
  std::vector<E> kb, qinv_kb, cgds, global_kb;
  for (std::int32_t r = 1; r <= 3; ++r) {
    E row;
    for (std::int32_t e = 1; e <= 2; ++e)
      row.emplace_back(column(168, {p(9, e), r}), q(-coef(65, {p(3, e), r}), coef(183, {r})));
    kb.push_back(row);
  }
  check(2681, 100, 168, kb);
  // Four rows with i running fastest. The values of qinv_kb do not depend on w, so its rows 3 and
  // 4 repeat 1 and 2, while cgds has column 2 in rows 1 and 2 and column 1 in rows 3 and 4.
  for (std::int32_t w = 1; w <= 2; ++w)
    for (std::int32_t i = 1; i <= 2; ++i) {
      const std::int32_t s = p(151, i);
      qinv_kb.push_back({{s, q(-(-2.0F * coef(57, {s})), coef(99, {s}))}});
      cgds.push_back({{p(39, w), 2.0F}});
    }
  check(2686, 102, 45, qinv_kb);
  check(2687, 102, 65, cgds);
  for (std::int32_t w = 1; w <= 2; ++w) {
    E row;
    for (std::int32_t r = 1; r <= 3; ++r) row.emplace_back(r, q(coef(57, {r}) * 3.0F, coef(100, {})));
    global_kb.push_back(row);
  }
  check(2695, 104, 45, global_kb);
  E world;
  for (std::int32_t r = 1; r <= 3; ++r) world.emplace_back(r, q(-coef(99, {r}), coef(100, {})));
  check(2703, 106, 44, {world});
}

TEST_F(InvestmentRows, TaxRevenue) {
  std::vector<E> toghg, tfe, pds, pc, exp_pds, tm, qxs;
  for (std::int32_t r = 1; r <= 3; ++r) {
    // The column takes g directly, but c00040 takes it through map 184: g = 1 reads element 2 of
    // its second index.
    E row, sum;
    for (std::int32_t c = 1; c <= 3; ++c)
      for (std::int32_t g = 1; g <= 2; ++g) row.emplace_back(column(67, {c, g, r}), -coef(40, {c, p(184, g), r}));
    toghg.push_back(row);
    for (std::int32_t c = 1; c <= 3; ++c)
      sum.emplace_back(column(6, {c, r}), -total(2, [&](std::int32_t k) { return coef(88, {c, k, r}); }));
    pds.push_back(sum);
    // Here r is the second index of c00094 and the sum runs over the third; the sum of c00061
    // further down runs over the second.
    E dest;
    for (std::int32_t c = 1; c <= 3; ++c)
      dest.emplace_back(column(6, {c, r}), -total(3, [&](std::int32_t k) { return coef(94, {c, r, k}); }));
    exp_pds.push_back(dest);
  }
  check(2709, 107, 67, toghg);
  check(2716, 109, 6, pds);
  check(2764, 114, 6, exp_pds);
  // The row number is not the region: through map 119 rows 1 and 2 of tfe read regions 3 and 1,
  // and through map 205 those of pc read regions 1 and 3.
  for (std::int32_t r = 1; r <= 2; ++r) {
    const std::int32_t s = p(119, r);
    E row;
    for (std::int32_t a = 1; a <= 2; ++a)
      for (std::int32_t b = 1; b <= 2; ++b) row.emplace_back(column(170, {b, a, s}), -coef(63, {p(80, b), a, s}));
    tfe.push_back(row);
    const std::int32_t t = p(205, r);
    E two;
    for (std::int32_t i = 1; i <= 3; ++i) two.emplace_back(column(6, {i, t}), -coef(82, {i, t}));
    pc.push_back(two);
  }
  check(2714, 108, 170, tfe);
  check(2726, 110, 6, pc);
  // SET77 has one element, which maps to region 2, so the checks below expect a single row.
  const std::int32_t s = p(159, 1);
  E row, cube;
  for (std::int32_t c = 1; c <= 3; ++c)
    row.emplace_back(column(145, {c, s}), -total(3, [&](std::int32_t a) { return coef(61, {c, a, s}); }));
  for (std::int32_t a = 1; a <= 3; ++a)
    for (std::int32_t c = 1; c <= 3; ++c) cube.emplace_back(column(46, {c, a, s}), -coef(96, {c, a, s}));
  check(2773, 115, 145, {row});
  check(2770, 115, 46, {cube});
  // Region 2 gives 100 times 75.03125, which is 7503.125 in column 2.
  check(2775, 115, 187, {{{s, 100.0F * coef(75, {s})}}});
}

TEST_F(InvestmentRows, GdpAndWorldTrade) {
  std::vector<E> psw, pinv, pxw_pds, qxw_qst;
  for (std::int32_t r = 1; r <= 3; ++r) {
    E row;
    for (std::int32_t j = 1; j <= 2; ++j) row.emplace_back(column(6, {p(1, j), r}), -coef(62, {j, r}));
    psw.push_back(row);
    pinv.push_back({{r, -total(3, [&](std::int32_t k) { return coef(74, {k, r}); })}});
    // Nine rows, i fastest. Map 1 is {3, 1}, so i = 1 matches j = 2, i = 3 matches j = 1, and i =
    // 2 leaves an empty row that must still be handed over.
    for (std::int32_t i = 1; i <= 3; ++i) {
      E price, quantity;
      for (std::int32_t j = 1; j <= 2; ++j)
        if (p(1, j) == i) {
          price.emplace_back(column(6, {i, r}), -coef(62, {j, r}));
          quantity.emplace_back(column(50, {j, r}), -coef(62, {j, r}));
        }
      pxw_pds.push_back(price);
      qxw_qst.push_back(quantity);
    }
  }
  check(2809, 125, 6, psw);
  check(2818, 128, 44, pinv);
  check(2848, 133, 6, pxw_pds);  // every VXW positive
  check(2876, 142, 6, pxw_pds);
  check(2899, 151, 50, qxw_qst);
  // One row with one column: 196 three times plus 6/64, or 588.09375.
  check(2846, 132, 206, {{{1, total(3, [&](std::int32_t r) { return coef(196, {r}); })}}});
}

TEST_F(InvestmentRows, WorldUse) {
  std::vector<E> flow, final, inv, value;
  // The same c goes through three different maps: c = 1 is element 4 under map 237, 2 under map
  // 234 and 3 under map 233, so a routine using the wrong map gives other columns or values.
  for (std::int32_t c = 1; c <= 2; ++c) {
    E f, g, v;
    for (std::int32_t k = 1; k <= 3; ++k)
      for (std::int32_t m = 1; m <= 2; ++m) f.emplace_back(column(83, {p(237, c), m, k}), -coef(63, {p(237, c), m, k}));
    for (std::int32_t k = 1; k <= 3; ++k) g.emplace_back(column(125, {p(234, c), k}), -coef(72, {p(234, c), k}));
    for (std::int32_t k = 1; k <= 3; ++k) v.emplace_back(k, -coef(74, {p(234, c), k}));
    flow.push_back(f);
    final.push_back(g);
    inv.push_back(v);
    // The column is c itself; only the coefficient index is mapped.
    value.push_back({{c, coef(205, {p(233, c)})}});
  }
  // Equations 141 and 150 are held to the same expected rows.
  check(2869, 141, 83, flow);
  check(2894, 150, 83, flow);
  check(2871, 141, 125, final);
  check(2893, 150, 44, inv);
  check(2875, 141, 213, value);
  check(2897, 150, 221, value);
}

}  // namespace
