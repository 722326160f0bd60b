// Tests of the closure by roles, its statements and shocks, and the structural check of a closure
// by a maximum transversal of the system's pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/simulation.hpp"
#include "tools/fensyn/transversal.hpp"

namespace {

using fensyn::ClosureChoice;
using fensyn::ClosureVariable;
using fensyn::Role;

TEST(FensynClosure, RolesByName) {
  struct Case {
    const char* name;
    Role role;
  };
  const Case cases[] = {
      {"pop", Role::population},       {"tms", Role::tax},          {"tfd_b", Role::tax},
      {"tfdghg", Role::tax},           {"d_ghgtax_gas", Role::tax}, {"c_SUBSIDY", Role::tax},
      {"afall", Role::technology},     {"aIr", Role::technology},   {"ams", Role::technology},
      // The land-use nest's land-augmenting changes; the land module's supply and demand are not.
      {"p_alandc", Role::technology},  {"p_alandc_com", Role::technology}, {"p_aglandsupply", Role::endogenous},
      {"p_agrildem", Role::endogenous},
      {"pgdpwrld", Role::numeraire},   {"pfactwld", Role::numeraire},
      {"endwslack", Role::slack},      {"slck_affood", Role::slack}, {"tradslack", Role::slack},
      {"dppriv", Role::preference},    {"d_lfor", Role::endowment}, {"p_asymptote", Role::endowment},
      // The emission quotas; not the emission levels.
      {"p_EMISSQ", Role::endowment},   {"p_EMISCQ", Role::endowment}, {"p_EMISRQ", Role::endowment},
      {"p_EMISSR_T", Role::endogenous},
      // The step's length and the two switches, whose columns hold zeros alone; not their stems.
      {"time", Role::timing},          {"zeroupdate", Role::timing}, {"zeroupdates", Role::endogenous},
      {"zero2one", Role::timing},      {"zero2", Role::endogenous},
      // Not roles: quantities, prices, a tax-like name that is no rate, a lone letter.
      {"qo", Role::endogenous},        {"ppd", Role::endogenous},   {"times", Role::endogenous},
      {"tot", Role::endogenous},       {"a", Role::endogenous},     {"a1", Role::endogenous},
  };
  for (const Case& c : cases) EXPECT_EQ(fensyn::role_of(c.name), c.role) << c.name;
}

TEST(FensynClosure, AnEquationExplainsTheVariableOfItsName) {
  struct Case {
    const char* eq;
    const char* var;
    bool explains;
  };
  const Case cases[] = {
      {"E_qo1", "qo", true},    {"E_afaA", "afa", true},  {"E_qdsTup", "qds", true}, {"E_pfa", "pfa", true},
      {"E_qo1", "q", false},    {"E_afaA", "af", false},  {"E_qoX", "qo", false},    {"E_pfa7", "pfa", false},
      {"qo", "qo", false},      {"E_qo", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(fensyn::explains(c.eq, c.var), c.explains) << c.eq << " " << c.var;
}

std::vector<ClosureVariable> variables() {
  return {
      {1, "qo", {2, 1}, true, true},          // explained: endogenous
      {2, "tms", {2, 1, 1}, true, false},     // a tax rate
      {3, "ao", {2, 1}, true, true},          // a shifter with its own equation stays endogenous
      {4, "afall", {2, 1}, false, false},     // held by no equation
      {5, "pfactwld", {}, true, true},        // the numeraire, though explained
      {6, "pgdpwrld", {}, true, false},       // a second numeraire candidate: endogenous
      {7, "pop", {1}, true, false},
      {8, "v8", {1}, false, false},           // unheld, no role
  };
}

TEST(FensynClosure, TheRoleClosure) {
  const std::vector<ClosureChoice> exo = fensyn::role_closure(variables());
  const std::vector<std::pair<std::int32_t, Role>> want = {
      {2, Role::tax}, {4, Role::unheld}, {5, Role::numeraire}, {7, Role::population}, {8, Role::unheld}};
  ASSERT_EQ(exo.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(exo[k].variable, want[k].first) << k;
    EXPECT_EQ(exo[k].role, want[k].second) << k;
  }
  EXPECT_EQ(fensyn::closure_statements(variables(), exo),
            "! taxes\nexogenous tms ;\n! population\nexogenous pop ;\n! numeraire\nexogenous pfactwld ;\n"
            "! held by no equation\nexogenous afall v8 ;\nrest endogenous ;\n");
  EXPECT_THROW(fensyn::closure_statements(variables(), {{9, Role::tax}}), fensyn::Error);
}

TEST(FensynClosure, MarksFromTheEquations) {
  std::vector<ClosureVariable> v = {{1, "qo", {}, false, false}, {2, "pop", {}, false, false}, {3, "x", {}, true, true}};
  fensyn::mark_equations(v, {"E_qo1", "E_y"}, {{1, 3}, {1}});
  EXPECT_TRUE(v[0].held && v[0].explained);
  EXPECT_FALSE(v[1].held || v[1].explained);
  EXPECT_TRUE(v[2].held);
  EXPECT_FALSE(v[2].explained);
}

// Regions (set 1) and commodities (set 2) of a small database.
fensyn::Database small_sets() {
  fensyn::Database db;
  db.sets.push_back({"REG", {"r1", "r2", "r3"}, {}, 0, false, {}});
  db.sets.push_back({"COMM", {"c1", "c2"}, {}, 0, false, {}});
  return db;
}

TEST(FensynClosure, ShocksAndTheirFile) {
  const std::vector<ClosureVariable> vars = variables();
  const std::vector<fensyn::Shock> s = fensyn::role_shocks(vars, fensyn::role_closure(vars), small_sets());
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].variable, "pop");
  EXPECT_EQ(s[0].dims, (std::vector<std::int32_t>{3}));
  // Every shock is its shape (a few percent) times kShockScale.
  const float k = fensyn::kShockScale;
  EXPECT_EQ(s[0].values, (std::vector<float>{(0.7F + 0.45F * 1.0F) * k, (0.7F + 0.45F * 2.0F) * k, (0.7F + 0.45F * 3.0F) * k}));
  EXPECT_EQ(s[1].variable, "tms");
  EXPECT_EQ(s[1].dims, (std::vector<std::int32_t>{2, 3, 3}));
  ASSERT_EQ(s[1].values.size(), 18u);
  for (const float v : s[1].values) {  // moderate tariff cuts, no two routes alike at one commodity
    EXPECT_LT(v, -2.0F * k);
    EXPECT_GT(v, -6.0F * k);
  }
  EXPECT_NE(s[1].values[0], s[1].values[2]);
  EXPECT_EQ(s[2].variable, "afall");  // unheld, so exogenous: the technology shock
  EXPECT_EQ(fensyn::shock_statements(s),
            "shock pop = file shocks.har header \"POP\" ;\nshock tms = file shocks.har header \"TMS\" ;\n"
            "shock afall = uniform 1.5e-05 ;\n");
  const axgen::DataFile f = fensyn::shock_file(s);
  EXPECT_EQ(f.name, "shocks.har");
  ASSERT_EQ(f.headers.size(), 2u);
  EXPECT_EQ(f.headers[1].name, "TMS");
  EXPECT_EQ(f.headers[1].dims, s[1].dims);
  // A variable the closure leaves endogenous is not shocked.
  std::vector<ClosureVariable> endo = vars;
  endo[6].explained = true;
  for (const fensyn::Shock& x : fensyn::role_shocks(endo, fensyn::role_closure(endo), small_sets()))
    EXPECT_NE(x.variable, "pop");
}

// A pattern by columns from (row, column) entries.
fensyn::SystemPattern pattern(std::int32_t rows, std::int32_t cols, const std::vector<std::pair<std::int32_t, std::int32_t>>& e) {
  fensyn::SystemPattern p;
  p.rows = rows;
  p.colptr.push_back(1);
  for (std::int32_t j = 1; j <= cols; ++j) {
    for (const auto& [r, c] : e)
      if (c == j) p.rowind.push_back(r);
    p.colptr.push_back(static_cast<std::int32_t>(p.rowind.size()) + 1);
  }
  return p;
}

TEST(FensynTransversal, MatchesTheEndogenousColumns) {
  struct Case {
    const char* what;
    std::int32_t rows, cols;
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;
    std::vector<bool> exogenous;
    std::int32_t rank;
    std::vector<std::int32_t> rows_left, columns_left;
  };
  const Case cases[] = {
      {"square, full rank through an exogenous column's removal", 3, 4,
       {{1, 1}, {1, 2}, {2, 2}, {3, 3}, {3, 4}, {2, 4}}, {false, false, true, false}, 3, {}, {}},
      // Rows 1 and 2 only reach column 1: one of them is left, and so is column 3.
      {"structurally singular", 3, 3, {{1, 1}, {2, 1}, {3, 2}, {3, 3}}, {false, false, false}, 2, {2}, {3}},
      {"more endogenous columns than rows", 2, 3, {{1, 1}, {2, 2}, {2, 3}}, {false, false, false}, 2, {}, {3}},
      {"an exogenous column leaves a row empty", 2, 2, {{1, 1}, {2, 2}}, {false, true}, 1, {2}, {}},
      {"duplicate entries count once", 2, 2, {{1, 1}, {1, 1}, {2, 2}}, {false, false}, 2, {}, {}},
  };
  for (const Case& c : cases) {
    const fensyn::Matching m = fensyn::match_closure(pattern(c.rows, c.cols, c.entries), c.exogenous);
    EXPECT_EQ(m.rank, c.rank) << c.what;
    EXPECT_EQ(m.unmatched_rows, c.rows_left) << c.what;
    EXPECT_EQ(m.unmatched_columns, c.columns_left) << c.what;
    EXPECT_EQ(m.complete(), c.rows_left.empty() && c.columns_left.empty()) << c.what;
  }
  EXPECT_THROW(fensyn::match_closure(pattern(2, 2, {{1, 1}}), {false}), fensyn::Error);
  EXPECT_THROW(fensyn::match_closure(pattern(1, 1, {{2, 1}}), {false}), fensyn::Error);
}

// Two variables, x(REG) and p (scalar), two equation blocks E_x(REG) and E_p.
fensyn::EquationsFile two_blocks(std::vector<std::pair<std::int32_t, std::int32_t>> entries) {
  fensyn::EquationsFile f;
  f.variables = {"x", "pop"};
  f.components = {2, 1};
  f.variable_sets = {{1}, {}};
  f.equations = {"E_x", "E_link"};
  f.equation_rows = {2, 1};
  f.equation_sets = {{1}, {}};
  f.set_names = {"REG"};
  f.set_elements = {{"north", "south"}};
  f.pattern = pattern(3, 3, entries);
  return f;
}

TEST(FensynTransversal, NamesTheRowsAndColumnsLeft) {
  // E_link has no endogenous entry once pop is exogenous: its row is left.
  const fensyn::EquationsFile f = two_blocks({{1, 1}, {2, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(fensyn::row_label(f, 2), "E_x(south)");
  EXPECT_EQ(fensyn::row_label(f, 3), "E_link");
  EXPECT_EQ(fensyn::row_label(f, 4), "row 4");
  EXPECT_EQ(fensyn::column_label(f, 2), "x(south)");
  const std::vector<ClosureVariable> vars = fensyn::file_variables(f);
  ASSERT_EQ(vars.size(), 2u);
  EXPECT_TRUE(vars[0].held && vars[0].explained);
  EXPECT_TRUE(vars[1].held);
  const std::vector<bool> flags = fensyn::closure_columns(f, fensyn::role_closure(vars));
  EXPECT_EQ(flags, (std::vector<bool>{false, false, true}));
  const fensyn::Matching m = fensyn::match_closure(f.pattern, flags);
  EXPECT_EQ(fensyn::transversal_report(f, m),
            (std::vector<std::string>{"3 rows, 2 endogenous columns, 2 matched", "unmatched row 3: E_link reaches pop"}));
  // With a row of E_link on x instead, every row is matched.
  const fensyn::EquationsFile g = two_blocks({{1, 1}, {2, 2}, {3, 1}, {3, 3}});
  const fensyn::Matching n = fensyn::match_closure(g.pattern, fensyn::closure_columns(g, fensyn::role_closure(fensyn::file_variables(g))));
  EXPECT_EQ(n.rank, 2);
  EXPECT_EQ(fensyn::transversal_report(g, n).size(), 2u);  // row 3 or a row of E_x is left
}

// The parts a transversal leaves: E_x(north) and E_link both rest on x(north) alone, whichever of
// them the matching leaves (over-determined, with the column they share); with pop endogenous and
// E_link on x(north) only, pop is left without a row (under-determined). The held pop has an entry
// in E_link's row: freed, it would match it.
TEST(FensynTransversal, NamesTheOverAndUnderDeterminedParts) {
  const fensyn::EquationsFile f = two_blocks({{1, 1}, {2, 2}, {3, 1}, {3, 3}});
  const std::vector<bool> fixed_pop = {false, false, true};
  EXPECT_EQ(fensyn::determined_parts(f, fixed_pop, fensyn::match_closure(f.pattern, fixed_pop)),
            (std::vector<std::string>{"over-determined: 2 rows on 1 endogenous columns; rows: E_link 1, E_x 1", "  columns: x 1",
                                      "  held columns on its rows: pop 1"}));
  const fensyn::EquationsFile g = two_blocks({{1, 1}, {2, 2}, {3, 1}, {2, 3}});
  const std::vector<bool> none(3, false);
  const std::vector<std::string> parts = fensyn::determined_parts(g, none, fensyn::match_closure(g.pattern, none));
  ASSERT_EQ(parts.size(), 5u);  // three rows on three columns, x(south) and pop sharing E_x(south)
  EXPECT_EQ(parts[2], "  held columns on its rows: none");
  EXPECT_EQ(parts[3], "under-determined: 2 endogenous columns on 1 rows; columns: pop 1, x 1");
  EXPECT_EQ(parts[4], "  rows: E_x 1");
  EXPECT_TRUE(fensyn::determined_parts(f, none, fensyn::match_closure(f.pattern, none)).empty());  // square
}

}  // namespace

namespace {

TEST(FensynTransversal, TheClosureOfTheCommandFile) {
  const fensyn::EquationsFile f = two_blocks({{1, 1}, {2, 2}, {3, 3}});
  struct Case {
    const char* text;
    std::vector<bool> flags;
    const char* error;  // empty: read
  };
  const Case cases[] = {
      {"method = johansen ;\nexogenous pop ;\nrest endogenous ;\n", {false, false, true}, ""},
      {"exogenous x 2 ;\n", {false, true, false}, ""},
      {"exogenous x 1-2 ;\nexogenous pop ;\n", {true, true, true}, ""},
      {"exogenous x 1,2 ;\n", {true, true, false}, ""},
      // The list the generator writes: numbers and ranges separated by spaces, all of them read.
      {"exogenous x 1 2 ;\n", {true, true, false}, ""},
      {"exogenous x 2 ;\nexogenous pop 1 ;\n", {false, true, true}, ""},
      {"exogenous y ;\n", {}, "E-The Command file makes \"y\" exogenous, which the Equations file lacks"},
      {"exogenous x 3 ;\n", {}, "E-The Command file names components 3 of \"x\", which has 2"},
      // A component that is no whole number was read as its leading digits.
      {"exogenous x 1x ;\n", {}, "E-The Command file names components 1x of \"x\", which has 2"},
      {"exogenous x 1-2b ;\n", {}, "E-The Command file names components 1-2b of \"x\", which has 2"},
      {"exogenous x -2 ;\n", {}, "E-The Command file names components -2 of \"x\", which has 2"},
      // A component named twice, in one list or in two statements: the program refuses the closure.
      {"exogenous x 1-2,1 ;\n", {}, "E-The Command file makes component 1 of \"x\" exogenous twice"},
      {"exogenous x 2 ;\nexogenous pop x ;\n", {}, "E-The Command file makes component 2 of \"x\" exogenous twice"},
      {"exogenous pop pop ;\n", {}, "E-The Command file makes component 1 of \"pop\" exogenous twice"},
      // Statements run to the ";" across lines, comments skipped; an item per variable.
      {"exogenous x\n  2 ;\n", {false, true, false}, ""},
      {"EXOGENOUS x 2 pop ;\n", {false, true, true}, ""},
      {"exogenous x ! 2 ; pop\n  ;\nexogenous pop ; ! x 1\n", {true, true, true}, ""},
      {"exogenous x 1 ! not !! the end\n", {}, "\" ends inside a statement (no \";\" after line 1): the repair does not read it"},
      // A keyword is any beginning of it that no other keyword shares, as the program takes it.
      {"exo pop ;\nExog x 2 ;\nrest endo ;\n", {false, true, true}, ""},
      {"e pop ;\n", {}, "E-Line 1 of \""},
      {"exogenous pop ;\n ;\n", {}, "\" begins a statement with \";\", which is no keyword of the program"},
      // "!" starts a comment inside double quotes too, and a quote not closed on its line leaves the
      // rest of the line unread: the statement goes on, and a verbal description's next lines are its
      // text to a line that ends in ";" (which read as quoted to the end of the file).
      {"verbal description = \"a ! b\" ;\nexogenous pop ;\nexogenous x 1 ;\n", {true, false, false}, ""},
      // A quote inside a word is part of it: the statement ends at its ";" (it took pop's statement
      // as quoted text and left pop endogenous).
      {"verbal description = a 5\" rise ;\nexogenous pop ;\nverbal description = 6\" ;\n", {false, false, true}, ""},
      // A description's later lines end only at a ";" that ends a line (pop was taken exogenous).
      {"verbal description =\n held; exogenous pop ;\nexogenous x 2 ;\n", {false, true, false}, ""},
      // The same with text after the "=" on its first line (the words after the first were read as
      // statements: pop exogenous, and pop's statement taken for quoted text after the unclosed quote).
      {"verbal description = a cut\n held; exogenous pop ;\nexogenous x 2 ;\n", {false, true, false}, ""},
      {"verbal description = a cut\n of \"b ;\nexogenous pop ;\n", {false, false, true}, ""},
      // Statements that change the closure otherwise are refused, not passed over.
      {"exogenous pop ;\nendogenous x 1 ;\n", {}, "\" holds a statement \"endogenous ...\", which the repair does not read"},
      {"exogenous pop ;\nswap pop = x 1 ;\n", {}, "\" holds a statement \"swap ...\", which the repair does not read"},
      {"exogenous pop ;\nrest exo ;\n", {}, "\" holds a statement \"rest exogenous ...\", which the repair does not read"},
      {"modify closure from environment file a ;\n", {}, "\" holds a statement \"modify ...\", which the repair does not read"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    make_file(dir.file("syn.cmf"), c.text);
    if (*c.error == '\0') {
      EXPECT_EQ(fensyn::command_file_closure(f, dir.file("syn.cmf")), c.flags) << c.text;
      continue;
    }
    try {
      fensyn::command_file_closure(f, dir.file("syn.cmf"));
      ADD_FAILURE() << c.text;
    } catch (const fensyn::Error& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what == c.error || (what.rfind("E-", 0) == 0 && what.find(c.error) != std::string::npos)) << what;
    }
  }
  // A variable over an empty set has no column: a statement may name it whole (nothing to flag),
  // but not a component of it.
  fensyn::EquationsFile g = f;
  g.variables.push_back("z");
  g.components.push_back(0);
  g.variable_sets.push_back({1});
  make_file(dir.file("syn.cmf"), "exogenous z ;\nexogenous pop ;\nrest endogenous ;\n");
  EXPECT_EQ(fensyn::command_file_closure(g, dir.file("syn.cmf")), (std::vector<bool>{false, false, true}));
  make_file(dir.file("syn.cmf"), "exogenous z 1 ;\n");
  EXPECT_THROW(fensyn::command_file_closure(g, dir.file("syn.cmf")), fensyn::Error);
  // A folder named for the Command file read as one with no exogenous statement.
  try {
    fensyn::command_file_closure(f, dir.path());
    ADD_FAILURE() << "a folder read as a Command file";
  } catch (const fensyn::Error& e) {
    EXPECT_EQ(std::string(e.what()), "E-\"" + dir.path() + "\" is not a regular file");
  }
}

// The repair's held columns (--hold NAME or NAME:LIST, the list as an exogenous statement gives it).
TEST(FensynTransversal, TheHeldColumns) {
  const fensyn::EquationsFile f = two_blocks({{1, 1}, {2, 2}, {3, 3}});
  struct Case {
    std::vector<std::string> hold;
    std::vector<bool> flags;
    const char* error;  // empty: read
  };
  const Case cases[] = {
      {{}, {false, false, false}, ""},
      {{"x"}, {true, true, false}, ""},
      {{"x:"}, {true, true, false}, ""},
      {{"x:2"}, {false, true, false}, ""},
      {{"x:1-2", "pop"}, {true, true, true}, ""},
      {{"pop", "x:1"}, {true, false, true}, ""},
      {{"y"}, {}, "E-The option \"--hold y\" makes \"y\" exogenous, which the Equations file lacks"},
      {{"x:3"}, {}, "E-The option \"--hold x:3\" names components 3 of \"x\", which has 2"},
      {{"x:0"}, {}, "E-The option \"--hold x:0\" names components 0 of \"x\", which has 2"},
      {{"x:2-1"}, {}, "E-The option \"--hold x:2-1\" names components 2-1 of \"x\", which has 2"},
      // A column asked for twice is held once.
      {{"x:2,1-2"}, {true, true, false}, ""},
      {{"x", "x:1"}, {true, true, false}, ""},
      {{"x:2", "pop", "x:2", "pop"}, {false, true, true}, ""},
  };
  for (const Case& c : cases) {
    const std::string what = c.hold.empty() ? "none" : c.hold.front();
    if (*c.error == '\0') {
      EXPECT_EQ(fensyn::held_columns(f, c.hold), c.flags) << what;
      continue;
    }
    try {
      fensyn::held_columns(f, c.hold);
      ADD_FAILURE() << what;
    } catch (const fensyn::Error& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what == c.error || (what.rfind("E-\"", 0) == 0 && what.find(c.error) != std::string::npos)) << what;
    }
  }
}

// The model of the Equations file against the auxiliary table beside the Command file: a set the table
// lists (its elements fixed there) must have the run's size and elements, and each variable and
// equation the table's sets; a set that the data size may differ.
TEST(FensynTransversal, TheEquationsFileMustBeOfTheTablesModel) {
  const fensyn::EquationsFile f = two_blocks({{1, 1}, {2, 2}, {3, 3}});
  auto texts = [](const char* name, std::vector<std::string> v) {
    axgen::Header h;
    h.name = name;
    h.type = 'c';
    h.strings = std::move(v);
    return h;
  };
  auto ints = [](const char* name, std::vector<std::int32_t> v) {
    axgen::Header h;
    h.name = name;
    h.ints = std::move(v);
    return h;
  };
  // The table of f's own model: REG listed with north and south, x over REG, pop scalar.
  auto table = [&](std::vector<std::string> sets, std::vector<std::string> status, std::vector<std::int32_t> sizes,
                   std::vector<std::string> elements, std::vector<std::string> variables, std::vector<std::int32_t> counts,
                   std::vector<std::string> equations) {
    std::vector<std::int32_t> address(sets.size(), 1), args;
    for (std::int32_t n : counts)
      for (std::int32_t k = 0; k < n; ++k) args.push_back(1);
    return std::vector<axgen::Header>{texts("STNM", std::move(sets)),     texts("ELST", std::move(status)),
                                      ints("SZUB", std::move(sizes)),     ints("ELAD", address),
                                      texts("STEL", std::move(elements)), texts("VCNM", std::move(variables)),
                                      ints("VNIN", counts),               ints("VSTN", args),
                                      texts("EQNM", std::move(equations)), ints("ENIN", {1, 0}),
                                      ints("ESTN", {1})};
  };
  const std::vector<std::string> vars = {"x", "pop"}, eqs = {"E_x", "E_link"}, two = {"north", "south"};
  struct Case {
    const char* what;
    std::vector<axgen::Header> axt;
    const char* mismatch;
  };
  const Case cases[] = {
      {"its own", table({"REG"}, {"f"}, {2}, two, vars, {1, 0}, eqs), ""},
      {"no table", {}, ""},
      {"REG from the data", table({"REG"}, {"F"}, {5}, {}, vars, {1, 0}, eqs), ""},
      {"three regions", table({"REG"}, {"f"}, {3}, {"north", "south", "east"}, vars, {1, 0}, eqs),
       "set REG has 3 elements in the model, 2 in the Equations file"},
      {"other regions", table({"REG"}, {"f"}, {2}, {"north", "west"}, vars, {1, 0}, eqs),
       "set REG holds west at 2 in the model, south in the Equations file"},
      {"a set the file lacks", table({"REG", "GAS"}, {"f", "f"}, {2, 1}, {"north", "south", "co2"}, vars, {1, 0}, eqs),
       "set GAS, which the Equations file lacks"},
      {"x scalar", table({"REG"}, {"f"}, {2}, two, vars, {0, 0}, eqs), "variable x is over no set in the model, REG in the Equations file"},
      {"no pop", table({"REG"}, {"f"}, {2}, two, {"x"}, {1}, eqs), "variable pop, which the model lacks"},
      {"no E_link", table({"REG"}, {"f"}, {2}, two, vars, {1, 0}, {"E_x"}), "equation E_link, which the model lacks"},
  };
  for (const Case& c : cases) EXPECT_EQ(fensyn::model_mismatch(f, c.axt), c.mismatch) << c.what;
}

}  // namespace

namespace {

TEST(FensynTransversal, TheRepairKeepsTheMatchedColumnsAndReachesThroughTheExogenousOnes) {
  // Rows 1 and 2 both reach only column 1 among the endogenous ones (1, 2); row 2 also reaches the
  // exogenous columns 3 and 4, of which 4 is preferred. Column 2 is reached by no row.
  const fensyn::SystemPattern p = pattern(2, 4, {{1, 1}, {2, 1}, {2, 3}, {2, 4}});
  const std::vector<bool> given = {false, false, true, true};
  EXPECT_EQ(fensyn::repair_closure(p, given, {0, 0, 5, 1}), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(fensyn::repair_closure(p, given, {0, 0, 1, 5}), (std::vector<bool>{false, true, false, true}));
  // An augmenting path through a matched row: row 1 holds column 1 and can move to column 2 only
  // when column 2 is endogenous after the repair.
  const fensyn::SystemPattern q = pattern(2, 2, {{1, 1}, {1, 2}, {2, 1}});
  EXPECT_EQ(fensyn::repair_closure(q, {false, true}, {0, 0}), (std::vector<bool>{false, false}));
  // Two rows that reach one column only: one stays unmatched whatever the closure.
  const fensyn::SystemPattern r = pattern(2, 2, {{1, 1}, {2, 1}});
  const std::vector<bool> flags = fensyn::repair_closure(r, {false, false}, {0, 0});
  EXPECT_EQ(flags, (std::vector<bool>{false, true}));
  EXPECT_EQ(fensyn::match_closure(r, flags).unmatched_rows.size(), 1u);
}

}  // namespace

namespace {

// A simulation over the regions (set 1, three) and commodities (set 2, two): equations over the
// regions holding the variables given, one block each.
fensyn::Simulation simulation_of(const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& vars,
                                 const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& eqs) {
  fensyn::Simulation s;
  for (const auto& [name, sets] : vars) {
    fensyn::VariableData v;
    v.number = static_cast<std::int32_t>(s.variables.size()) + 1;
    v.name = name;
    v.sets = sets;
    s.variables.push_back(v);
  }
  for (const auto& [name, held] : eqs) {
    fensyn::EquationData e;
    e.number = static_cast<std::int32_t>(s.equations.size()) + 1;
    e.name = name;
    e.sets = {1};
    for (std::int32_t v : held) {
      fensyn::BlockData b;
      b.variable = v;
      e.blocks.push_back(b);
    }
    s.equations.push_back(e);
  }
  return s;
}

// The components a closure holds of variable v (none where it holds nothing of it).
std::vector<std::int32_t> held_of(const std::vector<fensyn::Exogenous>& got, std::int32_t v) {
  const auto x = std::find_if(got.begin(), got.end(), [v](const fensyn::Exogenous& e) { return e.variable == v; });
  return x == got.end() ? std::vector<std::int32_t>{} : x->components;
}

// The same, {0} where it holds v whole.
std::vector<std::int32_t> held_or_whole(const std::vector<fensyn::Exogenous>& got, std::int32_t v) {
  const auto x = std::find_if(got.begin(), got.end(), [v](const fensyn::Exogenous& e) { return e.variable == v; });
  return x == got.end() ? std::vector<std::int32_t>{} : x->components.empty() ? std::vector<std::int32_t>{0} : x->components;
}

TEST(FensynClosure, TheRoleClosureIsMadeSquareByCount) {
  const fensyn::Database db = small_sets();
  using Vars = std::vector<std::pair<std::string, std::vector<std::int32_t>>>;
  const Vars vars = {{"qo", {1}}, {"pop", {1}}, {"endwslack", {1}}, {"tms", {2, 1}}, {"v5", {1}}};
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> eqs;
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> want;  // variable, components (none: all)
  };
  const Case cases[] = {
      {"square as the roles make it", {{"E_qo", {1, 2, 3, 4}}, {"E_v5", {5}}}, {{2, {}}, {3, {}}, {4, {}}}},
      {"the slack given up first", {{"E_qo", {1, 2, 3, 4}}, {"E_v5", {5}}, {"E_b", {3}}}, {{2, {}}, {4, {}}}},
      // Rows 12, endogenous columns 6: the slack (3) and three of the tax rate's six components.
      {"then part of a tax rate", {{"E_qo", {1, 2, 3, 4}}, {"E_v5", {5}}, {"E_b", {3}}, {"E_c", {4}}},
       {{2, {}}, {4, {4, 5, 6}}}},
      // Rows 3, endogenous columns 6: v5, held and explained by no equation, becomes exogenous.
      {"too many endogenous", {{"E_qo", {1, 2, 3, 4, 5}}}, {{2, {}}, {3, {}}, {4, {}}, {5, {}}}},
  };
  for (const Case& c : cases) {
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(simulation_of(vars, c.eqs), db);
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].variable, c.want[k].first) << c.what << " " << k;
      EXPECT_EQ(got[k].components, c.want[k].second) << c.what << " " << k;
    }
  }
}

