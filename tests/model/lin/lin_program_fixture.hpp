// Runs of the linear test model's program as a process of its own, as a user runs it: the program
// and its auxiliary and data files copied into a scratch directory, a Command file, the exit status,
// the terminal text and the files the run leaves.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/runtime/runfiles_fixture.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"

namespace lin_program {

namespace fs = std::filesystem;

class LinProgram : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    const fs::path built = fs::path(LINMODEL_BINARY).parent_path();
    for (const char* name : {"linmodel", "linmodel.axs", "linmodel.axt", "base.har"})
      fs::copy_file(built / name, fs::path(dir.path()) / name, fs::copy_options::overwrite_existing);
    // A runaway run (a servant that never ends its subinterval loop) must not fill the disk: every
    // file the test or its programs write from here on stays below this size.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    kept_limit = limit;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 64u << 20);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  void TearDown() override {
    setrlimit(RLIMIT_FSIZE, &kept_limit);
    RunFilesTest::TearDown();
  }
  // Runs the copied program on the Command file text in the scratch directory, with further
  // command-line words.
  test_support::ProgramRun run(const std::string& cmf, const std::vector<std::string>& words = {}) {
    make_file(dir.file("run.cmf"), cmf);
    std::vector<std::string> args = {"-cmf", "run.cmf"};
    args.insert(args.end(), words.begin(), words.end());
    return test_support::run_program(dir.file("linmodel"), dir.path(), args);
  }
  // The cumulative solution of the run's Solution file, region by region.
  std::vector<float> cums() { return test_support::real_header_values(dir.file("lin.sl4"), "CUMS"); }
  // The number of times text appears in the master's LOG.
  std::size_t in_log(const std::string& text) const {
    const std::string log = file_bytes(dir.file("lin.log"));
    std::size_t n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // The names of the files and directories the scratch directory holds.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The files left in the directory that are work files of a run (by suffix) or temporary LOGs.
  std::vector<std::string> work_files_left() const {
    std::vector<std::string> left;
    for (const std::string& name : files()) {
      const std::size_t dot = name.rfind('.');
      const std::string suffix = dot == std::string::npos ? "" : name.substr(dot);
      for (const char* s : {".cdk", ".pwk", ".swk", ".rdt", ".iwk", ".ewk", ".dwk", ".e2k", ".uc5", ".uc6",
                            ".uc7", ".uc8", ".en0", ".pn0", ".w5k"})
        if (suffix == s) left.push_back(name);
      if (name.rfind("kqx", 0) == 0) left.push_back(name);
    }
    return left;
  }
  rlimit kept_limit{};
};

}  // namespace lin_program
