// Master and servant runs of the linear test model's program, each a process of its own: the program
// and its auxiliary and data files copied into a scratch directory, a Command file, the run's exit
// status and its Solution file against the single run and the closed form.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "har/typed_headers.hpp"
#include "tests/model/lin/lin_model.hpp"
#include "tests/runtime/runfiles_fixture.hpp"
#include "tests/model/lin/lin_program_fixture.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

class LinServants : public lin_program::LinProgram {};

const std::string closure =
    "exogenous x ;\nrest endogenous ;\nfile base = base.har ;\nupdated file base = base_upd.har ;\n"
    "solution file = lin ;\nverbal description = A test of the linear model ;\nlog file = lin.log ;\n";
const std::string euler246 = "method = euler ;\nsteps = 2 4 6 ;\nshock x = uniform 10 ;\n" + closure;

// Euler's error is a series in 1/n: the extrapolation of the 2-, 4- and 6-step results is the value
// at 1/n = 0 of the quadratic through the three.
double extrapolated(double a) {
  const double h[3] = {1.0 / 2, 1.0 / 4, 1.0 / 6};
  const std::int32_t n[3] = {2, 4, 6};
  double s = 0.0;
  for (int i = 0; i < 3; ++i) {
    double w = 1.0;
    for (int j = 0; j < 3; ++j)
      if (j != i) w *= (0.0 - h[j]) / (h[i] - h[j]);
    s += w * lin_model::closed_form(a, 10.0, n[i]);
  }
  return s;
}

// A plain run, then the same as a master with one servant and with two: the Solution file of each
// holds the single run's results bit for bit, and they are the extrapolated closed form. (The servants
// do the single run's arithmetic on the same numbers: the one subinterval's fractions are exact in the
// job file's 4-byte reals, and the model's matrix is diagonal, so the pivots that the single run's
// later calculations reuse are those a servant's fresh analysis finds.)
TEST_F(LinServants, MasterWithOneOrTwoServantsGivesTheSingleRunsResults) {
  const test_support::ProgramRun single = run(euler246);
  ASSERT_EQ(single.status, 0) << single.out;
  const std::vector<float> alone = cums();
  ASSERT_EQ(alone.size(), 2u) << single.out;
  EXPECT_NEAR(alone[0], extrapolated(2.0), 1e-5 * extrapolated(2.0));
  EXPECT_NEAR(alone[1], extrapolated(3.0), 1e-5 * extrapolated(3.0));
  EXPECT_EQ(single.out.find("ervant"), std::string::npos) << single.out;

  struct Case {
    const char* servants;
    std::vector<int> calculations;  // done by servants
  };
  const Case cases[] = {{"servants = 1 ;\n", {3}}, {"servants = 2 ;\n", {2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.servants);
    fs::remove(dir.file("lin.sl4"));
    const test_support::ProgramRun master = run(euler246 + c.servants);
    ASSERT_EQ(master.status, 0) << master.out;
    for (int k : c.calculations) {
      const std::string n = std::to_string(k);
      EXPECT_NE(master.out.find(" [Servant to do multi-step calculation " + n + " started"), std::string::npos)
          << master.out;
      EXPECT_EQ(in_log("Begin servant log file for multi-step calculation number " + n + "."), 1u);
      // The work directory goes at the end of a run without error.
      EXPECT_FALSE(fs::exists(dir.file("lin-ms" + n))) << n;
    }
    const std::vector<float> shared = cums();
    ASSERT_EQ(shared.size(), 2u) << master.out;
    EXPECT_EQ(shared, alone);
  }
}

// A master whose accuracy is too low in the last subinterval finishes its files and ends with an
// error: its Solution, SLC and updated data files stay, none of its own work files does.
TEST_F(LinServants, AMasterFatalEndKeepsTheCompletedFilesAndDeletesItsWorkFiles) {
  const test_support::ProgramRun r =
      run("method = euler ;\nsteps = 1 3 5 ;\nshock x = uniform 40 ;\n" + closure + "servants = 1 ;\n");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("(E-Accuracy too low)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" [Servant to do multi-step calculation 3 started"), std::string::npos) << r.out;
  for (const char* name : {"lin.sl4", "lin.slc", "base_upd.har"}) EXPECT_TRUE(fs::exists(dir.file(name))) << name;
  EXPECT_EQ(cums().size(), 2u);
  EXPECT_EQ(work_files_left(), std::vector<std::string>()) << r.out;
}

// A second master run in the same directory finds the files of the first and still succeeds; so does
// a third that finds the work directories of a run that ended early, with a finished servant's
// files and a stop file in them, and removes them at its end; a fourth finds a file of the user's
// in one of them, which stays there with the directory, named in a warning.
TEST_F(LinServants, ASecondMasterRunInTheSameDirectorySucceeds) {
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    if (round == 4) {
      fs::create_directory(dir.file("lin-ms3"));
      make_file(dir.file("lin-ms3/notes.txt"), "mine\n");
  make_file(dir.file("lin-ms3/master-stop.txt"), "mine\n");
      make_file(dir.file("lin-ms3/servant-finished.ms0"), "Finished\n");
    }
    if (round == 3)
      for (const char* work : {"lin-ms2", "lin-ms3"}) {
        fs::create_directory(dir.file(work));
        make_file(dir.file(std::string(work) + "/servant-running.ms0"), "Running\n");
        make_file(dir.file(std::string(work) + "/servant-finished.ms0"), "Finished\n");
        make_file(dir.file(std::string(work) + "/master-stop"), "outrange\n");
        make_file(dir.file(std::string(work) + "/servant-output"), "not a header array file");
      }
    const test_support::ProgramRun master = run(euler246 + "servants = 2 ;\n");
    ASSERT_EQ(master.status, 0) << master.out;
    const std::vector<float> v = cums();
    ASSERT_EQ(v.size(), 2u) << master.out;
    EXPECT_NEAR(v[0], extrapolated(2.0), 1e-5 * extrapolated(2.0));
    EXPECT_NEAR(v[1], extrapolated(3.0), 1e-5 * extrapolated(3.0));
    EXPECT_FALSE(fs::exists(dir.file("lin-ms2"))) << master.out;
    if (round < 4) {
      EXPECT_FALSE(fs::exists(dir.file("lin-ms3"))) << master.out;
      continue;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.file("lin-ms3"))) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"master-stop.txt", "notes.txt"}));
    EXPECT_NE(master.out.find("%%WARNING. Leaving \"notes.txt\" in servant work directory \"lin-ms3\""),
              std::string::npos)
        << master.out;
  }
}

