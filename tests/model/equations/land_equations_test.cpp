// Equation groups m00230 to m00235 on a small instance (the groups of the Tup quantities and the
// emissions in emission_equations_test.cpp): the nest equations through their source, the
// rows and generic calls of each group, the guarded power of the land supply curve, the shares of
// E_p_tldemA, the merged columns of the land-transformation tree, the pairs of E_bres and E_pds6
// with their range test, and the rows the equations state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "model/equations/land_equations.hpp"
#include "tests/model/equations/land_instance.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace land_test;
using submatrix_frame::Submatrix;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
double d(float x) { return static_cast<double>(x); }

// Stand-ins for the thirteen nest routines of E_qfaT and E_qoT: one constant row each.
struct NestStub {
  std::vector<Submatrix> routines;
  std::vector<const Submatrix*> qfa, qo;
  std::vector<equation_group::Equation> equations;
  NestStub() {
    const std::int32_t vars[] = {1, 74, 75, 76, 83, 84, 85, 74, 75, 76, 83, 85, 87};
    routines.resize(13);
    for (std::int32_t k = 0; k < 13; ++k) {
      Submatrix& s = routines[static_cast<std::size_t>(k)];
      s.number = 3459 + k;
      s.eqno = k < 7 ? 281 : 282;
      s.equation = k < 7 ? "E_qfaT" : "E_qoT";
      s.igno = k < 7 ? 10317 : 10318;
      s.variable = "stub";
      s.vcno = vars[k];
      s.constant = 1.0F;
    }
    for (std::size_t k = 0; k < 13; ++k) (k < 7 ? qfa : qo).push_back(&routines[k]);
    equations = {{"E_qfaT", 281, qfa}, {"E_qoT", 282, qo}};
  }
};

// The stub's equations, which m00230 builds first in place of the nest equations.
std::span<const equation_group::Equation> stub_281_282;

class LandEquations : public Land {
 protected:
  void SetUp() override {
    Land::SetUp();
    stub_281_282 = stub.equations;
    land_equations::nest_281_282 = [] { return stub_281_282; };
    // Divisors and power bases of the land supply curve nonzero: no guard fires.
    for (const std::int32_t c : {1005, 1012, 1013, 1020, 1021, 1023, 1024, 1025}) fill(c, 1.0F);
  }
  void TearDown() override {
    land_equations::nest_281_282 = &nest_equation_groups::head_230;
    Land::TearDown();
  }
  NestStub stub;
};

constexpr const auto& groups = land_equations::routines;
const std::int32_t first_eq[] = {283, 289, 299, 310, 320, 326}, last_eq[] = {288, 298, 309, 319, 325, 337};

// The row sets of each equation as stated.
std::vector<std::int32_t> row_sets(std::int32_t eq) {
  switch (eq) {
    case 283: case 290: return {17, 43};
    case 284: return {5, 1};
    case 285: return {39};
    case 286: return {5, 17, 1};
    case 287: case 288: case 289: return {1};
    case 291: case 292: case 293: case 294: case 295: case 296: return {41};
    case 298: return {17, 5, 50};
    case 299: return {17, 50};
    case 300: return {129, 5, 50};
    case 301: return {52, 5, 45};
    case 302: case 305: return {17, 870, 45};
    case 303: return {17, 871, 45};
    case 304: return {17, 45};
    case 306: return {872, 45};
    case 307: return {873, 45};
    case 308: case 309: case 310: return {895};
    case 311: return {895, 1};
    case 312: case 313: return {896};
    case 314: return {66, 68, 1};
    case 315: return {67, 68, 1};
    case 316: return {};
    case 317: case 329: case 330: return {86, 89, 92, 1};
    case 318: case 319: case 322: case 323: return {86, 90, eq < 320 ? 96 : 93, 1};
    case 320: return {86, 96, 1};
    case 321: return {86, 91, 96, 1};
    case 324: case 325: return {86, 90, 94, 1};
    case 326: case 327: case 328: return {89, 92, 1};
    case 331: return {421, 900, 1};
    case 332: return {319, 901, 1};
    case 333: case 334: return {86, 89, 898, 1};
    case 335: return {898, 1};
    case 336: return {900, 27};
    default: return {901, 27};
  }
}

