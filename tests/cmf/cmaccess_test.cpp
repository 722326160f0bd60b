// Tests of statement access: statements by keyword and their taken marks, single values, option
// letters and yes/no, the error locator's excerpt and marker, and the debug options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/cmaccess.hpp"
#include "cmf/kqcm.hpp"
#include "env/kqcbop.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

class Access : public CmfTest {
 protected:
  // Takes the next statement of the keyword and returns its number, or 0 when none is left. The
  // start value -1 shows up if cmgnck does not set its result.
  std::int32_t next(std::string_view keyword) {
    std::int32_t n = -1;
    cmgnck(keyword, n, errmes);
    return n;
  }
};

// The text holds statements 1 exo, 2 endo, 3 exo, 4 solution file and 5 slc file. The calls depend
// on each other, since a statement handed out once is not found again.
TEST_F(Access, StatementsByKeywordInFileOrder) {
  ASSERT_TRUE(read("exo a ; endo b ; exo c ;\nsolution file = x.sl4 ; slc file = yes ;"));
  EXPECT_EQ(next("exogenous"), 1);
  // A taken statement is marked by the sign of its start position in cmst, so code that needs the
  // position afterwards must allow for a negative value.
  EXPECT_LT(kqcm::cmst(1), 0);
  // Letter case does not matter, and the short form exo in the file answers to the full keyword.
  EXPECT_EQ(next("EXOGENOUS"), 3);
  EXPECT_EQ(next("exogenous"), 0);
  EXPECT_EQ(next("solutions"), 0);
  EXPECT_EQ(next("solution file = x.sl4 ; extra"), 0);  // longer than the statement
  EXPECT_EQ(next("Solution File"), 4);
  EXPECT_EQ(next("solution file"), 0);
  EXPECT_EQ(next(""), 2);  // a blank keyword: the first untaken statement
  EXPECT_EQ(next("slc file"), 5);
  // Taken statements stay readable word by word.
  FixedText<40> word;
  std::int32_t nextp = 0;
  // The 3 is the number of words to pass over, so the fourth word comes back. x.sl4 fills
  // characters 17 to 21 and nextp is left just behind it, at 22.
  cmgnwc(text_out(word), 4, 1, nextp, 3, errmes);
  EXPECT_EQ(word.trim_str(), "x.sl4");
  EXPECT_EQ(nextp, 22);
}

// The statements of a keyword found once give what repeated cmgnck calls give, also when cmgnck
// takes some of them in between, and leave the others alone.
TEST_F(Access, KeywordStatementsAsRepeatedCalls) {
  ASSERT_TRUE(read("exo a ; swap p = q ; exo b ; endo c ; exo d ;\nsolution file = x.sl4 ; exo e ;"));
  // The three readers are built while all statements are still untaken; exo has to notice by
  // itself what other readers take later.
  KeywordStatements exo("exogenous", errmes), solution("solution file", errmes), none("slc file", errmes);
  EXPECT_EQ(exo.peek(), 1);
  EXPECT_GT(kqcm::cmst(1), 0);  // peek leaves it untaken
  EXPECT_EQ(exo.next(), 1);
  EXPECT_LT(kqcm::cmst(1), 0);
  // cmgnck takes statement 3 between two steps of exo, whose next result is therefore 5.
  EXPECT_EQ(next("exogenous"), 3);  // taken by another reader: passed over
  EXPECT_EQ(exo.next(), 5);
  EXPECT_EQ(exo.peek(), 7);
  EXPECT_EQ(solution.next(), 6);
  EXPECT_EQ(solution.next(), 0);
  EXPECT_EQ(none.peek(), 0);
  EXPECT_EQ(exo.next(), 7);
  EXPECT_EQ(exo.next(), 0);
  // A blank keyword now finds the swap and endo statements and then nothing, which shows that the
  // readers took no statement of another keyword.
  EXPECT_EQ(next(""), 2);
  EXPECT_EQ(next(""), 4);
  EXPECT_EQ(next(""), 0);
}

