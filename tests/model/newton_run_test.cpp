// A whole in-process run of the Newton test model: Euler steps with Newton correction steps through
// the main program, the corrections announced and made, their effect in the cumulative solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/platform/platform.hpp"
#include "base/run/xqdebg.hpp"
#include "har/typed_headers.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/program_main.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/xqprog.hpp"
#include "tables/xqbas1.hpp"
#include "tests/model/newton/newton_model.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace {

std::string newton_description() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/newton/newton.desc");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NewtonRun : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    fresh();
  }
  void TearDown() override {
    fresh();
    RunFilesTest::TearDown();
  }
  static void fresh() {
    xqprog::reset_for_tests();
    run_frame::reset_for_tests();
    run_config::reset_for_tests();
    pass_phases::reset_for_tests();
    simulation_step::reset_for_tests();
    main_standins_reset_for_tests();
    for (auto& d : xqdebg::debg) d = 0;
    xqbas1::isxqprog = 1;
    xqprog::mv.tlogop = false;
    tiny_formulas::values.clear();
  }
  int run_program(const std::string& cmf) {
    write(files_of(newton_description()));
    {
      std::ofstream f(dir.file("run.cmf"));
      f << cmf;
    }
    platform::ProgramPathOverride path(dir.file("model"));
    std::vector<std::string> words = {"newton", "-cmf", "run.cmf"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return program_main(static_cast<int>(argv.size()), argv.data(), newton_model::model);
  }
  std::vector<float> header_values(const std::string& file, std::string_view header) {
    ErrorText e;
    std::int32_t unit = 0;
    kqunit("new", unit, e);
    bool ok = false;
    opflpn(unit, file, "old", "header", ok, e);
    EXPECT_TRUE(ok) << file;
    std::vector<float> v(10, 0.0f);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> lname;
    if (ok) getrvn(unit, header, v, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
    EXPECT_FALSE(is_error(e)) << file << " " << header << ": " << e.trimmed();
    if (ok) clseq(unit, "keep", e);
    kqunit("end", unit, e);
    v.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    return v;
  }
  std::string out() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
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

}  // namespace
