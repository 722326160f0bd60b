// Tests of the Command-file reader against the real statement table: stored forms, statement errors,
// verbal descriptions, control characters, long lines, the table itself, word matching and "<cmf>".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrcmf.hpp"
#include "base/files/kq_opener.hpp"
#include "env/kqcbop.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

// One row of the table behind the Store tests. When reports is empty the stored list must match
// exactly and in order. When it is not, each entry of stored need only be among the complete
// statements kept, because a refused statement can leave an incomplete one in the store.
struct StoreCase {
  const char* name;
  std::string text;                     // the Command file
  // Written in the form the reader stores: keywords and alternatives in full with the table's
  // capitals, one blank between words, and ";" as a word of its own. So "exo a b ;" is expected
  // back as "exogenous a b ;".
  std::vector<std::string> stored;      // the statements stored
  // Each line is given with one leading blank, one less than the terminal line has, because the
  // test drops the first blank before comparing.
  std::vector<std::string> reports;     // statement-error lines written (all of them)
};

// To add a case, give it a name of its own made of letters and digits, since the name becomes part
// of the test name. A row with reports also states that both passes return false, so a statement
// that is merely noted but accepted does not belong there.
const StoreCase store_cases[] = {
    {"Empty", "", {}, {}},
    {"CommentsOnly", "! a note\n   \n  ! another\n", {}, {}},
    {"TwoStatementsOnOneLine", "exo a b ; endo c ;", {"exogenous a b ;", "endogenous c ;"}, {}},
    {"AlternativeInFullForm", "method = EU ;", {"method = euler ;"}, {}},
    {"AlternativeKeepsItsCapitals", "method = gragg ;", {"method = GRAGG ;"}, {}},
    {"SemicolonTouchingAWord", "steps = 2 4 6;", {"steps = 2 4 6 ;"}, {}},
    {"EqualsSplitsWords", "model=abc;", {"model = abc ;"}, {}},
    {"StarTakesTheSemicolon", "solution file = ;", {"solution file = ;"}, {}},
    {"QuotedWordWithBlanks", "file base = \"my data.har\" ;", {"file base = \"my data.har\" ;"}, {}},
    {"QuotedWordWithEqualsAndSemicolon", "identifier = \"a=b;c\" ;", {"identifier = \"a=b;c\" ;"}, {}},
    {"DoubledBangKeepsOne", "identifier = a!!b ;", {"identifier = a!b ;"}, {}},
    {"CommentCut", "steps = 2 ; ! and a note ; x", {"steps = 2 ;"}, {}},
    {"SpanningThreeLines", "shock\n  p1\n   = 3 ;", {"shock p1 = 3 ;"}, {}},
    {"TabIsABlank", "steps\t=\t2\t;", {"steps = 2 ;"}, {}},
    {"YesNoAbbreviated", "nrp = y ;", {"NRP = yes ;"}, {}},
    {"PrefixOfOneAlternative", "ma48 compress = fe ;", {"ma48 compress = few ;"}, {}},
    {"OptionCaseIgnored", "WriteHAV2 = ifneeded ; WriteHAV3 = i ;", {"WriteHAV2 = IfNeeded ;", "WriteHAV3 = IfNeeded ;"}, {}},
    {"StatementWithoutEffectAccepted", "mc66-blocks = 3 ;", {"mc66-blocks = 3 ;"}, {}},
    {"RepeatedStatementStoredTwice", "steps = 2 ;\nsteps = 4 ;", {"steps = 2 ;", "steps = 4 ;"}, {}},
    {"UnknownKeyword", "metod = euler ;\nsteps = 2 ;", {"steps = 2 ;"}, {" %% Unknown keyword 'metod'"}},
    {"AmbiguousFirstWord", "e x ;", {}, {" %% Ambiguous keyword 'e'"}},
    {"AmbiguousAlternativeIsUnexpected", "ma48 compress = f ;", {}, {" %% Unexpected input 'f'"}},
    {"UnexpectedInput", "method = eular ;", {}, {" %% Unexpected input 'eular'"}},
    {"PathNeedsTheDebugSwitch", "method = path ;", {}, {" %% Unexpected input 'path'"}},
    {"IncompleteLastStatement", "steps = 2 ;\nmethod = euler", {"steps = 2 ;"}, {" %% Last command not complete 'euler'"}},
    // A refused ";" closes its statement: the next one is still checked.
    {"EveryErrorReported",
     "method = ;\nmetod = euler ;\nsteps = 4 ;",
     {"steps = 4 ;"},
     {" %% Unexpected input ';'", " %% Unknown keyword 'metod'"}},
    {"StraySemicolon", "; steps = 4 ;", {"steps = 4 ;"}, {" %% Unknown keyword ';'"}},
};

