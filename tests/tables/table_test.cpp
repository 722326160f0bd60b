// Module table: system set names, intersection sets past the start-up capacities, added
// mappings, new-entry initialisers, the allocators of the module and the code names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/table.hpp"
#include "tables/table_alloc.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

// Drives the routines of the table module and then reads the global tables directly, since most
// results land in shared arrays and counters such as numst, numss and nummf rather than in return
// values. The intersection tests build on start_up, which fills the set, subset and expression
// tables; the other tests allocate just the tables they touch. The base fixture frees the tables
// before and after each test, and a test that needs that state again midway calls fresh_tables.
// Calls expected to end in an error run inside status_of, and their message is then looked up in
// the captured output.
class Table : public tables_test::TablesTest {
 protected:
  // Sets 1..n named as given (blank beyond), at start-up capacities: the set tables with
  // capacity n (program side too), the subset table with capacity mmnss_ and numss_ relations.
  static void start_up(std::vector<std::string> names, std::int32_t mmnss_, std::int32_t numss_) {
    ErrorText e;
    const auto n = static_cast<std::int32_t>(names.size());
    allst("p", n, e);
    // The caller must keep numss_ within mmnss_, because the loop at the end writes relation rows
    // 1..numss_ without growing anything.
    allss("p", mmnss_, e);
    xqbas1::xqantermnsing(n, e);
    // Capacity 1 is below the three terms that one intersection stores, so the first jqaddsetint
    // already has to grow this array.
    xqbas1::xqasetexparray(1, e);
    for (std::int32_t s = 1; s <= n; ++s) stnam(s) = names[static_cast<std::size_t>(s - 1)];
    numst = n;
    // Each row gets its own ssmpst value (10, 20, ...), so a growth that loses or shifts rows
    // shows up in a later check.
    for (std::int32_t r = 1; r <= numss_; ++r) {
      ssltsn(r) = 1;
      ssbgsn(r) = 2;
      sstp(r) = "s";
      ssmpst(r) = 10 * r;
    }
    numss = numss_;
  }
};

TEST_F(Table, SystemSetNameIsTheLowestFreeOne) {
  struct Case {
    std::vector<const char*> names;
    const char* expect;
  };
  // Whole names are compared, not beginnings: "SYS1 X" and "SYS10" both leave SYS1 free. The order
  // of the names does not matter either, as SYS3, SYS2, SYS1 still lead to SYS4.
  const Case cases[] = {
      {{}, "SYS1"},
      {{"SYS1", "SYS3"}, "SYS2"},
      {{"sys1"}, "SYS2"},  // names compare case-blind
      {{"SYS2", "SYS10"}, "SYS1"},
      {{"SYS3", "SYS2", "SYS1", "REG"}, "SYS4"},
      {{"SYS1 X", "SYS"}, "SYS1"},
  };
  for (const auto& c : cases) {
    FArray<FixedText<12>, 1> stnam_(static_cast<std::int64_t>(c.names.size()) + 2);  // room beyond numst
    for (std::size_t k = 0; k < c.names.size(); ++k) stnam_(static_cast<std::int64_t>(k) + 1) = c.names[k];
    // For the empty list the array has two entries and SYS1 lands in the second while the count
    // passed is 0. A scan by array size instead of by count would answer SYS2 there.
    stnam_(stnam_.size()) = "SYS1";  // beyond numst: not looked at
    // Starts non-blank so that a result that is appended to, or not written at all, is noticed.
    FixedText<12> name("junk");
    ErrorText e;
    table::jqfindsyssetname(static_cast<std::int32_t>(stnam_.size()), static_cast<std::int32_t>(c.names.size()),
                            stnam_, name, e);
    EXPECT_EQ(name, FixedText<12>(c.expect)) << c.expect;
  }
}

