// The LOG file: temporary LOG heading, the whole copy into a named LOG and settling the temporary LOG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/platform/platform.hpp"
#include "base/core/run_end.hpp"
#include "env/kqlog_file.hpp"
#include "base/run/kqrun.hpp"
#include "env/kqstrt.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

class KqLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    fio::testing::reset();
    console::install(&cap);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    kq_output::set_unit_line_writer(nullptr);
    kqsefo(true, e);
    kqsrpt(false, 0, e);
  }
  void TearDown() override {
    kq_output::set_unit_line_writer(nullptr);
    fio::testing::reset();
    std::filesystem::current_path(previous_);
    console::install(nullptr);
  }
  std::string open_named(const std::string& name, int unit) {
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::replace;
    EXPECT_EQ(fio::open(unit, spec), 0);
    return dir.file(name);
  }
  // kqtlog's status when it stops the run, 0 when it returns.
  int kqtlog_status() {
    try {
      kqtlog("<TEST program>", e);
    } catch (const RunEnd& end) {
      return end.status;
    }
    return 0;
  }
  // The stem of the k-th temporary name, k = 100 the bare kqxxx.
  static std::string stem(int k) { return k == 100 ? std::string("kqxxx") : (k < 10 ? "kqxx" : "kqx") + std::to_string(k); }
  // The early lock file of a living run (of the parent's process id) for the stem, its lock held
  // through the descriptor returned, on an open file of its own as another process's would be.
  int hold_early_lock(int k) {
    const std::string lck = dir.file(stem(k) + ".lck");
    make_file(lck, "FENMOR lock file\n" + std::to_string(::getppid()) + " work files\n");
    const int fd = ::open(lck.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  }
  ScratchDir dir;
  std::filesystem::path previous_;
  console::CapturingConsole cap;
  ErrorText e;
};

TEST_F(KqLogFile, NamedLogTakesTheWholeTemporaryLog) {
  kqtlog("<TEST program>", e);
  ASSERT_TRUE(kqlog_file::temporary_log_in_use());
  EXPECT_EQ(kqlog_file::temporary_log_name(), "kqxx1.log");
  kq_output::kq_to_out_1('t', 0, "first line");
  kq_output::kq_to_out_1('f', kqlog_file::temporary_log_unit(), "");
  kq_output::kq_to_out_1('t', 0, "$$$XYXYXY$$$");  // a line of the run that looks like an end marker
  kq_output::kq_to_out_1('t', 0, "after it");
  const std::string named = open_named("named.log", 900);
  kqplog(900, e);
  kqslog(true, 900, "b", e);
  kq_output::kq_to_out_1('t', 0, "later");
  fio::flush_all();
  EXPECT_FALSE(std::filesystem::exists(dir.file("kqxx1.log")));
  const std::string log = file_bytes(named);
  EXPECT_EQ(log.find(" \n This KESTRAL log file was created at "), 0u) << log;
  EXPECT_NE(log.find(" by the program\n  <TEST program>\n which accesses some of the routines in the KESTRAL "
                     "software release\n  <KESTRAL Release 12.1.007   December 2021>\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\n first line\n \n $$$XYXYXY$$$\n after it\n later\n"), std::string::npos) << log;
}