// A variable that only equations without rows hold has no entry whatever the data: exogenous, and
// the count squares without it. Here E_walrasshift lies over an empty set; by its name it explains
// walrasshift, so the count would keep it endogenous and leave the closure three columns long.
TEST(FensynClosure, AVariableOnlyRowlessEquationsHoldIsExogenous) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"NONE", {}, {}, 0, false, {}});  // set 3
  fensyn::Simulation s = simulation_of({{"qo", {1}}, {"walrasshift", {1}}, {"v5", {1}}}, {{"E_qo", {1, 3}}, {"E_walrasshift", {2}}});
  s.equations[1].sets = {3};
  const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].variable, 2);
  EXPECT_TRUE(got[0].components.empty());
  EXPECT_EQ(got[1].variable, 3);
  EXPECT_TRUE(got[1].components.empty());
}

// Squared by block, the closure keeps an unknown for every equation: the rows flow to the
// variables their blocks hold, those an equation explains first, and a variable explained on part
// of its elements is exogenous on the rest. The count alone (the contrast) may leave equations
// without an endogenous entry.
TEST(FensynClosure, TheRoleClosureIsMadeSquareByBlock) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"NREG", {"r1", "r2"}, {}, 0, false, {}});  // set 3, in REG
  using Vars = std::vector<std::pair<std::string, std::vector<std::int32_t>>>;
  using Want = std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>;  // variable, components (none: all)
  struct Case {
    const char* what;
    Vars vars;
    Vars eqs;
    std::int32_t subset_equation;  // 1-based equation over set 3 instead of set 1, 0 none
    Want blocks, count;
  };
  const Case cases[] = {
      // Rows 6, columns 9: the count would fix v6, E_x's only unknown, leaving E_qo's rows qo and v5
      // alone; v5, surplus there, is exogenous before it, as the flow fixes it.
      {"the count would fix an equation's only unknown", {{"qo", {1}}, {"v5", {1}}, {"v6", {1}}},
       {{"E_qo", {1, 2, 3}}, {"E_x", {3}}}, 0, {{2, {}}}, {{2, {}}}},
      // Rows 6, qo's 3 columns: E_t holds the tax alone, so three of its components are freed; the
      // count frees the slack, which only E_qo (already explained) holds.
      {"an equation of exogenous variables alone frees one", {{"qo", {1}}, {"endwslack", {1}}, {"tms", {2, 1}}},
       {{"E_qo", {1, 2}}, {"E_t", {3}}}, 0, {{2, {}}, {3, {4, 5, 6}}}, {{3, {}}}},
      // Rows 5, columns 6: E_qo over r1 and r2 explains qo there; qo(r3) is exogenous. The count
      // finds nothing it may fix (both explained) and leaves the closure one column long.
      {"a variable explained on part of its elements", {{"qo", {1}}, {"v5", {1}}}, {{"E_qo", {1, 2}}, {"E_v5", {2}}}, 1,
       {{1, {3}}}, {}},
      // Rows 5, columns 6: E_tgd over r1 and r2 explains the tax there; the tax stays exogenous at r3,
      // which no row of its equation reaches, by count as by block.
      {"a tax explained on part of its elements", {{"qo", {1}}, {"tgd", {1}}}, {{"E_qo", {1}}, {"E_tgd", {2}}}, 2,
       {{2, {3}}}, {{2, {3}}}},
      // So does a tax revenue change, which no role makes exogenous but nothing else determines.
      {"a tax revenue change explained on part of its elements", {{"qo", {1}}, {"del_taxrfu", {1}}},
       {{"E_qo", {1}}, {"E_del_taxrfu1", {2}}}, 2, {{2, {3}}}, {{2, {3}}}},
  };
  for (const Case& c : cases) {
    fensyn::Simulation s = simulation_of(c.vars, c.eqs);
    if (c.subset_equation > 0) s.equations[static_cast<std::size_t>(c.subset_equation - 1)].sets = {3};
    for (const bool blocks : {true, false}) {
      s.squared_by_blocks = blocks;
      const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
      const Want& want = blocks ? c.blocks : c.count;
      ASSERT_EQ(got.size(), want.size()) << c.what << (blocks ? " by block" : " by count");
      for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].variable, want[k].first) << c.what << " " << k;
        EXPECT_EQ(got[k].components, want[k].second) << c.what << " " << k;
      }
    }
  }
}

