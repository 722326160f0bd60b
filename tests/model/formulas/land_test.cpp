// Groups m00172 to m00174: block T's routines (their numbers, their order with the
// zero-divide settings and the CURASS check), the land supply curve's defaults, H1's guarded power and
// division, COEF_Z1 in closed form, the blend of the COEF_B1 family and the subnest count check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/formulas/environment_groups.hpp"
#include "model/formulas/nest/curass.hpp"
#include "tests/model/formulas/environment_instance.hpp"

namespace {

using namespace fenmor_c11;
using namespace fenmor_c14;
using environment_test::calls;

constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();

class Land : public environment_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    jqxqcom1::ssz(41) = 1;
    jqxqcom1::ssz(869) = 1;
    environment_test::allocate_environment();
    place(96, {2});
    place(99, {1});
    place(3367, {2});
    for (const std::int32_t m : {35, 94, 98, 100, 269, 270}) identity(m, 2);
  }
};

// The rows of block T and of the CURASS routines carry the numbers the nest block's services name.
TEST_F(Land, BlockTRowsHaveTheirStatementNumbersAndLines) {
  struct Case {
    std::int32_t formula, igno, line;
    bool set;
  };
  const Case cases[] = {{2015, 10212, 21081, false}, {2016, 10213, 21083, false}, {2017, 10216, 21090, false},
                        {2018, 10219, 21106, true},  {2019, 10223, 21113, false}, {2020, 10224, 21115, false},
                        {2021, 10227, 21122, false}, {2022, 10230, 21138, true},  {2023, 10234, 21145, false},
                        {2024, 10235, 21147, false}, {2025, 10238, 21154, false}, {2026, 10241, 21170, true},
                        {2027, 10245, 21180, false}, {2028, 10248, 21187, false}, {2029, 10324, 21341, true},
                        {2030, 10327, 21345, false}};
  for (const auto& c : cases) {
    const auto& r = environment_groups::block_t_row(c.formula);
    EXPECT_EQ(r.formula, c.formula);
    EXPECT_EQ(r.igno, c.igno) << c.formula;
    EXPECT_EQ(r.mrvline, c.line) << c.formula;
    EXPECT_EQ(r.kind == formula_frame::Kind::st, c.set) << c.formula;
  }
  EXPECT_EQ(environment_groups::block_t_row(2029).subset, 3362);
  EXPECT_EQ(environment_groups::block_t_row(2029).big_set, 864);
}

// Recording stand-ins for s02015 to s02030: each notes its number and the zdzval it sees.
void stub_body(formula_frame::Call& c) {
  calls.push_back("body " + std::to_string(c.row.formula) + " zdz " + frames_test::num(vqinc1::zdzval));
}
// m00172's table (block T's bodies recording) runs block T's stretch, zdzval := 0 before each share, the mappings only on
// the gate, then CURASS, SIZE_CURASS and the check that SIZE_CURASS is exactly 1.
TEST_F(Land, M00172RunsBlockTThroughTheHookThenChecksCurass) {
  const environment_test::StubbedBlockT m00172(&stub_body);
  vqinc1::prelim = true;  // the set formulas reserve their room and run their bodies
  c00996(1) = 1.0F;
  vqinc1::zdzval = 5.0F;
  group_runner::run(m00172.group(), args());
  std::vector<std::string> bodies;
  for (const auto& s : calls)
    if (s.rfind("body ", 0) == 0) bodies.push_back(s);
  ASSERT_EQ(bodies.size(), 16U);
  EXPECT_EQ(bodies[0], "body 2015 zdz 5");
  EXPECT_EQ(bodies[2], "body 2017 zdz 0");
  EXPECT_EQ(bodies[15], "body 2030 zdz 0");
  EXPECT_EQ(count("xq1mf"), 33);
  EXPECT_EQ(count("xqasf1"), 0);
  // The set statement of INP2_T follows its set formula, then its two subset statements.
  const auto at = std::find(calls.begin(), calls.end(), "mem> 10219");
  ASSERT_NE(at, calls.end());
  EXPECT_EQ(*(at + 1), "xqst 10218");
  EXPECT_EQ(*(at + 2), "xqniss 10220");
  EXPECT_EQ(*(at + 3), "xqniss 10221");
  EXPECT_EQ(calls.back(), "xqdorwd 10330");
  for (const float v : {0.0F, 2.0F, nan_f}) {
    calls.clear();
    c00996(1) = v;
    group_runner::run(m00172.group(), args());
    EXPECT_EQ(count("xqasf1"), 1) << v;
    EXPECT_TRUE(called("echo Assertion at line number 21346")) << v;
  }
  // Off the gate neither the mappings nor the check run.
  vqinc1::prelim = false;
  args().fstpas = false;
  calls.clear();
  group_runner::run(m00172.group(), args());
  EXPECT_EQ(count("xq1mf"), 0);
  EXPECT_EQ(count("xqasf1"), 0);
  EXPECT_FALSE(called("mem< 10328"));
}

// The rows of s02029 and s02030 are the CURASS routines themselves, and m00172's generated table runs
// block T's rows with their own bodies.
TEST_F(Land, DefaultCurassRowsAreTheRoutines) {
  EXPECT_EQ(&environment_groups::block_t_row(2029), &nest::curass_row());
  EXPECT_EQ(&environment_groups::block_t_row(2030), &nest::size_curass_row());
  int seen = 0;
  for (const group_runner::Step& s : environment_groups::m00172_table().steps)
    for (const formula_frame::Row& r : s.rows) {
      if (r.formula > 2030) continue;
      const formula_frame::Row& t = environment_groups::block_t_row(r.formula);
      EXPECT_EQ(r.body, t.body) << r.formula;
      EXPECT_EQ(r.igno, t.igno) << r.formula;
      EXPECT_EQ(r.name, t.name) << r.formula;
      EXPECT_EQ(r.divides, t.divides) << r.formula;
      ++seen;
    }
  EXPECT_EQ(seen, 16);
}

