// A change of the money unit: every value the synthetic database reads multiplied by 3 (the
// classification of tools/fensyn/values.cpp), the rest as it was. The classification covers what
// the database reads; the scaled database passes the generator's checks and the formula pass; the
// first step of the Johansen run on it, with the closure repaired for the base database, is the base
// step in another money unit wherever the model's compiled rows make it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/formula_sets.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/fensyn/values.hpp"

namespace {

const std::string& store_path() {
  static const std::string s = std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt";
  return s;
}

std::set<std::int32_t> read_coefficients(const fensyn::Database& db) {
  std::set<std::int32_t> out;
  for (const auto& [ig, c] : db.read_of) out.insert(c);
  return out;
}

// The table names each coefficient the database reads, in every variant, and nothing else.
TEST(FensynValueClasses, EveryReadCoefficientHasItsMeasureAndTheTableNoOther) {
  const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  const std::vector<fensyn::StoreCoef> store = fensyn::read_store(store_path());
  std::set<std::int32_t> all;
  for (const fensyn::Sizes& sizes : {fensyn::Sizes{}, fensyn::Sizes{20, 1}, fensyn::Sizes{0, 2}}) {
    const fensyn::Database db = fensyn::invent(p, store, sizes);
    for (const std::int32_t c : read_coefficients(db)) {
      EXPECT_NO_THROW(fensyn::measure_of(c)) << db.coef(c).name;
      all.insert(c);
    }
  }
  const std::vector<fensyn::ReadMeasure>& table = fensyn::read_measures();
  for (std::size_t k = 0; k < table.size(); ++k) {
    EXPECT_TRUE(all.count(table[k].coef)) << "coefficient " << table[k].coef << " is not read";
    if (k > 0) {
      EXPECT_LT(table[k - 1].coef, table[k].coef) << "the table is in number order";
    }
  }
  // Every value flow the formula pass's first checks require positive is a value.
  for (const std::int32_t c : {32, 34, 35, 36, 38, 40, 41, 45, 52, 58, 59, 60, 61, 62, 156, 1115, 1116})
    EXPECT_EQ(fensyn::measure_of(c), fensyn::Measure::value) << c;
  EXPECT_THROW(fensyn::measure_of(56), fensyn::Error);
}

// Scaling touches the values and prices read and nothing else, keeps every value exact (small whole
// numbers times 3), and the scaled database passes every check before writing: the five balances
// among them.
TEST(FensynValueClasses, ScalingMultipliesTheValuesAndPassesTheChecks) {
  const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  const fensyn::Database base = fensyn::invent(p, fensyn::read_store(store_path()));
  fensyn::Database scaled = base;
  fensyn::scale_values(scaled, 3.0F);
  std::map<fensyn::Measure, int> scaled_coefs;
  for (const std::int32_t c : read_coefficients(base)) {
    const fensyn::CoefData &a = base.coef(c), &b = scaled.coef(c);
    ASSERT_EQ(a.reals.size(), b.reals.size());
    EXPECT_EQ(a.ints, b.ints);
    const bool money = fensyn::in_money(fensyn::measure_of(c));
    for (std::size_t k = 0; k < a.reals.size(); ++k)
      EXPECT_EQ(b.reals[k], money ? 3.0F * a.reals[k] : a.reals[k]) << a.name << " at " << k;
    if (money) ++scaled_coefs[fensyn::measure_of(c)];
  }
  EXPECT_GT(scaled_coefs[fensyn::Measure::value], 30);
  EXPECT_NO_THROW(fensyn::check(scaled));
  EXPECT_NO_THROW(fensyn::check_balances(scaled));
}

// The first step's entries of the scaled database against the base database's: a change of the
// money unit multiplies each row by one factor and divides each column by one, the percentage
// columns by none (ratio = row factor / column factor). Entries of compiled blocks are the model's
// rows over the data; entries of generic records are the generator's invented constants.
struct Scaling {
  std::int64_t compiled = 0;            // compiled entries compared
  std::vector<std::string> compiled_breaks;  // compiled entries no scaling explains
  std::map<std::string, std::set<std::string>> generic_breaks;  // generic records no scaling explains: variables by equation
};

Scaling compare_steps(const fensyn::EquationsFile& base, const fensyn::EquationsFile& scaled, const fensyn::Simulation& sim,
                      const std::vector<bool>& exogenous, const std::set<std::string>& shocked) {
  Scaling out;
  const std::int32_t rows = base.pattern.rows, cols = base.pattern.columns();
  // The equation of each row and the variable of each column, by the files' block sizes.
  std::vector<std::size_t> eq_of(static_cast<std::size_t>(rows) + 1), var_of(static_cast<std::size_t>(cols) + 1);
  for (std::size_t e = 0, r = 1; e < base.equation_rows.size(); ++e)
    for (std::int32_t k = 0; k < base.equation_rows[e]; ++k) eq_of.at(r++) = e;
  for (std::size_t v = 0, c = 1; v < base.components.size(); ++v)
    for (std::int32_t k = 0; k < base.components[v]; ++k) var_of.at(c++) = v;
  // Whether a block of the equation holds the variable: compiled, generic.
  std::map<std::pair<std::size_t, std::int32_t>, std::pair<bool, bool>> holds;
  for (std::size_t e = 0; e < sim.equations.size(); ++e)
    for (const fensyn::BlockData& b : sim.equations[e].blocks) {
      auto& h = holds[{e, b.variable - 1}];
      (b.generic ? h.second : h.first) = true;
    }
  // Nodes: 0 the fixed factor 1, rows 1..rows, columns after them; the exponent of 3 relative to the
  // node's root.
  std::vector<std::int32_t> up(static_cast<std::size_t>(rows + cols) + 1);
  std::vector<double> rel(up.size(), 0.0);
  for (std::size_t n = 0; n < up.size(); ++n) up[n] = static_cast<std::int32_t>(n);
  const auto root = [&](std::int32_t n) {
    double sum = 0.0;
    std::int32_t x = n;
    while (up[static_cast<std::size_t>(x)] != x) sum += rel[static_cast<std::size_t>(x)], x = up[static_cast<std::size_t>(x)];
    return std::pair{x, sum};
  };
  // Joins node a at exponent d above node b; false where they are joined at another exponent.
  const auto join = [&](std::int32_t a, std::int32_t b, double d) {
    const auto [ra, ea] = root(a);
    const auto [rb, eb] = root(b);
    if (ra == rb) return std::abs(ea - eb - d) < 1e-3;
    up[static_cast<std::size_t>(ra)] = rb;
    rel[static_cast<std::size_t>(ra)] = eb + d - ea;
    return true;
  };
  std::vector<std::tuple<std::int32_t, std::int32_t, double>> generic;
  for (std::int32_t c = 1; c <= cols; ++c) {
    const std::size_t v = var_of[static_cast<std::size_t>(c)];
    const bool exo = exogenous.at(static_cast<std::size_t>(c - 1));
    if (exo && !shocked.count(base.variables[v])) continue;  // a column of zeros in the solution
    if (exo || sim.variables.at(v).kind == 'p') join(rows + c, 0, 0.0);
    for (std::int32_t k = base.pattern.colptr[static_cast<std::size_t>(c - 1)]; k < base.pattern.colptr[static_cast<std::size_t>(c)]; ++k) {
      const std::int32_t r = base.pattern.rowind[static_cast<std::size_t>(k - 1)];
      const float x = base.values[static_cast<std::size_t>(k - 1)], y = scaled.values[static_cast<std::size_t>(k - 1)];
      if (x == 0.0F && y == 0.0F) continue;
      const double d = x == 0.0F || y == 0.0F || (x < 0.0F) != (y < 0.0F) ? 1e9 : std::log(static_cast<double>(y / x)) / std::log(3.0);
      const auto h = holds[{eq_of[static_cast<std::size_t>(r)], static_cast<std::int32_t>(v)}];
      if (h.second) {
        generic.emplace_back(r, c, d);
        continue;
      }
      ++out.compiled;
      if (!join(r, rows + c, d) && out.compiled_breaks.size() < 20) out.compiled_breaks.push_back(fensyn::row_label(base, r) + " at " + fensyn::column_label(base, c));
    }
  }
  for (const auto& [r, c, d] : generic)
    if (!join(r, rows + c, d))
      out.generic_breaks[base.equations.at(eq_of[static_cast<std::size_t>(r)])].insert(base.variables.at(var_of[static_cast<std::size_t>(c)]));
  return out;
}

// The Johansen road on the base database (its closure repaired), then one run on the scaled one.
class FensynValueScaleRun : public fensyn_fixtures::ReadyTest {
 protected:
  // The database (its values times factor) with the set sizes fensyn works out.
  fensyn::Database invent(float factor) {
    fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
    fensyn::place_equations_and_updates(p);
    fensyn::Database db = fensyn::invent(p, fensyn::read_store(store_path()));
    if (factor != 1.0F) fensyn::scale_values(db, factor);
    db.simulation = fensyn::simulation(p, db, store_path());
    db.simulation.run_sizes = fensyn::formula_set_sizes(fensyn::work_out_formula_sets(p, db), db);
    fensyn::make_homogeneous(db.simulation, db);
    db.simulation.closure = fensyn::role_exogenous(db.simulation, db);
    return db;
  }
  // That database written into sub.
  void write(const std::string& sub, float factor) {
    fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
    fensyn::place_equations_and_updates(p);
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::write_database(p, invent(factor), dir.file(sub), FENMOR_BINARY, out, err), 0) << err.str();
  }
  test_support::ProgramRun run(const std::string& sub) {
    return test_support::run_program(dir.file(sub + "/fenmor"), dir.file(sub), {"-cmf", "syn.cmf"});
  }
};

