// SUBSET statements at run time on tool-made models: blocks by element names, by element numbers
// from a header, by chains and by a set difference; intertemporal offsets; the pass gate; the
// reports of a declaration that does not hold; blocks that would lie outside the subset map.
#include "runtime/sets/subsets.hpp"

#include <gtest/gtest.h>

#include "base/run/xqdebg.hpp"
#include "runtime/sets/map_checks.hpp"
#include "runtime/sets/mappings.hpp"
#include "runtime/sets/set_stores.hpp"
#include "tests/har/har_file_bytes.hpp"
#include "tests/runtime/mappings_fixture.hpp"

namespace {

using mappings_test::Ints;
using mappings_test::MappingsTest;

class Subsets : public MappingsTest {};

// Sets, subsets of every kind read from names and from a file, a mapping and two membership
// functions, all built in the preliminary pass in statement order.
const char* const subset_model = R"(
file BASE old header
set ALL elements North South East West Core
set REG elements south WEST north
set TWO elements West North
set BIG = ALL
subset REG of ALL
subset TWO of REG
set PIK read BASE PIKS
subset PIK of ALL read BASE PNUM
mf REG to ALL
mf TWO to PIK
mapping MAPR from REG to TWO onto
)";

TEST_F(Subsets, AModelsSubsetsAndMembershipFunctionsAreBuiltInThePreliminaryPass) {
  model(cat_text(subset_model, "data base.har PIKS strings 12 core east\ndata base.har PNUM int 2 5 3\n"));
  ASSERT_EQ(run_program(), -1) << out();
  EXPECT_EQ(block(1), (Ints{2, 4, 1}));  // case ignored
  EXPECT_EQ(block(2), (Ints{2, 3}));
  EXPECT_EQ(block(3), (Ints{5, 3}));
  EXPECT_EQ(jqxqcom1::ssmpst(1), 1);
  EXPECT_EQ(jqxqcom1::ssmpst(2), 4);
  EXPECT_EQ(jqxqcom1::ssmpst(3), 6);
  EXPECT_EQ(vqinc6::nssmp, 7);
  EXPECT_TRUE(said("'REG' as a subset of 'ALL'"));
  EXPECT_TRUE(said("'PIK' as a subset of 'ALL'"));
  EXPECT_TRUE(said(" Membership function from \"REG\" to \"ALL\""));
  using namespace jqxqcom1;
  const Ints mf1 = {mfvaluesarray(mfskippos(1) + 1), mfvaluesarray(mfskippos(1) + 2), mfvaluesarray(mfskippos(1) + 3)};
  EXPECT_EQ(mf1, (Ints{2, 4, 1}));
  EXPECT_EQ(mfvaluesarray(mfskippos(2) + 1), 0);  // West is not in PIK
  EXPECT_EQ(mfvaluesarray(mfskippos(2) + 2), 0);
  EXPECT_EQ(topmfvaluesarray, 5);
  // The mapping of REG onto TWO, read by the READ service, is checked in the same pass.
  mappings_test::int_store[coef("MAPR")] = {1, 1, 2};
  EXPECT_EQ(stops([&] { xqchmr(true, coef("MAPR"), errmes); }), -1) << out();
  EXPECT_TRUE(mapping_methods::mapping_checked_has(mapping_methods::mapping_key(coef("MAPR"))));
}

TEST_F(Subsets, TheGateRunsAStatementOnceInThePassWhereItsWorkIsDone) {
  model(subset_model);
  ASSERT_EQ(run_program(1, 4), -1);
  const std::int32_t ig = statement("ss", 1);
  // The first pass after a preliminary pass neither works nor records.
  vqinc1::prelim = false;
  xqrun1::fstpas = true;
  cap.out.clear();
  ASSERT_EQ(stops([&] { xqniss(ig, errmes); }), -1);
  EXPECT_EQ(out(), "");
  EXPECT_FALSE(mapping_methods::mapping_checked_has("5"));
  EXPECT_LE(jqxqcom1::ssmpst(1), 0);
  // In the preliminary pass it works once; a second call is silent.
  vqinc1::prelim = true;
  xqrun1::fstpas = false;
  ASSERT_EQ(stops([&] { xqniss(ig, errmes); }), -1) << out();
  EXPECT_TRUE(said("'REG' as a subset of 'ALL'"));
  cap.out.clear();
  vqinc6::ssmp(1) = 99;
  ASSERT_EQ(stops([&] { xqniss(ig, errmes); }), -1);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(vqinc6::ssmp(1), 99);
  EXPECT_EQ(mapping_methods::mapping_checked.dict_name.view(), "Map Checks");
  EXPECT_EQ(mapping_methods::mapping_checked.buckets(), 40);
}

