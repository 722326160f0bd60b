// The statement table of the end of the formula pass (model/formulas/report_statements.txt) and the
// groups m00183 to m00193 agree: every statement a group's range holds with a run-time action is
// one line of its listing, of the same kind, formula number and gate; an allocation follows the
// statement its row names; every formula routine runs the row's statement, MRV line and name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/formulas/report_groups.hpp"

namespace {

struct TableRow {
  int ig;
  std::string kind, number, name, sets, reads, line, gate;
};

struct Table {
  std::map<int, TableRow> rows;
  std::vector<std::tuple<std::string, int, int>> groups;  // name, first, last
  std::vector<std::tuple<std::string, int, int>> allocs;  // group, after, coefficient
};

Table read_table() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/model/formulas/report_statements.txt");
  Table t;
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream s(l);
    std::string first;
    s >> first;
    if (first == "group" || first == "alloc") {
      std::string g;
      int a = 0, b = 0;
      s >> g >> a >> b;
      (first == "group" ? t.groups : t.allocs).emplace_back(g, a, b);
      continue;
    }
    if (first == "zero" || first == "range") continue;  // settings of the generated tables, no statement
    TableRow r;
    r.ig = std::stoi(first);
    s >> r.kind >> r.number >> r.name >> r.sets >> r.reads >> r.line >> r.gate;
    t.rows[r.ig] = r;
  }
  return t;
}

const group_runner::Group& (*const tables[])() = {
    report_groups::m00183_table, report_groups::m00184_table, report_groups::m00185_table, report_groups::m00186_table,
    report_groups::m00187_table, report_groups::m00188_table, report_groups::m00189_table, report_groups::m00190_table,
    report_groups::m00191_table, report_groups::m00192_table, report_groups::m00193_table};

// The table's kind of a listing line's kind.
std::string table_kind(const std::string& k) {
  static const std::map<std::string, std::string> kinds = {
      {"rwd", "rw"}, {"set", "st"}, {"subset", "ss"}, {"mapping", "mf"}, {"fm", "fm"}, {"st", "sf"}, {"as", "as"}};
  const auto it = kinds.find(k);
  return it == kinds.end() ? "?" + k : it->second;
}

TEST(ReportStatements, RowsAreTheGroupsStatements) {
  const Table t = read_table();
  ASSERT_EQ(t.groups.size(), std::size(tables));
  EXPECT_EQ(t.rows.size(), 11621U - 11035U + 1U);
  for (std::size_t g = 0; g < std::size(tables); ++g) {
    const auto& [name, first, last] = t.groups[g];
    const group_runner::Group& grp = tables[g]();
    EXPECT_EQ(name, "m00" + std::to_string(grp.number)) << g;
    // From the table: (statement, kind, formula, gate) of every statement with an action.
    std::vector<std::string> from_table, from_listing;
    for (int ig = first; ig <= last; ++ig) {
      const auto it = t.rows.find(ig);
      ASSERT_NE(it, t.rows.end()) << ig;
      const TableRow& r = it->second;
      if (r.kind == "no") continue;
      const bool routine = r.kind == "fm" || r.kind == "sf" || r.kind == "as";
      from_table.push_back(std::to_string(ig) + " " + r.kind + " " + (routine ? r.number : "-") + " " + r.gate);
    }
    std::vector<std::string> lines = group_runner::listing(grp);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::istringstream s(lines[k]);
      std::string n, kind, call, arg;
      s >> n >> kind >> call >> arg;
      if (kind == "allocate") {
        // Right after the statement its row names.
        const auto a = std::find_if(t.allocs.begin(), t.allocs.end(),
                                    [&](const auto& x) { return std::get<2>(x) == std::stoi(arg); });
        ASSERT_NE(a, t.allocs.end()) << arg;
        EXPECT_EQ(std::get<0>(*a), name);
        ASSERT_GT(k, 0U);
        EXPECT_EQ(lines[k - 1].substr(0, 5), std::to_string(std::get<1>(*a))) << arg;
        continue;
      }
      if (n == "-") continue;
      const std::string tk = table_kind(kind);
      const bool routine = tk == "fm" || tk == "sf" || tk == "as";
      const bool gated = lines[k].size() > 6 && lines[k].compare(lines[k].size() - 6, 6, " gated") == 0;
      from_listing.push_back(n + " " + tk + " " + (routine ? std::to_string(std::stoi(call.substr(1))) : "-") + " " +
                             (gated ? "g" : "-"));
    }
    std::sort(from_listing.begin(), from_listing.end());
    EXPECT_EQ(from_listing, from_table) << name;
  }
}

TEST(ReportStatements, RoutinesCarryTheirRows) {
  const Table t = read_table();
  int routines = 0;
  for (const auto table : tables)
    for (const group_runner::Step& s : table().steps)
      for (const formula_frame::Row& r : s.rows) {
        const auto it = t.rows.find(r.igno);
        ASSERT_NE(it, t.rows.end()) << r.formula;
        EXPECT_EQ(it->second.number, std::to_string(r.formula)) << r.igno;
        EXPECT_EQ(it->second.line, std::to_string(r.mrvline)) << r.formula;
        if (r.kind != formula_frame::Kind::as) {
          EXPECT_EQ(it->second.name, r.name) << r.formula;
        }
        ++routines;
      }
  EXPECT_EQ(routines, 2316 - 2170 + 1);  // formulas 2170 to 2316, one routine each
}

}  // namespace
