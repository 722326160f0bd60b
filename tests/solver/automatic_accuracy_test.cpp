// Tests of automatic accuracy: the tiny model's sequence of subinterval lengths, redos and accepted
// subintervals with the XAC file cut back over each failed attempt and the AAL lines, the
// command-line tests that force a redo, the minimum length, failed range tests, the growth rules,
// the XAC and AAL stops and the start-up compatibility checks.
#include "solver/automatic_accuracy.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/run/xqdebg.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "solver/accuracy_standins.hpp"
#include "solver/convergence_checks.hpp"
#include "tests/solver/subinterval_run.hpp"
#include "tests/support/run_capture.hpp"

namespace {

struct CommandLineTests {
  bool si = false;
  std::int32_t si_n = 0;
  bool sia = false;
  std::int32_t sia_n = 0;
  bool last = false;
};

class AutomaticAccuracy : public solver_test::SubintervalRun {
 public:
  struct Attempt {
    double length;
    bool accepted;
  };

 protected:
  void SetUp() override {
    SubintervalRun::SetUp();
    setup();
    jqxqcom1::vclb.allocate(jqxqcom1::numvc);  // the descriptions on the XAC file
    autacc_run = true;
    xqrcw1::autacc = true;
  }

  // The tiny model (y = 2x, x shocked by 10 percent) under automatic accuracy with Euler 1, 2, 3
  // and the solution criterion: every attempt until the whole simulation is done or the run stops.
  std::vector<Attempt> run_automatic(std::int32_t figures, const CommandLineTests& cl = {}, float minsil = 1e-4F,
                                     char minsfl = 's') {
    std::vector<Attempt> attempts;
    double sidone = 0.0, silen = 1.0, sitot = 1.0;
    std::int32_t ksint = 1, ksinta = 0;
    bool sidoneflag = false, lastdone = false;
    while (attempts.size() < 40) {
      ++ksinta;
      sidone_run = sidone;
      silen_run = silen;
      const std::int32_t nsint = static_cast<float>(sitot) >= 0.9999995F ? ksint : ksint + 1;
      vsum.fill(0);
      vnpfig.fill(0);
      subinterval("euler", {1, 2, 3}, ksint, nsint);
      const double length = silen;
      bool accok = false, accstp = false;
      ErrorText e;
      xqacok(ksint, ksinta, 's', figures, 100.0F, sidone, silen, sitot, 18, sums(), sums(), 20, none_figs(), figs(),
             vqinc5::mbncol, vqinc5::tbcol, vqinc5::endsol.view(), vqinc5::pndsol.view(), xqdebg::mmdebg,
             debug_switches(), xqlg1::slxop, xqun1::slxun, true, minsil, minsfl, accok, accstp, 0, 0, false, 0, false,
             "euler", cl.si, cl.si_n, sidoneflag, cl.sia, cl.sia_n, cl.last, lastdone, e);
      attempts.push_back({length, accok});
      if (accstp) break;
      if (accok) {
        if (sidone >= 1.0) break;
        ++ksint;
      }
    }
    final_ksint = ksint;
    return attempts;
  }

  FArrayView<const std::int32_t, 1> sums() const { return FArrayView<const std::int32_t, 1>(vsum.data(), {FBounds{1, 18}}); }
  FArrayView<const std::int32_t, 1> figs() const {
    return FArrayView<const std::int32_t, 1>(vnpfig.data(), {FBounds{0, 20}});
  }
  FArrayView<const std::int32_t, 1> none_figs() const {
    return FArrayView<const std::int32_t, 1>(zeros.data(), {FBounds{0, 20}});
  }
  static FArrayView<const std::int32_t, 1> debug_switches() {
    return FArrayView<const std::int32_t, 1>(xqdebg::debg + 1, {FBounds{1, xqdebg::mmdebg}});
  }
  void open_logs() {
    xqun1::slxun = new_formatted("run.xac");
    xqlg1::slxop = true;
    std::ofstream("run.aal").close();
    xqaal1::aalfil = "run.aal";
    xqaal2::doaal = true;
  }
  std::size_t count(const std::vector<std::string>& lines, std::string_view text) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  bool has_line(std::string_view t) const {
    for (const auto& l : cap.terminal)
      if (l == t || l == " " + std::string(t)) return true;
    return false;
  }
  std::vector<std::string> terminal_lines() const { return cap.terminal; }

