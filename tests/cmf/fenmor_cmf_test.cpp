// Black-box runs of the program on Command files: the statements read and checked, the errors in
// the LOG, parameters from the command line, the new Command file, and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// FENMOR's auxiliary files are not beside the program in the build tree: its runs stop when the
// auxiliary files are opened, after the Command file.
const std::string aux_files_missing = " (E-Unable to open Auxiliary Statement file)";

struct Case {
  const char* name;
  std::string cmf;                       // run.cmf
  std::vector<std::string> extra_args;   // after -cmf run.cmf -log run.log
  int status;
  std::vector<std::string> log_has;      // lines of the LOG
  std::vector<std::string> log_lacks;    // texts the LOG must not hold
};

const Case cases[] = {
    {"GoodFile",
     "method = eu ; ! the method\nsteps = 2 4 6;\nverbal description = a run\nof two lines ;\n",
     {},
     1,
     {"  --> Reading the Command file.", " method = eu ; ! the method", "  (Finished reading the command file.)",
      aux_files_missing},
     {"%% Unknown", "There is at least one error"}},
    {"StatementErrors",
     "metod = euler ;\nsteps = 2 ;\nsolution file x.sl4 ;\nfile base = \"my data.har ;\nexo a\n",
     {},
     1,
     {"  %% Unknown keyword 'metod'", "  %% Unexpected input 'x.sl4'",
      "  %% No matching quote for quote in position 13.", "  %% Unexpected input 'a'",
      "  There is at least one error in your Command file.",
      " (To see the error(s), look at the LOG file 'run.log'.)", " (Search for %% in this LOG file.)",
      " (E-Error in command file input)"},
     {aux_files_missing}},
    {"ControlCharacter",
     "steps = 2 ;\nmethod\x01 = euler ;\n",
     {},
     1,
     {"  %% Found a Control Character in the Command file", "    at character position 7 of line number 2.",
      " (E-Control character in Command file)"},
     {aux_files_missing}},
    {"ControlZEndsTheFile", "steps = 2 ;\x1a\n", {}, 1, {aux_files_missing}, {"Control"}},
    {"LineTooLong",
     "identifier = " + std::string(490, 'x') + " ;\n",
     {},
     1,
     {"  %% This line of the new Command file is too long.", " (E-Line too long)"},
     {aux_files_missing}},
    {"Parameters",
     "steps = <p1> ;\nmethod = <p2> ;\n",
     {"-p1=4", "-p2=euler"},
     1,
     {" steps = 4 ;", " method = euler ;", aux_files_missing},
     {"Unexpected"}},
    {"ParameterWithoutValue", "steps = <p1> ;\n", {"-p1"}, 1,
     {" (E-Expecting \"=\" when using command-line parameters)"}, {"Reading the Command file"}},
    {"NewCommandFileIsTheCommandFile",
     "steps = <p1> ;\n",
     {"-p1=4", "-newcmf=run"},
     1,
     {" (E-newcmf= names the Command file itself)"},
     {"Reading the Command file"}},
    {"DebugOptionTooLarge",
     "debug options = 401 ;\n",
     {},
     1,
     {"  %% Debug options cannot exceed 400.", " (E-debug option too large)"},
     {aux_files_missing}},
    {"RepeatedDebugOptions", "debug options = 3 ;\ndebug options = 4 ;\n", {}, 1,
     {" (1 debug options set.)", " (E-Two 'DEBUG OPTIONS =' statements)"}, {aux_files_missing}},
};

class FenmorCmf : public ::testing::TestWithParam<Case> {};

TEST_P(FenmorCmf, LogAndStatus) {
  const Case& c = GetParam();
  ScratchDir dir;
  make_file(dir.file("run.cmf"), c.cmf);
  std::vector<std::string> args = {"-cmf", "run.cmf", "-log", "run.log"};
  args.insert(args.end(), c.extra_args.begin(), c.extra_args.end());
  const test_support::ProgramRun r = test_support::run_program(FENMOR_BINARY, dir.path(), args);
  EXPECT_EQ(r.status, c.status) << r.out;
  const std::string log = cat_text("\n", file_bytes(dir.file("run.log")));
  const std::string terminal = cat_text("\n", r.out);
  for (const auto& line : c.log_has) {
    const std::string whole = cat_text("\n", line, "\n");
    EXPECT_NE(log.find(whole), std::string::npos) << line << "\n" << log;
    // The terminal shows what the LOG holds.
    EXPECT_NE(terminal.find(whole), std::string::npos) << line;
  }
  for (const auto& text : c.log_lacks) EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
  // The Command file is never changed.
  EXPECT_EQ(file_bytes(dir.file("run.cmf")), c.cmf);
}

INSTANTIATE_TEST_SUITE_P(Table, FenmorCmf, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// -newcmf= writes the Command file with the parameters put in, and the run reads that file.
TEST(FenmorNewCmf, WrittenAndRead) {
  ScratchDir dir;
  make_file(dir.file("run.cmf"), "steps = <p1> ; ! from the command line\n");
  const test_support::ProgramRun r =
      test_support::run_program(FENMOR_BINARY, dir.path(), {"-cmf", "run.cmf", "-p1=6", "-newcmf=next"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(file_bytes(dir.file("next.cmf")), "steps = 6 ; ! from the command line\n");
  EXPECT_NE(r.out.find("\n New Command file (contains translated parameters passed in) is:    next.cmf\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n steps = 6 ; ! from the command line\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(aux_files_missing), std::string::npos);
}

TEST(FenmorNewCmf, MissingCommandFile) {
  ScratchDir dir;
  const test_support::ProgramRun r = test_support::run_program(FENMOR_BINARY, dir.path(), {"-cmf", "none.cmf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\n (E-Unable to open Command file)\n"), std::string::npos) << r.out;  // the options menu opens it
}

}  // namespace