TEST_F(Table, IntersectionNamesLabelsAndExpressions) {
  // Positions in the vector are one below the set numbers: names[2] is set 3 and names[5678] is
  // set 5679. The size is chosen so that two four-digit set numbers meet in one name.
  std::vector<std::string> names(5679);
  names[2] = "REG";
  names[16] = "EU";
  names[1233] = "A";
  names[5677] = "B";
  names[5678] = "C";
  // Subset capacity 2 holds exactly the two relations of the first intersection; the second one
  // has to grow the table.
  start_up(names, 2, 0);
  ErrorText e;
  struct Case {
    std::int32_t s1, s2;
    const char* name;
    const char* label;
  };
  // The rows depend on their order, because each adds a set that the next one sees. S1234INTS5678
  // has 13 characters and loses its last digit; 5679 is cut to the same S1234INTS567, so that row
  // falls back to a system name. SYS1 went to the second row, which makes SYS2 the lowest free
  // one.
  const Case cases[] = {
      {3, 17, "S3INTS17", "Intersection of set 3 \"REG\" and set 17 \"EU\""},
      {3, 17, "SYS1", "Intersection of set 3 \"REG\" and set 17 \"EU\""},  // S3INTS17 taken
      {1234, 5678, "S1234INTS567", "Intersection of set 1234 \"A\" and set 5678 \"B\""},  // cut to 12
      {1234, 5679, "SYS2", "Intersection of set 1234 \"A\" and set 5679 \"C\""},  // cuts to the same name
      {5, 17, "S5INTS17", "Intersection of set 5 \" \" and set 17 \"EU\""},  // blank name: one blank
  };
  // Counts the expression terms stored so far. Each intersection appends three, the two set
  // numbers with a code between them, so the expression of row k starts at 3 * (k - 1) + 1.
  std::int32_t terms_before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t ss_before = numss;
    table::jqaddsetint(c.s1, c.s2, e);
    const std::int32_t n = numst;
    EXPECT_EQ(stnam(n), FixedText<12>(c.name));
    EXPECT_EQ(stlb(n), FixedText<80>(c.label));
    EXPECT_EQ(stnamedby(n), FixedText<1>("s"));
    EXPECT_EQ(sttp(n), FixedText<1>("n"));
    EXPECT_EQ(stelst(n), FixedText<1>("E"));
    EXPECT_EQ(stszst(n), FixedText<1>("e"));
    EXPECT_EQ(stiscn(n), -150);
    EXPECT_EQ(stiecn(n), -150);
    EXPECT_EQ(xqbas1::ntermssetexp(n), 3);
    EXPECT_EQ(xqbas1::numsetsingleton(n), 0);
    EXPECT_EQ(xqbas1::setexparray(terms_before + 1), c.s1);
    EXPECT_EQ(xqbas1::setexparray(terms_before + 2), -4);
    EXPECT_EQ(xqbas1::setexparray(terms_before + 3), c.s2);
    terms_before += 3;
    // Must stop the test on failure, since the lines below index rows numss - 1 and numss. The new
    // set is entered as the smaller one in both relations, first within s1 and then within s2.
    ASSERT_EQ(numss, ss_before + 2);
    EXPECT_EQ(ssltsn(numss - 1), n);
    EXPECT_EQ(ssbgsn(numss - 1), c.s1);
    EXPECT_EQ(ssltsn(numss), n);
    EXPECT_EQ(ssbgsn(numss), c.s2);
    EXPECT_EQ(sstp(numss), FixedText<1>("e"));
    EXPECT_EQ(ssenhd(numss), FixedText<4>(""));
  }
  EXPECT_TRUE(e.blank());
}

TEST_F(Table, IntersectionsPastTheStartUpCapacitiesKeepEveryEntry) {
  // Two sets at capacity 2; the subset table of capacity 3 holds 2 relations (numss = mmnss-1).
  start_up({"A", "B"}, 3, 2);
  // Marker values in columns that jqaddsetint has no reason to change for old sets; they are read
  // back after every round to show that growth copied them.
  stlb(1) = "first set";
  ssz(2) = 7;
  ErrorText e;
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    // The first round pairs sets 1 and 2 and creates set 3. From then on the second operand is 2 +
    // k, the number the new set itself receives: round 2 stores (1, 4) as set 4. No pair repeats,
    // so the lookup below has a single match.
    table::jqaddsetint(1, 2 + (k > 1 ? k : 0), e);
    ASSERT_TRUE(e.blank());
    // The columns are separate arrays, so each one is measured: one left behind at the old
    // capacity would be indexed past its end by the next set.
    for (const std::int64_t len : {stnam.size(), stlb.size(), stelst.size(), stiecn.size(), ssz.size(),
                                   xqbas1::ntermssetexp.size(), xqbas1::numsetsingleton.size()})
      EXPECT_GE(len, numst);
    EXPECT_EQ(mmnst, stnam.size());
    EXPECT_GE(xqbas1::dimntermssetexp, numst);
    EXPECT_GE(xqbas1::dimsetexparray, 3 * k);
    for (const std::int64_t len : {ssltsn.size(), ssbgsn.size(), sstp.size(), ssios.size()}) EXPECT_GE(len, numss);
    // ssmpst must reach one entry further than the other relation columns.
    EXPECT_GE(ssmpst.size(), numss + 1);
    EXPECT_EQ(stnam(1), FixedText<12>("A"));
    EXPECT_EQ(stlb(1), FixedText<80>("first set"));
    EXPECT_EQ(ssz(2), 7);
    EXPECT_EQ(ssbgsn(2), 2);
    EXPECT_EQ(ssmpst(2), 20);
    bool found = false;
    std::int32_t setno = 0;
    table::jqfindsetint(1, 2 + (k > 1 ? k : 0), found, setno, e);
    EXPECT_TRUE(found);
    EXPECT_EQ(setno, 2 + k);
  }
  // Two starting sets plus nine, and two starting relations plus two for each of the nine.
  EXPECT_EQ(numst, 11);
  EXPECT_EQ(numss, 20);
  EXPECT_EQ(xqbas1::setexparray(3 * 9 - 2), 1);  // the last expression: (1 i 11)
  EXPECT_EQ(xqbas1::setexparray(3 * 9), 11);
}

