// The example simulation of scripts/run without arguments, run as a process of its own in a scratch
// directory on the programs of this build: the synthetic FENMOR database and the Command file it
// writes, the output it prints, a second run in the same folder, an edited Command file, a run on a
// Command file of one's own, and a folder holding other files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/runfiles_fixture.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/shared_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The "element,value" blocks of a results file that xwrite writes: each variable's values in the
// order of its elements.
std::map<std::string, std::vector<double>> region_vectors(const std::string& path) {
  std::map<std::string, std::vector<double>> out;
  std::ifstream in(path);
  std::string name;
  const std::string values_of = " ! Values of ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(values_of, 0) == 0) {
      name = line.substr(values_of.size(), line.find('(') - values_of.size());
      continue;
    }
    const std::size_t comma = line.find(',');
    if (name.empty() || line.empty() || line[0] == '!' || line[0] == ' ' || line.find('(') != std::string::npos ||
        comma == std::string::npos || line.find(',', comma + 1) != std::string::npos)
      continue;
    out[name].push_back(std::stod(line.substr(comma + 1)));
  }
  return out;
}

class ExampleRun : public runfiles_test::RunFilesTest {
 protected:
  // scripts/run without arguments in the scratch directory, on the programs this build made
  // (fenmor sits at model/main/ of the build tree, fensyn at tools/fensyn/).
  test_support::ProgramRun run() { return run_in(dir.path()); }
  test_support::ProgramRun run_in(const std::string& where, const std::vector<std::string>& args = {}) {
    const fs::path build = fs::path(FENMOR_BINARY).parent_path().parent_path().parent_path();
    setenv("FENMOR_BUILD_DIR", build.c_str(), 1);
    test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/run", where, args);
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
    for (const char* file : {"fenmor", "fenmor.axs", "fenmor.axt", "switch.har", "base.har", "maps.har", "shocks.har",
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
                           "xfile (new, text, sse) results ;", "xwrite v205 to file results ;", "xwrite u to file results ;", "xwrite y to file results ;",
                           "xwrite p to file results ;", "xwrite pexp to file results ;", "xwrite pimp to file results ;",
                           "xwrite VDBCHK to file results ;", "xwrite VOSCHK to file results ;",
                           "rest endogenous ;", "\nshock pop = uniform 2 ;", "\nshock afall = uniform 1 ;",
                           "\nshock tms(\"c1\",\"r2\",\"r1\") = -10 ;"})
    EXPECT_NE(command_file.find(line), std::string::npos) << line << "\n" << command_file;
  // The example's shocks replace those of the database's own Command file.
  EXPECT_EQ(command_file.find("shocks.har"), std::string::npos);
  // The data checks are errors: the updated data keep them.
  EXPECT_EQ(command_file.find("assertions"), std::string::npos);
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

// The Gragg run of FENMOR on the synthetic database ends with status 0: the table of its main results
// printed, the Solution file's cumulative results and the updated data written.
TEST_F(ExampleRun, EndsWithStatusZeroAndPrintsTheResults) {
  const test_support::ProgramRun r = after_first_run();
  expect_example_run(r);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
  // The table of the main results: a header of the regions, then a row per result with three numbers.
  const std::string title =
      "The main macro results by region, percent change from the base data (fenmor-example/results.txt):\n";
  const std::size_t at = r.out.find(title);
  ASSERT_NE(at, std::string::npos) << r.out;
  std::istringstream table(r.out.substr(at + title.size()));
  std::string header;
  std::getline(table, header);
  EXPECT_NE(header.find("name         unit                    r1          r2          r3"), std::string::npos) << header;
  // Each row's values by region; the derived rows are ratios of levels of the vectors results.txt holds.
  const std::map<std::string, std::vector<double>> written = region_vectors(dir.file("fenmor-example/results.txt"));
  const auto ratio = [&](const std::string& a, const std::string& b) {
    std::vector<double> out;
    for (std::size_t k = 0; k < written.at(a).size(); ++k)
      out.push_back(100 * ((1 + written.at(a)[k] / 100) / (1 + written.at(b)[k] / 100) - 1));
    return out;
  };
  for (const char* v : {"v205", "pgdp", "pexp", "pimp", "u", "y", "p"}) ASSERT_EQ(written.count(v), 1U) << v;
  struct Row {
    const char* label;
    std::vector<double> expected;
  };
  const Row rows[] = {
      {"real GDP (qgdp)                    v205         percent change", written.at("v205")},
      {"GDP price index                    pgdp         percent change", written.at("pgdp")},
      {"terms of trade (pexp over pimp)    pexp/pimp    percent change", ratio("pexp", "pimp")},
      {"welfare: per capita utility        u            percent change", written.at("u")},
      {"real income (y deflated by p)      y/p          percent change", ratio("y", "p")},
  };
  double largest = 0;
  for (const Row& row_case : rows) {
    std::string row;
    std::getline(table, row);
    ASSERT_EQ(row.rfind(std::string("  ") + row_case.label, 0), 0U) << row_case.label << "\n" << r.out;
    std::istringstream values(row.substr(2 + std::string(row_case.label).size()));
    std::vector<double> shown;
    for (double v = 0; values >> v;) shown.push_back(v);
    ASSERT_EQ(shown.size(), 3U) << row;
    for (std::size_t k = 0; k < 3; ++k) {
      // Four decimals shown.
      EXPECT_NEAR(shown[k], row_case.expected[k], 5.1e-5) << row;
      largest = std::max(largest, std::fabs(shown[k]));
    }
  }
  // Results of the full-size shocks' order (tenths of a percent and more), not the thousandths of
  // shocks scaled down.
  EXPECT_GE(largest, 0.1) << r.out;
  // Welfare is the utility per head that E_u makes of real income per head (y over p over the
  // population, which the example raises by 2%): it moves with it in every region, by hundredths of
  // a percent and more here (r3's real income per head rises by some 0.07 percent, its welfare by
  // 0.05). While the food rows held u, it stayed at 0 and y / p at the population's 2% whatever the
  // shocks.
  const std::vector<double> real_income = ratio("y", "p");
  for (std::size_t k = 0; k < 3; ++k) {
    const double per_head = 100 * ((1 + real_income[k] / 100) / 1.02 - 1);
    const double u = written.at("u")[k];
    EXPECT_GE(std::fabs(u), 0.01) << k << "\n" << r.out;
    EXPECT_GT(u * per_head, 0) << k << ": u " << u << ", real income per head " << per_head << "\n" << r.out;
  }
  // The five data checks: each named once with its largest difference, each holding at every step
  // and on the updated data to rounding, with the assertions as errors (no warning in the LOG).
  EXPECT_EQ(r.out.find("failed assertion warnings"), std::string::npos) << r.out;
  const std::size_t checks = r.out.find("The data checks on the updated data");
  ASSERT_NE(checks, std::string::npos) << r.out;
  for (const char* check : {"VDBCHK", "TRDCHK", "VTMCHK", "CHKMKClIMP", "VOSCHK"}) {
    const std::size_t line = r.out.find(std::string("\n  ") + check + " ", checks);
    ASSERT_NE(line, std::string::npos) << check << "\n" << r.out;
    const std::string text = r.out.substr(line + 1, r.out.find('\n', line + 1) - line - 1);
    EXPECT_TRUE(text.size() > 5 && text.compare(text.size() - 5, 5, "holds") == 0) << text;
    std::istringstream w(text);
    std::string name;
    double most = 1;
    w >> name >> most;
    EXPECT_LT(most, 1e-3) << text;
  }
  EXPECT_FALSE(test_support::real_header_values(dir.file("fenmor-example/example.sl4"), "CUMS", 100000).empty());
  EXPECT_TRUE(fs::exists(dir.file("fenmor-example/base-updated.har")));
}

// A Command file edited after the example wrote it is kept, the run takes it, and a later run keeps it
// too; one the user leaves as it was is replaced.
TEST_F(ExampleRun, KeepsAnEditedCommandFile) {
  after_first_run();
  const std::string cmf = dir.file("fenmor-example/example.cmf");
  std::string text = file_bytes(cmf);
  const std::size_t at = text.find("steps = 2 4 6 ;");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 15, "steps = 2 4 8 ;");
  make_file(cmf, text);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const test_support::ProgramRun r = run();
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Kept fenmor-example/example.cmf: it is not the Command file the example wrote"),
              std::string::npos) << r.out;
    EXPECT_EQ(file_bytes(cmf), text);
    EXPECT_NE(file_bytes(dir.file("fenmor-example/example.log")).find("[Solution method is gragg. Steps = 2,4,8.]"),
              std::string::npos);
  }
}

