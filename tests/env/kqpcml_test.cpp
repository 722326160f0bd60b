// Command line: keys, file names, LOG-name expansion, further words and the line text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/process.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "env/kqpcml.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/fresh_state.hpp"

namespace {

namespace kb = kqbas1_variables;

// Feeds word lists to the command-line parser and checks what it leaves in the kqbas1_variables
// members and in the run-control flags. A test passes its words to parse, which stores them as the
// process arguments, runs kqpcml and turns a RunEnd into a status; the results are then read from
// the kb globals or from the captured console. Since those globals outlive a single parse, SetUp
// renews the run state, and tests that loop over cases renew it again for each case.
class KqPcml : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    console::install(&cap);
    kb::pgmaxotherwordscommandline = 15;
    ErrorText e;
    kqsrec(true, e);
  }
  void TearDown() override {
    console::install(nullptr);
    process::set_arguments({});
  }
  // Parses the words; returns the exit status (-1 when the parse returned).
  int parse(const std::vector<std::string>& words, std::string_view prname = "XQPROG") {
    process::set_arguments(words);
    ErrorText e;
    try {
      kqpcml(prname, e);
    } catch (const RunEnd& end) {
      return end.status;
    }
    // No expected stop uses -1: the refusals in these tests end with 1, and the missing temporary
    // log with 4.
    return -1;
  }
  console::CapturingConsole cap;
};

TEST_F(KqPcml, LogNames) {
  struct Case {
    std::vector<std::string> words;
    const char* logfil;
  };
  // "%key" puts .log in place of the suffix of that key's file name, while "#key" puts the text
  // that follows it: run1.sti with "#sti.lg" gives run1.lg. The suffix starts at the last dot of
  // the whole name, directories included, so "a.b/sim" becomes a.log and "../run/sim" keeps one
  // dot and becomes "..log". A plain name is taken as it stands.
  const Case cases[] = {
      {{"-sti", "run1.sti", "-log", "%sti"}, "run1.log"},
      {{"-sti", "run1.sti", "-log", "#sti.lg"}, "run1.lg"},
      {{"-cmf", "sim", "-log", "%cmf"}, "sim.log"},
      {{"-cmf", "a.b/sim", "-LON", "%CMF"}, "a.log"},
      {{"-sti", "../run/sim", "-log", "%sti"}, "..log"},
      {{"-log", "plain.LOG"}, "plain.LOG"},
  };
  for (const auto& c : cases) {
    // Fresh state for each case keeps a file name left by the case before from satisfying this
    // one.
    test_support::fresh_run_state();
    ASSERT_EQ(parse(c.words), -1) << cap.out;
    EXPECT_EQ(kb::logfil, c.logfil) << c.words[0];
  }
}

TEST_F(KqPcml, KeysSetTheirMembersAndBatchMode) {
  // Keys are accepted in either case, but the file name keeps its own. From "servant" on, the
  // words count as further words: "-logfile" is not read as the key -log, so three words are
  // stored and logcml stays false.
  ASSERT_EQ(parse({"-CMF", "My.Cmf", "-lon", "x.log", "servant", "-logfile", "x"}), -1) << cap.out;
  EXPECT_TRUE(kb::cmfcml);
  EXPECT_EQ(kb::cmdfil, "My.Cmf");
  EXPECT_TRUE(kb::loncml);
  EXPECT_FALSE(kb::logcml);
  // SetUp switched recovery on through kqsrec, so 'n' shows that the parse itself turned it off.
  EXPECT_EQ(kqrun::kqrcon(1), 'n');  // REC off
  ASSERT_EQ(kb::pgnumotherwordscommandline, 3);
  EXPECT_EQ(kb::pgotherwordscommandline[0], "servant");
  EXPECT_EQ(kb::pgotherwordscommandline[1], "-logfile");
  EXPECT_EQ(kb::lenpgotherwordscmdline[1], 8);
  EXPECT_EQ(kqrun::kqrcon(8), 'n');
}

TEST_F(KqPcml, LosMakesTheTemporaryLogTheOnlyOutput) {
  ErrorText e;
  // The temporary log must be set up before the parse, because -los relies on it; the next test
  // shows the stop with status 4 when it is absent.
  kqslog(true, 6, "b", e);
  ASSERT_EQ(parse({"-los", "x.log"}), -1);
  EXPECT_TRUE(kb::loncml);
  EXPECT_EQ(kqrun::kqrcon(19), 'l');
  EXPECT_EQ(kqruni::kqrcni[3], 6);
  EXPECT_EQ(kqrun::kqrcon(8), 's');
}

