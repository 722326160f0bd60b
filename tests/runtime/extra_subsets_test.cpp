// SUBSET statements over a small set table (fixed, empty, intertemporal and post-simulation
// sets), the set and coefficient look-ups they rely on, and the implied relations added after
// a new one: chains, a cycle, post-simulation flags and the closure after a run of relations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "runtime/extra/implied_subsets.hpp"
#include "runtime/extra/postsim.hpp"
#include "runtime/extra/subset_statement.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tests/runtime/extra_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using extra_test::Lines;
using namespace jqxqcom1;

// The values are the one-based positions of the sets in the list that tables() passes to sets(),
// so the two orders must stay in step: a set inserted in one list alone shifts the expected
// numbers of those after it.
enum : std::int32_t { A = 1, B, C, U, T, BIG6, P, I1, I2, I3, DUP };

class ExtraSubsets : public extra_test::ExtraTest {
 protected:
  // Letter case is part of the data. A holds x and y while B holds X, Y and Z, so A in B is
  // accepted just because elements compare without regard to case. C lacks Y, which makes A in C
  // fail on "y", and DUP's a and A count as one element twice.
  void tables() {
    sets({{"A", {"x", "y"}},
          {"B", {"X", "Y", "Z"}},
          {"C", {"X", "Z"}},
          {"U", {}},
          {"T", {"e3", "e4", "e6"}},
          {"BIG6", {"e1", "e2", "e3", "e4", "e5", "e6"}},
          {"P", {"x"}},
          {"I1", {}},
          {"I2", {}},
          {"I3", {}},
          {"DUP", {"a", "A"}}});
    // Both sets are intertemporal with listed elements. T has e3, e4 and e6, all present in BIG6,
    // so the missing e5 is what gets T refused.
    sttp(T) = sttp(BIG6) = "i";
    stpostsim(P) = "y";
    const struct {
      std::int32_t s;
      const char* stem;
      std::int32_t first, last;
    } times[] = {{I1, "yr", 2000, 2010}, {I2, "yr", 2002, 2020}, {I3, "t", 2000, 2010}};
    // I1 to I3 have no listed elements, just a stem and a range. I1 (2000 to 2010) and I2 (2002 to
    // 2020) overlap without either containing the other: I2 in I1 fails on its last element, I1 in
    // I2 on its first. I3 repeats the range of I1 with another stem, so the stem alone decides
    // that case.
    for (const auto& t : times) {
      sttp(t.s) = "i";
      stelst(t.s) = "i";
      stistm(t.s) = t.stem;
      stiscn(t.s) = 0;
      stisin(t.s) = t.first;
      stiecn(t.s) = 0;
      stiein(t.s) = t.last;
    }
    // Files are known by their position here, so a statement reading from base should give enfn 1
    // and one reading from txt should give 2. A header is accepted with base and refused with txt.
    files({{"base", "old", "h"}, {"txt", "old", "t"}});
  }
  // The starting values are ones no case expects, so a result that jqsss leaves unset shows up. A
  // refused statement must give tbn 0, which differs from the -1 set here.
  struct Result {
    std::int32_t tbn = -1;
    char stp = ' ';
    std::int32_t enfn = -1;
    std::string enhd;
  };
  // Runs jqsss on one statement that the caller has already made current, and returns what it
  // reported. The set table must be filled first, as the element count and names are taken from it
  // at the call.
  Result subset(const StatementContext& sc) {
    Result r;
    // Both outputs start wrong on purpose: eof must come back false, and an accepted statement
    // without a header must come back with a blank enhd in place of "junk".
    FixedText<4> enhd = "junk";
    bool eof = true;
    jqsss(eof, r.tbn, r.stp, r.enfn, enhd, static_cast<std::int32_t>(elements.size()), element_names(), sc, errmes);
    EXPECT_FALSE(eof);
    r.enhd = enhd.trim_str();
    // What the driver records for an accepted relation.
    if (r.tbn > 0) {
      sstp(r.tbn) = std::string(1, r.stp);
      sspostsim(r.tbn) = jqsdec::dfpostsim;
    }
    return r;
  }
};

