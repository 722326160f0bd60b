// Equation groups m00240 to m00246 on a small instance: the places against the typed table of
// the seven last groups, the rows and generic calls, the stated rows of the greenhouse-gas tax
// equations with their thresholds and subset tests, the zero MAKEB divisor of E_toghg that ends
// the run, the retail totals, the merged margin prices, the conditional source rows, the second
// market clearing, the trade aggregates and the tax-revenue decomposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/equations/listing_files.hpp"
#include "tests/model/equations/retail_instance.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace retail_test;
namespace g8 = retail_equations;
using E = std::vector<std::pair<std::int32_t, float>>;

// The submatrices of groups m00240 to m00246 in call order, "g" a generic call, "a-b" every routine
// number from a to b; per group its compiled and generic counts.
struct TypedGroup {
  std::int32_t number;
  const char* places;
  int compiled, generic;
};
const TypedGroup typed[] = {
    {240, "3784-3789 3790-3795 3796-3802 g g g g g g g 3810 3811 g", 21, 8},
    {241, "3813 3814 g 3816 g g 3819 3820 g 3822-3824 3825-3827 3828-3832 3833-3837 3838-3841", 25, 4},
    {242, "3842-3845 3846-3850 3851-3855 3856-3859 3860-3863 3864-3867", 26, 0},
    {243, "3868-3871 3872-3875 3876-3879 3880-3883 3884 g g 3887-3891 3892-3897", 28, 2},
    {244,
     "3898-3900 g g g g g g g g g 3910 g g g 3914 g g 3917 3918 g 3920 g 3922 g g g g g g 3929 g 3931 g g g g g",
     11, 28},
    {245, "3937-3940 g g g g 3945 3946 g g 3949 g 3951 3952 g g 3955-3965 g g g g", 20, 13},
    {246, "g g g g g g 3976 3977 g g g 3981 g g g g g 3987-3992 g g g g g g g 4000 4001 g 4003-4011 g", 20, 23},
};

// The places of a typed group: the routine number, 0 for a generic call.
std::vector<std::int32_t> expand(const char* text) {
  std::vector<std::int32_t> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    if (w == "g") {
      out.push_back(0);
      continue;
    }
    const auto dash = w.find('-');
    const int a = std::stoi(w.substr(0, dash)), b = dash == std::string::npos ? a : std::stoi(w.substr(dash + 1));
    for (int n = a; n <= b; ++n) out.push_back(n);
  }
  return out;
}

// The typed table numbers every place from 3784 to 4012 without gap (a generic call takes the
// number between its neighbours), 151 compiled and 78 generic in all; m00240's places stand at
// their numbers with their routines.
TEST(RetailEquationsTables, RoutinesStandAtTheirPlaces) {
  std::int32_t next = 3784;
  int compiled = 0, generic = 0;
  std::vector<std::int32_t> built;
  for (const auto& t : typed) {
    const auto p = expand(t.places);
    int c = 0, n = 0;
    for (const auto x : p) {
      if (x) {
        EXPECT_EQ(x, next) << t.number;
      }
      (x ? c : n) += 1;
      ++next;
    }
    EXPECT_EQ(c, t.compiled) << t.number;
    EXPECT_EQ(n, t.generic) << t.number;
    compiled += c;
    generic += n;
    built.insert(built.end(), p.begin(), p.end());
  }
  EXPECT_EQ(next, 4013);
  EXPECT_EQ(compiled, 151);
  EXPECT_EQ(generic, 78);

  const auto places = g8::places();
  ASSERT_EQ(places.size(), built.size());
  for (std::size_t k = 0; k < places.size(); ++k) {
    EXPECT_EQ(places[k].number, static_cast<std::int32_t>(3784 + k));
    EXPECT_EQ(places[k].routine ? places[k].routine->number : 0, built[k]) << places[k].number;
    if (places[k].routine) {
      EXPECT_EQ(places[k].routine->eqno, places[k].eqno);
    }
  }
  const std::vector<std::int32_t> want[] = {
      {376, 377, 378, 379, 380, 381}, {382, 383, 384, 385, 386, 387, 388, 389}, {390, 391, 392, 393, 394, 395},
      {396, 397, 398, 399, 400, 401, 402}, {403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415},
      {416}, {417, 418, 419, 420, 421}};
  const equation_group::Group* gs[] = {&g8::table(240), &g8::table(241), &g8::table(242),
                                       &g8::table(243), &g8::table(244), &g8::table(245),
                                       &g8::table(246)};
  for (std::size_t k = 0; k < std::size(gs); ++k) {
    EXPECT_EQ(gs[k]->number, static_cast<std::int32_t>(240 + k));
    std::vector<std::int32_t> eqs;
    for (const auto& e : gs[k]->equations) eqs.push_back(e.number);
    EXPECT_EQ(eqs, want[k]);
  }
}

TEST(RetailListings, CheckedInListingsMatchTheTables) {
  std::int32_t next = 3784;
  for (const auto* g : {&g8::table(240), &g8::table(241), &g8::table(242), &g8::table(243),
                        &g8::table(244), &g8::table(245), &g8::table(246)}) {
    const auto lines = g8::listing(*g);
    EXPECT_EQ(eq_test::checked_in(g->number, lines), lines);
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 4013);
}