// Joins the Command-file fixture with the table parameter, so each row runs on a newly constructed
// fixture with its own captured console.
class Store : public CmfTest, public ::testing::WithParamInterface<StoreCase> {};

// Reads the row's text through both passes, then checks the verdict, the error lines and the
// store, in that order. The counts taken by the counting pass are compared only for rows without
// errors.
TEST_P(Store, StatementsAndReports) {
  const StoreCase& c = GetParam();
  const bool ok = read(c.text);
  EXPECT_EQ(ok, c.reports.empty()) << out();
  // The counting pass reports no statement errors, but its verdict must already be that of the
  // storing pass.
  EXPECT_EQ(counted_ok, ok);
  std::vector<std::string> reports;
  // Gathers the statement errors from among the echoed lines by their start, two blanks and "%% ".
  // Dropping one blank turns "  %% Unknown keyword 'metod'" into the " %% Unknown keyword 'metod'"
  // of the table.
  for (const auto& l : cap.terminal)
    if (l.rfind("  %% ", 0) == 0) reports.push_back(l.substr(1));
  // Whole lists are compared, so order and number count as well: an error written in both passes
  // would stand here twice and fail the row.
  EXPECT_EQ(reports, c.reports) << out();
  if (c.reports.empty()) {
    EXPECT_EQ(statements(), c.stored) << out();
    // The counting pass sized the store exactly.
    EXPECT_EQ(counted_statements, kqcm::ncm);
    // After the counting pass cmst(1) holds the total number of characters, which must be the
    // position where the last stored statement ends. With no statements there is no end position
    // to ask for, so the total has to be 0.
    EXPECT_EQ(counted_chars, kqcm::ncm == 0 ? 0 : kqcm::cmen(kqcm::ncm));
  } else {
    // The accepted statements are stored all the same.
    std::vector<std::string> complete;
    // Picks out the statements that reached their ";". The first test keeps cmch from being read
    // at the end of an empty range. Statement i is element i - 1 of the vector, as the store
    // counts from 1.
    for (std::int32_t i = 1; i <= kqcm::ncm; ++i)
      if (kqcm::cmen(i) >= kqcm::cmst(i) && kqcm::cmch(kqcm::cmen(i)) == ';') complete.push_back(statements()[i - 1]);
    // Tests presence only, so neither the order of the accepted statements nor extra complete ones
    // would fail a row with errors.
    for (const auto& s : c.stored) EXPECT_NE(std::find(complete.begin(), complete.end(), s), complete.end()) << s;
  }
}

// The lambda names each test after its row, so a failure shows as, say, UnknownKeyword instead of
// an index. GoogleTest wants these names unique within the suite and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Store, ::testing::ValuesIn(store_cases),
                         [](const ::testing::TestParamInfo<StoreCase>& i) { return std::string(i.param.name); });

// The storing pass echoes every line and frames the reading.
TEST_F(CmfTest, StoringPassEchoesEveryLine) {
  ASSERT_TRUE(read("steps = 2 ; ! two\n\nmethod = euler ;"));
  EXPECT_TRUE(has_line("  --> Reading the Command file.")) << out();
  // The echo is the line as typed after one blank, with the comment that the stored statement
  // loses.
  EXPECT_TRUE(has_line(" steps = 2 ; ! two"));
  EXPECT_TRUE(has_line(" method = euler ;"));
  EXPECT_TRUE(has_line("  (Finished reading the command file.)"));
}

