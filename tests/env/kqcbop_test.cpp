// Tests of the basic options: dialogues read from a Stored-input file or typed at the terminal, with the
// lines written and the settings they leave; refusals, files made and deleted, and the help on options.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "env/kqcbop.hpp"
#include "env/kqhop.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

constexpr std::string_view prognv = "<TEST program>";

// Reads the REC flag back through kqrec. It starts from false, so a true result has to come from
// kqrec; the rows that select BAT expect false afterwards.
bool rec_flag() {
  bool r = false;
  ErrorText e;
  kqrec(r, e);
  return r;
}
// Same pattern with kqfprt: true stands for full prompts, false for the brief ones that BPR
// selects and -bpr undoes.
bool full_prompts() {
  bool f = false;
  ErrorText e;
  kqfprt(f, e);
  return f;
}

// One row of the table: where the answers come from, the answers in reading order, and what must
// hold once kqcbop is done. A row that ends normally closes its list with an empty line, which
// ends the menu; a row with status 1 has none, because the run stops first.
struct Dialogue {
  const char* name;
  bool from_file;                   // the lines are a Stored-input file named on the command line
  std::vector<std::string> lines;   // the answers
  int status;                       // -1: the selection ends normally
  std::vector<std::string> said;    // texts on the terminal (lines joined by "\n")
  // Null where a row checks just status and text; the test then skips the call.
  std::function<bool()> settings;   // the settings left
};

class BasicOptions : public UnitsTest, public ::testing::WithParamInterface<Dialogue> {
 protected:
  // Substring search over the captured output, so a row can give a fragment of a line and the
  // order of its texts is not checked.
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
};

TEST_P(BasicOptions, Dialogue) {
  const Dialogue& d = GetParam();
  if (d.from_file) {
    std::string bytes;
    // Each answer gets its own line end, so "" becomes an empty line and not the end of the file.
    // FileEndsEarly thus writes "bat" and a newline, and the next menu read finds no line.
    for (const auto& l : d.lines) bytes += l + "\n";
    make_file(dir.file("in.sti"), bytes);
    // These globals act as STI on the command line. The name has no folder, so it must resolve to
    // the scratch folder where the file was just written.
    kqbas1_variables::sticml = true;
    kqbas1_variables::stifil = "in.sti";
  } else {
    cap.input.assign(d.lines.begin(), d.lines.end());
  }
  EXPECT_EQ(stops([&] { kqcbop(prognv, d.from_file, false, errmes); }), d.status) << out();
  for (const auto& text : d.said) EXPECT_TRUE(said(text)) << "missing: [" << text << "]\n" << out();
  if (d.settings) {
    EXPECT_TRUE(d.settings()) << out();
  }
  // A question that was not asked leaves its answer in the queue, so this catches a dialogue that
  // ends too soon although its texts are all there. File rows put nothing in the queue.
  EXPECT_TRUE(cap.input.empty());
}

using namespace kqbas1_variables;