class RetailEquations : public RetailInstance {
 protected:
  static std::size_t count(const char* prefix) {
    std::size_t n = 0;
    for (const auto& l : calls) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // Purchases and MAKEB above the threshold everywhere, so no divisor is zero.
  static void no_guard() {
    for (const std::int32_t c : {39, 40, 43, 44}) fill(c, 2.0F);
  }
};

// The coefficients the routines read have, in the instance's tables, the shapes of the model store.
TEST_F(RetailEquations, CoefficientsHaveTheStoreShapes) { eq_test::expect_store_shapes(retail_equations::places()); }

// Every set of size 2: each compiled routine hands over one row per row of its equation, in
// order; the generic calls come 8, 4, 0, 2, 28, 13 and 23 times, also with doeq off, which hands over no rows.
TEST_F(RetailEquations, RowsAndGenericCalls) {
  no_guard();
  const std::map<std::int32_t, std::int32_t> nrows = {{376, 4},  {377, 4},  {378, 8}, {381, 2}, {382, 4}, {383, 4},
                                                      {384, 8},  {385, 16}, {386, 16}, {387, 8}, {388, 8}, {389, 8},
                                                      {390, 8},  {391, 4},  {392, 4},  {393, 4}, {394, 4}, {395, 4},
                                                      {396, 4},  {397, 4},  {398, 4},  {399, 4}, {400, 4}, {401, 4},
                                                      {402, 4},  {403, 4},  {407, 2},  {408, 2}, {409, 2}, {410, 2},
                                                      {413, 2},  {414, 2},  {416, 2},  {419, 2}, {421, 2}};
  for (const bool doeq : {true, false}) {
    SCOPED_TRACE(doeq);
    args().pgdoeq = doeq;
    rows.clear();
    calls.clear();
    g8::run(240, args());
    EXPECT_EQ(count("g "), 8U);
    EXPECT_EQ(count("c "), 21U);
    g8::run(241, args());
    EXPECT_EQ(count("g "), 12U);
    EXPECT_EQ(count("c "), 46U);
    g8::run(242, args());
    EXPECT_EQ(count("g "), 12U);
    EXPECT_EQ(count("c "), 72U);
    g8::run(243, args());
    EXPECT_EQ(count("g "), 14U);
    EXPECT_EQ(count("c "), 100U);
    g8::run(244, args());
    EXPECT_EQ(count("g "), 42U);
    EXPECT_EQ(count("c "), 111U);
    g8::run(245, args());
    EXPECT_EQ(count("g "), 55U);
    EXPECT_EQ(count("c "), 131U);
    g8::run(246, args());
    EXPECT_EQ(count("g "), 78U);
    EXPECT_EQ(count("c "), 151U);
    if (!doeq) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    for (const auto& p : g8::places()) {
      if (!p.routine) continue;
      const auto got = rows_of(p.eqno, p.routine->vcno);
      std::vector<std::int32_t> want, numbers;
      for (std::int32_t r = 1; r <= nrows.at(p.eqno); ++r) want.push_back(r);
      for (const auto& r : got) numbers.push_back(r.row);
      // c_GHGTAXREVD enters both E_tgdghg and E_toghg: rows_of separates them by equation.
      EXPECT_EQ(numbers, want) << p.number;
    }
    std::vector<std::string> generic;
    for (const auto& l : calls)
      if (l.rfind("g ", 0) == 0) generic.push_back(l);
    ASSERT_EQ(generic.size(), 78U);
    // m00245 and m00246: 13, then 3, 3, 12, 3 and 2 by equation
    std::map<std::string, int> by_equation;
    for (std::size_t k = 42; k < generic.size(); ++k) ++by_equation[generic[k]];
    EXPECT_EQ(by_equation, (std::map<std::string, int>{
                               {"g 416", 13}, {"g 417", 3}, {"g 418", 3}, {"g 419", 12}, {"g 420", 3}, {"g 421", 2}}));
    generic.resize(42);
    EXPECT_EQ(generic, (std::vector<std::string>{"g 379", "g 379", "g 379", "g 379", "g 380", "g 380", "g 380",
                                                 "g 381", "g 382", "g 383", "g 383", "g 384", "g 400", "g 400",
                                                 "g 404", "g 404", "g 404", "g 405", "g 405", "g 405", "g 406",
                                                 "g 406", "g 406", "g 407", "g 407", "g 407", "g 408", "g 408",
                                                 "g 409", "g 410", "g 411", "g 411", "g 412", "g 412", "g 413",
                                                 "g 413", "g 414", "g 415", "g 415", "g 415", "g 415", "g 415"}));
  }
}

// E_tgdghg with r over a subset of REG (r' = 2 of 3): the pds, qgd and tgd entry
// 1 - TGD_L VDGB / VDGP in double, rounded once, where VDGP > 0.001; nothing at the threshold or
// for a NaN; the 1 of tgdghg always; time only under keep-zero.
TEST_F(RetailEquations, GovernmentTaxShares) {
  sizes = {{REG, 3}, {SET20, 1}};
  maps = {{38, {2}}};
  rebuild();
  coef(43, {1, 2}) = 4.0F;
  coef(41, {1, 2}) = 3.0F;
  coef(1110, {1, 2}) = 0.3F;
  coef(43, {2, 2}) = 0.001F;
  coef(41, {2, 2}) = 5.0F;
  coef(1110, {2, 2}) = 0.5F;
  const double q = 1.0 / 4.0;
  const float want = static_cast<float>(-((q * static_cast<double>(0.3F)) * 3.0 - 1.0));
  for (const std::int32_t n : {3784, 3785, 3786, 3787, 3788}) run(n);
  for (const std::int32_t v : {6, 20, 158}) {
    const auto got = rows_of(376, v);
    ASSERT_EQ(got.size(), 2U) << v;
    EXPECT_EQ(got[0].entries, (E{{column(v, {1, 2}), want}})) << v;
    EXPECT_TRUE(got[1].entries.empty()) << v;
  }
  for (const auto& r : rows_of(376, 72))
    EXPECT_EQ(r.entries, (E{{column(72, {r.row, 2}), 1.0F}}));
  for (const auto& r : rows_of(376, 1)) EXPECT_TRUE(r.entries.empty());
  EXPECT_EQ(jq::ceqrinfo(376, 1), 0.0F);

  rows.clear();
  coef(43, {1, 2}) = std::numeric_limits<float>::quiet_NaN();
  vqinc1::kzc = true;
  run(3784);
  run(3785);
  for (const auto& r : rows_of(376, 1)) EXPECT_EQ(r.entries, (E{{1, 0.0F}}));
  for (const auto& r : rows_of(376, 6)) {
    ASSERT_EQ(r.entries.size(), 1U);
    EXPECT_EQ(r.entries[0].second, 0.0F);  // the failing condition's constant 0, kept under keep-zero
  }
  EXPECT_EQ(jq::ceqrinfo(376, 1), 2.0F);
  EXPECT_TRUE(failures.empty());
}

// c_GHGTAXREVD in E_tgdghg: per (f, a), f outer, the entry -100/VDGP only for the f whose position
// in COMM is the row's c; with keep-zero every (f, a) with +0 or -0.
TEST_F(RetailEquations, GovernmentTaxRevenue) {
  sizes = {{SET90, 2}, {SET94, 2}, {SET89, 3}, {SET92, 3}};
  maps = {{173, {3, 1}}, {174, {2, 2}}, {180, {2, 3}}};
  rebuild();
  coef(43, {1, 1}) = 5.0F;
  coef(43, {2, 1}) = 8.0F;
  coef(43, {2, 2}) = 0.0F;
  run(3789);
  const auto got = rows_of(376, 383);
  ASSERT_EQ(got.size(), 4U);
  EXPECT_TRUE(got[0].entries.empty());  // c = 1: no f lies at 1
  const float x = static_cast<float>(-((1.0 / 8.0) * 100.0));
  EXPECT_EQ(got[1].entries, (E{{column(383, {3, 2, 1}), x}, {column(383, {3, 3, 1}), x},
                                {column(383, {1, 2, 1}), x}, {column(383, {1, 3, 1}), x}}));
  EXPECT_TRUE(got[3].entries.empty());  // VDGP 0: below the threshold

  rows.clear();
  vqinc1::kzc = true;
  run(3789);
  const auto all = rows_of(376, 383);
  ASSERT_EQ(all.size(), 4U);
  for (const auto& r : all) EXPECT_EQ(r.entries.size(), 4U);
  EXPECT_TRUE(std::signbit(all[0].entries[0].second));   // map test fails: -0.0
  EXPECT_FALSE(std::signbit(all[3].entries[0].second));  // threshold fails: +0.0
}

// E_toghg on a mixed instance: ps, qca and to take -(S (q TL) - 1) with q = 1/B; toghg its 1 at
// (c', a, r'); c_GHGTAXREVD ssz(91) equal entries (-1/B) 100; c_SUBSIDY (1/B) 100 at (a, r').
TEST_F(RetailEquations, OutputTaxRows) {
  sizes = {{SET142, 1}, {SET96, 1}, {SET5, 3}, {SET20, 1}, {SET91, 3}, {SET89, 4}, {SET92, 3}};
  maps = {{282, {2}}, {184, {3}}, {185, {2}}, {38, {2}}, {178, {4, 1, 2}}};
  rebuild();
  coef(39, {2, 3, 2}) = 6.0F;
  coef(40, {2, 3, 2}) = 3.0F;
  coef(1114, {2, 3, 2}) = 0.2F;
  for (std::int32_t n = 3796; n <= 3802; ++n) run(n);
  const double q = 1.0 / 3.0;
  const float share = static_cast<float>(-(6.0 * (q * static_cast<double>(0.2F)) - 1.0));
  for (const std::int32_t v : {17, 18, 60}) {
    const auto got = rows_of(378, v);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].entries, (E{{column(v, {2, 3, 2}), share}})) << v;
  }
  EXPECT_EQ(rows_of(378, 67)[0].entries, (E{{column(67, {2, 1, 2}), 1.0F}}));
  const float rev = static_cast<float>((-1.0 / 3.0) * 100.0);
  EXPECT_EQ(rows_of(378, 383)[0].entries,
            (E{{column(383, {4, 2, 2}), rev}, {column(383, {1, 2, 2}), rev}, {column(383, {2, 2, 2}), rev}}));
  EXPECT_EQ(rows_of(378, 386)[0].entries, (E{{column(386, {1, 2}), static_cast<float>(q * 100.0)}}));
  EXPECT_TRUE(rows_of(378, 1)[0].entries.empty());
  EXPECT_TRUE(failures.empty());
}

