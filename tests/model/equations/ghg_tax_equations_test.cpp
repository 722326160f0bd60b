// Equation groups m00236 to m00239 on a small instance: the tables against the block numbers, one
// hand-over per row of every compiled routine and the generic calls in order (also without
// equations), the stated rows of E_d_ghgtaxA and B, the guard of E_p_EMISSCQ_T, the share test of
// E_tfdghg, the rows of E_tpdghg, the mapped column of d_ghgtax_gas4 and its range check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "tests/model/equations/ghg_tax_instance.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace ghg_tax_test;
namespace g7 = ghg_tax_equations;

const equation_group::Group* tables[] = {&g7::table(236), &g7::table(237), &g7::table(238),
                                         &g7::table(239)};

// Every place numbered 3648 to 3783 without gap, each compiled routine of its variable; the counts
// of each group; the equations built wholly by the generic builder.
TEST(GhgTaxEquationsTables, RoutinesStandAtTheirPlaces) {
  const std::pair<int, int> routines[] = {
      {3648, 329}, {3650, 329}, {3656, 329}, {3660, 347}, {3661, 348}, {3666, 351}, {3670, 329}, {3673, 329},
      {3676, 329}, {3679, 329}, {3682, 329}, {3684, 362}, {3685, 363}, {3686, 364}, {3687, 365}, {3688, 366},
      {3689, 367}, {3691, 369}, {3692, 370}, {3693, 362}, {3694, 363}, {3695, 364}, {3696, 365}, {3697, 366},
      {3698, 367}, {3699, 369}, {3700, 370}, {3702, 372}, {3703, 373}, {3709, 376}, {3714, 370}, {3715, 379},
      {3716, 379}, {3717, 379}, {3718, 113}, {3719, 351}, {3720, 376}, {3721, 379}, {3722, 113}, {3723, 113},
      {3724, 363}, {3725, 364}, {3726, 365}, {3727, 366}, {3728, 367}, {3730, 369}, {3731, 370}, {3732, 380},
      {3733, 363}, {3734, 364}, {3735, 365}, {3736, 366}, {3737, 367}, {3738, 369}, {3739, 370}, {3740, 380},
      {3741, 330}, {3742, 380}, {3744, 331}, {3745, 380}, {3753, 346}, {3756, 1},   {3757, 6},   {3758, 7},
      {3759, 68},  {3760, 150}, {3761, 383}, {3762, 1},   {3763, 8},   {3764, 9},   {3765, 69},  {3766, 151},
      {3767, 384}, {3768, 1},   {3769, 6},   {3770, 24},  {3771, 27},  {3772, 28},  {3773, 70},  {3774, 154},
      {3775, 383}, {3776, 1},   {3777, 8},   {3778, 29},  {3779, 32},  {3780, 33},  {3781, 71},  {3782, 155},
      {3783, 384}};
  const auto places = g7::places();
  ASSERT_EQ(places.size(), 136U);
  std::int32_t next = 3648;
  std::size_t k = 0;
  for (const auto& p : places) {
    EXPECT_EQ(p.number, next++);
    if (!p.routine) continue;
    ASSERT_LT(k, std::size(routines));
    EXPECT_EQ(std::make_pair(p.routine->number, p.routine->vcno), routines[k++]);
    EXPECT_EQ(p.routine->eqno, p.eqno);
  }
  EXPECT_EQ(k, std::size(routines));
  // Generic blocks stand in ascending variable order: 3690 and 3729 are variable 368's, between
  // the routines of 367 and 369.
  for (const std::int32_t n : {3690, 3729}) {
    EXPECT_EQ(places[static_cast<std::size_t>(n - 3648)].routine, nullptr);
    EXPECT_EQ(places[static_cast<std::size_t>(n - 1 - 3648)].routine->vcno, 367);
    EXPECT_EQ(places[static_cast<std::size_t>(n + 1 - 3648)].routine->vcno, 369);
  }
  const std::pair<int, int> counts[] = {{19, 26}, {20, 10}, {21, 9}, {29, 2}};
  std::set<std::int32_t> generic_only;
  std::int32_t eqno = 338;
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_EQ(tables[g]->number, static_cast<std::int32_t>(236 + g));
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
      if (!any) generic_only.insert(e.number);
    }
    EXPECT_EQ(std::make_pair(c, n), counts[g]) << 236 + g;
  }
  EXPECT_EQ(eqno, 376);
  EXPECT_EQ(generic_only, (std::set<std::int32_t>{340, 341, 343, 345, 347, 356, 358, 369, 370}));
}

