// Groups m00021 and m00022: the wedge slices of dist, the rate form 100 (q - 1) with the
// zero-divide values replacing q, ID01 denominators, the two formulas of rTPD over sets 104 and 103,
// the partner sums of rTM_r, COMPDEM, and the labelled assertions against -100 with their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/model/formulas/rate_instance.hpp"

namespace {

using namespace fenmor_c11;
using rate_test::calls;
using rate_test::row_of;

// What one failing position handed to xqasf1: the number of indices, the label, the index values
// and their sets (all 15 of each).
struct Failure {
  std::int32_t n;
  std::string label;
  std::vector<std::int32_t> args, sets;
};
std::vector<Failure> failures;

class TaxRates : public rate_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    failures.clear();
    formula_services::services.xqasf1 = [](bool&, std::int32_t n, std::string_view lab,
                                           std::span<const std::int32_t> a, std::span<const std::int32_t> s,
                                           ErrorText&) {
      failures.push_back({n, std::string(lab), {a.begin(), a.end()}, {s.begin(), s.end()}});
    };
  }
  static const formula_frame::Row& row(std::int32_t formula) {
    const formula_frame::Row* r = row_of(rate_groups::m00021_table(), formula);
    if (r == nullptr) r = row_of(rate_groups::m00022_table(), formula);
    EXPECT_NE(r, nullptr) << formula;
    return *r;
  }
  static void run(std::int32_t formula) {
    calls.clear();
    formula_frame::run(row(formula), 25, run_frame::formula_args().errmes);
  }
};

// 100 (q - 1) with q = MAKEB / MAKES: q = 2 gives 100; 0/0 gives 100 (zdzval - 1); a nonzero over a
// zero denominator 100 (ndzval - 1); each default counted and reported.
TEST_F(TaxRates, RateFormWithTheZeroDivideValues) {
  vqinc1::zdzval = 0.25F;
  vqinc1::ndzval = 0.5F;
  std::fill(c00039.data(), c00039.data() + c00039.size(), 1.0F);  // MAKES
  std::fill(c00040.data(), c00040.data() + c00040.size(), 1.0F);  // MAKEB
  c00040(1, 1, 1) = 2.0F;
  c00039(2, 1, 1) = 0.0F;
  c00040(2, 1, 1) = 0.0F;
  c00039(3, 2, 2) = 0.0F;
  c00040(3, 2, 2) = 5.0F;
  c00040(1, 2, 1) = 1.5F;
  run(272);
  EXPECT_EQ(c00241(1, 1, 1), 100.0F);
  EXPECT_EQ(c00241(2, 1, 1), -75.0F);
  EXPECT_EQ(c00241(3, 2, 2), -50.0F);
  EXPECT_EQ(c00241(1, 2, 1), 50.0F);
  EXPECT_EQ(c00241(2, 2, 2), 0.0F);
  EXPECT_EQ(matching("jqedz"), std::vector<std::string>{"jqedz 1 0.25 1 0.5 fm"});
}

// rTFE divides by ID01(EVFB): EVFB = 0 divides by 1 and counts nothing; VFP is read at ENDW's
// places in set 35. rTMS likewise with VCIF.
TEST_F(TaxRates, Id01Denominators) {
  vqinc1::zdzval = 7.0F;
  c00063(4, 1, 1) = 3.0F;  // VFP at ENDW 1 (place 4)
  c00063(5, 2, 2) = 6.0F;
  c00037(2, 2, 2) = 2.0F;  // EVFB
  run(274);
  EXPECT_EQ(c00242(1, 1, 1), 200.0F);
  EXPECT_EQ(c00242(2, 2, 2), 200.0F);
  EXPECT_EQ(c00242(1, 2, 1), -100.0F);  // 0 / ID01(0)
  EXPECT_EQ(matching("jqedz"), std::vector<std::string>{"jqedz 0 7 0 0 fm"});
  c00061(1, 1, 2) = 3.0F;  // VMSB over VCIF 0
  run(293);
  EXPECT_EQ(c00251(1, 1, 2), 200.0F);
  EXPECT_EQ(c00251(2, 1, 2), -100.0F);
}

// rTPD: VDPP / VDPB at the regions of set 104, then VDPP / VDPBA at those of set 103 (region 2),
// the later value staying.
TEST_F(TaxRates, TwoFormulasOverTwoRegionSets) {
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      c00050(c, r) = 2.0F;  // VDPP
      c00045(c, r) = 1.0F;  // VDPB
      c00046(c, r) = 4.0F;  // VDPBA
    }
  run(277);
  EXPECT_EQ(c00244(3, 2), 100.0F);
  run(278);
  EXPECT_EQ(c00244(3, 1), 100.0F);
  EXPECT_EQ(c00244(3, 2), -50.0F);
}