TEST_F(KqPcml, LosWithoutTheTemporaryLogIsAProgramError) {
  EXPECT_EQ(parse({"-los", "x.log"}), 4);
  EXPECT_NE(cap.out.find("(E-Unexpected TLOGCH)"), std::string::npos);
}

TEST_F(KqPcml, WordWithBlanksStaysOneWord) {
  ASSERT_EQ(parse({"two words", "tab\there"}), -1);
  ASSERT_EQ(kb::pgnumotherwordscommandline, 2);
  EXPECT_EQ(kb::pgotherwordscommandline[0], "two words");
  EXPECT_EQ(kb::lenpgotherwordscmdline[0], 9);
  EXPECT_EQ(kb::pgotherwordscommandline[1], "tab\there");
  // A word that contains a blank is quoted in the line text, but a tab alone brings no quotes. The
  // quotes belong to the line only: the stored word and its length of 9 leave them out.
  EXPECT_EQ(kb::kqcommandline, "  \"two words\" tab\there");
}

TEST_F(KqPcml, TraceWordsAreNotOnTheLine) {
  ASSERT_EQ(parse({"--trace=3", "x"}), -1);
  EXPECT_EQ(kb::kqcommandline, "  x");
  EXPECT_EQ(kb::pgnumotherwordscommandline, 1);
}

TEST_F(KqPcml, Refusals) {
  struct Case {
    std::vector<std::string> words;
    const char* prname;
    const char* error;
  };
  // The order of words matters in the third case: "%sti" is resolved when it is met, so a -sti
  // that comes later does not help. In the first case the program name decides, since the other
  // tests use -cmf freely under XQPROG.
  const Case cases[] = {
      {{"-cmf", "x"}, "OTHER", "(E-\"-cmf\" not allowed here on command line)"},
      {{"-cmf"}, "XQPROG", "(E-File name missing on command line)"},
      {{"-log", "%sti", "-sti", "run1.sti"}, "XQPROG", "(E-Need \"-sti\" first)"},
      {{"-sti", "a", "-sti", "b"}, "XQPROG", "(E-Repeated key on command line)"},
      {{"-out=a", "b"}, "XQPROG", "(E-No -out=<filename> allowed on the Command line here)"},
      {{"\"quoted\""}, "XQPROG", "(E-Double quote in a command-line word)"},
  };
  for (const auto& c : cases) {
    test_support::fresh_run_state();
    // Without this, a message left by an earlier case could satisfy the search below.
    cap.out.clear();
    EXPECT_EQ(parse(c.words, c.prname), 1);
    EXPECT_NE(cap.out.find(c.error), std::string::npos) << c.error << "\n" << cap.out;
  }
}

TEST_F(KqPcml, NoFurtherWordsAllowed) {
  // Lowers the limit of 15 set in SetUp, so that the first further word is already too many.
  kb::pgmaxotherwordscommandline = 0;
  EXPECT_EQ(parse({"servant"}), 1);
  EXPECT_NE(cap.out.find(" %% Found unexpected word servant on the Command line."), std::string::npos);
  EXPECT_NE(cap.out.find("(E-No extra words allowed on the Command line)"), std::string::npos);
}

TEST_F(KqPcml, SuffixReplacement) {
  FixedText<20> out;
  ErrorText e;
  // Only the text from the last dot on is replaced, so "a.b.c" keeps "a.b"; a name without a dot
  // gets the new suffix added at its end.
  kqcfe("a.b.c", ".x", std::span<char>(out.data(), 20), e);
  EXPECT_EQ(out, "a.b.x");
  kqcfe("noext", ".log", std::span<char>(out.data(), 20), e);
  EXPECT_EQ(out, "noext.log");
  // Both results start out wrong, so the checks prove that a search in an empty text sets them to
  // false and 0.
  bool found = true;
  std::int32_t pos = 9;
  kqfplc("", '.', found, pos, e);
  EXPECT_FALSE(found);
  EXPECT_EQ(pos, 0);
}

}  // namespace
