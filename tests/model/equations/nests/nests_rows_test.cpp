// The rows of nest A's three equations on the fixture, exact and in entry order: the stated rows,
// merged columns, the empty and the zero-value nest with and without kzc, and homogeneity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/model/equations/nests/nests_fixture.hpp"

namespace {

using namespace nests_test;

constexpr std::int32_t pfa = ne::kVarPfa, qfa = ne::kVarQfa, afa = ne::kVarAfa, po = ne::kVarPo, qo = ne::kVarQo,
                       ao = ne::kVarAo, slack = ne::kVarProfitslack, time_ = ne::kVarTime;
constexpr std::int32_t E_pfaA = 223, E_qfaA = 224, E_qoA = 225;
const float nz = -0.0F;

using Row = std::vector<Entry>;

class NestsRows : public NestsFixture {};

TEST_F(NestsRows, StatedRowsExactInEntryOrder) {
  run_nest_a();
  // E_pfaA, row s1: pfa(s1) - 0.25 pfa(c1) - 0.75 pfa(c2) + 0.25 afa(c1) + 0.75 afa(c2).
  EXPECT_EQ(rows[E_pfaA][1], (Row{{pfa, s1, 1.0F}, {pfa, c1, -0.25F}, {pfa, c2, -0.75F}, {afa, c1, 0.25F},
                                  {afa, c2, 0.75F}}));
  // E_qfaA: the level-15 inputs follow their composite; the top inputs follow the nest's output.
  EXPECT_EQ(rows[E_qfaA][c1], (Row{{pfa, c1, 0.5F}, {pfa, s1, -0.5F}, {qfa, c1, 1.0F}, {qfa, s1, -1.0F},
                                   {afa, c1, 0.5F}}));
  EXPECT_EQ(rows[E_qfaA][c2], (Row{{pfa, c2, 0.5F}, {pfa, s1, -0.5F}, {qfa, c2, 1.0F}, {qfa, s1, -1.0F},
                                   {afa, c2, 0.5F}}));
  EXPECT_EQ(rows[E_qfaA][c3], (Row{{po, 1, -0.25F}, {qo, 1, -1.0F}, {ao, 1, 0.75F}, {pfa, c3, 0.25F},
                                   {qfa, c3, 1.0F}, {afa, c3, 0.75F}}));
  EXPECT_EQ(rows[E_qfaA][s1], (Row{{po, 1, -0.25F}, {qo, 1, -1.0F}, {ao, 1, 0.75F}, {pfa, s1, 0.25F},
                                   {qfa, s1, 1.0F}, {afa, s1, 0.75F}}));
  // E_qoA: po + ao - profitslack - 0.5 pfa(c3) - 0.5 pfa(s1) + 0.5 afa(c3) + 0.5 afa(s1).
  EXPECT_EQ(rows[E_qoA][1], (Row{{po, 1, 1.0F}, {ao, 1, 1.0F}, {pfa, c3, -0.5F}, {pfa, s1, -0.5F}, {afa, c3, 0.5F},
                                 {afa, s1, 0.5F}, {slack, 1, -1.0F}}));
  EXPECT_EQ(count(E_pfaA, time_), 0.0F);
  EXPECT_EQ(count(E_qfaA, qfa), 6.0F);
  EXPECT_EQ(count(E_qoA, qo), 0.0F);
}

// c1 also a top input: in row c1 one afa entry 0.5 + 0.75 and one pfa(c1) entry 0.5 + 0.25, each
// where the column first entered the row.
TEST_F(NestsRows, MergedEntriesKeepTheirFirstPlace) {
  nest_a({c1, c2}, {c3, s1, c1});
  run_nest_a();
  EXPECT_EQ(rows[E_qfaA][c1], (Row{{po, 1, -0.25F}, {qo, 1, -1.0F}, {ao, 1, 0.75F}, {pfa, c1, 0.5F + 0.25F},
                                   {pfa, s1, -0.5F}, {qfa, c1, 1.0F}, {qfa, s1, -1.0F}, {afa, c1, 0.5F + 0.75F}}));
}

// Per (equation, variable) the entry counts of ceqrinfo, kzc off and on.
struct Counts {
  std::int32_t eqno, vcno;
  float off, on;
};

// No inputs and no composites at any level: the own entries alone, zeros only under kzc.
TEST_F(NestsRows, EmptyNest) {
  size(ne::sub_set(0, 15), 0);
  size(ne::inp_set(0, 15), 0);
  size(ne::inp_set(0, 0), 0);
  const Counts table[] = {
      {E_pfaA, time_, 0, 1}, {E_pfaA, pfa, 1, 1}, {E_pfaA, afa, 0, 0}, {E_qfaA, time_, 0, 4}, {E_qfaA, po, 0, 4},
      {E_qfaA, qo, 0, 4},    {E_qfaA, ao, 0, 4},  {E_qfaA, pfa, 0, 0}, {E_qfaA, qfa, 4, 4},   {E_qfaA, afa, 0, 0},
      {E_qoA, po, 1, 1},     {E_qoA, qo, 0, 1},   {E_qoA, ao, 1, 1},   {E_qoA, pfa, 0, 0},    {E_qoA, afa, 0, 0},
      {E_qoA, slack, 1, 1}};
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    run_nest_a();
    for (const Counts& c : table) EXPECT_EQ(count(c.eqno, c.vcno), kzc ? c.on : c.off) << c.eqno << " " << c.vcno;
    EXPECT_EQ(rows[E_qfaA][c2], kzc ? (Row{{time_, 1, nz}, {po, 1, nz}, {qo, 1, nz}, {ao, 1, nz}, {qfa, c2, 1.0F}})
                                    : (Row{{qfa, c2, 1.0F}}));
    EXPECT_EQ(rows[E_qoA][1], kzc ? (Row{{po, 1, 1.0F}, {qo, 1, 0.0F}, {ao, 1, 1.0F}, {slack, 1, -1.0F}})
                                  : (Row{{po, 1, 1.0F}, {ao, 1, 1.0F}, {slack, 1, -1.0F}}));
  }
}