class GhgTaxEquations : public GhgTaxInstance {
 protected:
  static void run_all() {
    g7::run(236, args());
    g7::run(237, args());
    g7::run(238, args());
    g7::run(239, args());
  }
  // The number of rows of the equation of a routine: the product of its index sets' sizes.
  static std::size_t rows_of_equation(const submatrix_frame::Submatrix& s) {
    std::size_t n = 1;
    for (std::int32_t k = 0; k < s.neq; ++k) n *= static_cast<std::size_t>(jq::ssz(s.indices[static_cast<std::size_t>(k)].set));
    return n;
  }
  // The calls expected: per place "c eq var" or "g eq", in call order.
  static std::vector<std::string> expected_calls() {
    std::vector<std::string> out;
    for (const auto& p : g7::places())
      out.push_back(p.routine ? "c " + std::to_string(p.eqno) + " " + std::to_string(p.routine->vcno)
                              : "g " + std::to_string(p.eqno));
    return out;
  }
  static std::vector<std::string> calls_without_rows() {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind("row ", 0) != 0) out.push_back(c);
    return out;
  }
  // The entries of routine `number`'s rows, by row.
  static std::map<std::int32_t, std::vector<std::pair<std::int32_t, float>>> entries(std::int32_t eq, std::int32_t var) {
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, float>>> m;
    for (const auto& r : rows_of(eq, var)) m[r.row] = r.entries;
    return m;
  }
};

// The coefficients the routines read have, in the instance's tables, the shapes of the model store.
TEST_F(GhgTaxEquations, CoefficientsHaveTheStoreShapes) { eq_test::expect_store_shapes(ghg_tax_equations::places()); }

// One xqanz2w hand-over per row of every compiled routine, in place order with the generic calls
// (26, 10, 9 and 2); without equations the same calls and no rows. Every index over a subset is
// sized apart from its superset (REG 4 over sets 20, 904, 905 and 19; set 92 3 over 95 and 96), so a
// routine whose rows ran over the bigger set would hand over too many.
TEST_F(GhgTaxEquations, EveryRowHandedOverAndGenericCallsInOrder) {
  sizes = {{1, 4}, {20, 3}, {92, 3}, {96, 1}, {898, 1}, {904, 3}, {905, 1}, {19, 2}, {906, 3}, {907, 3}, {103, 1}};
  rebuild();
  for (const auto& p : g7::places())
    for (std::int32_t k = 0; p.routine && k < p.routine->neq; ++k)
      for (const auto& s : subsets7)
        if (s.number == p.routine->indices[static_cast<std::size_t>(k)].subset) {
          EXPECT_LT(jq::ssz(s.small), jq::ssz(s.big)) << p.number << " subset " << s.number;
        }
  run_all();
  EXPECT_EQ(calls_without_rows(), expected_calls());
  EXPECT_TRUE(failures.empty());
  for (const auto& p : g7::places()) {
    if (!p.routine) continue;
    EXPECT_EQ(rows_of(p.eqno, p.routine->vcno).size(), rows_of_equation(*p.routine)) << p.number;
    EXPECT_GE(jq::ceqrinfo(p.eqno, p.routine->vcno), 0.0F) << p.number;
  }
  // The permit-trade routines' rows run over REG's subsets 904 (3), 905 (1) and 19 (2).
  const std::pair<std::int32_t, std::size_t> permit_rows[] = {{3715, 3}, {3716, 1}, {3717, 2}, {3718, 3}, {3719, 3},
                                                              {3720, 3}, {3721, 3}, {3722, 1}, {3723, 2}};
  for (const auto& [n, count] : permit_rows) {
    const auto& p = g7::places()[static_cast<std::size_t>(n - 3648)];
    EXPECT_EQ(rows_of(p.eqno, p.routine->vcno).size(), count) << n;
  }
  const std::int32_t groups_generic[] = {26, 10, 9, 2};
  for (std::size_t g = 0; g < 4; ++g) {
    int n = 0;
    for (const auto& e : tables[g]->equations)
      for (const auto* s : e.places) n += s == nullptr;
    EXPECT_EQ(n, groups_generic[g]);
  }

  rows.clear();
  calls.clear();
  args().pgdoeq = false;
  jq::ceqrinfo.fill(-1.0F);
  run_all();
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(calls_without_rows(), expected_calls());
  EXPECT_EQ(jq::ceqrinfo(353, 362), -1.0F);
}

