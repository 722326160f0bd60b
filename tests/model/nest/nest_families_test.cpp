// The nest families' arithmetic against naive evaluators and the edge cases of their sums and shares.
//
// Fixture: set 32 of 2 sectors, set 5 of 3, set 1 of 3 with set 27 its elements 1 and 3, set 35 of 5
// inputs whose elements 4 and 5 are the two subproducts, set 31 of 6 (set 35 is its elements 2..6),
// set 30 of 4 nest entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "model/formulas/nest/nest_bodies.hpp"
#include "tests/model/nest/nest_views.hpp"

namespace {

using nest::Map;
using nest_test::view;

constexpr std::int64_t n35 = 5, n5 = 3, n1 = 3, n31 = 6, n30 = 4, n32 = 2;
const std::vector<std::int64_t> pA = {2, 3, 4, 5, 6};  // set 35 into set 31
const std::vector<std::int64_t> pR = {1, 3};           // set 27 into set 1
const std::vector<std::int64_t> pS = {1, 3};           // SECTORS_X into set 5
const float nan = std::numeric_limits<float>::quiet_NaN();

struct Fixture {
  std::vector<float> vfp = std::vector<float>(n35 * n5 * n1);
  std::vector<float> tree = std::vector<float>(n31 * n30 * n32);
  nest::Vfp v() { return view(vfp, n35, n5, n1); }
  nest::Tree t() const { return view(tree, n31, n30, n32); }
  float& vfp_at(std::int64_t i, std::int64_t j, std::int64_t r) { return vfp[(i - 1) + n35 * (j - 1) + n35 * n5 * (r - 1)]; }
  float& tree_at(std::int64_t a, std::int64_t c, std::int64_t d) { return tree[(a - 1) + n31 * (c - 1) + n31 * n30 * (d - 1)]; }
  Fixture() {
    for (std::size_t e = 0; e < vfp.size(); ++e) vfp[e] = 0.25F * static_cast<float>(e % 7) + 0.1F * static_cast<float>(e);
  }
};

std::vector<std::int64_t> members(const Fixture& f, Map sect, Map nest_entries) {
  std::vector<std::int64_t> out(pA.size(), -7);
  nest::input_membership(out, f.t(), pA, sect, nest_entries);
  return out;
}

TEST(NestInputs, WeightsMustSumToOneExactly) {
  struct Case {
    std::vector<float> weights;  // of input 1 in nest entries 1, 2 for sector 2
    std::int64_t member;
  };
  const Case cases[] = {
      {{0.5F, 0.5F}, 1}, {{1.0F, 1.0F}, 0}, {{1.0F, 0.0F}, 1}, {{0.0F, -0.0F}, 0},
      {{nan, 0.0F}, 0},  {{0.25F, 0.75F}, 1}, {{1.0F, nan}, 0},
  };
  const std::vector<std::int64_t> sect = {2}, top = {1, 2};
  for (const Case& c : cases) {
    Fixture f;
    f.tree_at(pA[0], 1, 2) = c.weights[0];
    f.tree_at(pA[0], 2, 2) = c.weights[1];
    f.tree_at(pA[1], 1, 1) = 1.0F;  // another sector's weight does not count
    const auto m = members(f, sect, top);
    EXPECT_EQ(m[0], c.member) << c.weights[0] << " + " << c.weights[1];
    EXPECT_EQ(m[1], 0);
  }
}

TEST(NestInputs, NoSectorOrNoSubproductGivesAnEmptySetAndWritesEveryEntry) {
  Fixture f;
  for (float& w : f.tree) w = 1.0F;
  const std::vector<std::int64_t> none, one = {3}, sect = {1};
  for (const std::int64_t e : members(f, none, one)) EXPECT_EQ(e, 0);
  for (const std::int64_t e : members(f, sect, none)) EXPECT_EQ(e, 0);
  for (const std::int64_t e : members(f, sect, one)) EXPECT_EQ(e, 1);
}

TEST(NestValues, MatchANaiveSumAndKeepSmallTerms) {
  Fixture f;
  const std::vector<std::int64_t> pI = {1, 2, 4};
  std::vector<float> value(pS.size() * pR.size(), -1.0F);
  nest::nest_value(view(value, pS.size(), pR.size()), f.v(), pI, pS, pR);
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < pS.size(); ++j) {
      double s = 0.0;
      for (std::int64_t i = 1; i <= n35; ++i) {
        if (std::find(pI.begin(), pI.end(), i) != pI.end()) s += static_cast<double>(f.vfp_at(i, pS[j], pR[r]));
      }
      EXPECT_EQ(value[j + pS.size() * r], static_cast<float>(s));
    }
  }
  // 2^24 + 1 + 1 is 2^24 + 2: the sum is not rounded between terms.
  f.vfp_at(1, 1, 1) = 16777216.0F;
  f.vfp_at(2, 1, 1) = 1.0F;
  f.vfp_at(4, 1, 1) = 1.0F;
  nest::nest_value(view(value, pS.size(), pR.size()), f.v(), pI, pS, pR);
  EXPECT_EQ(value[0], 16777218.0F);
  // No inputs: every value is 0.
  nest::nest_value(view(value, pS.size(), pR.size()), f.v(), Map{}, pS, pR);
  for (const float x : value) EXPECT_EQ(std::bit_cast<std::uint32_t>(x), 0u);
}

