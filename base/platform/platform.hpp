// Platform services for Linux: files, program path, OS caption, environment, clocks, sleep, processes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when the name (trailing blanks ignored) exists and is not a directory (stat).
bool file_exists(std::string_view name);
// True when the name exists and is a directory.
bool directory_exists(std::string_view name);

// Full path of the running program (/proc/self/exe, or the path a test put in its place); nullopt
// when it cannot be read.
std::optional<std::string> program_path();
// For tests: while it lives, program_path() gives this path (nullopt: not known), so that an
// in-process run looks for its auxiliary files in a scratch directory.
class ProgramPathOverride {
 public:
  explicit ProgramPathOverride(std::optional<std::string> path);
  ~ProgramPathOverride();
  ProgramPathOverride(const ProgramPathOverride&) = delete;
  ProgramPathOverride& operator=(const ProgramPathOverride&) = delete;

 private:
  bool had_previous_ = false;
  std::optional<std::string> previous_;
};
// The operating-system caption (PRETTY_NAME of /etc/os-release, else NAME); nullopt when unknown.
std::optional<std::string> os_caption();

// Value of an environment variable; nullopt when unset.
std::optional<std::string> get_env(std::string_view name);
// The current working directory; nullopt when it cannot be read.
std::optional<std::string> current_directory();

// Local calendar date and time.
struct DateTime {
  int year = 0, month = 0, day = 0;  // month 1-12
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
DateTime now();
// Process CPU time in seconds.
double cpu_time();
// Monotonic tick counter and its ticks per second.
std::int64_t tick_count();
std::int64_t tick_rate();

// Sleeps whole seconds through the sleep function in use (the real one unless a test replaced it).
void sleep_seconds(int seconds);
using SleepFunction = std::function<void(int seconds)>;
// Puts f in use (empty: the real sleep) and returns the one that was in use.
SleepFunction set_sleep_function(SleepFunction f);
// For tests: while it lives, sleeps return at once and are counted.
class InstantSleep {
 public:
  InstantSleep();
  ~InstantSleep();
  InstantSleep(const InstantSleep&) = delete;
  InstantSleep& operator=(const InstantSleep&) = delete;
  int calls = 0;          // sleeps asked for
  int total_seconds = 0;  // seconds asked for in all
 private:
  SleepFunction previous_;
};

// File operations through system calls and std::filesystem, never a shell. Each returns true on
// success; on failure error (when given) receives the system's explanation.
// Replaces to by a copy of from, made whole under a name of its own beside to and then renamed over
// it: a copy that fails leaves to as it was.
bool copy_file(std::string_view from, std::string_view to, std::string* error = nullptr);
// The name of its own beside target that a file written whole takes before it is renamed over target
// (temporary_beside), noted as the run's temporary file while it lives (fio::note_temporary), so that
// the next run under the same lock removes it after a run that was killed meanwhile.
class NotedTemporary {
 public:
  explicit NotedTemporary(std::string_view target);
  ~NotedTemporary();
  NotedTemporary(const NotedTemporary&) = delete;
  NotedTemporary& operator=(const NotedTemporary&) = delete;
  const std::string& name() const { return name_; }
 private:
  std::string name_;
};
bool remove_file(std::string_view name, std::string* error = nullptr);  // a missing file is a failure
bool make_directory(std::string_view name, std::string* error = nullptr);  // parents included
// Removes every file (not the subdirectories) of a directory.
bool remove_files_in_directory(std::string_view dir, std::string* error = nullptr);
// Creates an empty file only when no file of that name exists (exclusive creation, no race).
enum class CreateResult { created, exists, failed };
CreateResult create_new_file(std::string_view name, std::string* error = nullptr);

// Starts a program with its argument words (no shell, posix_spawn). Standard output (and standard
// error) go to stdout_file when it is not empty. Returns the process id, or -1 with error set.
// SIGPIPE and SIGXFSZ start at their default action in the child (child_signal_defaults).
long spawn_process(const std::string& program, const std::vector<std::string>& args,
                   const std::string& stdout_file = "", std::string* error = nullptr);
// Waits for a process started by spawn_process; returns its exit status (-1 when it did not exit normally).
int wait_process(long pid);
// The full name of a program found on PATH; nullopt when none.
std::optional<std::string> find_program(std::string_view name);

// Once per process, before the run allocates its arrays: extends the heap by `reserve` bytes of
// address space (no memory until touched) marked for the system's large pages, and keeps the heap
// from shrinking, so that the run's arrays fault in 2 MB at a time and freed room is used again
// instead of faulted in afresh. The heap keeps its peak size until the process ends. Skipped (false)
// under an address-space limit, under the address sanitizer, off glibc, or when the system refuses;
// a second call does nothing and returns the first one's result.
bool heap_on_large_pages(std::size_t reserve);

// Maps in every whole page of [p, p + bytes) in one call (the system's populate-for-write advice), for a
// fresh array that is about to be written whole: the writes then take no page fault a page. The contents
// are kept, pages already in place are left as they are, and nothing is done where the system refuses.
void populate_for_write(void* p, std::size_t bytes) noexcept;

// At the start of a program: standard input, output and error each take a descriptor that a file
// the program opens can never be given. One that was closed is opened on /dev/null for reading, so
// that screen output written to it fails and is reported as a failed write, instead of going into
// the first file the run opens (its lock file).
void keep_standard_streams();

}  // namespace platform
