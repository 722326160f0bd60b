// The record I/O layer's outputs: a write the system refuses reaches the handler once, naming the file;
// results written under a temporary name take their names only when the run settles them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::span<const std::byte> bytes_of(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

struct Refusal {
  std::string name;
  int error = 0;
  bool reading = false;
};
std::vector<Refusal> refusals;
void note_refusal(const std::string& name, int error, bool reading) { refusals.push_back({name, error, reading}); }

// The descriptor the process holds open on the file at path, -1 when none.
int descriptor_of(const std::string& path) {
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(e.path(), ec) == fs::path(path)) return std::stoi(e.path().filename().string());
  }
  return -1;
}

class FioOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    fio::testing::reset();
    fio::set_result_staging(true);
    refusals.clear();
  }
  void TearDown() override { fio::testing::reset(); }
  int open(int unit, const std::string& name, fio::Status st, fio::Access acc, fio::Form form,
           fio::Action action = fio::Action::unspecified) {
    fio::OpenSpec s;
    s.file = name;
    s.status = st;
    s.access = acc;
    s.form = form;
    s.action = action;
    return fio::open(unit, s, &msg);
  }
  int open_new_text(int unit, const std::string& name) {
    return open(unit, name, fio::Status::replace, fio::Access::sequential, fio::Form::formatted);
  }
  // "<device> <inode>" of the file at path, as a record of a set names a member.
  static std::string identity(const std::string& path) {
    struct stat sb {};
    if (::lstat(path.c_str(), &sb) != 0) return "0 0";
    return std::to_string(sb.st_dev) + " " + std::to_string(sb.st_ino);
  }
  // The working folder "work" with an earlier file run.sl4, the result run.sl4 staged and written there
  // ("new"), then the folder moved away to "moved" (the test goes back to its own folder at its end).
  void result_written_then_folder_moved() {
    fs::create_directory(dir.file("work"));
    make_file(dir.file("work/run.sl4"), "earlier");
    ASSERT_EQ(::chdir(dir.file("work").c_str()), 0);
    fio::stage_result("run.sl4");
    start_text(50, "run.sl4", "new");
    ASSERT_EQ(fio::close(50), 0);
    fs::rename(dir.file("work"), dir.file("moved"));
  }
  // A new text file on the unit with one line written.
  void start_text(int unit, const std::string& name, const std::string& line) {
    ASSERT_EQ(open_new_text(unit, name), 0) << msg;
    ASSERT_EQ(fio::write_line(unit, line), 0);
  }
  // Two staged results, run.log and run.sl4, each written whole over an earlier file of its name.
  void two_whole_results() {
    for (const char* name : {"run.log", "run.sl4"}) {
      make_file(dir.file(name), "earlier\n");
      fio::stage_result(dir.file(name));
    }
    start_text(50, dir.file("run.log"), "new log");
    start_text(51, dir.file("run.sl4"), "new sl4");
    for (const int u : {50, 51}) ASSERT_EQ(fio::close(u), 0);
  }
  // A result staged in its role: written whole with its text, or removed (no text).
  struct Member {
    std::string name;
    fio::Role role;
    const char* text;
  };
  // Stages the members in the order given, then writes or removes each.
  void write_set(const std::vector<Member>& members) {
    for (const Member& m : members) fio::stage_result(m.name, m.role);
    int unit = 50;
    for (const Member& m : members)
      if (m.text) start_text(unit++, m.name, m.text);
    for (int u = 50; u < unit; ++u) ASSERT_EQ(fio::close(u), 0);
    for (const Member& m : members) {
      if (!m.text) {
        EXPECT_TRUE(fio::remove_result(m.name));
      }
    }
  }
  // The names in the scratch directory.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(dir.path())) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }
  ScratchDir dir;
  std::string msg;
};

// The system refuses data past a size: every kind of transfer and the flush of buffered data report
// the failure to the handler once, with the file's name and the system's reason; the unit's later
// writes fail alike without a second report, and the unit closes.
TEST_F(FioOutputs, ARefusedWriteReachesTheHandlerOnceWithTheFileAndTheReason) {
  fio::set_write_failure_handler(&note_refusal);
  struct Case {
    const char* what;
    fio::Access access;
    fio::Form form;
    int (*write)(int unit, const std::string& data);
  };
  const Case cases[] = {
      {"formatted lines", fio::Access::sequential, fio::Form::formatted,
       [](int u, const std::string& d) { return fio::write_line(u, d); }},
      {"unformatted records", fio::Access::sequential, fio::Form::unformatted,
       [](int u, const std::string& d) { return fio::write_record(u, bytes_of(d)); }},
      {"stream bytes", fio::Access::stream, fio::Form::unformatted,
       [](int u, const std::string& d) { return fio::write_stream(u, 0, bytes_of(d)); }},
      {"gathered stream pieces", fio::Access::stream, fio::Form::unformatted,
       [](int u, const std::string& d) {
         const std::span<const std::byte> pieces[] = {bytes_of(d), bytes_of(d)};
         return fio::write_stream_gather(u, pieces);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refusals.clear();
    const std::string name = dir.file(std::string("out-") + (c.form == fio::Form::formatted ? "t" : "b") +
                                      (c.access == fio::Access::stream ? "s" : "q") + ".dat");
    ASSERT_EQ(open(31, name, fio::Status::replace, c.access, c.form), 0) << msg;
    fio::testing::fail_writes_after(1000, ENOSPC, ".dat");
    const std::string chunk(400, 'x');
    int first_failure = 0;
    for (int k = 0; k < 2000 && first_failure == 0; ++k) {
      first_failure = c.write(31, chunk);
      if (first_failure == 0 && k % 50 == 49) fio::flush_all();  // buffered data reach the disk
    }
    EXPECT_EQ(first_failure, ENOSPC);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].name, name);
    EXPECT_EQ(refusals[0].error, ENOSPC);
    EXPECT_EQ(fio::message(refusals[0].error), "No space left on device");
    EXPECT_EQ(c.write(31, chunk), ENOSPC);  // later writes fail too, without a second report
    fio::flush_all();
    EXPECT_EQ(fio::close(31), 0);
    EXPECT_EQ(refusals.size(), 1u);
    EXPECT_LE(fs::file_size(name), 1000u);
    fio::testing::fail_writes_after(-1);
  }
}

// Without a handler a refused write only returns its status, and a budget for other names leaves a
// file alone.
TEST_F(FioOutputs, WithoutAHandlerARefusalIsOnlyAStatus) {
  const std::string a = dir.file("a.txt"), b = dir.file("b.log");
  ASSERT_EQ(open_new_text(31, a), 0);
  ASSERT_EQ(open_new_text(32, b), 0);
  fio::testing::fail_writes_after(10, EFBIG, ".txt");
  EXPECT_EQ(fio::write_line(31, std::string(300000, 'a')), EFBIG);  // past the write-behind buffer
  EXPECT_EQ(fio::write_line(32, std::string(300000, 'b')), 0);
  EXPECT_EQ(fio::close(31), 0);
  EXPECT_EQ(fio::close(32), 0);
  EXPECT_EQ(fs::file_size(a), 10u);
  EXPECT_EQ(fs::file_size(b), 300001u);
}

// A staged result: opens, inquiries and disk_name reach its temporary file while the earlier file of
// its name stays as it was; at a good end it takes the name, fsynced, and no temporary stays.
TEST_F(FioOutputs, AStagedResultTakesItsNameOnlyWhenSettled) {
  const std::string name = dir.file("run.sl4");
  make_file(name, "earlier results\n");
  fio::stage_result(name);
  EXPECT_TRUE(fio::is_staged(name));
  EXPECT_EQ(fio::disk_name(name), name);  // not written yet: the earlier file
  ASSERT_EQ(open_new_text(40, name), 0) << msg;
  EXPECT_NE(fio::disk_name(name), name);
  EXPECT_EQ(fs::path(fio::disk_name(name)).parent_path(), fs::path(name).parent_path());
  ASSERT_EQ(fio::write_line(40, "new results"), 0);
  const fio::FileInquiry q = fio::inquire_file(name);
  EXPECT_TRUE(q.exists && q.opened);
  EXPECT_EQ(q.number, 40);
  ASSERT_EQ(fio::close(40), 0);
  // Read back by its name within the run, and opened again for writing in place.
  ASSERT_EQ(open(41, name, fio::Status::old, fio::Access::sequential, fio::Form::formatted, fio::Action::read), 0);
  std::string line;
  ASSERT_EQ(fio::read_line(41, line), 0);
  EXPECT_EQ(line, "new results");
  ASSERT_EQ(fio::close(41), 0);
  EXPECT_EQ(file_bytes(name), "earlier results\n");
  EXPECT_EQ(names().size(), 2u);  // the earlier file and the temporary one
  EXPECT_TRUE(fio::settle_results(false).empty());
  EXPECT_EQ(file_bytes(name), "new results\n");
  EXPECT_EQ(names(), std::vector<std::string>{"run.sl4"});
  EXPECT_FALSE(fio::is_staged(name));
}

