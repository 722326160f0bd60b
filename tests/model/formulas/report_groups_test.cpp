// Groups m00183 to m00194: the number of each kind of call that every group makes on the first pass
// of post-simulation pass 2 and on a later pass, as the groups' descriptions count them, and their
// checked-in listings, followed by the runner.
#include <gtest/gtest.h>

#include "model/formulas/report_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/report_instance.hpp"

namespace {

using report_test::calls;

struct Counts {
  int group;
  const group_runner::Group& (*table)();
  void (*run)(model_program::FormulaArgs&);
  int routines, gated, rwd, sets, subsets, mappings, allocations, map_checks, range_tests;
};

// Routines framed (formulas, set formulas, assertions), of them gated, read/write/display, set,
// subset, mapping statements, allocations, map checks, range tests.
const Counts counts[] = {
    {183, report_groups::m00183_table, report_groups::m00183, 11, 9, 17, 3, 8, 2, 0, 0, 0},
    {184, report_groups::m00184_table, report_groups::m00184, 18, 2, 4, 1, 9, 1, 0, 0, 0},
    {185, report_groups::m00185_table, report_groups::m00185, 4, 0, 0, 3, 39, 3, 1, 0, 0},
    {186, report_groups::m00186_table, report_groups::m00186, 5, 0, 16, 4, 20, 0, 3, 0, 0},
    {187, report_groups::m00187_table, report_groups::m00187, 22, 0, 3, 3, 0, 0, 3, 0, 0},
    {188, report_groups::m00188_table, report_groups::m00188, 24, 16, 3, 0, 0, 0, 0, 0, 0},
    {189, report_groups::m00189_table, report_groups::m00189, 25, 21, 0, 0, 0, 0, 0, 0, 0},
    {190, report_groups::m00190_table, report_groups::m00190, 8, 0, 12, 2, 20, 0, 0, 0, 0},
    {191, report_groups::m00191_table, report_groups::m00191, 12, 0, 2, 5, 20, 0, 0, 0, 0},
    {192, report_groups::m00192_table, report_groups::m00192, 13, 0, 11, 0, 0, 0, 0, 0, 0},
    {193, report_groups::m00193_table, report_groups::m00193, 5, 0, 5, 0, 0, 0, 0, 0, 1},
    {194, report_groups::m00194_table, report_groups::m00194, 0, 0, 0, 0, 0, 0, 0, 1, 0},
};

class ReportGroups : public report_test::Instance {};

TEST_F(ReportGroups, CallsOfEachKindOnTheFirstPassOfPostSimulationPass2) {
  psimmod1::postsimpass2 = true;
  for (const Counts& c : counts) {
    calls.clear();
    run_frame::formula_args().rangetested = false;
    c.run(run_frame::formula_args());
    EXPECT_EQ(count("mem<"), c.routines) << c.group;
    EXPECT_EQ(count("xqdorwd"), c.rwd) << c.group;
    EXPECT_EQ(count("xqst"), c.sets) << c.group;
    EXPECT_EQ(count("xqniss"), c.subsets) << c.group;
    EXPECT_EQ(count("xq1mf"), c.mappings) << c.group;
    EXPECT_EQ(count("xqal1c"), c.allocations) << c.group;
    EXPECT_EQ(count("xqchmr 1 1042"), c.map_checks) << c.group;
    EXPECT_EQ(count("xqcaiv"), c.range_tests) << c.group;
  }
}

// On a pass that is neither the preliminary nor the first one the gated formulas, the mapping
// statements, the map check and the range test make no call; outside post-simulation pass 2
// nothing is allocated.
TEST_F(ReportGroups, LaterPassSkipsTheGatedSteps) {
  run_frame::formula_args().fstpas = false;
  for (const Counts& c : counts) {
    calls.clear();
    c.run(run_frame::formula_args());
    EXPECT_EQ(count("mem<"), c.routines - c.gated) << c.group;
    EXPECT_EQ(count("xqdorwd"), c.rwd) << c.group;
    EXPECT_EQ(count("xq1mf") + count("xqal1c") + count("xqchmr") + count("xqcaiv"), 0) << c.group;
  }
}

TEST_F(ReportGroups, ListingsAreCheckedInAndFollowed) {
  for (const Counts& c : counts) {
    const std::vector<std::string> lines = group_runner::listing(c.table());
    EXPECT_FALSE(lines.empty()) << c.group;
    EXPECT_EQ(lines, listing_check::checked_in(c.group, lines)) << listing_check::listing_file(c.group);
    run_frame::formula_args().rangetested = false;
    listing_check::expect_listing_followed(c.group, c.table(), run_frame::formula_args(), calls);
  }
}

// Statement order where it departs from number order: FnG's set formula before its set statement,
// both after the set and subset statements of VDP; the allocations right after their set
// statements.
TEST_F(ReportGroups, SetFormulaAndAllocationsInTheirPlaces) {
  psimmod1::postsimpass2 = true;
  report_groups::m00183(run_frame::formula_args());
  const std::vector<std::string> listed = listing_check::listed_calls(calls);
  const std::vector<std::string> tail(listed.end() - 9, listed.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"mem< 11099", "xqst 11100", "xqniss 11101", "mem< 11103", "xqst 11102",
                                            "xqniss 11104", "xqniss 11105", "xqniss 11106", "xqniss 11107"}));
  calls.clear();
  report_groups::m00187(run_frame::formula_args());
  const std::vector<std::string> l187 = listing_check::listed_calls(calls);
  const auto at = std::find(l187.begin(), l187.end(), "xqst 11376");
  ASSERT_NE(at, l187.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 6), (std::vector<std::string>{"xqst 11376", "xqal1c 1147", "xqst 11377",
                                                                             "xqal1c 1148", "xqst 11378", "xqal1c 1149"}));
}

}  // namespace