  std::array<std::int32_t, 21> zeros{};
  std::int32_t final_ksint = 0;
};

void expect_lengths(const std::vector<AutomaticAccuracy::Attempt>& got, const std::vector<double>& lengths,
                    const std::vector<bool>& accepted) {
  ASSERT_EQ(got.size(), lengths.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].length, lengths[i], 2e-7) << "attempt " << i + 1;
    EXPECT_EQ(got[i].accepted, accepted[i]) << "attempt " << i + 1;
  }
}

TEST_F(AutomaticAccuracy, TinyModelFollowsTheReferenceSequence) {
  open_logs();
  const auto attempts = run_automatic(5);
  expect_lengths(attempts, {1.0, 0.4, 0.16, 0.1632, 0.166464, 0.1697933, 0.1731891, 0.1673536},
                 {false, false, true, true, true, true, true, true});
  EXPECT_EQ(final_ksint, 6);
  EXPECT_NEAR(vqinc5::endsol(2), 21.0F, 2e-5F);
  // The length lines of the redos and of the accepted subintervals.
  for (const char* l : {" Reducing subinterval length from 1.000000 to 0.4000000.",
                        " Accuracy for subinterval 1 not sufficient - accuracy was 50.00000 percent.",
                        " Reducing subinterval length from 0.4000000 to 0.1600000.",
                        " Accuracy for subinterval 1 is sufficient - accuracy was 100.0000 percent.",
                        " Increasing subinterval length from 0.1600000 to 0.1632000.",
                        " Subinterval length set at 0.1673536 (hopefully the last subinterval).",
                        " (Now have completed the whole simulation.)"})
    EXPECT_TRUE(has_line(l)) << l;
  // One AAL line per accepted subinterval, the last at 100 percent.
  const auto aal = text_lines("run.aal");
  ASSERT_EQ(aal.size(), 6U);
  EXPECT_EQ(aal[0].rfind(" Subinterval 1. Completed 16.00000 percent. ", 0), 0U) << aal[0];
  EXPECT_EQ(aal[5].rfind(" Subinterval 6. Completed 100.0000 percent. ", 0), 0U) << aal[5];
  // Nothing of a failed attempt stays on the XAC file: one report per subinterval, after the notes
  // of the redos.
  const auto xac = text_lines("run.xac");
  EXPECT_EQ(count(xac, "Method."), 1U);
  EXPECT_EQ(count(xac, " [Next subinterval was redone. Subinterval length reduced to 0.4000000.]"), 1U);
  EXPECT_EQ(count(xac, " [Next subinterval was redone. Subinterval length reduced to 0.1600000.]"), 1U);
  for (std::int32_t k = 2; k <= 6; ++k)
    EXPECT_EQ(count(xac, " for SUBINTERVAL number " + std::to_string(k) + "."), 1U) << k;
}

TEST_F(AutomaticAccuracy, FourFiguresAcceptTheSecondAttempt) {
  const auto attempts = run_automatic(4);
  expect_lengths(attempts, {1.0, 0.4, 0.408, 0.192}, {false, true, true, true});
  EXPECT_NEAR(vqinc5::endsol(2), 21.0F, 2e-4F);
}

