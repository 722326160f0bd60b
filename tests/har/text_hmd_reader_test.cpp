// Tests of the how-much-data statement reader over hand-made text files.
#include "har/text/hmd_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/hooks.hpp"
#include "base/output/termination.hpp"
#include "tests/har/text_files.hpp"

namespace {

using text_test::read_unit;

// Writes small text files, lets txhmdf, txhmdf2 or txhmd2 parse the statement at their start, and
// compares the returned values and the captured terminal lines with what is expected. open_read
// must come before each parse, since it closes the unit and opens a fresh file positioned at its
// first line. read_statement then fills the outputs with recognisable values, calls the reader and
// copies the results into a Found. Terminal lines pile up during a test, so exact comparisons need
// an empty capture or a clear beforehand. Recovery is switched on in SetUp, which is why a refused
// statement comes back as isok false instead of ending the run.
struct Found {
  bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
  // Minus one can't be mistaken for a result: a file without a statement must bring numdim to 0,
  // and a statement without strings must bring strlen to 0.
  std::int32_t numdim = -1, strlen = -1;
  std::array<std::int32_t, 15> dimsz{};
  std::string order, header, lname, csname;
  char dattp = ' ';
  ErrorText errmes;
  // Takes the leading numdim entries of dimsz. The max keeps a numdim still at -1 from forming a
  // range that ends before it begins; it gives an empty list instead.
  std::vector<std::int32_t> sizes() const { return {dimsz.begin(), dimsz.begin() + std::max(numdim, 0)}; }
};

class Reader : public text_test::TextFileTest {
 protected:
  // One statement read as the how-much-data step reads it (header field 4, long name 70).
  Found read_statement(char dattp = 'r', bool knowtp = true) {
    Found f;
    // The type travels both ways: it goes in as the expected type when knowtp is true, and comes
    // back as the type found when knowtp is false.
    f.dattp = dattp;
    // The dashes must be replaced by the reader, either with an order such as "row" or with "xxx"
    // after a problem.
    FixedText<3> dftopt("---");
    FixedText<4> header;
    FixedText<70> lname;
    // The word "unchanged" shows whether the reader touched the coefficient name. Without a
    // coefficient clause it must survive the call, and Statements derives the expected cffnd from
    // it.
    FixedText<12> csname("unchanged"), set;
    std::array<std::int32_t, 15> arg;
    // Sevens here and "zzz" in arge are leftovers that the reader has to clear; the two checks
    // after the call expect zeros and blanks whatever the statement says.
    arg.fill(7);
    FixedText<15> arge("zzz");
    txhmdf(read_unit, f.dimsz, f.numdim, knowtp, f.dattp, dftopt, f.imeof, f.isok, f.strlen, f.hdfnd,
           std::span<char>(header.data(), 4), f.lnfnd, std::span<char>(lname.data(), 70), false, f.cffnd, 1, 1,
           TextArrayView(set.data(), 12, 1), std::span<char>(csname.data(), 12), arg, std::span<char>(arge.data(), 15),
           f.errmes);
    f.order = dftopt.str();
    // The header keeps its padding to four characters, so "XY" is compared as "XY  " and a missing
    // header as four blanks. The two names below lose their trailing blanks.
    f.header = header.str();
    f.lname = lname.trim_str();
    f.csname = csname.trim_str();
    EXPECT_EQ(arg, (std::array<std::int32_t, 15>{}));
    EXPECT_TRUE(arge.blank());
    return f;
  }
  // Reads on from where the reader stopped, which shows how many lines the statement used up.
  std::string next_line() {
    std::string l;
    EXPECT_EQ(fio::read_line(read_unit, l), 0);
    return l;
  }
};

TEST_F(Reader, NoStatementOnTheFile) {
  // A file that is empty, blank or holds comments alone is not an error at this level: imeof and
  // isok are both true, numdim is 0 and nothing is printed.
  for (const std::string content : {"", "\n   \n", "! only a comment\n\n  ! another\n"}) {
    open_read(content);
    const Found f = read_statement();
    EXPECT_TRUE(f.imeof) << content;
    EXPECT_TRUE(f.isok) << content;
    EXPECT_EQ(f.numdim, 0);
    EXPECT_TRUE(cap.terminal.empty()) << content;
  }
}

TEST_F(Reader, Statements) {
  struct Case {
    std::string content;
    // The reader is called with this as the known type, so it has to agree with the statement. A
    // statement that names no type counts as real, hence 'r' for "4 ;".
    char dattp;
    std::vector<std::int32_t> sizes;
    std::string order;
    std::int32_t strlen;
    std::string header, lname, csname;
  };
  // Six characters and 493 blanks put the semicolon in column 500, the last one allowed. What
  // follows on that line is a comment, so its going past the limit does no harm.
  const std::string long500 = "7 real" + std::string(493, ' ') + "; ! the comment starts past column 500";
  // The cases cover blanks, commas, tabs and line ends as separators, keywords in either letter
  // case and clauses on several lines. Inside quotes ";" and "," are plain text and "!!" stands
  // for one "!". A repeated header replaces the first, so "AB" then "XY" gives "XY  ". Words after
  // the semicolon have no effect: the col_order behind "real;" leaves the order at "row".
  const std::vector<Case> cases = {
      {"2 3 integer ! sizes first\ncol_order ;\n", 'i', {2, 3}, "col", 0, "    ", "", "unchanged"},
      {"4 ;\n", 'r', {4}, "row", 0, "    ", "", "unchanged"},
      {"3 4 REAL Row_Order header \"ABCD\" longname \"Base values\" ;\n", 'r', {3, 4}, "row", 0, "ABCD", "Base values",
       "unchanged"},
      {"3,4, real, spreadsheet;\n", 'r', {3, 4}, "sso", 0, "    ", "", "unchanged"},
      {"5 strings length 12 ;\n", 'c', {5}, "row", 12, "    ", "", "unchanged"},
      {"5 STRING LENGTH 0 ;\n", 'c', {5}, "row", 0, "    ", "", "unchanged"},
      {"3\n4\nreal ;\n", 'r', {3, 4}, "row", 0, "    ", "", "unchanged"},
      {"3\t4\treal;\tcol_order\n", 'r', {3, 4}, "row", 0, "    ", "", "unchanged"},
      {"3 4\r\nreal ;\r\n", 'r', {3, 4}, "row", 0, "    ", "", "unchanged"},
      {"2 longname \"a; b, c!!d\" header \"AB\" header \"XY\" ;\n", 'r', {2}, "row", 0, "XY  ", "a; b, c!d",
       "unchanged"},
      {"1 2 3 4 5 6 7 8 9 10 11 12 ;\n", 'r', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "row", 0, "    ", "",
       "unchanged"},
      {"6 real coefficient VAL(COM,REG) ;\n", 'r', {6}, "row", 0, "    ", "", "VAL"},
      {"6 coefficient VAL junk ;\n", 'r', {6}, "row", 0, "    ", "", "VAL"},
      {"3 0 2147483647 ;\n", 'r', {3, 0, 2147483647}, "row", 0, "    ", "", "unchanged"},
      {long500 + "\n", 'r', {7}, "row", 0, "    ", "", "unchanged"},
  };
  for (const Case& c : cases) {
    // The extra data line lets the last check of the loop prove that the reader stops after the
    // line with the semicolon and doesn't swallow any values.
    open_read(c.content + "1 2 3\n");
    const Found f = read_statement(c.dattp);
    // An assertion ends the test here, because the comparisons below mean nothing for a refused
    // statement.
    ASSERT_TRUE(f.isok) << c.content << terminal_text();
    EXPECT_FALSE(f.imeof);
    EXPECT_EQ(f.sizes(), c.sizes) << c.content;
    // Dimensions the statement doesn't mention have size 1. For "3 4 real ;" numdim is 2, so k
    // runs from 3 to 15 and entries 2 to 14 of the zero-based array are checked.
    for (std::int32_t k = f.numdim + 1; k <= 15; ++k) EXPECT_EQ(f.dimsz[k - 1], 1);
    EXPECT_EQ(f.order, c.order) << c.content;
    EXPECT_EQ(f.dattp, c.dattp);
    EXPECT_EQ(f.strlen, c.strlen) << c.content;
    EXPECT_EQ(f.header, c.header) << c.content;
    EXPECT_EQ(f.hdfnd, c.header != "    ");
    EXPECT_EQ(f.lname, c.lname) << c.content;
    EXPECT_EQ(f.lnfnd, !c.lname.empty());
    EXPECT_EQ(f.csname, c.csname) << c.content;
    EXPECT_EQ(f.cffnd, c.csname != "unchanged");
    EXPECT_TRUE(f.errmes.blank()) << f.errmes.view();
    // The values start on the line after the semicolon.
    EXPECT_EQ(next_line(), "1 2 3") << c.content;
  }
}

// txhmdf2 takes two more outputs than txhmdf: whether the coefficient name was followed by
// arguments, and their text with the brackets. The call is written out here because read_statement
// uses the shorter form.
TEST_F(Reader, CoefficientArgumentsAreEchoed) {
  open_read("6 real coefficient VAL(COM,REG) ;\n");
  FixedText<3> dftopt;
  std::array<std::int32_t, 15> dimsz{}, arg{};
  std::int32_t numdim = 0, strlen = 0;
  bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false, argfound = false;
  char dattp = 'r';
  FixedText<4> header;
  FixedText<70> lname;
  FixedText<12> csname, set;
  FixedText<15> arge;
  FixedText<256> argstring;
  ErrorText e;
  txhmdf2(read_unit, dimsz, numdim, true, dattp, dftopt, imeof, isok, strlen, hdfnd, std::span<char>(header.data(), 4),
          lnfnd, std::span<char>(lname.data(), 70), false, cffnd, 1, 1, TextArrayView(set.data(), 12, 1),
          std::span<char>(csname.data(), 12), arg, std::span<char>(arge.data(), 15), argfound,
          std::span<char>(argstring.data(), 256), e);
  EXPECT_TRUE(isok);
  EXPECT_TRUE(argfound);
  EXPECT_EQ(argstring.trim_str(), "(COM,REG)");
  // The echo puts a blank between name and arguments although the file has none, and a line with a
  // single blank comes before it.
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{" ", "  Coefficient = VAL (COM,REG)."}));
}

