// Platform services: files, program path, caption, environment, clocks, sleep and processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/platform/processes.hpp"
#include "base/platform/zeroed_blocks.hpp"
#include "base/core/farray.hpp"
#include "base/fio/fio.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

TEST(Platform, FileExistenceCopyDeleteAndDirectories) {
  ScratchDir dir;
  const std::string a = dir.file("a b.txt");  // a blank in the name is part of the name
  EXPECT_FALSE(platform::file_exists(a));
  make_file(a, "data");
  EXPECT_TRUE(platform::file_exists(a + "  "));  // trailing blanks ignored
  EXPECT_FALSE(platform::file_exists(dir.path()));  // a directory is not a file
  EXPECT_TRUE(platform::directory_exists(dir.path()));

  // A name that a shell would read as a second command is only a name here.
  const std::string odd = dir.file("x; touch hacked");
  ASSERT_TRUE(platform::copy_file(a, odd));
  EXPECT_EQ(file_bytes(odd), "data");
  EXPECT_FALSE(std::filesystem::exists(dir.file("hacked")));
  make_file(odd, "old");
  ASSERT_TRUE(platform::copy_file(a, odd));  // replaces
  EXPECT_EQ(file_bytes(odd), "data");
  std::string err;
  EXPECT_FALSE(platform::copy_file(dir.file("missing"), dir.file("c"), &err));
  EXPECT_FALSE(err.empty());

  ASSERT_TRUE(platform::make_directory(dir.file("sub/deeper")));
  EXPECT_TRUE(platform::directory_exists(dir.file("sub/deeper")));
  EXPECT_TRUE(platform::make_directory(dir.file("sub")));  // already there
  make_file(dir.file("sub/f1"), "1");
  make_file(dir.file("sub/f2"), "2");
  ASSERT_TRUE(platform::remove_files_in_directory(dir.file("sub")));
  EXPECT_FALSE(platform::file_exists(dir.file("sub/f1")));
  EXPECT_TRUE(platform::directory_exists(dir.file("sub/deeper")));  // directories stay

  ASSERT_TRUE(platform::remove_file(a));
  EXPECT_FALSE(platform::file_exists(a));
  EXPECT_FALSE(platform::remove_file(a, &err));
  EXPECT_FALSE(platform::remove_file(dir.file("sub")));  // never a directory
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// f run under a limit of the size of any file this process writes, as a device that fills there
// would cut it; the limit's signal ignored, so that the write that passes it fails instead.
void under_file_size_limit(rlim_t bytes, const std::function<void()>& f) {
  rlimit was {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  const rlimit limited{bytes, was.rlim_max};
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  f();
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::sigaction(SIGXFSZ, &previous, nullptr);
}

// A copy that fails leaves the earlier target whole, says why, and leaves nothing else in the folder.
// The copy was made over the target in place: a device that filled left the target cut.
TEST(Platform, AFailedCopyLeavesTheEarlierTargetAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const std::string& dir)> arrange;  // makes the source "from" in dir
    rlim_t limit;                                         // the file-size limit of the copy, 0: none
    const char* reason;
  };
  const std::string big(256 * 1024, 'n');
  const Case cases[] = {
      {"the device fills", [&](const std::string& d) { make_file(d + "/from", big); }, 64 * 1024, "File too large"},
      {"no source", [](const std::string&) {}, 0, "No such file or directory"},
      {"the source is a folder", [](const std::string& d) { std::filesystem::create_directory(d + "/from"); }, 0,
       "Invalid argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    c.arrange(dir.path());
    make_file(dir.file("to"), "the earlier file");
    const std::vector<std::string> before = names_in(dir.path());
    bool copied = true;
    std::string err;
    const auto copy = [&] { copied = platform::copy_file(dir.file("from"), dir.file("to"), &err); };
    if (c.limit != 0) under_file_size_limit(c.limit, copy);
    else copy();
    EXPECT_FALSE(copied);
    EXPECT_EQ(err, c.reason);
    EXPECT_TRUE(file_bytes(dir.file("to")) == "the earlier file") << "the earlier file was lost";
    EXPECT_EQ(names_in(dir.path()), before);
  }
}

// A target whose name has the most characters the folder allows is copied to, new or replaced, and
// nothing else is left in the folder: the copy's own name beside it is cut to fit (it was the target's
// name and 18 more characters, refused as too long). A name cut inside a character of two bytes fits as
// well. A name past the limit is refused as the system refuses it, and nothing is left.
TEST(Platform, ACopyToANameAtTheLengthLimitIsMade) {
  ScratchDir dir;
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 20);
  const std::string from = dir.file("from");
  make_file(from, "new");
  const std::string plain(static_cast<std::size_t>(most), 'n');
  std::string accented;  // two-byte characters, then one byte to reach the limit
  while (accented.size() + 2 <= static_cast<std::size_t>(most)) accented += "\xc3\xa9";
  accented.resize(static_cast<std::size_t>(most), 'e');
  for (const std::string& name : {plain, accented}) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(earlier ? "replaced" : "new");
      const std::string to = dir.file(name);
      if (earlier) make_file(to, "old");
      std::string err;
      EXPECT_TRUE(platform::copy_file(from, to, &err)) << err;
      EXPECT_EQ(file_bytes(to), "new");
      EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"from", name}));
    }
    std::filesystem::remove(dir.file(name));
  }
  std::string err;
  EXPECT_FALSE(platform::copy_file(from, dir.file(plain + "n"), &err));
  EXPECT_EQ(err, "File name too long");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"from"});
}