// The cumulative results of a Solution file and the kind of each result's variable.
struct Results {
  std::vector<std::string> names, kinds;
  std::vector<std::int32_t> start, count;
  std::vector<float> cums;
};
Results results(const std::string& sl4) {
  Results r;
  for (const axgen::Header& h : fensyn::read_har(sl4)) {
    if (h.name == "VARS") r.names = h.strings;
    if (h.name == "VCTP") r.kinds = h.strings;
    if (h.name == "PCUM") r.start = h.ints;
    if (h.name == "CMND") r.count = h.ints;
    if (h.name == "CUMS") r.cums = h.reals;
  }
  return r;
}

// The step without the entries that are roundings of 0 (below 1e-12 in size): E_toghg's share
// entry 1 - MAKES (MAKEB / MAKES) / MAKEB is 0 in exact arithmetic, and 1e-16 or 0 by how the make
// value's reciprocal rounds, which the money unit's factor changes.
fensyn::EquationsFile without_roundings(fensyn::EquationsFile f) {
  std::vector<std::int32_t> colptr{1}, rowind;
  std::vector<float> values;
  for (std::size_t c = 0; c + 1 < f.pattern.colptr.size(); ++c) {
    for (std::int32_t k = f.pattern.colptr[c]; k < f.pattern.colptr[c + 1]; ++k) {
      const float v = f.values[static_cast<std::size_t>(k - 1)];
      if (v != 0.0F && std::abs(v) < 1e-12F) continue;
      rowind.push_back(f.pattern.rowind[static_cast<std::size_t>(k - 1)]);
      values.push_back(v);
    }
    colptr.push_back(static_cast<std::int32_t>(rowind.size()) + 1);
  }
  f.pattern.colptr = std::move(colptr);
  f.pattern.rowind = std::move(rowind);
  f.values = std::move(values);
  return f;
}

