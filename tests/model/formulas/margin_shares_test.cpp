// The routines s00149 to s00161, run alone in the order and with the zdzval setting of the group
// that calls them: values, the forbidden zero over zero in the two uniform shares, the conditional
// overwrites, the FOB shares at zero cost and the ID01 domestic shares.
#include <gtest/gtest.h>

#include <limits>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using group_runner::Op;
using share_test::calls;
using Strings = std::vector<std::string>;

class MarginShares : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    // VST(m, r) = m + r; VTMFSD(m, c, s, d) = m; VTFSD(c, s, d) = 3 (its sum over m).
    for (int m = 1; m <= 2; ++m)
      for (int r = 1; r <= 2; ++r) c00062(m, r) = static_cast<float>(m + r);
    for (int m = 1; m <= 2; ++m)
      for (int c = 1; c <= 3; ++c)
        for (int s = 1; s <= 2; ++s)
          for (int d = 1; d <= 2; ++d) {
            c00156(m, c, s, d) = static_cast<float>(m);
            c00157(c, s, d) = 3.0F;
            c00059(c, s, d) = 1.0F;
          }
    c00159(1) = 12.0F;  // VTMUSE: the sums over c, s, d
    c00159(2) = 24.0F;
    c00161(1) = 5.0F;   // VTMPROV: the sums over r
    c00161(2) = 7.0F;
    vqinc1::zdzval = 0.0F;
    vqinc1::ndzval = 0.25F;
  }
  // The steps of m00015 that run these routines.
  static void run() {
    const auto r = share_groups::margin_share_rows();
    const group_runner::Step steps[] = {
        group_runner::formulas(r.subspan(0, 4)),
        group_runner::statements(Op::rwd, 1021),
        group_runner::formulas(r.subspan(4, 4)),
        group_runner::zero_divide(true, 0.5F, false, 0.0F),
        group_runner::formulas(r.subspan(8)),
    };
    group_runner::run(group_runner::Group{15, steps}, run_frame::formula_args());
  }
};

TEST_F(MarginShares, CallsAndValues) {
  c00068(1, 1) = 4.0F;
  c00045(1, 1) = 1.0F;
  c00041(1, 1) = 2.0F;
  c00032(1, 2, 1) = 3.0F;
  run();
  const Strings names = {"VTRPROV", "VT", "VTMUSESHR", "VTMUSESHR", "", "VTSUPPSHR", "VTSUPPSHR",
                         "VCIFCOST", "FOBSHR", "TRNSHR", "FDCSHR", "PDCSHR", "GDCSHR"};
  const std::int32_t igs[] = {1013, 1015, 1017, 1018, 1022, 1025, 1026, 1038, 1041, 1044, 1052, 1054, 1056};
  Strings expected;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (igs[k] == 1022) expected.push_back("xqdorwd 1021");
    expected.push_back(names[k].empty() ? "echo Assertion at line number 3412" : "echo Formula for '" + names[k] + "'");
    expected.push_back("mem< " + std::to_string(igs[k]));
  }
  EXPECT_EQ(group_calls(), expected);
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_EQ(c00162(1), 5.0F);  // VTRPROV(1) = 2 + 3
  EXPECT_EQ(c00163(1), 12.0F);
  EXPECT_EQ(c00164(2, 3, 2, 1), 2.0F / 24.0F);  // VTMFSD / VTMUSE
  EXPECT_EQ(c00166(2, 1), 3.0F / 7.0F);         // VST / VTMPROV
  EXPECT_EQ(c00167(1, 1, 1), 4.0F);
  EXPECT_EQ(c00168(1, 1, 1), 0.25F);
  EXPECT_EQ(c00169(1, 1, 1), 0.75F);
  EXPECT_EQ(c00171(1, 1), 0.25F);
  EXPECT_EQ(c00172(1, 1), 0.5F);
  EXPECT_EQ(c00170(1, 2, 1), 0.75F);
  // VDB(2, 1) = 0: the shares are the numerators, with no count.
  c00045(2, 1) = 7.0F;
  calls.clear();
  run();
  EXPECT_EQ(c00171(2, 1), 7.0F);
  for (const int ig : {1052, 1054, 1056}) EXPECT_TRUE(has(inside(ig), "jqedz 0 0.5 0 0.25 fm")) << ig;
}