// The endowments' supply and price are exogenous where no market row clears them: E_expand's
// compiled block reaches the capital's supply in every region, E_pe1's (the mobile endowment's
// market) only in the regions of its set, and E_pe2 prices the labour endowment in the regions of
// its own. The capital's supply and price stay endogenous where the market clears it, the labour's
// price where E_pe2 reaches it, and the labour's supply everywhere. Where E_rorc makes the rate of
// return on capital, the rate is held in the capital's price's place (the price then follows the
// investment price, no level of its own).
TEST(FensynClosure, TheCapitalOutsideItsMarketIsExogenous) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"ENDW", {"cap", "lab"}, {}, 0, false, {}});  // set 3
  db.sets.push_back({"CAP", {"cap"}, {}, 0, false, {}});          // set 4
  db.sets.push_back({"MREG", {"r1"}, {}, 0, false, {}});          // set 5
  db.sets.push_back({"ALLREG", {"r1", "r2", "r3"}, {}, 0, false, {}});  // set 6
  db.sets.push_back({"LAB", {"lab"}, {}, 0, false, {}});          // set 7
  struct Case {
    const char* what;
    std::int32_t market_regions;  // the set E_pe1 lies over, 0: no market row
    std::int32_t labour_regions;  // the set E_pe2 lies over
    // Components of qe and pe (endowment fastest): (cap,r1) 1, (lab,r1) 2, (cap,r2) 3, ...
    std::vector<std::int32_t> qe, pe;
    bool rate_row = false;          // E_rorc makes rorc
    std::vector<std::int32_t> rorc;  // by region
  };
  const Case cases[] = {
      {"a market in r1 alone", 5, 6, {3, 5}, {3, 5}, false, {}},
      {"a market in every region", 6, 6, {}, {}, false, {}},
      {"no market row", 0, 6, {1, 3, 5}, {1, 3, 5}, false, {}},
      {"labour priced in r1 alone", 6, 5, {}, {4, 6}, false, {}},
      {"a market in r1 alone, the return's row", 5, 6, {3, 5}, {}, true, {2, 3}},
      {"labour priced in r1 alone, the return's row", 6, 5, {}, {4, 6}, true, {}},
      {"no market row, labour priced in r1 alone, the return's row", 0, 5, {1, 3, 5}, {4, 6}, true, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> eqs = {
        {"E_qe", {1}}, {"E_kb", {2, 1}}, {"E_expand", {1, 2, 3}}, {"E_rental", {4}}, {"E_pe2", {4}}};
    if (c.market_regions > 0) eqs.push_back({"E_pe1", {1, 4}});
    if (c.rate_row) eqs.push_back({"E_rorc", {5, 4}});
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> vars = {{"qe", {3, 1}}, {"kb", {1}}, {"expand", {1}}, {"pe", {3, 1}}};
    if (c.rate_row) vars.push_back({"rorc", {1}});  // held by no row it would be exogenous whole
    fensyn::Simulation s = simulation_of(vars, eqs);
    s.equations[0].sets = {3, 1};
    s.equations[2].sets = {4, 1};
    s.equations[4].sets = {7, c.labour_regions};
    if (c.market_regions > 0) s.equations[5].sets = {4, c.market_regions};
    for (fensyn::EquationData& e : s.equations)
      for (fensyn::BlockData& b : e.blocks) b.generic = e.name == "E_qe" || e.name == "E_kb" || e.name == "E_rental" || e.name == "E_rorc";
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    for (const auto& [v, want] : {std::pair{1, c.qe}, std::pair{4, c.pe}, std::pair{5, c.rorc}}) {
      const auto x = std::find_if(got.begin(), got.end(), [v = v](const fensyn::Exogenous& e) { return e.variable == v; });
      if (want.empty()) {
        EXPECT_EQ(x, got.end()) << c.what << ", variable " << v;
        continue;
      }
      ASSERT_NE(x, got.end()) << c.what << ", variable " << v;
      EXPECT_EQ(x->components, want) << c.what << ", variable " << v;
    }
    EXPECT_EQ(got.size(), (c.qe.empty() ? 0u : 1u) + (c.pe.empty() ? 0u : 1u) + (c.rorc.empty() ? 0u : 1u)) << c.what;
  }
}

// The price of an endowment outside every market that is not the capital (the land here, priced by
// E_pe2 in r1 alone) had no level but the one held: where E_qe3 makes the region's land price index
// p_lprice from the land's real rents, the index is held in the price's place, region by region; where
// E_qe3 has no row at a held price, or no E_qe3 makes the index, the price stays held. The capital's
// price goes to its rate of return as before.
TEST(FensynClosure, TheLandsPriceOutsideAMarketGivesWayToItsRealRent) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"ENDW", {"cap", "lnd"}, {}, 0, false, {}});  // set 3
  db.sets.push_back({"CAP", {"cap"}, {}, 0, false, {}});          // set 4
  db.sets.push_back({"MREG", {"r1"}, {}, 0, false, {}});          // set 5
  db.sets.push_back({"ALLREG", {"r1", "r2", "r3"}, {}, 0, false, {}});  // set 6
  db.sets.push_back({"LAND", {"lnd"}, {}, 0, false, {}});         // set 7
  db.sets.push_back({"LATEREG", {"r3"}, {}, 0, false, {}});       // set 8
  struct Case {
    const char* what;
    std::int32_t rent_regions;  // the regions E_qe3 lies over (0: no E_qe3)
    bool index_block;           // E_qe3 makes p_lprice
    // pe's components (endowment fastest: (lnd,r2) 4, (lnd,r3) 6) and p_lprice's (by region).
    std::vector<std::int32_t> pe, index;
  };
  const Case cases[] = {
      {"no land price index", 0, false, {4, 6}, {}},
      {"the index in every region", 6, true, {}, {2, 3}},
      {"the index in r3 alone", 8, true, {4}, {3}},
      {"the index where the land's price is free", 5, true, {4, 6}, {}},
      {"E_qe3 without the index", 6, false, {4, 6}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> eqs = {
        {"E_qe", {1}}, {"E_kb", {2, 1}},  {"E_expand", {1, 2, 3}}, {"E_rental", {4}},
        {"E_pe2", {4}}, {"E_pe1", {1, 4}}, {"E_rorc", {5, 4}},      {"E_p_lprice", {6}}};
    if (c.rent_regions > 0) eqs.push_back({"E_qe3", c.index_block ? std::vector<std::int32_t>{6, 7} : std::vector<std::int32_t>{7}});
    const std::vector<std::pair<std::string, std::vector<std::int32_t>>> vars = {
        {"qe", {3, 1}}, {"kb", {1}}, {"expand", {1}}, {"pe", {3, 1}}, {"rorc", {1}}, {"p_lprice", {1}}, {"pfactreal", {3, 1}}};
    fensyn::Simulation s = simulation_of(vars, eqs);
    s.equations[0].sets = {3, 1};
    s.equations[2].sets = {4, 1};
    s.equations[4].sets = {7, 5};
    s.equations[5].sets = {4, 5};
    if (c.rent_regions > 0) {
      s.equations[8].sets = {7, c.rent_regions};
      // The index over the row's region (the block of pfactreal, over both sets, keeps the row's order).
      if (c.index_block) s.equations[8].blocks.front().var_pos = {2};
    }
    for (fensyn::EquationData& e : s.equations)
      for (fensyn::BlockData& b : e.blocks)
        if (e.name == "E_qe" || e.name == "E_kb" || e.name == "E_rental" || e.name == "E_rorc") b.generic = true;
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(held_of(got, 4), c.pe) << c.what;
    EXPECT_EQ(held_of(got, 6), c.index) << c.what;
    EXPECT_EQ(held_of(got, 5), (std::vector<std::int32_t>{2, 3})) << c.what;  // the capital's return outside r1
  }
}

