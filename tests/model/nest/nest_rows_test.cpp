// The frame rows of the nest-block routines: kinds, numbers and the texts the frame derives from them.
#include <gtest/gtest.h>

#include <string>

#include "model/formulas/nest/nest_routines.hpp"
#include "model/formulas/nest/nest_template.hpp"

namespace {

using formula_frame::Kind;

// Takes its argument by value, so the frame's text is left intact while the copy loses its
// trailing blanks; leading blanks stay, as the expected texts begin with one.
std::string trimmed(std::string s) {
  // For a string of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(NestRows, TextsFollowFromTheRow) {
  struct Case {
    int b, offset;
    const char* label;
    const char* before;
    // Lengths without padding. "while" is one letter shorter than "before", so while_len is
    // before_len - 1; the line text has 24 characters besides its number, so 28 means a four-digit
    // MRV line and 29 a five-digit one.
    std::size_t before_len, while_len, line_len;
  };
  const Case cases[] = {
      {0, 0, "Set formula SECTORS_A", " before calculating formula for set \"SECTORS_A\"", 47, 46, 28},
      {0, 1, "Coef formula TEST3_A", " before calculating formula for coefficient \"TEST3_A\"", 53, 52, 28},
      {0, 20, "Set formula INP15_A", " before calculating formula for set \"INP15_A\"", 45, 44, 28},
      {0, 76, "Set formula INP1_A", " before calculating formula for set \"INP1_A\"", 44, 43, 28},
      {0, 80, "Set formula INPTOP_A", " before calculating formula for set \"INPTOP_A\"", 46, 45, 28},
      {0, 22, "Coef formula VFP", " before calculating formula for coefficient \"VFP\"", 49, 48, 28},
      {3, 2, "Set formula SUBP_D", " before calculating formula for set \"SUBP_D\"", 44, 43, 28},
      {3, 3, "Coef formula CNTNSUBP_D", " before calculating formula for coefficient \"CNTNSUBP_D\"", 56, 55, 29},
      {3, 21, "Coef formula VFPSB15_D", " before calculating formula for coefficient \"VFPSB15_D\"", 55, 54, 29},
  };
  for (const Case& c : cases) {
    const formula_frame::Row& r = nest::row(c.b, c.offset);
    SCOPED_TRACE(c.label);
    // Compared untrimmed, because the label must fill exactly 32 characters: "Set formula
    // SECTORS_A" has 21 and needs 11 blanks after it.
    EXPECT_EQ(formula_frame::label(r), (std::string(c.label) + std::string(32, ' ')).substr(0, 32));
    EXPECT_EQ(trimmed(formula_frame::before_text(r)), c.before);
    EXPECT_EQ(trimmed(formula_frame::before_text(r)).size(), c.before_len);
    EXPECT_EQ(trimmed(formula_frame::while_text(r)).size(), c.while_len);
    EXPECT_EQ(trimmed(formula_frame::line_text(r)).size(), c.line_len);
    EXPECT_EQ(trimmed(formula_frame::line_text(r)), "at line " + std::to_string(nest::mrv_line(c.b, c.offset)) + " in the MRV file");
  }
}

// An assertion's long text is cut at a fixed width: 32 characters for the label, 62 for the
// description, 61 for the before and while texts. Nothing is trimmed here, so the blank that ends
// the while text counts.
TEST(NestRows, AssertionTextsAreCut) {
  const formula_frame::Row& r = nest::row(1, 4);
  EXPECT_EQ(r.kind, Kind::as);
  EXPECT_EQ(formula_frame::label(r), "assertion \"Non-used subproducts ");
  EXPECT_EQ(formula_frame::description(r), "assertion \"Non-used subproducts in sector S should not be in n");
  EXPECT_EQ(formula_frame::before_text(r), " before calculating assertion \"Non-used subproducts in sector");
  EXPECT_EQ(formula_frame::while_text(r), " while calculating assertion \"Non-used subproducts in sector ");
}

TEST(NestRows, NumbersKindsAndSupersets) {
  for (int b = 0; b < nest::kBlocks; ++b) {
    for (int o = 0; o < nest::kMembers; ++o) {
      const formula_frame::Row& r = nest::row(b, o);
      ASSERT_EQ(r.formula, nest::formula_number(b, o));
      ASSERT_EQ(r.igno, nest::statement_number(b, o));
      ASSERT_EQ(r.mrvline, nest::mrv_line(b, o));
      ASSERT_NE(r.body, nullptr);
      const nest::Family f = nest::members[o].family;
      // The flag must hold for the share family and for no other, so a wrongly set flag fails as
      // surely as a missing one.
      ASSERT_EQ(r.divides, f == nest::Family::share);
      if (r.kind == Kind::st) {
        ASSERT_EQ(r.subset, nest::subset_number(b, o));
        // The superset is a fixed number except for a sub-nest set, which is drawn from its own
        // block's subproduct set and so changes with b.
        const std::int32_t big = f == nest::Family::sectors  ? 5
                                 : f == nest::Family::subp   ? 34
                                 : f == nest::Family::sub_nest ? nest::subp_set(b)
                                                               : 35;
        ASSERT_EQ(r.big_set, big);
      }
    }
  }
  EXPECT_EQ(nest::row(19, 82).name, "CSINPTOP_T");
  EXPECT_EQ(nest::row(19, 82).kind, Kind::fm);
}

TEST(NestRows, SectorTypeSets) {
  struct Case {
    int b, formula, statement, mrv, subset;
    const char* name;
  };
  // From block to block the formula, MRV line and subset rise by 1 and the statement by 3: block
  // 19 has formula 349 + 19 = 368 and statement 2220 + 57 = 2277.
  const Case cases[] = {{0, 349, 2220, 7959, 342, "SECT_A"}, {1, 350, 2223, 7960, 343, "SECT_B"},
                        {2, 351, 2226, 7961, 344, "SECT_C"}, {19, 368, 2277, 7978, 361, "SECT_T"}};
  for (const Case& c : cases) {
    const formula_frame::Row& r = nest::sect_row(c.b);
    EXPECT_EQ(r.kind, Kind::st);
    EXPECT_EQ(r.formula, c.formula);
    EXPECT_EQ(r.igno, c.statement);
    EXPECT_EQ(r.mrvline, c.mrv);
    EXPECT_EQ(r.subset, c.subset);
    EXPECT_EQ(r.big_set, 32);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(nest::sect_set(c.b), 164 + c.b);
  }
}

}  // namespace