// rTM_r(c, d) sums over the sources s /= d and rTM_s(c, s) over the destinations d /= s: the
// diagonal flows do not enter. One region leaves empty sums: 0/0 everywhere.
TEST_F(TaxRates, PartnerSumsSkipTheMemberItself) {
  for (int c = 1; c <= 3; ++c) {
    c00061(c, 1, 2) = 3.0F;  // VMSB from 1 to 2
    c00060(c, 1, 2) = 2.0F;  // VCIF
    c00061(c, 2, 2) = 50.0F;
    c00060(c, 2, 2) = 1.0F;
    c00061(c, 2, 1) = 1.0F;
    c00060(c, 2, 1) = 4.0F;
  }
  run(295);
  EXPECT_EQ(c00252(1, 2), 50.0F);  // 3 / 2
  EXPECT_EQ(c00252(1, 1), -75.0F);  // 1 / 4
  run(296);
  EXPECT_EQ(c00253(2, 1), 50.0F);
  EXPECT_EQ(c00253(2, 2), -75.0F);
  jqxqcom1::ssz(rate_test::REG) = 1;
  vqinc1::zdzval = 3.0F;
  run(295);
  EXPECT_EQ(c00252(1, 1), 200.0F);
  EXPECT_EQ(matching("jqedz"), std::vector<std::string>{"jqedz 3 3 0 0 fm"});
}

TEST_F(TaxRates, WedgeSlices) {
  for (int a = 1; a <= 2; ++a) {
    for (int c = 1; c <= 3; ++c) {
      c00034(c, a, 2) = 5.0F;  // VDFP
      c00032(c, a, 2) = 4.0F;  // VDFB
      c00035(c, a, 2) = 3.0F;  // VMFP
      c00033(c, a, 2) = 1.0F;  // VMFB
    }
    for (int e = 1; e <= 2; ++e) {
      c00063(3 + e, a, 1) = 10.0F;  // VFP at ENDW
      c00037(e, a, 1) = 4.0F;       // EVFB
    }
  }
  c00006(1) = 2;  // commodities 1 and 3 belong to activity 2
  c00006(3) = 2;
  c00006(2) = 1;
  for (int c = 1; c <= 3; ++c) {
    c00040(c, 2, 1) = 9.0F;  // MAKEB
    c00039(c, 2, 1) = 7.0F;  // MAKES
    for (int d = 1; d <= 2; ++d) {
      c00058(c, 1, d) = 5.0F;  // VXSB
      c00059(c, 1, d) = 4.0F;  // VFOB
    }
  }
  rate_groups::m00021(run_frame::formula_args());
  EXPECT_EQ(c00240(1, 1, 2), 9.0F);  // S2 = 3 (3 - 1) after S1 = 3 (5 - 4)
  EXPECT_EQ(c00240(2, 2, 1), 12.0F);
  EXPECT_EQ(c00240(2, 3, 1), 4.0F);   // commodities 1 and 3: 2 + 2
  EXPECT_EQ(c00240(1, 3, 1), 0.0F);   // commodity 2: MAKEB = MAKES = 0 at activity 1
  EXPECT_EQ(c00240(2, 4, 1), -4.0F);  // -(1 + 1) for each of two commodities
  EXPECT_EQ(c00240(1, 4, 1), -2.0F);
}

TEST_F(TaxRates, CompdemReadsTheDiagonal) {
  for (int c = 1; c <= 3; ++c)
    for (int k = 1; k <= 3; ++k) c00140(c, k, 2) = c == k ? 2.0F : 100.0F;
  c00101(2, 2) = 0.25F;
  run(297);
  EXPECT_EQ(c00254(2, 2), 0.5F);
  EXPECT_EQ(c00254(1, 2), 0.0F);
}

