// Whole runs of the linear test model through the main program: a Johansen and an Euler run, each
// ending with status 0 and a Solution file, the results against the model's closed form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/platform/platform.hpp"
#include "har/typed_headers.hpp"
#include "base/run/xqdebg.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/program_main.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/xqprog.hpp"
#include "tables/xqbas1.hpp"
#include "tests/model/lin/lin_model.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace {

std::string lin_description() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/lin/lin.desc");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LinRun : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    fresh();
  }
  void TearDown() override {
    fresh();
    RunFilesTest::TearDown();
  }
  void fresh() {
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
  // Runs the program on the model's auxiliary files with the Command file text; the status.
  int run_program(const std::string& cmf, const std::string& description = lin_description()) {
    write(files_of(description));
    {
      std::ofstream f(dir.file("run.cmf"));
      f << cmf;
    }
    platform::ProgramPathOverride path(dir.file("model"));
    std::vector<std::string> words = {"lin", "-cmf", "run.cmf"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return program_main(static_cast<int>(argv.size()), argv.data(), lin_model::model);
  }
  // The values of a real header of a header array file (empty when it cannot be read).
  std::vector<float> header_values(const std::string& file, std::string_view header) {
    try {
      return header_values_of(file, header);
    } catch (...) {
      ADD_FAILURE() << "reading " << header << " of " << file << " stopped:\n" << out();
      return {};
    }
  }
  static std::vector<float> header_values_of(const std::string& file, std::string_view header) {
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
    "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = A test of the linear model ;\n";

// The percentage change of p in region 1 (elasticity 2) and region 2 (elasticity 3).
double closed(double a, std::int32_t n) { return lin_model::closed_form(a, 10.0, n); }

TEST_F(LinRun, JohansenAndEulerRunsEndWithTheClosedForm) {
  struct Case {
    const char* what;
    const char* statements;      // method and steps
    double (*p)(double a);       // the expected change of p for elasticity a
  };
  const Case cases[] = {
      {"Johansen", "method = johansen ;\n", [](double a) { return closed(a, 0); }},
      {"Euler 1", "method = euler ;\nsteps = 1 ;\n", [](double a) { return closed(a, 1); }},
      {"Euler 2", "method = euler ;\nsteps = 2 ;\n", [](double a) { return closed(a, 2); }},
      {"Euler 4", "method = euler ;\nsteps = 4 ;\n", [](double a) { return closed(a, 4); }},
      // Euler's error falls as 1/n: the extrapolation of the 2- and 4-step runs is 2 S4 - S2.
      {"Euler 2 4 extrapolated", "method = euler ;\nsteps = 2 4 ;\n",
       [](double a) { return 2.0 * closed(a, 4) - closed(a, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    const int status = run_program(c.statements + closure);
    ASSERT_EQ(status, 0) << out();
    ASSERT_TRUE(std::filesystem::exists(dir.file("lin.sl4"))) << out();
    // The cumulative solution holds the endogenous p, region by region; the updated copy of V is
    // V moved by p (with extrapolation, the end of the subinterval extrapolates the updated data too).
    const double p1 = c.p(2.0), p2 = c.p(3.0);
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    ASSERT_EQ(cums.size(), 2u) << out();
    EXPECT_NEAR(cums[0], p1, 1e-5 * p1);
    EXPECT_NEAR(cums[1], p2, 1e-5 * p2);
    const std::vector<float>& v = test_support::stored_updates[1].r;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 1.5 * (1.0 + p1 / 100.0), 1e-5 * 1.5);
    EXPECT_NEAR(v[1], 4.0 * (1.0 + p2 / 100.0), 1e-5 * 4.0);
  }
}

// A subtotal of the shock to x in region 1: p in region 1 moves with it alone, p in region 2 not
// at all; the cumulative solution is that of the run without it.
TEST_F(LinRun, ASubtotalOfOneShockHoldsItsOwnEffect) {
  for (const char* method : {"method = johansen ;\n", "method = euler ;\nsteps = 2 ;\n"}) {
    SCOPED_TRACE(method);
    fresh_row();
    fresh();
    const int status = run_program(std::string(method) + closure + "subtotal x 1 = North shock ;\n");
    ASSERT_EQ(status, 0) << out();
    const std::int32_t n = std::string(method).find("euler") != std::string::npos ? 2 : 0;
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    const std::vector<float> sub = header_values(dir.file("lin.sl4"), "001S");
    ASSERT_EQ(cums.size(), 2u) << out();
    ASSERT_EQ(sub.size(), 2u) << out();
    EXPECT_NEAR(cums[0], closed(2.0, n), 1e-5 * closed(2.0, n));
    EXPECT_NEAR(cums[1], closed(3.0, n), 1e-5 * closed(3.0, n));
    EXPECT_NEAR(sub[0], cums[0], 1e-5 * cums[0]);
    EXPECT_NEAR(sub[1], 0.0f, 1e-6);
  }
}

// p's own entries from a coefficient that is zero in region 2: the left-hand side has an empty
// column, and the first step stops with the solver's text, passed on by the main program, before
// any results are written.
TEST_F(LinRun, ASingularLeftHandSideStopsTheFirstStep) {
  std::string d = lin_description();
  d.replace(d.find("term E_P p const 1"), 18, "term E_P p coef A");
  d.replace(d.find("AVAL real 2 2 3"), 15, "AVAL real 2 2 0");
  const int status = run_program("method = johansen ;\n" + closure, d);
  EXPECT_EQ(status, 1) << out();
  const std::string o = out();
  const std::size_t solver = o.find("(ERROR RETURN FROM ROUTINE:XQSIM)\n (E-One row or column of LHS Matrix has no entries)");
  const std::size_t main = o.find("(ERROR RETURN FROM ROUTINE:XQPROG)\n (E-One row or column of LHS Matrix has no entries)");
  EXPECT_NE(solver, std::string::npos) << o;
  EXPECT_TRUE(main != std::string::npos && main > solver) << o;
  EXPECT_EQ(o.find("Final cumulative solution written"), std::string::npos) << o;
}

// A shock that takes V below its range: with the range test of updated values the run stops with
// "E-Updated value out of range"; with warnings it ends with status 0.
TEST_F(LinRun, AnUpdatedValueOutOfRangeStopsTheRunUnlessOnlyWarned) {
  struct Case {
    const char* setting;
    int status;
  };
  const Case cases[] = {{"range test updated values = updated ;\n", 1}, {"range test updated values = warn ;\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    fresh_row();
    fresh();
    std::string cmf = "method = johansen ;\n" + closure + c.setting;
    cmf.replace(cmf.find("uniform 10"), 10, "uniform -60");
    const int status = run_program(cmf);
    EXPECT_EQ(status, c.status) << out();
    EXPECT_NE(out().find("%% Test that updated values of V GE 0 fails since"), std::string::npos) << out();
    EXPECT_EQ(out().find("(E-Updated value out of range)") != std::string::npos, c.status != 0) << out();
  }
}

}  // namespace

namespace {

// A run that writes the UDC file: the post-simulation job's pass 1 writes the updated values of
// the coefficients, V among them moved by p, to lin.udc.
TEST_F(LinRun, AUdcFileHoldsTheUpdatedCoefficients) {
  fresh_row();
  fresh();
  const int status = run_program("method = johansen ;\n" + closure + "udc file = yes ;\n");
  ASSERT_EQ(status, 0) << out();
  ASSERT_TRUE(std::filesystem::exists(dir.file("lin.udc"))) << out();
  // Johansen: p = A x, 20% and 30%; V is 1.5 and 4 moved by p.
  const std::vector<float> v = header_values(dir.file("lin.udc"), "0001");
  ASSERT_EQ(v.size(), 2u) << out();
  EXPECT_NEAR(v[0], 1.5 * 1.2, 1e-5 * 1.5);
  EXPECT_NEAR(v[1], 4.0 * 1.3, 1e-5 * 4.0);
}

}  // namespace