// MAKEB = 0 with MAKES = 2: ps takes 1 - 2 TO_L, division 1 is recorded with the loop counters
// r, a, c and the numerator 1, and the run ends once s03797 has handed over all its rows.
TEST_F(RetailEquations, ZeroMakebEndsTheRun) {
  sizes = {{SET142, 2}, {SET96, 1}, {SET20, 1}};
  maps = {{282, {2, 1}}, {38, {2}}};
  rebuild();
  coef(39, {1, 1, 2}) = 2.0F;
  coef(40, {1, 1, 2}) = 0.0F;
  coef(1114, {1, 1, 2}) = 0.25F;
  coef(39, {2, 1, 2}) = 2.0F;
  coef(40, {2, 1, 2}) = 0.0F;
  coef(1114, {2, 1, 2}) = 0.125F;
  stop_at_report = true;
  EXPECT_EQ(status_of([] { g8::run(240, args()); }), 1);
  ASSERT_EQ(failures.size(), 1U);
  using I = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].indices, (I{{"r", 20, 1}, {"a", 96, 1}, {"c", 142, 1}}));  // the counter, not the mapped 2
  EXPECT_EQ(failures[0].v1, 1.0F);
  EXPECT_EQ(failures[0].v2, 0.0F);
  const auto got = rows_of(378, 17);
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got[0].entries, (E{{column(17, {2, 1, 2}), static_cast<float>(-(2.0 * (1.0 * 0.125) - 1.0))}}));
  EXPECT_EQ(got[1].entries, (E{{column(17, {1, 1, 2}), static_cast<float>(-(2.0 * (1.0 * 0.25) - 1.0))}}));
  EXPECT_EQ(calls.back(), "ier 2");
  EXPECT_TRUE(rows_of(378, 18).empty());  // s03798 never runs
  EXPECT_EQ(jq::ceqrinfo(378, 17), 2.0F);
}

