// Group m00012: its calls in order and the zero-divide values it leaves by pass, the two forbidden
// divisions with their records, the stated edge values, shares that sum to 1 and do not change when
// every flow is scaled, and the assertions' failing positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using Strings = std::vector<std::string>;

struct Fm {
  std::int32_t ig;
  const char* echo;  // the name, or the MRV line of an assertion
};
Strings expected_calls(bool gate) {
  Strings v;
  auto fm = [&](std::int32_t ig, const char* name) {
    v.push_back(std::string("echo Formula for '") + name + "'");
    v.push_back("mem< " + std::to_string(ig));
  };
  auto as = [&](std::int32_t ig, std::int32_t line) {
    v.push_back("echo Assertion at line number " + std::to_string(line));
    v.push_back("mem< " + std::to_string(ig));
  };
  auto rwd = [&](std::int32_t ig) { v.push_back("xqdorwd " + std::to_string(ig)); };
  const Fm first[] = {{673, "TAXRFU"}, {675, "INCTAX"}, {677, "XTAXD"}, {679, "TAXREXP"}, {681, "MTAX"},
                      {683, "TAXRIMP"}, {685, "REGINV"}, {687, "NETINV"}, {689, "GLOBINV"}, {691, "CONSHR"}};
  for (const auto& f : first) fm(f.ig, f.echo);
  rwd(693);
  fm(695, "UELASPRIV");
  rwd(697);
  as(698, 1901);
  rwd(724);
  rwd(733);
  as(734, 2191);
  fm(748, "STC");
  rwd(752);
  as(753, 2271);
  if (gate) v.insert(v.end(), {"xq1mf 754 1", "xq1mf 756 1", "xq1mf 758 1"});
  fm(762, "TINTCOM");
  fm(766, "INTSHR");
  rwd(770);
  as(771, 2313);
  fm(773, "VVA");
  fm(775, "DEFAULTVASHR");
  fm(777, "VASHR");
  fm(778, "VASHR");
  return v;
}

class M00012 : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    // Flows: VFP(x, a, r) = x + a + r for every flow position; private purchases and their total.
    for (int x = 1; x <= 7; ++x)
      for (int a = 1; a <= 2; ++a)
        for (int r = 1; r <= 2; ++r) c00063(x, a, r) = static_cast<float>(x + a + r);
    for (int a = 1; a <= 2; ++a)
      for (int r = 1; r <= 2; ++r) c00064(a, r) = 4.0F;
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r) c00072(c, r) = static_cast<float>(c * r);
    c00073(1) = 6.0F;
    c00073(2) = 12.0F;
  }
  static void run() { share_groups::m00012(run_frame::formula_args()); }
};

TEST_F(M00012, CallsInOrderAndCounts) {
  run();
  EXPECT_EQ(group_calls(), expected_calls(true));
  EXPECT_EQ(count("mem<"), 22);  // 18 formulas, 4 assertions
  EXPECT_EQ(count("xqdorwd"), 6);
  EXPECT_EQ(count("xq1mf"), 3);
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_EQ(count("xqasf1"), 0);
  run_frame::formula_args().fstpas = false;
  calls.clear();
  run();
  EXPECT_EQ(group_calls(), expected_calls(false));
}

struct PassCase {
  bool ps2, ps3;
  float zdz, ndz;  // after the group, from 3 and 4
};
TEST_F(M00012, ZeroDivideValuesByPass) {
  const PassCase cases[] = {{false, false, 0.5F, 0.5F}, {false, true, 3.0F, 4.0F}, {true, false, 3.0F, 4.0F}};
  for (const auto& c : cases) {
    psimmod1::postsimpass2 = c.ps2;
    psimmod1::postsimpass3 = c.ps3;
    vqinc1::zdzval = 3.0F;
    vqinc1::ndzval = 4.0F;
    run();
    EXPECT_EQ(vqinc1::zdzval, c.zdz) << c.ps2 << c.ps3;
    EXPECT_EQ(vqinc1::ndzval, c.ndz) << c.ps2 << c.ps3;
  }
}

