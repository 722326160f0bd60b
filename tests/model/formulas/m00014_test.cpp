// Group m00014: its calls in order, the zdzval resets by pass (ndzval untouched), the stated edge
// values (a zero S1 in EY, the ID01 shares, the diagonal of APE), the forbidden zero over zero in APE
// and in the margin shares, and import and margin shares that sum to 1 and ignore scale.
#include <gtest/gtest.h>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using Strings = std::vector<std::string>;

using share_test::Stmt;
const Stmt statements[] = {
    {917, "APE"},     {918, "APE"},       {920, "EY"},         {922, "EP"},         {923, "EP"},
    {928, "XWCONSHR"}, {935, "PMSHR"},    {942, "rwd"},        {943, "#3069"},      {949, "GMSHR"},
    {963, "IMSHR"},   {967, "VMB"},       {970, "FMCSHR"},     {972, "PMCSHR"},     {974, "GMCSHR"},
    {976, "IMCSHR"},  {981, "rwd"},       {982, "#3249"},      {985, "IMPBASIC"},   {988, "MSHRS"},
    {998, "rwd"},     {1001, "VTFSD"},    {1003, "VTUSE"},     {1005, "VTMUSE"},    {1007, "VTFSD_MSH"},
    {1008, "VTFSD_MSH"}, {1011, "VTMPROV"},
};

Strings expected_calls() { return share_test::expected_calls(statements, true); }

class M00014 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    // Consumption shares 0.2, 0.3, 0.5 and elasticities 1 in both regions; ALPHA 0.1 c.
    for (int r = 1; r <= 2; ++r) {
      const float sh[] = {0.2F, 0.3F, 0.5F};
      for (int c = 1; c <= 3; ++c) {
        c00101(c, r) = sh[c - 1];
        c00102(c, r) = 1.0F;
        c00139(c, r) = 0.1F * static_cast<float>(c);
      }
      c00103(r) = 1.0F;
    }
    c00026(1) = 0.0F;
    // Imports: VMFB(c, a, r) = 1, VMIB 2, VMPB 3, VMGB 4; VMSB(c, s, d) = s + d.
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r) {
        for (int a = 1; a <= 2; ++a) c00033(c, a, r) = 1.0F;
        c00053(c, r) = 2.0F;
        c00047(c, r) = 3.0F;
        c00042(c, r) = 4.0F;
        for (int s = 1; s <= 2; ++s) c00061(c, s, r) = static_cast<float>(s + r);
      }
    // Margins: VTMFSD(m, c, s, d) = m + c at every flow.
    for (int m = 1; m <= 2; ++m)
      for (int c = 1; c <= 3; ++c)
        for (int s = 1; s <= 2; ++s)
          for (int d = 1; d <= 2; ++d) c00156(m, c, s, d) = static_cast<float>(m + c);
  }
  static void run() { share_groups::m00014(run_frame::formula_args()); }
};

TEST_F(M00014, CallsInOrderAndCounts) {
  run();
  EXPECT_EQ(group_calls(), expected_calls());
  EXPECT_EQ(count("mem<"), 24);  // 22 formulas, 2 assertions
  EXPECT_EQ(count("xqdorwd"), 3);
  EXPECT_EQ(count("xq1mf"), 0);
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_EQ(count("xqasf"), 0);
}

// Only zdzval is reset, to 0, before statements 935, 949, 963, 970 and 988; on post-simulation
// pass 3 it is left alone. GMSHR at VGP = VMGP = 0 shows the value in force.
TEST_F(M00014, ZdzvalResetsByPass) {
  for (const bool ps3 : {false, true}) {
    psimmod1::postsimpass3 = ps3;
    vqinc1::zdzval = 3.0F;
    vqinc1::ndzval = 4.0F;
    run();
    EXPECT_EQ(vqinc1::zdzval, ps3 ? 3.0F : 0.0F);
    EXPECT_EQ(vqinc1::ndzval, 4.0F);
    EXPECT_EQ(c00146(1, 1), ps3 ? 3.0F : 0.0F);
  }
}