// The other divisions of E_toghg record their own numbers; c_GHGTAXREVD's carries -1 and fx.
TEST_F(RetailEquations, OutputTaxDivisionNumbers) {
  sizes = {{SET142, 1}, {SET96, 1}, {SET20, 1}};
  rebuild();
  fill(39, 2.0F);
  stop_at_report = true;
  const std::pair<std::int32_t, std::int32_t> cases[] = {{3798, 3}, {3799, 5}, {3801, 7}, {3802, 9}};
  for (const auto& [n, divno] : cases) {
    failures.clear();
    EXPECT_EQ(status_of([n = n] { run(n); }), 1);
    ASSERT_EQ(failures.size(), 1U) << n;
    EXPECT_EQ(failures[0].number, divno);
    EXPECT_EQ(failures[0].v1, n == 3801 ? -1.0F : 1.0F);
    EXPECT_EQ(failures[0].indices.size(), n == 3801 ? 4U : 3U);
  }
  EXPECT_EQ(std::get<0>(failures.back().indices.back()), "c");
}

// E_tqrp: one row per k, the shares at (c, j, k'), j outer and c inner, negated.
TEST_F(RetailEquations, RetailTotals) {
  sizes = {{REG, 3}, {SET103, 1}, {SET99, 2}};
  maps = {{202, {3}}};
  rebuild();
  coef(1133, {1, 1, 3}) = 1.0F;
  coef(1133, {2, 1, 3}) = 2.0F;
  coef(1133, {1, 2, 3}) = 3.0F;
  coef(1133, {2, 2, 3}) = 4.0F;
  coef(1133, {2, 2, 1}) = 9.0F;
  run(3810);
  const auto got = rows_of(381, 25);
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].entries, (E{{column(25, {1, 1, 3}), -1.0F}, {column(25, {2, 1, 3}), -2.0F},
                               {column(25, {1, 2, 3}), -3.0F}, {column(25, {2, 2, 3}), -4.0F}}));
}


// E_qmargm with m over set 98 of 2 (m' = 3, 1 in COMM of 3): the first pds term S at (m', k')
// and the term of l = m merge into one entry in the place of the first; a cancelling sum stays
// as a 0 entry; qrpm -1 and qmargm 1 at their own columns.
TEST_F(RetailEquations, MarginPricesMerge) {
  sizes = {{COMM, 3}, {SET101, 1}, {SET99, 1}, {SET103, 1}, {REG, 2}};
  maps = {{191, {3, 1}}, {193, {2}}, {202, {2}}};
  rebuild();
  fill(1115, 1.0F);
  coef(1118, {2}) = 0.5F;
  coef(1140, {1, 1, 1, 1}) = 0.25F;
  coef(1140, {1, 1, 2, 1}) = 2.0F;
  for (const std::int32_t n : {3822, 3823, 3824}) run(n);
  const auto got = rows_of(385, 6);
  ASSERT_EQ(got.size(), 2U);
  // row m = 1: S at (3, 2) plus -(S 0.25) of l = 1, then -(S 2) at (1, 2) of l = 2
  EXPECT_EQ(got[0].entries, (E{{column(6, {3, 2}), 0.5F - 0.5F * 0.25F}, {column(6, {1, 2}), -(0.5F * 2.0F)}}));
  // row m = 2: S at (1, 2) plus -(S 2) of l = 2, which meets it after the entry of l = 1
  EXPECT_EQ(got[1].entries, (E{{column(6, {1, 2}), 0.5F - 0.5F * 2.0F}, {column(6, {3, 2}), -(0.5F * 0.25F)}}));
  EXPECT_EQ(jq::ceqrinfo(385, 6), 4.0F);
  EXPECT_EQ(rows_of(385, 30)[0].entries, (E{{column(30, {2, 1, 2}), -1.0F}}));
  EXPECT_EQ(rows_of(385, 389)[1].entries, (E{{column(389, {2, 1, 2, 1}), 1.0F}}));

  rows.clear();
  coef(1140, {1, 1, 1, 1}) = 1.0F;  // S - S 1 = 0: kept as a merged 0 entry
  run(3822);
  EXPECT_EQ(rows_of(385, 6)[0].entries, (E{{column(6, {3, 2}), 0.0F}, {column(6, {1, 2}), -(0.5F * 2.0F)}}));
}