// The counting pass prints nothing of its own; the word finder's report of an unmatched quote is
// written in each pass.
TEST_F(CmfTest, CountingPassPrintsNothing) {
  // The lines are loaded directly because read() would go on to the storing pass, whose echo and
  // error lines would hide what the counting pass wrote. The first line holds an unknown keyword,
  // the second an unmatched quote.
  load("metod = x ;\n\"abc ;");
  kqcm::kqalcm("p", 1, 1, errmes);
  const std::vector<StatementPattern> table = command_file_patterns();
  // Starts as true, so the false expected below must have been set by cmrdf.
  bool doneok = true;
  cmrdf(0, static_cast<std::int32_t>(table.size()), TextArrayView(std::span<const StatementPattern>(table)), true,
        doneok, errmes);
  EXPECT_FALSE(doneok);
  // The whole output is compared. Nothing in it speaks of 'metod', although that word is what
  // makes the verdict false. The lines that do appear come from the unmatched quote.
  EXPECT_EQ(out(), " \"abc ;\n  ?\n \n  %% No matching quote for quote in position 1.\n");
}

// A double quote without its closing quote: the line is shown with a marker under the quote and the
// report, in each pass; the rest of the line is ignored and is no statement error.
TEST_F(CmfTest, AnUnmatchedQuoteIgnoresTheRestOfItsLine) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::string> stored;  // when ok
    const char* marker;
    const char* report;
  };
  // The positions count columns from 1: in "solution file = lin" the last word ends in column 19,
  // a blank follows, and the quote stands in column 21. In the first two rows the text after the
  // quote holds a ";" that must not end a statement.
  const Case cases[] = {
      {"solution file = lin \"old name\n;\nsteps = 2 ;", true, {"solution file = lin ;", "steps = 2 ;"},
       "                      ?", "  %% No matching quote for quote in position 21."},
      {"\"abc ;\nsteps = 2 ;", true, {"steps = 2 ;"}, "  ?", "  %% No matching quote for quote in position 1."},
      {"steps = 2 ; \"method = euler ;", true, {"steps = 2 ;"}, "              ?",
       "  %% No matching quote for quote in position 13."},
      // The statement goes on on the next line, where "steps" is taken for the file name.
      {"file base = \"my data.har ;\nsteps = 2 ;", false, {}, "              ?",
       "  %% No matching quote for quote in position 13."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // read() resets the line and statement store but not the captured console, and the counts
    // below would otherwise include the lines of the rows before.
    cap.terminal.clear();
    EXPECT_EQ(read(c.text), c.ok) << out();
    if (c.ok) {
      EXPECT_EQ(statements(), c.stored) << out();
    }
    // Two is one for each pass. The marker line is counted in the same way, which also fixes the
    // column under which it stands.
    EXPECT_EQ(std::count(cap.terminal.begin(), cap.terminal.end(), std::string(c.report)), 2) << out();
    EXPECT_EQ(std::count(cap.terminal.begin(), cap.terminal.end(), std::string(c.marker)), 2) << out();
    EXPECT_FALSE(said("Last command not complete")) << out();
  }
}

