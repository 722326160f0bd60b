// Equation groups m00195 to m00199 on a small instance: the rows and generic calls of each group,
// the rows the equations state entry by entry, the homogeneity of the price entries and the
// guards of E_uA and E_pgov.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "tests/model/equations/eq_instance.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace eq_test;

constexpr const auto& groups = production_equations::routines;

std::vector<std::string> generic_calls() {
  std::vector<std::string> v;
  for (const auto& l : calls)
    if (l.rfind("g ", 0) == 0) v.push_back(l);
  return v;
}
// The equation numbers of the generic places of the tables, in order.
std::vector<std::string> generic_places(std::int32_t first_eq, std::int32_t last_eq) {
  std::vector<std::string> v;
  for (const auto& p : production_equations::places())
    if (!p.routine && p.eqno >= first_eq && p.eqno <= last_eq) v.push_back("g " + std::to_string(p.eqno));
  return v;
}

class ProductionEquations : public Instance {};

// The coefficients the routines read have, in the instance's tables, the shapes of the model store.
TEST_F(ProductionEquations, CoefficientsHaveTheStoreShapes) { eq_test::expect_store_shapes(production_equations::places()); }

// Every set of size 2: the rows handed over by each group (also the empty ones), each routine's
// rows 1 to N in order, and the generic calls in their places; with doeq off the same generic
// calls and no row.
TEST_F(ProductionEquations, RowAndGenericCounts) {
  rebuild_all_two();
  for (const std::int32_t c : {71, 131, 135, 136, 137}) fill(c, 1.0F);  // no guard fires
  const std::size_t want_rows[] = {145, 176, 92, 40, 66};
  const std::size_t want_generic[] = {1, 16, 28, 25, 10};
  const std::int32_t first[] = {1, 6, 16, 28, 37}, last[] = {5, 15, 27, 36, 45};
  for (std::size_t g = 0; g < 5; ++g) {
    SCOPED_TRACE(195 + g);
    rows.clear();
    calls.clear();
    groups[g](args());
    EXPECT_EQ(rows.size(), want_rows[g]);
    const auto generic = generic_calls();
    EXPECT_EQ(generic.size(), want_generic[g]);
    EXPECT_EQ(generic, generic_places(first[g], last[g]));
    // Compiled and generic places in table order, the rows of each routine numbered 1, 2, ...
    std::vector<std::string> order;
    std::int32_t expect_row = 0;
    std::string current;
    for (const auto& l : calls) {
      if (l.rfind("row ", 0) == 0) {
        std::istringstream in(l.substr(4));
        std::int32_t eq = 0, var = 0, row = 0;
        in >> eq >> var >> row;
        EXPECT_EQ("c " + std::to_string(eq) + " " + std::to_string(var), current);
        EXPECT_EQ(row, ++expect_row);
        continue;
      }
      order.push_back(l);
      if (l[0] == 'c') current = l, expect_row = 0;
    }
    std::vector<std::string> places;
    for (const auto& p : production_equations::places())
      if (p.eqno >= first[g] && p.eqno <= last[g])
        places.push_back(p.routine ? "c " + std::to_string(p.eqno) + " " + std::to_string(p.routine->vcno)
                                   : "g " + std::to_string(p.eqno));
    EXPECT_EQ(order, places);
    // Each count stored (every coefficient 0: only the constant entries count).
    for (const auto& p : production_equations::places())
      if (p.routine && p.eqno >= first[g] && p.eqno <= last[g]) {
        EXPECT_GE(jq::ceqrinfo(p.eqno, p.routine->vcno), 0.0F) << p.number;
      }

    rows.clear();
    calls.clear();
    args().pgdoeq = false;
    groups[g](args());
    args().pgdoeq = true;
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(generic_calls(), generic_places(first[g], last[g]));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& l) { return l[0] == 'c'; }),
              static_cast<std::ptrdiff_t>(places.size() - want_generic[g]));
  }
}

// E_qfeA: qfe - qva + afe + s (pfe - afe - pva) = 0 with s = 0.25, every row exact.
TEST_F(ProductionEquations, QfeARowsAsStated) {
  fill(111, 0.25F);
  production_equations::run(196, args());
  const auto got = assembled(7);
  ASSERT_EQ(got.size(), 2U * 2U * 2U);
  const float s = 0.25F;
  for (std::int32_t k = 1; k <= 2; ++k)
    for (std::int32_t a = 1; a <= 2; ++a)
      for (std::int32_t e = 1; e <= 2; ++e) {
        const std::int32_t R = map(41, k), row = e + 2 * ((a - 1) + 2 * (k - 1));
        const Entries want = nonzero({{{15, column(15, {e, a, R})}, 1.0F},
                                      {{16, column(16, {e, a, R})}, s},
                                      {{80, column(80, {a, R})}, -s},
                                      {{81, column(81, {a, R})}, -1.0F},
                                      {{86, column(86, {e, a, R})}, 1.0F - s}});
        EXPECT_EQ(got.at(row), want) << row;
      }
}