// The name a copy is written under beside its target is noted as the run's temporary file before it is
// made and let go once it has gone (renamed over the target, or removed after a failure), so that a
// run killed in between leaves it listed in its lock file, for the next run to remove.
std::vector<std::pair<std::string, bool>> temporary_notes;
void record_temporary_note(const std::string& path, bool created) {
  temporary_notes.emplace_back(path, created);
  EXPECT_FALSE(std::filesystem::exists(path)) << path;  // not made yet, or gone
}

TEST(Platform, ACopysTemporaryIsNotedWhileItLives) {
  ScratchDir dir;
  make_file(dir.file("from"), std::string(256 * 1024, 'n'));
  const fio::TemporaryNote previous = fio::set_temporary_note(&record_temporary_note);
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the device fills" : "made");
    temporary_notes.clear();
    bool copied = false;
    const auto copy = [&] { copied = platform::copy_file(dir.file("from"), dir.file("to")); };
    if (fails) under_file_size_limit(64 * 1024, copy);
    else copy();
    EXPECT_EQ(copied, !fails);
    ASSERT_EQ(temporary_notes.size(), 2U);
    const std::string temp = temporary_notes[0].first;
    EXPECT_EQ(temporary_notes[1].first, temp);
    EXPECT_TRUE(temporary_notes[0].second);
    EXPECT_FALSE(temporary_notes[1].second);
    EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(dir.path()));
    const std::string base = std::filesystem::path(temp).filename().string();
    EXPECT_TRUE(base.size() == 20 && base.starts_with("to.t") &&
                base.find_first_not_of("0123456789abcdef", 4) == std::string::npos)
        << temp;
  }
  fio::set_temporary_note(previous);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"from", "to"}));
}

// What a copy in place gave, the copy renamed into place gives too: a name that is a symbolic link is
// written through it (a link to no file yet included), the copy takes the source's permissions, and
// a target that is the source itself (or a hard link to it), a folder or a device is refused.
TEST(Platform, ACopyWritesThroughALinkTakesTheSourcesModeAndRefusesItsOwnSource) {
  ScratchDir dir;
  const std::string from = dir.file("from"), to = dir.file("to");
  make_file(from, "new");
  ASSERT_EQ(::chmod(from.c_str(), 0750), 0);
  make_file(to, "old");
  ASSERT_EQ(::chmod(to.c_str(), 0644), 0);
  std::filesystem::create_symlink("to", dir.file("link"));
  ASSERT_TRUE(platform::copy_file(from, dir.file("link")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
  EXPECT_EQ(file_bytes(to), "new");
  struct stat sb {};
  ASSERT_EQ(::stat(to.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0750u);
  std::filesystem::create_symlink("later", dir.file("dangling"));
  ASSERT_TRUE(platform::copy_file(from, dir.file("dangling")));
  EXPECT_EQ(file_bytes(dir.file("later")), "new");

  std::filesystem::create_hard_link(from, dir.file("same"));
  std::filesystem::create_directory(dir.file("folder"));
  for (const std::string& target : {from, dir.file("same"), dir.file("folder"), std::string("/dev/null")}) {
    SCOPED_TRACE(target);
    std::string err;
    EXPECT_FALSE(platform::copy_file(from, target, &err));
    EXPECT_FALSE(err.empty());
  }
  EXPECT_EQ(file_bytes(from), "new");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"dangling", "folder", "from", "later", "link", "same", "to"}));
}