// A result that takes the name of an earlier file has that file's mode, as the file rewritten in place
// would; one where no file was has the mode a new file gets (umask). Written whole, in place (a
// copy) or as a member of a set. Before, a result written whole over an earlier file took the umask's.
TEST_F(FioOutputs, AResultTakesTheModeOfTheFileItReplaces) {
  const mode_t mask = ::umask(027);
  struct Case {
    const char* name;
    int earlier;  // the earlier file's mode, -1 none
    fio::Status status;
    fio::Role role;
    int mode;  // the result's
  };
  const Case cases[] = {
      {"whole.sl4", 0600, fio::Status::replace, fio::Role::independent, 0600},
      {"shared.sl4", 0664, fio::Status::replace, fio::Role::independent, 0664},
      {"script.sl4", 0755, fio::Status::replace, fio::Role::independent, 0755},
      {"copy.har", 0604, fio::Status::old, fio::Role::independent, 0604},
      {"fresh.sl4", -1, fio::Status::replace, fio::Role::independent, 0640},
      {"set.sl4", 0600, fio::Status::replace, fio::Role::principal, 0600},
      {"set.slc", 0660, fio::Status::replace, fio::Role::companion, 0660},
  };
  int unit = 80;
  for (const Case& c : cases) {
    const std::string name = dir.file(c.name);
    if (c.earlier >= 0) {
      make_file(name, "earlier\n");
      ASSERT_EQ(::chmod(name.c_str(), static_cast<mode_t>(c.earlier)), 0);
    }
    fio::stage_result(name, c.role);
    ASSERT_EQ(open(unit, name, c.status, fio::Access::sequential, fio::Form::formatted, fio::Action::readwrite), 0) << msg;
    ASSERT_EQ(fio::write_line(unit, "new"), 0);
    ASSERT_EQ(fio::close(unit++), 0);
  }
  EXPECT_TRUE(fio::settle_results(false).empty());
  ::umask(mask);
  for (const Case& c : cases) {
    struct stat sb {};
    ASSERT_EQ(::stat(dir.file(c.name).c_str(), &sb), 0) << c.name;
    EXPECT_EQ(sb.st_mode & 0777, static_cast<mode_t>(c.mode)) << c.name;
    EXPECT_NE(file_bytes(dir.file(c.name)).find("new"), std::string::npos) << c.name;
  }
}

// A close the system refuses reaches the handler as a failure of reading when the unit only read its
// file (an input), of writing when the unit made or wrote it.
TEST_F(FioOutputs, ARefusedCloseSaysWhetherTheFileWasReadOrWritten) {
  fio::set_write_failure_handler(&note_refusal);
  const std::string input = dir.file("run.cmf"), output = dir.file("out.txt");
  make_file(input, "method = euler ;\n");
  struct Case {
    const char* what;
    const std::string& name;
    fio::Status status;
    bool write;
    bool reading;
  };
  for (const Case& c : {Case{"input opened with no action", input, fio::Status::old, false, true},
                        Case{"input rewritten", input, fio::Status::old, true, false},
                        Case{"new file", output, fio::Status::replace, false, false}}) {
    SCOPED_TRACE(c.what);
    refusals.clear();
    ASSERT_EQ(open(60, c.name, c.status, fio::Access::sequential, fio::Form::formatted), 0) << msg;
    std::string line;
    if (c.write) {
      ASSERT_EQ(fio::write_line(60, "x"), 0);
    } else if (c.status == fio::Status::old) {
      ASSERT_EQ(fio::read_line(60, line), 0);
    }
    fio::inquire_file(c.name);  // written through to the file
    // The system's close fails: the descriptor is no longer the process's.
    const int fd = descriptor_of(fs::canonical(c.name).string());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::close(fd), 0);
    EXPECT_EQ(fio::close(60), EBADF);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].name, c.name);
    EXPECT_EQ(refusals[0].reading, c.reading);
  }
}

// A LOG takes its name at the end of a failed run only where it replaces nothing but an earlier LOG
// (or an empty file): a run that stopped before it read its data or wrote its results leaves the file
// of the LOG's name as it was, and the LOG beside it under a name of its own, said so; when the system
// refuses the LOG's sync it is not kept, and the line says why. A run that ended well replaces the
// file, as any result's.
TEST_F(FioOutputs, AFailedRunsLogReplacesOnlyAnEarlierLog) {
  const std::string mark = "This KESTRAL log file was created ";
  struct Case {
    const char* what;
    const char* earlier;  // nullptr: no file there
    bool failed;
    bool replaced;
    bool sync_fails = false;
  };
  const Case cases[] = {
      {"data file, failed run", "\xfd\x03\x01\x02" "binary data", true, false},
      {"text file, failed run", "shock x = 1 ;\n", true, false},
      {"earlier LOG, failed run", " \n This KESTRAL log file was created at 09:00 on 31-DEC-2026\n", true, true},
      {"empty file, failed run", "", true, true},
      {"no file, failed run", nullptr, true, true},
      {"data file, good run", "\xfd\x03\x01\x02" "binary data", false, true},
      {"data file, failed run, the LOG's sync refused", "\xfd\x03\x01\x02" "binary data", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.file("base.har");
    fs::remove(name);
    if (c.earlier) make_file(name, c.earlier);
    fio::stage_result(name);
    fio::mark_log(name, mark);
    const std::string temp = fio::temporary_name(name);
    start_text(50, name, " \n " + mark + "now");
    // Told before the end: the file of the name is no LOG (the good run's data file is one too).
    EXPECT_EQ(fio::log_kept_aside(50), !c.replaced || !c.failed);
    ASSERT_EQ(fio::close(50), 0);
    if (c.sync_fails) fio::testing::fail_operations(fio::testing::Op::sync, 1);
    const std::vector<std::string> problems = fio::settle_results(c.failed);
    if (c.replaced) {
      EXPECT_TRUE(problems.empty());
      EXPECT_EQ(file_bytes(name), " \n " + mark + "now\n");
      EXPECT_FALSE(fs::exists(temp));
    } else {
      EXPECT_EQ(file_bytes(name), c.earlier);
      ASSERT_EQ(problems.size(), 1u);
      if (c.sync_fails) {
        EXPECT_EQ(problems[0], "'" + name + "': the LOG is not put in place of this file, which is not a LOG, nor kept as '" +
                                   temp + "': " + std::strerror(EIO));
        EXPECT_FALSE(fs::exists(temp));
        continue;
      }
      // Kept under a name of its own, not under the temporary name that a later run removes.
      const std::string kept = name + "." + std::to_string(static_cast<long>(::getpid())) + ".log";
      EXPECT_EQ(file_bytes(kept), " \n " + mark + "now\n");
      EXPECT_FALSE(fs::exists(temp));
      EXPECT_NE(problems[0].find("the LOG is not put in place of this file, which is not a LOG; it is kept as '" + kept + "'"),
                std::string::npos)
          << problems[0];
      fs::remove(kept);
    }
  }
}

// A failed run's LOG kept beside a file that is no LOG, under a name of its own: that name must reach
// the disk as a renamed result's does, so its folder is synced, and a sync the system refuses is named.
TEST_F(FioOutputs, AFailedRunsLogKeptAsideHasItsFolderSynced) {
  const std::string mark = "This KESTRAL log file was created ";
  const std::string name = dir.file("base.har");
  make_file(name, "\xfd\x03\x01\x02" "binary data");
  fio::stage_result(name);
  fio::mark_log(name, mark);
  start_text(50, name, " \n " + mark + "now");
  ASSERT_EQ(fio::close(50), 0);
  fio::testing::fail_operations(fio::testing::Op::sync_folder, 1);
  const std::vector<std::string> problems = fio::settle_results(true);
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::sync_folder), 1);
  ASSERT_EQ(problems.size(), 2u);
  const std::string kept = name + "." + std::to_string(static_cast<long>(::getpid())) + ".log";
  EXPECT_NE(problems[0].find("; it is kept as '" + kept + "'"), std::string::npos) << problems[0];
  EXPECT_EQ(problems[1], "'" + dir.path() + "' (the folder, after its results took their names): " + std::strerror(EIO));
  EXPECT_EQ(file_bytes(kept), " \n " + mark + "now\n");
  EXPECT_EQ(file_bytes(name), "\xfd\x03\x01\x02" "binary data");
}

