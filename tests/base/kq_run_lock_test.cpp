// The lock of a run's work files: taken once per process, refused while another holder has it, the
// files a killed run listed removed by the next run that takes it, the list kept as the run goes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/platform/platform.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/scratch_dir.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class RunLock : public ::testing::Test {
 protected:
  void SetUp() override { kq_run_lock::reset_for_tests(); }
  void TearDown() override { kq_run_lock::reset_for_tests(); }
  ScratchDir dir;
  // The head of every claim file of a result this process writes: the mark, then its process id.
  std::string pid_line() const { return "FENMOR lock file\n" + std::to_string(static_cast<long>(::getpid())) + "\n"; }
  // The head of the lock file of this process's work files (its early lock file too).
  std::string lock_line() const {
    return "FENMOR lock file\n" + std::to_string(static_cast<long>(::getpid())) + " work files\n";
  }
  // The head of the claim file of an input this process reads, which the other runs that read it share.
  std::string reading_line() const {
    return "FENMOR lock file\n" + std::to_string(static_cast<long>(::getpid())) + " reads\n";
  }
  // A run in a forked child, begun afresh, with its work file "run.swk" made and noted.
  void start_run_with_work_file() {
    kq_run_lock::reset_for_tests();
    make_file(dir.file("run.swk"), "work");
    kq_run_lock::note(dir.file("run.swk"));
  }

  // Ends a forked run's child as a killed run ends, leaving its lock file for the next run, or by
  // SIGTERM, which its signal handler takes.
  [[noreturn]] static void end_child(bool by_signal) {
    if (!by_signal) ::_exit(0);
    kq_run_lock::end_by_signals();
    ::raise(SIGTERM);
    ::_exit(4);
  }
  // Waits for the child that end_child ended; after one that left its lock file, the next run takes
  // the lock (and removes what the child listed) and lets it go.
  void take_over_from(pid_t child, bool by_signal, const std::string& lock) {
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    if (by_signal) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      ASSERT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);
      kq_run_lock::release();
    }
  }

  // A forked run: in the child (0 returned) standard error goes to the file said and the run with its
  // work file has started.
  pid_t fork_run_saying_to(const std::string& said) {
    const pid_t child = test_support::fork_single_threaded();
    if (child == 0) {
      const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err < 0 || ::dup2(err, 2) < 0) ::_exit(6);
      start_run_with_work_file();
    }
    return child;
  }
};

// Taken: the lock file holds this process's id and the files noted, before and after the lock was
// taken; a file the run removed itself is taken off; the end of the run removes the lock file.
TEST_F(RunLock, TheLockFileListsTheRunsFilesUntilTheEnd) {
  const std::string lock = dir.file("run.lck");
  kq_run_lock::note(dir.file("early.log"));
  const kq_run_lock::Result r = kq_run_lock::take(lock);
  ASSERT_EQ(r.outcome, kq_run_lock::Outcome::taken) << r.reason;
  EXPECT_TRUE(kq_run_lock::held());
  kq_run_lock::note(dir.file("run.swk"));
  kq_run_lock::note(dir.file("run.swk"));  // once
  kq_run_lock::note(dir.file("kq1.taxs"));
  kq_run_lock::forget(dir.file("early.log"));
  EXPECT_EQ(file_bytes(lock), lock_line() + dir.file("run.swk") + "\n" + dir.file("kq1.taxs") + "\n");
  EXPECT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);  // already held here
  kq_run_lock::release();
  EXPECT_FALSE(kq_run_lock::held());
  EXPECT_FALSE(fs::exists(lock));
}

// A file taken off the list where the system will not cut the lock file shorter (the cut failing, or
// the run killed before it) is off it all the same: the list reads as written, with no line of the
// old text after it, and neither a signal's handler nor the next run removes the file; the files
// still listed go.
TEST_F(RunLock, AFileTakenOffTheListStaysThoughTheLockFileIsNotCut) {
  for (const bool last : {true, false}) {
    for (const bool by_signal : {true, false}) {
      SCOPED_TRACE(std::string(last ? "the last noted" : "one between") + (by_signal ? ", a signal" : ", the next run"));
      const std::string lock = dir.file("run.lck"), kept = dir.file("out.sl4"), temp = dir.file("run.sl4.1.tmp");
      const std::string misread = dir.file("misread");  // the child's lock file text, when it lists more
      const pid_t child = test_support::fork_single_threaded();
      ASSERT_GE(child, 0);
      if (child == 0) {
        start_run_with_work_file();
        if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken) ::_exit(3);
        for (const std::string& name : last ? std::vector{temp, kept} : std::vector{kept, temp}) {
          make_file(name, "x");
          kq_run_lock::note(name);
        }
        kq_run_lock::testing::refuse_truncates(EIO);
        kq_run_lock::forget(kept);
        const std::string text = file_bytes(lock);
        const std::string listed = lock_line() + dir.file("run.swk") + "\n" + temp + "\n";
        if (!text.starts_with(listed) || text.find_first_not_of('\n', listed.size()) != std::string::npos)
          make_file(misread, text);
        end_child(by_signal);
      }
      ASSERT_NO_FATAL_FAILURE(take_over_from(child, by_signal, lock));
      EXPECT_FALSE(fs::exists(misread)) << file_bytes(misread);
      EXPECT_TRUE(fs::exists(kept));
      EXPECT_FALSE(fs::exists(dir.file("run.swk")));
      EXPECT_FALSE(fs::exists(temp));
      EXPECT_FALSE(fs::exists(lock));
      fs::remove(kept);
      fs::remove(misread);
    }
  }
}

// A name the system takes only in part as the run lists it (a full disk), the run then killed: the
// next run, or a signal's handler, never takes the part for a file to remove. Cut just after a
// result's own name (its temporary file "out.sl4.1.tmp" being listed) it named the earlier result,
// which went; a file listed after it joined the part, and stayed.
TEST_F(RunLock, ANameListedInPartNamesNoFile) {
  for (const bool more : {false, true}) {
    for (const bool by_signal : {false, true}) {
      SCOPED_TRACE(std::string(more ? "another listed after it" : "the last listed") +
                   (by_signal ? ", a signal" : ", the next run"));
      const std::string lock = dir.file("run.lck"), earlier = dir.file("out.sl4"), later = dir.file("run.pwk");
      make_file(earlier, "the earlier run's results");
      const pid_t child = test_support::fork_single_threaded();
      ASSERT_GE(child, 0);
      if (child == 0) {
        start_run_with_work_file();
        if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken) ::_exit(3);
        kq_run_lock::testing::refuse_writes_after(static_cast<std::int64_t>(earlier.size()));
        kq_run_lock::note(earlier + ".1.tmp");
        kq_run_lock::testing::refuse_writes_after(-1);
        if (more) {
          make_file(later, "x");
          kq_run_lock::note(later);
        }
        end_child(by_signal);
      }
      ASSERT_NO_FATAL_FAILURE(take_over_from(child, by_signal, lock));
      EXPECT_EQ(file_bytes(earlier), "the earlier run's results");
      EXPECT_FALSE(fs::exists(later));
      EXPECT_FALSE(fs::exists(dir.file("run.swk")));
      EXPECT_FALSE(fs::exists(lock));
      fs::remove(earlier);
    }
  }
}

// A result the run settles under the name of its lock file or of a claim file (a LOG named "run.lck")
// stays: the end of the run removes those files only while they are its own, where it removed the
// LOG the run had just written.
TEST_F(RunLock, AResultSettledUnderALockFilesNameStays) {
  const std::string lock = dir.file("run.lck"), result = dir.file("out.txt");
  ASSERT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);
  ASSERT_EQ(kq_run_lock::claim(result).outcome, kq_run_lock::Outcome::taken);
  for (const std::string& name : {lock, result + ".lck"}) {
    make_file(name + ".tmp", "the LOG\n");
    fs::rename(name + ".tmp", name);
  }
  kq_run_lock::release();
  EXPECT_EQ(file_bytes(lock), "the LOG\n");
  EXPECT_EQ(file_bytes(result + ".lck"), "the LOG\n");
}

// The record I/O layer's notes: a temporary file is listed until a unit deletes it; a work file of the
// run stays listed when deleted, since the run may make it again before a signal ends it.
TEST_F(RunLock, AWorkFileDeletedOnTheWayStaysListed) {
  termination_types::reset_for_tests();
  const std::string lock = dir.file("run.lck");
  ASSERT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);
  termination_types::register_work_file(dir.file("run.iwk"));
  termination_types::note_temporary_file(dir.file("run.iwk"), false);
  termination_types::note_temporary_file(dir.file("run.sl4.1.tmp"), true);
  termination_types::note_temporary_file(dir.file("run.sl4.1.tmp"), false);
  EXPECT_EQ(file_bytes(lock), lock_line() + dir.file("run.iwk") + "\n");
  // One released from the work files (the temporary LOG as the LOG takes it over) stays listed until a
  // unit deletes it: unlisted at once, a signal during the copy left it for good.
  termination_types::register_work_file(dir.file("kqxx1.log"));
  termination_types::release_work_file(dir.file("kqxx1.log"));
  EXPECT_FALSE(termination_types::is_work_file(dir.file("kqxx1.log")));
  EXPECT_EQ(file_bytes(lock), lock_line() + dir.file("run.iwk") + "\n" + dir.file("kqxx1.log") + "\n");
  termination_types::note_temporary_file(dir.file("kqxx1.log"), false);
  EXPECT_EQ(file_bytes(lock), lock_line() + dir.file("run.iwk") + "\n");
  kq_run_lock::release();
  termination_types::reset_for_tests();
}

