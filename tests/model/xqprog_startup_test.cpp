// The start of the main program: start-up values, the command-line words in order, the servant's start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/core/process.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/xqrwcmf.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/xqprog.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using test_support::RunCapture;

// The words and the values they set live in globals of kqbas1_variables, xqbas1, xqdebg and
// xqprog, not in the fixture, so a case can only trust what it sees if that state is reset around
// it.
class Words : public RunCapture {
 protected:
  // The base fixture is set up first and xqprog's values are reset on top of it; TearDown undoes
  // the two in reverse order.
  void SetUp() override {
    RunCapture::SetUp();
    xqprog::reset_for_tests();
  }
  void TearDown() override {
    xqprog::reset_for_tests();
    RunCapture::TearDown();
  }
  // Runs the words as the ones kqstrt leaves (with or without -cmf); the status of the stop, -1 when none.
  int run(const std::vector<std::string>& words, bool cmf = true) {
    // This flag decides whether ordinary options are accepted: "-nosim" stops with status 1 when
    // it is false, while a servant word is read without it.
    kqbas1_variables::cmfcml = cmf;
    kqbas1_variables::pgnumotherwordscommandline = static_cast<std::int32_t>(words.size());
    // Each word goes in as text plus its length, in two arrays filled from index 0. Slots beyond
    // the count are not cleared here, so the count must be set to match the words.
    for (std::size_t k = 0; k < words.size(); ++k) {
      kqbas1_variables::pgotherwordscommandline[k] = words[k];
      kqbas1_variables::lenpgotherwordscmdline[k] = static_cast<std::int32_t>(words[k].size());
    }
    return status_of([] { xqprog::command_line_words(); });
  }
  // Joins the captured terminal lines, each ended by a newline, so that a test can search all the
  // output with a single find.
  std::string said() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
};

