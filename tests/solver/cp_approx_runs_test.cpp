// Tests of the switch between the approximate and accurate complementarity runs, the closure lists
// of a later approximate subinterval and the step lengths of the approximate run.
#include "solver/complementarity/approx_runs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "solver/complementarity/run_records.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// Drives xqcppr, xqcprs and xqcpep and compares what they leave in their arguments and in the
// captured output. The fixture's members play the part of the solver's run variables: ppr and prs
// hand them over, and the tests read the results from the same members. user_run must come before
// ppr, because it fills both the members and the saved settings. Members outlive a call, so a
// later call starts from what the earlier one left, and some tests depend on that.
template <typename T>
FArrayView<T, 1> view1(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

class ApproxRuns : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    debg.assign(400, 0);
  }
  // The user's run: three Gragg calculations of 2, 4 and 6 steps with extrapolation and automatic
  // accuracy; the settings are saved as the main program saves them.
  void user_run() {
    // The method, the calculation count, the step counts and autacc also go into the saved globals
    // below. nmstps, extrap, dowr and dods get no saved copy here, yet the settings test expects
    // them back after the accurate call.
    method = "gragg";
    nmstsl = 3;
    mstsl = {2, 4, 6};
    nmstps = 3;
    extrap = autacc = svef = dowr = dods = true;
    cpch1::meth0 = method;
    cpin1::nmsts0 = 3;
    cpin1::mstsl0 = {2, 4, 6};
    cplog4::autac0 = true;
  }
  void ppr(std::string_view which, std::int32_t cpstar, std::int32_t ksinta = 1, bool cpskac = false) {
    xqcppr(which, cpstar, cpskac, method, 1, nmstsl, 3, view1(mstsl), nmstps, extrap, autacc, svef, false, false, dowr,
           dods, dolev, usoebc, ksinta, errmes);
  }
  // One xqcprs call after a step of length len from done, with the state test's fraction.
  void prs(bool redo, bool redo2, double len, double done, double fraction, float minfr = 0.005F) {
    // cprds2 is a member because an accepted step must clear it. cpslor is not set here, so it
    // carries over from call to call.
    cprds2 = redo2;
    cpslen = len;
    cpsdon = done;
    cpstot = done + len;
    cpslfr = fraction;
    std::int32_t lfnowr = 3, strhnz = 5;
    xqcprs(redo, cprds2, false, 0, lfnowr, cpslen, cpsdon, cpstot, cpslor, cpslfr, minfr, false, strhnz, 0, 400,
           FArrayView<const std::int32_t, 1>(debg.data(), {FBounds{1, 400}}), errmes);
  }

  bool has_part(std::string_view text) const { return cap.out.find(text) != std::string::npos; }

  FixedText<6> method;
  std::int32_t nmstsl = 0, nmstps = 0;
  std::vector<std::int32_t> mstsl{0, 0, 0};
  bool extrap = false, autacc = false, svef = false, dowr = false, dods = false, dolev = true, usoebc = false;
  bool cprds2 = false;
  double cpslen = 0, cpsdon = 0, cpstot = 0, cpslor = 0.1, cpslfr = 0;
  std::vector<std::int32_t> debg;
  ErrorText errmes;
};

TEST_F(ApproxRuns, ApproximateRunSettingsAndTheirRestoration) {
  // A cpstar of 5 is taken as the step count, while -1 and 0 both give 12, which equals the user's
  // 2 + 4 + 6.
  struct Case {
    std::int32_t cpstar, steps;
  } cases[] = {{-1, 12}, {5, 5}, {0, 12}};
  for (const Case& c : cases) {
    test_support::fresh_run_state();
    user_run();
    ppr("approx", c.cpstar);
    EXPECT_EQ(method, "euler");
    EXPECT_EQ(nmstsl, 1);
    EXPECT_EQ(mstsl[0], c.steps);
    EXPECT_FALSE(extrap);
    EXPECT_FALSE(autacc);
    EXPECT_EQ(nmstps, 1);
    EXPECT_FALSE(dowr);
    EXPECT_FALSE(dods);
    EXPECT_TRUE(has_part(" ===> Beginning approximate complementarity run (" + std::to_string(c.steps) +
                         "-step Euler).")) << cap.out;
    // A later subinterval keeps the settings saved at the first.
    ppr("approx", c.cpstar, 2);
    EXPECT_EQ(mstsl[0], c.steps);
    // By now the members hold the Euler settings. Had the second approximate call saved them
    // again, this call would bring back euler and one calculation instead of gragg with 2, 4 and 6
    // steps.
    ppr("accurate", c.cpstar);
    EXPECT_EQ(method, "gragg");
    EXPECT_EQ(nmstsl, 3);
    EXPECT_EQ(mstsl, (std::vector<std::int32_t>{2, 4, 6}));
    EXPECT_EQ(nmstps, 3);
    EXPECT_TRUE(extrap);
    EXPECT_TRUE(autacc);
    EXPECT_TRUE(dowr);
    EXPECT_TRUE(dods);
    // svef does not come back: user_run set it true and it ends false.
    EXPECT_FALSE(svef);
    EXPECT_TRUE(has_part(" ===> Beginning accurate complementarity calculation.")) << cap.out;
  }
  // With the accurate run skipped, the approximate run keeps the counts, writes and displays.
  test_support::fresh_run_state();
  user_run();
  ppr("approx", 5, 1, true);
  EXPECT_EQ(nmstps, 3);
  EXPECT_TRUE(dowr);
  EXPECT_TRUE(dods);
}