// The coefficients the routines read have, in the instance's tables, the shapes of the model store.
TEST_F(LandEquations, CoefficientsHaveTheStoreShapes) { eq_test::expect_store_shapes(land_equations::places()); }

// Calls in order: each compiled routine once with its rows (N the product of its equation's row
// sets, one for a stub; E_AFALL1's aomac rows with a2 outermost), each generic call in its place;
// with doeq off the same generic calls and no row.
TEST_F(LandEquations, RowsAndGenericCallsInTableOrder) {
  const char* want_generic[] = {"283 284 284 286 287 288", "289 290 291 292 293 295 296 297 297",
                                "301 306 307 307 308 309", "310 311 316 316 317 317 318 319",
                                "320 320 321 321 321 322 323 324 325",
                                "326 326 327 327 328 328 329 329 330 330 331 332 333 334 335 336 337"};
  for (std::size_t g = 0; g < 6; ++g) {
    SCOPED_TRACE(230 + g);
    for (const bool doeq : {true, false}) {
      calls.clear();
      rows.clear();
      args().pgdoeq = doeq;
      if (status_of([&] { groups[g](args()); }) != -1) {
        for (const auto& l : cap.terminal) ADD_FAILURE() << l;
        return;
      }
      std::string generic, compiled;
      std::int32_t nrows = 0, want_rows = 0, eq = 0, var = 0;
      std::set<std::int32_t> seen;
      for (const auto& l : calls) {
        std::istringstream in(l.substr(2));
        if (l[0] == 'g' || l[0] == 'c') {
          EXPECT_EQ(nrows, want_rows) << eq << " " << var;
          EXPECT_EQ(seen.size(), static_cast<std::size_t>(nrows));
        }
        if (l[0] == 'g') {
          generic += (generic.empty() ? "" : " ") + l.substr(2);
          nrows = want_rows = 0;
          seen.clear();
          continue;
        }
        if (l[0] == 'c') {
          in >> eq >> var;
          compiled += " " + l.substr(2);
          nrows = 0;
          seen.clear();
          want_rows = doeq ? 1 : 0;
          if (doeq && eq > 282)
            for (const auto s : row_sets(eq)) want_rows *= jq::ssz(s);
          continue;
        }
        std::int32_t e = 0, v = 0, r = 0;
        std::istringstream row(l.substr(4));
        row >> e >> v >> r;
        EXPECT_EQ(e, eq);
        ++nrows;
        // Rows 1, 2, ... in order; the aomac rows of E_AFALL1_G and E_AFALL1_D with a2 outermost.
        if ((eq == 331 || eq == 332) && var == 343) {
          const std::int32_t na = jq::ssz(eq == 331 ? 421 : 319), nb = jq::ssz(eq == 331 ? 900 : 901);
          const std::int32_t k = nrows - 1, a1 = k % na, a3 = (k / na) % jq::ssz(1), a2 = k / (na * jq::ssz(1));
          EXPECT_EQ(r, 1 + a1 + na * (a2 + nb * a3)) << l;
        } else {
          EXPECT_EQ(r, nrows) << l;
        }
        seen.insert(r);
      }
      EXPECT_EQ(nrows, want_rows);
      EXPECT_EQ(generic, want_generic[g]);
      std::string places;
      if (g == 0)
        for (const auto& s : stub.routines) places += " " + std::to_string(s.eqno) + " " + std::to_string(s.vcno);
      for (const auto& p : land_equations::places())
        if (p.routine && p.eqno >= first_eq[g] && p.eqno <= last_eq[g])
          places += " " + std::to_string(p.eqno) + " " + std::to_string(p.routine->vcno);
      EXPECT_EQ(compiled, places);
    }
  }
}

TEST_F(LandEquations, M00230StopsWhileEquations281And282AreNotLinked) {
  land_equations::nest_281_282 = [] { return std::span<const equation_group::Equation>{}; };
  EXPECT_EQ(status_of([] { land_equations::run(230, args()); }), 4);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(), [](const std::string& l) {
    return l.find("E-Equations 281 and 282 not linked to m00230") != std::string::npos;
  }));
}