// An empty line means different things by position. In FileHeaderArraySettings the one after "sh3"
// answers the question with its default, 'y', and the last one ends the menu. The same wrong
// option also differs by source: "xyz" from a file stops the run with status 1, while at the
// terminal the menu goes on to "BAT".
const Dialogue dialogues[] = {
    {"FileBatchAndBriefPrompts",
     true,
     {"bat  !  This runs the program in \"batch\" mode", "BPR", ""},
     -1,
     {"  (Processing command line options.)\n", "  (Opening Stored-input file 'in.sti')",
      " Taking inputs from a Stored-input file\n", " Running in batch\n", " Brief prompts\n"},
     [] { return !rec_flag() && !full_prompts(); }},
    {"FileHeaderArraySettings",
     true,
     {"sh2", "A", "rh2", "sh3", "", "rh3", "-whs", "esh", ""},
     -1,
     {"  Enter N if never write V2 arrays, \n  enter A if always write V2 arrays, or \n  enter Y (the default) if write "
      "V2 arrays if needed.",
      " Set WriteHAV2Char=a", " Always writing V2 header arrays", " Set WriteHAV3Char=y",
      " Only writing V3 header arrays if needed", " Not writing Header Arrays in sparse format",
      " Echoing sparse header reads and writes"},
     [] { return writehav2char == 'a' && writehav3char == 'y' && !writesparseha && echosparseheaderreadswrites; }},
    {"FileRedisplayMarksOptionsInEffect",
     true,
     {"/", ""},
     -1,
     {"                    KESTRAL OPTIONS\n               ( --> indicates those in effect )\n \n   --> BAT Run in batch "
      "         --> STI Take inputs from a Stored-input file\n       BPR Brief prompts              SIF Store inputs on "
      "a file\n       LOG Output to log file        ASI Add to incomplete Stored-input file"},
     nullptr},
    {"FileInvalidOptionEndsTheRun",
     true,
     {"xyz"},
     1,
     {"  Invalid option", "(E-Unexpected input in non-recovery mode)"},
     nullptr},
    {"FileOffFormOfDroIsInvalid", true, {"-dro"}, 1, {"  Invalid option"}, nullptr},
    {"FileStiCannotBeTurnedOff", true, {"-sti"}, 1, {"  Cannot turn off Stored-input file input."}, nullptr},
    {"FileSecondStiEndsTheRun", true, {"sti"}, 1, {" Input is already being taken from a Stored-input file."}, nullptr},
    {"FileEndsEarly",
     true,
     {"bat"},
     1,
     {" Running in batch", "(E--END OF FILE DURING READ)"},
     nullptr},
    {"TerminalSelections",
     false,
     {"xyz", "BAT", "-bpr", "Klg", "-klg", "/", ""},
     -1,
     {"Your selection >\n xyz\n Invalid option\n", " Running in batch\n", " Full prompts\n",
      " Keeping temporary log file\n", " Not keeping temporary log file\n",
      "   --> BAT Run in batch              STI Take inputs"},
     [] { return !rec_flag() && full_prompts(); }},
    {"TerminalDefaultsOnEmptyLine", false, {""}, -1, {" Select an option   :  <opt>"}, [] { return rec_flag(); }},
    {"TerminalBadChoiceAskedAgain",
     false,
     {"sh2", "q", "N", ""},
     -1,
     {"  Your choice 'q' is not one of those expected.", " Please enter your choice again.", " Set WriteHAV2Char=n"},
     [] { return writehav2char == 'n'; }},
    {"TerminalHelpOnOneOption",
     false,
     {"?BAT", "?xyz", "?rpt", "?", "bpr", ""},
     -1,
     {"  ============== BAT  Run in batch ==============",
      "If you select option STI, SIF or ASI then BAT is selected as well.",
      "           [See Section 48.3 of the KESTRAL Manual, \"Interactive\n"
      "             and batch operation, stored-input and log files\".]",
      "  End of help - Returned to main menu\n", " Either 'xyz' is not an option or no help is available yet.",
      " Please enter help option", "BPR  Brief Prompts"},
     nullptr},
    {"TerminalHelpStopsAtFirstPause",
     false,
     {"??", "q", ""},
     -1,
     {"BAT  Run in batch", "  Enter <Carriage Return> to continue HELP information, or\n  any other key to stop HELP "
                           "information.\n q\n \n  End of help"},
     nullptr},
    {"TerminalHelpOnAllOptions",
     false,
     {"??", "", "", "", "", "", "", "", "", ""},  // eight pauses: none after ASI
     -1,
     {"BAT  Run in batch", "BPR  Brief Prompts", "LOG  Output to a log file", "STI  Take inputs from a Stored-input file",
      "SIF  Store inputs on a file", "ASI  Add to a Stored-Input file", "WHS  Write Header arrays in Sparse format",
      "SH2  Set when to write Version 2 header arrays",
      "  ============== RH2  Report when this program writes Version 2 header arrays ==\n"},
     nullptr},
    {"TerminalMissingStoredInputFileIsAskedAgain",
     false,
     {"sti", "gone.sti", "n", ""},
     -1,
     {"  STORED-INPUT FILE TO USE", "(Not attempting again to open the file.)",
      " (Not taking inputs from a Stored-input file)"},
     [] { return rec_flag(); }},
};

// The name field becomes part of the test name, so it must be unique in the table and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BasicOptions, ::testing::ValuesIn(dialogues),
                         [](const ::testing::TestParamInfo<Dialogue>& i) { return std::string(i.param.name); });

class OptionFiles : public UnitsTest {
 protected:
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
};

