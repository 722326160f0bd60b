// Lists laid out by running sums: eqstn by stored starts, fmlhsmapinfo blocks and udcvi lists.
#include <gtest/gtest.h>

#include <vector>

#include "tables/jqxqcom1_formulas.hpp"
#include "tables/table_lists.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

// Checks tables whose lists lie one after another in a shared array, so that a list starts at one
// plus the sizes before it. The other tests cover how the statement tables are allocated and a
// fixed-size list that keeps the longest times.
class Lists : public tables_test::TablesTest {};

// Shifts the vector's 0-based values to entries 1 and up; the column must already be allocated at
// least that long.
void set_column(FArray<std::int32_t, 1>& col, const std::vector<std::int32_t>& v) {
  for (std::size_t i = 0; i < v.size(); ++i) col(static_cast<std::int64_t>(i + 1)) = v[i];
}

TEST_F(Lists, StartsAndTotalsByRunningSums) {
  ErrorText e;
  alleq(3, e);
  set_column(eqnind, {2, 0, 3});
  // Sizes 2, 0, 3 give starts 1, 3, 3: an empty list takes no entry and shares its start with the
  // next one.
  table_lists::fill_list_starts(eqnind, 3, eqstnp);
  EXPECT_EQ(eqstnp(1), 1);
  EXPECT_EQ(eqstnp(2), 3);
  EXPECT_EQ(eqstnp(3), 3);
  EXPECT_EQ(table_lists::list_total(eqnind, 3), 5);  // equation 3 in entries 3 to 5

  struct Case {
    std::vector<std::int32_t> sizes;
    std::vector<std::int64_t> starts;
    std::int64_t total;
  };
  const Case cases[] = {
      {{0, 3, 2}, {1, 1, 4}, 5},  // formula blocks: 2 in 1..3, 3 in 4..5
      {{0, 0, 0}, {1, 1, 1}, 0},
      {{2, 1}, {1, 3}, 3},  // update lists: update 2's list is entry 3
  };
  for (const auto& c : cases) {
    FArray<std::int32_t, 1> sizes(static_cast<std::int64_t>(c.sizes.size()));
    set_column(sizes, c.sizes);
    const auto n = static_cast<std::int32_t>(c.sizes.size());
    for (std::int32_t k = 1; k <= n; ++k)
      EXPECT_EQ(table_lists::list_start(sizes, k), c.starts[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(table_lists::list_total(sizes, n), c.total);
  }
}

TEST_F(Lists, AllocatorsOfTheStatementTables) {
  ErrorText e;
  allud(1, e);
  alludcvi(1, e);
  EXPECT_EQ(udtp.size(), 1);
  EXPECT_EQ(udcvi.size(), 1);
  allfm(4, e);
  EXPECT_EQ(mmnfm, 4);
  EXPECT_EQ(fmloopcontrolchecktype.size(), 4);
  cap.out.clear();
  // The first call allocates, so the stop with status 1 comes from repeating it on an allocated
  // table.
  EXPECT_EQ(status_of([&] { alleqs(2, e); alleqs(2, e); }), 1);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:ALLEQS)"), std::string::npos) << cap.out;

  fresh_tables();
  jqaleq("p", 2, e);
  eqnam(1) = "E_ONE";
  // Growing with "d" does not carry the equation names over, so slot 1 comes back blank.
  jqaleq("d", 5, e);
  EXPECT_EQ(mmneq, 5);
  EXPECT_TRUE(eqnam(1).blank());
  EXPECT_EQ(eqendformula_cno(5), -1);
}

TEST_F(Lists, SubmatrixTopListKeepsTheLongestTimes) {
  // The first ten calls fill the list; then time 5 replaces the 1, and time 6 replaces one of the
  // two 2s.
  for (int k = 1; k <= 12; ++k) enter_smtopcpuinfo(k, 100 + k, static_cast<float>(k % 7 + 1));
  // Times 2..7, 1, 2..6 (k = 1..12): the 10 longest stay, the 1.0 and one 2.0 are replaced.
  float sum = 0.0f;
  for (int s = 1; s <= mmsmtopcpuinfo; ++s) {
    EXPECT_GE(smtopcpuinfo(s).cpu, 2.0f) << s;
    sum += smtopcpuinfo(s).cpu;
  }
  // The twelve times add up to 48, so 45 must remain; this catches a wrong replacement that the
  // lower bound alone would miss.
  EXPECT_FLOAT_EQ(sum, 48 - 1 - 2);
  EXPECT_FLOAT_EQ(minsmtopcputime, 2.0f);
  EXPECT_EQ(smtopcpuinfo(minsmtopcpupos).cpu, 2.0f);
}

}  // namespace