// The defaults suit a refused statement, for which the test stops after the messages and the two
// counts. The fields from stp to enhd are compared just when recorded is true. Lines in info must
// match the captured list in full and in order, while those in terminal need only be found.
struct SubsetCase {
  std::string statement;
  Lines info;
  bool recorded;
  char stp = 'e';
  std::int32_t small = 0;
  std::int32_t big = 0;
  std::int32_t enfn = 0;
  std::string enhd = "";
  Lines terminal = {};  // further lines that reach the terminal only
};

TEST_F(ExtraSubsets, SubsetStatements) {
  const std::string numbers = " read element numbers from file base header \"NUMS\" ;";
  // This text is expected on the terminal and not among the info lines, so it is checked through
  // the terminal field of the cases that mix a set with intertemporal elements and one without.
  const Lines intertemporal_rule = {
      " When using intertemporal sets in a subset statement both sets must be declared as intertemporal sets and "
      "both sets must have fixed elements, or, both sets must have intertemporal elements."};
  // A refusal on meaning need not end the checks: A in BIG6 reports the difference in type and
  // then both missing elements, x and y. A in A is accepted, with an information message, and
  // still takes a row in the table.
  const SubsetCase cases[] = {
      {"xsubset A is subset of B ;", {}, true, 'e', A, B, 0, ""},
      {"xsubset (By_Elements) a IS SUBSET OF b ;", {}, true, 'e', A, B, 0, ""},
      {"xsubset (by_numbers) U is subset of B" + numbers, {}, true, 'n', U, B, 1, "NUMS"},
      {"xsubset (by_numbers) U is subset of C read element numbers from file txt ;", {}, true, 'n', U, C, 2, ""},
      {"xsubset T is subset of BIG6 ;", {" This intertemporal set \"T\" has a gap in its elements."}, false},
      {"xsubset A is subset of C ;", {" Element \"y\" of the first set \"A\" is not in this set \"C\"."}, false},
      {"xsubset A is subset of A ;",
       {"Declaration of 'A' as a SUBSET of 'A'.", "%% Information only. ",
        "    This subset relation is a consequence of earlier subset declarations."},
       true, 'e', A, A, 0, ""},
      {"xsubset U is subset of B ;", {" Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified."},
       false},
      {"xsubset A is subset of Q ;", {" Unknown set."}, false},
      {"xsubset P is subset of B ;",
       {" This set \"P\" is a Postsim one, so is  only allowed in Postsim statements."}, false},
      {"xsubset I2 is subset of I1 ;", {}, false, 'e', 0, 0, 0, "", {" The last element of 'I2' is not in 'I1'."}},
      {"xsubset I1 is subset of I2 ;", {}, false, 'e', 0, 0, 0, "", {" The first element of 'I1' is not in 'I2'."}},
      {"xsubset I3 is subset of I1 ;", {" The sets have different intertemporal elements stems."}, false},
      {"xsubset A is subset of BIG6 ;",
       {" Sets 'A' and 'BIG6' are of different types; one is", "  intertemporal, the other is not.",
        " Element \"x\" of the first set \"A\" is not in this set \"BIG6\".",
        " Element \"y\" of the first set \"A\" is not in this set \"BIG6\"."},
       false},
      {"xsubset A is subset of I1 ;",
       {" Sets 'A' and 'I1' are of different types; one is", "  intertemporal, the other is not.",
        " Set A does not have intertemporal elements and set I1 has intertemporal elements. This is not allowed in a "
        "subset statement."},
       false, 'e', 0, 0, 0, "", intertemporal_rule},
      {"xsubset I1 is subset of BIG6 ;",
       {" Set I1 has intertemporal elements and set BIG6 does not have intertemporal elements. This is not allowed in "
        "a subset statement."},
       false, 'e', 0, 0, 0, "", intertemporal_rule},
      {"xsubset (by_numbers) U is subset of I1" + numbers,
       {" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."}, false},
      {"xsubset (by_numbers) A is subset of B" + numbers,
       {" Cannot be 'BY_NUMBERS' as both sets have elements specified."}, false},
      {"xsubset (by_numbers) A is subset of C" + numbers,
       {" Cannot be 'BY_NUMBERS' as both sets have elements specified.",
        " Element \"y\" of the first set \"A\" is not in this set \"C\"."},
       false},
      {"xsubset (by_numbers) U is subset of B read element numbers from file txt header \"NUMS\" ;",
       {" Header specified but file is not Header Array file."}, false},
      // Refusals that end the statement.
      {"xsubset (by_numbers) U is subset of B ;", {" Expecting 'READ'."}, false},
      {"xsubset (by_numbers) U is subset of B read element numbers to file base ;", {" Expecting 'FROM'."}, false},
      {"xsubset (by_elements) (by_numbers) A is subset of B ;", {" Expecting name of the small set."}, false},
      {"xsubset (by_rows) A is subset of B ;", {" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS)."}, false},
      {"xsubset (by_elements A is subset of B ;", {" Expecting ')'."}, false},
      {"xsubset A is subset B ;", {" Expecting 'OF'."}, false},
      {"xsubset A is subset of \"B\" ;", {" Expecting name of the big set."}, false},
      {"xsubset A is subset of B read ;", {" Expecting ';'."}, false},
      {"xsubset A is subset of B #x ;", {" Expected '#'.", " Expecting ';'."}, false},
  };
  for (const SubsetCase& c : cases) {
    // Each case needs an empty relation table, since an accepted statement is expected to be row 1
    // and numss to be exactly 1 afterwards. The sets are then filled in again for the same reason.
    fresh();
    tables();
    const Result r = subset(only(c.statement));
    EXPECT_EQ(info(), c.info) << c.statement;
    for (const auto& l : c.terminal) EXPECT_TRUE(has_line(" " + l)) << c.statement << "\n" << cap.out;
    EXPECT_EQ(numss, c.recorded ? 1 : 0) << c.statement;
    EXPECT_EQ(r.tbn, c.recorded ? 1 : 0) << c.statement;
    if (!c.recorded) continue;
    EXPECT_EQ(r.stp, c.stp) << c.statement;
    EXPECT_EQ(ssltsn(1), c.small) << c.statement;
    EXPECT_EQ(ssbgsn(1), c.big) << c.statement;
    EXPECT_EQ(r.enfn, c.enfn) << c.statement;
    EXPECT_EQ(r.enhd, c.enhd) << c.statement;
  }
}

