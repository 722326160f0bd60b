// Equation groups m00205 to m00210 on a small instance: the tables against the block numbers, the
// rows and generic calls of each group, the merged trade and savings entries, the integer switch
// 1 - c00186 through kqintop, the value rows of world trade under a uniform change, the guarded
// divisions by GLOBINV and NETINV, the selected sums and the ID01 entries.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "base/hooks.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/model/equations/investment_instance.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace investment_test;
namespace g3 = investment_equations;

constexpr const auto& groups = g3::routines;
const equation_group::Group* tables[] = {&g3::table(205), &g3::table(206), &g3::table(207),
                                         &g3::table(208), &g3::table(209), &g3::table(210)};

std::size_t count_generic() {
  std::size_t n = 0;
  for (const auto& l : calls) n += l.rfind("g ", 0) == 0;
  return n;
}

// Every place numbered from 2677 to 2910 without gap, each compiled routine named by its place;
// the compiled and generic counts of each group; the equations built wholly by the generic builder.
TEST(InvestmentEquationsTables, RoutinesStandAtTheirPlaces) {
  const auto places = g3::places();
  ASSERT_EQ(places.size(), 234U);
  std::int32_t next = 2677, compiled = 0;
  for (const auto& p : places) {
    EXPECT_EQ(p.number, next++);
    if (p.routine) {
      ++compiled;
      EXPECT_EQ(p.routine->number, p.number);
      EXPECT_EQ(p.routine->eqno, p.eqno);
    }
  }
  EXPECT_EQ(compiled, 102);
  const std::pair<int, int> counts[] = {{21, 13}, {30, 5}, {12, 32}, {6, 40}, {18, 22}, {15, 20}};
  std::set<std::string_view> generic_only;
  std::int32_t eqno = 99;
  for (std::size_t g = 0; g < 6; ++g) {
    EXPECT_EQ(tables[g]->number, static_cast<std::int32_t>(205 + g));
    int c = 0, n = 0;
    for (const auto& e : tables[g]->equations) {
      EXPECT_EQ(e.number, eqno++);
      bool any = false;
      for (const auto* s : e.places) {
        (s ? c : n) += 1;
        any |= s != nullptr;
        if (s) {
          EXPECT_EQ(s->equation, e.name);
        }
      }
      if (!any) generic_only.insert(e.name);
    }
    EXPECT_EQ(std::make_pair(c, n), counts[g]) << 205 + g;
  }
  EXPECT_EQ(eqno, 157);
  const std::set<std::string_view> want = {
      "E_rorc",      "E_del_indtaxr", "E_del_ttaxr", "E_pfactor", "E_rorg",     "E_walras_sup", "E_walras_dem",
      "E_walraslack", "E_pfactreal",  "E_pdw",       "E_tot",     "E_compvalad", "E_vxwreg",    "E_vxwwld",
      "E_vmwreg",    "E_pxwreg",      "E_pxwwld",    "E_pmwreg",  "E_qxwreg",   "E_qxwwld",     "E_qmwreg"};
  EXPECT_EQ(generic_only, want);
}

class InvestmentEquations : public InvestmentInstance {
 protected:
  void no_guard() {
    for (const std::int32_t c : {100, 183, 99}) fill(c, 1.0F);
  }
};

// The coefficients the routines read have, in the instance's tables, the shapes of the model store.
TEST_F(InvestmentEquations, CoefficientsHaveTheStoreShapes) { eq_test::expect_store_shapes(investment_equations::places()); }

