// Tests of the how-much-data step: the statements and layout comments as written (exact bytes), read
// back to the same shape, the file shape, the checks of a read, and the submatrix comment lines.
#include "har/text/hmd_writer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/har/text_files.hpp"

namespace {

using text_test::read_unit;
using text_test::write_unit;
using Sizes = std::array<std::int32_t, 15>;

// Calls txphmd2, which writes or reads the statement of how much data follows, and txsmhd, which
// writes the comment line naming a submatrix, and compares the results byte for byte. HowMuchData
// gathers the inputs in a Spec and the outputs in a Step, so one description can be written,
// reopened and read back. Submatrix supplies small set tables from which names and elements are
// looked up. Sizes are passed as 15 numbers in which unused dimensions are 1, so this helper fills
// with ones before it copies its values; more than 15 values would not fit.
Sizes sizes_of(std::initializer_list<std::int32_t> v) {
  Sizes a;
  a.fill(1);
  std::size_t k = 0;
  for (std::int32_t x : v) a[k++] = x;
  return a;
}

struct Step {
  bool isrd = false, iswr = false, isterm = false, perfm = false, doneok = false;
  Sizes rqsz{}, rqmap{};
  // strlen goes into the call as well as out of it: run copies it from the Spec before calling.
  // rqdim starts at -1, which is no valid number of dimensions.
  std::int32_t rqdim = -1, strlen = 0;
  std::string order;
  ErrorText errmes;
};

class HowMuchData : public text_test::TextFileTest {
 protected:
  // The defaults describe a real array in row order with all sizes 1. The header and long name are
  // given in every Spec but reach the file when wrhdln is set, as the plain vector case shows.
  struct Spec {
    char type = 'r';
    std::string order = "row";
    Sizes orsz = sizes_of({});
    bool fixdim = false, solnfl = false, wras = false, usesei = false, wrhdln = false;
    std::string datsep = " ";
    std::int32_t strlen = 0;
    std::string head = "ABCD", lname = "Base values";
  };
  Step run(char acttp, std::int32_t unit, const Spec& s, bool knowsz = true) {
    Step r;
    // The order is an input when writing and an output when reading, so it goes through a local
    // field and is copied to the Step after the call.
    FixedText<3> dftopt(s.order);
    r.strlen = s.strlen;
    txphmd2(acttp, unit, s.type, knowsz, s.fixdim, dftopt, s.datsep, s.solnfl, s.wras, s.orsz, r.isrd, r.iswr,
            r.isterm, r.rqsz, r.rqdim, r.rqmap, r.strlen, s.usesei, r.perfm, r.doneok, s.wrhdln, s.head, s.lname,
            r.errmes);
    r.order = dftopt.str();
    return r;
  }
  // Returns the complete file, closed first so that nothing is left in a buffer.
  std::string write_bytes(const Spec& s) {
    open_write();
    const Step w = run('w', write_unit, s);
    EXPECT_TRUE(w.doneok);
    return written();
  }
};

// Every statement form as written, then read back to the same shape, type, order and string length.
TEST_F(HowMuchData, StatementsWrittenAndReadBack) {
  struct Case {
    std::string name;
    Spec spec;
    std::string bytes;
  };
  // The specs below are copied from one another, so their order counts: row34s takes its sizes,
  // usesei and solnfl from col34s, which took the first two from col34. A change to an early one
  // spreads to its copies.
  Spec vec7;
  vec7.orsz = sizes_of({7});
  Spec col34;
  col34.order = "col";
  col34.orsz = sizes_of({3, 4});
  col34.usesei = true;
  Spec col34i = col34;
  col34i.type = 'i';
  Spec col34s = col34;
  col34s.solnfl = true;
  Spec row34s = col34s;
  row34s.order = "row";
  // This adds the line "Showing this as an array of size 3x4" in front of the layout comment.
  row34s.wras = true;
  Spec sso = vec7;
  sso.order = "sso";
  // Sizes 3, 4 and 2 are announced as 2 matrices of 3x4: the first two dimensions form a matrix
  // and the rest are multiplied to give the count.
  sso.orsz = sizes_of({3, 4, 2});
  sso.datsep = ",";
  Spec sso_sol = sso;
  sso_sol.solnfl = true;
  sso_sol.datsep = "";
  Spec hdln = vec7;
  hdln.orsz = sizes_of({3, 4});
  hdln.wrhdln = true;
  Spec strs = vec7;
  strs.type = 'c';
  strs.orsz = sizes_of({5});
  strs.strlen = 12;
  Spec strs_hd = strs;
  strs_hd.wrhdln = true;
  strs_hd.head = "SET1";
  strs_hd.lname = "Sectors of the model";
  // The maximum per line depends on type and labels: real data with usesei gives 4, integers with
  // usesei 5, and real data without it 5. A vector has no layout comment. Numeric statements are
  // followed by an empty line, while the string forms end right after the semicolon. With a
  // header, the long name moves to a second line.
  const std::vector<Case> cases = {
      {"real vector", vec7, "\n 7  real ;\n\n"},
      {"col with labels", col34,
       "\n ! (Entries are written one \"column\" at a time - maximum of 4 per line.)\n\n 3 4  real col_order;\n\n"},
      {"col integers", col34i,
       "\n ! (Entries are written one \"column\" at a time - maximum of 5 per line.)\n\n 3 4  integer col_order;\n\n"},
      {"col solutions", col34s,
       "\n ! Solutions in rows, each column is a different component (max of 4/line),\n\n 3 4  real col_order;\n\n"},
      {"row solutions with shape", row34s,
       "\n ! Showing this as an array of size 3x4\n\n ! Solutions in columns (max of 4/line) - each row is a different "
       "component\n\n 3 4  real row_order;\n\n"},
      {"spreadsheet", sso,
       "\n! (The next array is shown as 2 matrices - each of size 3x4.)\n\n 3,4,2, real spreadsheet;\n\n"},
      {"spreadsheet solutions", sso_sol,
       "\n ! Solutions in columns - each row is a different component\n\n 3 4 2  real spreadsheet;\n\n"},
      {"header and long name", hdln,
       "\n ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n\n 3 4  real row_order header \"ABCD\" longname\n \"Base values\" ;\n\n"},
      {"strings", strs, "\n 5  strings length 12 ;\n"},
      {"strings with header", strs_hd,
       "\n 5  strings length 12  header \"SET1\" longname\n \"Sectors of the model\" ;\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_bytes(c.spec), c.bytes) << c.name;
    reread();
    Spec back = c.spec;
    // The question marks make sure that the order compared below was taken from the file and not
    // left over from the input.
    back.order = "???";
    const Step r = run('r', read_unit, back);
    EXPECT_TRUE(r.doneok) << c.name << terminal_text();
    // perfm is true here because the file gives exactly the requested sizes. ReadingChecksTheSizes
    // has the case where the sizes agree after a dimension of size 1 is dropped, and there it is
    // false.
    EXPECT_TRUE(r.perfm) << c.name;
    EXPECT_EQ(r.order, c.spec.order) << c.name;
    EXPECT_EQ(r.strlen, c.spec.strlen) << c.name;
    EXPECT_EQ(r.rqsz, c.spec.orsz) << c.name;
  }
}

// With fixdim false, dimensions of size 1 are left out and rqmap tells where each remaining one
// came from: 2x1x3 becomes 2x3 with map 1, 3. With fixdim true, inner ones stay and the map is the
// plain count from 1 to 15. If all sizes are 1, one dimension remains, and without fixdim its map
// is zero. Size 0 is kept like any other, so 1x0x1x4 becomes 0x4 with map 2, 4.
TEST_F(HowMuchData, FileShape) {
  struct Case {
    Sizes orsz;
    bool fixdim;
    std::int32_t rqdim;
    Sizes rqsz, rqmap;
  };
  Sizes none{};
  const std::vector<Case> cases = {
      {sizes_of({2, 1, 3}), true, 3, sizes_of({2, 1, 3}), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {sizes_of({2, 1, 3}), false, 2, sizes_of({2, 3}), {1, 3}},
      {sizes_of({}), false, 1, sizes_of({}), none},
      {sizes_of({}), true, 1, sizes_of({}), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {sizes_of({1, 0, 1, 4}), false, 2, sizes_of({0, 4}), {2, 4}},
  };
  for (const Case& c : cases) {
    Spec s;
    // This order with labels puts no text on the file, so the test looks at the computed shape
    // alone.
    s.order = "sse";
    s.usesei = true;
    s.orsz = c.orsz;
    s.fixdim = c.fixdim;
    open_write();
    const Step w = run('w', write_unit, s);
    EXPECT_EQ(written(), "");  // "sse" with labels writes nothing
    EXPECT_TRUE(w.doneok);
    EXPECT_TRUE(w.iswr);
    EXPECT_FALSE(w.isrd);
    EXPECT_EQ(w.rqdim, c.rqdim);
    EXPECT_EQ(w.rqsz, c.rqsz);
    EXPECT_EQ(w.rqmap, c.rqmap);
  }
  // "sse" without labels: only the count of matrices.
  Spec s;
  s.order = "sse";
  s.orsz = sizes_of({3, 4, 2, 5});
  // The third and fourth sizes multiply to 2 x 5 = 10 matrices. No statement with sizes follows
  // the comment, unlike the "sso" order.
  EXPECT_EQ(write_bytes(s), "\n! (The next array is shown as 10 matrices - each of size 3x4.)\n");
}

TEST_F(HowMuchData, ReadingChecksTheSizes) {
  Spec s;
  // The request is 3x1x4 and the file says 3 4. They agree once the middle dimension is dropped,
  // so the read succeeds, but perfm is false.
  s.orsz = sizes_of({3, 1, 4});
  open_read("3 4 ;\n");
  Step r = run('r', read_unit, s);
  EXPECT_TRUE(r.doneok);
  EXPECT_FALSE(r.perfm);
  EXPECT_EQ(r.rqdim, 2);
  EXPECT_EQ(r.rqmap[1], 3);  // the read does not change the map
  EXPECT_TRUE(r.isrd);
  EXPECT_FALSE(r.isterm);

  // The sizes are swapped, so the number of values is still 12. The read is refused all the same,
  // because the sizes are compared one by one.
  open_read("4 3 ;\n");
  s.orsz = sizes_of({3, 4});
  r = run('r', read_unit, s);
  EXPECT_FALSE(r.doneok);
  EXPECT_TRUE(has_line("  Expecting data of size 3x4 but found"));

  cap.terminal.clear();
  open_read("! nothing but comments\n\n");
  r = run('r', read_unit, s);
  EXPECT_FALSE(r.doneok);
  // The reader alone treats a file without a statement as a normal outcome; this step needs the
  // information and therefore sets doneok to false.
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{" ", "  There is no \"how much data\" information on the file."}));

  // The sizes match the request, so the refusal comes from the type: the Spec still asks for real
  // data.
  open_read("3 4 integer ;\n");
  r = run('r', read_unit, s);
  EXPECT_FALSE(r.doneok);

  // Unknown sizes: taken from the file.
  open_read("2 5 7 integer spreadsheet ;\n");
  s.type = 'i';
  r = run('r', read_unit, s, false);
  EXPECT_TRUE(r.doneok);
  // perfm is false as well when there were no requested sizes to compare with. The order changes
  // from the "row" passed in to the "sso" found on the file.
  EXPECT_FALSE(r.perfm);
  EXPECT_EQ(r.rqdim, 3);
  EXPECT_EQ(r.rqsz, sizes_of({2, 5, 7}));
  EXPECT_EQ(r.order, "sso");

  // From the terminal the user is told the size.
  cap.terminal.clear();
  s.orsz = sizes_of({3, 1, 4});
  // Unit 0 means the terminal. No statement is read from it; the message shows the size without
  // the dimension of 1, so 3x1x4 appears as 3x4.
  r = run('r', 0, s);
  EXPECT_TRUE(r.doneok);
  EXPECT_TRUE(r.isterm);
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{" ", "  Expecting input of an array of size 3x4"}));
}