TEST_F(Words, TableOfWords) {
  using xqprog::mv;
  // The text field is read in two ways. With a stop it must equal the trimmed errmes exactly; with
  // status -1 it only has to occur somewhere in the terminal output. A null text skips both
  // checks.
  struct Case {
    std::vector<std::string> words;
    bool cmf;
    int status;             // -1: the words are taken
    const char* text;       // the E- text (status 1 or 4) or a line said
    std::function<bool()> set;
  };
  // Rows sit on both sides of the limits: "-deb=400" is taken while 0 and 401 are out of range.
  // "-Deb=12" and "-P9" are taken with a capital, yet "-AA" is refused where "-aa" is accepted.
  // For "-minvf" a missing value gives 0 and an unreadable one gives -1. A servant word has its
  // number checked before its "=": "-servant4=x" and "-servant" get the first message, "-servant2"
  // the second.
  const Case cases[] = {
      {{"-AA"}, true, 1, "E-Unexpected option on command line: AA", nullptr},
      {{"-aa"}, true, -1, nullptr, [] { return mv.automaticaccuracysetcommandline; }},
      {{"-Deb=12"}, true, -1, "[DEBG(12) set (from command line)]", [] { return xqdebg::debg[12] == 1; }},
      {{"-deb=400"}, true, -1, "[DEBG(400) set (from command line)]", [] { return xqdebg::debg[400] == 1; }},
      {{"-deb=0"}, true, 1, "E-\"-deb=\" value out of range", nullptr},
      {{"-deb=401"}, true, 1, "E-\"-deb=\" value out of range", nullptr},
      {{"-deb=x"}, true, 1, "E-deb string not a positive integer", nullptr},
      {{"-p3"}, true, 1, "E-Expecting \"=\" when using command-line parameters", nullptr},
      {{"-p3="}, true, 1, "E-Expecting \"=\" when using command-line parameters", nullptr},
      {{"-p3=10.5"}, true, -1, nullptr,
       [] { return xqbas1::cmfparam[3].trim_str() == "10.5" && xqbas1::lencmfparam[3] == 4 && xqbas1::cmfparamset[3]; }},
      {{"-P9=a=b", "-newcmf=next"}, true, -1, nullptr,
       [] {
         // Only the first "=" splits the word, so "-P9=a=b" stores "a=b" as parameter 9.
         return xqbas1::cmfparam[9].trim_str() == "a=b" && xqbas1::newcmfsetcommandline &&
                xqbas1::newcmfnamecommandline.trim_str() == "next";
       }},
      {{"-minvf"}, true, -1, " [Set MinVFaceInt=0 on command line]",
       [] { return xqbas1::minvfacesetcommandline && xqbas1::minvfaceintcommandline == 0; }},
      {{"-minvf=abc"}, true, -1, " [Set MinVFaceInt=-1 on command line]",
       [] { return xqbas1::minvfaceintcommandline == -1; }},
      {{"-mindf=7"}, true, -1, " [Set MinDFaceInt=7 on command line]", nullptr},
      {{"-csiflud=2,3"}, true, -1, " [CSIFLUD set to KSINT=2, KMSTSL=3 (command line)]",
       [] { return mv.csifludset && mv.csifludksint == 2 && mv.csifludkmstsl == 3; }},
      {{"-csiflud=2"}, true, 1, "E-Expect two integers after \"-csiflud=\"", nullptr},
      {{"-csiflud=1,2,3"}, true, 1, "E-Expect two integers after \"-csiflud=\"", nullptr},
      {{"-csifludexsi=4"}, true, -1, " [CSIFLUDEXSI set to 4 (command line)]", [] { return mv.csifludexsiksint == 4; }},
      {{"-mmtog=3"}, true, 1, "E-Unexpected option on command line: mmtog", nullptr},
      {{"-si=3", "-meth=gragg12345", "-steps=2 4 6", "-msc=3"}, true, -1, nullptr,
       [] {
         // The method text keeps six characters, so "gragg12345" reads back as "gragg1". The steps
         // arrive as one word with blanks inside, and the blanks are kept.
         return mv.numsubintcommandline == 3 && mv.solutionmethodcommandline.trim_str() == "gragg1" &&
                mv.stepscommandline.trim_str() == "2 4 6" && mv.multistepcalcscommandline.trim_str() == "3";
       }},
      {{"-si=x"}, true, 1, "E-si string not a positive integer", nullptr},
      {{"-ap=2.5"}, true, -1, nullptr, [] { return mv.autaccpercentcommandline == 2.5f; }},
      {{"-ap=x"}, true, 1, "E-ap string not a positive integer", nullptr},
      {{"-aaflsi=2", "-aaflsia=3", "-aafllast"}, true, -1, nullptr,
       [] {
         // Three words that share the beginning "aafl" must land in three separate values; a near
         // miss such as "-aaflsix=2" is refused in the next row.
         return mv.autaccfailsiintegercommandline == 2 && mv.autaccfailsiaintegercommandline == 3 &&
                mv.autaccfaillastsisetcommandline;
       }},
      {{"-aaflsix=2"}, true, 1, "E-Unexpected AAFLSI word:aaflsix", nullptr},
      {{"-aaflsi=x"}, true, 1, "E-aaflsi string not a positive integer", nullptr},
      {{"-tr", "-nrp", "-m28", "-nosim", "-nps", "-udc", "-shm"}, true, -1, nullptr,
       [] { return mv.trcommandline && mv.nrpcommandline && mv.m28commandline && mv.nosimcommandline && mv.npscommandline; }},
      {{"-serv2", "-likeserv1"}, true, -1, nullptr,
       [] { return mv.ismastersetcommandline && mv.numberslavessetcommandline == 2 && mv.likeserv1; }},
      {{"plain"}, true, 1, "E-Found unknown options on command line", nullptr},
      {{"-nosim"}, false, 1, "E-Options on command line allowed only if also have \"-cmf\"", nullptr},
      {{"-"}, true, 1, "E-Unexpected option on command line:", nullptr},
      {{"-p"}, true, 1, "E-Unexpected option on command line: p", nullptr},
      {{"-servant4=x"}, false, 1, "E-Unexpected -servantx on command line", nullptr},
      {{"-servant"}, false, 1, "E-Unexpected -servantx on command line", nullptr},
      {{"-servant2"}, false, 1, "E-Expect \"=\" after -servantx on command line", nullptr},
  };
  // Every row starts from fresh run state, because a switch set by one row, such as debg[12],
  // would otherwise still be set in the next.
  for (const auto& c : cases) {
    test_support::fresh_run_state();
    xqprog::reset_for_tests();
    // Without this, a line printed by an earlier row could satisfy the search made for the current
    // one.
    cap.terminal.clear();
    const int status = run(c.words, c.cmf);
    EXPECT_EQ(status, c.status) << c.words[0] << "\n" << said();
    if (c.status != -1 && c.text) {
      // The comparison is made on trimmed text, so the row for a lone "-" expects its message to
      // end at the colon, with no option name after it.
      EXPECT_EQ(kqmain1::errmes.trimmed(), c.text) << c.words[0];
    }
    if (c.status == -1 && c.text) {
      EXPECT_NE(said().find(c.text), std::string::npos) << c.words[0] << "\n" << said();
    }
    // The predicate reads the globals after the run, so it has to come before the next row resets
    // them.
    if (c.set) {
      EXPECT_TRUE(c.set()) << c.words[0];
    }
  }
}

// DEBG(47) alone announces the Release 10 strategy; adding 100 and 148 to it switches the notice
// to the Release 9 one.
TEST_F(Words, PivotReuseNotice) {
  EXPECT_EQ(run({"-deb=47"}), -1);
  EXPECT_NE(said().find(" ** [Now using Release 10 reuse of pivots strategy.] **"), std::string::npos);
  cap.terminal.clear();
  // There is no full reset between the two runs, so the switch left by the first is cleared by
  // hand and the second run sets 47 again from its own words.
  xqdebg::debg[47] = 0;
  EXPECT_EQ(run({"-deb=47", "-deb=100", "-deb=148"}), -1);
  EXPECT_NE(said().find(" ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **"), std::string::npos);
}

