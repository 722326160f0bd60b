// Tests of the condensation information file: the whole file against golden texts (a ready-made
// closure, and a run with unmatched and size-different equations), the support routines and stops.
#include "results/condensation_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tests/har/record_files.hpp"

namespace {

// Runs the condensation report on a small made-up model and compares the file it writes, byte for
// byte, with golden text. The fixture fills the global tables of sets, variables and
// complementarities before each test, and run() turns a list of equations into the arrays the
// report takes and hands back the file's contents. A test varies the equations, or changes the
// global tables after SetUp and before run(). The support routines for row layouts, equation names
// and upper case are tested on their own, without the fixture.
struct Var {
  const char* name;
  // The report prints 'c' as in the condensed system, 's' as substituted out, 'b' as backsolved
  // for and 'o' as omitted; 'q' is used below as a value that must stop the run.
  char status;
  std::int32_t size;  // 1 to 4: one argument over a set of that size
};
struct Eq {
  const char* name;
  // Equations have their own letters: 'c' is condensed, 'b' is used for backsolving and 'e' is
  // eliminated, where a substituted variable has 's'. The letter 'x' serves as the invalid one.
  char status;
  std::int32_t size;
};

// The variables' positions in the list matter: csdif points at 9 (lv), cpint at 10 (cpv), and
// tests change the status of 6 (yb) and 7 (zs) by number. Adding or moving a variable means
// changing these numbers too.
class Condensation : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    using namespace jqxqcom1;
    numst = mmnst = 4;
    ssz.allocate(4);
    // Set s has s elements, so a set's number is also its size; variables() relies on this when it
    // stores a size as a set number.
    for (std::int32_t s = 1; s <= 4; ++s) ssz(s) = s;
    numcs = mmncs = 1;
    csnam.allocate(1);
    csnam(1) = "LEVV";
    csdif.allocate(1);
    // Equation E_LEVV names the coefficient LEVV, not a variable. This link is what lets the
    // report pair it with lv, as the golden text shows.
    csdif(1) = 9;  // lv's levels
    vqcomp::numcp = 1;
    vqcomp::cpchar.allocate(1);
    // The name comes after three blanks, and the equations E_MYCP@L and E_MYCP@U carry it without
    // them.
    vqcomp::cpchar(1) = "   MYCP";
    vqcomp::cpint.allocate(11, 1);
    // All entries are cleared first, so the only one that is not zero is the variable number set
    // next.
    vqcomp::cpint.fill(0);
    vqcomp::cpint(4, 1) = 10;  // cpv, the linear variable of the expression
    // The condensed sizes are 3+4+1+2+1+1+2+1 = 15, the total in both golden texts. The
    // substituted zs, backsolved yb and omitted om are left out of that sum.
    variables({{"qo", 'c', 3},
               {"PM", 'c', 4},
               {"xtot", 'c', 1},
               {"a", 'c', 2},
               {"$del_Comp1", 'c', 1},
               {"yb", 'b', 2},
               {"zs", 's', 3},
               {"f", 'c', 1},
               {"lv", 'c', 2},
               {"cpv", 'c', 1},
               {"om", 'o', 1}});
  }
  void TearDown() override {
    // The tables are globals that outlive the fixture, so a count left at 1 would reach whatever
    // test runs next in the same program.
    vqcomp::numcp = 0;
    RecordFiles::TearDown();
  }
  // Replaces the whole variable table, giving each variable one argument. The first argument of
  // variable i sits at place i of vcstn, because each has exactly one.
  void variables(const std::vector<Var>& v) {
    using namespace jqxqcom1;
    const auto n = static_cast<std::int32_t>(v.size());
    numvc = mmnvc = n;
    vcnam.allocate(n);
    vclb.allocate(n);
    vcstat.allocate(n);
    for (auto* t : {&vcnind, &vcstnp, &vcstn, &ncp}) t->allocate(n);
    for (std::int32_t i = 1; i <= n; ++i) {
      const Var& d = v[static_cast<std::size_t>(i - 1)];
      vcnam(i) = d.name;
      // The three leading blanks do not appear in the golden closure list, which prints "Label of
      // a" directly after the size.
      vclb(i) = cat_text("   Label of ", d.name);
      vcstat(i) = std::string(1, d.status);
      vcnind(i) = 1;
      vcstnp(i) = i;
      // This is a set number, which equals the size only for 1 to 4; a larger size would name a
      // set that SetUp does not define.
      vcstn(i) = d.size;
      ncp(i) = d.size;
    }
  }
  // Runs the report on the equations and returns the file.
  std::string run(const std::vector<Eq>& eqs, const std::string& name = "cond.txt") {
    // These vectors own the storage behind the views passed to the report, so they must stay alive
    // and unchanged in length until the call returns.
    std::vector<FixedText<20>> eqnam;
    std::vector<FixedText<1>> eqstat;
    std::vector<std::int32_t> neq;
    for (const Eq& q : eqs) {
      eqnam.emplace_back(q.name);
      eqstat.emplace_back(std::string(1, q.status));
      neq.push_back(q.size);
    }
    const auto ne = static_cast<std::int32_t>(eqs.size());
    using namespace jqxqcom1;
    ErrorText e;
    // Both the array length and the number of equations are ne, so no entries are left spare at
    // the end.
    xqcnsi(name, mmnvc, numvc, TextArrayView(vcnam), std::as_const(ncp).view(), TextArrayView(vcstat), ne, ne,
           TextArrayView(std::span<const FixedText<20>>(eqnam)),
           I4View(neq.data(), {FBounds{1, static_cast<std::int64_t>(ne)}}),
           TextArrayView(std::span<const FixedText<1>>(eqstat)), e);
    // The raw bytes are returned, so blanks at line ends and empty lines count in the comparison
    // with the golden texts.
    return file_bytes(name);
  }
};

