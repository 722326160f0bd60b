// The equations, variables and updates of the synthetic database: the generic records in the
// order and with the owners the equation groups' own tables give (against the block counts of
// each group typed in), the variables numbered as the model store numbers them, the equation and
// update statements at their places, and the description's tables and records built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

std::string source(const std::string& path) { return std::string(FENMOR_SOURCE_DIR) + "/" + path; }

const std::vector<fensyn::ModelEquation>& equations() {
  static const std::vector<fensyn::ModelEquation> e = fensyn::model_equations();
  return e;
}

const fensyn::Program& placed() { return fensyn_fixtures::placed_program(); }

const fensyn::Database& database() {
  static const fensyn::Database db = [] {
    fensyn::Database d = fensyn::invent(placed(), fensyn::read_store(source("model/store/store_table.txt")));
    d.simulation = fensyn::simulation(placed(), d, source("model/store/store_table.txt"));
    return d;
  }();
  return db;
}

// The blocks of each stretch of equation groups: first and last block, first and last equation,
// and how many of the blocks are generic.
struct Stretch {
  const char* groups;
  std::int32_t first_block, last_block, first_eq, last_eq, generic;
};
constexpr Stretch stretches[] = {
    {"m00195", 2317, 2347, 1, 5, 1},         {"m00196", 2348, 2386, 6, 15, 16},
    {"m00197", 2387, 2430, 16, 27, 28},      {"m00198", 2431, 2471, 28, 36, 25},
    {"m00199", 2472, 2502, 37, 45, 10},      {"m00200-m00204", 2503, 2676, 46, 98, 86},
    {"m00205-m00210", 2677, 2910, 99, 156, 132}, {"m00211", 2911, 2947, 157, 169, 23},
    {"m00212", 2948, 2979, 170, 175, 13},    {"m00213", 2980, 3009, 176, 183, 7},
    {"m00214", 3010, 3037, 184, 189, 4},     {"m00215", 3038, 3069, 190, 199, 11},
    {"m00216", 3070, 3103, 200, 209, 17},    {"m00217", 3104, 3138, 210, 217, 19},
    {"equations 218-222", 3139, 3151, 218, 222, 2}, {"nests", 3152, 3458, 223, 280, 0},
    {"m00230", 3459, 3487, 281, 288, 6},     {"m00231", 3488, 3517, 289, 298, 9},
    {"m00232", 3518, 3545, 299, 309, 6},     {"m00233", 3546, 3579, 310, 319, 8},
    {"m00234", 3580, 3612, 320, 325, 9},     {"m00235", 3613, 3647, 326, 337, 17},
    {"m00236", 3648, 3692, 338, 353, 26},    {"m00237", 3693, 3722, 354, 363, 10},
    {"m00238", 3723, 3752, 364, 370, 9},     {"m00239", 3753, 3783, 371, 375, 2},
    {"m00240-m00246", 3784, 4012, 376, 421, 78},
};

TEST(FensynEquations, EachStretchOfGroupsHasItsBlocksAndGenericRecords) {
  const std::vector<fensyn::ModelEquation>& eqs = equations();
  ASSERT_EQ(eqs.size(), 421u);
  std::map<std::int32_t, std::int32_t> owner;  // block -> equation
  std::map<std::int32_t, bool> generic;
  for (const fensyn::ModelEquation& e : eqs)
    for (const fensyn::ModelPlace& p : e.places) {
      owner[p.number] = e.number;
      generic[p.number] = p.routine == 0;
    }
  std::int32_t total = 0;
  for (const Stretch& s : stretches) {
    std::int32_t g = 0;
    for (std::int32_t b = s.first_block; b <= s.last_block; ++b) {
      ASSERT_TRUE(owner.count(b)) << s.groups << " block " << b;
      EXPECT_GE(owner[b], s.first_eq) << s.groups << " block " << b;
      EXPECT_LE(owner[b], s.last_eq) << s.groups << " block " << b;
      g += generic[b] ? 1 : 0;
    }
    EXPECT_EQ(g, s.generic) << s.groups;
    total += g;
  }
  EXPECT_EQ(total, 574);
  EXPECT_EQ(owner.size(), 4012u - 2317u + 1u);
  // Places the tables give one by one: 2318 is equation 1's generic block; E_pint is generic then
  // two routines; E_qga cggg at 2493-2496; E_pgov gc at 2497; E_ug four generic at 2499-2502; E_afaB
  // ends in its generic block 2979; E_del_qtaxrev ends "s04011 g".
  const std::pair<std::int32_t, bool> known[] = {
      {2317, false}, {2318, true},  {2348, true},  {2349, false}, {2350, false}, {2493, false},
      {2494, true},  {2496, true},  {2497, true},  {2499, true},  {2502, true},  {2978, false},
      {2979, true},  {4011, false}, {4012, true}};
  for (const auto& [b, g] : known) EXPECT_EQ(generic[b], g) << "block " << b;
  EXPECT_EQ(owner[2318], 1);
  EXPECT_EQ(owner[4012], 421);
}

