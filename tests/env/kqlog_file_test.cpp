// The LOG file: temporary LOG heading, the whole copy into a named LOG and settling the temporary LOG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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
  for (int k = 1; k <= 99; ++k) make_file(dir.file((k < 10 ? "kqxx" : "kqx") + std::to_string(k) + ".log"), "kept\n");
  make_file(dir.file("kqxxx.log"), "kept\n");
  int status = 0;
  try {
    kqtlog("<TEST program>", e);
  } catch (const RunEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 1);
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