TEST_F(Subsets, ElementNamesThatAreNotInTheBigSetStopWithTheReport) {
  struct Row {
    std::string model;
    std::vector<std::string> lines;  // lines of the report, in order
    std::string stop;
    int status = 1;
    void (*edit)() = nullptr;  // a change of the loaded tables
  };
  const Row rows[] = {
      {"set ALL elements a b\nset SML elements b c\nsubset SML of ALL\n",
       {"Must stop because set 'SML' is not", "  a subset of the set 'ALL'. This is because",
        "   element 'c' of set 'SML' is not", "    an element of set 'ALL'."},
       "E-Subset declaration not satisfied"},
      {"set ALL elements a b\nset S@c elements c\nsubset S@c of ALL\n",
       {"   element 'c' of set 'S@c' is not",
        " Please note that the set 'S@c' is probably a set",
        "  introduced by MORVA to handle the quoted element", "  \"c\" in a statement in your MORVA Input file.",
        "[TopicID:kqd2.4.2.4]"},
       "E-Subset declaration not satisfied"},
      // The names a table file lists are refused repeated as it is read: a repeat met here is the program's.
      {"set ALL elements a b c\nset SML elements b\nsubset SML of ALL\n", {}, "E-Found duplicate elements in set ALL",
       4, [] { vqinc3::stel(jqxqcom1::stadd(1) + 2) = "A"; }},
  };
  for (const Row& r : rows) {
    model(cat_text("file BASE old header\n", r.model));
    if (r.edit) r.edit();
    EXPECT_EQ(run_program(), r.status) << r.model;
    std::size_t at = 0;
    for (const std::string& l : r.lines) {
      at = out().find(l, at);
      EXPECT_NE(at, std::string::npos) << l << "\n" << out();
    }
    EXPECT_TRUE(said(r.stop)) << out();
    fresh_row();
  }
}

// A subset table whose small set is one made by a later statement (a file that does not belong to
// the program) is the file's fault, named as such.
TEST_F(Subsets, ASmallSetWithoutItsSizeYetIsAFileThatDoesNotMatch) {
  model("file BASE old header\nset ALL elements a b\nset SML elements b\nsubset SML of ALL\nset LATE elements a\n"
        "value SSLS 1 3\n");
  EXPECT_EQ(run_program(), 1) << out();
  EXPECT_TRUE(said(" The auxiliary table file does not match the program: subset 1 names set 3 ('LATE', header "
                   "'SSLS') as its small set, which has no size yet."))
      << out();
  EXPECT_TRUE(said("(E-Unexpected SSZ of small set)")) << out();
}

TEST_F(Subsets, BothNameMethodsAgreeUnderDebugSwitch249) {
  model(subset_model);
  xqdebg::debg[249] = 1;
  ASSERT_EQ(run_program(1, 6), -1) << out();
  xqdebg::debg[249] = 0;
  EXPECT_EQ(block(1), (Ints{2, 4, 1}));
  EXPECT_EQ(block(2), (Ints{2, 3}));
}