// Several keywords' statements found in one pass: each list is the one its keyword alone finds.
TEST_F(Access, KeywordStatementsOfSeveralKeywordsInOnePass) {
  const std::string text = "exo a ; swap p = q ; exo b ; endo c ; exo d ;\nsolution file = x.sl4 ; Exo e ; Endogenous f ;";
  const std::vector<std::string_view> keywords{"exogenous", "solution file", "slc file", "endogenous", "swap", ""};
  // Entry k belongs to keywords[k]. The blank keyword matches all eight statements, so its list
  // overlaps the others.
  const std::vector<std::vector<std::int32_t>> expected{{1, 3, 5, 7}, {6}, {}, {4, 8}, {2}, {1, 2, 3, 4, 5, 6, 7, 8}};
  // One keyword is drained per reading of the text. Because the lists overlap, draining several in
  // a row would leave statements already taken by an earlier one.
  for (std::size_t k = 0; k < keywords.size(); ++k) {
    ASSERT_TRUE(read(text));  // every statement untaken again
    std::vector<KeywordStatements> kinds = KeywordStatements::each_of(keywords, errmes);
    ASSERT_EQ(kinds.size(), keywords.size());
    std::vector<std::int32_t> found;
    for (std::int32_t i = kinds[k].next(); i != 0; i = kinds[k].next()) found.push_back(i);
    EXPECT_EQ(found, expected[k]) << keywords[k];
    // Reading again clears the taken marks, so the reader built for one keyword starts from the
    // same state as the group did.
    ASSERT_TRUE(read(text));
    KeywordStatements alone(keywords[k], errmes);
    for (const std::int32_t i : expected[k]) EXPECT_EQ(alone.next(), i) << keywords[k];
    EXPECT_EQ(alone.next(), 0) << keywords[k];
  }
  EXPECT_TRUE(KeywordStatements::each_of({}, errmes).empty());
}

// The walk over several keywords gives their statements in file order with each one's keyword,
// passing over those taken before it starts and those taken while it goes.
TEST_F(Access, KeywordWalkInFileOrder) {
  ASSERT_TRUE(read("exo a ; swap p = q ; exo b ; endo c ; exo d ;\nsolution file = x.sl4 ; Exo e ; Endogenous f ; swap r = s ;"));
  const std::vector<std::string_view> keywords{"exogenous", "endogenous", "swap"};
  EXPECT_EQ(next("exogenous"), 1);  // taken before the walk
  KeywordWalk walk(keywords, errmes);
  struct Step {
    std::int32_t statement;
    std::size_t key;
  };
  // key is an index into keywords: statement 2 is a swap, hence 2. Statement 1 is taken
  // beforehand, 6 has no listed keyword, and 5 and 9 are taken during the walk. The 0 at the end
  // means no more statements.
  const std::vector<Step> expected{{2, 2}, {3, 0}, {4, 1}, {7, 0}, {8, 1}, {0, 0}};
  for (const Step& s : expected) {
    // 99 is no index of keywords, so a walk that leaves key unset fails the comparison below.
    std::size_t key = 99;
    const std::int32_t i = walk.next(key, errmes);
    EXPECT_EQ(i, s.statement);
    if (i != 0) {
      EXPECT_EQ(key, s.key) << i;
    }
    if (i == 2) {
      EXPECT_GT(kqcm::cmst(2), 0);  // the walk leaves it untaken
      // Does by hand what cmgnck does when it takes a statement. Both statements lie ahead of the
      // walk, so it must look at the mark when it arrives and not just at the start.
      for (const std::int32_t taken : {5, 9}) kqcm::cmst(taken) = -kqcm::cmst(taken);  // taken meanwhile
    }
  }
  EXPECT_TRUE(errmes.blank());
  // With no keywords the walk ends at once, although untaken statements remain.
  KeywordWalk none({}, errmes);
  std::size_t key = 0;
  EXPECT_EQ(none.next(key, errmes), 0);
}

// The blank inside the quotes does not split the word, and the quotes stay part of the result.
TEST_F(Access, QuotedWordIsOneWord) {
  ASSERT_TRUE(read("file base = \"my data.har\" ;"));
  FixedText<40> word;
  std::int32_t nextp = 0;
  cmgnwc(text_out(word), 1, 1, nextp, 3, errmes);
  EXPECT_EQ(word.trim_str(), "\"my data.har\"");
  // Goes on from the position the first call left; passing over 0 words gives the very next one,
  // the closing semicolon.
  cmgnwc(text_out(word), 1, nextp, nextp, 0, errmes);
  EXPECT_EQ(word.trim_str(), ";");
  // The statement has five words: file, base, =, the quoted name and the semicolon. Passing over
  // all five leaves nothing to return, which ends the run with status 1.
  EXPECT_EQ(stops([&] { cmgnwc(text_out(word), 1, 1, nextp, 5, errmes); }), 1);
  EXPECT_TRUE(has_line(" (E-Word not found)")) << out();
}

