// Tests of the extrapolation report: the XAC text of a three-calculation subinterval (headings,
// component lines, a long label on its own line, levels figures of percentage changes, the legend,
// the summary and its two closing forms), the two-calculation lines and the counts it returns.
#include "solver/extrapolation_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/run/xqdebg.hpp"
#include "solver/accuracy_summary.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc3.hpp"
#include "tests/solver/subinterval_run.hpp"

namespace {

using solver_test::in;

// Runs xqexsl on a small hand-built model and checks the text it writes, the counts it returns and
// the stops it raises. SetUp fills global tables whose sizes have to agree with each other, and
// report() passes them on together with extsol and slx. Tests then alter single entries before
// calling report(), so each expectation depends on the SetUp values that the test leaves
// untouched.
class Report : public solver_test::SubintervalRun {
 protected:
  // Two solved variables: x1 (a change, one component) and longoutputvalue(REG) (a percentage change
  // over unitedstates and eu), with three results per column.
  void SetUp() override {
    SubintervalRun::SetUp();
    setup();
    using namespace jqxqcom1;
    mmnst = numst = 1;
    // One set, REG, whose two elements start at position 1 of stel: stadd gives the start and ssz
    // the length.
    stnam.allocate(1), ssz.allocate(1), stelst.allocate(1), stadd.allocate(1);
    stnam(1) = "REG", ssz(1) = 2, stelst(1) = "k", stadd(1) = 1;
    vqinc3::mmel = 2;
    vqinc3::stel.allocate(2);
    vqinc3::stel(1) = "unitedstates", vqinc3::stel(2) = "eu";
    numvc = 2;
    vcnam.allocate(2), vclb.allocate(2), vcstat.allocate(2);
    vcnam(1) = "x1", vcnam(2) = "longoutputvalue";
    vclb(1) = "the shocked input", vclb(2) = "output by region";
    vcstat(1) = "c", vcstat(2) = "b";
    using namespace vqinc1;
    numbvc = 2;
    // The per-variable arrays have two entries, but bvcstn has one for each index: x1 has none
    // (bvcnin 0), so its single entry belongs to longoutputvalue. The component counts in bvcncp,
    // 1 + 2, give the three columns set in mbncol and tbcol.
    bvcnam.allocate(2), bvcnin.allocate(2), bvcstn.allocate(1), bvcncp.allocate(2), bvctp.allocate(2);
    bvcnam(1) = "x1", bvcnam(2) = "longoutputvalue";
    bvcnin(1) = 0, bvcnin(2) = 1, bvcstn(1) = 1;
    bvcncp(1) = 1, bvcncp(2) = 2;
    bvctp(1) = "c", bvctp(2) = "p";
    shcomp.allocate(2);
    shcomp.fill(0);
    using namespace vqinc5;
    mbncol = tbcol = 3;
    // Dimensions are column, result set, calculation. Column 1 is x1, columns 2 and 3 are the
    // unitedstates and eu components.
    mstsol.allocate(3, 1, 3);
    // Each row is chosen to get a different verdict: XMA for x1, CX for unitedstates and C0 for
    // eu, whose values are close to zero.
    const float r[3][3] = {{1.0F, 1.5F, 1.75F}, {1.0F, 1.5F, 1.76F}, {1e-9F, 2e-9F, 3e-9F}};
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) mstsol(c + 1, 1, k + 1) = r[c][k];
    // These agree with Euler extrapolation over 2, 4 and 8 steps. For column 2 the pairs give 2 x
    // 1.5 - 1 = 2.0 and 2 x 1.76 - 1.5 = 2.02, and all three give (4 x 2.02 - 2.0) / 3 =
    // 2.0266667. For column 1 both pairs already give 2.0. A change to the results above needs a
    // matching change here.
    extsol.allocate(3);
    extsol(1) = 2.0F, extsol(2) = 2.0266667F, extsol(3) = 4.3333333e-9F;
    mvxtpc.allocate(3), vnfga.allocate(3);
    mvxtpc.fill(" "), vnfga.fill("      ");
    mstsl(1) = 2, mstsl(2) = 4, mstsl(3) = 8;
    method = "euler";
    // The counts equal bvcncp, so both variables are retained whole and total can stay 0 with no
    // components listed singly.
    slx.counts.allocate(2);
    slx.counts(1) = 1, slx.counts(2) = 2;
    slx.entries.allocate(1);
    slx.total = 0;
  }
  // The defaults describe a run with one subinterval and no subtotals. The views are built on each
  // call, so a test may reallocate mstsol first and the new layout is picked up.
  void report(std::int32_t slxun, bool slxop, std::int32_t nm, std::int32_t ksint = 1, std::int32_t nsint = 1,
              std::int32_t nsubto = 0, std::int32_t ksubto = 1) {
    ErrorText e;
    const FArrayView<const float, 3> sols(vqinc5::mstsol.data(), vqinc5::mstsol.view().layout());
    xqexsl(slxun, slxop, nm, in(vqinc5::mstsl), sols, in(extsol), slx, ksint, nsint, false, false, nsubto, ksubto,
           FArrayView<std::int32_t, 1>(vsum.data(), {FBounds{1, 18}}),
           FArrayView<std::int32_t, 1>(vnpfig.data(), {FBounds{0, 20}}), vqinc5::mvxtpc.view(), vqinc5::vnfga.view(),
           e);
  }
  // An input to the report, not something it works out, so it keeps its values even when a test
  // changes the number of calculations.
  FArray<float, 1> extsol;
  subinterval_files::RetainedList slx;
};