// Shares, elasticities and makes all zero: E_qoA has qo 1.0 alone; every zero kept under kzc carries
// the sign the columns give it.
TEST_F(NestsRows, ZeroValueNest) {
  const Counts table[] = {
      {E_pfaA, time_, 0, 1}, {E_pfaA, pfa, 1, 3}, {E_pfaA, afa, 0, 2}, {E_qfaA, time_, 0, 4}, {E_qfaA, po, 0, 4},
      {E_qfaA, qo, 2, 4},    {E_qfaA, ao, 2, 4},  {E_qfaA, pfa, 0, 16}, {E_qfaA, qfa, 6, 7},  {E_qfaA, afa, 4, 16},
      {E_qoA, po, 0, 1},     {E_qoA, qo, 1, 1},   {E_qoA, ao, 0, 1},   {E_qoA, pfa, 0, 2},    {E_qoA, afa, 0, 2},
      {E_qoA, slack, 0, 1}};
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    size_coefficients();
    for (auto& [c, v] : coefficients) std::fill(v.begin(), v.end(), 0.0F);
    run_nest_a();
    for (const Counts& c : table) EXPECT_EQ(count(c.eqno, c.vcno), kzc ? c.on : c.off) << c.eqno << " " << c.vcno;
    if (kzc) {
      EXPECT_EQ(rows[E_pfaA][1], (Row{{time_, 1, nz}, {pfa, s1, 1.0F}, {pfa, c1, nz}, {pfa, c2, nz}, {afa, c1, nz},
                                      {afa, c2, nz}}));
      EXPECT_EQ(rows[E_qoA][1], (Row{{po, 1, 0.0F}, {qo, 1, 1.0F}, {ao, 1, 0.0F}, {pfa, c3, 0.0F}, {pfa, s1, 0.0F},
                                     {afa, c3, 0.0F}, {afa, s1, 0.0F}, {slack, 1, 0.0F}}));
      // Row c3: po -0.0, ao -(0 - 1) = 1; the composite's -0.0 on pfa(s1) takes the top level's +0.0
      // and becomes +0.0; qfa(s1) keeps its -0.0.
      EXPECT_EQ(rows[E_qfaA][c3], (Row{{time_, 1, nz}, {po, 1, nz}, {qo, 1, -1.0F}, {ao, 1, 1.0F}, {pfa, c1, 0.0F},
                                       {pfa, c2, 0.0F}, {pfa, s1, 0.0F}, {pfa, c3, 0.0F}, {qfa, c3, 1.0F},
                                       {qfa, s1, nz}, {afa, c1, 0.0F}, {afa, c2, 0.0F}, {afa, c3, 1.0F},
                                       {afa, s1, 0.0F}}));
    } else {
      EXPECT_EQ(rows[E_qoA][1], (Row{{qo, 1, 1.0F}}));
    }
  }
}

