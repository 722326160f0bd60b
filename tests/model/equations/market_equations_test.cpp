// Equation groups m00200 to m00204 on a small instance: the rows and generic calls of each group,
// the rows the equations state entry by entry, homogeneity, the two forms of E_pds1 and the guards
// of E_pinv and E_rental.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "tests/model/equations/market_instance.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace market_test;

constexpr const auto& groups = market_equations::routines;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

std::vector<std::string> generic_calls() {
  std::vector<std::string> v;
  for (const auto& l : calls)
    if (l.rfind("g ", 0) == 0) v.push_back(l);
  return v;
}

class MarketEquations : public MarketInstance {};

// The coefficients the routines read have, in the instance's tables, the shapes of the model store.
TEST_F(MarketEquations, CoefficientsHaveTheStoreShapes) { eq_test::expect_store_shapes(market_equations::places()); }

// Every set of size 2: one hand-over per row per compiled routine, the row count of each routine
// 2^(number of its equation's row indices, as the entry tables give them), the xqcsm2w calls 20,
// 31, 8, 20, 7 in their places; with doeq off the same generic calls, every routine still called,
// no row.
TEST_F(MarketEquations, RowAndGenericCounts) {
  rebuild_all_two();
  fill(98, 1.0F);
  fill(183, 1.0F);
  const std::map<std::int32_t, int> row_indices = {
      {47, 2}, {48, 2}, {50, 1}, {52, 2}, {53, 2}, {55, 3}, {57, 4}, {60, 2}, {61, 1}, {62, 4}, {67, 2}, {68, 2},
      {69, 3}, {70, 3}, {71, 3}, {72, 3}, {73, 2}, {74, 2}, {75, 2}, {76, 2}, {77, 2}, {78, 2}, {85, 2}, {86, 3},
      {87, 3}, {88, 2}, {89, 3}, {90, 3}, {91, 3}, {92, 3}, {93, 3}, {95, 3}, {96, 3}, {97, 1}, {98, 1}};
  const std::size_t want_rows[] = {82, 90, 120, 92, 156};
  const std::size_t want_generic[] = {20, 31, 8, 20, 7};
  const std::int32_t first[] = {46, 56, 68, 77, 88}, last[] = {55, 67, 76, 87, 98};
  for (std::size_t g = 0; g < 5; ++g) {
    SCOPED_TRACE(200 + g);
    rows.clear();
    calls.clear();
    groups[g](args());
    std::vector<std::string> places, generic_places;
    std::size_t derived = 0;
    for (const auto& p : market_equations::places()) {
      if (p.eqno < first[g] || p.eqno > last[g]) continue;
      if (p.routine) {
        places.push_back("c " + std::to_string(p.eqno) + " " + std::to_string(p.routine->vcno));
        derived += std::size_t{1} << row_indices.at(p.eqno);
      } else {
        places.push_back("g " + std::to_string(p.eqno));
        generic_places.push_back(places.back());
      }
    }
    EXPECT_EQ(rows.size(), want_rows[g]);
    EXPECT_EQ(rows.size(), derived);
    EXPECT_EQ(generic_calls().size(), want_generic[g]);
    EXPECT_EQ(generic_calls(), generic_places);
    // Places in table order, the rows of each routine numbered 1, 2, ... after its call.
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
    EXPECT_EQ(order, places);
    EXPECT_TRUE(failures.empty());

    rows.clear();
    calls.clear();
    args().pgdoeq = false;
    groups[g](args());
    args().pgdoeq = true;
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(calls, places);
  }
}