TEST_F(Table, IntersectionLookupIsOrdered) {
  start_up({"A", "B", "C"}, 2, 0);
  ErrorText e;
  table::jqaddsetint(1, 2, e);
  // The same pair again becomes set 5. The lookup has to return 4, the first match, and the pair
  // in reverse order counts as not found.
  table::jqaddsetint(1, 2, e);
  struct Case {
    std::int32_t s1, s2;
    bool found;
    std::int32_t setno;
  };
  for (const Case c : {Case{1, 2, true, 4}, Case{2, 1, false, 0}, Case{1, 3, false, 0}}) {
    // Both outputs start with values that no row expects, so a lookup that leaves either one
    // unwritten fails. Not found must give setno 0.
    bool found = !c.found;
    std::int32_t setno = -1;
    table::jqfindsetint(c.s1, c.s2, found, setno, e);
    EXPECT_EQ(found, c.found) << c.s1 << c.s2;
    EXPECT_EQ(setno, c.setno) << c.s1 << c.s2;
  }
}

TEST_F(Table, AddedMappingsAreKeptOncePerPurpose) {
  ErrorText e;
  // Capacity 1 is used up by the first mapping, so the second distinct one already forces a
  // growth.
  xqallmf("p", 1, e);
  struct Case {
    const char* neededfor;
    std::int32_t dom, cod;
    std::int32_t nummf_after;
  };
  // A mapping is identified by purpose, domain and codomain together. The repeated second row
  // leaves the count at 1, the same pair for "g" adds an entry, and 2 to 1 differs from 1 to 2.
  const Case cases[] = {{"t", 1, 2, 1}, {"t", 1, 2, 1}, {"g", 1, 2, 2}, {"t", 2, 1, 3}, {"t", 3, 4, 4}};
  for (const auto& c : cases) {
    table::jqaddmf(c.neededfor, c.dom, c.cod, e);
    ASSERT_EQ(nummf, c.nummf_after) << c.neededfor << c.dom << c.cod;
    EXPECT_GE(mmnmf, nummf);
  }
  EXPECT_EQ(mfneededforxqorvq(2), FixedText<1>("g"));
  EXPECT_EQ(mfdomain(4), 3);
  EXPECT_EQ(mfcodomain(4), 4);
  EXPECT_EQ(status_of([&] { table::jqaddmf("x", 1, 2, e); }), 4);
  EXPECT_TRUE(error_says("JQADDMF", "E-Unexpected NeededFor: x")) << cap.out;
}

TEST_F(Table, NewInstructionGroupEntry) {
  ErrorText e;
  allig(3, e);
  igtp(2) = "fm";
  igpostsim(2) = "y";
  iglno(2) = igtbn(2) = ncsrig(2) = igcno(2) = 5;
  // Only columns that exist are reset. After allig the igsc column is absent and must not be
  // created by this call; after jqalig below, the same routine sets it to -1.
  table::jqnewig(2);
  EXPECT_EQ(igtp(2), FixedText<2>(""));
  EXPECT_EQ(igpostsim(2), FixedText<1>("n"));
  EXPECT_EQ(iglno(2), -1);
  EXPECT_EQ(igtbn(2), -1);
  EXPECT_EQ(ncsrig(2), -1);
  EXPECT_EQ(igcno(2), -1);
  EXPECT_FALSE(igsc.allocated());  // the translator's columns are left alone

  fresh_tables();
  jqalig("p", 3, 3, e);  // the translator's allocator: the columns that only it allocates too
  igsc(3) = igslineqn(3) = 4;
  igiskw(3) = "y";
  table::jqnewig(3);
  EXPECT_EQ(igsc(3), -1);
  EXPECT_EQ(igslineqn(3), -1);
  EXPECT_EQ(igiskw(3), FixedText<1>("n"));
}

