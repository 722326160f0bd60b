// The nest stretch of the synthetic database (statements 2217 to 10318): its rows against the
// numbers of the nest groups, axgen's numbering of a whole program that ends with it, and the checks
// of the nest tree and the sector assignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "model/formulas/nest/nest_groups.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tools/fensyn_nest_filler.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

const std::vector<fensyn::Row>& rows() {
  static const std::vector<fensyn::Row> r = fensyn::nest_stretch_rows();
  return r;
}
const fensyn::Row& row(std::int32_t ig) { return rows().at(static_cast<std::size_t>(ig - 2217)); }

// Kinds and numbers: sets 164 to 863, subsets 342 to 3361 and formulas 347 to 2028, each once and
// ascending in statement order; the coefficients written are 314 to 994; equations 223 to 282.
TEST(FensynNestStretch, RowsNumberTheTemplate) {
  ASSERT_EQ(rows().size(), 10318U - 2216U);
  std::map<std::string, std::vector<std::int32_t>> numbers;
  std::set<std::int32_t> written;
  for (std::size_t k = 0; k < rows().size(); ++k) {
    const fensyn::Row& r = rows()[k];
    EXPECT_EQ(r.ig, static_cast<std::int32_t>(2217 + k));
    const std::string kind = r.kind == "sf" || r.kind == "as" ? "fm" : r.kind;
    numbers[kind].push_back(r.number);
    if (r.kind == "fm") written.insert(std::atoi(r.sets.c_str() + 1));
  }
  auto run = [](std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> v;
    for (std::int32_t n = first; n <= last; ++n) v.push_back(n);
    return v;
  };
  EXPECT_EQ(numbers["st"], run(164, 863));
  EXPECT_EQ(numbers["ss"], run(342, 3361));
  EXPECT_EQ(numbers["fm"], run(347, 2028));
  EXPECT_EQ(numbers["eq"], run(223, 282));
  EXPECT_EQ(numbers["mf"].size(), 660U);
  std::set<std::int32_t> want = {63};
  for (std::int32_t c = 314; c <= 994; ++c) want.insert(c);
  EXPECT_EQ(written, want);
  // Corners: SECTORS_A, the third set of A, SUB1_A's map into set 35, INPTOP_T, the mappings of A.
  EXPECT_EQ(row(2279).sets, "cond:5/362");
  EXPECT_EQ(row(2280).sets, "5/362");
  EXPECT_EQ(row(2292).number, 186);
  EXPECT_EQ(row(2295).number, 371);
  EXPECT_EQ(row(2295).sets, "186/30");
  EXPECT_EQ(row(2436).number, 479);
  EXPECT_EQ(row(2436).sets, "201/35");
  EXPECT_EQ(row(10241).sets, "35/3360");
  EXPECT_EQ(row(10241).reads, std::vector<std::int32_t>{9});
  EXPECT_EQ(row(2612).kind, "mf");
  EXPECT_TRUE(row(2612).gated);
  EXPECT_EQ(row(2644).kind, "eq");
  EXPECT_EQ(row(2644).number, 223);
  EXPECT_EQ(row(2218).kind, "as");
  EXPECT_TRUE(row(2218).gated);
  EXPECT_EQ(row(2610).reads, (std::vector<std::int32_t>{63, 347}));  // CSINPTOP_A
  EXPECT_EQ(row(2597).sets, "c00063");                               // VFP over SUB1_A
}

// Every statement a nest group runs has a row of its kind; a formula line names the row's routine.
TEST(FensynNestStretch, GroupsRunTheRowsKinds) {
  for (int n = nest_formula_groups::kFirstGroup; n <= nest_formula_groups::kLastGroup; ++n) {
    for (const std::string& line : group_runner::listing(nest_formula_groups::table(n))) {
      std::istringstream in(line);
      std::string ig, kind, call;
      in >> ig >> kind >> call;
      if (kind == "zerodivide") continue;
      const fensyn::Row& r = row(std::stoi(ig));
      const std::map<std::string, std::string> as = {{"fm", "fm"}, {"st", "sf"}, {"as", "as"},
                                                     {"set", "st"}, {"subset", "ss"}, {"mapping", "mf"}};
      EXPECT_EQ(r.kind, as.at(kind)) << line;
      if (kind == "fm" || kind == "st" || kind == "as") {
        EXPECT_EQ(std::stoi(call.substr(1)), r.number) << line;
      }
    }
  }
}

// A table that already holds the first rows of the stretch (SIZE_CESACTS to SECT_A) goes on after
// them; one whose rows there differ is refused.
TEST(FensynNestStretch, AppendsAfterRowsItAgreesWith) {
  fensyn::Program p = fensyn_nest_test::filled_program();
  p.rows.resize(2221);
  fensyn::append_nest_stretch(p);
  ASSERT_EQ(p.rows.size(), 10318U);
  EXPECT_EQ(p.rows[2221].ig, 2222);
  p.rows.resize(2221);
  p.rows[2219].kind = "fm";
  try {
    fensyn::append_nest_stretch(p);
    ADD_FAILURE() << "a differing row taken";
  } catch (const fensyn::Error& e) {
    EXPECT_EQ(std::string(e.what()), "E-Statement 2220 of the table is fm 349; the nest stretch makes it sf 349");
  }
}

