// The simulation in the description and the Command file: the variables, each equation's blocks
// as axgen terms, the updates, and the Command file's method, closure, shock and Solution file.
#include <cmath>
#include <cstdio>

#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/simulation.hpp"

namespace fensyn {

namespace {

const VariableData& variable(const Simulation& s, std::int32_t v) { return s.variables.at(static_cast<std::size_t>(v - 1)); }

std::string number_text(float x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(x));
  return buf;
}

}  // namespace

void describe_variables(const Database& db, axgen::Model& m) {
  // Every variable's value-price-quantity type, which the homogeneity checks read.
  for (const VariableData& v : db.simulation.variables) {
    axgen::VarDecl d;
    d.name = v.name;
    d.kind = v.kind;
    d.vpq = homogeneity_type(db.simulation, v.number);
    if (v.level > 0) d.levels = db.coef(v.level).name;
    for (std::int32_t s : v.sets) d.args.push_back(db.set(s).name);
    m.vars.push_back(d);
  }
}

axgen::EquationDecl describe_equation(const Database& db, std::int32_t eqno) {
  const Simulation& s = db.simulation;
  const EquationData& e = s.equations.at(static_cast<std::size_t>(eqno - 1));
  axgen::EquationDecl d;
  d.name = e.name;
  for (std::int32_t set : e.sets) d.args.push_back(db.set(set).name);
  for (const BlockData& b : e.blocks) {
    // A compiled block is only in the occurrence tables: its entries are the routine's.
    axgen::Term t;
    t.var = variable(s, b.variable).name;
    if (b.generic && b.coef > 0) {
      t.is_coef = true;
      t.coef = db.coef(b.coef).name;
      t.coef_pos = b.coef_pos;
      t.sign = b.sign;
    } else if (b.generic) {
      t.constant = number_text(std::fabs(b.constant));
      t.sign = b.constant < 0.0F ? '-' : '+';
    }
    t.compiled = !b.generic;
    for (std::int32_t c : b.reads) t.reads.push_back(db.coef(c).name);
    t.var_pos = b.var_pos;
    for (std::int32_t x : b.extra_sets) t.extra_sets.push_back(db.set(x).name);
    d.terms.push_back(t);
  }
  return d;
}

axgen::UpdateDecl describe_update(const Database& db, std::int32_t n) {
  const UpdateData& u = db.simulation.updates.at(static_cast<std::size_t>(n - 1));
  axgen::UpdateDecl d;
  d.coef = db.coef(u.coef).name;
  d.kind = u.kind == 'c' ? 'c' : 'p';
  for (std::int32_t v : u.variables) d.vars.push_back(variable(db.simulation, v).name);
  return d;
}

std::string simulation_commands(const Database& db) {
  const Simulation& s = db.simulation;
  std::string t = "method = johansen ;\n";
  for (const Exogenous& x : s.closure) {
    // Components as runs "first-last", twenty runs a statement: a line of the Command file holds
    // at most 500 characters.
    std::vector<std::string> runs;
    for (std::size_t k = 0; k < x.components.size();) {
      std::size_t j = k;
      while (j + 1 < x.components.size() && x.components[j + 1] == x.components[j] + 1) ++j;
      runs.push_back(std::to_string(x.components[k]) + (j > k ? "-" + std::to_string(x.components[j]) : ""));
      k = j + 1;
    }
    for (std::size_t r = 0; r < runs.size() || r == 0; r += 20) {
      t += "exogenous " + variable(s, x.variable).name;
      for (std::size_t q = r; q < runs.size() && q < r + 20; ++q) t += " " + runs[q];
      t += " ;\n";
    }
  }
  t += "rest endogenous ;\n";
  if (const std::int32_t shocked = shocked_variable(s); shocked > 0)
    t += "shock " + variable(s, shocked).name + " = uniform " + number_text(kShockScale) + " ;\n";
  t += "solution file = " + s.solution + " ;\n";
  // The updated data: each data file that an UPDATE changes, beside it.
  if (!s.updates.empty()) t += "updated file SWITCH = switch_upd.har ;\nupdated file BASE = base_upd.har ;\n";
  t += "verbal description = The synthetic FENMOR database, one Johansen step ;\n";
  return t;
}

}  // namespace fensyn
