// The shared directories of one ctest run: a root per ctest process (its PID namespace, pid and start
// time, so that a later run never reads an earlier one's files nor a run in another namespace
// removes this one's), marked by the process that made it, and a lock file per key.
#include "tests/support/shared_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_dir.hpp"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// Roots of the earlier form, "fenmor_shared_ctest-<pid>-<start time>", are another code's: this code
// neither makes nor removes them, and that code passes over these.
const char* const kPrefix = "fenmor_ctest_shared-";
const char* const kOwnerMark = ".owner";

std::string read_line(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The start time of process pid (field 22 of /proc/pid/stat, after the command in parentheses), or "".
std::string start_time(const std::string& pid) {
  const std::string stat = read_line("/proc/" + pid + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int k = 3; k <= 22 && fields >> field; ++k) {
  }
  return field;
}

// A folder of this user's, not a link: a name in a folder every user writes may be another's.
bool own_folder(const fs::path& p) {
  struct stat sb {};
  return ::lstat(p.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) && sb.st_uid == ::geteuid();
}

// The owner mark written whole under a name of its own, then renamed into place.
void write_owner_mark(const fs::path& root, const std::string& id) {
  std::string tmp = (root / ".owner.XXXXXX").string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) throw std::runtime_error("cannot mark " + root.string() + ": " + std::strerror(errno));
  const std::string text = id + "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written || ::rename(tmp.c_str(), (root / kOwnerMark).c_str()) != 0) {
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot mark " + root.string());
  }
}

// The root of this process's shared directories: one per ctest run when ctest started the process,
// else a scratch directory of its own.
const std::string& root() {
  static const std::string path = [] {
    const std::string parent = std::to_string(getppid());
    if (read_line("/proc/" + parent + "/comm") == "ctest") {
      // Only the slow cases wait for the cleanup that removes the root (cmake/fenmor.cmake gives them
      // this variable): any other case could see its directory removed while it reads it.
      if (std::getenv("FENMOR_SHARED_DIRS") == nullptr)
        throw std::runtime_error("this case uses the shared run directories but is not among the slow cases: add "
                                 "its suite to FENMOR_SLOW_TESTS_<folder> in cmake/fenmor.cmake");
      const std::string tmp = fs::temp_directory_path().string();
      shared_dirs::remove_ended_roots(tmp);
      return shared_dirs::make_root(tmp, shared_dirs::ctest_id(parent));
    }
    static ScratchDir own;
    return own.path();
  }();
  return path;
}

}  // namespace

namespace shared_dirs {

std::string pid_namespace() {
  char link[64] = "";
  const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
  std::string digits;
  for (ssize_t k = 0; k < n; ++k)
    if (link[k] >= '0' && link[k] <= '9') digits += link[k];
  return digits.empty() ? "0" : digits;
}

std::string ctest_id(const std::string& pid) { return pid_namespace() + "-" + pid + "-" + start_time(pid); }

std::string make_root(const std::string& folder, const std::string& id) {
  const fs::path r = fs::path(folder) / (kPrefix + id);
  if (::mkdir(r.c_str(), 0700) == 0) {
    write_owner_mark(r, id);
    return r.string();
  }
  const int error = errno;
  if (error != EEXIST || !own_folder(r))
    throw std::runtime_error("cannot make the shared folder " + r.string() + ": " +
                             (error == EEXIST ? std::string("a file, a link or another user's folder has its name")
                                              : std::string(std::strerror(error))));
  return r.string();
}

void remove_ended_roots(const std::string& folder) {
  const std::string own_namespace = pid_namespace();
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kPrefix, 0) != 0) continue;
    // "<namespace>-<pid>-<start time>": a process id is only known in its own PID namespace, so a root
    // of another is never taken for one whose ctest has ended.
    const std::string id = name.substr(std::char_traits<char>::length(kPrefix));
    const std::size_t first = id.find('-'), second = id.find('-', first == std::string::npos ? first : first + 1);
    if (second == std::string::npos || id.substr(0, first) != own_namespace) continue;
    // Only a folder this code made and marked as that ctest run's own, never one it did not make.
    if (!own_folder(e.path()) || read_line((e.path() / kOwnerMark).string()) != id) continue;
    if (start_time(id.substr(first + 1, second - first - 1)) != id.substr(second + 1)) fs::remove_all(e.path(), ec);
  }
}

}  // namespace shared_dirs

std::string shared_dir(const std::string& key, const std::function<void(const std::string& dir)>& make) {
  const fs::path dir = fs::path(root()) / key;
  const fs::path made = dir / ".made";
  const int lock = ::open((dir.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + dir.string());
  if (!fs::exists(made)) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const bool failed_before = ::testing::Test::HasFatalFailure();
    make(dir.string());
    if (failed_before || !::testing::Test::HasFatalFailure()) make_file(made.string(), "");
  }
  ::close(lock);
  return dir.string();
}

void save_run(const std::string& dir, const std::string& name, const ProgramRun& run) {
  make_file(dir + "/" + name + ".status", std::to_string(run.status) + "\n");
  make_file(dir + "/" + name + ".out", run.out);
  make_file(dir + "/" + name + ".err", run.err);
}

ProgramRun load_run(const std::string& dir, const std::string& name) {
  ProgramRun r;
  const std::string status = read_line(dir + "/" + name + ".status");
  r.status = status.empty() ? -1 : std::atoi(status.c_str());
  r.out = file_bytes(dir + "/" + name + ".out");
  r.err = file_bytes(dir + "/" + name + ".err");
  return r;
}

}  // namespace test_support