// -100 fails the strict tests and holds under ">="; a NaN fails both; the indices go to xqasf1 in
// argument order with their sets, then zeros; the run ends in xqasf2.
TEST_F(TaxRates, AssertionsAgainstMinus100) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  c00241(2, 1, 2) = -100.0F;  // rTO
  c00242(1, 2, 1) = -100.0F;  // rTFE
  run(273);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].n, 3);
  EXPECT_EQ(failures[0].label, "VOA and VOM are not consistent");
  EXPECT_EQ(failures[0].args, (std::vector<std::int32_t>{2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(failures[0].sets, (std::vector<std::int32_t>{2, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(matching("xqasf2"), std::vector<std::string>{"xqasf2 xq [VOA and VOM are not consistent] 0"});
  failures.clear();
  run(275);
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(matching("xqasf2").empty());
  c00242(2, 1, 2) = nan;
  run(275);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].sets[0], 6);
  EXPECT_EQ(failures[0].args[0], 2);
  failures.clear();
  c00251(3, 2, 1) = -100.0F;  // rTMS: at -100 holds
  c00250(3, 2, 1) = nan;      // rTXS
  run(294);
  EXPECT_TRUE(failures.empty());
  run(292);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].sets, (std::vector<std::int32_t>{2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(failures[0].args[0], 3);
  EXPECT_EQ(failures[0].args[1], 2);
  EXPECT_EQ(failures[0].args[2], 1);
}

// Failing positions come in loop order: r outermost, c innermost.
TEST_F(TaxRates, FailuresInLoopOrder) {
  c00246(3, 1) = -200.0F;
  c00246(1, 2) = -100.0F;
  c00246(2, 1) = -150.0F;
  run(284);
  ASSERT_EQ(failures.size(), 3U);
  EXPECT_EQ(failures[0].args[0], 2);
  EXPECT_EQ(failures[1].args[0], 3);
  EXPECT_EQ(failures[2].args[0], 1);
  EXPECT_EQ(failures[2].args[1], 2);
  EXPECT_EQ(failures[0].label, "VDPA and VDPM are not consistent");  // the label of s00279
}

// A label of 30 characters keeps its closing quote in currentaction, one of 32 too; the stack
// label is cut to 32 characters and every before and while text to 61.
TEST_F(TaxRates, AssertionTextsCut) {
  run(273);
  EXPECT_EQ(aritherror::currentaction.view().substr(0, 42), "assertion \"VOA and VOM are not consistent\"");
  EXPECT_EQ(aritherror::currentaction.view().substr(42).find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(calls.front(), "push assertion \"VOA and VOM are not c");
  EXPECT_EQ(aritherror::currentigtp.view(), "as");
  run(286);
  EXPECT_EQ(aritherror::currentaction.view().substr(0, 44), "assertion \"VIPA and VIPM are not consistent\"");
  for (const std::int32_t f : {273, 275, 279, 282, 284, 286, 288, 290, 292, 294}) {
    const formula_frame::Row& r = row(f);
    EXPECT_EQ(formula_frame::before_text(r).size(), 61U) << f;
    EXPECT_EQ(formula_frame::while_text(r).size(), 61U) << f;
    EXPECT_NE(formula_frame::before_text(r).back(), '"') << f;
    EXPECT_EQ(formula_frame::label(r).size(), 32U) << f;
  }
  EXPECT_TRUE(formula_frame::before_text(row(286)).ends_with("consiste"));
  EXPECT_TRUE(formula_frame::while_text(row(286)).ends_with("consisten"));
  EXPECT_EQ(formula_frame::echo_text(row(273)), " Assertion \"VOA and VOM are not consistent\"");
}

// Every assertion of the two groups carries its label, in full.
TEST_F(TaxRates, EveryAssertionHasItsLabel) {
  const std::pair<std::int32_t, std::string_view> labels[] = {
      {273, "VOA and VOM are not consistent"},   {275, "VFA and VFM are not consistent"},
      {279, "VDPA and VDPM are not consistent"}, {282, "VIPA and VIPM are not consistent"},
      {284, "VDPA and VDPM are not consistent"}, {286, "VIPA and VIPM are not consistent"},
      {288, "VDFA and VDFM are not consistent"}, {290, "VMFP and VIFM are not consistent"},
      {292, "VXMD and VXWD are not consistent"}, {294, "VIMS and VIWS are not consistent"},
  };
  for (const auto& [f, label] : labels) EXPECT_EQ(row(f).name, label) << f;
}

// The post-simulation defaults 1 and 0 come before rTO, rTPD and rTGD (and rTFD, rTXS) on
// post-simulation passes 2 and 3 only: a 0/0 rate is then 0 and holds its assertion.
TEST_F(TaxRates, PostsimDefaults) {
  for (const int pass : {0, 2, 3}) {
    psimmod1::postsimpass2 = pass == 2;
    psimmod1::postsimpass3 = pass == 3;
    vqinc1::zdzval = 0.0F;
    vqinc1::ndzval = 4.0F;
    failures.clear();
    rate_groups::m00021(run_frame::formula_args());
    EXPECT_EQ(c00241(1, 1, 1), pass == 0 ? -100.0F : 0.0F) << pass;
    EXPECT_EQ(failures.empty(), pass != 0) << pass;
    EXPECT_EQ(vqinc1::zdzval, pass == 0 ? 0.0F : 1.0F);
    EXPECT_EQ(vqinc1::ndzval, pass == 0 ? 4.0F : 0.0F);
  }
}

}  // namespace
