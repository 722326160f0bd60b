// Whole runs of the linear test model whose elasticity a formula works out from the updated levels:
// the formula runs in every pass, so that every method ends with its closed form; and the start-up
// check of a model program's compiled numbers against its auxiliary files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/lin/lin_run_fixture.hpp"
#include "tests/model/lin/linf_model.hpp"

namespace {

using lin_run::closure;

class LinfRun : public lin_run::LinRun {
 protected:
  int run_linf(const std::string& cmf) {
    return run_model(linf_model::model, cmf, model_run::source_text("tests/model/lin/linf.desc"));
  }
};

TEST_F(LinfRun, TheFormulaRunsInEveryPass) {
  struct Case {
    const char* statements;
    std::int32_t steps;  // 0: Johansen
  };
  const Case cases[] = {{"method = johansen ;\n", 0},
                        {"method = euler ;\nsteps = 1 ;\n", 1},
                        {"method = euler ;\nsteps = 2 ;\n", 2},
                        {"method = euler ;\nsteps = 4 ;\n", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    fresh_row();
    fresh();
    ASSERT_EQ(run_linf(c.statements + closure), 0) << out();
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    ASSERT_EQ(cums.size(), 2u) << out();
    const double v[2] = {1.5, 4.0};
    for (std::size_t r = 0; r < 2; ++r) {
      const double p = c.steps == 0 ? v[r] * 10.0 : linf_model::closed_form(v[r], 10.0, c.steps);
      EXPECT_NEAR(cums[r], p, 1e-5 * p) << "region " << r + 1;
    }
  }
}

// A description that no longer matches the program: the run stops at start-up with the first
// mismatch.
TEST_F(LinfRun, AProgramStopsOnAuxiliaryFilesItWasNotCompiledFor) {
  struct Case {
    const char* what;
    std::string from, to;
    const char* text;
  };
  const Case cases[] = {
      {"a block more", "term E_P x coef -A compiled\n", "term E_P x coef -A compiled\nterm E_P x const 1\n",
       "(E-Equation 1: program has 2 blocks, auxiliary files 3)"},
      {"the READs swapped", "read V from BASE header VVAL\nread A from BASE header AVAL\n",
       "read A from BASE header AVAL\nformula V = A\nread V from BASE header VVAL\n",
       "(E-READ 2: program has statement 3, auxiliary files 4)"},
      {"the UPDATE a line further down", "update V percent p\n", "\nupdate V percent p\n",
       "(E-UPDATE statement 4: program has MRV line 19, auxiliary files 20)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    std::string d = lin_run::lin_description();
    ASSERT_NE(d.find(c.from), std::string::npos);
    d.replace(d.find(c.from), c.from.size(), c.to);
    EXPECT_EQ(run_program("method = johansen ;\n" + closure, d), 1) << out();
    EXPECT_TRUE(said(c.text)) << out();
  }
}

// The AVC file holds the average of each coefficient's values before and after the simulation: for
// V the mean of its start and its update.
TEST_F(LinfRun, TheAvcFileHoldsTheAverageValues) {
  fresh_row();
  fresh();
  ASSERT_EQ(run_program("method = johansen ;\nudc file = yes ;\navc file = yes ;\n" + closure), 0) << out();
  const std::vector<float> v = header_values(dir.file("lin.avc"), "0001");
  ASSERT_EQ(v.size(), 2u) << out();
  const double start[2] = {1.5, 4.0}, a[2] = {2.0, 3.0};
  for (std::size_t r = 0; r < 2; ++r)
    EXPECT_NEAR(v[r], start[r] * (1.0 + a[r] * 10.0 / 100.0 / 2.0), 1e-5 * start[r]) << "region " << r + 1;
}

}  // namespace