// A margin value not above 0 (or NaN): no pds and no qrpm entry, the qmargm 1 stays; under
// keep-zero one zero per distinct pds column and a zero qrpm entry.
TEST_F(RetailEquations, MarginConditionFails) {
  sizes = {{SET101, 1}, {SET99, 1}, {SET103, 1}, {SET98, 2}};
  rebuild();
  fill(1118, 0.5F);
  fill(1140, 1.0F);
  coef(1115, {1, 1, 1, 1}) = std::numeric_limits<float>::quiet_NaN();
  for (const std::int32_t n : {3822, 3823, 3824}) run(n);
  EXPECT_TRUE(rows_of(385, 6)[0].entries.empty());
  EXPECT_TRUE(rows_of(385, 30)[0].entries.empty());
  EXPECT_EQ(rows_of(385, 389)[0].entries.size(), 1U);
  rows.clear();
  vqinc1::kzc = true;
  for (const std::int32_t n : {3822, 3823}) run(n);
  EXPECT_EQ(rows_of(385, 6)[0].entries, (E{{column(6, {1, 1}), 0.0F}, {column(6, {2, 1}), 0.0F}}));
  EXPECT_EQ(rows_of(385, 30)[0].entries, (E{{column(30, {1, 1, 1}), 0.0F}}));
}

// E_qrpd on a mixed instance (i' = 2, k' = 2): dmpds S, qpda -1, ppdb -S at (i', ...), arpd
// -(S - 1) at the unmapped k; a share of exactly 1 leaves arpd out; a base not above 0 only qrpd.
TEST_F(RetailEquations, ConditionalSourceRows) {
  sizes = {{SET101, 1}, {SET99, 1}, {SET103, 1}, {REG, 2}};
  maps = {{193, {2}}, {202, {2}}};
  rebuild();
  coef(30, {2, 1, 2}) = 3.0F;
  coef(1119, {2}) = 0.25F;
  for (std::int32_t n = 3833; n <= 3837; ++n) run(n);
  EXPECT_EQ(rows_of(388, 25)[0].entries, (E{{column(25, {2, 1, 2}), 1.0F}}));
  EXPECT_EQ(rows_of(388, 26)[0].entries, (E{{column(26, {2, 1, 2}), 0.25F}}));
  EXPECT_EQ(rows_of(388, 27)[0].entries, (E{{column(27, {2, 2}), -1.0F}}));
  EXPECT_EQ(rows_of(388, 28)[0].entries, (E{{column(28, {2, 2}), -0.25F}}));
  EXPECT_EQ(rows_of(388, 391)[0].entries, (E{{column(391, {2, 1, 1}), 0.75F}}));
  rows.clear();
  coef(1119, {2}) = 1.0F;
  run(3837);
  EXPECT_TRUE(rows_of(388, 391)[0].entries.empty());
  rows.clear();
  coef(30, {2, 1, 2}) = 0.0F;
  for (std::int32_t n = 3833; n <= 3837; ++n) run(n);
  std::size_t n = 0;
  for (const auto& r : rows) n += r.entries.size();
  EXPECT_EQ(n, 1U);
}

// E_mmpds: per m the share -C(i, j, m, k), unmapped, at pds (m', k') and at qmargm (i', j, m, k).
TEST_F(RetailEquations, MarginMixes) {
  sizes = {{COMM, 3}, {SET101, 1}, {SET99, 1}, {SET103, 1}};
  maps = {{191, {3, 2}}, {193, {2}}};
  rebuild();
  coef(1120, {1, 1, 1, 1}) = 0.75F;
  coef(1120, {1, 1, 2, 1}) = 0.25F;
  run(3838);
  run(3841);
  EXPECT_EQ(rows_of(389, 6)[0].entries, (E{{column(6, {3, 1}), -0.75F}, {column(6, {2, 1}), -0.25F}}));
  EXPECT_EQ(rows_of(389, 389)[0].entries,
            (E{{column(389, {2, 1, 1, 1}), -0.75F}, {column(389, {2, 1, 2, 1}), -0.25F}}));
}

// E_qpd3 with set 101 = {3, 1} of COMM's 3: the row of i = 3 takes pds S(3), qpda -1 and ppdb
// -S(3) at (3, j'), the row of i = 2 only qpd 1; under keep-zero 3 ssz(101) + 2 entries a row,
// time's -0.0 among them.
TEST_F(RetailEquations, MemberRows) {
  sizes = {{COMM, 3}, {SET101, 2}, {SET103, 1}, {REG, 2}};
  maps = {{193, {3, 1}}, {202, {2}}};
  rebuild();
  coef(1119, {3}) = 0.5F;
  for (std::int32_t n = 3851; n <= 3855; ++n) run(n);
  EXPECT_EQ(rows_of(392, 6)[2].entries, (E{{column(6, {3, 2}), 0.5F}}));
  EXPECT_EQ(rows_of(392, 27)[2].entries, (E{{column(27, {3, 2}), -1.0F}}));
  EXPECT_EQ(rows_of(392, 28)[2].entries, (E{{column(28, {3, 2}), -0.5F}}));
  for (const std::int32_t v : {1, 6, 27, 28}) EXPECT_TRUE(rows_of(392, v)[1].entries.empty()) << v;
  EXPECT_EQ(rows_of(392, 24)[1].entries, (E{{column(24, {2, 2}), 1.0F}}));
  rows.clear();
  vqinc1::kzc = true;
  for (std::int32_t n = 3851; n <= 3855; ++n) run(n);
  std::size_t n = 0;
  for (const auto& r : rows)
    if (r.row == 2) n += r.entries.size();
  EXPECT_EQ(n, 3U * 2U + 2U);
  EXPECT_TRUE(std::signbit(rows_of(392, 1)[0].entries[0].second));
}

