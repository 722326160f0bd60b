// The left-hand-side mapping check on tool-made models: collisions of one mapped index, pairs of
// arguments over one index, an unmapped second index, the limits of 5 values and 10 patterns, the
// once-per-run rule and a record that ends early.
#include "runtime/sets/lhs_map_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/jqxqcom1_formulas.hpp"
#include "tables/vqinc5.hpp"
#include "tests/runtime/mappings_fixture.hpp"

namespace {

using mappings_test::int_store;
using mappings_test::MappingsTest;

std::string elements(const std::string& stem, int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += " " + stem + std::to_string(k);
  return s;
}

class LhsMaps : public MappingsTest {
 protected:
  // Sets RR (NR elements), CC (NC) and JJ (2), the mapping MAP from RR to CC with VALUES, and
  // three formulas: X(MAP(r)), Y(MAP(r), r) and Z(MAP(r), j).
  void load(int nr, int nc, const std::vector<std::int32_t>& values) {
    model(cat_text("set RR elements", elements("r", nr), "\nset CC elements", elements("c", nc),
                   "\nset JJ elements j1 j2\nmapping MAP from RR to CC\ncoef X over CC\ncoef Y over CC RR\n",
                   "coef Z over CC JJ\nformula X\nformula Y\nformula Z\n"));
    ASSERT_EQ(run_program(1, 3), -1) << out();
    int_store[coef("MAP")] = values;
    vqinc5::innam = FArray<FixedText<12>, 1>{};
    vqinc5::innam.allocate(3);
    vqinc5::innam(1) = "r";
    vqinc5::innam(2) = "j";
    vqinc5::innam(3) = "t";
    const std::int32_t rr = set("RR"), jj = set("JJ"), map = coef("MAP");
    const std::vector<std::vector<std::int32_t>> records = {
        {1, 1, rr, coef("X"), 1, map, 0, 1, 0, 0},
        {1, 1, rr, coef("Y"), 1, map, 0, 1, 0, 0, 0, 1, 0, 0},
        {2, 1, rr, 2, jj, coef("Z"), 1, map, 0, 1, 0, 0, 0, 2, 0, 0},
    };
    std::vector<std::int32_t> all;
    for (std::size_t f = 0; f < records.size(); ++f) {
      jqxqcom1::fmsizelhsmapinfo(static_cast<std::int64_t>(f + 1)) = static_cast<std::int32_t>(records[f].size());
      all.insert(all.end(), records[f].begin(), records[f].end());
    }
    jqxqcom1::fmlhsmapinfo = FArray<std::int32_t, 1>{};
    jqxqcom1::fmlhsmapinfo.allocate(static_cast<std::int64_t>(all.size()));
    for (std::size_t k = 0; k < all.size(); ++k) jqxqcom1::fmlhsmapinfo(static_cast<std::int64_t>(k + 1)) = all[k];
    cap.out.clear();
  }
  int check(std::int32_t f) { return stops([&] { xqchfmlhsmap(statement("fm", f), errmes); }); }
  // Terminal lines carry one leading blank.
  bool has(std::string_view line) const { return has_line(cat_text(" ", line)); }
};

TEST_F(LhsMaps, TwoIndexValuesReachingOneComponentAreReportedAndStopTheRun) {
  load(4, 3, {1, 2, 2, 3});
  EXPECT_EQ(check(1), 1);
  const std::string line = decimal_text(jqxqcom1::iglno(statement("fm", 1)));
  EXPECT_TRUE(has(" %% The set mappings on LHS of Formula for \"X\" at")) << out();
  EXPECT_TRUE(has(cat_text("   line number ", line, " lead to multiple values assigned to the component.")));
  EXPECT_TRUE(has("   Below is a detailed description of the encountered collisions"));
  EXPECT_TRUE(has("   Found problem for LHS mapping at indices marked with '?':"));
  EXPECT_TRUE(has("   X(MAP(r))"));
  EXPECT_TRUE(has("         ?"));
  EXPECT_TRUE(has("   The following index patterns were produced by the following values of index \"r\":"));
  EXPECT_TRUE(has("   r = \"r2\"            --->  \"c2\"")) << out();
  EXPECT_TRUE(has("   r = \"r3\"            --->  \"c2\""));
  EXPECT_FALSE(said("\"r1\""));
  EXPECT_TRUE(said("Repeated index in mapping on LHS leads to ambiguous expression"));
}

TEST_F(LhsMaps, ArgumentsOverTheSameIndexFormOneKeyAndAnUnmappedIndexFormsNoGroup) {
  load(4, 3, {1, 2, 2, 3});
  EXPECT_EQ(check(2), -1) << out();  // (MAP(r), r) never repeats
  EXPECT_EQ(out(), "");
  EXPECT_EQ(check(3), 1);  // only r's group is tested
  EXPECT_TRUE(has("   Z(MAP(r),j)")) << out();
  EXPECT_TRUE(has("         ?"));
  EXPECT_TRUE(has("   r = \"r2\"            --->  \"c2\""));
}

TEST_F(LhsMaps, ALoopIndexNeverStartsAGroup) {
  load(4, 3, {1, 2, 2, 3});
  // X(MAP(t)) with t the index of an enclosing LOOP over RR: no ALL index, nothing to compare.
  const std::vector<std::int32_t> record = {0, coef("X"), 1, coef("MAP"), 0, 1003, 0, set("RR")};
  jqxqcom1::fmsizelhsmapinfo(1) = static_cast<std::int32_t>(record.size());
  for (std::size_t k = 0; k < record.size(); ++k) jqxqcom1::fmlhsmapinfo(static_cast<std::int64_t>(k + 1)) = record[k];
  EXPECT_EQ(check(1), -1) << out();
  EXPECT_EQ(out(), "");
}

TEST_F(LhsMaps, AtMostFiveValuesAndTenPatternsAreShown) {
  struct Row {
    int nr, nc;
    std::vector<std::int32_t> values;
    std::vector<std::string> lines;
    int value_lines;  // lines "   r = ..."
  };
  std::vector<std::int32_t> pairs;
  for (int k = 1; k <= 24; ++k) pairs.push_back((k + 1) / 2);
  const Row rows[] = {
      {8, 2, {1, 1, 1, 1, 1, 1, 1, 1},
       {"   3 more collisions have been found for this pattern but are not shown here"}, 5},
      {24, 12, pairs, {"   4 more Collisions were found for this index but are not shown here"}, 20},
  };
  for (const Row& r : rows) {
    load(r.nr, r.nc, r.values);
    EXPECT_EQ(check(1), 1);
    for (const std::string& l : r.lines) EXPECT_TRUE(has(l)) << l << "\n" << out();
    int shown = 0;
    for (const std::string& l : cap.terminal) shown += l.rfind("    r = ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shown, r.value_lines) << out();
    fresh_row();
  }
}

TEST_F(LhsMaps, AFormulaIsCheckedOnceInThePassWhereItsWorkIsDone) {
  load(4, 3, {1, 2, 2, 3});
  vqinc1::prelim = false;
  xqrun1::fstpas = true;  // the first pass after a preliminary pass
  EXPECT_EQ(check(1), -1);
  EXPECT_EQ(out(), "");
  vqinc1::prelim = true;
  xqrun1::fstpas = false;
  int_store[coef("MAP")] = {1, 2, 3, 3};
  EXPECT_EQ(check(1), 1);
  int_store[coef("MAP")] = {1, 2, 3, 3};
  cap.out.clear();
  EXPECT_EQ(check(1), -1);  // entered before the check: not checked again
  EXPECT_EQ(out(), "");
}

TEST_F(LhsMaps, ARecordThatEndsEarlyIsAProgramError) {
  load(4, 3, {1, 2, 3, 1});
  jqxqcom1::fmsizelhsmapinfo(1) = 6;  // cut inside the first argument
  EXPECT_EQ(check(1), 4);
  EXPECT_TRUE(said("Formula 1: its left-hand-side mapping record of 6 entries ends early.")) << out();
  EXPECT_TRUE(said("E-LHS mapping record too short"));
  // A statement that is no formula.
  EXPECT_EQ(stops([&] { xqchfmlhsmap(1, errmes); }), 4);
  EXPECT_TRUE(said("E-Expect formula"));
}

}  // namespace
