// FENMOR's first whole simulation: the synthetic database, a closure from roles repaired over the
// first step's Equations file, and a Johansen run of the program to status 0 with its Solution
// file, the updated data and the LOG; the classic LU road gives the same results.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/transversal.hpp"

namespace {

class FensynJohansen : public fensyn_fixtures::FilesTest {
 protected:
  test_support::ProgramRun run_in(const std::string& sub) {
    return test_support::run_program(dir.file(sub) + "/fenmor", dir.file(sub), {"-cmf", "syn.cmf"});
  }
  // The ready database shared under key (its first step's Equations file, the closure repaired over
  // it), then the Johansen run on a copy of it in sub.
  void simulate(const std::string& sub, const std::string& key, const std::vector<std::string>& extra) {
    const std::string shared = fensyn_fixtures::ready_database(key, extra);
    const test_support::ProgramRun step = test_support::load_run(shared, "step");
    ASSERT_EQ(step.out.find("Closure is not yet valid"), std::string::npos) << step.out;
    ASSERT_TRUE(std::filesystem::exists(shared + "/syn.eq4")) << test_support::load_run(shared, "step").out;
    const std::string repair = file_bytes(shared + "/repair.out");
    ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << repair;
    // At scale 1 the role closure is structurally nonsingular by itself: the first run ends 0 (on
    // --varied the repair still exchanges columns for the condition).
    EXPECT_EQ(step.status, 0) << step.out.substr(step.out.size() > 4000 ? step.out.size() - 4000 : 0);
    EXPECT_NE(repair.find("numerical rank "), std::string::npos) << repair;
    // The closure now matches every row of the first step, structurally.
    std::ostringstream check, check_err;
    EXPECT_EQ(fensyn::check_closure(shared + "/syn.eq4", shared + "/ready/syn.cmf", check, check_err), 0)
        << check.str() << check_err.str();
    fensyn_fixtures::copy_ready(shared, dir.file(sub));
    result = run_in(sub);
  }
  test_support::ProgramRun result;
};

void expect_johansen_results(const std::string& d, const test_support::ProgramRun& r, std::vector<float>& cums) {
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  EXPECT_NE(r.out.find("(Using Johansen's method.)"), std::string::npos);
  for (const char* f : {"syn.sl4", "syn.log", "base_upd.har", "switch_upd.har"})
    EXPECT_TRUE(std::filesystem::exists(d + "/" + f)) << f;
  // The Solution file read back through the header array engine: the cumulative solution.
  cums.clear();
  std::set<std::string> headers;
  for (const axgen::Header& h : fensyn::read_har(d + "/syn.sl4")) {
    headers.insert(h.name);
    if (h.name.rfind("CUMS", 0) == 0) cums = h.reals;
  }
  // The sets group, which the third post-simulation pass writes.
  for (const char* h : {"SIST", "STIM"}) EXPECT_TRUE(headers.count(h)) << h;
  const std::string counted = "(Total number of endogenous variables is ";
  const std::size_t at = r.out.find(counted);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(static_cast<std::int64_t>(cums.size()), std::stoll(r.out.substr(at + counted.size())));
  EXPECT_TRUE(std::all_of(cums.begin(), cums.end(), [](float x) { return std::isfinite(x); }));
  EXPECT_TRUE(std::any_of(cums.begin(), cums.end(), [](float x) { return x != 0.0F; }));
}

// The repair rewrites the Command file whole or not at all: under a file-size limit below the
// repaired file's size (as on a full disk) it ends with status 1 and an "E-" line, and the Command file
// is as it was, with no temporary file beside it.
TEST_F(FensynJohansen, ARefusedRewriteOfTheCommandFileLeavesItAsItWas) {
  const std::string shared = fensyn_fixtures::ready_database();
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({dir.file("roles")}, out, err), 0) << err.str();  // the role closure, not repaired
  const std::string cmf = dir.file("roles/syn.cmf");
  const std::string before = file_bytes(cmf);
  // The limit (half the role closure's file) lies below the repaired file's size, so the rewrite fails.
  ASSERT_LT(before.size() / 2, file_bytes(shared + "/ready/syn.cmf").size());
  // The program under the limit, not a fork of this process: the runs above may have left threads
  // here, and a forked child of a process with threads can wait for ever on a lock of one of them.
  const test_support::ProgramRun r = test_support::run_program_with_file_limit(
      FENSYN_BINARY, dir.file("roles"), {"--repair-closure", shared + "/syn.eq4", cmf},
      static_cast<long>(before.size() / 2));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "E-Unable to write \"" + cmf + "\"\n");
  EXPECT_EQ(file_bytes(cmf), before);
  for (const auto& e : std::filesystem::directory_iterator(dir.file("roles")))
    EXPECT_NE(e.path().filename().string().rfind("syn.cmf.repair.", 0), 0u) << e.path();
}