// S1 = 0 in EY for region 2: every EY(c, 2) takes ndzval, counted |COMM| = 3 times.
TEST_F(M00014, ZeroS1InEyTakesNdzval) {
  for (int c = 1; c <= 3; ++c) c00102(c, 2) = 0.0F;
  vqinc1::ndzval = 0.25F;
  run();
  EXPECT_TRUE(has(inside(920), "jqedz 0 0 3 0.25 fm"));
  // EY(c, 2) = ALPHA + 0.25 ((1 - ALPHA) 0 + 0) - SUM(ALPHA CONSHR).
  const double s3 = double(0.1F * 0.2F) + double(0.2F * 0.3F) + double(0.3F * 0.5F);
  EXPECT_EQ(c00141(1, 2), static_cast<float>(double(0.1F) + 0.25 * 0.0 - s3));
  // Region 1: S1 = 1, S2 = SUM(CONSHR ALPHA) = S3.
  EXPECT_EQ(c00141(2, 1), static_cast<float>(double(0.2F) + 1.0 * (double((1.0F - 0.2F) * 1.0F) + s3) - s3));
}

// ID01 shares: a zero denominator gives the numerator and no count.
TEST_F(M00014, Id01SharesGiveTheNumerator) {
  c00072(2, 1) = 0.0F;
  c00051(2, 1) = 7.0F;
  c00053(1, 2) = c00047(1, 2) = c00042(1, 2) = 0.0F;
  c00033(1, 1, 2) = 2.0F;
  c00033(1, 2, 2) = -2.0F;  // VMB(1, 2) = 0
  run();
  EXPECT_EQ(c00144(2, 1), 7.0F);
  EXPECT_EQ(c00148(1, 2), 0.0F);
  EXPECT_EQ(c00149(1, 1, 2), 2.0F);
  EXPECT_EQ(c00149(1, 2, 2), -2.0F);
  for (const int ig : {935, 970, 972, 974, 976, 988}) EXPECT_TRUE(has(inside(ig), "jqedz 0 0 0 0 fm")) << ig;
}

// The diagonal of APE: where CONSHR <= c00026 it is 0, elsewhere 2 ALPHA - SUM - ALPHA / CONSHR; the
// off-diagonal keeps the first formula's value.
TEST_F(M00014, DiagonalOfApe) {
  c00026(1) = 0.25F;  // CONSHR 0.2 is not above it
  run();
  const double sum = double(0.1F * 0.2F) + double(0.2F * 0.3F) + double(0.3F * 0.5F);
  EXPECT_EQ(c00140(1, 1, 1), 0.0F);
  EXPECT_EQ(c00140(2, 2, 1), static_cast<float>(double(0.2F + 0.2F) - sum - double(0.2F) / double(0.3F)));
  EXPECT_EQ(c00140(1, 2, 1), static_cast<float>(double(0.1F + 0.2F) - sum));
  // EP(c, k, r) = (APE(c, k, r) - EY(c, r)) CONSHR(k, r).
  EXPECT_EQ(c00142(1, 2, 1), (c00140(1, 2, 1) - c00141(1, 1)) * 0.3F);
}

// A negative c00026 with CONSHR(2, 1) = ALPHA(2, 1) = 0: code 3 naming c 2 and r 1; the quotient is 1
// and the expression goes on.
TEST_F(M00014, ApeForbidsZeroByZero) {
  c00026(1) = -1.0F;
  c00101(2, 1) = 0.0F;
  c00139(2, 1) = 0.0F;
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    EXPECT_EQ(ier, 3);
    EXPECT_EQ(aritherror::numactiveind, 2);
    EXPECT_EQ(aritherror::errorindname[0].view().substr(0, 1), "c");
    EXPECT_EQ(aritherror::errorindname[1].view().substr(0, 1), "r");
    EXPECT_EQ(aritherror::errorindsetno[0], 2);
    EXPECT_EQ(aritherror::errorindsetno[1], 1);
    EXPECT_EQ(aritherror::errorindval[1], 2);
    EXPECT_EQ(aritherror::errorindval[2], 1);
    frames_test::note("xqier " + std::to_string(ier));
  };
  run();
  EXPECT_TRUE(has(inside(918), "xqier 3"));
  EXPECT_FALSE(has(inside(918), "jqedz"));
  const double sum = double(0.1F * 0.2F) + double(0.3F * 0.5F);
  EXPECT_EQ(c00140(2, 2, 1), static_cast<float>(0.0 - sum - 1.0));
}