// "Last command not complete" quotes what stands at the last word's columns in the last line read.
TEST_F(CmfTest, AnIncompleteLastStatementQuotesTheLastWordsColumnsOfTheLastLine) {
  struct Case {
    const char* text;
    const char* report;
  };
  // The last word supplies only its columns, and the text comes from the last line. In the second
  // row column 1 holds 0, so columns 22 to 24 hold 123. In the third, euler took columns 10 to 14,
  // and the comment line gives five blanks there.
  const Case cases[] = {
      {"steps = 2 ;\nmethod = euler", "  %% Last command not complete 'euler'"},
      // A verbal line is taken whole: the last word is still "abc", in columns 22 to 24.
      {"verbal description = abc\n0123456789012345678901234567", "  %% Last command not complete '123'"},
      {"method = euler\n! a comment", "  %% Last command not complete '     '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cap.terminal.clear();
    EXPECT_FALSE(read(c.text));
    EXPECT_TRUE(has_line(c.report)) << out();
  }
}

TEST_F(CmfTest, PathAcceptedWithTheDebugSwitch) {
  // Has to be set before read(), which builds the statement table anew by calling
  // command_file_patterns(). With the switch off the same alternative is unexpected input, as the
  // row PathNeedsTheDebugSwitch shows.
  xqdebg::debg[130] = 1;
  ASSERT_TRUE(read("method = pa ;")) << out();
  EXPECT_EQ(statements(), std::vector<std::string>{"method = path ;"});
}

// ---- verbal descriptions ---------------------------------------------------------------------

TEST_F(CmfTest, VerbalDescriptionKeepsItsLines) {
  // Two lines of 100 characters test the breaking of long lines: this one has a blank after 60
  // characters where it can be broken, the next has no blank at all.
  const std::string long_line = std::string(60, 'a') + " " + std::string(39, 'b');  // 100 characters
  const std::string solid(100, 'c');
  ASSERT_TRUE(read("verbal description = first words\n"
                   "second ; line\n"
                   "   ! note\n"
                   "! comment only\n" +
                   long_line + "\n" + solid + "\nlast ;\nsteps = 2 ;"))
      << out();
  const std::string broken_long = std::string(60, 'a') + "|" + std::string(39, 'b');
  // The break takes the place of one character, so the stored length stays the same: 48 + 1 + 51 =
  // 100 here, and 60 + 1 + 39 = 100 for the line broken at its blank.
  const std::string broken_solid = std::string(48, 'c') + "|" + std::string(51, 'c');
  // The ";" inside "second ; line" is kept as text, and the description runs on until "last ;",
  // where the ";" ends its line. The two comment lines together leave one line holding a single
  // blank.
  EXPECT_EQ(statements(), (std::vector<std::string>{"verbal description = first words|second ; line| |" + broken_long +
                                                        "|" + broken_solid + "|last ;",
                                                    "steps = 2 ;"}));
}

// The words after "=" are a line of their own, whether the next line has text or is blank; with no
// words after "=" the description starts on the next line.
TEST_F(CmfTest, VerbalDescriptionFirstLineEndsAtItsLineBreak) {
  const struct {
    std::string cmf;
    std::string stored;
  } cases[] = {
      {"verbal description = tariff cut\nby Gragg ;", "verbal description = tariff cut|by Gragg ;"},
      {"verbal description = a\n\nb ;", "verbal description = a| |b ;"},
      {"verbal description =\nline one\nline two ;", "verbal description =line one|line two ;"},
      {"steps = 2 ; verbal description = x y\nz ;", "verbal description = x y|z ;"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(read(c.cmf)) << c.cmf << out();
    const auto got = statements();
    // The description is the last statement in each row. Taking back() lets the fourth row put
    // "steps = 2 ;" in front of it on the same line.
    EXPECT_EQ(got.back(), c.stored) << c.cmf;
  }
}

// On the line that carries the keyword, a ";" ends the description even with more text behind it,
// and that text is read as the next statement. On a later line such a ";" would be part of the
// description.
TEST_F(CmfTest, VerbalDescriptionEndingOnItsFirstLine) {
  ASSERT_TRUE(read("verbal description = short ; steps = 2 ;"));
  EXPECT_EQ(statements(), (std::vector<std::string>{"verbal description = short ;", "steps = 2 ;"}));
}

// ---- fatal line problems ---------------------------------------------------------------------

struct FatalCase {
  const char* name;
  std::string text;
  // These need only be present among the terminal lines: their order is not checked, and other
  // lines may stand between them.
  std::vector<std::string> lines;  // terminal lines written before the stop
  std::string error;               // the error line
};

// Positions and line numbers count from 1: "method " fills 7 columns, so the Control-Z is at 8. A
// hexadecimal escape swallows every hexadecimal digit that follows it, so a new row must not put
// 0-9 or a-f directly after one. The long line has 13 + 486 + 5 = 504 characters, and its last 41,
// columns 464 to 504, are the ones quoted.
const FatalCase fatal_cases[] = {
    {"ControlZNotLast",
     "steps = 2 ;\nmethod \x1a= euler ;",
     {"  %% Found a Control-Z character in the Command file", "    at character position 8 of line number 2."},
     " (E-Control character in Command file)"},
    {"ControlZFollowedByALine",
     "steps = 2 ;\x1a\nmethod = euler ;",
     {"    at character position 12 of line number 1.",
      " [Having such a character before the end of the file will  confuse some compilers and editors.]"},
     " (E-Control character in Command file)"},
    {"OtherControlCharacter",
     "steps = 2 ;\nmet\x02hod = euler ;",
     {"  %% Found a Control Character in the Command file", "    at character position 4 of line number 2.",
      "    [The offending character has ICHAR value 2.]"},
     " (E-Control character in Command file)"},
    {"ControlCharacterLast",
     "steps = 2 ;\x7f",
     {"    [The offending character has ICHAR value 127.]"},
     " (E-Control character in Command file)"},
    {"LineTooLong",
     "identifier = " + std::string(486, 'x') + " ab ;",
     {"  %% This line of the Command file is too long.", "   At most 500 characters are allowed in each line.",
      "   '" + std::string(36, 'x') + " ab ;'."},
     " (E-Line too long)"},
};

class Fatal : public CmfTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(Fatal, StopsWithTheReport) {
  const FatalCase& c = GetParam();
  // The reading happens inside the lambda because the run stops before read() can return. Errors
  // in the user's input are expected to stop with 1, program faults such as a short match buffer
  // with 4.
  EXPECT_EQ(stops([&] { read(c.text); }), 1);
  for (const auto& l : c.lines) EXPECT_TRUE(has_line(l)) << "missing [" << l << "]\n" << out();
  EXPECT_TRUE(has_line(c.error)) << out();
}

INSTANTIATE_TEST_SUITE_P(Table, Fatal, ::testing::ValuesIn(fatal_cases),
                         [](const ::testing::TestParamInfo<FatalCase>& i) { return std::string(i.param.name); });

TEST_F(CmfTest, AcceptedLineEnds) {
  // A Control-Z ending the last non-blank line, blank lines after it, and a long line whose
  // comment begins by column 501.
  ASSERT_TRUE(read("steps = 2 ;\x1a\n   \n")) << out();
  EXPECT_EQ(statements(), std::vector<std::string>{"steps = 2 ;"});
  // The statement takes 11 columns and the blanks 489, so the "!" stands in column 501. The line
  // has 601 characters in all, yet it is accepted because the text before the comment fits in 500.
  const std::string long_comment = "steps = 4 ;" + std::string(489, ' ') + "!" + std::string(100, 'z');
  ASSERT_TRUE(read(long_comment)) << out();
  EXPECT_EQ(statements(), std::vector<std::string>{"steps = 4 ;"});
}

TEST_F(CmfTest, LongLineIsCheckedOnlyWhenStoring) {
  // This line has 13 + 495 + 2 = 510 characters and no comment, so it is over the limit of 500.
  // The counting pass must still accept it and count one statement.
  load("identifier = " + std::string(495, 'x') + " ;");
  kqcm::kqalcm("p", 1, 1, errmes);
  const std::vector<StatementPattern> table = command_file_patterns();
  bool doneok = false;
  cmrdf(0, static_cast<std::int32_t>(table.size()), TextArrayView(std::span<const StatementPattern>(table)), true,
        doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_EQ(kqcm::ncm, 1);
}

// The reader also takes a text file open on a unit.
TEST_F(CmfTest, ReadsFromAUnit) {
  // The same two passes as in the fixture, but with a unit number where the fixture gives 0 for
  // the line store. The lines come from a real file in the test's directory.
  make_file(dir.file("run.cmf"), "exo a ;\nsteps = 2 ;\n");
  const std::int32_t unit = new_unit();
  bool ok = false;
  opflpn(unit, "run.cmf", "old", "formatted", ok, errmes);
  ASSERT_TRUE(ok);
  const std::vector<StatementPattern> table = command_file_patterns();
  const TextArrayView scmd{std::span<const StatementPattern>(table)};
  kqcm::kqalcm("p", 1, 1, errmes);
  bool doneok = false;
  cmrdf(unit, static_cast<std::int32_t>(table.size()), scmd, true, doneok, errmes);
  // Must stand between the passes, since it takes its sizes from the counts that the first pass
  // left in ncm and cmst(1).
  kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), errmes);
  // Nothing here rewinds the unit, so cmrdf itself has to start again at the first line. If it did
  // not, the storing pass would find no statements.
  cmrdf(unit, static_cast<std::int32_t>(table.size()), scmd, false, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_EQ(statements(), (std::vector<std::string>{"exogenous a ;", "steps = 2 ;"}));
}

// ---- the statement table ---------------------------------------------------------------------

std::vector<std::string> alternatives(std::string_view word) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = word.find('|', from);
    // Cuts out the part up to the next bar, or the rest of the word when there is none: "NO|yes"
    // gives "no" and then "yes", and a word without a bar gives itself. Lower case makes the later
    // comparison ignore case.
    std::string a(word.substr(from, bar == std::string_view::npos ? word.npos : bar - from));
    for (char& ch : a) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    out.push_back(a);
    if (bar == std::string_view::npos) return out;
    from = bar + 1;
  }
}