// Every set of size 2: each compiled routine hands over one row per row of its equation, in order,
// once per row; the generic calls come 13, 5, 32, 40, 22, 20 times; with doeq off the same generic
// calls and no rows.
TEST_F(InvestmentEquations, RowsAndGenericCalls) {
  no_guard();
  const std::size_t want_generic[] = {13, 5, 32, 40, 22, 20};
  for (const bool doeq : {true, false}) {
    args().pgdoeq = doeq;
    jq::ceqrinfo.fill(-1.0F);
    for (std::size_t g = 0; g < 6; ++g) {
      SCOPED_TRACE(testing::Message() << 205 + g << " doeq " << doeq);
      rows.clear();
      calls.clear();
      groups[g](args());
      EXPECT_EQ(count_generic(), want_generic[g]);
      std::vector<std::string> want;
      for (const auto& e : tables[g]->equations)
        for (const auto* s : e.places) {
          if (!s) {
            want.push_back("g " + std::to_string(e.number));
            continue;
          }
          const std::string id = std::to_string(e.number) + " " + std::to_string(s->vcno);
          want.push_back("c " + id);
          if (!doeq) continue;
          const std::int32_t n = 1 << s->neq;  // every row set of size 2
          for (std::int32_t r = 1; r <= n; ++r) want.push_back("row " + id + " " + std::to_string(r));
        }
      EXPECT_EQ(calls, want);
    }
  }
  EXPECT_FLOAT_EQ(jq::ceqrinfo(100, 168), -1.0F);  // untouched with doeq off
}

// E_vgdp's qxs with N1 = 2, N2 = 1: with kzc three entries per row, the exports then the one new
// import, column (c, r, r) holding -VFOB + VCIF; equal values there hand a zero that the store
// leaves out without kzc.
TEST_F(InvestmentEquations, TradeEntriesMerge) {
  sizes = {{COMM, 1}};
  rebuild();
  for (std::int32_t a = 1; a <= 2; ++a)
    for (std::int32_t s = 1; s <= 2; ++s) {
      coef(59, {1, a, s}) = static_cast<float>(10 * a + s);
      coef(60, {1, a, s}) = static_cast<float>(100 * a + s);
    }
  vqinc1::kzc = true;
  run(2819);
  const auto got = rows_of(128, 46);
  ASSERT_EQ(got.size(), 2U);
  using E = std::vector<std::pair<std::int32_t, float>>;
  EXPECT_EQ(got[0].entries, (E{{column(46, {1, 1, 1}), -11.0F + 101.0F}, {column(46, {1, 1, 2}), -12.0F},
                               {column(46, {1, 2, 1}), 201.0F}}));
  EXPECT_EQ(got[1].entries, (E{{column(46, {1, 2, 1}), -21.0F}, {column(46, {1, 2, 2}), -22.0F + 202.0F},
                               {column(46, {1, 1, 2}), 102.0F}}));
  // E_qgdp's routine is the same body.
  rows.clear();
  run(2836);
  EXPECT_EQ(rows_of(130, 46)[1].entries, got[1].entries);

  // VFOB(1, 1, 1) = VCIF(1, 1, 1): the merged zero reaches the store, which drops it without kzc.
  coef(60, {1, 1, 1}) = 11.0F;
  vqinc1::kzc = false;
  rows.clear();
  run(2819);
  EXPECT_EQ(rows_of(128, 46)[0].entries.front(), std::make_pair(column(46, {1, 1, 1}), 0.0F));
  submatrix_frame::row_sink = nullptr;
  xqmnz::eqnz = 0;
  run(2819);
  EXPECT_EQ(xqmnz::eqnz, 5);  // 3 + 3 handed, the zero left out
  EXPECT_FLOAT_EQ(jq::ceqrinfo(128, 46), 5.0F);
}

// E_psave: a quotient of 1.0 at s = r cancels the -1.0 to an entry 0.0 in column r; an "x" column
// r loses both terms.
TEST_F(InvestmentEquations, SavingsPriceMerges) {
  fill(100, 2.0F);
  coef(99, {1}) = 3.0F, coef(56, {1}) = 5.0F;  // -(3 - 5) / 2 = 1
  coef(99, {2}) = 7.0F, coef(56, {2}) = 1.0F;  // -(7 - 1) / 2 = -3
  run(2701);
  auto got = rows_of(105, 44);
  ASSERT_EQ(got.size(), 2U);
  using E = std::vector<std::pair<std::int32_t, float>>;
  EXPECT_EQ(got[0].entries, (E{{1, 0.0F}, {2, -3.0F}}));
  EXPECT_EQ(got[1].entries, (E{{2, -4.0F}, {1, 1.0F}}));
  vqinc1::fmrhsc = true;
  vqinc5::shenv(jq::colbf(44) + 1, 1) = "x";
  rows.clear();
  run(2701);
  got = rows_of(105, 44);
  EXPECT_EQ(got[0].entries, (E{{2, -3.0F}}));
  EXPECT_EQ(got[1].entries, (E{{2, -4.0F}}));
}