TEST_F(Table, NewSetAndVariableEntries) {
  ErrorText e;
  allst("p", 2, e);
  stnam(2) = "REG";
  stelst(2) = "k";
  stpostsim(2) = "y";
  stisin(2) = 3;
  table::jqnewst(2);
  EXPECT_TRUE(stnam(2).blank());
  EXPECT_EQ(stelst(2), FixedText<1>("u"));
  EXPECT_EQ(stpostsim(2), FixedText<1>("n"));
  EXPECT_EQ(stisin(2), 0);
  table::jqnewvc(1);  // the variable table is not allocated: nothing is written
  jqalvc("p", 2, e);
  vcstat(1) = "b";
  vcsm(1) = true;
  table::jqnewvc(1);
  EXPECT_EQ(vcstat(1), FixedText<1>("c"));
  EXPECT_EQ(vctp(1), FixedText<1>("p"));
  EXPECT_FALSE(vcsm(1));
}

// An allocator of the table and one integer column it allocates.
struct Allocator {
  const char* name;
  // The two numbers are the size wanted and the least size that will do, in that order.
  void (*alloc)(std::string_view, std::int32_t, std::int32_t, ErrorText&);
  // Bound to the global column itself, so the checks see the array again after the allocator has
  // replaced its storage.
  FArray<std::int32_t, 1>& column;
  std::int32_t& capacity;
};

TEST_F(Table, GrowingAllocatorsKeepOrDropTheirEntries) {
  const Allocator allocators[] = {
      {"JQAOMT", table::jqaomt, table::omtvrn, table::mmnomt},
      {"JQABST", table::jqabst, table::bsteqn, table::mmnbst},
      {"JQACSF", table::jqacsf, jqxqcom1::fmcsi, jqxqcom1::mmncsf},
      {"JQASMV", table::jqasmv, jqxqcom1::csmvc, vqinc1::dcsmvc},
      {"JQACST", table::jqacst, jqxqcom1::csstn, table::mmcstn},
      {"JQANIN", table::jqanin, table::extin, table::mmnin},
  };
  for (const auto& a : allocators) {
    SCOPED_TRACE(a.name);
    fresh_tables();
    ErrorText e;
    a.alloc("p", 3, 3, e);
    ASSERT_EQ(a.capacity, 3);
    for (int k = 1; k <= 3; ++k) a.column(k) = 10 + k;
    // Growing from 3 to 5 with "d" keeps 11, 12 and 13 in place.
    a.alloc("d", 5, 4, e);
    ASSERT_EQ(a.column.size(), 5);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(a.column(k), 10 + k);
    // "dnc" also resizes but does not carry entries over: column(1) held 11 and is 0 afterwards.
    a.alloc("dnc", 6, 6, e);
    EXPECT_EQ(a.capacity, 6);
    EXPECT_EQ(a.column(1), 0);
    // "d" with the DESVAL allocation failing falls back to MINVAL, keeping the entries.
    a.column(2) = 7;
    // Armed right before the call, so the attempt at 100 entries is the one that fails and the
    // capacity ends at 8.
    table_alloc::fail_nth_allocation(1);
    a.alloc("d", 100, 8, e);
    EXPECT_EQ(a.capacity, 8);
    EXPECT_EQ(a.column(2), 7);
    cap.out.clear();
    EXPECT_EQ(status_of([&] { a.alloc("x", 9, 9, e); }), 4);
    EXPECT_TRUE(error_says(a.name, "E-Unexpected ACTION")) << cap.out;
    fresh_tables();
    cap.out.clear();
    EXPECT_EQ(status_of([&] { a.alloc("d", 9, 9, e); }), 4);  // nothing allocated to release
    EXPECT_NE(cap.out.find("Trying to deallocate something not allocated"), std::string::npos) << cap.out;
  }
  // Every column of a group follows the capacity.
  ErrorText e;
  table::jqanin("p", 2, 2, e);
  // Written through table and read back through vqinc5, so the two names must refer to one array.
  table::innam(2) = "reg";
  table::jqanin("d", 4, 4, e);
  EXPECT_EQ(vqinc5::innam.size(), 4);
  EXPECT_EQ(vqinc5::innam(2), FixedText<12>("reg"));
  EXPECT_EQ(table::indexinloop.size(), 4);
}