// One call of cmpsc: the statement text, the arguments and what must come back or be reported.
struct ValueCase {
  const char* name;
  std::string text;
  std::string keyword;
  // Kind of value wanted: i integer, c text, r real. Another letter ends the run with status 4.
  char exval;
  // Number of the word that holds the value, counted from 1: 3 after "steps =" but 4 after
  // "accuracy percent =". cmgnwc differs, as it takes the number of words to pass over.
  std::int32_t wrdno;
  // In this table 1 stands for a fault in the Command file and 4 for a call with a bad argument.
  int status;                      // -1: returns
  // The word absent is a mark for the test itself: the keyword was not found and the outputs hold
  // their defaults.
  std::string value;               // cval, ival or rval as text
  std::vector<std::string> lines;  // terminal lines written
};

// The "?" stands under the offending character, behind the two blanks that open a terminal line of
// the excerpt. In "steps = 4 6 ;" the 6 is character 11, so 2 + 10 = 12 blanks come first.
const ValueCase value_cases[] = {
    {"Integer", "steps = 4 ;", "steps =", 'i', 3, -1, "4", {}},
    {"Text", "model = Fenmor ;", "model =", 'c', 3, -1, "Fenmor", {}},
    {"Real", "subintervals = 2.5 ;", "subintervals =", 'r', 3, -1, "2.5", {}},
    {"Absent", "steps = 4 ;", "model =", 'c', 3, -1, "absent", {}},
    {"SecondValue",
     "steps = 4 6 ;",
     "steps =",
     'i',
     3,
     1,
     "",
     {"  steps = 4 6 ;", "            ?", "  %% Semantic error in Command file statement number 1 near",
      "       character number 11.", "  Expected ';' but found '6'.", " (E-Error in Command file statement)"}},
    {"Negative", "steps = -4 ;", "steps =", 'i', 3, 1, "",
     {"          ?", " Expected integer after \"steps =\".", " (E-Expected integer in Command file statement)"}},
    {"NotWhole", "steps = 4.5 ;", "steps =", 'i', 3, 1, "", {" (E-Expected integer in Command file statement)"}},
    {"TooLarge", "steps = 99999999999 ;", "steps =", 'i', 3, 1, "",
     {"   After \"steps =\", largest integer allowed is 2147483647.", "   [TopicID:kqd9.4.1.1]",
      " (E-Integer is too large)"}},
    {"NotReal", "subintervals = abc ;", "subintervals =", 'r', 3, 1, "",
     {" (E-Expected real number in Command file statement)"}},
    // Read up to the comma or slash, the value would lose what follows.
    {"RealWithAComma", "accuracy percent = 0,5 ;", "accuracy percent =", 'r', 4, 1, "",
     {" Expected real number after \"accuracy percent =\".", " (E-Expected real number in Command file statement)"}},
    {"RealEndedByAComma", "accuracy percent = 0.5, ;", "accuracy percent =", 'r', 4, -1, "0.5", {}},
    {"RealWithAnExponent", "accuracy percent = -5e-1 ;", "accuracy percent =", 'r', 4, -1, "-0.5", {}},
    {"RealWithASlash", "accuracy percent = 1/2 ;", "accuracy percent =", 'r', 4, 1, "",
     {" (E-Expected real number in Command file statement)"}},
    {"NoWord", "model = ;", "model =", 'c', 3, 1, "", {" Expected word after \"model =\".",
                                                        " (E-Expected word in Command file statement)"}},
    {"Repeated", "steps = 2 ;\nsteps = 4 ;", "steps =", 'i', 3, 1, "",
     {"  steps = 4 ;", "  ?", "  %% Semantic error in Command file statement number 2 near", " (E-Repeated command not allowed here)"}},
    {"BadKind", "steps = 2 ;", "steps =", 'x', 3, 4, "", {" (E-Unexpected EXVAL)"}},
};