// E_qgmA and E_qimA: q = qa - c00104 (p - pa) at (i, map_37(k)), the two price entries cancelling.
TEST_F(MarketEquations, QgmAndQimRowsAsStated) {
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t i = 1; i <= 2; ++i) coef(104, {i, r}) = 0.375F * static_cast<float>(i + 2 * r) - 1.0F;
  coef(104, {2, 3}) = 0.0F;
  market_equations::run(200, args());
  struct Eq {
    std::int32_t eq, q, p, pa, qa;
  };
  for (const Eq e : {Eq{47, 21, 23, 127, 128}, Eq{52, 39, 41, 129, 130}}) {
    const auto got = assembled(e.eq);
    ASSERT_EQ(got.size(), 4U) << e.eq;
    for (std::int32_t k = 1; k <= 2; ++k)
      for (std::int32_t i = 1; i <= 2; ++i) {
        const std::int32_t s = map(37, k), col = column(e.q, {i, s});
        const float c = coef(104, {i, s});
        EXPECT_EQ(got.at(i + 2 * (k - 1)),
                  nonzero({{{e.q, col}, 1.0F}, {{e.p, col}, c}, {{e.pa, col}, -c}, {{e.qa, col}, -1.0F}}))
            << e.eq << " " << i << " " << k;
        EXPECT_EQ(c + -c, 0.0F);
      }
  }
}

// E_qxsA: qxs = qms + s pms - s pmds + (s - 1) ams with s = 0.25; pms and qms at (i, s) for every r.
TEST_F(MarketEquations, QxsRowsAsStated) {
  fill(153, 0.25F);
  market_equations::run(200, args());
  const auto got = assembled(55);
  ASSERT_EQ(got.size(), 2U * 3U * 2U);
  for (std::int32_t k = 1; k <= 2; ++k)
    for (std::int32_t r = 1; r <= 3; ++r)
      for (std::int32_t i = 1; i <= 2; ++i) {
        const std::int32_t s = map(37, k), row = i + 2 * ((r - 1) + 3 * (k - 1));
        const std::int32_t flat = column(8, {i, s}), bilateral = column(46, {i, r, s});
        const Entries want{{{8, flat}, -0.25F},
                           {{46, bilateral}, 1.0F},
                           {{49, bilateral}, 0.25F},
                           {{64, flat}, -1.0F},
                           {{132, bilateral}, 0.75F}};
        EXPECT_EQ(got.at(row), want) << row;
      }
}

// E_qes2A: qes = qe - C (pes - pe) - endwslack, n = map_5(x), q = map_7(x), m = map_106(z).
TEST_F(MarketEquations, Qes2RowsAsStated) {
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t e = 1; e <= 3; ++e) coef(179, {e, r}) = -0.5F * static_cast<float>(e + r);
  coef(179, {3, 3}) = 0.0F;
  market_equations::run(203, args());
  const auto got = assembled(87);
  ASSERT_EQ(got.size(), 2U * 2U * 2U);
  for (std::int32_t z = 1; z <= 2; ++z)
    for (std::int32_t y = 1; y <= 2; ++y)
      for (std::int32_t x = 1; x <= 2; ++x) {
        const std::int32_t n = map(5, x), q = map(7, x), m = map(106, z);
        const float c = coef(179, {n, m});
        EXPECT_EQ(got.at(x + 2 * ((y - 1) + 2 * (z - 1))),
                  nonzero({{{12, column(12, {n, y, m})}, c},
                           {{13, column(13, {n, y, m})}, 1.0F},
                           {{63, column(63, {n, m})}, 1.0F},
                           {{167, column(167, {q, m})}, -c},
                           {{168, column(168, {q, m})}, -1.0F}}));
      }
}