TEST(FensynEquations, EquationsAndUpdatesHaveTheirStatements) {
  const fensyn::Program& p = placed();
  ASSERT_EQ(p.rows.size(), 11637u);
  const auto kinds = fensyn_fixtures::kinds_between(p, 1, 11637);
  EXPECT_EQ(kinds.at("eq"), 421);
  EXPECT_EQ(kinds.at("ud"), 127);
  // Equation k is the k-th equation statement; update k the k-th update statement.
  std::int32_t eq = 0, ud = 0;
  for (const fensyn::Row& r : p.rows) {
    if (r.kind == "eq") {
      EXPECT_EQ(r.number, ++eq) << "statement " << r.ig;
    } else if (r.kind == "ud") {
      EXPECT_EQ(r.number, ++ud) << "statement " << r.ig;
    }
  }
  const auto at = [&](std::int32_t ig) { return p.rows.at(static_cast<std::size_t>(ig - 1)); };
  // Equation 1 at statement 10, E_qintA (2) at 735; VERNUM's update at 15, gap's at 11622.
  EXPECT_EQ(at(10).kind, "eq");
  EXPECT_EQ(at(10).number, 1);
  EXPECT_EQ(at(735).kind, "eq");
  EXPECT_EQ(at(735).number, 2);
  EXPECT_EQ(at(15).kind, "ud");
  EXPECT_EQ(at(15).number, 1);
  EXPECT_EQ(at(11622).kind, "ud");
}

TEST(FensynVariables, TheVariablesAreNumberedAsTheStoreNumbersThem) {
  const std::vector<fensyn::VariableData>& vars = database().simulation.variables;
  ASSERT_EQ(vars.size(), 418u);
  struct Known {
    std::int32_t number;
    const char* name;
    std::vector<std::int32_t> sets;
  };
  const Known known[] = {{1, "time", {}},       {2, "zeroupdate", {}},       {6, "pds", {2, 1}},
                         {18, "qca", {2, 5, 1}}, {346, "c_MACC", {898, 1}}, {380, "d_ghgtax_gasg", {86, 89, 92, 20}}};
  for (const Known& k : known) {
    const fensyn::VariableData& v = vars.at(static_cast<std::size_t>(k.number - 1));
    EXPECT_EQ(v.number, k.number);
    EXPECT_EQ(v.name, k.name) << k.number;
    EXPECT_EQ(v.sets, k.sets) << k.number;
  }
  // Variable 178's constant extent of one element is a set of that size.
  ASSERT_EQ(vars[177].sets.size(), 2u);
  EXPECT_EQ(database().size(vars[177].sets[0]), 1);
  // Every compiled routine's variable number names the variable the store names.
  const std::vector<fensyn::VariableData> store = fensyn::read_variables(source("model/store/store_table.txt"));
  int named = 0;
  for (const fensyn::ModelEquation& e : equations())
    for (const fensyn::ModelPlace& p : e.places)
      if (p.routine != 0 && !store.at(static_cast<std::size_t>(p.variable - 1)).name.empty()) {
        EXPECT_EQ(store[static_cast<std::size_t>(p.variable - 1)].name, p.variable_name) << "s0" << p.routine;
        ++named;
      }
  EXPECT_GT(named, 1000);
}