TEST(Platform, ProgramPathDirectoryEnvironmentCaption) {
  const auto self = platform::program_path();
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(std::filesystem::path(*self).filename(), "test_base");  // this test program
  EXPECT_EQ(platform::current_directory(), std::filesystem::current_path().string());
  ::setenv("FENMOR_PLATFORM_TEST", "value 1", 1);
  EXPECT_EQ(platform::get_env("FENMOR_PLATFORM_TEST"), "value 1");
  ::unsetenv("FENMOR_PLATFORM_TEST");
  EXPECT_FALSE(platform::get_env("FENMOR_PLATFORM_TEST").has_value());
  if (platform::file_exists("/etc/os-release")) {
    const auto caption = platform::os_caption();
    ASSERT_TRUE(caption.has_value());
    EXPECT_FALSE(caption->empty());
    EXPECT_EQ(caption->find('"'), std::string::npos);
  }
}

// There is no "wmic" here: the caption query gives its failure text, blank-padded to 128 characters.
TEST(Platform, WmicCaptionQueryGivesItsFailureText) {
  const FixedText<128> caption = kqjobs::kqosversionwmic();
  EXPECT_EQ(caption.trimmed(), "Unknwon/ Error retrieving info");
  EXPECT_EQ(caption.view().size(), 128U);
}

TEST(Platform, ClocksMoveForward) {
  const std::int64_t t0 = platform::tick_count();
  const double c0 = platform::cpu_time();
  volatile double x = 0;
  for (int i = 0; i < 2000000; ++i) x = x + 1.0;
  EXPECT_GE(platform::tick_count(), t0);
  EXPECT_GE(platform::cpu_time(), c0);
  EXPECT_EQ(platform::tick_rate(), 1000000);
  const platform::DateTime d = platform::now();
  EXPECT_GE(d.year, 2000);
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
}

// While an InstantSleep lives, no sleep reaches the sleep function that was in use (here one that
// counts in place of the real sleep); once it ends, that one is in use again.
TEST(Platform, SleepCanBeMadeInstant) {
  int outer_calls = 0;
  const platform::SleepFunction kept = platform::set_sleep_function([&outer_calls](int) { ++outer_calls; });
  {
    platform::InstantSleep instant;
    platform::sleep_seconds(1);
    platform::sleep_seconds(3);
    EXPECT_EQ(instant.calls, 2);
    EXPECT_EQ(instant.total_seconds, 4);
  }
  EXPECT_EQ(outer_calls, 0);
  platform::sleep_seconds(2);
  EXPECT_EQ(outer_calls, 1);
  platform::set_sleep_function(kept);
}

TEST(Platform, SpawnPassesWordsWithoutAShell) {
  ScratchDir dir;
  const auto echo = platform::find_program("echo");
  if (!echo) GTEST_SKIP() << "no echo program";
  const std::string out = dir.file("out.txt");
  const long pid = platform::spawn_process(*echo, {"a  b", "$HOME", "; ls"}, out);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(platform::wait_process(pid), 0);
  EXPECT_EQ(file_bytes(out), "a  b $HOME ; ls\n");
  std::string err;
  EXPECT_EQ(platform::spawn_process(dir.file("nothing"), {}, "", &err), -1);
  EXPECT_FALSE(err.empty());
}