// STC divides with the values 0 (set before it), INTSHR with 0.5; TINTCOM = 0 gives INTSHR = 0.5.
TEST_F(M00012, EdgeValuesOfTheSettings) {
  for (int x = 1; x <= 3; ++x) c00063(x, 1, 1) = 0.0F;  // COMM's flows at (1, 1): TINTCOM 0
  c00064(2, 1) = 0.0F;                                   // VOS(2, 1) = 0
  run();
  EXPECT_EQ(c00109(1, 1), 0.0F);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(c00110(c, 1, 1), 0.5F) << c;
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(c00107(k, 2, 1), 0.0F) << k;
  EXPECT_EQ(c00107(2, 1, 1), (6.0F + 2.0F) / 4.0F);  // DEMD 2 is flow 6
  // INTSHR's counts: three 0/0 at (1, 1); STC's: two nonzero/0 at (2, 1).
  EXPECT_TRUE(has(inside(766), "jqedz 3 0.5 0 0.5 fm"));
  EXPECT_TRUE(has(inside(748), "jqedz 0 0 2 0 fm"));
}

// CONSHR with PRIVEXP(2) = 0 and VPP(1, 2), VPP(3, 2) nonzero: one record at (c 1, r 2), both
// positions 1, the 0/0 position takes zdzval as the group found it; code 4 and no jqedz.
TEST_F(M00012, ForbiddenNonzeroByZeroInConsumptionShares) {
  c00073(2) = 0.0F;
  c00072(1, 2) = 5.0F;
  c00072(2, 2) = 0.0F;
  c00072(3, 2) = 7.0F;
  vqinc1::zdzval = 0.25F;
  run();
  const Strings in = inside(691);
  EXPECT_TRUE(has(in, "xqier 4"));
  EXPECT_FALSE(has(in, "jqedz"));
  EXPECT_EQ(c00101(1, 2), 1.0F);
  EXPECT_EQ(c00101(3, 2), 1.0F);
  EXPECT_EQ(c00101(2, 2), 0.25F);
  EXPECT_EQ(c00101(2, 1), 2.0F / 6.0F);
}

TEST_F(M00012, ForbiddenNonzeroByZeroRecord) {
  c00073(2) = 0.0F;
  c00072(1, 2) = 5.0F;
  c00072(2, 2) = 0.0F;
  c00072(3, 2) = 7.0F;
  // Stop the group's record from being overwritten: run only up to CONSHR's report.
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(aritherror::errordivno, 1);
    EXPECT_EQ(aritherror::numactiveind, 2);
    EXPECT_EQ(aritherror::errorindname[0].view().substr(0, 1), "c");
    EXPECT_EQ(aritherror::errorindname[1].view().substr(0, 1), "r");
    EXPECT_EQ(aritherror::errorindsetno[0], 2);
    EXPECT_EQ(aritherror::errorindsetno[1], 1);
    EXPECT_EQ(aritherror::errorindval[1], 1);
    EXPECT_EQ(aritherror::errorindval[2], 2);
    EXPECT_EQ(aritherror::errorrval1, 5.0F);
    EXPECT_EQ(aritherror::errorrval2, 0.0F);
    frames_test::note("xqier " + std::to_string(ier));
  };
  run();
  EXPECT_EQ(count("xqier"), 1);
}

