// A whole in-process run of the Newton test model: Euler steps with Newton correction steps through
// the main program, the corrections announced and made, their effect in the cumulative solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/model/model_run.hpp"
#include "tests/model/newton/newton_model.hpp"
#include "tests/support/update_storage.hpp"

namespace {

class NewtonRun : public model_run::ModelRun {
 protected:
  int run_program(const std::string& cmf) {
    return ModelRun::run_program(newton_model::model, model_run::source_text("tests/model/newton/newton.desc"), cmf,
                                 "newton");
  }
};

const std::string closure =
    "exogenous x $del_Newton ;\nrest endogenous ;\nshock x = uniform 10 ;\nshock $del_Newton = 0 ;\n"
    "file base = base.har ;\nupdated file base = base_upd.har ;\nsolution file = newton ;\n"
    "verbal description = A test of the Newton model ;\n";

// The percentage change of p over the steps of a run, each step's change (percent) compounding on the
// levels: an Euler step moves p by A s_k for x's step s_k (with "newton shock = yes" also by -E),
// a correction step by -E.
double compounded(double a, double e, const std::string& steps) {
  const double x = 10.0;
  const auto n = static_cast<std::int32_t>(std::count_if(steps.begin(), steps.end(), [](char c) { return c != 'n'; }));
  double level = 1.0;
  std::int32_t k = 0;
  for (const char c : steps) {
    double change = -e;
    if (c != 'n') {
      const double s = (x / 100.0 / n) / (1.0 + (x / 100.0) * k / n);
      change = 100.0 * a * s - (c == 'c' ? e : 0.0);
      ++k;
    }
    level *= 1.0 + change / 100.0;
  }
  return 100.0 * (level - 1.0);
}

TEST_F(NewtonRun, CorrectionStepsMoveTheSolutionByTheErrorTerms) {
  struct Case {
    const char* what;
    const char* settings;
    const char* steps;  // the passes: "u" usual shocks, "c" with a correction added, "n" a correction step
    std::vector<std::string> lines;
  };
  const std::string line = "  --->  Beginning Newton correction step number ";
  const Case cases[] = {
      {"one correction at the end",
       "newton shock = no ;\nnewton steps-per-euler = 0 ;\nnewton extra-steps-at-end = 1 ;\n", "uun",
       {line + "1 after 2 Euler steps."}},
      {"a correction added to each step and one after it",
       "newton shock = yes ;\nnewton steps-per-euler = 1 ;\nnewton extra-steps-at-end = 0 ;\n", "cncn",
       {line + "1 after 1 Euler steps.", line + "1 after 2 Euler steps."}},
      {"two corrections at the end",
       "newton shock = no ;\nnewton steps-per-euler = 0 ;\nnewton extra-steps-at-end = 2 ;\n", "uunn",
       {line + "1 after 2 Euler steps.", line + "2 after 2 Euler steps."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    const int status = run_program(std::string("method = newton ;\nsteps = 2 ;\n") + c.settings + closure);
    ASSERT_EQ(status, 0) << out();
    std::vector<std::string> announced;
    for (const auto& l : cap.terminal)
      if (l.find("Beginning Newton correction") != std::string::npos) announced.push_back(l);
    EXPECT_EQ(announced, c.lines) << out();
    const std::vector<float> cums = header_values(dir.file("newton.sl4"), "CUMS");
    ASSERT_GE(cums.size(), 2u) << out();
    // p region by region (elasticities 2 and 3, error terms 0.5 and 1); V moved by p.
    const double a[] = {2.0, 3.0}, e[] = {0.5, 1.0}, v[] = {1.5, 4.0};
    const std::vector<float>& updated = test_support::stored_updates[1].r;
    ASSERT_EQ(updated.size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
      const double p = compounded(a[r], e[r], c.steps);
      EXPECT_NEAR(cums[r], p, 1e-5 * p) << r;
      EXPECT_NEAR(updated[r], v[r] * (1.0 + p / 100.0), 1e-5 * v[r]) << r;
    }
  }
}

// "report newton errors = final" (or "= subint", "= all") adds a post-simulation pass that builds the equations
// from the updated data and reports the Newton error terms, then ends the run without solving: the
// Solution file and the updated data are those of the run without the report.
TEST_F(NewtonRun, NewtonErrorsReportedAfterTheSimulation) {
  const std::string euler = "method = euler ;\nsteps = 2 ;\n";
  const std::string newton =
      "method = newton ;\nsteps = 2 ;\nnewton shock = no ;\nnewton steps-per-euler = 0 ;\n"
      "newton extra-steps-at-end = 1 ;\n";
  const std::string extrapolated = "method = euler ;\nsteps = 2 4 ;\nsubintervals = 2 ;\n";
  const std::string initial = "  Newton error terms (based on initial data).";
  const std::string step = "  Newton error terms (as at the start of this simulation step).";
  const std::string subinterval = "  Newton error terms (at the start of this subinterval).";
  const std::string correction = "  Newton error terms (as at the start of this Newton correction step).";
  const std::string final_terms = "  Final Newton error terms (based on updated data).";
  struct Case {
    const char* what;
    const std::string* settings;
    const char* report;
    std::vector<std::string> reports;  // the Newton error reports in order
  };
  const Case cases[] = {
      {"final, Euler steps", &euler, "final", {initial, final_terms}},
      {"final, with a Newton correction step", &newton, "final", {initial, final_terms}},
      {"all, Euler steps", &euler, "all", {initial, step, final_terms}},
      {"all, with a Newton correction step", &newton, "all", {initial, step, correction, final_terms}},
      {"subint, two extrapolated subintervals", &extrapolated, "subint", {initial, subinterval, final_terms}},
  };
  // The error terms E of the two equations, unchanged by the update (terminal lines begin with a blank).
  const std::vector<std::string> final_report = {
      final_terms,
      "  Newton error = 0.5000000 in equation E_P(\"north\").",
      "  Newton error = 1.000000 in equation E_P(\"south\").",
      "  Sum of absolute values of the del_Newton terms is 1.500000.",
      "   The norm of this del_Newton terms vector is 1.118034.",
      "  Largest $del_Newton term is in equation E_P(\"south\").",
      "  The $del_newton term in this is 1.000000.",
      " ",
      "  [Finished the Post-sim Job.]",
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(*c.settings + closure), 0) << out();
    const std::vector<float> cums = header_values(dir.file("newton.sl4"), "CUMS");
    const std::vector<float> updated = test_support::stored_updates[1].r;
    ASSERT_EQ(cums.size(), 2u) << out();
    ASSERT_EQ(updated.size(), 2u) << out();
    fresh_row();
    fresh();
    const int status = run_program(*c.settings + closure + "report newton errors = " + c.report + " ;\n");
    ASSERT_EQ(status, 0) << out();
    std::vector<std::string> reports;
    for (const auto& l : cap.terminal)
      if (l.find("Newton error terms (") != std::string::npos) reports.push_back(l);
    EXPECT_EQ(reports, c.reports) << out();
    const auto at = std::find(cap.terminal.begin(), cap.terminal.end(), final_terms);
    ASSERT_NE(at, cap.terminal.end()) << out();
    const std::vector<std::string> tail(at, at + std::min<std::ptrdiff_t>(cap.terminal.end() - at,
                                                                         static_cast<std::ptrdiff_t>(final_report.size())));
    EXPECT_EQ(tail, final_report) << out();
    EXPECT_EQ(header_values(dir.file("newton.sl4"), "CUMS"), cums) << out();
    EXPECT_EQ(test_support::stored_updates[1].r, updated) << out();
  }
}

// Newton's method asked for by the Command file where it cannot run: a model without the Newton
// correction variable stops at the set-up, subtotals stop in the first pass before any formula.
TEST_F(NewtonRun, NewtonsMethodStopsWhereItCannotRun) {
  struct Case {
    const char* what;
    const model_program::Model* model;
    const char* description;
    const char* extra;
    const char* text;
  };
  const Case cases[] = {
      {"a model without the Newton variable", &lin_model::model, "tests/model/lin/lin.desc", "",
       "(E-Newton variable not found)"},
      {"subtotals", &newton_model::model, "tests/model/newton/newton.desc", "subtotal x 1 = North shock ;\n",
       "(E-Subtotals and Newton's method not compatible)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    std::string cmf = "method = newton ;\nsteps = 2 ;\n" + closure + c.extra;
    if (c.model == &lin_model::model) {
      cmf.replace(cmf.find(" $del_Newton"), 11, "");
      cmf.replace(cmf.find("shock $del_Newton = 0 ;\n"), 24, "");
    }
    const int status = ModelRun::run_program(*c.model, model_run::source_text(c.description), cmf, "newton");
    EXPECT_NE(status, 0) << out();
    EXPECT_NE(out().find(c.text), std::string::npos) << out();
    EXPECT_EQ(out().find("Reading V(REG)"), std::string::npos) << out();
  }
}

}  // namespace