// E_qintA: qint = qo - (1 - c)(ao + aint) - c (pint - po), with c = 0, 1 and between.
TEST_F(ProductionEquations, QintARowsAsStated) {
  const float cs[] = {0.375F, 0.0F, 1.0F, 0.75F, -0.5F, 2.0F};
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t j = 1; j <= 2; ++j) coef(106, {j, r}) = cs[(j - 1) + 2 * (r - 1)];
  production_equations::run(195, args());
  const auto got = assembled(2);
  ASSERT_EQ(got.size(), 4U);
  for (std::int32_t r = 1; r <= 2; ++r)
    for (std::int32_t j = 1; j <= 2; ++j) {
      const std::int32_t R = map(41, r);
      const float c = coef(106, {j, R});
      const auto col = column(74, {j, R});
      const Entries want = nonzero({{{74, col}, -c}, {{75, col}, -1.0F}, {{76, col}, 1.0F - c},
                                    {{77, col}, c}, {{78, col}, 1.0F}, {{79, col}, 1.0F - c}});
      EXPECT_EQ(got.at(j + 2 * (r - 1)), want);
    }
}

// E_qfmA: qfm = qfa - t (pfm - pfa) at the member of FLOWS that the commodity is.
TEST_F(ProductionEquations, QfmARowsAsStated) {
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t c = 1; c <= 2; ++c) coef(104, {c, r}) = 0.5F * static_cast<float>(c + r);
  production_equations::run(196, args());
  const auto got = assembled(10);
  ASSERT_EQ(got.size(), 8U);
  for (std::int32_t k = 1; k <= 2; ++k)
    for (std::int32_t a = 1; a <= 2; ++a)
      for (std::int32_t c = 1; c <= 2; ++c) {
        const std::int32_t R = map(37, k), p = map(77, c);
        const float t = coef(104, {c, R});
        const Entries want = nonzero({{{9, column(9, {c, a, R})}, 1.0F},
                                      {{11, column(11, {c, a, R})}, t},
                                      {{83, column(83, {p, a, R})}, -t},
                                      {{84, column(84, {p, a, R})}, -1.0F}});
        EXPECT_EQ(got.at(c + 2 * ((a - 1) + 2 * (k - 1))), want);
      }
}

// E_qpd1 and E_ppa1: qpd = qpa - e (ppd - ppa); ppa = PMSHR ppm + (1 - PMSHR) ppd.
TEST_F(ProductionEquations, QpdAndPpaRowsAsStated) {
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t c = 1; c <= 2; ++c) {
      coef(104, {c, r}) = -0.25F * static_cast<float>(c * r);
      coef(144, {c, r}) = c == 1 ? 0.125F * static_cast<float>(r) : 1.0F;
    }
  production_equations::run(199, args());
  const auto qpd = assembled(40), ppa = assembled(42);
  ASSERT_EQ(qpd.size(), 4U);
  ASSERT_EQ(ppa.size(), 4U);
  for (std::int32_t r = 1; r <= 2; ++r)
    for (std::int32_t c = 1; c <= 2; ++c) {
      const std::int32_t row = c + 2 * (r - 1);
      const std::int32_t j = map(37, r), col = column(24, {c, j});
      const float e = coef(104, {c, j});
      EXPECT_EQ(qpd.at(row), nonzero({{{24, col}, 1.0F}, {{34, col}, e}, {{125, col}, -e}, {{126, col}, -1.0F}}));
      const std::int32_t jp = map(205, r), colp = column(34, {c, jp});
      const float m = coef(144, {c, jp});
      EXPECT_EQ(ppa.at(row), nonzero({{{34, colp}, -(1.0F - m)}, {{36, colp}, -m}, {{125, colp}, 1.0F}}));
    }
}