// Joins the Access helpers with the table parameter, so that a TEST_P body can use both read and
// GetParam.
class Value : public Access, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(Value, ReadOrRefused) {
  const ValueCase& c = GetParam();
  ASSERT_TRUE(read(c.text));
  // Drops what reading the text wrote, so the lines looked for below come from cmpsc.
  cap.terminal.clear();
  bool found = false;
  FixedText<256> cval;
  std::int32_t ival = 0;
  float rval = 0;
  EXPECT_EQ(stops([&] { cmpsc(c.keyword, c.exval, c.wrdno, found, text_out(cval), ival, rval, errmes); }), c.status)
      << out();
  for (const auto& l : c.lines) EXPECT_TRUE(has_line(l)) << "missing [" << l << "]\n" << out();
  // After a run end the outputs have no agreed values; just the status and the lines count.
  if (c.status != -1) return;
  if (c.value == "absent") {
    EXPECT_FALSE(found);
    EXPECT_TRUE(cval.blank());
    // An absent keyword replaces the 0 set above by -1 in both numbers, so a caller should test
    // found and not the value.
    EXPECT_EQ(ival, -1);
    EXPECT_EQ(rval, -1.0f);
    return;
  }
  EXPECT_TRUE(found);
  if (c.exval == 'c') {
    EXPECT_EQ(cval.trim_str(), c.value);
  } else if (c.exval == 'i') {
    EXPECT_EQ(std::to_string(ival), c.value);
  } else {
    // An exact comparison works because 2.5, 0.5 and -0.5 have exact binary values. A new case
    // such as 0.1 would depend on both conversions rounding alike.
    EXPECT_EQ(rval, std::stof(c.value));
  }
  // cmpsc also takes the statement it reads, so the keyword has no untaken statement left.
  EXPECT_EQ(next(c.keyword), 0);  // taken
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, Value, ::testing::ValuesIn(value_cases),
                         [](const ::testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.name); });

TEST_F(Access, YesNoAndOptionLetters) {
  ASSERT_TRUE(read("NRP = YES ; NEQ = no ; CPU = each ; simulation = analyse ;"));
  // log starts as the opposite of the expected answer in the first two calls, so an unchanged
  // variable cannot pass.
  bool log = false;
  cmpyn("NRP", log, "Will write the file", "", errmes);
  EXPECT_TRUE(log);
  EXPECT_TRUE(has_line("  (Will write the file.)")) << out();
  log = true;
  cmpyn("NEQ", log, "Will write the file", "", errmes);
  EXPECT_FALSE(log);
  // For a no the same text is reported with "Not" in front and its first letter made small.
  EXPECT_TRUE(has_line("  (Not will write the file.)")) << out();
  log = true;
  // There is no NDS statement, so log keeps the true it had: the caller sets the default before
  // the call.
  cmpyn("NDS", log, "Absent", "", errmes);
  EXPECT_TRUE(log);
  bool found = false;
  char value = '?';
  cmpsoc("CPU =", 3, "YEN", found, value, errmes);
  EXPECT_TRUE(found);
  // The value returned is the capital letter from the list of allowed ones, though the file has
  // "each" in small letters.
  EXPECT_EQ(value, 'E');
  // The word begins with a, which is not among the allowed letters y and n, so the run ends with
  // status 1.
  EXPECT_EQ(stops([&] { cmpsoc("simulation =", 3, "yn", found, value, errmes); }), 1);
  EXPECT_TRUE(has_line("  %% Unexpected word number 3 \"analyse-closure\" in Command file")) << out();
  EXPECT_TRUE(has_line("     statement beginning \"simulation =\"."));
  EXPECT_TRUE(said("[TopicID:kqd3.18]")) << out();
  EXPECT_TRUE(said("[TopicID:kqd3.14]"));
  EXPECT_TRUE(has_line(" (E-Unexpected option analyse-closure in Command file statement)"));
}