// Moving a wholly generic equation's own variable (a table entry with the variable it had before)
// gives that equation the new variable and its sets and leaves every record of every other
// equation as it was: before, each equation took the first unnamed variable in turn, so that one
// move shifted the invented records of the equations after it.
TEST(FensynVariables, MovingAnOwnVariableLeavesTheOtherEquationsRecords) {
  const fensyn::Database& db = database();
  const std::vector<fensyn::VariableData>& vars = db.simulation.variables;
  std::vector<fensyn::OwnVariable> table(fensyn::own_variables().begin(), fensyn::own_variables().end());
  std::vector<fensyn::OwnVariable> moved = table;
  // E_pdswrite (over COMM and REG) onto E_pfactwld's variable and back, E_pfactwld's the other way.
  std::int32_t pdswrite = 0, pfactwld = 0;
  for (fensyn::OwnVariable& o : moved) {
    if (o.equation == "E_pdswrite") pdswrite = o.number;
    if (o.equation == "E_pfactwld") pfactwld = o.number;
  }
  ASSERT_GT(pdswrite, 0);
  ASSERT_GT(pfactwld, 0);
  for (fensyn::OwnVariable& o : moved) {
    if (o.equation == "E_pdswrite") o.number = pfactwld, o.before = o.before > 0 ? o.before : pdswrite;
    else if (o.equation == "E_pfactwld") o.number = pdswrite, o.before = o.before > 0 ? o.before : pfactwld;
  }
  const std::vector<fensyn::EquationData> a = fensyn::fenmor_equations(equations(), vars, table);
  const std::vector<fensyn::EquationData> b = fensyn::fenmor_equations(equations(), vars, moved);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(a[k].name);
    ASSERT_EQ(a[k].blocks.size(), b[k].blocks.size());
    if (a[k].name == "E_pdswrite" || a[k].name == "E_pfactwld") {
      const std::int32_t want = a[k].name == "E_pdswrite" ? pfactwld : pdswrite;
      EXPECT_EQ(b[k].blocks[0].variable, want);
      EXPECT_TRUE(b[k].blocks[0].own);
      EXPECT_EQ(b[k].sets, vars.at(static_cast<std::size_t>(want - 1)).sets);
      continue;
    }
    EXPECT_EQ(a[k].sets, b[k].sets);
    for (std::size_t j = 0; j < a[k].blocks.size(); ++j) {
      EXPECT_EQ(a[k].blocks[j].variable, b[k].blocks[j].variable) << "place " << a[k].blocks[j].place;
      EXPECT_EQ(a[k].blocks[j].constant, b[k].blocks[j].constant) << "place " << a[k].blocks[j].place;
    }
  }
}

// An equation moved onto a variable that one of its own invented records took keeps that variable
// in its own record alone: a second block on it would put a second entry in the same positions,
// which the program's LU refuses ("After call to ma48a, INFO(1) = 1").
TEST(FensynVariables, AMovedEquationHoldsItsNewVariableOnce) {
  const std::vector<fensyn::VariableData>& vars = database().simulation.variables;
  const std::vector<fensyn::OwnVariable> table(fensyn::own_variables().begin(), fensyn::own_variables().end());
  const std::vector<fensyn::EquationData> a = fensyn::fenmor_equations(equations(), vars, table);
  // The variables no record may move onto: the equations' own and the compiled routines'.
  std::set<std::int32_t> barred;
  for (const fensyn::EquationData& e : a)
    for (const fensyn::BlockData& b : e.blocks)
      if (!b.generic || b.own) barred.insert(b.variable);
  std::string moved;
  std::int32_t onto = 0;
  for (const fensyn::EquationData& e : a) {
    if (!moved.empty()) break;
    if (e.blocks.empty() || !e.blocks[0].own ||
        std::any_of(e.blocks.begin(), e.blocks.end(), [](const fensyn::BlockData& b) { return !b.generic; }))
      continue;
    for (const fensyn::BlockData& b : e.blocks)
      if (!b.own && b.constant != 0.0F && !barred.count(b.variable)) {
        moved = e.name, onto = b.variable;
        break;
      }
  }
  ASSERT_FALSE(moved.empty());
  std::vector<fensyn::OwnVariable> to = table;
  bool listed = false;
  for (fensyn::OwnVariable& o : to)
    if (o.equation == moved) o.before = o.before > 0 ? o.before : o.number, o.number = onto, listed = true;
  for (const fensyn::EquationData& e : a)
    if (!listed && e.name == moved) to.push_back({moved, onto, "", e.blocks[0].variable});
  const std::vector<fensyn::EquationData> b = fensyn::fenmor_equations(equations(), vars, to);
  for (const fensyn::EquationData& e : b) {
    if (e.name != moved) continue;
    SCOPED_TRACE(moved + " onto variable " + std::to_string(onto));
    EXPECT_EQ(std::count_if(e.blocks.begin(), e.blocks.end(), [&](const fensyn::BlockData& x) { return x.variable == onto; }), 1);
    EXPECT_EQ(e.blocks[0].variable, onto);
    EXPECT_TRUE(e.blocks[0].own);
  }
  EXPECT_NO_THROW(fensyn::check_one_block_per_variable(b, vars));
}

