// ScratchDir and the byte-level file helpers of the tests.
#include "tests/support/scratch_dir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

ScratchDir::ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fenmor_test_XXXXXX").string();
  // A full disk or a missing TMPDIR shows as the reason, not as a bare failure of the case.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make " + tmpl + ": " + std::strerror(errno));
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string file_bytes(const std::string& name) {
  std::string out;
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

void make_file(const std::string& name, const std::string& bytes) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + name);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void replace_file(const std::string& name, const std::string& bytes) {
  const std::filesystem::path target(name);
  std::string tmp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) throw std::runtime_error("cannot make a file beside " + name + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file for its owner alone; the file takes the mode a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const bool whole = done == bytes.size() && ::fchmod(fd, 0666 & ~mask) == 0;
  const int closed = ::close(fd);
  if (!whole || closed != 0 || ::rename(tmp.c_str(), name.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + name + ": " + why);
  }
}

std::map<std::string, std::string> files_as_they_are(const ScratchDir& dir, const std::vector<std::string>& names) {
  std::map<std::string, std::string> r;
  for (const std::string& f : names) {
    struct stat sb {};
    if (::stat(dir.file(f).c_str(), &sb) == 0) r[f] = std::to_string(sb.st_ino) + ":" + file_bytes(dir.file(f));
  }
  return r;
}