// Another holder of the lock (another open file, as another process has): refused with the id it
// wrote, nothing removed; once it lets go the lock is taken and what it listed is removed (regular
// files only).
TEST_F(RunLock, AHeldLockIsRefusedAndAKilledHoldersFilesGo) {
  const std::string lock = dir.file("run.lck");
  make_file(dir.file("stale.sl4.4242.tmp"), "x");
  make_file(dir.file("mine.txt"), "y");
  fs::create_directory(dir.file("sub"));
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const long holder = static_cast<long>(::getppid());  // a process that lives while the test runs
  const std::string listed =
      std::to_string(holder) + "\n" + dir.file("stale.sl4.4242.tmp") + "\n" + dir.file("sub") + "\n" + dir.file("gone.swk") + "\n";
  ASSERT_EQ(::write(fd, listed.data(), listed.size()), static_cast<ssize_t>(listed.size()));
  const kq_run_lock::Result r = kq_run_lock::take(lock);
  EXPECT_EQ(r.outcome, kq_run_lock::Outcome::held);
  EXPECT_EQ(r.holder, holder);
  EXPECT_FALSE(kq_run_lock::held());
  EXPECT_TRUE(fs::exists(dir.file("stale.sl4.4242.tmp")));
  ::close(fd);  // the holder ends (as a killed process does, the kernel lets the lock go)
  ASSERT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);
  EXPECT_FALSE(fs::exists(dir.file("stale.sl4.4242.tmp")));
  EXPECT_TRUE(fs::is_directory(dir.file("sub")));
  EXPECT_TRUE(fs::exists(dir.file("mine.txt")));
  EXPECT_EQ(file_bytes(lock), lock_line());
}

// A lock file left by a dead run lists only what the run made: the next run removes the listed
// files of the lock's folder that have the names the program gives its own files, and the program's
// own temporaries ("kq" and digits, a suffix) elsewhere; never another folder's file, nor a file of
// another name (the run's inputs, its earlier results, a user's "kq..." file), that a planted list names.
TEST_F(RunLock, ADeadRunsListRemovesOnlyItsOwnFiles) {
  fs::create_directory(dir.file("run"));
  fs::create_directory(dir.file("other"));
  fs::create_directory(dir.file("temp"));
  const std::string lock = dir.file("run/run.lck");
  struct Case {
    std::string listed;  // as the list names it
    std::string file;    // the file it reaches
    bool removed;
  };
  const Case cases[] = {
      {dir.file("run/run.swk"), dir.file("run/run.swk"), true},
      {dir.file("run/run-1-2.uc6"), dir.file("run/run-1-2.uc6"), true},
      {dir.file("run/run-assert-arith-fail-ms2.har"), dir.file("run/run-assert-arith-fail-ms2.har"), true},
      {dir.file("run/run.sl4.4242.tmp"), dir.file("run/run.sl4.4242.tmp"), true},
      {dir.file("run/kqx01.log"), dir.file("run/kqx01.log"), true},
      {dir.file("temp/kq123.taxs"), dir.file("temp/kq123.taxs"), true},
      // The listing run's own temporaries elsewhere (a work file beside a Command file in another
      // folder, a result there) carry its process id; another process's, or none, stay.
      {dir.file("other/cmd.exs.999999999.tmp"), dir.file("other/cmd.exs.999999999.tmp"), true},
      {dir.file("other/base.har.999999999.tmp"), dir.file("other/base.har.999999999.tmp"), true},
      {dir.file("other/cmd.exs.4242.tmp"), dir.file("other/cmd.exs.4242.tmp"), false},
      {dir.file("other/.999999999.tmp"), dir.file("other/.999999999.tmp"), false},
      {dir.file("other/base.har.999999999.old"), dir.file("other/base.har.999999999.old"), false},
      // A file it was writing whole to rename over its target (a copy, a servant's signal file):
      // "<name>.t" and 16 hexadecimal digits, in any folder; no other ending of that kind.
      {dir.file("run/run.sl4.t0123456789abcdef"), dir.file("run/run.sl4.t0123456789abcdef"), true},
      {dir.file("other/copy.har.t00ff00ff00ff00ff"), dir.file("other/copy.har.t00ff00ff00ff00ff"), true},
      {dir.file("other/.t0123456789abcdef"), dir.file("other/.t0123456789abcdef"), true},
      {dir.file("other/copy.har.t0123456789abcdeg"), dir.file("other/copy.har.t0123456789abcdeg"), false},
      {dir.file("other/copy.har.t0123456789ABCDEF"), dir.file("other/copy.har.t0123456789ABCDEF"), false},
      {dir.file("other/copy.har.t0123456789abcde"), dir.file("other/copy.har.t0123456789abcde"), false},
      {dir.file("other/copy.har.x0123456789abcdef"), dir.file("other/copy.har.x0123456789abcdef"), false},
      {dir.file("run/run.cmf"), dir.file("run/run.cmf"), false},
      {dir.file("run/base.har"), dir.file("run/base.har"), false},
      {dir.file("run/run.sl4"), dir.file("run/run.sl4"), false},
      {dir.file("run/run.sl4.4242.old"), dir.file("run/run.sl4.4242.old"), false},
      {dir.file("run/run.4242.log"), dir.file("run/run.4242.log"), false},
      {dir.file("run/data.x.tmp"), dir.file("run/data.x.tmp"), false},
      {dir.file("run/.swk"), dir.file("run/.swk"), false},
      {dir.file("run/kqdata.har"), dir.file("run/kqdata.har"), false},
      {dir.file("other/kqueue.txt"), dir.file("other/kqueue.txt"), false},
      {dir.file("other/precious.txt"), dir.file("other/precious.txt"), false},
      {dir.file("run/../other/keep.har"), dir.file("other/keep.har"), false},
  };
  std::string listed = "999999999\n";  // no such process
  for (const Case& c : cases) {
    make_file(c.file, "x");
    listed += c.listed + "\n";
  }
  make_file(lock, listed);
  ASSERT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(c.file), !c.removed) << c.listed;
}

// A list in a lock file that another user made (planted in a folder others can write, the lock file
// of the work files or an early lock file of a dead run) removes none of this user's files, in the
// lock's folder or elsewhere, whatever their names; a leftover of that user's in the lock's folder
// goes as before. The other user's files are made as root can make them.
TEST_F(RunLock, AListInAnotherUsersLockFileRemovesNoneOfThisUsersFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
  constexpr uid_t other = 65534;
  fs::create_directory(dir.file("run"));
  fs::create_directory(dir.file("other"));
  const std::vector<std::string> mine = {dir.file("run/run.swk"), dir.file("run/run.sl4.4242.tmp"),
                                         dir.file("run/kqx01.log"), dir.file("other/copy.har.t0123456789abcdef"),
                                         dir.file("other/cmd.exs.999999999.tmp"), dir.file("other/kq123.taxs")};
  const std::string theirs = dir.file("run/their.swk");
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "an early lock file" : "the lock file");
    kq_run_lock::reset_for_tests();
    const std::string lock = dir.file(early ? "run/kqxx7.lck" : "run/run.lck");
    std::string listed = "FENMOR lock file\n999999999 work files\n";  // no such process
    for (const std::string& f : mine) {
      make_file(f, "mine");
      listed += f + "\n";
    }
    make_file(theirs, "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), other, other), 0);
    listed += theirs + "\n";
    make_file(lock, listed);
    ASSERT_EQ(::chown(lock.c_str(), other, other), 0);
    if (early)
      ASSERT_TRUE(kq_run_lock::take_early(dir.file("run/kqxx1.lck")));
    else
      ASSERT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);
    for (const std::string& f : mine) EXPECT_EQ(file_bytes(f), "mine") << f;
    EXPECT_FALSE(fs::exists(theirs));
    kq_run_lock::reset_for_tests();
    std::error_code ec;
    fs::remove(lock, ec);
    fs::remove(dir.file("run/kqxx1.lck"), ec);
  }
}

// A run killed (or ended by a signal) while a file is written whole beside its target, to be renamed
// over it (a copy, a servant's signal file), leaves that file listed: the next run to take the lock,
// or the signal's handler, removes it; the target and another file of that form that the run did not
// list stay. Before, such a file "<target>.t<16 hexadecimal digits>" stayed for good.
TEST_F(RunLock, AKilledRunsFileWrittenBesideItsTargetGoes) {
  fs::create_directory(dir.file("other"));
  const std::string lock = dir.file("run.lck"), target = dir.file("other/copy.har");
  for (const bool by_signal : {false, true}) {
    SCOPED_TRACE(by_signal ? "ended by a signal" : "killed");
    make_file(target, "the earlier copy");
    make_file(dir.file("other/copy.har.t0123456789abcdef"), "not listed");
    const pid_t child = test_support::fork_single_threaded();
    ASSERT_GE(child, 0);
    if (child == 0) {
      start_run_with_work_file();
      if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken) ::_exit(3);
      fio::set_temporary_note(&termination_types::note_temporary_file);
      const platform::NotedTemporary temp(target);
      make_file(temp.name(), "half a copy");
      make_file(dir.file("temp-name"), temp.name());
      end_child(by_signal);
    }
    take_over_from(child, by_signal, lock);
    const std::string temp = file_bytes(dir.file("temp-name"));
    ASSERT_EQ(fs::path(temp).parent_path(), fs::path(dir.file("other")));
    EXPECT_FALSE(fs::exists(temp)) << temp;
    EXPECT_EQ(file_bytes(target), "the earlier copy");
    EXPECT_EQ(file_bytes(dir.file("other/copy.har.t0123456789abcdef")), "not listed");
  }
}

// A file a dead run left that the system will not remove (a folder that takes no deletion, a
// temporary copy kq*.taxs among them) is named, not passed over in silence: the lock taken says which
// files are left in place, and lists them for the next run, which removes them once it can.
TEST_F(RunLock, LeftoversTheSystemKeepsAreNamedAndListedForTheNextRun) {
  const std::string lock = dir.file("run.lck");
  make_file(dir.file("run.swk"), "x");
  make_file(dir.file("kq123.taxs"), "y");
  make_file(lock, "999999999\n" + dir.file("run.swk") + "\n" + dir.file("kq123.taxs") + "\n" + dir.file("gone.swk") + "\n");
  kq_run_lock::testing::refuse_removals(EPERM);
  const kq_run_lock::Result r = kq_run_lock::take(lock);
  ASSERT_EQ(r.outcome, kq_run_lock::Outcome::taken);
  EXPECT_EQ(r.removed, 0);
  EXPECT_EQ(r.left, (std::vector<std::string>{dir.file("run.swk"), dir.file("kq123.taxs")}));
  EXPECT_TRUE(fs::exists(dir.file("run.swk")));
  EXPECT_TRUE(fs::exists(dir.file("kq123.taxs")));
  EXPECT_EQ(file_bytes(lock), lock_line() + dir.file("run.swk") + "\n" + dir.file("kq123.taxs") + "\n");
  // The run is killed, its lock let go: the next run removes them, the system letting it now.
  kq_run_lock::reset_for_tests();
  make_file(lock, "999999999\n" + dir.file("run.swk") + "\n" + dir.file("kq123.taxs") + "\n");
  const kq_run_lock::Result next = kq_run_lock::take(lock);
  ASSERT_EQ(next.outcome, kq_run_lock::Outcome::taken);
  EXPECT_EQ(next.removed, 2);
  EXPECT_TRUE(next.left.empty());
  EXPECT_FALSE(fs::exists(dir.file("run.swk")));
  EXPECT_FALSE(fs::exists(dir.file("kq123.taxs")));
}