// Problems reported with the explanation of the format: the problem line and the failed line.
TEST_F(Reader, ExplainedProblems) {
  struct Case {
    std::string line;
    char dattp;
    // Holds the bare problem text; the check adds the three leading blanks and the full stop with
    // which it is printed.
    std::string problem;
  };
  // Several cases sit just past a limit: 13 sizes where 12 are accepted, a header of 5 characters
  // where 4 fit, a long name of 71 where 70 fit. Sizes must come before the other clauses, so an
  // integer after a type, order or header is refused. A signed number isn't taken as an integer:
  // "-3" is an unexpected word among the sizes, and after "length" the integer is reported as
  // missing.
  const std::vector<Case> cases = {
      {"3 rea ;", 'r', "encountered unexpected word 'rea'"},
      {"3 real 4 ;", 'r', "found an integer after one of order, type etc was specified"},
      {"3 col_order 4 ;", 'r', "found an integer after one of order, type etc was specified"},
      {"3 header \"AB\" 4 ;", 'r', "found an integer after one of order, type etc was specified"},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 ;", 'r', "found more than 12 sizes"},
      {"strings length 12 ;", 'c', "no sizes were specified"},
      {";", 'r', "no sizes were specified"},
      {"5 strings 12 ;", 'c', "expecting 'length'"},
      {"5 strings length ;", 'c', "expecting integer to indicate length of each string"},
      {"5 strings length -3 ;", 'c', "expecting integer to indicate length of each string"},
      {"5 integer strings length 3 ;", 'i', "Type already specified in character case"},
      {"5 real integer ;", 'r', "type was specified twice"},
      {"5 row_order spreadsheet ;", 'r', "order found specified twice"},
      {"5 header \"ABCDE\" ;", 'r', "found header name with more than 4 characters"},
      {"5 header \"\" ;", 'r', "did not expect two adjacent \""},
      {"5 header ABCD ;", 'r', "was expecting \""},
      {"5 header \"ABCD ;", 'r', "was expecting closing \""},
      {"5 header \"", 'r', "was expecting closing \""},
      {"5 longname \"" + std::string(71, 'L') + "\" ;", 'r', "found a long name with more than 70 characters"},
      {"5 real coefficient ;", 'r', "no coefficient name was specified"},
      {"5 -3 ;", 'r', "encountered unexpected word '-3'"},
  };
  for (const Case& c : cases) {
    // has_line looks through everything captured so far, so without this a message from an earlier
    // case could satisfy the check.
    cap.terminal.clear();
    open_read(c.line + "\n");
    const Found f = read_statement(c.dattp);
    EXPECT_FALSE(f.isok) << c.line;
    // After a problem the order is overwritten with "xxx", even when a valid order such as
    // col_order had already been read from the line.
    EXPECT_EQ(f.order, "xxx") << c.line;
    EXPECT_TRUE(has_line("   " + c.problem + ".")) << c.line << "\n" << terminal_text();
    // The failed line is quoted as it stands in the file, with one blank added at its end.
    EXPECT_TRUE(has_line(" Line: " + c.line + " ")) << c.line << "\n" << terminal_text();
  }
}