TEST(NestValues, PartialFormulaWritesOnlyTheSubproductEntries) {
  Fixture f;
  const std::vector<float> before = f.vfp;
  const std::vector<float> value = {10.0F, 20.0F, 30.0F, 40.0F};
  const std::vector<std::int64_t> pU = {5};
  nest::vfp_part(f.v(), view(std::as_const(value), pS.size(), pR.size()), pU, pS, pR);
  for (std::int64_t r = 1; r <= n1; ++r) {
    for (std::int64_t j = 1; j <= n5; ++j) {
      for (std::int64_t i = 1; i <= n35; ++i) {
        const auto js = std::find(pS.begin(), pS.end(), j), rs = std::find(pR.begin(), pR.end(), r);
        float want = before[(i - 1) + n35 * (j - 1) + n35 * n5 * (r - 1)];
        if (i == 5 && js != pS.end() && rs != pR.end()) want = value[(js - pS.begin()) + 2 * (rs - pR.begin())];
        EXPECT_EQ(f.vfp_at(i, j, r), want) << i << "," << j << "," << r;
      }
    }
  }
}

// Shares by a naive evaluator: x / (sum over pU) per element, the zero-divide values on a zero sum.
std::vector<float> naive_shares(Fixture& f, Map pI, Map pU, float zdz, float ndz) {
  std::vector<float> out;
  for (const std::int64_t r : pR) {
    for (const std::int64_t j : pS) {
      for (const std::int64_t i : pI) {
        double d = 0.0;
        for (const std::int64_t u : pU) d += static_cast<double>(f.vfp_at(u, j, r));
        const float x = f.vfp_at(i, j, r);
        if (d != 0.0 || std::isnan(d)) out.push_back(static_cast<float>(static_cast<double>(x) / d));
        else out.push_back(x == 0.0F ? zdz : ndz);
      }
    }
  }
  return out;
}

TEST(NestShares, MatchANaiveEvaluatorAndSumToOne) {
  Fixture f;
  const std::vector<std::int64_t> pI = {1, 2, 3}, pU = {4};
  // The subproduct's entry holds the nest's value, as after the partial formula.
  for (const std::int64_t r : pR) {
    for (const std::int64_t j : pS) f.vfp_at(4, j, r) = f.vfp_at(1, j, r) + f.vfp_at(2, j, r) + f.vfp_at(3, j, r);
  }
  std::vector<float> share(pI.size() * pS.size() * pR.size());
  arith::Guard g(-1.0F, -2.0F);
  nest::nest_share(view(share, pI.size(), pS.size(), pR.size()), g, f.v(), pI, pS, pR, pU);
  EXPECT_EQ(share, naive_shares(f, pI, pU, -1.0F, -2.0F));
  EXPECT_EQ(g.nzdz + g.nndz, 0);
  for (std::size_t jr = 0; jr < pS.size() * pR.size(); ++jr) {
    double s = 0.0;
    for (std::size_t i = 0; i < pI.size(); ++i) s += static_cast<double>(share[i + pI.size() * jr]);
    EXPECT_NEAR(s, 1.0, 3.0 * 0x1p-24);
  }
  // Doubling every value leaves every share bit-identical.
  for (float& x : f.vfp) x *= 2.0F;
  std::vector<float> doubled(share.size());
  nest::nest_share(view(doubled, pI.size(), pS.size(), pR.size()), g, f.v(), pI, pS, pR, pU);
  for (std::size_t e = 0; e < share.size(); ++e) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(doubled[e]), std::bit_cast<std::uint32_t>(share[e]));
  }
}

TEST(NestShares, DenominatorIsADoubleSum) {
  Fixture f;
  const std::vector<std::int64_t> pI = {1}, pU = {4, 5};
  f.vfp_at(1, 1, 1) = 16777216.0F;
  f.vfp_at(4, 1, 1) = 16777216.0F;
  f.vfp_at(5, 1, 1) = 1.0F;
  std::vector<float> share(pS.size() * pR.size());
  arith::Guard g;
  nest::nest_share(view(share, pI.size(), pS.size(), pR.size()), g, f.v(), pI, pS, pR, pU);
  EXPECT_EQ(share[0], 1.0F - 0x1p-24F);  // 2^24 / (2^24 + 1), not 1
}