// A tax power's invented part is exogenous where the rate enters no row but its own (E_tfeB ties
// tfe to tfe_b and v290; E_pfe1 prices the endowment with tfe in the regions of its set alone, and a
// regional tax revenue, E_del_taxrfu1, sums it in the regions of its own): there the rate and the
// part share one row. Where another row holds the part, the part stays to the count. Where the
// revenue sums the rate and E_pfe1 does not price it (an endowment other than the mobile one) and the
// commodities' supply is held (E_qc off the make matrix's qca), the rate itself is exogenous, so that
// the endowment's price keeps its market's level.
TEST(FensynClosure, ATaxPartIsExogenousWhereItsRateEntersNoOtherRow) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"GMOEND_REG", {"r1"}, {}, 0, false, {}});  // set 3
  struct Case {
    const char* what;
    std::int32_t priced, summed;     // the sets E_pfe1 and E_del_taxrfu1 lie over (0: no total)
    bool part_elsewhere;             // E_pfe holds v290 too
    std::vector<std::int32_t> v290;  // its exogenous components (none: endogenous)
    std::vector<std::int32_t> tfe;   // the rate's
    bool supply_held = false;        // E_qc holds the output (qo), not the make matrix's qca
  };
  const Case cases[] = {
      {"priced in r1 alone", 3, 0, false, {2, 3}, {}},
      {"priced everywhere", 1, 0, false, {}, {}},
      {"priced and summed in r1", 3, 3, false, {2, 3}, {}},
      // Not idle: the two columns too many are the count's, from the first component.
      {"summed everywhere", 3, 1, false, {1, 2}, {}},
      // With the supply held the rate is held where summed and unpriced.
      {"summed everywhere, the supply held", 3, 1, false, {}, {2, 3}, true},
      {"priced and summed everywhere, the supply held", 1, 1, false, {}, {}, true},
      {"the part in another row", 3, 0, true, {1, 2}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> pfe_holds = {2};
    if (c.part_elsewhere) pfe_holds.push_back(3);
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> eqs = {
        {"E_tfeB", {1, 4, 3}}, {"E_pfe", pfe_holds}, {"E_pfe1", {2, 1}}};
    if (c.summed > 0) eqs.push_back({"E_del_taxrfu1", {5, 1}});
    if (c.supply_held) eqs.push_back({"E_qc", {6, 8}});
    fensyn::Simulation s = simulation_of(
        {{"tfe", {1}}, {"pfe", {1}}, {"v290", {1}}, {"tfe_b", {1}}, {"del_taxrfu", {1}}, {"qo", {1}}, {"qca", {1}}, {"qc", {1}}}, eqs);
    s.equations[2].sets = {c.priced};
    s.equations[0].blocks[2].generic = true;
    if (c.part_elsewhere) s.equations[1].blocks[1].generic = true;
    if (c.summed > 0) {
      s.equations[3].sets = {c.summed};
      s.equations[3].blocks[1].var_pos = {2};  // the compiled sum's own index
    }
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const fensyn::Exogenous& e) { return e.variable == 3; }),
              c.v290.empty() ? 0 : 1)
        << c.what;
    const auto x = std::find_if(got.begin(), got.end(), [](const fensyn::Exogenous& e) { return e.variable == 3; });
    if (x != got.end()) {
      EXPECT_EQ(x->components, c.v290) << c.what;
    }
    EXPECT_EQ(held_of(got, 1), c.tfe) << c.what;
  }
}

// The households' preference shift gets a level: E_ap holds ap and an invented part of its own
// (v276), E_qpaB weighs ap - ap_ave and E_ap_ave makes ap_ave as ap's average, so that with the part
// free ap moved alike over a region's commodities changes no row (the repair fixed ap_ave in every
// region). The part is exogenous at each region's first commodity; held by another row too, it is
// left to the count, which takes its first components.
TEST(FensynClosure, ThePreferenceShiftsPartIsHeldAtEachRegionsFirstCommodity) {
  const fensyn::Database db = small_sets();
  struct Case {
    const char* what;
    bool average, part_elsewhere;    // E_ap_ave has rows; E_z holds v276 too
    std::vector<std::int32_t> v276;  // its exogenous components (none: endogenous)
  };
  const Case cases[] = {
      {"the part free", true, false, {1, 3, 5}},
      {"the part in another row", true, true, {1, 2, 3}},
      {"no average", false, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> eqs = {
        {"E_qpaB", {3, 1, 2}}, {"E_ap", {1, 4}}, {"E_z", c.part_elsewhere ? std::vector<std::int32_t>{3, 4} : std::vector<std::int32_t>{3}}};
    if (c.average) eqs.push_back({"E_ap_ave", {1, 2}});
    fensyn::Simulation s = simulation_of({{"ap", {2, 1}}, {"ap_ave", {1}}, {"qpa", {2, 1}}, {"v276", {2, 1}}}, eqs);
    s.equations[0].sets = {2, 1};
    s.equations[1].sets = {2, 1};
    s.equations[1].blocks[1].generic = true;
    if (c.part_elsewhere) s.equations[2].blocks[1].generic = true;
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    const auto x = std::find_if(got.begin(), got.end(), [](const fensyn::Exogenous& e) { return e.variable == 4; });
    ASSERT_EQ(x == got.end(), c.v276.empty()) << c.what;
    if (x != got.end()) {
      EXPECT_EQ(x->components, c.v276) << c.what;
    }
    // ap_ave stays to its index; without one it is a shifter of no row's name, exogenous by role.
    EXPECT_EQ(std::any_of(got.begin(), got.end(), [](const fensyn::Exogenous& e) { return e.variable == 2; }), !c.average)
        << c.what;
  }
}

// Where the supply is held (E_qc off the make matrix's qca) every output is held, but in each region
// whose nests sum the intermediates by the B form (E_qintB's rows, r2 here) the first activity's
// output is free and the households' import tax part beside tpm (E_tpmB's v297) is held at the
// margin (set 3): an activity's technical change there fell on those parts alone, the margin's
// against another commodity's. Where the margin is the last commodity the part stays free (the repair
// gave it back at three commodities) and the output is freed all the same (the repair freed it), but
// not under the standard closure. The freed output is the first of the activities that make the
// least of the margin (by MAKEB), so that it moves no margin's supply where another activity makes
// none of it.
TEST(FensynClosure, ANestRegionFreesOneOutputAndHoldsTheHouseholdsImportTaxPart) {
  struct Case {
    const char* what;
    const char* margin;                 // the margin commodity
    bool nest_rows, supply_held;        // E_qintB has rows (in r2); the outputs held (not --make-record)
    std::vector<std::int32_t> qo, v297;  // exogenous components (empty: none; {0}: whole)
    bool standard = false;              // Simulation::standard_closure
    std::vector<std::int32_t> qpa = {};  // the households' purchase of the food commodity, which a group row names alone
    const char* food = "c1";            // the commodity the group row names alone
    bool first_makes_margin = false;     // MAKEB: a1 makes the margin in every region, a2 a trace
  };
  const Case cases[] = {
      // The purchase held outside the nest region, where the tax part is held.
      {"a nest region", "c1", true, true, {1, 2, 4, 5, 6}, {3}, false, {1, 5}},
      // The part held at the margin, the food purchase in the nest region is held as elsewhere.
      {"a nest region, the food not the margin", "c1", true, true, {1, 2, 4, 5, 6}, {3}, false, {2, 4, 6}, "c2"},
      // The output freed all the same, the part left: the count, one column short, takes v297 (no
      // equation of its name) whole.
      {"the margin the last commodity", "c2", true, true, {1, 2, 4, 5, 6}, {0}, false, {1, 3, 5}},
      // Under the standard closure (the factor taxes rates) the outputs stay held there.
      {"the margin the last commodity, the standard closure", "c2", true, true, {0}, {0}, true},
      {"a nest region, the standard closure", "c1", true, true, {1, 2, 4, 5, 6}, {3}, true},
      {"no nest region", "c1", false, true, {0}, {0}, false, {1, 3, 5}},
      {"the supply from the make matrix", "c1", true, false, {}, {0}},
      // a1 makes the margin: a2's output is the one freed in r2.
      {"a nest region, a1 the margin's maker", "c1", true, true, {1, 2, 3, 5, 6}, {3}, false, {1, 5}, "c1", true},
  };
  for (const Case& c : cases) {
    fensyn::Database db = small_sets();
    db.make_record = !c.supply_held;
    db.sets.push_back({"MARG", {c.margin}, {}, 0, false, {}});           // set 3
    db.sets.push_back({"ACTS", {"a1", "a2"}, {}, 0, false, {}});         // set 4
    db.sets.push_back({"NEST", {"r2"}, {}, 0, false, {}});              // set 5
    db.sets.push_back({"NONE", {}, {}, 0, false, {}});                  // set 6
    // qo 1, qca 2, qc 3, qint 4, tpm 5, tpm_b 6, v297 7, ppm 8.
    db.sets.push_back({"FOOD", {c.food}, {}, 0, false, {}});            // set 7
    fensyn::CoefData share;
    share.number = 1;
    share.sets = {7, 1};
    db.coefs.push_back(share);
    if (c.first_makes_margin) {
      // MAKEB (coefficient 40) over the commodities (set 2), the activities (set 4) and the regions.
      db.coefs.resize(40);
      fensyn::CoefData& make = db.coefs.back();
      make.number = 40;
      make.sets = {2, 4, 1};
      make.reals.assign(2 * 2 * 3, 1.0F);
      for (std::size_t r = 0; r < 3; ++r) make.reals[0 + 2 * (0 + 2 * r)] = 10.0F, make.reals[0 + 2 * (1 + 2 * r)] = 0.001F;
    }
    // qpa 9, ppa 10, yp 11: E_shr (over the regions) reads a coefficient over c1 alone.
    fensyn::Simulation s = simulation_of({{"qo", {4, 1}}, {"qca", {2, 4, 1}}, {"qc", {2, 1}}, {"qint", {4, 1}}, {"tpm", {2, 1}},
                                          {"tpm_b", {2, 1}}, {"v297", {2, 1}}, {"ppm", {2, 1}}, {"qpa", {2, 1}},
                                          {"ppa", {2, 1}}, {"yp", {1}}},
                                         {{"E_qc", {3, 2}}, {"E_qintB", {4, 1}}, {"E_tpmB", {5, 6, 7}},
                                          {"E_ppm", {8, 5}}, {"E_qo", {1}}, {"E_qca", {2, 1}}, {"E_qpaB", {9, 10}},
                                          {"E_shr", {11, 10}}});
    s.equations[6].sets = {2, 1};
    s.equations[7].blocks[1].reads = {1};
    s.equations[1].sets = {4, c.nest_rows ? 5 : 6};
    s.equations[2].sets = {2, 1};
    s.equations[2].blocks[2].generic = true;
    s.standard_closure = c.standard;
    s.equations[3].sets = {2, 1};
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    const auto of = [&](std::int32_t v) { return held_or_whole(got, v); };
    EXPECT_EQ(of(1), c.qo) << c.what;
    EXPECT_EQ(of(7), c.v297) << c.what;
    if (c.supply_held && !c.standard) {
      EXPECT_EQ(of(9), c.qpa) << c.what;
    }
  }
}

// Where the supply is held and the margin commodity is the last, the domestic prices are left to
// their markets and the held import source of the first commodity into the first region (from the
// last region) is free: the world's margin market is a row over. The prices stay held where the food
// rows hold a free share of their own (E_slackfood's v239, in no other row) and where the margin is
// not the last; neither rule acts where the supply comes from the make matrix (--make-record).
TEST(FensynClosure, WhereTheMarginIsTheLastCommodityThePricesAndOneSourceAreFree) {
  struct Case {
    const char* what;
    const char* margin;               // the margin commodity (set 3)
    bool supply_held, food_share;     // the outputs held (not --make-record); E_slackfood holds v239 alone
    bool share_elsewhere;             // E_z holds v239 too
    std::vector<std::int32_t> pds;    // its exogenous components ({0}: whole; empty: none)
    std::vector<std::int32_t> qxs;
  };
  // qxs(c,s,d), commodity fastest: held_sources() holds the flows from the region before each
  // destination, 5-6 (from r3 into r1), 7-8 (r1 into r2) and 15-16 (r2 into r3); 5 is c1 into r1.
  const std::vector<std::int32_t> sources = {5, 6, 7, 8, 15, 16}, less_one = {6, 7, 8, 15, 16};
  const Case cases[] = {
      {"the margin the last commodity", "c2", true, false, false, {}, less_one},
      {"the food rows' own share", "c2", true, true, false, {0}, less_one},
      {"the share in another row too", "c2", true, true, true, {}, less_one},
      {"the margin not the last", "c1", true, false, false, {0}, sources},
      {"the supply from the make matrix", "c2", false, false, false, {}, sources},
  };
  for (const Case& c : cases) {
    fensyn::Database db = small_sets();
    db.make_record = !c.supply_held;
    db.sets.push_back({"MARG", {c.margin}, {}, 0, false, {}});  // set 3
    // qo 1, qca 2, qc 3, pds 4, qxs 5, v239 6, yp 7.
    std::vector<std::int32_t> food = {7};
    if (c.food_share) food.push_back(6);
    fensyn::Simulation s = simulation_of({{"qo", {1}}, {"qca", {1}}, {"qc", {1}}, {"pds", {2, 1}}, {"qxs", {2, 1, 1}}, {"v239", {1}}, {"yp", {1}}},
                                         {{"E_qc", {3, 2}}, {"E_qo", {1}}, {"E_pds", {4}}, {"E_qxs", {5}},
                                          {"E_slackfood", food}, {"E_z", c.share_elsewhere ? std::vector<std::int32_t>{7, 6} : std::vector<std::int32_t>{7}},
                                          {"E_pad", {3}}});
    s.equations[2].sets = {2, 1};
    s.equations[3].sets = {2, 1, 1};
    s.equations[6].sets = {2, 1, 1};  // rows to spare, so that the count holds nothing more
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    const auto of = [&](std::int32_t v) { return held_or_whole(got, v); };
    EXPECT_EQ(of(4), c.pds) << c.what;
    EXPECT_EQ(of(5), c.qxs) << c.what;
  }
}

// Where the domestic prices are left to their markets (the margin the last commodity), E_tgdB's
// invented part is held at each commodity but the first and the margins, in every region, and
// E_ppriag's own invented variable is left to its row. Not where the margin is not the last, nor where
// the food rows hold a free share of their own.
TEST(FensynClosure, WhereThePricesAreFreeTheGovernmentsTaxPartTakesTheAgriculturalIndex) {
  struct Case {
    const char* what;
    const char* margin;
    bool food_share;
    std::vector<std::int32_t> v299;  // its exogenous components ((c, r), commodity fastest)
  };
  const Case cases[] = {
      {"the margin the last commodity", "c3", false, {2, 5, 8}},
      {"the food rows' own share", "c3", true, {}},
      {"the margin not the last", "c1", false, {}},
  };
  for (const Case& c : cases) {
    fensyn::Database db;
    db.sets.push_back({"REG", {"r1", "r2", "r3"}, {}, 0, false, {}});  // set 1
    db.sets.push_back({"COMM", {"c1", "c2", "c3"}, {}, 0, false, {}});  // set 2
    db.sets.push_back({"MARG", {c.margin}, {}, 0, false, {}});          // set 3
    // qo 1, qca 2, qc 3, pds 4, v239 5, yp 6, tgd 7, v299 8, pgd 9, ppa 10, v409 11.
    std::vector<std::int32_t> food = {6};
    if (c.food_share) food.push_back(5);
    fensyn::Simulation s =
        simulation_of({{"qo", {1}}, {"qca", {1}}, {"qc", {1}}, {"pds", {2, 1}}, {"v239", {1}}, {"yp", {1}}, {"tgd", {2, 1}},
                       {"v299", {2, 1}}, {"pgd", {2, 1}}, {"ppa", {2, 1}}, {"v409", {1}}},
                      {{"E_qc", {3, 2}}, {"E_qo", {1}}, {"E_pds", {4}}, {"E_slackfood", food}, {"E_tgdB", {7, 8}},
                       {"E_pgd", {9, 7, 4}}, {"E_ppa", {10}}, {"E_ppriag", {11, 10}}, {"E_pad", {3}}});
    s.equations[2].sets = {2, 1};
    s.equations[4].sets = {2, 1};
    s.equations[4].blocks[1].generic = true;
    s.equations[5].sets = {2, 1};
    s.equations[6].sets = {2, 1};
    s.equations[7].blocks[1].generic = true;  // the shares' sum over the commodities
    s.equations[8].sets = {2, 1, 1};  // rows to spare, so that the count holds nothing more
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(held_of(got, 8), c.v299) << c.what;
    EXPECT_TRUE(held_or_whole(got, 11).empty()) << c.what;
  }
}

// Where the supply is held and the margin commodity is not the last, the domestic prices are held but
// the margin's in every region and, in the first region, those of the first two commodities that are
// neither the margin nor a fuel (the commodities of E_xghgdA's rows): the margin's two market rows
// take them. Without the fuels' rows, and under the standard closure, the prices are held whole.
TEST(FensynClosure, WhereTheMarginIsNotTheLastItsPricesAndTwoOfTheFirstRegionsAreFree) {
  struct Case {
    const char* what;
    std::vector<std::string> fuels;  // E_xghgdA's commodities (none: the equation has no rows)
    std::vector<std::int32_t> pds;   // its exogenous components, commodity fastest ({0}: whole)
    bool standard = false;           // Simulation::standard_closure
  };
  const Case cases[] = {
      // r1 frees c2 (the margin), c3 and c4; r2 and r3 the margin's alone.
      {"c1 a fuel", {"c1"}, {1, 5, 6, 8, 9, 10, 11, 13, 14, 15}},
      // The fuels skipped: c1 and c5 beside the margin.
      {"c3 and c4 fuels", {"c3", "c4"}, {3, 4, 6, 8, 9, 10, 11, 13, 14, 15}},
      {"no fuels' rows", {}, {0}},
      {"the standard closure", {"c1"}, {0}, true},
  };
  for (const Case& c : cases) {
    fensyn::Database db = small_sets();
    db.sets.push_back({"MARG", {"c2"}, {}, 0, false, {}});                         // set 3
    db.sets.push_back({"COMMD", {"c1", "c2", "c3", "c4", "c5"}, {}, 0, false, {}});  // set 4
    db.sets.push_back({"FUEL", c.fuels, {}, 0, false, {}});                        // set 5
    db.sets.push_back({"GAS", {"g1"}, {}, 0, false, {}});                          // set 6
    // qo 1, qca 2, qc 3, pds 4.
    fensyn::Simulation s = simulation_of({{"qo", {1}}, {"qca", {1}}, {"qc", {1}}, {"pds", {4, 1}}},
                                         {{"E_qc", {3}}, {"E_qo", {1}}, {"E_pds", {4}}, {"E_xghgdA", {3}}, {"E_pad", {3}}});
    s.equations[2].sets = {4, 1};
    s.equations[3].sets = {6, 5, 6, 1};
    s.equations[4].sets = {4, 1, 1};  // rows to spare, so that the count holds nothing more
    s.standard_closure = c.standard;
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(held_or_whole(got, 4), c.pds) << c.what;
  }
}

// The land-use nest's quantity rows each hold an invented part of their own (v322), so each row makes
// its part; a node whose quantity no other row reaches (the subnest n1; E_qes2C ties the activities'
// to their land use) has none to set it and is exogenous in every region of the nest. Where the part
// is held by another row too, or not by E_qcetland at all, the rows set the nodes and nothing is held.
TEST(FensynClosure, TheLandNestsSubnestQuantityIsHeldWhereNoOtherRowReachesIt) {
  struct Case {
    const char* what;
    bool part_in_nest, part_elsewhere;    // E_qcetland holds v322; E_z holds it too
    std::vector<std::int32_t> qcetland;  // its exogenous components (node fastest)
  };
  const Case cases[] = {
      {"the part the nest rows' own", true, false, {3, 6}},
      {"the part in another row", true, true, {}},
      {"no part", false, true, {}},
  };
  for (const Case& c : cases) {
    fensyn::Database db = small_sets();
    db.sets.push_back({"NODES", {"a1", "a2", "n1"}, {}, 0, false, {}});  // set 3
    db.sets.push_back({"CETREG", {"r1", "r2"}, {}, 0, false, {}});       // set 4
    db.sets.push_back({"BOTTOM", {"a1", "a2"}, {}, 0, false, {}});       // set 5
    db.sets.push_back({"LAND", {"e2"}, {}, 0, false, {}});               // set 6
    std::vector<std::int32_t> nest = {1};
    if (c.part_in_nest) nest.push_back(2);
    const std::vector<std::int32_t> other = c.part_elsewhere ? std::vector<std::int32_t>{4, 2} : std::vector<std::int32_t>{4};
    fensyn::Simulation s = simulation_of({{"qcetland", {3, 4}}, {"v322", {3, 4}}, {"qes", {6, 5, 4}}, {"z", {1}}},
                                         {{"E_qcetland", nest}, {"E_qes2C", {3, 1}}, {"E_z", other}});
    s.equations[0].sets = {3, 4};
    if (c.part_in_nest) s.equations[0].blocks[1].generic = true;
    s.equations[1].sets = {6, 5, 4};
    s.equations[1].blocks[1].var_pos = {2, 3};  // qcetland at the row's activity and region
    if (c.part_elsewhere) {
      s.equations[2].sets = {3, 4};
      s.equations[2].blocks[1].generic = true;
    }
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(held_of(got, 1), c.qcetland) << c.what;
  }
}

// The households over the regions (set 1) and the commodities `comms` (set 3), the supply held (E_qc
// on qc, not the make matrix's qca), with a group row (E_shrN over the regions, on yp, ppa and qpa)
// for each set in `groups`, whose block on ppa reads a coefficient over that set: FOOD (set 4, c1),
// PRAG (set 5, c1 and c2), REST (set 6, c2 and c3). Variables qpa 1, ppa 2, yp 3, qo 4, qca 5, qc 6,
// tpm 7 (E_ppma's too) and E_tpmB's part v297 8 (E_z holds it too where `part_elsewhere`). With
// `index`, the households' agricultural price index v409 9 as well, of its own row E_ppriag (over the
// regions, last), whose block on ppa reads a coefficient over PRAG.
std::pair<fensyn::Database, fensyn::Simulation> households_with_groups(const std::vector<std::string>& comms,
                                                                      const std::vector<std::int32_t>& groups,
                                                                      bool part_elsewhere = false, bool index = false) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"COMMQ", comms, {}, 0, false, {}});        // set 3
  db.sets.push_back({"FOOD", {"c1"}, {}, 0, false, {}});        // set 4
  db.sets.push_back({"PRAG", {"c1", "c2"}, {}, 0, false, {}});  // set 5
  db.sets.push_back({"REST", {"c2", "c3"}, {}, 0, false, {}});  // set 6
  std::vector<std::pair<std::string, std::vector<std::int32_t>>> eqs = {
      {"E_qpaB", {1, 2, 3}}, {"E_qc", {6, 4}}, {"E_tpmB", {7, 8}}, {"E_z", part_elsewhere ? std::vector<std::int32_t>{3, 8} : std::vector<std::int32_t>{3}},
      {"E_ppma", {2, 7}}};
  constexpr std::size_t kFirstGroupRow = 5;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    fensyn::CoefData share;
    share.number = static_cast<std::int32_t>(g) + 1;
    share.name = "SHR" + std::to_string(g + 1);
    share.sets = {groups[g], 1};
    db.coefs.push_back(share);
    eqs.push_back({"E_shr" + std::to_string(g + 1), {3, 2, 1}});
  }
  std::vector<std::pair<std::string, std::vector<std::int32_t>>> vars = {
      {"qpa", {3, 1}}, {"ppa", {3, 1}}, {"yp", {1}}, {"qo", {1}}, {"qca", {1}}, {"qc", {1}}, {"tpm", {3, 1}}, {"v297", {3, 1}}};
  const auto shares = static_cast<std::int32_t>(groups.size());
  if (index) {
    fensyn::CoefData share;
    share.number = shares + 1;
    share.name = "SHRAG";
    share.sets = {5, 1};
    db.coefs.push_back(share);
    vars.push_back({"v409", {1}});
    eqs.push_back({"E_ppriag", {9, 2}});
  }
  fensyn::Simulation s = simulation_of(vars, eqs);
  if (index) s.equations.back().blocks[1].reads = {shares + 1};
  s.equations[0].sets = {3, 1};
  s.equations[2].sets = {3, 1};
  s.equations[2].blocks[1].generic = true;
  s.equations[4].sets = {3, 1};
  if (part_elsewhere) {
    s.equations[3].sets = {3, 1};
    s.equations[3].blocks[1].generic = true;
  }
  for (std::size_t g = 0; g < groups.size(); ++g)
    s.equations[kFirstGroupRow + g].blocks[1].reads = {static_cast<std::int32_t>(g) + 1};
  return {std::move(db), std::move(s)};
}