TEST_F(Reader, ExplanationText) {
  // The comparison below is exact and includes a reference to a manual chapter, so the hook is put
  // into a known state before the text is produced.
  base_hooks::manreftt = &base_hooks::default_manreftt;  // no installed manual index
  open_read("3 rea ;\n");
  read_statement('r');
  const std::vector<std::string> expected = {
      "  For real or integer data, the expected format is",
      "    <sizes>  <type>  <order>  <header>  <longname> ; ",
      "   where <sizes> is a list of 1 to 7 positive integers,",
      "         <type> is either 'real' or 'integer', and",
      "         <order> is either 'row_order', 'col_order' or 'spreadsheet'.",
      "   <header> and <longname> are optional.",
      "  They take the form HEADER \"....\" and LONGNAME \".....\" respectively.",
      "  In all cases a semicolon ';' is required at the end.",
      "  The documentation has syntax details and examples.",
      "   See chapter 6 of KESTRAL document KQD-4.",
      " ",
      "   When reading \"amount of data\" information from a text file,",
      "   encountered unexpected word 'rea'.",
      " Line: 3 rea ; ",
      "  ",
  };
  // Comparing the whole list fixes the order of the lines too: the explanation comes first, then
  // the problem, then the quoted line.
  EXPECT_EQ(cap.terminal, expected) << terminal_text();
  // Strings expected: only the string form is explained.
  cap.terminal.clear();
  open_read("5 strings 12 ;\n");
  read_statement('c');
  // Which explanation appears follows from the expected type 'c' passed in.
  EXPECT_EQ(cap.terminal[0], "  For character string data, the expected format is") << terminal_text();
  EXPECT_EQ(cap.terminal[3], "      the number of strings and the length of each string.") << terminal_text();
  EXPECT_FALSE(has_line("  For real or integer data, the expected format is"));
}