// The repair's temporary file is its own: a link or a file of that name beside the Command file was
// written through (the file it names overwritten, the Command file turned into the link) or taken.
TEST_F(FensynJohansen, TheRepairWritesThroughNoFileBesideTheCommandFile) {
  const std::string shared = fensyn_fixtures::ready_database();
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({dir.file("roles")}, out, err), 0) << err.str();
  const std::string cmf = dir.file("roles/syn.cmf");
  make_file(dir.file("victim.txt"), "mine\n");
  std::filesystem::create_symlink(dir.file("victim.txt"), cmf + ".repair.tmp");
  std::ostringstream o, e;
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", cmf, o, e), 0) << e.str();
  EXPECT_EQ(file_bytes(dir.file("victim.txt")), "mine\n");
  EXPECT_TRUE(std::filesystem::is_symlink(cmf + ".repair.tmp"));
  EXPECT_FALSE(std::filesystem::is_symlink(cmf));
  EXPECT_EQ(file_bytes(cmf), file_bytes(shared + "/ready/syn.cmf"));
}

TEST_F(FensynJohansen, TheRepairedRoleClosureRunsToStatusZeroAndBothLuRoadsAgree) {
  ASSERT_NO_FATAL_FAILURE(simulate("base", "fensyn-ready", {}));
  std::vector<float> kestral;
  ASSERT_NO_FATAL_FAILURE(expect_johansen_results(dir.file("base"), result, kestral));
  // The classic LU road: the same results within single precision.
  {
    std::ofstream cmf(dir.file("base/syn.cmf"), std::ios::app);
    cmf << "KestralLU = no ;\n";
  }
  const test_support::ProgramRun classic = run_in("base");
  std::vector<float> again;
  ASSERT_NO_FATAL_FAILURE(expect_johansen_results(dir.file("base"), classic, again));
  ASSERT_EQ(again.size(), kestral.size());
  float most = 1.0F;
  for (float x : kestral) most = std::max(most, std::abs(x));
  for (std::size_t k = 0; k < kestral.size(); ++k) EXPECT_NEAR(again[k], kestral[k], 1e-5F * most) << k;
}

TEST_F(FensynJohansen, TheVariedDatabaseRunsToStatusZero) {
  ASSERT_NO_FATAL_FAILURE(simulate("varied", "fensyn-ready-varied", {"--varied"}));
  std::vector<float> cums;
  expect_johansen_results(dir.file("varied"), result, cums);
}

// The five data checks of the formula pass (VDBCHK, TRDCHK, VTMCHK, CHKMKClIMP, VOSCHK, each in
// percent of its base) come out exactly 0 at every position on the base data, on the integer
// database and on the varied one alike: the generator takes only exact balances of
// single-precision totals. Extra statements write them to a text file after the formula pass.
TEST_F(FensynJohansen, TheFiveDataChecksAreExactlyZeroAtBase) {
  for (const bool varied : {false, true}) {
    SCOPED_TRACE(varied ? "varied" : "base");
    std::vector<std::string> extra = {"--extra-statements"};
    if (varied) extra.push_back("--varied");
    const std::string shared = fensyn_fixtures::ready_database(varied ? "fensyn-ready-varied-x" : "fensyn-ready-x", extra);
    ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
    const std::string sub = varied ? "checks-varied" : "checks";
    fensyn_fixtures::copy_ready(shared, dir.file(sub));
    {
      std::ofstream cmf(dir.file(sub + "/syn.cmf"), std::ios::app);
      cmf << "xfile (new, text, sse) checks ;\nfile checks = checks.txt ;\n";
      for (const char* c : {"VDBCHK", "TRDCHK", "VTMCHK", "CHKMKClIMP", "VOSCHK"}) cmf << "xwrite " << c << " to file checks ;\n";
    }
    const test_support::ProgramRun r = run_in(sub);
    ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
    std::istringstream text(file_bytes(dir.file(sub + "/checks.txt")));
    int blocks = 0, values = 0;
    std::string check;
    for (std::string line; std::getline(text, line);) {
      if (const std::size_t at = line.find("! Values of "); at != std::string::npos) {
        ++blocks;
        check = line.substr(at + 12, line.find('(', at) - at - 12);
        continue;
      }
      // "c1,0.0000000,..." rows of a matrix; the heading rows name their sets in parentheses.
      if (line.empty() || line[0] == '!' || line.find('(') != std::string::npos || line.find(',') == std::string::npos)
        continue;
      std::istringstream cells(line.substr(line.find(',') + 1));
      for (std::string cell; std::getline(cells, cell, ',');) {
        ++values;
        EXPECT_EQ(std::stod(cell), 0.0) << check << ": " << line;
      }
    }
    EXPECT_EQ(blocks, 5);
    EXPECT_GT(values, 0);
  }
}

}  // namespace
