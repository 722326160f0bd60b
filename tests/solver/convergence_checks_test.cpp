// Tests of the convergence checks: the moving-value statistics over steps and calculations, the
// convergence problems of later subintervals (strictly more than 20 times the average), the redo
// that changes nothing, the component lookup stop, and the report of equations not satisfied
// accurately with and without automatic accuracy.
#include "solver/convergence_checks.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tests/support/run_capture.hpp"

namespace {

template <typename T>
FArrayView<const T, 1> cv(const FArray<T, 1>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, a.size()}});
}

class Convergence : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    for (auto* a : {&maxc, &meac, &maxp, &meap, &ful}) {
      a->allocate(3);
      a->fill(0.0F);
    }
    sint.allocate(3);
    sint.fill(0);
    xtpc.allocate(3);
    xtpc.fill(" ");
    // Variables y (two components) and z (one).
    ncp.allocate(2);
    ncp(1) = 2, ncp(2) = 1;
    nam.allocate(2);
    nam(1) = "y", nam(2) = "z";
    // y over COM (food, mnfc).
    jqxqcom1::mmnst = jqxqcom1::numst = 1;
    jqxqcom1::stnam.allocate(1), jqxqcom1::ssz.allocate(1), jqxqcom1::stelst.allocate(1), jqxqcom1::stadd.allocate(1);
    jqxqcom1::stnam(1) = "COM";
    jqxqcom1::ssz(1) = 2;
    jqxqcom1::stelst(1) = "k";
    jqxqcom1::stadd(1) = 1;
    vqinc3::mmel = 2;
    vqinc3::stel.allocate(2);
    vqinc3::stel(1) = "food", vqinc3::stel(2) = "mnfc";
    using namespace vqinc1;
    numbvc = 2;
    bvcnam.allocate(2), bvcnin.allocate(2), bvcstn.allocate(1), bvcncp.allocate(2);
    bvcnam(1) = "y", bvcnam(2) = "z";
    bvcnin(1) = 1, bvcnin(2) = 0;
    bvcstn(1) = 1;
    bvcncp(1) = 2, bvcncp(2) = 1;
  }
  void step(std::vector<float> f, double silen, std::int32_t nstep, std::int32_t kstep, std::int32_t kmstsl,
            std::int32_t ksint) {
    for (std::int32_t i = 1; i <= 3; ++i) ful(i) = f[static_cast<std::size_t>(i - 1)];
    ErrorText e;
    xqsmv(3, 3, cv(ful), 3, maxc.view(), meac.view(), xtpc.view(), sint.view(), silen, nstep, kstep, kmstsl, 1,
          ksint, e);
  }
  void check(bool autacc, bool accok, bool accstp, std::int32_t ksint, double sidone, double silen) {
    ErrorText e;
    xqcrmv(autacc, accok, accstp, 3, ksint, sidone, silen, 2, cv(nam), cv(ncp), 3, 3, maxp.view(), cv(maxc),
           meap.view(), cv(meac), sint.view(), cv(xtpc), e);
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& l : cap.terminal) std::cerr << "|" << l << "|\n";
    RunCapture::TearDown();
  }
  bool has_line(std::string_view t) const {
    for (const auto& l : cap.terminal)
      if (l == t || l == " " + std::string(t)) return true;
    return false;
  }
  std::size_t lines_with(std::string_view t) const {
    std::size_t n = 0;
    for (const auto& l : cap.terminal) n += l.find(t) != std::string::npos;
    return n;
  }
  FArray<float, 1> maxc, meac, maxp, meap, ful;
  FArray<std::int32_t, 1> sint, ncp;
  FArray<FixedText<1>, 1> xtpc;
  FArray<FixedText<15>, 1> nam;
};

TEST_F(Convergence, MovingValuesOverStepsAndCalculations) {
  sint.fill(7);
  xtpc.fill("b");
  // Subinterval length 0.5, two steps: a step is a quarter of the simulation.
  step({1.0F, -2.0F, 0.0F}, 0.5, 2, 1, 1, 1);
  EXPECT_EQ(sint(1), 0);
  EXPECT_EQ(xtpc(1), " ");
  EXPECT_FLOAT_EQ(maxc(2), 8.0F);
  EXPECT_FLOAT_EQ(meac(1), 4.0F);
  step({3.0F, 0.0F, 0.0F}, 0.5, 2, 2, 1, 1);
  EXPECT_FLOAT_EQ(maxc(1), 12.0F);
  EXPECT_FLOAT_EQ(meac(1), 8.0F);   // (12 x 0.25 + 4 x 0.25) / 0.5
  EXPECT_FLOAT_EQ(meac(2), 4.0F);   // (0 + 8 x 0.25) / 0.5
  // The second calculation's first step follows the whole first one: b = 0.5.
  step({0.5F, 0.0F, 0.0F}, 0.5, 2, 1, 2, 1);
  EXPECT_FLOAT_EQ(meac(1), (2.0F * 0.25F + 8.0F * 0.5F) / 0.75F);
  EXPECT_FLOAT_EQ(maxc(1), 12.0F);
  // A later subinterval starts afresh but keeps where problems were found.
  sint(1) = 2;
  step({1.0F, 1.0F, 1.0F}, 0.5, 2, 1, 1, 3);
  EXPECT_EQ(sint(1), 2);
  EXPECT_FLOAT_EQ(maxc(1), 4.0F);
}