TEST_F(ExtraSubsets, ManualReferenceFollowsTheIntertemporalRule) {
  tables();
  subset(only("xsubset A is subset of I1 ;"));
  EXPECT_NE(cap.out.find("[TopicID:kqd2.7.2.1]"), std::string::npos) << cap.out;
}

// A relation declared twice is recorded twice, the second time with the information message; a
// post-simulation set is accepted in a post-simulation statement.
TEST_F(ExtraSubsets, RepeatsAndPostSimulationStatements) {
  tables();
  // Three statements are stored together so that the relations pile up in one table: tbn must run
  // 1, 2, 3, with the repeated A in B getting a row of its own.
  store({"xsubset A is subset of B ;", "xsubset A is subset of B ;", "xsubset P is subset of B ;"});
  EXPECT_EQ(subset(begin(1)).tbn, 1);
  EXPECT_TRUE(info().empty());
  EXPECT_EQ(subset(begin(2)).tbn, 2);
  EXPECT_EQ(info().size(), 3u);
  // With this flag at "y", P in B passes, though the same statement is refused in the case table
  // above. The captured lines are cleared next so that the three from the repeat are not counted
  // against the third statement.
  jqsdec::dfpostsim = "y";
  test_support::captured_unit_lines.clear();
  EXPECT_EQ(subset(begin(3)).tbn, 3);
  EXPECT_TRUE(info().empty());
  EXPECT_EQ(jqsdec::currentpostsim.trim_str(), "y");
  EXPECT_TRUE(jqpflags::semok);
}