// 1 - c00186 directly within +-1e9, otherwise through kqintop: the globalcgds entry of E_qinvA is
// -(1 - c00186), rore and rorg carry c00186 and its negation without kqintop; an overflow sets the
// run's flag (d = 1) before the block's closing check.
TEST_F(InvestmentEquations, SwitchDifference) {
  // The run's flag as the block's closing check sees it (a static: the hook takes no capture).
  static bool flag_at_check;
  flag_at_check = false;
  submatrix_frame::services.kqaprw2 = [](bool, std::int32_t, bool, std::int32_t, std::string_view, std::string_view,
                                         ErrorText&) { flag_at_check = kqbas1_variables::intarithproblem; };
  struct Case {
    std::int32_t c;
    bool flag_before;
    std::int32_t d;
    bool flag_after;
  };
  const Case cases[] = {{0, false, 1, false},
                        {1, false, 0, false},
                        {1000000001, false, -1000000000, false},
                        {1500000000, false, -1499999999, false},
                        {INT_MIN, false, 1, true},
                        {1000000001, true, 1, true},
                        {1000000000, true, -999999999, true}};
  vqinc1::kzc = true;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.c);
    kqbas1_variables::intarithproblem = k.flag_before;
    switch_value = k.c;
    rows.clear();
    run(2687);
    EXPECT_EQ(flag_at_check, k.flag_after);
    EXPECT_EQ(kqbas1_variables::intarithproblem, k.flag_after);
    const auto g = rows_of(102, 65);
    ASSERT_EQ(g.size(), 4U);
    EXPECT_EQ(g[0].entries.at(0).second, static_cast<float>(-static_cast<std::int64_t>(k.d)));
    run(2689);
    run(2690);
    EXPECT_EQ(rows_of(102, 173)[0].entries.at(0).second, static_cast<float>(k.c));
    // The negation in 32 bits: -INT_MIN stays INT_MIN.
    EXPECT_EQ(rows_of(102, 176)[0].entries.at(0).second, static_cast<float>(k.c == INT_MIN ? INT_MIN : -k.c));
  }
  kqbas1_variables::intarithproblem = false;
}

// The overflow is reported at the end of the rore block of E_globalcgdsA: fatal by default, a
// counted warning with "arithmetic problems = warn".
TEST_F(InvestmentEquations, SwitchOverflowReported) {
  no_guard();
  submatrix_frame::services.kqaprw2 = &::kqaprw2;
  submatrix_frame::services.kqaprw = &::kqaprw;
  base_hooks::xqier = [](std::int32_t, std::int32_t, ErrorText&) {};
  switch_value = INT_MIN;
  fill(99, 2.0F);
  kqbas1_variables::arithmeticproblemfatal = false;
  run(2698);
  EXPECT_EQ(kqbas1_variables::numberarithmeticproblemsfound, 1);
  EXPECT_EQ(args().errmes.view().substr(0, 22), "W-Arithmetic problem -");
  // rore: -(REAL(1) NETINV) / GLOBINV with d = 1.
  EXPECT_EQ(rows_of(104, 173)[0].entries.at(0).second, -2.0F);
  kqbas1_variables::intarithproblem = false;
  kqbas1_variables::arithmeticproblemfatal = true;
  EXPECT_EQ(status_of([] { run(2698); }), 1);
  kqbas1_variables::intarithproblem = false;
  base_hooks::xqier = &base_hooks::default_xqier;
}