// A lock file name that is a symbolic link (to a file of the user's, to one not there yet): no lock is
// taken through it and the link is foreign (the run stops on it rather than going on unlocked), the
// file it leads to keeps its bytes (or is not made), the link stays, and the files a text at the
// link's end would list stay too. So for the claim of a result, of an input and of a folder.
TEST_F(RunLock, NoLockIsTakenThroughASymbolicLink) {
  const std::string folder_claim(kq_run_lock::folder_claim_name);
  const struct {
    const char* what;
    std::string lock;
    std::function<kq_run_lock::Result()> take;
  } ways[] = {
      {"work files", "run.lck", [&] { return kq_run_lock::take(dir.file("run.lck")); }},
      {"result", "out.sl4.lck", [&] { return kq_run_lock::claim(dir.file("out.sl4")); }},
      {"input", "in.har.lck", [&] { return kq_run_lock::claim_input(dir.file("in.har")); }},
      {"folder", folder_claim, [&] { return kq_run_lock::claim_folder(dir.path()); }},
  };
  make_file(dir.file("in.har"), "data");
  for (const auto& way : ways) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(way.what) + (dangling ? ", dangling link" : ", link to a file"));
      const std::string lock = dir.file(way.lock), target = dir.file("base.har");
      fs::remove(lock);
      fs::remove(target);
      make_file(dir.file("keep.txt"), "k");
      const std::string text = "FENMOR lock file\n999999999 work files\n" + dir.file("keep.txt") + "\n";
      if (!dangling) make_file(target, text);
      fs::create_symlink(target, lock);
      const kq_run_lock::Result r = way.take();
      EXPECT_EQ(r.outcome, kq_run_lock::Outcome::foreign);
      EXPECT_EQ(r.reason, "it is a symbolic link");
      EXPECT_EQ(kq_run_lock::foreign_note(r, "x.lck"),
                "a symbolic link 'x.lck' is there where the run's lock file goes, which the run does not lock through");
      EXPECT_FALSE(kq_run_lock::held());
      EXPECT_FALSE(kq_run_lock::own_lock_file(lock));
      kq_run_lock::release();
      EXPECT_TRUE(fs::is_symlink(lock));
      EXPECT_EQ(fs::exists(target), !dangling);
      if (!dangling) {
        EXPECT_EQ(file_bytes(target), text);
      }
      EXPECT_TRUE(fs::exists(dir.file("keep.txt")));
      fs::remove(lock);
    }
  }
}

// A holder that has taken the lock but not yet written its id leaves the file empty or as the run
// before it left it, naming a process that has ended: the refusal names no process then, rather than
// the ended one.
TEST_F(RunLock, ARefusalNamesNoProcessThatHasEnded) {
  const std::string lock = dir.file("run.lck");
  for (const std::string& text : {std::string(), std::to_string(1L << 22) + "\n"}) {  // no process has that id
    SCOPED_TRACE(text);
    make_file(lock, text);
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const kq_run_lock::Result r = kq_run_lock::take(lock);
    EXPECT_EQ(r.outcome, kq_run_lock::Outcome::held);
    EXPECT_EQ(r.holder, 0);
    ::close(fd);
  }
}

// A program the run starts (a servant) does not inherit the lock: once the run lets go, the lock is
// free while the child still runs.
TEST_F(RunLock, AProgramTheRunStartsDoesNotHoldTheLock) {
  const std::string lock = dir.file("run.lck");
  ASSERT_EQ(kq_run_lock::take(lock).outcome, kq_run_lock::Outcome::taken);
  pid_t child = 0;
  char sleep_path[] = "/bin/sleep", seconds[] = "600";  // alive until it is killed below
  char* argv[] = {sleep_path, seconds, nullptr};
  ASSERT_EQ(posix_spawn(&child, sleep_path, nullptr, nullptr, argv, environ), 0);
  kq_run_lock::release();
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
}

// A run killed before it took the lock left a staged result ("<name>.<pid>.tmp") that no lock file
// lists: the next run removes it beside its own temporary of the name, when it takes the lock and
// when it notes the temporary later; a live process's temporary and other names stay. Only beside a
// name this run has claimed: one of a name no run claims, of a process id that is no process here,
// stays (it was removed, though a run in another PID namespace may be writing it).
TEST_F(RunLock, AStagedResultOfADeadRunGoesWhenTheNameIsStagedAgain) {
  // No process ever has this id: process ids stay below the system's limit, which is at most 2^22.
  // (The id of a child that has been reaped may be given to a new process at any moment.)
  const std::string dead = std::to_string(1L << 22);
  const std::string live = std::to_string(static_cast<long>(::getppid()));
  const std::string own = std::to_string(static_cast<long>(::getpid()));
  for (const char* name : {"run.log", "run.sl4"}) {
    make_file(dir.file(std::string(name) + "." + dead + ".tmp"), "old");
    make_file(dir.file(std::string(name) + "." + live + ".tmp"), "running");
  }
  make_file(dir.file("other.log." + dead + ".tmp"), "not this run's name");
  make_file(dir.file("run.log." + dead + "x.tmp"), "not a process id");
  // A work file named after the Command file, which no run claims: a run in another PID namespace,
  // no process here, may write it now.
  make_file(dir.file("run.exs." + dead + ".tmp"), "another namespace's");
  // The results are claimed before they are staged, as the run claims them.
  for (const char* name : {"run.log", "run.sl4"})
    ASSERT_EQ(kq_run_lock::claim(dir.file(name)).outcome, kq_run_lock::Outcome::taken);
  kq_run_lock::note(dir.file("run.log." + own + ".tmp"));
  kq_run_lock::note(dir.file("run.exs." + own + ".tmp"));
  ASSERT_EQ(kq_run_lock::take(dir.file("run.lck")).outcome, kq_run_lock::Outcome::taken);
  EXPECT_FALSE(fs::exists(dir.file("run.log." + dead + ".tmp")));
  EXPECT_TRUE(fs::exists(dir.file("run.sl4." + dead + ".tmp")));
  kq_run_lock::note(dir.file("run.sl4." + own + ".tmp"));
  EXPECT_FALSE(fs::exists(dir.file("run.sl4." + dead + ".tmp")));
  for (const char* name : {"run.log", "run.sl4"}) EXPECT_TRUE(fs::exists(dir.file(std::string(name) + "." + live + ".tmp")));
  EXPECT_TRUE(fs::exists(dir.file("other.log." + dead + ".tmp")));
  EXPECT_TRUE(fs::exists(dir.file("run.log." + dead + "x.tmp")));
  EXPECT_TRUE(fs::exists(dir.file("run.exs." + dead + ".tmp")));
}

// Temporaries of names at the length limit, cut to fit (fio::pid_side_name): beside a claimed name
// whose own temporary is cut, a dead process's cut temporary of that name goes when the run notes its
// own; a living process's stays, and so does a dead one's of a name alike but for its last character
// (the same cut start) and one of the cut start uncut. A killed run's list removes its cut temporaries
// in the lock's folder and elsewhere (with its process id there), never a cut waiting earlier file.
TEST_F(RunLock, TemporariesCutToTheLengthLimitAreRecognisedAsTheirRunsOwn) {
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 40);
  const std::string dead = std::to_string(1L << 22);
  const std::string live = std::to_string(static_cast<long>(::getppid()));
  const std::string own = std::to_string(static_cast<long>(::getpid()));
  // The longest name whose claim file fits: its temporaries are cut.
  const std::string name = dir.file(std::string(static_cast<std::size_t>(most) - 5, 'n') + "a");
  const std::string alike = dir.file(std::string(static_cast<std::size_t>(most) - 5, 'n') + "b");
  const std::string mine = fio::pid_side_name(name, own, ".tmp");
  ASSERT_NE(mine, name + "." + own + ".tmp");
  const std::string stale = fio::pid_side_name(name, dead, ".tmp"), running = fio::pid_side_name(name, live, ".tmp"),
                    others = fio::pid_side_name(alike, dead, ".tmp"),
                    uncut = dir.file(fs::path(mine).filename().string().substr(0, static_cast<std::size_t>(most) - 20)) +
                            "." + dead + ".tmp";
  for (const std::string& f : {stale, running, others, uncut}) make_file(f, "x");
  ASSERT_EQ(kq_run_lock::claim(name).outcome, kq_run_lock::Outcome::taken);
  ASSERT_EQ(kq_run_lock::take(dir.file("run.lck")).outcome, kq_run_lock::Outcome::taken);
  kq_run_lock::note(mine);
  EXPECT_FALSE(fs::exists(stale));
  for (const std::string& f : {running, others, uncut}) EXPECT_TRUE(fs::exists(f)) << f;
  kq_run_lock::release();

  fs::create_directory(dir.file("run"));
  fs::create_directory(dir.file("other"));
  const std::string long_name(static_cast<std::size_t>(most), 'l');
  const std::string in_run = fio::pid_side_name(dir.file("run/" + long_name), "999999999", ".tmp"),
                    elsewhere = fio::pid_side_name(dir.file("other/" + long_name), "999999999", ".tmp"),
                    waiting = fio::pid_side_name(dir.file("run/" + long_name), "999999999", ".old");
  std::string listed = "999999999\n";
  for (const std::string& f : {in_run, elsewhere, waiting}) {
    make_file(f, "x");
    listed += f + "\n";
  }
  make_file(dir.file("run/run.lck"), listed);
  ASSERT_EQ(kq_run_lock::take(dir.file("run/run.lck")).outcome, kq_run_lock::Outcome::taken);
  EXPECT_FALSE(fs::exists(in_run));
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_TRUE(fs::exists(waiting));
}

