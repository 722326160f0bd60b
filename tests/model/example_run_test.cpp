// The example simulation of scripts/run without arguments, run as a process of its own in a scratch
// directory on the programs of this build: the synthetic FENMOR database and the Command file it
// writes, the output it prints, a second run in the same folder, and a folder holding other files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/runfiles_fixture.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/shared_dir.hpp"

namespace {

namespace fs = std::filesystem;

class ExampleRun : public runfiles_test::RunFilesTest {
 protected:
  // scripts/run without arguments in the scratch directory, on the programs this build made
  // (fenmor sits at model/main/ of the build tree, fensyn at tools/fensyn/).
  test_support::ProgramRun run() { return run_in(dir.path()); }
  test_support::ProgramRun run_in(const std::string& where) {
    const fs::path build = fs::path(FENMOR_BINARY).parent_path().parent_path().parent_path();
    setenv("FENMOR_BUILD_DIR", build.c_str(), 1);
    test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/run", where, {});
    unsetenv("FENMOR_BUILD_DIR");
    return r;
  }
  // The first run in a fresh folder, shared by the cases of a ctest run: the folder it leaves in
  // fenmor-example/ of the directory returned, its output in run.*.
  std::string first_run() {
    return test_support::shared_dir("example-first-run", [this](const std::string& d) {
      ScratchDir fresh;
      const test_support::ProgramRun r = run_in(fresh.path());
      fs::copy(fresh.file("fenmor-example"), d + "/fenmor-example", fs::copy_options::recursive);
      test_support::save_run(d, "run", r);
    });
  }
  // A copy of the first run's folder in the scratch directory, and that run's output.
  test_support::ProgramRun after_first_run() {
    const std::string first = first_run();
    fs::copy(first + "/fenmor-example", dir.file("fenmor-example"), fs::copy_options::recursive);
    return test_support::load_run(first, "run");
  }
  // A printed run: the database and the Command file in the folder, the run on them, the end of its
  // LOG and the files it names.
  void expect_example_run(const test_support::ProgramRun& r) {
    const std::string folder = dir.file("fenmor-example/");
    for (const char* file : {"fenmor", "fenmor.axs", "fenmor.axt", "switch.har", "base.har", "shocks.har",
                             "example.cmf", "example.log", "terminal.txt", ".written-by-scripts-run"})
      EXPECT_TRUE(fs::exists(folder + file)) << file << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find("Running the example simulation: fenmor-example/fenmor -cmf example.cmf (in fenmor-example/)"),
              std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("The end of the LOG (fenmor-example/example.log):"), std::string::npos) << r.out;
    // The run took the Command file's closure: it got to its first subinterval.
    const std::string log = file_bytes(folder + "example.log");
    EXPECT_EQ(log.find("Closure is not yet valid"), std::string::npos);
    EXPECT_NE(log.find("[Solution method is gragg. Steps = 2,4,6.]"), std::string::npos);
    for (const char* file : {"example.sl4", "base-updated.har", "example.log", "example.cmf"})
      EXPECT_NE(r.out.find(std::string("fenmor-example/") + file), std::string::npos) << file << "\n" << r.out;
    EXPECT_NE(r.out.find("cd fenmor-example && ./fenmor -cmf example.cmf"), std::string::npos) << r.out;
  }
};

// A first run makes the folder and runs the simulation; a second one in the same folder runs again.
TEST_F(ExampleRun, WritesTheSyntheticDatabaseRunsGraggOnItAndRunsAgainInTheSameFolder) {
  expect_example_run(after_first_run());
  const std::string command_file = file_bytes(dir.file("fenmor-example/example.cmf"));
  for (const char* line : {"method = gragg ;", "steps = 2 4 6 ;", "updated file BASE = base-updated.har ;",
                           "solution file = example ;", "log only = example.log ;", "xwrite pgdp to file results ;",
                           "rest endogenous ;", "shock pop = file shocks.har header \"POP\" ;"})
    EXPECT_NE(command_file.find(line), std::string::npos) << line << "\n" << command_file;
  EXPECT_EQ(command_file.find("method = johansen"), std::string::npos);
  EXPECT_EQ(command_file.find("equations file"), std::string::npos);
  // The statements the example adds carry their comments.
  std::istringstream lines(command_file);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("!", 0) != 0 && line.rfind("exogenous ", 0) != 0 && line.rfind("shock ", 0) != 0 && line.rfind("file ", 0) != 0 &&
        line.rfind("rest ", 0) != 0 && line.find(';') != std::string::npos) {
      EXPECT_NE(line.find(" ! "), std::string::npos) << line;
    }
  }
  expect_example_run(run());
}

// The Gragg run of FENMOR on the synthetic database ends with status 0: the results of pgdp printed,
// the Solution file's cumulative results and the updated data written.
TEST_F(ExampleRun, EndsWithStatusZeroAndPrintsTheResults) {
  const test_support::ProgramRun r = after_first_run();
  expect_example_run(r);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("The results of pgdp, written by the program (fenmor-example/results.txt):"), std::string::npos);
  EXPECT_NE(r.out.find("pgdp"), std::string::npos);
  EXPECT_FALSE(test_support::real_header_values(dir.file("fenmor-example/example.sl4"), "CUMS", 100000).empty());
  EXPECT_TRUE(fs::exists(dir.file("fenmor-example/base-updated.har")));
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
    if (c.first_run) expect_example_run(after_first_run());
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
    EXPECT_EQ(fs::exists(dir.file("fenmor-example/fenmor")), c.first_run);
  }
}

// The example's simulation run again in its folder under a limit of the size of any file it writes:
// the write that passes the limit is reported naming the file, the run ends with status 1, and the
// earlier Solution file and updated data stay as they were, with no temporary or work file left.
TEST_F(ExampleRun, AFileSizeLimitKeepsTheEarlierResults) {
  ASSERT_EQ(after_first_run().status, 0);
  const std::string folder = dir.file("fenmor-example");
  const std::vector<std::string> results = {"example.sl4", "base-updated.har"};
  std::vector<std::string> before;
  for (const std::string& f : results) before.push_back(file_bytes(folder + "/" + f));
  const long limit = static_cast<long>(before[0].size() / 2);
  const test_support::ProgramRun r =
      test_support::run_program_with_file_limit(folder + "/fenmor", folder, {"-cmf", "example.cmf"}, limit);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("E-Error writing file '"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("': File too large"), std::string::npos) << r.out;
  for (std::size_t k = 0; k < results.size(); ++k)
    EXPECT_TRUE(file_bytes(folder + "/" + results[k]) == before[k]) << results[k] << " was changed";
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string suffix = e.path().extension().string();
    for (const char* s : {".tmp", ".lck", ".swk", ".pwk", ".cdk", ".e2k", ".rdt", ".exs", ".taxs"})
      EXPECT_NE(suffix, s) << e.path();
  }
}

}  // namespace