// E_qca1: qca = (P + Z) qo + P G (po - ps) for M > 0, for M <= 0 with S != 0, and for S = 0 (the
// qo entry -2 where M > 0).
TEST_F(ProductionEquations, Qca1RowsAsStated) {
  // r = 1: activity 1 makes both (S = 5), activity 2 only commodity 2 (S = 4);
  // r = 2: activity 1 nets to S = 0 with M > 0 for commodity 1; activity 2 makes nothing.
  coef(39, {1, 1, 1}) = 2.0F;
  coef(39, {2, 1, 1}) = 3.0F;
  coef(39, {2, 2, 1}) = 4.0F;
  coef(39, {1, 1, 2}) = 2.0F;
  coef(39, {2, 1, 2}) = -2.0F;
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t a = 1; a <= 2; ++a) coef(116, {a, r}) = 0.25F * static_cast<float>(a + 2 * r);
  production_equations::run(197, args());
  const auto got = assembled(20);
  ASSERT_EQ(got.size(), 2U * 2U * 3U);
  std::set<float> qo_values;
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t b = 1; b <= 2; ++b)
      for (std::int32_t i = 1; i <= 2; ++i) {
        const std::int32_t a = map(149, b);
        const float m = coef(39, {i, a, r}), g = coef(116, {a, r});
        const float s = coef(39, {1, a, r}) + coef(39, {2, a, r});
        const float p = m > 0.0F ? 1.0F : 0.0F, z = s == 0.0F ? 1.0F : 0.0F;
        const Entries want = nonzero({{{17, column(17, {i, a, r})}, p * g},
                                      {{18, column(18, {i, a, r})}, 1.0F},
                                      {{74, column(74, {a, r})}, -p * g},
                                      {{75, column(75, {a, r})}, -(p + z)}});
        EXPECT_EQ(got.at(i + 2 * ((b - 1) + 2 * (r - 1))), want) << i << " " << b << " " << r;
        qo_values.insert(-(p + z));
      }
  EXPECT_EQ(qo_values, (std::set<float>{-2.0F, -1.0F, 0.0F}));  // all three forms occur
}

// E_qo1: D > 0 gives the STC terms, D <= 0 the qo entry 1 alone, a NaN D an empty row.
TEST_F(ProductionEquations, Qo1RowForms) {
  fill(107, 0.25F);
  for (std::int32_t r = 1; r <= 3; ++r) coef(39, {1, 1, r}) = 1.0F;         // activity 1 active
  coef(39, {1, 2, 3}) = std::numeric_limits<float>::quiet_NaN();             // activity 2, region 3: NaN
  production_equations::run(195, args());
  const auto got = assembled(4);
  ASSERT_EQ(got.size(), 4U);
  for (std::int32_t r = 1; r <= 2; ++r) {
    const std::int32_t R = map(41, r);
    Entries active = nonzero({{{74, column(74, {1, R})}, 1.0F}, {{76, column(76, {1, R})}, 1.0F},
                              {{79, column(79, {1, R})}, 0.5F}, {{82, column(82, {1, R})}, 0.5F},
                              {{87, column(87, {1, R})}, -1.0F}});
    for (std::int32_t k = 1; k <= 2; ++k) {
      active[{83, column(83, {map(77, k), 1, R})}] = -0.25F;
      active[{85, column(85, {map(77, k), 1, R})}] = 0.25F;
      active[{16, column(16, {k, 1, R})}] = -0.25F;
      active[{86, column(86, {k, 1, R})}] = 0.25F;
    }
    EXPECT_EQ(got.at(1 + 2 * (r - 1)), active);
    const Entries idle = R == 3 ? Entries{} : nonzero({{{75, column(75, {2, R})}, 1.0F}});
    EXPECT_EQ(got.at(2 + 2 * (r - 1)), idle) << R;
  }
}