// A store-inputs file begins with the batch option, keeps the answers and can be given back.
TEST_F(OptionFiles, StoreInputsFileReplaysAsStoredInput) {
  // "sif" and the file name are read before the copy starts, so neither appears in the file
  // expected below; "a" answers the question of "sh2", and the comment after "bpr" is kept.
  cap.input = {"sif", "made.sti", "bpr ! brief", "sh2", "a", ""};
  EXPECT_EQ(stops([&] { kqcbop(prognv, false, false, errmes); }), -1) << out();
  EXPECT_TRUE(said(" Storing inputs on a file"));
  fio::testing::reset();
  EXPECT_EQ(file_bytes(dir.file("made.sti")),
            "bat  !  This runs the program in \"batch\" mode\nbpr ! brief\nsh2\na\n\n");
  // Given back: the same settings, now from the file.
  test_support::fresh_run_state();
  // From here on a second run is played in the same process: run state and units start afresh,
  // while made.sti stays in the scratch folder.
  std::int32_t u = 0;
  kquni2("begin", u, std::string_view(), errmes);
  // Set to a value other than the stored answer, so that 'a' afterwards can come from nothing but
  // the replayed "sh2" and "a".
  writehav2char = 'n';
  sticml = true;
  stifil = "made.sti";
  EXPECT_EQ(stops([&] { kqcbop(prognv, true, false, errmes); }), -1) << out();
  EXPECT_EQ(writehav2char, 'a');
  EXPECT_FALSE(full_prompts());
  EXPECT_FALSE(rec_flag());
}

TEST_F(OptionFiles, StoreInputsFileTurnedOffIsDeleted) {
  // "-sif" comes after the file has been opened, so turning the option off has to remove a file
  // that already exists.
  cap.input = {"sif", "gone.sti", "-sif", ""};
  EXPECT_EQ(stops([&] { kqcbop(prognv, false, false, errmes); }), -1) << out();
  EXPECT_TRUE(said(" Not storing inputs on a file"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone.sti")));
}

TEST_F(OptionFiles, IncompleteStoredInputFileIsCompletedAtTheTerminal) {
  // The file has no closing empty line, which makes it incomplete: after "bat" the menu still
  // wants input and turns to the terminal. "bpr" and the empty line typed there are added, while
  // "asi" and the name, read earlier, are not.
  make_file(dir.file("part.sti"), "bat\n");
  cap.input = {"asi", "part.sti", "bpr", ""};
  EXPECT_EQ(stops([&] { kqcbop(prognv, false, false, errmes); }), -1) << out();
  EXPECT_TRUE(said(" Adding to incomplete Stored-input file"));
  EXPECT_TRUE(said("Finished reading incomplete Stored-input file"));
  EXPECT_FALSE(full_prompts());
  fio::testing::reset();
  EXPECT_EQ(file_bytes(dir.file("part.sti")), "bat\nbpr\n\n");
}

TEST_F(OptionFiles, LogFileFromTheMenu) {
  // The second "log" is refused without asking for a name; if it did ask, it would swallow "-log"
  // as its answer and run.log would still be there at the end.
  cap.input = {"log", "run.log", "log", "-log", ""};
  EXPECT_EQ(stops([&] { kqcbop(prognv, false, false, errmes); }), -1) << out();
  EXPECT_TRUE(said("  FILE TO WRITE OUTPUT TO"));
  EXPECT_TRUE(said(" Sending output to a log file (and the terminal)"));
  EXPECT_TRUE(said(" There is already a log file in use."));
  EXPECT_TRUE(said(" Not sending output to a log file"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("run.log")));
}

// A LOG named on the command line of a batch run that cannot be made: the run stops, saying why.
TEST_F(OptionFiles, ALogOfTheCommandLineThatCannotBeMadeStopsABatchRun) {
  for (bool lon : {false, true}) {
    SCOPED_TRACE(lon ? "-lon" : "-log");
    (lon ? loncml : logcml) = true;
    cmfcml = true;
    kqsrec(false, errmes);  // as the command line's Command file sets it
    logfil = dir.file("no-such-folder/run.log");
    EXPECT_EQ(stops([&] { kqcbop(prognv, true, false, errmes); }), 1) << out();
    EXPECT_TRUE(said("(E-Cannot open the LOG file named on the command line)")) << out();
    // The refusal must give the reason that belongs to the LOG file, not the general message for
    // bad input with REC off, which would hide it from the user.
    EXPECT_FALSE(said("Unexpected input")) << out();
    // Each pass leaves a stopped run behind, so state and units are set up again before the next
    // flag is tried.
    test_support::fresh_run_state();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), errmes);
  }
}