// A file of a lock or claim file's name that the program did not write (the user's own, without the
// mark) is neither written over nor removed, nor is a file it seems to list: the claim or the lock is
// refused as foreign, and an early lock file is not made. One an earlier version left (a process id,
// then absolute names), an empty one and a marked one are taken over as before.
TEST_F(RunLock, AUsersOwnFileOfALockFilesNameIsNeverWrittenOver) {
  enum class Via { claim, input, lock, early };
  const std::string listed = dir.file("kq1.taxs");  // a run's own temporary, however the list is read
  const std::string dead = "999999999\n";           // no such process
  struct Case {
    const char* what;
    std::string text;
    bool foreign;
  };
  const Case cases[] = {
      {"notes", "my notes\n" + listed + "\n", true},
      {"a number and words", "12\nsome words\n", true},
      {"no line end", "x", true},
      {"an earlier version's claim", dead, false},
      {"an earlier version's list", dead + listed + "\n", false},
      {"marked", "FENMOR lock file\n" + dead + listed + "\n", false},
      {"empty", "", false},
  };
  for (const Via via : {Via::claim, Via::input, Via::lock, Via::early}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " via " + std::to_string(static_cast<int>(via)));
      kq_run_lock::reset_for_tests();
      make_file(listed, "kept");
      const std::string name = dir.file("out.sl4");
      // An early lock file of another name in the folder is looked at as a dead run's.
      const std::string file = via == Via::lock    ? dir.file("run.lck")
                               : via == Via::early ? dir.file("kqxx2.lck")
                                                   : name + ".lck";
      make_file(file, c.text);
      kq_run_lock::Outcome outcome = kq_run_lock::Outcome::taken;
      if (via == Via::claim) outcome = kq_run_lock::claim(name).outcome;
      if (via == Via::input) outcome = kq_run_lock::claim_input(name).outcome;
      if (via == Via::lock) outcome = kq_run_lock::take(file).outcome;
      if (via == Via::early) kq_run_lock::take_early(dir.file("kqxx1.lck"));
      if (via != Via::early) {
        EXPECT_EQ(outcome, c.foreign ? kq_run_lock::Outcome::foreign : kq_run_lock::Outcome::taken);
      }
      if (c.foreign) {
        EXPECT_EQ(file_bytes(file), c.text);
      } else if (via == Via::early) {
        EXPECT_FALSE(fs::exists(file));
      } else {
        EXPECT_EQ(file_bytes(file), via == Via::input ? reading_line() : via == Via::lock ? lock_line() : pid_line());
      }
      // Only a lock's list of a dead run's files is acted on.
      const bool lists = (via == Via::lock || via == Via::early) && !c.foreign && c.text.find(listed) != std::string::npos;
      EXPECT_EQ(fs::exists(listed), !lists);
      kq_run_lock::release();
      EXPECT_EQ(fs::exists(file), c.foreign);
      fs::remove(file);
    }
  }
}

// A child process that runs f and then ends as a killed run does, without letting anything go; the
// parent waits for it.
template <typename F>
void in_a_child(F&& f) {
  const pid_t child = test_support::fork_single_threaded();
  ASSERT_GE(child, 0);
  if (child == 0) {
    f();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_TRUE(test_support::wait_child(child, status));
}

// A run killed before it could take the lock (its Solution file not yet known) left its early files
// (the temporary LOG, an AXS copy) with its early lock file: the next run that makes its own early
// lock file in the folder removes them, and the early file; a living run's early file stays. Once the
// lock is taken it lists the early files and the early lock file goes.
TEST_F(RunLock, ARunKilledBeforeTheLockLeavesItsEarlyFilesToTheNext) {
  in_a_child([&] {
    kq_run_lock::reset_for_tests();
    make_file(dir.file("kqxx1.log"), "the killed run's output");
    kq_run_lock::note(dir.file("kqxx1.log"));
    kq_run_lock::take_early(dir.file("kqxx1.lck"));
    make_file(dir.file("kq123.taxs"), "a copy");
    kq_run_lock::note(dir.file("kq123.taxs"));
  });
  ASSERT_TRUE(fs::exists(dir.file("kqxx1.lck")));
  const int live = ::open(dir.file("kqxx3.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);
  const std::string listed = std::to_string(static_cast<long>(::getppid())) + "\n" + dir.file("mine.log") + "\n";
  ASSERT_EQ(::write(live, listed.data(), listed.size()), static_cast<ssize_t>(listed.size()));
  make_file(dir.file("mine.log"), "a living run's output");
  make_file(dir.file("kqxx2.log"), "");
  kq_run_lock::note(dir.file("kqxx2.log"));
  kq_run_lock::take_early(dir.file("kqxx2.lck"));
  EXPECT_FALSE(fs::exists(dir.file("kqxx1.log")));
  EXPECT_FALSE(fs::exists(dir.file("kq123.taxs")));
  EXPECT_FALSE(fs::exists(dir.file("kqxx1.lck")));
  EXPECT_TRUE(fs::exists(dir.file("mine.log")));
  EXPECT_TRUE(fs::exists(dir.file("kqxx3.lck")));
  EXPECT_EQ(file_bytes(dir.file("kqxx2.lck")), lock_line() + dir.file("kqxx2.log") + "\n");
  ::close(live);
  ASSERT_EQ(kq_run_lock::take(dir.file("run.lck")).outcome, kq_run_lock::Outcome::taken);
  EXPECT_FALSE(fs::exists(dir.file("kqxx2.lck")));
  EXPECT_EQ(file_bytes(dir.file("run.lck")), lock_line() + dir.file("kqxx2.log") + "\n");
}

// A run killed after its temporary LOG took its result's name leaves its early lock file under the
// name the next run's temporary LOG gives its own: what it lists goes all the same (an AXS copy was
// left for good, its lock file taken over unread).
TEST_F(RunLock, AKilledRunsEarlyFilesGoWhenTheNextRunsEarlyLockTakesItsName) {
  in_a_child([&] {
    kq_run_lock::reset_for_tests();
    kq_run_lock::take_early(dir.file("kqxx1.lck"));
    make_file(dir.file("kq123.taxs"), "a copy");
    kq_run_lock::note(dir.file("kq123.taxs"));
  });
  ASSERT_NE(file_bytes(dir.file("kqxx1.lck")).find("kq123.taxs"), std::string::npos);
  kq_run_lock::take_early(dir.file("kqxx1.lck"));
  EXPECT_FALSE(fs::exists(dir.file("kq123.taxs")));
  EXPECT_EQ(file_bytes(dir.file("kqxx1.lck")), lock_line());
}

// A servant killed while its master is still at work has ended but is not waited for yet: its early
// lock file names a process that is still there (a zombie) and that holds nothing. What it listed goes
// when the next run makes its early lock file, under another name or under the same one.
TEST_F(RunLock, AnEndedRunNotYetWaitedForLeavesItsEarlyFilesToTheNext) {
  for (const std::string next : {"kqxx2.lck", "kqxx1.lck"}) {
    SCOPED_TRACE(next);
    kq_run_lock::reset_for_tests();
    const pid_t child = test_support::fork_single_threaded();
    ASSERT_GE(child, 0);
    if (child == 0) {
      kq_run_lock::reset_for_tests();
      kq_run_lock::take_early(dir.file("kqxx1.lck"));
      make_file(dir.file("kq123.taxs"), "a copy");
      kq_run_lock::note(dir.file("kq123.taxs"));
      ::_exit(0);
    }
    // Ended, not waited for: still a process to kill(pid, 0).
    ASSERT_TRUE(test_support::wait_ended_unreaped(child));
    ASSERT_EQ(::kill(child, 0), 0);
    ASSERT_NE(file_bytes(dir.file("kqxx1.lck")).find("kq123.taxs"), std::string::npos);
    kq_run_lock::take_early(dir.file(next));
    EXPECT_FALSE(fs::exists(dir.file("kq123.taxs")));
    EXPECT_EQ(file_bytes(dir.file(next)), lock_line());
    if (next != "kqxx1.lck") {
      EXPECT_FALSE(fs::exists(dir.file("kqxx1.lck")));
    }
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    kq_run_lock::reset_for_tests();
    fs::remove(dir.file(next));
  }
}

// The early lock file is never under its name empty or unlocked, so what a killed run can leave of
// it goes with the next run's: an empty one that no run holds (as earlier versions left), and the
// file a run makes under "<name>.<pid>" before it gives it its name, when that process has ended;
// a living process's stays, and so does one locked by a process that is none here (a run in another
// PID namespace making its early lock file), which went.
TEST_F(RunLock, WhatARunKilledWhileMakingItsEarlyLockFileLeavesGoes) {
  const std::string dead = std::to_string(1L << 22);  // no process has that id
  const std::string live = std::to_string(static_cast<long>(::getppid()));
  make_file(dir.file("kqxx1.lck"), "");
  make_file(dir.file("kqxx2.lck." + dead), dead + "\n");
  make_file(dir.file("kqxx3.lck." + live), live + "\n");
  make_file(dir.file("other.lck." + dead), "not an early lock file's");
  make_file(dir.file("kqxx5.lck." + dead), dead + "\n");
  const int held = ::open(dir.file("kqxx5.lck." + dead).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  kq_run_lock::take_early(dir.file("kqxx4.lck"));
  EXPECT_FALSE(fs::exists(dir.file("kqxx1.lck")));
  EXPECT_FALSE(fs::exists(dir.file("kqxx2.lck." + dead)));
  EXPECT_TRUE(fs::exists(dir.file("kqxx3.lck." + live)));
  EXPECT_TRUE(fs::exists(dir.file("other.lck." + dead)));
  EXPECT_TRUE(fs::exists(dir.file("kqxx5.lck." + dead)));
  ::close(held);
  EXPECT_EQ(file_bytes(dir.file("kqxx4.lck")), lock_line());
  EXPECT_FALSE(fs::exists(dir.file("kqxx4.lck." + std::to_string(static_cast<long>(::getpid())))));
}

// An early lock file already under the name: one that no run holds makes way for this run's; one
// that a living run holds stays as it is, and this run goes on without an early lock file.
TEST_F(RunLock, AnEarlyLockFileOfTheNameIsTakenOverOnlyWhenNoRunHoldsIt) {
  const std::string lock = dir.file("kqxx1.lck");
  const std::string listed = std::to_string(static_cast<long>(::getppid())) + "\n" + dir.file("theirs.log") + "\n";
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "not held");
    kq_run_lock::reset_for_tests();
    make_file(lock, listed);
    make_file(dir.file("theirs.log"), "a living run's output");
    const int other = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    if (held) {
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    kq_run_lock::note(dir.file("mine.log"));
    kq_run_lock::take_early(lock);
    EXPECT_EQ(file_bytes(lock), held ? listed : lock_line() + dir.file("mine.log") + "\n");
    EXPECT_TRUE(fs::exists(dir.file("theirs.log")));
    ::close(other);
  }
}

// Another process's lock on a claim file, exclusive (it writes the file) or shared (it reads it),
// naming a process that lives while the test runs; text follows the process id (" reads": the
// claim of a run that reads the file).
int hold_claim(const std::string& claim_file, int mode, const std::string& text = "") {
  const int fd = ::open(claim_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || ::flock(fd, mode | LOCK_NB) != 0) return -1;
  const std::string holder = std::to_string(static_cast<long>(::getppid())) + text + "\n";
  return ::write(fd, holder.data(), holder.size()) == static_cast<ssize_t>(holder.size()) ? fd : -1;
}

// The record lock of the whole file taken on a new open of it (F_OFD_SETLK, l_type F_WRLCK or
// F_RDLCK), as a run on a file system without flock locks holds its claim: the descriptor, or -1.
int hold_record_lock(const std::string& file, short type) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &whole) != 0) return -1;
  return fd;
}