// E_d_ghgtaxA row (f, s, r) = (2, 1, 2): d_ghgtax 1, the gas weights (1 - c01068) QGHGX / D with D
// the row's sum of QGHGX, the region's split of C = c01069 between the other tax variables.
TEST_F(GhgTaxEquations, GhgTaxARowAsStated) {
  coef(1054, {1, 2, 1, 2}) = 1.0F;
  coef(1054, {2, 2, 1, 2}) = 3.0F;
  coef(1068, {1, 1, 2}) = 0.25F;
  coef(1068, {2, 1, 2}) = 0.5F;
  coef(1069, {1, 2}) = 0.3F;
  coef(1071, {2}) = 0.4F;
  coef(1073, {2}) = 2.0F;
  gas4_map = {1, 2};
  g7::run(236, args());
  const std::int32_t row = 2 + 2 * ((1 - 1) + 2 * (2 - 1));
  const float c = 0.3F;
  const std::map<std::int32_t, std::vector<std::pair<std::int32_t, float>>> want = {
      {362, {{column(362, {2, 1, 2}), 1.0F}}},
      {363, {{column(363, {1, 2, 1, 2}), -0.1875F}, {column(363, {2, 2, 1, 2}), -0.375F}}},
      {364, {{column(364, {1, 1, 2}), -0.1875F}, {column(364, {2, 1, 2}), -0.375F}}},
      {365, {{2, -(1.0F - c)}}},
      {366, {{2, -c}}},
      {367, {{1, -(1.0F - c)}}},
      {369, {{2, -(((1.0F - 0.4F) * 2.0F) * c)}}},
      {370, {{1, -(0.4F * c)}}}};
  for (const auto& [var, e] : want) EXPECT_EQ(entries(353, var).at(row), e) << var;
  // Every other row: C and QGHGX zero, so only the constant 1 and the -1 of gas3 and gas.
  for (const auto& [r, e] : entries(353, 363))
    if (r != row) {
      EXPECT_TRUE(e.empty()) << r;
    }
  EXPECT_EQ(entries(353, 362).size(), 8U);
}