// Q does not exist, yet with semchk off there is no message and kqok stays true. The result is 0
// and not the initial -1, so jqsss still sets tbn on this path.
TEST_F(ExtraSubsets, NothingIsLookedUpWithoutSemanticChecks) {
  tables();
  jqpflags::semchk = false;
  const Result r = subset(only("xsubset A is subset of Q ;"));
  EXPECT_EQ(r.tbn, 0);
  EXPECT_EQ(numss, 0);
  EXPECT_TRUE(info().empty());
  EXPECT_TRUE(jqsdec::kqok);
}

// The elements a and A clash once case is ignored. This is a stop with status 4, caught by
// status_of, and not a refusal reported in the info lines.
TEST_F(ExtraSubsets, DuplicateElementsOfTheBigSetStop) {
  tables();
  EXPECT_EQ(status_of([&] { subset(only("xsubset A is subset of DUP ;")); }), 4);
  EXPECT_NE(cap.out.find("(E-Big set has duplicate elements)"), std::string::npos) << cap.out;
}

// The element names come from the element unit's 52-character records when there is one.
TEST_F(ExtraSubsets, ElementNamesFromTheElementUnit) {
  tables();
  ScratchDir dir;
  fio::OpenSpec spec;
  spec.file = dir.file("elements.bin");
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  // The record length must equal the width of the FixedText<52> written below, one record per
  // element.
  spec.recl = 52;
  ASSERT_EQ(fio::open(66, spec), 0);
  // The unit holds other names than the array: A is (x, w) there and C is (X, W).
  std::vector<std::string> names;
  // The names run set after set: A takes indexes 0 and 1, B 2 to 4, C 5 and 6. Index 1 is
  // therefore A's y and index 6 is C's Z; changing them to w and W reverses both answers that the
  // array would give.
  for (const auto& e : elements) names.push_back(e.trim_str());
  names[1] = "w";
  names[6] = "W";
  // Record numbers start at 1, hence k + 1. The name fills the first 12 characters and "long"
  // follows, so a look-up that compared more than those 12 would report a name other than "w".
  for (std::size_t k = 0; k < names.size(); ++k)
    jqptrc(66, static_cast<std::int32_t>(k + 1), FixedText<52>(FixedText<12>(names[k]).str() + "long").view(), errmes);
  jqunits::eltun = 66;
  store({"xsubset A is subset of B ;", "xsubset A is subset of C ;"});
  subset(begin(1));
  EXPECT_EQ(info(), (Lines{" Element \"w\" of the first set \"A\" is not in this set \"B\"."}));
  test_support::captured_unit_lines.clear();
  // A in B was refused and took no row, so this relation is row 1. It is accepted because w
  // matches W, whereas the array would have refused it for y.
  EXPECT_EQ(subset(begin(2)).tbn, 1);
  EXPECT_TRUE(info().empty());
  // The unit number is global and outlives the test, so it goes back to 0 before the unit is
  // closed; otherwise a later look-up would be sent to a closed unit.
  jqunits::eltun = 0;
  fio::close(66);
}