// E_ppmb: pms -(1 - M), mmpds -(T M) per k at (i', k, j'), arpd T M at the unmapped j; M = 1
// leaves pms out. E_qpma: ppma E, ppa -E, qpa -1 where VMPBA > 0, else only qpma.
TEST_F(RetailEquations, BasicPriceRows) {
  sizes = {{SET101, 1}, {SET103, 1}, {REG, 2}};
  maps = {{193, {2}}, {202, {2}}};
  rebuild();
  coef(1122, {1, 1}) = 0.25F;
  coef(1127, {2, 1, 1}) = 2.0F;
  coef(1127, {2, 2, 1}) = 4.0F;
  for (std::int32_t n = 3856; n <= 3859; ++n) run(n);
  EXPECT_EQ(rows_of(393, 8)[0].entries, (E{{column(8, {2, 2}), -0.75F}}));
  EXPECT_EQ(rows_of(393, 31)[0].entries, (E{{column(31, {2, 1, 2}), -0.5F}, {column(31, {2, 2, 2}), -1.0F}}));
  EXPECT_EQ(rows_of(393, 391)[0].entries, (E{{column(391, {2, 1, 1}), 0.5F}, {column(391, {2, 2, 1}), 1.0F}}));
  rows.clear();
  coef(1122, {1, 1}) = 1.0F;
  run(3856);
  EXPECT_TRUE(rows_of(393, 8)[0].entries.empty());

  coef(49, {2, 2}) = 3.0F;
  coef(275, {2, 2}) = 0.5F;
  for (std::int32_t n = 3864; n <= 3867; ++n) run(n);
  EXPECT_EQ(rows_of(395, 37)[0].entries, (E{{column(37, {2, 2}), 0.5F}}));
  EXPECT_EQ(rows_of(395, 125)[0].entries, (E{{column(125, {2, 2}), -0.5F}}));
  EXPECT_EQ(rows_of(395, 126)[0].entries, (E{{column(126, {2, 2}), -1.0F}}));
  rows.clear();
  coef(49, {2, 2}) = std::numeric_limits<float>::quiet_NaN();
  for (std::int32_t n = 3864; n <= 3867; ++n) run(n);
  std::size_t n = 0;
  for (const auto& r : rows) n += r.entries.size();
  EXPECT_EQ(n, 1U);
}

// The stated rows against the assembled rows on a mixed instance (COMM 3, set 101 = {3, 1}, set
// 103 into REG at 2): E_ppma and E_ppda balance four unit entries at (i', j'); E_ppa2 gives a
// member row -(1 - PMSHR) and -PMSHR at (i, j') and a non-member row only ppa.
TEST_F(RetailEquations, PurchaserPriceRows) {
  sizes = {{COMM, 3}, {SET101, 2}, {SET103, 1}, {REG, 2}};
  maps = {{193, {3, 1}}, {202, {2}}};
  rebuild();
  coef(144, {3, 2}) = 0.25F;
  coef(144, {1, 2}) = 1.0F;
  coef(144, {2, 2}) = 0.5F;
  g8::run(243, args());
  const auto ppma = assembled(397);
  EXPECT_EQ(ppma.at(1), (Entries{{{33, column(33, {3, 2})}, -1.0F}, {{37, column(37, {3, 2})}, 1.0F},
                                 {{71, column(71, {3, 2})}, -1.0F}, {{155, column(155, {3, 2})}, -1.0F}}));
  const auto ppda = assembled(398);
  EXPECT_EQ(ppda.at(2), (Entries{{{28, column(28, {1, 2})}, -1.0F}, {{35, column(35, {1, 2})}, 1.0F},
                                 {{70, column(70, {1, 2})}, -1.0F}, {{154, column(154, {1, 2})}, -1.0F}}));
  const auto ppa2 = assembled(399);
  EXPECT_EQ(ppa2.at(3), (Entries{{{35, column(35, {3, 2})}, -0.75F}, {{37, column(37, {3, 2})}, -0.25F},
                                 {{125, column(125, {3, 2})}, 1.0F}}));
  // PMSHR 1 at the member i = 1: the ppda entry -0.0 is dropped
  EXPECT_EQ(ppa2.at(1), (Entries{{{37, column(37, {1, 2})}, -1.0F}, {{125, column(125, {1, 2})}, 1.0F}}));
  EXPECT_EQ(ppa2.at(2), (Entries{{{125, column(125, {2, 2})}, 1.0F}}));  // 2 is no member of set 101
}

// E_ppa2 is homogeneous: with PMSHR 0.25 the row sums of a uniform price change vanish exactly.
// E_qds3 vanishes for a uniform quantity change when its shares sum to one.
TEST_F(RetailEquations, Homogeneity) {
  sizes = {{SET5, 3}};
  rebuild();
  fill(144, 0.25F);
  const float shares[] = {0.1F, 0.2F, 0.05F};
  for (std::int32_t k = 1; k <= 3; ++k)
    for (std::int32_t i = 1; i <= 2; ++i)
      for (std::int32_t r = 1; r <= 2; ++r) coef(170, {i, k, r}) = shares[k - 1];
  fill(172, 0.15F);
  fill(171, 0.3F);
  fill(173, 0.2F);
  g8::run(243, args());
  for (const std::int32_t eq : {399, 401})
    for (const auto& [row, entries] : assembled(eq)) {
      double sum = 0.0;
      for (const auto& [key, x] : entries) sum += static_cast<double>(x);
      if (eq == 399)
        EXPECT_EQ(sum, 0.0) << row;
      else
        EXPECT_NEAR(sum, 0.0, 1e-6) << row;
    }
}

