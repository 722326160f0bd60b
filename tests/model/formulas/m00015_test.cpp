// Group m00015: its calls in order, the zdzval settings by pass (0.5 before FOBSHR, 1 before ENDWSHR
// and REVSHR; ndzval untouched), the ID01 sales shares through the margin map and the supplier's
// index, the endowment shares at a zero total and the strict assertion over set 9 through its map.
#include <gtest/gtest.h>

#include <limits>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using Strings = std::vector<std::string>;

constexpr std::int32_t SET9 = 9;

using share_test::Stmt;
const Stmt statements[] = {
    {1013, "VTRPROV"}, {1015, "VT"},       {1017, "VTMUSESHR"}, {1018, "VTMUSESHR"}, {1021, "rwd"},
    {1022, "#3412"},   {1025, "VTSUPPSHR"}, {1026, "VTSUPPSHR"}, {1038, "VCIFCOST"},  {1041, "FOBSHR"},
    {1044, "TRNSHR"},  {1052, "FDCSHR"},    {1054, "PDCSHR"},    {1056, "GDCSHR"},    {1058, "IDCSHR"},
    {1063, "DSSHR"},   {1065, "STSHR"},     {1067, "XSSHR"},     {1068, "map"},       {1071, "ss"},
    {1072, "ss"},      {1073, "ss"},        {1074, "ss"},        {1075, "ss"},        {1076, "ss"},
    {1114, "VENDW"},   {1117, "ENDWSHR"},   {1122, "rwd"},       {1123, "#3891"},     {1127, "REVSHR"},
};

Strings expected_calls(bool mapping) { return share_test::expected_calls(statements, mapping); }

class M00015 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    using namespace share_test;
    // Subset 1: margins 1, 2 at COMM 3, 1; subset 5: set 9 elements 1, 2 at ENDW 2, 1.
    place(1, {3, 1});
    jqxqcom1::ssz(SET9) = 2;
    place(5, {2, 1});
    constexpr int r = 2, c = 3, s5 = 2, e = 2, m = 2;
    for (auto* a : {&c00173, &c00174}) alloc(*a, c, r);
    alloc(c00175, m, r);
    alloc(c00176, c, r, r);
    for (auto* a : {&c00177, &c00179}) alloc(*a, e, r);
    for (auto* a : {&c00178, &c00180}) alloc(*a, e, s5, r);
    alloc(c00065, e, r);
    // Nonzero denominators everywhere; VCB(c, r) = 10 c + r; c00179 negative.
    for (int rr = 1; rr <= r; ++rr) {
      for (int cc = 1; cc <= c; ++cc) {
        c00052(cc, rr) = 1.0F;
        c00068(cc, rr) = 2.0F;
        c00069(cc, rr) = static_cast<float>(10 * cc + rr);
        for (int d = 1; d <= r; ++d) c00058(cc, rr, d) = static_cast<float>(d);
      }
      for (int mm = 1; mm <= m; ++mm) c00062(mm, rr) = 3.0F;
      for (int ee = 1; ee <= e; ++ee) {
        c00065(ee, rr) = 4.0F;
        c00179(ee, rr) = -1.0F;
        for (int a = 1; a <= s5; ++a) {
          c00037(ee, a, rr) = static_cast<float>(a);
          c00036(ee, a, rr) = 1.0F;
        }
      }
      for (int cc = 1; cc <= c; ++cc)
        for (int d = 1; d <= r; ++d) c00059(cc, rr, d) = 1.0F;
    }
  }
  static void run() { share_groups::m00015(run_frame::formula_args()); }
};

TEST_F(M00015, CallsInOrderAndCounts) {
  run();
  EXPECT_EQ(group_calls(), expected_calls(true));
  EXPECT_EQ(count("mem<"), 21);  // 19 formulas, 2 assertions
  EXPECT_EQ(count("xqdorwd"), 2);
  EXPECT_EQ(count("xq1mf"), 1);
  EXPECT_EQ(count("xqst 1070"), 1);
  EXPECT_EQ(count("xqst"), 1);
  EXPECT_EQ(count("xqniss"), 6);
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_EQ(count("xqasf"), 0);
  // Neither the preliminary nor the first pass: no mapping, everything else as before.
  run_frame::formula_args().fstpas = false;
  calls.clear();
  run();
  EXPECT_EQ(group_calls(), expected_calls(false));
}

// Outside post-simulation passes 2 and 3: zdzval 0.5 for FOBSHR, 1 at the end; on either of them it
// keeps its value. ndzval is never changed. FOBSHR at VFOB = VCIFCOST = 0 shows the value in force.
TEST_F(M00015, ZdzvalSettingsByPass) {
  c00059(1, 1, 1) = 0.0F;
  for (const int pass : {0, 2, 3}) {
    psimmod1::postsimpass2 = pass == 2;
    psimmod1::postsimpass3 = pass == 3;
    vqinc1::zdzval = 3.0F;
    vqinc1::ndzval = 4.0F;
    run();
    EXPECT_EQ(vqinc1::zdzval, pass == 0 ? 1.0F : 3.0F) << pass;
    EXPECT_EQ(vqinc1::ndzval, 4.0F) << pass;
    EXPECT_EQ(c00168(1, 1, 1), pass == 0 ? 0.5F : 3.0F) << pass;
  }
}

