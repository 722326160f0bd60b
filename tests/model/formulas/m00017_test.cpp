// Group m00017: its calls in order with the allocations of post-simulation pass 2 only, the zdzval
// settings, Rnwcomm from the world use values, the export shares SX_CR in closed form summing to 1
// over a region's margins and non-margins, and the forbidden zero over zero of the import shares.
#include <gtest/gtest.h>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using share_test::Stmt;
using Strings = std::vector<std::string>;

constexpr std::int32_t SET4 = 4, RNWCOMM = 233;

const Stmt statements[] = {
    {1269, "PW_PM"},   {1272, "VOW"},       {1274, "VWOW"},    {1276, "VWOU"},      {1345, "INCOMEWLD"},
    {1349, "TBAL"},    {1352, "SX_CR"},     {1353, "SX_CR"},   {1355, "VTMCOMM"},   {1357, "VMWDCRALL"},
    {1359, "VMWDATOT"}, {1361, "SM_CR"},    {1364, "SM_CRS"},  {1367, "SMT_CR"},    {1392, "VEXPORTS"},
};

class M00017 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    using namespace share_test;
    // COMM of four: margins (set 3) at COMM 3, 1 and non-margins (set 4) at COMM 2, 4; set 101 at
    // COMM 1, 3 and at flows 1, 3; room for Rnwcomm.
    jqxqcom1::ssz(COMM) = 4;
    place(1, {3, 1});
    jqxqcom1::ssz(SET4) = 2;
    place(2, {2, 4});
    place(196, {1, 3});
    place(RNWCOMM, {9, 9});
    constexpr int r = 2, c = 4, m = 2;
    for (auto* a : {&c00059, &c00060}) alloc(*a, c, r, r);
    alloc(c00156, m, c, r, r);
    for (auto* a : {&c00068, &c00070, &c00072, &c00190, &c00201, &c00202, &c00203, &c00208, &c00210, &c00212})
      alloc(*a, c, r);
    for (auto* a : {&c00192, &c00194, &c00207, &c00211, &c00215}) alloc(*a, r);
    for (auto* a : {&c00204}) alloc(*a, c);
    alloc(c00205, 2);
    alloc(c00206, 1);
    for (auto* a : {&c00209, &c00214}) alloc(*a, m, r);
    alloc(c00213, c, r, r);
    // VFOB(c, r, s) = c + r; VST(m, r) = 2 m; VTMFSD(m, c, r, s) = 1; VXDFOB 2, VXDXSB 4.
    for (int rr = 1; rr <= r; ++rr) {
      for (int cc = 1; cc <= c; ++cc) {
        c00190(cc, rr) = 2.0F;
        c00201(cc, rr) = 4.0F;
        c00068(cc, rr) = 1.0F;
        for (int s = 1; s <= r; ++s) {
          c00059(cc, rr, s) = static_cast<float>(cc + rr);
          for (int mm = 1; mm <= m; ++mm) c00156(mm, cc, rr, s) = 1.0F;
        }
      }
      for (int mm = 1; mm <= m; ++mm) c00062(mm, rr) = static_cast<float>(2 * mm);
      c00075(rr) = 5.0F;
    }
    c00072(1, 1) = 1.0F;  // VWOU(1) = 1 > 0; VWOU(2) = 0
  }
  static void run() { share_groups::m00017(run_frame::formula_args()); }
  static Strings expected(bool ps2) {
    Strings v;
    auto fm = [&](int ig, const char* name) {
      v.push_back(std::string("echo Formula for '") + name + "'");
      v.push_back("mem< " + std::to_string(ig));
    };
    for (int k = 0; k < 4; ++k) fm(statements[k].ig, statements[k].what);
    v.push_back("echo Formula for set 'Rnwcomm'");
    v.push_back("mem< 1290");
    v.push_back("xqst 1289");
    for (int ig = 1291; ig <= 1295; ++ig) v.push_back("xqniss " + std::to_string(ig));
    v.push_back("xqst 1296");
    for (int ig = 1297; ig <= 1301; ++ig) v.push_back("xqniss " + std::to_string(ig));
    for (int k = 4; k < 14; ++k) fm(statements[k].ig, statements[k].what);
    v.push_back("xqst 1384");
    v.push_back("xqst 1385");
    const std::pair<int, const char*> tail[] = {{1387, "217"}, {1388, "220"}, {1389, "221"}, {1390, "222"}};
    if (ps2)
      for (const char* a : {"231", "232", "233", "234"}) v.push_back(std::string("xqal1c ") + a);
    for (const auto& [ig, a] : tail) {
      v.push_back("xqst " + std::to_string(ig));
      if (ps2) v.push_back(std::string("xqal1c ") + a);
    }
    fm(1392, "VEXPORTS");
    return v;
  }
};

