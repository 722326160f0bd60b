// The simulation in the description and the Command file: the variables, each equation's blocks
// as axgen terms, the updates, and the Command file's method, closure, shock and Solution file.
#include <algorithm>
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

// The elements a set has in the data; null where the run picks them.
const std::vector<std::string>* data_elements(const SetData& set) {
  if (!set.product_of.empty() || (set.condition > 0 && !set.known)) return nullptr;
  return &set.elements;
}

// A generic record's variable argument over set T that runs over a block index of another set S
// takes S's element as the same element of T: S's elements must all be in T. The generic builder
// reads positions, so a one-element S is fixed at its element's position in T, and a larger S must
// list T's first elements in T's order (axgen's subset argument).
void place_subset_args(const Database& db, const EquationData& e, const BlockData& b, axgen::Term& t) {
  const VariableData& v = variable(db.simulation, b.variable);
  for (std::size_t k = 0; k < v.sets.size(); ++k) {
    const std::int32_t p = b.var_pos.empty() ? static_cast<std::int32_t>(k + 1) : b.var_pos[k];
    if (p <= 0) continue;
    const std::size_t at = static_cast<std::size_t>(p - 1);
    const std::int32_t small = at < e.sets.size() ? e.sets[at] : b.extra_sets.at(at - e.sets.size());
    const std::int32_t big = v.sets[k];
    if (small == big) continue;
    const std::string what = "E-Record " + std::to_string(b.place) + " of " + e.name + ": argument " + std::to_string(k + 1) +
                             " of " + v.name + " is over set " + db.set(big).name + ", its index over set " + db.set(small).name;
    const std::vector<std::string>* s = data_elements(db.set(small));
    const std::vector<std::string>* g = data_elements(db.set(big));
    if (s == nullptr || g == nullptr) throw Error(what + ", whose elements the run picks");
    for (const std::string& x : *s)
      if (std::find(g->begin(), g->end(), x) == g->end()) throw Error(what + ", whose element " + x + " is not in it");
    if (t.var_pos.empty())
      for (std::size_t j = 0; j < v.sets.size(); ++j) t.var_pos.push_back(static_cast<std::int32_t>(j + 1));
    if (s->size() == 1) {
      t.var_pos[k] = -static_cast<std::int32_t>(std::find(g->begin(), g->end(), s->front()) - g->begin() + 1);
    } else if (std::equal(s->begin(), s->end(), g->begin())) {
      t.subset_args.push_back(static_cast<std::int32_t>(k + 1));
    } else {
      throw Error(what + ", whose elements are not the first of " + db.set(big).name +
                  " in its order (the generic builder takes a subset's element k as its set's element k)");
    }
  }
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
    d.level_value = v.level_value;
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
    if (b.generic) place_subset_args(db, e, b, t);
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