// With one c01068 for every g the A weights of a row sum to 1 - c01068; all QGHGX zero divides by
// 1 and gives no weights (zeros under kzc).
TEST_F(GhgTaxEquations, GhgTaxAWeightsSumToTheShare) {
  sizes = {{86, 5}};
  rebuild();
  const float qg[] = {0.7F, 13.0F, 2.5F, 0.001F, 41.0F};
  for (std::int32_t g = 1; g <= 5; ++g) {
    coef(1054, {g, 1, 2, 1}) = qg[g - 1];
    for (std::int32_t s = 1; s <= 2; ++s)
      for (std::int32_t r = 1; r <= 2; ++r) coef(1068, {g, s, r}) = 0.35F;
  }
  run(3685);
  double sum = 0.0;
  const auto weights = entries(353, 363).at(1 + 2 * ((2 - 1) + 0));
  ASSERT_EQ(weights.size(), 5U);
  for (const auto& [col, x] : weights) sum -= x;
  EXPECT_NEAR(sum, 1.0 - 0.35F, 1e-6);
  // Row (1, 1, 1) has QGHGX zero everywhere.
  EXPECT_TRUE(entries(353, 363).at(1).empty());
  rows.clear();
  vqinc1::kzc = true;
  run(3686);
  const auto zero = entries(353, 364).at(1);
  ASSERT_EQ(zero.size(), 5U);
  for (const auto& [col, x] : zero) EXPECT_EQ(x, 0.0F);
  EXPECT_TRUE(failures.empty());
}

// E_d_ghgtaxB: the weights are 1 - c01068 without QGHGX, C is c01070 over set 95.
TEST_F(GhgTaxEquations, GhgTaxBWeightsWithoutEmissions) {
  coef(1068, {1, 2, 1}) = 0.25F;
  coef(1068, {2, 2, 1}) = 1.0F;
  coef(1070, {2, 1}) = 1.0F;
  run(3694);
  run(3696);
  run(3697);
  const std::int32_t row = 1 + 2 * ((2 - 1) + 2 * (1 - 1));
  EXPECT_EQ(entries(354, 363).at(row), (std::vector<std::pair<std::int32_t, float>>{{column(363, {1, 1, 2, 1}), -0.75F}}));
  EXPECT_TRUE(entries(354, 365).at(row).empty());  // C = 1: the gas3 entry vanishes
  EXPECT_EQ(entries(354, 366).at(row), (std::vector<std::pair<std::int32_t, float>>{{1, -1.0F}}));
}

// E_p_EMISSCQ_T: EMISSCQ_T(r) = 0 with a positive weight gives 1.0 in every p_EMISSQ column of row
// r and division 1 with indices r and s recorded; the report ends the run after s03702.
TEST_F(GhgTaxEquations, EmissionQuotaGuard) {
  coef(1069, {1, 1}) = 2.0F;
  coef(1089, {1, 1}) = 3.0F;
  coef(1091, {2}) = 5.0F;
  stop_at_report = true;
  EXPECT_EQ(status_of([] { g7::run(237, args()); }), 1);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].number, 1);
  EXPECT_EQ(failures[0].indices, (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{
                                     {"r", 902, 1}, {"s", 96, 1}}));
  EXPECT_EQ(failures[0].v1, -6.0F);
  EXPECT_EQ(failures[0].v2, 0.0F);
  const auto e = entries(355, 372);
  EXPECT_EQ(e.at(1), (std::vector<std::pair<std::int32_t, float>>{{column(372, {1, 1}), 1.0F}, {column(372, {2, 1}), 1.0F}}));
  EXPECT_TRUE(e.at(2).empty());
  EXPECT_EQ(calls.back(), "ier 2");
  for (const auto& c : calls) EXPECT_NE(c, "c 355 373");
}

