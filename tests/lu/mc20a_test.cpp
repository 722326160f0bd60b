// Tests of mc20a: column order, stability, empty columns, JDISP, and the stop on a column outside 1..NC.
#include "lu/mc20a.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lu/lu_work.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using lu_work::view;

struct SortCase {
  std::string name;
  std::int32_t nc;
  std::vector<float> a;
  std::vector<std::int32_t> inum, jnum;
  std::int32_t jdisp;
  std::vector<float> want_a;
  std::vector<std::int32_t> want_inum, want_jptr;
};

class Mc20aSort : public test_support::RunCapture {};

TEST_F(Mc20aSort, TableOfCases) {
  const std::vector<SortCase> cases = {
      {"already sorted", 3, {1, 2, 3, 4}, {1, 2, 1, 3}, {1, 1, 2, 3}, 0, {1, 2, 3, 4}, {1, 2, 1, 3}, {1, 3, 4}},
      // Entries of one column keep their list order (values tell them apart, rows repeat on purpose).
      {"stable", 2, {10, 20, 30, 40, 50}, {5, 5, 5, 5, 5}, {2, 1, 2, 1, 2}, 0,
       {20, 40, 10, 30, 50}, {5, 5, 5, 5, 5}, {1, 3}},
      {"empty inner and last columns", 4, {1, 2, 3}, {3, 2, 1}, {3, 1, 1}, 0, {2, 3, 1}, {2, 1, 3}, {1, 3, 3, 4}},
      {"empty first column", 3, {7, 8}, {1, 2}, {3, 2}, 0, {8, 7}, {2, 1}, {1, 1, 2}},
      {"offset", 2, {1, 2, 3}, {1, 2, 3}, {11, 10, 11}, -9, {2, 1, 3}, {2, 1, 3}, {1, 2}},
      {"no entries", 3, {}, {}, {}, 0, {}, {}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = c.a;
    auto inum = c.inum;
    auto jnum = c.jnum;
    std::vector<std::int32_t> jptr(static_cast<std::size_t>(c.nc), -7);
    mc20a(c.nc, static_cast<std::int32_t>(a.size()), view(a), view(inum), view(jptr), view(jnum), c.jdisp);
    EXPECT_EQ(a, c.want_a);
    EXPECT_EQ(inum, c.want_inum);
    EXPECT_EQ(jptr, c.want_jptr);
    EXPECT_EQ(jnum, c.jnum);  // only read
  }
}

// A column number outside 1..NC stops the run as an internal fault, with A, INUM and JPTR untouched.
TEST_F(Mc20aSort, ColumnOutsideRangeStopsBeforeAnythingMoves) {
  for (const std::int32_t bad : {0, 4, -1}) {
    SCOPED_TRACE(bad);
    std::vector<float> a = {1, 2, 3};
    std::vector<std::int32_t> inum = {1, 2, 3};
    std::vector<std::int32_t> jnum = {3, 1, bad};
    std::vector<std::int32_t> jptr = {-7, -7, -7};
    const int status = status_of([&] { mc20a(3, 3, view(a), view(inum), view(jptr), view(jnum), 0); });
    EXPECT_EQ(status, 4);
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(inum, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(jptr, (std::vector<std::int32_t>{-7, -7, -7}));
    bool named = false;
    for (const auto& l : cap.terminal) named = named || l.find("MC20A") != std::string::npos;
    EXPECT_TRUE(named);
  }
}

}  // namespace
