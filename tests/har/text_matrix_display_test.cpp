// Tests of the matrix display driver: cutting arrays into submatrices, their header lines, sections
// copied to a work matrix, page control across submatrices, the user's finish and the checks.
#include "har/text/matrix_display.hpp"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "tests/har/text_files.hpp"

namespace {

using text_test::write_unit;
using Lines = std::vector<std::string>;
using Dims = std::array<std::int64_t, 15>;

// Sizes a test does not name stay at 1, so they add a factor of 1 to the value count and a single
// position to the section.
Dims ones() {
  Dims d;
  d.fill(1);
  return d;
}
// Fills the leading sizes and leaves the rest at 1: {3, 1, 4} becomes 3, 1, 4 and twelve 1s. The
// copy does not look at the end of the array, so a list may hold at most 15 sizes.
Dims dims_of(std::initializer_list<std::int64_t> v) {
  Dims d = ones();
  std::copy(v.begin(), v.end(), d.begin());
  return d;
}

// One DISPLAY: the array 1, 2, 3, ... of the sizes given, and every option of the printer.
struct Show {
  // No test sets this, so the number of dimensions has to come from the sizes: a 2 in place 13 is
  // enough for the ACTDIM>12 refusal.
  std::int32_t adim = -1;
  Dims dim = ones(), start = ones(), count = ones();
  std::vector<float> values;
  std::array<std::int32_t, 1> outfmt{1};
  std::array<std::int32_t, 6> pgefmt{60, 80, 0, 3, 0, 9};
  std::array<std::int32_t, 4> cntfmt{1, 1, 1, 1};
  std::array<std::int32_t, 5> valfmt{9, 1, 1, 0, 1};
  // The driver gets all 8 slots of mhead as a writable span for its own header lines. With nmhead
  // already at 8 none is left and the display is refused.
  std::vector<FixedText<200>> phead, pfoot, mhead = std::vector<FixedText<200>>(8);
  std::int32_t nphead = 0, npfoot = 0, nmhead = 0;
  bool intflg = false, usesei = false, d1drow = false;
  char intres = ' ';
  FixedText<70> result;
  ErrorText errmes;
  // Sets: 1 COMM (agr, mnf, svc), 2 REG (usa, eu, row, jpn).
  std::array<std::int32_t, 15> setno{};
  std::array<std::int64_t, 15> eltno{};
  std::vector<FixedText<12>> stnm{"COMM", "REG"};
  std::vector<FixedText<1>> stelst{"k", "k"};
  // First position of each set's names in stel, counted from 1: COMM starts at "agr" (1) and REG
  // at "usa" (4).
  std::vector<std::int64_t> elad{1, 4};
  std::vector<FixedText<12>> stel{"agr", "mnf", "svc", "usa", "eu", "row", "jpn"};

  // Sets count back to the full sizes, so a test that shows a section must set count after this
  // call. The values run with the first index fastest: in a 4 x 3 array (2,1) holds 2 and (2,2)
  // holds 6.
  void sized(const Dims& d) {
    dim = d;
    count = d;
    // The 64-bit start value keeps the product in 64 bits. One size of 0 makes n 0 and leaves
    // values empty.
    const std::int64_t n = std::accumulate(d.begin(), d.end(), std::int64_t{1}, std::multiplies<>());
    values.resize(static_cast<std::size_t>(n));
    std::iota(values.begin(), values.end(), 1.0f);
  }
  void run(std::int32_t lout) {
    static const std::vector<double> no_d;
    static const std::vector<std::int32_t> no_i;
    wrrimt(adim, dim, start, true, static_cast<std::int64_t>(values.size()), values, false, 0, no_d, false, 0, no_i,
           count, outfmt, pgefmt, cntfmt, valfmt, 5, 4, 8, nphead, npfoot, nmhead, view(phead), view(pfoot),
           TextArraySpan(mhead[0].data(), 200, 8), lout, result, intflg, intres, true, 0, usesei, "V", setno,
           eltno, 12, 2, TextArrayView(stnm[0].data(), 12, 2), TextArrayView(stelst[0].data(), 1, 2),
           FArrayView<const std::int64_t, 1>(elad.data(), {FBounds{1, 2}}), 7, TextArrayView(stel[0].data(), 12, 7),
           d1drow, errmes);
  }
  // An empty vector has no v[0] to take the address of, hence the default view. Otherwise the
  // elements are read as one run of characters, so the width 200 must match FixedText<200>.
  static TextArrayView view(const std::vector<FixedText<200>>& v) {
    return v.empty() ? TextArrayView() : TextArrayView(v[0].data(), 200, static_cast<std::int64_t>(v.size()));
  }
};

class MatrixDisplay : public text_test::TextFileTest {
 protected:
  // Takes the Show by reference so that a test can check the counters the run left behind. Where a
  // failure message calls it again, the display runs a second time from those counters.
  Lines lines_of(Show& s) {
    open_write();
    s.run(write_unit);
    return written_lines();
  }
  static std::size_t count_of(const Lines& lines, std::string_view text) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
  }
};