// The first zero divisor of each guarded routine: its division number, the active indices in the
// routine's order (element numbers, set 96's own for E_p_EMIS_DF) and the operands; every entry of
// a failed division is 1.0.
TEST_F(GhgTaxEquations, GuardedDivisionRecords) {
  using Indices = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;
  struct Case {
    std::int32_t routine, eq, var;
    void (*setup)();
    std::int32_t divno;
    Indices indices;
    float numerator;
  };
  const Case cases[] = {
      {3666, 346, 351, [] { coef(1076, {1}) = 1.0F; }, 1, {{"r", 904, 1}}, -1.0F},
      {3673, 349, 329, [] { coef(1054, {2, 1, 1, 1}) = 1.0F; coef(1080, {1, 1}) = 1.0F; }, 1,
       {{"r", 20, 1}, {"g", 86, 2}, {"f", 89, 1}, {"s", 96, 1}}, -1.0F},
      {3676, 350, 329, [] { coef(1054, {1, 2, 1, 1}) = 1.0F; }, 1,
       {{"r", 20, 1}, {"s", 92, 1}, {"f", 89, 2}, {"g", 86, 1}}, -1.0F},
      {3679, 351, 329, [] { coef(1054, {2, 1, 1, 1}) = 1.0F; }, 1,
       {{"r", 20, 1}, {"s", 92, 1}, {"g", 86, 2}, {"f", 89, 1}}, -1.0F},
      {3682, 352, 329, [] { coef(1054, {1, 1, 1, 2}) = 1.0F; }, 1,
       {{"r", 20, 2}, {"g", 86, 1}, {"f", 89, 1}, {"s", 92, 1}}, -1.0F},
      {3703, 355, 373, [] { coef(1070, {2, 1}) = 1.0F; coef(1090, {2, 1}) = 4.0F; }, 3,
       {{"r", 902, 1}, {"t", 95, 1}}, -0.0F},
      {3709, 357, 376, [] { coef(1071, {2}) = 1.0F; coef(1092, {2}) = 2.0F; }, 1, {{"r", 904, 1}}, -0.0F},
  };
  for (const auto& c : cases) {
    rebuild();
    c.setup();
    run(c.routine);
    ASSERT_EQ(failures.size(), 1U) << c.routine;
    EXPECT_EQ(failures[0].number, c.divno) << c.routine;
    EXPECT_EQ(failures[0].indices, c.indices) << c.routine;
    EXPECT_EQ(failures[0].v1, c.numerator) << c.routine;
    EXPECT_EQ(failures[0].v2, 0.0F) << c.routine;
    bool any = false;
    for (const auto& r : rows_of(c.eq, c.var))
      for (const auto& [col, x] : r.entries) {
        EXPECT_EQ(x, 1.0F) << c.routine;
        any = true;
      }
    EXPECT_TRUE(any) << c.routine;
  }
}

// E_DVCO2TRA1 row i: DVCO2TRA(R) + NOMCTAX EMISREG_T / 100 p_EMISREG_T(Q) - NOMCTAX EMISRQ / 100
// p_EMISRQ(i) - (EMISRQ - EMISREG_T) d_NOMCTAX(R), R through subset 3440 and Q through 3439; the
// tax revenue row of E_ETAXREVD with the factor 0.01 and the regions of set 20 mapped to r.
TEST_F(GhgTaxEquations, PermitTradeAndRevenueRows) {
  maps = {{3440, {2, 1}}};
  rebuild();
  coef(1094, {2}) = 50.0F;
  coef(1076, {1}) = 4.0F;
  coef(1092, {1}) = 6.0F;
  for (std::int32_t n = 3718; n <= 3721; ++n) run(n);
  using E = std::vector<std::pair<std::int32_t, float>>;
  EXPECT_EQ(entries(362, 113).at(1), (E{{2, 1.0F}}));
  EXPECT_EQ(entries(362, 351).at(1), (E{{1, 2.0F}}));
  EXPECT_EQ(entries(362, 376).at(1), (E{{1, -3.0F}}));
  EXPECT_EQ(entries(362, 379).at(1), (E{{2, -2.0F}}));
  coef(1095, {1, 1, 1, 2}) = 30.0F;
  coef(1055, {1, 1, 1, 2}) = 2.0F;
  coef(1055, {2, 1, 1, 2}) = 5.0F;
  run(3741);
  run(3742);
  const std::int32_t row = 1 + 2 * ((1 - 1) + 2 * (2 - 1));
  EXPECT_EQ(entries(367, 330).at(row), (E{{column(330, {1, 1, 1, 2}), -((30.0F * 0.01F) * 2.0F)}}));
  EXPECT_EQ(entries(367, 380).at(row), (E{{column(380, {1, 1, 1, 2}), -2.0F}, {column(380, {2, 1, 1, 2}), -5.0F}}));
}