// A Command file edited into one the program refuses: the run's status, the error at the end of the
// LOG, and the files it did not write named as missing rather than as results.
TEST_F(ExampleRun, AFailedRunNamesTheFilesItDidNotWrite) {
  after_first_run();
  const std::string cmf = dir.file("fenmor-example/example.cmf");
  make_file(cmf, file_bytes(cmf) + "shock nosuchvar = 1 ;\n");
  const test_support::ProgramRun r = run();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("(E-Unknown variable)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("The main macro results"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir.file("fenmor-example/example.sl4")));
  EXPECT_NE(r.out.find("  Solution file:  fenmor-example/example.sl4 (not written)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  Updated data:   fenmor-example/base-updated.har (not written)\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  LOG:            fenmor-example/example.log\n"), std::string::npos) << r.out;
}

// A Command file with a misspelt keyword stops the program while it reads the file, before its LOG
// opens: the LOG it wrote under a name of its own holds the line that names the mistake, and the run
// shows that line (it said that the program wrote no LOG, and showed only the pointer to that file).
TEST_F(ExampleRun, AStopWhileTheCommandFileIsReadShowsTheProblemsItsFirstLogNames) {
  after_first_run();
  const std::string cmf = dir.file("fenmor-example/example.cmf");
  std::string text = file_bytes(cmf);
  ASSERT_NE(text.find("\nmethod = gragg ;"), std::string::npos);
  text.replace(text.find("\nmethod = gragg ;"), 17, "\nmethd = gragg ;");
  make_file(cmf, text);
  const test_support::ProgramRun r = run();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.out.find("The program wrote no LOG"), std::string::npos) << r.out;
  const std::size_t at = r.out.find("The program stopped before its LOG example.log opened; the problems its first LOG (fenmor-example/kqxx");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::size_t shown = r.out.find("%% Unknown keyword 'methd'", at), printed = r.out.find("What it printed last", at);
  EXPECT_NE(shown, std::string::npos) << r.out;
  EXPECT_LT(shown, printed) << r.out;
  EXPECT_NE(r.out.find("(E-Error in command file input)", printed), std::string::npos) << r.out;
}