// E_pds3 on the total make S of MAKES in double: S > 0 gives qxs, qst (where set 912's element
// lies at the row's i), qc 1, qds and tradslack -1; S <= 0 only pds 1; a NaN S no entry at all.
TEST_F(RetailEquations, SecondMarketClearing) {
  sizes = {{SET911, 1}, {SET103, 1}, {SET912, 2}, {SET5, 2}, {MARG, 3}};
  maps = {{3462, {2}}, {202, {1}}, {3466, {3, 1}}, {3467, {1, 2}}};
  rebuild();
  coef(176, {2, 1, 1}) = 0.5F;
  coef(176, {2, 1, 2}) = -0.25F;
  coef(175, {3, 1}) = 0.125F;
  coef(175, {1, 1}) = 0.75F;
  coef(174, {2, 1}) = 0.375F;
  const struct {
    float make1, make2;
    bool selling;
  } cases[] = {{1.0F, 0.0F, true}, {1.0F, -1.0F, false}, {-2.0F, 0.0F, false},
               {std::numeric_limits<float>::quiet_NaN(), 1.0F, false}};
  for (const auto& c : cases) {
    rows.clear();
    coef(39, {2, 1, 1}) = c.make1;
    coef(39, {2, 2, 1}) = c.make2;
    for (std::int32_t n = 3892; n <= 3897; ++n) run(n);
    const auto got = assembled(402);
    ASSERT_EQ(got.size(), 1U);
    if (c.selling) {
      EXPECT_EQ(got.at(1), (Entries{{{46, column(46, {2, 1, 1})}, -0.5F}, {{46, column(46, {2, 1, 2})}, 0.25F},
                                    {{50, column(50, {3, 1})}, -0.125F}, {{110, column(110, {2, 1})}, 1.0F},
                                    {{148, column(148, {2, 1})}, -0.375F}, {{149, column(149, {2, 1})}, -1.0F}}));
    } else if (std::isnan(c.make1)) {
      EXPECT_TRUE(got.at(1).empty());
    } else {
      EXPECT_EQ(got.at(1), (Entries{{{6, column(6, {2, 1})}, 1.0F}})) << c.make1 << " " << c.make2;
    }
  }
}

// E_vexp and E_vimp: VFOB(c, j, s) enters row j, VCIF(c, s, j) row j; the weights in double;
// the margin prices -VST(k, j) at (p1(k), j); opposite values that cancel leave no entry.
TEST_F(RetailEquations, TradeAggregates) {
  sizes = {{REG, 3}, {MARG, 1}, {COMM, 3}};
  maps = {{1, {3}}};
  rebuild();
  coef(59, {1, 2, 3}) = 0.5F;
  coef(59, {2, 2, 1}) = 0.25F;
  coef(62, {1, 2}) = 2.0F;
  coef(60, {1, 2, 3}) = 4.0F;
  coef(59, {1, 1, 1}) = 1.0e8F;
  coef(59, {2, 1, 2}) = -1.0e8F;
  for (const std::int32_t n : {3910, 3914, 3917}) run(n);
  EXPECT_EQ(rows_of(407, 6)[1].entries, (E{{column(6, {3, 2}), -2.0F}}));
  EXPECT_TRUE(rows_of(407, 6)[0].entries.empty());
  EXPECT_TRUE(rows_of(407, 404)[0].entries.empty());  // 1e8 - 1e8
  EXPECT_EQ(rows_of(407, 404)[1].entries, (E{{2, 2.75F}}));
  EXPECT_TRUE(rows_of(407, 404)[2].entries.empty());
  EXPECT_EQ(rows_of(408, 405)[2].entries, (E{{3, 4.0F}}));
  EXPECT_TRUE(rows_of(408, 405)[1].entries.empty());
}

// A mixed instance for the tax-revenue decomposition: REG 3, set 104 = {3, 1}, set 103 = {2},
// every coefficient element distinct.
class TaxDecomposition : public RetailEquations {
 protected:
  void SetUp() override {
    sizes = {{REG, 3}, {SET5, 2}, {ENDW, 2}, {SET104, 2}, {SET103, 1}};
    maps = {{205, {3, 1}}, {202, {2}}};
    build();
    float x = 0.5F;
    for (auto& [c, v] : coefficients)
      for (auto& e : v) e = (x += 0.25F);
  }
};

