// Tests of the paged matrix printer: whole pages pinned line by line, the identical-row reduction,
// labels, zero marks, footers and page feeds on a file, the pause, and the layout checks.
#include "har/text/matrix_pages.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/core/farray.hpp"
#include "tests/har/text_files.hpp"

namespace {

using text_test::write_unit;

// A real matrix of rows x cols with value(i, j), and the options of one display.
struct Display {
  std::int32_t rows = 3, cols = 12;
  // The marker is -1 and not 0, because a section of size 0 is itself a case to test.
  std::int32_t n1 = -1, n2 = -1;  // the section's size when not the whole matrix
  char dtype = 'r';
  // The same numbers in three types, all written by fill(); dtype picks the array that is printed,
  // so a test can change it without filling again.
  std::vector<float> values;
  std::vector<double> dvalues;
  std::vector<std::int32_t> ivalues;
  std::array<std::int32_t, 1> outfmt{1};
  std::array<std::int32_t, 6> pgefmt{60, 80, 0, 3, 0, 9};
  std::array<std::int32_t, 4> cntfmt{1, 1, 1, 1};
  std::array<std::int32_t, 5> valfmt{9, 4, 1, 0, 1};
  std::vector<FixedText<200>> phead, pfoot, mhead{FixedText<200>("Matrix header")};
  // These counts are separate from the vectors' sizes: a test that sets phead or pfoot must also
  // raise nphead or npfoot.
  std::int32_t nphead = 0, npfoot = 0, nmhead = 1;
  bool intflg = false, fpfm = true, usesei = false;
  char intres = ' ';
  std::int32_t stn1 = 0, stn2 = 0;
  FixedText<70> result;
  ErrorText errmes;
  // Sets: 1 the rows (r1, r2, ...), 2 the columns (c1, c2, ...).
  std::vector<FixedText<1>> stelst{"k", "k"};
  // Counted from 1: the row names take positions 1 to 100 of stel and the column names start at
  // 101, as the initialiser below lays them out.
  std::vector<std::int32_t> elad{1, 101};
  std::vector<FixedText<12>> stel = [] {
    std::vector<FixedText<12>> v(200);
    for (int k = 1; k <= 100; ++k) {
      v[static_cast<std::size_t>(k - 1)] = std::string("r").append(std::to_string(k));
      v[static_cast<std::size_t>(99 + k)] = std::string("c").append(std::to_string(k));
    }
    return v;
  }();