// A LOG the system will not let take its name at the end (a folder of its name made during the run;
// an immutable file does the same) is kept under a name of its own, said so, whether the run ended
// well or not: before, a run that ended well removed it with its temporary name, and the run's account
// was lost. A result that is no LOG still goes, the folder in its place as it was.
TEST_F(FioOutputs, ALogThatCannotTakeItsNameIsKeptAside) {
  const std::string mark = "This KESTRAL log file was created ";
  for (const bool failed : {false, true}) {
    for (const bool is_log : {true, false}) {
      SCOPED_TRACE(std::string(failed ? "failed run" : "good run") + (is_log ? ", LOG" : ", other result"));
      fio::testing::reset();
      fio::set_result_staging(true);
      const std::string name = dir.file("run.log");
      fs::remove_all(name);
      fio::stage_result(name);
      if (is_log) fio::mark_log(name, mark);
      const std::string temp = fio::temporary_name(name);
      start_text(50, name, " \n " + mark + "now");
      ASSERT_EQ(fio::close(50), 0);
      fs::create_directory(name);
      make_file(name + "/inside", "x");
      const std::vector<std::string> problems = fio::settle_results(failed);
      ASSERT_EQ(problems.size(), 1u);
      const std::string kept = name + "." + std::to_string(static_cast<long>(::getpid())) + ".log";
      EXPECT_FALSE(fs::exists(temp));
      EXPECT_EQ(file_bytes(name + "/inside"), "x");
      if (is_log) {
        EXPECT_EQ(problems[0].rfind("'" + name + "': ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find("kept as '" + kept + "'"), std::string::npos) << problems[0];
        EXPECT_EQ(file_bytes(kept), " \n " + mark + "now\n");
      } else {
        EXPECT_EQ(problems[0].find("kept"), std::string::npos) << problems[0];
        EXPECT_FALSE(fs::exists(kept));
      }
      fs::remove(kept);
      fs::remove_all(name);
    }
  }
}

// A working folder moved or renamed while the run works: a result named from it is still the one
// staged under its name, so that a later open of the name never reaches the earlier file in the moved
// folder (before, the folder's new name passed the staged result by: the run wrote over the earlier
// updated data, stopped as an internal error, and a failed run's removal of its work files took the
// earlier results with it).
TEST_F(FioOutputs, AResultKeepsItsStagedNameWhenTheWorkingFolderIsMoved) {
  const std::filesystem::path was = fs::current_path();
  ASSERT_NO_FATAL_FAILURE(result_written_then_folder_moved());
  EXPECT_TRUE(fio::is_staged("run.sl4"));
  EXPECT_NE(fio::disk_name("run.sl4"), "run.sl4");
  if (open_new_text(51, "run.sl4") == 0) {
    fio::write_line(51, "written again");
    fio::close(51);
  }
  EXPECT_EQ(file_bytes(dir.file("moved/run.sl4")), "earlier");
  fio::settle_results(true);
  EXPECT_EQ(file_bytes(dir.file("moved/run.sl4")), "earlier");
  ASSERT_EQ(::chdir(was.c_str()), 0);
}

// A result staged and written before its working folder is moved away and a new folder made under
// the folder's name, then opened again (or not): the run's own file is the one written, and it takes
// its name in the moved folder, the earlier file of that name giving way to it as at any run's end;
// the new folder's file of the name stays as it was, and nothing is left in either folder. Before, the
// open again found no result of the name (staged under the folder's first name) and wrote over the
// earlier file in place, and the run's own file was left in the folder as a temporary file.
TEST_F(FioOutputs, AResultNamedBeforeItsFolderIsMovedAndTheNameTakenStaysTheRunsOwn) {
  const std::filesystem::path was = fs::current_path();
  struct Case {
    const char* what;
    bool reopened;
    fio::Status status;
  };
  for (const Case& c : {Case{"opened again as old", true, fio::Status::old},
                        Case{"opened again to replace", true, fio::Status::replace},
                        Case{"not opened again", false, fio::Status::old}}) {
    SCOPED_TRACE(c.what);
    fio::testing::reset();
    fio::set_result_staging(true);
    fs::remove_all(dir.file("work"));
    fs::remove_all(dir.file("moved"));
    ASSERT_NO_FATAL_FAILURE(result_written_then_folder_moved());
    fs::create_directory(dir.file("work"));
    make_file(dir.file("work/run.sl4"), "another's");
    std::string last = "new\n";
    if (c.reopened) {
      ASSERT_EQ(open(51, "run.sl4", c.status, fio::Access::sequential, fio::Form::formatted), 0) << msg;
      ASSERT_EQ(fio::write_line(51, "written again"), 0);
      ASSERT_EQ(fio::close(51), 0);
      last = "written again\n";
      EXPECT_EQ(file_bytes(dir.file("moved/run.sl4")), "earlier");
    }
    EXPECT_EQ(fio::settle_results(false), std::vector<std::string>());
    EXPECT_EQ(file_bytes(dir.file("moved/run.sl4")), last);
    EXPECT_EQ(file_bytes(dir.file("work/run.sl4")), "another's");
    for (const char* folder : {"moved", "work"}) {
      std::vector<std::string> there;
      for (const auto& e : fs::directory_iterator(dir.file(folder))) there.push_back(e.path().filename().string());
      EXPECT_EQ(there, std::vector<std::string>{"run.sl4"}) << folder;
    }
    ASSERT_EQ(::chdir(was.c_str()), 0);
  }
}

// The working folder's name taken by another folder while the run works (the folder removed or moved
// away and a new one made under its name): a result the run names from then on never reaches the
// other folder's file of its name. Before, the name the folder first had led the result there, and
// the run wrote over that folder's file.
TEST_F(FioOutputs, AResultNeverReachesAnotherFolderThatTookTheWorkingFoldersName) {
  const std::filesystem::path was = fs::current_path();
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved away" : "removed");
    fio::testing::reset();
    fio::set_result_staging(true);
    fs::remove_all(dir.file("work"));
    fs::remove_all(dir.file("moved"));
    fs::create_directory(dir.file("work"));
    ASSERT_EQ(::chdir(dir.file("work").c_str()), 0);
    fio::stage_result("run.log");  // the run takes a name from its folder
    if (moved) {
      fs::rename(dir.file("work"), dir.file("moved"));
    } else {
      fs::remove_all(dir.file("work"));
    }
    fs::create_directory(dir.file("work"));
    make_file(dir.file("work/run.sl4"), "another's");
    fio::stage_result("run.sl4");
    if (open_new_text(50, "run.sl4") == 0) {
      fio::write_line(50, "new");
      fio::close(50);
    }
    fio::settle_results(false);
    EXPECT_EQ(file_bytes(dir.file("work/run.sl4")), "another's");
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(dir.file("work"))) there.push_back(e.path().filename().string());
    EXPECT_EQ(there, std::vector<std::string>{"run.sl4"});
    if (moved) {
      EXPECT_EQ(file_bytes(dir.file("moved/run.sl4")), "new\n");
    }
    ASSERT_EQ(::chdir(was.c_str()), 0);
  }
}

// The end of a run that cannot make its fatal end settles its LOG alone, whether the LOG is still
// open or already closed and waiting to take its name: the line given follows the LOG's own, and the
// LOG takes its name (or is kept aside beside a file that is no LOG) as a failed run's would. The
// other staged results stay under their temporary names, for the removal of the run's files, and
// the earlier file of their name stays as it was.
TEST_F(FioOutputs, TheLogAloneIsSettledAtAnEndThatCannotBeMade) {
  const std::string mark = "This KESTRAL log file was created ";
  for (const bool open : {true, false}) {
    for (const bool earlier_data : {false, true}) {
      SCOPED_TRACE(std::string(open ? "open" : "closed") + (earlier_data ? ", a data file of its name" : ""));
      fio::testing::reset();
      fio::set_result_staging(true);
      const std::string log = dir.file("run.log"), result = dir.file("run.sl4");
      fs::remove(log);
      if (earlier_data) make_file(log, "data\n");
      make_file(result, "earlier");
      fio::stage_result(log);
      fio::mark_log(log, mark);
      fio::stage_result(result);
      const std::string log_temp = fio::temporary_name(log), result_temp = fio::temporary_name(result);
      start_text(50, log, " \n " + mark + "now");
      start_text(51, result, "new");
      if (!open) {
        ASSERT_EQ(fio::close(50), 0);
      }
      EXPECT_TRUE(fio::settle_log_at_once(" E-the last line"));
      const std::string kept = log + "." + std::to_string(static_cast<long>(::getpid())) + ".log";
      EXPECT_EQ(file_bytes(earlier_data ? kept : log), " \n " + mark + "now\n E-the last line\n");
      EXPECT_EQ(file_bytes(log), earlier_data ? "data\n" : " \n " + mark + "now\n E-the last line\n");
      EXPECT_FALSE(fs::exists(log_temp));
      EXPECT_FALSE(fio::is_connected(50));
      EXPECT_EQ(file_bytes(result), "earlier");
      EXPECT_TRUE(fio::is_connected(51));
      EXPECT_TRUE(fs::exists(result_temp));
      // Settled once: no LOG is left to settle.
      EXPECT_FALSE(fio::settle_log_at_once(" E-again"));
      fio::close(51, fio::CloseStatus::delete_file);
      fs::remove(kept);
    }
  }
}