// The condensed equations add up to 3+4+1+2+1 = 11. E_xtotA has a suffix after the variable's name
// and so lands in the loose matching, while E_$pm pairs directly with PM despite the "$" and the
// different case.
const std::vector<Eq> kMatched = {{"E_qo", 'c', 3},   {"E_$pm", 'c', 4},   {"E_xtotA", 'c', 1}, {"E_LEVV", 'c', 2},
                                  {"E_yb", 'b', 2},   {"E_zs", 'e', 3},    {"E_MYCP@L", 'c', 1}};

// Shared by both golden texts, since the heading of the equation table does not depend on the
// data. It ends with a newline, so the raw text must start with the first row.
const char* const kHead =
    "====================================================\n"
    "Final status of Equations (in decreasing size order)\n"
    "====================================================\n"
    "      Equation name   |   Size     | Status of equation\n"
    "----------------------|------------|--------------------\n";

// Condensed rows come first, then the bracketed ones, each group by decreasing size. Rows of equal
// size do not follow the input order: E_MYCP@L is given after E_xtotA but printed before it, and
// the golden text fixes this. The closure lists a (2) and f (1); cpv and $del_Comp1 are also
// unmatched but belong to the complementarity, so they are not listed.
TEST_F(Condensation, AllMatchedGivesAClosure) {
  const std::string got = run(kMatched);
  const std::string want = std::string(kHead) + R"( E_$pm                |          4 |In condensed system
 E_qo                 |          3 |In condensed system
 E_LEVV               |          2 |In condensed system
 E_MYCP@L             |          1 |In condensed system
 E_xtotA              |          1 |In condensed system
 E_zs                 |[         3]|ELIMINATED from system
 E_yb                 |[         2]|Used for BACKSOLVING

 Number of equations in condensed system is 11
==============================================
Status of Variables (in decreasing size order)
==============================================
    Variable     |  Size      | Status of variable
-----------------|------------|--------------------
 PM              |          4 | In condensed system
 qo              |          3 | In condensed system
 a               |          2 | In condensed system
 lv              |          2 | In condensed system
 f               |          1 | In condensed system
 $del_Comp1      |          1 | In condensed system
 xtot            |          1 | In condensed system
 cpv             |          1 | In condensed system
 zs              |[         3]| SUBSTITUTED out
 yb              |[         2]| BACKSOLVED for
 om              |[         1]| OMITTED


 Number of variables in condensed system is 15
 Number of extra variables from backsolving is 2
 

======================================================
Matching Variables to Equations (for closure analysis)
======================================================

Only variables and equations in the condensed system are
compared -- not those substituted, backsolved or omitted.
Some variables and equations generated automatically as
part of complementarities are also not listed below.

======== Direct or 1-to-1 Equation to Variable Matching

 Linear Variable Size  Equation        Size
 --------------- ----  --------        ----
 qo                 3  E_qo               3
 PM                 4  E_$pm              4
 lv                 2  E_LEVV             2

 So far, found 0 size differences.

 ======== Loosely Matching one or more Equations to one Variable

 Linear Variable Size  Equation        Size
 --------------- ----  --------        ----
 xtot               1  E_xtotA            1

 Found 0 size differences.

 ======== Unmatched Equations


 Found 0 unmatched equations.

======== Unmatched Variables: maybe exogenous

ALL equations were matched by name and size to variables.
Hence, the list below of unmatched variables may serve as
a valid closure of the model. It is formatted so that you
can paste it straight into your CMF file.

  Exogenous    ! Automatic closure generated at runtime
! Variable       Size      Description
 a             !     2 Label of a
 f             !     1 Label of f
 ;
Rest endogenous; ! end of automatic closure
)";
  EXPECT_EQ(got, want);
}