TEST(NestShares, ZeroValueNestTakesTheZeroDivideValues) {
  Fixture f;
  const std::vector<std::int64_t> pI = {1, 2, 3}, pU = {4};
  for (const std::int64_t r : pR) {
    for (const std::int64_t j : pS) {
      for (std::int64_t i = 1; i <= n35; ++i) f.vfp_at(i, j, r) = 0.0F;
    }
  }
  std::vector<float> share(pI.size() * pS.size() * pR.size());
  arith::Guard g(7.0F, 9.0F);
  nest::nest_share(view(share, pI.size(), pS.size(), pR.size()), g, f.v(), pI, pS, pR, pU);
  for (const float x : share) EXPECT_EQ(x, 7.0F);
  EXPECT_EQ(g.nzdz, static_cast<std::int32_t>(share.size()));
  EXPECT_EQ(g.nndz, 0);
  // -3 and NaN over a zero denominator are nonzero; over a NaN denominator nothing is counted.
  f.vfp_at(1, 1, 1) = -3.0F;
  f.vfp_at(2, 1, 1) = nan;
  f.vfp_at(4, 3, 3) = nan;
  arith::Guard h(7.0F, 9.0F);
  nest::nest_share(view(share, pI.size(), pS.size(), pR.size()), h, f.v(), pI, pS, pR, pU);
  EXPECT_EQ(share[0], 9.0F);
  EXPECT_EQ(share[1], 9.0F);
  EXPECT_EQ(share[2], 7.0F);
  for (std::size_t i = 9; i < 12; ++i) EXPECT_TRUE(std::isnan(share[i]));  // (j, r) = (2, 2)
  EXPECT_EQ(h.nndz, 2);
  EXPECT_EQ(h.nzdz, static_cast<std::int32_t>(share.size()) - 2 - 3);
}

TEST(NestShares, TopShareDividesByTheTopValue) {
  Fixture f;
  const std::vector<std::int64_t> pI = {2, 3};
  const std::vector<float> top = {4.0F, 0.0F, -0.0F, nan};
  f.vfp_at(2, 3, 1) = 0.0F;
  std::vector<float> share(pI.size() * pS.size() * pR.size());
  arith::Guard g(7.0F, 9.0F);
  nest::top_share(view(share, pI.size(), pS.size(), pR.size()), g, f.v(), pI, pS, pR, view(top, pS.size(), pR.size()));
  EXPECT_EQ(share[0], static_cast<float>(static_cast<double>(f.vfp_at(2, 1, 1)) / 4.0));
  EXPECT_EQ(share[2], 7.0F);  // (2, 3, 1) is 0 over 0
  EXPECT_EQ(share[3], 9.0F);
  EXPECT_EQ(share[4], f.vfp_at(2, 1, 3) == 0.0F ? 7.0F : 9.0F);  // over -0
  EXPECT_TRUE(std::isnan(share[6]) && std::isnan(share[7]));
  EXPECT_EQ(g.nzdz + g.nndz, 4);
}

// Nests run 15 down to 1, each its value, its partial formula and its shares: a subproduct of a nest run
// later (nest 3) enters an earlier nest (nest 9) with its old value; one of a nest run earlier (nest 9)
// enters a later nest (nest 3) with its new value.
TEST(NestOrder, LaterNestsSeeEarlierSubproducts) {
  Fixture f;
  const std::vector<std::int64_t> inp9 = {1, 5}, sub9 = {4}, inp3 = {2, 4}, sub3 = {5};
  const float old4 = f.vfp_at(4, 1, 1), old5 = f.vfp_at(5, 1, 1);
  std::vector<float> value9(4), value3(4);
  nest::nest_value(view(value9, pS.size(), pR.size()), f.v(), inp9, pS, pR);
  nest::vfp_part(f.v(), view(std::as_const(value9), pS.size(), pR.size()), sub9, pS, pR);
  nest::nest_value(view(value3, pS.size(), pR.size()), f.v(), inp3, pS, pR);
  nest::vfp_part(f.v(), view(std::as_const(value3), pS.size(), pR.size()), sub3, pS, pR);
  EXPECT_EQ(value9[0], static_cast<float>(static_cast<double>(f.vfp_at(1, 1, 1)) + static_cast<double>(old5)));
  EXPECT_NE(f.vfp_at(4, 1, 1), old4);
  EXPECT_EQ(value3[0], static_cast<float>(static_cast<double>(f.vfp_at(2, 1, 1)) + static_cast<double>(value9[0])));
}

}  // namespace