TEST_F(HowMuchData, ProgramErrors) {
  struct Case {
    char acttp, type;
    std::string order;
    bool knowsz;
    std::string message;
  };
  // Each case breaks a single argument and leaves the others valid, so the message belongs to that
  // argument. The third shows that writing requires known sizes.
  const std::vector<Case> cases = {
      {'x', 'r', "row", true, "E-Unexpected ACTTP"},
      {'w', 'd', "row", true, "E-Unexpected RQDTP"},
      {'w', 'r', "row", false, "E-Unexpected KNOWSZ"},
      {'w', 'r', "abc", true, "E-Unexpected DFTOPT"},
  };
  for (const Case& c : cases) {
    Spec s;
    s.type = c.type;
    s.order = c.order;
    // Declared outside the lambda, and txphmd2 called directly, because the stop leaves the call
    // early: run would never return its Step and the message would be lost.
    Step r;
    open_write();
    EXPECT_EQ(status_of([&] {
                FixedText<3> dftopt(s.order);
                txphmd2(c.acttp, write_unit, s.type, c.knowsz, false, dftopt, " ", false, false, s.orsz, r.isrd, r.iswr,
                        r.isterm, r.rqsz, r.rqdim, r.rqmap, r.strlen, false, r.perfm, r.doneok, false, "", "",
                        r.errmes);
              }),
              4)
        << c.message;
    EXPECT_EQ(r.errmes.trim_str(), c.message);
  }
}