// Two blocks of one equation on one variable are refused before anything is written, naming the
// equation, the variable and both places; a generic record that enters nothing does not count.
TEST(FensynVariables, TwoBlocksOnOneVariableAreRefused) {
  const std::vector<fensyn::VariableData>& vars = database().simulation.variables;
  const auto block = [](std::int32_t place, std::int32_t variable, bool generic, float constant, std::int32_t coef) {
    fensyn::BlockData b;
    b.place = place, b.variable = variable, b.generic = generic, b.constant = constant, b.coef = coef;
    return b;
  };
  struct Case {
    const char* what;
    std::vector<fensyn::BlockData> blocks;
    const char* refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"a routine and an invented record", {block(10, 6, false, 0, 0), block(11, 6, true, 1.2F, 0)},
       "E-Equation E_x holds two blocks on the variable pds (places 10 and 11): the program's LU stops at the repeated "
       "entries"},
      {"two records, one weighed by a coefficient", {block(10, 18, true, 1, 0), block(12, 18, true, 0, 192)},
       "E-Equation E_x holds two blocks on the variable qca (places 10 and 12)"},
      {"records that enter nothing", {block(10, 6, true, 1, 0), block(11, 3, true, 0, 0), block(12, 3, true, 0, 0)}, ""},
      {"different variables", {block(10, 6, false, 0, 0), block(11, 18, true, 1.1F, 0)}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fensyn::EquationData e;
    e.name = "E_x";
    e.blocks = c.blocks;
    const std::string want = c.refusal;
    try {
      fensyn::check_one_block_per_variable({e}, vars);
      EXPECT_TRUE(want.empty());
    } catch (const std::exception& x) {
      ASSERT_FALSE(want.empty()) << x.what();
      EXPECT_EQ(std::string(x.what()).rfind(want, 0), 0u) << x.what();
    }
  }
}

// A generic record whose variable's argument runs over an index of another set takes the index's
// element as the same element of the argument's set, read from the sets' elements: a one-element
// set is fixed at its element's position, a set of the first elements runs by position (axgen's
// subset argument), any other is refused by name. Sets: 1 BIG {a, b, c}, 2 FIRST {a, b}, 3 ONE {c},
// 4 LATE {b, c}, 5 OUT {a, d}, 6 PICK (a set formula picks it from BIG at run time); x over BIG.
TEST(FensynVariables, ARecordTakesASubsetsElementsAsItsSetsOwn) {
  fensyn::Database db;
  for (const auto& [name, elements] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"BIG", {"a", "b", "c"}}, {"FIRST", {"a", "b"}}, {"ONE", {"c"}}, {"LATE", {"b", "c"}}, {"OUT", {"a", "d"}}, {"PICK", {}}}) {
    fensyn::SetData d;
    d.name = name;
    d.elements = elements;
    db.sets.push_back(d);
  }
  db.sets[5].condition = 1;
  db.simulation.variables = {{1, "x", {1, 1}}};
  struct Case {
    std::int32_t set;                  // of the equation's first index
    std::vector<std::int32_t> var_pos;
    std::vector<std::int32_t> want_pos, want_subset_args;
    const char* refusal;               // empty: accepted
  };
  const Case cases[] = {
      {1, {}, {}, {}, ""},
      {2, {1, 2}, {1, 2}, {1}, ""},
      {3, {1, 2}, {-3, 2}, {}, ""},
      {3, {2, 1}, {2, -3}, {}, ""},
      {3, {}, {-3, 2}, {}, ""},
      {4, {1, 2}, {}, {}, "E-Record 7 of E_x: argument 1 of x is over set BIG, its index over set LATE, whose elements are not the "
                          "first of BIG in its order"},
      {5, {1, 2}, {}, {}, "E-Record 7 of E_x: argument 1 of x is over set BIG, its index over set OUT, whose element d is not in it"},
      {6, {1, 2}, {}, {}, "E-Record 7 of E_x: argument 1 of x is over set BIG, its index over set PICK, whose elements the run picks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(db.set(c.set).name + " " + std::to_string(c.var_pos.size()));
    fensyn::EquationData e;
    e.number = 1;
    e.name = "E_x";
    e.sets = {c.set, 1};
    fensyn::BlockData b;
    b.place = 7, b.variable = 1, b.generic = true, b.constant = -1.0F, b.var_pos = c.var_pos;
    e.blocks = {b};
    db.simulation.equations = {e};
    const std::string want = c.refusal;
    try {
      const axgen::EquationDecl d = fensyn::describe_equation(db, 1);
      ASSERT_TRUE(want.empty());
      EXPECT_EQ(d.terms.at(0).var_pos, c.want_pos);
      EXPECT_EQ(d.terms.at(0).subset_args, c.want_subset_args);
    } catch (const std::exception& x) {
      ASSERT_FALSE(want.empty()) << x.what();
      EXPECT_EQ(std::string(x.what()).rfind(want, 0), 0u) << x.what();
    }
  }
}