TEST_F(Words, ServantStart) {
  ScratchDir dir;
  // The digit after "-servant" becomes thisslavekmstsl and the text after "=" becomes the work
  // directory, from which the names of the servant's files are built.
  const std::string w = "-servant2=" + dir.path();
  // The redirection words "2>" and "err.txt" are passed over here, although a word without a dash,
  // such as "plain", stops an ordinary run.
  EXPECT_EQ(run({w, "-aa", "2>", "err.txt"}, false), -1) << said();
  EXPECT_TRUE(mslave::isslave);
  EXPECT_EQ(mslave::thisslavekmstsl, 2);
  EXPECT_EQ(mslave::thisslaveworkdir.trim_str(), dir.path());
  // The file is read back from disk, so this shows it was really written and not only named.
  EXPECT_EQ(file_bytes(dir.file("servant-running.ms0")), "Running\n");
  EXPECT_NE(said().find(" [Servant Running file created at "), std::string::npos);
  EXPECT_EQ(mslave::thisslavecmffile.trim_str(), dir.file("servant-cmf.cmf"));
  EXPECT_EQ(mslave::thisslave_masterstopfile.trim_str(), dir.file("master-stop"));
  EXPECT_EQ(mslave::thisslavefinishedfile.trim_str(), dir.file("servant-finished.ms0"));
  EXPECT_EQ(mslave::thisslaveswkfile.trim_str(), dir.file("servant-output.swk"));
  // run() set this flag to false, so finding it true shows that the servant start turned it on
  // itself, along with pointing cmdfil at the servant's own Command file.
  EXPECT_TRUE(kqbas1_variables::cmfcml);
  EXPECT_EQ(kqbas1_variables::cmdfil.trim_str(), dir.file("servant-cmf.cmf"));
  EXPECT_TRUE(xqprog::mv.automaticaccuracysetcommandline);
  // The flag starts as true so that the check below passes only if kqrec actually writes false
  // into it.
  bool isrec = true;
  ErrorText e;
  kqrec(isrec, e);
  EXPECT_FALSE(isrec);
}

TEST_F(Words, ServantRunningFileThatCannotBeMade) {
  // The parent directory does not exist, so the running file cannot be created and the start ends
  // with status 1 instead of going on.
  EXPECT_EQ(run({"-servant1=/nonexistent/dir/x"}, false), 1);
  EXPECT_EQ(kqmain1::errmes.trimmed(), "E-Could not open Servant Running file");
}

}  // namespace

namespace {

class Startup : public test_support::RunCapture {
 protected:
  void TearDown() override {
    // The arguments belong to the whole process, so they are emptied here to keep "-cmf sim.cmf"
    // from reaching later tests.
    process::set_arguments({});
    xqprog::reset_for_tests();
    RunCapture::TearDown();
  }
};

TEST_F(Startup, IdentityAndTheLogChoice) {
  ScratchDir dir;
  // The working directory is also shared by the whole process. It is saved before the change and
  // restored after the loop; the EXPECT checks in between do not return early, so a failed one
  // still reaches the restore.
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  // TEMP names the scratch directory for this case only: later cases of the program make their
  // scratch directories under the system's.
  const char* saved = std::getenv("TEMP");
  // The value is copied because the pointer from getenv may stop being valid once setenv changes
  // the variable. An empty optional records that TEMP was not set at all, which differs from being
  // set to an empty text.
  const std::optional<std::string> previous_temp = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("TEMP", dir.path().c_str(), 1);
  for (const bool with_log : {false, true}) {
    test_support::fresh_run_state();
    xqprog::reset_for_tests();
    std::vector<std::string> args{"-cmf", "sim.cmf"};
    // Without "-log" the run must end with tlogop true; with the extra pair of words it must be
    // false. The other values checked are the same both times.
    if (with_log) args.insert(args.end(), {"-log", "run.log"});
    process::set_arguments(args);
    EXPECT_EQ(status_of([] { xqprog::startup(); }), -1);
    EXPECT_EQ(xqprog::mv.tlogop, !with_log);
    EXPECT_EQ(xqbas1::isxqprog, 1);
    EXPECT_EQ(xqbas1::axtfil.trim_str(), "FENMOR");
    EXPECT_EQ(xqprog::mv.caller.trim_str(), "xq");
    EXPECT_EQ(newti::nwtext, 4);
  }
  std::filesystem::current_path(previous);
  // A variable that was absent before is removed again, not left behind as an empty one.
  if (previous_temp)
    setenv("TEMP", previous_temp->c_str(), 1);
  else
    unsetenv("TEMP");
}

}  // namespace