// E_pe1 and E_pe2: qe = SUM(e, ENDWSHR qfe) + endwslack and pe = SUM(e, REVSHR pes); with the
// shares summing to one over set 5, a uniform change of the quantities (prices) leaves each row 0.
TEST_F(MarketEquations, Pe1AndPe2RowsAsStatedAndHomogeneous) {
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t n = 1; n <= 3; ++n) {
      const float w = 0.1F * static_cast<float>(n + r);
      coef(178, {n, 1, r}) = w, coef(178, {n, 2, r}) = 1.0F - w;
      coef(180, {n, 1, r}) = 1.0F - w / 3.0F, coef(180, {n, 2, r}) = w / 3.0F;
    }
  market_equations::run(203, args());
  market_equations::run(204, args());
  const auto pe1 = assembled(85), pe2 = assembled(88);
  ASSERT_EQ(pe1.size(), 4U);
  ASSERT_EQ(pe2.size(), 4U);
  for (std::int32_t z = 1; z <= 2; ++z)
    for (std::int32_t x = 1; x <= 2; ++x) {
      const std::int32_t row = x + 2 * (z - 1);
      const std::int32_t n = map(4, x), q = map(6, x), m = map(119, z);
      EXPECT_EQ(pe1.at(row), nonzero({{{15, column(15, {n, 1, m})}, -coef(178, {n, 1, m})},
                                      {{15, column(15, {n, 2, m})}, -coef(178, {n, 2, m})},
                                      {{63, column(63, {n, m})}, -1.0F},
                                      {{168, column(168, {q, m})}, 1.0F}}));
      const std::int32_t n2 = map(5, x), q2 = map(7, x), m2 = map(103, z);
      EXPECT_EQ(pe2.at(row), nonzero({{{12, column(12, {n2, 1, m2})}, -coef(180, {n2, 1, m2})},
                                      {{12, column(12, {n2, 2, m2})}, -coef(180, {n2, 2, m2})},
                                      {{167, column(167, {q2, m2})}, 1.0F}}));
      double s1 = 0.0, s2 = 0.0;
      for (const auto& [k, v] : pe1.at(row))
        if (k.first != 63) s1 += static_cast<double>(v);
      for (const auto& [k, v] : pe2.at(row)) s2 += static_cast<double>(v);
      EXPECT_NEAR(s1, 0.0, 1e-6);
      EXPECT_NEAR(s2, 0.0, 1e-6);
    }
}

// E_qds1: with FDCSHR over set 5 plus GDCSHR, PDCSHR and IDCSHR summing to one, a uniform change of
// every demand and of qds leaves each row 0; each share at its own column.
TEST_F(MarketEquations, Qds1RowsHomogeneous) {
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t j = 1; j <= 2; ++j) {
      const float a = 0.05F * static_cast<float>(j + r), b = 0.125F, g = 0.2F, p = 0.3F;
      coef(170, {j, 1, r}) = a, coef(170, {j, 2, r}) = b;
      coef(172, {j, r}) = g, coef(171, {j, r}) = p;
      coef(173, {j, r}) = 1.0F - a - b - g - p;
    }
  market_equations::run(201, args());
  const auto got = assembled(67);
  ASSERT_EQ(got.size(), 4U);
  for (std::int32_t i = 1; i <= 2; ++i)
    for (std::int32_t j = 1; j <= 2; ++j) {
      const std::int32_t m = map(205, i), col = column(20, {j, m});
      EXPECT_EQ(got.at(j + 2 * (i - 1)), nonzero({{{7, column(7, {j, 1, m})}, -coef(170, {j, 1, m})},
                                                  {{7, column(7, {j, 2, m})}, -coef(170, {j, 2, m})},
                                                  {{20, col}, -coef(172, {j, m})},
                                                  {{24, col}, -coef(171, {j, m})},
                                                  {{38, col}, -coef(173, {j, m})},
                                                  {{148, col}, 1.0F}}));
      double s = 0.0;
      for (const auto& [k, v] : got.at(j + 2 * (i - 1))) s += static_cast<double>(v);
      EXPECT_NEAR(s, 0.0, 1e-6);
    }
}

// E_pfe1 to E_pfe3: pfe - peb - tfe = 0 at (map_f(e), a, map_t(r)), whatever kzc says.
TEST_F(MarketEquations, PfeRowsAsStated) {
  vqinc1::kzc = true;
  market_equations::run(204, args());
  struct Eq {
    std::int32_t eq, first_set, first_map, last_set, last_map;
  };
  for (const Eq e : {Eq{91, SET8, 4, SET54, 119}, Eq{92, SET9, 5, REG, 0}, Eq{93, SET11, 10, REG, 0}}) {
    const auto got = assembled(e.eq);
    const std::int32_t np = jq::ssz(e.first_set), nr = jq::ssz(e.last_set);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(np * 2 * nr)) << e.eq;
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t a = 1; a <= 2; ++a)
        for (std::int32_t x = 1; x <= np; ++x) {
          const std::int32_t n = map(e.first_map, x), m = e.last_map ? map(e.last_map, r) : r;
          const std::int32_t col = column(16, {n, a, m});
          EXPECT_EQ(got.at(x + np * ((a - 1) + 2 * (r - 1))),
                    (Entries{{{14, col}, -1.0F}, {{16, col}, 1.0F}, {{170, col}, -1.0F}}))
              << e.eq;
        }
  }
}

