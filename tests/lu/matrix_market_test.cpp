// The Matrix Market reader and writer: the fixture read as given, exact round trips, and an "E-..." text naming the
// file and line for every kind of malformed file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "lu/matrix_market.hpp"

namespace {

using matrix_market::Coordinate;

// Feeds the text through a string stream, so no file is needed, and passes t.mtx as the name to
// report, which is the name the expected error texts of the malformed cases carry. The result is
// the reader's own message.
std::string read_text(const std::string& text, Coordinate& a) {
  std::istringstream in(text);
  return matrix_market::read(in, "t.mtx", a);
}

TEST(MatrixMarket, ReadsTheFixtureInFileOrderWithItsDuplicate) {
  Coordinate a;
  ASSERT_EQ(matrix_market::read(std::string(FENMOR_SOURCE_DIR) + "/tests/lu/data/small_general.mtx", a), "");
  EXPECT_EQ(a.rows, 6);
  EXPECT_EQ(a.cols, 6);
  // An assertion that ends the test, because the indexes below reach 13 and would run past a
  // shorter vector. Positions in entries count from 0, while the rows and columns stored there
  // count from 1.
  ASSERT_EQ(a.entries.size(), 14U);
  EXPECT_EQ(a.entries[0].row, 1);
  EXPECT_EQ(a.entries[0].col, 2);
  EXPECT_EQ(a.entries[0].value, 2.0);
  EXPECT_EQ(a.entries[3].value, 1e-3);
  EXPECT_EQ(a.entries[6].value, 42.5);  // "+4.25E+1"
  EXPECT_EQ(a.entries[13].row, 3);
  EXPECT_EQ(a.entries[13].col, 6);
}

TEST(MatrixMarket, AcceptsWhatTheFormatAllows) {
  // Keywords in any case, CR LF line ends, blanks and tabs, comments and blank lines among the entries.
  Coordinate a;
  // The size line has leading blanks, a tab and a trailing blank. The empty line and the "% x"
  // line between the two entries must not count as entries, so 2 2 3 is still the second one.
  EXPECT_EQ(read_text("%%MatrixMarket MATRIX Coordinate REAL General\r\n%c\r\n  2\t2 2 \r\n1 1 -0.5\r\n\r\n% x\r\n"
                      "2 2 3\r\n",
                      a),
            "");
  ASSERT_EQ(a.entries.size(), 2U);
  EXPECT_EQ(a.entries[1].row, 2);
  EXPECT_EQ(a.entries[1].value, 3.0);
  // An empty matrix.
  EXPECT_EQ(read_text("%%MatrixMarket matrix coordinate real general\n0 0 0\n", a), "");
  // The same object still held two entries from the read above, so this also shows that a read
  // replaces the earlier contents.
  EXPECT_TRUE(a.entries.empty());
}

TEST(MatrixMarket, WritesValuesThatReadBackBitForBit) {
  Coordinate a;
  a.rows = 3;
  a.cols = 4;
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Entries are out of row order and position (1, 4) occurs twice, so sorting or summing
  // duplicates on the way would fail the comparisons below. The values are hard to print: 0.1F
  // widened to double differs from the double 0.1, 1.0 / 3.0 needs 17 significant digits, and tiny
  // is the smallest subnormal.
  a.entries = {{1, 4, static_cast<double>(0.1F)}, {3, 1, -1e-300}, {2, 2, tiny}, {1, 4, 1.0 / 3.0}, {3, 3, -0.0}};
  std::ostringstream out;
  // The line break inside the comment matters: each line needs its own %, or "second line" would
  // stand where the size line is expected.
  matrix_market::write(out, a, "first line\nsecond line");
  // "3 4 5" is the size line: 3 rows, 4 columns, 5 entries. Cutting there compares just the header
  // and comments, leaving the number format of the values free.
  EXPECT_EQ(out.str().substr(0, out.str().find("3 4 5")),
            "%%MatrixMarket matrix coordinate real general\n%first line\n%second line\n");
  Coordinate b;
  ASSERT_EQ(read_text(out.str(), b), "");
  EXPECT_EQ(b.rows, 3);
  EXPECT_EQ(b.cols, 4);
  ASSERT_EQ(b.entries.size(), a.entries.size());
  for (std::size_t k = 0; k < a.entries.size(); ++k) {
    EXPECT_EQ(b.entries[k].row, a.entries[k].row);
    EXPECT_EQ(b.entries[k].col, a.entries[k].col);
    // Needed besides the value comparison, since -0.0 == 0.0 holds and a lost sign would go
    // unnoticed.
    EXPECT_EQ(std::signbit(b.entries[k].value), std::signbit(a.entries[k].value));
    EXPECT_EQ(b.entries[k].value, a.entries[k].value);
  }
}

struct Bad {
  const char* text;
  const char* error;
};

TEST(MatrixMarket, AMalformedFileGivesItsErrorAndAnEmptyMatrix) {
  const std::string h = "%%MatrixMarket matrix coordinate real general\n";
  const Bad cases[] = {
      {"", "E-Matrix Market file t.mtx is empty"},
      {"6 6 1\n1 1 1\n", "E-Matrix Market file t.mtx does not start with the %%MatrixMarket header"},
      {"%%MatrixMarket matrix array real general\n2 2\n",
       "E-Matrix Market file t.mtx is 'matrix array real general': only 'matrix coordinate real general' is read"},
      {"%%MatrixMarket matrix coordinate real symmetric\n2 2 1\n1 1 1\n",
       "E-Matrix Market file t.mtx is 'matrix coordinate real symmetric': only 'matrix coordinate real general' is "
       "read"},
      {"%%MatrixMarket matrix coordinate pattern general\n2 2 1\n1 1\n",
       "E-Matrix Market file t.mtx is 'matrix coordinate pattern general': only 'matrix coordinate real general' is "
       "read"},
      {"%%MatrixMarket matrix coordinate real general\n% only comments\n",
       "E-Matrix Market file t.mtx ends before its size line"},
      {"%%MatrixMarket matrix coordinate real general\n2 2\n",
       "E-Matrix Market file t.mtx line 2: expected the sizes 'rows columns entries'"},
      {"%%MatrixMarket matrix coordinate real general\n2 -2 1\n",
       "E-Matrix Market file t.mtx line 2: sizes outside 0..2147483647"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 3000000000\n",
       "E-Matrix Market file t.mtx line 2: sizes outside 0..2147483647"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1\n",
       "E-Matrix Market file t.mtx line 3: expected an entry 'row column value'"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 1,5\n",
       "E-Matrix Market file t.mtx line 3: expected an entry 'row column value'"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1.0 1 1\n",
       "E-Matrix Market file t.mtx line 3: expected an entry 'row column value'"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n3 1 1\n",
       "E-Matrix Market file t.mtx line 3: row 3 outside 1..2"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 0 1\n",
       "E-Matrix Market file t.mtx line 3: column 0 outside 1..2"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 nan\n",
       "E-Matrix Market file t.mtx line 3: the value is not a finite number"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 inf\n",
       "E-Matrix Market file t.mtx line 3: the value is not a finite number"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 -Infinity\n",
       "E-Matrix Market file t.mtx line 3: the value is not a finite number"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 1e999\n",
       "E-Matrix Market file t.mtx line 3: expected an entry 'row column value'"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n",
       "E-Matrix Market file t.mtx ends after 1 of its 2 entries"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 1\n\n2 2 1\n",
       "E-Matrix Market file t.mtx line 5: more entries than the 1 of the size line"},
  };
  for (const Bad& c : cases) {
    Coordinate a;
    // Filled beforehand so that a failed read which left the matrix untouched would be caught by
    // the checks for zero rows and no entries.
    a.rows = 9;
    a.entries.push_back({1, 1, 1.0});
    EXPECT_EQ(read_text(c.text, a), c.error) << c.text;
    EXPECT_EQ(a.rows, 0);
    EXPECT_TRUE(a.entries.empty());
  }
}

TEST(MatrixMarket, FilesThatCannotBeOpenedOrCreated) {
  Coordinate a;
  // Both calls take a path instead of a stream. The directory is assumed not to exist, and opening
  // a file for writing does not create it, so the write fails as well.
  EXPECT_EQ(matrix_market::read("/nonexistent/x.mtx", a), "E-Cannot open the Matrix Market file /nonexistent/x.mtx");
  EXPECT_EQ(matrix_market::write("/nonexistent/x.mtx", a), "E-Cannot create the Matrix Market file /nonexistent/x.mtx");
}

}  // namespace