// Outside a run of the program (staging off) a result is written in place.
// A result whose name is a symbolic link is written through the link, as a file written in place
// would be: the link stays and the file it leads to takes the results. So too through a chain of
// links, and through a link to a file not there yet (relative to the link's folder), which the
// results make.
TEST_F(FioOutputs, AResultNamedByALinkIsWrittenToTheFileItLeadsTo) {
  struct Case {
    std::string link;      // what run.sl4 leads to
    std::string second;    // what that leads to in turn (a second link), or nothing
    bool earlier;          // the file at the end is there before the run
  };
  const std::vector<Case> cases = {
      {dir.file("kept/run.sl4"), "", true},
      {"kept/run.sl4", "", false},
      {"mid.sl4", "kept/run.sl4", true},
      {"mid.sl4", "kept/run.sl4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link + (c.second.empty() ? "" : " -> " + c.second) + (c.earlier ? "" : " (not there)"));
    fs::remove_all(dir.file("kept"));
    fs::remove(dir.file("mid.sl4"));
    fs::remove(dir.file("run.sl4"));
    fs::create_directory(dir.file("kept"));
    const std::string target = dir.file("kept/run.sl4");
    const std::string name = dir.file("run.sl4");
    if (c.earlier) make_file(target, "earlier results\n");
    fs::create_symlink(c.link, name);
    if (!c.second.empty()) fs::create_symlink(c.second, dir.file(c.link));
    EXPECT_EQ(fio::result_target(name), target);
    fio::stage_result(name);
    start_text(40, name, "new results");
    ASSERT_EQ(fio::close(40), 0);
    EXPECT_EQ(fs::exists(target), c.earlier);
    if (c.earlier) {
      EXPECT_EQ(file_bytes(target), "earlier results\n");
    }
    EXPECT_TRUE(fio::settle_results(false).empty());
    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_EQ(file_bytes(target), "new results\n");
    std::vector<std::string> expected = {"kept", "run.sl4"};
    if (!c.second.empty()) expected.insert(expected.begin() + 1, "mid.sl4");
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(fs::directory_iterator(dir.file("kept"))->path().filename(), "run.sl4");
    fio::testing::reset();
    fio::set_result_staging(true);
  }
}

// A second result whose name leads to the file of a staged one (the Equations file named by a link to
// the Solution file) reaches that file under the same temporary name: written over the first and then
// lost at the end. Each such name is found when it is staged; another spelling of the same name is
// that result itself, and a name of another file is none.
TEST_F(FioOutputs, ANameThatLeadsToAnotherResultsFileIsFound) {
  struct Case {
    std::string what;
    std::function<void()> make;  // makes "second" (and what it needs) beside syn.sl4
    std::string second;
    bool earlier;  // syn.sl4 is there before the run
    bool found;
  };
  const std::vector<Case> cases = {
      {"symbolic link", [&] { fs::create_symlink("syn.sl4", dir.file("e.eq4")); }, "e.eq4", false, true},
      {"symbolic link to an earlier file", [&] { fs::create_symlink(dir.file("syn.sl4"), dir.file("e.eq4")); },
       "e.eq4", true, true},
      {"hard link", [&] { fs::create_hard_link(dir.file("syn.sl4"), dir.file("e.eq4")); }, "e.eq4", true, true},
      {"folder reached through a link", [&] { fs::create_directory_symlink(dir.path(), dir.file("here")); },
       "here/syn.sl4", false, true},
      {"the same name spelt with ./", [] {}, "./syn.sl4", true, false},
      {"another file", [&] { make_file(dir.file("e.eq4"), "other\n"); }, "e.eq4", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* n : {"e.eq4", "here", "syn.sl4"}) fs::remove(dir.file(n));
    if (c.earlier) make_file(dir.file("syn.sl4"), "earlier results\n");
    c.make();
    fio::stage_result(dir.file("syn.sl4"), fio::Role::principal);
    EXPECT_EQ(fio::reaches_other_result(dir.file(c.second)), c.found);
    fio::testing::reset();
    fio::set_result_staging(true);
  }
}

// A file the run reads as an input: an open that would write it, in place, through a name that leads
// to it or through a staged result of its name, is refused and the file stays as it was; reads go on.
// A name the run has already written a result under is refused as an input, and that result never
// takes the name. The protection ends when the results are settled.
TEST_F(FioOutputs, NoWriteReachesAFileTheRunReads) {
  const std::string input = dir.file("base.har");
  make_file(input, "data\n");
  fs::create_symlink(input, dir.file("link.har"));
  EXPECT_TRUE(fio::protect_input(input));
  EXPECT_NE(open_new_text(50, input), 0);
  EXPECT_NE(msg.find("for writing: the run reads it as an input"), std::string::npos) << msg;
  EXPECT_NE(open_new_text(50, dir.file("link.har")), 0);
  fio::stage_result(input);
  EXPECT_NE(open_new_text(50, input), 0);
  ASSERT_EQ(open(51, input, fio::Status::old, fio::Access::sequential, fio::Form::formatted, fio::Action::read), 0)
      << msg;
  ASSERT_EQ(fio::close(51), 0);
  const std::string log = dir.file("run.log");
  make_file(log, "earlier\n");
  fio::stage_result(log);
  start_text(52, log, "the LOG");
  EXPECT_FALSE(fio::protect_input(log));
  ASSERT_EQ(fio::close(52), 0);
  const std::vector<std::string> problems = fio::settle_results(false);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "'" + log + "': not written, since the run reads a file of that name");
  EXPECT_EQ(file_bytes(input), "data\n");
  EXPECT_EQ(file_bytes(log), "earlier\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"base.har", "link.har", "run.log"}));
  ASSERT_EQ(open_new_text(53, input), 0) << msg;
  ASSERT_EQ(fio::close(53), 0);
}

// The settling tells of which file each problem is, by its whole path: a result whose quoted name
// begins another's problem line ("'.../r'" of "'.../r' b': ...") had none; the other's is known however
// its name is spelt.
TEST_F(FioOutputs, TheSettlingSaysOfWhichFileEachProblemIs) {
  const std::string plain = dir.file("r"), quoted = dir.file("r' b");
  for (const std::string& f : {plain, quoted}) {
    fio::stage_result(f);
    start_text(50, f, "new");
    ASSERT_EQ(fio::close(50), 0);
  }
  EXPECT_FALSE(fio::protect_input(quoted));  // written, then read: never takes its name
  const std::vector<std::string> problems = fio::settle_results(false);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("'" + plain + "'", 0), 0u);  // what a match of the line's start would take
  EXPECT_FALSE(fio::settling_problem_at(plain));
  EXPECT_TRUE(fio::settling_problem_at(quoted));
  EXPECT_TRUE(fio::settling_problem_at(dir.file("x/../r' b")));
  EXPECT_EQ(file_bytes(plain), "new\n");
  // The next settling says nothing of either.
  EXPECT_TRUE(fio::settle_results(false).empty());
  EXPECT_FALSE(fio::settling_problem_at(quoted));
}

// A result whose name leads to a file the run reads (a symbolic link to it, a link to such a link, a
// second name of it), opened before that file is taken as an input (the LOG and the Solution file
// are opened before the data files) or after: the input stays as it was, however the run ends.
TEST_F(FioOutputs, AResultWhoseNameLeadsToAnInputNeverReplacesIt) {
  enum class Link { symbolic, chain, hard };
  struct Case {
    const char* what;
    Link link;
    bool written_first;  // the result opened before protect_input, else after (refused)
  };
  const Case cases[] = {
      {"symbolic link, written first", Link::symbolic, true},
      {"link to a link, written first", Link::chain, true},
      {"second name, written first", Link::hard, true},
      {"symbolic link, opened after", Link::symbolic, false},
      {"second name, opened after", Link::hard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& n : names()) fs::remove(dir.file(n));
    const std::string input = dir.file("base.har"), result = dir.file("run.log");
    make_file(input, "data\n");
    if (c.link == Link::hard) {
      fs::create_hard_link(input, result);
    } else if (c.link == Link::chain) {
      fs::create_symlink(input, dir.file("mid"));
      fs::create_symlink(dir.file("mid"), result);
    } else {
      fs::create_symlink(input, result);
    }
    fio::stage_result(result);
    if (c.written_first) {
      start_text(60, result, "the LOG");
      EXPECT_FALSE(fio::protect_input(input));
      ASSERT_EQ(fio::close(60), 0);
      const std::vector<std::string> problems = fio::settle_results(false);
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0], "'" + result + "': not written, since the run reads a file of that name");
    } else {
      EXPECT_TRUE(fio::protect_input(input));
      EXPECT_NE(open_new_text(60, result), 0);
      EXPECT_NE(msg.find("for writing: the run reads it as an input"), std::string::npos) << msg;
      EXPECT_TRUE(fio::settle_results(false).empty());
    }
    EXPECT_EQ(file_bytes(input), "data\n");
    EXPECT_EQ(file_bytes(result), "data\n");
    EXPECT_EQ(names().size(), c.link == Link::chain ? 3u : 2u);
  }
}

// A result whose name is a pipe or a device, or leads to one (syn.log -> /dev/null): never staged, so
// that the settling cannot rename a plain file over it; written in place, where a pipe refuses the
// positioned writes of the layer (an error, the pipe kept) and /dev/null takes them; a close with
// delete leaves the pipe or device where it is.
TEST_F(FioOutputs, AResultNamingAPipeOrADeviceIsWrittenInPlace) {
  const std::string pipe = dir.file("pipe"), to_pipe = dir.file("run.log"), to_null = dir.file("run.sl4");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(pipe, to_pipe);
  fs::create_symlink("/dev/null", to_null);
  for (const std::string& name : {pipe, to_pipe, to_null}) {
    SCOPED_TRACE(name);
    fio::stage_result(name);
    // A staged /dev/null would be replaced at the settling: nothing is opened then.
    ASSERT_FALSE(fio::is_staged(name));
  }
  // Opened for reading too, so that an open through the pipe does not wait for a reader.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(open_new_text(61, to_pipe), 0) << msg;
  const int wrote = fio::write_line(61, "the LOG");
  const int closed = fio::close(61);
  EXPECT_TRUE(wrote != 0 || closed != 0);
  // The program's open, close with delete and open again of a new file: the pipe stays.
  ASSERT_EQ(open_new_text(63, pipe), 0) << msg;
  EXPECT_EQ(fio::close(63, fio::CloseStatus::delete_file), 0);
  EXPECT_TRUE(fs::is_fifo(pipe));
  ::close(reader);
  start_text(62, to_null, "results");
  EXPECT_EQ(fio::close(62), 0);
  EXPECT_TRUE(fio::settle_results(false).empty());
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_symlink(to_pipe));
  EXPECT_TRUE(fs::is_symlink(to_null));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(names(), (std::vector<std::string>{"pipe", "run.log", "run.sl4"}));
}

