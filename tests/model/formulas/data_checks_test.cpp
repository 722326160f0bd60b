// The data checks and the end of the formula pass: the assertions' bound of half a percent (NaN
// fails), two failing positions of TRDCHK, the assertion's echo, label and context, the range test
// once per cycle of its flag, the checks in percent of a zero base, the base of CHKMKClIMP, the
// guarded rate of a zero divisor, and the zero-divide reset outside post-simulation passes 2 and 3.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/formulas/report_groups.hpp"
#include "tests/model/formulas/report_instance.hpp"

namespace {

using namespace fenmor_c11;
using namespace fenmor_c14;
using namespace fenmor_c15;
using report_test::calls;
using Strings = std::vector<std::string>;

class DataChecks : public report_test::Instance {
 protected:
  static void run193() { report_groups::m00193(run_frame::formula_args()); }
  // xqasf1 notes assok, the number of indices and the first four positions and sets.
  static void record_failures() {
    formula_services::services.xqasf1 = [](bool& assok, std::int32_t n, std::string_view lab,
                                           std::span<const std::int32_t> a, std::span<const std::int32_t> s,
                                           ErrorText&) {
      ++xqbas1::numassfailpos;
      frames_test::note("asf " + std::to_string(assok) + " " + std::to_string(n) + " [" + std::string(lab) + "] " +
                        std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," +
                        std::to_string(a[3]) + " " + std::to_string(s[0]) + "," + std::to_string(s[1]) + "," +
                        std::to_string(s[2]) + "," + std::to_string(s[3]));
    };
  }
};

TEST_F(DataChecks, HalfAPercentHoldsAndNothingMore) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float value;
    bool holds;
  } cases[] = {{0.5F, true},
               {-0.5F, true},
               {0.0F, true},
               {std::nextafter(0.5F, 1.0F), false},  // 0.5 + 2^-24
               {std::nextafter(-0.5F, -1.0F), false},
               {nan, false}};
  for (const auto& k : cases) {
    c01201(2, 1) = k.value;
    calls.clear();
    run193();
    EXPECT_EQ(has(inside(11617), "xqasf1"), !k.holds) << k.value;
    EXPECT_EQ(count("xqasf2"), k.holds ? 0 : 1) << k.value;
    EXPECT_EQ(count("xqasf1"), k.holds ? 0 : 1) << k.value;
  }
}

// Two failing positions of TRDCHK, reported in storage order with (i, s, d) and sets (2, 1, 1),
// the first with assok true; one xqasf2 after the arithmetic check.
TEST_F(DataChecks, TwoTradeCheckFailures) {
  record_failures();
  c01202(3, 2, 2) = -1.0F;
  c01202(2, 1, 2) = 0.75F;
  run193();
  const Strings in = inside(11618);
  const Strings expected = {"asf 1 3 [ ] 2,1,2,0 2,1,1,0", "asf 0 3 [ ] 3,2,2,0 2,1,1,0", "kqaprw2",
                            "xqasf2 xq [ ] 0"};
  Strings seen;
  for (const auto& s : in)
    if (s.rfind("asf", 0) == 0 || s.rfind("xqasf2", 0) == 0) seen.push_back(s);
    else if (s.rfind("kqaprw2", 0) == 0) seen.push_back("kqaprw2");
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(count("asf"), 2);
}

TEST_F(DataChecks, AssertionEchoLabelAndContext) {
  run193();
  const auto at = std::find(calls.begin(), calls.end(), "echo Assertion at line number 25471");
  ASSERT_NE(at, calls.end());
  EXPECT_EQ(*(at + 1), "mem< 11617");
  EXPECT_EQ(*(at + 2), "push assertion                       ");
  EXPECT_TRUE(has(inside(11621), "kqaprw as 11621 2316"));
  EXPECT_FALSE(has(inside(11617), "jqedz"));
  // A do-flag "n": no echo, no call; the range test still runs.
  jqxqcom1::doig(11619) = "n";
  calls.clear();
  run_frame::formula_args().rangetested = false;
  run193();
  EXPECT_EQ(count("echo Assertion at line number 25474"), 0);
  EXPECT_EQ(count("mem< 11619"), 0);
  EXPECT_EQ(count("xqcaiv"), 1);
}

// The range test runs once until the flag is cleared, on the first pass or post-simulation pass 3,
// and never on a pass with neither.
TEST_F(DataChecks, RangeTestOncePerFlagCycle) {
  auto& a = run_frame::formula_args();
  run193();
  run193();
  EXPECT_EQ(count("xqcaiv"), 1);
  EXPECT_TRUE(a.rangetested);
  a.rangetested = false;
  a.fstpas = false;
  psimmod1::postsimpass3 = true;
  calls.clear();
  run193();
  run193();
  EXPECT_EQ(count("xqcaiv 0"), 1);
  EXPECT_TRUE(a.rangetested);
  a.rangetested = false;
  psimmod1::postsimpass3 = false;
  calls.clear();
  run193();
  EXPECT_EQ(count("xqcaiv"), 0);
  EXPECT_FALSE(a.rangetested);
}