TEST_F(Subsets, ElementNumbersFromAHeaderAreCheckedForShapeRangeAndRepeats) {
  struct Row {
    std::string data;  // header PNUM
    Ints block;
    std::vector<std::string> lines;
    std::string stop;
  };
  const Row rows[] = {
      {"int 2x1 5 3", {5, 3}, {}, ""},
      {"int 1x2 1 2", {1, 2}, {}, ""},
      {"int 3 1 2 3", {}, {"At header 'PNUM' expected 2 integers but found 3."}, "E-Size mismatch"},
      {"int 2x2 1 2 3 4", {}, {"At header 'PNUM' expected vector of 2 integers but", "   found a matrix of size 2 by 2."},
       "E-Matrix found when vector expected"},
      {"int 2 0 1", {}, {"At header 'PNUM' expected numbers between one and 5", "    but one is equal to 0."},
       "E-Value out of range"},
      {"int 2 4 4", {}, {"At header 'PNUM' expected numbers to be distinct,but", "   found two equal to 4."},
       "E-Values not distinct"},
  };
  for (const Row& r : rows) {
    model(cat_text(subset_model, "data base.har PIKS strings 12 core east\ndata base.har PNUM ", r.data, "\n"));
    const int status = run_program(1, 8);
    if (r.stop.empty()) {
      ASSERT_EQ(status, -1) << r.data << "\n" << out();
      EXPECT_EQ(block(3), r.block) << r.data;
    } else {
      EXPECT_EQ(status, 1) << r.data;
      for (const std::string& l : r.lines) EXPECT_TRUE(said(l)) << l << "\n" << out();
      EXPECT_TRUE(said(r.stop)) << out();
    }
    fresh_row();
  }
}

// A header of element numbers or names that claims more than its file holds is a damaged file, stopped before
// room is made for them.
TEST_F(Subsets, ElementNumbersPastTheirFileStopAsADamagedFile) {
  for (const std::int32_t count : {2000000000, 100000}) {
    model(cat_text(subset_model, "data base.har PIKS strings 12 core east\ndata base.har PNUM int 2x1 5 3\n"));
    const auto bytes = har_test::cat({har_test::v1_strings("PIKS", "picks", {"core", "east"}, 12),
                                      har_test::v1_head("PNUM", "2I", "FULL", "numbers", {count, 1}),
                                      har_test::v1_matrix_i("LAST", "last", 1, 1, {1})});
    make_file("base.har", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(run_program(1, 8), 1) << out();
    EXPECT_TRUE(said(cat_text("E-Damaged Header Array file: PNUM ", std::to_string(count)))) << out();
    fresh_row();
    // The same count of the set's element names.
    model(cat_text(subset_model, "data base.har PIKS strings 12 core east\ndata base.har PNUM int 2x1 5 3\n"));
    const auto names = har_test::cat({har_test::v1_head("PIKS", "1C", "FULL", "picks", {count, 12}),
                                      har_test::strings_block({"core", "east"}, 12),
                                      har_test::v1_matrix_i("LAST", "last", 1, 1, {1})});
    make_file("base.har", std::string(reinterpret_cast<const char*>(names.data()), names.size()));
    EXPECT_EQ(run_program(1, 8), 1) << out();
    EXPECT_TRUE(said(cat_text("E-Damaged Header Array file: PIKS ", std::to_string(count)))) << out();
    fresh_row();
  }
}

// Three elements in any order; a repeat among unordered values.
TEST_F(Subsets, DistinctNumbersInAnyOrderAreAccepted) {
  model(R"(
file BASE old header
set ALL elements a b c d
set PIK size 3
subset PIK of ALL read BASE PNUM
data base.har PNUM int 3 3 1 2
)");
  ASSERT_EQ(run_program(), -1) << out();
  EXPECT_EQ(block(1), (Ints{3, 1, 2}));
  fresh_row();
  model(R"(
file BASE old header
set ALL elements a b c d
set PIK size 3
subset PIK of ALL read BASE PNUM
data base.har PNUM int 3 3 1 3
)");
  EXPECT_EQ(run_program(), 1);
  EXPECT_TRUE(said("found two equal to 3.")) << out();
  // 1 is the first value with an equal one later, though the 2s repeat first.
  fresh_row();
  model(R"(
file BASE old header
set ALL elements a b c d
set PIK size 4
subset PIK of ALL read BASE PNUM
data base.har PNUM int 4 1 2 2 1
)");
  EXPECT_EQ(run_program(), 1);
  EXPECT_TRUE(said("found two equal to 1.")) << out();
}

// A chain of subset statements: TWO of REG, REG of ALL, then TWO of ALL composed from them.
const char* const chain_model = R"(
file BASE old header
set ALL elements a b c d e
set REG elements e c a
set TWO elements a e
subset REG of ALL
subset TWO of REG
subset TWO of ALL
subset ALL of ALL
value SSTP 3 "s"
value SSTP 4 "s"
)";