TEST_F(ApproxRuns, XqcpprStops) {
  struct Case {
    const char* which;
    bool usoebc, dolev;
    const char* line;
  } cases[] = {
      {"approx", true, true, " (E-Using old Eq/BCV not allowed with complementarities)"},
      {"approx", false, false, " (E-Ignoring levels results not allowed with complementarities)"},
      {"both", false, true, " (E-Unexpected WHICH)"},
  };
  for (const Case& c : cases) {
    // user_run leaves usoebc and dolev alone, so both are set for each case. In the last case both
    // flags are acceptable and the word "both" alone causes the stop.
    user_run();
    usoebc = c.usoebc;
    dolev = c.dolev;
    EXPECT_NE(status_of([&] { ppr(c.which, -1); }), -1);
    EXPECT_TRUE(has_line(c.line)) << cap.out;
    test_support::fresh_run_state();
  }
}

TEST_F(ApproxRuns, StepLengths) {
  // cpslor is 0.1 here. After an accepted step the next one is measured from done + len: 0.85 +
  // 0.1 = 0.95, a further 0.1 would pass 1, so the length becomes 0.05. A redo is measured from
  // done itself: in the last case the step is cut to 1 - 0.95 = 0.05, and the fraction shrinks
  // with it to 1.0 x 0.05 / 0.1 = 0.5.
  struct Case {
    const char* name;
    bool redo, redo2;
    double len, done, fraction;
    double want_len, want_tot, want_fraction;
  } cases[] = {
      {"accepted", false, false, 0.1, 0.2, 0.5, 0.1, 0.4, 0.5},
      {"accepted, last step cut to end at 1", false, false, 0.1, 0.85, 1.0, 0.05, 1.0, 1.0},
      {"accepted, 0.9999995 counts as 1", false, false, 0.1, 0.7999996, 1.0, 0.1, 1.0, 1.0},
      {"redo at 0.4001", true, false, 0.1, 0.2, 0.4001, 0.1 * static_cast<double>(0.4001F), 0.2 + 0.1 * static_cast<double>(0.4001F),
       static_cast<double>(0.4001F)},
      {"redo at 0.001 uses the minimum", true, false, 0.1, 0.2, 0.001, 0.1 * static_cast<double>(0.005F),
       0.2 + 0.1 * static_cast<double>(0.005F), static_cast<double>(0.005F)},
      {"lengthen 1%", true, true, 0.01, 0.2, 0.5, 0.01 * static_cast<double>(1.01F), 0.2 + 0.01 * static_cast<double>(1.01F),
       static_cast<double>(1.01F) * 0.5},
      {"lengthen 8%", true, true, 0.0005, 0.2, 0.5, 0.0005 * static_cast<double>(1.08F),
       0.2 + 0.0005 * static_cast<double>(1.08F), static_cast<double>(1.08F) * 0.5},
      {"lengthen 15%", true, true, 0.00005, 0.2, 0.5, 0.00005 * static_cast<double>(1.15F),
       0.2 + 0.00005 * static_cast<double>(1.15F), static_cast<double>(1.15F) * 0.5},
      {"lengthen 30%", true, true, 0.000005, 0.2, 0.5, 0.000005 * static_cast<double>(1.3F),
       0.2 + 0.000005 * static_cast<double>(1.3F), static_cast<double>(1.3F) * 0.5},
      {"redo cut at 1", true, true, 0.1, 0.95, 1.0, 0.05, 1.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prs(c.redo, c.redo2, c.len, c.done, c.fraction);
    EXPECT_NEAR(cpslen, c.want_len, 1e-12);
    EXPECT_NEAR(cpstot, c.want_tot, 1e-12);
    EXPECT_NEAR(cpslfr, c.want_fraction, 1e-6);
    if (!c.redo) {
      EXPECT_FALSE(cprds2);
      EXPECT_NEAR(cpsdon, c.done + c.len, 1e-12);
      EXPECT_DOUBLE_EQ(cpdbl3::cpslenpreviousstep, c.len);
    } else {
      // A redone step starts again from the same point, so what is done must not move.
      EXPECT_DOUBLE_EQ(cpsdon, c.done);
    }
  }
  EXPECT_TRUE(has_part(" (Redoing this step to change state more gradually.)")) << cap.out;
  // The last accepted step changes nothing more.
  prs(false, false, 0.1, 0.9, 1.0);
  EXPECT_DOUBLE_EQ(cpsdon, 1.0);
  EXPECT_DOUBLE_EQ(cpslen, 0.1);
  // A total of exactly 0.9999995 counts as 1 (the threshold is not rounded to single precision).
  cpslor = 0.2499995;
  // 0.5 + 0.25 = 0.75 is done, and 0.75 + 0.2499995 = 0.9999995 is the new total. In single
  // precision that threshold would become about 0.99999952, slightly larger, and the total would
  // no longer count as 1. The length stays 0.2499995 although the total is set to 1.
  prs(false, false, 0.25, 0.5, 1.0);
  ASSERT_DOUBLE_EQ(cpsdon, 0.75);
  EXPECT_DOUBLE_EQ(cpstot, 1.0);
  EXPECT_DOUBLE_EQ(cpslen, 0.2499995);
  cpslor = 0.1;
  // A fraction that is not a number shortens by the minimum.
  prs(true, false, 0.1, 0.2, std::nan(""));
  // Comparisons with a NaN are false, so the order of operands in a min or max can decide which
  // value survives. The expected length 0.1 x 0.005 = 0.0005 requires the minimum to win.
  EXPECT_NEAR(cpslen, 0.1 * static_cast<double>(0.005F), 1e-12);
}

TEST_F(ApproxRuns, ClosureListsFromTheCommandFileCopies) {
  // Variables a (3 components), b (2), c (1).
  std::vector<std::int32_t> ncp{3, 2, 1}, excmp(3), endcmp(3), shcomp(3), exlst(6), endlst(6), shlst(6);
  std::vector<FixedText<1>> xn{"x", "n", "x", "x", "x", "n"}, sh{"y", "n", "n", "y", "y", "n"};
  std::int32_t texlst = -1, tndlst = -1, tshlst = -1;
  auto call = [&] {
    xqcpep(6, TextArrayView(std::span<const FixedText<1>>(xn)), TextArrayView(std::span<const FixedText<1>>(sh)), 3, 3,
           FArrayView<const std::int32_t, 1>(ncp.data(), {FBounds{1, 3}}), 6, view1(excmp), view1(endcmp), texlst,
           view1(exlst), tndlst, view1(endlst), view1(shcomp), tshlst, view1(shlst), 400,
           FArrayView<const std::int32_t, 1>(debg.data(), {FBounds{1, 400}}), errmes);
  };
  call();
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{2, 2, 0}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{1, 0, 1}));
  EXPECT_EQ(shcomp, (std::vector<std::int32_t>{1, 2, 0}));
  // The lists hold components of variables that are split. Variable a has 2 exogenous components
  // of 3 and gives entries 1 and 3, while b with both exogenous gives none. In the same way endlst
  // gets component 2 of a but nothing for c, and shlst gets nothing for b.
  ASSERT_EQ(texlst, 2);
  EXPECT_EQ(exlst[0], 1);
  EXPECT_EQ(exlst[1], 3);
  ASSERT_EQ(tndlst, 1);
  EXPECT_EQ(endlst[0], 2);
  ASSERT_EQ(tshlst, 1);
  EXPECT_EQ(shlst[0], 1);
  xn[4] = "?";
  EXPECT_EQ(status_of(call), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected CPXNAP character ?)")) << cap.out;
  test_support::fresh_run_state();
  xn[4] = "x";
  sh[2] = "s";
  EXPECT_EQ(status_of(call), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected CPSHAP character s)")) << cap.out;
  // Every closure character is checked before any shock character.
  test_support::fresh_run_state();
  // The message about s from the previous stop must go, or the last check could find it.
  cap.terminal.clear();
  // sh[2] still holds "s" from above. It belongs to component 3 and the bad xn[4] to component 5,
  // so one loop testing both characters would stop at the shock first.
  xn[4] = "?";
  EXPECT_EQ(status_of(call), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected CPXNAP character ?)")) << cap.out;
  EXPECT_FALSE(has_line(" (E-Unexpected CPSHAP character s)")) << cap.out;
}

}  // namespace