// sigma = 1 everywhere: 1 - sigma is -0.0, so afa has no entry, and -0.0 under kzc; an empty top nest
// set gives exactly 1.0 whatever kzc says.
TEST_F(NestsRows, TechnologyAtUnitElasticityAndEmptyTopSet) {
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    size_coefficients();
    coefficients[ne::kCoefElProd] = {1.0F, 1.0F};
    run_nest_a();
    Row afa_c1;
    for (const Entry& e : rows[E_qfaA][c1])
      if (e.vcno == afa) afa_c1.push_back(e);
    EXPECT_EQ(afa_c1, kzc ? (Row{{afa, c1, nz}, {afa, c2, 0.0F}, {afa, c3, 0.0F}, {afa, s1, 0.0F}}) : Row{});
  }
  rows.clear();
  vqinc1::kzc = false;
  size(ne::kSetTop, 0);
  run_nest_a();
  EXPECT_EQ(rows[E_qfaA][c3], (Row{{qo, 1, -1.0F}, {ao, 1, 1.0F}, {qfa, c3, 1.0F}, {afa, c3, 1.0F}}));
}

// The make sum is a double sum, and a NaN one is not positive.
TEST_F(NestsRows, MakeTestInDoubleAndNaN) {
  size(ne::kSetComm, 3);
  size_coefficients();
  coefficients[ne::kCoefMakes] = {1.0F, 1.0e8F, -1.0e8F};
  run_nest_a();
  EXPECT_EQ(rows[E_qoA][1].front(), (Entry{po, 1, 1.0F}));
  rows.clear();
  coefficients[ne::kCoefMakes] = {1.0F, std::numeric_limits<float>::quiet_NaN(), 1.0F};
  run_nest_a();
  EXPECT_TRUE(rows[E_qoA][1].empty());
}

// A uniform change of every price: the price entries of a row (po and pfa) sum to zero.
double price_sum(const std::vector<Entry>& row) {
  double s = 0.0;
  for (const Entry& e : row)
    if (e.vcno == po || e.vcno == pfa) s += static_cast<double>(e.value);
  return s;
}

TEST_F(NestsRows, HomogeneityOfTheQuantityRowsForAnySigma) {
  for (const float sigma : {0.5F, 0.3F, 1.7F, 2.0F / 3.0F}) {
    SCOPED_TRACE(sigma);
    rows.clear();
    size_coefficients();
    coefficients[ne::kCoefElProd] = {sigma * 0.7F, sigma};
    run_nest_a();
    for (const std::int32_t i : {c1, c2, c3, s1}) EXPECT_EQ(price_sum(rows[E_qfaA][i]), 0.0) << i;
  }
}

TEST_F(NestsRows, HomogeneityOfThePriceAndOutputRows) {
  run_nest_a();
  EXPECT_EQ(price_sum(rows[E_pfaA][1]), 0.0);
  EXPECT_EQ(price_sum(rows[E_qoA][1]), 0.0);
  rows.clear();
  size_coefficients();
  coefficients[ne::share_coef(0, 15)] = {1.0F / 3.0F, 2.0F / 3.0F};
  coefficients[ne::share_coef(0, 0)] = {1.0F / 3.0F, 2.0F / 3.0F};
  run_nest_a();
  EXPECT_LE(std::fabs(price_sum(rows[E_pfaA][1])), 3.0 * std::ldexp(1.0, -24));
  EXPECT_LE(std::fabs(price_sum(rows[E_qoA][1])), 3.0 * std::ldexp(1.0, -24));
}

