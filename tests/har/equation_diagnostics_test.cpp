// Tests of the equation diagnostics on a small matrix with an empty row, a row of zeros, an empty
// column and a column of zeros, and of the names of rows and columns.
#include "har/equation_diagnostics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/hooks.hpp"
#include "base/output/kq_output.hpp"
#include "tests/har/model_files.hpp"

namespace {

using har_test::flags;
using har_test::in;
using har_test::texts;
using har_test::view;
using V = std::vector<std::int32_t>;
using S = std::vector<std::string>;

// Sets REG (r1, r2); blocks E_a(REG) of 2 rows and E_b of 1; variables x(REG), y and z(REG), of
// which the left-hand side holds x(r1), x(r2), y and z(r2).
struct Model {
  V ssz{2};
  std::vector<FixedText<1>> stelst = flags("k");
  V elad{1};
  std::vector<FixedText<12>> stel = texts<12>({"r1", "r2"});
  std::vector<FixedText<20>> eqnam = texts<20>({"E_a", "E_b"});
  V eqnind{1, 0}, eqstn{1};
  std::vector<FixedText<1>> eqstat = flags("cc");
  std::vector<FixedText<15>> vnam = texts<15>({"x", "y", "z"});
  V ncomp{2, 1, 2}, endcmp{2, 1, 1}, endlst{2}, vcnind{1, 0, 1}, vcstn{1, 1};
  // Row 2 has no entry, row 3 only a zero; column 2 has no entry, column 3 only zeros; the NaN of
  // column 4 counts as nonzero.
  std::vector<float> coef{1.0f, 0.0f, std::nanf(""), 0.0f};
  V row{1, 1, 1, 3}, col{1, 3, 4, 3};
};

class Diagnostics : public har_test::ModelFiles {
 protected:
  Model m;
  struct Flags {
    bool rowne = false, rowaez = false, colne = false, colaez = false;
  };
  Flags check(const char* type, bool names, std::int32_t dmrwpt = 5, std::int32_t dmclpt = 6) {
    Flags f;
    V rowptr(8), colptr(8);
    cap.terminal.clear();
    eqrcz2(3, 4, type, 4, 4, 4, m.coef, m.row, m.col, 3, 3, view(m.vnam), in(m.ncomp), in(m.endcmp), 1, in(m.endlst),
           names, 3, in(m.vcnind), 2, in(m.vcstn), names, 1, 1, in(m.ssz), view(m.stelst), in(m.elad), names, 2,
           view(m.stel), names, 2, 2, view(m.eqnam), in(m.eqnind), view(m.eqstat), false, 1, in(m.eqstn), dmrwpt,
           rowptr, dmclpt, colptr, f.rowne, f.rowaez, f.colne, f.colaez, e);
    EXPECT_FALSE(is_error(e)) << e.view();
    return f;
  }
};

TEST_F(Diagnostics, LeftHandSideWithNames) {
  // Each manual reference as one line of its key and old text.
  const base_hooks::manreftt_fn installed = base_hooks::manreftt;
  base_hooks::manreftt = [](std::string_view topic, std::string_view oldref, ErrorText&) {
    kq_output::kq_to_out('t', 0, "  ", topic, " ", oldref);
  };
  const Flags f = check("lhs", true);
  base_hooks::manreftt = installed;
  EXPECT_TRUE(f.rowne && f.rowaez && f.colne && f.colaez);
  const S want = {" ",
                  "  %% SERIOUS PROBLEM.",
                  "   The endogenous part of each of the following equations has ",
                  "    no coefficients shown:",
                  "    E_a(\"r2\")",
                  "   This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION",
                  "    using this closure since the LHS Matrix is",
                  "    structurally singular.",
                  "   kqd3.15.1 [see sections 15.1 and 15.2 of KQD-3]",
                  "   kqd3.15.2 [see sections 15.1 and 15.2 of KQD-3]",
                  " ",
                  "  %% SERIOUS PROBLEM.",
                  "   In the endogenous part of each of the following equations, the",
                  "    only coefficients shown are zero.",
                  "    E_a(\"r2\")",
                  "    E_b",
                  "   This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION",
                  "    using this closure since the LHS Matrix is",
                  "    numerically singular and may be structurally singular.",
                  "   kqd3.15.1 [see sections 15.1 and 15.2 of KQD-3]",
                  "   kqd3.15.2 [see sections 15.1 and 15.2 of KQD-3]",
                  " ",
                  "  %% SERIOUS PROBLEM.",
                  "   Each of the following columns in the LHS Matrix has no ",
                  "    coefficients shown.",
                  "    x(\"r2\")",
                  "   This means the LHS Matrix is structurally singular.",
                  "   kqd3.15.1 [See sections 15.1 and 15.2 of KQD-3]",
                  "   kqd3.15.2 [See sections 15.1 and 15.2 of KQD-3]",
                  " ",
                  "  %% SERIOUS PROBLEM.",
                  "   In each of the following columns on the LHS,",
                  "    the only coefficients shown are zero.",
                  "    x(\"r2\")",
                  "    y",
                  "   This means the LHS Matrix is numerically singular, and may be structurally singular.",
                  "   kqd3.15.1 [see sections 15.1 and 15.2 of KQD-3]",
                  "   kqd3.15.2 [see sections 15.1 and 15.2 of KQD-3]"};
  EXPECT_EQ(cap.terminal, want);
}

TEST_F(Diagnostics, WholeSystemWithoutNames) {
  // Rows by number without names; columns by number under "FOR INFORMATION ONLY" whatever the names.
  for (const bool names : {false, true}) {
    SCOPED_TRACE(names);
    const Flags f = check("eqs", names);
    EXPECT_TRUE(f.rowne && f.rowaez && f.colne && f.colaez);
    const std::string t = terminal();
    EXPECT_EQ(std::count(cap.terminal.begin(), cap.terminal.end(), "  %% SERIOUS PROBLEM."), 2) << t;
    EXPECT_EQ(std::count(cap.terminal.begin(), cap.terminal.end(), "  FOR INFORMATION ONLY"), 2) << t;
    EXPECT_TRUE(said("   relevant variables must be made EXOGENOUS.")) << t;
    EXPECT_EQ(said("   Look at a map of the equations (use the program ROWMAP"), !names) << t;
    EXPECT_FALSE(said("(Equation numbers in that map")) << t;
    if (!names) {
      EXPECT_TRUE(said("\n  2\n")) << t;     // the empty row
      EXPECT_TRUE(said("\n  2-3\n")) << t;   // the rows without a nonzero entry
    } else {
      EXPECT_TRUE(said("    E_a(\"r2\")\n    E_b\n")) << t;
    }
    EXPECT_TRUE(said("\n  2-3\n")) << t;  // the columns without a nonzero entry
  }
}

TEST_F(Diagnostics, NothingToReportAndStops) {
  // Every row and column with a nonzero entry: nothing printed.
  m.coef = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  m.row = {1, 2, 3, 1, 3};
  m.col = {1, 2, 3, 4, 4};
  Flags f;
  V w(8);
  eqrcz2(3, 4, "lhs", 5, 5, 5, m.coef, m.row, m.col, 3, 3, view(m.vnam), in(m.ncomp), in(m.endcmp), 1, in(m.endlst),
         true, 3, in(m.vcnind), 2, in(m.vcstn), true, 1, 1, in(m.ssz), view(m.stelst), in(m.elad), true, 2,
         view(m.stel), true, 2, 2, view(m.eqnam), in(m.eqnind), view(m.eqstat), false, 1, in(m.eqstn), 5, w, 6, w,
         f.rowne, f.rowaez, f.colne, f.colaez, e);
  EXPECT_FALSE(f.rowne || f.rowaez || f.colne || f.colaez);
  EXPECT_TRUE(cap.terminal.empty()) << terminal();
  expect_stop([&] { check("abc", false); }, 4, "E-Unexpected type");
  expect_stop([&] { check("eqs", false, 4); }, 1, "DMRWPT too small");
  expect_stop([&] { check("eqs", false, 5, 5); }, 1, "DMCLPT too small");
}

TEST_F(Diagnostics, NamesOfRowsAndColumns) {
  std::array<char, 80> chr{};
  std::int32_t l = 0;
  const auto text = [&] { return std::string(chr.data(), static_cast<std::size_t>(l)); };
  // Without the tables: the row's number.
  kqeqn0(17, false, 1, 1, in(m.ssz), view(m.stelst), in(m.elad), true, 2, view(m.stel), true, 2, 2, view(m.eqnam),
         in(m.eqnind), view(m.eqstat), false, 1, in(m.eqstn), chr, l, e);
  EXPECT_EQ(text(), "number 17");
  EXPECT_EQ(l, 9);
  // Blocks of status other than "c" hold no rows: row 1 is the first row of E_b.
  const auto bc = flags("bc");
  kqeqn0(1, true, 1, 1, in(m.ssz), view(m.stelst), in(m.elad), true, 2, view(m.stel), true, 2, 2, view(m.eqnam),
         in(m.eqnind), view(bc), true, 1, in(m.eqstn), chr, l, e);
  EXPECT_EQ(text(), "E_b");
  expect_stop([&] {
    kqeqn0(4, true, 1, 1, in(m.ssz), view(m.stelst), in(m.elad), true, 2, view(m.stel), true, 2, 2, view(m.eqnam),
           in(m.eqnind), view(m.eqstat), false, 1, in(m.eqstn), chr, l, e);
  }, 4, "E-EQBLNO problem no 1");

  // A variable of 5 components with components 4 and 5 endogenous: its columns are those components.
  const auto vnam = texts<15>({"a", "q"});
  const V ncomp{1, 5}, endcmp{1, 2}, endlst{4, 5}, vcnind{0, 1}, vcstn{2};
  const V ssz{2, 5};
  const auto stelst = flags("ku");
  for (const auto& [col, want] : std::vector<std::pair<std::int32_t, std::string>>{
           {2, "Variable \"q\", component number 4"}, {3, "Variable \"q\", component number 5"}}) {
    eqdvlh(col, 2, 2, view(vnam), in(ncomp), in(endcmp), 2, in(endlst), false, in(vcnind), 1, in(vcstn), true, 2, 2,
           in(ssz), view(stelst), in(V{1, 0}), true, 2, view(m.stel), chr, l, e);
    EXPECT_EQ(text(), want);
  }
  // With the argument tables: the set's elements are not held, so the element is its number.
  eqdvlh(3, 2, 2, view(vnam), in(ncomp), in(endcmp), 2, in(endlst), true, in(vcnind), 1, in(vcstn), true, 2, 2,
         in(ssz), view(stelst), in(V{1, 0}), true, 2, view(m.stel), chr, l, e);
  EXPECT_EQ(text().substr(0, 2), "q(");
  EXPECT_NE(text().find('5'), std::string::npos) << text();
  expect_stop([&] {
    eqdvlh(4, 2, 2, view(vnam), in(ncomp), in(endcmp), 2, in(endlst), false, in(vcnind), 1, in(vcstn), true, 2, 2,
           in(ssz), view(stelst), in(V{1, 0}), true, 2, view(m.stel), chr, l, e);
  }, 4, "E-variable number not found");
}

}  // namespace