TEST_F(Convergence, ProblemsAreStrictlyMoreThanTwentyTimesTheAverage) {
  // Subinterval 1: its statistics become the previous ones, nothing is reported.
  for (std::int32_t i = 1; i <= 3; ++i) maxc(i) = meac(i) = 1.0F;
  meac(3) = 0.0F;
  xtpc.fill("b");
  check(false, true, false, 1, 0.0, 0.5);
  EXPECT_EQ(lines_with("Convergence problem"), 0U);
  EXPECT_FLOAT_EQ(meap(1), 1.0F);
  meap(3) = 0.0F;
  // Subinterval 2: component 1 moves exactly 20 times its average, 2 more, 3 anything above zero.
  maxc(1) = 20.0F, maxc(2) = 20.5F, maxc(3) = 1e-3F;
  meac(1) = meac(2) = meac(3) = 3.0F;
  xtpc(1) = "b", xtpc(2) = "b", xtpc(3) = "b";
  check(false, false, false, 2, 0.5, 0.5);
  EXPECT_EQ(sint(1), 0);
  EXPECT_EQ(sint(2), 2);
  EXPECT_EQ(sint(3), 2);
  EXPECT_TRUE(has_line(" %%Convergence problem with y(mnfc)."));
  EXPECT_TRUE(has_line(" %%Convergence problem with z."));
  EXPECT_EQ(lines_with("  [This subinterval moved by "), 2U);
  EXPECT_FLOAT_EQ(maxp(2), 20.5F);
  EXPECT_FLOAT_EQ(meap(1), 2.0F);  // (1 x 0.5 + 3 x 0.5) / 1
  // Not marked "b": no report however far it moved.
  cap.terminal.clear();
  xtpc.fill(" ");
  maxc(1) = 1e6F;
  check(false, false, false, 3, 1.0, 0.5);
  EXPECT_EQ(lines_with("Convergence problem"), 0U);
  // Under automatic accuracy a subinterval to be redone changes nothing.
  const float before = meap(1);
  xtpc.fill("b");
  check(true, false, false, 4, 1.5, 0.5);
  EXPECT_EQ(lines_with("Convergence problem"), 0U);
  EXPECT_FLOAT_EQ(meap(1), before);
}

TEST_F(Convergence, ComponentBeyondTheVariables) {
  vqinc1::bvcncp(2) = 0;
  ncp(2) = 0;
  xtpc.fill("b");
  maxc(3) = 5.0F;
  EXPECT_EQ(status_of([&] { check(false, true, false, 2, 0.5, 0.5); }), 4);
  EXPECT_EQ(lines_with("E-I,BVC problem"), 1U);
}

TEST_F(Convergence, EquationWarnings) {
  struct Case {
    std::int32_t nwens;
    bool autacc;
    std::int32_t ok;
    const char* first;  // first line written ("" nothing)
    bool paragraph;     // the closing paragraph
    const char* error;
  } cases[] = {
      {0, false, 0, "", false, ""},
      {0, true, 0, "", false, ""},
      {3, false, 0, " %%WARNING. There have been 3 warnings about", true, ""},
      {100, false, 0, " %%WARNING. There have been 100 warnings about", true, ""},
      {101, false, 0, " %%WARNING. There have been 101 warnings about", true, "E-Too many equations not well satisfied"},
      {1, false, 1, "", false, "E-Expect NWENSAllOKSubint=0"},
      {5, true, 5, " %%WARNING. There have been 5 warnings about", true, ""},
      {150, true, 100, " %%WARNING. There have been 100 warnings about", true, ""},
      {150, true, 101, " %%WARNING. There have been 101 warnings about", true, "E-Too many equations not well satisfied"},
      {500, true, 0, " %%INFORMATION. Although there have been 500 warnings about", false, ""},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    ErrorText e;
    const FArrayView<const std::int32_t, 1> none;
    wqrens(c.nwens, c.autacc, c.ok, 2, 3, 2, none, 4, e);
    const std::string what = std::to_string(c.nwens) + (c.autacc ? " aa " : " ") + std::to_string(c.ok);
    EXPECT_EQ(std::string(e.trimmed()), c.error) << what;
    if (*c.first) {
      EXPECT_TRUE(has_line(c.first)) << what;
      EXPECT_EQ(lines_with("KQD-3") + lines_with("kqd3.12.6.1"), 1U) << what;
    } else if (!*c.error) {
      EXPECT_TRUE(cap.terminal.empty()) << what;
    }
    EXPECT_EQ(lines_with("the more likely it is that the solution is not valid"), c.paragraph ? 1U : 0U) << what;
    EXPECT_EQ(lines_with("this program is ending with a fatal"), std::string(c.error).find("Too many") != std::string::npos ? 1U : 0U)
        << what;
  }
  // Warnings of redone subintervals are set apart.
  cap.terminal.clear();
  ErrorText e;
  wqrens(12, true, 5, 2, 3, 2, {}, 4, e);
  EXPECT_TRUE(has_line(" There were also 7 such warnings in subintervals which"));
  EXPECT_TRUE(has_line("   subintervals which were not redone."));
}

}  // namespace
