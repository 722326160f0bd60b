// Group m00019: its calls in order with the allocations after the set statements on post-simulation
// pass 2 only, the zero-divide reset on post-simulation passes 2 and 3 only, the sufficiency ratio,
// the disposition tables and the NVFP slices through the DEMD maps.
#include <gtest/gtest.h>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using share_test::Stmt;
using Strings = std::vector<std::string>;

constexpr std::int32_t DEMD = 12, SET116 = 116;

const Stmt head[] = {{1433, "rwd"}, {1435, "CIFDECOMP"}, {1436, "CIFDECOMP"}, {1437, "rwd"}};
const Stmt tail[] = {
    {1442, "OUTDISP"},      {1443, "OUTDISP"},      {1444, "OUTDISP"},      {1445, "OUTDISP"},
    {1446, "rwd"},          {1448, "DOMSALESDISP"}, {1449, "DOMSALESDISP"}, {1450, "DOMSALESDISP"},
    {1451, "rwd"},          {1453, "IMPSALESDISP"}, {1454, "IMPSALESDISP"}, {1455, "IMPSALESDISP"},
    {1456, "rwd"},          {1458, "VALOUTPUT"},    {1459, "VALOUTPUT"},    {1460, "rwd"},
    {1464, "SUFFICIENCY"},  {1465, "rwd"},          {1469, "NVFP"},         {1470, "NVFP"},
    {1471, "NVFP"},         {1472, "NVFP"},         {1473, "NVFP"},
};

class M00019 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    using namespace share_test;
    // DEMD of six: COMM at 1-3 (subset 12), ENDW at 4-5 (subset 11), 6 in neither; margins at COMM 3, 1.
    jqxqcom1::ssz(DEMD) = 6;
    place(12, {1, 2, 3});
    place(11, {4, 5});
    place(1, {3, 1});
    jqxqcom1::ssz(SET116) = 2;
    constexpr int r = 2, c = 3, s5 = 2;
    alloc(c00225, c, r, r, 2);
    for (auto* a : {&c00226, &c00227, &c00228}) alloc(*a, c, 3, r);
    alloc(c00229, s5, r, 2);
    alloc(c00230, c, r);
    alloc(c00231, 6, s5, r, 2, 2);
    std::fill(c00231.data(), c00231.data() + c00231.size(), 9.0F);
    for (int rr = 1; rr <= r; ++rr)
      for (int a = 1; a <= s5; ++a) {
        for (int e = 1; e <= 2; ++e) {
          c00037(e, a, rr) = static_cast<float>(10 + e);  // EVFB
          c00091(e, a, rr) = static_cast<float>(20 + e);  // ETAX
        }
        for (int cc = 1; cc <= c; ++cc) {
          c00032(cc, a, rr) = static_cast<float>(30 + cc);  // VDFB
          c00033(cc, a, rr) = static_cast<float>(40 + cc);  // VMFB
        }
      }
    for (int cc = 1; cc <= c; ++cc)
      for (int rr = 1; rr <= r; ++rr) {
        c00068(cc, rr) = 2.0F;  // VDB
        c00069(cc, rr) = 3.0F;  // VCB
        for (int s = 1; s <= r; ++s) c00061(cc, s, rr) = 1.0F;
      }
  }
  static void run() { share_groups::m00019(run_frame::formula_args()); }
  static Strings expected(bool ps2) {
    Strings v = share_test::expected_calls(head, true);
    auto set = [&](int ig, std::initializer_list<const char*> coefs) {
      v.push_back("xqst " + std::to_string(ig));
      if (ps2)
        for (const char* a : coefs) v.push_back(std::string("xqal1c ") + a);
    };
    set(1438, {"226"});
    set(1439, {"227", "228"});
    set(1440, {"229"});
    for (const auto& s : share_test::expected_calls(tail, true)) v.push_back(s);
    return v;
  }
};

TEST_F(M00019, CallsInOrderAllocationsOnPass2Only) {
  run();
  EXPECT_EQ(statement_calls(), expected(false));
  EXPECT_EQ(count("mem<"), 20);
  EXPECT_EQ(count("xqdorwd"), 7);
  EXPECT_EQ(count("xqst"), 3);
  for (const bool ps3 : {false, true}) {
    psimmod1::postsimpass2 = !ps3;
    psimmod1::postsimpass3 = ps3;
    calls.clear();
    run();
    EXPECT_EQ(statement_calls(), expected(!ps3)) << ps3;
  }
}

