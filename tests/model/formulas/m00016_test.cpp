// Group m00016: its calls in order, the forbidden zero over zero of INVKERATIO and GRNETRATIO with
// the nonzero-over-zero count, the margins' transport sales in VXW, the GDP components and their
// total, and a skipped formula that keeps its values.
#include <gtest/gtest.h>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using share_test::Stmt;
using Strings = std::vector<std::string>;

constexpr std::int32_t SET7 = 7, GDPCOMP = 112;

const Stmt statements[] = {
    {1144, "rwd"},      {1146, "INVKERATIO"}, {1149, "GROSSCAP"},  {1151, "GRNETRATIO"}, {1159, "rwd"},
    {1162, "rwd"},      {1191, "TAXRINC"},    {1198, "VENDWREG"},  {1202, "VENDWWLD"},   {1215, "VXDFOB"},
    {1217, "map"},      {1219, "VXW"},        {1221, "VXWREGION"}, {1223, "VMCIF"},      {1225, "VMWREGION"},
    {1236, "GDPEXP"},   {1237, "GDPEXP"},     {1238, "GDPEXP"},    {1239, "GDPEXP"},     {1240, "GDPEXP"},
    {1241, "GDPEXP"},   {1242, "rwd"},        {1245, "GDP"},       {1255, "rwd"},        {1260, "VXWCOMMOD"},
    {1262, "VXWLD"},    {1264, "VMWCOMMOD"},  {1266, "VXDXSB"},
};
Strings expected_calls(bool gate) { return share_test::expected_calls(statements, gate); }

class M00016 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    using namespace share_test;
    // Subset 1: margins 1, 2 at COMM 3, 1; subset 3: set 7 = ENDW 2 (capital); six GDP components.
    place(1, {3, 1});
    jqxqcom1::ssz(SET7) = 1;
    place(3, {2});
    jqxqcom1::ssz(GDPCOMP) = 6;
    constexpr int r = 2, c = 3, e = 2;
    for (auto* a : {&c00181, &c00182, &c00183, &c00184, &c00187, &c00188, &c00192, &c00194, &c00196}) alloc(*a, r);
    for (auto* a : {&c00189, &c00199}) alloc(*a, 1);
    for (auto* a : {&c00190, &c00191, &c00193, &c00201}) alloc(*a, c, r);
    for (auto* a : {&c00198, &c00200}) alloc(*a, c);
    alloc(c00195, r, 6);
    alloc(c00065, e, r);
    for (int rr = 1; rr <= r; ++rr) {
      c00098(rr) = 2.0F;  // REGINV
      c00099(rr) = 1.0F;  // NETINV
      c00181(rr) = 3.0F;  // VKB
      c00057(rr) = 1.0F;  // VDEP
      for (int ee = 1; ee <= e; ++ee) c00065(ee, rr) = static_cast<float>(4 * ee);  // VES: capital 8
      for (int m = 1; m <= 2; ++m) c00062(m, rr) = static_cast<float>(m);          // VST
      for (int cc = 1; cc <= c; ++cc) {
        c00072(cc, rr) = 1.0F;
        c00074(cc, rr) = 2.0F;
        c00070(cc, rr) = 3.0F;
        for (int s = 1; s <= r; ++s) {
          c00059(cc, rr, s) = static_cast<float>(cc);      // VFOB
          c00060(cc, rr, s) = static_cast<float>(10 * s);  // VCIF
          c00058(cc, rr, s) = 0.5F;                        // VXSB
        }
      }
    }
  }
  static void run() { share_groups::m00016(run_frame::formula_args()); }
  // xqier notes its code and the first failure's record: index names, sets and positions.
  static void record_errors() {
    formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
      std::string s = "xqier " + std::to_string(ier) + " " + std::to_string(aritherror::numactiveind);
      for (int k = 0; k < aritherror::numactiveind; ++k)
        s += " " + std::string(aritherror::errorindname[k].view().substr(0, 1)) + "/" +
             std::to_string(aritherror::errorindsetno[k]) + "@" + std::to_string(aritherror::errorindval[k + 1]);
      frames_test::note(s);
    };
  }
};

TEST_F(M00016, CallsInOrderAndCounts) {
  run();
  EXPECT_EQ(group_calls(), expected_calls(true));
  EXPECT_EQ(count("mem<"), 22);
  EXPECT_EQ(count("xqdorwd"), 5);
  EXPECT_EQ(count("xqst 1234"), 1);
  EXPECT_EQ(count("xqst"), 1);
  EXPECT_EQ(count("xq1mf"), 1);
  EXPECT_EQ(count("xqniss"), 0);
  EXPECT_EQ(count("xqier"), 0);
  run_frame::formula_args().fstpas = false;
  calls.clear();
  run();
  EXPECT_EQ(group_calls(), expected_calls(false));
}