std::string tail(const std::string& s) { return s.substr(s.size() > 4000 ? s.size() - 4000 : 0); }

// The scaled database runs through the formula pass (its five balance checks and range tests), and
// every compiled entry of its first step is the base entry scaled as a change of the money unit
// scales it; every generic record's entries scale so too (a record that kept an invented constant
// where its row scales with the values is named by equation). The percentage results are then the
// base run's.
TEST_F(FensynValueScaleRun, ScalingEveryValueByThreeLeavesEveryPercentageResult) {
  // The base database made ready by the repair (shared with the other simulations).
  const fensyn::Database db = invent(1.0F);
  const fensyn::EquationsFile base_step = without_roundings(fensyn::read_equations_file(shared + "/syn.eq4"));
  // The third run needs no Equations file; the scaled run writes its own.
  const test_support::ProgramRun base = run_in(dir.file("base"), "method = johansen ;\n");
  ASSERT_EQ(base.status, 0) << tail(base.out);

  write("scaled", 3.0F);
  // The same description, closure, subset maps and shocks; only the data differ.
  for (const char* f : {"fenmor.axs", "fenmor.axt", "maps.har", "shocks.har"})
    EXPECT_EQ(file_bytes(dir.file(std::string("scaled/") + f)), file_bytes(dir.file(std::string("base/") + f))) << f;
  EXPECT_NE(file_bytes(dir.file("scaled/base.har")), file_bytes(dir.file("base/base.har")));
  std::ofstream(dir.file("scaled/syn.cmf"), std::ios::binary) << cmf;
  const test_support::ProgramRun scaled = run("scaled");
  // Through the formula pass, the balance checks and range tests among it, to the first step.
  ASSERT_NE(scaled.out.find("(Beginning a simulation.)"), std::string::npos) << tail(scaled.out);
  ASSERT_NE(scaled.out.find("Elapsed time for LU decomposition is"), std::string::npos) << tail(scaled.out);

  const fensyn::EquationsFile scaled_step = without_roundings(fensyn::read_equations_file(dir.file("scaled/syn.eq4")));
  ASSERT_EQ(scaled_step.pattern.colptr, base_step.pattern.colptr);
  ASSERT_EQ(scaled_step.pattern.rowind, base_step.pattern.rowind);
  std::set<std::string> shocked;
  {
    std::istringstream in(cmf);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("shock ", 0) == 0) shocked.insert(line.substr(6, line.find(' ', 6) - 6));
  }
  ASSERT_FALSE(shocked.empty());
  // The file's blocks are the simulation's, in the same order.
  ASSERT_EQ(base_step.equations.size(), db.simulation.equations.size());
  ASSERT_EQ(base_step.variables.size(), db.simulation.variables.size());
  for (std::size_t e = 0; e < base_step.equations.size(); ++e)
    ASSERT_EQ(base_step.equations[e], db.simulation.equations[e].name) << e + 1;
  const Scaling s = compare_steps(base_step, scaled_step, db.simulation,
                                  fensyn::command_file_closure(base_step, dir.file("base/syn.cmf")), shocked);
  EXPECT_GT(s.compiled, 5000);
  std::string breaks;
  for (const std::string& b : s.compiled_breaks) breaks += "\n  " + b;
  EXPECT_TRUE(s.compiled_breaks.empty()) << "compiled entries that do not scale as the money unit:" << breaks;
  // Every generic record scales as its row does over its column.
  std::string records;
  for (const auto& [equation, variables] : s.generic_breaks) {
    records += "\n  " + equation + ":";
    for (const std::string& v : variables) records += " " + v;
  }
  EXPECT_TRUE(s.generic_breaks.empty()) << "generic records that keep their constants in rows that scale:" << records;

  ASSERT_EQ(scaled.status, 0) << tail(scaled.out);
  const Results a = results(dir.file("base/syn.sl4")), b = results(dir.file("scaled/syn.sl4"));
  ASSERT_EQ(a.names, b.names);
  ASSERT_EQ(a.cums.size(), b.cums.size());
  float most = 0.0F;
  for (const float x : a.cums) most = std::max(most, std::abs(x));
  ASSERT_GT(most, 0.0F);
  for (std::size_t v = 0; v < a.names.size(); ++v) {
    if (a.kinds.at(v) != "p") continue;
    for (std::int32_t k = 0; k < a.count.at(v); ++k) {
      const std::size_t i = static_cast<std::size_t>(a.start.at(v) - 1 + k);
      EXPECT_NEAR(b.cums.at(i), a.cums.at(i), 1e-4F * std::max(std::abs(a.cums.at(i)), 1e-3F * most))
          << a.names[v] << " component " << k + 1;
    }
  }
}

}  // namespace
