// Tests of the homogeneity simulation check: expected results by VPQ type and kind, the component
// metric, the LOG report, the report file and the stops.
#include "solver/homogeneity_simulation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/solver/homogeneity_fixture.hpp"

namespace {

using homogeneity_test::Var;
using S = std::vector<std::string>;

class HomogeneitySim : public homogeneity_test::Homogeneity {
 protected:
  void SetUp() override {
    Homogeneity::SetUp();
    model();
  }
  // Components in order: pv 1, pp 2, qq 3, big 4-5 (levels 1000 and 900), dk 6 (level 50), dz 7,
  // dq 8, uu 9, nn 10, wide 11; ss is substituted out.
  void model() {
    variables({{"pv", 'c', 'v', 'p', 1, 0, ""},
               {"pp", 'c', 'p', 'p', 1, 0, ""},
               {"qq", 'c', 'q', 'p', 1, 0, ""},
               {"big", 'c', 'v', 'c', 2, 1, ""},
               {"dk", 'c', 'v', 'c', 1, -1, "50"},
               {"dz", 'c', 'v', 'c', 1, 0, ""},
               {"dq", 'b', 'q', 'c', 1, 0, ""},
               {"uu", 'b', 'u', 'p', 1, 0, ""},
               {"ss", 's', 'v', 'p', 1, 0, ""},
               {"nn", 'b', 'n', 'p', 1, 0, ""},
               {"wide", 'c', 'n', 'p', 1, 0, "", 7}});
    set(vqinc5::endsol, {0.98F, 1.0F, 0.3F, 9.0F, 10.0F, 0.5F, 3.0F, 0.0F, 7.0F, 0.0F, 0.0F});
    set(vqinc5::prelev, {1000.0F, 900.0F, 50.0F});  // big, then dk's constant
    xqbas1::autohomosimtodo = 'n';
    xqbas1::slnfil = "sim.SL4";
  }
  void TearDown() override {
    xqbas1::autohomosimtodo = ' ';
    Homogeneity::TearDown();
  }
  static void set(FArray<float, 1>& a, const std::vector<float>& v) {
    a.allocate(static_cast<std::int64_t>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<std::int64_t>(i) + 1) = v[i];
  }
  void run() {
    ErrorText e;
    homocheck::xqthsim(0, false, e);
  }
};

TEST(CalcMetric, Cases) {
  const std::vector<std::tuple<float, float, float>> cases = {
      {1.0F, 0.98F, 0.02F},        // the simulated result is below 1: the difference
      {10.0F, 9.0F, 1.0F / 9.0F},  // both at least 1: relative to the smaller
      {9.0F, 10.0F, 1.0F / 9.0F},
      {0.0F, 0.3F, -0.3F},         // simulated above expected: negative
      {0.5F, 0.5F, 0.0F},
      {-4.0F, -2.0F, 1.0F}};       // absolute values
  for (const auto& [e, s, want] : cases) EXPECT_NEAR(homocheck::calcmetric(e, s), want, 1e-6) << e << " " << s;
}

TEST_F(HomogeneitySim, LogReport) {
  run();
  const std::string t = terminal();
  const std::string want =
      " ================================ checking NOMINAL homogeneity sim ===============================\n"
      " \n"
      " ------------------------------ Variables with unspecified VPQ Type ------------------------------\n"
      "  \n"
      "     uu\n"
      " \n"
      " --------------------------- VARIABLE(CHANGE) without ORIG_LEVEL value ---------------------------\n"
      "  \n"
      "     dz\n"
      " \n"
      " ---------------- Summary of tested variable components with nonzero metric (NZM) ----------------\n"
      "  \n"
      "      Variable       |    MaxErrMet       |    nNZM  / var Size | Component with MaxErrMet\n"
      "     ----------------|--------------------|---------------------|-----------------------------------------\n";
  EXPECT_NE(t.find(want), std::string::npos) << t;
  // Worst first; of big's two equal metrics the later component is reported.
  EXPECT_TRUE(said("     qq              |           0.3000000|         1/1         |\n"
                   "     big             |           0.1111111|         2/2         | (\"c2\")\n"
                   "     pv              |       1.9999981E-02|         1/1         |\n"
                   " \n"))
      << t;
  EXPECT_FALSE(said("     pp              |")) << t;
  EXPECT_FALSE(said("SUCCESS")) << t;
  EXPECT_TRUE(said("Sorry, cannot write values for variable \"wide\" to HA file\n"
                   "   since number of variable arguments is 7."))
      << t;
  EXPECT_TRUE(said(" =============================== END OF NOMINAL homogeneity sim check ===============================")) << t;
}

TEST_F(HomogeneitySim, ResultsThatAreNotANumberFail) {
  // A simulated result that is a NaN fails, ranks first and is the worst of its variable, its metric
  // NaN in the LOG; the report file holds the largest float for it. The other variables keep theirs.
  const float nan = std::numeric_limits<float>::quiet_NaN(), big = std::numeric_limits<float>::max();
  struct Case {
    std::int64_t component;
    const char* line;
    int known;                    // the variable's row of the summary
    std::vector<double> summary;  // MaxErrMet, SimResult, ExpectedRes
  };
  const std::vector<Case> cases = {
      {2, "     pp              |                 NaN|         1/1         |", 2, {big, big, 1}},
      {4, "     big             |                 NaN|         2/2         | (\"c1\")", 4, {big, big, 10}}};
  for (const Case& c : cases) {
    model();
    vqinc5::endsol(c.component) = nan;
    cap.terminal.clear();
    std::filesystem::remove("sim-nhomo-sim.har");
    run();
    EXPECT_TRUE(said(cat_text("-----------------------------------------\n", c.line, "\n"))) << c.component;
    EXPECT_TRUE(said("     qq              |           0.3000000|         1/1         |\n")) << c.component;
    EXPECT_TRUE(said("     pv              |       1.9999981E-02|         1/1         |\n")) << c.component;
    std::vector<std::byte> bytes;
    const auto hs = headers("sim-nhomo-sim.har", bytes);
    EXPECT_EQ(nonfinite_headers(hs), std::vector<std::string>()) << c.component;
    const std::vector<double> v = har_readback::values_v1(*find(hs, "0000"), 24);
    for (int col = 1; col <= 3; ++col)
      EXPECT_NEAR(v[static_cast<std::size_t>((col - 1) * 8 + c.known - 1)], c.summary[static_cast<std::size_t>(col - 1)],
                  1e-6)
          << c.component << " " << col;
    EXPECT_NEAR(v[0], 0.02, 1e-6) << c.component;  // pv
    // The component's metric and result in its variable's detail header.
    const std::vector<double> d =
        har_readback::values_v1(*find(hs, c.known == 2 ? "0002" : "0004"), c.known == 2 ? 3 : 6);
    EXPECT_EQ(d[0], big) << c.component;
  }
}

TEST_F(HomogeneitySim, ReportFile) {
  run();
  ASSERT_TRUE(std::filesystem::exists("sim-nhomo-sim.har")) << terminal();
  std::vector<std::byte> bytes;
  const auto hs = headers("sim-nhomo-sim.har", bytes);
  S names;
  for (const auto& h : hs) names.push_back(h.name);
  // No creation records; detail headers for the variables in the system with a type and, for a
  // change variable, a level (not dz, dq, uu; wide has too many arguments).
  EXPECT_EQ(names, S({"0000", "0001", "0002", "0003", "0004", "0005", "0010"}));
  const auto* sum = find(hs, "0000");
  EXPECT_EQ(trim_right(sum->longname), "Summary across checked condensed Variables");
  ASSERT_EQ(sum->set_blocks.size(), 2u);
  EXPECT_EQ(har_readback::strings_1c(sum->set_blocks[0], 12),
            S({"pv          ", "pp          ", "qq          ", "big         ", "dk          ", "dq          ",
               "nn          ", "wide        "}));
  EXPECT_EQ(har_readback::strings_1c(sum->set_blocks[1], 12), S({"MaxErrMet   ", "SimResult   ", "ExpectedRes "}));
  const std::vector<double> v = har_readback::values_v1(*sum, 24);
  const std::vector<std::vector<double>> want = {
      {0.02, 0.98, 1}, {0, 0, 0}, {-0.3, 0.3, 0}, {1.0 / 9.0, 10, 9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int k = 1; k <= 8; ++k)
    for (int c = 1; c <= 3; ++c)
      EXPECT_NEAR(v[static_cast<std::size_t>((c - 1) * 8 + k - 1)], want[k - 1][c - 1], 1e-6) << k << " " << c;
  // big over COM and Details; pv over Details only.
  const auto* big = find(hs, "0004");
  EXPECT_EQ(trim_right(big->longname), "Detailed Infomation for variable big");
  EXPECT_EQ(big->se.text(16, 12), "big         ");
  ASSERT_EQ(big->set_blocks.size(), 2u);
  EXPECT_EQ(har_readback::strings_1c(big->set_blocks[0], 12), S({"c1          ", "c2          "}));
  EXPECT_EQ(har_readback::strings_1c(big->set_blocks[1], 12), S({"Metric      ", "SimResult   ", "ExpectedRes "}));
  const std::vector<double> bv = har_readback::values_v1(*big, 6);
  const std::vector<double> bw = {1.0 / 9.0, 1.0 / 9.0, 9, 10, 10, 9};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(bv[i], bw[i], 1e-6) << i;
  const auto* pv = find(hs, "0001");
  ASSERT_EQ(pv->set_blocks.size(), 1u);
  EXPECT_EQ(pv->dims[0], 3);
}

TEST_F(HomogeneitySim, SuccessAndRealSimulation) {
  // Every tested result as predicted by a real simulation: quantities move, prices stay.
  xqbas1::autohomosimtodo = 'r';
  set(vqinc5::endsol, {1.0F, 0.0F, 1.0F, 10.0F, 9.0F, 0.5F, 3.0F, 0.0F, 7.0F, 0.0F, 0.0F});
  run();
  EXPECT_TRUE(said(" ================================= checking REAL homogeneity sim =================================\n"))
      << terminal();
  EXPECT_TRUE(said(" \n  SUCCESS: all tested variables are homogenous\n")) << terminal();
  EXPECT_FALSE(said("Summary of tested variable")) << terminal();
  EXPECT_TRUE(said("=============================== END OF REAL homogeneity sim check ================================"))
      << terminal();
  std::vector<std::byte> bytes;
  const auto hs = headers("sim-rhomo-sim.har", bytes);
  for (double x : har_readback::values_v1(*find(hs, "0000"), 24)) EXPECT_EQ(x, 0.0);
}

// The pre-simulation levels hold every in-system variable with an ORIG_LEVEL, constants included,
// in variable order: big's levels come after kc's constant and pc's coefficient levels, not first.
TEST_F(HomogeneitySim, LevelsOfAChangeVariableAfterConstantLevels) {
  variables({{"kc", 'c', 'v', 'c', 1, -1, "50"},
             {"ku", 'b', 'u', 'c', 1, -1, "7"},
             {"pc", 'c', 'p', 'p', 2, 1, ""},
             {"big", 'c', 'v', 'c', 2, 1, ""},
             {"nq", 'c', 'q', 'c', 1, -1, "3"}});
  set(vqinc5::prelev, {50.0F, 7.0F, 4.0F, 5.0F, 1000.0F, 900.0F, 3.0F});
  set(vqinc5::endsol, {0.5F, 0.0F, 1.0F, 1.0F, 10.0F, 9.0F, 0.0F});
  run();
  EXPECT_TRUE(said(" \n  SUCCESS: all tested variables are homogenous\n")) << terminal();
  std::vector<std::byte> bytes;
  const auto hs = headers("sim-nhomo-sim.har", bytes);
  const std::vector<double> detail = har_readback::values_v1(*find(hs, "0004"), 6);
  EXPECT_NEAR(detail[4], 10.0, 1e-6);  // expected results of big: its own levels over 100
  EXPECT_NEAR(detail[5], 9.0, 1e-6);
}

// Without pre-simulation levels (a run from an existing Equations file has no levels results), a
// change variable whose ORIG_LEVEL is a coefficient has no expected result: listed like one without
// ORIG_LEVEL, neither tested nor given a detail header, unless its type expects no change.
TEST_F(HomogeneitySim, NoPreSimulationLevels) {
  vqinc5::prelev.deallocate();
  run();
  EXPECT_TRUE(said(" (No pre-simulation levels in this run: a change variable whose ORIG_LEVEL is a coefficient"
                   " has no expected result.)\n"
                   " --------------------------- VARIABLE(CHANGE) without ORIG_LEVEL value ---------------------------\n"
                   "  \n"
                   "     big\n"
                   "     dz\n"))
      << terminal();
  EXPECT_FALSE(said("     big             |")) << terminal();
  std::vector<std::byte> bytes;
  const auto hs = headers("sim-nhomo-sim.har", bytes);
  S names;
  for (const auto& h : hs) names.push_back(h.name);
  EXPECT_EQ(names, S({"0000", "0001", "0002", "0003", "0005", "0010"}));
  EXPECT_EQ(har_readback::strings_1c(find(hs, "0000")->set_blocks[0], 12),
            S({"pv          ", "pp          ", "qq          ", "dk          ", "dq          ", "nn          ",
               "wide        "}));
  // As a quantity in a nominal simulation big expects no change: tested without its levels.
  jqxqcom1::vcvpqtype(4) = "q";
  set(vqinc5::endsol, {0.98F, 1.0F, 0.3F, 0.0F, 0.0F, 10.0F, 3.0F, 0.0F, 7.0F, 0.0F, 0.0F});
  vqinc5::prelev.deallocate();
  std::filesystem::remove("sim-nhomo-sim.har");
  run();
  const auto again = headers("sim-nhomo-sim.har", bytes);
  EXPECT_EQ(har_readback::strings_1c(find(again, "0000")->set_blocks[0], 12)[3], "big         ");
}

TEST_F(HomogeneitySim, Stops) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"nothing tested",
       [] {
         for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) jqxqcom1::vcvpqtype(v) = "u";
       },
       "(E-No meaningful \"expected\" results)"},
      {"level text", [] { jqxqcom1::vclevc(5) = "fifty"; }, "(E-VCLEVC conversion error)"}};
  for (const Case& c : cases) {
    model();
    c.change();
    expect_stop([&] { run(); }, 1, c.text, c.what);
  }
  model();
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) jqxqcom1::vcvpqtype(v) = "u";
  expect_stop([&] { run(); }, 1,
              "  %% No variable has meaningful results on Solution\n"
              "   file containing expected homogeneity results, so no point in continuing.");
}

}  // namespace