  // Call it after rows and cols are set, since they give the array its size and layout. Storage is
  // by column: with 3 rows, (2,3) goes to index 2 * 3 + 2 - 1 = 7. The integer copy drops
  // fractions, so 1.25 becomes 1.
  void fill(float (*value)(std::int32_t, std::int32_t)) {
    values.assign(static_cast<std::size_t>(rows * cols), 0.0f);
    for (std::int32_t j = 1; j <= cols; ++j)
      for (std::int32_t i = 1; i <= rows; ++i) values[static_cast<std::size_t>((j - 1) * rows + i - 1)] = value(i, j);
    dvalues.assign(values.begin(), values.end());
    ivalues.assign(values.begin(), values.end());
  }
  // The bounds come from rows and cols at the time of the call, so neither may change after
  // fill(). A negative n1 or n2 stands for the whole extent, while 0 is passed on as a real size.
  void show(std::int32_t lout) {
    const std::array<FBounds, 2> b{FBounds{1, rows}, FBounds{1, cols}};
    wr2dmt(dtype, FArrayView<const float, 2>(values.data(), b), FArrayView<const std::int32_t, 2>(ivalues.data(), b),
           rows, cols, rows, cols, rows, cols, FArrayView<const double, 2>(dvalues.data(), b), n1 < 0 ? rows : n1,
           n2 < 0 ? cols : n2, 1, 1, outfmt,
           pgefmt, cntfmt,
           valfmt, 5, 4, 8, nphead, npfoot, nmhead, view(phead), view(pfoot), view(mhead), lout, result, intflg,
           intres, fpfm, 0, usesei, stn1, stn2, 0, 0, 2, TextArrayView(stelst[0].data(), 1, 2),
           FArrayView<const std::int32_t, 1>(elad.data(), {FBounds{1, 2}}), 200, TextArrayView(stel[0].data(), 12, 200),
           errmes);
  }
  static TextArrayView view(const std::vector<FixedText<200>>& v) {
    return v.empty() ? TextArrayView() : TextArrayView(v[0].data(), 200, static_cast<std::int64_t>(v.size()));
  }
};

class MatrixPages : public text_test::TextFileTest {
 protected:
  // Opens the file anew for each call, so the lines belong to one display only. The Display itself
  // is not reset: a second call starts with the page and format values the first one left.
  std::vector<std::string> page_lines(Display& d) {
    open_write();
    d.show(write_unit);
    return written_lines();
  }
};

using Lines = std::vector<std::string>;

const std::string ff = "\f";

// Width 80, values of width 10 with 4 decimals: 5 columns a page; 12 columns with row and column
// totals give pages of 5, 5 and 2 columns, the last with the row totals.
TEST_F(MatrixPages, TwelveColumnsWithTotals) {
  Display d;
  // Quarters are exact in binary, so the totals carry no rounding. Row 1 sums to 12 + 78 / 4 =
  // 31.5, and the three row totals 31.5, 43.5 and 55.5 give the 130.5 in the corner.
  d.fill([](std::int32_t i, std::int32_t j) { return static_cast<float>(i) + static_cast<float>(j) / 4.0f; });
  // The label takes 17 characters, the first value ends at 27 and each further one 11 later. The
  // fifth ends at 71, but a sixth would end at 82, past the width of 80.
  const Lines expected = {
      ff, "", "Matrix header", "",
      "  COLUMN               1          2          3          4          5",
      "  ROW",
      "         1           1.2500     1.5000     1.7500     2.0000     2.2500",
      "         2           2.2500     2.5000     2.7500     3.0000     3.2500",
      "         3           3.2500     3.5000     3.7500     4.0000     4.2500",
      "", "   COLUMN",
      "   TOTALS            6.7500     7.5000     8.2500     9.0000     9.7500",
      "", "Matrix header", "",
      "  COLUMN               6          7          8          9         10",
      "  ROW",
      "         1           2.5000     2.7500     3.0000     3.2500     3.5000",
      "         2           3.5000     3.7500     4.0000     4.2500     4.5000",
      "         3           4.5000     4.7500     5.0000     5.2500     5.5000",
      "", "   COLUMN",
      "   TOTALS           10.5000    11.2500    12.0000    12.7500    13.5000",
      "", "Matrix header", "",
      "  COLUMN              11         12       ROW",
      "  ROW                                     TOTALS",
      "         1           3.7500     4.0000    31.5000",
      "         2           4.7500     5.0000    43.5000",
      "         3           5.7500     6.0000    55.5000",
      "", "   COLUMN",
      "   TOTALS           14.2500    15.0000   130.5000",
  };
  EXPECT_EQ(page_lines(d), expected) << joined(page_lines(d));
  EXPECT_EQ(d.pgefmt[2], 1);       // one page
  // The body is the page length less the header lines, the footer lines and 2 more: 60 - 0 - 0 - 2
  // = 58.
  EXPECT_EQ(d.pgefmt[4], 58);      // the page is finished: all body lines count as used
  EXPECT_EQ(d.cntfmt[0], 1);
}

// Ten columns at five a page leave no column for the row totals: a totals-only page follows.
TEST_F(MatrixPages, TotalsOnlyPage) {
  Display d;
  d.cols = 10;
  // Row i sums to 55 * i, so the totals are 55, 110 and 165, and together 330.
  d.fill([](std::int32_t i, std::int32_t j) { return static_cast<float>(i * j); });
  const Lines lines = page_lines(d);
  const Lines tail(lines.end() - 10, lines.end());
  const Lines expected = {
      "", "Matrix header", "",
      "                    ROW",
      "  ROW               TOTALS",
      "         1          55.0000",
      "         2         110.0000",
      "         3         165.0000",
      "", "   MATRIX",
  };
  ASSERT_GE(lines.size(), 11u);
  // Compares the ten lines before the last one, which has its own check below.
  EXPECT_EQ(Lines(lines.end() - 11, lines.end() - 1), expected) << joined(lines);
  EXPECT_EQ(lines.back(), "   TOTAL           330.0000");
  EXPECT_EQ(lines[4], "  COLUMN               1          2          3          4          5");
}

// One row: row totals only; one column: column totals only (and a zero shown as 0.00*).
TEST_F(MatrixPages, OneRowAndOneColumn) {
  // With a single row the column totals would only repeat it, so that block is left out although
  // totals are asked for; a single column loses its row totals in the same way.
  Display row;
  row.rows = 1;
  row.cols = 3;
  row.fill([](std::int32_t, std::int32_t j) { return static_cast<float>(j); });
  EXPECT_EQ(page_lines(row), (Lines{ff, "", "Matrix header", "", "  COLUMN               1          2          3       ROW",
                                    "  ROW                                                TOTALS",
                                    "         1           1.0000     2.0000     3.0000     6.0000"}));
  // The totals option must read as it was set, even though this display printed only one kind of
  // total.
  EXPECT_EQ(row.cntfmt[0], 1);  // given back
  Display col;
  col.cols = 1;
  // Gives -1, 0 and 1, so both a cell and the column total are exactly zero and both must carry
  // the mark.
  col.fill([](std::int32_t i, std::int32_t) { return static_cast<float>(i) - 2.0f; });
  EXPECT_EQ(page_lines(col), (Lines{ff, "", "Matrix header", "", "  COLUMN               1", "  ROW",
                                    "         1          -1.0000", "         2        0.00*",
                                    "         3           1.0000", "", "   COLUMN", "   TOTALS         0.00*"}));
}

TEST_F(MatrixPages, IntegerAndDoubleArrays) {
  Display d;
  d.rows = 2;
  d.cols = 2;
  // Four-digit values show the column widths: integers step by 12 characters, reals and doubles by
  // 11.
  d.fill([](std::int32_t i, std::int32_t j) { return static_cast<float>(i * 1000 + j); });
  d.dtype = 'i';
  EXPECT_EQ(page_lines(d), (Lines{ff, "", "Matrix header", "", "  COLUMN                1           2        ROW",
                                  "  ROW                                        TOTALS",
                                  "         1              1001        1002        2003",
                                  "         2              2001        2002        4003", "", "   COLUMN",
                                  "   TOTALS               3002        3004        6006"}));
  // The double array was filled together with the others, so only the type changes here, and the
  // layout goes back to 4 decimals.
  d.dtype = 'd';
  const Lines lines = page_lines(d);
  EXPECT_EQ(lines[6], "         1        1001.0000  1002.0000  2003.0000");
  EXPECT_EQ(lines.back(), "   TOTALS         3002.0000  3004.0000  6006.0000");
}

// Rows 4 to 8 equal row 3: one line under threshold 1, all printed under threshold 6; with names.
TEST_F(MatrixPages, IdenticalRowsAndNames) {
  Display d;
  d.rows = 10;
  d.cols = 2;
  d.usesei = true;
  d.stn1 = 1;
  d.stn2 = 2;
  // Rows 3 to 8 hold 1 and 2, and the other rows hold their own number twice. Rows left out of the
  // print still count in the totals: column 1 gives 1 + 2 + 6 * 1 + 9 + 10 = 28.
  d.fill([](std::int32_t i, std::int32_t j) { return i >= 3 && i <= 8 ? 1.0f * static_cast<float>(j) : static_cast<float>(i); });
  const Lines head = {ff, "", "Matrix header", "", "  COLUMN               1          2       ROW",
                      "  ROW                                     TOTALS", " No. Name            c1         c2",
                      "   1 r1              1.0000     1.0000     2.0000",
                      "   2 r2              2.0000     2.0000     4.0000",
                      "   3 r3              1.0000     2.0000     3.0000"};
  const Lines foot = {"   9 r9              9.0000     9.0000    18.0000",
                      "  10 r10            10.0000    10.0000    20.0000", "", "   COLUMN",
                      "   TOTALS           28.0000    34.0000    62.0000"};
  d.valfmt[3] = 1;
  Lines expected = head;
  // Row 3 is printed itself, so the count covers rows 4 to 8 only.
  expected.push_back("                      NEXT 5 ROWS ARE IDENTICAL WITH ROW 3.");
  expected.insert(expected.end(), foot.begin(), foot.end());
  EXPECT_EQ(page_lines(d), expected) << joined(page_lines(d));
  // Five rows repeat row 3, fewer than the threshold of 6, so nothing is folded and the same
  // Display now prints them all.
  d.valfmt[3] = 6;
  expected = head;
  for (int r = 4; r <= 8; ++r)
    expected.push_back("   " + std::to_string(r) + " r" + std::to_string(r) + "              1.0000     2.0000     3.0000");
  expected.insert(expected.end(), foot.begin(), foot.end());
  EXPECT_EQ(page_lines(d), expected) << joined(page_lines(d));
}

// A page of 20 lines with one header and one footer line: page feeds, footers filled to the page
// end, the header on each page and the row numbering going on.
TEST_F(MatrixPages, FootersAndPageFeedsOnAFile) {
  Display d;
  d.rows = 14;
  d.cols = 2;
  d.pgefmt = {20, 80, 0, 3, 0, 4};
  // The text between two %L marks goes to the left edge, between two %R marks to the right and
  // between two %C marks to the centre; %1 becomes the page number.
  d.phead = {FixedText<200>("%L(Page %1%L)%R(Display%R)")};
  d.pfoot = {FixedText<200>("%C(-- end of page %1 --%C)")};
  d.nphead = 1;
  d.npfoot = 1;
  d.fill([](std::int32_t i, std::int32_t j) { return static_cast<float>(i * 10 + j); });
  const std::string header = "Page 1" + std::string(66, ' ') + "Display";
  const Lines page_head = {"", "Matrix header", "", "  COLUMN               1          2       ROW",
                           "  ROW                                     TOTALS"};
  Lines expected = {ff, header};
  expected.insert(expected.end(), page_head.begin(), page_head.end());
  for (int r = 1; r <= 6; ++r) {
    std::string row(17, ' ');
    row.replace(10 - std::to_string(r).size(), std::to_string(r).size(), std::to_string(r));
    expected.push_back(row);
  }
  const Lines lines = page_lines(d);
  ASSERT_GE(lines.size(), 40u) << joined(lines);
  // Seven lines come before the first row: the feed, the page header and five lines of matrix
  // heading.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(lines[7], "         1          11.0000    12.0000    23.0000");
  EXPECT_EQ(lines[12], "         6          61.0000    62.0000   123.0000");
  EXPECT_EQ(Lines(lines.begin() + 13, lines.begin() + 22),
            (Lines{"", "", "", "", "", "", "                              -- end of page 1 --", ff,
                   "Page 2" + std::string(66, ' ') + "Display"}));
  // Page 2 repeats the same seven opening lines from index 20 on, so row 7 stands at index 27.
  EXPECT_EQ(lines[27], "         7          71.0000    72.0000   143.0000");
  // Column 1 sums to 10 * 105 + 14 = 1064. No filling is needed here: 5 heading lines, 8 rows and
  // 3 total lines use up the 16 body lines.
  EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
            (Lines{"", "   COLUMN", "   TOTALS         1064.0000  1078.0000  2142.0000", "",
                   "                              -- end of page 2 --"}));
  EXPECT_EQ(d.pgefmt[2], 2);
  // One header and one footer line leave 20 - 1 - 1 - 2 = 16 body lines.
  EXPECT_EQ(d.pgefmt[4], 16);
}

