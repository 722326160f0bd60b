// The shared directories of one ctest run: a root per ctest process (its pid and start time, so that a
// later run never reads an earlier one's files), a lock file per key.
#include "tests/support/shared_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_dir.hpp"

namespace test_support {

namespace {

namespace fs = std::filesystem;

const char* const kPrefix = "fenmor_shared_ctest-";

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

// Roots of ctest runs that have ended are removed.
void remove_ended_roots(const fs::path& tmp) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(tmp, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kPrefix, 0) != 0) continue;
    const std::string id = name.substr(std::char_traits<char>::length(kPrefix));
    const std::size_t dash = id.find('-');
    if (dash == std::string::npos) continue;
    if (start_time(id.substr(0, dash)) != id.substr(dash + 1)) fs::remove_all(e.path(), ec);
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
      const fs::path tmp = fs::temp_directory_path();
      remove_ended_roots(tmp);
      const fs::path r = tmp / (kPrefix + parent + "-" + start_time(parent));
      fs::create_directories(r);
      return r.string();
    }
    static ScratchDir own;
    return own.path();
  }();
  return path;
}

}  // namespace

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