// The marked text of a lock file of another living run (this process's parent) written on fd.
bool write_holder(int fd) {
  const std::string text = "FENMOR lock file\n" + std::to_string(static_cast<long>(::getppid())) + "\n";
  return fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// On a file system that refuses flock locks (ENOLCK, EOPNOTSUPP) a claim or the lock of the work
// files is the record lock of the whole file: held by one writer, shared by readers, let go at the
// end. One that takes no locks of either kind says so (no_locks), for the run to warn that another
// run at the same time would not be stopped.
TEST_F(RunLock, AFileSystemWithoutFlockLocksTakesRecordLocksOrSaysItTakesNone) {
  const std::string name = dir.file("out.sl4"), claim_file = name + ".lck";
  for (const int refusal : {ENOLCK, EOPNOTSUPP}) {
    SCOPED_TRACE(refusal);
    kq_run_lock::testing::refuse_locks(refusal);
    struct Case {
      short other;  // the other run's record lock: F_UNLCK none, F_WRLCK writing, F_RDLCK reading
      bool input;
      kq_run_lock::Outcome outcome;
    };
    const Case cases[] = {{F_UNLCK, false, kq_run_lock::Outcome::taken}, {F_WRLCK, false, kq_run_lock::Outcome::held},
                          {F_WRLCK, true, kq_run_lock::Outcome::held},   {F_RDLCK, false, kq_run_lock::Outcome::held},
                          {F_RDLCK, true, kq_run_lock::Outcome::taken}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.other) + (c.input ? " input" : " result"));
      const int fd = c.other == F_UNLCK ? -1 : hold_record_lock(claim_file, c.other);
      if (fd >= 0) {
        ASSERT_TRUE(write_holder(fd));
      }
      const kq_run_lock::Result r = c.input ? kq_run_lock::claim_input(name) : kq_run_lock::claim(name);
      EXPECT_EQ(r.outcome, c.outcome) << r.reason;
      EXPECT_FALSE(kq_run_lock::no_locks(r));
      if (r.outcome == kq_run_lock::Outcome::taken && !c.input) {
        // Held against another writer while this run has it.
        EXPECT_EQ(hold_record_lock(claim_file, F_WRLCK), -1);
      }
      kq_run_lock::release();
      if (fd >= 0) ::close(fd);
      fs::remove(claim_file);
    }
    const int other = hold_record_lock(dir.file("run.lck"), F_WRLCK);
    ASSERT_TRUE(write_holder(other));
    EXPECT_EQ(kq_run_lock::take(dir.file("run.lck")).outcome, kq_run_lock::Outcome::held);
    ::close(other);
    EXPECT_EQ(kq_run_lock::take(dir.file("run.lck")).outcome, kq_run_lock::Outcome::taken);
    kq_run_lock::reset_for_tests();

    kq_run_lock::testing::refuse_locks(refusal, true);
    for (const bool work : {false, true}) {
      const kq_run_lock::Result r = work ? kq_run_lock::take(dir.file("run.lck")) : kq_run_lock::claim(name);
      EXPECT_EQ(r.outcome, kq_run_lock::Outcome::failed);
      EXPECT_TRUE(kq_run_lock::no_locks(r)) << r.error << " " << r.reason;
      EXPECT_EQ(r.reason, std::strerror(refusal));
      EXPECT_FALSE(fs::exists(work ? dir.file("run.lck") : claim_file)) << "an empty lock file left";
    }
    kq_run_lock::reset_for_tests();
    for (const char* f : {"run.lck", "out.sl4.lck"}) fs::remove(dir.file(f));
  }
}

// Where this run can take no lock, another run that can (a client of a network file system mounted
// with locks, beside this one mounted without) may have just made its claim or lock file, empty
// until it writes its id: this run's failed attempt leaves that file alone, and removes only the
// empty file it made itself.
TEST_F(RunLock, ARunThatTakesNoLocksLeavesAnotherRunsFreshClaimFile) {
  const std::string name = dir.file("out.sl4");
  for (const bool work : {false, true}) {
    SCOPED_TRACE(work ? "lock of the work files" : "claim");
    kq_run_lock::testing::refuse_locks(ENOLCK, true);
    const std::string file = work ? dir.file("run.lck") : name + ".lck";
    const int other = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const kq_run_lock::Result r = work ? kq_run_lock::take(file) : kq_run_lock::claim(name);
    EXPECT_TRUE(kq_run_lock::no_locks(r)) << r.error << " " << r.reason;
    struct stat held {}, named {};
    ASSERT_EQ(::fstat(other, &held), 0);
    ASSERT_EQ(::stat(file.c_str(), &named), 0) << "the other run's file was removed";
    EXPECT_EQ(held.st_ino, named.st_ino);
    ::close(other);
    fs::remove(file);
    kq_run_lock::reset_for_tests();
  }
}

// A result claimed by another run is refused, naming it and whether it writes or reads the file; an
// input is shared with the other runs that read it, refused while one writes it. What this run claims
// holds its id until the end, when the claim file goes (an input's stays while another reader
// shares it). Through a symbolic link the file it leads to is claimed.
TEST_F(RunLock, AResultIsClaimedForOneRunAndAnInputIsSharedByItsReaders) {
  const long other = static_cast<long>(::getppid());
  struct Case {
    int other_mode;  // the other run's lock: 0 none, LOCK_EX writing, LOCK_SH reading
    bool input;      // this run claims the file as an input
    kq_run_lock::Outcome outcome;
  };
  const std::vector<Case> cases = {
      {0, false, kq_run_lock::Outcome::taken},          {0, true, kq_run_lock::Outcome::taken},
      {LOCK_EX, false, kq_run_lock::Outcome::held},     {LOCK_EX, true, kq_run_lock::Outcome::held},
      {LOCK_SH, false, kq_run_lock::Outcome::held},     {LOCK_SH, true, kq_run_lock::Outcome::taken},
  };
  const std::string name = dir.file("out.log"), claim_file = name + ".lck";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.other_mode) + (c.input ? " input" : " result"));
    const int fd = c.other_mode == 0 ? -1 : hold_claim(claim_file, c.other_mode);
    ASSERT_EQ(fd >= 0, c.other_mode != 0);
    const kq_run_lock::Result r = c.input ? kq_run_lock::claim_input(name) : kq_run_lock::claim(name);
    EXPECT_EQ(r.outcome, c.outcome) << r.reason;
    if (r.outcome == kq_run_lock::Outcome::held) {
      EXPECT_EQ(r.holder, other);
      EXPECT_EQ(r.shared, c.other_mode == LOCK_SH);
    } else {
      EXPECT_EQ(file_bytes(claim_file), c.input ? reading_line() : pid_line());
      EXPECT_EQ((c.input ? kq_run_lock::claim_input(name) : kq_run_lock::claim(name)).outcome,
                kq_run_lock::Outcome::taken);  // already this run's
    }
    kq_run_lock::release();
    EXPECT_EQ(fs::exists(claim_file), fd >= 0) << "the claim file of a holder that lives must stay";
    if (fd >= 0) ::close(fd);
    fs::remove(claim_file);
  }
  const std::string target = dir.file("kept.sl4"), link = dir.file("link.sl4");
  fs::create_symlink("kept.sl4", link);
  ASSERT_EQ(kq_run_lock::claim(link).outcome, kq_run_lock::Outcome::taken);
  EXPECT_TRUE(fs::exists(target + ".lck"));
  EXPECT_FALSE(fs::exists(link + ".lck"));
  kq_run_lock::release();
  EXPECT_FALSE(fs::exists(target + ".lck"));
}

// How many descriptors of this process are open on the file at path.
int descriptors_on(const fs::path& path) {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    n += fs::read_symlink(e.path(), ec) == path;
  }
  return n;
}

// Whether the thread tid of this process is asleep (state "S" in its stat line, after the name).
bool asleep(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close, 3, ") S") == 0;
}

// The last reader of an input takes its claim file's lock alone for a moment before it removes the file:
// a run that claims the name meanwhile waits for the new file, as a reader or a writer, and is not refused.
// The holder lets go once the claim has met its lock and waits between tries (the claim's descriptor
// open on the file, the claiming thread asleep), however long the machine takes to get there.
TEST_F(RunLock, AClaimMeetingTheLastReaderLettingGoWaitsForIt) {
  const std::string name = dir.file("base.har"), claim_file = name + ".lck";
  const pid_t claimant = ::gettid();
  for (const bool input : {true, false}) {
    SCOPED_TRACE(input ? "input" : "result");
    const int fd = hold_claim(claim_file, LOCK_EX, " reads");
    ASSERT_GE(fd, 0);
    const fs::path held = fs::canonical(claim_file);
    std::thread letting_go([&] {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!(descriptors_on(held) >= 2 && asleep(claimant)) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
      ::unlink(claim_file.c_str());
      ::close(fd);
    });
    const kq_run_lock::Result r = input ? kq_run_lock::claim_input(name) : kq_run_lock::claim(name);
    letting_go.join();
    EXPECT_EQ(r.outcome, kq_run_lock::Outcome::taken) << "refused, holder " << r.holder;
    EXPECT_EQ(file_bytes(claim_file), input ? reading_line() : pid_line());
    kq_run_lock::release();
    EXPECT_FALSE(fs::exists(claim_file));
  }
}