// Every keyword typed in full selects its own statement: no first word (alternative) of a pattern
// is a prefix of the first word of another.
TEST(StatementTable, FirstWordsAreNotPrefixesOfOneAnother) {
  // The table is built under both settings of the debug switch, because the switch changes which
  // words it accepts. The number of patterns has to be the same in both.
  for (const int path : {0, 1}) {
    xqdebg::debg[130] = path;
    const std::vector<StatementPattern> table = command_file_patterns();
    ASSERT_EQ(table.size(), 121u);
    std::vector<std::pair<std::size_t, std::string>> firsts;
    for (std::size_t k = 0; k < table.size(); ++k) {
      const std::string_view p = table[k].trimmed();
      // Also a condition for the next lines: a blank before the ";" means there is a blank to end
      // the first word.
      ASSERT_TRUE(p.ends_with(" ;")) << p;
      const std::size_t b = p.find_first_not_of(' ');
      const std::string_view first = p.substr(b, p.find(' ', b) - b);
      for (const auto& a : alternatives(first)) firsts.emplace_back(k, a);
    }
    // Each ordered pair is tried, so a prefix is found whichever of the two comes first. Equal
    // words in two patterns fail as well, since a word starts with itself. Alternatives of one
    // pattern are skipped, as either selects the same statement.
    for (const auto& [k1, a] : firsts)
      for (const auto& [k2, b] : firsts)
        if (k1 != k2) {
          EXPECT_FALSE(b.starts_with(a)) << "'" << a << "' of pattern " << k1 + 1 << " begins '" << b << "'";
        }
  }
  // The debug array is global and this test has no fixture, so the switch is put back by hand for
  // tests that expect it off.
  xqdebg::debg[130] = 0;
}

