// Multi-step runs of the program fenmor on the synthetic database, each a process of its own: the
// database fensyn writes, its closure repaired over the Equations file of a first run (so that the
// first step's LU succeeds), and the Johansen Command file turned into Euler's
// and Gragg's methods with extrapolation over subintervals, automatic accuracy, and a master with
// servants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/simulation.hpp"

namespace {

namespace fs = std::filesystem;

// The cumulative results of the Solution file in dir (the header reader of the generator, since the
// Solution file's headers are long).
std::vector<float> cums(const std::string& dir) {
  for (const axgen::Header& h : fensyn::read_har(dir + "/syn.sl4"))
    if (h.name.rfind("CUMS", 0) == 0) return h.reals;
  ADD_FAILURE() << "no CUMS on " << dir << "/syn.sl4";
  return {};
}

// The ready database (fensyn_fixtures::ready_database(): its closure repaired over the Equations file
// of a Johansen run on it).
class FensynMultistepRun : public fensyn_fixtures::ReadyTest {
 protected:
  // The run of a method on the ready database, shared like the database: its files in run/ of the
  // directory returned, its output in run.status, run.out, run.err.
  std::string method_run(const std::string& name, const std::string& statements) {
    return test_support::shared_dir("fensyn-multistep-" + name, [&](const std::string& d) {
      test_support::save_run(d, "run", run_in(d + "/run", statements));
    });
  }
};

struct Variant {
  const char* name;
  const char* statements;
  const char* method_line;  // what the program prints of the method before the first solve
};
const Variant variants[] = {
    {"euler", "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
     "[Solution method is euler. Steps = 2,4,6. 2 subintervals.]"},
    {"gragg", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
    {"servants", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nservants = 2 ;\nNRP = yes ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
    {"automatic", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\nautomatic accuracy = yes ;\n",
     "[Solution method is gragg. Steps = 2,4,6. Automatic accuracy.]"},
    // The single run of the servants' Command file.
    {"gragg_nrp", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nNRP = yes ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
};

// The cases of one method each: its run is shared with the comparison of the methods below.
class FensynMultistepMethod : public FensynMultistepRun, public ::testing::WithParamInterface<Variant> {};

// Each method's Command file is taken as written and its run solves the first step of its first
// subinterval (the LU of the left-hand side), updates the data and begins the second pass; the master
// starts its two servants on the second and third multi-step calculations.
TEST_P(FensynMultistepMethod, SolvesItsFirstStepAndBeginsTheSecondPass) {
  const Variant& v = GetParam();
  const test_support::ProgramRun r = test_support::load_run(method_run(v.name, v.statements), "run");
  EXPECT_EQ(r.out.find("Closure is not yet valid"), std::string::npos) << r.out.substr(0, 4000);
  EXPECT_NE(r.out.find(v.method_line), std::string::npos);
  EXPECT_NE(r.out.find("+++>  Beginning subinterval number 1."), std::string::npos);
  EXPECT_NE(r.out.find("Elapsed time for LU decomposition is"), std::string::npos);
  // (A master may stop first on what a servant reports.)
  if (std::string(v.name) != "servants") {
    const std::size_t update = r.out.find(" Update of \"");
    EXPECT_NE(update, std::string::npos);
    EXPECT_NE(r.out.find("  --->  Beginning pass number 2 of ", update), std::string::npos);
  } else {
    EXPECT_NE(r.out.find("(Will be a master program with 2 servants.)"), std::string::npos);
    for (const char* n : {"2", "3"})
      EXPECT_NE(r.out.find(std::string("[Servant to do multi-step calculation ") + n + " started at"),
                std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, FensynMultistepMethod, ::testing::ValuesIn(variants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// Euler's and Gragg's 2-4-6 extrapolated over two subintervals end with status 0 and agree, the
// master with two servants gives the single run's cumulative results, and automatic accuracy over
// three subintervals agrees with both.
TEST_F(FensynMultistepRun, EulerGraggServantsAndAutomaticAccuracyEndWithStatusZeroAndAgree) {
  std::map<std::string, std::string> runs;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    runs[v.name] = method_run(v.name, v.statements);
    const test_support::ProgramRun r = test_support::load_run(runs[v.name], "run");
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  }
  const std::vector<float> gragg = cums(runs["gragg"] + "/run");
  ASSERT_FALSE(gragg.empty());
  // The master with two servants does the single run's arithmetic on the same numbers: with the same
  // Command file, which reuses no pivots, the two runs agree bit for bit. With pivot reuse (the default)
  // they would agree only within a ten-thousandth: the LU's analysis reuses the pivots of the process's
  // previous factorisation, and a servant process starts with none, so its first factorisation (its
  // second pass) finds them afresh where the single run's second and third calculations reuse those of
  // the calculation before (and the master's second subinterval those of its own first calculation, not
  // of the third). The same systems solved with other pivot sequences in single precision differ in the
  // last digits, as the default single run and the servants' run do here (by up to about 1e-5).
  const std::vector<float> servants = cums(runs["servants"] + "/run");
  EXPECT_EQ(servants, cums(runs["gragg_nrp"] + "/run"));
  ASSERT_EQ(servants.size(), gragg.size());
  for (std::size_t i = 0; i < gragg.size(); ++i)
    EXPECT_NEAR(servants[i], gragg[i], 1e-4 * std::max(1e-3f, std::fabs(gragg[i]))) << "component " << i + 1;
  for (const char* other : {"euler", "automatic"}) {
    SCOPED_TRACE(other);
    const std::vector<float> o = cums(runs[other] + "/run");
    ASSERT_EQ(o.size(), gragg.size());
    for (std::size_t i = 0; i < o.size(); ++i)
      EXPECT_NEAR(o[i], gragg[i], 1e-3 * std::max(1.0f, std::fabs(gragg[i]))) << "component " << i + 1;
  }
}

}  // namespace