// A LOG named as a file the run reads or writes, in a run that stops before it reads or writes that
// file (a word of the command line it does not know, a Command-file error): the file stays whole and the
// LOG is kept under its temporary name, said so.
TEST_F(ExampleRun, AFailedRunsLogTakesTheNameOfNoDataOrResultFile) {
  after_first_run();
  const std::string folder = dir.file("fenmor-example");
  const std::string cmf = folder + "/example.cmf", original = file_bytes(cmf);
  const std::string log_line = "log only = example.log ;";
  ASSERT_NE(original.find(log_line), std::string::npos);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string log_statement;  // in place of the Command file's
    const char* name;           // the LOG's name
    bool bad_steps = false;     // a steps statement the run refuses
  };
  const Case cases[] = {
      {"data file, unknown word", {"-cmf", "example.cmf", "-log", "base.har", "steps=x"}, "", "base.har"},
      {"Solution file, Command-file error", {"-cmf", "example.cmf"}, "log only = example.sl4 ;", "example.sl4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = original;
    text.replace(text.find(log_line), log_line.size(), c.log_statement);
    if (c.bad_steps) text.replace(text.find("steps = 2 4 6 ;"), 15, "steps = 2 x 6 ;");
    make_file(cmf, text);
    const std::string file = folder + "/" + c.name, before = file_bytes(file);
    const test_support::ProgramRun r = test_support::run_program(folder + "/fenmor", folder, c.args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(file_bytes(file), before);
    const std::string said = " E-Error writing file '" + file + "': the LOG is not put in place of this file, which is not a LOG; it is kept as '";
    const std::size_t at = r.out.find(said);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string kept = r.out.substr(at + said.size(), r.out.find('\'', at + said.size()) - at - said.size());
    EXPECT_NE(file_bytes(kept).find("This KESTRAL log file was created "), std::string::npos);
    fs::remove(kept);
  }
}

// scripts/run with a Command file runs in the folder of its database, where the auxiliary files lie:
// the build's program is placed there as ./fenmor. Where they are not, it stops before any build.
TEST_F(ExampleRun, RunsACommandFileBesideTheAuxiliaryFiles) {
  after_first_run();
  const std::string folder = dir.file("fenmor-example");
  fs::remove(folder + "/fenmor");
  fs::copy_file(folder + "/example.cmf", folder + "/my.cmf");
  test_support::ProgramRun r = run_in(folder, {"-cmf", "my.cmf"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(folder + "/fenmor"));
  EXPECT_NE(file_bytes(folder + "/example.log").find("(The program has completed without error.)"), std::string::npos);
  r = run_in(dir.path(), {"-cmf", "fenmor-example/my.cmf"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("E-No auxiliary files fenmor.axs and fenmor.axt in "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cd fenmor-example && cp example.cmf my.cmf && "), std::string::npos) << r.err;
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

// A file or a link to nothing where the folder would be: one E- line before any work, the name left as it was.
TEST_F(ExampleRun, StopsWhereTheFolderNameIsNoFolder) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link to nothing" : "a file");
    const std::string ex = dir.file("fenmor-example");
    fs::remove_all(ex);
    if (link)
      fs::create_symlink(dir.file("nowhere"), ex);
    else
      make_file(ex, "my own\n");
    test_support::ProgramRun r = run();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "E-fenmor-example is not a folder\n") << r.out;
    EXPECT_EQ(fs::is_symlink(ex), link);
    if (!link) {
      EXPECT_EQ(file_bytes(ex), "my own\n");
    }
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
    fs::remove(ex);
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

// The byte of the payload of the statement file's record tagged tag, or of the record after after
// more records, at which its k-th 4-byte count past the tag lies; npos when there is no such record.
std::size_t axs_count_at(const std::string& axs, std::string_view tag, int after, int k) {
  std::size_t p = 0;
  int left = -1;
  while (p + 8 <= axs.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, axs.data() + p, 4);
    n = std::abs(n);
    if (left < 0 && axs.compare(p + 4, tag.size(), tag) == 0) left = after;
    if (left == 0) return p + 8 + 4 * static_cast<std::size_t>(k);
    if (left > 0) --left;
    p += 8 + static_cast<std::size_t>(n);
  }
  return std::string::npos;
}

// FENMOR's statement file with one of its counts one more than its table file holds: the run stops as
// the tables are read, with status 1 and the count named, and leaves the file as it was. Each ended
// as an internal error (status 4) once the count was used.
TEST_F(ExampleRun, ACountOfTheStatementFileThatItsTableFileDoesNotHoldStopsTheRun) {
  ASSERT_EQ(after_first_run().status, 0);
  const std::string folder = dir.file("fenmor-example");
  const std::string axs = folder + "/fenmor.axs", original = file_bytes(axs);
  struct Case {
    const char* name;
    const char* tag;
    int after, k;
  };
  const Case cases[] = {
      {"NUMBVC", "BENF", 0, 2},  // the condensed and backsolved variables
      {"NUMEQ", "BPNF", 1, 2},   // the equations
      {"NUMCP", "BPNF", 1, 14},  // the complementarities
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t at = axs_count_at(original, c.tag, c.after, c.k);
    ASSERT_LE(at + 4, original.size());
    std::string damaged = original;
    std::int32_t v = 0;
    std::memcpy(&v, damaged.data() + at, 4);
    ++v;
    std::memcpy(damaged.data() + at, &v, 4);
    make_file(axs, damaged);
    const test_support::ProgramRun r = test_support::run_program(folder + "/fenmor", folder, {"-cmf", "example.cmf"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string line = std::string("(E-Damaged Auxiliary Statement file: ") + c.name + " " + std::to_string(v) + ")";
    const std::string log = file_bytes(folder + "/example.log");  // the Command file's "log only"
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("internal program error"), std::string::npos) << log;
    EXPECT_TRUE(file_bytes(axs) == damaged);
  }
  make_file(axs, original);
}

// What a run killed outright (SIGKILL) left in the folder: claim and lock files that no process holds
// (marked, or as an earlier version wrote them), the files such a lock lists and a dead process's
// result being written. They go and the example runs. A lock still held stops the script before it
// touches anything; a file of the user's named like a lock file is named as one it did not write.
TEST_F(ExampleRun, TakesOverWhatAKilledRunLeft) {
  ASSERT_EQ(after_first_run().status, 0);
  const std::string folder = dir.file("fenmor-example/");
  const std::string dead = std::to_string(1L << 22);  // no process has that id
  const std::string here = fs::canonical(folder).string();
  const std::vector<std::string> left = {"base.har.lck", "example.sl4.lck", "example.lck", "example.swk",
                                         "example.sl4." + dead + ".tmp"};
  make_file(folder + "base.har.lck", "FENMOR lock file\n" + dead + "\n");
  make_file(folder + "example.sl4.lck", dead + "\n");
  make_file(folder + "example.lck", "FENMOR lock file\n" + dead + "\n" + here + "/example.swk\n");
  make_file(folder + "example.swk", "work");
  make_file(folder + left.back(), "half a result");
  const int reader = ::open((folder + "base.har.lck").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
  test_support::ProgramRun r = run();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("E-A run is using fenmor-example/ (it holds base.har.lck)"), std::string::npos) << r.err;
  for (const std::string& f : left) EXPECT_TRUE(fs::exists(folder + f)) << f;
  ::close(reader);
  make_file(folder + "mine.lck", "my own notes\n");
  make_file(folder + "count.lck", "42\nmy own notes\n");  // a number first, as an earlier version's
  r = run();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("E-fenmor-example/ holds files that the example run did not write"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\n  mine.lck"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\n  count.lck"), std::string::npos) << r.err;
  EXPECT_EQ(file_bytes(folder + "count.lck"), "42\nmy own notes\n");
  EXPECT_EQ(r.err.find("\n  base.har.lck"), std::string::npos) << r.err;
  EXPECT_EQ(file_bytes(folder + "mine.lck"), "my own notes\n");
  fs::remove(folder + "mine.lck");
  fs::remove(folder + "count.lck");
  r = run();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  expect_example_run(r);
  for (const std::string& f : left) EXPECT_FALSE(fs::exists(folder + f)) << f;
}

// A first run stopped by Ctrl-C (SIGINT to its process group) as the simulation starts, after it
// wrote the database and the Command file: the next run takes the folder as the example's and runs.
// It stopped on every file the stopped run had written, as files the example did not write.
// The simulation at this size ends within a second, so on a loaded machine it can end before the
// signal lands: such a first run is not the case under test, and the folder is made again.
TEST_F(ExampleRun, ARunStoppedAsTheSimulationStartsLeavesTheFolderToTheNext) {
  const fs::path build = fs::path(FENMOR_BINARY).parent_path().parent_path().parent_path();
  const std::string terminal = dir.file("fenmor-example/terminal.txt");
  int stopped = 0;
  for (int attempt = 0; attempt < 5 && stopped == 0; ++attempt) {
    fs::remove_all(dir.file("fenmor-example"));
    setenv("FENMOR_BUILD_DIR", build.c_str(), 1);
    const long pid = test_support::start_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/run", dir.path(), {},
                                                 dir.file("stopped.txt"), true);
    unsetenv("FENMOR_BUILD_DIR");
    ASSERT_GT(pid, 0);
    // The simulation's output file is made as the program starts, the copies done. Waited for while
    // the run goes on, up to the bound of a run: fensyn's database comes first, which under the
    // sanitizers on a loaded machine takes more than the minute once given.
    const auto give_up = std::chrono::steady_clock::now() + test_support::run_limit();
    const auto ended = [&] {
      siginfo_t info{};
      return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    };
    while (!fs::exists(terminal) && !ended() && std::chrono::steady_clock::now() < give_up) ::usleep(1000);
    if (!fs::exists(terminal)) {
      ::kill(static_cast<pid_t>(-pid), SIGKILL);
      test_support::wait_program(pid);
      FAIL() << "the simulation did not start: " << file_bytes(dir.file("stopped.txt"));
    }
    ::kill(static_cast<pid_t>(-pid), SIGINT);
    stopped = test_support::wait_program(pid);
  }
  ASSERT_NE(stopped, 0) << "every first run ended before its signal: " << file_bytes(dir.file("stopped.txt"));
  const test_support::ProgramRun r = run();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("holds files that the example run did not write"), std::string::npos) << r.err;
  expect_example_run(r);
}

}  // namespace