// No temporary LOG can be opened (a full disk): the run stops as the user's error with its own
// message after its tries, and leaves none of the files it made for them. Before, each try kept its
// file, and the run took every temporary name of the folder and said there was none free, as would
// every later run there.
TEST_F(KqLogFile, TemporaryLogThatCannotBeOpenedLeavesNoFile) {
  platform::InstantSleep no_waits;  // the tries wait a second each
  fio::testing::fail_operations(fio::testing::Op::open, 1, 1 << 30, ENOSPC);
  int status = 0;
  try {
    kqtlog("<TEST program>", e);
  } catch (const RunEnd& end) {
    status = end.status;
  }
  fio::testing::fail_operations(fio::testing::Op::open, 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(e.trimmed(), "E-Unable to open temporary log file");
  EXPECT_FALSE(kqlog_file::temporary_log_in_use());
  std::vector<std::string> left;
  for (const auto& f : std::filesystem::directory_iterator(dir.path())) left.push_back(f.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>());
}

// A try whose file cannot be opened lets go of the early lock file taken for its name as well as the
// file: the temporary LOG that the next try opens is locked under its own name. Before, the run held
// kqxx1.lck for the rest of the run beside kqxx2.log, and a run starting meanwhile took kqxx1.log
// without any early lock file.
TEST_F(KqLogFile, AFailedTryLetsGoOfItsEarlyLock) {
  platform::InstantSleep no_waits;  // the tries wait a second each
  fio::testing::fail_operations(fio::testing::Op::open, 1, 4, ENOSPC);  // the four attempts of the first try
  kqtlog("<TEST program>", e);
  fio::testing::fail_operations(fio::testing::Op::open, 0);
  ASSERT_TRUE(kqlog_file::temporary_log_in_use());
  EXPECT_EQ(kqlog_file::temporary_log_name(), "kqxx2.log");
  std::vector<std::string> left;
  for (const auto& f : std::filesystem::directory_iterator(dir.path())) left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"kqxx2.lck", "kqxx2.log"}));
  kq_run_lock::reset_for_tests();
}