// The signals blocked in a process, as its status file gives them.
std::string blocked_signals(const std::string& status_file) {
  std::ifstream in(status_file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SigBlk:", 0) == 0) return line;
  return "";
}

volatile sig_atomic_t usr1_taken = 0;

// A child started with a note to take: no signal reaches this process between the start and the
// note (one raised in the note waits until the note is taken), and the child starts with the signal
// mask this process had, not with every signal blocked.
TEST(Platform, AChildIsNotedBeforeASignalArrives) {
  ScratchDir dir;
  struct sigaction count {}, old {};
  count.sa_handler = [](int) { usr1_taken = usr1_taken + 1; };
  ASSERT_EQ(::sigaction(SIGUSR1, &count, &old), 0);
  sigset_t usr2, before;
  ::sigemptyset(&usr2);
  ::sigaddset(&usr2, SIGUSR2);
  ::pthread_sigmask(SIG_BLOCK, &usr2, &before);
  const std::string mask = blocked_signals("/proc/self/status");
  usr1_taken = 0;
  platform::SpawnSpec spec;
  spec.program = "/bin/sh";
  spec.args = {"-c", "exec cat /proc/self/status"};
  spec.output_file = dir.file("status.txt");
  long noted = 0;
  int taken_in_note = -1;
  spec.started = [&](long pid) {
    noted = pid;
    ::raise(SIGUSR1);
    taken_in_note = usr1_taken;
  };
  const long pid = platform::spawn_child(spec);
  const int taken_after = usr1_taken;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGUSR1, &old, nullptr);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(platform::reap_child(pid).kind, platform::ChildState::exited);
  EXPECT_EQ(noted, pid);
  EXPECT_EQ(taken_in_note, 0);
  EXPECT_EQ(taken_after, 1);
  EXPECT_NE(mask, "");
  EXPECT_EQ(blocked_signals(dir.file("status.txt")), mask);
}

// The signals a process ignores, as its status file gives them (a hexadecimal mask, bit n-1 for
// signal n).
unsigned long long ignored_signals(const std::string& status_file) {
  std::ifstream in(status_file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return ~0ULL;
}

// The program ignores SIGPIPE and SIGXFSZ for itself; a child it starts, by either road, takes their
// default action again (it inherited them ignored), while a signal its caller ignored (SIGHUP under
// nohup) stays ignored.
TEST(Platform, AChildStartsWithTheDefaultActionOfTheSignalsTheProgramIgnores) {
  ScratchDir dir;
  struct sigaction ignore {}, old_pipe {}, old_fsz {}, old_hup {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &old_pipe), 0);
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old_fsz), 0);
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &old_hup), 0);
  const auto bit = [](int sig) { return 1ULL << (sig - 1); };
  const std::vector<std::pair<std::string, std::function<long(const std::string&)>>> roads = {
      {"spawn_process",
       [](const std::string& out) { return platform::spawn_process("/bin/cat", {"/proc/self/status"}, out); }},
      {"spawn_child", [](const std::string& out) {
         platform::SpawnSpec spec;
         spec.program = "/bin/cat";
         spec.args = {"/proc/self/status"};
         spec.output_file = out;
         return platform::spawn_child(spec);
       }}};
  for (const auto& [road, start] : roads) {
    SCOPED_TRACE(road);
    const std::string out = dir.file(road + ".txt");
    const long pid = start(out);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(platform::wait_process(pid), 0);
    const unsigned long long ignored = ignored_signals(out);
    EXPECT_EQ(ignored & bit(SIGPIPE), 0u);
    EXPECT_EQ(ignored & bit(SIGXFSZ), 0u);
    EXPECT_NE(ignored & bit(SIGHUP), 0u);
  }
  ::sigaction(SIGPIPE, &old_pipe, nullptr);
  ::sigaction(SIGXFSZ, &old_fsz, nullptr);
  ::sigaction(SIGHUP, &old_hup, nullptr);
}