TEST_F(M00017, CallsInOrderAllocationsOnPass2Only) {
  run();
  EXPECT_EQ(statement_calls(), expected(false));
  EXPECT_EQ(count("mem<"), 16);
  EXPECT_EQ(count("xqst"), 8);
  EXPECT_EQ(count("xqniss"), 10);
  EXPECT_EQ(count("xqier"), 0);
  for (const bool ps3 : {false, true}) {
    psimmod1::postsimpass2 = !ps3;
    psimmod1::postsimpass3 = ps3;
    calls.clear();
    run();
    EXPECT_EQ(statement_calls(), expected(!ps3)) << ps3;
  }
}

// zdzval is 0 for PW_PM and SM_CRS outside post-simulation passes 2 and 3, and kept on them; Rnwcomm
// holds the elements of set 101 with VWOU above 0 (written on every pass without run-time set sizes).
TEST_F(M00017, ZdzvalAndRnwcomm) {
  vqinc1::runtss = false;
  c00190(2, 1) = 0.0F;
  c00201(2, 1) = 0.0F;
  for (const bool ps3 : {false, true}) {
    psimmod1::postsimpass3 = ps3;
    vqinc1::zdzval = 3.0F;
    vqinc1::ndzval = 4.0F;
    run();
    EXPECT_EQ(c00202(2, 1), ps3 ? 3.0F : 0.0F);
    EXPECT_EQ(c00202(1, 1), 0.5F);
    EXPECT_EQ(vqinc1::ndzval, 4.0F);
  }
  EXPECT_EQ(c00205(1), 1.0F);
  EXPECT_EQ(c00205(2), 0.0F);
  EXPECT_EQ(vqinc6::ssmp(jqxqcom1::ssmpst(RNWCOMM)), 1);
  EXPECT_EQ(vqinc6::ssmp(jqxqcom1::ssmpst(RNWCOMM) + 1), 0);
}

// SX_CR: margin 1 (COMM 3) in region 1 is (SUM(s, VFOB(3, 1, s)) + VST(1, 1)) / (VST + VFOB totals);
// a region's shares over its margins and non-margins sum to 1.
TEST_F(M00017, ExportSharesClosedFormAndSumToOne) {
  run();
  // Region 1: VFOB(c, 1, s) = c + 1 for two s: exports 4, 6, 8, 10 (total 28); VST 2 + 4.
  EXPECT_EQ(c00208(3, 1), static_cast<float>((8.0 + 2.0) / (6.0 + 28.0)));
  EXPECT_EQ(c00208(1, 1), static_cast<float>((4.0 + 4.0) / (6.0 + 28.0)));
  EXPECT_EQ(c00208(2, 1), static_cast<float>(6.0 / (28.0 + 6.0)));
  for (int r = 1; r <= 2; ++r)
    EXPECT_NEAR(double(c00208(1, r)) + c00208(2, r) + c00208(3, r) + c00208(4, r), 1.0, 1e-6) << r;
  EXPECT_EQ(c00215(1), static_cast<float>(6.0 + 10.0 + (8.0 + 2.0) + (4.0 + 4.0)));  // VEXPORTS
}

// No exports and no transport sales from region 2: code 3 at margin 1 of region 2 (m, then r).
TEST_F(M00017, ExportSharesForbidZeroByZero) {
  for (int c = 1; c <= 4; ++c)
    for (int s = 1; s <= 2; ++s) c00059(c, 2, s) = 0.0F;
  c00062(1, 2) = c00062(2, 2) = 0.0F;
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    EXPECT_EQ(aritherror::numactiveind, 2);
    frames_test::note("xqier " + std::to_string(ier) + " " +
                      std::string(aritherror::errorindname[0].view().substr(0, 1)) +
                      std::to_string(aritherror::errorindsetno[0]) + "@" + std::to_string(aritherror::errorindval[1]) +
                      " " + std::string(aritherror::errorindname[1].view().substr(0, 1)) +
                      std::to_string(aritherror::errorindsetno[1]) + "@" + std::to_string(aritherror::errorindval[2]));
  };
  run();
  EXPECT_TRUE(has(inside(1352), "xqier 3 m3@1 r1@2"));
  EXPECT_TRUE(has(inside(1353), "xqier 3 n4@1 r1@2"));
  EXPECT_EQ(c00208(3, 2), 1.0F);
  EXPECT_EQ(c00208(2, 2), 1.0F);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00017, FollowsItsListing) {
  listing_check::expect_listing_followed(17, share_groups::m00017_table(), run_frame::formula_args(), calls);
}

}  // namespace