// ---- matching one word -----------------------------------------------------------------------

TEST(Cmmat, Alternatives) {
  struct Case {
    std::string word, target;
    bool ismat;
    std::string match;
  };
  // "e" fits both euler and exact and so matches neither, while "eu" fits only one. "eulers" is
  // longer than the alternative it resembles. The match is spelled as in the target, so "no" gives
  // "NO", but "*" and "..." hand back the word itself.
  const Case cases[] = {{"e", "euler|exact", false, ""},      {"eu", "euler|exact", true, "euler"},
                        {"EULER", "euler|exact", true, "euler"}, {"eulers", "euler|exact", false, ""},
                        {"MyFile.har", "*", true, "MyFile.har"}, {"x", "...", true, "x"},
                        {";", ";", true, ";"},                   {"=", ";", false, ""},
                        {"no", "NO|yes", true, "NO"}};
  for (const Case& c : cases) {
    ErrorText e;
    FixedText<40> match;
    // Starts as the opposite of the expected answer, so a cmmat that left it alone would fail the
    // row.
    bool ismat = !c.ismat;
    std::int32_t endm = 0;
    cmmat(c.word, c.target, ismat, text_out(match), endm, e);
    EXPECT_EQ(ismat, c.ismat) << c.word << " " << c.target;
    EXPECT_EQ(match.trim_str(), c.match) << c.word << " " << c.target;
    // endm is the length of the match, 5 when "eu" gives "euler", and 1 when nothing matched.
    EXPECT_EQ(endm, c.ismat ? static_cast<std::int32_t>(c.match.size()) : 1);
  }
}