TEST_F(AutomaticAccuracy, CommandLineTestsForceOneRedo) {
  struct Case {
    CommandLineTests cl;
    std::int32_t failed_attempt;  // 1-based attempt that fails on the command line
    const char* line;
  } cases[] = {
      {{true, 3, false, 0, false}, 5, " [This subinterval deemed not sufficiently accurate (command line).]"},
      {{false, 0, true, 4, false}, 4, " [This subinterval deemed not sufficiently accurate (command line).]"},
      // "aaflsia" is ignored when "aaflsi" is given.
      {{true, 2, true, 6, false}, 4, " [This subinterval deemed not sufficiently accurate (command line).]"},
      {{false, 0, false, 0, true}, 8, " [This subinterval (would have been the last) deemed"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    cap.terminal.clear();
    const auto attempts = run_automatic(5, c.cl);
    ASSERT_GT(attempts.size(), static_cast<std::size_t>(c.failed_attempt));
    EXPECT_TRUE(attempts.back().accepted);
    std::size_t failures = 0;
    for (const auto& a : attempts) failures += !a.accepted;
    EXPECT_EQ(failures, 3U);
    EXPECT_FALSE(attempts[static_cast<std::size_t>(c.failed_attempt - 1)].accepted);
    EXPECT_EQ(count(terminal_lines(), c.line), 1U) << c.line;
    EXPECT_NEAR(vqinc5::endsol(2), 21.0F, 2e-5F);
  }
}

// A failed attempt of subinterval 2 cuts the XAC file where that subinterval's report begins.
TEST_F(AutomaticAccuracy, RedoCutsTheXacFileAtTheFailedReport) {
  struct Case {
    std::int32_t ksint;
    bool rtsiok;
    std::vector<std::string> lines, kept;
    int status;  // -1: returns
  } cases[] = {
      {2, true,
       {" legend", " Euler's Method.", " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.", " y 1",
        " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 2.", " y 2", " summary 2"},
       {" legend", " Euler's Method.", " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.", " y 1",
        " [Next subinterval was redone. Subinterval length reduced to 0.2000000.]", " "},
       -1},
      {1, true,
       {" legend", " Euler's Method.", " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.", " y 1"},
       {" legend", " [Next subinterval was redone. Subinterval length reduced to 0.2000000.]", " "},
       -1},
      // The report of a subinterval whose range tests failed may be missing.
      {2, false,
       {" legend", " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1."},
       {" legend", " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.",
        " [Next subinterval was redone. Subinterval length reduced to 0.3000000.]", " "},
       -1},
      {2, true, {" legend", " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1."}, {}, 1},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    {
      std::ofstream f("cut.xac");
      for (const auto& l : c.lines) f << l << "\n";
    }
    const std::int32_t unit = open_unit("cut.xac", fio::Status::old, fio::Access::sequential, 0, fio::Form::formatted);
    double sidone = 0.2, silen = 0.5, sitot = 0.7;
    bool accok = false, accstp = false, d1 = false, d2 = false;
    std::array<std::int32_t, 21> vfig{};
    vfig[0] = 1;  // nothing agrees: 0 percent
    const int st = stops([&] {
      ErrorText e;
      xqacok(c.ksint, 3, 's', 5, 100.0F, sidone, silen, sitot, 18, sums(), sums(), 20, none_figs(),
             FArrayView<const std::int32_t, 1>(vfig.data(), {FBounds{0, 20}}), vqinc5::mbncol, vqinc5::tbcol,
             vqinc5::endsol.view(), vqinc5::pndsol.view(), xqdebg::mmdebg, debug_switches(), true, unit, c.rtsiok,
             1e-4F, 's', accok, accstp, 0, 0, false, 0, false, "euler", false, 0, d1, false, 0, false, d2, e);
    });
    EXPECT_EQ(st, c.status) << c.ksint << c.rtsiok;
    if (c.status == -1) {
      EXPECT_FALSE(accok);
      ErrorText e;
      clfile(unit, "keep", e);
      EXPECT_EQ(text_lines("cut.xac"), c.kept) << c.ksint << c.rtsiok;
    } else {
      EXPECT_NE(terminal().find("E-Problem backing up on XAC file"), std::string::npos) << terminal();
    }
  }
}

TEST_F(AutomaticAccuracy, AalFileMustExist) {
  xqaal1::aalfil = "missing.aal";
  xqaal2::doaal = true;
  double sidone = 0.0, silen = 0.5, sitot = 0.5;
  bool accok = false, accstp = false, d1 = false, d2 = false;
  EXPECT_EQ(stops([&] {
              ErrorText e;
              xqacok(1, 1, 's', 5, 100.0F, sidone, silen, sitot, 18, sums(), sums(), 20, none_figs(), none_figs(),
                     vqinc5::mbncol, vqinc5::tbcol, vqinc5::endsol.view(), vqinc5::pndsol.view(), xqdebg::mmdebg,
                     debug_switches(), false, 0, true, 1e-4F, 's', accok, accstp, 0, 0, false, 0, false, "euler",
                     false, 0, d1, false, 0, false, d2, e);
            }),
            1);
  EXPECT_NE(terminal().find("E-Could not open AAL file"), std::string::npos) << terminal();
  // The log is opened before the progress of the accepted subinterval is reported.
  EXPECT_EQ(terminal().find("Now have completed"), std::string::npos) << terminal();
}

// xqacok on its own: figure counts given directly.
class AccuracyVerdict : public test_support::RunCapture {
 protected:
  void TearDown() override {
    if (HasFailure())
      for (const auto& l : cap.terminal) std::cerr << "|" << l << "|\n";
    RunCapture::TearDown();
  }
  struct Result {
    bool accok = false, accstp = false;
    double sidone, silen, sitot;
  };
  Result verdict(std::array<std::int32_t, 21> vfig, double sidone, double silen, float accpc = 100.0F,
                 bool rtsiok = true, float minsil = 0.01F, char minsfl = 's', char acctst = 's',
                 std::int32_t accfig = 5, std::string_view method = "euler") {
    Result r{false, false, sidone, silen, sidone + silen};
    std::array<std::int32_t, 21> dfig{};
    std::array<std::int32_t, 18> sums{};
    endsol = {5.0F, 6.0F};
    pndsol = {1.0F, 2.0F};
    ErrorText e;
    bool d1 = false, d2 = false;
    r.accok = method == "path";
    xqacok(1, 1, acctst, accfig, accpc, r.sidone, r.silen, r.sitot, 18, view(sums, 1), view(sums, 1), 20,
           view(dfig, 0), view(vfig, 0), 2, 2, FArrayView<float, 1>(endsol.data(), {FBounds{1, 2}}),
           FArrayView<float, 1>(pndsol.data(), {FBounds{1, 2}}), xqdebg::mmdebg,
           FArrayView<const std::int32_t, 1>(xqdebg::debg + 1, {FBounds{1, xqdebg::mmdebg}}), false, 0, rtsiok,
           minsil, minsfl, r.accok, r.accstp, 0, 0, false, 0, false, method, false, 0, d1, false, 0, false, d2, e);
    return r;
  }
  template <std::size_t N>
  static FArrayView<const std::int32_t, 1> view(const std::array<std::int32_t, N>& a, std::int64_t lb) {
    return FArrayView<const std::int32_t, 1>(a.data(), {FBounds{lb, lb + static_cast<std::int64_t>(N) - 1}});
  }
  static std::array<std::int32_t, 21> figures(std::initializer_list<std::pair<int, int>> counts) {
    std::array<std::int32_t, 21> f{};
    for (auto [k, n] : counts) f[static_cast<std::size_t>(k)] = n;
    return f;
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
  std::vector<float> endsol, pndsol;
};

TEST_F(AccuracyVerdict, GrowthRules) {
  struct Case {
    std::array<std::int32_t, 21> vfig;
    float accpc;
    bool debug55;
    double next;  // length of the next subinterval from sidone 0, silen 0.1
  } cases[] = {
      {figures({}), 80.0F, false, 0.1 * 1.2F},                     // nothing counted: 100 percent
      {figures({{5, 3}, {2, 1}}), 75.0F, false, 0.1},              // exactly the percent asked: factor 1
      {figures({{6, 10}}), 100.0F, false, 0.1 * 1.02F},            // 100 percent asked: 1.02 more
      {figures({{6, 10}}), 50.0F, true, 0.1 * 2.0},                // 1 + 2 x 50 / 50 capped at 2
      {figures({{6, 9}, {1, 1}}), 80.0F, true, 0.1 * (1.0F + 2.0F * 10.0F / 80.0F)},
  };
  for (const Case& c : cases) {
    xqdebg::debg[55] = c.debug55;
    const Result r = verdict(c.vfig, 0.0, 0.1, c.accpc);
    EXPECT_TRUE(r.accok) << c.accpc;
    EXPECT_DOUBLE_EQ(r.sidone, 0.1);
    EXPECT_NEAR(r.silen, c.next, 1e-9) << c.accpc;
    EXPECT_NEAR(r.sitot, 0.1 + c.next, 1e-9);
    EXPECT_EQ(pndsol, endsol);  // carried forward
  }
  xqdebg::debg[55] = 0;
  // The last subinterval: cut to what remains, then the whole simulation.
  Result r = verdict(figures({{6, 1}}), 0.7, 0.2);
  EXPECT_NEAR(r.silen, 0.1, 1e-7);
  EXPECT_DOUBLE_EQ(r.sitot, 1.0);
  EXPECT_TRUE(has_line(" Subinterval length set at 0.1000000 (hopefully the last subinterval)."));
  cap.terminal.clear();
  r = verdict(figures({{6, 1}}), 0.9, 0.1);
  EXPECT_GE(r.sidone, 1.0);
  EXPECT_TRUE(has_line(" (Now have completed the whole simulation.)"));
  // The "path" method grows by 1.2 and keeps the solutions as they are.
  r = verdict(figures({{0, 1}}), 0.0, 0.1, 100.0F, true, 0.01F, 's', 's', 5, "path");
  EXPECT_NEAR(r.silen, 0.1 * 1.2F, 1e-9);
  EXPECT_NE(pndsol, endsol);
  // Data, solution or both counted; another criterion is 100 percent.
  struct Crit {
    char acctst;
    bool accok;
  } crits[] = {{'s', false}, {'d', true}, {'b', false}, {'x', true}};
  for (const Crit& c : crits) EXPECT_EQ(verdict(figures({{2, 1}}), 0.0, 0.1, 100.0F, true, 0.01F, 's', c.acctst).accok, c.accok) << c.acctst;
}

TEST_F(AccuracyVerdict, ShorterRedos) {
  // pcok 50 of 100: the larger of silen / 2.5 and 0.5 silen / 1.5.
  Result r = verdict(figures({{6, 1}, {1, 1}}), 0.2, 0.3);
  EXPECT_FALSE(r.accok);
  EXPECT_NEAR(r.silen, 0.12, 1e-7);
  EXPECT_NEAR(r.sitot, 0.32, 1e-7);
  EXPECT_DOUBLE_EQ(r.sidone, 0.2);
  EXPECT_EQ(endsol, pndsol);  // the redo starts from the last accepted solution
  EXPECT_TRUE(has_line(" Reducing subinterval length from 0.3000000 to 0.1200000."));
  EXPECT_TRUE(has_line(" [Have completed about 20.00000 percent of the simulation.]"));
  // pcok 90 of 100: 0.9 silen / 1.5 is the larger.
  r = verdict(figures({{6, 9}, {1, 1}}), 0.2, 0.3);
  EXPECT_NEAR(r.silen, 0.18, 1e-7);
  // Failed range tests: 0.6 shorter, no accuracy line.
  cap.terminal.clear();
  r = verdict(figures({{6, 1}}), 0.0, 0.5, 100.0F, false);
  EXPECT_FALSE(r.accok);
  EXPECT_NEAR(r.silen, 0.3, 1e-7);
  EXPECT_EQ(lines_with("Accuracy for subinterval"), 0U);
  // A shrunk length at or below the minimum becomes the minimum.
  r = verdict(figures({{0, 1}}), 0.0, 0.02, 100.0F, true, 0.01F);
  EXPECT_DOUBLE_EQ(r.silen, static_cast<double>(0.01F));
}

TEST_F(AccuracyVerdict, MinimumLength) {
  // "s": the run is to stop; nothing changes.
  Result r = verdict(figures({{0, 1}}), 0.3, 0.01, 100.0F, true, 0.01F, 's');
  EXPECT_FALSE(r.accok);
  EXPECT_TRUE(r.accstp);
  EXPECT_DOUBLE_EQ(r.silen, 0.01);
  EXPECT_TRUE(has_line(" [Have completed about 30.00000 percent of the simulation.]"));
  EXPECT_TRUE(has_line(" %% Stopping since this subinterval not ok yet it has"));
  EXPECT_TRUE(has_line("  (Does this simulation really have a solution?)"));
  // The convergence check then ends the run after its reports.
  const FArray<float, 1> zero(2);
  FArray<float, 1> a(2), b(2);
  FArray<std::int32_t, 1> s(2);
  FArray<FixedText<1>, 1> x(2);
  FArray<std::int32_t, 1> ncp(1);
  ncp(1) = 2;
  FArray<FixedText<15>, 1> nam(1);
  EXPECT_EQ(status_of([&] {
              ErrorText e;
              xqcrmv(true, false, true, 2, 2, 0.3, 0.01, 1, solver_test::in(nam), solver_test::in(ncp), 2, 2, a.view(),
                     solver_test::in(zero), b.view(), solver_test::in(zero), s.view(), solver_test::in(x), e);
            }),
            1);
  EXPECT_EQ(lines_with("E-Insufficient accuracy"), 1U);
  // "c": accepted at the same length, with the paragraph while another subinterval of that length fits.
  for (double sidone : {0.3, 0.985}) {
    cap.terminal.clear();
    r = verdict(figures({{0, 1}}), sidone, 0.01, 100.0F, true, 0.01F, 'c');
    EXPECT_TRUE(r.accok);
    EXPECT_FALSE(r.accstp);
    EXPECT_NEAR(r.sidone, sidone + 0.01, 1e-12);
    EXPECT_EQ(lines_with(" Accepting these results (even though this interval not really successful)"),
              sidone < 0.9 ? 1U : 0U);
    if (sidone < 0.9) {
      EXPECT_TRUE(has_line(" [Keeping subinterval length at 9.9999998E-03 (minimum allowed).]"));
    }
  }
  EXPECT_EQ(status_of([&] { verdict(figures({{0, 1}}), 0.3, 0.01, 100.0F, true, 0.01F, 'q'); }), 4);
  EXPECT_EQ(lines_with("E-Unexpected MINSFL"), 1U);
}

// A minimum length of 0, which the statement accepts: a subinterval found inaccurate time after time
// is redone shorter only down to a length that still moves the simulation on, and there it has the
// minimum length: the run stops, or accepts it and goes on from further than it was. Before, the
// length shrank through lengths that single precision cannot hold to 0 (some 115 redos), and a
// subinterval of length 0, accepted or grown, advanced nothing: the run never ended.
TEST_F(AccuracyVerdict, AMinimumLengthOfZeroNeverLetsTheLengthUnderflow) {
  for (const char minsfl : {'s', 'c'}) {
    SCOPED_TRACE(minsfl);
    const double sidone = 0.25;
    double silen = 0.5;
    Result r{};
    int redos = 0;
    for (; redos < 200; ++redos) {
      cap.terminal.clear();
      r = verdict(figures({{0, 1}}), sidone, silen, 100.0F, true, 0.0F, minsfl);
      if (r.accok || r.accstp) break;
      ASSERT_GE(std::fabs(static_cast<float>(r.silen)), std::numeric_limits<float>::min()) << redos;
      ASSERT_LT(r.silen, silen);
      silen = r.silen;
    }
    EXPECT_LT(redos, 50);
    EXPECT_EQ(r.accstp, minsfl == 's');
    EXPECT_EQ(r.accok, minsfl == 'c');
    EXPECT_DOUBLE_EQ(r.silen, silen);
    if (minsfl == 's') {
      EXPECT_TRUE(has_line(" %% Stopping since this subinterval not ok yet it has"));
    } else {
      EXPECT_GT(r.sidone, sidone);
      // Accurate from there on, the length grows.
      const Result next = verdict(figures({{6, 1}}), r.sidone, r.silen, 100.0F, true, 0.0F, minsfl);
      EXPECT_GT(next.silen, r.silen);
      EXPECT_GT(next.sidone, r.sidone);
    }
  }
}

TEST_F(AccuracyVerdict, LastSubintervalTestComparesTheEndInDoublePrecision) {
  // "aafllast" fires from the end point 0.999995 (the single-precision constant) on.
  struct Case {
    double silen;
    bool fires;
  } cases[] = {{0.49999497, false}, {0.4999950, true}, {0.5, true}};
  for (const Case& c : cases) {
    cap.terminal.clear();
    double sidone = 0.5, silen = c.silen, sitot = 0.5 + c.silen;
    std::array<std::int32_t, 21> vfig = figures({{6, 1}}), dfig{};
    std::array<std::int32_t, 18> sums{};
    std::vector<float> es{5.0F, 6.0F}, ps{1.0F, 2.0F};
    bool accok = false, accstp = false, d1 = false, done = false;
    ErrorText e;
    xqacok(1, 1, 's', 5, 100.0F, sidone, silen, sitot, 18, view(sums, 1), view(sums, 1), 20, view(dfig, 0),
           view(vfig, 0), 2, 2, FArrayView<float, 1>(es.data(), {FBounds{1, 2}}),
           FArrayView<float, 1>(ps.data(), {FBounds{1, 2}}), xqdebg::mmdebg,
           FArrayView<const std::int32_t, 1>(xqdebg::debg + 1, {FBounds{1, xqdebg::mmdebg}}), false, 0, true, 0.01F,
           's', accok, accstp, 0, 0, false, 0, false, "euler", false, 0, d1, false, 0, true, done, e);
    EXPECT_EQ(accok, !c.fires) << c.silen;
    EXPECT_EQ(done, c.fires) << c.silen;
    EXPECT_EQ(lines_with("(would have been the last)"), c.fires ? 1U : 0U) << c.silen;
  }
}

TEST_F(AccuracyVerdict, CompatibilityChecks) {
  struct Case {
    bool usenwt, lowmem, ndewk, doud;
    char sup;
    const char* stop;
  } cases[] = {{true, true, false, false, 'a', "E-Aut acc and Newton incompatible"},
               {false, false, true, false, 'a', "E-Aut acc and low memory options incompatible"},
               {false, false, false, false, 'a', "E-Aut acc and NUD incompatible"},
               {false, false, false, true, 'l', "E-Aut acc and SUP,SSL incompatible"},
               {false, false, false, true, 'n', nullptr}};
  for (const Case& c : cases) {
    cap.terminal.clear();
    const int st = status_of([&] {
      ErrorText e;
      xqcaa(c.usenwt, c.lowmem, false, c.ndewk, false, true, true, c.doud, c.sup, 'n', e);
    });
    EXPECT_EQ(st, c.stop ? 1 : -1);
    if (c.stop) {
      EXPECT_EQ(lines_with(c.stop), 1U) << c.stop;
    }
  }
}

}  // namespace
