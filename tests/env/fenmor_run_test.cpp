// Black-box runs of the built program: start-up and end, command-line errors, LOG naming, silent runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using RunResult = test_support::ProgramRun;

// Starts the program in dir with the argument words; standard input gives the lines of input.
RunResult run_fenmor(const std::string& dir, const std::vector<std::string>& args, const std::string& input = "\n") {
  return test_support::run_program(FENMOR_BINARY, dir, args, input);
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> terminal_has;  // lines (as written, with their leading blank) on the terminal
  std::vector<std::string> files;         // files left in the directory afterwards
  std::string input = "\n";               // standard input
  std::vector<std::pair<std::string, std::string>> made = {};  // files made before the run
};

// FENMOR's auxiliary files are not beside the program in the build tree: its runs stop when the
// auxiliary files are opened, after the Command file, with the temporary LOG kept.
const std::string aux_files_missing = " (E-Unable to open Auxiliary Statement file)";

class FenmorRun : public ::testing::TestWithParam<Case> {};

TEST_P(FenmorRun, LinesStatusAndFiles) {
  const Case& c = GetParam();
  ScratchDir dir;
  for (const auto& [name, bytes] : c.made) make_file(dir.file(name), bytes);
  const RunResult r = run_fenmor(dir.path(), c.args, c.input);
  EXPECT_EQ(r.status, c.status) << r.out;
  for (const auto& line : c.terminal_has)
    EXPECT_NE(("\n" + r.out).find("\n" + line + "\n"), std::string::npos) << "missing: [" << line << "]\n" << r.out;
  EXPECT_EQ(files_in(dir.path()), c.files);
}