// A run that writes the file (or holds the lock of its work files) is refused at once, as a result
// or as an input, even when it lets go a moment later: waiting for it, a second run would write the
// file after the first had ended, each saying it had written it. The holder lets go as soon as the
// claim has met its lock and is asleep, or once the claim has returned.
TEST_F(RunLock, AClaimMeetingAWriterIsRefusedAtOnceThoughItEndsSoon) {
  enum class Via { result, input, lock };
  const pid_t claimant = ::gettid();
  for (const Via via : {Via::result, Via::input, Via::lock}) {
    SCOPED_TRACE(via == Via::result ? "result" : via == Via::input ? "input" : "lock");
    const std::string name = dir.file("base_upd.har");
    const std::string held_file = via == Via::lock ? dir.file("run.lck") : name + ".lck";
    const int fd = hold_claim(held_file, LOCK_EX);
    ASSERT_GE(fd, 0);
    const fs::path held = fs::canonical(held_file);
    std::atomic<bool> returned{false};
    std::thread ending([&] {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!returned && !(descriptors_on(held) >= 2 && asleep(claimant)) &&
             std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
      ::unlink(held_file.c_str());
      ::close(fd);
    });
    const kq_run_lock::Result r = via == Via::result  ? kq_run_lock::claim(name)
                                  : via == Via::input ? kq_run_lock::claim_input(name)
                                                      : kq_run_lock::take(held_file);
    returned = true;
    ending.join();
    EXPECT_EQ(r.outcome, kq_run_lock::Outcome::held);
    EXPECT_EQ(r.holder, static_cast<long>(::getppid()));
    EXPECT_FALSE(r.shared);
    EXPECT_FALSE(kq_run_lock::held());
    kq_run_lock::release();
    EXPECT_FALSE(fs::exists(held_file));
  }
}

// A file the run reads or writes under the name of its Solution file without the suffix claims the
// lock file of its work files: the run holds both in one lock, whichever comes first, and is not
// refused by itself; another process's claim of the name is refused meanwhile.
TEST_F(RunLock, AFileNamedAsTheLockFilesStemIsClaimedUnderTheRunsOwnLock) {
  const std::string stem = dir.file("lin"), lock = stem + ".lck";
  struct Case {
    bool claim_first;
    bool input;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.claim_first ? "claimed, then locked" : "locked, then claimed") +
                 (c.input ? " input" : " result"));
    const auto claim = [&] { return c.input ? kq_run_lock::claim_input(stem) : kq_run_lock::claim(stem); };
    if (c.claim_first) {
      ASSERT_EQ(claim().outcome, kq_run_lock::Outcome::taken);
    }
    const kq_run_lock::Result t = kq_run_lock::take(lock);
    EXPECT_EQ(t.outcome, kq_run_lock::Outcome::taken) << "refused, holder " << t.holder;
    if (!c.claim_first) {
      EXPECT_EQ(claim().outcome, kq_run_lock::Outcome::taken);
    }
    EXPECT_TRUE(kq_run_lock::held());
    EXPECT_EQ(file_bytes(lock), lock_line());
    EXPECT_EQ(hold_claim(lock, LOCK_SH), -1) << "another run reads the file meanwhile";
    kq_run_lock::release();
    EXPECT_FALSE(fs::exists(lock));
  }
}

// A run ended by SIGTERM, SIGINT, SIGHUP or SIGXCPU (a CPU time limit) removes the files its lock file
// (or its early lock file) lists, the lock file and its claim files, then ends by the signal; the other
// files stay. Before, SIGXCPU ended the run at once and left them all.
TEST_F(RunLock, ARunEndedByASignalRemovesItsListedFiles) {
  for (const bool early : {false, true}) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGXCPU}) {
      SCOPED_TRACE(std::string(early ? "early " : "") + strsignal(sig));
      make_file(dir.file("old.sl4"), "an earlier result");
      const std::string lock = dir.file(early ? "kqxx1.lck" : "run.lck");
      const pid_t child = test_support::fork_single_threaded();
      ASSERT_GE(child, 0);
      if (child == 0) {
        start_run_with_work_file();
        if (early)
          kq_run_lock::take_early(lock);
        else if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken)
          ::_exit(3);
        make_file(dir.file("run.sl4.1.tmp"), "a result being written");
        kq_run_lock::note(dir.file("run.sl4.1.tmp"));
        if (kq_run_lock::claim(dir.file("run.sl4")).outcome != kq_run_lock::Outcome::taken ||
            kq_run_lock::claim_input(dir.file("base.har")).outcome != kq_run_lock::Outcome::taken)
          ::_exit(5);
        kq_run_lock::end_by_signals();
        const struct rlimit no_core {0, 0};  // SIGXCPU's default action would write one
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::raise(sig);
        ::_exit(4);
      }
      int status = 0;
      ASSERT_TRUE(test_support::wait_child(child, status));
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
      EXPECT_FALSE(fs::exists(dir.file("run.swk")));
      EXPECT_FALSE(fs::exists(dir.file("run.sl4.1.tmp")));
      EXPECT_FALSE(fs::exists(lock));
      EXPECT_FALSE(fs::exists(dir.file("run.sl4.lck")));
      EXPECT_FALSE(fs::exists(dir.file("base.har.lck")));
      EXPECT_EQ(file_bytes(dir.file("old.sl4")), "an earlier result");
    }
  }
}

// A run whose folder is moved away while it works, and a new folder made under the folder's name,
// then ended by a signal: the files it listed and its servant's work folder there go from the moved
// folder, its own, and the new folder's files and work folder of those names stay. Before, the names
// it had listed, and the work folder's, led the removal to the new folder.
TEST_F(RunLock, ASignalEndsARunWhoseFolderMovedWithItsOwnFilesAlone) {
  const std::string work = dir.file("work"), moved = dir.file("moved");
  fs::create_directory(work);
  const pid_t child = test_support::fork_single_threaded();
  ASSERT_GE(child, 0);
  if (child == 0) {
    kq_run_lock::reset_for_tests();
    if (::chdir(work.c_str()) != 0) ::_exit(6);
    if (kq_run_lock::take("run.lck").outcome != kq_run_lock::Outcome::taken) ::_exit(3);
    make_file(work + "/run.swk", "the run's work file");
    kq_run_lock::note("run.swk");
    kq_run_lock::note_work_folder(1, "run-ms2", {"servant-*"});
    fs::create_directory(work + "/run-ms2");
    make_file(work + "/run-ms2/servant-job.ms0", "the run's servant file");
    fs::rename(work, moved);
    fs::create_directories(work + "/run-ms2");
    make_file(work + "/run.swk", "another run's");
    make_file(work + "/run.lck", "another run's lock");
    make_file(work + "/run-ms2/servant-job.ms0", "another run's servant file");
    end_child(true);
  }
  int status = 0;
  ASSERT_TRUE(test_support::wait_child(child, status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(fs::exists(moved + "/run.swk"));
  EXPECT_FALSE(fs::exists(moved + "/run.lck"));
  EXPECT_EQ(file_bytes(work + "/run.swk"), "another run's");
  EXPECT_EQ(file_bytes(work + "/run.lck"), "another run's lock");
  EXPECT_FALSE(fs::exists(moved + "/run-ms2"));
  EXPECT_EQ(file_bytes(work + "/run-ms2/servant-job.ms0"), "another run's servant file");
}

// A library that ends the process through exit() in the middle of the run (OpenMP when it cannot
// have a thread's stack ends it with status 1 and its own line) leaves no work files, lock or claims,
// and the run says on standard error that it was ended, with status 1 even where the library gave 0;
// after the run's end an exit is the program's own and passes as it is.
TEST_F(RunLock, ARunEndedByALibrarysExitRemovesItsListedFiles) {
  for (const bool ended_first : {false, true}) {
    SCOPED_TRACE(ended_first ? "after the run's end" : "in the middle of the run");
    make_file(dir.file("old.sl4"), "an earlier result");
    const std::string lock = dir.file("run.lck");
    const std::string said = dir.file("stderr.txt");
    const pid_t child = fork_run_saying_to(said);
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken ||
          kq_run_lock::claim(dir.file("run.sl4")).outcome != kq_run_lock::Outcome::taken)
        ::_exit(3);
      kq_run_lock::end_by_exit();
      if (ended_first) kq_run_lock::release();
      std::exit(0);
    }
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const std::string text = file_bytes(said);
    if (ended_first) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(text, "");
      fs::remove(dir.file("run.swk"));
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_NE(text.find(" E-The run was ended by a library it uses"), std::string::npos) << text;
      EXPECT_FALSE(fs::exists(dir.file("run.swk")));
    }
    EXPECT_FALSE(fs::exists(lock));
    EXPECT_FALSE(fs::exists(dir.file("run.sl4.lck")));
    EXPECT_EQ(file_bytes(dir.file("old.sl4")), "an earlier result");
  }
}

// Memory that runs out where no code may throw ends the run as a signal does, with an E- line and
// status 1, its listed files removed; so does memory that runs out again as the run's fatal end
// reports it (before, that end's lines alone went and the listed files stayed); another exception
// that no code catches still aborts. The screen's lines written before the end reach it, those
// still buffered too (a screen that is a file; the last is not even a whole line).
void fail(bool memory) {
  if (memory) throw std::bad_alloc();
  throw std::runtime_error("an internal fault");
}
void throw_where_none_may(bool memory) noexcept { fail(memory); }

TEST_F(RunLock, MemoryThatRunsOutWhereNoneMayThrowEndsTheRunWithItsFilesRemoved) {
  enum class End { uncaught_memory, another_exception, at_the_fatal_end };
  for (const End end : {End::uncaught_memory, End::another_exception, End::at_the_fatal_end}) {
    SCOPED_TRACE(static_cast<int>(end));
    const bool memory = end != End::another_exception;
    const std::string lock = dir.file("run.lck");
    const std::string said = dir.file("stderr.txt");
    const std::string screen = dir.file("stdout.txt");
    std::fflush(stdout);  // the child's standard output holds none of this process's lines
    const pid_t child = fork_run_saying_to(said);
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int out = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, 1) < 0) ::_exit(6);
      console::current().stdout_write(" The run's last words");
      if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken) ::_exit(3);
      if (end == End::at_the_fatal_end) kq_run_lock::end_out_of_memory();
      kq_run_lock::settle_results();  // as at the end of the run, where nothing else will remove them
      kq_run_lock::end_by_uncaught_memory_failure();
      throw_where_none_may(memory);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    if (memory) {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_NE(file_bytes(said).find(" E-Not enough memory for this run: its work files are removed."),
                std::string::npos)
          << file_bytes(said);
      EXPECT_FALSE(fs::exists(dir.file("run.swk")));
      EXPECT_FALSE(fs::exists(lock));
      EXPECT_EQ(file_bytes(screen), " The run's last words");
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
      kq_run_lock::reset_for_tests();
      fs::remove(lock);
      fs::remove(dir.file("run.swk"));
    }
  }
}