TEST_F(CmfTest, ShortMatchBufferAndBadWordNumberStop) {
  // Three characters cannot hold "euler", and cmmat must stop the run instead of handing back a
  // cut word.
  FixedText<3> match;
  bool ismat = false;
  std::int32_t endm = 0;
  EXPECT_EQ(stops([&] { cmmat("eu", "euler", ismat, text_out(match), endm, errmes); }), 4);
  EXPECT_TRUE(said("E-MATCH too short")) << out();
  bool found = false;
  std::int32_t st = 7;
  std::int32_t en = 7;
  // In "  a  bc " the second word fills columns 6 and 7. Asking for a third word gives found =
  // false and leaves st at 6, so callers must look at found before using the positions.
  cmsubw("  a  bc ", 2, found, st, en, errmes);
  EXPECT_TRUE(found);
  EXPECT_EQ(st, 6);
  EXPECT_EQ(en, 7);
  cmsubw("  a  bc ", 3, found, st, en, errmes);
  EXPECT_FALSE(found);
  EXPECT_EQ(st, 6);
  EXPECT_NE(stops([&] { cmsubw("a", 0, found, st, en, errmes); }), -1);
  EXPECT_TRUE(said("E--TYPE: 1  POSITION: 110")) << out();
}

// ---- "<cmf>" ---------------------------------------------------------------------------------

TEST_F(CmfTest, CmfReplacement) {
  struct Case {
    std::string in, out;
  };
  // The key is found in either case and at each place it occurs, but only with its closing ">"
  // directly behind it. The fifth row also loses its quotes. The blanks after "sim" in the call do
  // not reach the result.
  const Case cases[] = {{"<cmf>-b.sl4", "sim-b.sl4"}, {"<CMF>.sl4", "sim.sl4"}, {"<cmfx>.sl4", "<cmfx>.sl4"},
                        {"a<cmf>b<cmf>", "asimbsim"},  {"\"<cmf> x.har\"", "sim x.har"}, {"plain.har", "plain.har"},
                        {"<cmf", "<cmf"}};
  for (const Case& c : cases) {
    FixedText<60> s(c.in);
    kqreps("cmf", true, "sim        ", text_out(s), errmes);
    EXPECT_EQ(s.trim_str(), c.out) << c.in;
  }
  FixedText<60> cut("<cmf>.sl4");
  FixedText<6> small("<cmf>");
  kqreps("cmf", true, "longname", text_out(small), errmes);
  // A result too long for its text is cut to the room there is, here the first 6 characters of
  // "longname", without a stop.
  EXPECT_EQ(small.trim_str(), "longna");
  // Without a ".cmf" suffix the replacement is refused; a text without the key is left alone.
  FixedText<60> plain("x.har");
  kqreps("cmf", false, "run", text_out(plain), errmes);
  EXPECT_EQ(plain.trim_str(), "x.har");
  // With the flag false it is the key in the text that causes the stop: the same call on "x.har"
  // just above changed nothing.
  EXPECT_EQ(stops([&] { kqreps("cmf", false, "run", text_out(cut), errmes); }), 1);
  EXPECT_TRUE(has_line("  %% You are not allowed to use \"<cmf>\" as a replacement string in your")) << out();
  EXPECT_TRUE(has_line("   Command file since its name does not end with \".cmf\""));
  EXPECT_TRUE(has_line(" (E-<cmf> replacement not allowed here)"));

}

}  // namespace

namespace {

// The two passes through xqrcmf: a good file releases the line store, a bad one stops the run after
// the storing pass (without a LOG, nothing points to one).
TEST_F(CmfTest, TableReaderPasses) {
  load("steps = 2 ;");
  kqcm::kqalcm("p", 1, 1, errmes);
  xqrcmf(true, errmes);
  kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), errmes);
  xqrcmf(false, errmes);
  // Only the typed lines are given up after a good storing pass. The statements stay in their own
  // arrays, as the next check shows.
  EXPECT_FALSE(kqcm::cmflines.allocated());
  EXPECT_EQ(statements(), std::vector<std::string>{"steps = 2 ;"});

  kqcm::reset_for_tests();
  // The counting pass must leave the terminal empty even for a bad file, which can be checked only
  // if the output of the first half is gone.
  cap.terminal.clear();
  load("metod = euler ;");
  kqcm::kqalcm("p", 1, 1, errmes);
  xqrcmf(true, errmes);
  EXPECT_TRUE(cap.terminal.empty());
  kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), errmes);
  EXPECT_EQ(stops([&] { xqrcmf(false, errmes); }), 1);
  EXPECT_TRUE(has_line("  %% Unknown keyword 'metod'")) << out();
  EXPECT_TRUE(has_line("  There is at least one error in your Command file."));
  EXPECT_FALSE(said("look at the LOG file"));
  EXPECT_TRUE(has_line(" (E-Error in command file input)"));
}

}  // namespace