// The processes of the program still running as servants in the directory (by their command line).
std::vector<std::string> servants_running(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    std::error_code cwd_ec;
    if (fs::read_symlink(e.path() / "cwd", cwd_ec) != fs::path(folder) || cwd_ec) continue;
    std::ifstream in(e.path() / "cmdline");
    std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (words.find("-servant") != std::string::npos) found.push_back(e.path().filename().string());
  }
  return found;
}

// A master ended by a signal while its servants run: the servants are stopped and their work
// folders go, as the line on standard error says of the run's work files; the earlier results stay
// as they were. A file of the user's in a work folder stays there, with the folder, also one whose
// name begins as the master-stop file's.
TEST_F(LinServants, AMasterEndedByASignalRemovesItsServantsWorkFolders) {
  ASSERT_EQ(run(euler246).status, 0);
  const std::string earlier = file_bytes(dir.file("lin.sl4"));
  fs::create_directory(dir.file("lin-ms3"));
  make_file(dir.file("lin-ms3/notes.txt"), "mine\n");
  make_file(dir.file("lin-ms3/master-stop.txt"), "mine\n");
  make_file(dir.file("run.cmf"), "method = euler ;\nsteps = 200 400 600 ;\nshock x = uniform 10 ;\n" + closure +
                                     "servants = 2 ;\n");
  const long master =
      test_support::start_program(dir.file("linmodel"), dir.path(), {"-cmf", "run.cmf"}, dir.file("master.out"));
  ASSERT_GT(master, 0);
  const auto running = [&] {
    return fs::exists(dir.file("lin-ms2/servant-running.ms0")) && fs::exists(dir.file("lin-ms3/servant-running.ms0"));
  };
  // Waited for while the master runs (up to 20 minutes, within CTest's limit): under the sanitizers
  // on a loaded machine the servants can take more than the minute once given to start.
  const auto master_ended = [&] {
    siginfo_t ended{};
    return ::waitid(P_PID, static_cast<id_t>(master), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(20);
  while (!running() && !master_ended() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(running()) << file_bytes(dir.file("master.out"));
  ASSERT_EQ(::kill(static_cast<pid_t>(master), SIGTERM), 0);
  EXPECT_EQ(test_support::wait_program(master), -1);
  const std::string text = file_bytes(dir.file("master.out"));
  EXPECT_NE(text.find("E-The run was ended by a signal: its work files are removed"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(dir.file("lin-ms2"))) << text;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.file("lin-ms3"))) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"master-stop.txt", "notes.txt"}));
  EXPECT_EQ(servants_running(dir.path()), std::vector<std::string>());
  EXPECT_EQ(file_bytes(dir.file("lin.sl4")), earlier);
  // A servant stopped before its own LOG took over leaves its temporary LOG, as any run stopped then.
  std::vector<std::string> work = work_files_left();
  std::erase_if(work, [](const std::string& n) { return n.rfind("kqxx", 0) == 0 && n.ends_with(".log"); });
  EXPECT_EQ(work, std::vector<std::string>()) << text;
}

// The text with its first from replaced by to (from must be there).
void swap_in(std::string& d, const std::string& from, const std::string& to) {
  const std::size_t at = d.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  d.replace(at, from.size(), to);
}