// A region's group row whose compiled block on the households' price reads a coefficient over one
// commodity (the food share's, over c1) sets that commodity's purchase beside E_qpaB: where the
// supply is held, qpa is held there in every region. Past the groups' commodities, as many as the
// group rows outnumber them are pinned by those rows and the next is the budget's; the purchases of
// the rest are held too. A group of two commodities holds nothing of its own, nor do group rows that
// leave no commodity outside every group (three commodities at scale 1, where the repair held no
// purchase).
TEST(FensynClosure, ThePurchaseAGroupRowOfOneCommodityNamesIsHeld) {
  struct Case {
    const char* what;
    std::vector<std::string> comms;    // the households' commodities
    std::vector<std::int32_t> groups;  // the sets the group rows' coefficients lie over
    std::vector<std::int32_t> qpa;     // its exogenous components (commodity fastest)
  };
  const std::vector<std::string> three = {"c1", "c2", "c3"}, five = {"c1", "c2", "c3", "c4", "c5"};
  const Case cases[] = {
      {"a group of one", three, {4}, {1, 3, 4, 6, 7, 9}},
      {"a group of two", three, {5}, {}},
      {"every commodity in a group", three, {4, 6}, {}},
      // Two rows on c1: one more commodity (c2) pinned, c3 the budget's, c4 and c5 held.
      {"a spare group row", five, {4, 4}, {1, 4, 5, 6, 9, 10, 11, 14, 15}},
  };
  for (const Case& c : cases) {
    const auto [db, s] = households_with_groups(c.comms, c.groups);
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(held_of(got, 1), c.qpa) << c.what;
  }
}

// Past the budget's commodity, where the purchase is held, the households' import tax part beside
// tpm (E_tpmB's v297) is held too: the price then follows the import price at a tax rate (the repair
// held the price there). So it is at the commodities outside every group that the spare group rows and
// the budget take, but the first (the region's rows pin that one), where the preference's part is free
// as well: the households' price is held nowhere, a price besides the numeraire. Under the standard
// closure only past the budget's; not where the part enters another row (it is then that row's), and
// not where every commodity lies in some group.
TEST(FensynClosure, TheHouseholdsImportTaxPartIsHeldWhereNoRowSetsTheirPrice) {
  struct Case {
    const char* what;
    std::vector<std::string> comms;
    std::vector<std::int32_t> groups;
    bool part_elsewhere;
    std::vector<std::int32_t> v297;  // its exogenous components (commodity fastest; {0}: whole)
    bool standard = false;           // Simulation::standard_closure
  };
  const std::vector<std::string> three = {"c1", "c2", "c3"}, five = {"c1", "c2", "c3", "c4", "c5"};
  const Case cases[] = {
      // c1 grouped, c2 the budget's alone, c3 held.
      {"a group of one", three, {4}, false, {3, 6, 9}},
      // c2 pinned by the spare row, c3 the budget's: c3 (the second they take), c4 and c5 held.
      {"a spare group row", five, {4, 4}, false, {3, 4, 5, 8, 9, 10, 13, 14, 15}},
      // c2 and c3 pinned, c4 the budget's: c3 and c4 (all they take but the first) and c5 held.
      {"two spare group rows", five, {4, 4, 4}, false, {3, 4, 5, 8, 9, 10, 13, 14, 15}},
      {"two spare group rows, the standard closure", five, {4, 4, 4}, false, {5, 10, 15}, true},
      {"the part in another row", five, {4, 4}, true, {}},
      // Only the count's excess, taken from the part's first components.
      {"every commodity in a group", three, {4, 6}, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    auto [db, s] = households_with_groups(c.comms, c.groups, c.part_elsewhere);
    s.standard_closure = c.standard;
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(held_or_whole(got, 8), c.v297) << c.what;
    EXPECT_EQ(held_or_whole(got, 2), std::vector<std::int32_t>{}) << c.what;
  }
}

// The households' agricultural price index (E_ppriag's own v409, which no other row holds) is left to
// its row where the supply is held, and in its place the households' import tax part (E_tpmB's v297)
// is held at the index's commodities but the first (c2), in every region: there both the preference's
// part and the tax's are free, and the count held the index, a price besides the numeraire. The group
// rules hold what they hold without it (the index a group row over c1 and c2: c3 the budget's, c4 and
// c5 past it). Not where the part enters another row.
TEST(FensynClosure, TheHouseholdsImportTaxPartTakesTheAgriculturalIndex) {
  struct Case {
    const char* what;
    bool part_elsewhere;
    std::vector<std::int32_t> v297;  // its exogenous components (commodity fastest)
  };
  const Case cases[] = {
      {"the part E_tpmB's own", false, {2, 4, 5, 7, 9, 10, 12, 14, 15}},
      {"the part in another row", true, {}},
  };
  for (const Case& c : cases) {
    const auto [db, s] = households_with_groups({"c1", "c2", "c3", "c4", "c5"}, {4}, c.part_elsewhere, true);
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    EXPECT_EQ(held_or_whole(got, 8), c.v297) << c.what;
    if (!c.part_elsewhere) {
      EXPECT_EQ(held_or_whole(got, 9), std::vector<std::int32_t>{}) << c.what;
    }
    EXPECT_EQ(held_or_whole(got, 2), std::vector<std::int32_t>{}) << c.what;
  }
}

// bres is set by E_bres only at its rows' own elements: exogenous on the rest, and wholly where
// E_bres has no rows (its set empty, as the set formula picks it in the synthetic database).
TEST(FensynClosure, BresIsExogenousWhereItsEquationHasNoRow) {
  struct Case {
    const char* what;
    std::vector<std::string> regions;  // E_bres's rows: every commodity in these regions
    bool whole;
    std::vector<std::int32_t> components;  // (commodity fastest) the rest where not whole
  };
  const Case cases[] = {
      {"no rows", {}, true, {}},
      {"rows in r2", {"r2"}, false, {1, 2, 5, 6}},
  };
  for (const Case& c : cases) {
    fensyn::Database db = small_sets();
    db.sets.push_back({"BREG", c.regions, {}, 0, false, {}});  // set 3
    fensyn::Simulation s = simulation_of({{"qo", {1}}, {"bres", {2, 1}}}, {{"E_qo", {1, 2}}, {"E_bres", {2}}});
    s.equations[1].sets = {2, 3};
    const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0].variable, 2) << c.what;
    EXPECT_EQ(got[0].components, c.components) << c.what;
    EXPECT_EQ(got[0].components.empty(), c.whole) << c.what;
  }
}