// Runs that fail before their LOG is named keep their temporary LOGs; with all hundred names taken
// no run starts in the folder, and the run says which files to remove. The kept LOGs stay as they
// are; with one of them removed the next run starts under its name.
TEST_F(KqLogFile, EveryTemporaryLogNameTakenSaysWhichFilesToRemove) {
  for (int k = 1; k <= 100; ++k) make_file(dir.file(stem(k) + ".log"), "kept\n");
  EXPECT_EQ(kqtlog_status(), 1);
  EXPECT_EQ(e.trimmed(), "E-Every temporary name taken: remove unused kqxx1.log to kqxxx.log");
  EXPECT_NE(cap.out.find("  %% Every temporary file name is taken: kqxx1.log to kqx99.log and kqxxx.log all exist in\n  '" +
                         dir.path() + "'.\n  Runs that failed before their LOG was named kept their LOGs under these "
                                      "names.\n  Remove those files that no running program is using, then run again.\n"),
            std::string::npos)
      << cap.out;
  EXPECT_EQ(file_bytes(dir.file("kqx50.log")), "kept\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("kqxx1.lck")));
  test_support::fresh_run_state();
  std::filesystem::remove(dir.file("kqx50.log"));
  e = "";
  kqtlog("<TEST program>", e);
  EXPECT_EQ(kqlog_file::temporary_log_name(), "kqx50.log");
  kq_run_lock::reset_for_tests();
}

// A living run holds the early lock file of its stem for the whole run, whether its temporary LOG is
// still there (a run in start-up) or gone (a servant). With every other name taken, the stop names the
// held names apart, as that run's to leave alone, and tells the user to remove only the files that
// block their names for good. Before, the held names were counted among those that "all exist" and
// were to be removed.
TEST_F(KqLogFile, EveryTemporaryLogNameTakenNamesThoseALivingRunHoldsApart) {
  struct Case {
    std::vector<int> held;         // stems (1 to 99, 100 the bare kqxxx) whose lock another run holds
    std::vector<int> held_log;     // of those, the ones whose temporary LOG is still there
    std::string held_names, in_the_way, error;
    std::string_view remedy = " exist.\n  Runs that failed before their LOG was named kept their LOGs under these names."
                              "\n  Remove those of them that no running program is using";
  };
  std::vector<int> all_but_3;
  for (int k = 1; k <= 100; ++k)
    if (k != 3) all_but_3.push_back(k);
  const Case cases[] = {
      {{1, 2}, {2}, "kqxx1.log to kqxx2.log", "kqxx3.log to kqxxx.log", "E-Every temporary name taken, 2 by living runs: see above"},
      {{7, 50, 51, 100}, {50}, "kqxx7.log, kqx50.log to kqx51.log, kqxxx.log",
       "kqxx1.log to kqxx6.log, kqxx8.log to kqx49.log, kqx52.log to kqx99.log",
       "E-Every temporary name taken, 4 by living runs: see above"},
      {all_but_3, {}, "kqxx1.log to kqxx2.log, kqxx4.log to kqxxx.log", "kqxx3.log",
       "E-Every temporary name taken, 99 by living runs: see above",
       " exists.\n  A run that failed before its LOG was named kept its LOG under this name.\n  Remove it if no running "
       "program is using it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held_names);
    test_support::fresh_run_state();
    cap.out.clear();
    e = "";
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(f.path());
    std::vector<int> locks;
    for (int k = 1; k <= 100; ++k) {
      const bool held = std::find(c.held.begin(), c.held.end(), k) != c.held.end();
      if (!held || std::find(c.held_log.begin(), c.held_log.end(), k) != c.held_log.end())
        make_file(dir.file(stem(k) + ".log"), "kept\n");
      if (held) locks.push_back(hold_early_lock(k));
    }
    EXPECT_EQ(kqtlog_status(), 1);
    EXPECT_EQ(e.trimmed(), c.error);
    EXPECT_NE(cap.out.find("  %% Every temporary file name is taken in\n  '" + dir.path() + "'.\n  Living runs hold the names " +
                           c.held_names + " (each by its early lock file, the stem with .lck): leave their files alone; the "
                           "names come free when those runs end.\n  " + c.in_the_way + std::string(c.remedy) + ", then run again.\n"),
              std::string::npos)
        << cap.out;
    for (int k : c.held_log) EXPECT_EQ(file_bytes(dir.file(stem(k) + ".log")), "kept\n");
    for (int k : c.held) EXPECT_TRUE(std::filesystem::exists(dir.file(stem(k) + ".lck")));
    for (int fd : locks) ::close(fd);
    kq_run_lock::reset_for_tests();
  }
}

// Every name held by living runs and none in the way: nothing to remove, the user waits for a run to end.
TEST_F(KqLogFile, EveryTemporaryLogNameHeldByLivingRunsSaysToWait) {
  std::vector<int> locks;
  for (int k = 1; k <= 100; ++k) locks.push_back(hold_early_lock(k));
  EXPECT_EQ(kqtlog_status(), 1);
  EXPECT_EQ(e.trimmed(), "E-Every temporary name taken, 100 by living runs: see above");
  EXPECT_NE(cap.out.find("Living runs hold the names kqxx1.log to kqxxx.log (each by its early lock file, the stem with "
                         ".lck): leave their files alone; the names come free when those runs end.\n  Run again when one "
                         "of those runs has ended.\n"),
            std::string::npos)
      << cap.out;
  EXPECT_EQ(cap.out.find("Remove"), std::string::npos) << cap.out;
  for (int fd : locks) ::close(fd);
  kq_run_lock::reset_for_tests();
}

TEST_F(KqLogFile, CopyNeedsTheLogOnlyChannelWhenSilent) {
  kqtlog("<TEST program>", e);
  kqssil(true, e);
  open_named("named.log", 900);
  try {
    kqplog(900, e);
    FAIL();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 4);
  }
  EXPECT_NE(cap.out.find("(E-Unexpected TLOGCH)"), std::string::npos);
}

TEST_F(KqLogFile, SettlingDeletesOrKeeps) {
  kqtlog("<TEST program>", e);
  bool tlogop = true;
  kqtlg(tlogop, false, e);
  EXPECT_FALSE(tlogop);
  EXPECT_FALSE(std::filesystem::exists(dir.file("kqxx1.log")));
  EXPECT_EQ(kqrun::kqrcon(19), 'n');

  kqtlog("<TEST program>", e);
  tlogop = true;
  kqtlg(tlogop, true, e);
  kq_output::kq_to_out_1('t', 0, "kept");
  fio::flush_all();
  EXPECT_EQ(kqrun::kqrcon(19), 'b');
  EXPECT_NE(file_bytes(dir.file("kqxx1.log")).find("\n kept\n"), std::string::npos);
  // With tlogop false nothing changes.
  kqtlg(tlogop, false, e);
  EXPECT_EQ(kqrun::kqrcon(19), 'b');
}

}  // namespace