TEST_F(Reader, PlainProblems) {
  struct Case {
    std::string content;
    std::string message;
  };
  // These problems get a message of their own, without the explanation of the format. The last
  // case has a statement that starts but meets the end of the file before a semicolon.
  const std::vector<Case> cases = {
      {"6 real coefficient VAL(COM,REG ;\n", "  Expecting closing )"},
      {"6 real coefficient VAL(\n", "  Expecting closing )"},
      {"6 real coefficient VAL() ;\n", "  Did not expect adjacent brackets ()"},
      {"3 4 real\n! and no semicolon\n", "   End of file reached unexpectedly while reading data from a text file."},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    open_read(c.content);
    const Found f = read_statement();
    EXPECT_FALSE(f.isok) << c.content;
    // imeof stands for a file with no statement at all. Here some of a statement was read, so
    // running out of lines is a failure and not an end of file.
    EXPECT_FALSE(f.imeof) << c.content;
    EXPECT_TRUE(has_line(c.message)) << c.content << terminal_text();
    EXPECT_FALSE(has_line("   When reading \"amount of data\" information from a text file,"));
  }
  // A failing read.
  cap.terminal.clear();
  open_read("3 4\nreal ;\n");
  // The first line arrives and the second read fails. The statement therefore has to span two
  // lines, and the report quotes "3 4", the last line that came through. TearDown resets the file
  // layer, so the failure can't leak into other tests.
  fio::testing::fail_operations(fio::testing::Op::read, 2);
  const Found f = read_statement();
  EXPECT_FALSE(f.isok);
  EXPECT_TRUE(has_line("   There was an error reading data from a text file.")) << terminal_text();
  EXPECT_TRUE(has_line(" Line: 3 4 "));
}