TEST_F(FioOutputs, WithStagingOffAResultIsWrittenInPlace) {
  fio::set_result_staging(false);
  const std::string name = dir.file("direct.sl4");
  fio::stage_result(name);
  EXPECT_FALSE(fio::is_staged(name));
  ASSERT_EQ(open_new_text(45, name), 0);
  ASSERT_EQ(fio::write_line(45, "at once"), 0);
  ASSERT_EQ(fio::close(45), 0);
  EXPECT_EQ(file_bytes(name), "at once\n");
}

// The settling of the run's results by how the run ended: a failed run whose Solution file (the
// principal result) is incomplete, deleted or not yet begun, or a failed run that writes none, leaves
// the earlier Solution file and companions; one that completed it keeps its completed results and
// drops the earlier companions it deleted; a completed independent result is kept either way; a good
// run removes what it deleted.
TEST_F(FioOutputs, HowTheRunEndedDecidesWhichResultsTakeTheirNames) {
  enum class Sl4 { kept, deleted, not_begun, none };  // how the run left its Solution file; none: it has none
  struct Case {
    const char* what;
    bool failed;
    Sl4 principal;
    const char* sl4;      // the files afterwards ("-" when there is none)
    const char* slc;
    const char* upd;
  };
  const Case cases[] = {
      {"good end", false, Sl4::kept, "new sl4\n", "-", "new upd\n"},
      {"failed, Solution file complete", true, Sl4::kept, "new sl4\n", "-", "new upd\n"},
      {"failed, Solution file deleted", true, Sl4::deleted, "old sl4\n", "old slc\n", "old upd\n"},
      // A data file's first lines, written before the run stopped short of its Solution file.
      {"failed before the Solution file", true, Sl4::not_begun, "old sl4\n", "old slc\n", "old upd\n"},
      // A run that does not simulate: its data files are the whole of its results.
      {"good end, no Solution file", false, Sl4::none, "old sl4\n", "-", "new upd\n"},
      {"failed, no Solution file", true, Sl4::none, "old sl4\n", "old slc\n", "old upd\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sl4 = dir.file("r.sl4"), slc = dir.file("r.slc"), upd = dir.file("upd.har");
    make_file(sl4, "old sl4\n");
    make_file(slc, "old slc\n");
    make_file(upd, "old upd\n");
    if (c.principal != Sl4::none) fio::stage_result(sl4, fio::Role::principal);
    fio::stage_result(slc, fio::Role::companion);
    fio::stage_result(upd, fio::Role::companion);
    const std::string eq4 = dir.file("r.eq4");  // independent: kept whenever complete
    make_file(eq4, "old eq4\n");
    fio::stage_result(eq4);
    start_text(53, eq4, "new eq4");
    ASSERT_EQ(fio::close(53), 0);
    const std::string untouched = dir.file("other.har");
    fio::stage_result(untouched);
    const bool begun = c.principal == Sl4::kept || c.principal == Sl4::deleted;
    if (begun) start_text(50, sl4, "new sl4");
    start_text(51, slc, "new slc");
    start_text(52, upd, "new upd");
    if (begun) {
      ASSERT_EQ(fio::close(50, c.principal == Sl4::kept ? fio::CloseStatus::keep : fio::CloseStatus::delete_file), 0);
    }
    ASSERT_EQ(fio::close(51, fio::CloseStatus::delete_file), 0);
    ASSERT_EQ(fio::close(52), 0);
    EXPECT_TRUE(fio::settle_results(c.failed).empty());
    for (const auto& [file, want] : {std::pair{sl4, c.sl4}, std::pair{slc, c.slc}, std::pair{upd, c.upd}}) {
      if (std::string(want) == "-")
        EXPECT_FALSE(fs::exists(file)) << file;
      else
        EXPECT_EQ(file_bytes(file), want) << file;
    }
    EXPECT_EQ(file_bytes(eq4), "new eq4\n");
    EXPECT_FALSE(fs::exists(untouched));
    for (const std::string& n : names()) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    for (const std::string& n : names()) fs::remove(dir.file(n));
  }
}

// A Solution file that cannot take its name at the end (a folder there now) leaves its companions
// as they were, each named; an independent result takes its name all the same.
TEST_F(FioOutputs, ACompanionTakesItsNameOnlyAfterThePrincipalResult) {
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "failed run" : "good end");
    const std::string sl4 = dir.file("r.sl4"), slc = dir.file("r.slc"), upd = dir.file("upd.har"),
                      gone = dir.file("gone.har"), eq4 = dir.file("r.eq4");
    for (const std::string& f : {slc, upd, gone, eq4}) make_file(f, "earlier\n");
    // The companions staged before the Solution file, as the updated data files are.
    write_set({{upd, fio::Role::companion, "new upd"},
               {gone, fio::Role::companion, nullptr},
               {sl4, fio::Role::principal, "new sl4"},
               {slc, fio::Role::companion, "new slc"},
               {eq4, fio::Role::independent, "new eq4"}});
    fs::create_directory(sl4);
    make_file(dir.file("r.sl4/x"), "x\n");
    const std::vector<std::string> problems = fio::settle_results(failed);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "'" + sl4 + "': Is a directory");
    const std::string why = "': left as it was, since '" + sl4 + "' could not be renamed";
    EXPECT_EQ(problems[1], "'" + upd + why);
    EXPECT_EQ(problems[2], "'" + gone + why);
    EXPECT_EQ(problems[3], "'" + slc + why);
    EXPECT_EQ(file_bytes(upd), "earlier\n");
    EXPECT_EQ(file_bytes(gone), "earlier\n");
    EXPECT_EQ(file_bytes(slc), "earlier\n");
    EXPECT_EQ(file_bytes(eq4), "new eq4\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"gone.har", "r.eq4", "r.sl4", "r.slc", "upd.har"}));
    for (const std::string& n : names()) fs::remove_all(dir.file(n));
  }
}

// A companion that cannot take its name at the end (a folder there now, as for a file the system
// keeps from being replaced) after the Solution file and others took theirs: those are put back, each
// earlier file under its name again and a name that had none left without the new file, and the
// whole earlier set stays, each file named; nothing is left under a temporary name. An independent
// result takes its name all the same. On a file system that cannot exchange two names the plain
// rename has already replaced the earlier files of those placed before: each keeps the run's new
// file, named so, rather than losing both.
TEST_F(FioOutputs, ASetTakesItsNamesAllTogetherOrNotAtAll) {
  struct Case {
    const char* failing;  // the member whose name is a folder
    bool sl4_earlier;     // the Solution file had an earlier file
    bool exchange;        // the file system can exchange two names
  };
  for (const Case c : {Case{"upd.har", true, true}, Case{"upd.har", false, true}, Case{"r.slc", true, true},
                       Case{"upd.har", true, false}, Case{"upd.har", false, false}}) {
    SCOPED_TRACE(std::string(c.failing) + (c.sl4_earlier ? "" : ", no earlier Solution file") +
                 (c.exchange ? "" : ", no exchange"));
    const std::string sl4 = dir.file("r.sl4"), slc = dir.file("r.slc"), upd = dir.file("upd.har"),
                      gone = dir.file("gone.har"), eq4 = dir.file("r.eq4"), failing = dir.file(c.failing);
    for (const std::string& f : {slc, upd, gone, eq4}) make_file(f, "earlier\n");
    if (c.sl4_earlier) make_file(sl4, "earlier\n");
    write_set({{sl4, fio::Role::principal, "new sl4"},
               {slc, fio::Role::companion, "new slc"},
               {gone, fio::Role::companion, nullptr},
               {upd, fio::Role::companion, "new upd"},
               {eq4, fio::Role::independent, "new eq4"}});
    fs::remove(failing);
    fs::create_directory(failing);
    make_file(failing + "/x", "x\n");
    if (!c.exchange) fio::testing::fail_operations(fio::testing::Op::exchange, 1, 100, EINVAL);
    const std::vector<std::string> problems = fio::settle_results(false);
    // What each member holds after: its earlier file, or, replaced before the failing one without an
    // exchange, the run's new file.
    const auto replaced = [&](const std::string& f) {
      return !c.exchange && failing == upd && (f == slc || (f == sl4 && c.sl4_earlier));
    };
    std::vector<std::string> want = {"'" + failing + "': Is a directory"};
    for (const std::string& f : {sl4, slc, gone, upd}) {
      if (f == failing) continue;
      want.push_back("'" + f + "': " + (replaced(f) ? "this run's new file, since '" : "left as it was, since '") + failing +
                     "' could not be renamed" + (replaced(f) ? " and the file system kept no earlier file to put back" : ""));
    }
    EXPECT_EQ(problems, want);
    if (replaced(sl4)) {
      EXPECT_EQ(file_bytes(sl4), "new sl4\n");
    } else if (c.sl4_earlier) {
      EXPECT_EQ(file_bytes(sl4), "earlier\n");
    } else {
      EXPECT_FALSE(fs::exists(sl4));
    }
    for (const std::string& f : {slc, upd, gone}) {
      if (f != failing) {
        EXPECT_EQ(file_bytes(f), replaced(f) ? "new slc\n" : "earlier\n") << f;
      }
    }
    EXPECT_EQ(file_bytes(failing + "/x"), "x\n");
    EXPECT_EQ(file_bytes(eq4), "new eq4\n");
    std::vector<std::string> names_after = {"gone.har", "r.eq4", "r.slc", "upd.har"};
    if (c.sl4_earlier) names_after.insert(names_after.begin() + 2, "r.sl4");
    EXPECT_EQ(names(), names_after);
    for (const std::string& n : names()) fs::remove_all(dir.file(n));
    fio::testing::reset();
    fio::set_result_staging(true);
  }
}