// VTMUSE(2) = 0 and VTMPROV(1) = 0: those positions keep the uniform shares VTFSD / VT and VTRPROV / VT.
TEST_F(MarginShares, ZeroTotalsKeepTheUniformShare) {
  c00159(2) = 0.0F;
  c00161(1) = 0.0F;
  run();
  EXPECT_EQ(c00164(2, 1, 1, 1), 3.0F / 12.0F);
  EXPECT_EQ(c00164(1, 1, 1, 1), 1.0F / 12.0F);
  EXPECT_EQ(c00166(1, 2), 7.0F / 12.0F);
  EXPECT_EQ(c00166(2, 2), 4.0F / 7.0F);
}

// VT = 0 with two VTFSD(c, s, d) = 0: code 3 after s00151 naming m 1 and the first of them in loop
// order (d outermost, m innermost); both get 1. VTRPROV = 0 then stops s00154 at m 1, r 1.
TEST_F(MarginShares, ZeroVtForbidsZeroByZero) {
  for (int m = 1; m <= 2; ++m)
    for (int r = 1; r <= 2; ++r) c00062(m, r) = 0.0F;
  c00157(2, 1, 2) = 0.0F;
  c00157(1, 2, 2) = 0.0F;
  c00159(1) = c00159(2) = 0.0F;  // s00152 overwrites nothing
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    EXPECT_EQ(ier, 3);
    if (aritherror::numactiveind == 4) {
      const std::int32_t at[] = {1, 2, 1, 2};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(aritherror::errorindval[k + 1], at[k]) << k;
      EXPECT_EQ(aritherror::errorindsetno[0], 3);
      EXPECT_EQ(aritherror::errorindname[3].view().substr(0, 1), "d");
    } else {
      // VTSUPPSHR: VTRPROV(1) = 0 with VT = 0 at m = 1.
      EXPECT_EQ(aritherror::numactiveind, 2);
      EXPECT_EQ(aritherror::errorindval[1], 1);
      EXPECT_EQ(aritherror::errorindval[2], 1);
    }
    frames_test::note("xqier " + std::to_string(ier));
  };
  run();
  EXPECT_TRUE(has(inside(1017), "xqier 3"));
  EXPECT_FALSE(has(inside(1017), "jqedz"));
  EXPECT_TRUE(has(inside(1025), "xqier 3"));
  EXPECT_EQ(c00164(1, 2, 1, 2), 1.0F);
  EXPECT_EQ(c00164(2, 1, 2, 2), 1.0F);  // a later 0/0 position, no new record
  EXPECT_EQ(c00164(1, 1, 1, 1), 0.25F);  // nonzero over zero: ndzval
}

// VT = 0 with every VTFSD nonzero: ndzval, counted once per position (2 x 3 x 2 x 2).
TEST_F(MarginShares, ZeroVtWithNonzeroFlowsTakesNdzval) {
  for (int m = 1; m <= 2; ++m) c00062(m, 1) = c00062(m, 2) = 0.0F;
  c00159(1) = c00159(2) = 0.0F;
  c00062(1, 1) = 1.0F;
  c00062(1, 2) = -1.0F;  // VT = 0, VTRPROV(1) = 1, VTRPROV(2) = -1
  run();
  EXPECT_TRUE(has(inside(1017), "jqedz 0 0 24 0.25 fm"));
  EXPECT_EQ(c00164(2, 3, 2, 2), 0.25F);
  EXPECT_TRUE(has(inside(1025), "jqedz 0 0 4 0.25 fm"));
}

// Zero cost with zero FOB gives 0.5 (the setting before FOBSHR), TRNSHR 0.5; a nonzero FOB gives ndzval.
TEST_F(MarginShares, FobSharesAtZeroCost) {
  c00059(1, 1, 1) = 0.0F;
  c00157(1, 1, 1) = 0.0F;
  c00059(2, 1, 1) = 2.0F;
  c00157(2, 1, 1) = -2.0F;
  run();
  EXPECT_EQ(c00168(1, 1, 1), 0.5F);
  EXPECT_EQ(c00169(1, 1, 1), 0.5F);
  EXPECT_EQ(c00168(2, 1, 1), 0.25F);
  EXPECT_EQ(c00169(2, 1, 1), 0.75F);
  EXPECT_TRUE(has(inside(1041), "jqedz 1 0.5 1 0.25 fm"));
}

// c00165 >= 0: -0 passes, a NaN fails, in element order.
TEST_F(MarginShares, Assertion) {
  c00165(1) = std::numeric_limits<float>::quiet_NaN();
  c00165(2) = -0.0F;
  run();
  Strings fails;
  for (const auto& s : inside(1022))
    if (s.rfind("xqasf", 0) == 0) fails.push_back(s);
  ASSERT_EQ(fails.size(), 2U);
  EXPECT_EQ(fails[1].rfind("xqasf2", 0), 0U);
}

}  // namespace
