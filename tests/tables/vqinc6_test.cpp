// The subset-membership map: its allocator, its growth while maps are placed and its 4-byte copies.
#include <gtest/gtest.h>

#include <string>

#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace vqinc6;

// Exercises the allocation, growth and 4-byte copying of ssmp, whose capacity is held in dssmp and
// whose used length is nssmp. allssm drops old entries while grow_ssmp keeps them, and setupssi4
// copies the map together with the subset columns that index it.
class SubsetMap : public tables_test::TablesTest {};

TEST_F(SubsetMap, AllocatorZeroesAndNeverKeeps) {
  ErrorText e;
  allssm("p", 10, e);
  ASSERT_EQ(ssmp.size(), 10);
  EXPECT_EQ(dssmp, 10);
  ssmp(3) = 4;
  allssm("d", 5, e);
  EXPECT_EQ(ssmp.size(), 5);
  EXPECT_EQ(ssmp(3), 0);
  // A size of zero still leaves the map allocated, so a later "d" has something to release.
  allssm("d", 0, e);
  EXPECT_TRUE(ssmp.allocated());
  EXPECT_EQ(ssmp.size(), 0);

  struct Case {
    const char* what;
    const char* action;
    bool allocate_first;
    const char* text;
  };
  const Case cases[] = {
      {"p on an allocated map", "p", true, "Trying to allocate something already allocated"},
      {"d on a map never allocated", "d", false, "Trying to deallocate something not allocated"},
      {"other action", "x", false, "(E-Unexpected ACTION)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    cap.out.clear();
    if (c.allocate_first) allssm("p", 2, e);
    EXPECT_NE(status_of([&] { allssm(c.action, 3, e); }), -1);
    EXPECT_NE(cap.out.find(c.text), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:"), std::string::npos) << cap.out;
  }
}

TEST_F(SubsetMap, GrowthWhilePlacing) {
  struct Case {
    std::int64_t from, need, capacity;
  };
  // Growth goes to half as much again or to the need, whichever is larger: 10 becomes 15 for a
  // need of 12, but 40 for a need of 40. From 1, half again rounds down to 1, so the need of 2
  // decides.
  for (const Case c : {Case{10, 12, 15}, Case{10, 40, 40}, Case{10, 10, 10}, Case{1, 2, 2}}) {
    SCOPED_TRACE(c.need);
    fresh_tables();
    ErrorText e;
    allssm("p", c.from, e);
    for (std::int64_t k = 1; k <= c.from; ++k) ssmp(k) = 100 + k;
    grow_ssmp(c.from, c.need, e);
    EXPECT_EQ(dssmp, c.capacity);
    ASSERT_EQ(ssmp.size(), c.capacity);
    for (std::int64_t k = 1; k <= c.from; ++k) EXPECT_EQ(ssmp(k), 100 + k);
    for (std::int64_t k = c.from + 1; k <= c.capacity; ++k) EXPECT_EQ(ssmp(k), 0);
  }
  ErrorText e;
  // The first argument must match the current capacity; the last row left 2, so 3 is refused.
  EXPECT_EQ(status_of([&] { grow_ssmp(3, 50, e); }), 4);
  EXPECT_NE(cap.out.find("(E-curval/DSSMP problem)"), std::string::npos) << cap.out;
}

TEST_F(SubsetMap, FourByteCopies) {
  ErrorText e;
  jqxqcom1::allss("p", 3, e);
  jqxqcom1::numss = 2;
  jqxqcom1::ssmpst(1) = 1;
  jqxqcom1::ssmpst(2) = 3;
  jqxqcom1::ssios(2) = 5;
  allssm("p", 6, e);
  nssmp = 0;
  setupssi4(e);
  EXPECT_EQ(dssmpi4, 6);
  EXPECT_EQ(ssmpi4.size(), 6);  // no entries copied, but the full capacity
  // One entry more than the capacity of 3, as in the 8-byte column.
  EXPECT_EQ(jqxqcom1::ssmpsti4.size(), 4);
  EXPECT_EQ(jqxqcom1::ssiosi4.size(), 3);
  EXPECT_EQ(jqxqcom1::ssmpsti4(2), 3);
  EXPECT_EQ(jqxqcom1::ssiosi4(2), 5);

  ssmp(4) = 9;
  nssmp = 4;
  setupssi4(e);  // made afresh
  EXPECT_EQ(nssmpi4, 4);
  EXPECT_EQ(ssmpi4(4), 9);
  deallssi4(e);
  EXPECT_FALSE(ssmpi4.allocated());
  EXPECT_FALSE(jqxqcom1::ssmpsti4.allocated());
  deallssi4(e);  // nothing allocated: nothing to report
  EXPECT_TRUE(e.blank());

  // 2147483648 is one above the largest signed 4-byte value, and entry 2 lies within the four in
  // use.
  ssmp(2) = std::int64_t{1} << 31;
  EXPECT_NE(status_of([&] { setupssi4(e); }), -1);
  EXPECT_NE(cap.out.find("E-IntI8 is too large"), std::string::npos) << cap.out;
}

}  // namespace
