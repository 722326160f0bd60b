// The fixture of whole in-process runs of the linear test model through the main program: the
// model's auxiliary files and a Command file in a scratch directory, the program run on them, the
// headers of the files it writes read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/platform/platform.hpp"
#include "har/typed_headers.hpp"
#include "base/run/xqdebg.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/program_main.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/xqprog.hpp"
#include "tables/xqbas1.hpp"
#include "tests/model/lin/lin_model.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace lin_run {

inline std::string lin_description() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/lin/lin.desc");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LinRun : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    fresh();
  }
  void TearDown() override {
    fresh();
    RunFilesTest::TearDown();
  }
  void fresh() {
    xqprog::reset_for_tests();
    run_frame::reset_for_tests();
    run_config::reset_for_tests();
    pass_phases::reset_for_tests();
    simulation_step::reset_for_tests();
    main_standins_reset_for_tests();
    for (auto& d : xqdebg::debg) d = 0;
    xqbas1::isxqprog = 1;
    xqprog::mv.tlogop = false;
    tiny_formulas::values.clear();
  }
  // Runs the program on the model's auxiliary files with the Command file text and, after the
  // Command file's words, the further command-line words; the status.
  int run_program(const std::string& cmf, const std::string& description = lin_description(),
                  const std::vector<std::string>& more_words = {}) {
    write(files_of(description));
    {
      std::ofstream f(dir.file("run.cmf"));
      f << cmf;
    }
    platform::ProgramPathOverride path(dir.file("model"));
    std::vector<std::string> words = {"lin", "-cmf", "run.cmf"};
    words.insert(words.end(), more_words.begin(), more_words.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return program_main(static_cast<int>(argv.size()), argv.data(), lin_model::model);
  }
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
    ErrorText e;
    std::int32_t unit = 0;
    kqunit("new", unit, e);
    bool ok = false;
    opflpn(unit, file, "old", "header", ok, e);
    EXPECT_TRUE(ok) << file;
    std::vector<float> v(10, 0.0f);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> lname;
    if (ok) getrvn(unit, header, v, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
    EXPECT_FALSE(is_error(e)) << file << " " << header << ": " << e.trimmed();
    if (ok) clseq(unit, "keep", e);
    kqunit("end", unit, e);
    v.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    return v;
  }
  std::string out() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
};

inline const std::string closure =
    "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = A test of the linear model ;\n";

// The percentage change of p in region 1 (elasticity 2) and region 2 (elasticity 3).
inline double closed(double a, std::int32_t n) { return lin_model::closed_form(a, 10.0, n); }

}  // namespace lin_run