// Size differences are counted across both matching stages. E_qo has 2 against 3 for qo, giving 1
// after the direct stage; E_xtotA and E_xtotB add up to 2 against 1 for xtot, giving 2 in the end.
// E_aXY fits a loosely with equal sizes, and E_other fits nothing. With these failures the
// unmatched variable f is still listed, but without the lines that make it a closure to paste.
TEST_F(Condensation, UnmatchedAndSizeDifferences) {
  const std::string got = run({{"E_qo", 'c', 2},    {"E_$pm", 'c', 4},  {"E_xtotA", 'c', 1}, {"E_xtotB", 'c', 1},
                               {"E_aXY", 'c', 2},   {"E_LEVV", 'c', 2}, {"E_other", 'c', 3}, {"E_yb", 'b', 2},
                               {"E_MYCP@U", 'c', 1}});
  const std::string want = std::string(kHead) + R"( E_$pm                |          4 |In condensed system
 E_other              |          3 |In condensed system
 E_aXY                |          2 |In condensed system
 E_qo                 |          2 |In condensed system
 E_LEVV               |          2 |In condensed system
 E_xtotB              |          1 |In condensed system
 E_xtotA              |          1 |In condensed system
 E_MYCP@U             |          1 |In condensed system
 E_yb                 |[         2]|Used for BACKSOLVING

 Number of equations in condensed system is 16
==============================================
Status of Variables (in decreasing size order)
==============================================
    Variable     |  Size      | Status of variable
-----------------|------------|--------------------
 PM              |          4 | In condensed system
 qo              |          3 | In condensed system
 a               |          2 | In condensed system
 lv              |          2 | In condensed system
 f               |          1 | In condensed system
 $del_Comp1      |          1 | In condensed system
 xtot            |          1 | In condensed system
 cpv             |          1 | In condensed system
 zs              |[         3]| SUBSTITUTED out
 yb              |[         2]| BACKSOLVED for
 om              |[         1]| OMITTED


 Number of variables in condensed system is 15
 Number of extra variables from backsolving is 2
 

======================================================
Matching Variables to Equations (for closure analysis)
======================================================

Only variables and equations in the condensed system are
compared -- not those substituted, backsolved or omitted.
Some variables and equations generated automatically as
part of complementarities are also not listed below.

======== Direct or 1-to-1 Equation to Variable Matching

 Linear Variable Size  Equation        Size
 --------------- ----  --------        ----
 qo                 3  E_qo               2 DIFFERENT!
 PM                 4  E_$pm              4
 lv                 2  E_LEVV             2

 So far, found 1 size differences.

 ======== Loosely Matching one or more Equations to one Variable

 Linear Variable Size  Equation        Size
 --------------- ----  --------        ----
 xtot               1  E_xtotA            1
                       E_xtotB            1
 Var size:          1  Equ total size:    2 DIFFERENT!

 a                  2  E_aXY              2

 Found 2 size differences.

 ======== Unmatched Equations

 Equation        Size
 --------------- ----
 E_other            3

 Found 1 unmatched equations.

======== Unmatched Variables: maybe exogenous

 1 equations were NOT matched to variables.
 2 equations did NOT have matching size.
Hence, the list below of unmatched variables will NOT be
a valid closure of the model.
 f             !     1 Label of f
)";
  EXPECT_EQ(got, want);
}