// E_peb1 for EVFB > 0, = 0, < 0 and NaN: qfe - qes where positive, peb otherwise, nothing for a
// NaN; with kzc the zero values enter too (three zeros for a NaN). E_qes1 chooses alike.
TEST_F(MarketEquations, SignTestRows) {
  const float values[] = {1.5F, 0.0F, -2.0F, nan};
  std::int32_t k = 0;
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t a = 1; a <= 2; ++a)
      for (std::int32_t e = 1; e <= 3; ++e) coef(37, {e, a, r}) = values[k++ % 4];
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    market_equations::run(203, args());
    market_equations::run(204, args());
    const auto peb = assembled(95), qes1 = assembled(86);
    ASSERT_EQ(peb.size(), 3U * 2U * 2U);
    ASSERT_EQ(qes1.size(), 2U * 2U * 3U);
    for (std::int32_t r = 1; r <= 2; ++r)
      for (std::int32_t a = 1; a <= 2; ++a)
        for (std::int32_t e = 1; e <= 3; ++e) {
          const std::int32_t m = map(37, r), col = column(13, {e, a, m});
          const float x = coef(37, {e, a, m});
          const bool pos = x > 0.0F, notpos = x <= 0.0F;
          Entries want;
          if (pos || kzc) want[{13, col}] = pos ? -1.0F : 0.0F;
          if (notpos || kzc) want[{14, col}] = notpos ? 1.0F : 0.0F;
          if (pos || kzc) want[{15, col}] = pos ? 1.0F : 0.0F;
          EXPECT_EQ(peb.at(e + 3 * ((a - 1) + 2 * (r - 1))), want) << e << a << r;
        }
    for (std::int32_t z = 1; z <= 3; ++z)
      for (std::int32_t y = 1; y <= 2; ++y)
        for (std::int32_t x = 1; x <= 2; ++x) {
          const std::int32_t n = map(4, x), q = map(6, x);
          const float v = coef(37, {n, y, z});
          const bool pos = v > 0.0F, notpos = v <= 0.0F;
          Entries want;
          if (pos || kzc) want[{12, column(12, {n, y, z})}] = pos ? 1.0F : 0.0F;
          if (notpos || kzc) want[{13, column(13, {n, y, z})}] = notpos ? 1.0F : 0.0F;
          if (pos || kzc) want[{167, column(167, {q, z})}] = pos ? -1.0F : 0.0F;
          EXPECT_EQ(qes1.at(x + 2 * ((y - 1) + 2 * (z - 1))), want);
        }
  }
}

