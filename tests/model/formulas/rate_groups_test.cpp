// Groups m00020 to m00031: their checked-in listings, the calls the runner makes against them on
// the first pass and on post-simulation pass 2, the numbers of statements of each kind as the
// groups' descriptions state them, the first-pass gate, and the read runs of m00023 to m00025.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/rate_instance.hpp"

namespace {

using rate_test::calls;

const group_runner::Group& (*const tables[])() = {
    rate_groups::m00020_table, rate_groups::m00021_table, rate_groups::m00022_table,
    rate_groups::m00023_table, rate_groups::m00024_table, rate_groups::m00025_table,
    rate_groups::m00026_table, rate_groups::m00027_table, rate_groups::m00028_table,
    rate_groups::m00029_table, rate_groups::m00030_table, rate_groups::m00031_table};
void (*const routines[])(model_program::FormulaArgs&) = {
    rate_groups::m00020, rate_groups::m00021, rate_groups::m00022, rate_groups::m00023,
    rate_groups::m00024, rate_groups::m00025, rate_groups::m00026, rate_groups::m00027,
    rate_groups::m00028, rate_groups::m00029, rate_groups::m00030, rate_groups::m00031};

// Statements of each kind per group, counted from the groups' descriptions: reads, writes and
// displays; set and subset statements; coefficient formulas, set formulas, assertions; the
// first-pass statements among them; zero-divide settings; allocations.
struct Counts {
  int group, rwd, set, subset, fm, st, as, gated, zerodivide, allocate;
  int first, last;  // first and last statement the group runs
};
constexpr Counts counts[] = {
    {20, 9, 1, 0, 20, 0, 0, 0, 0, 1, 1474, 1511},   {21, 14, 0, 0, 13, 0, 5, 0, 3, 0, 1513, 1561},
    {22, 26, 0, 0, 7, 0, 5, 0, 2, 0, 1562, 1620},   {23, 50, 0, 0, 0, 0, 0, 0, 0, 0, 1621, 1670},
    {24, 50, 0, 0, 0, 0, 0, 0, 0, 0, 1671, 1720},   {25, 50, 0, 0, 0, 0, 0, 0, 0, 0, 1721, 1770},
    {26, 10, 11, 29, 0, 1, 0, 0, 0, 0, 1771, 1821}, {27, 0, 10, 38, 0, 1, 0, 0, 0, 0, 1823, 1874},
    {28, 10, 8, 19, 6, 1, 0, 5, 0, 0, 1875, 1942},  {29, 9, 4, 7, 14, 1, 0, 10, 1, 0, 1943, 2029},
    {30, 20, 0, 0, 15, 0, 0, 9, 0, 0, 2032, 2157},  {31, 22, 3, 6, 8, 1, 1, 1, 0, 0, 2158, 2215},
};

TEST(RateListings, AreCheckedIn) {
  for (std::size_t k = 0; k < std::size(tables); ++k) {
    const int group = static_cast<int>(k + 20);
    const std::vector<std::string> lines = group_runner::listing(tables[k]());
    EXPECT_FALSE(lines.empty()) << group;
    EXPECT_EQ(lines, listing_check::checked_in(group, lines)) << listing_check::listing_file(group);
  }
}

TEST(RateListings, KindsAndRangesAsDescribed) {
  for (const Counts& c : counts) {
    const std::vector<std::string> lines = group_runner::listing(tables[c.group - 20]());
    std::map<std::string, int> kinds;
    int gated = 0, first = 1 << 30, last = 0;
    for (const auto& l : lines) {
      std::istringstream in(l);
      std::string n, kind;
      in >> n >> kind;
      ++kinds[kind];
      if (l.size() > 6 && l.compare(l.size() - 6, 6, " gated") == 0) ++gated;
      if (n != "-") {
        first = std::min(first, std::stoi(n));
        last = std::max(last, std::stoi(n));
      }
    }
    EXPECT_EQ(kinds["rwd"], c.rwd) << c.group;
    EXPECT_EQ(kinds["set"], c.set) << c.group;
    EXPECT_EQ(kinds["subset"], c.subset) << c.group;
    EXPECT_EQ(kinds["fm"], c.fm) << c.group;
    EXPECT_EQ(kinds["st"], c.st) << c.group;
    EXPECT_EQ(kinds["as"], c.as) << c.group;
    EXPECT_EQ(gated, c.gated) << c.group;
    EXPECT_EQ(kinds["zerodivide"], c.zerodivide) << c.group;
    EXPECT_EQ(kinds["allocate"], c.allocate) << c.group;
    EXPECT_EQ(first, c.first) << c.group;
    EXPECT_EQ(last, c.group == 26 ? 1822 : c.last) << c.group;  // m00026 ends with set formula 1822
    // Statements in increasing order but for a set formula's set statement, which follows it.
    int prev = 0;
    for (const auto& l : lines) {
      if (l[0] == '-') continue;
      const int n = std::stoi(l);
      if (n < prev) {
        EXPECT_EQ(n, prev - 1) << c.group << ": " << l;
      }
      prev = std::max(prev, n);
    }
  }
}

class RateGroups : public rate_test::Instance, public ::testing::WithParamInterface<int> {};
class RateRuns : public rate_test::Instance {};

// The runner makes exactly the calls of the group's checked-in listing.
TEST_P(RateGroups, FollowListings) {
  const int group = GetParam();
  listing_check::expect_listing_followed(group, tables[group - 20](), run_frame::formula_args(), calls);
}

// With neither the first pass nor the preliminary pass, the first-pass statements make no call.
TEST_P(RateGroups, FirstPassStatementsOnlyBehindTheGate) {
  const Counts& c = counts[GetParam() - 20];
  run_frame::formula_args().fstpas = false;
  routines[GetParam() - 20](run_frame::formula_args());
  EXPECT_EQ(count("mem<"), c.fm + c.st + c.as - c.gated) << c.group;
  calls.clear();
  vqinc1::prelim = true;
  routines[GetParam() - 20](run_frame::formula_args());
  EXPECT_EQ(count("mem<"), c.fm + c.st + c.as) << c.group;
}

INSTANTIATE_TEST_SUITE_P(M00020To31, RateGroups, ::testing::Range(20, 32));

// Each read group hands its 50 statements to xqdorwd in order and makes no other call.
TEST_F(RateRuns, ReadRunsOfFiftyConsecutiveStatements) {
  for (int g = 23; g <= 25; ++g) {
    calls.clear();
    routines[g - 20](run_frame::formula_args());
    ASSERT_EQ(calls.size(), 50U) << g;
    const int first = 1621 + 50 * (g - 23);
    for (int k = 0; k < 50; ++k) EXPECT_EQ(calls[static_cast<std::size_t>(k)], "xqdorwd " + std::to_string(first + k));
  }
}

// m00020 runs the fourteen slice rows of the earlier group first, then its own; dist is allocated
// only on post-simulation pass 2, after set statement 1511.
TEST_F(RateRuns, M00020SlicesFirstAllocationAfterItsSet) {
  rate_groups::m00020(run_frame::formula_args());
  const auto mem = matching("mem< ");
  ASSERT_EQ(mem.size(), 20U);
  EXPECT_EQ(mem.front(), "mem< 1474");
  EXPECT_EQ(mem[13], "mem< 1493");
  EXPECT_EQ(mem[14], "mem< 1494");
  EXPECT_EQ(calls.back(), "xqst 1511");
  calls.clear();
  psimmod1::postsimpass2 = true;
  rate_groups::m00020(run_frame::formula_args());
  ASSERT_GE(calls.size(), 2U);
  EXPECT_EQ(calls[calls.size() - 2], "xqst 1511");
  EXPECT_EQ(calls.back(), "xqal1c 240");
}

}  // namespace