TEST_F(Report, ThreeCalculationsOnTheXacFile) {
  const std::int32_t u = new_formatted("run.xac");
  report(u, true, 3);
  ErrorText e;
  clseq(u, "keep", e);
  // Held apart from the other lines because it is compared twice, in the file and in the stored
  // summary strings. The linearised part counts figures for two results only, as the C0 line
  // carries none. The levels part counts three: L3 for unitedstates, L6 for eu, and the 6 of x1,
  // which is a change and shows no separate L figure.
  const std::vector<std::string> summary = {
      "       SUMMARY OF CONVERGENCE RESULTS                  Number   Min Figs Agree",
      "       ------------------------------                  ------   --------------",
      "  XMA  Three extrapolations equal to machine accuracy       1         6",
      "  C0   Confidence that the result is zero                   1",
      "  CX   Confidence in the extrapolated result                1         2",
      "",
      "  1 results are judged accurate to 2 figures.",
      "  1 results are judged accurate to 6 figures.",
      "",
      " Above is for linearised variables.",
      " Below are for levels values of percent-change and change results.",
      "",
      "  1 results are judged accurate to 3 figures.",
      "  2 results are judged accurate to 6 figures.",
  };
  // The 29-character label longoutputvalue(unitedstates) is put on a line of its own, with its
  // numbers below, while the 19-character longoutputvalue(eu) shares a line with its numbers.
  std::vector<std::string> want = {
      "  Euler's Method.",
      "",
      "  CODE      MEANING",
      "  -----------------",
      "   ",
      "   XMA      Three extrapolations equal to machine accuracy",
      "   XRA      Three extrapolations equal to required accuracy",
      "   C0       Confidence that the result is zero",
      "   FC0      Fair confidence that the result is zero",
      "   CX       Confidence in the extrapolated result",
      "   FCX      Fair confidence in the extrapolated result",
      "   MVC      Monotonic, results very close together",
      "   MN0      Monotonic, results near zero",
      "   MC?      Monotonic, appears to be converging",
      "   MD?      Monotonic, but may be diverging",
      "   MD!      Monotonic, but appears to be diverging",
      "   OVC      Oscillating, but results very close together",
      "   ON0      Oscillating, but results near zero",
      "   OC?      Oscillating, but appears to be converging",
      "   OD?      Oscillating and may be diverging",
      "   OD!      Oscillating and appears to be diverging",
      "",
      "  ---> EXTRAPOLATION RESULTS.",
      "   ",
      "",
      "  -->  Variable x1 the shocked input",
      " x1                            1.00000         1.50000         1.75000         2.00000     XMA 6",
      "",
      "  -->  Variable longoutputvalue(REG) output by region",
      " longoutputvalue(unitedstates)",
      "                               1.00000         1.50000         1.76000         2.02667     CX  2 L3",
      " longoutputvalue(eu)          1.000000E-09    2.000000E-09    3.000000E-09    4.333333E-09 C0    L6",
      "",
  };
  want.insert(want.end(), summary.begin(), summary.end());
  for (const char* l : {"", " (The summary above covers the XAC-retained variables.)", " "}) want.emplace_back(l);
  EXPECT_EQ(text_lines("run.xac"), want);
  // The counts returned: codes 3, 5 and 7 once each; levels figures 3 once and 6 twice.
  EXPECT_EQ(vsum[2], 1);
  // vsum is viewed with bounds 1 to 18, so code n is found at vsum[n - 1]: this is code 5, C0. The
  // bounds of vnpfig start at 0, so its index is the number of figures itself.
  EXPECT_EQ(vsum[4], 1);
  EXPECT_EQ(vsum[6], 1);
  EXPECT_EQ(vnpfig[3], 1);
  EXPECT_EQ(vnpfig[6], 2);
  // The summary of a one-subinterval run is kept for the Solution file.
  ASSERT_EQ(kqaccsum::numvarsumstrings, static_cast<std::int32_t>(summary.size()));
  for (std::size_t i = 0; i < summary.size(); ++i)
    EXPECT_EQ(kqaccsum::varaccsumstrings(static_cast<std::int32_t>(i + 1)).trimmed(), summary[i]) << i;
  EXPECT_EQ(kqaccsum::varaccsumtype.view(), "1");
  // One subinterval: no figures-agree codes are carried.
  EXPECT_EQ(vqinc5::vnfga(2).view(), "      ");
}