TEST_F(OptionFiles, LogChannelQuestionFromStoredInput) {
  // From a file, "log" first asks for the channel, and the empty second line takes the default, B;
  // then come the file name and the empty line that ends the menu. In LogFileFromTheMenu the name
  // follows "log" directly.
  make_file(dir.file("in.sti"), "log\n\nrun.log\n\n");
  sticml = true;
  stifil = "in.sti";
  EXPECT_EQ(stops([&] { kqcbop(prognv, true, false, errmes); }), -1) << out();
  EXPECT_TRUE(said("[B]  or just to the log file  [L]?  ([B] is the default)"));
  char logch = '?';
  std::int32_t logun = 0;
  kqlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'b');
  fio::testing::reset();
  EXPECT_NE(file_bytes(dir.file("run.log")).find("This KESTRAL log file was created"), std::string::npos);
}

TEST_F(OptionFiles, ReportAndDeleteFiles) {
  make_file(dir.file("old.txt"), "x\n");
  // The second "rpt" and the second "dro" are refused without asking for a name, so the line after
  // each is read as the next menu choice.
  cap.input = {"rpt", "run.rpt", "rpt", "dro", "old.txt", "dro", ""};
  EXPECT_EQ(stops([&] { kqcbop(prognv, false, false, errmes); }), -1) << out();
  EXPECT_TRUE(said(" Writing a report file"));
  EXPECT_TRUE(said(" Is already a report file open"));
  EXPECT_TRUE(said(" Deleting specified file if run ok"));
  EXPECT_TRUE(said(" DRO already chosen"));
  bool dro = false;
  std::int32_t unit = 0;
  FixedText<512> name;
  kqdfro("?o", dro, unit, std::span<char>(name.data(), name.size()), errmes);
  EXPECT_TRUE(dro);
  fio::testing::reset();
  const std::string report = file_bytes(dir.file("run.rpt"));
  // Position 0 means that the report starts with these lines; finding them further down would not
  // do.
  EXPECT_EQ(report.find("[Result]\nKQVer Large = 121007\n"), 0u) << report;
  EXPECT_NE(report.find("Compiler = GF64\nRelease = "), std::string::npos) << report;
  EXPECT_EQ(file_bytes(dir.file("old.txt")), "x\n");  // deleted only at the end of the run
}

// Status 4 is for a wrong call made by the program itself, here an on/off character and a position
// word that are not accepted; wrong answers from a user give 1 in the tests above.
TEST_F(OptionFiles, MisuseIsAnInternalError) {
  BasicOptionState st;
  EXPECT_EQ(stops([&] { kqpbop('*', "bat", st, prognv, errmes); }), 4);
  EXPECT_TRUE(said("E-Unexpcted ONOFF"));
  // The first stop leaves its message in errmes, which must not be carried into the second call.
  errmes.clear();
  EXPECT_EQ(stops([&] { kqdbop("K", "mid", false, false, 'n', false, false, errmes); }), 4);
}

// The header line fills the width of 79: 16 characters up to the name, 18 for "BAT  Run in batch "
// and 45 equals signs. With the 60-character title, name and title take 65, and 16 + 65 = 81 would
// not fit, so the run of signs on the left shrinks to four and SH2 starts at position 7.
TEST(BlockHeader, TitlePlacement) {
  std::vector<HelpLine> m(3);
  ErrorText e;
  kqbhm("BAT", "Run in batch", 79, m, e);
  EXPECT_EQ(m[1].view(), " ============== BAT  Run in batch " + std::string(45, '='));
  const std::string long_title(60, 't');
  kqbhm("SH2", long_title, 79, m, e);
  EXPECT_EQ(m[1].sub(1, 6), " ==== ");
  EXPECT_EQ(m[1].sub(7, 9), "SH2");
  EXPECT_TRUE(m[0].blank() && m[2].blank());
}

}  // namespace
