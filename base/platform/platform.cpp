// Platform services for Linux, written on POSIX and std::filesystem.
#include "base/platform/platform.hpp"
#include "base/platform/processes.hpp"
#include "base/platform/zeroed_blocks.hpp"

#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string trimmed(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

SleepFunction& sleep_function() {
  static SleepFunction f;
  return f;
}

bool report(const std::error_code& ec, std::string* error) {
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  return true;
}

// The whole of a small file read with POSIX calls; nullopt when it cannot be read.
std::optional<std::string> slurp(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  if (n < 0) return std::nullopt;
  return text;
}
}  // namespace

// Names of results written under a temporary name stand for that file while the run lasts.
bool file_exists(std::string_view name) {
  struct stat sb {};
  return ::stat(fio::disk_name(trimmed(name)).c_str(), &sb) == 0 && !S_ISDIR(sb.st_mode);
}

bool directory_exists(std::string_view name) {
  struct stat sb {};
  return ::stat(trimmed(name).c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

namespace {
// The test's program path: engaged while a ProgramPathOverride lives.
struct PathOverride {
  bool active = false;
  std::optional<std::string> path;
};
PathOverride& path_override() {
  static PathOverride o;
  return o;
}
}  // namespace

ProgramPathOverride::ProgramPathOverride(std::optional<std::string> path)
    : had_previous_(path_override().active), previous_(path_override().path) {
  path_override() = {true, std::move(path)};
}
ProgramPathOverride::~ProgramPathOverride() { path_override() = {had_previous_, std::move(previous_)}; }

std::optional<std::string> program_path() {
  if (path_override().active) return path_override().path;
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return p.string();
}

std::optional<std::string> os_caption() {
  const auto text = slurp("/etc/os-release");
  if (!text) return std::nullopt;
  std::string name;
  std::size_t at = 0;
  while (at < text->size()) {
    std::size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    if (key == "PRETTY_NAME" && !value.empty()) return value;
    if (key == "NAME") name = value;
  }
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> get_env(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<std::string> current_directory() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  if (ec) return std::nullopt;
  return p.string();
}

DateTime now() {
  const auto t = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm {};
  ::localtime_r(&secs, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.millisecond =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000);
  return d;
}

double cpu_time() {
  timespec ts {};
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::int64_t tick_count() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
std::int64_t tick_rate() { return 1000000; }

void sleep_seconds(int seconds) {
  if (sleep_function()) {
    sleep_function()(seconds);
    return;
  }
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

SleepFunction set_sleep_function(SleepFunction f) {
  SleepFunction previous = std::move(sleep_function());
  sleep_function() = std::move(f);
  return previous;
}

InstantSleep::InstantSleep()
    : previous_(set_sleep_function([this](int s) {
        ++calls;
        total_seconds += s;
      })) {}
InstantSleep::~InstantSleep() { set_sleep_function(std::move(previous_)); }

namespace {
// Copies the open file in to out from their positions to the end of in; 0 or the errno value of the
// failure. The kernel moves the data (sendfile) where it can; a file system that cannot gets reads
// and writes.
int copy_bytes(int in, int out) {
  for (;;) {
    const ssize_t n = ::sendfile(out, in, nullptr, std::size_t{1} << 30);
    if (n > 0) continue;
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    break;
  }
  std::vector<char> buffer(std::size_t{1} << 20);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      done += w;
    }
  }
}
}  // namespace

// The copy is made under a name of its own beside the target and renamed over it once whole, so that
// a copy that fails (a full device, a source that cannot be read) leaves the earlier file as it was.
// As a copy in place would: a name that is a symbolic link is written through (the file it leads to
// takes the copy), the copy has the source's permissions, and a target that is the source itself, a
// folder, a device or a pipe is refused.
bool copy_file(std::string_view from, std::string_view to, std::string* error) {
  const auto failed = [error](int e) {
    if (error) *error = std::strerror(e);
    return false;
  };
  const std::string source = fio::disk_name(trimmed(from));
  struct stat in_stat {};
  if (::stat(source.c_str(), &in_stat) != 0) return failed(errno);
  if (!S_ISREG(in_stat.st_mode)) return failed(EINVAL);
  const std::string target = fio::result_target(trimmed(to));
  if (struct stat out_stat {}; ::stat(target.c_str(), &out_stat) == 0) {
    if (!S_ISREG(out_stat.st_mode)) return failed(EINVAL);
    if (out_stat.st_dev == in_stat.st_dev && out_stat.st_ino == in_stat.st_ino) return failed(EEXIST);
  }
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failed(errno);
  const NotedTemporary noted(target);
  const std::string& temp = noted.name();
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return failed(e);
  }
  int e = copy_bytes(in, out);
  if (e == 0 && ::fchmod(out, in_stat.st_mode & 07777) != 0) e = errno;
  // A file system that takes the data only as the file is closed (NFS) reports its refusal here.
  if (::close(out) != 0 && e == 0 && errno != EINTR) e = errno;
  ::close(in);
  if (e == 0 && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    return failed(e);
  }
  return true;
}

NotedTemporary::NotedTemporary(std::string_view target) : name_(temporary_beside(target)) {
  fio::note_temporary(name_, true);
}
NotedTemporary::~NotedTemporary() { fio::note_temporary(name_, false); }

bool remove_file(std::string_view name, std::string* error) {
  if (fio::remove_result(trimmed(name))) return true;
  std::error_code ec;
  const fs::path p(trimmed(name));
  if (fs::is_directory(p, ec)) {
    if (error) *error = std::strerror(EISDIR);
    return false;
  }
  if (!fs::remove(p, ec) && !ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  return report(ec, error);
}

bool make_directory(std::string_view name, std::string* error) {
  std::error_code ec;
  fs::create_directories(fs::path(trimmed(name)), ec);
  return report(ec, error);
}

bool remove_files_in_directory(std::string_view dir, std::string* error) {
  std::error_code ec;
  bool ok = true;
  for (const auto& entry : fs::directory_iterator(fs::path(trimmed(dir)), ec)) {
    std::error_code ec2;
    if (entry.is_directory(ec2)) continue;
    if (!fs::remove(entry.path(), ec2) && ec2) {
      ok = false;
      if (error) *error = ec2.message();
    }
  }
  if (ec) return report(ec, error);
  return ok;
}

long spawn_process(const std::string& program, const std::vector<std::string>& args,
                   const std::string& stdout_file, std::string* error) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdout_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  child_signal_defaults(attributes);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    if (error) *error = std::strerror(rc);
    return -1;
  }
  return static_cast<long>(pid);
}

int wait_process(long pid) {
  int status = 0;
  while (::waitpid(static_cast<pid_t>(pid), &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> find_program(std::string_view name) {
  const auto path = get_env("PATH");
  if (!path) return std::nullopt;
  std::size_t at = 0;
  while (at <= path->size()) {
    std::size_t end = path->find(':', at);
    if (end == std::string::npos) end = path->size();
    const std::string dir = path->substr(at, end - at);
    at = end + 1;
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + std::string(name);
    if (::access(candidate.c_str(), X_OK) == 0 && file_exists(candidate)) return candidate;
  }
  return std::nullopt;
}

CreateResult create_new_file(std::string_view name, std::string* error) {
  const std::string n(trim_right(name));
  const int fd = ::open(n.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    return CreateResult::created;
  }
  if (errno == EEXIST) return CreateResult::exists;
  if (error) *error = std::strerror(errno);
  return CreateResult::failed;
}

}  // namespace platform

namespace platform {

namespace {

bool extend_heap_on_large_pages(std::size_t reserve) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  rlimit space{};
  if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur != RLIM_INFINITY) return false;
  reserve = std::min(reserve, std::size_t{1} << 30);  // the pad is an int
  constexpr std::uintptr_t page = std::uintptr_t{2} << 20;
  const auto from = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  // The heap never shrinks, so that the reserved end stays one marked mapping.
  if (::mallopt(M_TRIM_THRESHOLD, -1) != 1) return false;
  // A request larger than the whole heap, not mapped on its own, extends the heap by the pad as well.
  ::mallopt(M_TOP_PAD, static_cast<int>(reserve));
  ::mallopt(M_MMAP_MAX, 0);
  void* volatile probe = std::malloc(::mallinfo2().arena + 4096);
  ::mallopt(M_MMAP_MAX, 65536);     // glibc's defaults
  ::mallopt(M_TOP_PAD, 128 << 10);
  const auto to = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  std::free(probe);
  const std::uintptr_t lo = (from + page - 1) & ~(page - 1), hi = to & ~(page - 1);
  // A heap that could not grow in place (its end given up for a mapping elsewhere) is left as it is.
  if (hi <= lo || hi - lo < reserve / 2) return false;
  return ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE) == 0;
#else
  (void)reserve;
  return false;
#endif
}

// Set once the heap is on large pages; read by zeroed_block.
bool heap_marked = false;

}  // namespace

void keep_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the closed one, as the lower ones are open.
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

bool heap_on_large_pages(std::size_t reserve) {
  static const bool done = heap_marked = extend_heap_on_large_pages(reserve);
  return done;
}

void populate_for_write(void* p, std::size_t bytes) noexcept {
#if defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  if (p == nullptr || bytes < page || at > UINTPTR_MAX - bytes) return;
  const std::uintptr_t lo = (at + page - 1) & ~(page - 1), hi = (at + bytes) & ~(page - 1);
  if (hi > lo) ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

ZeroedBlock zeroed_block(std::size_t count, std::size_t size) noexcept {
  constexpr std::size_t large = std::size_t{2} << 20;
  if (size != 0 && count > (std::size_t{1} << 62) / size) return {};
  const std::size_t bytes = count * size;
  if (!heap_marked || bytes < large) return {std::calloc(count, size), 0};
  const std::size_t len = (bytes + large - 1) & ~(large - 1);
  void* const map = ::mmap(nullptr, len + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return {std::calloc(count, size), 0};
  // Keep the whole large pages: the room before the first boundary and after the block goes back.
  const auto from = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t at = (from + large - 1) & ~(large - 1);
  if (at > from) ::munmap(map, at - from);
  ::munmap(reinterpret_cast<void*>(at + len), large - (at - from));
  ::madvise(reinterpret_cast<void*>(at), len, MADV_HUGEPAGE);
  return {reinterpret_cast<void*>(at), len};
}

void release_zeroed_block(void* p, std::size_t mapped) noexcept {
  if (mapped != 0) ::munmap(p, mapped);
  else std::free(p);
}

}  // namespace platform