TEST_F(Report, TwoCalculationsAndNoXacFile) {
  // With two calculations the third has no step count.
  vqinc5::mstsl(3) = 0;
  const std::int32_t u = new_formatted("two.xac");
  ErrorText e;
  vqinc5::vnfga.fill("      ");
  report(u, true, 2, 2, 2);
  clseq(u, "keep", e);
  const std::vector<std::string> lines = text_lines("two.xac");
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[1], "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 2.");
  // The last number is extsol(3), not the third result 3e-9. Being the final line, it also shows
  // that no summary follows when there are only two results.
  EXPECT_EQ(lines.back(), "    1.000000E-09    2.000000E-09    4.333333E-09");
  for (const std::string& l : lines) EXPECT_EQ(l.find("CODE"), std::string::npos) << "no legend for two results";

  // Three results without the XAC file: judged, counted and summarised on the terminal only.
  cap.terminal.clear();
  vqinc5::mstsl(3) = 8;
  // This call must come before the one for subinterval 2, which combines its own verdicts with the
  // vnfga codes left here.
  report(0, false, 3, 1, 2);
  EXPECT_TRUE(said(" (The summary above covers all endogenous variables.)"));
  EXPECT_EQ(vqinc5::vnfga(2).view(), "626377") << "first subinterval: machf, nfig, machf, lnfig, code, code";
  report(0, false, 3, 2, 2);
  // Characters 1 and 3 take the earlier characters 2 and 4, here 2 and 3. Characters 2 and 4 hold
  // the smaller figures of both subintervals, min(2, 2) and min(3, 3). Both codes stay 7 because
  // the two subintervals were given identical results.
  EXPECT_EQ(vqinc5::vnfga(2).view(), "223377") << "old c2, least nfig, old c4, least lnfig, old code, combined";
  EXPECT_EQ(vqinc5::vnfga(3).view().substr(4), "55");
}

// The result-set line under the heading: only with a subtotal count above 1.
TEST_F(Report, SubtotalHeadings) {
  // Column set 2 (subtotal 1) holds the same results as the cumulative set.
  vqinc5::mstsol.allocate(3, 2, 3);
  const float r[3][3] = {{1.0F, 1.5F, 1.75F}, {1.0F, 1.5F, 1.76F}, {1e-9F, 2e-9F, 3e-9F}};
  for (int c = 0; c < 3; ++c)
    for (int s = 1; s <= 2; ++s)
      for (int k = 0; k < 3; ++k) vqinc5::mstsol(c + 1, s, k + 1) = r[c][k];
  xqdebg::debg[164] = 1;
  // The pair {1, 2} shows that ksubto alone does not bring out the line. In the last case set 2 is
  // headed as subtotal 1, since set 1 is the cumulative one.
  struct Case {
    std::int32_t nsubto, ksubto;
    const char* line;  // the line after the heading
  } cases[] = {
      {1, 1, "   "},
      {1, 2, "   "},
      {2, 1, "        Cumulative results."},
      {3, 2, "        SUBTOTAL number 1."},
  };
  for (const Case& c : cases) {
    const std::int32_t u = new_formatted("sub.xac");
    report(u, true, 3, 1, 2, c.nsubto, c.ksubto);
    ErrorText e;
    clseq(u, "keep", e);
    const std::vector<std::string> lines = text_lines("sub.xac");
    // The heading is searched for because the method line and the legend come before it.
    const auto at = std::find(lines.begin(), lines.end(), "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.");
    ASSERT_NE(at, lines.end()) << c.nsubto;
    ASSERT_LT(at + 1, lines.end());
    EXPECT_EQ(at[1], c.line) << c.nsubto << " " << c.ksubto;
  }
  xqdebg::debg[164] = 0;
}

TEST_F(Report, Stops) {
  vqinc1::method = "newton";
  expect_stop([&] { report(0, false, 3); }, 4, "E-Unexpected method");
  // The valid method is put back so that the next call gets past the method check and reaches the
  // one on the retained list.
  vqinc1::method = "euler";
  // SetUp had 2 here, the whole variable; with 1 of its 2 components the variable is only partly
  // retained, so the entries list comes into play.
  slx.counts(2) = 1;  // one listed component of the second variable, but no entry
  vqinc5::tsxlst = 1;
  slx.entries(1) = 3;
  expect_stop([&] { report(0, false, 3); }, 4, "tsxlst /= listusv");
}

}  // namespace