TEST_F(Reader, TypeCheck) {
  open_read("4 ;\n");
  // The statement names no type and so counts as real, which clashes with the expected 'i'.
  Found f = read_statement('i');
  EXPECT_FALSE(f.isok);
  // A wrong type is reported with the quoted line between two blank lines, and without the
  // explanation of the format.
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{"  ", " Expected integer data but found real data on the file.",
                                                    " Line: 4 ; ", "  "}));
  open_read("4 strings length 3 ;\n");
  f = read_statement('r');
  EXPECT_FALSE(f.isok);
  EXPECT_TRUE(has_line(" Expected real data but found character data on the file."));
  // Without a known type the type found is returned, "x" after a problem.
  open_read("4 strings length 3 ;\n");
  // With knowtp false the blank passed as type is no expectation, so character data is accepted
  // and reported as 'c'.
  f = read_statement(' ', false);
  EXPECT_TRUE(f.isok);
  EXPECT_EQ(f.dattp, 'c');
  open_read("4 ;\n");
  f = read_statement(' ', false);
  EXPECT_EQ(f.dattp, 'r');
  open_read("4 rel ;\n");
  f = read_statement(' ', false);
  EXPECT_FALSE(f.isok);
  EXPECT_EQ(f.dattp, 'x');
}

TEST_F(Reader, LineLengthLimit) {
  // Six characters and 494 blanks fill the 500 columns, which leaves the semicolon one column too
  // far. A line of more than 500 characters is accepted when its semicolon comes in time, as the
  // long case in Statements shows.
  const std::string too_long = "7 real" + std::string(494, ' ') + ";\n";  // the ";" in column 501
  open_read(too_long);
  const Found f = read_statement();
  EXPECT_FALSE(f.isok);
  EXPECT_TRUE(has_line("  %% Unable to read the file since the ")) << terminal_text();
  EXPECT_TRUE(has_line("  above line from the file has more than 500 characters."));
  EXPECT_TRUE(has_line("   Please modify the file to break this line into shorter lines."));
  EXPECT_TRUE(has_line("  7 real" + std::string(494, ' ') + ";"));
}

TEST_F(Reader, ControlCharactersAreOnlyAWarning) {
  // The form feed stands behind the semicolon, so the statement itself is complete and its size
  // can still be checked.
  open_read("3 real ;\f\n");
  const Found f = read_statement();
  EXPECT_TRUE(f.isok);
  EXPECT_EQ(f.sizes(), (std::vector<std::int32_t>{3}));
  // The message starts with "W-" where errors start with "E-", and isok stays true.
  EXPECT_EQ(f.errmes.trim_str(), "W-Is this really a text file?");
  EXPECT_TRUE(has_line("  ?? The \"how much data\" line contains 1 control characters.")) << terminal_text();
  EXPECT_TRUE(has_line("  %%WARNING. Is this really a text file (or perhaps a binary file)?"));
  // The warning is also counted under "general". A count of exactly 1 needs a run that has given
  // no such warning before.
  EXPECT_EQ(kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("general"), 0), 1);
}

TEST_F(Reader, Stops) {
  ErrorText e;
  // Without recovery a problem ends the run.
  kqsrec(false, e);
  open_read("3 rea ;\n");
  // Status 1 marks trouble with the data, whereas the wrong unit at the end of this test gives 4,
  // a program error. The quoted line must be printed before the run ends.
  EXPECT_EQ(status_of([&] { read_statement(); }), 1);
  EXPECT_TRUE(has_line(" Line: 3 rea ; "));
  kqsrec(true, e);
  // The short entry makes every missing or refused statement fatal, also with recovery.
  for (const std::string content : {"", "3 rea ;\n"}) {
    open_read(content);
    std::array<std::int32_t, 15> d{};
    std::int32_t n = 0;
    char t = 'r';
    // Recovery is on again at this point, so the stop comes from txhmd2 itself. For the empty file
    // this differs from txhmdf, which returns with imeof and isok true.
    EXPECT_EQ(status_of([&] { txhmd2(read_unit, true, t, n, d, e); }), 1) << content;
    EXPECT_EQ(e.trim_str(), "E-Error reading how much data is on text file");
  }
  open_read("3 4 integer ;\n");
  std::array<std::int32_t, 15> d{};
  std::int32_t n = 0;
  char t = 'i';
  ErrorText ok;
  txhmd2(read_unit, true, t, n, d, ok);
  EXPECT_EQ(n, 2);
  // The second size of "3 4" sits at index 1.
  EXPECT_EQ(d[1], 4);
  // Unit 0 is a program error.
  EXPECT_EQ(status_of([&] { txhmd2(0, true, t, n, d, e); }), 4);
  EXPECT_EQ(e.trim_str(), "E-Unexpected ACTUN");
}

}  // namespace