// Set tables of three sets: COM (agr, mnf, svc), REG (usa, eu), a third set with one element.
class Submatrix : public text_test::TextFileTest {
 protected:
  std::vector<FixedText<12>> stnm{"COM", "REG", "DIR"};
  std::vector<FixedText<1>> stelst{"k", "k", "k"};
  // Position in stel, counted from 1, where the elements of each set begin: COM has 1 to 3, REG 4
  // and 5, DIR 6.
  std::vector<std::int32_t> elad{1, 4, 6};
  std::vector<FixedText<12>> stel{"agr", "mnf", "svc", "usa", "eu", "dom"};
  // Indexed by argument number from 1, so entry 0 is a filler. meln below is laid out the same
  // way.
  std::array<std::int32_t, 16> stn{0, 1, 2, 3};
  // For each argument, 0 lets it run over its range and a positive number fixes it at that
  // element. The call can change entries, so tests set the whole array anew before a call.
  std::array<std::int32_t, 16> meln{};
  FixedText<80> csexp;
  std::int32_t lcsexp = 0;
  ErrorText e;

  // The views point into the vectors and treat their entries as adjacent fields of 12 or 1
  // characters. They are made on each call, so a test may replace the tables in between, provided
  // there are still 3 sets and 6 elements.
  void header(bool dowrite, std::int32_t csdim, bool usesei, std::string_view csname, const Sizes& rqmap,
              const Sizes& rqsz, std::span<char> exp) {
    txsmhd(dowrite, write_unit, csdim, usesei, csname, ",", stn, meln, rqmap, rqsz, 3,
           TextArrayView(stnm[0].data(), 12, 3), TextArrayView(stelst[0].data(), 1, 3),
           FArrayView<const std::int32_t, 1>(elad.data(), {FBounds{1, 3}}), 6, TextArrayView(stel[0].data(), 12, 6),
           exp, lcsexp, e);
  }
  // Adds the blanks and then plus signs up to column 78. A text of 49 characters with 2 blanks
  // gets 27 of them. Text and blanks together must not exceed 78, or the subtraction would wrap
  // round to a huge count.
  static std::string plus_to_78(std::string line, std::size_t blanks) {
    line.append(blanks, ' ');
    return line + std::string(78 - line.size(), '+');
  }
};