TEST_F(Subsets, AChainComposesTheBlocksOfEarlierStatements) {
  model(chain_model);
  xqdebg::debg[243] = 1;  // compose even though the names are known
  const int status = run_program();
  xqdebg::debg[243] = 0;
  ASSERT_EQ(status, -1) << out();
  EXPECT_EQ(block(1), (Ints{5, 3, 1}));
  EXPECT_EQ(block(2), (Ints{3, 1}));
  EXPECT_EQ(block(3), (Ints{1, 5}));
  EXPECT_EQ(block(4), (Ints{1, 2, 3, 4, 5}));  // the identity
}

TEST_F(Subsets, AChainThroughAnUnfilledOrDamagedBlockIsAProgramError) {
  struct Row {
    std::int64_t entry;  // written into the second entry of REG's block before the chain
    std::string stop;
  };
  const Row rows[] = {{0, "E-Subset map entry out of range"}, {6, "E-Subset map entry out of range"}};
  for (const Row& r : rows) {
    model(chain_model);
    ASSERT_EQ(run_program(1, 5), -1) << out();
    vqinc6::ssmp(jqxqcom1::ssmpst(1) + 2) = r.entry;  // REG's third entry, which TWO's "a" reaches
    xqdebg::debg[243] = 1;
    const int status = run_program(6, 6);
    xqdebg::debg[243] = 0;
    EXPECT_EQ(status, 4) << out();
    EXPECT_TRUE(said(r.stop)) << out();
    EXPECT_TRUE(said("Entry 3 of the map of subset statement 1 (3 entries) holds ")) << out();
    fresh_row();
  }
}

TEST_F(Subsets, ABlockNeverReservedIsNotWritten) {
  // Without a preliminary pass nothing reserves the block; the write must not go to entry 0.
  model(subset_model);
  vqinc1::prelim = false;
  vqinc1::dopre = false;
  xqrun1::fstpas = true;
  ASSERT_EQ(run_program(1, 2), -1) << out();
  EXPECT_EQ(run_program(5, 5), 4);
  EXPECT_TRUE(said("E-DSSMP problem")) << out();
  fresh_row();
  // xqssel alone with a skip that would run past the store.
  model(subset_model);
  ASSERT_EQ(run_program(1, 4), -1);
  EXPECT_EQ(stops([&] { xqssel(2, 1, vqinc6::dssmp - 1, errmes); }), 4);
  EXPECT_TRUE(said("E-DSSMP problem"));
  // Element numbers for a block never reserved (start 0): stopped before the file is touched.
  cap.out.clear();
  using namespace jqxqcom1;
  EXPECT_EQ(stops([&] {
              xqssen(1, xqrun1::lfnord, 1, mmnfl, afn, afs, xqrun1::rdun, "PNUM", 2, 5, -1, errmes);
            }),
            4);
  EXPECT_TRUE(said("E-DSSMP problem"));
  EXPECT_FALSE(said("Opened"));
}

// Set difference: DIF = ALL - TAK, with TAK a subset of ALL.
class Difference : public Subsets {
 protected:
  void prepare(std::int32_t difsize, const std::string& taken = "d b") {
    const std::string taken_set = taken.empty() ? "size 0" : "elements " + taken;
    model(cat_text("file BASE old header\nset ALL elements a b c d e\nset TAK ", taken_set,
                   "\nset DIF size ", decimal_text(difsize), "\nsubset TAK of ALL\nsubset DIF of ALL\n"));
    ASSERT_EQ(run_program(1, 4), -1) << out();
    using namespace jqxqcom1;
    const std::int32_t dif = set("DIF"), all = set("ALL"), tak = set("TAK");
    stisin(dif) = all;
    stiein(dif) = tak;
    stiscn(dif) = -100;
    stiecn(dif) = -100;
    sstp(2) = "C";
  }
  int difference() { return stops([&] { xqssc(statement("ss", 2), errmes); }); }
};