// The model with x and p ordinary changes: p = A x exactly at any number of steps, while V, updated by
// the percentage p, takes one factor (1 + A dx / 100) a step. With A = -48 in region 2 and x moved by
// 10, the first half of the shock in two Euler steps takes V below 0 (factor 1 - 1.2), in four or six
// steps not; under automatic accuracy on the solution alone, the master redoes that subinterval once
// with a shorter length and every later subinterval is accepted.
std::string changes_description() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/lin/lin.desc");
  std::stringstream text;
  text << in.rdbuf();
  std::string d = text.str();
  swap_in(d, "variable x percent over REG", "variable x change over REG");
  swap_in(d, "variable p percent over REG levels V", "variable p change over REG");
  swap_in(d, "AVAL real 2 2 3", "AVAL real 2 2 -48");
  return d;
}

// A failed range test of V in the master's two-step calculation, while its servant does the six-step
// one: the master tells the servant to stop, waits for it, redoes the subinterval exactly once and
// ends with status 0 and the exact results. (The calculation with the fewest steps takes the largest
// steps; it is always the master's own, so in this model a servant's range test never fails first.)
TEST_F(LinServants, ARangeTestFailedWhileAServantRunsRedoesTheSubintervalOnce) {
  write(files_of(changes_description()), dir.file("linmodel"));
  const test_support::ProgramRun master =
      run("method = euler ;\nsteps = 2 4 6 ;\nshock x = uniform 10 ;\nautomatic accuracy = yes ;\n"
          "accuracy criterion = solution ;\nservants = 1 ;\n" + closure);
  ASSERT_EQ(master.status, 0) << master.out;
  EXPECT_EQ(in_log("%% Test that updated values of V GE 0 fails since"), 1u) << master.out;
  EXPECT_EQ(in_log(" [Master about to redo subint. Waiting for servants to finish.]"), 1u) << master.out;
  EXPECT_EQ(in_log(" [Master telling servant doing multi-step calculation 3 to stop ASAP.]"), 1u) << master.out;
  EXPECT_EQ(in_log("+++>  Redoing subinterval number "), 1u) << master.out;
  EXPECT_EQ(in_log("+++>  Redoing subinterval number 1."), 1u) << master.out;
  const std::vector<float> v = cums();
  ASSERT_EQ(v.size(), 2u) << master.out;
  EXPECT_NEAR(v[0], 20.0, 1e-4);
  EXPECT_NEAR(v[1], -480.0, 1e-3);
}

// The changes model with an upper bound on V instead of the lower one. With A = -2 * 287.5 in region 2,
// the first half of the shock gives a step factor 1 + A dx / 100 of 1 - 14.375 in one step, 1 - 7.1875
// in each of two and 1 - 1.796875 in each of eight: V ends at -111, 716 and 8194 times its start.
// Below the bound stay the master's one- and two-step calculations; only the eight-step one, done by
// the servant, passes it. The values of V bear no meaning (the sign flips from step to step), but p is
// exact at any step count, so the results are A times the shock whatever subintervals the run takes.
std::string upper_bound_description() {
  std::string d = changes_description();
  swap_in(d, "range GE 0", "range LE 5000");
  swap_in(d, "AVAL real 2 2 -48", "AVAL real 2 2 -575");
  return d;
}

// A failed range test in a servant while the master's own calculations pass: the master reads the
// servant's stop word, shortens the subinterval as after its own range failure (to 0.6 of its length)
// and redoes it exactly once; the run ends with status 0 and the exact results.
TEST_F(LinServants, AServantsFailedRangeTestMakesTheMasterRedoTheSubinterval) {
  write(files_of(upper_bound_description()), dir.file("linmodel"));
  const test_support::ProgramRun master =
      run("method = euler ;\nsteps = 1 2 8 ;\nshock x = uniform 10 ;\nautomatic accuracy = yes ;\n"
          "accuracy criterion = solution ;\nservants = 1 ;\n" + closure);
  ASSERT_EQ(master.status, 0) << master.out;
  const std::string log = file_bytes(dir.file("lin.log"));
  const std::size_t servant_stop = log.find("Servant running KMSTSL=3 has encountered");
  const std::size_t shortened = log.find(" Reducing subinterval length from 0.5000000 to 0.3000000.");
  const std::size_t redo = log.find("+++>  Redoing subinterval number ");
  ASSERT_NE(servant_stop, std::string::npos) << log;
  ASSERT_NE(redo, std::string::npos) << log;
  EXPECT_LT(servant_stop, shortened);
  EXPECT_LT(shortened, redo);
  // The servant's stop word comes before any range failure of the master's own: the first failure
  // reported is in the servant's log, appended to the master's after the stop word.
  EXPECT_LT(servant_stop, log.find("%% Test that updated values of V LE 5000 fails since"));
  EXPECT_EQ(log.compare(redo, 35, "+++>  Redoing subinterval number 1."), 0) << log.substr(redo, 40);
  EXPECT_EQ(in_log("+++>  Redoing subinterval number 1."), 1u) << master.out;
  EXPECT_FALSE(fs::exists(dir.file("lin-ms3")));
  const std::vector<float> v = cums();
  ASSERT_EQ(v.size(), 2u) << master.out;
  EXPECT_NEAR(v[0], 20.0, 1e-4);
  EXPECT_NEAR(v[1], -5750.0, 1e-2);
}

}  // namespace