// The database of the tree's table filled up to 2216 and the stretch.
class FensynNestData : public ::testing::Test {
 public:
  void SetUp() override { db = fensyn::invent(program, fensyn_nest_test::store()); }
  fensyn::Program program = fensyn_nest_test::filled_program();
  fensyn::Database db;
  // Coefficient 9 at (input, nest, sector) by element names.
  float& tree(const std::string& in, const std::string& at, std::int32_t d) {
    const auto pos = [&](std::int32_t set, const std::string& e) {
      const auto& v = db.set(set).elements;
      return static_cast<std::int32_t>(std::find(v.begin(), v.end(), e) - v.begin());
    };
    const std::int32_t n31 = db.size(31), n30 = db.size(30);
    return db.coef(9).reals.at(static_cast<std::size_t>(pos(31, in) + n31 * pos(30, at) + n31 * n30 * (d - 1)));
  }
  std::string refusal() {
    try {
      fensyn::check_nest_stretch(db);
    } catch (const fensyn::Error& e) {
      return e.what();
    }
    return "";
  }
};

// axgen numbers every statement of the whole program as the rows do (the formula, set, subset and
// equation numbers of the stretch follow those before it); a formula turned into a statement
// with no action moves every later formula number, and the generator stops.
TEST_F(FensynNestData, AxgenNumbersAsTheRows) {
  // A directory of its own: a fixed name is shared with every other run of the program at the time.
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  EXPECT_NO_THROW(fensyn::generate(program, db, dir));
  program.rows[2219].kind = "no";  // SECT_A's formula
  program.rows[2219].number = 0;
  try {
    fensyn::generate(program, db, dir);
    ADD_FAILURE() << "no numbering fault found";
  } catch (const fensyn::Error& e) {
    EXPECT_NE(std::string(e.what()).find("E-Statement"), std::string::npos) << e.what();
  }
}

// The invented tree and assignment pass; each fault of the data is refused.
TEST_F(FensynNestData, TreeAndAssignmentChecks) {
  EXPECT_EQ(refusal(), "");
  EXPECT_EQ(db.size(32), 3);
  EXPECT_EQ(tree("p2", "p1", 1), 1.0F);  // nest 2 inside nest 1
  EXPECT_EQ(tree("p1", "c1", 1), 1.0F);  // nest 1 at the top
  struct Fault {
    const char* what;
    std::function<void(FensynNestData&)> make;
  };
  const Fault faults[] = {
      {"neither 0 nor 1", [](FensynNestData& f) { f.tree("c2", "p1", 1) = 0.5F; }},
      {"2 nests, not one", [](FensynNestData& f) { f.tree("c2", "c1", 1) = 1.0F; }},
      {"0 nests, not one", [](FensynNestData& f) { f.tree("e1", "c1", 2) = 0.0F; }},
      {"third block set", [](FensynNestData& f) {
         f.tree("e1", "c1", 3) = 0.0F;
         f.tree("e1", "c3", 3) = 1.0F;
       }},
      {"not below its own nest", [](FensynNestData& f) {
         f.tree("p1", "c1", 1) = 0.0F;
         f.tree("p1", "p2", 1) = 1.0F;
       }},
      {"sectors, not one", [](FensynNestData& f) { f.db.coef(10).reals[0] = 0.0F; }},
      {"coefficient 10", [](FensynNestData& f) { f.db.coef(10).reals[0] = 2.0F; }},
      {"sectors: SIZE_CESACTS", [](FensynNestData& f) {
         for (int k = 4; k <= 21; ++k) f.db.sets[31].elements.push_back("s" + std::to_string(k));
       }},
  };
  const fensyn::Database good = db;
  for (const Fault& fault : faults) {
    db = good;
    fault.make(*this);
    EXPECT_NE(refusal().find(fault.what), std::string::npos) << fault.what << ": " << refusal();
  }
}

}  // namespace

namespace {

// The constant extents 6 (c00195) and 4 (c00240), of which the database has no set, get spare sets
// of that size that no relation names.
TEST_F(FensynNestData, ConstantExtentsGetSpareSets) {
  const std::int32_t six = db.coef(195).sets.at(1), four = db.coef(240).sets.at(1);
  EXPECT_EQ(db.size(six), 6);
  EXPECT_EQ(db.size(four), 4);
  EXPECT_EQ(db.set(six).elements.front(), "x1");
  for (const fensyn::SubsetData& s : db.subsets)
    for (const std::int32_t n : {six, four}) {
      EXPECT_NE(s.small, n);
      EXPECT_NE(s.big, n);
    }
  EXPECT_EQ(db.size(35), 7);  // DEMD and both subproduct candidates
}

}  // namespace
