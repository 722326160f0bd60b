// ScratchDir and the byte-level file helpers of the tests.
#include "tests/support/scratch_dir.hpp"

#include <sys/stat.h>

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

std::map<std::string, std::string> files_as_they_are(const ScratchDir& dir, const std::vector<std::string>& names) {
  std::map<std::string, std::string> r;
  for (const std::string& f : names) {
    struct stat sb {};
    if (::stat(dir.file(f).c_str(), &sb) == 0) r[f] = std::to_string(sb.st_ino) + ":" + file_bytes(dir.file(f));
  }
  return r;
}