TEST_F(Submatrix, PositionsWithoutLabels) {
  // Argument 3 is fixed at position 3, so it appears as a number, while %1 and %2 stand for the
  // running arguments with the ranges 1-10 and 1-5 taken from the sizes.
  meln = {0, 0, 0, 3};
  open_write();
  header(true, 3, false, "VAL", {1, 2, 3}, {10, 5, 3}, std::span<char>(csexp.data(), 80));
  EXPECT_EQ(written(), plus_to_78("! The (%1, %2, 3) submatrix with %1=1-10, %2=1-5.", 2) + "\n");
  // Without labels the running arguments come back as -1 instead of 0, and no expression is
  // formed.
  EXPECT_EQ(meln[1], -1);
  EXPECT_EQ(meln[2], -1);
  EXPECT_TRUE(csexp.blank());
  // Columns over the third argument.
  meln = {0, 0, 2, 0};
  open_write();
  // The map 1, 3 ties %2 to the third argument, and its range 1-4 comes from the second size.
  header(true, 3, false, "VAL", {1, 3}, {3, 4}, std::span<char>(csexp.data(), 80));
  EXPECT_EQ(written(), plus_to_78("! The (%1, 2, %2) submatrix with %1=1-3, %2=1-4.", 2) + "\n");
  // A line longer than 70 characters is a program error.
  meln = {0, 0, 0, 0, 100000, 100000, 100000, 100000, 100000};
  open_write();
  EXPECT_EQ(status_of([&] { header(true, 8, false, "VAL", {1, 2}, {10, 5}, std::span<char>(csexp.data(), 80)); }), 4);
  EXPECT_EQ(e.trim_str(), "E-Line too long");
}