// Some equations' names are in capitals where their variable's is not (E_d_GHGTAX_GASG1 and 2 make
// d_ghgtax_gasg): the role closure pairs them all the same, so that the tax such an equation makes
// is endogenous where its rows reach it and exogenous on the rest (here r1), not given up at the
// last components by the count.
TEST(FensynClosure, AnEquationNamedInCapitalsMakesItsTax) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"NREG", {"r1", "r2"}, {}, 0, false, {}});  // set 3
  db.sets.push_back({"SREG", {"r2", "r3"}, {}, 0, false, {}});  // set 4
  fensyn::Simulation s = simulation_of({{"qo", {1}}, {"d_ghgtax_gasg", {1}}}, {{"E_qo", {1}}, {"E_d_GHGTAX_GASG1", {2}}});
  s.equations[1].sets = {4};
  const std::vector<fensyn::Exogenous> got = fensyn::role_exogenous(s, db);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].variable, 2);
  EXPECT_EQ(got[0].components, std::vector<std::int32_t>{1});
}

// The count names what does not pair off: the rows of an equation that explain no endogenous
// variable and the endogenous variable no equation explains. (The count would fix v6, E_x's only
// unknown, and leave E_qo's rows qo and v5 alone: v5 is surplus there and exogenous before it.)
TEST(FensynClosure, TheCountNamesTheBlocksThatDoNotPairOff) {
  const fensyn::Database db = small_sets();
  const fensyn::Simulation s = simulation_of({{"qo", {1}}, {"v5", {1}}, {"v6", {1}}}, {{"E_qo", {1, 2, 3}}, {"E_x", {3}}});
  const fensyn::ClosureCount c = fensyn::count_closure(s, db, fensyn::role_exogenous(s, db));
  const std::vector<std::string> lines = fensyn::closure_count_report(c);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "closure count: 6 rows, 9 columns, 3 exogenous, 6 endogenous (square)");
  EXPECT_EQ(c.faults, (std::vector<std::string>{"equation E_x (3 rows): explains no endogenous variable of its 1",
                                                "variable v6 (3 endogenous of 3): explained by no equation"}));
  EXPECT_EQ(c.unpaired_rows, 3);
  EXPECT_EQ(c.unpaired_columns, 3);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  2 v5 3 3 to square"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  1 E_qo 3 2 qo"), lines.end());
}

// The count names the components that two equations explaining one variable both reach, by the
// wider names (E_qes2B, E_qes2C) and by an own term, from the sets' elements: the land's use in the
// CET regions is E_qes2C's (the nest's activities) and E_qes2D's (the others), so E_qes2B's set of
// sluggish endowments but land overlaps them where it holds the land.
TEST(FensynClosure, TheCountNamesComponentsTwoEquationsExplain) {
  struct Case {
    std::vector<std::string> set52;
    std::vector<std::string> overlaps;
  };
  const Case cases[] = {
      {{"e2"},
       {"variable qes explained twice: E_qes2B and E_qes2C on 4 (qes(e2,a1,r1), ...); E_qes2B and E_qes2D on 2 (qes(e2,a3,r1), ...)",
        "variable v explained twice: E_v and E_w on 3 (v(r1), ...)"}},
      {{"e3"},
       {"variable v explained twice: E_v and E_w on 3 (v(r1), ...)"}},
  };
  for (const Case& c : cases) {
    fensyn::Database db;
    db.sets.push_back({"REG", {"r1", "r2", "r3"}, {}, 0, false, {}});   // 1
    db.sets.push_back({"ENDW", {"e1", "e2", "e3"}, {}, 0, false, {}});  // 2
    db.sets.push_back({"ACTS", {"a1", "a2", "a3"}, {}, 0, false, {}});  // 3
    db.sets.push_back({"CETREG", {"r1", "r2"}, {}, 0, false, {}});      // 4
    db.sets.push_back({"LAND", {"e2"}, {}, 0, false, {}});              // 5
    db.sets.push_back({"NEST", {"a1", "a2"}, {}, 0, false, {}});        // 6
    db.sets.push_back({"OUTNEST", {"a3"}, {}, 0, false, {}});           // 7
    db.sets.push_back({"S052", c.set52, {}, 0, false, {}});             // 8
    db.sets.push_back({"OTHREG", {"r3"}, {}, 0, false, {}});            // 9
    fensyn::Simulation s = simulation_of({{"qes", {2, 3, 1}}, {"qcetland", {6, 4}}, {"v", {1}}, {"u", {1}}},
                                         {{"E_qes2B", {1}}, {"E_qes2C", {1, 2}}, {"E_qes2D", {1}}, {"E_qes1", {1}},
                                          {"E_v", {3}}, {"E_w", {3, 4}}, {"E_u", {4}}});
    s.equations[0].sets = {8, 3, 4};
    s.equations[1].sets = {5, 6, 4};
    s.equations[2].sets = {5, 7, 4};
    s.equations[3].sets = {2, 3, 9};  // the other regions: no overlap
    // E_w's own term on v (entry 1 over its sets), beside E_u's on u that no other equation explains.
    fensyn::BlockData& own = s.equations[5].blocks[0];
    own.generic = true;
    own.constant = 1.0F;
    const fensyn::ClosureCount n = fensyn::count_closure(s, db, {});
    EXPECT_EQ(n.overlaps, c.overlaps) << c.set52[0];
    const std::vector<std::string> lines = fensyn::closure_count_report(n);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "components two equations explain: " + std::to_string(c.overlaps.size()) + " variables"),
              lines.end());
  }
}

// On the invented database each component of the endowments' use is explained once (the land's in
// the CET regions by E_qes2C and E_qes2D alone); what two equations still explain is listed with its
// reason in the README's "The closure's count".
TEST(FensynClosure, TheInventedDatabaseExplainsEachEndowmentUseOnce) {
  ScratchDir dir;
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--count-closure", dir.path()}, out, err), 0) << err.str();
  const std::string text = out.str();
  const std::size_t from = text.find("components two equations explain: ");
  ASSERT_NE(from, std::string::npos);
  std::vector<std::string> lines;
  std::istringstream in(text.substr(from));
  for (std::string line; std::getline(in, line) && line.rfind("equations (", 0) != 0;) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "components two equations explain: 3 variables",
                       "  variable v19 explained twice: E_pca and E_yg on 27 (v19(c1,a1,r1), ...)",
                       "  variable qds explained twice: E_qds4 and E_qds3 on 3 (qds(c3,r1), ...)",
                       "  variable labforce explained twice: E_labforce and E_labgap on 6 (labforce(e1,r1), ...)",
                   }));
}

// A closure of scattered components goes over several statements, none longer than a Command
// file's line of 500 characters, and reads back as written.
TEST(FensynTransversal, AScatteredClosureGoesOverSeveralStatements) {
  fensyn::Database db = small_sets();
  db.sets.push_back({"BIG", {}, {}, 0, false, {}});  // set 3: 900 elements
  for (int k = 1; k <= 900; ++k) db.sets.back().elements.push_back("e" + std::to_string(k));
  fensyn::VariableData v;
  v.number = 1;
  v.name = "xghgm";
  v.sets = {3};
  db.simulation.variables = {v};
  fensyn::Exogenous x{1, {}};
  for (std::int32_t c = 1; c <= 900; c += 3) x.components.push_back(c);  // 300 runs of one
  db.simulation.closure = {x};
  const std::string text = fensyn::simulation_commands(db);
  std::size_t statements = 0;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    EXPECT_LE(end - at, 500u) << text.substr(at, 80);
    statements += text.compare(at, 16, "exogenous xghgm ") == 0 ? 1 : 0;
  }
  EXPECT_EQ(statements, 15u);
  fensyn::EquationsFile f;
  f.variables = {"xghgm"};
  f.components = {900};
  ScratchDir dir;
  make_file(dir.file("syn.cmf"), text);
  std::vector<bool> want(900, false);
  for (std::int32_t c : x.components) want[static_cast<std::size_t>(c - 1)] = true;
  EXPECT_EQ(fensyn::command_file_closure(f, dir.file("syn.cmf")), want);
}

// What a repair changed, by variable.
TEST(FensynTransversal, TheRepairsChangesByVariable) {
  fensyn::EquationsFile f;
  f.variables = {"a", "b"};
  f.components = {2, 3};
  EXPECT_EQ(fensyn::change_report(f, {false, false, true, true, false}, {true, false, false, true, false}),
            (std::vector<std::string>{"made exogenous: 1 columns: a 1", "made endogenous: 1 columns: b 1"}));
  EXPECT_EQ(fensyn::change_report(f, {false, false, true, true, false}, {false, false, true, true, false}),
            (std::vector<std::string>{"made exogenous: 0 columns", "made endogenous: 0 columns"}));
}

// The prices and values a closure holds besides the numeraire: quantities and other kinds are not
// counted, nor is the first numeraire held; a second numeraire held is a level besides it.
TEST(FensynTransversal, ThePricesHeldBesidesTheNumeraire) {
  fensyn::EquationsFile f;
  f.variables = {"pgdpwrld", "pds", "qo", "vfob", "pxwwld", "tms"};
  f.components = {1, 3, 2, 2, 1, 2};
  const std::vector<char> types = {'p', 'p', 'q', 'v', 'p', 'n'};
  EXPECT_EQ(fensyn::held_levels(f, {true, false, true, false, true, true, false, true, false, true, true}, types),
            "prices and values held besides the numeraire: 2 columns: pds 1, vfob 1");
  EXPECT_EQ(fensyn::held_levels(f, {true, false, false, false, true, true, false, false, true, true, true}, types),
            "prices and values held besides the numeraire: 1 columns: pxwwld 1");
  EXPECT_EQ(fensyn::held_levels(f, {false, false, false, false, true, true, false, false, true, false, false}, types),
            "prices and values held besides the numeraire: 0 columns");
}

// The same changes by kind. Row 1 holds x and y alone (and e's zero), so one of them must go
// whatever the values; z and w share rows 2 and 3 with aIr, which also reaches row 1, so giving up
// w is the values' doing; e's one entry is 0. x had no role and aIr is technology.
TEST(FensynTransversal, TheRepairsChangesByKind) {
  fensyn::EquationsFile f;
  f.variables = {"x", "y", "z", "w", "e", "aIr"};
  f.components = {1, 1, 1, 1, 1, 1};
  f.pattern = pattern(3, 6, {{1, 1}, {1, 2}, {2, 3}, {3, 3}, {2, 4}, {3, 4}, {1, 5}, {1, 6}, {2, 6}, {3, 6}});
  f.values = {1, 1, 1, 2, 2, 4, 0, 1, 1, 1};
  EXPECT_EQ(fensyn::change_kinds(f, {true, false, false, false, false, true}, {false, true, false, true, true, false}),
            (std::vector<std::string>{"made exogenous, no entry: 1 columns: e 1", "made exogenous, surplus on its rows: 1 columns: y 1",
                                      "made exogenous, dependent otherwise: 1 columns: w 1", "made endogenous, no role: 1 columns: x 1",
                                      "made endogenous, technology: 1 columns: aIr 1"}));
  // Nothing changed: the three kinds of the columns given up, each empty.
  const std::vector<bool> same = {false, false, false, true, true, true};
  EXPECT_EQ(fensyn::change_kinds(f, same, same),
            (std::vector<std::string>{"made exogenous, no entry: 0 columns", "made exogenous, surplus on its rows: 0 columns",
                                      "made exogenous, dependent otherwise: 0 columns"}));
}

}  // namespace

namespace {

// The values of pattern(...)'s entries in its column order, from (row, column, value) triples.
struct Entry {
  std::int32_t row, col;
  float value;
};
std::pair<fensyn::SystemPattern, std::vector<float>> matrix(std::int32_t rows, std::int32_t cols, const std::vector<Entry>& e) {
  std::vector<std::pair<std::int32_t, std::int32_t>> at;
  std::vector<float> values;
  for (std::int32_t j = 1; j <= cols; ++j)
    for (const Entry& x : e)
      if (x.col == j) values.push_back(x.value);
  for (const Entry& x : e) at.push_back({x.row, x.col});
  return {pattern(rows, cols, at), values};
}

// The rank of the square matrix of the columns a closure leaves endogenous (dense elimination with
// partial pivoting, each row scaled to a largest entry of 1; an entry left below 1e-9 counts as 0).
std::int32_t endogenous_rank(const fensyn::SystemPattern& p, const std::vector<float>& v, const std::vector<bool>& exogenous) {
  std::vector<std::vector<double>> a(static_cast<std::size_t>(p.rows));
  for (std::int32_t j = 1; j <= p.columns(); ++j) {
    if (exogenous[static_cast<std::size_t>(j - 1)]) continue;
    for (auto& row : a) row.push_back(0.0);
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
      a[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1)].back() += v[static_cast<std::size_t>(e - 1)];
  }
  for (auto& row : a) {
    double most = 0.0;
    for (double x : row) most = std::max(most, std::abs(x));
    for (double& x : row) x = most > 0.0 ? x / most : 0.0;
  }
  const std::size_t n = a.empty() ? 0 : a[0].size();
  std::int32_t rank = 0;
  for (std::size_t c = 0; c < n && static_cast<std::size_t>(rank) < a.size(); ++c) {
    std::size_t best = static_cast<std::size_t>(rank);
    for (std::size_t r = best; r < a.size(); ++r)
      if (std::abs(a[r][c]) > std::abs(a[best][c])) best = r;
    if (std::abs(a[best][c]) <= 1e-9) continue;
    std::swap(a[best], a[static_cast<std::size_t>(rank)]);
    const std::vector<double>& piv = a[static_cast<std::size_t>(rank)];
    for (std::size_t r = static_cast<std::size_t>(rank) + 1; r < a.size(); ++r) {
      const double m = a[r][c] / piv[c];
      for (std::size_t k = c; k < n; ++k) a[r][k] -= m * piv[k];
    }
    ++rank;
  }
  return rank;
}