// E_p_EMIS_DF reads DIFF_FILT and EMIS_DF at the row's own region of set 20 (the formula of EMIS_DF
// sums the same weights per region): DIFF_FILT of region 1 is zero, so only the rows of region 2
// have entries, divided by EMIS_DF of region 2.
TEST_F(GhgTaxEquations, EmisDfReadsTheRowsRegion) {
  for (std::int32_t r = 1; r <= 2; ++r) {
    coef(1054, {1, 1, 1, r}) = 3.0F;
    coef(1054, {1, 2, 1, r}) = 5.0F;
    coef(1083, {1, r}) = r == 1 ? 7.0F : 2.0F;
  }
  coef(1080, {1, 2}) = 1.0F;
  run(3673);
  const auto e = entries(349, 329);
  const auto entry = [](float q) { return static_cast<float>(static_cast<double>(-((1.0F * 1.0F) * q)) / 2.0); };
  EXPECT_TRUE(e.at(1).empty());  // (g, r) = (1, 1)
  EXPECT_EQ(e.at(1 + 2 * (2 - 1)),
            (std::vector<std::pair<std::int32_t, float>>{{column(329, {1, 1, 1, 2}), entry(3.0F)},
                                                         {column(329, {1, 2, 1, 2}), entry(5.0F)}}));
  EXPECT_TRUE(failures.empty());
}

// A zero divisor behind a failed condition records nothing: EMISSCQ_T, EMISRQ_T and EMIS_DF zero
// with every weight zero.
TEST_F(GhgTaxEquations, ZeroDivisorBehindFailedConditionRecordsNothing) {
  vqinc1::kzc = true;
  for (const std::int32_t n : {3702, 3703, 3709, 3673, 3676, 3679, 3682, 3666}) run(n);
  EXPECT_TRUE(failures.empty());
  for (const auto& r : rows)
    for (const auto& [col, x] : r.entries) EXPECT_EQ(x, 0.0F);
}

// E_tfdghg: X = 0.001 is not above the threshold (no division; zeros only under kzc, tfdghg 1);
// X = 0.002 gives W = -((1/X L) T - 1) in double precision; a NaN X fails the test; the revenue
// entry is -100/X for G(f) = c and -0.0 for the other f.
TEST_F(GhgTaxEquations, TaxRateShareThreshold) {
  auto run_rows = [](bool kzc) {
    rows.clear();
    vqinc1::kzc = kzc;
    for (std::int32_t n = 3756; n <= 3761; ++n) run(n);
  };
  auto row_of = [&](std::int32_t var) { return entries(372, var).at(1); };
  coef(32, {1, 1, 1}) = 0.0005F;
  coef(1102, {1, 1, 1}) = 0.3F;
  for (const float x : {0.001F, std::numeric_limits<float>::quiet_NaN()}) {
    coef(34, {1, 1, 1}) = x;
    run_rows(false);
    for (const std::int32_t v : {1, 6, 7, 150, 383}) EXPECT_TRUE(row_of(v).empty()) << v;
    EXPECT_EQ(row_of(68), (std::vector<std::pair<std::int32_t, float>>{{1, 1.0F}}));
    run_rows(true);
    for (const std::int32_t v : {1, 6, 7, 150, 383})
      for (const auto& [col, e] : row_of(v)) EXPECT_TRUE(e == 0.0F && !std::signbit(e)) << v;
    EXPECT_EQ(row_of(383).size(), 2U);
  }
  coef(34, {1, 1, 1}) = 0.002F;
  run_rows(true);
  const double q = 1.0 / static_cast<double>(0.002F);
  const float w = static_cast<float>(-((q * static_cast<double>(0.3F)) * static_cast<double>(0.0005F) - 1.0));
  EXPECT_EQ(row_of(6), (std::vector<std::pair<std::int32_t, float>>{{1, w}}));
  EXPECT_EQ(row_of(7), (std::vector<std::pair<std::int32_t, float>>{{1, w}}));
  EXPECT_EQ(row_of(150), (std::vector<std::pair<std::int32_t, float>>{{1, w}}));
  const auto rev = row_of(383);
  ASSERT_EQ(rev.size(), 2U);
  EXPECT_EQ(rev[0], std::make_pair(column(383, {1, 1, 1}), static_cast<float>(-(q * 100.0))));
  EXPECT_EQ(rev[1].first, column(383, {2, 1, 1}));
  EXPECT_TRUE(rev[1].second == 0.0F && std::signbit(rev[1].second));
  EXPECT_TRUE(failures.empty());
}

