// Tests of the text array writer and reader: exact bytes of small written files, round trips of every
// kind and order, hand-made files, terminal prompts, and the size and place checks of both directions.
#include "har/text/array_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "har/text/array_reader.hpp"
#include "har/text/real_arrays.hpp"
#include "tests/har/text_files.hpp"

namespace {

using text_test::read_unit;
using text_test::write_unit;
using I8 = std::array<std::int64_t, 15>;
using I4 = std::array<std::int32_t, 15>;

// Leading entries come from v and the remaining ones from rest, so i8_of({3, 4, 2}) is 3, 4, 2
// followed by twelve ones. Nothing checks the length of v: more than 15 values would write past
// the array.
I8 i8_of(std::initializer_list<std::int64_t> v, std::int64_t rest = 1) {
  I8 a;
  a.fill(rest);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

// The set tables: 1 COM (agr, mnf, svc), 2 SEC (s1 .. s7), 3 REGIONS_LONG (two long names), 4 NUM
// (names unknown).
struct Sets {
  std::vector<FixedText<12>> stnm{FixedText<12>("COM"), FixedText<12>("SEC"), FixedText<12>("REGIONS_LONG"),
                                  FixedText<12>("NUM")};
  // The blank flag on NUM makes its elements print as numbers: the expected listings show
  // "(agr:1)" and not "(agr:n1)", although stel does hold names for them.
  std::vector<FixedText<1>> stelst{FixedText<1>("k"), FixedText<1>("k"), FixedText<1>("k"), FixedText<1>(" ")};
  // One-based position in stel of the first element of each set: COM has 1 to 3, SEC 4 to 10,
  // REGIONS_LONG 11 and 12, NUM 13 and 14. Adding a name to stel in front of a later set means
  // moving the starts after it.
  std::vector<std::int64_t> elad{1, 4, 11, 13};
  std::vector<FixedText<12>> stel;
  Sets() {
    for (const char* n : {"agr", "mnf", "svc", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "usa_long_nam",
                          "eu_long_name", "n1", "n2"})
      stel.emplace_back(n);
  }
};

// One call of rwrictx with its arguments as fields.
struct Call {
  char kind = 's';  // s d i c
  std::vector<float> s;
  std::vector<double> d;
  std::vector<std::int32_t> i;
  std::vector<char> c;
  // The defaults describe a two-dimensional array, so a test of another rank sets csdim as well as
  // dims and hm.
  std::int32_t csdim = 2;
  I8 dims = i8_of({}), stpos = i8_of({}), hm = i8_of({});
  // Strings lie in slots of lenmem characters; lenw characters are taken from the one-based
  // position charstpos. With 6, 2 and 3 the slot "str3  " gives "tr3".
  std::int32_t lenmem = 8, charstpos = 1, lenw = 8;
  std::string order = "row", datsep = " ";
  std::int32_t mcprow = 0;
  // With knosz true the sizes in hm are the caller's; with false a read takes them from the
  // statement in the file and stores them in hm, where the tests look for them.
  bool knosz = true, fixdim = false, rwd = false, neltx = true, usesei = false, report = false;
  std::string csname = "VAL";
  I4 setno{};
  I8 eltno{};
  Sets sets;
  bool doneok = false;
  // The order that rwrictx left in its order argument; after a read this is the order named by the
  // file.
  std::string found_order;
  ErrorText errmes;

  // All four value vectors are passed on each call, and the flags computed from kind tell rwrictx
  // which one counts. Arguments that it changes, such as hm, doneok and the values, are fields of
  // this object, so a Call that is run twice starts its second run with what the first one left.
  void run(char acttp, std::int32_t unit) {
    // The order goes in through a local copy because rwrictx may change it. The field order keeps
    // the request and found_order gets the answer, so that a test can compare the two.
    FixedText<3> dftopt(order);
    const std::int64_t one = 0;
    // The length given for strings is the number of characters in c, not the number of slots. When
    // usesei is false, a one-entry array takes the place of the set addresses, so the view is
    // never empty.
    rwrictx(acttp, unit, knosz, fixdim, csdim, rwd, dims, stpos, kind == 's', static_cast<std::int64_t>(s.size()), s,
            kind == 'd', static_cast<std::int64_t>(d.size()), d, kind == 'i', static_cast<std::int64_t>(i.size()), i,
            kind == 'c', static_cast<std::int64_t>(c.size()), lenmem, charstpos, lenw, hm, dftopt, datsep, false,
            mcprow, neltx, usesei, csname, setno, eltno, 4, TextArrayView(std::span<const FixedText<12>>(sets.stnm)),
            TextArrayView(std::span<const FixedText<1>>(sets.stelst)),
            usesei ? FArrayView<const std::int64_t, 1>(sets.elad.data(), {FBounds{1, 4}})
                   : FArrayView<const std::int64_t, 1>(&one, {FBounds{1, 1}}),
            12, static_cast<std::int64_t>(sets.stel.size()), TextArrayView(std::span<const FixedText<12>>(sets.stel)),
            report, doneok, false, " ", " ", errmes, c);
    found_order = dftopt.str();
  }
};

// Values 1, 2, 3, ... of the kind in use, n of them (strings: "str1", "str2", ... in slots of lenmem).
void fill(Call& k, std::int64_t n) {
  // kind and lenmem must be set before this call, since they choose the vector and the slot size.
  // Values are appended, so a second call on the same object would lengthen the vector instead of
  // replacing it.
  for (std::int64_t v = 1; v <= n; ++v) {
    if (k.kind == 's') k.s.push_back(static_cast<float>(v));
    // The added 0.25 is exact in binary, so a round trip can be compared with plain equality.
    if (k.kind == 'd') k.d.push_back(static_cast<double>(v) + 0.25);
    if (k.kind == 'i') k.i.push_back(static_cast<std::int32_t>(v * 10));
    if (k.kind == 'c') {
      std::string t = "str" + std::to_string(v);
      // Pads with blanks to the full slot, and would cut a text longer than lenmem. Slots of equal
      // length are what lets slot p be found at character p * lenmem.
      t.resize(static_cast<std::size_t>(k.lenmem), ' ');
      k.c.insert(k.c.end(), t.begin(), t.end());
    }
  }
}

class TextArrays : public text_test::TextFileTest {
 protected:
  std::string write_bytes(Call& k) {
    open_write();
    k.run('w', write_unit);
    // A failed write is recorded together with the terminal output, but the bytes are still
    // returned, so the comparison in the caller shows how far the writer got.
    EXPECT_TRUE(k.doneok) << terminal_text();
    return written();
  }
};

// Each entry gets its own newline, so a final "" in the list stands for a blank line at the end of
// the file and not for the end of the last line.
std::string lines(std::initializer_list<std::string> v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

// ---- exact bytes ----

TEST_F(TextArrays, RealBlockOfThreeDimensionsInRowAndColumnOrder) {
  Call k;
  k.csdim = 3;
  // The values are stored column by column: element (i, j, k) is i + 3(j-1) + 12(k-1). Row 1 of
  // the first matrix is therefore 1, 4, 7, 10, and the second matrix starts at 13.
  k.dims = k.hm = i8_of({3, 4, 2});
  fill(k, 24);
  const std::string head = "! The (%1, %2, 1) submatrix with %1=1-3, %2=1-4.  ++++++++++++++++++++++++++++";
  const std::string head2 = "! The (%1, %2, 2) submatrix with %1=1-3, %2=1-4.  ++++++++++++++++++++++++++++";
  EXPECT_EQ(write_bytes(k), lines({"", " ! (Entries are written one \"row\" at a time - maximum of 5 per line.)", "",
                                   " 3 4 2  real row_order;", "",
                                   "! (This array is shown as 2 matrices - each of size 3x4.)", " ", head,
                                   "  1.0000000       4.0000000       7.0000000       10.000000",
                                   "  2.0000000       5.0000000       8.0000000       11.000000",
                                   "  3.0000000       6.0000000       9.0000000       12.000000", "", head2,
                                   "  13.000000       16.000000       19.000000       22.000000",
                                   "  14.000000       17.000000       20.000000       23.000000",
                                   "  15.000000       18.000000       21.000000       24.000000", ""}));
  // The same values with only the order changed: each line now holds one column of three, so four
  // lines make up a matrix where row order needed three.
  k.order = "col";
  EXPECT_EQ(write_bytes(k), lines({"", " ! (Entries are written one \"column\" at a time - maximum of 5 per line.)", "",
                                   " 3 4 2  real col_order;", "",
                                   "! (This array is shown as 2 matrices - each of size 3x4.)", " ", head,
                                   "  1.0000000       2.0000000       3.0000000",
                                   "  4.0000000       5.0000000       6.0000000",
                                   "  7.0000000       8.0000000       9.0000000",
                                   "  10.000000       11.000000       12.000000", "", head2,
                                   "  13.000000       14.000000       15.000000",
                                   "  16.000000       17.000000       18.000000",
                                   "  19.000000       20.000000       21.000000",
                                   "  22.000000       23.000000       24.000000", ""}));
}

// A vector gets no row_order or col_order word in its statement, with or without fixdim; only the
// layout of the values differs.
TEST_F(TextArrays, VectorOfSevenWithAndWithoutFixedDimensions) {
  Call k;
  k.csdim = 1;
  k.dims = k.hm = i8_of({7});
  fill(k, 7);
  const std::string head = "! The (%1) submatrix with %1=1-7, %2=1-1.  +++++++++++++++++++++++++++++++++++";
  // One column listing.
  EXPECT_EQ(write_bytes(k), lines({"", " 7  real ;", "", head,
                                   "  1.0000000       2.0000000       3.0000000       4.0000000       5.0000000",
                                   "  6.0000000       7.0000000", ""}));
  // Row order: one value per row.
  k.fixdim = true;
  EXPECT_EQ(write_bytes(k), lines({"", " 7  real ;", "", head, "  1.0000000", "  2.0000000", "  3.0000000",
                                   "  4.0000000", "  5.0000000", "  6.0000000", "  7.0000000", ""}));
}

// A labelled spreadsheet of a 2x7 block of a four-dimensional array: three values a line under a
// 100-character limit, the matrix name cut to 47 characters and "..", the data separator ",".
TEST_F(TextArrays, LabelledSpreadsheetWithLongMatrixName) {
  Call k;
  k.csdim = 4;
  k.dims = i8_of({2, 7, 2, 2});
  // The block is the 2x7 matrix at third index 1 and fourth index 2. The 2 * 7 * 2 = 28 values
  // before it are skipped, so row 1 starts at 29 and steps by 2 (29, 31, 33, ...) and row 2 starts
  // at 30.
  k.hm = i8_of({2, 7, 1, 1});
  k.stpos = i8_of({1, 1, 1, 2});
  k.usesei = true;
  k.setno = {1, 2, 3, 4};
  // A zero stands for the whole set, as for COM and SEC; a positive number fixes one element.
  // Element 1 of the third set prints as its quoted name, element 2 of NUM as a plain 2 since that
  // set has no known names.
  k.eltno = i8_of({0, 0, 1, 2});
  k.csname = "COEFFICIENT_WITH_A_LONG_NAME";
  k.order = "sse";
  k.datsep = ",";
  k.mcprow = 100;
  fill(k, 2 * 7 * 2 * 2);
  // The seven columns break as 3, 3 and 1, in the label lines and in both rows alike. A continued
  // row starts with the separator, which leaves its label cell empty and keeps the values under
  // their columns. COM has three elements but the block has two rows, so svc does not appear.
  EXPECT_EQ(write_bytes(k),
            lines({"", "! Coefficient COEFFICIENT_WITH_A_LONG_NAME(COM,SEC,\"usa_long_nam\",2)", "",
                   " ! Showing this as an array of size 2x7",
                   "COEFFICIENT_WITH_A_LONG_NAME(COM:SEC:\"usa_long_.. ,s1,s2,s3",
                   "COEFFICIENT_WITH_A_LONG_NAME(COM:SEC:\"usa_long_.. ,s4,s5,s6",
                   "COEFFICIENT_WITH_A_LONG_NAME(COM:SEC:\"usa_long_.. ,s7",
                   "agr,29.000000,31.000000,33.000000", ",35.000000,37.000000,39.000000", ",41.000000",
                   "mnf,30.000000,32.000000,34.000000", ",36.000000,38.000000,40.000000", ",42.000000", ""}));
}

TEST_F(TextArrays, PlainSpreadsheetLineLengths) {
  struct Case {
    std::int32_t mcprow;
    std::string first_row;  // the lines of row 1
  };
  // Three values would take only 29 characters, yet a limit of 40 puts two on a line and 60 puts
  // three, so the limit is not measured on the trimmed text. A limit of 0 leaves the four values
  // of the row together.
  for (const Case& c : {Case{0, "1.0000000,3.0000000,5.0000000,7.0000000\n"},
                        Case{40, "1.0000000,3.0000000\n5.0000000,7.0000000\n"},
                        Case{60, "1.0000000,3.0000000,5.0000000\n7.0000000\n"}}) {
    Call k;
    k.dims = k.hm = i8_of({2, 4});
    k.order = "sso";
    k.datsep = ",";
    k.mcprow = c.mcprow;
    fill(k, 8);
    const std::string bytes = write_bytes(k);
    // Only the statement and row 1 are compared. The prefix must have the exact length, because
    // the next check starts right behind it.
    EXPECT_EQ(bytes.substr(0, std::strlen("\n 2,4, real spreadsheet;\n\n")), "\n 2,4, real spreadsheet;\n\n")
        << c.mcprow;
    EXPECT_EQ(bytes.substr(std::strlen("\n 2,4, real spreadsheet;\n\n"), c.first_row.size()), c.first_row)
        << c.mcprow << "\n" << bytes;
  }
}

TEST_F(TextArrays, EmptyBlockAndStringsInColumnOrder) {
  Call e;
  // One zero size makes the block empty, so no values are supplied. The statement is still
  // written, with the real sizes 0 and 3, followed by a remark in place of the data.
  e.dims = e.hm = i8_of({0, 3});
  EXPECT_EQ(write_bytes(e), lines({"", " ! (Entries are written one \"row\" at a time - maximum of 5 per line.)", "",
                                   " 0 3  real row_order;", "", " ! (Is no data to show.)", " "}));
  Call k;
  k.kind = 'c';
  k.dims = k.hm = i8_of({2, 2});
  k.order = "col";
  k.usesei = true;
  k.setno = {1, 4};
  // The second argument makes all entries zero, so both dimensions run over their whole sets.
  // Leaving it out would put ones after the first two.
  k.eltno = i8_of({0, 0}, 0);
  fill(k, 4);
  // Each string fills its 8 characters, then two blanks and a remark with the element names
  // follow. COM elements appear by name and NUM elements by number.
  EXPECT_EQ(write_bytes(k), lines({"", "! Coefficient VAL(COM,NUM)", "", " 2 2  strings length 8 col_order;",
                                   "! The matrix VAL(%1,%2)  with %1 in COM and %2 in NUM. +++++++++++++++++++++++",
                                   "! The entries in column 1 of this matrix", "str1      !  (agr:1)",
                                   "str2      !  (mnf:1)", "! The entries in column 2 of this matrix",
                                   "str3      !  (agr:2)", "str4      !  (mnf:2)"}));
}

// Double cells are 1PG20.11E3, the listing form (20 characters hold 11 digits and a three-digit exponent).
TEST_F(TextArrays, DoubleSpreadsheetCellsUseTheListingForm) {
  Call k;
  k.kind = 'd';
  k.csdim = 1;
  k.dims = k.hm = i8_of({2});
  // Both numbers come out with eleven significant digits: 0.1 is filled up with zeros and
  // -12345.678901234 loses its last three digits.
  k.d = {0.1, -12345.678901234};
  k.order = "sso";
  k.datsep = ",";
  EXPECT_EQ(write_bytes(k), lines({"", " 2, real spreadsheet;", "", "0.10000000000", "-12345.678901", ""}));
}

// Written in place or through the work copy, a block gives the same file: numbers of a leading
// block, and strings whose text starts inside a longer slot.
TEST_F(TextArrays, InPlaceWriteMatchesTheWorkCopy) {
  Call n;
  // Column 2 of a 5x3 array, that is the values 6 to 10, which lie next to each other in memory.
  n.dims = i8_of({5, 3});
  n.stpos = i8_of({1, 2});
  n.hm = i8_of({5, 1});
  fill(n, 15);
  Call c;
  c.kind = 'c';
  c.dims = i8_of({2, 3});
  // Columns 2 and 3 of a 2x3 array of strings: "str3" to "str6", each written from its second
  // character for three characters.
  c.stpos = i8_of({1, 2});
  c.hm = i8_of({2, 2});
  c.lenmem = 6;
  c.charstpos = 2;
  c.lenw = 3;
  fill(c, 6);
  for (Call* k : {&n, &c}) {
    k->rwd = false;
    const std::string copied = write_bytes(*k);
    // Only rwd changes between the two writes, so a difference in the bytes can come from nothing
    // else.
    k->rwd = true;
    EXPECT_EQ(write_bytes(*k), copied);
    // Equality alone would also hold if both ways wrote the same wrong block. This check ties the
    // file to the values that belong at the start position: "tr3" for the strings, 6 and 7 for the
    // numbers.
    EXPECT_NE(copied.find(k->kind == 'c' ? "tr3  !" : "6.0000000       7.0000000"), std::string::npos) << copied;
  }
}

// ---- refusals ----

TEST_F(TextArrays, RefusedCalls) {
  // These calls end the program instead of returning with doneok false, so the test checks the
  // exit status caught by status_of: 1 for strings in a spreadsheet, 4 for a call that makes no
  // sense.
  struct Case {
    const char* name;
    char kind;
    std::string order;
    std::int32_t unit;
    int status;
    std::string message;
  };
  for (const Case& c : {Case{"StringsInSpreadsheet", 'c', "sse", write_unit, 1,
                             "E-When writing strings, DFTOPT cannot be \"sse\""},
                        Case{"StringsInPlainSpreadsheet", 'c', "sso", write_unit, 1,
                             "E-When writing strings, DFTOPT cannot be \"sso\""},
                        Case{"SpreadsheetToTerminal", 's', "sso", 0, 4, "E - bad call to RWRICTX"},
                        Case{"UnknownOrder", 's', "xyz", write_unit, 4, "E - bad call to RWRICTX"}}) {
    SCOPED_TRACE(c.name);
    // The terminal text builds up over the loop. Without this, a message from an earlier case
    // could satisfy the search in a later one.
    cap.terminal.clear();
    open_write();
    Call k;
    k.kind = c.kind;
    k.dims = k.hm = i8_of({2, 2});
    k.order = c.order;
    fill(k, 4);
    EXPECT_EQ(status_of([&] { k.run('w', c.unit); }), c.status);
    EXPECT_NE(terminal_text().find(c.message), std::string::npos) << terminal_text();
    written();
  }
}

TEST_F(TextArrays, BlockBeyondItsArrayIsReportedNotFatal) {
  Call k;
  k.dims = i8_of({3, 4});
  k.hm = i8_of({3, 3});
  // Three columns from column 3 on end at 3 + 3 - 1 = 5, but the array has 4. The report names
  // dimension 2, and the call returns to the test instead of ending the program.
  k.stpos = i8_of({1, 3});
  fill(k, 12);
  open_write();
  k.run('w', write_unit);
  EXPECT_FALSE(k.doneok);
  EXPECT_TRUE(has_line(" I=2")) << terminal_text();
  EXPECT_TRUE(has_line(" EndPosArray(i)=5, DimArray(i)=4"));
  EXPECT_TRUE(has_line("     [Is the amount of data on the file as expected?]"));
  // Sizes whose product passes 8 bytes: the same report, nothing written past the statement.
  Call big;
  // The square of 3037000500 is 9223372037000250000, just above the largest signed 8-byte value
  // 9223372036854775807. A size check that multiplied without care would wrap to a negative count
  // and let the block through.
  big.dims = big.hm = i8_of({3037000500, 3037000500});
  big.rwd = true;
  // A single value backs the huge sizes, so the call has to be refused before it touches the data.
  big.s = {0};
  cap.terminal.clear();
  big.run('w', write_unit);
  EXPECT_FALSE(big.doneok);
  EXPECT_TRUE(has_line("     [Is the amount of data on the file as expected?]")) << terminal_text();
  written();
}

// ---- round trips ----

struct Trip {
  char kind;
  std::string order;
  bool fixdim;
};

class RoundTrips : public TextArrays, public ::testing::WithParamInterface<Trip> {};

// A 2x3x2 block from position 2 of a 3x4x2 array, written and read back into a fresh array.
TEST_P(RoundTrips, BlockFromPositionTwo) {
  const Trip t = GetParam();
  Call w;
  w.kind = t.kind;
  w.csdim = 3;
  w.dims = i8_of({3, 4, 2});
  // The block covers rows 2 to 3, columns 2 to 4 and both matrices: 12 of the 24 elements. The
  // other 12 must come back untouched.
  w.stpos = i8_of({2, 2, 1});
  w.hm = i8_of({2, 3, 2});
  w.order = t.order;
  w.datsep = ",";
  w.fixdim = t.fixdim;
  fill(w, 24);
  const std::string bytes = write_bytes(w);
  open_read(bytes);
  // The copy carries over the sizes, the start position and the lengths of the vectors. Only the
  // contents are reset, so the reader gets a target of the right size that holds none of the
  // written values.
  Call r = w;
  r.s.assign(r.s.size(), 0);
  r.d.assign(r.d.size(), 0);
  r.i.assign(r.i.size(), 0);
  // Dots and not blanks, so that a slot the reader filled with blanks can be told from one it left
  // alone.
  r.c.assign(r.c.size(), '.');
  // Not a valid order, so the order found after the read can only have come from the file.
  r.order = "xxx";
  r.run('r', read_unit);
  ASSERT_TRUE(r.doneok) << terminal_text();
  SCOPED_TRACE(bytes);
  for (std::int64_t z = 1; z <= 2; ++z)
    for (std::int64_t y = 1; y <= 4; ++y)
      for (std::int64_t x = 1; x <= 3; ++x) {
        // Zero-based place in column-major storage: (2, 2, 1) is 1 + 3 + 0 = 4 and (3, 4, 2) is 2
        // + 9 + 12 = 23.
        const std::size_t p = static_cast<std::size_t>(x - 1 + 3 * (y - 1) + 12 * (z - 1));
        // The third index is not tested because the block spans both matrices.
        const bool in = x >= 2 && y >= 2;
        // Only the vector of the kind in use holds values; the others are empty and must not be
        // indexed.
        if (t.kind == 's') {
          EXPECT_EQ(r.s[p], in ? w.s[p] : 0.0f) << p;
        }
        if (t.kind == 'd') {
          EXPECT_EQ(r.d[p], in ? w.d[p] : 0.0) << p;
        }
        if (t.kind == 'i') {
          EXPECT_EQ(r.i[p], in ? w.i[p] : 0) << p;
        }
        if (t.kind == 'c') {
          const std::string got(r.c.begin() + static_cast<std::ptrdiff_t>(p * 8),
                                r.c.begin() + static_cast<std::ptrdiff_t>(p * 8 + 8));
          const std::string want(w.c.begin() + static_cast<std::ptrdiff_t>(p * 8),
                                 w.c.begin() + static_cast<std::ptrdiff_t>(p * 8 + 8));
          EXPECT_EQ(got, in ? want : std::string(8, '.')) << p;
        }
      }
  EXPECT_EQ(r.found_order, t.order == "sse" ? "sso" : t.order);
}

// The three number kinds take all three orders, with and without fixdim, which gives 18 cases.
// Strings add 4, since the writer refuses them in a spreadsheet.
std::vector<Trip> trips() {
  std::vector<Trip> v;
  for (char kind : {'s', 'd', 'i', 'c'})
    for (const char* order : {"row", "col", "sso"})
      for (bool fixdim : {false, true})
        if (kind != 'c' || std::string(order) != "sso") v.push_back({kind, order, fixdim});
  return v;
}

INSTANTIATE_TEST_SUITE_P(KindsAndOrders, RoundTrips, ::testing::ValuesIn(trips()),
                         [](const ::testing::TestParamInfo<Trip>& i) {
                           // Gives names such as "s_row" or "d_col_fixdim". GoogleTest needs each
                           // name to be unique and made of letters, digits and underscores.
                           return std::string(1, i.param.kind) + "_" + i.param.order +
                                  (i.param.fixdim ? "_fixdim" : "");
                         });

// ---- hand-made files ----

struct Handmade {
  // Becomes the test name, so it has to be unique and free of blanks and punctuation.
  const char* name;
  std::string file;
  bool doneok;
  std::vector<float> values;  // the 2x3 array afterwards (column-major)
  std::string message;        // a terminal line expected
};

class HandmadeFiles : public TextArrays, public ::testing::WithParamInterface<Handmade> {};

TEST_P(HandmadeFiles, ReadIntoTwoByThree) {
  const Handmade& h = GetParam();
  open_read(h.file);
  Call r;
  r.dims = r.hm = i8_of({2, 3});
  // None of the files holds -1, so an element that still has this value was not stored.
  r.s.assign(6, -1.0f);
  r.run('r', read_unit);
  EXPECT_EQ(r.doneok, h.doneok) << terminal_text();
  // The values are compared after failed reads too: what was read before the error stays in the
  // array.
  EXPECT_EQ(r.s, h.values);
  if (!h.message.empty()) {
    EXPECT_TRUE(has_line(h.message)) << terminal_text();
  }
}

// Row-wise files fill the array as 1, 4, 2, 5, 3, 6, since element (2, 1) lies second in memory. A
// file that ends after "4,5" leaves only (2, 3) at -1. The bad "x" stops the read in row 2 after
// the 4, so (2, 2) and (2, 3) both stay at -1. ColumnOrder is read by columns although the call
// asks for "row": the statement in the file decides.
INSTANTIATE_TEST_SUITE_P(
    Files, HandmadeFiles,
    ::testing::Values(
        Handmade{"RowsOverTwoLinesWithCommas", "2 3 real spreadsheet ;\n1, 2,\n 3\n4,5,6\n", true, {1, 4, 2, 5, 3, 6},
                 ""},
        Handmade{"EndOfFileInsideARow", "2 3 real spreadsheet ;\n1,2,3\n4,5\n", false, {1, 4, 2, 5, 3, -1},
                 "   End of file reached unexpectedly while reading data from a text file."},
        Handmade{"BadValueInARow", "2 3 real spreadsheet ;\n1,2,3\n4,x,6\n", false, {1, 4, 2, -1, 3, -1},
                 "   There was an error reading data from a text file."},
        Handmade{"CrLfLineEnds", "2 3 real row_order ;\r\n1 2 3\r\n4 5 6\r\n", true, {1, 4, 2, 5, 3, 6}, ""},
        Handmade{"ColumnOrder", "2 3 real col_order ;\n1 2\n3 4\n5 6\n", true, {1, 2, 3, 4, 5, 6}, ""}),
    [](const ::testing::TestParamInfo<Handmade>& i) { return std::string(i.param.name); });

TEST_F(TextArrays, SizeZeroStatementReadsNothing) {
  open_read("0 3 real ;\n 2 integer ;\n 7 8\n");
  Call r;
  r.dims = i8_of({2, 3});
  // Ones on entry, so the 0 and 3 checked below can only have come from the statement.
  r.hm = i8_of({1, 1});
  r.knosz = false;
  r.s.assign(6, -1.0f);
  r.run('r', read_unit);
  EXPECT_TRUE(r.doneok) << terminal_text();
  EXPECT_EQ(r.hm[0], 0);
  EXPECT_EQ(r.hm[1], 3);
  EXPECT_EQ(r.s, std::vector<float>(6, -1.0f));
  // The next array follows on the unit.
  Call n;
  n.kind = 'i';
  n.csdim = 1;
  n.dims = n.hm = i8_of({2});
  n.i = {0, 0};
  // The file is not opened again, so this read goes on where the first one stopped. It works only
  // if the empty array consumed its statement and nothing more.
  n.run('r', read_unit);
  EXPECT_TRUE(n.doneok) << terminal_text();
  EXPECT_EQ(n.i, (std::vector<std::int32_t>{7, 8}));
}

// A 2x3 block read with start positions 1 into a 5x3 array: each value at its own place, the rest untouched.
TEST_F(TextArrays, NarrowBlockIsNotReadInPlace) {
  open_read("2 3 real ;\n1 2 3\n4 5 6\n");
  Call r;
  r.dims = i8_of({5, 3});
  r.hm = i8_of({2, 3});
  r.s.assign(15, 0.0f);
  r.run('r', read_unit);
  ASSERT_TRUE(r.doneok) << terminal_text();
  // Each column of the target is five high, so the 2 at (1, 2) belongs at index 5. Reading the six
  // values straight into the start of the array would put it at index 2.
  EXPECT_EQ(r.s, (std::vector<float>{1, 4, 0, 0, 0, 2, 5, 0, 0, 0, 3, 6, 0, 0, 0}));
}

TEST_F(TextArrays, SizesFromTheFileTooLargeForTheArray) {
  open_read("3 3 real ;\n1 2 3\n4 5 6\n7 8 9\n");
  Call r;
  r.dims = i8_of({2, 3});
  r.knosz = false;
  r.s.assign(6, 0.0f);
  r.run('r', read_unit);
  EXPECT_FALSE(r.doneok);
  // hm reports the sizes found in the file even though the read is refused, so the caller can see
  // what did not fit.
  EXPECT_EQ(r.hm[0], 3);
  EXPECT_EQ(r.hm[1], 3);
  // Dimension 1 is the one at fault: three rows against an array of two.
  EXPECT_TRUE(has_line(" I=1")) << terminal_text();
}

TEST_F(TextArrays, TerminalPromptsPerRow) {
  // There is no statement at the terminal, so the first answer gives the order, "r" for row; after
  // it comes one line for each row.
  cap.input = {"r", "1 2", "3 4"};
  Call r;
  r.dims = r.hm = i8_of({2, 2});
  r.s.assign(4, 0.0f);
  r.run('r', 0);
  ASSERT_TRUE(r.doneok) << terminal_text();
  EXPECT_EQ(r.s, (std::vector<float>{1, 3, 2, 4}));
  EXPECT_TRUE(has_line("  Please input the (1, 1-2) entries.")) << terminal_text();
  EXPECT_TRUE(has_line("  Please input the (2, 1-2) entries.")) << terminal_text();
  // An answer left over would mean that fewer prompts were given than expected.
  EXPECT_TRUE(cap.input.empty());
}

// ---- the value readers ----

TEST_F(TextArrays, ValueReaderRefusesATargetTooShort) {
  open_read("1 2 3\n4 5 6\n");
  std::vector<float> v(5, 0.0f);
  // Starts as true, so the false below must have been set by the reader.
  bool doneok = true;
  ErrorText e;
  const std::array<std::int32_t, 15> sz{2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  rdricvtx(read_unit, "row", sz, 2, true, 5, v, false, 0, {}, false, 0, {}, false, 0, 1, 1, 1, doneok, e, {});
  EXPECT_FALSE(doneok);
  // The 2x3 array needs six values and the target has five. The refusal comes before any value is
  // stored, so the first five are not filled either.
  EXPECT_EQ(v, std::vector<float>(5, 0.0f));
  EXPECT_TRUE(has_line("     [Is the amount of data on the file as expected?]")) << terminal_text();
  // Strings: the slots count, not the characters.
  std::vector<char> c(20, ' ');
  // Twenty characters in slots of 4 make five strings, one short of the six needed. Comparing 6
  // with 20 would wrongly accept the call.
  rdricvtx(read_unit, "row", sz, 2, false, 0, {}, false, 0, {}, false, 0, {}, true, 20, 4, 1, 4, doneok, e, c);
  EXPECT_FALSE(doneok);
  // 65536 x 65536 values: refused, not wrapped to 0.
  const std::array<std::int32_t, 15> big{65536, 65536, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  rdricvtx(read_unit, "row", big, 2, true, 5, v, false, 0, {}, false, 0, {}, false, 0, 1, 1, 1, doneok, e, {});
  EXPECT_FALSE(doneok);
}

TEST_F(TextArrays, StringReaderPlacesTheTextInItsSlot) {
  open_read("abcde\nvwxyz\n");
  std::vector<char> c(20, '.');
  bool doneok = false;
  ErrorText e;
  // Slots of 10 characters with the text at position 3 for 5 characters: "abcde" fills places 3 to
  // 7 of the first slot and "vwxyz" the same places of the second. The dots around them show that
  // the rest of a slot is not blanked.
  kqinca(read_unit, "kq", 2, 1, 2, 1, 10, 3, 5, doneok, e, c);
  ASSERT_TRUE(doneok);
  EXPECT_EQ(std::string(c.begin(), c.end()), "..abcde.....vwxyz...");
  // Five characters from position 7 would end at 11, past the slot of 10, and this ends the
  // program with status 4 instead of clearing doneok.
  EXPECT_EQ(status_of([&] { kqinca(read_unit, "kq", 2, 1, 1, 1, 10, 7, 5, doneok, e, c); }), 4);
  EXPECT_TRUE(terminal_text().find("E-Bad string length integers") !=
                                                                      std::string::npos);
}

// ---- rwr7tx ----

struct R7 {
  std::array<std::int32_t, 7> d{1, 1, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1}, n{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> arr{0}, vect;
  std::string order = "row";
  bool knosz = true, fixdim = false;
  // Says where the values live: 'a' for the array arr, 'v' for the vector vect.
  char avch = 'v';
  std::int32_t csdim = 0;
  bool doneok = false;
  ErrorText e;
  void run(char acttp, std::int32_t unit) {
    FixedText<3> dftopt(order);
    const std::array<std::int32_t, 7> none{};
    const std::int32_t one = 0;
    // Here the vector length and the set tables are passed as 4-byte integers, unlike the 8-byte
    // ones that Call hands to rwrictx.
    rwr7tx(acttp, unit, avch, knosz, fixdim, csdim, d, arr, s, static_cast<std::int32_t>(vect.size()), "MMTEST",
           vect, 1, n, dftopt, " ", false, 0, true, false, " ", none, none, 0, TextArrayView(), TextArrayView(),
           FArrayView<const std::int32_t, 1>(&one, {FBounds{1, 1}}), 0, TextArrayView(), false, doneok, false, " ",
           " ", e);
  }
};

TEST_F(TextArrays, RealSectionWrittenAndReadBack) {
  R7 w;
  w.avch = 'a';
  w.csdim = 3;
  w.d = {3, 4, 2, 1, 1, 1, 1};
  w.n = {3, 4, 2, 1, 1, 1, 1};
  for (int v = 1; v <= 24; ++v) w.arr.push_back(static_cast<float>(v));
  // arr starts with one zero as its default, so the loop leaves 25 values. Dropping the first
  // gives 1 to 24, each at its column-major place.
  w.arr.erase(w.arr.begin());
  w.vect.assign(24, 0.0f);
  open_write();
  w.run('w', write_unit);
  ASSERT_TRUE(w.doneok) << terminal_text();
  const std::vector<std::string> got = written_lines();
  ASSERT_GT(got.size(), 10u);
  EXPECT_EQ(got[3], " 3 4 2  real row_order;");
  // This line starts with a blank, while the one rwrictx writes for the same sizes does not. The
  // two texts are pinned separately.
  EXPECT_EQ(got[5], " ! (This array is shown as 2 matrices - each of size 3x4.)") << joined(got);
  EXPECT_EQ(got[8], "  1.0000000       4.0000000       7.0000000       10.000000") << joined(got);
  open_read([&] {
    std::string all;
    for (const auto& l : got) all += l + "\n";
    return all;
  }());
  R7 r = w;
  r.knosz = false;
  // With knosz false the sizes come from the file. Resetting them to ones makes the later
  // comparison with w.n show that they were really read.
  r.n = {1, 1, 1, 1, 1, 1, 1};
  r.arr.assign(24, 0.0f);
  r.run('r', read_unit);
  ASSERT_TRUE(r.doneok) << terminal_text();
  EXPECT_EQ(r.n, w.n);
  EXPECT_EQ(r.arr, w.arr);
}

// A labelled spreadsheet: 12-character labels, the column-label lines led by the matrix name (its
// sets joined by ':' since ',' separates the cells).
TEST_F(TextArrays, RealSpreadsheetWithLabels) {
  Sets sets;
  // rwr7tx takes the set addresses as 4-byte integers, so the 8-byte table is copied into a
  // narrower one.
  std::vector<std::int32_t> elad4(sets.elad.begin(), sets.elad.end());
  std::array<std::int32_t, 7> d{3, 7, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1}, n = d, stn{1, 2, 0, 0, 0, 0, 0}, eln{};
  std::vector<float> vect;
  for (int v = 1; v <= 21; ++v) vect.push_back(static_cast<float>(v));
  FixedText<3> dftopt("sse");
  bool doneok = false;
  ErrorText e;
  open_write();
  rwr7tx('w', write_unit, 'v', true, false, 2, d, {}, s, 21, "MMTEST", vect, 1, n, dftopt, ",", false, 100, true, true,
         "VAL", stn, eln, 4, TextArrayView(std::span<const FixedText<12>>(sets.stnm)),
         TextArrayView(std::span<const FixedText<1>>(sets.stelst)),
         FArrayView<const std::int32_t, 1>(elad4.data(), {FBounds{1, 4}}), 14,
         TextArrayView(std::span<const FixedText<12>>(sets.stel)), false, doneok, false, " ", " ", e);
  ASSERT_TRUE(doneok) << terminal_text();
  const std::vector<std::string> got = written_lines();
  // Three label lines and three lines for each of the three rows make twelve. The check also
  // guards the indexing below.
  ASSERT_GE(got.size(), 12u) << joined(got);
  EXPECT_EQ(got[0], "VAL(COM:SEC),s1          ,s2          ,s3") << joined(got);
  EXPECT_EQ(got[2], "VAL(COM:SEC),s7") << joined(got);
  EXPECT_EQ(got[3], "agr         ,1.0000000,4.0000000,7.0000000") << joined(got);
  // A continued row starts with a blank label cell of 12 characters, so its values stay under the
  // column labels.
  EXPECT_EQ(got[4], "            ,10.000000,13.000000,16.000000") << joined(got);
  EXPECT_EQ(got[5], "            ,19.000000") << joined(got);
  EXPECT_EQ(got[6], "mnf         ,2.0000000,5.0000000,8.0000000") << joined(got);
}

TEST_F(TextArrays, RealVectorReadsThatCannotFit) {
  struct Case {
    const char* name;
    std::string file;
    std::string line;  // on the terminal
  };
  // The vector holds three values. In the second case 65536 x 65536 must be reported in full as
  // 4294967296, which a 4-byte product would wrap to 0. In the third case the eighth size is 3, so
  // the array cannot be described by seven sizes even though the first seven are small.
  for (const Case& c :
       {Case{"MoreThanTheVector", "4 real ;\n1 2 3 4\n", "   be increased from its present value of 3 to at least 4."},
        Case{"ProductPastFourBytes", "65536 65536 real ;\n", "   be increased from its present value of 3 to at least 4294967296."},
        Case{"SizesPastTheSeventh", "2 1 1 1 1 1 1 3 real ;\n1 2 3 4 5 6\n",
             "  Subroutine 'RWR7TX' can read arrays of at most 7 dimensions."}}) {
    SCOPED_TRACE(c.name);
    cap.terminal.clear();
    open_read(c.file);
    R7 r;
    r.knosz = false;
    r.vect.assign(3, -1.0f);
    r.run('r', read_unit);
    EXPECT_FALSE(r.doneok);
    // None of these reads may store anything, not even the leading values that would have fitted.
    EXPECT_EQ(r.vect, std::vector<float>(3, -1.0f));
    EXPECT_TRUE(has_line(c.line)) << terminal_text();
  }
}

}  // namespace