// The guarded power of E_d_z1 (s03496, d_b1): with COEF_G1_I = 1 and COEF_Z1 = 0 the entry is
// -(Q - P), Q = COEF_G1; a failure records its code, power 1 and the operands and gives P = 1.
TEST_F(LandEquations, PowerTable) {
  struct Case {
    float q, h;
    double p;        // NaN: not a number
    std::int32_t code;
  };
  const double qnan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {2, 2, 4, 0},       {2, 0, 1, 0},       {2, -1, 0.5, 0},     {2, 0.5F, std::sqrt(2.0), 0}, {2, nan, qnan, 0},
      {0, 2, 0, 0},       {0, 0, 1, 11},      {0, -1, 1, 12},      {0, 0.5F, 0, 0},              {0, nan, 1, 14},
      {-2, 2, 4, 0},      {-2, 0, 1, 13},     {-2, -1, -0.5, 0},   {-2, 0.5F, 1, 14},            {-2, nan, 1, 14},
      {nan, 2, qnan, 0},  {nan, 0, 1, 13},    {nan, -1, qnan, 0},  {nan, 0.5F, 1, 14},           {nan, nan, 1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Q " << c.q << " h " << c.h);
    rows.clear();
    calls.clear();
    failures.clear();
    fill(1023, 0.0F);
    // Row 1 reads COEF_G1(map(96, 1)) = COEF_G1(2); row 2 is Q = 1, h = 1.
    coef(1020, {2}) = c.q;
    coef(1020, {1}) = 1.0F;
    coef(1026, {1}) = c.h;
    coef(1026, {2}) = 1.0F;
    run(3496);
    const auto got = rows_of(291, 313);
    ASSERT_EQ(got.size(), 2U);
    const float want = static_cast<float>(-(d(c.q) - c.p));
    if (std::isnan(want)) {
      ASSERT_EQ(got.at(1).size(), 1U);
      EXPECT_TRUE(std::isnan(got.at(1).at(1)));
    } else if (want == 0.0F) {
      EXPECT_TRUE(got.at(1).empty());
    } else {
      EXPECT_EQ(got.at(1), (Entries{{1, want}}));
    }
    EXPECT_EQ(got.at(2), (Entries{}));  // -(1 - 1)
    if (c.code == 0) {
      EXPECT_TRUE(failures.empty());
      continue;
    }
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].ier, c.code);
    EXPECT_EQ(failures[0].number, 1);
    EXPECT_EQ(std::isnan(failures[0].v1), std::isnan(c.q));
    if (!std::isnan(c.q)) {
      EXPECT_EQ(failures[0].v1, c.q);
    }
    if (!std::isnan(c.h)) {
      EXPECT_EQ(failures[0].v2, c.h);
    }
    EXPECT_EQ(failures[0].index_value, 1);
    // Both rows handed over before the report.
    EXPECT_EQ(calls.back(), "ier " + std::to_string(c.code));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& l) { return l[0] == 'r'; }), 2);
  }
}

// Only the first failure of a call is recorded: row 1 raises zero to a negative power, row 2 zero
// to the power zero; in s03497 a zero COEF_G1 fails division 3 before the power.
TEST_F(LandEquations, FirstFailureOfACall) {
  fill(1020, 0.0F);
  coef(1026, {1}) = -1.0F;
  coef(1026, {2}) = 0.0F;
  run(3496);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 12);
  EXPECT_EQ(failures[0].index_value, 1);
  failures.clear();
  rows.clear();
  fill(1019, 2.0F);
  fill(1026, 2.0F);
  fill(1023, 1.0F);
  run(3497);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 3);
  EXPECT_EQ(failures[0].v1, 4.0F);  // COEF_B1 H1
  EXPECT_EQ(failures[0].v2, 0.0F);
  // R = 1, Q = 0, P = 0: -(B - 0)(Z1 + 1) = -4.
  EXPECT_EQ(rows_of(291, 314).at(1), (Entries{{1, -4.0F}}));
}