// E_pds1 at S > 0, S = 0, S < 0 and S NaN: the balance, pds = 0, pds = 0, nothing; with kzc each
// qxs row holds ssz(1) entries and each qst row ssz(111), at most one of them nonzero.
TEST_F(MarketEquations, Pds1TwoForms) {
  // Row (j, i): c = map_144(j), m = map_205(i). (2, 1): c 1, m 2; (1, 1): c 2, m 2; (1, 2): c 2,
  // m 3; (2, 2): c 1, m 3.
  coef(39, {1, 1, 2}) = 2.0F, coef(39, {1, 2, 2}) = 1.0F;
  coef(39, {2, 1, 2}) = 1.0F, coef(39, {2, 2, 2}) = -1.0F;
  coef(39, {2, 1, 3}) = -0.5F;
  coef(39, {1, 1, 3}) = nan;
  fill(176, 0.25F);
  fill(175, 0.5F);
  fill(174, 0.125F);
  market_equations::run(202, args());
  auto got = assembled(68);
  ASSERT_EQ(got.size(), 4U);
  EXPECT_EQ(got.at(2), (Entries{{{46, column(46, {1, 2, 1})}, -0.25F},
                                {{46, column(46, {1, 2, 2})}, -0.25F},
                                {{46, column(46, {1, 2, 3})}, -0.25F},
                                {{50, column(50, {map(227, 1), 2})}, -0.5F},
                                {{110, column(110, {1, 2})}, 1.0F},
                                {{148, column(148, {1, 2})}, -0.125F},
                                {{149, column(149, {1, 2})}, -1.0F}}));
  EXPECT_EQ(got.at(1), (Entries{{{6, column(6, {2, 2})}, 1.0F}}));
  EXPECT_EQ(got.at(3), (Entries{{{6, column(6, {2, 3})}, 1.0F}}));
  EXPECT_TRUE(got.at(4).empty());

  for (const bool all_two : {false, true}) {
    SCOPED_TRACE(all_two);
    if (all_two) {
      rebuild_all_two();
      fill(39, 1.0F);
      fill(175, 0.5F);
    }
    rows.clear();
    vqinc1::kzc = true;
    market_equations::run(202, args());
    const auto qxs = rows_of(68, 46), qst = rows_of(68, 50);
    ASSERT_EQ(qst.size(), 4U);
    for (const auto& r : qxs) EXPECT_EQ(r.entries.size(), static_cast<std::size_t>(jq::ssz(REG)));
    std::int32_t rows_with_one = 0;
    for (const auto& r : qst) {
      EXPECT_EQ(r.entries.size(), static_cast<std::size_t>(jq::ssz(SET111)));
      const auto nz = std::count_if(r.entries.begin(), r.entries.end(), [](const auto& e) { return e.second != 0.0F; });
      EXPECT_LE(nz, 1);
      rows_with_one += static_cast<std::int32_t>(nz);
    }
    EXPECT_EQ(rows_with_one, all_two ? 4 : 1);
  }
}

// An empty set 5: S = 0 in every E_pds1 row (pds 1 alone), no qfd entry in E_qds1, no rows of
// E_tfdA, E_tfmA or E_pfd; their counts 0.
TEST_F(MarketEquations, EmptySet5) {
  jq::ssz(SET5) = 0;
  size_storage();
  fill(176, 0.25F);
  fill(172, 0.5F);
  market_equations::run(201, args());
  market_equations::run(202, args());
  const auto pds1 = assembled(68);
  ASSERT_EQ(pds1.size(), 4U);
  for (const auto& [row, e] : pds1) EXPECT_EQ(e.size(), 1U) << row;
  for (const auto& r : rows_of(67, 7)) EXPECT_TRUE(r.entries.empty());
  EXPECT_EQ(rows_of(67, 7).size(), 4U);
  for (const std::int32_t eq : {69, 70, 71}) EXPECT_TRUE(assembled(eq).empty()) << eq;
  for (const auto& [eq, v] : {std::pair{69, 150}, {69, 152}, {70, 151}, {70, 153}, {71, 68}})
    EXPECT_EQ(jq::ceqrinfo(eq, v), 0.0F);
}

// The membership forms: -1 at the row's own member, zeros at the other members' columns with kzc.
TEST_F(MarketEquations, MembershipRows) {
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    market_equations::run(202, args());
    const auto ppd = assembled(75), pfm = assembled(72);
    for (std::int32_t r = 1; r <= 3; ++r)
      for (std::int32_t c = 1; c <= 2; ++c) {
        Entries want;
        for (const auto& [var, set, subset] : {std::tuple{6, SET104, 205}, {35, SET103, 202}, {70, SET104, 205},
                                                {154, SET104, 205}})
          for (std::int32_t k = 1; k <= jq::ssz(set); ++k) {
            const std::int32_t m = map(subset, k);
            if (m == r || kzc) want[{var, column(var, {c, m})}] = m == r ? -1.0F : 0.0F;
          }
        EXPECT_EQ(ppd.at(c + 2 * (r - 1)), want) << c << " " << r;
        for (std::int32_t a = 1; a <= 2; ++a) {
          Entries w;
          const bool member = map(184, 1) == a;
          if (member || kzc) w[{69, column(69, {c, 1, r})}] = member ? -1.0F : 0.0F;
          EXPECT_EQ(pfm.at(c + 2 * ((a - 1) + 2 * (r - 1))), w);
        }
      }
  }
}