TEST_F(Table, OccurrenceAllocatorsReturnWhenBigEnough) {
  ErrorText e;
  table::jqalvcoccinfo("p", 4, 4, e);
  jqxqcom1::vcoccinfo(4) = 9;
  table::jqalvcoccinfo("d", 3, 3, e);   // big enough: unchanged
  table::jqalvcoccinfo("dnc", 4, 4, e);  // big enough: returns before the action is checked
  EXPECT_EQ(vqinc1::dimvcoccinfo, 4);
  // Six entries exceed the four present, so both occurrence columns grow and entry 4 survives.
  table::jqalvcoccinfo("d", 6, 6, e);
  EXPECT_EQ(jqxqcom1::vcoccinfo(4), 9);
  EXPECT_EQ(jqxqcom1::vcoccsinfo.size(), 6);
  // This table has not been allocated, so there is no early return; the action is looked at and
  // "dnc" is refused.
  EXPECT_EQ(status_of([&] { table::jqaleqoccinfo("dnc", 2, 2, e); }), 4);
  EXPECT_TRUE(error_says("JQALEqOccInfo", "E-Unexpected ACTION")) << cap.out;
}

TEST_F(Table, PlainAllocatorsReCreate) {
  ErrorText e;
  table::jqalzd("p", 2, e);
  table::zdcsn(2) = 5;
  // Unlike the growing allocators, "d" here gives a new zeroed table: the 5 stored in entry 2 is
  // gone.
  table::jqalzd("d", 3, e);
  EXPECT_EQ(table::mmnzd, 3);
  EXPECT_EQ(table::zdcsn(2), 0);
  EXPECT_EQ(table::zdrc.size(), 3);
  EXPECT_EQ(status_of([&] { table::jqavst("d", 2, e); }), 4);
  EXPECT_NE(cap.out.find("Trying to deallocate something not allocated"), std::string::npos) << cap.out;
}

TEST_F(Table, CodeNames) {
  // These counts bound the accepted numbers: 1205 and 418 are the last valid ones, while 0, 1206
  // and 419 are refused below.
  numcs = 1205;
  numvc = 418;
  struct Case {
    const char* kind;
    std::int32_t no;
    const char* name;
  };
  // A letter for the kind followed by the number padded with zeros to five digits, hence the fixed
  // length 6.
  const Case cases[] = {{"cs", 7, "C00007"}, {"cs", 1205, "C01205"}, {"uc", 1, "U00001"}, {"vc", 418, "V00418"}};
  for (const auto& c : cases) {
    FixedText<12> name;
    std::int32_t len = 0;
    ErrorText e;
    table::jqcdcuvn(c.kind, c.no, name, len, e);
    EXPECT_EQ(name, FixedText<12>(c.name));
    EXPECT_EQ(len, 6);
  }
  struct Bad {
    const char* kind;
    std::int32_t no;
    const char* text;
  };
  const Bad bad[] = {{"vc", 0, "E-Unexpected CSVCNO for coef"},
                     {"vc", 419, "E-Unexpected CSVCNO for coef"},
                     {"cs", 1206, "E-Unexpected CSVCNO for coef"},
                     {"xx", 1, "E-Unexpected CSVCTP: xx"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    cap.out.clear();
    FixedText<12> name;
    std::int32_t len = 0;
    ErrorText e;
    EXPECT_EQ(status_of([&] { table::jqcdcuvn(b.kind, b.no, name, len, e); }), 4);
    EXPECT_TRUE(error_says("JQCDCUVN", b.text)) << cap.out;
    // Only the run state is renewed, without a table reset, since the later rows still use the
    // counts set at the top.
    test_support::fresh_run_state();
  }
}

TEST_F(Table, DoublePrecisionCodeNames) {
  ErrorText e;
  jqalcs("p", 2, 2, e);
  numcs = 2;
  // The type decides the outcome once doubleprechere is set: the "r" coefficient gets DBL after
  // its six characters, length 9, while the "i" one is an error.
  cstp(1) = "r";
  cstp(2) = "i";
  table::doubleprechere = true;
  FixedText<12> name;
  std::int32_t len = 0;
  table::jqcdcuvn("cs", 1, name, len, e);
  EXPECT_EQ(name, FixedText<12>("C00001DBL"));
  EXPECT_EQ(len, 9);
  EXPECT_EQ(status_of([&] { table::jqcdcuvn("uc", 2, name, len, e); }), 4);
  EXPECT_TRUE(error_says("JQCDCUVN", "E-Cannot make double precision Coef name for int coeff")) << cap.out;
}

}  // namespace
