// Value-array positions, variable work-storage starts, eladi8, stispostsim and findsmno.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_positions.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

class Positions : public tables_test::TablesTest {};

TEST_F(Positions, ArrayPositionsRunFirstArgumentFastest) {
  ErrorText e;
  allcs(3, e);
  // Coefficient 1 scalar; 2 over sets of sizes 3 and 4; 3 over sizes 2, 3, 4.
  csnind(1) = 0;
  csnind(2) = 2;
  csnind(3) = 3;
  for (int j = 1; j <= 7; ++j) {
    csmult(1, j) = 1;
    csmult(2, j) = j == 1 ? 1 : 3;
    csmult(3, j) = j == 1 ? 1 : j == 2 ? 2 : 6;
  }
  struct Case {
    std::int32_t csno;
    std::array<std::int32_t, 7> args;
    std::int64_t pos;
  };
  const Case cases[] = {
      {1, {9, 9, 9, 9, 9, 9, 9}, 1},
      {2, {2, 3, 0, 0, 0, 0, 0}, 8},
      {2, {1, 1, 77, 77, 77, 77, 77}, 1},
      {2, {3, 4, 0, 0, 0, 0, 0}, 12},
      {3, {2, 3, 4, 0, 0, 0, 0}, 24},
      {3, {1, 2, 1, 0, 0, 0, 0}, 3},
  };
  for (const auto& c : cases) {
    std::int64_t pos = 0;
    csarrpos(c.csno, c.args, pos, e);
    EXPECT_EQ(pos, c.pos) << c.csno << " " << c.args[0] << " " << c.args[1];
  }

  allvc(1, e);
  vcnind(1) = 2;
  vcmult(1, 2) = 5;
  std::int64_t pos = 0;
  const std::array<std::int32_t, 7> args{4, 3, 0, 0, 0, 0, 0};
  vcarrpos(1, args, pos, e);
  EXPECT_EQ(pos, 4 + 2 * 5);
}

// Variables of the given statuses over one set each (the set's size is the variable's size).
void variables_of_sizes(const std::vector<std::pair<const char*, std::int32_t>>& vars) {
  ErrorText e;
  const auto n = static_cast<std::int32_t>(vars.size());
  allst("p", n, e);
  numst = n;
  allvc(n, e);
  numvc = n;
  vcstn.allocate(n);
  for (std::int32_t v = 1; v <= n; ++v) {
    vcstat(v) = vars[static_cast<std::size_t>(v - 1)].first;
    ssz(v) = vars[static_cast<std::size_t>(v - 1)].second;
    vcnind(v) = 1;
    vcstnp(v) = v;
    vcstn(v) = v;
  }
}

TEST_F(Positions, WorkStorageStartsFollowTheCondensedVariables) {
  variables_of_sizes({{"c", 5}, {"o", 7}, {"b", 2}, {"B", 3}, {"s", 4}});
  ErrorText e;
  setupvcwkst(e);
  const std::int32_t want[] = {1, 0, 6, 8, 0, 11};
  for (int v = 1; v <= 6; ++v) EXPECT_EQ(vcwkst(v), want[v - 1]) << v;

  tables_reset_for_tests();
  allvc(1, e);
  numvc = 0;
  setupvcwkst(e);
  EXPECT_EQ(vcwkst(1), 1);
}

TEST_F(Positions, WorkStorageBeyondFourBytePositionsStops) {
  struct Case {
    std::int32_t first, second;  // sizes of two condensed variables
    bool stops;
  };
  const std::int32_t big = 2147483647;
  const Case cases[] = {
      {big - 1, 0, false},  // the end, position 2^31-1, still fits
      {big, 0, true},
      {big - 100, 200, true},  // the sum passes, though each part fits
      {big, 1, true},          // a total just past 2^31-1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    fresh_tables();
    variables_of_sizes({{"c", c.first}, {"c", c.second}});
    cap.out.clear();
    ErrorText e;
    const int status = status_of([&] { setupvcwkst(e); });
    if (!c.stops) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(vcwkst(3), big);
      continue;
    }
    EXPECT_EQ(status, 1);
    const std::string total = std::to_string(std::int64_t{c.first} + c.second);
    EXPECT_NE(cap.out.find("(E-Variable work storage needs " + total + " positions"), std::string::npos) << cap.out;
  }
}

TEST_F(Positions, EladiCopiesTheAddressesAndIsRecreated) {
  ErrorText e;
  allst("p", 4, e);
  numst = 2;
  stadd(1) = 7;
  stadd(2) = -3;
  stadd(3) = 99;  // above numst: not copied
  setupeladi8(e);
  setupeladi8(e);
  ASSERT_EQ(eladi8.size(), 4);
  EXPECT_EQ(eladi8(1), 7);
  EXPECT_EQ(eladi8(2), -3);
  EXPECT_EQ(eladi8(3), 0);
  dealleladi8(e);
  EXPECT_FALSE(eladi8.allocated());
  dealleladi8(e);
  // Set up again after a release (its memory may be the same): the slots above numst are 0 again,
  // also one written meanwhile, and the size follows the set table's.
  numst = 1;
  stadd(1) = 5;
  setupeladi8(e);
  ASSERT_EQ(eladi8.size(), 4);
  EXPECT_EQ(eladi8(1), 5);
  EXPECT_EQ(eladi8(2), 0);
  eladi8(4) = 12;
  dealleladi8(e);
  setupeladi8(e);
  EXPECT_EQ(eladi8(4), 0);
  dealleladi8(e);
  mmnst = 6;
  setupeladi8(e);
  EXPECT_EQ(eladi8.size(), 6);
  EXPECT_EQ(eladi8(1), 5);
  dealleladi8(e);
  EXPECT_FALSE(eladi8.allocated());
}

TEST_F(Positions, PostSimulationFlagOfASet) {
  ErrorText e;
  allst("p", 3, e);
  stpostsim(1) = "y";
  stpostsim(2) = "n";
  stpostsim(3) = "?";
  EXPECT_TRUE(stispostsim(1, e));
  EXPECT_FALSE(stispostsim(2, e));
  EXPECT_EQ(status_of([&] { stispostsim(3, e); }), 4);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:STIsPostsim)"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(E-Unexpected STPOSTSIM for small set: ?)"), std::string::npos) << cap.out;
}

TEST_F(Positions, SubmatrixNumbers) {
  ErrorText e;
  sminfo.allocate(3);
  numsm = 3;
  sminfo(1) = {4, 1};
  sminfo(2) = {5, 2};
  sminfo(3) = {5, 2};
  std::int32_t smno = 0;
  findsmno(2, 5, smno, e);
  EXPECT_EQ(smno, 2);
  EXPECT_EQ(status_of([&] { findsmno(1, 5, smno, e); }), 4);
  EXPECT_NE(cap.out.find("(E-Did not find SMNO)"), std::string::npos) << cap.out;
}

}  // namespace