TEST_F(Difference, TheBlockHoldsTheBigSetsElementsNotTakenAway) {
  prepare(3);
  ASSERT_EQ(difference(), -1) << out();
  EXPECT_EQ(block(2), (Ints{1, 3, 5}));
  EXPECT_EQ(vqinc6::nssmp, 2 + 3 + 3);  // grown once more by the size of the small set
  EXPECT_TRUE(said("'DIF' as a subset of 'ALL'"));
  EXPECT_EQ(difference(), -1);  // the second call does nothing
  fresh_row();
  // Nothing taken away: the whole big set.
  prepare(5, "");
  ASSERT_EQ(difference(), -1) << out();
  EXPECT_EQ(block(2), (Ints{1, 2, 3, 4, 5}));
}

TEST_F(Difference, ACountThatDisagreesStopsBeforeWritingPastTheBlock) {
  prepare(2);
  xqniss2(2, errmes);  // DIF's block reserved now, as xqssc would
  const std::int64_t after = jqxqcom1::ssmpst(2) + 2;
  xqincpi8(after, vqinc6::dssmp, "DSSMP", errmes);
  vqinc6::ssmp(after) = 77;  // the entry after DIF's block
  EXPECT_EQ(difference(), 1);
  EXPECT_TRUE(said("ssz(litstn) /= nfound")) << out();
  EXPECT_EQ(vqinc6::ssmp(after), 77);
  fresh_row();
  prepare(4);
  EXPECT_EQ(difference(), 1);
  EXPECT_TRUE(said("ssz(litstn) /= nfound"));
}

TEST_F(Subsets, IntertemporalSubsetsGetTheirOffset) {
  struct Row {
    std::string big, small;  // element names
    char status;             // stelstorig of the small set: "=" names, "i" integer elements
    std::int32_t stist_small, stist_big;
    std::int64_t offset;
    std::vector<std::string> lines;
    std::string stop;
  };
  const Row rows[] = {
      {"y1 y2 y3 y4 y5", "y3 y4", '=', 0, 0, 2, {}, ""},
      {"y1 y2 y3 y4 y5", "y2 y4", '=', 0, 0, 1,
       {"Intertemporal set SML is not a subset of intertemporal set ALL.",
        " The elements of SML have gaps or do not respect the order of ALL.", "[TopicID:kqd2.7.2.1]"},
       "E-Not an intertemporal subset"},
      {"y1 y2 y3 y4 y5", "y4 y5", 'i', 2003, 2000, 3, {}, ""},
      {"y1 y2 y3 y4 y5", "y4 y5", 'i', 2004, 2000, 4, {"The last element of 'SML' is not in 'ALL'."}, "E-Not a subset"},
      {"y1 y2 y3 y4 y5", "y4 y5", 'i', 1999, 2000, -1, {"The first element of 'SML' is not in 'ALL'."},
       "E-Not a subset"},
  };
  for (const Row& r : rows) {
    model(cat_text("file BASE old header\nset ALL elements ", r.big, "\nset SML elements ", r.small,
                   "\nsubset SML of ALL\n"));
    ASSERT_EQ(run_program(1, 2), -1);
    using namespace jqxqcom1;
    const std::int32_t sml = set("SML"), all = set("ALL");
    sttp(sml) = "i";
    sttp(all) = "i";
    stelstorig(sml) = std::string(1, r.status);
    stist(sml) = r.stist_small;
    stist(all) = r.stist_big;
    const int status = stops([&] { xqiss(statement("ss", 1), errmes); });
    if (r.stop.empty()) {
      EXPECT_EQ(status, -1) << out();
    } else {
      EXPECT_EQ(status, 1) << out();
      EXPECT_TRUE(said(r.stop)) << out();
    }
    EXPECT_EQ(ssios(1), r.offset) << r.small;
    for (const std::string& l : r.lines) EXPECT_TRUE(said(l)) << l << "\n" << out();
    fresh_row();
  }
}

TEST_F(Subsets, SubsetStatementsBeforeAStatementAreCounted) {
  model(subset_model);
  struct Row {
    std::int32_t igno, count;
  };
  for (const Row r : {Row{1, 0}, Row{6, 1}, Row{7, 2}, Row{12, 3}}) {
    std::int32_t n = -1;
    xqnssbf(r.igno, n, errmes);
    EXPECT_EQ(n, r.count) << r.igno;
  }
}

}  // namespace