// Shocked columns under fmrhsc: a column marked "x" gets no entry from any level.
TEST_F(NestsRows, ColumnsMarkedOutAreDropped) {
  vqinc1::fmrhsc = true;
  vqinc5::shenv(jq::colbf(pfa) + c1, 1) = "x";
  vqinc5::shenv(jq::colbf(afa) + s1, 1) = "x";
  run_nest_a();
  EXPECT_EQ(rows[E_pfaA][1], (Row{{pfa, s1, 1.0F}, {pfa, c2, -0.75F}, {afa, c1, 0.25F}, {afa, c2, 0.75F}}));
  EXPECT_EQ(rows[E_qfaA][c1], (Row{{pfa, s1, -0.5F}, {qfa, c1, 1.0F}, {qfa, s1, -1.0F}, {afa, c1, 0.5F}}));
  EXPECT_EQ(rows[E_qoA][1], (Row{{po, 1, 1.0F}, {ao, 1, 1.0F}, {pfa, c3, -0.5F}, {pfa, s1, -0.5F}, {afa, c3, 0.5F},
                                 {slack, 1, -1.0F}}));
}

}  // namespace

namespace {

// Nest B given nest A's data builds the same rows, on its own equations.
TEST_F(NestsRows, TwoNestsDifferOnlyInTheirNumbers) {
  nest(1, {c1, c2}, {c3, s1});
  size_coefficients();
  coefficients[ne::share_coef(1, 15)] = coefficients[ne::share_coef(0, 15)];
  coefficients[ne::share_coef(1, 0)] = coefficients[ne::share_coef(0, 0)];
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    run_nest_a();
    equation_group::run_group({219, ne::equations(1, ne::Eq::pfa, ne::Eq::qo)}, args());
    for (int e = 0; e < 3; ++e) {
      EXPECT_FALSE(rows[223 + e].empty());
      EXPECT_EQ(rows[226 + e], rows[223 + e]) << e;
    }
  }
}

// A level whose nest set has two elements: sigma sums both, and each composite takes -sigma.
TEST_F(NestsRows, LevelOfTwoComposites) {
  size(ne::sub_set(0, 15), 2);
  place(ne::sub_in_nests(0, 15), {2, 1});
  place(ne::sub_in_inputs(0, 15), {s1, c3});
  place(ne::sub_in_subpr(0, 15), {1, 1});
  run_nest_a();
  EXPECT_EQ(rows[E_qfaA][c1], (Row{{pfa, c1, 0.75F}, {pfa, s1, -0.75F}, {pfa, c3, -0.75F}, {qfa, c1, 1.0F},
                                   {qfa, s1, -1.0F}, {qfa, c3, -1.0F}, {afa, c1, 0.25F}}));
}

}  // namespace

namespace {

// A NaN elasticity or share counts as nonzero: it is entered with kzc off; qo is unaffected.
TEST_F(NestsRows, NaNValuesAreEntered) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  size_coefficients();
  coefficients[ne::kCoefElProd] = {nan, 0.5F};
  coefficients[ne::share_coef(0, 15)] = {nan, 0.75F};
  coefficients[ne::share_coef(0, 0)] = {nan, 0.5F};
  run_nest_a();
  auto shape = [](const Row& row) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;  // (variable, column) of the NaN entries
    for (const Entry& e : row)
      if (std::isnan(e.value)) out.emplace_back(e.vcno, e.col);
    return out;
  };
  using V = std::vector<std::pair<std::int32_t, std::int32_t>>;
  EXPECT_EQ(rows[E_pfaA][1].size(), 5U);
  EXPECT_EQ(shape(rows[E_pfaA][1]), (V{{pfa, c1}, {afa, c1}}));
  EXPECT_EQ(shape(rows[E_qfaA][c3]), (V{{po, 1}, {ao, 1}, {pfa, c3}, {afa, c3}}));
  EXPECT_EQ(rows[E_qfaA][c3][1], (Entry{qo, 1, -1.0F}));
  EXPECT_EQ(shape(rows[E_qoA][1]), (V{{pfa, c3}, {afa, c3}}));
}

}  // namespace