TEST_F(MatrixPages, PauseOnTheTerminal) {
  // Runs one display on a fresh Display with the given answers and returns it, so that the caller
  // can check the switches and counters it ended with.
  auto terminal_pages = [&](std::initializer_list<std::string> answers) {
    Display d;
    d.rows = 14;
    d.cols = 2;
    d.pgefmt = {20, 80, 0, 3, 0, 4};
    d.pfoot = {FixedText<200>("footer %1")};
    d.npfoot = 1;
    d.intflg = true;
    d.fill([](std::int32_t i, std::int32_t j) { return static_cast<float>(i * 10 + j); });
    // has_line() looks through the captured text, so output left from the first run could satisfy
    // or break the checks on the second.
    cap.terminal.clear();
    cap.input.assign(answers.begin(), answers.end());
    d.show(0);
    return d;
  };
  // "n" at the first page: no more pauses and no footers.
  Display d = terminal_pages({"n"});
  EXPECT_FALSE(d.intflg);
  // The answer changes the caller's own count: the footer is switched off by setting it to 0.
  EXPECT_EQ(d.npfoot, 0);
  EXPECT_FALSE(has_line(" footer 1"));
  // Pages of 17 body lines without a header: the second page starts at row 9, after a blank line.
  EXPECT_TRUE(has_line("         14         141.0000   142.0000   283.0000")) << terminal_text();
  // Lines on the terminal start with one more blank than the same lines in a file.
  EXPECT_TRUE(has_line("          8          81.0000    82.0000   163.0000"));
  EXPECT_TRUE(cap.input.empty());
  // Continue, then "F" at the second page: the display ends after the first page's footer.
  d = terminal_pages({"c", "F"});
  // The answer was a capital F, but it is handed back in lower case.
  EXPECT_EQ(d.intres, 'f');
  EXPECT_TRUE(has_line(" footer 1")) << terminal_text();
  EXPECT_TRUE(has_line("          8          81.0000    82.0000   163.0000"));
  EXPECT_FALSE(has_line("          9          91.0000    92.0000   183.0000"));
  // The page count has already moved on to 2 when the pause comes, although no row of that page is
  // printed.
  EXPECT_EQ(d.pgefmt[2], 2);
  EXPECT_EQ(d.cntfmt[0], 1);
}