TEST_F(ExtraSubsets, SetAndCoefficientLookUps) {
  tables();
  const StatementContext sc = only("xwrite a ;");
  FArray<std::int32_t, 1> stack(3);
  std::int32_t setno = -1;
  // The set number comes back in setno and is also put in the stack at the position given, here 2.
  // An unknown name gives setno 0 but -1 in the stack, so the two must not be tested alike.
  jqsmst("b", 3, mmnst, numst, stnam, true, 2, stack.view(), "n", setno, sc, errmes);
  EXPECT_EQ(setno, B);
  EXPECT_EQ(stack(2), B);
  jqsmst("nothere", 3, mmnst, numst, stnam, true, 3, stack.view(), "n", setno, sc, errmes);
  EXPECT_EQ(setno, 0);
  EXPECT_EQ(stack(3), -1);
  jqsmst("p", 3, mmnst, numst, stnam, false, 1, stack.view(), "y", setno, sc, errmes);
  EXPECT_EQ(setno, P);
  // The list covers all three calls: the unknown name gave the one message, and P gave none
  // because "y" was passed for the post-simulation state. Any value other than "y" or "n", such as
  // the "x" below, is expected to stop the run.
  EXPECT_EQ(info(), (Lines{" Unknown set."}));
  EXPECT_EQ(status_of([&] { jqsmst("p", 3, mmnst, numst, stnam, false, 1, stack.view(), "x", setno, sc, errmes); }), 4);
  EXPECT_NE(cap.out.find("(E-Unexpected value of CurrentPostsim:x)"), std::string::npos) << cap.out;

  allcs(3, errmes);
  numcs = 2;
  csnam(1) = "COEF";
  csnam(2) = "LATER";
  cspostsim(1) = "n";
  cspostsim(2) = "y";
  FArray<FixedText<15>, 1> vcnam(2);
  vcnam(1) = "p_x";
  vcnam(2) = "later";
  // The name "later" is in both lists and must come back as coefficient 2, so coefficients take
  // precedence over the names in vcnam. A match in vcnam, or none at all, leaves the
  // post-simulation flag blank.
  const struct {
    const char* name;
    bool found;
    char which;
    std::int32_t pos;
    const char* postsim;
  } cases[] = {{"coef", true, 'c', 1, "n"}, {"Later", true, 'c', 2, "y"}, {"P_X", true, 'v', 1, ""},
               {"none", false, ' ', 0, ""}};
  for (const auto& c : cases) {
    // Each output starts at a value the case does not expect, found at the very opposite, so
    // jqsmcv has to set all four even when the name is unknown.
    bool found = !c.found;
    char which = '?';
    std::int32_t pos = -1;
    FixedText<1> psim = "?";
    jqsmcv(c.name, found, which, pos, mmncs, numcs, csnam, 2, 2, vcnam, text_out(psim), errmes);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(which, c.which) << c.name;
    EXPECT_EQ(pos, c.pos) << c.name;
    EXPECT_EQ(psim.trim_str(), c.postsim) << c.name;
  }
}

// ---- implied relations ----

class Implied : public extra_test::ExtraTest {
 protected:
  void SetUp() override {
    ExtraTest::SetUp();
    sets({{"A", {"a"}}, {"B", {"a", "b"}}, {"C", {"a", "b", "c"}}, {"D", {"a", "b", "c", "d"}}, {"PS", {"a"}}});
    stpostsim(5) = "y";
    // The three groups get different iglno and igcno values so that a test can tell which one an
    // added group copied: 30 and 3 point to group 3.
    numig = 3;
    for (std::int32_t g = 1; g <= 3; ++g) {
      igtp(g) = "fl";
      iglno(g) = 10 * g;
      igcno(g) = g;
    }
  }
  // The driver's loop: relation FIRST, then every later one up to the current end of the table.
  void declare(std::int32_t first, bool ignorepostsimss = true) {
    // numss is read again at each turn, so rows appended by jqaddss are handled in the same loop.
    // In the closure test rows 2, 3 and 4 add one row each, taking numss from 3 to 6; rows 5 and 6
    // add none and the loop ends.
    for (std::int32_t r = first; r <= numss; ++r) {
      std::int32_t added = -1;
      jqaddss(r, ignorepostsimss, added, errmes);
    }
  }
  // Pairs are listed in row order, so comparing them checks the order in which relations were
  // added as well as their content.
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (std::int32_t r = 1; r <= numss; ++r) out.emplace_back(ssltsn(r), ssbgsn(r));
    return out;
  }
  using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
};

