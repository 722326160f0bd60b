// Groups m00172 to m00182: their expanded listings equal the checked-in ones, each group makes exactly
// the calls its listing stands for, and the statement range and the counts of routines and statement
// services of each group are those of the groups' descriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "model/formulas/environment_groups.hpp"
#include "tests/model/formulas/environment_instance.hpp"
#include "tests/model/formulas/listing_check.hpp"

namespace {

using environment_test::calls;

const group_runner::Group& (*const tables[])() = {
    environment_groups::m00172_table, environment_groups::m00173_table, environment_groups::m00174_table, environment_groups::m00175_table,
    environment_groups::m00176_table, environment_groups::m00177_table, environment_groups::m00178_table, environment_groups::m00179_table,
    environment_groups::m00180_table, environment_groups::m00181_table, environment_groups::m00182_table};

void stub_body(formula_frame::Call&) {}

using EnvironmentListings = environment_test::Instance;

TEST_F(EnvironmentListings, AreCheckedIn) {
  for (std::size_t k = 0; k < std::size(tables); ++k) {
    const int group = static_cast<int>(k + 172);
    const std::vector<std::string> lines = group_runner::listing(tables[k]());
    EXPECT_FALSE(lines.empty()) << group;
    EXPECT_EQ(lines, listing_check::checked_in(group, lines)) << listing_check::listing_file(group);
  }
}

// On empty sets every body runs without touching an element (block T's bodies, which read the nest
// block's coefficients, none at all): the calls are the listing's.
TEST_F(EnvironmentListings, GroupsMakeTheListedCalls) {
  for (std::int32_t s = 1; s <= sets; ++s) jqxqcom1::ssz(s) = 0;
  environment_test::allocate_environment();
  const environment_test::StubbedBlockT m00172(&stub_body);
  const auto table = [&](std::size_t k) -> const group_runner::Group& { return k == 0 ? m00172.group() : tables[k](); };
  for (std::size_t k = 0; k < std::size(tables); ++k) {
    if (k + 172 == 181) continue;  // the LOOP body: EmissionLoop checks its calls
    listing_check::expect_listing_followed(static_cast<int>(k + 172), table(k), args(), calls);
  }
  // Off the gate: neither the gated routines nor the mappings and mapping checks.
  args().fstpas = false;
  for (std::size_t k = 0; k < std::size(tables); ++k) {
    if (k + 172 == 181) continue;
    calls.clear();
    group_runner::run(table(k), args());
    const auto lines = group_runner::listing(table(k));
    EXPECT_EQ(listing_check::listed_calls(calls),
              listing_check::calls_of(lines, listing_check::Pass{.gate = false, .fstpas = false, .postsim2 = false}))
        << k + 172;
  }
}

// Counts by kind in a listing: routines (fm, st, as) and each statement service.
std::map<std::string, int> kinds(const std::vector<std::string>& lines, int& first, int& last) {
  std::map<std::string, int> n;
  first = 1 << 30;
  last = 0;
  for (const auto& l : lines) {
    std::istringstream in(l);
    std::string ig, kind;
    in >> ig >> kind;
    if (kind == "fm" || kind == "st" || kind == "as") kind = "routine";
    ++n[kind];
    if (ig != "-") {
      first = std::min(first, std::stoi(ig));
      last = std::max(last, std::stoi(ig));
    }
  }
  return n;
}

TEST_F(EnvironmentListings, RangesAndCountsOfTheGroups) {
  struct Case {
    int group, first, last, routines, rwd, set, subset, mapping;
  };
  // Typed from the groups' descriptions.
  const Case cases[] = {
      {172, 10210, 10330, 17, 2, 6, 8, 33},   {173, 10331, 10428, 12, 19, 3, 5, 0},
      {174, 10429, 10497, 13, 7, 8, 9, 0},    {175, 10498, 10537, 10, 0, 10, 20, 0},
      {176, 10538, 10578, 15, 0, 6, 14, 0},   {177, 10579, 10682, 20, 3, 1, 6, 19},
      {178, 10683, 10760, 19, 6, 3, 4, 0},    {179, 10761, 10842, 15, 2, 4, 14, 0},
      {180, 10851, 10911, 11, 6, 5, 8, 0},    {181, 10913, 10913, 1, 0, 0, 0, 0},
      {182, 10918, 11034, 22, 7, 0, 0, 1},
  };
  for (const auto& c : cases) {
    int first = 0, last = 0;
    auto n = kinds(group_runner::listing(tables[c.group - 172]()), first, last);
    EXPECT_EQ(first, c.first) << c.group;
    EXPECT_EQ(last, c.last) << c.group;
    EXPECT_EQ(n["routine"], c.routines) << c.group;
    EXPECT_EQ(n["rwd"], c.rwd) << c.group;
    EXPECT_EQ(n["set"], c.set) << c.group;
    EXPECT_EQ(n["subset"], c.subset) << c.group;
    EXPECT_EQ(n["mapping"], c.mapping) << c.group;
  }
  int f = 0, l = 0;
  EXPECT_EQ((kinds(group_runner::listing(tables[178 - 172]()), f, l)["projection"]), 2);
  EXPECT_EQ((kinds(group_runner::listing(tables[178 - 172]()), f, l)["checkmap"]), 2);
  EXPECT_EQ((kinds(group_runner::listing(tables[181 - 172]()), f, l)["checkmap"]), 1);
  EXPECT_EQ((kinds(group_runner::listing(tables[181 - 172]()), f, l)["lhsmap"]), 1);
  EXPECT_EQ((kinds(group_runner::listing(tables[177 - 172]()), f, l)["zerodivide"]), 9);
}

// Every routine of the groups has its row in environment_statements.txt (kind, formula number, name, MRV line, gate)
// and every statement the listings name has a row of its kind there; the group rows give the ranges.
TEST_F(EnvironmentListings, StatementTableAgreesWithTheGroups) {
  struct Entry {
    std::string kind, number, name, line, gate;
  };
  std::map<int, Entry> table;
  std::map<int, std::pair<int, int>> ranges;
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/model/formulas/environment_statements.txt");
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream w(l);
    std::string first;
    w >> first;
    if (first == "group") {
      std::string name;
      int a = 0, b = 0;
      w >> name >> a >> b;
      ranges[std::stoi(name.substr(1))] = {a, b};
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(first[0]))) continue;
    Entry e;
    std::string sets, reads;
    w >> e.kind >> e.number >> e.name >> sets >> reads >> e.line >> e.gate;
    table[std::stoi(first)] = e;
  }
  ASSERT_EQ(table.size(), 11034U - 10210U + 1U);
  const std::map<std::string, std::string> kinds_of{{"rwd", "rw"}, {"set", "st"}, {"subset", "ss"}, {"mapping", "mf"}};
  for (std::size_t k = 0; k < std::size(tables); ++k) {
    const auto& g = tables[k]();
    for (const auto& step : g.steps)
      for (const auto& r : step.rows) {
        const Entry& e = table[r.igno];
        const char* kind = r.kind == formula_frame::Kind::fm ? "fm" : r.kind == formula_frame::Kind::st ? "sf" : "as";
        EXPECT_EQ(e.kind, kind) << r.igno;
        EXPECT_EQ(e.number, std::to_string(r.formula)) << r.igno;
        EXPECT_EQ(e.line, std::to_string(r.mrvline)) << r.igno;
        // Block T's rows are the nest template's: their names too are the table's.
        if (r.kind != formula_frame::Kind::as) {
          EXPECT_EQ(e.name, r.name) << r.igno;
        }
        EXPECT_EQ(e.gate, step.gated ? "g" : "-") << r.igno;
      }
    int first = 0, last = 0;
    for (const auto& l : group_runner::listing(g)) {
      std::istringstream w(l);
      std::string ig, kind;
      w >> ig >> kind;
      if (ig != "-" && kinds_of.count(kind) != 0) {
        EXPECT_EQ(table[std::stoi(ig)].kind, kinds_of.at(kind)) << l;
      }
    }
    kinds(group_runner::listing(g), first, last);
    EXPECT_EQ(ranges[g.number], std::make_pair(first, last)) << g.number;
  }
}

}  // namespace