// VKB + NETINV = 0 and REGINV = 0 in region 1: code 3 recording (r, set 1) at position 1, the value 1;
// with REGINV 5 instead: ndzval, counted once.
TEST_F(M00016, InvkeratioZeroOverZeroAndNonzeroOverZero) {
  record_errors();
  c00181(1) = -1.0F;
  c00098(1) = 0.0F;
  run();
  EXPECT_TRUE(has(inside(1146), "xqier 3 1 r/1@1"));
  EXPECT_FALSE(has(inside(1146), "jqedz"));
  EXPECT_EQ(c00182(1), 1.0F);
  EXPECT_EQ(c00182(2), 0.5F);
  c00098(1) = 5.0F;
  vqinc1::ndzval = 0.25F;
  calls.clear();
  run();
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_TRUE(has(inside(1146), "jqedz 0 0 1 0.25 fm"));
  EXPECT_EQ(c00182(1), 0.25F);
}

// GROSSCAP sums VES over set 7 (ENDW 2: 8); with set 7 empty it is 0 and, where VDEP is 0 too,
// GRNETRATIO meets zero over zero.
TEST_F(M00016, GrossCapitalAndItsRatio) {
  run();
  EXPECT_EQ(c00183(1), 8.0F);
  EXPECT_EQ(c00184(1), static_cast<float>(8.0 / 7.0));
  record_errors();
  jqxqcom1::ssz(SET7) = 0;
  c00057(2) = 0.0F;
  calls.clear();
  run();
  EXPECT_EQ(c00183(2), 0.0F);
  EXPECT_TRUE(has(inside(1151), "xqier 3 1 r/1@2"));
  EXPECT_EQ(c00184(2), 1.0F);
  EXPECT_EQ(c00184(1), 0.0F);  // 0 / (0 - 1)
}

// VXW adds the VST of the margin placed at the commodity (COMM 3: margin 1, COMM 1: margin 2);
// COMM 2 is no margin. The world totals follow.
TEST_F(M00016, ExportsWithTransportSales) {
  run();
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(c00190(2, r), 4.0F);  // VXDFOB: VFOB 2 to two destinations
    EXPECT_EQ(c00191(2, r), 4.0F);
    EXPECT_EQ(c00191(3, r), 6.0F + 1.0F);
    EXPECT_EQ(c00191(1, r), 2.0F + 2.0F);
    EXPECT_EQ(c00192(r), 15.0F);
    EXPECT_EQ(c00193(1, r), 20.0F * r);  // VMCIF over sources
    EXPECT_EQ(c00194(r), 60.0F * r);
    EXPECT_EQ(c00201(1, r), 1.0F);
  }
  EXPECT_EQ(c00198(3), 14.0F);
  EXPECT_EQ(c00199(1), 30.0F);
  EXPECT_EQ(c00200(1), 60.0F);
  EXPECT_EQ(c00188(1), 0.0F);  // EVFB is 0 in the instance
}

// The six components of GDP: consumption, investment, government, exports, transport, minus imports.
TEST_F(M00016, GdpComponentsAndTotal) {
  run();
  for (int r = 1; r <= 2; ++r) {
    const float expect[] = {3.0F, 6.0F, 9.0F, 12.0F, 3.0F, -60.0F * static_cast<float>(r)};
    for (int g = 1; g <= 6; ++g) EXPECT_EQ(c00195(r, g), expect[g - 1]) << r << " " << g;
    EXPECT_EQ(c00196(r), 33.0F - 60.0F * static_cast<float>(r));
  }
}

// A do-flag "n" on 1146 keeps INVKERATIO; the read statements around it still run.
TEST_F(M00016, SkippedFormulaKeepsItsValues) {
  jqxqcom1::doig(1146) = "n";
  c00182(1) = 9.0F;
  run();
  EXPECT_EQ(c00182(1), 9.0F);
  EXPECT_EQ(count("mem< 1146"), 0);
  EXPECT_EQ(count("xqdorwd 1159"), 1);
  EXPECT_EQ(count("xqdorwd 1162"), 1);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00016, FollowsItsListing) {
  listing_check::expect_listing_followed(16, share_groups::m00016_table(), run_frame::formula_args(), calls);
}

}  // namespace