// A run that ends while its set of results (a Solution file, its companion, an updated data file,
// each over an earlier file) changes places with the earlier files, once the first has its name:
// killed, out of memory where none may throw, or unable to put an earlier file back when a later
// member cannot take its name. No earlier file is lost: the memory handler, or the next run that
// takes the lock, puts the earlier set back (or, where the file system could not exchange two names
// and an earlier file is gone already, finishes the new set), saying so in one "%%" line, and
// nothing is left under another name.
void memory_runs_out() noexcept { fail(true); }
void killed() { ::raise(SIGKILL); }

// The files of the folder named, staged as a set of results (the first the principal one) and
// written, each "new <name>".
bool write_new_set(const std::string& folder, const std::vector<std::string>& set) {
  fio::testing::reset();
  fio::set_result_staging(true);
  fio::set_temporary_note(&termination_types::note_temporary_file);
  int unit = 50;
  for (const std::string& f : set) {
    const std::string path = folder + "/" + f;
    fio::stage_result(path, f == set.front() ? fio::Role::principal : fio::Role::companion);
    fio::OpenSpec spec;
    spec.file = path;
    spec.status = fio::Status::replace;
    if (fio::open(unit, spec) != 0 || fio::write_line(unit, "new " + f) != 0 || fio::close(unit) != 0) return false;
    ++unit;
  }
  return true;
}

// In a forked run: the lock taken, the set written over the earlier files (see write_new_set), what
// arm sets up, then the set settled. The run ends with status 0 when the set took its names, 7 when
// it named problems (3: no lock, 5: a write failed), unless arm has it end before.
[[noreturn]] void settle_new_set(const std::string& lock, const std::string& folder, const std::vector<std::string>& set,
                                 const std::function<void()>& arm) {
  if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken) ::_exit(3);
  kq_run_lock::end_by_uncaught_memory_failure();
  if (!write_new_set(folder, set)) ::_exit(5);
  arm();
  kq_run_lock::settle_results();
  const std::vector<std::string> problems = fio::settle_results(false);
  kq_run_lock::release();
  ::_exit(problems.empty() ? 0 : 7);
}

TEST_F(RunLock, ARunEndedWhileItSettlesItsResultsLosesNoEarlierFile) {
  enum class End { killed, memory, put_back_fails };
  struct Case {
    End end;
    bool exchange;        // the file system can exchange two names
    bool linked = false;  // the Solution file is a link into another folder, where its record is then
  };
  for (const Case c : {Case{End::killed, true}, Case{End::killed, false}, Case{End::memory, true},
                       Case{End::put_back_fails, true}, Case{End::killed, true, true}}) {
    SCOPED_TRACE(std::string(c.end == End::killed ? "killed" : c.end == End::memory ? "out of memory" : "no put back") +
                 (c.exchange ? "" : ", no exchange") + (c.linked ? ", linked" : ""));
    const std::string lock = dir.file("run.lck"), said = dir.file("stderr.txt");
    const std::vector<std::string> set = {"run.sl4", "run.slc", "upd.har"};
    const std::string elsewhere = dir.file("elsewhere");
    if (c.linked) {
      fs::create_directory(elsewhere);
      fs::create_symlink(elsewhere + "/run.sl4", dir.file("run.sl4"));
    }
    for (const std::string& f : set) make_file(dir.file(f), "earlier " + f);
    const pid_t child = fork_run_saying_to(said);
    ASSERT_GE(child, 0);
    if (child == 0) {
      settle_new_set(lock, dir.path(), set, [&] {
        if (!c.exchange) fio::testing::fail_operations(fio::testing::Op::exchange, 1, 100, EINVAL);
        if (c.end == End::put_back_fails) {
          fs::remove(dir.file("upd.har"));
          fs::create_directory(dir.file("upd.har"));
          fio::testing::fail_operations(fio::testing::Op::put_back, 1, 100);
        } else {
          fio::testing::after_placing(c.end == End::killed ? &killed : [] { memory_runs_out(); });
        }
      });
    }
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    const std::string pid = std::to_string(static_cast<long>(child));
    const std::string sl4 = c.linked ? elsewhere + "/run.sl4" : dir.file("run.sl4");
    const std::string record = sl4 + "." + pid + ".settling";
    const std::string text = file_bytes(said);
    if (c.end == End::killed) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), c.end == End::memory ? 1 : 7);
    }
    if (c.end == End::memory) {
      // Settled by the run itself, which left no lock file.
      EXPECT_NE(text.find(" E-Not enough memory for this run"), std::string::npos) << text;
      EXPECT_NE(text.find(" %% The results this run was settling are put back: the earlier files are under their names "
                          "again.\n"),
                std::string::npos)
          << text;
      EXPECT_FALSE(fs::exists(lock));
    } else {
      // The earlier files wait where the run left them, beside the record the lock file lists.
      EXPECT_NE(file_bytes(lock).find(record + "\n"), std::string::npos) << file_bytes(lock);
      if (c.exchange) {
        EXPECT_EQ(file_bytes(sl4 + "." + pid + ".old"), "earlier run.sl4");
      }
      const kq_run_lock::Result r = kq_run_lock::take(lock);
      ASSERT_EQ(r.outcome, kq_run_lock::Outcome::taken) << r.reason;
      const std::string said_by_next =
          " %% An earlier run of these files ended while it settled its results" +
          std::string(c.exchange ? ": they are put back, each earlier file under its name again ('"
                                 : ": its new results are all in place now ('") +
          record + "').";
      EXPECT_EQ(r.settled, std::vector<std::string>{said_by_next});
      kq_run_lock::release();
    }
    for (const std::string& f : set) {
      if (c.end == End::put_back_fails && f == "upd.har") continue;
      EXPECT_EQ(file_bytes(dir.file(f)), (c.exchange ? "earlier " : "new ") + f + (c.exchange ? "" : "\n")) << f;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // The work file of a run that reached its end is the end's to remove, which the child skips.
    std::vector<std::string> want = {"run.sl4", "run.slc", "stderr.txt", "upd.har"};
    if (c.end == End::put_back_fails) want.insert(want.begin() + 2, "run.swk");
    if (c.linked) want.insert(want.begin(), "elsewhere");
    EXPECT_EQ(left, want);
    if (c.linked) {
      std::vector<std::string> there;
      for (const auto& e : fs::directory_iterator(elsewhere)) there.push_back(e.path().filename().string());
      EXPECT_EQ(there, std::vector<std::string>{"run.sl4"});
    }
    for (const std::string& n : left) fs::remove_all(dir.file(n));
    kq_run_lock::reset_for_tests();
  }
}

// A set with members in another folder than its Solution file's (an updated data file and a second
// one there), killed once the first member has its name: beside the first member in that folder lies
// a copy of the set's record, so that a run that writes a file there meets it as it meets one beside
// the Solution file, without the lock file that lists the record; the next run that takes that lock
// settles the set from the record, says so once, and removes the copy with it. Before, that folder
// held no record, and a run of another Command file wrote its files as if no set were left there.
TEST_F(RunLock, ASetWithMembersInAnotherFolderLeavesItsRecordThereToo) {
  const std::string lock = dir.file("run.lck"), said = dir.file("stderr.txt");
  fs::create_directory(dir.file("other"));
  const std::vector<std::string> set = {"run.sl4", "other/upd.har", "run.slc", "other/upd2.har"};
  for (const std::string& f : set) make_file(dir.file(f), "earlier " + f);
  const pid_t child = fork_run_saying_to(said);
  ASSERT_GE(child, 0);
  if (child == 0) settle_new_set(lock, dir.path(), set, [] { fio::testing::after_placing(&killed); });
  int status = 0;
  ASSERT_TRUE(test_support::wait_child(child, status));
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status << " " << file_bytes(said);
  const std::string pid = std::to_string(static_cast<long>(child));
  const std::string record = dir.file("run.sl4." + pid + ".settling"), copy = dir.file("other/upd.har." + pid + ".settling");
  ASSERT_TRUE(fs::exists(record));
  EXPECT_EQ(file_bytes(copy), file_bytes(record));
  EXPECT_NE(file_bytes(lock).find(copy + "\n"), std::string::npos) << file_bytes(lock);
  kq_run_lock::reset_for_tests();
  EXPECT_EQ(kq_run_lock::left_set_naming(dir.file("other/upd2.har")), copy);
  const kq_run_lock::Result r = kq_run_lock::take(lock);
  ASSERT_EQ(r.outcome, kq_run_lock::Outcome::taken) << r.reason;
  EXPECT_EQ(r.settled, std::vector<std::string>{" %% An earlier run of these files ended while it settled its results: "
                                                "they are put back, each earlier file under its name again ('" +
                                                record + "')."});
  kq_run_lock::release();
  EXPECT_EQ(kq_run_lock::left_set_naming(dir.file("other/upd2.har")), "");
  for (const std::string& f : set) EXPECT_EQ(file_bytes(dir.file(f)), "earlier " + f) << f;
  const auto names_in = [&](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"other", "run.sl4", "run.slc", "stderr.txt"}));
  EXPECT_EQ(names_in(dir.file("other")), (std::vector<std::string>{"upd.har", "upd2.har"}));
  kq_run_lock::reset_for_tests();
}