class FensynSimulationFiles : public fensyn_fixtures::FilesTest {};

// The written description: 418 variables by number, 421 equations, 127 updates, and one record
// after "BEQS" for each generic block, of the equation the groups build when they read it.
TEST_F(FensynSimulationFiles, TheGenericRecordsAreTheGroupsInTheirOrder) {
  const fensyn::Database& db = database();
  const fensyn::Written w = fensyn::generate(placed(), db, dir.path());
  EXPECT_EQ(w.files.counts.at("numvc"), 418);
  EXPECT_EQ(w.files.counts.at("numeq"), 421);
  EXPECT_TRUE(w.files.flags.at("pgdoeq"));
  EXPECT_TRUE(w.files.flags.at("pgdsim"));
  const axgen::Header* vcnm = w.files.header("VCNM");
  ASSERT_NE(vcnm, nullptr);
  ASSERT_EQ(vcnm->strings.size(), 418u);
  for (std::size_t k = 0; k < 418; ++k) EXPECT_EQ(vcnm->strings[k], db.simulation.variables[k].name);
  const axgen::Header* pgcn = w.files.header("PGCN");
  ASSERT_NE(pgcn, nullptr);
  EXPECT_EQ(pgcn->ints.at(10), 127);
  std::vector<std::int64_t> owners, variables;
  for (std::size_t k = 0; k + 1 < w.files.beqs.size(); ++k)
    if (w.files.beqs[k].size() == 1 && w.files.beqs[k][0].text == "    sf") {
      owners.push_back(w.files.beqs[k + 1].at(1).ival);
      variables.push_back(w.files.beqs[k + 1].at(2).ival);
    }
  const std::vector<std::int32_t> want = fensyn::generic_owners(db.simulation.equations);
  ASSERT_EQ(owners.size(), 574u);
  EXPECT_TRUE(std::equal(owners.begin(), owners.end(), want.begin()));
  // Each record's variable runs over its equation's sets: each argument at an index of the block
  // over the argument's own set (the equation's first ones in order where no position is given).
  std::size_t r = 0;
  for (const fensyn::EquationData& e : db.simulation.equations)
    for (const fensyn::BlockData& b : e.blocks) {
      const std::vector<std::int32_t>& s = db.simulation.variables.at(static_cast<std::size_t>(b.variable - 1)).sets;
      std::vector<std::int32_t> sets = e.sets;
      sets.insert(sets.end(), b.extra_sets.begin(), b.extra_sets.end());
      for (std::size_t j = 0; j < s.size(); ++j) {
        const std::size_t k = b.var_pos.empty() ? j : static_cast<std::size_t>(b.var_pos.at(j) - 1);
        ASSERT_LT(k, sets.size()) << e.name << " block " << b.place;
        EXPECT_EQ(sets[k], s[j]) << e.name << " block " << b.place << " argument " << j + 1;
      }
      if (b.generic) {
        EXPECT_EQ(variables.at(r++), b.variable);
      }
    }
  // The blocks the emission Parts place by variable: 3743 and 3746 above variable 380, 3754 and
  // 3755 above 346.
  std::map<std::int32_t, std::int32_t> var_of;
  for (const fensyn::EquationData& e : db.simulation.equations)
    for (const fensyn::BlockData& b : e.blocks) var_of[b.place] = b.variable;
  EXPECT_EQ(var_of[3690], 368);
  EXPECT_EQ(var_of[3729], 368);
  EXPECT_GT(var_of[3743], 380);
  EXPECT_GT(var_of[3746], 380);
  EXPECT_GT(var_of[3754], 346);
  EXPECT_GT(var_of[3755], 346);
}

}  // namespace