// A uniform change of every price leaves each row unchanged: the price entries of a row sum to 0,
// exactly where they cancel in pairs, within 1e-6 in E_qo1 (STC over DEMD sums to one) and E_pgov
// (VGP over GOVEXP sums to one against the generic block's 1).
TEST_F(ProductionEquations, PriceEntriesAnnihilateUniformChange) {
  const std::set<std::int32_t> prices = {6, 10, 11, 16, 17, 34, 36, 74, 77, 80, 83, 125, 127};
  const float stc[] = {0.1F, 0.2F, 0.3F, 0.4F};
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t a = 1; a <= 2; ++a) {
      for (std::int32_t k = 1; k <= 4; ++k) coef(107, {k, a, r}) = stc[k - 1];
      coef(106, {a, r}) = 0.125F * static_cast<float>(a + r);
      coef(108, {a, r}) = 0.375F;
      coef(111, {a, r}) = 0.625F;
      coef(116, {a, r}) = 0.5F * static_cast<float>(a);
      for (std::int32_t c = 1; c <= 2; ++c) {
        coef(39, {c, a, r}) = static_cast<float>(c + a);
        coef(104, {c, r}) = 0.25F * static_cast<float>(c + r);
        coef(144, {c, r}) = 0.0625F * static_cast<float>(c + 3 * r);
        coef(70, {c, r}) = c == 1 ? 0.3F * static_cast<float>(r) : 0.7F * static_cast<float>(r);
      }
      coef(71, {r}) = static_cast<float>(r);
    }
  for (const auto g : groups) g(args());
  const std::int32_t exact[] = {2, 3, 5, 7, 10, 20, 40, 41, 42};
  for (const std::int32_t eq : {2, 3, 4, 5, 7, 10, 20, 40, 41, 42, 44}) {
    const auto got = assembled(eq);
    ASSERT_FALSE(got.empty()) << eq;
    std::int32_t priced = 0;
    for (const auto& [row, entries] : got) {
      double sum = 0.0;
      std::int32_t n = 0;
      for (const auto& [key, x] : entries)
        if (prices.count(key.first)) sum += static_cast<double>(x), ++n;
      priced += n > 0 ? 1 : 0;
      if (eq == 44) sum += 1.0;
      if (std::find(std::begin(exact), std::end(exact), eq) != std::end(exact)) {
        EXPECT_EQ(sum, 0.0) << eq << " " << row;
      } else {
        EXPECT_NEAR(sum, 0.0, 1e-6) << eq << " " << row;
      }
    }
    EXPECT_GT(priced, 0) << eq;
  }
}

// UTILELAS zero at r = 2: 1.0 in row 2 of the y block, the report with code 2 after the block,
// pop and p not built.
TEST_F(ProductionEquations, ZeroUtilelasReportsAfterTheYBlock) {
  fill(131, 2.0F);
  fill(135, 1.0F);
  fill(136, 1.0F);
  fill(137, 1.0F);
  coef(131, {map(161, 2)}) = 0.0F;
  stop_at_report = true;
  EXPECT_NE(status_of([&] { production_equations::run(198, args()); }), -1);
  const auto got = assembled(34);
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got.at(1), (Entries{{{51, map(161, 1)}, -0.5F}}));
  EXPECT_EQ(got.at(2), (Entries{{{51, map(161, 2)}, 1.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  const auto& f = failures[0];
  EXPECT_EQ(f.ier, 2);
  EXPECT_EQ(f.number, 1);
  EXPECT_EQ(f.v1, -1.0F);
  EXPECT_EQ(f.v2, 0.0F);
  EXPECT_EQ(f.indices, (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"r", SET80, 2}}));
  ASSERT_GE(calls.size(), 2U);
  EXPECT_EQ(calls.back(), "ier 2");
  EXPECT_EQ(calls[calls.size() - 2], "row 34 51 2");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "c 34 52"), 0);
  EXPECT_EQ(jq::ceqrinfo(34, 51), 2.0F);
}

// UTILSAVE not above zero: code 32 inside the dpsave block, before its failing row is handed over
// and before its count is stored.
TEST_F(ProductionEquations, UtilsaveNotPositiveReportsInsideTheBlock) {
  fill(131, 2.0F);
  fill(134, 0.5F);
  fill(135, 1.0F);
  fill(136, 1.0F);
  fill(137, 4.0F);
  coef(137, {map(161, 2)}) = -1.0F;
  stop_at_report = true;
  EXPECT_NE(status_of([&] { production_equations::run(198, args()); }), -1);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 32);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].v1, -1.0F);
  EXPECT_EQ(failures[0].indices, (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"r", SET80, 2}}));
  EXPECT_EQ(calls[calls.size() - 2], "row 34 117 1");
  EXPECT_EQ(calls.back(), "ier 32");
  EXPECT_EQ(jq::ceqrinfo(34, 117), -1.0F);
  const auto got = assembled(34);
  EXPECT_EQ(got.at(1).at({117, map(161, 1)}), static_cast<float>(-(0.5 * std::log(4.0))));
}

// GOVEXP zero for two regions: every pga row handed over with 1.0 at the failing entries, the
// record naming the first (r, c), the report after the block, E_ug not built.
TEST_F(ProductionEquations, ZeroGovexpTwiceRecordsTheFirst) {
  fill(70, 0.5F);
  coef(70, {1, 2}) = 0.75F;
  coef(71, {1}) = 2.0F;
  stop_at_report = true;
  EXPECT_NE(status_of([&] { production_equations::run(199, args()); }), -1);
  const auto got = assembled(44);
  ASSERT_EQ(got.size(), 3U);
  EXPECT_EQ(got.at(1), (Entries{{{127, column(127, {1, 1})}, -0.25F}, {{127, column(127, {2, 1})}, -0.25F}}));
  for (const std::int32_t r : {2, 3})
    EXPECT_EQ(got.at(r), (Entries{{{127, column(127, {1, r})}, 1.0F}, {{127, column(127, {2, r})}, 1.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].v1, -0.75F);
  EXPECT_EQ(failures[0].v2, 0.0F);
  EXPECT_EQ(failures[0].indices,
            (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"r", REG, 2}, {"c", COMM, 1}}));
  EXPECT_EQ(calls.back(), "ier 2");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "g 45"), 0);
}

