// The example simulation of scripts/run without arguments, run as a process of its own in a scratch
// directory on the programs of this build: the results it prints against the example model's exact
// answer, the files it names, a second run in the same folder, and a folder holding other files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/runfiles_fixture.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The example's answer: p = A x in percentage changes is the levels relation P = C X^A, so a shock of
// 10 per cent to x moves p by 100 ((1.1)^A - 1), with A = 2 (north) and 3 (south) in the example's data.
double exact(double a) { return 100.0 * (std::pow(1.1, a) - 1.0); }
const double elasticities[2] = {2.0, 3.0};
const double levels[2] = {1.5, 4.0};  // V before the simulation

class ExampleRun : public runfiles_test::RunFilesTest {
 protected:
  // scripts/run without arguments in the scratch directory, on the programs this build made
  // (linmodel sits at tests/model/lin/ of the build tree).
  test_support::ProgramRun run() {
    const fs::path build = fs::path(LINMODEL_BINARY).parent_path().parent_path().parent_path().parent_path();
    setenv("FENMOR_BUILD_DIR", build.c_str(), 1);
    test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/run", dir.path(), {});
    unsetenv("FENMOR_BUILD_DIR");
    return r;
  }
  // The two numbers on the line after the one that names the regions, under the results' heading.
  static std::vector<double> printed_results(const std::string& out) {
    const std::size_t heading = out.find("The results of p");
    if (heading == std::string::npos) return {};
    const std::size_t names = out.find("north", heading);
    if (names == std::string::npos || out.find("south", names) == std::string::npos) return {};
    std::istringstream line(out.substr(out.find('\n', names) + 1));
    std::vector<double> v(2, 0.0);
    if (!(line >> v[0] >> v[1])) return {};
    return v;
  }
  // A printed run: status 0, the closed form to single precision, the files it names written.
  void expect_example(const test_support::ProgramRun& r) {
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<double> p = printed_results(r.out);
    ASSERT_EQ(p.size(), 2u) << r.out;
    for (int k = 0; k < 2; ++k)
      EXPECT_NEAR(p[k], exact(elasticities[k]), 1e-6 * exact(elasticities[k])) << "region " << k + 1 << "\n" << r.out;
    EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
    for (const char* file : {"example.sl4", "base-updated.har", "example.log", "example.cmf"}) {
      EXPECT_NE(r.out.find(std::string("fenmor-example/") + file), std::string::npos) << file << "\n" << r.out;
      EXPECT_TRUE(fs::exists(dir.file("fenmor-example/") + file)) << file;
    }
    EXPECT_NE(r.out.find("cd fenmor-example && ./linmodel -cmf example.cmf"), std::string::npos) << r.out;
    // The Solution file's cumulative results and the updated data agree with what was printed.
    const std::vector<float> cums = test_support::real_header_values(dir.file("fenmor-example/example.sl4"), "CUMS");
    const std::vector<float> v = test_support::real_header_values(dir.file("fenmor-example/base-updated.har"), "VVAL");
    ASSERT_EQ(cums.size(), 2u);
    ASSERT_EQ(v.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(cums[k], p[k], 1e-6 * p[k]) << "region " << k + 1;
      EXPECT_NEAR(v[k], levels[k] * (1.0 + exact(elasticities[k]) / 100.0), 1e-6 * levels[k]) << "region " << k + 1;
    }
  }
};

// A first run makes the folder and prints the results; a second one in the same folder runs again.
TEST_F(ExampleRun, PrintsTheClosedFormAndRunsAgainInTheSameFolder) {
  expect_example(run());
  const std::string command_file = file_bytes(dir.file("fenmor-example/example.cmf"));
  EXPECT_NE(command_file.find("method = gragg ;"), std::string::npos) << command_file;
  EXPECT_NE(command_file.find("steps = 2 4 6 ;"), std::string::npos) << command_file;
  // One statement a line, each with its comment.
  std::istringstream lines(command_file);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(';') != std::string::npos) {
      EXPECT_NE(line.find(" ! "), std::string::npos) << line;
    }
  }
  expect_example(run());
}

// A folder that holds files the example did not write is left alone: the run stops and names them.
TEST_F(ExampleRun, StopsOnFilesItDidNotWrite) {
  struct Case {
    const char* what;
    bool first_run;  // the folder holds the example's files too
  };
  for (const Case c : {Case{"fresh folder", false}, Case{"after a run", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.file("fenmor-example"));
    if (c.first_run) expect_example(run());
    fs::create_directories(dir.file("fenmor-example"));
    make_file(dir.file("fenmor-example/mine.cmf"), "my own\n");
    make_file(dir.file("fenmor-example/example.log"), "my own log\n");
    test_support::ProgramRun r = run();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("E-fenmor-example/ holds files that the example run did not write"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("\n  mine.cmf"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("\n  example.log") != std::string::npos, !c.first_run) << r.err;
    EXPECT_EQ(file_bytes(dir.file("fenmor-example/mine.cmf")), "my own\n");
    EXPECT_EQ(file_bytes(dir.file("fenmor-example/example.log")), "my own log\n");
    EXPECT_EQ(fs::exists(dir.file("fenmor-example/linmodel")), c.first_run);
  }
}

}  // namespace
