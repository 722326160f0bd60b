// Check-on-read in whole runs of the linear test model: a base file whose set and element
// information differs from the model's. A warning is counted and the run goes on to its Solution
// file; a fatal mismatch ends the run as the user's error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/model/lin/lin_run_fixture.hpp"

namespace {

using lin_run::closure;
using lin_run::lin_description;

class LinCheckOnRead : public lin_run::LinRun {
 protected:
  // Runs on the model's files with the set information of header AVAL, the last one read, as edit
  // leaves it.
  int run_with(const std::string& cmf, const std::function<void(axgen::Header&)>& edit) {
    axgen::Files files = files_of(description());
    for (axgen::DataFile& f : files.data_files)
      for (axgen::Header& h : f.headers)
        if (h.name == "AVAL") edit(h);
    write(files);
    {
      std::ofstream c(dir.file("run.cmf"));
      c << cmf;
    }
    lin_model::install_store();
    platform::ProgramPathOverride path(dir.file("model"));
    std::vector<std::string> words = {"lin", "-cmf", "run.cmf"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return program_main(static_cast<int>(argv.size()), argv.data(), lin_model::model);
  }
  // The model with the set information of REG on header AVAL.
  static std::string description() {
    std::string d = lin_description();
    const std::string aval = "data base.har AVAL real 2 2 3";
    d.replace(d.find(aval), aval.size(), "data base.har AVAL real 2 sets REG 2 3");
    return d;
  }
  // A set the model does not have, and an element name that differs from the model's.
  static void other_set(axgen::Header& h) { h.set_names = {"REGIONS"}; }
  static void other_element(axgen::Header& h) { h.set_elements = {{"north", "east"}}; }
};

TEST_F(LinCheckOnRead, AWarningIsCountedAndTheRunGoesOn) {
  struct Case {
    const char* what;
    const char* settings;
    void (*edit)(axgen::Header&);
    const char* line;
  };
  const Case cases[] = {
      {"set name, default settings", "", &other_set, "(%%WARNING.  Set info mismatch reading from header 'AVAL')"},
      {"element name, elements = warn", "check-on-read elements = warn ;\n", &other_element,
       "(%%WARNING.  Element info mismatch reading from header 'AVAL')"},
      {"set name, several steps", "steps = 2 4 6 ;\n", &other_set,
       "(%%WARNING.  Set info mismatch reading from header 'AVAL')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    const std::string method = std::string(c.settings).find("steps") == std::string::npos ? "johansen" : "euler";
    ASSERT_EQ(run_with("method = " + method + " ;\n" + c.settings + closure, c.edit), 0) << out();
    EXPECT_TRUE(said(c.line)) << out();
    EXPECT_FALSE(said("Check-on-read warning)")) << out();
    EXPECT_TRUE(said("(There was 1 general warning.)")) << out();
    EXPECT_TRUE(std::filesystem::exists(dir.file("lin.sl4"))) << out();
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    ASSERT_EQ(cums.size(), 2u) << out();
    if (method == "johansen") {
      EXPECT_NEAR(cums[0], lin_run::closed(2.0, 0), 1e-4);
    }
  }
}

// A fatal mismatch is a data problem the user can switch off: status 1, no internal-error banner.
TEST_F(LinCheckOnRead, AFatalMismatchIsTheUsersError) {
  ASSERT_EQ(run_with("method = johansen ;\n" + closure, &other_element), 1) << out();
  EXPECT_TRUE(said("(Element information mismatch reading from header 'AVAL')")) << out();
  EXPECT_TRUE(said("E:Check-on-read fatal error")) << out();
  EXPECT_FALSE(said("internal program error")) << out();
  // The Solution file was opened before the read: a stopped run leaves none, under its name or any other.
  for (const auto& f : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(f.path().filename().string().rfind("lin.sl4", 0), 0u) << f.path();
}

}  // namespace