TEST_F(Implied, SupersetsOfTheBigSetComeFirst) {
  relation(1, 2);  // A in B
  relation(3, 4);  // C in D
  relation(2, 3);  // new: B in C
  std::int32_t added = -1;
  // One call goes one step from the new B in C: D above C gives B in D, then A below B gives A in
  // C. A in D needs a further call on one of the added rows, which is why declare() loops.
  jqaddss(3, true, added, errmes);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(pairs(), (Pairs{{1, 2}, {3, 4}, {2, 3}, {2, 4}, {1, 3}}));
  for (std::int32_t n = 4; n <= 5; ++n) {
    EXPECT_EQ(sstp(n).trim_str(), "s");
    EXPECT_EQ(ssenfn(n), 0);
    EXPECT_TRUE(ssenhd(n).blank());
    EXPECT_EQ(sspostsim(n).trim_str(), "n");
  }
  ASSERT_EQ(numig, 5);
  for (std::int32_t g = 4; g <= 5; ++g) {
    EXPECT_EQ(igtp(g).trim_str(), "ss");
    // Group and relation numbers agree here because both tables held three entries before the
    // call; igtbn is the relation's row.
    EXPECT_EQ(igtbn(g), g);
    EXPECT_EQ(igpostsim(g).trim_str(), "n");
    EXPECT_EQ(ncsrig(g), 0);
    EXPECT_EQ(iglno(g), 30);
    EXPECT_EQ(igcno(g), 3);
  }
  EXPECT_EQ(cap.terminal, (Lines{"  [Statement \"B is subset of D ;\" added by MORVA.]",
                                 "  [Statement \"A is subset of C ;\" added by MORVA.]"}));
  EXPECT_TRUE(info().empty());
}

// A run of new relations through the driver's loop leaves every implied pair recorded once.
TEST_F(Implied, ClosureAfterARunOfRelations) {
  relation(3, 4);  // C in D
  relation(1, 2);  // A in B
  relation(2, 3);  // B in C
  declare(2);
  // A in B sees B in C already recorded; B in C then adds B in D, and A in C adds A in D.
  Pairs want = {{3, 4}, {1, 2}, {2, 3}, {1, 3}, {2, 4}, {1, 4}};
  EXPECT_EQ(pairs(), want);
  // Nothing more follows: a second pass adds nothing and writes nothing.
  cap.terminal.clear();
  declare(1);
  EXPECT_EQ(pairs(), want);
  EXPECT_TRUE(cap.terminal.empty());
  // Every relation is now found directly, and by a chain search too.
  for (const auto& [s, b] : want) {
    bool answer = false;
    std::int32_t level = -1;
    FArray<std::int32_t, 1> stack(5);
    const FArray<std::int32_t, 1>& small = ssltsn;
    const FArray<std::int32_t, 1>& big = ssbgsn;
    jqsmis(s, b, true, mmnss, numss, small.view(), big.view(), answer, level, 5, "DIRECT ONLY", 0, stack.view(),
           errmes);
    EXPECT_TRUE(answer) << s << " " << b;
    // Level 1 means the pair was found as a row of its own. That holds even for A in D, which took
    // two steps to derive.
    EXPECT_EQ(level, 1);
  }
}

