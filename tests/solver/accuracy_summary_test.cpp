// Tests of the accuracy summaries: face numbers from the figure counts, what a too-low accuracy does
// in an intermediate and in the last subinterval and at the very end, the data number alone, the
// command-line limits, the kept summary lines, the overall summaries and the convergence repeat.
#include "solver/accuracy_summary.hpp"

#include <gtest/gtest.h>

#include <array>

#include "base/run/xqdebg.hpp"
#include "solver/accuracy_state.hpp"
#include "tables/simulation_work.hpp"
#include "tests/solver/subinterval_run.hpp"

namespace {

using Figs = std::array<std::int32_t, 21>;
using solver_test::in;

AccI1 view(const Figs& f) { return AccI1(f.data(), {FBounds{0, 20}}); }

// Counts whose average is tenths/10 figures: ten values at 3 or 4 figures, or all at 6.
Figs average(std::int32_t tenths) {
  Figs f{};
  if (tenths == 60) {
    f[6] = 10;
  } else {
    f[4] = tenths - 30;
    f[3] = 10 - f[4];
  }
  return f;
}

class Accuracy : public solver_test::SubintervalRun {
 protected:
  void face(std::string_view when, std::string_view which, const Figs& v, const Figs& d, std::int32_t ksint = 1,
            std::int32_t nsint = 1, bool autacc = false) {
    ErrorText e;
    xqface(when, which, 3, autacc, ksint, nsint, 20, view(d), view(v), e);
  }
};

TEST_F(Accuracy, FaceNumbers) {
  struct Case {
    std::int32_t tenths, face;
  } cases[] = {{60, 10}, {33, 4}, {32, 3}, {39, 4}, {40, 5}};
  ErrorText e;
  for (const Case& c : cases) EXPECT_EQ(accuracy_face_number(view(average(c.tenths)), 6, e), c.face) << c.tenths;
  const std::pair<std::int32_t, std::int32_t> scores[] = {{0, 0},  {8, 0},  {9, 1},  {16, 1}, {24, 2}, {45, 5},
                                                         {50, 6}, {54, 7}, {57, 8}, {59, 9}};
  for (const auto& [score, want] : scores) {
    Figs f{};  // ten values: score/10 figures on average
    f[static_cast<std::size_t>(score / 10)] = 10 - score % 10;
    f[static_cast<std::size_t>(score / 10 + 1)] = score % 10;
    EXPECT_EQ(accuracy_face_number(view(f), 6, e), want) << score;
  }
  EXPECT_EQ(accuracy_face_number(view(Figs{}), 6, e), -1) << "nothing counted";
}

TEST_F(Accuracy, TooLowStopsWarnsOrPasses) {
  const Figs good = average(60), low = average(32), none{};
  face("endint", "b", good, average(33));
  EXPECT_TRUE(said("Variable accuracy \"face\" number is 10 (out of 10)."));
  EXPECT_TRUE(said("Data accuracy \"face\" number is 4 (out of 10)."));
  // An intermediate subinterval stops the run.
  expect_stop([&] { face("endint", "b", low, none, 1, 2); }, 1, "E-Accuracy too low");
  expect_stop([&] { face("endint", "b", good, low, 1, 2); }, 1, "E-Accuracy too low");
  // The last one warns and finishes; the very end then stops.
  face("endint", "b", low, none, 2, 2);
  EXPECT_TRUE(said("%%WARNING. Accuracy is too low"));
  EXPECT_TRUE(xqlowacc::programaccuracytoolow);
  expect_stop([&] { face("veryend", "b", none, none); }, 1, "E-Accuracy too low");
  xqlowacc::programaccuracytoolow = false;
  // Under automatic accuracy a subinterval is never too low here; nor is a data number alone.
  face("endint", "b", low, none, 1, 2, true);
  face("end", "d", none, average(0));
  EXPECT_FALSE(xqlowacc::programaccuracytoolow);
  // Debug switch 191: no action at all.
  xqdebg::debg[191] = 1;
  face("endint", "b", low, none, 1, 2);
  xqdebg::debg[191] = 0;
  // Two calculations: nothing.
  cap.terminal.clear();
  ErrorText e;
  xqface("endint", "b", 2, false, 1, 2, 20, view(low), view(low), e);
  EXPECT_FALSE(said("accuracy"));
  expect_stop([&] { face("endint", "x", good, good); }, 4, "E-Unexpected CASE:x");
  expect_stop([&] { face("later", "b", good, good); }, 4, "E-Unexpected WhenCalled:later");
}

TEST_F(Accuracy, CommandLineLimits) {
  struct Case {
    bool* set;
    std::int32_t* limit;
    std::string_view when, stop;
  } cases[] = {
      {&xqbas1::minvfacesetcommandline, &xqbas1::minvfaceintcommandline, "endint",
       "E-VarFaceNo less than MinVFaceIntCommandLine"},
      {&xqbas1::mindfacesetcommandline, &xqbas1::mindfaceintcommandline, "endint",
       "E-DataFaceNo less than MinDFaceIntCommandLine"},
      {&xqbas1::minoallvfacesetcommandline, &xqbas1::minoallvfaceintcommandline, "end",
       "E-VarFaceNo less than MinOALLVFaceIntCommandLine"},
      {&xqbas1::minoalldfacesetcommandline, &xqbas1::minoalldfaceintcommandline, "end",
       "E-DataFaceNo less than MinOALLDFaceIntCommandLine"},
  };
  const Figs four = average(33);
  for (const Case& c : cases) {
    *c.set = true;
    *c.limit = 4;
    face(c.when, "b", four, four);  // at the limit: passes
    *c.limit = 5;
    expect_stop([&] { face(c.when, "b", four, four); }, 1, std::string(c.stop), std::string(c.stop));
    *c.set = false;
  }
  // The overall limits are not applied after a subinterval.
  xqbas1::minoallvfacesetcommandline = true;
  xqbas1::minoallvfaceintcommandline = 9;
  face("endint", "b", four, four);
}

TEST_F(Accuracy, KeptSummaryLines) {
  std::array<std::int32_t, 18> sum{}, minf{};
  sum[0] = 2, sum[6] = 1, minf[0] = 6, minf[6] = 2;
  Figs n{};
  n[6] = 2, n[2] = 1;
  FArray<FixedText<3>, 1> labels(18);
  const AccI1 s(sum.data(), {FBounds{1, 18}}), m(minf.data(), {FBounds{1, 18}});
  ErrorText e;
  xqwexs('t', 0, 6, false, true, 18, s, m, labels.view(), 20, view(n), false, view(n), true, "d", e);
  EXPECT_EQ(kqaccsum::numdatasumstrings, 8);
  EXPECT_EQ(kqaccsum::dataaccsumtype.view(), "1");
  EXPECT_EQ(kqaccsum::dataaccsumstrings(3).trimmed(),
            "  EMA  Last two results equal to machine accuracy           2         6");
  EXPECT_EQ(kqaccsum::dataaccsumstrings(7).trimmed(), "  2 results are judged accurate to 6 figures.");
  EXPECT_EQ(labels(7).view(), "CX ");
  // An overall summary of the variables replaces their lines and drops the data lines.
  xqwexs('t', 0, 6, false, true, 18, s, m, labels.view(), 20, view(n), true, view(n), true, "ov", e);
  EXPECT_EQ(kqaccsum::varaccsumtype.view(), "o");
  EXPECT_EQ(kqaccsum::numvarsumstrings, 13);
  EXPECT_EQ(kqaccsum::numdatasumstrings, 0);
  expect_stop([&] { xqwexs('t', 0, 6, false, true, 18, s, m, labels.view(), 20, view(n), false, view(n), true, "x",
                           e); },
              4, "E-Unexpected FormAccSumType:x");
}

TEST_F(Accuracy, OverallSummariesAndConvergenceRepeat) {
  setup();
  vqinc5::vnfga(1) = "666633";
  vqinc5::vnfga(2) = "524377";
  vqinc5::tdatnfga = 2;
  vqinc5::datnfga.allocate(2);
  vqinc5::datnfga(1) = "0506";
  vqinc5::datnfga(2) = "0407";
  ErrorText e;
  const FArrayView<const FixedText<6>, 1> codes(vqinc5::vnfga.data(), {FBounds{1, 2}});
  xqwoas(0, false, 3, false, 2, 2, in(vqinc1::bvcncp), 0, codes, 18, 20, e);
  EXPECT_TRUE(said(" ACCURACY SUMMARY FOR OVERALL RESULTS"));
  EXPECT_TRUE(said("  XMA  Three extrapolations equal to machine accuracy       1         6"));
  EXPECT_TRUE(said("  CX   Confidence in the extrapolated result                1         2"));
  EXPECT_TRUE(said("Variable accuracy \"face\" number is 5 (out of 10)."));  // levels figures 6 and 3
  EXPECT_TRUE(said(" ACCURACY SUMMARY FOR OVERALL DATA"));
  EXPECT_TRUE(said("Data accuracy \"face\" number is 5 (out of 10)."));  // figures 5 and 4
  EXPECT_EQ(kqaccsum::dataaccsumtype.view(), "o");

  FArray<std::int32_t, 1> mvsint(2);
  mvsint(1) = 0, mvsint(2) = 4;
  cap.terminal.clear();
  ErrorText w;
  xqwmve(2, in(vqinc1::bvcncp), 2, in(mvsint), w);
  EXPECT_TRUE(said("%%WARNING. One or more convergence problems have been reported;"));
  EXPECT_TRUE(said(" %% y in subinterval number 4."));
  EXPECT_TRUE(w.view().starts_with("W-Convergence problems"));
}

// Two variables of eight components with some retained each (components 3 and 5 of the first, 7 of
// the second): each takes only its own entries of the retained list, so the first does not take
// the second's component 7 for its own (a code never filled in) and the summary counts the three.
TEST_F(Accuracy, OverallSummaryTakesEachVariablesOwnRetainedComponents) {
  setup();
  vqinc1::numbvc = 2;
  vqinc1::bvcncp.allocate(2);
  vqinc1::bvcncp(1) = vqinc1::bvcncp(2) = 8;
  const std::array<std::int32_t, 2> counts{2, 1};
  const std::array<std::int32_t, 3> list{3, 5, 7};
  ErrorText e;
  const std::int32_t c = new_seq("partial.cdk");
  wrptr(c, "SLXR", "4b", "XAC-retained", 2, 2, FArrayView<const std::int32_t, 1>(counts.data(), {FBounds{1, 2}}), 3, 3,
        FArrayView<const std::int32_t, 1>(list.data(), {FBounds{1, 3}}), e);
  clseq(c, "keep", e);
  xqmemwf::cndwkfil = "partial.cdk";
  vqinc5::tsxlst = 3;
  FArray<FixedText<6>, 1> codes(16);
  codes.fill("      ");
  codes(3) = "666633";
  codes(5) = "524377";
  codes(8 + 7) = "666633";
  xqwoas(0, false, 3, false, 2, 2, in(vqinc1::bvcncp), 3, in(codes), 18, 20, e);
  EXPECT_TRUE(said("  XMA  Three extrapolations equal to machine accuracy       2         6"));
  EXPECT_TRUE(said("  CX   Confidence in the extrapolated result                1         2"));
}

}  // namespace
