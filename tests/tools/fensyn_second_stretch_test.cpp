// The second stretch of the statement table (statements 618 on): read with the first as one
// table, each group with the counts of its description, and every statement the group code runs
// at the place and with the kind and routine the table gives it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "model/formulas/share_groups.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

const fensyn::Program& program() {
  static const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  return p;
}
const fensyn::Row& row(std::int32_t ig) { return program().rows.at(static_cast<std::size_t>(ig - 1)); }

struct Stretch {
  const char* group;
  std::int32_t first, last;
  int formulas, assertions, rwd, subsets, mappings;
};

TEST(FensynSecondStretch, EachGroupHasItsCounts) {
  const Stretch stretches[] = {
      {"m00011", 618, 671, 23, 0, 2, 2, 2},
      {"m00012", 673, 778, 18, 4, 6, 0, 3},
      {"m00013", 785, 915, 21, 2, 5, 0, 1},
      {"m00014", 917, 1011, 22, 2, 3, 0, 0},
      {"s00149-s00161", 1013, 1056, 12, 1, 1, 0, 0},
  };
  ASSERT_GE(program().rows.size(), 1056u);
  for (const Stretch& s : stretches) {
    SCOPED_TRACE(s.group);
    std::map<std::string, int> kinds = fensyn_fixtures::kinds_between(program(), s.first, s.last);
    EXPECT_EQ(kinds["fm"], s.formulas);
    EXPECT_EQ(kinds["as"], s.assertions);
    EXPECT_EQ(kinds["rw"], s.rwd);
    EXPECT_EQ(kinds["ss"], s.subsets);
    EXPECT_EQ(kinds["mf"], s.mappings);
    EXPECT_EQ(kinds["st"] + kinds["sf"], 0);
  }
  EXPECT_EQ(row(618).number, 225);  // after subset 224 of statement 617
  EXPECT_EQ(row(735).kind, "eq");
  EXPECT_EQ(row(735).number, 2);
  // Formula numbers run on from the first stretch.
  std::int32_t next = 57;
  for (std::int32_t ig = 618; ig <= 1056; ++ig) {
    if (row(ig).kind == "fm" || row(ig).kind == "as") {
      EXPECT_EQ(row(ig).number, next++) << ig;
    }
  }
  EXPECT_EQ(next, 162);
}

// Each line of a group's listing names a statement of the table of its kind; a formula line names
// the routine of the table's formula number; gated formulas are the table's gated ones.
TEST(FensynSecondStretch, GroupCodeAgreesWithTheTable) {
  const group_runner::Group* groups[] = {&share_groups::m00011_table(), &share_groups::m00012_table(),
                                         &share_groups::m00013_table(), &share_groups::m00014_table()};
  const std::map<std::string, std::string> kind_of = {{"fm", "fm"}, {"as", "as"}, {"rwd", "rw"},
                                                      {"subset", "ss"}, {"mapping", "mf"}};
  int seen = 0;
  for (const auto* g : groups) {
    for (const std::string& line : group_runner::listing(*g)) {
      std::istringstream in(line);
      std::string ig, kind, call, when;
      in >> ig >> kind >> call >> when;
      if (ig == "-") continue;  // a zero-divide setting
      SCOPED_TRACE(line);
      const fensyn::Row& r = row(std::stoi(ig));
      ASSERT_TRUE(kind_of.count(kind));
      EXPECT_EQ(r.kind, kind_of.at(kind));
      if (kind == "fm" || kind == "as") {
        char name[8];
        std::snprintf(name, sizeof name, "s%05d", r.number);
        EXPECT_EQ(call, name);
        EXPECT_EQ(when == "gated", r.gated);
      }
      ++seen;
    }
  }
  // Every statement of the groups' ranges with a run-time action is in a listing.
  int acting = 0;
  for (std::int32_t ig = 618; ig <= 1011; ++ig)
    if (row(ig).kind != "no" && row(ig).kind != "eq") ++acting;
  EXPECT_EQ(seen, acting);
  // The rows m00015 runs first: each at its statement, with its formula number and kind.
  std::int32_t formula = 149;
  for (const auto& r : share_groups::margin_share_rows()) {
    EXPECT_EQ(r.formula, formula++);
    EXPECT_EQ(row(r.igno).number, r.formula) << r.igno;
    EXPECT_EQ(row(r.igno).kind, r.kind == formula_frame::Kind::as ? "as" : "fm") << r.igno;
    EXPECT_EQ(row(r.igno).line, r.mrvline) << r.igno;
  }
  EXPECT_EQ(formula, 162);
}

}  // namespace

namespace {

// The invented data passes; each refusal names what a group of the stretch would stop on.
TEST(FensynSecondStretch, ChecksRefuseDataTheGroupsStopOn) {
  const auto store = fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  const fensyn::Database good = fensyn::invent(program(), store);
  EXPECT_NO_THROW(fensyn::check(good));
  ASSERT_FALSE(good.coef(116).reals.empty());
  EXPECT_LE(good.coef(116).reals.front(), 0.0f);
  struct Case {
    std::int32_t coef;
    float v;
    const char* says;
  };
  const Case cases[] = {
      {116, 0.5f, "c00116 holds a value above 0"},
      {104, -1.0f, "c104 holds a value below 0"},
      {75, 0.0f, "INCOME is 0 in region 1"},
      {129, 0.0f, "DPARSUM (c00129) is 0 in region 1"},
      {39, 0.0f, "MAKES holds a value that is not above 0"},
  };
  for (const Case& c : cases) {
    fensyn::Database db = good;
    db.coef(c.coef).reals.front() = c.v;
    try {
      fensyn::check(db);
      ADD_FAILURE() << c.says;
    } catch (const fensyn::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // Every VST 0: VT is 0.
  fensyn::Database db = good;
  for (float& v : db.coef(62).reals) v = 0.0f;
  EXPECT_THROW(fensyn::check(db), fensyn::Error);
}

}  // namespace
