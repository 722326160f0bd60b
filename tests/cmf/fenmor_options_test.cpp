// Black-box runs of a model program (the tiny test model, whose auxiliary files lie beside it, so
// that the option statements are reached) on Command files of option statements: the LOG the
// Command file names, the confirmation lines in it, and a refused option's exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/core/fixed_text.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

bool has_line(const std::string& text, const std::string& line) {
  return cat_text("\n", text).find(cat_text("\n", line, "\n")) != std::string::npos;
}

TEST(FenmorOptions, LogNamedInTheCommandFile) {
  ScratchDir dir;
  const std::string cmf =
      "log file = yes ;\nNRP = yes ;\ndisplay width = 100 ;\nservants = 1 ;\nthreads = 2 ;\nassertions = warn ;\n";
  make_file(dir.file("sim.cmf"), cmf);
  const test_support::ProgramRun r = test_support::run_program(TINYMODEL_BINARY, dir.path(), {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;  // no data file is named: the run stops after the options
  ASSERT_TRUE(std::filesystem::exists(dir.file("sim.log"))) << r.out;
  const std::string log = file_bytes(dir.file("sim.log"));
  for (const std::string line :
       {"  --> Reading the Command file.", "  (Writing output to log file, and also to the terminal.)",
        "  (Not reusing pivots.)", "  (Display file width set to 100.)",
        "  (Will be a master program with 1 servants.)",
        " (Will only warn about assertion failures.)"}) {
    EXPECT_TRUE(has_line(log, line)) << line << "\n" << log;
    EXPECT_TRUE(has_line(r.out, line)) << line;
  }
  // The heading of the LOG comes once, from the temporary LOG it was copied from.
  EXPECT_EQ(log.find(" This KESTRAL log file was created "), log.rfind(" This KESTRAL log file was created "));
  EXPECT_NE(log.find(" This KESTRAL log file was created "), std::string::npos);
  // No other LOG is left behind, and the Command file is untouched.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() == ".log") {
      EXPECT_EQ(entry.path().filename(), "sim.log");
    }
  }
  EXPECT_EQ(file_bytes(dir.file("sim.cmf")), cmf);
}

TEST(FenmorOptions, RefusedOptionStopsTheRun) {
  ScratchDir dir;
  make_file(dir.file("sim.cmf"), "NRP = yes ;\nthreads = 0 ;\n");
  const test_support::ProgramRun r =
      test_support::run_program(TINYMODEL_BINARY, dir.path(), {"-cmf", "sim.cmf", "-log", "run.log"});
  EXPECT_EQ(r.status, 1);
  const std::string log = file_bytes(dir.file("run.log"));
  EXPECT_TRUE(has_line(log, "  (Not reusing pivots.)")) << log;
  EXPECT_TRUE(has_line(log, " (E-Value out of range in \"threads = *\" statement)")) << log;
  EXPECT_EQ(log.find("not built yet"), std::string::npos);
}

}  // namespace