// Both zero-divide values become 0 on post-simulation passes 2 and 3 only; SUFFICIENCY at a zero
// denominator shows the value in force.
TEST_F(M00019, ZeroDivideResetOnPostsimPasses) {
  c00068(1, 1) = -2.0F;  // D(1, 1) = 2 + -2 = 0
  c00069(1, 1) = 0.0F;
  c00068(2, 1) = -2.0F;  // D(2, 1) = 0 with VCB 3
  for (const int pass : {0, 2, 3}) {
    psimmod1::postsimpass2 = pass == 2;
    psimmod1::postsimpass3 = pass == 3;
    vqinc1::zdzval = 5.0F;
    vqinc1::ndzval = 6.0F;
    calls.clear();
    run();
    const float z = pass == 0 ? 5.0F : 0.0F, n = pass == 0 ? 6.0F : 0.0F;
    EXPECT_EQ(vqinc1::zdzval, z) << pass;
    EXPECT_EQ(vqinc1::ndzval, n) << pass;
    EXPECT_EQ(c00230(1, 1), z) << pass;
    EXPECT_EQ(c00230(2, 1), n) << pass;
    EXPECT_EQ(c00230(3, 2), 0.75F) << pass;  // 3 / (1 + 1 + 2)
  }
}

TEST_F(M00019, DispositionTables) {
  c00059(2, 1, 2) = 1.5F;
  c00060(2, 1, 2) = 4.0F;
  c00062(1, 2) = 7.0F;
  c00058(2, 2, 1) = 0.25F;
  c00058(2, 2, 2) = 0.5F;
  c00045(1, 2) = 8.0F;
  c00042(3, 1) = 6.0F;
  c00064(2, 1) = 5.0F;
  c00077(1, 2, 1) = 1.0F;
  c00077(3, 2, 1) = 2.0F;
  run();
  EXPECT_EQ(c00225(2, 1, 2, 1), 1.5F);
  EXPECT_EQ(c00225(2, 1, 2, 2), 2.5F);
  EXPECT_EQ(c00226(2, 1, 1), 2.0F);
  EXPECT_EQ(c00226(3, 2, 2), 7.0F);  // margin 1 is COMM 3
  EXPECT_EQ(c00226(2, 2, 2), 0.0F);  // no margin: the zero fill
  EXPECT_EQ(c00226(2, 3, 2), 0.75F);
  EXPECT_EQ(c00227(1, 1, 2), 62.0F);
  EXPECT_EQ(c00227(1, 2, 2), 8.0F);
  EXPECT_EQ(c00228(3, 1, 1), 86.0F);
  EXPECT_EQ(c00228(3, 3, 1), 6.0F);
  EXPECT_EQ(c00229(2, 1, 1), 5.0F);
  EXPECT_EQ(c00229(2, 1, 2), 3.0F);
}

// The NVFP slices at the DEMD places of ENDW and COMM; DEMD 6 and the slice (., ., ., 2, 2) keep
// their values; a do-flag "n" on one slice leaves only that slice as it was.
TEST_F(M00019, NvfpSlices) {
  run();
  for (int r = 1; r <= 2; ++r)
    for (int a = 1; a <= 2; ++a) {
      for (int e = 1; e <= 2; ++e) {
        EXPECT_EQ(c00231(3 + e, a, r, 1, 1), 10.0F + e);
        EXPECT_EQ(c00231(3 + e, a, r, 2, 1), 0.0F);
        EXPECT_EQ(c00231(3 + e, a, r, 1, 2), 20.0F + e);
      }
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(c00231(c, a, r, 1, 1), 30.0F + c);
        EXPECT_EQ(c00231(c, a, r, 2, 1), 40.0F + c);
        EXPECT_EQ(c00231(c, a, r, 1, 2), 9.0F);
      }
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(c00231(6, a, r, i, j), 9.0F);
      for (int dd = 1; dd <= 6; ++dd) EXPECT_EQ(c00231(dd, a, r, 2, 2), 9.0F);
    }
  std::fill(c00231.data(), c00231.data() + c00231.size(), 9.0F);
  jqxqcom1::doig(1471) = "n";
  run();
  EXPECT_EQ(c00231(1, 1, 1, 1, 1), 9.0F);
  EXPECT_EQ(c00231(1, 1, 1, 2, 1), 41.0F);
  EXPECT_EQ(c00231(4, 1, 1, 1, 1), 11.0F);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00019, FollowsItsListing) {
  listing_check::expect_listing_followed(19, share_groups::m00019_table(), run_frame::formula_args(), calls);
}

}  // namespace
