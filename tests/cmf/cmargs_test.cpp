// Tests of argument lists: the parser's results and marked messages, continuation over several
// pieces, reading a list from a statement, linear positions and positions up subset chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/cmargs.hpp"
#include "tests/cmf/cmf_model.hpp"

namespace {

// One call of clas on a complete text. In this model REG is set 1 and COM set 2, so (REG,COM)
// gives arg 1, 2.
struct ListCase {
  const char* name;
  std::string text;
  bool argeok;
  // Room for arguments: arg and arge are made this long.
  std::int32_t mmarg;
  // When true, an element must be followed by a colon and its set, as in "usa":REG.
  bool cfchk;
  // Counts the arguments read, also those that found no room: 3 for (REG,COM,REG) with room for 2.
  std::int32_t narg;
  // A positive entry is a set number, 0 an element name standing alone, and a negative one the set
  // that qualifies an element. 99 is the test's own filler and means that clas left the entry
  // alone.
  std::vector<std::int32_t> arg;    // the first entries of arg
  // The element name without its quotes, blank where the argument is a set.
  std::vector<std::string> arge;    // the first entries of arge
  // An unknown set, a name that is too long or one argument too many clears argok but leaves
  // syntok true, and the parser goes on to the closing parenthesis. A missing comma or parenthesis
  // clears syntok and ends the search.
  bool syntok, argok, fndend;
  // Position of the closing parenthesis, counted from 1: 9 in (REG,COM).
  std::int32_t endpos;              // checked when fndend
  std::vector<std::string> lines;   // the report: text, marker, message (empty: none)
};

// The marker stands under the argument at fault: in (REG,XYZ,COM) the X is character 6, so five
// blanks precede the "?". A tab in the text is repeated in the marker line, which keeps the two
// aligned.
const ListCase list_cases[] = {
    {"Sets", "(REG,COM)", true, 7, false, 2, {1, 2}, {"", ""}, true, true, true, 9, {}},
    {"SetAndElement", "( reg , \"usa\" )", true, 7, false, 2, {1, 0}, {"", "usa"}, true, true, true, 15, {}},
    {"Empty", "()", true, 7, false, 0, {}, {}, false, true, false, 0, {"()", " ?", "Expecting a set name"}},
    {"Unclosed", "(REG", true, 7, false, 1, {1}, {}, false, true, false, 0,
     {"(REG", " ?", "Expecting ')' to end arguments"}},
    {"UnclosedAfterComma", "(REG,", false, 7, false, 1, {1}, {}, false, true, false, 0,
     {"(REG,", "    ?", "Expecting set followed by ')' to end arguments"}},
    {"UnknownSetGoesOn", "(REG,XYZ,COM)", true, 7, false, 3, {1, 99, 2}, {}, true, false, true, 13,
     {"(REG,XYZ,COM)", "     ?", "Unknown set name 'XYZ'."}},
    {"TwelveCharacters", "(  \"abcdefghijkl\")", true, 7, false, 1, {0}, {"abcdefghijkl"}, true, true, true, 18, {}},
    {"ThirteenCharacters", "(   \"abcdefghijklm\")", true, 7, false, 1, {}, {""}, true, false, true, 20,
     {"(   \"abcdefghijklm\")", "    ?", "Element names are restricted to 12 characters."}},
    {"ElementNotAllowed", "(\"usa\",COM)", false, 7, false, 2, {99, 2}, {"", ""}, true, false, true, 11,
     {"(\"usa\",COM)", " ?", "Element names not allowed here"}},
    {"TooMany", "(REG,COM,REG)", true, 2, false, 3, {1, 2}, {}, true, false, true, 13,
     {"(REG,COM,REG)", "         ?", "Too many arguments. At most 2 are allowed."}},
    {"Qualified", "(\"usa\":REG,COM)", true, 7, true, 2, {-1, 2}, {"usa", ""}, true, true, true, 15, {}},
    {"QualifiedWithoutSet", "(\"usa\",REG)", true, 7, true, 1, {0}, {"usa"}, false, true, false, 0,
     {"(\"usa\",REG)", "      ?", "Expected ':' and setname."}},
    {"QualifiedByElement", "(\"usa\":\"eu\")", true, 7, true, 1, {0}, {"usa"}, false, true, false, 0,
     {"(\"usa\":\"eu\")", "       ?", "Expecting a set name"}},
    {"TabKeepsMarker", "(REG,\tXYZ)", true, 7, false, 2, {1}, {}, true, false, true, 10,
     {"(REG,\tXYZ)", "     \t?", "Unknown set name 'XYZ'."}},
    {"NoParenthesis", "REG)", true, 7, false, 0, {}, {}, false, true, false, 0, {"REG)", "?", "Expecting '('."}},
    {"BlankInElement", "(\"us a\")", true, 7, false, 0, {}, {}, false, false, false, 0,
     {"(\"us a\")", " ?", "Element name must begin and end with \" and contain no spaces."}},
    {"NoComma", "(REG COM)", true, 7, false, 1, {1}, {}, false, true, false, 0,
     {"(REG COM)", "     ?", "Expected ',' or ')'."}},
    {"NoText", "", true, 7, false, 0, {}, {}, false, true, false, 0, {"", "?", "Expecting '('."}},
};

class ArgLists : public ModelTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ArgLists, ParsedOrMarked) {
  const ListCase& c = GetParam();
  // The filler 99 and "junk" make it visible which entries clas writes and which it leaves.
  std::vector<std::int32_t> arg(static_cast<std::size_t>(c.mmarg), 99);
  std::vector<FixedText<12>> arge(static_cast<std::size_t>(c.mmarg), FixedText<12>("junk"));
  std::int32_t narg = -1;
  bool syntok = false, argok = false, fndend = true;
  std::int32_t endpos = 0;
  cap.terminal.clear();
  // Action "w" hands over the whole list in one text, so a missing end is an error here.
  clas("w", c.text, jqxqcom1::mmnst, jqxqcom1::numst, set_names(), c.argeok, c.mmarg, narg, vview(arg), vview(arge),
       syntok, argok, fndend, endpos, c.cfchk, errmes);
  EXPECT_EQ(narg, c.narg);
  for (std::size_t k = 0; k < c.arg.size(); ++k) EXPECT_EQ(arg[k], c.arg[k]) << k;
  for (std::size_t k = 0; k < c.arge.size(); ++k) EXPECT_EQ(arge[k].trim_str(), c.arge[k]) << k;
  EXPECT_EQ(syntok, c.syntok);
  EXPECT_EQ(argok, c.argok);
  EXPECT_EQ(fndend, c.fndend);
  // Without a closing parenthesis endpos has no meaning and is not compared.
  if (c.fndend) {
    EXPECT_EQ(endpos, c.endpos);
  }
  if (c.lines.empty()) {
    EXPECT_TRUE(cap.terminal.empty()) << out();
  } else {
    // An assertion and not an expectation, because the loop below reads exactly three lines.
    ASSERT_EQ(cap.terminal.size(), 3u) << out();
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(cap.terminal[k], cat_text(" ", c.lines[k]));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ArgLists, ::testing::ValuesIn(list_cases),
                         [](const ::testing::TestParamInfo<ListCase>& i) { return std::string(i.param.name); });

// Action "s" starts a list and "c" continues it. clas keeps the open list between calls, while the
// arrays and narg are the caller's and must be the same in each call.
TEST_F(ModelTest, ListGoesOnOverSeveralPieces) {
  std::vector<std::int32_t> arg(7, 0);
  std::vector<FixedText<12>> arge(7);
  std::int32_t narg = 0, endpos = 0;
  bool syntok = false, argok = false, fndend = false;
  auto piece = [&](const char* action, std::string_view text) {
    clas(action, text, jqxqcom1::mmnst, jqxqcom1::numst, set_names(), true, 7, narg, vview(arg), vview(arge), syntok,
         argok, fndend, endpos, false, errmes);
  };
  piece("s", "(REG");
  // The same text "(REG" is reported as unclosed under action "w"; in a first piece the end may
  // still come, so nothing is written.
  EXPECT_TRUE(cap.terminal.empty()) << out();
  EXPECT_FALSE(fndend);
  EXPECT_TRUE(syntok);
  piece("c", ",COM) trailing words");
  EXPECT_TRUE(fndend);
  // Counted in the latest piece alone: the parenthesis is character 5 of ",COM) trailing words".
  // The words behind it are ignored.
  EXPECT_EQ(endpos, 5);
  EXPECT_EQ(narg, 2);
  EXPECT_EQ(arg[0], REG);
  EXPECT_EQ(arg[1], COM);
  EXPECT_TRUE(cap.terminal.empty()) << out();
  // Starting again abandons the old list.
  piece("s", "(\"eu\"");
  EXPECT_EQ(narg, 1);
  EXPECT_EQ(arge[0].trim_str(), "eu");
  // The new start also blanks the entries behind the ones it fills.
  EXPECT_EQ(arge[1].trim_str(), "");
}

TEST_F(ModelTest, ListStops) {
  std::vector<std::int32_t> arg(7, 0);
  std::vector<FixedText<12>> arge(7);
  std::int32_t narg = 0, endpos = 0;
  bool syntok = false, argok = false, fndend = false;
  auto piece = [&](const char* action, std::string_view text) {
    clas(action, text, jqxqcom1::mmnst, jqxqcom1::numst, set_names(), true, 7, narg, vview(arg), vview(arge), syntok,
         argok, fndend, endpos, false, errmes);
  };
  // Clears the list that an earlier test may have left open; otherwise the continuation below
  // could be accepted.
  clas_reset_for_tests();
  EXPECT_EQ(stops([&] { piece("c", "REG)"); }), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected state)")) << out();
  EXPECT_EQ(stops([&] { piece("x", "(REG)"); }), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected ACTION)")) << out();
  // A marker that would stand beyond the 512-character marker line.
  EXPECT_EQ(stops([&] { piece("w", std::string(520, ' ') + "REG"); }), 4);
  EXPECT_TRUE(said("E--TYPE: 1  POSITION: 410")) << out();
}

TEST_F(ModelTest, ArgumentsFromAStatement) {
  // Reading may itself end the run, so it goes through stops, where -1 says that it returned.
  ASSERT_EQ(stops([&] { EXPECT_TRUE(read("shock qo( COM, \"usa\" ) = uniform 1 ;")); }), -1) << out();
  std::vector<std::int32_t> arg(7, 0);
  std::vector<FixedText<12>> arge(7);
  std::int32_t narg = 0, nextp = 0;
  ASSERT_EQ(stops([&] {
              cmgas(1, 6, nextp, jqxqcom1::mmnst, jqxqcom1::numst, set_names(), true, 7, narg, vview(arg),
                    vview(arge), kqcm::mmcmch, cview(kqcm::cmch), kqcm::mmcm, kqcm::cmst.view(), cview(kqcm::cmen),
                    errmes);
            }),
            -1)
      << out();
  EXPECT_EQ(narg, 2);
  EXPECT_EQ(arg[0], COM);
  // An element leaves 0 in arg and its name in arge at the same index.
  EXPECT_EQ(arg[1], 0);
  EXPECT_EQ(arge[1].trim_str(), "usa");
  FixedText<20> word;
  // nextp is left behind the closing parenthesis, so reading goes on from there with the equals
  // sign.
  cmgnwc(text_out(word), 1, nextp, nextp, 0, errmes);
  EXPECT_EQ(word.trim_str(), "=");

  struct Bad {
    std::string statement;
    int status;
    std::string line;
  };
  // A statement with no parenthesis at all gives status 4, while a faulty list gives status 1,
  // after clas has found the fault.
  const Bad bad[] = {
      {"shock qo = uniform 1 ;", 4, " (E-no ()"},
      {"shock qo(COM,XYZ) = uniform 1 ;", 1, " (E-Error reading set arguments)"},
      {"shock qo(COM, = uniform 1 ;", 1, " (E-Error reading set arguments)"},
  };
  for (const Bad& b : bad) {
    // A run end leaves its traces in the run state. Starting fresh makes the statement number 1
    // again, and the model is built anew before cmgas looks up its sets.
    test_support::fresh_run_state();
    ASSERT_TRUE(read(b.statement)) << b.statement;
    build_model();
    EXPECT_EQ(stops([&] {
                cmgas(1, 6, nextp, jqxqcom1::mmnst, jqxqcom1::numst, set_names(), true, 7, narg, vview(arg),
                      vview(arge), kqcm::mmcmch, cview(kqcm::cmch), kqcm::mmcm, kqcm::cmst.view(), cview(kqcm::cmen),
                      errmes);
              }),
              b.status)
        << b.statement << out();
    EXPECT_TRUE(has_line(b.line)) << b.statement << "\n" << out();
  }
}

// With the first index fastest the position is 1 + (2-1) + 3*(3-1) + 12*(4-1) = 44. With the last
// fastest it is 1 + (4-1) + 5*(3-1) + 20*(2-1) = 34.
TEST(ArgPositions, FirstAndLastIndexFastest) {
  ErrorText errmes;
  const std::vector<std::int32_t> sizes = {3, 4, 5};
  const std::vector<std::int32_t> tuple = {2, 3, 4};
  EXPECT_EQ(kqparg('f', 3, 3, cview(sizes), cview(tuple), errmes), 44);
  EXPECT_EQ(kqparg('l', 3, 3, cview(sizes), cview(tuple), errmes), 34);
  // No arguments means a scalar, whose single component has position 1.
  EXPECT_EQ(kqparg('f', 3, 0, cview(sizes), cview(tuple), errmes), 1);
  EXPECT_EQ(kqparg('l', 3, 0, cview(sizes), cview(tuple), errmes), 1);
  EXPECT_EQ(kqparg('l', 3, 1, cview(sizes), cview(tuple), errmes), 2);
  // The last component of a variable whose size passes the 4-byte range.
  const std::vector<std::int32_t> big = {100000, 100000};
  // 100000 * 100000 does not fit in 4 bytes, so the result type of kqparg must stay wider than its
  // arguments.
  EXPECT_EQ(kqparg('f', 2, 2, cview(big), cview(big), errmes), 10000000000LL);
  EXPECT_EQ(kqparg('l', 2, 2, cview(big), cview(big), errmes), 10000000000LL);
}

TEST_F(ModelTest, ArgPositionStops) {
  // Eleven entries cover the largest narg below, so a refusal cannot come from a short array.
  const std::vector<std::int32_t> v(11, 1);
  struct Case {
    char fastin;
    std::int32_t mmarg, narg;
    const char* line;
  };
  // The number of arguments supported depends on the order: 11 are refused with the first index
  // fastest, 8 already with the last.
  const Case cases[] = {{'f', 2, 3, " (E-MMARG is not large enough)"},
                        {'f', 11, 11, " (E-Not implemented)"},
                        {'l', 11, 8, " (E-Not implemented)"},
                        {'x', 3, 3, " (E-Unexpected FASTIN)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(stops([&] { kqparg(c.fastin, c.mmarg, c.narg, cview(v), cview(v), errmes); }), 4);
    EXPECT_TRUE(has_line(c.line)) << c.line << "\n" << out();
    EXPECT_TRUE(said("KQPARG")) << out();
  }
}

// Argument 1 named COM itself, argument 2 the subset SVCOM (relation 2), argument 3 the
// intertemporal subset FWD (relation 3), argument 4 a qualified element.
TEST_F(ModelTest, PositionsUpSubsetChains) {
  const std::vector<std::int32_t> arg = {COM, SVCOM, FWD, -REG};
  // Element position of a qualified argument, here 2 for the fourth; the others have 0.
  const std::vector<std::int32_t> xarg = {0, 0, 0, 2};
  // Entries of ssmaps that come before each argument's chain. Argument 2 uses the first entry,
  // relation 2, argument 3 the second, relation 3, and arguments 1 and 4 have no chain.
  const std::vector<std::int32_t> smapsk = {0, 0, 1, 2};
  std::vector<std::int32_t> ssmaps = {2, 3};
  // Gives the position in the full set for position indval of argument indno. ssmaps is captured
  // by reference, so the assignments below change what the next call sees.
  auto at = [&](std::int32_t indval, std::int32_t indno, std::int32_t narg = 4) {
    std::int32_t xelt = 0;
    clcma1(indval, indno, jqxqcom1::mmnst, jqxqcom1::numst, cview(ssmpst4), set_kinds(), jqxqcom1::mmnss,
           jqxqcom1::numss, cview(ssios4), 4, narg, cview(arg), cview(xarg), 4, 4, cview(ssmp4), cview(smapsk), 2,
           static_cast<std::int32_t>(ssmaps.size()), cview(ssmaps), xelt, errmes);
    return xelt;
  };
  EXPECT_EQ(at(3, 1), 3);  // no chain
  // SVCOM lists svces before food, while COM has food first and svces third, so the mapping does
  // not keep the order.
  EXPECT_EQ(at(1, 2), 3);  // svces
  EXPECT_EQ(at(2, 2), 1);  // food
  EXPECT_EQ(at(1, 3), 3);  // t2 of TIME
  // The 9 is not used: a qualified argument stands for one fixed element.
  EXPECT_EQ(at(9, 4), 2);  // qualified: its element position
  EXPECT_EQ(at(7, 5), 1);  // beyond the arguments given
  // Puts a relation number outside the table into argument 2's chain; the 3 for argument 3 stays
  // valid.
  ssmaps = {7, 3};
  EXPECT_EQ(stops([&] { at(1, 2); }), 4);
  EXPECT_TRUE(has_line(" (E-Bad POS1)")) << out();
  // Relation 0 in argument 3's chain is caught by a different check from relation 7, as the
  // message shows.
  ssmaps = {2, 0};
  EXPECT_EQ(stops([&] { at(1, 3); }), 4);
  EXPECT_TRUE(has_line(" (E-Bad SSIOS POS)")) << out();
  ssmaps = {2, 3};
  // The relations are valid again; now the index 3 itself lies beyond the two positions of SVCOM
  // used above.
  EXPECT_EQ(stops([&] { at(3, 2); }), 4);
  EXPECT_TRUE(has_line(" (E-Bad SSMP POS)")) << out();
}

}  // namespace