// DEFAULTVASHR with D = 0 and N(e) = 0: code 3 naming e (set 6), element 1.
TEST_F(M00012, ForbiddenZeroByZeroInDefaultShares) {
  for (int x = 4; x <= 5; ++x)
    for (int a = 1; a <= 2; ++a)
      for (int r = 1; r <= 2; ++r) c00063(x, a, r) = 0.0F;
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    EXPECT_EQ(ier, 3);
    EXPECT_EQ(aritherror::numactiveind, 1);
    EXPECT_EQ(aritherror::errorindname[0].view().substr(0, 1), "e");
    EXPECT_EQ(aritherror::errorindsetno[0], 6);
    EXPECT_EQ(aritherror::errorindval[1], 1);
    frames_test::note("xqier " + std::to_string(ier));
  };
  run();
  EXPECT_TRUE(has(inside(775), "xqier 3"));
  EXPECT_FALSE(has(inside(775), "jqedz"));
  EXPECT_EQ(c00113(1), 1.0F);
  EXPECT_EQ(c00113(2), 1.0F);
  // VVA is 0 everywhere: VASHR takes the default.
  EXPECT_EQ(c00114(2, 1, 2), 1.0F);
}

// CONSHR over c, INTSHR over c, VASHR over e and DEFAULTVASHR over e sum to 1; scaling every flow
// by 4 leaves every share as it was.
TEST_F(M00012, SharesSumToOneAndIgnoreScale) {
  auto shares = [] {
    std::vector<float> v;
    for (auto* a : {&c00101}) v.insert(v.end(), a->data(), a->data() + a->size());
    for (auto* a : {&c00110, &c00114}) v.insert(v.end(), a->data(), a->data() + a->size());
    v.insert(v.end(), c00113.data(), c00113.data() + c00113.size());
    return v;
  };
  run();
  for (int r = 1; r <= 2; ++r) {
    double s = 0;
    for (int c = 1; c <= 3; ++c) s += c00101(c, r);
    EXPECT_NEAR(s, 1.0, 1e-6) << r;
    for (int a = 1; a <= 2; ++a) {
      double si = 0, sv = 0;
      for (int c = 1; c <= 3; ++c) si += c00110(c, a, r);
      for (int e = 1; e <= 2; ++e) sv += c00114(e, a, r);
      EXPECT_NEAR(si, 1.0, 1e-6);
      EXPECT_NEAR(sv, 1.0, 1e-6);
    }
  }
  EXPECT_NEAR(double(c00113(1)) + c00113(2), 1.0, 1e-6);
  const auto before = shares();
  for (auto* a : {&c00063}) std::for_each(a->data(), a->data() + a->size(), [](float& x) { x *= 4.0F; });
  for (auto* a : {&c00072}) std::for_each(a->data(), a->data() + a->size(), [](float& x) { x *= 4.0F; });
  for (auto* a : {&c00073}) std::for_each(a->data(), a->data() + a->size(), [](float& x) { x *= 4.0F; });
  run();
  EXPECT_EQ(shares(), before);
}

// c00104 >= 0 with -0 at (1, 1), a NaN at (2, 1) and -1 at (1, 2): two failing positions, r outermost.
TEST_F(M00012, AssertionsPassMinusZeroFailNaNInLoopOrder) {
  c00104(1, 1) = -0.0F;
  c00104(2, 1) = std::numeric_limits<float>::quiet_NaN();
  c00104(1, 2) = -1.0F;
  c00104(3, 1) = -1.0F;
  run();
  Strings fails;
  for (const auto& s : inside(698))
    if (s.rfind("xqasf1", 0) == 0 || s.rfind("xqasf2", 0) == 0) fails.push_back(s);
  ASSERT_EQ(fails.size(), 4U);
  EXPECT_NE(fails[0].find("2/2 1/1"), std::string::npos) << fails[0];
  EXPECT_NE(fails[1].find("3/2 1/1"), std::string::npos) << fails[1];
  EXPECT_NE(fails[2].find("1/2 2/1"), std::string::npos) << fails[2];
  EXPECT_EQ(fails[3].rfind("xqasf2", 0), 0U);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00012, FollowsItsListing) {
  listing_check::expect_listing_followed(12, share_groups::m00012_table(), run_frame::formula_args(), calls);
}

}  // namespace