// GLOBINV = 0: s02695 records division 1 at (w = 1, r = 1) and enters 1.0 everywhere; with the kb
// submatrix not needed, s02697 records division 3. A zero NETINV in E_qinvA ends the run after the
// kb block.
TEST_F(InvestmentEquations, GuardedDivisions) {
  no_guard();
  fill(100, 0.0F);
  fill(57, 3.0F);
  switch_value = 2;
  stop_at_report = true;
  EXPECT_EQ(status_of([] { run(2695); }), 1);
  ASSERT_EQ(failures.size(), 1U);
  using I = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].indices, (I{{"w", 21, 1}, {"r", 1, 1}}));
  EXPECT_FLOAT_EQ(failures[0].v1, 6.0F);
  EXPECT_FLOAT_EQ(failures[0].v2, 0.0F);
  const auto got = rows_of(104, 45);
  ASSERT_EQ(got.size(), 2U);  // every row handed over before the report
  for (const auto& r : got)
    for (const auto& [col, x] : r.entries) EXPECT_EQ(x, 1.0F);

  failures.clear();
  calls.clear();
  jq::smnd(45) = "n";
  EXPECT_EQ(status_of([] { g3::run(205, args()); }), 1);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].number, 3);
  EXPECT_EQ(calls.back(), "ier 2");
  EXPECT_EQ(calls[calls.size() - 2], "row 104 131 2");

  // NETINV zero at the first element of set 72 (REG 2 through p151).
  rebuild();
  no_guard();
  maps = {};
  coef(99, {1}) = 0.0F;
  fill(57, 1.0F);
  stop_at_report = true;
  EXPECT_EQ(status_of([] { g3::run(205, args()); }), 1);
  EXPECT_EQ(calls.back(), "ier 2");
  EXPECT_EQ(calls[calls.size() - 2], "row 102 45 4");
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].indices, (I{{"w", 21, 1}, {"r", 72, 1}}));
  EXPECT_FLOAT_EQ(failures[0].v1, -1.0F);  // -(REAL(1 - 0) VDEP)
}

// A row's value in the uniform change: x on every price and quantity, 2x on the value variable.
double uniform_change(const Row& r, std::int32_t value_variable) {
  double s = 0.0;
  for (const auto& [col, x] : r.entries) s += static_cast<double>(x) * (r.var == value_variable ? 2.0 : 1.0);
  return s;
}

// The value rows vanish under a uniform change when the data balance: E_vxwfob with VXW = the sum
// of VFOB over destinations plus VST, E_valuewu with VWOU = the sums of VFP, VPP and VGP.
TEST_F(InvestmentEquations, ValueRowsBalance) {
  float seed = 1.0F;
  auto next = [&] { return seed = std::fmod(seed * 7.3F + 0.37F, 9.0F) + 0.5F; };
  for (auto c : {59, 62, 63, 70, 72})
    for (auto& x : coefficients.at(c)) x = next();
  for (std::int32_t i = 1; i <= 2; ++i)
    for (std::int32_t r = 1; r <= 2; ++r) {
      double v = coef(62, {i, r});  // identity p1: margin j = i
      for (std::int32_t s = 1; s <= 2; ++s) v += coef(59, {i, r, s});
      coef(191, {i, r}) = static_cast<float>(v);
    }
  for (std::int32_t i = 1; i <= 2; ++i) {
    double v = 0.0;
    for (std::int32_t k = 1; k <= 2; ++k) {
      for (std::int32_t j = 1; j <= 2; ++j) v += coef(63, {map(237, i), j, k});
      v += coef(72, {map(234, i), k}) + coef(70, {map(234, i), k});
    }
    coef(205, {map(233, i)}) = static_cast<float>(v);
  }
  g3::run(209, args());
  for (const auto& [eq, value_variable] : {std::pair{133, 195}, std::pair{141, 213}}) {
    std::map<std::int32_t, double> total, scale;
    for (const auto& r : rows)
      if (r.eq == eq) {
        total[r.row] += uniform_change(r, value_variable);
        for (const auto& [col, x] : r.entries) scale[r.row] += std::fabs(x);
      }
    ASSERT_EQ(total.size(), eq == 133 ? 4U : 2U);
    for (const auto& [row, t] : total) EXPECT_NEAR(t / scale[row], 0.0, 1e-6) << eq << " row " << row;
  }
}

