// The servant protocol: names, the master against fake servant processes (finish, out of range,
// fatal error, crash, no start, hang, ignored stop, stale files), stopping and killing, reruns.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/files/kq_signal_files.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "lu/solve_records.hpp"
#include "runtime/services/statement_memory.hpp"
#include "solver/servants/master_side.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/fake_servant.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/scratch_dir.hpp"

int main(int argc, char** argv) {
  // Started by a master under test: act as the fake servant.
  const int fake = test_support::run_fake_servant_if_asked(argc, argv);
  if (fake >= 0) return fake;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

namespace {
namespace fs = std::filesystem;
using test_support::fake_value;

// The status of the RunEnd that f throws; -1 when it returns.
int status_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunEnd& end) {
    return end.status;
  }
  return -1;
}

class Servants : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    console::install(&cap);
    old_dir_ = fs::current_path();
    fs::current_path(dir.path());
    previous_sleep_ = platform::set_sleep_function([this](int seconds) {
      if (!master_waits_.empty()) make_file(master_waits_, "");
      std::this_thread::sleep_for(std::chrono::milliseconds(10 * seconds));
    });
    // With the waits a hundredth of their length the master would give a servant about one second to
    // write its running file and a third of a second to stop when told; the fake servant is this
    // whole test program, which under the sanitizers on a loaded machine can take far longer to
    // start and to end. The limits are set so high that no servant that does what its script says
    // reaches them: every script but "norun" writes its running file at once and "norun" ends, and
    // every script but "ignore" stops when told (the cases that kill an "ignore" servant lower the
    // limit first), so the high limits cost no case any time.
    mslave_methods::running_file_tests = 30000;
    mslave_methods::stop_wait_polls = 30000;
    kqbas1_variables::programfullpathname = fs::read_symlink("/proc/self/exe").string();
    kqbas1_variables::programfullpathnameknown = true;
    kqbas1_variables::cmdfil = "master.cmf";
    mslave::ismaster = true;
    mslave_methods::masterslavefilenames("xq", "case.sl4", e);
    for (int k = 1; k <= 3; ++k) kqmkdir(mslave::slaveworkdir[static_cast<std::size_t>(k)].trimmed(), e);
    test_support::fake_servant_arrays();
  }
  void TearDown() override {
    master_waits_.clear();
    kqjobs::reset_for_tests();
    ::unsetenv(test_support::fake_servant_variable);
    platform::set_sleep_function(previous_sleep_);
    fs::current_path(old_dir_);
    console::install(nullptr);
    test_support::fresh_run_state();
  }
  std::string said() const {
    std::string s;
    for (const auto& l : cap.terminal) s += l + "\n";
    return s;
  }
  // Starts the servant of calculation k with the script.
  int start(int k, const std::string& script) {
    ::setenv(test_support::fake_servant_variable, script.c_str(), 1);
    mslave::dokmstslbyslave[static_cast<std::size_t>(k)] = true;
    const int status = status_of([&] { xqstsl(k, 7, false, false, e); });
    if (status < 0) mslave::doingkmstslbyslave[static_cast<std::size_t>(k)] = true;
    return status;
  }
  struct Wait {
    int status = -1;
    bool stop = false, contsi = true, rtsiok = true;
    FixedText<8> reason;
    FixedText<4> jump;
  };
  Wait wait_all(bool autac0 = true) {
    Wait w;
    w.status = status_of([&] { xqmwsf(3, autac0, false, w.stop, w.reason, w.jump, w.contsi, w.rtsiok, e); });
    return w;
  }
  // From the master's first wait for the servants on (its first sleep once start() has returned),
  // the file that lets an "oldtoken" servant of calculation k go on is there: such a servant writes
  // its results only after the master has looked at its stale files.
  void let_go_when_the_master_waits(int k) {
    master_waits_ =
        std::string(mslave::slaveworkdir[static_cast<std::size_t>(k)].trimmed()) + "/" + test_support::master_waits_file;
  }
  // The process of calculation k ends (a servant writes its finished file just before it exits), and
  // the job service reaps it: it is no child any more. Waited for up to five minutes, which only a
  // process that never ends takes: the exit of the test program under the sanitizers on a loaded
  // machine can take seconds.
  static bool reaped(int k) {
    const pid_t pid = mslave_methods::slaveprocesshandle[static_cast<std::size_t>(k)];
    if (pid <= 0) return false;
    std::int32_t code = 0;
    ErrorText e;
    for (int i = 0; i < 30000 && kqjobs::kqisjobdone(0, pid, 0, code, e) != 1; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) < 0 && errno == ECHILD;
  }

  console::CapturingConsole cap;
  ScratchDir dir;
  ErrorText e;

 private:
  fs::path old_dir_;
  platform::SleepFunction previous_sleep_;
  std::string master_waits_;  // made at each sleep of the master when not empty
};

