// Argument sets and sizes of coefficients and variables, and the elements that READ, WRITE and
// DISPLAY statements fix, with their checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;
using Pair = std::array<std::int32_t, 2>;

// Sets: 1 REG (r1..r10), 2 SUB (r2, r4, R7, r9: element 3 is element 7 of REG), 3 COM (c1, c2).
// Coefficient 1 over (REG, COM), coefficient 2 a scalar; variable 1 over COM. Statement 1 of each
// table is valid; tests change statement 1 to break it.
class ArgSets : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    tables();
  }
  static void tables() {
    ErrorText e;
    allst("p", 3, e);
    numst = 3;
    const char* names[] = {"REG", "SUB", "COM"};
    const std::int32_t sizes[] = {10, 4, 2};
    // Start of each set's elements in the shared list `stel`: element k of set s sits at stadd(s)
    // + k - 1, so element 3 of SUB is entry 11 + 3 - 1 = 13, "R7".
    const std::int32_t starts[] = {1, 11, 15};
    for (int s = 1; s <= 3; ++s) {
      stnam(s) = names[s - 1];
      ssz(s) = sizes[s - 1];
      stadd(s) = starts[s - 1];
    }
    vqinc3::allel("p", 16, e);
    const char* els[] = {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r2", "r4", "R7", "r9", "c1", "c2"};
    for (int k = 1; k <= 16; ++k) vqinc3::stel(k) = els[k - 1];
    allcs(2, e);
    numcs = 2;
    vqinc1::allcss(2, e);
    // A coefficient's argument sets are a run of `csnind` entries in `csstn` beginning at
    // `csstnp`. Coefficient 1 takes entries 1 and 2, giving sets 1 and 3; the scalar starts at 3,
    // just past them, and uses none.
    csnind(1) = 2;
    csstnp(1) = 1;
    csstn(1) = 1;
    csstn(2) = 3;
    csstnp(2) = 3;
    allvc(1, e);
    numvc = 1;
    vqinc1::allvcs(1, e);
    vcnind(1) = 1;
    vcstnp(1) = 1;
    vcstn(1) = 3;
    xqalrd(1, e);
    xqalwr(1, e);
    xqalds(1, e);
    // READ: coefficient 1 with its first argument fixed to element 3 of SUB.
    rdcsn(1) = 1;
    // A negative argument is a fixed element, here number 3, counted in the set that rdseteltisin
    // names. The positive value of the second argument is a set number, so that argument runs over
    // all of COM.
    rdarg(1, 1) = -3;
    rdseteltisin(1, 1) = 2;
    rdarg(1, 2) = 3;
    // WRITE inside LOOP 1 over COM: first argument over REG, second the LOOP's element.
    wrcsn(1) = 1;
    // With a zero wrseteltisin the argument is a set number. With a positive one, as in the second
    // argument, it is a LOOP number: LOOP 1 currently stands at element 2 of COM.
    wrarg(1, 1) = 1;
    wrseteltisin(1, 1) = 0;
    wrarg(1, 2) = 1;
    wrseteltisin(1, 2) = 3;
    numloopig = 1;
    loopigarray(1).loopvalue = 2;
    // DISPLAY of variable 1 fixed to c2.
    dscsn(1) = -1;
    dsarg(1, 1) = -2;
    dsseteltisin(1, 1) = 3;
  }
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  // Resolves statement 1 of the given kind into seven pairs of set number and element number, one
  // per argument position. Element 0 means the argument runs over its whole set.
  static std::vector<Pair> fixed(std::string_view actp, std::string_view csvctp) {
    std::array<std::int32_t, 7> s{};
    std::array<std::int32_t, 7> el{};
    ErrorText e;
    vqinc5::getrwdseteltargno(actp, csvctp, 1, s, el, e);
    std::vector<Pair> out;
    for (std::size_t i = 0; i < 7; ++i) out.push_back({s[i], el[i]});
    return out;
  }
};

// Fills the unused argument positions with {0, 0}, as the routine under test must return them, so
// that whole results can be compared.
std::vector<Pair> padded(std::vector<Pair> v) {
  v.resize(7, Pair{0, 0});
  return v;
}