// Columns 1 and 2 are parallel, so 2 is given up. Column 3 pivots on row 3 (its only entry, row 1
// holds 1e4); column 4 is then left with 2.5e-4 of its largest entry on row 1: below 1e-3, so the
// first pass ends a row short, and the pass at 1e-4 takes it. The plain greedy choice stopped there
// and the repair fell back to the structural closure, columns 1, 2 and 3: singular.
const std::vector<Entry> kIllConditioned = {{1, 1, 1.0F}, {2, 1, 2.0F}, {1, 2, 2.5F}, {2, 2, 5.0F},
                                            {1, 3, 1e4F}, {3, 3, 1.0F}, {2, 4, 1.0F}};

TEST(FensynNumericClosure, TheColumnsAreTakenByPreferenceWhereTheyAreIndependent) {
  struct Case {
    const char* what;
    std::int32_t rows, cols;
    std::vector<Entry> entries;
    std::vector<bool> given;
    std::vector<std::int32_t> preference;
    std::vector<bool> exogenous;  // expected
    std::int32_t rank;
    std::vector<std::int32_t> dependent, unspanned;
    double tolerance;             // of the last pass
  };
  const Case cases[] = {
      // Columns 1 and 2 are parallel (2 = 2.5 x 1): the endogenous 2 is given up for the exogenous 3.
      {"parallel columns", 2, 3, {{1, 1, 1.0F}, {2, 1, 2.0F}, {1, 2, 2.5F}, {2, 2, 5.0F}, {2, 3, 1.0F}},
       {false, false, true}, {0, 0, 4}, {false, true, false}, 2, {2}, {}, 1e-3},
      // Of two exogenous columns the preferred (lower) one is taken.
      {"preference", 2, 3, {{1, 1, 1.0F}, {2, 2, 1.0F}, {2, 3, 1.0F}}, {false, true, true}, {0, 5, 1},
       {false, true, false}, 2, {}, {}, 1e-3},
      // The sparser column goes first only among columns of one preference.
      {"preference before sparsity", 2, 3, {{1, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 1.0F}, {2, 3, 1.0F}}, {false, true, true},
       {0, 1, 5}, {false, false, true}, 2, {}, {}, 1e-3},
      // A column independent only by rounding noise (below the least tolerance) is not kept.
      {"nearly parallel", 2, 2, {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 1.0000001F}}, {false, false},
       {0, 0}, {false, true}, 1, {2}, {2}, 1e-5},
      // A zero column holds nothing; two rows that are the same leave one unspanned.
      {"equal rows", 2, 3, {{1, 1, 2.0F}, {2, 1, 2.0F}, {1, 3, 3.0F}, {2, 3, 3.0F}}, {false, false, false},
       {0, 0, 0}, {false, true, true}, 1, {2, 3}, {2}, 1e-5},
      // Row 2 is an equation written in small units: only column 2 reaches it, with 1e-6 against its
      // 1 on row 1. Against the column's largest entry it looked dependent; against its row's it is not.
      {"a row of small entries", 2, 2, {{1, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 1e-6F}}, {false, true}, {0, 1},
       {false, false}, 2, {}, {}, 1e-3},
      // Of the parallel columns 1 and 2 (one preference and size) the greedy pass keeps 1; 2 in its
      // place scales rows 2 and 3 the better.
      {"an ill-conditioned basis", 3, 4, kIllConditioned, {false, false, true, true}, {0, 0, 1, 4},
       {true, false, false, false}, 3, {1}, {}, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [p, v] = matrix(c.rows, c.cols, c.entries);
    const fensyn::NumericClosure n = fensyn::numeric_closure(p, v, c.given, c.preference);
    EXPECT_EQ(n.exogenous, c.exogenous);
    EXPECT_EQ(n.rank, c.rank);
    EXPECT_EQ(n.dependent, c.dependent);
    EXPECT_EQ(n.unspanned_rows, c.unspanned);
    EXPECT_DOUBLE_EQ(n.tolerance, c.tolerance);
    // The columns kept are independent: a nonsingular left-hand side where they span every row.
    EXPECT_EQ(endogenous_rank(p, v, n.exogenous), c.rank);
  }
}

// Three endogenous columns on two rows: one is given up, the last offered. The sparser go first, the
// columns marked late after every other endogenous one, those marked early before them, whatever
// their size.
TEST(FensynNumericClosure, TheLateColumnsAreOfferedAfterTheOtherEndogenousOnes) {
  auto [p, v] = matrix(2, 4, {{1, 1, 1.0F}, {2, 2, 1.0F}, {1, 3, 1.0F}, {2, 3, 1.0F}, {1, 4, 1.0F}});
  const std::vector<bool> given{false, false, false, true};
  const std::vector<std::int32_t> preference{0, 0, 0, 1};
  struct Case {
    const char* what;
    std::vector<bool> late, early, exogenous;
  };
  const std::vector<Case> cases = {
      {"none late: the widest last", {}, {}, {false, false, true, true}},
      {"the first late", {true, false, false, false}, {}, {true, false, false, true}},
      {"the second late", {false, true, false, false}, {}, {false, true, false, true}},
      // An exogenous column marked late stays behind the endogenous ones: the same as none.
      {"an exogenous one marked", {false, false, false, true}, {}, {false, false, true, true}},
      {"the widest early", {}, {false, false, true, false}, {false, true, false, true}},
      {"the widest early, the first late", {true, false, false, false}, {false, false, true, false}, {true, false, false, true}},
      // An exogenous column marked early stays behind the endogenous ones.
      {"an exogenous one early", {}, {false, false, false, true}, {false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fensyn::NumericClosure n = fensyn::numeric_closure(p, v, given, preference, 1e-3, 1e-5, {}, c.late, c.early);
    EXPECT_EQ(n.exogenous, c.exogenous);
    EXPECT_EQ(n.rank, 2);
  }
  EXPECT_THROW(fensyn::numeric_closure(p, v, given, preference, 1e-3, 1e-5, {}, {true}), fensyn::Error);
  EXPECT_THROW(fensyn::numeric_closure(p, v, given, preference, 1e-3, 1e-5, {}, {}, {true}), fensyn::Error);
}

// The outputs the given closure frees while it holds others of qo are marked early; qo wholly
// endogenous or wholly held, or another variable held in part, marks nothing.
TEST(FensynNumericClosure, TheOutputsTheClosureFreesBesideHeldOnesAreOfferedFirst) {
  fensyn::EquationsFile f;
  f.variables = {"pds", "qo"};
  f.components = {2, 3};
  struct Case {
    const char* what;
    std::vector<bool> given, early;
  };
  const std::vector<Case> cases = {
      {"one output free", {false, true, true, false, true}, {false, false, false, true, false}},
      {"every output held", {false, false, true, true, true}, std::vector<bool>(5, false)},
      {"every output free", {true, false, false, false, false}, std::vector<bool>(5, false)},
  };
  for (const Case& c : cases) EXPECT_EQ(fensyn::kept_outputs(f, c.given), c.early) << c.what;
}

// Of the trade flows qxs(c,s,d) the one from the region before the destination (the last region's
// for the first) is marked for each commodity and destination; another variable over the same sets is not.
TEST(FensynNumericClosure, TheLateFlowsAreEachMarketsSourceBeforeItsDestination) {
  fensyn::EquationsFile f;
  f.variables = {"pcif", "qxs", "qxw"};
  f.components = {18, 18, 6};
  f.variable_sets = {{1, 2, 2}, {1, 2, 2}, {1, 2}};
  f.set_names = {"COMM", "REG"};
  f.set_elements = {{"c1", "c2"}, {"r1", "r2", "r3"}};
  const std::vector<bool> late = fensyn::late_flows(f);
  ASSERT_EQ(late.size(), 42U);
  std::vector<std::string> marked;
  for (std::int32_t c = 1; c <= 42; ++c)
    if (late[static_cast<std::size_t>(c - 1)]) marked.push_back(fensyn::column_label(f, c));
  EXPECT_EQ(marked, (std::vector<std::string>{"qxs(c1,r3,r1)", "qxs(c2,r3,r1)", "qxs(c1,r1,r2)", "qxs(c2,r1,r2)",
                                               "qxs(c1,r2,r3)", "qxs(c2,r2,r3)"}));
  // Over one region there is no other source: none marked.
  f.set_elements[1] = {"r1"};
  f.components = {2, 2, 2};
  EXPECT_EQ(fensyn::late_flows(f), std::vector<bool>(6, false));
}

// The domestic prices pds(c,r) of the commodities that the domestic purchases' emission rows
// (E_xghgdA(gas, c, agent, r)) run over are marked, in every region; another price over the same sets
// is not, nor is any where those rows are absent or empty.
TEST(FensynNumericClosure, TheFuelsDomesticPricesAreMarked) {
  fensyn::EquationsFile f;
  f.variables = {"ppd", "pds"};
  f.components = {6, 6};
  f.variable_sets = {{1, 2}, {1, 2}};
  f.set_names = {"COMM", "REG", "GAS", "FUEL", "AGENT"};
  f.set_elements = {{"c1", "c2", "c3"}, {"r1", "r2"}, {"g1"}, {"c2", "c3"}, {"a1"}};
  f.equations = {"E_qds", "E_xghgdA"};
  f.equation_sets = {{1, 2}, {3, 4, 5, 2}};
  f.equation_rows = {6, 4};
  std::vector<std::string> marked;
  const std::vector<bool> late = fensyn::fuel_prices(f);
  ASSERT_EQ(late.size(), 12U);
  for (std::int32_t c = 1; c <= 12; ++c)
    if (late[static_cast<std::size_t>(c - 1)]) marked.push_back(fensyn::column_label(f, c));
  EXPECT_EQ(marked, (std::vector<std::string>{"pds(c2,r1)", "pds(c3,r1)", "pds(c2,r2)", "pds(c3,r2)"}));
  f.equation_rows = {6, 0};
  EXPECT_EQ(fensyn::fuel_prices(f), std::vector<bool>(12, false)) << "the emission rows empty";
  f.equations = {"E_qds", "E_xghgmA"};
  f.equation_rows = {6, 4};
  EXPECT_EQ(fensyn::fuel_prices(f), std::vector<bool>(12, false)) << "no emission rows of domestic purchases";
}

// Of columns of one rank and size the greedy pass keeps the first it is offered: those `after` marks
// are offered last among them, so that of two equal columns spanning one row the unmarked is kept.
TEST(FensynNumericClosure, MarkedColumnsComeLastAmongEquals) {
  // One row, two columns of one entry each: either spans it.
  fensyn::SystemPattern p;
  p.rows = 1;
  p.colptr = {1, 2, 3};
  p.rowind = {1, 1};
  const std::vector<float> v{1.0F, 1.0F};
  const std::vector<bool> given{false, false};
  const std::vector<std::int32_t> preference{0, 0};
  EXPECT_EQ(fensyn::numeric_closure(p, v, given, preference).exogenous, (std::vector<bool>{false, true}));
  EXPECT_EQ(fensyn::numeric_closure(p, v, given, preference, 1e-3, 1e-5, {}, {}, {}, {true, false}).exogenous,
            (std::vector<bool>{true, false}));
  EXPECT_THROW(fensyn::numeric_closure(p, v, given, preference, 1e-3, 1e-5, {}, {}, {}, {true}), fensyn::Error);
}

TEST(FensynNumericClosure, WhereTheStrictPassLeavesARowTheStructuralClosureIsSingular) {
  auto [p, v] = matrix(3, 4, kIllConditioned);
  const std::vector<bool> given{false, false, true, true};
  const std::vector<std::int32_t> preference{0, 0, 1, 4};
  // What the repair wrote when the greedy choice left a row: the structurally repaired closure.
  const std::vector<bool> structural = fensyn::repair_closure(p, given, preference);
  EXPECT_EQ(structural, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(endogenous_rank(p, v, structural), 2);
  // No pass below `least`: at 1e-3 alone a row stays unspanned.
  const fensyn::NumericClosure strict = fensyn::numeric_closure(p, v, given, preference, 1e-3, 1e-3);
  EXPECT_EQ(strict.rank, 2);
  EXPECT_EQ(strict.unspanned_rows.size(), 1U);
  EXPECT_DOUBLE_EQ(strict.tolerance, 1e-3);
}

// With the columns' kinds a price or value that the greedy pass gives up, or one exogenous without a
// role, is exchanged for a kept column of another kind that takes its dependency; one that rests on
// prices alone stays exogenous and is named. The numeraire (kNeverFreed) is never offered.
TEST(FensynNumericClosure, APriceIsExogenousOnlyWhereNoOtherKindOfColumnTakesItsDependency) {
  constexpr std::int32_t N = fensyn::kNeverFreed;
  // Columns 1 and 2 parallel (2 = 2.5 x 1), column 3 exogenous on row 2.
  const std::vector<Entry> parallel = {{1, 1, 1.0F}, {2, 1, 2.0F}, {1, 2, 2.5F}, {2, 2, 5.0F}, {2, 3, 1.0F}};
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<bool> given;
    std::vector<std::int32_t> preference;
    std::string kinds;
    std::vector<bool> exogenous;  // expected
    std::int32_t taken;
    std::vector<std::int32_t> left;  // prices left exogenous
  };
  const Case cases[] = {
      // The greedy pass keeps the quantity 1 and gives up the price 2; the price takes its place.
      {"a quantity takes the price's dependency", parallel, {false, false, true}, {0, 0, 4}, "qpn", {true, false, false}, 1, {}},
      {"without the kinds the price is given up", parallel, {false, false, true}, {0, 0, 4}, "", {false, true, false}, 0, {}},
      // Two prices that depend on each other: a second price level, left and named.
      {"a price level left free", parallel, {false, false, true}, {0, 0, 4}, "ppn", {false, true, false}, 0, {2}},
      // A value exogenous without a role (the count's), twice the quantity 1, takes the quantity's
      // place; a price of a role stays exogenous.
      {"a value without a role", {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 2.0F}, {2, 2, 2.0F}, {2, 3, 1.0F}}, {false, true, true},
       {0, 0, 4}, "qvn", {true, false, false}, 1, {}},
      {"a price with a role", {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 2.0F}, {2, 2, 2.0F}, {2, 3, 1.0F}}, {false, true, true},
       {0, 4, 0}, "qpn", {false, true, false}, 0, {}},
      // Only the numeraire spans row 2: never freed, the row stays unspanned.
      {"the numeraire", parallel, {false, false, true}, {0, 0, N}, "qpp", {false, true, true}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [p, v] = matrix(2, 3, c.entries);
    const fensyn::NumericClosure n =
        fensyn::numeric_closure(p, v, c.given, c.preference, 1e-3, 1e-5, std::vector<char>(c.kinds.begin(), c.kinds.end()));
    EXPECT_EQ(n.exogenous, c.exogenous);
    EXPECT_EQ(n.prices_taken, c.taken);
    std::vector<std::int32_t> left;
    for (const fensyn::PriceDependency& d : n.prices_left) {
      left.push_back(d.column);
      ASSERT_EQ(d.weights.size(), 1U);
      EXPECT_EQ(d.weights[0].first, 1);  // on the price kept
    }
    EXPECT_EQ(left, c.left);
    const std::int32_t full = std::string(c.what) == "the numeraire" ? 1 : 2;
    EXPECT_EQ(n.rank, full);
    EXPECT_EQ(endogenous_rank(p, v, n.exogenous), full);
    if (full == 2) {
      EXPECT_TRUE(std::isfinite(n.condition) && n.condition >= 1.0);
    }
  }
}

// Of the kept columns that may take a price's place the exchange keeps the one that adds least to
// the inverse, not merely the one of most weight: quantities 1 and 2 nearly parallel on rows 1 and 2
// (their inverse rows some 1e3), quantities 3 to 6 one row each; the price 7 is 1.2 x quantity 1 plus
// quantities 3 to 6. Exchanged for quantity 1 (its largest weight) the near-dependency would spread
// over every row; for quantity 3 it stays where it was.
TEST(FensynNumericClosure, APriceTakesThePlaceThatAddsLeastToTheInverse) {
  std::vector<Entry> e = {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 0.999F}, {1, 7, 1.2F}, {2, 7, 1.2F}};
  for (std::int32_t r = 3; r <= 6; ++r) e.push_back({r, r, 1.0F}), e.push_back({r, 7, 1.0F});
  auto [p, v] = matrix(6, 7, e);
  const std::vector<bool> given = {false, false, false, false, false, false, true};
  const fensyn::NumericClosure n = fensyn::numeric_closure(p, v, given, std::vector<std::int32_t>(7, 0), 1e-3, 1e-5,
                                                           std::vector<char>{'q', 'q', 'q', 'q', 'q', 'q', 'p'});
  ASSERT_EQ(n.prices_taken, 1);
  EXPECT_EQ(n.exchanges.front(), (std::pair<std::int32_t, std::int32_t>{7, 3}));
  EXPECT_EQ(n.exogenous, (std::vector<bool>{false, false, true, false, false, false, false}));
  EXPECT_LT(n.condition, 2e4);  // 1.2e4 (4.0e3 before the exchange; 3.6e4 in quantity 1's place)
}

