// The FILE statement and the file-location clause over a small file table: qualifier orders and
// their refusals, names, actual names and information, and the clause's sub-states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/extra/file_statement.hpp"
#include "runtime/extra/location_clause.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tests/runtime/extra_fixture.hpp"

namespace {

using extra_test::Lines;
using namespace jqxqcom1;

// Drives the FILE parser and the location clause directly, one statement at a time, over four
// known files. fresh() and tables() set up the state, only() or begin() gives the statement to
// parse, and info() returns the messages to compare. Outputs are given odd starting values so that
// a value left untouched can be told from one that was set.
class Files : public extra_test::ExtraTest {
 protected:
  // The order fixes the file numbers the cases expect: base 1, out 2, outt 3, intxt 4. Between
  // them they cover old and new files in both header and text form, and the next file entered
  // becomes number 5.
  void tables() { files({{"base", "old", "h"}, {"out", "new", "h"}, {"outt", "new", "t"}, {"intxt", "old", "t"}}); }
};

struct FileCase {
  std::string statement;
  // Messages must match in number, order and leading blanks.
  Lines info;         // messages on the information file
  // Also decides the expected counts: an accepted statement raises numfl to 5 and returns 5, while
  // a refused one leaves numfl at 4.
  bool accepted;
  // the new entry: origin, form, order, separator, actual name, status, logical name
  std::vector<std::string> entry;
};

TEST_F(Files, FileStatements) {
  // Exactly the longest logical name allowed; the case that adds a "g" to it goes one over.
  const std::string n20(20, 'f');
  // One character over the limit for actual names. The entry is still expected to hold the first
  // 40.
  const std::string a41(41, 'a');
  // After many refusals parsing goes on, so a refused statement can still have an entry to
  // compare. With (old, new) the first origin stays, but of two separators the later one is kept.
  // Order matters too: in "early" the separator comes before sse, while the order is still row, so
  // the tab is refused and sse then brings in its own comma. An empty entry list means that
  // nothing is compared.
  const FileCase cases[] = {
      {"xfile plain ;", {}, true, {"old", "h", "", "", "", "u", "plain"}},
      {"xfile (new, text) res \"res.txt\" ;", {}, true, {"new", "t", "row", "", "res.txt", "a", "res"}},
      {"xfile (NEW, Text, SSE, separator = \";\") sep ;", {}, true, {"new", "t", "sse", ";", "", "u", "sep"}},
      {"xfile (new, text, spreadsheet, separator = \"TaB\") tab ;", {}, true, {"new", "t", "sso", "\t", "", "u", "tab"}},
      {"xfile (new, text, separator = \"tab\", sse) early ;",
       {" This is only valid for a NEW, TEXT file with SPREADSHEET or SSE order."}, false,
       {"new", "t", "sse", ",", "", "u", "early"}},
      {"xfile (text, new, col_order) cols ;", {}, true, {"new", "t", "col", "", "", "u", "cols"}},
      {"xfile (col_order, new, text) late ;", {" This is only valid for a NEW, TEXT file."}, false,
       {"new", "t", "row", "", "", "u", "late"}},
      {"xfile (new, text, row_order, sse) two ;",
       {"Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] has already been specified."}, false,
       {"new", "t", "row", "", "", "u", "two"}},
      {"xfile (old, new) twice ;", {" File origin [OLD/NEW] has already been specified."}, false,
       {"old", "h", "", "", "", "u", "twice"}},
      {"xfile (header, text) form ;", {" File form [HEADER/TEXT/GAMS] has already been specified."}, false,
       {"old", "h", "", "", "", "u", "form"}},
      {"xfile (new, gams) g ;", {}, true, {"new", "g", "", "", "", "u", "g"}},
      {"xfile (gams) g ;", {" This is only valid for a NEW file."}, false, {"old", "g", "", "", "", "u", "g"}},
      // A refused GAMS still records its form, so an order after it is refused too.
      {"xfile (new, text, gams, col_order) g2 ;",
       {" File form [HEADER/TEXT/GAMS] has already been specified.", " This is only valid for a NEW, TEXT file."}, false,
       {"new", "g", "", "", "", "u", "g2"}},
      {"xfile (for_updates) upd ;", {" File qualifier FOR_UPDATES is not allowed in \"extra\" statements."}, false,
       {"wuv", "h", "", "", "", "u", "upd"}},
      {"xfile (new, text, sse, separator = \";\", separator = \",\") s2 ;",
       {"Spreadsheet output separator character has already been specified."}, false,
       {"new", "t", "sse", ",", "", "u", "s2"}},
      {"xfile (new, text, sse, separator = \"ab\") s3 ;", {" The SEPARATOR must be a single character or \"TAB\"."},
       false, {"new", "t", "sse", ",", "", "u", "s3"}},
      {"xfile BASE ;", {" This has already been used as a logical file name."}, false, {}},
      {"xfile " + n20 + " ;", {}, true, {"old", "h", "", "", "", "u", n20}},
      {"xfile " + n20 + "g ;", {" Logical file names are restricted to 20 characters."}, false, {}},
      {"xfile 9lives ;", {" Logical file names must begin with a letter."}, false, {}},
      {"xfile long \"" + a41 + "\" ;", {" Actual file names are restricted to 40 characters."}, false,
       {"old", "h", "", "", a41.substr(0, 40), "a", "long"}},
      {"xfile info #one# \"a.har\" ;", {}, true, {"old", "h", "", "", "a.har", "a", "info"}},
      {"xfile two \"a.har\" \"b.har\" ;", {" More than one actual file name given. All but the first are ignored."}, false,
       {"old", "h", "", "", "a.har", "a", "two"}},
      {"xfile (new) two #one# #two# ;",
       {" More than one lot of information given.  All but the first are ignored."}, false, {}},
      // Refusals that end the statement.
      {"xfile (new) sum ;", {" SUM is reserved as an operator. It cannot be used as the name of a FILE."}, false, {}},
      {"xfile ;", {" ; is reserved as an operator. It cannot be used as the name of a FILE."}, false, {}},
      {"xfile (new, text, sse, separator = tab) t ;", {" Expecting \"<ch>\" - SEPARATOR character."}, false, {}},
      {"xfile (new, text, sse, separator \";\") t ;", {" Expected '=' following 'SEPARATOR'."}, false, {}},
      {"xfile (new text) t ;", {" Expected ',' or ')'."}, false, {}},
      {"xfile (new, text, sse, separator = \";\" x) t ;", {" Expected ')'."}, false, {}},
      {"xfile (new, \"x\") t ;",
       {" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],", "  [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'."},
       false, {}},
      {"xfile (new) \"x\" ;", {" Expected logical file name."}, false, {}},
      {"xfile \"x\" ;", {" Expected logical file name or '('."}, false, {}},
      {"xfile x \"a\" y ;", {" Expected information or ';'."}, false, {}},
      {"xfile x #i# y ;", {" Expected actual file name or ';'."}, false, {}},
      {"xfile x #i# \"a\" y ;", {" Expected ';'."}, false, {}},
      {"xfile x y ;", {" Expected actual file name, information or ';'."}, false, {}},
  };
  for (const FileCase& c : cases) {
    // Starts over for every case, so that the new file is number 5 each time and an error flag or
    // message from one case cannot reach the next.
    fresh();
    tables();
    const StatementContext sc = only(c.statement);
    bool eof = true;
    // A refused statement must leave this number as it is, which is why -5 is expected in those
    // cases.
    std::int32_t flnum = -5;
    FixedText<80> fllab = "left over";
    jqsfl(eof, flnum, fllab, sc, errmes);
    EXPECT_FALSE(eof) << c.statement;
    EXPECT_EQ(info(), c.info) << c.statement;
    EXPECT_EQ(numfl, c.accepted ? 5 : 4) << c.statement;
    EXPECT_EQ(flnum, c.accepted ? 5 : -5) << c.statement;
    EXPECT_EQ(jqsdec::kqok, c.accepted) << c.statement;
    if (c.entry.empty()) continue;
    // Entry 5 is read even where numfl stayed at 4: the parser fills the place first and counts it
    // only if the statement is accepted.
    const std::vector<std::string> got = {fltyp(5).trim_str(), flfm(5).trim_str(),  fltoo(5).trim_str(),
                                          flspsp(5).trim_str(), flanam(5).trim_str(), flstat(5).trim_str(),
                                          fllnam(5).trim_str()};
    EXPECT_EQ(got, c.entry) << c.statement;
  }
}

TEST_F(Files, OperatorNamesShowTheManualReference) {
  tables();
  // The name is typed in small letters and comes back in capitals in the message. The manual
  // reference is looked for in the terminal output, since the information lines must hold the
  // message alone.
  const StatementContext sc = only("xfile (new) and ;");
  bool eof = false;
  std::int32_t flnum = 0;
  FixedText<80> fllab;
  jqsfl(eof, flnum, fllab, sc, errmes);
  EXPECT_EQ(info(), (Lines{" AND is reserved as an operator. It cannot be used as the name of a FILE."}));
  EXPECT_NE(cap.out.find("[TopicID:kqd2.4.2.1]"), std::string::npos) << cap.out;
}

// A failed statement's entry is taken by the next one; the information text is handed back.
TEST_F(Files, FailedStatementLeavesItsEntryToTheNext) {
  tables();
  // The first statement fails on its second origin and leaves "old" in entry 5. The second must
  // overwrite that with "new" as well as replace the name.
  store({"xfile (old, new) first ;", "xfile (new) second #the second# ;"});
  bool eof = false;
  std::int32_t flnum = 0;
  FixedText<80> fllab;
  jqsfl(eof, flnum, fllab, begin(1), errmes);
  EXPECT_EQ(numfl, 4);
  EXPECT_FALSE(jqpflags::semok);
  jqsfl(eof, flnum, fllab, begin(2), errmes);
  EXPECT_EQ(numfl, 5);
  EXPECT_EQ(flnum, 5);
  EXPECT_EQ(fllnam(5).trim_str(), "second");
  EXPECT_EQ(fltyp(5).trim_str(), "new");
  EXPECT_EQ(fllab.trim_str(), "the second");
  EXPECT_FALSE(jqpflags::semok);  // the run still stops after the last extra statement
}

struct ClauseCase {
  std::string tokens;  // the clause and what follows it
  // 'w' expects TO, 'r' expects FROM, and 'S' leaves the direction to the clause.
  char loctp;
  // True when a Header Array file is a must: the terminal and text files are then refused.
  bool hdreq;
  Lines info;
  // One number for each token handed over, so the length of the list also fixes how many tokens
  // the clause may take.
  std::vector<std::int32_t> substates;  // after each call
  bool syer;                            // on the last call
  // False when the clause ended at a token that is not part of it, such as the ';' after a file
  // name; that token is left for the caller to deal with.
  bool tkproc;                          // on the last call
  // Number in the file table, -1 for the terminal, and 0 when no file was reached or the name is
  // unknown.
  std::int32_t fileno;
  std::string header, lname;
};

TEST_F(Files, LocationClauses) {
  // The token after "x" comes first. For the longest clause, TO leads to 2, FILE to 3, the name to
  // 4, HEADER to 5, its text to 6, LONGNAME to 7, and the long name finishes at 7. Reading stops
  // at the header text, so its list ends 5, 5 and a LONGNAME after it is not taken. Doubts about a
  // file or header give a message and go on, whereas a token of the wrong kind sets syer and
  // stops.
  const ClauseCase cases[] = {
      {"x to file out header \"ABCD\" longname \"Totals\" ;", 'w', false, {}, {2, 3, 4, 5, 6, 7, 7}, false, true, 2,
       "ABCD", "Totals"},
      {"x TO FILE OUT ;", 'w', false, {" Header not specified but file is Header Array file."}, {2, 3, 4, 4}, false,
       false, 2, "", ""},
      {"x to file outt ;", 'w', false, {}, {2, 3, 4, 4}, false, false, 3, "", ""},
      {"x to file outt header \"AB\" ;", 'w', false, {" Header specified but file is not Header Array file."},
       {2, 3, 4, 5, 6, 6}, false, false, 3, "AB", ""},
      {"x from file base header \"ABCD\" longname ;", 'r', true, {}, {2, 3, 4, 5, 5}, false, true, 1, "ABCD", ""},
      {"x to file out header ;", 'S', false, {}, {2, 3, 4, 4}, false, false, 2, "", ""},
      {"x to file out header \"ABCDE\" ;", 'w', false, {" Headers must not have more than 4 characters."},
       {2, 3, 4, 5, 6, 6}, false, false, 2, "ABCD", ""},
      {"x to file out header \"\" ;", 'w', false, {" Headers must contain an nonblank character."},
       {2, 3, 4, 5, 6, 6}, false, false, 2, "", ""},
      {"x to file out header \"xxab\" ;", 'w', false, {" Headers beginning with XX are reserved for system use."},
       {2, 3, 4, 5, 6, 6}, false, false, 2, "xxab", ""},
      {"x to file out header \"AB\" longname \"\" ;", 'w', false, {}, {2, 3, 4, 5, 6, 7, 7}, false, true, 2, "AB",
       " % Blank long name %"},
      {"x to file outt header \"AB\" longname \"L\" ;", 'w', false,
       {" Header specified but file is not Header Array file.", " Longname specified but file is not Header Array file."},
       {2, 3, 4, 5, 6, 7, 7}, false, true, 3, "AB", "L"},
      {"x to file outt longname \"L\" ;", 'w', false, {}, {2, 3, 4, 4}, false, false, 3, "", ""},
      {"x to terminal ;", 'w', false, {}, {2, 2}, false, true, -1, "", ""},
      {"x to terminal ;", 'w', true, {" Header Array file required here.", " Expecting 'FILE' or 'TERMINAL'."}, {2, 2},
       true, true, -1, "", ""},
      {"x to file nofile header \"AB\" ;", 'w', false, {" Unknown logical file."}, {2, 3, 4, 5, 6, 6}, false, false, 0,
       "AB", ""},
      {"x from file out header \"AB\" ;", 'r', false, {" Wrong file type to read from."}, {2, 3, 4, 5, 5}, false, true,
       2, "AB", ""},
      {"x to file base header \"AB\" ;", 'w', false, {" Wrong file type to write to."}, {2, 3, 4, 5, 6, 6}, false,
       false, 1, "AB", ""},
      {"x from file intxt ;", 'r', true, {" Header Array file expected."}, {2, 3, 4, 4}, false, false, 4, "", ""},
      {"x to disk out ;", 'w', false, {" Expecting 'FILE' or 'TERMINAL'."}, {2, 2}, true, true, 0, "", ""},
      {"x to file \"out\" ;", 'w', false, {" Expecting a logical file name."}, {2, 3, 3}, true, true, 0, "", ""},
      {"x to file out header abcd ;", 'w', false, {" Expecting a header."}, {2, 3, 4, 5, 5}, true, true, 2, "", ""},
      {"x to file out header \"A\" longname x ;", 'w', false, {" Expecting a long name."}, {2, 3, 4, 5, 6, 7, 7}, true,
       true, 2, "A", ""},
      {"x into file out ;", 'w', false, {" Expecting 'TO'."}, {1}, true, true, 0, "", ""},
  };
  for (const ClauseCase& c : cases) {
    fresh();
    tables();
    const StatementContext sc = only(c.tokens);
    // The caller owns the sub-state and must start it at 1; the clause moves it on between calls.
    std::int32_t subst = 1;
    std::vector<std::int32_t> seen;
    bool done = false;
    bool syer = false;
    bool tkproc = false;
    // Junk values for the outputs. The "into" case fails on its very first token and still expects
    // 0 and blanks, so the clause has to clear them at the start.
    std::int32_t fileno = 99;
    FixedText<4> header = "junk";
    FixedText<70> lname = "junk";
    char loctp = 'S';
    // The limit of 20 calls is well above the longest clause, seven tokens, and keeps a clause
    // that never finishes from hanging the test; the check on done or syer below then reports it.
    for (int guard = 0; guard < 20 && !done && !syer; ++guard) {
      Token tk;
      jqsnt2(false, tk, sc, errmes);
      // Set again before each call, because the clause may change it. The 'w' expected for an 'S'
      // case must therefore come from the last call.
      loctp = c.loctp;
      jqsloc(loctp, subst, tk, c.hdreq, fileno, header, lname, done, syer, tkproc, mmnfl, numfl, fllnam, fltyp, flfm,
             sc, errmes);
      // Noted after the call, so the first number is the state that TO or FROM leads to.
      seen.push_back(subst);
    }
    EXPECT_EQ(seen, c.substates) << c.tokens << c.loctp;
    EXPECT_EQ(info(), c.info) << c.tokens << c.loctp;
    EXPECT_TRUE(done || syer) << c.tokens;
    EXPECT_EQ(syer, c.syer) << c.tokens;
    EXPECT_EQ(tkproc, c.tkproc) << c.tokens;
    EXPECT_EQ(fileno, c.fileno) << c.tokens;
    EXPECT_EQ(header.trim_str(), c.header) << c.tokens;
    EXPECT_EQ(lname.trim_str(), c.lname) << c.tokens;
    // With TO in the clause, an open direction must come back as a write.
    if (c.loctp == 'S') {
      EXPECT_EQ(loctp, 'w');
    }
  }
}

TEST_F(Files, ClauseStopsOnAnUnknownSubstateOrType) {
  tables();
  const StatementContext sc = only("x to ;");
  Token tk;
  // Reads a proper TO, so the token itself gives no reason to stop in either call below.
  jqsnt2(false, tk, sc, errmes);
  // One past 7, the highest sub-state the clause reaches in the cases above.
  std::int32_t subst = 8;
  std::int32_t fileno = 0;
  FixedText<4> header;
  FixedText<70> lname;
  bool done = false, syer = false, tkproc = false;
  char loctp = 'w';
  EXPECT_EQ(status_of([&] {
              jqsloc(loctp, subst, tk, false, fileno, header, lname, done, syer, tkproc, mmnfl, numfl, fllnam, fltyp,
                     flfm, sc, errmes);
            }),
            4);
  EXPECT_NE(cap.out.find("(E-Unexpected substate)"), std::string::npos) << cap.out;
  // Back to a valid sub-state, which leaves the type 'x' as the sole cause of the second stop.
  subst = 1;
  loctp = 'x';
  EXPECT_EQ(status_of([&] {
              jqsloc(loctp, subst, tk, false, fileno, header, lname, done, syer, tkproc, mmnfl, numfl, fllnam, fltyp,
                     flfm, sc, errmes);
            }),
            4);
  EXPECT_NE(cap.out.find("(E-Unexpected type)"), std::string::npos) << cap.out;
}

}  // namespace