TEST_F(MatrixDisplay, Scalar) {
  Show s;
  s.sized(ones());
  // Replaces the 1 that sized() put there; the single value gets neither a submatrix line nor
  // totals.
  s.values = {2.5f};
  EXPECT_EQ(lines_of(s), (Lines{"\f", "", "  COLUMN               1", "  ROW", "         1             2.5"}))
      << joined(lines_of(s));
  EXPECT_EQ(s.nmhead, 0);
}

TEST_F(MatrixDisplay, ThreeByOneByFour) {
  Show s;
  // The middle size of 1 is passed over when rows and columns are chosen: dimension 1 gives the
  // rows and dimension 3 the columns. Column k of row i holds i + 3(k - 1), so row 1 reads 1, 4,
  // 7, 10.
  s.sized(dims_of({3, 1, 4}));
  s.cntfmt[0] = 2;  // no totals
  const Lines expected = {"\f",
                          "",
                          "Next submatrix contains numbers from (1-3, 1, 1-4)",
                          "",
                          "  COLUMN               1         2         3         4",
                          "  ROW",
                          "         1             1.0       4.0       7.0      10.0",
                          "         2             2.0       5.0       8.0      11.0",
                          "         3             3.0       6.0       9.0      12.0"};
  EXPECT_EQ(lines_of(s), expected) << joined(lines_of(s));
  EXPECT_EQ(s.nmhead, 0);  // given back
  EXPECT_EQ(s.pgefmt[3], 3);  // a lone submatrix
}

// Rows 2 to 4 of a 4 x 3 array: copied to a work matrix and numbered from 2.
TEST_F(MatrixDisplay, SectionFromPositionTwo) {
  Show s;
  s.sized(dims_of({4, 3}));
  s.start = dims_of({2, 1});
  s.count = dims_of({3, 3});
  s.cntfmt[0] = 2;
  const Lines lines = lines_of(s);
  ASSERT_EQ(lines.size(), 9u) << joined(lines);
  EXPECT_EQ(lines[2], "Next submatrix contains numbers from (2-4, 1-3)");
  EXPECT_EQ(lines[6], "         2             2.0       6.0      10.0");
  EXPECT_EQ(lines[8], "         4             4.0       8.0      12.0");
  // The first row number stays at the section's start after the display; it was 1 before.
  EXPECT_EQ(s.cntfmt[1], 2);
}