// E_p_tldemA: a row with S > 0 holds ssz(17) entries -LDEM / S summing to -1; S = 0 or S < 0 none
// (zeros with kzc).
TEST_F(LandEquations, TldemSharesSumToMinusOne) {
  for (std::int32_t j = 1; j <= 3; ++j)
    for (std::int32_t l = 1; l <= 2; ++l) coef(14, {j, l, 1}) = 0.3F * static_cast<float>(j) + 0.7F * static_cast<float>(l);
  coef(14, {1, 1, 2}) = 0.0F;  // row (1, 2): S = 0
  coef(14, {2, 1, 2}) = -1.0F;
  coef(14, {2, 2, 2}) = 0.5F;  // row (2, 2): S < 0
  coef(14, {3, 1, 2}) = 1.0F;
  coef(14, {3, 2, 2}) = 3.0F;
  run(3475);
  auto got = rows_of(284, 305);
  ASSERT_EQ(got.size(), 6U);
  for (std::int32_t row = 1; row <= 6; ++row) {
    const std::int32_t j = (row - 1) % 3 + 1, r = (row - 1) / 3 + 1;
    if (r == 2 && j < 3) {
      EXPECT_TRUE(got.at(row).empty()) << row;
      continue;
    }
    double sum = 0.0;
    ASSERT_EQ(got.at(row).size(), 2U) << row;
    for (const auto& [col, x] : got.at(row)) sum += d(x);
    EXPECT_NEAR(sum, -1.0, 1e-6) << row;
    EXPECT_EQ(got.at(row).count(column(305, {j, 1, r})), 1U);
  }
  EXPECT_EQ(got.at(6).at(column(305, {3, 2, 2})), -0.75F);
  rows.clear();
  vqinc1::kzc = true;
  run(3475);
  got = rows_of(284, 305);
  EXPECT_EQ(got.at(4), (Entries{{column(305, {1, 1, 2}), 0.0F}, {column(305, {1, 2, 2}), 0.0F}}));
}

// E_qcetland at node 1 (parent of nests 1 and 2) and node 2 (parent of nest 3); node 3 is a child
// of nests 1 and 2, nodes 2 and 5 are in set 874.
TEST_F(LandEquations, LandTreeMergesParentsAndChildren) {
  for (std::int32_t x = 1; x <= 4; ++x)
    for (std::int32_t r = 1; r <= 2; ++r) coef(1028, {x, r}) = 0.125F * static_cast<float>(x) + static_cast<float>(r);
  for (const std::int32_t n : {3538, 3539, 3540}) run(n);
  for (std::int32_t a2 = 1; a2 <= 2; ++a2) {
    SCOPED_TRACE(a2);
    const std::int32_t R = map(101, a2);
    auto c28 = [&](std::int32_t node) { return d(coef(1028, {node - 1, R})); };  // 872 holds nodes 2 to 5
    const float s1 = static_cast<float>(c28(2) + c28(3)), s2 = static_cast<float>(c28(3) + c28(4)),
                s3 = static_cast<float>(c28(5));
    auto col = [&](std::int32_t node) { return column(320, {node, a2}); };
    const std::int32_t row1 = 1 + 5 * (a2 - 1), row2 = row1 + 1, row3 = row1 + 2, row5 = row1 + 4;
    EXPECT_EQ(rows_of(307, 321).at(row1), (Entries{{col(1), s1 + s2}, {col(2), -s1}, {col(3), -s1 - s2}, {col(4), -s2}}));
    EXPECT_EQ(rows_of(307, 320).at(row1), (Entries{{col(1), 1.0F}, {col(2), -1.0F}, {col(3), -2.0F}, {col(4), -1.0F}}));
    EXPECT_EQ(rows_of(307, 321).at(row2), (Entries{{col(2), s3}, {col(5), -s3}}));
    EXPECT_EQ(rows_of(307, 320).at(row2), (Entries{{col(2), 1.0F}, {col(5), -1.0F}}));
    EXPECT_EQ(rows_of(307, 320).at(row3), (Entries{{col(3), 1.0F}}));
    EXPECT_TRUE(rows_of(307, 321).at(row3).empty());
    const Entries qe = {{column(168, {map(112, 1), R}), -1.0F}, {column(168, {map(112, 2), R}), -1.0F}};
    EXPECT_EQ(rows_of(307, 168).at(row2), qe);
    EXPECT_EQ(rows_of(307, 168).at(row5), qe);
    EXPECT_TRUE(rows_of(307, 168).at(row1).empty());
  }
}