// A companion named as long as its temporary name allows uncut: over an earlier file it takes its name with the set, its earlier file waiting meanwhile
// under a name no longer than the temporary one. A longer waiting name failed ("File name too
// long"), and every result of the set stayed as it was.
TEST_F(FioOutputs, AResultNamedAsLongAsItsTemporaryNameAllowsTakesItsNameOverAnEarlierFile) {
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 20);
  const std::string pid = std::to_string(static_cast<long>(::getpid()));
  const std::string sl4 = dir.file("r.sl4"), upd = dir.file(std::string(static_cast<std::size_t>(most) - pid.size() - 5, 'u'));
  ASSERT_EQ(fs::path(fio::temporary_name(upd)).filename().string().size(), static_cast<std::size_t>(most));
  for (const std::string& f : {sl4, upd}) make_file(f, "earlier\n");
  write_set({{sl4, fio::Role::principal, "new sl4"}, {upd, fio::Role::companion, "new upd"}});
  EXPECT_EQ(fio::settle_results(false), std::vector<std::string>());
  EXPECT_EQ(file_bytes(sl4), "new sl4\n");
  EXPECT_EQ(file_bytes(upd), "new upd\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"r.sl4", fs::path(upd).filename().string()}));
}

// Results whose names have the most characters the folder allows, two of them alike but for their
// last character and one of two-byte characters: each is written under a temporary name of its own
// cut to fit (it was the name and ".<pid>.tmp", which the system refused), new or over an earlier
// file, which waits under a name cut alike; the record of the set, cut alike too, settles it later when
// the folder's sync fails, whether the set took its names or was put back (a companion's name a
// folder now), and nothing else is left.
TEST_F(FioOutputs, ResultsNamedAtTheLengthLimitTakeTheirNames) {
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 40);
  const std::size_t n = static_cast<std::size_t>(most);
  std::string accented;
  while (accented.size() + 2 <= n) accented += "\xc3\xa9";
  accented.resize(n, 'e');
  const std::string sl4 = dir.file(std::string(n - 4, 's') + ".sl4"), a = dir.file(std::string(n - 1, 'c') + "a"),
                    b = dir.file(std::string(n - 1, 'c') + "b"), e = dir.file(accented);
  const std::vector<std::string> all = {a, b, e, sl4};
  std::vector<std::string> members;
  for (const std::string& f : all) members.push_back(fs::path(f).filename().string());
  std::sort(members.begin(), members.end());
  ASSERT_NE(fs::path(fio::temporary_name(a)).filename(), fs::path(fio::temporary_name(b)).filename());
  for (const std::string& f : all) EXPECT_LE(fs::path(fio::temporary_name(f)).filename().string().size(), n) << f;
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over earlier files" : "new");
    if (earlier)
      for (const std::string& f : all) make_file(f, "earlier\n");
    write_set({{sl4, fio::Role::principal, "new sl4"}, {a, fio::Role::companion, "new a"},
               {b, fio::Role::companion, "new b"}, {e, fio::Role::companion, "new e"}});
    EXPECT_EQ(fio::settle_results(false), std::vector<std::string>());
    EXPECT_EQ(file_bytes(sl4), "new sl4\n");
    EXPECT_EQ(file_bytes(a), "new a\n");
    EXPECT_EQ(file_bytes(b), "new b\n");
    EXPECT_EQ(file_bytes(e), "new e\n");
    EXPECT_EQ(names(), members);
    for (const std::string& f : names()) fs::remove(dir.file(f));
    fio::testing::reset();
    fio::set_result_staging(true);
  }
  for (const bool put_back : {false, true}) {
    SCOPED_TRACE(put_back ? "put back from the record" : "in place from the record");
    for (const std::string& f : all) make_file(f, "earlier\n");
    write_set({{sl4, fio::Role::principal, "new sl4"}, {a, fio::Role::companion, "new a"},
               {b, fio::Role::companion, "new b"}, {e, fio::Role::companion, "new e"}});
    if (put_back) {
      fs::remove(b);
      fs::create_directory(b);
    }
    fio::testing::fail_operations(fio::testing::Op::sync_folder, 1);
    EXPECT_FALSE(fio::settle_results(false).empty());
    std::string record;
    for (const std::string& f : names())
      if (f.ends_with(".settling")) record = dir.file(f);
    ASSERT_FALSE(record.empty());
    EXPECT_LE(fs::path(record).filename().string().size(), n);
    EXPECT_EQ(fio::settle_left_set(record.c_str()), put_back ? fio::LeftSet::undone : fio::LeftSet::finished);
    EXPECT_EQ(file_bytes(sl4), put_back ? "earlier\n" : "new sl4\n");
    EXPECT_EQ(file_bytes(a), put_back ? "earlier\n" : "new a\n");
    EXPECT_EQ(file_bytes(e), put_back ? "earlier\n" : "new e\n");
    EXPECT_EQ(names(), members);
    for (const std::string& f : names()) fs::remove_all(dir.file(f));
    fio::testing::reset();
    fio::set_result_staging(true);
  }
}

// A set that cannot take its names (a companion's name is a folder now) after two members took
// theirs, and whose earlier files cannot be put back: each of those keeps the run's new file, named
// so, its earlier file waiting under a name of its own that the record of the set names, not under a
// temporary name that a later run removes as a leftover. Settled from the record later, the earlier
// set is whole again and nothing else is left.
TEST_F(FioOutputs, AnEarlierFileThatCannotBePutBackWaitsBesideTheRecordOfTheSet) {
  const std::string sl4 = dir.file("r.sl4"), slc = dir.file("r.slc"), gone = dir.file("gone.har"),
                    upd = dir.file("upd.har");
  for (const std::string& f : {sl4, slc, gone, upd}) make_file(f, "earlier\n");
  write_set({{sl4, fio::Role::principal, "new sl4"},
             {slc, fio::Role::companion, "new slc"},
             {gone, fio::Role::companion, nullptr},
             {upd, fio::Role::companion, "new upd"}});
  fs::remove(upd);
  fs::create_directory(upd);
  fio::testing::fail_operations(fio::testing::Op::put_back, 1, 100);
  const std::vector<std::string> problems = fio::settle_results(false);
  const std::string pid = std::to_string(static_cast<long>(::getpid()));
  const std::string record = sl4 + "." + pid + ".settling";
  const auto kept = [&](const std::string& f) {
    return "'" + f + "': this run's new file, since '" + upd +
           "' could not be renamed and the earlier file could not be put back (Input/output error); it is kept as '" + f +
           "." + pid + ".old', as '" + record + "' says";
  };
  EXPECT_EQ(problems, (std::vector<std::string>{"'" + upd + "': Is a directory", kept(sl4), kept(slc),
                                                "'" + gone + "': left as it was, since '" + upd + "' could not be renamed"}));
  EXPECT_EQ(file_bytes(sl4), "new sl4\n");
  EXPECT_EQ(file_bytes(sl4 + "." + pid + ".old"), "earlier\n");
  EXPECT_EQ(file_bytes(gone), "earlier\n");
  ASSERT_TRUE(fs::exists(record));
  // The earlier files back under their names, the folder that holds them is synced before the record
  // goes: one the system fails to sync keeps the record, and a later try settles the set whole.
  fio::testing::fail_operations(fio::testing::Op::sync_folder, 1);
  EXPECT_EQ(fio::settle_left_set(record.c_str()), fio::LeftSet::unfinished);
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::sync_folder), 1);
  EXPECT_TRUE(fs::exists(record));
  for (const std::string& f : {sl4, slc, gone}) EXPECT_EQ(file_bytes(f), "earlier\n") << f;
  EXPECT_EQ(fio::settle_left_set(record.c_str()), fio::LeftSet::undone);
  for (const std::string& f : {sl4, slc, gone}) EXPECT_EQ(file_bytes(f), "earlier\n") << f;
  EXPECT_EQ(names(), (std::vector<std::string>{"gone.har", "r.sl4", "r.slc", "upd.har"}));
  EXPECT_EQ(fio::settle_left_set(record.c_str()), fio::LeftSet::none);
  // A file that is no such record is left as it is.
  make_file(dir.file("x.settling"), "not a record\n");
  EXPECT_EQ(fio::settle_left_set(dir.file("x.settling").c_str()), fio::LeftSet::none);
  EXPECT_EQ(file_bytes(dir.file("x.settling")), "not a record\n");
}