// Empty and one-element sets: set 24 empty leaves E_qintA and E_qfeA without rows and their
// counts 0; one commodity gives E_qpaA one ppa entry per row; the time block enters -0 only with kzc.
TEST_F(ProductionEquations, EmptyAndSingleSets) {
  jq::ssz(SET24) = 0;
  jq::ssz(COMM) = 1;
  size_storage();
  fill(142, 3.0F);
  production_equations::run(195, args());
  production_equations::run(196, args());
  production_equations::run(198, args());
  EXPECT_TRUE(assembled(2).empty());
  EXPECT_TRUE(assembled(7).empty());
  for (const std::int32_t v : {74, 75, 76, 77, 78, 79}) EXPECT_EQ(jq::ceqrinfo(2, v), 0.0F);
  for (const std::int32_t v : {15, 16, 80, 81, 86}) EXPECT_EQ(jq::ceqrinfo(7, v), 0.0F);
  const auto qpa = assembled(36);
  ASSERT_EQ(qpa.size(), 2U);
  for (const auto& [row, e] : qpa) EXPECT_EQ(e.at({125, column(125, {1, map(164, row)})}), -3.0F);
  const auto zero = assembled(1);
  ASSERT_EQ(zero.size(), 1U);
  EXPECT_TRUE(zero.at(1).empty());
  EXPECT_EQ(jq::ceqrinfo(1, 1), 0.0F);
  rows.clear();
  vqinc1::kzc = true;
  production_equations::run(195, args());
  const auto kept = assembled(1);
  ASSERT_EQ(kept.at(1).size(), 1U);
  EXPECT_TRUE(std::signbit(kept.at(1).at({1, 1})));
  EXPECT_EQ(jq::ceqrinfo(1, 1), 1.0F);
}

// With kzc every candidate is kept: an E_qfa1 row holds ssz(2) pfa and afa entries, ssz(6) qfe
// entries, the time entry and one pint and qint entry; an E_psA row ssz(96) toghg entries; an E_qo1
// row of an idle activity ssz(6) pfe entries of 0. With fmrhsc an "x" column drops its entry.
TEST_F(ProductionEquations, ZeroEntriesKeptWithKzc) {
  vqinc1::kzc = true;
  fill(108, 0.5F);
  production_equations::run(195, args());
  production_equations::run(197, args());
  std::map<std::pair<std::int32_t, std::int32_t>, std::set<std::size_t>> sizes;  // (eq, var) -> entries per row
  for (const auto& r : rows) sizes[{r.eq, r.var}].insert(r.entries.size());
  using S = std::set<std::size_t>;
  EXPECT_EQ(sizes.at({5, 83}), S{2});
  EXPECT_EQ(sizes.at({5, 85}), S{2});
  EXPECT_EQ(sizes.at({5, 15}), S{2});
  for (const std::int32_t v : {1, 77, 78, 84}) EXPECT_EQ(sizes.at({5, v}), S{1}) << v;
  EXPECT_EQ(sizes.at({22, 67}), S{1});
  EXPECT_EQ(sizes.at({4, 16}), S{2});
  // The one pfa entry of an E_qfa1 row at a commodity j is s, the other 0.
  const auto got = assembled(5);
  EXPECT_EQ(got.at(1).at({83, column(83, {1, 1, map(41, 1)})}), 0.5F);
  EXPECT_EQ(got.at(1).at({83, column(83, {2, 1, map(41, 1)})}), 0.0F);
  EXPECT_EQ(got.at(1).at({84, column(84, {1, 1, map(41, 1)})}), 1.0F);

  rows.clear();
  vqinc1::kzc = false;
  vqinc1::fmrhsc = true;
  const std::int32_t x = column(84, {1, 1, map(41, 1)});
  vqinc5::shenv(base * 84 + x, 1) = "x";
  production_equations::run(195, args());
  const auto filtered = assembled(5);
  EXPECT_EQ(filtered.at(1).count({84, x}), 0U);
  EXPECT_EQ(filtered.at(2).count({84, column(84, {2, 1, map(41, 1)})}), 1U);
}

}  // namespace