// REGINV(2) = 0: every entry of E_pinv's row 2 is 1.0 and the report, after the block, names
// r = 2 and c = 1 with the numerator -VIP(1, 2); the other rows divide.
TEST_F(MarketEquations, ZeroReginvReportsRowTwo) {
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t c = 1; c <= 2; ++c) coef(74, {c, r}) = 0.5F * static_cast<float>(c + r);
  fill(98, 4.0F);
  coef(98, {2}) = 0.0F;
  stop_at_report = true;
  EXPECT_NE(status_of([&] { market_equations::run(200, args()); }), -1);
  const auto got = assembled(50);
  ASSERT_EQ(got.size(), 3U);
  for (const std::int32_t r : {1, 3})
    EXPECT_EQ(got.at(r), (Entries{{{129, column(129, {1, r})}, -coef(74, {1, r}) / 4.0F},
                                  {{129, column(129, {2, r})}, -coef(74, {2, r}) / 4.0F}}));
  EXPECT_EQ(got.at(2), (Entries{{{129, column(129, {1, 2})}, 1.0F}, {{129, column(129, {2, 2})}, 1.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].v1, -coef(74, {1, 2}));
  EXPECT_EQ(failures[0].v2, 0.0F);
  EXPECT_EQ(failures[0].indices,
            (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"r", REG, 2}, {"c", COMM, 1}}));
  EXPECT_EQ(calls.back(), "ier 2");
}

// GROSSCAP zero: with set 7 empty nothing divides and the rows go over empty; with set 7 the
// report names the first (r, e), every member of both zero rows carrying 1.0.
TEST_F(MarketEquations, RentalGuard) {
  jq::ssz(SET7) = 0;
  size_storage();
  market_equations::run(204, args());
  EXPECT_TRUE(failures.empty());
  ASSERT_EQ(rows_of(98, 167).size(), 3U);
  for (const auto& r : rows_of(98, 167)) EXPECT_TRUE(r.entries.empty());

  rows.clear();
  calls.clear();
  jq::ssz(SET7) = 2;
  size_storage();
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t e = 1; e <= 3; ++e) coef(65, {e, r}) = static_cast<float>(e * r);
  coef(183, {1}) = 0.0F, coef(183, {2}) = 2.0F, coef(183, {3}) = -0.0F;
  market_equations::run(204, args());
  const auto got = assembled(98);
  ASSERT_EQ(got.size(), 3U);
  for (const std::int32_t r : {1, 3})
    EXPECT_EQ(got.at(r), (Entries{{{167, column(167, {map(9, 1), r})}, 1.0F}, {{167, column(167, {map(9, 2), r})}, 1.0F}}));
  EXPECT_EQ(got.at(2), (Entries{{{167, column(167, {map(9, 1), 2})}, -coef(65, {map(3, 1), 2}) / 2.0F},
                                {{167, column(167, {map(9, 2), 2})}, -coef(65, {map(3, 2), 2}) / 2.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].v1, -coef(65, {map(3, 1), 1}));
  EXPECT_EQ(failures[0].indices,
            (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"r", REG, 1}, {"e", SET7, 1}}));
}