// The passes are chosen between by the condition, so it must not stop short where the order allows
// every column of the inverse. Scaled, rows 1 and 4 become (1, 1, -0.5, 0) and (0, 1, 0, 1): the 1-norm
// is 3 (column 2), the inverse's largest column 3 (row 2's unit right-hand side), the condition 9.
// The block estimate of two test columns stops at 4.5 (the inverse's column of row 3).
TEST(FensynNumericClosure, TheConditionIsExactWhereTheOrderAllows) {
  const std::vector<Entry> e = {{1, 1, 1.0F}, {2, 2, 1.0F}, {3, 3, 1.0F}, {4, 4, 1.0F},
                                {1, 3, -1.0F}, {1, 2, 2.0F}, {4, 2, 3.0F}};
  auto [p, v] = matrix(4, 4, e);
  const fensyn::NumericClosure n = fensyn::numeric_closure(p, v, std::vector<bool>(4, false), std::vector<std::int32_t>(4, 0));
  ASSERT_EQ(n.rank, 4);
  EXPECT_NEAR(n.condition, 9.0, 1e-12);
  EXPECT_EQ(n.worst_row, 2);
}

// Of two columns of one preference and size the greedy pass keeps the first: columns 2 (1, 0.9) and 3
// (1, -1) each complete column 1 (1, 1), offered first. Kept with 1, column 2 makes the condition 40
// (1-norm 2, the inverse's 20), column 3 makes it 2, so 3 takes 2's place. Of another preference 3 is
// not tried.
TEST(FensynNumericClosure, OfColumnsOfOnePreferenceAndSizeTheBetterConditionedIsKept) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<bool> given;
    std::vector<std::int32_t> preference;
    std::vector<bool> exogenous;  // expected
    double condition;
  };
  const std::vector<Entry> tie = {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 0.9F}, {1, 3, 1.0F}, {2, 3, -1.0F}};
  const Case cases[] = {
      {"a tie", tie, {false, false, false}, {0, 0, 0}, {false, true, false}, 2.0},
      {"another preference", tie, {false, false, true}, {0, 0, 1}, {false, false, true}, 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [p, v] = matrix(2, 3, c.entries);
    const fensyn::NumericClosure n =
        fensyn::numeric_closure(p, v, c.given, c.preference, 1e-3, 1e-5, {}, {}, {true, false, false});
    EXPECT_EQ(n.exogenous, c.exogenous);
    EXPECT_NEAR(n.condition, c.condition, 1e-6 * c.condition);  // 0.9 in single precision
  }
}

// A held price of more entries than the numeraire may take the numeraire's place: the prices 1 to 4
// follow the wide price 6 by shares (rows 1 to 4, as each route's CIF price follows the world margin
// price), and row 5 ties 6 to the numeraire 7 through the quantity 5. The greedy pass keeps 1 to 5 and
// gives up 6. Exchanged for the quantity, 6's column (1-norm 3.6) makes the condition 13; the
// numeraire exchanged for it instead leaves 6 held as the numeraire and the condition 1, as before the
// exchange. Where the role's numeraire is not marked (kNumeraireKind) it stays.
TEST(FensynNumericClosure, TheNumeraireMovesToAWiderHeldPrice) {
  constexpr std::int32_t N = fensyn::kNeverFreed;
  std::vector<Entry> e = {{5, 5, 1.0F}, {5, 6, 1.0F}, {5, 7, -1.0F}};
  const float share[] = {0.2F, 0.5F, 0.9F, 1.0F};
  for (std::int32_t r = 1; r <= 4; ++r) e.push_back({r, r, 1.0F}), e.push_back({r, 6, -share[r - 1]});
  auto [p, v] = matrix(5, 7, e);
  const std::vector<bool> given = {false, false, false, false, false, false, true};
  const std::vector<std::int32_t> preference = {0, 0, 0, 0, 0, 0, N};
  struct Case {
    const char* what;
    std::string kinds;
    std::vector<bool> exogenous;
    std::int32_t numeraire;
    std::pair<std::int32_t, std::int32_t> exchange;
    double condition;
  };
  const Case cases[] = {
      {"moved", std::string("ppppqp") + fensyn::kNumeraireKind, {false, false, false, false, true, true, false}, 6, {7, 5}, 1.0},
      {"not marked", "ppppqpp", {false, false, false, false, true, false, true}, 0, {6, 5}, 12.96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fensyn::NumericClosure n =
        fensyn::numeric_closure(p, v, given, preference, 1e-3, 1e-5, std::vector<char>(c.kinds.begin(), c.kinds.end()));
    EXPECT_EQ(n.exogenous, c.exogenous);
    EXPECT_EQ(n.numeraire, c.numeraire);
    ASSERT_EQ(n.exchanges.size(), 1U);
    EXPECT_EQ(n.exchanges.front(), c.exchange);
    EXPECT_TRUE(n.prices_left.empty());
    EXPECT_NEAR(n.condition, c.condition, 1e-6 * c.condition);
    EXPECT_NEAR(n.condition_before, 1.0, 1e-9);  // the greedy pass's 1 to 5
    EXPECT_EQ(endogenous_rank(p, v, n.exogenous), 5);
  }
}

// Where the Command file leaves the role's numeraire free (7, kNumeraireKind, offered first and kept)
// and holds a wide price (6, the world margin price that --pinned-tariff holds in the world price
// level's place), that price is the one numeraire: it stays held and no price is exchanged.
TEST(FensynNumericClosure, AHeldPriceIsTheNumeraireWhereTheRolesIsFree) {
  std::vector<Entry> e = {{5, 5, 1.0F}, {5, 6, 1.0F}, {5, 7, -1.0F}};
  const float share[] = {0.2F, 0.5F, 0.9F, 1.0F};
  for (std::int32_t r = 1; r <= 4; ++r) e.push_back({r, r, 1.0F}), e.push_back({r, 6, -share[r - 1]});
  auto [p, v] = matrix(5, 7, e);
  const std::vector<bool> given = {false, false, false, false, false, true, false};
  const std::string kinds = std::string("ppppqp") + fensyn::kNumeraireKind;
  const fensyn::NumericClosure n =
      fensyn::numeric_closure(p, v, given, std::vector<std::int32_t>(7, 0), 1e-3, 1e-5, std::vector<char>(kinds.begin(), kinds.end()),
                              {}, {false, false, false, false, false, false, true});
  EXPECT_EQ(n.exogenous, (std::vector<bool>{false, false, false, false, true, true, false}));
  EXPECT_EQ(n.numeraire, 6);
  EXPECT_TRUE(n.exchanges.empty());
  EXPECT_TRUE(n.prices_left.empty());
  EXPECT_EQ(endogenous_rank(p, v, n.exogenous), 5);
}

TEST(FensynNumericClosure, ARowThatDependsOnTheOthersIsNamedWithTheWeightsOfItsDependency) {
  // Row 3 = 2 row 1 - row 2 / 1000 (row 2 written in units a thousand times smaller); column 4 is
  // twice column 1, so no column spans the third row.
  auto [p, v] = matrix(3, 4,
                       {{1, 1, 1.0F}, {2, 1, 3000.0F}, {3, 1, -1.0F}, {1, 2, 2.0F}, {3, 2, 4.0F}, {2, 3, 1000.0F},
                        {3, 3, -1.0F}, {1, 4, 2.0F}, {2, 4, 6000.0F}, {3, 4, -2.0F}});
  const fensyn::NumericClosure n = fensyn::numeric_closure(p, v, {false, false, false, true}, {0, 0, 0, 1});
  EXPECT_EQ(n.rank, 2);
  EXPECT_DOUBLE_EQ(n.tolerance, 1e-5);  // every pass down to the least tolerance was tried
  ASSERT_EQ(n.unspanned_rows.size(), 1U);
  ASSERT_EQ(n.dependencies.size(), 1U);
  const std::int32_t u = n.unspanned_rows[0];
  const auto& d = n.dependencies[0];
  ASSERT_EQ(d.size(), 3U);  // every row takes part
  // The weights: 1 on the unspanned row, and the rows weighted sum to 0 in every column.
  std::vector<double> w(3, 0.0);
  for (const auto& [r, x] : d) w[static_cast<std::size_t>(r - 1)] = x;
  EXPECT_DOUBLE_EQ(w[static_cast<std::size_t>(u - 1)], 1.0);
  for (std::int32_t j = 1; j <= 4; ++j) {
    double sum = 0.0, size = 0.0;
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e) {
      const double t = w[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1)] * v[static_cast<std::size_t>(e - 1)];
      sum += t;
      size = std::max(size, std::abs(t));
    }
    EXPECT_LE(std::abs(sum), 1e-9 * size) << "column " << j;
  }
  EXPECT_NEAR(w[0] / w[2], -2.0, 1e-12);
  EXPECT_NEAR(w[1] / w[2], 1e-3, 1e-15);
  // The report names the rows by their equations.
  fensyn::EquationsFile f;
  f.equations = {"E_a", "E_b"};
  f.equation_rows = {2, 1};
  f.equation_sets = {{}, {}};
  f.pattern = p;
  const std::vector<std::string> lines = fensyn::dependency_report(f, n);
  ASSERT_EQ(lines.size(), 1U);
  // A row without an entry depends on nothing else.
  {
    auto [q, w0] = matrix(2, 1, {{1, 1, 1.0F}});
    fensyn::EquationsFile g = f;
    g.pattern = q;
    const std::vector<std::string> empty = fensyn::dependency_report(g, fensyn::numeric_closure(q, w0, {false}, {0}));
    EXPECT_EQ(empty, (std::vector<std::string>{"dependent row 2: E_a; it holds no nonzero entry"}));
  }
  EXPECT_EQ(lines[0].rfind("dependent row " + std::to_string(u) + ": " + (u == 3 ? "E_b" : "E_a") +
                               "; it and 2 rows more, weighted, sum to 0 in every column: ",
                           0),
            0U)
      << lines[0];
}

TEST(FensynNumericClosure, ABasisOfLargePivotsThatIsSingularWithinRoundingIsNotFullRank) {
  // Upper triangular, 1 on the diagonal and -1 above it: every column's pivot is its largest entry,
  // yet the inverse's last column is 2^(n-1) large. At order 45 the scaled condition is 8e14: single
  // precision cannot tell it from singular, which the pivots alone never showed.
  struct Case {
    std::int32_t n;
    bool nearly_singular;
  };
  for (const Case c : {Case{20, false}, Case{45, true}}) {
    SCOPED_TRACE(c.n);
    std::vector<Entry> e;
    for (std::int32_t j = 1; j <= c.n; ++j)
      for (std::int32_t i = 1; i <= j; ++i) e.push_back({i, j, i == j ? 1.0F : -1.0F});
    auto [p, v] = matrix(c.n, c.n, e);
    const fensyn::NumericClosure n = fensyn::numeric_closure(p, v, std::vector<bool>(static_cast<std::size_t>(c.n), false),
                                                             std::vector<std::int32_t>(static_cast<std::size_t>(c.n), 0));
    EXPECT_EQ(n.rank, c.n);  // the elimination keeps every column at the first tolerance
    EXPECT_DOUBLE_EQ(n.tolerance, 1e-3);
    // The exact condition: the 1-norm n times the inverse's, 2^(n-2) + ... + 1 + 1 = 2^(n-1).
    const double exact = c.n * std::ldexp(1.0, c.n - 1);
    EXPECT_GE(n.condition, exact / 3.0);
    EXPECT_LE(n.condition, exact * (1.0 + 1e-9));
    EXPECT_EQ(n.nearly_singular(), c.nearly_singular);
    fensyn::EquationsFile f;
    f.equations = {"E_w"};
    f.equation_rows = {c.n};
    f.equation_sets = {{}};
    f.pattern = p;
    const std::vector<std::string> lines = fensyn::dependency_report(f, n);
    ASSERT_EQ(lines.size(), c.nearly_singular ? 1U : 0U);
    if (c.nearly_singular) {
      EXPECT_EQ(lines[0].rfind("nearly dependent columns: condition estimate ", 0), 0U) << lines[0];
    }
  }
}

}  // namespace