namespace {

// The rows of rate_statements.txt: kind, number and gate by statement; the groups' ranges.
struct Table {
  std::map<int, std::vector<std::string>> rows;
  std::map<std::string, std::pair<int, int>> groups;
  std::vector<std::string> allocs;
};
Table read_table() {
  Table t;
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/model/formulas/rate_statements.txt");
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream s(l);
    std::vector<std::string> w;
    for (std::string x; s >> x;) w.push_back(x);
    if (w[0] == "group") {
      t.groups[w[1]] = {std::stoi(w[2]), std::stoi(w[3])};
    } else if (w[0] == "alloc") {
      t.allocs.push_back(l);
    } else if (w[0] == "zero" || w[0] == "label") {
      continue;  // settings of the generated tables, no statement
    } else {
      t.rows[std::stoi(w[0])] = w;
    }
  }
  return t;
}

// Every listed call agrees with the statement table (kind, routine number, first-pass gate), every
// statement with an action is listed once, and the table's group ranges are the listings'.
TEST(RateListings, AgreeWithTheStatementTable) {
  const Table t = read_table();
  ASSERT_EQ(t.rows.size(), 2216U - 1474U + 1U);
  EXPECT_EQ(t.allocs, std::vector<std::string>{"alloc m00020 1511 240"});
  const std::map<std::string, std::string> kind_of = {{"rwd", "rw"}, {"set", "st"}, {"subset", "ss"},
                                                      {"fm", "fm"},  {"st", "sf"},  {"as", "as"}};
  std::map<int, int> listed;
  for (int g = 20; g <= 31; ++g) {
    int first = 1 << 30, last = 0;
    for (const auto& l : group_runner::listing(tables[g - 20]())) {
      if (l[0] == '-') continue;
      std::istringstream in(l);
      int n = 0;
      std::string kind, call;
      in >> n >> kind >> call;
      first = std::min(first, n);
      last = std::max(last, n);
      ++listed[n];
      const auto it = t.rows.find(n);
      ASSERT_NE(it, t.rows.end()) << l;
      const std::vector<std::string>& r = it->second;
      EXPECT_EQ(r[1], kind_of.at(kind)) << l;
      if (kind == "fm" || kind == "st" || kind == "as") {
        EXPECT_EQ(call, "s00" + r[2]) << l;
        EXPECT_EQ(r[7] == "g", l.ends_with(" gated")) << l;
      }
    }
    char name[8];
    std::snprintf(name, sizeof name, "m%05d", g);
    EXPECT_EQ(t.groups.at(name), std::make_pair(first, last)) << name;
  }
  for (const auto& [n, r] : t.rows) {
    if (r[1] != "no") {
      EXPECT_EQ(listed[n], 1) << n;
    }
  }
}

}  // namespace