// A file with a record's mark and no process id after it (a run ended as it wrote it, before any file
// of its set moved) is no record: it names no file and is left as it is. One too long to be read whole
// (more than left_record_limit bytes) names every file and is never settled, since no run can tell what
// it says; one of the most a record may have is read.
TEST_F(FioOutputs, ARecordWithoutItsProcessIdIsNoneAndOneTooLongToReadNamesEveryFile) {
  const std::string member = dir.file("r.sl4"), other = dir.file("other.har"), record = dir.file("r.sl4.4321.settling");
  make_file(member, "earlier\n");
  const std::string members = "x 1 2\n" + member + "\n";
  const std::string head = "FENMOR settling\n4321\n" + members;
  struct Case {
    const char* what;
    std::string text;
    bool unreadable;
  };
  const Case cases[] = {
      {"the mark alone", "FENMOR settling\n", false},
      {"an empty process id line", "FENMOR settling\n\n" + members, false},
      {"as long as may be read", head + std::string(fio::left_record_limit - head.size() - 1, '#') + "\n", false},
      {"a byte longer", head + std::string(fio::left_record_limit - head.size(), '#') + "\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_file(record, c.text);
    const bool whole = c.text.starts_with(head);
    EXPECT_EQ(fio::left_set_unreadable(record.c_str()), c.unreadable);
    EXPECT_EQ(fio::left_set_names(record.c_str(), member.c_str()), whole);
    EXPECT_EQ(fio::left_set_names(record.c_str(), other.c_str()), c.unreadable);
    if (whole && !c.unreadable) continue;
    EXPECT_EQ(fio::settle_left_set(record.c_str()), c.unreadable ? fio::LeftSet::unfinished : fio::LeftSet::none);
    EXPECT_EQ(file_bytes(record), c.text);
    EXPECT_EQ(file_bytes(member), "earlier\n");
  }
}

// A record of a set that this user's runs did not make (another user's, or one that others may
// write) is left as it is: its members are names anywhere, and one that anyone who can write the
// folder put there (beside a lock file listing it) removed the file of a deleted companion it named
// elsewhere, or put a file of theirs in place of one it named. One of this user's runs is settled.
TEST_F(FioOutputs, ARecordOfASetThatNoRunOfThisUserMadeIsLeftAsItIs) {
  fs::create_directory(dir.file("elsewhere"));
  const std::string victim = dir.file("elsewhere/thesis.tex"), record = dir.file("run.sl4.4321.settling");
  struct Case {
    const char* what;
    fs::perms others;  // added to rw-r--r--
    bool another_user;
    bool settled;
  };
  for (const Case& c : {Case{"this user's", fs::perms::none, false, true},
                        Case{"writable by the group", fs::perms::group_write, false, false},
                        Case{"writable by others", fs::perms::others_write, false, false},
                        Case{"another user's", fs::perms::none, true, false}}) {
    SCOPED_TRACE(c.what);
    make_file(victim, "the user's own\n");
    make_file(record, "FENMOR settling\n4321\nr " + identity(victim) + "\n" + victim + "\ndone\n");
    fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read | c.others);
    if (c.another_user && (::geteuid() != 0 || ::chown(record.c_str(), 65534, 65534) != 0)) {
      fs::remove(record);
      continue;  // only a process that may give a file away makes one of another user's
    }
    EXPECT_EQ(fio::settle_left_set(record.c_str()), c.settled ? fio::LeftSet::finished : fio::LeftSet::none);
    EXPECT_EQ(fs::exists(victim), !c.settled);
    EXPECT_EQ(fs::exists(record), !c.settled);
    fs::remove(record);
  }
}

// A record of this user's that a run left with its set in place: the earlier file of a deleted
// companion goes only when it is the file the record names by its device and inode. A name with none
// (0 0), or a file put under the name since, stays: before, any regular file a record named as a
// deleted companion was removed on its word.
TEST_F(FioOutputs, ADeletedCompanionsEarlierFileGoesOnlyWhenItIsTheOneTheRecordNames) {
  const std::string earlier = dir.file("run.slc"), record = dir.file("run.sl4.4321.settling");
  struct Case {
    const char* what;
    bool named;     // the record names the file there by its device and inode
    bool replaced;  // another file put under the name after the record was made
    bool removed;
  };
  for (const Case& c : {Case{"the file named", true, false, true}, Case{"no device and inode", false, false, false},
                        Case{"another file under the name", true, true, false}}) {
    SCOPED_TRACE(c.what);
    make_file(earlier, "the earlier companion\n");
    const std::string id = c.named ? identity(earlier) : std::string("0 0");
    if (c.replaced) {
      // The earlier file stays alive under another name, so the new one cannot be given its inode.
      fs::rename(earlier, dir.file("keep"));
      make_file(earlier, "the user's new file\n");
    }
    make_file(record, "FENMOR settling\n4321\nr " + id + "\n" + earlier + "\ndone\n");
    fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fio::settle_left_set(record.c_str()), fio::LeftSet::finished);
    EXPECT_EQ(fs::exists(earlier), !c.removed);
    EXPECT_FALSE(fs::exists(record));
    fs::remove(earlier);
    fs::remove(dir.file("keep"));
  }
}

// A result whose data the system fails to put on the disk after taking them (the sync before its
// rename reports an I/O error) is a failed write: it never takes its name, the earlier file stays,
// and the settling names it, as it names a rename that fails; the other results take their names.
TEST_F(FioOutputs, AResultWhoseSyncFailsNeverTakesItsName) {
  const std::string log = dir.file("run.log"), sl4 = dir.file("run.sl4");
  two_whole_results();
  fio::testing::fail_operations(fio::testing::Op::sync, 1);
  const std::vector<std::string> problems = fio::settle_results(false);
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::sync), 1);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "'" + log + "': " + std::strerror(EIO));
  EXPECT_EQ(file_bytes(log), "earlier\n");
  EXPECT_EQ(file_bytes(sl4), "new sl4\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"run.log", "run.sl4"}));
}

// Every result reaches the disk before any takes its name: when the sync of one of a set (the Solution
// file or a companion) fails, the whole earlier set stays as it was, each file named, rather than a new
// Solution file beside an earlier SLC or updated data; an independent result takes its name all the same.
TEST_F(FioOutputs, ASetWhoseMemberCannotReachTheDiskKeepsTheEarlierSetWhole) {
  struct Case {
    int failing_sync;  // 1 the Solution file, 2 the SLC, 3 the updated data (the order of the syncs)
    const char* failing;
  };
  for (const Case c : {Case{1, "r.sl4"}, Case{2, "r.slc"}, Case{3, "upd.har"}}) {
    SCOPED_TRACE(c.failing);
    const std::string sl4 = dir.file("r.sl4"), slc = dir.file("r.slc"), upd = dir.file("upd.har"),
                      gone = dir.file("gone.har"), eq4 = dir.file("r.eq4");
    for (const std::string& f : {sl4, slc, upd, gone, eq4}) make_file(f, "earlier\n");
    fio::stage_result(sl4, fio::Role::principal);
    fio::stage_result(slc, fio::Role::companion);
    fio::stage_result(upd, fio::Role::companion);
    fio::stage_result(gone, fio::Role::companion);
    fio::stage_result(eq4);
    start_text(50, sl4, "new sl4");
    start_text(51, slc, "new slc");
    start_text(52, upd, "new upd");
    start_text(53, eq4, "new eq4");
    for (const int u : {50, 51, 52, 53}) ASSERT_EQ(fio::close(u), 0);
    EXPECT_TRUE(fio::remove_result(gone));
    fio::testing::fail_operations(fio::testing::Op::sync, c.failing_sync);
    const std::vector<std::string> problems = fio::settle_results(false);
    EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::sync), 1);
    const std::string failing = dir.file(c.failing);
    std::vector<std::string> want;
    for (const std::string& f : {sl4, slc, upd, gone})
      want.push_back(f == failing ? "'" + f + "': " + std::strerror(EIO)
                                  : "'" + f + "': left as it was, since '" + failing + "' could not be written");
    EXPECT_EQ(problems, want);
    for (const std::string& f : {sl4, slc, upd, gone}) EXPECT_EQ(file_bytes(f), "earlier\n") << f;
    EXPECT_EQ(file_bytes(eq4), "new eq4\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"gone.har", "r.eq4", "r.sl4", "r.slc", "upd.har"}));
    for (const std::string& n : names()) fs::remove_all(dir.file(n));
  }
}

// The sync of a folder after its results took their names reports an I/O error: the names may not be
// on the disk, a failed write that the settling names with the folder (once, however many results it
// holds), as it names a result whose sync fails. The results have their names already.
TEST_F(FioOutputs, AFolderWhoseSyncFailsAfterTheRenamesIsNamed) {
  two_whole_results();
  fio::testing::fail_operations(fio::testing::Op::sync_folder, 1);
  const std::vector<std::string> problems = fio::settle_results(false);
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::sync_folder), 1);
  EXPECT_EQ(problems, (std::vector<std::string>{"'" + dir.path() + "' (the folder, after its results took their names): " +
                                                std::strerror(EIO)}));
  EXPECT_EQ(file_bytes(dir.file("run.log")), "new log\n");
  EXPECT_EQ(file_bytes(dir.file("run.sl4")), "new sl4\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"run.log", "run.sl4"}));
}