TEST_F(Condensation, WithoutBacksolvingOrComplementarities) {
  vqcomp::numcp = 0;
  // Variable 6 is yb, the only backsolved one. Once it is omitted the line about extra variables
  // must vanish, even though E_yb keeps its backsolving status.
  jqxqcom1::vcstat(6) = "o";
  const std::string got = run(kMatched);
  EXPECT_EQ(got.find("extra variables"), std::string::npos) << got;
  EXPECT_EQ(got.find("complementarities"), std::string::npos) << got;
  // cpv now takes part: it is unmatched and listed with the closure.
  EXPECT_NE(got.find(" cpv           !     1 Label of cpv\n"), std::string::npos) << got;
}

// The first case keeps the valid 's' for zs so that only the equation status can stop the run; the
// second does the reverse.
TEST_F(Condensation, Stops) {
  struct Case {
    const char* what;
    std::vector<Eq> eqs;
    char varstatus;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"equation status", {{"E_qo", 'c', 3}, {"E_x", 'x', 1}}, 's', "(E-Invalid equation status value: x)"},
      {"variable status", {{"E_qo", 'c', 3}}, 'q', "(E-Invalid variable status value: q)"}};
  for (const Case& c : cases) {
    jqxqcom1::vcstat(7) = std::string(1, c.varstatus);
    // Each case starts without a file left by an earlier run.
    std::filesystem::remove("cond.txt");
    expect_stop([&] { run(c.eqs); }, 1, c.text, c.what);
  }
  // Restores zs, as the 'q' of the last case would otherwise still be in the table when the failed
  // opening is tested.
  jqxqcom1::vcstat(7) = "s";
  expect_stop([&] { run(kMatched, "no_such_dir/cond.txt"); }, 1, "(E-Unable to open Condensation Info file)");
}

TEST(CondensationSupport, LayoutsAndNames) {
  using namespace condensation_report;
  ErrorText e;
  RowLayout r;
  EXPECT_TRUE(mkfmt("AIAAI", r, 5, e));
  // An ASSERT ends the test here on a wrong count, before r[1] is indexed.
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[1].kind, 'I');
  EXPECT_EQ(r[1].width, 5);
  // A width of zero is refused as well, although the message speaks of a negative one.
  EXPECT_FALSE(mkfmt("AI", r, 0, e));
  EXPECT_EQ(trim_right(e.view()), "E--MkFmt negative width ERROR");
  // Cleared so that the next check sees only the text of the next call.
  e = "";
  EXPECT_FALSE(mkfmt("AIX", r, 5, e));
  EXPECT_EQ(trim_right(e.view()), "E--MkFmt ERROR AIX");
  e = "";
  // The "E_" goes only from the front of the name, and a following "$" goes only if something
  // remains after it: "E_$ab" gives "ab", but "E_$" gives "$". A bare "E_" stays as it is.
  const std::vector<std::pair<const char*, const char*>> names = {
      {"E_$ab", "ab"}, {"E_$", "$"}, {"E_qo", "qo"}, {"E_a", "a"}, {"E_", "E_"}, {"Eq", "Eq"}, {"xE_a", "xE_a"}};
  for (const auto& [in, want] : names) EXPECT_EQ(trunceq(in), want) << in;
  std::string u;
  EXPECT_TRUE(mkupper("qo_Ab", u, 8, e));
  // The result is filled with blanks to the width asked for: five characters plus three blanks
  // make 8.
  EXPECT_EQ(u, "QO_AB   ");
}

}  // namespace
