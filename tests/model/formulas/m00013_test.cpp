// Group m00013: its calls in order, the gated formulas on a later pass, the zero-divide values it
// leaves by pass and those its shares divide with, the forbidden zero over zero in the expenditure
// shares, and the upper-bound assertion.
#include <gtest/gtest.h>

#include <limits>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using Strings = std::vector<std::string>;

using share_test::Stmt;
const Stmt statements[] = {
    {785, "FMSHR", false},       {817, "rwd", false},      {818, "#2537", false},     {820, "MAKESCOM", false},
    {824, "MAKESACTSHR", false}, {829, "map", false},      {836, "MAKEBACTSHR", false}, {840, "ESUBQ", true},
    {841, "rwd", false},         {842, "#2621", false},    {847, "MAKEBCOMSHR", false}, {853, "FY", false},
    {858, "NETPOS", true},       {859, "rwd", false},      {865, "INDTAX", false},    {876, "XSHRPRIV", false},
    {878, "XSHRGOV", false},     {880, "XSHRSAVE", false}, {889, "rwd", false},       {891, "DPARSUM", true},
    {894, "UTILELAS", false},    {896, "DPARPRIV", false}, {898, "DPARGOV", false},   {900, "DPARSAVE", false},
    {902, "UTILPRIV", true},     {905, "UTILGOV", true},   {908, "UTILSAVE", true},   {913, "rwd", false},
    {915, "ALPHA", false},
};

Strings expected_calls(bool gate) { return share_test::expected_calls(statements, gate); }

class M00013 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    for (int r = 1; r <= 2; ++r) {
      c00075(r) = 10.0F;  // INCOME
      c00073(r) = 6.0F;
      c00071(r) = 3.0F;
      c00056(r) = 1.0F;
      c00103(r) = 0.5F;
      c00129(r) = 2.0F;
    }
  }
  static void run() { share_groups::m00013(run_frame::formula_args()); }
};

TEST_F(M00013, CallsInOrderAndCounts) {
  run();
  EXPECT_EQ(group_calls(), expected_calls(true));
  EXPECT_EQ(count("mem<"), 23);  // 21 formulas, 2 assertions
  EXPECT_EQ(count("xqdorwd"), 5);
  EXPECT_EQ(count("xq1mf"), 1);
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_EQ(c00135(1), 1.0F);
  EXPECT_EQ(c00130(2), 2.0F);
}

// Post-simulation pass 2 (not the first pass): the gated formulas are neither echoed nor run and keep
// their values; the zero-divide settings do nothing.
TEST_F(M00013, GatedFormulasOnPostSimulationPassTwo) {
  run_frame::formula_args().fstpas = false;
  psimmod1::postsimpass2 = true;
  vqinc1::zdzval = 3.0F;
  vqinc1::ndzval = 4.0F;
  c00124(1) = 7.0F;
  c00135(2) = 8.0F;
  c00130(1) = 9.0F;
  c00120(3, 2) = 5.0F;
  run();
  EXPECT_EQ(group_calls(), expected_calls(false));
  for (const char* ig : {"840", "858", "891", "902", "905", "908"}) {
    EXPECT_EQ(count(std::string("mem< ") + ig), 0) << ig;
    EXPECT_EQ(count(std::string("mem> ") + ig), 0) << ig;
  }
  EXPECT_EQ(c00124(1), 7.0F);
  EXPECT_EQ(c00135(2), 8.0F);
  EXPECT_EQ(c00130(1), 9.0F);
  EXPECT_EQ(c00120(3, 2), 5.0F);
  EXPECT_EQ(vqinc1::zdzval, 3.0F);
  EXPECT_EQ(vqinc1::ndzval, 4.0F);
}