// The record of a set goes only once the set's names are on the disk: when the sync of their folder
// fails, it stays (a crash then could bring back the names the set had, an earlier file waiting beside
// the new ones), and settled from it later the set is whole with nothing left beside it. So for a set
// that took its names and for one put back (a companion's name is a folder now).
TEST_F(FioOutputs, TheRecordOfASetStaysUntilItsFolderIsSynced) {
  const std::string pid = std::to_string(static_cast<long>(::getpid()));
  const std::string sl4 = dir.file("r.sl4"), slc = dir.file("r.slc"), gone = dir.file("gone.har");
  const std::string record = sl4 + "." + pid + ".settling";
  for (const bool put_back : {false, true}) {
    SCOPED_TRACE(put_back ? "put back" : "in place");
    for (const std::string& f : {sl4, slc, gone}) make_file(f, "earlier\n");
    write_set({{sl4, fio::Role::principal, "new sl4"}, {slc, fio::Role::companion, "new slc"}, {gone, fio::Role::companion, nullptr}});
    if (put_back) {
      fs::remove(slc);
      fs::create_directory(slc);
    }
    fio::testing::fail_operations(fio::testing::Op::sync_folder, 1);
    const std::vector<std::string> problems = fio::settle_results(false);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back(), "'" + dir.path() + "' (the folder, after its results took their names): " + std::strerror(EIO));
    EXPECT_EQ(problems.size(), put_back ? 4u : 1u);
    ASSERT_TRUE(fs::exists(record));
    EXPECT_EQ(fio::settle_left_set(record.c_str()), put_back ? fio::LeftSet::undone : fio::LeftSet::finished);
    EXPECT_EQ(file_bytes(sl4), put_back ? "earlier\n" : "new sl4\n");
    if (put_back) {
      EXPECT_EQ(file_bytes(gone), "earlier\n");
      EXPECT_EQ(names(), (std::vector<std::string>{"gone.har", "r.sl4", "r.slc"}));
    } else {
      EXPECT_EQ(file_bytes(slc), "new slc\n");
      EXPECT_EQ(names(), (std::vector<std::string>{"r.sl4", "r.slc"}));
    }
    for (const std::string& n : names()) fs::remove_all(dir.file(n));
    fio::testing::reset();
    fio::set_result_staging(true);
  }
}

// Once a set has its names, a removal or a write of the settling that the system refuses is a failed
// write named with the system's reason, not a quiet success. An earlier file that cannot be removed (one
// waiting beside its member's new file, a deleted companion's, an independent result's the run deleted)
// stays, and with a set's the record stays too, so that settled later the set is whole with nothing
// beside it; a record that cannot be removed stays likewise. A record whose last line (the whole set
// has its names) may not be on the disk goes at once: settled later, it would have the set put back.
TEST_F(FioOutputs, WhatTheSettlingCannotRemoveOrWriteOnceTheSetHasItsNamesIsAFailedWrite) {
  const std::string pid = std::to_string(static_cast<long>(::getpid()));
  const std::string sl4 = dir.file("r.sl4"), slc = dir.file("r.slc"), gone = dir.file("gone.har"),
                    eq4 = dir.file("r.eq4");
  const std::string record = sl4 + "." + pid + ".settling", waiting = sl4 + "." + pid + ".old";
  const std::string eio = std::strerror(EIO);
  struct Case {
    fio::testing::Op op;
    int nth;  // removals: eq4, the waiting r.sl4, gone.har, the record; syncs: r.sl4, r.slc, the record twice
    std::string problem;
    bool record_stays;
  };
  const Case cases[] = {
      {fio::testing::Op::remove, 1, "'" + eq4 + "' (its earlier file, which the run deleted): " + eio + "; it stays", false},
      {fio::testing::Op::remove, 2,
       "'" + waiting + "' (the earlier file of '" + sl4 + "', once the new one had its name): " + eio + "; it stays, with '" +
           record + "', for the next run to remove",
       true},
      {fio::testing::Op::remove, 3,
       "'" + gone + "' (its earlier file, which the run deleted): " + eio + "; it stays, with '" + record +
           "', for the next run to remove",
       true},
      {fio::testing::Op::remove, 4,
       "'" + record + "' (the record of the set, once its results had their names): " + eio + "; it stays, for the next run to remove",
       true},
      {fio::testing::Op::sync, 4, "'" + record + "' (the record of the set, as its results took their names): " + eio, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    for (const std::string& f : {sl4, gone, eq4}) make_file(f, "earlier\n");
    write_set({{sl4, fio::Role::principal, "new sl4"}, {slc, fio::Role::companion, "new slc"},
               {gone, fio::Role::companion, nullptr}, {eq4, fio::Role::independent, nullptr}});
    fio::testing::fail_operations(c.op, c.nth);
    EXPECT_EQ(fio::settle_results(false), std::vector<std::string>{c.problem});
    EXPECT_EQ(fio::testing::failures_injected(c.op), 1);
    EXPECT_EQ(file_bytes(sl4), "new sl4\n");
    EXPECT_EQ(file_bytes(slc), "new slc\n");
    EXPECT_EQ(fs::exists(record), c.record_stays);
    if (c.record_stays) {
      EXPECT_EQ(fio::settle_left_set(record.c_str()), fio::LeftSet::finished);
    }
    std::vector<std::string> want = {"r.sl4", "r.slc"};
    if (c.nth == 1 && c.op == fio::testing::Op::remove) want.insert(want.begin(), "r.eq4");
    EXPECT_EQ(names(), want);
    for (const std::string& n : names()) fs::remove_all(dir.file(n));
    fio::testing::reset();
    fio::set_result_staging(true);
  }
}

// A staged result still open at the end is incomplete: it goes with its temporary file; so does one
// whose write the system refused, even when it is then closed with keep. When that is the Solution
// file of a failed run, the run's other results go too.
TEST_F(FioOutputs, AnOpenOrRefusedResultNeverTakesItsName) {
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "failed run" : "good end");
    const std::string open_one = dir.file("open.slc"), refused = dir.file("refused.sl4"), upd = dir.file("upd.har");
    for (const std::string& f : {open_one, refused, upd}) make_file(f, "earlier\n");
    fio::stage_result(open_one, fio::Role::companion);
    fio::stage_result(refused, fio::Role::principal);
    fio::stage_result(upd, fio::Role::companion);
    start_text(60, open_one, "half");
    ASSERT_EQ(open_new_text(61, refused), 0);
    start_text(62, upd, "whole");
    ASSERT_EQ(fio::close(62), 0);
    fio::testing::fail_writes_after(3, ENOSPC, ".sl4");
    EXPECT_EQ(fio::write_line(61, std::string(300000, 'z')), ENOSPC);
    ASSERT_EQ(fio::close(61), 0);
    fio::testing::fail_writes_after(-1);
    EXPECT_TRUE(fio::settle_results(failed).empty());
    EXPECT_EQ(file_bytes(open_one), "earlier\n");
    EXPECT_EQ(file_bytes(refused), "earlier\n");
    EXPECT_EQ(file_bytes(upd), failed ? "earlier\n" : "whole\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"open.slc", "refused.sl4", "upd.har"}));
  }
}

// A staged name that the run removes without having written it (or after the system refused its data)
// keeps the earlier file of the name until the results are settled: a failed run keeps it, as it does
// after a refused write whatever the run's end; a good end removes it.
TEST_F(FioOutputs, ARemovalOfAResultTheRunHasNotWrittenWaitsForTheEnd) {
  for (const bool refused : {false, true}) {
    for (const bool failed : {false, true}) {
      SCOPED_TRACE(std::string(refused ? "refused" : "untouched") + (failed ? ", failed run" : ", good end"));
      const std::string upd = dir.file("upd.har");
      make_file(upd, "earlier\n");
      fio::stage_result(upd, fio::Role::companion);
      if (refused) {
        ASSERT_EQ(open_new_text(70, upd), 0);
        fio::testing::fail_writes_after(3, ENOSPC, "upd.har");
        EXPECT_EQ(fio::write_line(70, std::string(300000, 'z')), ENOSPC);
        fio::testing::fail_writes_after(-1);
        ASSERT_EQ(fio::close(70, fio::CloseStatus::delete_file), 0);
      }
      EXPECT_TRUE(fio::remove_result(upd));
      EXPECT_EQ(file_bytes(upd), "earlier\n");
      EXPECT_TRUE(fio::settle_results(failed).empty());
      if (failed || refused)
        EXPECT_EQ(file_bytes(upd), "earlier\n");
      else
        EXPECT_FALSE(fs::exists(upd));
      EXPECT_EQ(names(), failed || refused ? std::vector<std::string>{"upd.har"} : std::vector<std::string>{});
      for (const std::string& n : names()) fs::remove(dir.file(n));
    }
  }
}

// Opening an existing result for writing in place works on a copy; the note hears of each temporary
// file before it is made and of each file a unit deletes.
TEST_F(FioOutputs, AResultWrittenInPlaceIsACopyAndItsTemporaryFileIsNoted) {
  static std::vector<std::pair<std::string, bool>> notes;
  notes.clear();
  fio::set_temporary_note([](const std::string& path, bool created) { notes.emplace_back(path, created); });
  const std::string name = dir.file("data.har");
  make_file(name, "0123456789");
  fio::stage_result(name);
  ASSERT_EQ(open(70, name, fio::Status::old, fio::Access::stream, fio::Form::unformatted, fio::Action::readwrite), 0);
  ASSERT_EQ(fio::write_stream(70, 3, bytes_of("AB")), 0);
  ASSERT_EQ(fio::close(70), 0);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].first, fio::disk_name(name));
  EXPECT_TRUE(notes[0].second);
  EXPECT_EQ(file_bytes(name), "0123456789");
  EXPECT_EQ(file_bytes(fio::disk_name(name)), "01AB456789");
  ASSERT_EQ(open_new_text(71, dir.file("work.swk")), 0);
  ASSERT_EQ(fio::close(71, fio::CloseStatus::delete_file), 0);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].first, dir.file("work.swk"));
  EXPECT_FALSE(notes[1].second);
  EXPECT_TRUE(fio::settle_results(false).empty());
  EXPECT_EQ(file_bytes(name), "01AB456789");
}

}  // namespace