// Each routine of E_DEL_ptaxrev and E_del_qtaxrev hands over the rows of its E_del_vtaxrev twin;
// together they cover E_del_vtaxrev's compiled variables once each.
TEST_F(TaxDecomposition, PartsRepeatTheValueRoutines) {
  std::map<std::int32_t, std::int32_t> value_part;  // variable -> routine
  std::set<std::int32_t> parts;
  for (const auto& p : g8::places()) {
    if (!p.routine) continue;
    if (p.eqno == 416) value_part[p.routine->vcno] = p.number;
    if (p.eqno == 419 || p.eqno == 421) {
      EXPECT_TRUE(parts.insert(p.routine->vcno).second) << p.number;
    }
  }
  std::set<std::int32_t> value_vars;
  for (const auto& [v, n] : value_part) value_vars.insert(v);
  EXPECT_EQ(parts, value_vars);
  for (const auto& p : g8::places()) {
    if (!p.routine || (p.eqno != 419 && p.eqno != 421)) continue;
    const std::int32_t v = p.routine->vcno;
    rows.clear();
    run(value_part.at(v));
    run(p.number);
    const auto value = rows_of(416, v), part = rows_of(p.eqno, v);
    ASSERT_EQ(value.size(), 3U) << p.number;
    ASSERT_EQ(part.size(), value.size()) << p.number;
    for (std::size_t k = 0; k < value.size(); ++k) EXPECT_EQ(part[k].entries, value[k].entries) << p.number;
  }
}

// pds: in a row of a set-104 element VDPB(j, i) merged with D2 + (D1 + VDGB) in double, in part 1's
// place; outside set 104 only part 2; ppdb VDPBA only in the row of set 103's element.
TEST_F(TaxDecomposition, DomesticValueRows) {
  run(3937);
  run(3957);
  const auto got = rows_of(416, 6);
  const auto total = [](std::int32_t j, std::int32_t i) {
    double d1 = 0.0, d2 = 0.0;
    for (std::int32_t k = 1; k <= 2; ++k) d1 += static_cast<double>(coef(32, {j, k, i}));
    for (std::int32_t t = 1; t <= 3; ++t) d2 += static_cast<double>(coef(58, {j, i, t}));
    return static_cast<float>(d2 + (d1 + static_cast<double>(coef(41, {j, i}))));
  };
  // row 1 = set 104's second element: part 1 at p = 2 (columns of region 1), merged; p = 1 lies at 3
  EXPECT_EQ(got[0].entries, (E{{column(6, {1, 1}), coef(45, {1, 1}) + total(1, 1)},
                               {column(6, {2, 1}), coef(45, {2, 1}) + total(2, 1)}}));
  EXPECT_EQ(got[1].entries, (E{{column(6, {1, 2}), total(1, 2)}, {column(6, {2, 2}), total(2, 2)}}));
  EXPECT_EQ(rows_of(416, 28)[1].entries, (E{{column(28, {1, 2}), coef(46, {1, 2})}, {column(28, {2, 2}), coef(46, {2, 2})}}));
  EXPECT_TRUE(rows_of(416, 28)[0].entries.empty());
}

// The totals of pds and pms under keep-zero, every term zero: the value part adds the terms and
// enters the sum, +0.0; the price part forms S by subtracting each term from 0 and enters -S, -0.0.
// In the rows of set 104 the purchases entry -0.0 plus the total keeps that sign: +0.0 in the value
// part (-0.0 + +0.0), -0.0 in the price part (-0.0 - +0.0).
TEST_F(TaxDecomposition, KeptZeroTotalsTakeTheSignOfTheirPart) {
  for (auto& [c, v] : coefficients) std::fill(v.begin(), v.end(), 0.0F);
  for (const std::int32_t c : {45, 47}) std::fill(coefficients.at(c).begin(), coefficients.at(c).end(), -0.0F);
  vqinc1::kzc = true;
  struct Case {
    std::int32_t n, eq;
    bool negative;
  };
  const Case routines[] = {{3937, 416, false}, {3939, 416, false}, {3976, 419, true}, {3977, 419, true}};
  for (const auto& [n, eq, negative] : routines) {
    rows.clear();
    run(n);
    const std::int32_t v = n == 3937 || n == 3976 ? 6 : 8;
    const auto got = rows_of(eq, v);
    ASSERT_EQ(got.size(), 3U) << n;
    for (std::int32_t r = 1; r <= 3; ++r)
      for (std::int32_t j = 1; j <= 2; ++j) {
        const auto& e = got[static_cast<std::size_t>(r - 1)].entries;
        const auto it = std::find_if(e.begin(), e.end(), [&](const auto& x) { return x.first == column(v, {j, r}); });
        ASSERT_NE(it, e.end()) << n << " " << j << " " << r;
        EXPECT_EQ(it->second, 0.0F) << n;
        EXPECT_EQ(std::signbit(it->second), negative) << n << " (" << j << ", " << r << ")";
      }
  }
}

// qxs under keep-zero: part 1 at (j, i, t) and part 2 at (j, t, i) meet at t = i, so a row holds
// ssz(2) ssz(1) + ssz(2) (ssz(1) - 1) entries; the meeting entry combines both differences.
TEST_F(TaxDecomposition, TwoSidedTradeRows) {
  vqinc1::kzc = true;
  run(3965);
  const auto got = rows_of(416, 46);
  ASSERT_EQ(got.size(), 3U);
  for (const auto& r : got) EXPECT_EQ(r.entries.size(), 2U * 3U + 2U * (3U - 1U));
  const float part1 = -(coef(59, {1, 2, 2}) - coef(58, {1, 2, 2}));
  const float part2 = -(coef(61, {1, 2, 2}) - coef(60, {1, 2, 2}));
  const auto& row2 = got[1].entries;
  const auto it = std::find_if(row2.begin(), row2.end(), [](const auto& e) { return e.first == column(46, {1, 2, 2}); });
  ASSERT_NE(it, row2.end());
  EXPECT_EQ(it->second, part1 + part2);
  EXPECT_EQ(it - row2.begin(), 2);  // part 1's place: t = 2, j = 1
}

}  // namespace