// E_tpdghg row (c, r) = (1, 2): W = 1 - (S1 + S2)(Y / X) over the k of set 907 and m of set 103
// in region 2; the k of other regions get -0.0, kept only under kzc.
TEST_F(GhgTaxEquations, TaxRateWeightOverRegionMembers) {
  sizes = {{907, 3}};
  maps = {{3444, {2, 1, 2}}, {3445, {2, 1, 1}}, {204, {2, 1}}, {202, {1, 2}}};
  rebuild();
  coef(50, {1, 2}) = 4.0F;    // X at r' = 2
  coef(1106, {1, 2}) = 0.5F;  // Y
  coef(45, {1, 2}) = 1.0F;    // VDPB at P(1) = 2
  coef(45, {1, 1}) = 3.0F;    // VDPB at P(3) = 1
  coef(46, {1, 1}) = 2.0F;    // VDPBA at Q(1) = 1
  run(3769);
  run(3774);
  const double s = 1.0 + 3.0 + 2.0;
  const float w = static_cast<float>(1.0 - s * ((1.0 / 4.0) * 0.5));
  const std::int32_t row = 1 + 2 * (2 - 1);
  EXPECT_EQ(entries(374, 6).at(row), (std::vector<std::pair<std::int32_t, float>>{{column(6, {1, 2}), w}, {column(6, {1, 1}), w}}));
  EXPECT_EQ(entries(374, 154).at(row), (std::vector<std::pair<std::int32_t, float>>{{column(154, {1, 2}), w}}));
  rows.clear();
  vqinc1::kzc = true;
  run(3769);
  const auto kept = entries(374, 6).at(row);
  ASSERT_EQ(kept.size(), 3U);
  EXPECT_TRUE(kept[1].second == 0.0F && std::signbit(kept[1].second));
}

// d_ghgtax_gas4: two regions mapped by c01081 to one component give one entry in each of their
// rows, no merge; a c01081 outside 1..ncp(366) stops the routine before its first row, naming the
// equation, c01081 and the region.
TEST_F(GhgTaxEquations, MappedGasColumn) {
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t r = 1; r <= 2; ++r) coef(1069, {s, r}) = 0.5F;
  gas4_map = {2, 2};
  run(3727);
  const auto e = rows_of(365, 366);
  ASSERT_EQ(e.size(), 16U);
  for (const auto& r : e) EXPECT_EQ(r.entries, (std::vector<std::pair<std::int32_t, float>>{{2, -0.5F}}));
  rows.clear();
  gas4_map = {1, 3};
  for (const std::int32_t n : {3688, 3697, 3727, 3736}) {
    EXPECT_NE(status_of([n] { run(n); }), -1) << n;
    EXPECT_TRUE(rows.empty()) << n;
  }
  bool named = false;
  for (const auto& l : cap.terminal)
    named |= l.find("(E-E_d_ghgtaxA: c01081(2) = 3 outside 1..2 of d_ghgtax_gas4)") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
