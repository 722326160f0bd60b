// Groups m00178 to m00182: the conditional QGHGXD (zero where V1 is not positive, code 3 for zero over
// zero), the resource ratio's cap, the LOOP body that adds each region's weighted quantity to its
// mapped element of EMIS_SHK (checked mapping, collision check first, an out-of-range element
// stopping the run instead of writing past the array) and the tax-rate paths' ID01 denominators.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/core/run_end.hpp"
#include "model/formulas/environment_groups.hpp"
#include "tests/model/formulas/environment_instance.hpp"

namespace {

using namespace fenmor_c11;
using namespace fenmor_c14;
using environment_test::calls;

class Ghg : public environment_test::Instance {
 protected:
};

// Over set 96 (one element at set 92's 1 and set 5's 1) and set 90 (one element at set 89's 1 and
// set 2's 1): region 1 has V1 = 0, V2 = 2; region 2 has V1 = 2, V2 = -2, so that QGHGX is 0 there and
// QGHGXD's zero over zero fails with code 3, storing 1.0.
TEST_F(Ghg, ConditionalShareOfTheQuantities) {
  jqxqcom1::ssz(96) = jqxqcom1::ssz(90) = 1;
  for (const std::int32_t s : {91, 93, 94, 895}) jqxqcom1::ssz(s) = 0;
  environment_test::allocate_environment();
  for (const std::int32_t m : {185, 184, 173, 174}) place(m, {1});
  for (const std::int32_t m : {138, 38}) identity(m, 2);
  c00032(1, 1, 1) = 0.0F;
  c00033(1, 1, 1) = 2.0F;
  c00032(1, 1, 2) = 2.0F;
  c00033(1, 1, 2) = -2.0F;
  for (int g = 1; g <= 2; ++g)
    for (int r = 1; r <= 2; ++r) {
      c01053(g, 1, 1, r) = 3.0F;
      c01055(g, 1, 1, r) = 7.0F;
    }
  environment_groups::m00178(args());
  EXPECT_EQ(c01054(1, 1, 1, 1), 3.0F);
  EXPECT_EQ(c01054(1, 1, 1, 2), 0.0F);
  EXPECT_EQ(c01055(2, 1, 1, 1), 0.0F);  // V1 = 0: the value 0, no division
  EXPECT_EQ(c01055(1, 1, 1, 2), 1.0F);  // 0 * 2 / (2 - 2)
  EXPECT_EQ(code_of(10753), 3);
  EXPECT_EQ(aritherror::numactiveind, 4);
  EXPECT_EQ(aritherror::errorindsetno[2], 96);
  EXPECT_EQ(aritherror::errorindval[4], 2);  // r
  EXPECT_EQ(c01056(1, 1, 1, 1), 3.0F);  // QGHGXM where V2 > 0
  EXPECT_EQ(c01056(1, 1, 1, 2), 0.0F);
  EXPECT_EQ(vqinc1::zdzval, 1.0F);
  EXPECT_EQ(vqinc1::ndzval, 1.0F);
}

// bresC: ResDem 0 reaches the cap 1.0 whatever ResMax is; ResDem over ResMax 0 takes ndzval 1.0;
// RESELAST then is RPEL0 (0) and a small ratio with a positive multiplier reaches 500.
TEST_F(Ghg, ResourceRatioAndElasticityCaps) {
  jqxqcom1::ssz(66) = 3;
  jqxqcom1::ssz(20) = 1;
  for (const std::int32_t s : {895, 96, 90, 91, 93, 94}) jqxqcom1::ssz(s) = 0;
  environment_test::allocate_environment();
  place(138, {1, 2, 2});
  place(38, {1});
  c00019(1, 1) = 5.0F;  // ResMax
  c00020(1, 1) = 0.0F;  // ResDem
  c00020(2, 1) = 1.0F;
  c00019(2, 1) = 0.0F;
  c01044(1, 1) = c01044(2, 1) = 1.0F;
  environment_groups::m00178(args());
  EXPECT_EQ(c01043(1, 1), 1.0F);
  EXPECT_EQ(c01043(2, 1), 1.0F);
  EXPECT_EQ(c01046(1, 1), 0.0F);
  EXPECT_TRUE(called("jqedz 0 1 2 1 fm"));  // bresC: elements 2 and 3 divide a nonzero by zero
  c00019(2, 1) = 1000000.0F;
  calls.clear();
  environment_groups::m00178(args());
  EXPECT_EQ(c01046(2, 1), 500.0F);
  EXPECT_EQ(count("xqpmp"), 2);
  EXPECT_TRUE(called("xqchmr 1 1047"));
}

// The pairs of set 895 read RESELAST, RPEL and their copies at (c01047(k), c01048(k)): an element
// number outside set 66 or set 20 stops the run as the data's error (status 1), naming the value, and
// the pair's copy stays as it was. Before, RESELAST's view ended it as the program's (status 4).
TEST_F(Ghg, PairElementsOutsideTheirSetsStop) {
  jqxqcom1::ssz(66) = 3;
  jqxqcom1::ssz(20) = 1;
  jqxqcom1::ssz(1) = jqxqcom1::ssz(2) = 3;
  jqxqcom1::ssz(895) = 2;
  for (const std::int32_t s : {96, 90, 91, 93, 94}) jqxqcom1::ssz(s) = 0;
  environment_test::allocate_environment();
  identity(138, 3);
  place(38, {1});
  args().fstpas = false;
  struct Case {
    std::int32_t c, r;
    const char* line;
    const char* value;
  } const cases[] = {
      {4, 1, "E-Element 4 outside set 66", "c01047(2) = 4"},
      {0, 1, "E-Element 0 outside set 66", "c01047(2) = 0"},
      {-1, 1, "E-Element -1 outside set 66", "c01047(2) = -1"},
      {2, 2, "E-Element 2 outside set 20", "c01048(2) = 2"},
      {2, 0, "E-Element 0 outside set 20", "c01048(2) = 0"},
  };
  for (const Case& c : cases) {
    c01047(1) = c01048(1) = 1;
    c01047(2) = c.c;
    c01048(2) = c.r;
    c01049(2) = 7.0F;
    cap.terminal.clear();
    EXPECT_EQ(status_of([] { environment_groups::m00178(args()); }), 1) << c.line;
    EXPECT_TRUE(terminal_has(c.line)) << c.line;
    EXPECT_TRUE(terminal_has(c.value)) << c.value;
    EXPECT_EQ(c01049(2), 7.0F) << c.line;
  }
  // Elements inside both sets are read.
  c01047(2) = 3;
  c01048(2) = 1;
  c01046(3, 1) = 0.25F;
  EXPECT_EQ(status_of([] { environment_groups::m00178(args()); }), -1);
  EXPECT_EQ(c01049(2), c01046(3, 1));
}

class EmissionLoop : public Ghg {
 protected:
  void SetUp() override {
    Ghg::SetUp();
    jqxqcom1::ssz(20) = 3;
    jqxqcom1::ssz(1) = 3;
    for (const std::int32_t s : {86, 89, 92, 96, 95}) jqxqcom1::ssz(s) = 1;
    jqxqcom1::ssz(906) = 2;
    jqxqcom1::ssz(902) = jqxqcom1::ssz(904) = 0;
    environment_test::allocate_environment();
    identity(38, 3);
    place(185, {1});
    place(183, {1});
    // Region i's weighted quantity: c01068 = 0.5, QGHGX = 2 i, so i.
    for (int i = 1; i <= 3; ++i) {
      c01068(1, 1, i) = 0.5F;
      c01054(1, 1, 1, i) = static_cast<float>(2 * i);
    }
    c01081(1) = 2;
    c01081(2) = 1;
    c01081(3) = 2;
  }
  static void run_loop() {
    environment_groups::m00180(args());
    for (std::int32_t i = 1; i <= 3; ++i) {
      bool brk = false, cyc = false;
      std::int32_t at = i;
      model_program::LoopBodyArgs a{args(), at, brk, cyc};
      environment_groups::m00181(a);
    }
  }
};

// The three positions add to the elements c01081 maps them to, after the mapping check (first
// pass) and the left-hand-side mapping check of statement 10913.
TEST_F(EmissionLoop, PositionsAddToTheirMappedElements) {
  c01082(1) = c01082(2) = 9.0F;
  run_loop();
  EXPECT_EQ(c01082(1), 2.0F);
  EXPECT_EQ(c01082(2), 1.0F + 3.0F);
  EXPECT_EQ(c01076(2), 2.0F);  // EMISREG_T
  EXPECT_EQ(count("xqchmr 1 1081"), 3);
  const auto check = std::find(calls.begin(), calls.end(), "lhsmap 10913");
  ASSERT_NE(check, calls.end());
  EXPECT_EQ(*(check - 1), "xqchmr 1 1081");
  EXPECT_EQ(*(check + 1), "echo Formula for 'EMIS_SHK'");
  EXPECT_EQ(*(check + 2), "mem< 10913");
  // Off the first pass the mapping is not checked again.
  args().fstpas = false;
  calls.clear();
  run_loop();
  EXPECT_EQ(count("xqchmr"), 0);
  EXPECT_EQ(count("lhsmap 10913"), 3);
}

// A collision found by the left-hand-side mapping check stops the loop before its formula writes.
TEST_F(EmissionLoop, CollisionStopsInTheMappingCheck) {
  formula_services::services.xqchfmlhsmap = [](std::int32_t ig, ErrorText&) {
    calls.push_back("lhsmap " + std::to_string(ig));
    throw RunEnd{4};
  };
  EXPECT_EQ(status_of([] { run_loop(); }), 4);
  EXPECT_FALSE(called("mem< 10913"));
  EXPECT_EQ(c01082(1), 0.0F);
  EXPECT_EQ(c01082(2), 0.0F);
}

// An element number outside set 906 on a pass that does not check the mapping stops the run as the
// data's error (status 1), naming the value, and writes nothing past EMIS_SHK. Before, it ended as the
// program's (status 4, "E-Position outside EMIS_SHK").
TEST_F(EmissionLoop, OutOfRangeElementStopsWithoutWriting) {
  args().fstpas = false;
  for (const std::int32_t bad : {3, 0, -1}) {
    c01081(3) = bad;
    c01082.allocate(3);  // room for a stray write to show
    c01082(1) = c01082(2) = c01082(3) = 0.0F;
    jqxqcom1::ssz(906) = 2;
    cap.terminal.clear();
    EXPECT_EQ(status_of([] { run_loop(); }), 1) << bad;
    EXPECT_TRUE(terminal_has("E-Element " + std::to_string(bad) + " outside set 906")) << bad;
    EXPECT_TRUE(terminal_has(" An element number read from the data lies outside its set: c01081(3) = " +
                             std::to_string(bad) + ", where a formula asks for element " + std::to_string(bad) +
                             " of set 906 ('"))
        << bad;
    EXPECT_EQ(c01082(3), 0.0F);
    EXPECT_EQ(c01082(1), 2.0F);  // positions 1 and 2 were added before
  }
}

// DOMTREG and INTREG need a sum over set 96 strictly above 1 (INTREG also c01071 > 0); DIFF_FILT is 1
// only where c01069 is exactly 0 and c01072 exactly 1; the gated indicators keep their values off the
// gate while the set formulas read them.
TEST_F(EmissionLoop, RegionIndicators) {
  jqxqcom1::ssz(96) = 2;
  environment_test::allocate_environment();
  identity(38, 3);
  place(185, {1, 1});
  place(183, {1});
  const float shares[3][2] = {{0.5F, 0.5F}, {1.0F, 0.5F}, {0.0F, 2.0F}};
  for (int i = 1; i <= 3; ++i) {
    c01069(1, i) = shares[i - 1][0];
    c01069(2, i) = shares[i - 1][1];
    c01072(1, i) = 1.0F;
  }
  c01071(2) = 1.0F;
  c01071(3) = 0.0F;
  environment_groups::m00180(args());
  EXPECT_EQ((std::vector<float>{c01073(1), c01073(2), c01073(3)}), (std::vector<float>{0, 1, 1}));
  EXPECT_EQ((std::vector<float>{c01078(1), c01078(2), c01078(3)}), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ((std::vector<float>{c01080(1, 1), c01080(1, 2), c01080(1, 3)}), (std::vector<float>{0, 0, 1}));
  c01069(1, 1) = 2.0F;
  args().fstpas = false;
  environment_groups::m00180(args());
  EXPECT_EQ(c01073(1), 0.0F);
}

// EI over set 96 divides by VDFB + VMFB under the standard form: zero over zero takes the zdzval
// just assigned (0), a nonzero over zero the ndzval in force; both counted.
TEST_F(Ghg, EmissionIntensityDefaults) {
  jqxqcom1::ssz(96) = jqxqcom1::ssz(90) = 1;
  for (const std::int32_t s : {91, 93, 94, 95, 898}) jqxqcom1::ssz(s) = 0;
  environment_test::allocate_environment();
  for (const std::int32_t m : {185, 184, 173, 174}) place(m, {1});
  c01054(1, 1, 1, 1) = 4.0F;
  c00032(1, 1, 1) = 1.0F;
  c00033(1, 1, 1) = 1.0F;
  vqinc1::zdzval = 5.0F;
  vqinc1::ndzval = 3.0F;
  environment_groups::m00179(args());
  EXPECT_EQ(c01060(1, 1, 1, 1), 2.0F);
  EXPECT_EQ(c01060(2, 1, 1, 1), 0.0F);  // QGHGX 0 over 2
  EXPECT_EQ(c01060(1, 1, 1, 2), 0.0F);  // region 2: 0 over 0 takes zdzval 0
  c01054(1, 1, 1, 2) = 1.0F;
  calls.clear();
  environment_groups::m00179(args());
  EXPECT_EQ(c01060(1, 1, 1, 2), 3.0F);  // 1 over 0 takes ndzval
  EXPECT_TRUE(called("jqedz 1 0 1 3 fm"));
  EXPECT_EQ(c01057(1, 1, 1), 4.0F);  // QGHGX_G
}

// The tax-rate paths: a zero denominator gives the numerator (ID01), no count; cTPDL elements that no
// map reaches keep their values and are copied; a region reached by both maps takes the second.
TEST_F(Ghg, PathsDivideByID01) {
  for (const std::int32_t s : {104, 103}) jqxqcom1::ssz(s) = 1;
  environment_test::allocate_environment();
  place(205, {1});
  place(202, {1});
  c00034(1, 1, 1) = 3.0F;
  c00032(1, 1, 1) = 0.0F;
  c00034(2, 1, 1) = 3.0F;
  c00032(2, 1, 1) = 2.0F;
  c00050(1, 1) = 6.0F;
  c00045(1, 1) = 2.0F;
  c00046(1, 1) = 3.0F;
  c01105(1, 2) = 8.0F;
  for (const std::int32_t s : {86, 89, 92, 96, 95, 902, 904}) jqxqcom1::ssz(s) = 0;
  environment_groups::m00182(args());
  EXPECT_EQ(c01101(1, 1, 1), 3.0F);
  EXPECT_EQ(c01102(2, 1, 1), 1.5F);
  EXPECT_EQ(c01106(1, 1), 2.0F);
  EXPECT_EQ(c01106(1, 2), 8.0F);
  EXPECT_TRUE(called("jqedz 0 0 0 0 fm"));
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_TRUE(called("xq1mf 11011 1"));
}

}  // namespace