struct PassCase {
  bool ps3;
  float zdz, ndz;  // after the group, from 3 and 4
  float fmshr00, fmshr10;  // FMSHR at a zero VFP with VMFP 0 and with VMFP 1
};
TEST_F(M00013, ZeroDivideValuesByPass) {
  const PassCase cases[] = {{false, 0.0F, 0.0F, 0.5F, 4.0F}, {true, 3.0F, 4.0F, 3.0F, 4.0F}};
  for (const auto& c : cases) {
    psimmod1::postsimpass3 = c.ps3;
    vqinc1::zdzval = 3.0F;
    vqinc1::ndzval = 4.0F;
    c00035(1, 1, 1) = 0.0F;
    c00035(2, 1, 1) = 1.0F;
    calls.clear();
    run();
    EXPECT_EQ(vqinc1::zdzval, c.zdz) << c.ps3;
    EXPECT_EQ(vqinc1::ndzval, c.ndz) << c.ps3;
    EXPECT_EQ(c00115(1, 1, 1), c.fmshr00) << c.ps3;
    EXPECT_EQ(c00115(2, 1, 1), c.fmshr10) << c.ps3;
  }
}

// A zero MAKESCOM(a, r) gives 0 shares on a normal pass, counted as 0/0 and nonzero/0.
TEST_F(M00013, ZeroTotalGivesZeroShares) {
  c00039(1, 1, 1) = 2.0F;
  c00039(2, 1, 1) = -2.0F;
  c00039(1, 2, 1) = 1.0F;
  c00039(2, 2, 1) = 3.0F;
  vqinc1::echo1 = true;
  run();
  EXPECT_EQ(c00117(1, 1), 0.0F);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(c00118(c, 1, 1), 0.0F) << c;
  EXPECT_EQ(c00118(1, 2, 1), 0.25F);
  EXPECT_EQ(c00118(2, 2, 1), 0.75F);
  // Over both regions and activities: (1, 1, 1), (2, 1, 1) nonzero/0; every other zero total is 0/0.
  EXPECT_TRUE(has(inside(824), "jqedz 7 0 2 0 fm"));
}

struct ForbiddenCase {
  std::int32_t ig;  // the statement that stops
  float priv, income;
};
// INCOME(2) = 0 with PRIVEXP(2) = 0: code 3 naming r = 2 after XSHRPRIV; with PRIVEXP nonzero,
// ndzval (0 here) counted and no error.
TEST_F(M00013, ExpenditureSharesForbidZeroByZero) {
  c00075(2) = 0.0F;
  c00073(2) = 0.0F;
  c00071(2) = 5.0F;
  c00056(2) = 5.0F;
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    EXPECT_EQ(ier, 3);
    EXPECT_EQ(aritherror::numactiveind, 1);
    EXPECT_EQ(aritherror::errorindname[0].view().substr(0, 1), "r");
    EXPECT_EQ(aritherror::errorindsetno[0], 1);
    EXPECT_EQ(aritherror::errorindval[1], 2);
    EXPECT_EQ(aritherror::errorrval1, 0.0F);
    EXPECT_EQ(aritherror::errorrval2, 0.0F);
    frames_test::note("xqier " + std::to_string(ier));
  };
  run();
  EXPECT_TRUE(has(inside(876), "xqier 3"));
  EXPECT_FALSE(has(inside(876), "jqedz"));
  EXPECT_EQ(c00126(2), 1.0F);
  EXPECT_EQ(c00126(1), 0.6F);
  EXPECT_FALSE(has(inside(878), "xqier"));
  EXPECT_TRUE(has(inside(878), "jqedz 0 0 1 0 fm"));
  EXPECT_EQ(c00127(2), 0.0F);
}

// c00116 <= 0: -0 passes, a NaN and a positive value fail, in loop order with r outermost.
TEST_F(M00013, UpperBoundAssertion) {
  c00116(1, 1) = -0.0F;
  c00116(2, 1) = std::numeric_limits<float>::quiet_NaN();
  c00116(1, 2) = 1.0F;
  c00116(2, 2) = -3.0F;
  run();
  Strings fails;
  for (const auto& s : inside(818))
    if (s.rfind("xqasf", 0) == 0) fails.push_back(s);
  ASSERT_EQ(fails.size(), 3U);
  EXPECT_NE(fails[0].find("2/5 1/1"), std::string::npos) << fails[0];
  EXPECT_NE(fails[1].find("1/5 2/1"), std::string::npos) << fails[1];
  EXPECT_EQ(fails[2].rfind("xqasf2", 0), 0U);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00013, FollowsItsListing) {
  listing_check::expect_listing_followed(13, share_groups::m00013_table(), run_frame::formula_args(), calls);
}

}  // namespace