TEST_F(MatrixPages, ZeroSizeAndLayoutStops) {
  Display d;
  // Only the section is empty; the matrix behind it keeps its 3 x 12 values. The notice comes
  // without a page feed.
  d.n2 = 0;
  d.fill([](std::int32_t, std::int32_t) { return 1.0f; });
  EXPECT_EQ(page_lines(d), (Lines{"", "", " This array has a zero dimension and hence contains no data.", " "}));
  Display small;
  small.pgefmt = {40, 80, 0, 3, 0, 9};
  small.nphead = 1;
  small.npfoot = 1;
  // Thirty heading lines leave just 6 of the 40 - 1 - 1 - 2 = 36 body lines, which is too few to
  // print a matrix.
  small.nmhead = 30;
  small.fill([](std::int32_t, std::int32_t) { return 1.0f; });
  open_write();
  // This stop has status 1 and leaves its message in result, unlike the argument checks further
  // down, which give 4 and use the error text. The file stays empty, so the layout is checked
  // before anything is written.
  EXPECT_EQ(status_of([&] { small.show(write_unit); }), 1);
  EXPECT_EQ(small.result.trim_str(), "E-Page length too small");
  EXPECT_EQ(written(), "");
}

TEST_F(MatrixPages, RowLabels) {
  const std::vector<FixedText<1>> known{"k"};
  const std::vector<std::int32_t> elad{1};
  std::vector<FixedText<12>> names(1234, FixedText<12>("abcdefghijkl"));
  names[6] = "seven";
  // The label is exactly 17 characters without an end mark, so the string is built with an
  // explicit length.
  auto label = [&](std::int32_t row, bool usesei) {
    std::array<char, 17> l;
    ErrorText e;
    wr2drs(l, row, 1, 0, usesei, 1, TextArrayView(known[0].data(), 1, 1),
           FArrayView<const std::int32_t, 1>(elad.data(), {FBounds{1, 1}}), 1234, TextArrayView(names[0].data(), 12, 1234),
           e);
    return std::string(l.data(), 17);
  };
  // With names, the number takes 4 characters, then come a blank and 12 for the name. Without
  // names, the number ends at character 10 and blanks fill the rest.
  EXPECT_EQ(label(7, true), "   7 seven       ");
  EXPECT_EQ(label(7, false), "         7       ");
  // A number of four digits takes five characters with its leading blank, which leaves 11 for the
  // name: nine letters and two dots mark the cut.
  EXPECT_EQ(label(1234, true), " 1234 abcdefghi..");
  // Six digits do not fit the five places for the number, so asterisks fill them.
  EXPECT_EQ(label(123456, false), "     *****       ");
  EXPECT_EQ(status_of([&] { label(0, false); }), 4);
}