const Case cases[] = {
    {"CleanStartAndEnd",
     {},
     1,
     {" <FENMOR.for 07-AUG-2023 (a MORVA-generated program)>",
      "   This program accesses some of the routines in the KESTRAL software release",
      " <KESTRAL Release 12.1.007   December 2021>", "  This program was made with compiler = GF64   version 6.4.0 64 bit",
      "  BLAS library: OpenBlas", "  Kestral source corresponds to revision 1355.", aux_files_missing,
      "  (The program terminated with an error.)"},
     {"kqxx1.log"}},
    {"CommandFileKeyNeedsTheCommandFile",
     {"-cmf", "sim.cmf"},
     1,
     {"  (Finished reading the command file.)", aux_files_missing},
     {"kqxx1.log", "sim.cmf"},
     "\n",
     {{"sim.cmf", "method = euler ;\n"}}},
    {"RepeatedKey",
     {"-cmf", "a", "-cmf", "b"},
     1,
     {"  %% \"-cmf\" appears twice on the command line.", " (E-Repeated key on command line)"},
     {"kqxx1.log"}},
    {"StiAndCmf",
     {"-sti", "a.sti", "-cmf", "b.cmf"},
     1,
     {"  %% Both \"-sti\" and \"-cmf\" appear on the command line.", " (E-sti and cmf both on command line)"},
     {"kqxx1.log"}},
    {"LogAndLon",
     {"-log", "a.log", "-lon", "b.log"},
     1,
     {"  %% Both \"-log\" and \"-lon\" appear on the command line.", " (E-log and lon both on command line)"},
     {"kqxx1.log"}},
    {"LosThenLonIsRepeated", {"-los", "a", "-lon", "b"}, 1, {" (E-Repeated key on command line)"}, {"kqxx1.log"}},
    {"FileNameMissing",
     {"-cmf"},
     1,
     {"  %% Expected a file name to follow '-cmf' on the command line.", " (E-File name missing on command line)"},
     {"kqxx1.log"}},
    {"InWordRefused",
     {"-in=data.har"},
     1,
     {"  %% Found -in=data.har on the Command line", " (E-No -in=<filename> allowed on the Command line here)"},
     {"kqxx1.log"}},
    {"OutWordRefused",
     {"-OUT=x.har"},
     1,
     {" (E-No -out=<filename> allowed on the Command line here)"},
     {"kqxx1.log"}},
    {"NeedStiFirst",
     {"-log", "%sti", "-sti", "run1.sti"},
     1,
     {"  %% \"-log %sti\" can only appear after \"-sti\" part of the command line.", " (E-Need \"-sti\" first)"},
     {"kqxx1.log"}},
    {"NeedCmfFirst", {"-lon", "#cmf.lg"}, 1, {" (E-Need \"-cmf\" first)"}, {"kqxx1.log"}},
    {"TooManyWords",
     {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "w11", "w12", "w13", "w14", "w15", "w16"},
     1,
     {"  %% Found w16 on the Command line", " (E-Too many extra words on the Command line)"},
     {"kqxx1.log"}},
    {"DoubleQuoteRefused",
     {"-cmf", "a\"b.cmf"},
     1,
     {" (E-Double quote in a command-line word)"},
     {"kqxx1.log"}},
    {"OverlongWordRefused",
     {"-cmf", std::string(513, 'a')},
     1,
     {" (E-Command-line word longer than 512 characters)"},
     {"kqxx1.log"}},
    {"LogNamedFromCommandFile",
     {"-cmf", "sim", "-log", "%cmf"},
     1,
     {"  (Processing command line options.)", "  (Opening log file 'sim.log')",
      " Sending output to a log file (and the terminal)", aux_files_missing},
     {"sim", "sim.log"},
     "\n",
     {{"sim", "steps = 2 ;\n"}}},
    {"StoredInputFileMissing",
     {"-sti", "run1.sti", "-log", "#sti.lg"},
     1,
     {"  (Opening log file 'run1.lg')", "  (Opening Stored-input file 'run1.sti')"},
     {"run1.lg"}},
    {"TraceWordIsNoFurtherWord", {"--trace=3"}, 1, {aux_files_missing}, {"kqxx1.log"}},
    {"OptionsFromTheTerminal",
     {},
     1,
     {"                    MORVA-GENERATED PROGRAM OPTIONS", " Your selection >", " bpr", " Brief prompts", aux_files_missing},
     {"kqxx1.log"},
     "bpr\n\n"},
    {"EndOfTerminalInputAtTheOptions",
     {},
     1,
     {"   **STOP since end of file reached during", " (E--END OF FILE DURING READ)"},
     {"kqxx1.log"},
     ""},
    {"OptionsFromAStoredInputFile",
     {"-sti", "run.sti"},
     1,
     {"  (Opening Stored-input file 'run.sti')", " Taking inputs from a Stored-input file",
      "       BAT Run in batch          --> STI Take inputs from a Stored-input file", " bat  ! batch",
      " Running in batch", " sh2", " Set WriteHAV2Char=a", aux_files_missing},
     {"kqxx1.log", "run.sti"},
     "",
     {{"run.sti", "bat  ! batch\nsh2\na\n\n"}}},
    {"StoredInputFileEndsEarly",
     {"-sti", "short.sti"},
     1,
     {" Running in batch", " (E--END OF FILE DURING READ)"},
     {"kqxx1.log", "short.sti"},
     "",
     {{"short.sti", "bat\n"}}},
    {"NoArgumentsAndNoInput", {}, 1, {" Your selection >", " (E--END OF FILE DURING READ)"}, {"kqxx1.log"}, ""},
    {"BadOptionInAStoredInputFile",
     {"-sti", "bad.sti"},
     1,
     {"  Invalid option code", " (E-Unexpected input in non-recovery mode)"},
     {"bad.sti", "kqxx1.log"},
     "",
     {{"bad.sti", "nope\n"}}},
};

