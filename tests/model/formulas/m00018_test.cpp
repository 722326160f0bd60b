// Group m00018: its calls in order with the allocations after the set statements on post-simulation
// pass 2 only, the account tables' columns, the order of the partial sums of NETAXES, the current
// account where a commodity is in both subsets, and the trade slices copied bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using share_test::Stmt;
using Strings = std::vector<std::string>;

constexpr std::int32_t SET4 = 4;

const Stmt before_sets[] = {
    {1394, "VIMPORTS"}, {1396, "GDPEXP2"}, {1397, "GDPEXP2"}, {1398, "GDPEXP2"}, {1399, "GDPEXP2"},
    {1400, "GDPEXP2"},  {1401, "rwd"},     {1403, "NETFACTINC"}, {1405, "NETAXES"}, {1407, "GDPSRC"},
    {1408, "GDPSRC"},   {1409, "GDPSRC"},  {1410, "rwd"},     {1411, "rwd"},     {1412, "rwd"},
    {1414, "CAPITALACCT"}, {1415, "CAPITALACCT"}, {1416, "rwd"}, {1418, "CURRENTACCT"}, {1419, "CURRENTACCT"},
    {1420, "CURRENTACCT"}, {1421, "rwd"}, {1422, "rwd"},
};
const Stmt after_sets[] = {
    {1427, "VALEXPORTS"}, {1428, "VALEXPORTS"}, {1429, "rwd"}, {1431, "VALIMPORTS"}, {1432, "VALIMPORTS"},
};

class M00018 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    using namespace share_test;
    // Margins (set 3) at COMM 3, 1; set 4 at COMM 2, 3 (COMM 3 in both).
    place(1, {3, 1});
    jqxqcom1::ssz(SET4) = 2;
    place(2, {2, 3});
    constexpr int r = 2, c = 3;
    for (auto* a : {&c00215, &c00216, &c00218, &c00219}) alloc(*a, r);
    alloc(c00217, r, 5);
    alloc(c00220, r, 3);
    alloc(c00221, r, 2);
    alloc(c00222, r, 2, c);
    for (auto* a : {&c00223, &c00224}) alloc(*a, c, r, r, 2);
    alloc(c00065, 2, r);
    for (int rr = 1; rr <= r; ++rr) {
      c00073(rr) = 1.0F;
      c00098(rr) = 2.0F;
      c00071(rr) = 3.0F;
      c00215(rr) = 4.0F;
      c00057(rr) = 0.5F;
      c00056(rr) = 6.0F;
      c00099(rr) = 7.0F;
      for (int e = 1; e <= 2; ++e) c00065(e, rr) = 2.0F;
      for (int m = 1; m <= 2; ++m) c00062(m, rr) = 100.0F;
      for (int cc = 1; cc <= c; ++cc)
        for (int s = 1; s <= r; ++s) {
          c00059(cc, rr, s) = static_cast<float>(cc);      // VFOB
          c00060(cc, rr, s) = static_cast<float>(s * 10);  // VCIF
          c00058(cc, rr, s) = 0.1F * static_cast<float>(cc + rr + s);
          c00094(cc, rr, s) = 1.0F;
          c00096(cc, rr, s) = 2.0F;
        }
    }
  }
  static void run() { share_groups::m00018(run_frame::formula_args()); }
  static Strings expected(bool ps2) {
    Strings v = share_test::expected_calls(before_sets, true);
    const std::pair<int, const char*> sets[] = {{1423, "223"}, {1424, "224"}, {1425, "225"}};
    for (const auto& [ig, a] : sets) {
      v.push_back("xqst " + std::to_string(ig));
      if (ps2) v.push_back(std::string("xqal1c ") + a);
    }
    for (const auto& s : share_test::expected_calls(after_sets, true)) v.push_back(s);
    return v;
  }
};

TEST_F(M00018, CallsInOrderAllocationsOnPass2Only) {
  run();
  EXPECT_EQ(statement_calls(), expected(false));
  EXPECT_EQ(count("mem<"), 20);
  EXPECT_EQ(count("xqdorwd"), 8);
  EXPECT_EQ(count("xqst"), 3);
  EXPECT_EQ(count("jqedz"), 0);  // nothing divides
  for (const bool ps3 : {false, true}) {
    psimmod1::postsimpass2 = !ps3;
    psimmod1::postsimpass3 = ps3;
    calls.clear();
    run();
    EXPECT_EQ(statement_calls(), expected(!ps3)) << ps3;
  }
}

TEST_F(M00018, AccountTables) {
  run();
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(c00216(r), 60.0F * r);  // VCIF into r: 10 r from two sources, three commodities
    const float gdpexp2[] = {1.0F, 2.0F, 3.0F, 4.0F, -c00216(r)};
    for (int g = 1; g <= 5; ++g) EXPECT_EQ(c00217(r, g), gdpexp2[g - 1]) << r << " " << g;
    EXPECT_EQ(c00218(r), 3.5F);
    EXPECT_EQ(c00220(r, 1), c00218(r));
    EXPECT_EQ(c00220(r, 2), c00219(r));
    EXPECT_EQ(c00220(r, 3), 0.5F);
    EXPECT_EQ(c00221(r, 1), 6.0F);
    EXPECT_EQ(c00221(r, 2), -7.0F);
    // XTAXD 1 and MTAX 2 over three commodities and two partners; the other taxes are 0.
    EXPECT_EQ(c00219(r), 18.0F);
  }
}

// COMM 1 (margin 2): its exports 2 + VST 100; COMM 3 is in both subsets and ends without VST; the
// import row is the negated sum of VCIF into r.
TEST_F(M00018, CurrentAccount) {
  run();
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(c00222(r, 1, 1), 102.0F);
    EXPECT_EQ(c00222(r, 1, 2), 4.0F);
    EXPECT_EQ(c00222(r, 1, 3), 6.0F);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(c00222(r, 2, c), -20.0F * r);
  }
}

// NETAXES adds its partial sums innermost first: GT = 1 is lost against PT = 1e20 before MT = -1e20
// cancels PT, so the total is 0 (MT first would leave 1).
TEST_F(M00018, NetTaxesSumOrder) {
  std::fill(c00094.data(), c00094.data() + c00094.size(), 0.0F);
  std::fill(c00096.data(), c00096.data() + c00096.size(), 0.0F);
  c00077(1, 1, 1) = 1e20F;
  c00096(1, 1, 1) = -1e20F;
  c00079(2, 1) = 1.0F;
  run();
  const double expect = -1e20 + (0.0 + (0.0 + (0.0 + (1.0 + (0.0 + (0.0 + (0.0 + 1e20)))))));
  EXPECT_EQ(c00219(1), static_cast<float>(expect));
}

TEST_F(M00018, TradeSlicesCopyBitForBit) {
  c00058(2, 1, 2) = -0.0F;
  run();
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r)
      for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(std::memcmp(&c00223(c, r, s, 1), &c00058(c, r, s), sizeof(float)), 0);
        EXPECT_EQ(c00223(c, r, s, 2), 1.0F);
        EXPECT_EQ(c00224(c, r, s, 1), c00060(c, r, s));
        EXPECT_EQ(c00224(c, r, s, 2), 2.0F);
      }
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00018, FollowsItsListing) {
  listing_check::expect_listing_followed(18, share_groups::m00018_table(), run_frame::formula_args(), calls);
}

}  // namespace