// The selected sums of tfdghg: columns c outer, g inner, a NaN at an element no g selects stays out.
TEST_F(InvestmentEquations, SelectedSums) {
  maps = {{184, {2, 2}}};  // both elements of set 96 select element 2 of set 5
  rebuild();
  for (std::int32_t c = 1; c <= 2; ++c)
    for (std::int32_t r = 1; r <= 2; ++r) {
      coef(34, {c, 1, r}) = std::numeric_limits<float>::quiet_NaN();
      coef(34, {c, 2, r}) = static_cast<float>(c + 10 * r);
    }
  run(2721);
  const auto got = rows_of(109, 68);
  ASSERT_EQ(got.size(), 2U);
  using E = std::vector<std::pair<std::int32_t, float>>;
  EXPECT_EQ(got[1].entries, (E{{5, -21.0F}, {7, -21.0F}, {6, -22.0F}, {8, -22.0F}}));
}

// ID01 on the own variable of the index and value equations (a zero coefficient gives 1.0), not on
// VWOU in E_valuewu and E_pwu (a zero leaves the entry out).
TEST_F(InvestmentEquations, OwnVariableEntries) {
  const std::pair<std::int32_t, bool> routines[] = {{2852, true}, {2856, true}, {2861, true}, {2865, true},
                                                    {2868, true}, {2878, true}, {2882, true}, {2886, true},
                                                    {2890, true}, {2892, true}, {2900, true}, {2904, true},
                                                    {2908, true}, {2875, false}, {2897, false}};
  for (const auto& [number, guarded] : routines) {
    SCOPED_TRACE(number);
    rows.clear();
    run(number);
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
      if (!guarded) {
        EXPECT_TRUE(r.entries.empty());
        continue;
      }
      ASSERT_EQ(r.entries.size(), 1U);
      EXPECT_EQ(r.entries[0], std::make_pair(r.row, 1.0F));  // the row's own element
    }
  }
  fill(191, -4.0F);
  rows.clear();
  for (const std::int32_t n : {2848, 2849, 2850, 2851, 2852}) run(n);
  for (const auto& r : rows) EXPECT_EQ(r.entries.size(), r.var == 195 ? 1U : 0U) << r.var;  // VXW < 0
}

// Kept zeros of the margin entries: -0.0 where VXW > 0 holds and only p1(j) = i fails, +0.0 where
// VXW > 0 fails; E_pxw's entries carry no condition and give +0.0.
TEST_F(InvestmentEquations, MarginZeroSigns) {
  sizes = {{MARG, 1}};
  maps = {{1, {2}}};  // the margin is commodity 2
  rebuild();
  vqinc1::kzc = true;
  fill(62, 4.0F);
  coef(191, {1, 1}) = 5.0F;   // row (1, 1): condition holds, no margin maps to 1
  coef(191, {2, 1}) = -5.0F;  // row (2, 1): condition fails
  run(2848);
  run(2876);
  const auto fob = rows_of(133, 6), pxw = rows_of(142, 6);
  ASSERT_EQ(fob.size(), 4U);
  for (const auto& [col, x] : fob[0].entries) EXPECT_TRUE(x == 0.0F && std::signbit(x)) << col;
  for (const auto& [col, x] : fob[1].entries) EXPECT_TRUE(x == 0.0F && !std::signbit(x)) << col;
  for (const auto& [col, x] : pxw[0].entries) EXPECT_TRUE(x == 0.0F && !std::signbit(x)) << col;
  using E = std::vector<std::pair<std::int32_t, float>>;
  EXPECT_EQ(pxw[1].entries, (E{{column(6, {2, 1}), -4.0F}}));
}

// Empty sets: no rows of E_globalcgdsA over an empty set 21 and a count of 0; over an empty REG,
// E_pcgdswld still hands its single row, without entries.
TEST_F(InvestmentEquations, EmptySets) {
  sizes = {{SET21, 0}};
  rebuild();
  no_guard();
  for (const std::int32_t n : {2695, 2696, 2697, 2698, 2699}) run(n);
  EXPECT_TRUE(rows.empty());
  EXPECT_FLOAT_EQ(jq::ceqrinfo(104, 45), 0.0F);
  sizes = {{REG, 0}};
  rebuild();
  no_guard();
  run(2703);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_TRUE(rows[0].entries.empty());
  EXPECT_FLOAT_EQ(jq::ceqrinfo(106, 44), 0.0F);
}

}  // namespace