// VTUSE = 0 with every VTMUSE 0 and VTFSD 0: code 3 at the first position (m, c, s, d all 1).
TEST_F(M00014, MarginSharesForbidZeroByZero) {
  std::fill(c00156.data(), c00156.data() + c00156.size(), 0.0F);
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    EXPECT_EQ(ier, 3);
    EXPECT_EQ(aritherror::numactiveind, 4);
    const char* names[] = {"m", "c", "s", "d"};
    const std::int32_t sets[] = {3, 2, 1, 1};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(aritherror::errorindname[k].view().substr(0, 1), names[k]);
      EXPECT_EQ(aritherror::errorindsetno[k], sets[k]);
      EXPECT_EQ(aritherror::errorindval[k + 1], 1);
    }
    frames_test::note("xqier " + std::to_string(ier));
  };
  run();
  EXPECT_TRUE(has(inside(1008), "xqier 3"));
  EXPECT_EQ(c00160(2, 3, 2, 2), 1.0F);
}

// VTFSD_MSH: VTMFSD / VTFSD where VTFSD > 0, VTMUSE / VTUSE where it is 0, unchanged where negative.
TEST_F(M00014, MarginSharesByTheSignOfTheTotal) {
  c00156(1, 2, 1, 1) = 2.0F;
  c00156(2, 2, 1, 1) = -2.0F;  // VTFSD(2, 1, 1) = 0
  c00156(1, 3, 1, 1) = -1.0F;
  c00156(2, 3, 1, 1) = 0.0F;   // VTFSD(3, 1, 1) < 0
  c00160(1, 3, 1, 1) = 9.0F;
  c00160(2, 3, 1, 1) = 9.0F;
  run();
  EXPECT_EQ(c00160(1, 1, 1, 1), 2.0F / 5.0F);
  EXPECT_EQ(c00160(1, 2, 1, 1), c00159(1) / c00158(1));
  EXPECT_EQ(c00160(2, 2, 1, 1), c00159(2) / c00158(1));
  EXPECT_EQ(c00160(1, 3, 1, 1), 9.0F);
  EXPECT_EQ(c00160(2, 3, 1, 1), 9.0F);
  EXPECT_TRUE(has(inside(1007), "jqedz 0 0 0 0 fm"));
}

// The import shares over uses, MSHRS over sources and VTFSD_MSH over margins sum to 1; scaling every
// flow by 4 leaves every share as it was.
TEST_F(M00014, SharesSumToOneAndIgnoreScale) {
  auto shares = [] {
    std::vector<float> v;
    for (auto* a : {&c00150, &c00151, &c00152}) v.insert(v.end(), a->data(), a->data() + a->size());
    for (auto* a : {&c00149, &c00155}) v.insert(v.end(), a->data(), a->data() + a->size());
    v.insert(v.end(), c00160.data(), c00160.data() + c00160.size());
    return v;
  };
  run();
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      const double uses = double(c00149(c, 1, r)) + c00149(c, 2, r) + c00150(c, r) + c00151(c, r) + c00152(c, r);
      EXPECT_NEAR(uses, 1.0, 1e-6);
      EXPECT_NEAR(double(c00155(c, 1, r)) + c00155(c, 2, r), 1.0, 1e-6);
      for (int s = 1; s <= 2; ++s) EXPECT_NEAR(double(c00160(1, c, s, r)) + c00160(2, c, s, r), 1.0, 1e-6);
    }
  const auto before = shares();
  auto scale = [](auto& a) { std::for_each(a.data(), a.data() + a.size(), [](float& x) { x *= 4.0F; }); };
  scale(c00033);
  scale(c00061);
  scale(c00156);
  for (auto* a : {&c00042, &c00047, &c00053}) scale(*a);
  run();
  EXPECT_EQ(shares(), before);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00014, FollowsItsListing) {
  listing_check::expect_listing_followed(14, share_groups::m00014_table(), run_frame::formula_args(), calls);
}

}  // namespace
