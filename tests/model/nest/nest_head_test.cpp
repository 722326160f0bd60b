// The block head's arithmetic (sector sets, TEST3, SUBP, CNTNSUBP, the assertion) and the sub-nest sets,
// against naive evaluators. Fixture: set 32 of 2, set 5 of 3, set 34 of 2 subproducts (positions 3 and 4
// of set 30, 5 and 6 of set 31), set 31 of 6, set 30 of 4, the third block set of 2 (positions 1, 2).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "model/formulas/nest/nest_bodies.hpp"
#include "tests/model/nest/nest_views.hpp"

namespace {

using nest::Map;
using nest_test::view;

constexpr std::int64_t n5 = 3, n31 = 6, n30 = 4, n32 = 2, n34 = 2;
const std::vector<std::int64_t> subpr30 = {3, 4}, subpr31 = {5, 6}, third = {1, 2};
const float nan = std::numeric_limits<float>::quiet_NaN();

struct Fixture {
  std::vector<float> tree = std::vector<float>(n31 * n30 * n32);
  std::vector<float> assign = std::vector<float>(n5 * n32);
  nest::Tree t() const { return view(tree, n31, n30, n32); }
  nest::Assign a() const { return view(assign, n5, n32); }
  float& tree_at(std::int64_t r, std::int64_t c, std::int64_t d) { return tree[(r - 1) + n31 * (c - 1) + n31 * n30 * (d - 1)]; }
  Fixture() {
    for (std::size_t e = 0; e < tree.size(); ++e) tree[e] = 0.125F * static_cast<float>((e * 5) % 9);
  }
};

TEST(NestHead, PositionSetsHoldOneElementOrNone) {
  for (const std::int64_t position : {1, 2, 3}) {
    std::vector<std::int64_t> out(2, -7);
    nest::position_membership(out, position);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], static_cast<std::int64_t>(i) + 1 == position ? 1 : 0);
  }
}

TEST(NestHead, SectorsSelectBySumsEqualToOneExactly) {
  struct Case {
    float w1, w2;
    std::int64_t member;
  };
  const Case cases[] = {{0.3F, 0.7F, 1}, {0.1F, 0.9F, 0}, {0.2F, 0.8F, 0}, {1.0F, 0.0F, 1}, {nan, 1.0F, 0}};
  const std::vector<std::int64_t> both = {1, 2}, none;
  for (const Case& c : cases) {
    Fixture f;
    f.assign[1] = c.w1;       // (2, sector 1)
    f.assign[n5 + 1] = c.w2;  // (2, sector 2)
    f.assign[0] = 1.0F;       // element 1 in sector 1 only
    std::vector<std::int64_t> out(n5, -7);
    nest::sectors_membership(out, f.a(), both);
    EXPECT_EQ(out[1], c.member) << c.w1 << " + " << c.w2;
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 0);
    nest::sectors_membership(out, f.a(), none);
    for (const std::int64_t e : out) EXPECT_EQ(e, 0);
  }
}

TEST(NestHead, Test3SubpAndCntnsubpMatchNaiveSums) {
  Fixture f;
  f.tree_at(1, 4, 2) = -50.0F;  // the second subproduct's total for sector 2 turns negative
  const std::vector<std::int64_t> sect = {2};
  std::vector<float> t3(n34);
  nest::test3(view(t3, n34), f.t(), subpr30, sect);
  for (std::int64_t i = 1; i <= n34; ++i) {
    double s = 0.0;
    for (std::int64_t r = 1; r <= n31; ++r) s += static_cast<double>(f.tree_at(r, subpr30[i - 1], 2));
    EXPECT_EQ(t3[i - 1], static_cast<float>(s));
  }
  std::vector<std::int64_t> subp(n34, -7);
  nest::subp_membership(subp, view(std::as_const(t3), n34));
  EXPECT_EQ(subp, (std::vector<std::int64_t>{t3[0] > 0.0F ? 1 : 0, 0}));
  const std::vector<float> edge = {0.0F, nan};
  nest::subp_membership(subp, view(edge, edge.size()));
  EXPECT_EQ(subp, (std::vector<std::int64_t>{0, 0}));

  double c = 0.0;
  for (const std::int64_t q : third) {
    for (const std::int64_t r : subpr31) c += static_cast<double>(f.tree_at(r, q, 2));
  }
  EXPECT_EQ(nest::cntnsubp(f.t(), sect, third, subpr31), static_cast<float>(c));
}

TEST(NestHead, AssertionHoldsAtZeroOfEitherSignOnly) {
  EXPECT_TRUE(nest::unused_subproducts_hold(0.0F));
  EXPECT_TRUE(nest::unused_subproducts_hold(-0.0F));
  EXPECT_FALSE(nest::unused_subproducts_hold(nan));
  EXPECT_FALSE(nest::unused_subproducts_hold(1e-30F));
}

// A block whose sector set is empty: no sectors, no subproducts, zero tests, the assertion holds, and all
// sixteen input sets are empty.
TEST(NestHead, BlockWithoutASector) {
  Fixture f;
  for (float& w : f.tree) w = 1.0F;
  for (float& w : f.assign) w = 1.0F;
  std::vector<std::int64_t> sect_vector(n32);
  nest::position_membership(sect_vector, 3);  // the block's sector lies beyond set 32
  const std::vector<std::int64_t> sect;       // so SECT_X is empty
  EXPECT_EQ(sect_vector, (std::vector<std::int64_t>{0, 0}));
  std::vector<std::int64_t> sectors(n5, -7), subp(n34, -7);
  nest::sectors_membership(sectors, f.a(), sect);
  std::vector<float> t3(n34, -1.0F);
  nest::test3(view(t3, n34), f.t(), subpr30, sect);
  nest::subp_membership(subp, view(std::as_const(t3), n34));
  for (const std::int64_t e : sectors) EXPECT_EQ(e, 0);
  for (const std::int64_t e : subp) EXPECT_EQ(e, 0);
  for (const float x : t3) EXPECT_EQ(x, 0.0F);
  const float cnt = nest::cntnsubp(f.t(), sect, third, subpr31);
  EXPECT_TRUE(nest::unused_subproducts_hold(cnt));
  const std::vector<std::int64_t> inputs31 = {2, 3, 4, 5, 6}, entries = {1, 2};
  for (int k = 0; k <= 15; ++k) {
    std::vector<std::int64_t> inp(inputs31.size(), -7);
    nest::input_membership(inp, f.t(), inputs31, sect, entries);
    for (const std::int64_t e : inp) EXPECT_EQ(e, 0) << "nest " << k;
  }
}

}  // namespace