// V over COMM, REG and REG: four submatrices, the last dimension looping; one page feed at the
// start and the footer only after the last (page actions 1, 0, 0, 2).
TEST_F(MatrixDisplay, HeaderLinesAndPageActions) {
  Show s;
  s.sized(dims_of({3, 4, 4}));
  s.usesei = true;
  // One set for each dimension, with sizes that match: COMM has 3 names, REG has 4 and labels both
  // the columns and the looping dimension.
  s.setno = {1, 2, 2};
  s.cntfmt[0] = 2;
  s.pfoot = {FixedText<200>("end of page %1")};
  s.npfoot = 1;
  const Lines lines = lines_of(s);
  EXPECT_EQ(lines[2], " Next submatrix contains numbers from V(COMM,REG,\"usa\") part, which are") << joined(lines);
  EXPECT_EQ(lines[3], "  positions (1-3, 1-4, 1) of V(COMM,REG,REG).");
  EXPECT_EQ(lines[5], "  COLUMN               1         2         3         4");
  EXPECT_EQ(lines[7], " No. Name           usa       eu        row       jpn");
  EXPECT_EQ(lines[8], "   1 agr               1.0       4.0       7.0      10.0");
  EXPECT_EQ(count_of(lines, " Next submatrix contains numbers from V(COMM,REG,\"jpn\") part, which are"), 1u);
  EXPECT_EQ(count_of(lines, "  positions (1-3, 1-4, 4) of V(COMM,REG,REG)."), 1u);
  // Each submatrix takes 10 lines, from its blank line to its third row, so all four fit on one
  // 60-line page and no second feed is due.
  EXPECT_EQ(count_of(lines, "\f"), 1u);
  EXPECT_EQ(count_of(lines, "end of page 1"), 1u);
  EXPECT_EQ(lines.back(), "end of page 1");
  EXPECT_EQ(s.pgefmt[3], 2);  // what the last submatrix was given
  EXPECT_EQ(s.npfoot, 1);
  EXPECT_EQ(s.nmhead, 0);
}

TEST_F(MatrixDisplay, VectorAsOneRow) {
  Show s;
  s.sized(dims_of({3}));
  s.d1drow = true;
  s.cntfmt[0] = 2;
  const Lines lines = lines_of(s);
  EXPECT_EQ(lines.back(), "         1             1.0       2.0       3.0") << joined(lines);
}

TEST_F(MatrixDisplay, ZeroDimension) {
  Show s;
  s.sized(dims_of({3, 0, 2}));
  EXPECT_EQ(lines_of(s), (Lines{"", "", " This array has a zero dimension and hence contains no data.", " "}));
}

// On the terminal with pauses: "f" at the page of the second submatrix ends the display normally.
TEST_F(MatrixDisplay, FinishAfterTheFirstSubmatrix) {
  Show s;
  s.sized(dims_of({3, 2, 2}));
  s.pgefmt = {15, 80, 0, 3, 0, 9};
  s.intflg = true;
  s.cntfmt[0] = 2;
  // One answer for each pause. The queue must be empty at the end, which shows that both pauses
  // were reached.
  cap.input = {"c", "f"};
  s.run(0);
  EXPECT_TRUE(has_line(" Next submatrix contains numbers from (1-3, 1-2, 1)")) << terminal_text();
  EXPECT_FALSE(has_line(" Next submatrix contains numbers from (1-3, 1-2, 2)"));
  EXPECT_EQ(s.intres, 'f');
  EXPECT_EQ(s.nmhead, 0);
  EXPECT_TRUE(cap.input.empty());
}

TEST_F(MatrixDisplay, Refusals) {
  struct Case {
    std::string message;
    void (*change)(Show&);
  };
  const std::vector<Case> cases = {
      {"E-Not implemented for ACTDIM>12", [](Show& s) { s.sized(dims_of({2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2})); }},
      {"E-Endpos/DimArray problem", [](Show& s) { s.count[0] = 4; }},
      {"E-Expect StposArray to be at least 1", [](Show& s) { s.start[2] = 0; }},
      {"E-Expect HMToWRiteArray to be at least 0", [](Show& s) { s.count[1] = -1; }},
      {"E-Too many matrix headers already defined", [](Show& s) { s.nmhead = 8; }},
  };
  for (const Case& c : cases) {
    test_support::fresh_run_state();
    Show s;
    // Every case starts from a valid 3 x 2 display and spoils one thing; a count of 4 from
    // position 1, for instance, runs past the 3 rows.
    s.sized(dims_of({3, 2}));
    c.change(s);
    EXPECT_EQ(status_of([&] { s.run(0); }), 4) << c.message;
    EXPECT_EQ(s.errmes.trim_str(), c.message);
  }
}

}  // namespace