// SHRLAND of a region without land value is the 1.0 assigned just before it (zero over zero) and
// LANDELAST where LANDSUPPLY and ASYMPTOTE are both 0 is the larger of 0 and -c01007; both counted.
TEST_F(Land, M00173DefaultsOfTheLandShareAndElasticity) {
  for (int r = 1; r <= 2; ++r) {
    c01007(r) = -3.0F;
    for (int a = 1; a <= 2; ++a)
      for (int l = 1; l <= 2; ++l) c00037(l, a, r) = r == 1 ? static_cast<float>(l) : 0.0F;
  }
  for (int k = 1; k <= 2; ++k) c00014(k, 1, 1) = c00014(k, 2, 1) = c00014(k, 1, 2) = c00014(k, 2, 2) = 1.0F;
  c01006(1) = 0.0F;
  vqinc1::ndzval = 7.0F;
  environment_groups::m00173(args());
  EXPECT_EQ(c01000(1, 1, 2), 1.0F);  // region 2: zero over zero
  EXPECT_EQ(c01000(2, 1, 1), static_cast<float>(2.0 / 6.0));
  EXPECT_EQ(c01002(1), 4.0F);         // AGLANDSUPPLY
  EXPECT_EQ(c01003(1, 1), 0.5F);      // AGLANDL_sh
  EXPECT_EQ(c01005(1), 4.0F);         // LANDSUPPLY of land type 1 = region 1 (LFOR 0)
  // ASYMPTOTE 0 over LANDSUPPLY 4: Q = 0, X = (0 - 1) * -3 = 3 above LPEL0.
  EXPECT_EQ(c01009(1), 3.0F);
  c00014(1, 1, 1) = c00014(2, 1, 1) = c00014(1, 2, 1) = c00014(2, 2, 1) = 0.0F;
  calls.clear();
  environment_groups::m00173(args());
  // LANDSUPPLY and ASYMPTOTE of element 1 both 0: Q = zdzval 0, X = 3.
  EXPECT_EQ(c01009(1), 3.0F);
  EXPECT_TRUE(called("jqedz 1 0 0 0 fm"));  // LANDELAST: the zero-by-zero counted, ndzval reset to 0
  EXPECT_EQ(problem_code(), 3);             // AGLANDL_sh: zero land over zero supply in region 1
}

// H1 = 1.0 / g^1.25: g = 1 gives 1; g = 0 fails the division (code 2), g = -1 and g = NaN the power
// (code 14); every failure stores 1.
TEST_F(Land, H1GuardsItsPowerAndDivision) {
  args().fstpas = true;
  struct Case {
    float g;
    std::int32_t code;
  };
  for (const Case c : {Case{1.0F, 0}, Case{0.0F, 2}, Case{-1.0F, 14}, Case{nan_f, 14}}) {
    calls.clear();
    c01022(1) = 0.0F;
    c01017(2, 2) = c.g;  // COEF_G1_I of region 2 takes the table's entry at set 869's one element
    environment_groups::m00174(args());
    EXPECT_EQ(std::isnan(c01021(2)), std::isnan(c.g));
    EXPECT_EQ(c01026(1), 1.0F) << c.g;
    EXPECT_EQ(code_of(10443), c.code) << c.g;
  }
}

// COEF_Z1 = exp[B (G - (G / GI)^H1)] - 1 in double from the stored singles; with D = 0 and one
// element of set 869 the COEF_B1 family takes the table's values, with D = 1 it keeps its own.
TEST_F(Land, CoefZ1InClosedFormAndTheBlend) {
  c01015(2, 2) = 0.5F;
  c01016(2, 2) = 2.0F;
  c01017(2, 2) = 4.0F;
  c01022(1) = 0.0F;
  c01005(1) = 3.0F;
  c01013(2) = 2.0F;
  environment_groups::m00174(args());
  EXPECT_EQ(c01019(2), 0.5F);
  EXPECT_EQ(c01020(2), 2.0F);
  EXPECT_EQ(c01021(2), 4.0F);
  const float h = static_cast<float>(1.0 / std::pow(4.0, 1.25));
  EXPECT_EQ(c01026(1), h);
  EXPECT_EQ(c01023(1), static_cast<float>(std::exp(0.5 * (2.0 - std::pow(0.5, static_cast<double>(h)))) - 1.0));
  EXPECT_EQ(c01025(1), static_cast<float>(std::exp(0.5 * (2.0 - 3.0 / 2.0)) - 1.0));
  EXPECT_EQ(c01024(1), static_cast<float>(std::exp(static_cast<double>((2.0F - 0.5F) * 0.5F)) - 1.0));
  EXPECT_EQ(problem_code(), 0);
  c01022(1) = 1.0F;
  c01015(2, 2) = 9.0F;
  environment_groups::m00174(args());
  EXPECT_EQ(c01019(2), 0.5F);
  EXPECT_EQ(c01027(1), 0.0F);  // ADJDUMYEAR1: DUM_YEAR1 is not below 0.1
}

// SIZE_SUBCET counts set 872; ten subnests fail the check on the gate, nine pass.
TEST_F(Land, SubnestCountCheck) {
  for (const std::int32_t n : {9, 10}) {
    jqxqcom1::ssz(872) = n;
    calls.clear();
    environment_groups::m00174(args());
    EXPECT_EQ(c01030(1), static_cast<float>(n));
    EXPECT_EQ(count("xqasf1"), n == 10 ? 1 : 0) << n;
  }
  EXPECT_TRUE(called("echo Assertion \"Check that not more than available subnests\""));
}

}  // namespace