TEST(ServantNames, WorkDirectoriesAndFileNames) {
  test_support::fresh_run_state();
  ErrorText e;
  struct Case {
    const char* solution;
    const char* dir2;
  };
  for (const Case& c : {Case{"/runs/base case.sl4", "base@case-ms2"}, Case{"sub/dir/x.sl4", "x-ms2"},
                        Case{"a.sl", "-ms2"}, Case{"sl4", "-ms2"}}) {
    mslave_methods::masterslavefilenames("xq", c.solution, e);
    EXPECT_EQ(mslave::slaveworkdir[2].trimmed(), c.dir2) << c.solution;
    EXPECT_EQ(mslave::masterstopfile[2].trimmed(), std::string(c.dir2) + "/master-stop") << c.solution;
  }
  mslave_methods::masterslavefilenames("xq", "base case.sl4", e);
  EXPECT_EQ(mslave::slaveswkfile[1].trimmed(), "base@case-ms1/servant-output.swk");
  EXPECT_EQ(mslave::slaveensfile[3].trimmed(), "base@case-ms3/servant-output.en0");
  FixedText<512> ucx;
  mslave_methods::getservantucxfilename(2, 12, text_out(ucx), e);
  EXPECT_EQ(ucx.trimmed(), "base@case-ms2/servant-cmf-12-2.uc6");
  console::CapturingConsole cap;
  console::ScopedConsole scope(cap);
  EXPECT_EQ(status_of([&] { mslave_methods::getservantucxfilename(5, 1, text_out(ucx), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected KMSTSL");
  // A name that does not fit into 512 characters stops the run; it is never cut.
  test_support::fresh_run_state();
  const std::string longname(495, 'q');
  EXPECT_EQ(status_of([&] { mslave_methods::masterslavefilenames("xq", longname + ".sl4", e); }), 1);
  EXPECT_EQ(e.trimmed(), "E-Servant file name longer than 512 characters");
  test_support::fresh_run_state();
}

TEST(ServantNames, ScratchDirectory) {
  test_support::fresh_run_state();
  ErrorText e;
  xqbas1::progscratchdir = "unchanged";
  kqscmf(false, e);
  xqfindscrdir(e);
  EXPECT_EQ(xqbas1::progscratchdir.trimmed(), "unchanged");
  kqscmf(true, e);
  kqbas1_variables::cmdfil = "runs/sim.cmf";
  xqfindscrdir(e);
  EXPECT_EQ(xqbas1::progscratchdir.trimmed(), "runs/sim-xxkqxxx");
  test_support::fresh_run_state();
}

TEST_F(Servants, FinishedServantIsCollected) {
  ASSERT_EQ(start(3, "finish"), -1) << said();
  const Wait w = wait_all();
  ASSERT_EQ(w.status, -1) << said();
  EXPECT_FALSE(w.stop);
  EXPECT_FALSE(mslave::doingkmstslbyslave[3]);
  EXPECT_NE(said().find("Servant to do multi-step calculation 3 started"), std::string::npos);
  ASSERT_EQ(status_of([&] { xqrslo(3, 1, 0, e); }), -1) << said();
  for (int i = 1; i <= test_support::fake_rows; ++i) EXPECT_EQ(vqinc5::mstsol(i, 1, 3), fake_value(i, 3));
  EXPECT_EQ(xqbas1::maxresidrat1wholesim, 1.5f);
  FixedText<512> mine;
  xqbas1::getucxfilename(3, 1, text_out(mine), e);
  EXPECT_EQ(file_bytes(std::string(mine.trimmed())), "updated data of calculation 3\n");
  EXPECT_TRUE(reaped(3));
}

// Each way a single servant can end, as the master sees it.
struct EndCase {
  const char* script;
  int status;            // of the wait (-1: it returns)
  const char* errtext;   // the error text, or the stop reason when it returns
  const char* said;      // a line the master writes
};
class ServantEnds : public Servants, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ServantEnds, MasterReportsTheEnd) {
  const EndCase& c = GetParam();
  ASSERT_EQ(start(3, c.script), -1) << said();
  let_go_when_the_master_waits(3);
  const Wait w = wait_all();
  EXPECT_EQ(w.status, c.status) << said();
  if (c.status < 0) {
    EXPECT_EQ(w.reason.trimmed(), c.errtext);
    EXPECT_EQ(w.stop, !std::string(c.errtext).empty());
    EXPECT_EQ(w.jump.trimmed(), std::string(c.errtext).empty() ? "" : "8260");
    EXPECT_EQ(w.contsi, std::string(c.errtext).empty());
  } else {
    EXPECT_EQ(e.trimmed(), c.errtext) << said();
  }
  EXPECT_NE(said().find(c.said), std::string::npos) << said();
  EXPECT_TRUE(reaped(3));
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, ServantEnds,
    ::testing::Values(
        EndCase{"finish", -1, "", "finished"},
        EndCase{"oldtoken", -1, "", "[Waiting finished"},
        EndCase{"outrange", -1, "outrange", "Coefficient out of range, so must stop."},
        EndCase{"fatal", 1, "E-Stopping because a servant has stopped with fatal error", "E-Fake servant failure"},
        EndCase{"crash", 4, "E-Servant job has terminated abnormally", "ended by signal 9"}));

TEST_F(Servants, AlreadyFinishedAtTheFirstPoll) {
  mslave::doingkmstslbyslave[3] = true;
  mslave::slavetoken[3] = "abc";
  kq_signal_files::write_complete(mslave::slaverunningfile[3].trimmed(), {"Running", "abc"}, true);
  kq_signal_files::write_complete(mslave::slavefinishedfile[3].trimmed(), {"Finished", "abc"}, false);
  ASSERT_EQ(wait_all().status, -1) << said();
  EXPECT_EQ(said(), "  [Servant doing multi-step calculation 3 has already finished.]\n");
  EXPECT_FALSE(mslave::doingkmstslbyslave[3]);
}

TEST_F(Servants, StaleFilesAreNotTaken) {
  ASSERT_EQ(start(3, "oldtoken"), -1);
  let_go_when_the_master_waits(3);
  const Wait w = wait_all();
  ASSERT_EQ(w.status, -1) << said();
  EXPECT_FALSE(w.stop);
  ASSERT_EQ(status_of([&] { xqrslo(3, 1, 0, e); }), -1) << said();
  EXPECT_EQ(vqinc5::mstsol(2, 1, 3), fake_value(2, 3));
}

// An output file whose solution holds fewer rows than the master's is damaged: the master stops
// before it takes any of it, rather than keep older values in the rows it lacks.
TEST_F(Servants, AShortSolutionOnTheOutputFileStopsTheMaster) {
  ASSERT_EQ(start(3, "short"), -1);
  ASSERT_EQ(wait_all().status, -1) << said();
  EXPECT_EQ(status_of([&] { xqrslo(3, 1, 0, e); }), 1) << said();
  EXPECT_EQ(e.trimmed(), "E-Damaged Slave Output file: MSTS 2");
  EXPECT_EQ(vqinc5::mstsol(1, 1, 3), 0.0f);
}

TEST_F(Servants, ServantThatNeverRunsStopsTheStart) {
  EXPECT_EQ(start(3, "norun"), 1);
  EXPECT_EQ(e.trimmed(), "E-Servant did not start running");
  EXPECT_NE(said().find("ended with exit status 5"), std::string::npos) << said();
  EXPECT_TRUE(reaped(3));
}

TEST_F(Servants, OutOfRangeStopsTheOtherServant) {
  ASSERT_EQ(start(2, "2=hang;3=outrange"), -1);
  ASSERT_EQ(start(3, "2=hang;3=outrange"), -1);
  const Wait w = wait_all();
  ASSERT_EQ(w.status, -1) << said();
  EXPECT_TRUE(w.stop);
  EXPECT_EQ(w.reason.trimmed(), "outrange");
  EXPECT_EQ(w.jump.trimmed(), "8260");
  EXPECT_NE(said().find("Master telling servant 2 to stop ASAP"), std::string::npos) << said();
  EXPECT_TRUE(reaped(2));
  EXPECT_TRUE(reaped(3));
  // The servant that was told to stop deleted its stop file and wrote no output.
  EXPECT_FALSE(platform::file_exists(mslave::slavestopfile[2].trimmed()));
  EXPECT_FALSE(platform::file_exists(mslave::slaveoutputfile[2].trimmed()));
}

TEST_F(Servants, FatalWinsOverOutOfRange) {
  ASSERT_EQ(start(2, "2=outrange;3=fatal"), -1);
  ASSERT_EQ(start(3, "2=outrange;3=fatal"), -1);
  EXPECT_EQ(wait_all().status, 1);
  EXPECT_EQ(e.trimmed(), "E-Stopping because a servant has stopped with fatal error");
}

TEST_F(Servants, OutOfRangeWithoutAutomaticAccuracyIsAnInternalError) {
  ASSERT_EQ(start(3, "outrange"), -1);
  EXPECT_EQ(wait_all(false).status, 4);
  EXPECT_EQ(e.trimmed(), "E-Expect AUTAC0 true here");
}

TEST_F(Servants, UnexpectedStopWordStops) {
  ASSERT_EQ(start(3, "hang"), -1);
  kq_signal_files::write_complete(mslave::masterstopfile[3].trimmed(),
                                  {"banana", std::string(mslave::slavetoken[3].trimmed())}, false);
  EXPECT_EQ(wait_all().status, 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected word in stop file: banana");
}

TEST_F(Servants, StopThenKill) {
  ASSERT_EQ(start(2, "2=hang;3=ignore"), -1);
  ASSERT_EQ(start(3, "2=hang;3=ignore"), -1);
  mslave_methods::stopslavejob(2, e);
  EXPECT_TRUE(reaped(2));
  EXPECT_EQ(said().find("did not stop when told"), std::string::npos);
  mslave_methods::stop_wait_polls = 3;  // the "ignore" servant never stops: it is killed after the last poll
  mslave_methods::stopslavejob(3, e);
  EXPECT_TRUE(reaped(3));
  EXPECT_NE(said().find("Servant doing multi-step calculation 3 did not stop when told"), std::string::npos);
}

TEST_F(Servants, EndOfMasterRunStopsItsServants) {
  mslave_methods::stop_wait_polls = 3;
  ASSERT_EQ(start(3, "ignore"), -1);
  EXPECT_EQ(status_of([] { termination::kqstop("E-Master failed"); }), 1);
  EXPECT_TRUE(reaped(3));
}

TEST_F(Servants, RerunInTheSameDirectory) {
  ASSERT_EQ(start(3, "finish"), -1);
  ASSERT_EQ(wait_all().status, -1);
  // Without clearing, the old running file refuses the new servant, which leaves the old files alone.
  const std::string finished = file_bytes(std::string(mslave::slavefinishedfile[3].trimmed()));
  EXPECT_EQ(start(3, "finish"), 1);
  EXPECT_EQ(e.trimmed(), "E-Servant did not start running");
  EXPECT_EQ(file_bytes(std::string(mslave::slavefinishedfile[3].trimmed())), finished);
  EXPECT_FALSE(platform::file_exists(mslave::masterstopfile[3].trimmed()));
  // Cleared, the directory takes a new start.
  e.clear();
  mslave_methods::masterclearslaveworkfiles(3, e);
  ASSERT_EQ(start(3, "finish"), -1) << said();
  ASSERT_EQ(wait_all().status, -1) << said();
  ASSERT_EQ(status_of([&] { xqrslo(3, 1, 0, e); }), -1) << said();
  EXPECT_EQ(vqinc5::mstsol(1, 1, 3), fake_value(1, 3));
  // At the end of the run the directory goes.
  mslave_methods::masterdeleteslaveworkfiles(3, e);
  EXPECT_FALSE(fs::exists(mslave::slaveworkdir[3].trimmed()));
}

// A work directory an earlier run made and left behind (killed, say): the end of this run removes the
// files of the servant runs by their names (and their temporary names: a result's, a signal file's),
// and then the directory when nothing else is in it; anything else stays, with a warning that names
// it, a file whose name only begins as the master-stop file's or the nonzero work file's among them.
TEST_F(Servants, TheEndOfTheRunCleansAWorkDirectoryAnEarlierRunLeft) {
  for (bool foreign : {true, false}) {
    SCOPED_TRACE(foreign);
    cap.terminal.clear();
    const std::string d = "earlier-ms3";
    fs::create_directory(d);
    mslave::slaveworkdir[3] = d;
    for (const char* name : {"servant-running.ms0", "servant-finished.ms0", "servant-output", "servant-output.sl4",
                             "servant-cmf-2-3.uc7", "servant-log.ms0", "master-stop", "kqxxx.w5k",
                             "master-stop.4242.tmp", "master-stop.t0123456789abcdef", "kqxxx.w5k.77.tmp",
                             "kqxxx.w5k.e2k"})
      std::ofstream(d + "/" + name) << "old";
    const std::vector<std::string> mine{"kqxxx.w5k.tmp", "kqxxx.w5kept", "master-stop.1.tmp~",
                                        "master-stop.t0123456789abcdeg", "master-stop.txt", "notes.txt", "sub"};
    if (foreign) {
      for (const std::string& name : mine)
        if (name != "sub") std::ofstream(d + "/" + name) << "mine";
      fs::create_directory(d + "/sub");
    }
    mslave_methods::masterdeleteslaveworkfiles(3, e);
    EXPECT_EQ(fs::exists(d), foreign);
    if (!foreign) continue;
    std::vector<std::string> left;
    for (const auto& f : fs::directory_iterator(d)) left.push_back(f.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, mine);
    EXPECT_NE(said().find("%%WARNING. Leaving \"notes.txt\" in servant work directory \"earlier-ms3\""),
              std::string::npos) << said();
    EXPECT_NE(said().find("%%WARNING. Leaving \"sub\" in servant work directory \"earlier-ms3\""), std::string::npos);
    fs::remove_all(d);
  }
}

TEST_F(Servants, ServantStopTestAndMasterStopFile) {
  // This process plays the servant of calculation 2.
  mslave::isslave = true;
  mslave::thisslavekmstsl = 2;
  mslave::thisslavetoken = "feedface";
  mslave::thisslave_slavestopfile = mslave::slavestopfile[2];
  mslave::thisslave_masterstopfile = mslave::masterstopfile[2];
  mslave::slavetoken[2] = "feedface";
  bool muststop = true;
  xqslst(muststop, e);
  EXPECT_FALSE(muststop);
  xqcssf(2, e);
  xqslst(muststop, e);
  EXPECT_TRUE(muststop);
  EXPECT_NE(said().find(" [Servant running KMSTSL=2 has been told to stop by the master program.]"), std::string::npos);
  xqslst(muststop, e);
  EXPECT_FALSE(muststop);  // the stop file was deleted: one request stops once
  e = "E-Something broke";
  xqcmsf("fatal", e);
  EXPECT_EQ(file_bytes(std::string(mslave::masterstopfile[2].trimmed())), "E-Something broke\nfeedface\n");
  EXPECT_EQ(status_of([&] { xqcmsf("other", e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected StopReason: other");
  mslave::isslave = false;
  EXPECT_EQ(status_of([&] { xqslst(muststop, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Non-servant should not call this routine");
}

TEST_F(Servants, ServantLogIsAppendedBetweenMarkers) {
  kq_signal_files::write_complete(mslave::slavelogfile[2].trimmed(), {"first servant line", "second servant line"},
                                  false);
  // Without a LOG nothing is written.
  xqaslf(2, e);
  EXPECT_EQ(said().find("Appending servant log"), std::string::npos);
  std::int32_t logun = 0;
  kquni2("new", logun, "LOGUN", e);
  bool ok = false;
  opflpn(logun, dir.file("master.log"), "new", "formatted", ok, e);
  ASSERT_TRUE(ok);
  kqslog(true, logun, "b", e);
  xqaslf(2, e);
  kqslog(false, 0, "n", e);
  clseq(logun, "keep", e);
  kqunit("end", logun, e);
  const std::string log = file_bytes(dir.file("master.log"));
  // Each marker is a line of its own, after a blank line.
  const std::size_t begin =
      log.find("\n \n  &&& SERVANT LOG && Begin servant log file for multi-step calculation number 2.\n");
  const std::size_t first = log.find("first servant line"), second = log.find("second servant line");
  const std::size_t end =
      log.find("\n \n  &&& SERVANT LOG && End of servant log file for multi-step calculation number 2.\n");
  ASSERT_NE(begin, std::string::npos) << log;
  EXPECT_LT(begin, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, end);
  EXPECT_NE(end, std::string::npos);
  EXPECT_EQ(log.find('\\'), std::string::npos) << log;
  mslave::ismaster = false;
  EXPECT_EQ(status_of([&] { xqaslf(2, e); }), 4);
}

// Protocol files whose lines do not reach the disk (the buffered lines go out only late) are not
// put into place; the write report names the failure.
TEST_F(Servants, ProtocolFileThatDoesNotReachTheDiskIsNotPutInPlace) {
  using fio::testing::Op;
  for (const bool exclusive : {false, true}) {
    const std::string name = dir.file(exclusive ? "running" : "finished");
    fio::testing::fail_operations(Op::rewind, 1);
    EXPECT_EQ(kq_signal_files::write_complete(name, {"Finished", "abc"}, exclusive),
              kq_signal_files::WriteResult::write_failed)
        << exclusive;
    fio::testing::fail_operations(Op::rewind, 0);
    EXPECT_FALSE(fs::exists(name)) << exclusive;
  }
  EXPECT_NE(said().find("ERROR during write"), std::string::npos) << said();
  for (const auto& entry : fs::directory_iterator(dir.path()))  // no temporary file is left either
    EXPECT_TRUE(entry.is_directory()) << entry.path();
}

// A servant's fatal error whose master-stop file cannot be written ends the run (once), instead of
// coming back to the master-stop file from its own stop without end.
TEST_F(Servants, FatalErrorOfAServantWhoseStopFileCannotBeWritten) {
  mslave::ismaster = false;
  mslave::isslave = true;
  mslave::thisslavekmstsl = 2;
  mslave::thisslavetoken = "feedface";
  mslave::thisslave_masterstopfile = mslave::masterstopfile[2];
  mslave::thisslavefinishedfile = mslave::slavefinishedfile[2];
  termination_types::activate_error_handling("IsSlave");
  fio::testing::fail_operations(fio::testing::Op::rewind, 1, 1 << 30);  // every file write fails
  EXPECT_EQ(status_of([] { termination::error_stop("FAKESERVANT", "E-Servant failure", termination::user_err_id); }),
            1);
  fio::testing::fail_operations(fio::testing::Op::rewind, 0);
  EXPECT_FALSE(platform::file_exists(mslave::masterstopfile[2].trimmed()));
  // With the disk back, the next fatal error leaves its line in the master-stop file.
  EXPECT_EQ(status_of([] { termination::error_stop("FAKESERVANT", "E-Second failure", termination::user_err_id); }),
            1);
  EXPECT_EQ(file_bytes(std::string(mslave::masterstopfile[2].trimmed())), "E-Second failure\nfeedface\n");
  termination_types::deactivate_error_handling("IsSlave");
}

// A launch that fails, and a servant whose running file goes away while it is waited for.
TEST_F(Servants, LaunchFailureAndServantThatDoesNotActuallyRun) {
  kqbas1_variables::programfullpathname = dir.file("no-such-program");
  EXPECT_EQ(start(3, "finish"), 1);
  EXPECT_EQ(e.trimmed(), "E-Unable to launch servant job");
  EXPECT_NE(said().find(" %% Did not launch servant to do multi-step calculation 3."), std::string::npos) << said();
  EXPECT_FALSE(mslave::doingkmstslbyslave[3]);

  kqbas1_variables::programfullpathname = fs::read_symlink("/proc/self/exe").string();
  ASSERT_EQ(start(3, "hang"), -1) << said();
  fs::remove(mslave::slaverunningfile[3].trimmed());
  EXPECT_EQ(wait_all().status, 4);
  EXPECT_EQ(e.trimmed(), "E-Servant job did not actually run");
  EXPECT_NE(said().find("the servant to run KMSTSL=3 did not\n     actually run."), std::string::npos) << said();
  EXPECT_TRUE(reaped(3));  // the end of the master run stopped it
}

}  // namespace
