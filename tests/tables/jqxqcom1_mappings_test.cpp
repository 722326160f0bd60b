// The mapping table and its value vector: lookup, allocators, and the growth rule of the values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/jqxqcom1_mappings.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

class Mappings : public tables_test::TablesTest {};

TEST_F(Mappings, FindmfnumberGivesTheLowestMatch) {
  ErrorText e;
  xqallmf("p", 4, e);
  const std::int32_t dom[] = {3, 1, 1, 1};
  const std::int32_t cod[] = {4, 2, 2, 2};
  const char* prog[] = {"t", "g", "t", "t"};
  for (int k = 1; k <= 4; ++k) {
    mfdomain(k) = dom[k - 1];
    mfcodomain(k) = cod[k - 1];
    mfneededforxqorvq(k) = prog[k - 1];
  }
  struct Case {
    std::int32_t dom, cod;
    const char* prog;
    std::int32_t count;
    bool found;
    std::int32_t mfno;
  };
  const Case cases[] = {
      {1, 2, "t", 4, true, 3},  // 3 and 4 match: the lower
      {1, 2, "g", 4, true, 2},
      {3, 4, "g", 4, false, 0},  // only for this program
      {3, 4, "t", 4, true, 1},
      {2, 1, "t", 4, false, 0},
      {1, 2, "t", 0, false, 0},  // empty table
  };
  for (const auto& c : cases) {
    nummf = c.count;
    bool found = !c.found;
    std::int32_t mfno = -5;
    findmfnumber(c.dom, c.cod, c.prog, found, mfno, e);
    EXPECT_EQ(found, c.found) << c.dom << c.cod << c.prog;
    EXPECT_EQ(mfno, c.mfno) << c.dom << c.cod << c.prog;
  }
}

TEST_F(Mappings, TableAllocatorsKeepMfskipposTheLengthOfTheTable) {
  ErrorText e;
  xqallmf("p", 0, e);
  EXPECT_EQ(mmnmf, 1);
  ASSERT_EQ(mfskippos.size(), 1);
  EXPECT_EQ(mfskippos(1), -1);

  mfdomain(1) = 7;
  mfskippos(1) = 12;
  jqalmf("d", 2 * mmnmf + 1, mmnmf + 1, e);  // as a mapping is added during the extra statements
  EXPECT_EQ(mmnmf, 3);
  EXPECT_EQ(mfdomain(1), 7);
  ASSERT_EQ(mfskippos.size(), 3);
  EXPECT_EQ(mfskippos(1), 12);
  EXPECT_EQ(mfskippos(3), -1);

  xqallmf("d", 2, e);  // no growth: shared columns unchanged, every mfskippos -1
  EXPECT_EQ(mmnmf, 3);
  EXPECT_EQ(mfdomain(1), 7);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(mfskippos(k), -1);
  cap.out.clear();
  EXPECT_EQ(status_of([&] { xqallmf("dnc", 2, e); }), 4);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQALLMF)"), std::string::npos) << cap.out;
}

TEST_F(Mappings, ValueVectorKeepsItsValuesAndNeverShrinksBelowThem) {
  ErrorText e;
  xqallmfval("p", 0, e);
  EXPECT_EQ(dimmfvaluesarray, 1);
  EXPECT_EQ(mfvaluesarray(1), -1);
  EXPECT_EQ(topmfvaluesarray, 0);

  struct Case {
    std::int32_t n1;
    std::int32_t dim_after;
  };
  // 12 values in use: "d" keeps them, whatever N1 asks for.
  for (const Case c : {Case{30, 30}, Case{12, 12}, Case{5, 12}, Case{0, 12}}) {
    SCOPED_TRACE(c.n1);
    mfvaluesarray.deallocate();
    xqallmfval("p", 12, e);
    for (int k = 1; k <= 12; ++k) mfvaluesarray(k) = k;
    topmfvaluesarray = 12;
    xqallmfval("d", c.n1, e);
    EXPECT_EQ(dimmfvaluesarray, c.dim_after);
    ASSERT_EQ(mfvaluesarray.size(), c.dim_after);
    EXPECT_EQ(topmfvaluesarray, 12);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(mfvaluesarray(k), k);
    for (int k = 13; k <= c.dim_after; ++k) EXPECT_EQ(mfvaluesarray(k), -1);
  }
}

TEST_F(Mappings, PlacingValuesGrowsToTheNeedPlusTwenty) {
  ErrorText e;
  xqallmf("p", 2, e);
  xqallmfval("p", 10, e);
  place_mfvalues(1, std::vector<std::int32_t>{1, 2, 3, 1, 2, 3, 0}, e);  // 7 fit in 10
  EXPECT_EQ(mfskippos(1), 0);
  EXPECT_EQ(topmfvaluesarray, 7);
  EXPECT_EQ(dimmfvaluesarray, 10);
  place_mfvalues(2, std::vector<std::int32_t>{4, 4, 4, 4, 4}, e);  // 5 values, 3 entries free
  EXPECT_EQ(mfskippos(2), 7);
  EXPECT_EQ(dimmfvaluesarray, 7 + 5 + 20);
  EXPECT_EQ(topmfvaluesarray, 12);
  EXPECT_EQ(mfvaluesarray(7), 0);
  EXPECT_EQ(mfvaluesarray(8), 4);
  EXPECT_EQ(mfvaluesarray(12), 4);
  EXPECT_EQ(mfvaluesarray(13), -1);
}

}  // namespace