// The excerpt of a long statement is centred on the marked character.
TEST_F(Access, ErrorLocatorExcerpts) {
  std::string words;
  // Numbered words make any two stretches of the statement differ, so an excerpt cut at the wrong
  // place cannot match by chance.
  for (int k = 0; words.size() < 190; ++k) words.append(cat_text("w", std::to_string(k), " "));
  const std::string stmt = cat_text("identifier = ", words, ";");
  ASSERT_TRUE(read(stmt));
  const std::int32_t s = kqcm::cmst(1);
  const std::int32_t e = kqcm::cmen(1);
  struct Case {
    std::int32_t at;                  // absolute position marked
    std::string excerpt;
    std::size_t offset;               // of the "?" in the excerpt
    std::int32_t character;           // the character number reported
  };
  // The 100th character of the statement. With room on both sides the 76-character excerpt starts
  // 37 characters before it, at offset 62.
  const std::int32_t mid = s + 99;
  // Near the start or the end the window stops at the statement's edge and the marker moves
  // instead: offset 3 for the fourth character, 75 - 10 = 65 for ten before the last. A position 2
  // past the end is marked at the last character.
  const Case cases[] = {{mid, stmt.substr(99 - 37, 76), 37, 100},
                        {s + 3, stmt.substr(0, 76), 3, 4},
                        {e - 10, stmt.substr(stmt.size() - 76), 65, e - s - 9},
                        {e + 2, stmt.substr(stmt.size() - 76), 75, e - s + 1}};
  for (const Case& c : cases) {
    cap.terminal.clear();
    cmsep("sm", 1, c.at, errmes);
    // The expected excerpt is trimmed, because a window may end on a blank.
    EXPECT_TRUE(has_line(cat_text("  ", trim_right(c.excerpt)))) << c.at << "\n" << out();
    EXPECT_TRUE(has_line(cat_text("  ", std::string(c.offset, ' '), "?"))) << c.at << "\n" << out();
    EXPECT_TRUE(has_line(cat_text("       character number ", std::to_string(c.character), "."))) << c.at << "\n" << out();
  }
  cap.terminal.clear();
  cmsep("sy", 1, s, errmes);
  EXPECT_TRUE(has_line("  %% Syntax error in Command file statement number 1 near")) << out();
  // A position 4 past the end is refused with status 4, while 2 past it was still accepted above.
  EXPECT_EQ(stops([&] { cmsep("sm", 1, e + 4, errmes); }), 4);
  EXPECT_TRUE(has_line(" (E-CMCHPS is out of range)")) << out();
}

TEST_F(Access, BadErrorType) {
  ASSERT_TRUE(read("steps = 2 ;"));
  EXPECT_EQ(stops([&] { cmsep("xx", 1, 1, errmes); }), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected TYPE)")) << out();
}

struct DebugCase {
  const char* name;
  std::string text;
  // Status of the run end, or -1 when cmdbop returns.
  int status;
  // A terminal line that must appear; empty means that none is looked for.
  std::string line;
};

// The limit is tested just above it, with 401 against the largest option 400. Zero counts as
// missing, since options are numbered from 1.
const DebugCase debug_cases[] = {
    {"Set", "debug options = 3 130 ;", -1, " (2 debug options set.)"},
    {"Absent", "steps = 2 ;", -1, ""},
    {"Zero", "debug options = 0 ;", 1, " (E-integer debug options expected)"},
    {"NotANumber", "debug options = 3 x ;", 1, "  %% Positive integer debug options expected but not found."},
    {"TooLarge", "debug options = 401 ;", 1, "  %% Debug options cannot exceed 400."},
    {"None", "debug options = ;", 1, " (E-No debug options listed)"},
    {"Two", "debug options = 3 ; debug options = 4 ;", 1, " (E-Two 'DEBUG OPTIONS =' statements)"},
};

class Debug : public Access, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(Debug, Options) {
  const DebugCase& c = GetParam();
  ASSERT_TRUE(read(c.text));
  const int status = stops([&] {
    // cmst goes in as a writable view, unlike cmch and cmen, because the sign of a start position
    // is the taken mark.
    cmdbop(kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
           std::as_const(kqcm::cmen).view(), kqcm::ncm, xqdebg::mmdebg, xqdebg::debg_view(), errmes);
  });
  EXPECT_EQ(status, c.status) << out();
  if (!c.line.empty()) {
    EXPECT_TRUE(has_line(c.line)) << out();
  }
  if (std::string(c.name) == "Set") {
    // An option's number is its index in debg, and the unlisted neighbour 4 must stay 0.
    EXPECT_EQ(xqdebg::debg[3], 1);
    EXPECT_EQ(xqdebg::debg[130], 1);
    EXPECT_EQ(xqdebg::debg[4], 0);
  }
  if (std::string(c.name) == "Two") {
    // The first statement has already set its option when the second one ends the run.
    EXPECT_EQ(xqdebg::debg[3], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Debug, ::testing::ValuesIn(debug_cases),
                         [](const ::testing::TestParamInfo<DebugCase>& i) { return std::string(i.param.name); });

}  // namespace