// VDBCHK in percent of VCB: the factor first; a zero base stores the zero-divide value itself and
// counts once (zero difference) or as nonzero over zero.
TEST_F(DataChecks, CheckInPercentOfAZeroBase) {
  for (int r = 1; r <= 2; ++r)
    for (int i = 1; i <= 3; ++i) {
      c00069(i, r) = 10.0F;
      c00067(i, r) = 9.96F;
    }
  c00069(1, 1) = 0.0F;
  c00067(1, 1) = 0.0F;
  c00069(2, 1) = 0.0F;
  c00067(2, 1) = 1.0F;
  vqinc1::zdzval = 0.25F;
  vqinc1::ndzval = 0.75F;
  report_groups::m00192(run_frame::formula_args());
  EXPECT_EQ(c01201(1, 1), 0.25F);
  EXPECT_EQ(c01201(2, 1), 0.75F);
  const float diff = 10.0F - 9.96F;
  EXPECT_EQ(c01201(3, 2), static_cast<float>(static_cast<double>(100.0F * diff) / 10.0));
  EXPECT_TRUE(has(inside(11586), "jqedz 1 0.25 1 0.75 fm"));
  EXPECT_FALSE(has(inside(11584), "jqedz"));
  // The difference is what a statement between the two formulas sees: 11585 follows 11584.
  const auto rwd = std::find(calls.begin(), calls.end(), "xqdorwd 11585");
  ASSERT_NE(rwd, calls.end());
  EXPECT_LT(std::find(calls.begin(), calls.end(), "mem< 11584"), rwd);
  EXPECT_GT(std::find(calls.begin(), calls.end(), "mem< 11586"), rwd);
}

// CHKMKClIMP is in percent of the imports by source plus the firms' imports: a difference of 0.6
// against 150 holds (0.4), where against the imports alone (100) it would not.
TEST_F(DataChecks, ImportCheckBase) {
  c00061(1, 1, 1) = 60.0F;
  c00061(1, 2, 1) = 40.0F;
  c00033(1, 1, 1) = 30.0F;
  c00033(1, 2, 1) = 20.0F;
  c00047(1, 1) = 20.0F;
  c00042(1, 1) = 20.0F;
  c00053(1, 1) = 9.4F;
  report_groups::m00192(run_frame::formula_args());
  const double diff = 100.0 - 50.0 - 20.0 - 20.0 - static_cast<double>(9.4F);
  EXPECT_EQ(c01204(1, 1), static_cast<float>(static_cast<double>(100.0F * static_cast<float>(diff)) / 150.0));
  EXPECT_NEAR(c01204(1, 1), 0.4F, 1e-5F);
  calls.clear();
  run193();
  EXPECT_FALSE(has(inside(11620), "xqasf1"));
}

// BMTAX over a zero BVCIF: 100 times the zero-divide value, counted; 25 percent otherwise.
TEST_F(DataChecks, GuardedRateOfAZeroDivisor) {
  c00061(2, 1, 1) = 5.0F;
  c00060(3, 1, 1) = 100.0F;
  c00061(3, 1, 1) = 125.0F;
  vqinc1::zdzval = 0.25F;
  vqinc1::ndzval = 0.75F;
  report_groups::m00189(run_frame::formula_args());
  EXPECT_EQ(c01180(1, 1, 1), 25.0F);  // 100 x 0.25
  EXPECT_EQ(c01180(2, 1, 1), 75.0F);  // 100 x 0.75
  EXPECT_EQ(c01180(3, 1, 1), 25.0F);
  EXPECT_TRUE(has(inside(11462), "jqedz 10 0.25 1 0.75 fm"));
}

// Both defaults become 0 before BOUTAX (m00188) and before GDPINC (m00191), except on
// post-simulation passes 2 and 3.
TEST_F(DataChecks, ZeroDivideResetOutsidePostSimulation) {
  for (auto* group : {&report_groups::m00188, &report_groups::m00191})
    for (int pass : {0, 2, 3}) {
      psimmod1::postsimpass2 = pass == 2;
      psimmod1::postsimpass3 = pass == 3;
      vqinc1::zdzval = vqinc1::ndzval = 0.5F;
      group(run_frame::formula_args());
      EXPECT_EQ(vqinc1::zdzval, pass == 0 ? 0.0F : 0.5F) << pass;
      EXPECT_EQ(vqinc1::ndzval, pass == 0 ? 0.0F : 0.5F) << pass;
    }
}

}  // namespace