// A in B and then B in A: nothing is implied (the pairs would be a set in itself).
TEST_F(Implied, ACycleAddsNothing) {
  relation(1, 2);
  relation(2, 1);
  // Joining the two rows could give only B in B and A in A, and such pairs are skipped.
  declare(2);
  EXPECT_EQ(pairs(), (Pairs{{1, 2}, {2, 1}}));
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(Implied, PostSimulationFlags) {
  // Outside a section only a relation with a post-simulation set is flagged.
  relation(5, 2);  // PS in B
  relation(2, 3);  // B in C
  relation(1, 5);  // A in PS
  declare(2);
  EXPECT_EQ(pairs(), (Pairs{{5, 2}, {2, 3}, {1, 5}, {5, 3}, {1, 2}, {1, 3}}));
  EXPECT_EQ(sspostsim(4).trim_str(), "y");
  // Row 5, A in B, was derived through PS but is not flagged: the two sets of the new relation
  // decide, not the one between them. Row 4, PS in C, is flagged because PS is one of its ends.
  EXPECT_EQ(sspostsim(5).trim_str(), "n");
  EXPECT_EQ(cap.terminal[0], "  [Postsim statement \"PS is subset of C ;\" added by MORVA.]");
  EXPECT_EQ(cap.terminal[1], "  [Statement \"A is subset of B ;\" added by MORVA.]");
  // Inside a section every implied relation is.
  relation(3, 4);  // C in D
  cap.terminal.clear();
  std::int32_t added = 0;
  jqaddss(numss, false, added, errmes);
  // A, B and PS are all recorded below C by now, so C in D adds one relation for each. B in D has
  // no post-simulation set and still gets "y", because false was passed for ignorepostsimss.
  ASSERT_EQ(added, 3);
  for (std::int32_t n = numss - 2; n <= numss; ++n) EXPECT_EQ(sspostsim(n).trim_str(), "y") << n;
  EXPECT_EQ(igpostsim(numig).trim_str(), "y");
  EXPECT_EQ(cap.terminal[0].rfind("  [Postsim statement \"", 0), 0u);
}

TEST_F(Implied, FullTablesStop) {
  relation(1, 2);
  relation(2, 3);
  // The limit equals the rows already in use, so the first implied relation has nowhere to go.
  mmnss = 2;  // no room for A in C
  std::int32_t added = 0;
  EXPECT_EQ(status_of([&] { jqaddss(2, true, added, errmes); }), 4);
  EXPECT_NE(cap.out.find("(Parameter problem with 'MMNSS'.)"), std::string::npos) << cap.out;
  // Room for relations is restored so that the group table, now limited to its current size, is
  // what stops the second call.
  mmnss = 40;
  mmnig = numig;
  cap.out.clear();
  EXPECT_EQ(status_of([&] { jqaddss(2, true, added, errmes); }), 4);
  EXPECT_NE(cap.out.find("(Parameter problem with 'MMNIG'.)"), std::string::npos) << cap.out;
}

// More implied relations than the call's work lists hold stop the run.
TEST_F(Implied, WorkListsHoldFiveHundredRelations) {
  using extra_test::Lines;
  std::vector<std::pair<std::string, Lines>> many;
  for (int s = 1; s <= 503; ++s) many.push_back({cat_text("S", std::to_string(s)), {"a"}});
  fresh();
  sets(many);
  numig = 1;
  // S2 lies in S3 to S503, so the new S1 in S2 implies 501 relations, one more than the lists
  // take. The second half starts at S4 and implies exactly 500.
  for (std::int32_t k = 3; k <= 503; ++k) relation(2, k);  // S2 in each of 501 sets
  relation(1, 2);                                          // new: S1 in S2
  std::int32_t added = 0;
  EXPECT_EQ(status_of([&] { jqaddss(numss, true, added, errmes); }), 4);
  EXPECT_NE(cap.out.find("(Parameter problem with 'MMNEWSS declared locally in JQADDSS'.)"), std::string::npos);
  // Five hundred fit.
  fresh();
  sets(many);
  numig = 1;
  for (std::int32_t k = 4; k <= 503; ++k) relation(2, k);
  relation(1, 2);
  // Here -1 from status_of means that the call returned without a stop. The table then holds 500
  // rows for S2, the new one and 500 implied ones, 1001 in all.
  EXPECT_EQ(status_of([&] { jqaddss(numss, true, added, errmes); }), -1) << cap.out;
  EXPECT_EQ(added, 500);
  EXPECT_EQ(numss, 1001);
}

}  // namespace
