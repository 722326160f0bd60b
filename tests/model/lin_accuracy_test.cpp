// Whole runs of the linear test model over several multi-step calculations and subintervals:
// Gragg's, the midpoint and Euler's methods with extrapolation, and automatic accuracy with its
// redos and command-line failure tests, each ending with its closed-form result.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/lin/lin_run_fixture.hpp"

namespace {

using lin_run::LinRun;

// The model's equation p = A x is the percentage-change form of the levels relation P = C X^A, so
// every method converges to the levels answer: a shock of x per cent moves P by (1 + x/100)^A - 1.
double exact(double a, double x) { return 100.0 * (std::pow(1.0 + x / 100.0, a) - 1.0); }

enum class Method { euler, midpoint, gragg };

// One multi-step calculation of n steps over the part of the shock from fraction lo to fraction hi;
// the percentage change of P over the part. Every step moves the levels value of X by the same
// amount d, so the percentage change of x in pass k is d over the level X reached before it, s_k,
// and p changes by A s_k. Euler compounds the steps; the midpoint method takes a first Euler step and
// then z(k+1) = z(k-1) + 2 A s(k+1) z(k) in levels; Gragg's method makes one pass more and ends with
// (z(n-1) + 2 z(n) + z(n+1)) / 4.
double part(Method m, double a, double x, std::int32_t n, double lo, double hi) {
  const double f = x / 100.0, d = (hi - lo) * f / n;
  const auto s = [&](std::int32_t k) { return d / (1.0 + lo * f + (k - 1) * d); };
  if (m == Method::euler) {
    double level = 1.0;
    for (std::int32_t k = 1; k <= n; ++k) level *= 1.0 + a * s(k);
    return 100.0 * (level - 1.0);
  }
  const std::int32_t passes = m == Method::gragg ? n + 1 : n;
  std::vector<double> z = {1.0, 1.0 + a * s(1)};  // z[k] after pass k
  for (std::int32_t k = 2; k <= passes; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    z.push_back(z[i - 2] + 2.0 * a * s(k) * z[i - 1]);
  }
  if (m == Method::midpoint) return 100.0 * (z[static_cast<std::size_t>(n)] - 1.0);
  const std::size_t k = static_cast<std::size_t>(n);
  return 100.0 * ((z[k - 1] + 2.0 * z[k] + z[k + 1]) / 4.0 - 1.0);
}

// Two or three calculations with increasing step counts over each part between the given fractions
// of the shock, extrapolated to 1/N = 0 (in N for Euler, in N squared for the other two: the line or
// the quadratic through the results), the parts compounded: the percentage change of P over the
// whole shock.
double extrapolated(Method m, double a, double x, const std::vector<std::int32_t>& steps,
                    const std::vector<double>& bounds) {
  std::vector<double> n;
  for (const std::int32_t k : steps) n.push_back(m == Method::euler ? k : double(k) * k);
  double level = 1.0;
  for (std::size_t i = 1; i < bounds.size(); ++i) {
    std::vector<double> r;
    for (const std::int32_t k : steps) r.push_back(part(m, a, x, k, bounds[i - 1], bounds[i]));
    double e = 0.0;
    if (n.size() == 2) {
      e = (n[1] * r[1] - n[0] * r[0]) / (n[1] - n[0]);
    } else {
      const double den = (n[2] - n[0]) * (n[1] - n[0]) * (n[2] - n[1]);
      e = n[2] * n[2] * (n[1] - n[0]) / den * r[2] + n[0] * n[0] * (n[2] - n[1]) / den * r[0] -
          n[1] * n[1] * (n[2] - n[0]) / den * r[1];
    }
    level *= 1.0 + e / 100.0;
  }
  return 100.0 * (level - 1.0);
}
double euler_123_over(double a, double x, const std::vector<double>& bounds) {
  return extrapolated(Method::euler, a, x, {1, 2, 3}, bounds);
}

// The closure with a uniform shock of x per cent to x.
std::string closure_with(double x) {
  std::string c = lin_run::closure;
  std::ostringstream shock;
  shock << "uniform " << x;
  c.replace(c.find("uniform 10"), 10, shock.str());
  return c;
}

class LinAccuracy : public LinRun {
 protected:
  // Runs the program and gives the cumulative solution (p in the two regions), expecting status 0.
  std::vector<float> run_cums(const std::string& cmf, const std::vector<std::string>& words = {}) {
    fresh_row();
    fresh();
    const int status = run_program(cmf, lin_run::lin_description(), words);
    EXPECT_EQ(status, 0) << out();
    if (status != 0 || !std::filesystem::exists(dir.file("lin.sl4"))) return {};
    return header_values(dir.file("lin.sl4"), "CUMS");
  }
  // The updated data file holds V moved by the cumulative result p, as does the updated copy in
  // the store.
  void expect_updated_v(const std::vector<float>& cums) {
    const std::vector<float> file = header_values(dir.file("base_upd.har"), "VVAL");
    const std::vector<float>& store = test_support::stored_updates[1].r;
    ASSERT_EQ(file.size(), 2u) << out();
    ASSERT_EQ(store.size(), 2u);
    const double v[2] = {1.5, 4.0};
    for (std::size_t r = 0; r < 2; ++r) {
      EXPECT_NEAR(file[r], v[r] * (1.0 + cums[r] / 100.0), 2e-6 * v[r]) << "region " << r + 1;
      EXPECT_EQ(store[r], file[r]) << "region " << r + 1;
    }
  }
  // The lines of the LOG file that contain the text.
  std::size_t log_lines_with(const std::string& text) { return lines_with("lin.log", text); }
  // The lines of a text file of the run that contain the text.
  std::size_t lines_with(const std::string& file, const std::string& text) {
    std::ifstream in(dir.file(file));
    EXPECT_TRUE(in.good()) << "no file " << file << "\n" << out();
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
};

// Extrapolated runs against the closed form of their method (each subinterval extrapolated, the
// subintervals compounded), and all within a tight tolerance of the levels answer.
TEST_F(LinAccuracy, ExtrapolatedRunsEndWithTheClosedForm) {
  struct Case {
    const char* statements;
    Method method;
    std::vector<std::int32_t> steps;
    std::int32_t subintervals;
    double exact_tolerance;  // relative, of the levels answer
  };
  const Case cases[] = {
      {"method = gragg ;\nsteps = 2 4 6 ;\n", Method::gragg, {2, 4, 6}, 1, 2e-6},
      {"method = midpoint ;\nsteps = 2 4 6 ;\n", Method::midpoint, {2, 4, 6}, 1, 2e-6},
      {"method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\n", Method::gragg, {2, 4, 6}, 3, 2e-6},
      {"method = midpoint ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\n", Method::midpoint, {2, 4, 6}, 3, 2e-6},
      {"method = euler ;\nsteps = 2 4 6 ;\n", Method::euler, {2, 4, 6}, 1, 1e-4},
      {"method = euler ;\nsteps = 1 2 3 ;\nsubintervals = 3 ;\n", Method::euler, {1, 2, 3}, 3, 2e-5},
      {"method = euler ;\nsteps = 2 4 ;\nsubintervals = 2 ;\n", Method::euler, {2, 4}, 2, 1e-3},
      {"method = midpoint ;\nsteps = 1 3 ;\nsubintervals = 2 ;\n", Method::midpoint, {1, 3}, 2, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    const std::vector<float> cums = run_cums(c.statements + lin_run::closure);
    ASSERT_EQ(cums.size(), 2u) << out();
    std::vector<double> bounds;
    for (std::int32_t i = 0; i <= c.subintervals; ++i) bounds.push_back(double(i) / c.subintervals);
    for (int r = 0; r < 2; ++r) {
      const double a = r == 0 ? 2.0 : 3.0;
      const double p = extrapolated(c.method, a, 10.0, c.steps, bounds);
      EXPECT_NEAR(cums[r], p, 1e-6 * p) << "region " << r + 1;
      EXPECT_NEAR(cums[r], exact(a, 10.0), c.exact_tolerance * exact(a, 10.0)) << "region " << r + 1;
    }
    expect_updated_v(cums);
  }
}

// The overall data summary of a run with several subintervals counts the two updated values of V
// (each agreeing to the least figures it met in any subinterval) and gives a data face number; the
// Solution file's overall data summary holds the same counts.
TEST_F(LinAccuracy, TheOverallDataSummaryCountsEveryUpdatedValue) {
  const std::vector<float> cums = run_cums("method = euler ;\nsteps = 1 2 3 ;\nsubintervals = 3 ;\n" + lin_run::closure);
  ASSERT_EQ(cums.size(), 2u) << out();
  const std::string text = out();
  const std::size_t from = text.find(" ACCURACY SUMMARY FOR OVERALL DATA");
  const std::size_t to = text.find(" END OF ACCURACY SUMMARY FOR OVERALL DATA");
  ASSERT_NE(from, std::string::npos) << text;
  ASSERT_NE(to, std::string::npos) << text;
  const std::string summary = text.substr(from, to - from);
  // The two values and their counts by figures, as in the last subinterval's data summary (in this
  // run each value agrees to the same figures in every subinterval).
  const std::size_t last = text.rfind(" NEXT SUMMARY IS FOR ALL UPDATED DATA", from);
  ASSERT_NE(last, std::string::npos) << text;
  const std::size_t last_end = text.find("accuracy \"face\" number", last);
  std::vector<std::string> counts;
  for (std::size_t at = text.find(" results are judged accurate to ", last); at < last_end;
       at = text.find(" results are judged accurate to ", at + 1))
    counts.push_back(text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at) - 1));
  ASSERT_FALSE(counts.empty()) << text;
  for (const std::string& line : counts) EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
  EXPECT_NE(summary.find("Confidence in the extrapolated result                2"), std::string::npos) << summary;
  EXPECT_NE(summary.find(" Data accuracy \"face\" number is "), std::string::npos) << summary;
  // The Solution file's overall data summary comes after its variable summary.
  const std::string sl4 = file_bytes(dir.file("lin.sl4"));
  const std::size_t data = sl4.find("Overall Updated Data Accuracy Summary");
  ASSERT_NE(data, std::string::npos);
  for (const std::string& line : counts) EXPECT_NE(sl4.find(line, data), std::string::npos) << line;
}

// A single calculation of the midpoint and Gragg methods against their closed form.
TEST_F(LinAccuracy, SingleMidpointAndGraggCalculationsEndWithTheirClosedForm) {
  for (const Method m : {Method::midpoint, Method::gragg})
    for (const std::int32_t n : {1, 2, 3}) {
      const std::string statements = std::string("method = ") + (m == Method::gragg ? "gragg" : "midpoint") +
                                     " ;\nsteps = " + std::to_string(n) + " ;\n";
      SCOPED_TRACE(statements);
      const std::vector<float> cums = run_cums(statements + closure_with(50.0));
      ASSERT_EQ(cums.size(), 2u) << out();
      for (int r = 0; r < 2; ++r) {
        const double p = part(m, r == 0 ? 2.0 : 3.0, 50.0, n, 0.0, 1.0);
        EXPECT_NEAR(cums[r], p, 1e-6 * p) << "region " << r + 1;
      }
    }
}

// A shock that makes the problem clearly nonlinear (as large as the accuracy summaries still accept
// for the method): the extrapolated result lies nearer to the levels answer than the best (the
// longest) of the calculations it extrapolates, each run on its own.
TEST_F(LinAccuracy, TheExtrapolatedResultIsNearerThanTheBestCalculation) {
  struct Case {
    const char* method;
    const char* steps;
    const char* best;
    double shock;
  };
  const Case cases[] = {{"gragg", "2 4 6", "6", 20.0}, {"midpoint", "2 4 6", "6", 20.0}, {"euler", "2 4 6", "6", 10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string method = std::string("method = ") + c.method + " ;\n";
    const std::vector<float> extrapolated = run_cums(method + "steps = " + c.steps + " ;\n" + closure_with(c.shock));
    const std::vector<float> best = run_cums(method + "steps = " + c.best + " ;\n" + closure_with(c.shock));
    ASSERT_EQ(extrapolated.size(), 2u);
    ASSERT_EQ(best.size(), 2u);
    for (int r = 0; r < 2; ++r) {
      const double answer = exact(r == 0 ? 2.0 : 3.0, c.shock);
      EXPECT_LT(std::abs(extrapolated[r] - answer), std::abs(best[r] - answer))
          << "region " << r + 1 << ": extrapolated " << extrapolated[r] << ", best " << best[r] << ", exact "
          << answer;
    }
  }
}

// Automatic accuracy with a command-line failure test of subinterval 2 (after its updated-data
// step, or after the last pass of its first calculation): the subinterval is redone once, at 0.6 of
// its length, and the run still ends with the closed form over the accepted parts 0 to 0.5, 0.5 to
// 0.8 and 0.8 to 1 (accuracy percent 0 accepts every subinterval the words leave alone). Without
// automatic accuracy the words do not act: two equal subintervals, no redo.
TEST_F(LinAccuracy, ACommandLineFailureTestRedoesOneSubintervalOnlyUnderAutomaticAccuracy) {
  const std::string euler = "method = euler ;\nsteps = 1 2 3 ;\nlog file = lin.log ;\n";
  const std::string automatic = "automatic accuracy = yes ;\naccuracy figures = 3 ;\naccuracy percent = 0 ;\n";
  struct Case {
    const char* what;
    std::string statements;
    const char* word;
    std::size_t redos;
    std::vector<double> bounds;
    const char* line;  // the line of the test that acts, or none
  };
  const Case cases[] = {
      {"csifludexsi, automatic accuracy", euler + automatic, "-csifludexsi=2", 1, {0.0, 0.5, 0.8, 1.0},
       "[CONTSI,RTSIOK set false after XQUDEX (command line).]"},
      {"csiflud, automatic accuracy", euler + automatic, "-csiflud=2,1", 1, {0.0, 0.5, 0.8, 1.0},
       "[CONTSI,RTSIOK set false after this KMSTSL (command line).]"},
      {"automatic accuracy alone", euler + automatic, nullptr, 0, {0.0, 0.5, 1.0}, nullptr},
      {"csifludexsi without automatic accuracy", euler + "subintervals = 2 ;\n", "-csifludexsi=2", 0,
       {0.0, 0.5, 1.0}, nullptr},
      {"csiflud without automatic accuracy", euler + "subintervals = 2 ;\n", "-csiflud=2,1", 0, {0.0, 0.5, 1.0},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words;
    if (c.word) words.push_back(c.word);
    const std::vector<float> cums = run_cums(c.statements + lin_run::closure, words);
    ASSERT_EQ(cums.size(), 2u) << out();
    const double p1 = euler_123_over(2.0, 10.0, c.bounds), p2 = euler_123_over(3.0, 10.0, c.bounds);
    EXPECT_NEAR(cums[0], p1, 1e-5 * p1) << out();
    EXPECT_NEAR(cums[1], p2, 1e-5 * p2) << out();
    EXPECT_EQ(log_lines_with("+++>  Redoing subinterval number "), c.redos) << out();
    EXPECT_EQ(log_lines_with("+++>  Redoing subinterval number 2."), c.redos) << out();
    EXPECT_EQ(log_lines_with("[CONTSI,RTSIOK set false after"), c.line ? 1u : 0u) << out();
    if (c.line) {
      EXPECT_EQ(log_lines_with(c.line), 1u) << out();
    }
    expect_updated_v(cums);
  }
}

// A subinterval that passes its accuracy test but is deemed not accurate enough by the command-line
// word "aaflsi": redone once, shorter (every attempt is 100 per cent accurate against 80 asked for,
// so the redo keeps 1.25 / 1.5 of the length: the accepted parts are 0 to 1/2, 1/2 to 11/12 and
// 11/12 to 1), and the run still ends with Gragg's closed form over those parts.
TEST_F(LinAccuracy, ASubintervalDeemedInaccurateIsRedoneOnce) {
  const std::vector<float> cums =
      run_cums("method = gragg ;\nsteps = 2 4 6 ;\nlog file = lin.log ;\nautomatic accuracy = yes ;\n"
               "accuracy figures = 3 ;\naccuracy percent = 80 ;\n" + lin_run::closure,
               {"-aaflsi=2"});
  ASSERT_EQ(cums.size(), 2u) << out();
  for (int r = 0; r < 2; ++r) {
    const double a = r == 0 ? 2.0 : 3.0;
    const double p = extrapolated(Method::gragg, a, 10.0, {2, 4, 6}, {0.0, 0.5, 11.0 / 12.0, 1.0});
    EXPECT_NEAR(cums[r], p, 1e-6 * p) << "region " << r + 1;
    EXPECT_NEAR(cums[r], exact(a, 10.0), 2e-6 * exact(a, 10.0)) << "region " << r + 1;
  }
  EXPECT_EQ(log_lines_with("+++>  Redoing subinterval number "), 1u) << out();
  EXPECT_EQ(log_lines_with("+++>  Redoing subinterval number 2."), 1u) << out();
  EXPECT_EQ(log_lines_with("[This subinterval deemed not sufficiently accurate (command line).]"), 1u) << out();
  EXPECT_EQ(log_lines_with("(Now have completed the whole simulation.)"), 1u) << out();
  expect_updated_v(cums);
}

// Automatic accuracy that asks for every value to 4 figures: Euler 1-2-3 over the first half of the
// shock gets one of the two updated values right to 4 figures only, so subinterval 1 is redone once
// at 0.2 (the larger of 0.5 / 2.5 and 50 / 100 of 0.5 / 1.5); from then on every subinterval is
// accurate and, asked for 100 per cent, grows by 1.02 until the last one takes what is left. The
// result is the closed form over those parts.
TEST_F(LinAccuracy, AnInaccurateSubintervalIsRedoneShorterOnce) {
  const std::vector<float> cums =
      run_cums("method = euler ;\nsteps = 1 2 3 ;\nlog file = lin.log ;\nautomatic accuracy = yes ;\n"
               "accuracy figures = 4 ;\naccuracy percent = 100 ;\nextrapolation accuracy file = yes ;\n" +
               lin_run::closure);
  ASSERT_EQ(cums.size(), 2u) << out();
  std::vector<double> bounds = {0.0};
  for (double length = 0.2; bounds.back() < 1.0; length *= double(1.02f))
    bounds.push_back(std::min(bounds.back() + length, 1.0));
  ASSERT_EQ(bounds.size(), 6u);  // five accepted subintervals
  for (int r = 0; r < 2; ++r) {
    const double a = r == 0 ? 2.0 : 3.0;
    const double p = euler_123_over(a, 10.0, bounds);
    EXPECT_NEAR(cums[r], p, 1e-6 * p) << "region " << r + 1;
    EXPECT_NEAR(cums[r], exact(a, 10.0), 1e-5 * exact(a, 10.0)) << "region " << r + 1;
  }
  EXPECT_EQ(log_lines_with("Accuracy for subinterval 1 not sufficient - accuracy was 50.00000 percent."), 1u)
      << out();
  EXPECT_EQ(log_lines_with("not sufficient"), 1u) << out();
  EXPECT_EQ(log_lines_with("+++>  Redoing subinterval number "), 1u) << out();
  EXPECT_EQ(log_lines_with("+++>  Redoing subinterval number 1."), 1u) << out();
  EXPECT_EQ(log_lines_with("+++>  Beginning subinterval number 5."), 1u) << out();
  EXPECT_EQ(log_lines_with("+++>  Beginning subinterval number 6."), 0u) << out();
  expect_updated_v(cums);
  // The Extrapolation Accuracy file: the report of the rejected attempt gives way to a note of the
  // redo; each accepted subinterval is reported once.
  EXPECT_EQ(lines_with("lin.xac", "[Next subinterval was redone. Subinterval length reduced to 0.2000000.]"), 1u);
  EXPECT_EQ(lines_with("lin.xac", "Euler's Method."), 1u);
  EXPECT_EQ(lines_with("lin.xac", "---> EXTRAPOLATION RESULTS for SUBINTERVAL number "), 5u);
  EXPECT_EQ(lines_with("lin.xac", "---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1."), 1u);
}

// A subtotal over several subintervals and through a redo: p in region 1 moves with the shock to x
// in region 1 alone, so the subtotal of that shock holds all of it, and none of region 2.
TEST_F(LinAccuracy, ASubtotalIsCarriedOverSubintervalsAndRedos) {
  struct Case {
    const char* statements;
    const char* word;
  };
  const Case cases[] = {
      {"method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\n", nullptr},
      {"method = euler ;\nsteps = 1 2 3 ;\nautomatic accuracy = yes ;\naccuracy percent = 0 ;\n", "-csiflud=2,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    std::vector<std::string> words;
    if (c.word) words.push_back(c.word);
    const std::vector<float> cums =
        run_cums(c.statements + lin_run::closure + "subtotal x 1 = North shock ;\n", words);
    ASSERT_EQ(cums.size(), 2u) << out();
    const std::vector<float> sub = header_values(dir.file("lin.sl4"), "001S");
    ASSERT_EQ(sub.size(), 2u) << out();
    EXPECT_NEAR(sub[0], cums[0], 1e-5 * cums[0]);
    EXPECT_NEAR(sub[1], 0.0f, 1e-6);
    EXPECT_NEAR(cums[0], exact(2.0, 10.0), 1e-4 * exact(2.0, 10.0));
  }
}

// The "path" method, open only under its debug switch, ends the run after the top of the Solution
// file: several subintervals with its single calculation never reach a solve.
TEST_F(LinAccuracy, ThePathMethodEndsAfterTheTopOfTheSolutionFile) {
  fresh_row();
  fresh();
  const int status =
      run_program("method = path ;\nsubintervals = 3 ;\n" + lin_run::closure, lin_run::lin_description(), {"-deb=130"});
  EXPECT_EQ(status, 0) << out();
  EXPECT_NE(out().find("[Solution method is path. Steps = 1. 3 subintervals.]"), std::string::npos) << out();
  EXPECT_EQ(out().find("Final cumulative solution written"), std::string::npos) << out();
  EXPECT_EQ(out().find("Beginning pass number 2"), std::string::npos) << out();
}

// A subinterval deemed inaccurate when it already has the minimum length: by default the run stops
// with "E-Insufficient accuracy"; told to continue, it accepts the subinterval and ends with the
// extrapolated answer.
TEST_F(LinAccuracy, AnInaccurateSubintervalOfMinimumLengthStopsOrIsAccepted) {
  struct Case {
    const char* setting;
    int status;
    const char* line;
  };
  const Case cases[] = {
      {"", 1, "(E-Insufficient accuracy)"},
      {"minimum subinterval fails = continue ;\n", 0,
       "Accepting these results (even though this interval not really successful)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    fresh_row();
    fresh();
    const int status = run_program("method = gragg ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n"
                                   "accuracy figures = 3 ;\naccuracy percent = 80 ;\n"
                                   "minimum subinterval length = 0.5 ;\n" +
                                       std::string(c.setting) + lin_run::closure,
                                   lin_run::lin_description(), {"-aaflsi=1"});
    EXPECT_EQ(status, c.status) << out();
    EXPECT_NE(out().find(c.line), std::string::npos) << out();
    EXPECT_EQ(out().find("Redoing subinterval"), std::string::npos) << out();
    if (c.status != 0) continue;
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    ASSERT_EQ(cums.size(), 2u) << out();
    EXPECT_NEAR(cums[0], exact(2.0, 10.0), 2e-6 * exact(2.0, 10.0));
    EXPECT_NEAR(cums[1], exact(3.0, 10.0), 2e-6 * exact(3.0, 10.0));
  }
}

// The debug extra pass at the end of every calculation over three subintervals: once per
// calculation, and the results are those of the run without it.
TEST_F(LinAccuracy, TheDebugExtraPassRunsOncePerCalculationOverSubintervals) {
  const std::vector<float> cums =
      run_cums("method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\nudc file = yes ;\n" + lin_run::closure,
               {"-deb=161"});
  ASSERT_EQ(cums.size(), 2u) << out();
  const std::vector<double> bounds = {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0};
  for (int r = 0; r < 2; ++r) {
    const double p = extrapolated(Method::gragg, r == 0 ? 2.0 : 3.0, 10.0, {2, 4, 6}, bounds);
    EXPECT_NEAR(cums[r], p, 1e-6 * p) << "region " << r + 1;
  }
  std::size_t extra = 0;
  for (std::size_t at = out().find("[Doing extra pass"); at != std::string::npos; at = out().find("[Doing extra pass", at + 1))
    ++extra;
  EXPECT_EQ(extra, 9u) << out();
  expect_updated_v(cums);
}

}  // namespace
