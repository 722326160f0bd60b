// The fixture of whole in-process runs of a test model through the main program: a fresh run state
// for each run (or a fresh process state with the scratch directory kept), the model's auxiliary and
// data files made from its description, the Command file and further command-line words, the values
// of a real header of a file the run wrote, and the terminal text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "har/typed_headers.hpp"
#include "model/main/main_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/program_main.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/xqprog.hpp"
#include "tables/xqbas1.hpp"
#include "tests/model/main_program_state.hpp"
#include "tests/model/tiny/tiny_formulas.hpp"
#include "tests/runtime/runfiles_fixture.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/real_header.hpp"

namespace model_run {

// The text of a file of the source tree (a model description), by its path from the top.
inline std::string source_text(const std::string& path) {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ModelRun : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    fresh();
  }
  void TearDown() override {
    fresh();
    RunFilesTest::TearDown();
  }
  // The main program's state as at its start.
  static void fresh() { test_support::fresh_main_program(); }
  // A new run in the same scratch directory: the process state of a program start and an empty
  // terminal, the files kept.
  void next_run() {
    test_support::fresh_run_state();
    kqsefo(false);
    fio::testing::reset();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), errmes);
    kqbas1_variables::envvaluetempasstring = dir.path();
    kqbas1_variables::envvaluetempknown = true;
    use_program_path("model.exe");
    nd_random_number::seed_random();
    fresh();
    cap.terminal.clear();
  }
  // The name of the Command file run_program writes and names.
  std::string cmf_file = "run.cmf";
  // Runs the program named name on the files of the description with the Command file text and,
  // after the Command file's words, the further command-line words; the status.
  int run_program(const model_program::Model& model, const std::string& description, const std::string& cmf,
                  std::string name, const std::vector<std::string>& more_words = {}) {
    write(files_of(description));
    {
      std::ofstream f(dir.file(cmf_file));
      f << cmf;
    }
    platform::ProgramPathOverride path(dir.file("model"));
    std::vector<std::string> words = {std::move(name), "-cmf", cmf_file};
    words.insert(words.end(), more_words.begin(), more_words.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    if (at_start) at_start();
    return program_main(static_cast<int>(argv.size()), argv.data(), model);
  }
  // Called as each run starts, its files written (a failure of the file system made up from then on).
  std::function<void()> at_start;
  // The values of a real header of a header array file (empty when it cannot be read).
  std::vector<float> header_values(const std::string& file, std::string_view header) {
    try {
      return header_values_of(file, header);
    } catch (...) {
      ADD_FAILURE() << "reading " << header << " of " << file << " stopped:\n" << out();
      return {};
    }
  }
  static std::vector<float> header_values_of(const std::string& file, std::string_view header) {
    return test_support::real_header_values(file, header);
  }
  // The terminal text, a line each.
  std::string out() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
};

}  // namespace model_run