// E_pcetlandB: row a1 of set 872 (node 3 is its second element) gets +1 on its node and, from the
// terms whose children name a1, minus the parents' shares; node 1 from nests 1 and 2 merges.
TEST_F(LandEquations, PcetlandBMergesTheTerms) {
  coef(1033, {1, 1}) = 0.25F;
  coef(1033, {1, 2}) = 0.5F;
  coef(1034, {1, 1}) = 0.125F;
  coef(1034, {1, 2}) = 2.0F;
  coef(1035, {1, 1}) = 4.0F;
  run(3536);
  const auto got = rows_of(306, 321);
  ASSERT_EQ(got.size(), 8U);
  auto col = [](std::int32_t node, std::int32_t r) { return column(321, {node, r}); };
  EXPECT_EQ(got.at(1), (Entries{{col(2, 1), 1.0F}, {col(1, 1), -0.25F}}));           // node 2: nest 1
  EXPECT_EQ(got.at(2), (Entries{{col(3, 1), 1.0F}, {col(1, 1), -0.25F - 0.125F}}));  // node 3: nests 1, 2
  EXPECT_EQ(got.at(3), (Entries{{col(4, 1), 1.0F}, {col(1, 1), -0.125F}}));          // node 4: nest 2
  EXPECT_EQ(got.at(4), (Entries{{col(5, 1), 1.0F}, {col(2, 1), -4.0F}}));            // node 5: nest 3
  EXPECT_EQ(got.at(6), (Entries{{col(3, 2), 1.0F}, {col(1, 2), -2.5F}}));
}

// E_bres, E_pds6: elements 1 and 3 of set 895 name the same pair; one column, two rows, -1 each.
TEST_F(LandEquations, PairsOfBresAndPds) {
  integers[1047] = {1, 2, 1};
  integers[1048] = {2, 1, 2};
  for (const auto& [n, eq, var] : {std::tuple{3542, 308, 323}, std::tuple{3544, 309, 6}}) {
    run(n);
    const std::int32_t same = column(var, {map(138, 1), map(38, 2)});
    EXPECT_EQ(rows_of(eq, var), (std::map<std::int32_t, Entries>{{1, {{same, -1.0F}}},
                                                                   {2, {{column(var, {map(138, 2), map(38, 1)}), -1.0F}}},
                                                                   {3, {{same, -1.0F}}}}));
  }
}

// A position outside the small set of its map stops the run before the first row as every reader
// of the subset maps does, naming the submatrix, the coefficient and the element.
TEST_F(LandEquations, PairOutsideItsMapStops) {
  struct Bad {
    std::int32_t routine, csno, element, value, subset;
    const char* value_text;
  };
  const Bad cases[] = {{3542, 1047, 2, 3, 138, "c01047(2) = 3, where submatrix s03542 asks for element 3 of subset 138"},
                       {3544, 1048, 3, 0, 38, "c01048(3) = 0, where submatrix s03544 asks for element 0 of subset 38"}};
  for (const Bad& b : cases) {
    rows.clear();
    cap.terminal.clear();
    integers[1047] = {1, 1, 1};
    integers[1048] = {1, 1, 1};
    integers[b.csno][static_cast<std::size_t>(b.element - 1)] = b.value;
    EXPECT_EQ(status_of([&] { run(b.routine); }), 1);
    EXPECT_TRUE(rows.empty());
    expect_element_stop(b.value_text, b.value, b.subset);
  }
}