INSTANTIATE_TEST_SUITE_P(Table, FenmorRun, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The named LOG holds the heading, everything written before it was named, and what followed.
TEST(FenmorLog, NamedLogHoldsTheWholeRun) {
  ScratchDir dir;
  make_file(dir.file("sim.cmf"), "method = euler ;\n");
  const RunResult r = run_fenmor(dir.path(), {"-cmf", "sim.cmf", "-log", "%cmf"});
  const std::string log = file_bytes(dir.file("sim.log"));
  // The heading's first line is empty and is copied as one blank.
  EXPECT_EQ(log.find(" \n This KESTRAL log file was created at "), 0u) << log;
  EXPECT_NE(log.find("\n  <FENMOR.for 07-AUG-2023 (a MORVA-generated program)>\n"), std::string::npos);
  EXPECT_NE(log.find("\n  (Processing command line options.)\n"), std::string::npos);
  EXPECT_NE(log.find("\n  (Opening log file 'sim.log')\n"), std::string::npos);
  EXPECT_NE(log.find("\n" + aux_files_missing + "\n"), std::string::npos);
  // Every terminal line after the LOG was named is in the LOG too.
  const std::string tail = r.out.substr(r.out.find(" <FENMOR.for"));
  EXPECT_NE(log.find(tail.substr(0, tail.find("  (The program"))), std::string::npos);
}

// -los sends everything to the LOG and nothing to the terminal.
TEST(FenmorLog, LosLeavesTheTerminalSilent) {
  ScratchDir dir;
  make_file(dir.file("sim.cmf"), "method = euler ;\n");
  const RunResult r = run_fenmor(dir.path(), {"-cmf", "sim.cmf", "-los", "quiet.log"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find("FENMOR.for"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not built yet"), std::string::npos) << r.out;
  const std::string log = file_bytes(dir.file("quiet.log"));
  EXPECT_NE(log.find("\n Sending output just to a log file\n"), std::string::npos) << log;
  EXPECT_NE(log.find(aux_files_missing), std::string::npos) << log;
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"quiet.log", "sim.cmf"}));
}

// A silent run whose LOG is refused has no LOG to hold its error: the temporary LOG it would have
// handed over goes with the failed run, so the E- line and the closing lines reach the terminal.
TEST(FenmorLog, LosWhoseLogIsRefusedSaysWhyOnTheTerminal) {
  struct Case {
    const char* what;
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"folder missing", "nodir/x.log", " (E-Result folder does not exist: nodir)"},
      {"the temporary LOG's name", "kqxx1.log", " (E-Two results of the run have the same name)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    make_file(dir.file("sim.cmf"), "method = euler ;\n");
    const RunResult r = run_fenmor(dir.path(), {"-cmf", "sim.cmf", "-los", c.name});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string out = "\n" + r.out;
    EXPECT_NE(out.find(std::string("\n") + c.error + "\n"), std::string::npos) << r.out;
    EXPECT_NE(out.find("\n  (The program terminated with an error.)\n"), std::string::npos) << r.out;
    // What went to the LOG alone before the refusal stays off the terminal.
    EXPECT_EQ(r.out.find("FENMOR.for"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Output has also been written"), std::string::npos) << r.out;
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"sim.cmf"}));
  }
}

// A run that fails before it reads its data or writes its results (here at the auxiliary files) never
// leaves its LOG in place of a file that is not a LOG: the file stays as it was and the LOG is kept
// beside it under a name of its own, said on the terminal, and no closing line says that the output
// went to the file of the name. An earlier LOG is replaced as before.
TEST(FenmorLog, AFailedRunsLogNeverReplacesAFileThatIsNoLog) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* cmf;
    const char* name;     // the LOG's name
    std::string earlier;  // the file of that name before the run
    bool replaced;
  };
  const std::string data = std::string("\xfd\x03\x00\x00\x00\x01", 6) + "data";
  const Case cases[] = {
      {"data file named on the command line", {"-cmf", "sim.cmf", "-log", "base.har"}, "method = euler ;\n", "base.har",
       data, false},
      {"text file, LOG only", {"-cmf", "sim.cmf", "-lon", "notes.txt"}, "method = euler ;\n", "notes.txt",
       "my notes\n", false},
      {"earlier LOG", {"-cmf", "sim.cmf", "-log", "run.log"}, "method = euler ;\n", "run.log",
       " \n This KESTRAL log file was created at 08:00:00 on 31-DEC-2026\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    make_file(dir.file("sim.cmf"), c.cmf);
    make_file(dir.file(c.name), c.earlier);
    const RunResult r = run_fenmor(dir.path(), c.args);
    EXPECT_EQ(r.status, 1) << r.out;
    std::vector<std::string> kept;
    for (const std::string& n : files_in(dir.path()))
      if (n.rfind(std::string(c.name) + ".", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".log") kept.push_back(n);
    const bool said_written =
        r.out.find(std::string("(Output has also been written to log file '") + c.name + "'.)") != std::string::npos;
    EXPECT_EQ(said_written, c.replaced) << r.out;
    if (c.replaced) {
      EXPECT_TRUE(kept.empty());
      EXPECT_NE(file_bytes(dir.file(c.name)).find(aux_files_missing), std::string::npos);
      continue;
    }
    EXPECT_EQ(file_bytes(dir.file(c.name)), c.earlier);
    ASSERT_EQ(kept.size(), 1u) << r.out;
    const std::string log = file_bytes(dir.file(kept[0]));
    EXPECT_EQ(log.find(" \n This KESTRAL log file was created at "), 0u) << log;
    EXPECT_NE(log.find(aux_files_missing), std::string::npos) << log;
    EXPECT_NE(r.out.find(" E-Error writing file '" + dir.file(c.name) +
                         "': the LOG is not put in place of this file, which is not a LOG; it is kept as '" +
                         dir.file(kept[0]) + "'"),
              std::string::npos)
        << r.out;
  }
}

}  // namespace