// A zero divisor's entry 1.0 skips the zero test but not the shock test: with pia(1, 2) shocked,
// row 2 of E_pinv keeps only the entry at c = 2, and the failure is still recorded.
TEST_F(MarketEquations, ZeroDivisorEntryStillShockTested) {
  fill(74, 1.0F);
  fill(98, 2.0F);
  coef(98, {2}) = 0.0F;
  vqinc1::fmrhsc = true;
  vqinc5::shenv(base * 129 + column(129, {1, 2}), 1) = "x";
  market_equations::run(200, args());
  const auto got = assembled(50);
  EXPECT_EQ(got.at(2), (Entries{{{129, column(129, {2, 2})}, 1.0F}}));
  EXPECT_EQ(got.at(1).size(), 2U);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(std::get<2>(failures[0].indices.at(1)), 1);
}

// 1 - GMSHR, 1 - IMSHR and 1 - INVKERATIO formed first and negated: a share of one gives no entry,
// or -0 under kzc.
TEST_F(MarketEquations, OneLessShareNegated) {
  for (const std::int32_t c : {146, 147, 182}) fill(c, 1.0F);
  coef(146, {2, 1}) = 0.25F, coef(147, {2, 1}) = 0.25F, coef(182, {1}) = 0.25F;
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    market_equations::run(200, args());
    market_equations::run(204, args());
    for (const auto& [eq, var, other] : {std::tuple{48, 22, 2}, {53, 40, 2}, {97, 45, 1}})
      for (const auto& r : rows_of(eq, var)) {
        if (r.row == other) {
          ASSERT_EQ(r.entries.size(), 1U);
          EXPECT_EQ(r.entries[0].second, -0.75F);
          continue;
        }
        ASSERT_EQ(r.entries.size(), kzc ? 1U : 0U) << eq << " " << r.row;
        if (kzc) {
          EXPECT_TRUE(std::signbit(r.entries[0].second) && r.entries[0].second == 0.0F);
        }
      }
  }
}

// The margin rows: qtmfsd = qxs - atmfsd at (m, i, map_37(r), map_37(s)); E_qst, E_pt and
// E_atmfsd at the commodity c = map_1(m) of the margin.
TEST_F(MarketEquations, MarginRowsAsStated) {
  coef(165, {1}) = 0.5F, coef(165, {2}) = 0.0F;
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t m = 1; m <= 2; ++m) coef(166, {m, r}) = static_cast<float>(m + r) - 3.0F;
  market_equations::run(201, args());
  const auto qtm = assembled(57), qst = assembled(60), pt = assembled(61), atm = assembled(62);
  ASSERT_EQ(qtm.size(), 2U * 2U * 2U * 2U);
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t r = 1; r <= 2; ++r)
      for (std::int32_t i = 1; i <= 2; ++i)
        for (std::int32_t m = 1; m <= 2; ++m) {
          const std::int32_t rr = map(37, r), ss = map(37, s), row = m + 2 * ((i - 1) + 2 * ((r - 1) + 2 * (s - 1)));
          EXPECT_EQ(qtm.at(row), (Entries{{{46, column(46, {i, rr, ss})}, -1.0F},
                                          {{134, column(134, {m, i, rr, ss})}, 1.0F},
                                          {{137, column(137, {m, i, rr, ss})}, 1.0F}}));
        }
  ASSERT_EQ(qst.size(), 2U * 3U);
  ASSERT_EQ(pt.size(), 2U);
  ASSERT_EQ(atm.size(), 2U * 2U * 3U * 3U);
  for (std::int32_t m = 1; m <= 2; ++m) {
    const std::int32_t c = map(1, m);
    for (std::int32_t r = 1; r <= 3; ++r)
      EXPECT_EQ(qst.at(m + 2 * (r - 1)), nonzero({{{6, column(6, {c, r})}, coef(165, {m})}}));
    EXPECT_EQ(pt.at(m), nonzero({{{6, column(6, {c, 1})}, -coef(166, {m, 1})},
                                 {{6, column(6, {c, 2})}, -coef(166, {m, 2})},
                                 {{6, column(6, {c, 3})}, -coef(166, {m, 3})}}));
  }
  for (const auto& [row, e] : atm) EXPECT_EQ(e, (Entries{{{138, map(1, (row - 1) % 2 + 1)}, -1.0F}})) << row;
}

}  // namespace