TEST_F(MatrixPages, ValueFields) {
  struct Case {
    char dtype;
    double v;
    std::int32_t valwid, ndec;
    std::string field;
  };
  // A real that does not fit switches to an exponent: -9999.0000 fills 10 characters exactly,
  // while -10000.0000 would need 11. So does -0.00025, which 4 decimals cannot show, and it drops
  // its leading zero to fit. 12345.6 prints as 12345.5996 because that is the nearest float.
  const std::vector<Case> cases = {
      {'r', 0.0, 10, 4, " 0.00*    "},     {'r', 12345.6, 10, 4, "12345.5996"}, {'r', 123456.0, 10, 4, "0.1235E+06"},
      {'r', -0.00025, 10, 4, "-.2500E-03"}, {'r', 1.5, 10, 4, "    1.5000"},   {'r', 0.0, 10, 0, "    0.*   "},
      {'d', 2.5, 10, 4, "    2.5000"},     {'d', -0.0, 10, 4, "-0.00*    "},  {'i', 42.0, 11, 0, "         42"},
      {'r', -9999.0, 10, 4, "-9999.0000"},  {'r', -10000.0, 10, 4, "-.1000E+05"},  {'r', 3.0, 10, 0, "        3."},
  };
  for (const Case& c : cases) {
    const float rv = static_cast<float>(c.v);
    const std::int32_t iv = static_cast<std::int32_t>(c.v);
    ErrorText e;
    open_write();
    wr2d1r(c.dtype, write_unit, c.ndec, c.valwid, std::string(17, ' '), 1, std::span(&rv, 1), std::span(&iv, 1),
           std::span(&c.v, 1), 1, e);
    // Trailing blanks do not reach the file, so the expected line is trimmed too; the blanks after
    // a zero mark such as "0.00*" are lost this way.
    EXPECT_EQ(written(), std::string(trim_right(std::string(17, ' ') + c.field)) + "\n") << c.v << " " << c.ndec;
  }
  const std::vector<float> many(5, 1.0f);
  ErrorText e;
  // Only the real array is filled, as the type is 'r'; the empty spans stand for the other two.
  // Width 40 gives the width message, whereas the call with 39 stops on the template line instead.
  EXPECT_EQ(status_of([&] { wr2d1r('r', write_unit, 4, 40, "", 5, many, {}, {}, 1, e); }), 4);
  EXPECT_EQ(e.trim_str(), "E-VALWID problem");
  EXPECT_EQ(status_of([&] { wr2d1r('r', write_unit, 4, 39, std::string(17, ' '), 5, many, {}, {}, 5, e); }), 4);
  EXPECT_EQ(e.trim_str(), "E-TMPLIN too short");
}

}  // namespace