TEST_F(ArgSets, SetsAndSizes) {
  ErrorText e;
  std::int32_t nind = -1;
  std::array<std::int32_t, 15> sets{};
  std::array<std::int32_t, 15> sizes{};
  vqinc5::getfullargsetno("cs", 1, nind, sets, e);
  EXPECT_EQ(nind, 2);
  EXPECT_EQ(sets[0], 1);
  EXPECT_EQ(sets[1], 3);
  EXPECT_EQ(sets[2], 0);
  vqinc5::getsizesarray("cs", 1, sizes, e);
  EXPECT_EQ(sizes[0], 10);
  EXPECT_EQ(sizes[1], 2);
  EXPECT_EQ(sizes[14], 1);
  // The arrays still hold the results of coefficient 1, so the checks for the scalar also show
  // that old entries are overwritten: set numbers with 0 and sizes with 1.
  vqinc5::getfullargsetno("cs", 2, nind, sets, e);
  EXPECT_EQ(nind, 0);
  EXPECT_EQ(sets, (std::array<std::int32_t, 15>{}));
  vqinc5::getsizesarray("cs", 2, sizes, e);
  for (std::int32_t v : sizes) EXPECT_EQ(v, 1);
  vqinc5::getsizesarray("vc", 1, sizes, e);
  EXPECT_EQ(sizes[0], 2);

  struct Case {
    const char* tp;
    std::int32_t no;
    const char* text;
  };
  // Two coefficients and one variable exist, so 0, 3 and variable 2 lie just outside the valid
  // numbers.
  const Case bad[] = {{"cs", 0, "E-CSVCNO out of range (cs)"},
                      {"cs", 3, "E-CSVCNO out of range (cs)"},
                      {"vc", 2, "E-CSVCNO out of range (vc)"},
                      {"xx", 1, "E-Unexpected CSVCTP: xx"}};
  for (const Case& c : bad) {
    SCOPED_TRACE(c.text);
    // Without this, the routine name printed by an earlier case would satisfy the check below.
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { vqinc5::getsizesarray(c.tp, c.no, sizes, e); }), 4);
    EXPECT_NE(terminal().find(c.text), std::string::npos);
    EXPECT_NE(terminal().find("GetSizesArray"), std::string::npos);
  }
}

TEST_F(ArgSets, FixedElementsOfStatements) {
  // Element 3 of SUB comes back as element 7 of the coefficient's own set REG.
  EXPECT_EQ(fixed("rd", "cs"), padded({{1, 7}, {3, 0}}));
  // The LOOP's current element, 2, is reported as a fixed element of COM, while the argument over
  // REG stays free.
  EXPECT_EQ(fixed("wr", "cs"), padded({{1, 0}, {3, 2}}));
  EXPECT_EQ(fixed("ds", "vc"), padded({{3, 2}}));
}

TEST_F(ArgSets, StatementChecks) {
  struct Case {
    const char* what;
    const char* actp;
    std::function<void()> change;
    const char* text;
  };
  // Each change breaks one rule of a valid statement 1. For example, -5 asks for element 5 of SUB,
  // which has 4, and LOOP value 3 is beyond the 2 elements of COM; LOOP number 2 fails because
  // numloopig is 1.
  const Case cases[] = {
      {"not in the declared set", "rd", [] { rdarg(1, 1) = -1; rdseteltisin(1, 1) = 3; },
       "E-Element c1           not found in REG"},
      {"read element 0", "rd", [] { rdarg(1, 1) = 0; }, "E-Expect ArgEltNo positive here rd"},
      {"write element 0", "wr", [] { wrarg(1, 1) = 0; wrseteltisin(1, 1) = 1; }, "ArgEltNo(1)=0"},
      {"negative set of a write", "wr", [] { wrseteltisin(1, 2) = -1; }, "E-Expect wrSetEltIsIn to be non-negative"},
      {"LOOP number beyond the LOOPs", "wr", [] { wrarg(1, 2) = 2; }, "E-LOOP number out of range"},
      {"LOOP not running", "wr", [] { loopigarray(1).loopvalue = -1; }, "E-LOOP not running"},
      {"LOOP element beyond its set", "wr", [] { loopigarray(1).loopvalue = 3; }, "E-Element number out of range"},
      {"element beyond its set", "rd", [] { rdarg(1, 1) = -5; }, "E-Element number out of range"},
      {"unknown statement kind", "xx", [] {}, "E-Unexpected ACTP: xx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables are rebuilt for every case, so a change made by one cannot cause the stop
    // expected of the next.
    fresh_tables();
    tables();
    c.change();
    cap.terminal.clear();
    // The coefficient kind is valid throughout, so the stop comes from the changed statement or,
    // in the last case, from the unknown statement kind.
    EXPECT_EQ(status_of([&] { fixed(c.actp, "cs"); }), 4);
    EXPECT_NE(terminal().find(c.text), std::string::npos) << terminal();
    EXPECT_NE(terminal().find("GetRWDSetEltArgNo"), std::string::npos);
  }
}

}  // namespace