// E_p_landsupplyA: p_landsupply(n) - LANDELAST p_lprice(n) - ASYMPTOTE / LANDSUPPLY p_asymptote = 0,
// n = map(98, r); a zero LANDSUPPLY gives 1.0 and division 1 with the numerator and index "r".
TEST_F(LandEquations, LandsupplyARows) {
  coef(998, {1}) = 3.0F;
  coef(998, {2}) = 5.0F;
  coef(1005, {1}) = 4.0F;
  coef(1005, {3}) = 0.0F;
  coef(1009, {1}) = 0.5F;
  coef(1009, {2}) = 0.25F;
  for (const std::int32_t n : {3477, 3478, 3479}) run(n);
  // Row 1: n = 3, ASYMPTOTE(map(94, 1)) = ASYMPTOTE(2); row 2: n = 1, ASYMPTOTE(1).
  EXPECT_EQ(rows_of(285, 303).at(1), (Entries{{1, 1.0F}}));
  EXPECT_EQ(rows_of(285, 303).at(2), (Entries{{2, -0.75F}}));
  EXPECT_EQ(rows_of(285, 304).at(1), (Entries{{3, -0.5F}}));
  EXPECT_EQ(rows_of(285, 304).at(2), (Entries{{1, -0.25F}}));
  EXPECT_EQ(rows_of(285, 308).at(1), (Entries{{3, 1.0F}}));
  EXPECT_EQ(rows_of(285, 308).at(2), (Entries{{1, 1.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].v1, -5.0F);
  EXPECT_EQ(failures[0].v2, 0.0F);
  EXPECT_EQ(failures[0].index_value, 1);
}

// E_p_landsupplyB: LPRICE / LPRICEI / 100 p_lprice(n) - 1 / Z3 d_a1 + A1 / Z3^2 d_z3 = 0; a zero
// Z3 fails division 3 in s03507 and division 5 in s03508, each routine on its own.
TEST_F(LandEquations, LandsupplyBRows) {
  coef(999, {1}) = 200.0F;
  coef(999, {2}) = 50.0F;
  coef(1012, {1}) = 4.0F;
  coef(1012, {2}) = 2.0F;
  coef(1018, {1}) = 3.0F;
  coef(1018, {2}) = 6.0F;
  coef(1025, {1}) = 2.0F;
  coef(1025, {2}) = 0.0F;
  for (const std::int32_t n : {3506, 3507, 3508}) run(n);
  const float lp1 = static_cast<float>(d(50.0F * 0.01F) / 2.0), lp2 = static_cast<float>(d(200.0F * 0.01F) / 4.0);
  EXPECT_EQ(rows_of(294, 304).at(1), (Entries{{map(99, 1), lp1}}));
  EXPECT_EQ(rows_of(294, 304).at(2), (Entries{{map(99, 2), lp2}}));
  EXPECT_EQ(rows_of(294, 312).at(1), (Entries{{1, -0.5F}}));
  EXPECT_EQ(rows_of(294, 312).at(2), (Entries{{2, 1.0F}}));
  EXPECT_EQ(rows_of(294, 317).at(1), (Entries{{1, 6.0F / 4.0F}}));
  EXPECT_EQ(rows_of(294, 317).at(2), (Entries{{2, 1.0F}}));
  ASSERT_EQ(failures.size(), 2U);
  EXPECT_EQ(failures[0].number, 3);
  EXPECT_EQ(failures[0].v1, -1.0F);
  EXPECT_EQ(failures[1].number, 5);
  EXPECT_EQ(failures[1].v1, 3.0F);
  EXPECT_EQ(failures[1].index_value, 2);
}

// E_pebB: peb - pe where EVFB > 0, qfe alone where EVFB <= 0; a NaN EVFB gives no entry.
TEST_F(LandEquations, PebBRows) {
  fill(37, 1.0F);
  coef(37, {3, 2, 1}) = 0.0F;   // a1 = 1 (i = 3), a2 = 2, a3 = 1
  coef(37, {1, 1, 2}) = nan;    // a1 = 2 (i = 1), a2 = 1, a3 = 2
  coef(37, {1, 3, 1}) = -2.0F;  // a1 = 2, a2 = 3, a3 = 1
  for (const std::int32_t n : {3515, 3516, 3517}) run(n);
  for (std::int32_t a3 = 1; a3 <= 2; ++a3)
    for (std::int32_t a2 = 1; a2 <= 3; ++a2)
      for (std::int32_t a1 = 1; a1 <= 2; ++a1) {
        const std::int32_t row = a1 + 2 * ((a2 - 1) + 3 * (a3 - 1)), i = map(35, a1), k = map(109, a3);
        const float e = coef(37, {i, a2, k});
        const bool on = e > 0.0F;
        const Entries self = {{column(14, {i, a2, k}), 1.0F}};
        EXPECT_EQ(rows_of(298, 14).at(row), on ? self : Entries{}) << row;
        EXPECT_EQ(rows_of(298, 15).at(row), e <= 0.0F ? self : Entries{}) << row;  // a NaN: neither
        const Entries pe = {{column(167, {map(112, a1), k}), -1.0F}};
        EXPECT_EQ(rows_of(298, 167).at(row), on ? pe : Entries{}) << row;
      }
}

// E_qes2B: qes + endwslack + c00179 (pes - pe) - qe where REVSHR > 0, qes alone where not.
TEST_F(LandEquations, Qes2BRows) {
  for (std::int32_t i = 1; i <= 3; ++i)
    for (std::int32_t r = 1; r <= 2; ++r) coef(179, {i, r}) = static_cast<float>(i) + 0.5F * static_cast<float>(r);
  fill(180, 0.5F);
  coef(180, {2, 1, 2}) = 0.0F;  // a1 = 1 (i = 2), a2 = 1, a3 = 1 (R = 2)
  coef(180, {3, 2, 1}) = nan;   // a1 = 2 (i = 3), a2 = 2, a3 = 2 (R = 1)
  coef(179, {2, 1}) = 0.0F;     // a1 = 1, a3 = 2: REVSHR > 0 but c00179 = 0
  for (const std::int32_t n : {3523, 3524, 3525, 3526, 3527}) run(n);
  for (std::int32_t a3 = 1; a3 <= 2; ++a3)
    for (std::int32_t a2 = 1; a2 <= 3; ++a2)
      for (std::int32_t a1 = 1; a1 <= 2; ++a1) {
        const std::int32_t row = a1 + 2 * ((a2 - 1) + 3 * (a3 - 1)), i = map(114, a1), R = map(101, a3);
        const bool on = coef(180, {i, a2, R}) > 0.0F;
        const float c = coef(179, {i, R});
        auto only_if = [&](std::int32_t col, float x) { return on && x != 0.0F ? Entries{{col, x}} : Entries{}; };
        EXPECT_EQ(rows_of(301, 12).at(row), only_if(column(12, {i, a2, R}), c)) << row;
        EXPECT_EQ(rows_of(301, 13).at(row), (Entries{{column(13, {i, a2, R}), 1.0F}})) << row;
        EXPECT_EQ(rows_of(301, 63).at(row), only_if(column(63, {i, R}), 1.0F)) << row;
        EXPECT_EQ(rows_of(301, 167).at(row), only_if(column(167, {map(115, a1), R}), -c)) << row;
        EXPECT_EQ(rows_of(301, 168).at(row), only_if(column(168, {map(115, a1), R}), -1.0F)) << row;
      }
}

}  // namespace

namespace {

using namespace land_test;

// With kzc the tree's zero candidates are entries too, each column once per row, and a zero that
// meets an entered column leaves its value as it was.
TEST_F(Land, LandTreeZerosWithKzc) {
  for (std::int32_t x = 1; x <= 4; ++x) coef(1028, {x, 1}) = 0.5F * static_cast<float>(x);
  run(3540);
  const auto plain = rows_of(307, 321);
  rows.clear();
  vqinc1::kzc = true;
  for (const std::int32_t n : {3539, 3540}) run(n);
  const auto with_zeros = rows_of(307, 321);  // rows_of fails on a column twice in a row
  for (const auto& [row, entries] : plain)
    for (const auto& [col, v] : entries) EXPECT_EQ(with_zeros.at(row).at(col), v) << row << " " << col;
  // Node 3 (row 3) is no parent: from nests 1 to 3 the parents' columns 1, 1, 2 and the children's
  // 2, 3 | 3, 4 | 5 give the distinct columns 1 to 5, all zero.
  const Entries zeros = {{1, 0.0F}, {2, 0.0F}, {3, 0.0F}, {4, 0.0F}, {5, 0.0F}};
  EXPECT_EQ(with_zeros.at(3), zeros);
  // qcetland: +1 on its own column and zeros on the children of all three nests.
  EXPECT_EQ(rows_of(307, 320).at(3), (Entries{{2, 0.0F}, {3, 1.0F}, {4, 0.0F}, {5, 0.0F}}));
}

}  // namespace