// Runs the check in a child process, whose heap it may change: "exit N", N its first failed step, or
// how the child could not run or end.
std::string in_child(int (*check)()) {
  const pid_t pid = test_support::fork_single_threaded();
  if (pid < 0) return std::string("fork: ") + std::strerror(errno);
  if (pid == 0) ::_exit(check());
  int status = 0;
  if (!test_support::wait_child(pid, status)) return "not ended";
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

// The standard streams a program starts without (closed by whoever started it): a bit per stream.
int closed_streams = 0;

// In the child: the streams of closed_streams closed, then kept; each must be open again, reading
// only (a write to standard output or error fails with EBADF, so that it is reported), and the next
// file opened must take a descriptor above them (else screen output goes into that file).
int closed_streams_are_kept() {
  for (int fd = 0; fd <= 2; ++fd)
    if ((closed_streams & (1 << fd)) != 0) ::close(fd);
  platform::keep_standard_streams();
  const int file = ::open("/dev/null", O_WRONLY);
  if (file >= 0 && file <= 2) return 1;
  for (int fd = 0; fd <= 2; ++fd) {
    if ((closed_streams & (1 << fd)) == 0) continue;
    if (::fcntl(fd, F_GETFD) == -1) return 2;
    if (fd > 0 && (::write(fd, "x", 1) != -1 || errno != EBADF)) return 3;
  }
  return 0;
}

TEST(Platform, AClosedStandardStreamIsNeverTheDescriptorOfAFile) {
  for (const int closed : {0b010, 0b011, 0b110, 0b111, 0b100, 0b001, 0b000}) {
    closed_streams = closed;
    EXPECT_EQ(in_child(&closed_streams_are_kept), "exit 0") << "closed streams (bits) " << closed;
  }
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The system's flags of the mapping that holds p ("hg": marked for large pages); empty when none holds it.
std::string mapping_flags(const void* p) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream words(line);
    if (line.find(':') > line.find(' ') && words >> std::hex >> lo >> dash >> hi && dash == '-') inside = lo <= at && at < hi;
    else if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8) + " ";
  }
  return "";
}

TEST(Platform, HeapOnLargePagesMarksTheRoomAndKeepsIt) {
  // The room is taken only without an address-space limit: a soft limit inherited from the shell that
  // started the tests is lifted in the child; under a hard one only the limited case can be checked.
  rlimit inherited{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &inherited), 0);
  const bool can_lift = inherited.rlim_max == RLIM_INFINITY;
  if (can_lift) {
    EXPECT_EQ(in_child([] {
              const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
              if (::setrlimit(RLIMIT_AS, &unlimited) != 0) return 6;
              char* const from = static_cast<char*>(::sbrk(0));
              if (!platform::heap_on_large_pages(std::size_t{64} << 20)) return 1;
              char* const end = static_cast<char*>(::sbrk(0));
              // The room added above the heap's earlier end is marked; its first and last large pages
              // may be only partly in it, its middle cannot. (A block taken now may come from room the
              // heap held before, freed by earlier work of the process.)
              if (mapping_flags(from + (end - from) / 2).find(" hg ") == std::string::npos) return 3;
              void* block = std::malloc(std::size_t{8} << 20);  // from the heap's room: no growth
              if (block == nullptr || ::sbrk(0) != end) return 2;
              std::free(block);
              if (::sbrk(0) != end) return 4;  // the heap kept its end
              if (!platform::heap_on_large_pages(std::size_t{64} << 20) || ::sbrk(0) != end) return 5;  // once only
              return 0;
            }),
            "exit 0");
  }
  // Under an address-space limit the heap is left as the allocator keeps it.
  EXPECT_EQ(in_child([] {
              const rlim_t four_gb = rlim_t{4} << 30;
              rlimit space{four_gb, four_gb};
              if (::setrlimit(RLIMIT_AS, &space) != 0) return 0;
              const void* end = ::sbrk(0);
              if (platform::heap_on_large_pages(std::size_t{64} << 20) || ::sbrk(0) != end) return 1;
              void* block = std::malloc(std::size_t{8} << 20);
              const bool marked = mapping_flags(static_cast<char*>(block) + (std::size_t{4} << 20)).find(" hg ") != std::string::npos;
              std::free(block);
              return marked ? 2 : 0;
            }),
            "exit 0");
  if (!can_lift) GTEST_SKIP() << "the address space has a hard limit";
}

// Room the heap held before, written over and given back: the next block from it is not zero unless
// it is cleared.
void dirty_heap_room(std::size_t bytes) {
  void* room = std::malloc(bytes);
  std::memset(room, 0xA5, bytes);
  std::free(room);
}