TEST_F(Submatrix, LabelsAndCoefficientExpression) {
  // Element 1 of DIR is found at position 6 of the element table, which gives "dom".
  meln = {0, 0, 0, 1};
  open_write();
  header(true, 3, true, "VAL", {1, 2, 3}, {3, 2, 1}, std::span<char>(csexp.data(), 80));
  EXPECT_EQ(written(), plus_to_78("! The matrix VAL(%1,%2,\"dom\")  with %1 in COM and %2 in REG.", 1) + "\n");
  // The comment line uses %1 and %2, whereas the expression names the sets themselves and puts the
  // fixed element in quotes. Its length of 18 is returned in lcsexp.
  EXPECT_EQ(csexp.trim_str(), "VAL(COM,REG,\"dom\")");
  EXPECT_EQ(lcsexp, 18);
  // With labels the entries for running arguments stay 0; the variant without labels sets them to
  // -1.
  EXPECT_EQ(meln[1], 0);
  EXPECT_EQ(meln[2], 0);
  // Without writing only the expression is formed.
  open_write();
  // Clearing the field keeps the expression of the first call from being taken for a result of
  // this one.
  csexp.clear();
  // Element 2 of COM is at 1 + 2 - 1 = 2 in the element table, hence "mnf".
  meln = {0, 2, 0, 1};
  header(false, 3, true, "VAL", {2, 3}, {2, 1}, std::span<char>(csexp.data(), 80));
  EXPECT_EQ(written(), "");
  EXPECT_EQ(csexp.trim_str(), "VAL(\"mnf\",REG,DIR)");
  // Long names: the sets go to a second line.
  stnm = {"COMMODITIES1", "REGIONSOFTHE", "DIR"};
  meln = {0, 0, 0, 1};
  open_write();
  header(true, 3, true, "VALUEOFTRADE", {1, 2, 3}, {3, 2, 1}, std::span<char>(csexp.data(), 80));
  // On one line this text would need 87 characters before any padding. The part with the sets
  // therefore goes to a second comment line, and that line alone is filled up with plus signs.
  EXPECT_EQ(written(), "! The matrix VALUEOFTRADE(%1,%2,\"dom\")\n" +
                           plus_to_78("!   with %1 in COMMODITIES1 and %2 in REGIONSOFTHE.", 1) + "\n");
  // An expression longer than its field is a program error.
  FixedText<10> small;
  meln = {0, 0, 0, 1};
  // The long set names are still in the tables, so the expression would need 36 characters and the
  // field has 10. It isn't cut short; the run stops.
  EXPECT_EQ(status_of([&] { header(false, 3, true, "VAL", {1, 2, 3}, {3, 2, 1}, std::span<char>(small.data(), 10)); }),
            4);
  EXPECT_EQ(e.trim_str(), "E-CSEXP too short");
}

}  // namespace