// ID01 shares: a zero denominator gives the numerator; STSHR divides by VCB at the margin's place in
// COMM; XSSHR by VCB at the supplier (second index). No counts.
TEST_F(M00015, SalesSharesOverId01) {
  c00068(2, 1) = 0.0F;
  c00052(2, 1) = 7.0F;
  c00069(1, 2) = 0.0F;
  run();
  EXPECT_EQ(c00173(2, 1), 7.0F);
  EXPECT_EQ(c00173(1, 1), 0.5F);
  EXPECT_EQ(c00174(1, 2), 2.0F);
  EXPECT_EQ(c00174(3, 1), static_cast<float>(2.0 / 31.0));
  EXPECT_EQ(c00175(1, 1), static_cast<float>(3.0 / 31.0));  // margin 1 is COMM 3
  EXPECT_EQ(c00175(2, 1), static_cast<float>(3.0 / 11.0));  // margin 2 is COMM 1
  EXPECT_EQ(c00175(2, 2), 3.0F);                            // VCB(1, 2) = 0: over 1
  EXPECT_EQ(c00176(2, 1, 2), static_cast<float>(2.0 / 21.0));
  EXPECT_EQ(c00176(2, 2, 1), static_cast<float>(1.0 / 22.0));
  EXPECT_EQ(c00176(1, 2, 1), 1.0F);  // VCB(1, 2) = 0: over 1
  for (const int ig : {1058, 1063, 1065, 1067}) EXPECT_TRUE(has(inside(ig), "jqedz 0 0.5 0 0 fm")) << ig;
}

// VENDW sums EVFB over set 5; at VENDW(1, 2) = 0, EVFB 0 gives 1 (0/0) and EVFB 1, -1 give ndzval 0;
// VES(2, 1) = 0 with EVOS 0 gives REVSHR 1.
TEST_F(M00015, EndowmentSharesAtZeroTotals) {
  c00037(1, 1, 2) = 1.0F;
  c00037(1, 2, 2) = -1.0F;
  c00037(2, 1, 2) = 0.0F;
  c00037(2, 2, 2) = 0.0F;
  c00065(2, 1) = 0.0F;
  c00036(2, 1, 1) = 0.0F;
  c00036(2, 2, 1) = 0.0F;
  run();
  EXPECT_EQ(c00177(1, 1), 3.0F);
  EXPECT_EQ(c00177(1, 2), 0.0F);
  EXPECT_EQ(c00178(1, 2, 1), static_cast<float>(2.0 / 3.0));
  EXPECT_EQ(c00178(1, 1, 2), 0.0F);
  EXPECT_EQ(c00178(2, 1, 2), 1.0F);
  EXPECT_TRUE(has(inside(1117), "jqedz 2 1 2 0 fm"));
  EXPECT_EQ(c00180(2, 1, 1), 1.0F);
  EXPECT_EQ(c00180(1, 2, 2), 0.25F);
  EXPECT_TRUE(has(inside(1127), "jqedz 2 1 0 0 fm"));
}

// c00179 < 0 over set 9 through subset 5 (set 9 element 1 is ENDW 2): -0, 0 and a NaN fail, -1 holds;
// the failures name the element of set 9, r outermost; an empty set 9 tests nothing.
TEST_F(M00015, AssertionIsStrictOverSet9) {
  c00179(2, 1) = -0.0F;
  c00179(1, 1) = -1.0F;
  c00179(2, 2) = std::numeric_limits<float>::quiet_NaN();
  c00179(1, 2) = 0.0F;
  run();
  Strings fails;
  for (const auto& s : inside(1123))
    if (s.rfind("xqasf1", 0) == 0 || s.rfind("xqasf2", 0) == 0) fails.push_back(s);
  ASSERT_EQ(fails.size(), 4U);
  EXPECT_NE(fails[0].find("[ ] 1/9 1/1"), std::string::npos) << fails[0];
  EXPECT_NE(fails[1].find("[ ] 1/9 2/1"), std::string::npos) << fails[1];
  EXPECT_NE(fails[2].find("[ ] 2/9 2/1"), std::string::npos) << fails[2];
  EXPECT_EQ(fails[3].rfind("xqasf2", 0), 0U);
  jqxqcom1::ssz(SET9) = 0;
  calls.clear();
  run();
  EXPECT_EQ(count("xqasf"), 0);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00015, FollowsItsListing) {
  listing_check::expect_listing_followed(15, share_groups::m00015_table(), run_frame::formula_args(), calls);
}

}  // namespace