bool all_zero(const int* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

TEST(Platform, ZeroedBlocksAreZeroOnEitherRoad) {
  rlimit inherited{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &inherited), 0);
  if (inherited.rlim_max != RLIM_INFINITY) GTEST_SKIP() << "the address space has a hard limit";
  // On large pages: a block of 2 MB or more is its own mapping at a large page's start, zero though the
  // heap's room was written over, and gone once given back; the arrays take their room from it.
  EXPECT_EQ(in_child([] {
              const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
              if (::setrlimit(RLIMIT_AS, &unlimited) != 0) return 9;
              if (!platform::heap_on_large_pages(std::size_t{64} << 20)) return 1;
              for (const std::size_t ints : {std::size_t{1} << 19, (std::size_t{3} << 20) + 5}) {  // 2 MB; 12 MB and a bit
                dirty_heap_room(ints * sizeof(int) + 4096);
                const platform::ZeroedBlock b = platform::zeroed_block(ints, sizeof(int));
                const auto at = reinterpret_cast<std::uintptr_t>(b.p);
                if (b.p == nullptr || b.mapped < ints * sizeof(int) || at % (std::size_t{2} << 20) != 0) return 2;
                if (mapping_flags(b.p).find(" hg ") == std::string::npos) return 3;
                int* const v = static_cast<int*>(b.p);
                if (!all_zero(v, ints)) return 4;
                v[ints - 1] = 7;  // its last element is inside the mapping
                platform::release_zeroed_block(b.p, b.mapped);
                if (!mapping_flags(b.p).empty()) return 5;
              }
              // Below 2 MB the heap serves, cleared.
              dirty_heap_room(std::size_t{1} << 20);
              const platform::ZeroedBlock small = platform::zeroed_block(std::size_t{1} << 18, sizeof(int));
              if (small.p == nullptr || small.mapped != 0 || !all_zero(static_cast<int*>(small.p), std::size_t{1} << 18)) return 6;
              platform::release_zeroed_block(small.p, small.mapped);
              // An array of a trivial type, made anew over written room, and its copy.
              dirty_heap_room(std::size_t{16} << 20);
              FArray<int, 1> a(std::int64_t{3} << 20);
              if (!all_zero(a.data(), std::size_t{3} << 20)) return 7;
              a(1) = 5;
              const FArray<int, 1> copy = a;
              if (copy(1) != 5 || !all_zero(copy.data() + 1, (std::size_t{3} << 20) - 1)) return 8;
              // A size whose bytes overflow gives no block.
              if (platform::zeroed_block(std::size_t{1} << 62, 8).p != nullptr) return 10;
              return 0;
            }),
            "exit 0");
  // With the heap as the allocator keeps it, every block comes from calloc, cleared.
  EXPECT_EQ(in_child([] {
              dirty_heap_room(std::size_t{16} << 20);
              const platform::ZeroedBlock b = platform::zeroed_block(std::size_t{3} << 20, sizeof(int));
              if (b.p == nullptr || b.mapped != 0 || !all_zero(static_cast<int*>(b.p), std::size_t{3} << 20)) return 1;
              platform::release_zeroed_block(b.p, b.mapped);
              return 0;
            }),
            "exit 0");
}
#endif

// The whole pages inside the range are mapped in, the partial pages at its ends are not, and what the pages
// held is kept.
TEST(Platform, PopulateForWriteMapsTheWholePagesInsideTheRange) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t pages = 16;
  void* const map = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  char* const base = static_cast<char*>(map);
  base[5 * page + 7] = 'x';  // inside the range: kept
  platform::populate_for_write(base + 100, 10 * page - 50);  // to 50 bytes into page 10: whole pages 1 to 9
  platform::populate_for_write(nullptr, 4 * page);          // nothing to do
  platform::populate_for_write(base + 12 * page, 0);
  unsigned char resident[pages] = {};
  ASSERT_EQ(::mincore(base, pages * page, resident), 0);
  if ((resident[2] & 1) == 0 && ::madvise(base + 2 * page, page, MADV_POPULATE_WRITE) != 0) {
    ::munmap(map, pages * page);
    GTEST_SKIP() << "the system has no populate-for-write advice";
  }
  for (std::size_t k = 0; k < pages; ++k)
    EXPECT_EQ(resident[k] & 1, k >= 1 && k <= 9 ? 1 : 0) << "page " << k;
  EXPECT_EQ(base[5 * page + 7], 'x');
  for (std::size_t k = page; k < 10 * page; ++k) {
    if (k != 5 * page + 7) {
      ASSERT_EQ(base[k], 0) << "byte " << k;
    }
  }
  ::munmap(map, pages * page);
}

}  // namespace