// A set left where its new files cannot all be moved yet, on a file system that cannot exchange two
// names (the Solution file has replaced its earlier file, the others wait under their temporary
// names): the record stays, and so do the new files it names, whoever ends then: the next run that
// takes the lock (which lists them again), that run ended by a signal, or the run itself out of
// memory. A later run finishes the set: every file new, nothing left beside them.
TEST_F(RunLock, ASetThatCannotBeFinishedYetKeepsTheNewFilesItsRecordNames) {
  enum class Stuck { next_run, next_run_signalled, own_end };
  for (const Stuck stuck : {Stuck::next_run, Stuck::next_run_signalled, Stuck::own_end}) {
    SCOPED_TRACE(stuck == Stuck::next_run ? "next run" : stuck == Stuck::own_end ? "own end" : "next run, signalled");
    const std::string lock = dir.file("run.lck"), said = dir.file("stderr.txt");
    const std::vector<std::string> set = {"run.sl4", "run.slc", "upd.har"};
    for (const std::string& f : set) make_file(dir.file(f), "earlier " + f);
    const pid_t child = fork_run_saying_to(said);
    ASSERT_GE(child, 0);
    if (child == 0) {
      settle_new_set(lock, dir.path(), set, [&] {
        fio::testing::fail_operations(fio::testing::Op::exchange, 1, 100, EINVAL);
        if (stuck == Stuck::own_end) fio::testing::fail_operations(fio::testing::Op::settle_move, 1, 100);
        fio::testing::after_placing(stuck == Stuck::own_end ? [] { memory_runs_out(); } : &killed);
      });
    }
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    const std::string pid = std::to_string(static_cast<long>(child));
    const std::string record = dir.file("run.sl4." + pid + ".settling");
    const std::vector<std::string> waiting = {dir.file("run.slc." + pid + ".tmp"), dir.file("upd.har." + pid + ".tmp")};
    const std::string cannot = " %% An earlier run of these files ended while it settled its results, and they could "
                               "not all be moved: '" + record + "' names each file, for the next run to settle.";
    if (stuck == Stuck::own_end) {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_NE(file_bytes(said).find(" %% The results this run was settling could not all be moved"), std::string::npos)
          << file_bytes(said);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    if (stuck == Stuck::next_run) {
      fio::testing::fail_operations(fio::testing::Op::settle_move, 1, 100);
      const kq_run_lock::Result r = kq_run_lock::take(lock);
      ASSERT_EQ(r.outcome, kq_run_lock::Outcome::taken) << r.reason;
      EXPECT_EQ(r.settled, std::vector<std::string>{cannot});
      for (const std::string& f : waiting)
        EXPECT_NE(file_bytes(lock).find(f + "\n"), std::string::npos) << f << "\n" << file_bytes(lock);
      fio::testing::reset();
      kq_run_lock::reset_for_tests();
    } else if (stuck == Stuck::next_run_signalled) {
      const pid_t next = fork_run_saying_to(said);
      ASSERT_GE(next, 0);
      if (next == 0) {
        fio::testing::fail_operations(fio::testing::Op::settle_move, 1, 100);
        const kq_run_lock::Result r = kq_run_lock::take(lock);
        if (r.outcome != kq_run_lock::Outcome::taken || r.settled != std::vector<std::string>{cannot}) ::_exit(3);
        kq_run_lock::end_by_signals();
        ::raise(SIGTERM);
        ::_exit(4);
      }
      ASSERT_TRUE(test_support::wait_child(next, status));
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    }
    for (const std::string& f : waiting) EXPECT_EQ(file_bytes(f), "new " + fs::path(f).stem().stem().string() + "\n");
    EXPECT_TRUE(fs::exists(record));
    const kq_run_lock::Result r = kq_run_lock::take(lock);
    ASSERT_EQ(r.outcome, kq_run_lock::Outcome::taken) << r.reason;
    EXPECT_EQ(r.settled, std::vector<std::string>{" %% An earlier run of these files ended while it settled its results: "
                                                  "its new results are all in place now ('" + record + "')."});
    kq_run_lock::release();
    for (const std::string& f : set) EXPECT_EQ(file_bytes(dir.file(f)), "new " + f + "\n") << f;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"run.sl4", "run.slc", "stderr.txt", "upd.har"}));
    for (const std::string& n : left) fs::remove_all(dir.file(n));
    kq_run_lock::reset_for_tests();
  }
}

// A run whose lock cannot be taken (the folder's file system takes none) goes on listing its files in
// its early lock file, the record of the set it settles among them: killed as it settles, its earlier
// files wait beside that record, and the next run's early lock (the same folder) puts them back.
TEST_F(RunLock, ASetLeftListedInAnEarlyLockFileIsSettledByTheNextRunsEarlyLock) {
  const std::string early = dir.file("kqx01.lck"), said = dir.file("stderr.txt");
  const std::vector<std::string> set = {"run.sl4", "run.slc"};
  for (const std::string& f : set) make_file(dir.file(f), "earlier " + f);
  const pid_t child = fork_run_saying_to(said);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!kq_run_lock::take_early(early)) ::_exit(3);
    kq_run_lock::testing::refuse_locks(ENOLCK, true);
    if (!kq_run_lock::no_locks(kq_run_lock::take(dir.file("run.lck")))) ::_exit(4);
    if (!write_new_set(dir.path(), set)) ::_exit(5);
    fio::testing::after_placing(&killed);
    kq_run_lock::settle_results();
    fio::settle_results(false);
    ::_exit(6);
  }
  int status = 0;
  ASSERT_TRUE(test_support::wait_child(child, status));
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status << " " << file_bytes(said);
  const std::string record = dir.file("run.sl4." + std::to_string(static_cast<long>(child)) + ".settling");
  ASSERT_NE(file_bytes(early).find(record + "\n"), std::string::npos) << file_bytes(early);
  ASSERT_TRUE(kq_run_lock::take_early(early));
  for (const std::string& f : set) EXPECT_EQ(file_bytes(dir.file(f)), "earlier " + f) << f;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"kqx01.lck", "run.sl4", "run.slc", "stderr.txt"}));
  kq_run_lock::reset_for_tests();
}

// The record of a set an earlier run left unsettled names a result this run would write (as a member,
// its new file waiting under that run's temporary name): the result is in the way of that set, which
// would replace it or never be whole. Found when this run's lock listed the record and could not settle
// it (the result in another folder than the record), and when the record lies beside the result, of a
// run that has ended or had this run's process id; not for a living run's record (it settles its set
// now, under its claims), nor for a file the record does not name.
TEST_F(RunLock, AResultThatASetLeftUnsettledNamesIsFound) {
  const std::string dead = std::to_string(1L << 22), own = std::to_string(static_cast<long>(::getpid())),
                    live = std::to_string(static_cast<long>(::getppid()));
  fs::create_directory(dir.file("sub"));
  const std::string upd = dir.file("sub/upd.har"), waiting_new = upd + "." + dead + ".tmp";
  make_file(upd, "earlier");
  make_file(waiting_new, "new");
  struct stat sb {};
  ASSERT_EQ(::stat(waiting_new.c_str(), &sb), 0);
  const std::string listed = dir.file("run.sl4." + dead + ".settling");
  make_file(listed, "FENMOR settling\n" + dead + "\nx " + std::to_string(sb.st_dev) + " " + std::to_string(sb.st_ino) +
                        "\n" + upd + "\ndone\n");
  make_file(dir.file("run.lck"), "FENMOR lock file\n" + dead + "\n" + listed + "\n");
  fio::testing::fail_operations(fio::testing::Op::settle_move, 1, 100);
  ASSERT_EQ(kq_run_lock::take(dir.file("run.lck")).outcome, kq_run_lock::Outcome::taken);
  fio::testing::reset();
  EXPECT_EQ(kq_run_lock::left_set_naming(upd), listed);
  EXPECT_EQ(kq_run_lock::left_set_naming(dir.file("sub/other.har")), "");
  kq_run_lock::reset_for_tests();
  EXPECT_EQ(kq_run_lock::left_set_naming(upd), "") << "a record in another folder, listed in another lock file";
  fs::remove(listed);
  for (const std::string& pid : {dead, own, live}) {
    SCOPED_TRACE(pid);
    const std::string beside = dir.file("sub/out.sl4." + pid + ".settling");
    make_file(beside, "FENMOR settling\n" + pid + "\nn 0 0\n" + dir.file("sub/out.sl4") + "\nx 0 0\n" + upd + "\n");
    EXPECT_EQ(kq_run_lock::left_set_naming(upd), pid == live ? "" : beside);
    EXPECT_EQ(kq_run_lock::left_set_naming(dir.file("sub/out.sl4." + pid + ".old")), pid == live ? "" : beside);
    EXPECT_EQ(kq_run_lock::left_set_naming(dir.file("sub/other.har")), "");
    fs::remove(beside);
  }
}

// A signal that reaches another thread of the run (sent to that thread, or to the process while the
// run's own thread blocks it, as it does while it changes what the handler reads) is handled on the
// run's thread once that thread lets it in: the run goes on until then, then ends as above.
TEST_F(RunLock, ASignalThatReachesAnotherThreadIsHandledOnTheRunsThread) {
  for (const bool to_thread : {true, false}) {
    SCOPED_TRACE(to_thread ? "sent to the other thread" : "sent to the process");
    const std::string lock = dir.file("run.lck");
    const std::string went_on = dir.file("went-on");
    fs::remove(went_on);
    const pid_t child = test_support::fork_single_threaded();
    ASSERT_GE(child, 0);
    if (child == 0) {
      start_run_with_work_file();
      if (kq_run_lock::take(lock).outcome != kq_run_lock::Outcome::taken ||
          kq_run_lock::claim(dir.file("run.sl4")).outcome != kq_run_lock::Outcome::taken)
        ::_exit(3);
      kq_run_lock::end_by_signals();
      std::thread other([] {
        for (;;) ::pause();
      });
      sigset_t ending, before;
      ::sigemptyset(&ending);
      ::sigaddset(&ending, SIGTERM);
      ::pthread_sigmask(SIG_BLOCK, &ending, &before);
      if (to_thread)
        ::pthread_kill(other.native_handle(), SIGTERM);
      else
        ::kill(::getpid(), SIGTERM);
      // Passed on to this thread, where it waits while blocked: pending on this thread itself, not
      // only on the process (whose pending signals any thread may take).
      const auto pending_here = [] {
        std::ifstream status("/proc/thread-self/status");
        for (std::string line; std::getline(status, line);)
          if (line.starts_with("SigPnd:")) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
        return false;
      };
      bool passed_on = false;
      for (int k = 0; k < 5000 && !(passed_on = pending_here()); ++k) ::usleep(2000);
      if (!passed_on) ::_exit(5);
      make_file(went_on, "");
      ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::exists(went_on)) << "the other thread ended the run while its own thread blocked the signal";
    EXPECT_FALSE(fs::exists(dir.file("run.swk")));
    EXPECT_FALSE(fs::exists(lock));
    EXPECT_FALSE(fs::exists(dir.file("run.sl4.lck")));
  }
}

}  // namespace
