// The count of a closure by block, before any run: each equation's rows, each variable's components
// and what the closure makes of it, and where the blocks do not pair off. An equation pairs with
// the endogenous variable it explains by name (E_qo1 and E_qoA explain qo), else with the variable
// of its own term (own_block: an entry 1 in every row); what is left over on
// either side is where the system is not square: equations whose rows explain no endogenous
// variable, endogenous variables that no equation explains, and variables whose explaining
// equations have more or fewer rows than it has components.
#include <algorithm>
#include <map>
#include <set>

#include "tools/fensyn/closure.hpp"

namespace fensyn {
namespace {

const VariableData& variable(const Simulation& s, std::int32_t v) { return s.variables.at(static_cast<std::size_t>(v - 1)); }

std::string count_text(std::int64_t n) { return n < 0 ? std::string("?") : std::to_string(n); }

// Whether equation eq is one of var's by name in the model's wider sense: "E_" + var, alone, with
// "up" or "Tup", or with a suffix of one or two capitals and digits (E_qes2B, E_qesX, E_pe4).
bool of_its_name(std::string_view eq, std::string_view var) {
  if (eq.size() < var.size() + 2 || eq.substr(0, 2) != "E_" || eq.substr(2, var.size()) != var) return false;
  const std::string_view suffix = eq.substr(2 + var.size());
  if (suffix.empty() || suffix == "up" || suffix == "Tup") return true;
  return suffix.size() <= 2 && std::all_of(suffix.begin(), suffix.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// A variable's component by its elements, name(x,y,...), first index fastest.
std::string component_name(const Database& db, const VariableData& v, std::size_t k) {
  std::string out = v.name + "(";
  for (std::size_t j = 0; j < v.sets.size(); ++j) {
    const std::vector<std::string>& e = db.set(v.sets[j]).elements;
    const std::size_t n = std::max<std::size_t>(e.size(), 1);
    out += (j == 0 ? "" : ",") + (k % n < e.size() ? e[k % n] : std::to_string(k % n + 1));
    k /= n;
  }
  return out + ")";
}

// The components of each variable that two of the equations explaining it reach (by the longest
// name that fits among the variables it holds, or by its own term), from the sets' elements alone:
// one line per variable, each pair of equations with the count of shared components and the first.
std::vector<std::string> explained_twice(const Simulation& s, const Database& db) {
  std::vector<std::string> out;
  std::map<std::int32_t, std::vector<std::pair<std::size_t, std::vector<char>>>> reach;  // variable -> (equation, hit)
  for (std::size_t k = 0; k < s.equations.size(); ++k) {
    const EquationData& e = s.equations[k];
    std::int32_t own = 0;
    for (const BlockData& b : e.blocks) {
      const std::string& n = variable(s, b.variable).name;
      if (of_its_name(e.name, n) && (own == 0 || n.size() > variable(s, own).name.size())) own = b.variable;
    }
    for (const BlockData& b : e.blocks)
      if (own == 0 && own_block(s, e, b)) own = b.variable;
    if (own == 0) continue;
    const std::int64_t n = variable_columns(s, db, {own});
    if (n <= 0) continue;
    std::vector<char> hit(static_cast<std::size_t>(n), 0);
    bool known = false;
    for (const BlockData& b : e.blocks)
      if (b.variable == own) {
        std::vector<char> h(hit.size(), 0);
        if (!components_reached(s, db, e, b, h)) continue;
        known = true;
        for (std::size_t j = 0; j < h.size(); ++j) hit[j] = static_cast<char>(hit[j] | h[j]);
      }
    if (known) reach[own].emplace_back(k, std::move(hit));
  }
  for (const auto& [v, by] : reach) {
    std::string line;
    for (std::size_t a = 0; a < by.size(); ++a)
      for (std::size_t b = a + 1; b < by.size(); ++b) {
        std::int64_t both = 0;
        std::size_t first = 0;
        for (std::size_t j = 0; j < by[a].second.size(); ++j)
          if (by[a].second[j] != 0 && by[b].second[j] != 0 && both++ == 0) first = j;
        if (both == 0) continue;
        line += std::string(line.empty() ? "" : "; ") + s.equations[by[a].first].name + " and " + s.equations[by[b].first].name +
                " on " + std::to_string(both) + " (" + component_name(db, variable(s, v), first) + (both > 1 ? ", ..." : "") + ")";
      }
    if (!line.empty()) out.push_back("variable " + variable(s, v).name + " explained twice: " + line);
  }
  return out;
}

}  // namespace

ClosureCount count_closure(const Simulation& s, const Database& db, const std::vector<Exogenous>& closure) {
  ClosureCount c;
  std::vector<ClosureVariable> vars = closure_variables(s);
  const std::vector<ClosureChoice> roles = role_closure(vars);
  std::map<std::int32_t, Role> role;
  for (const ClosureChoice& r : roles) role[r.variable] = r.role;
  // Exogenous components per variable under the closure given.
  std::map<std::int32_t, std::int64_t> exogenous;
  for (const Exogenous& x : closure) {
    const std::int64_t n = variable_columns(s, db, {x.variable});
    exogenous[x.variable] = x.components.empty() ? n : static_cast<std::int64_t>(x.components.size());
  }
  for (const EquationData& e : s.equations) {
    const std::int64_t n = run_product(s, db, e.sets);
    c.rows += std::max<std::int64_t>(n, 0);
  }
  for (const ClosureVariable& v : vars) {
    CountedVariable cv;
    cv.number = v.number;
    cv.name = v.name;
    cv.components = variable_columns(s, db, {v.number});
    const auto x = exogenous.find(v.number);
    cv.exogenous = x == exogenous.end() ? 0 : x->second;
    const auto r = role.find(v.number);
    cv.role = r == role.end() ? std::string(cv.exogenous > 0 ? "to square" : "") : std::string(role_name(r->second));
    if (r != role.end() && cv.exogenous < cv.components)
      cv.role += cv.exogenous == 0 ? " (given up to square)" : " (in part, to square)";
    c.columns += std::max<std::int64_t>(cv.components, 0);
    c.exogenous += cv.exogenous;
    c.by_role[cv.exogenous > 0 ? (r == role.end() ? std::string("to square") : std::string(role_name(r->second))) : "endogenous"] +=
        cv.exogenous > 0 ? cv.exogenous : cv.components;
    if (cv.exogenous > 0 && cv.exogenous < cv.components) c.by_role["endogenous"] += cv.components - cv.exogenous;
    c.variables.push_back(cv);
  }
  // The pairing by name: each equation with the endogenous variables of its blocks it explains.
  std::map<std::int32_t, std::vector<std::size_t>> explaining;  // variable -> equations
  for (std::size_t k = 0; k < s.equations.size(); ++k) {
    const EquationData& e = s.equations[k];
    CountedEquation ce;
    ce.number = e.number;
    ce.name = e.name;
    ce.rows = run_product(s, db, e.sets);
    std::set<std::int32_t> held;
    for (const BlockData& b : e.blocks) held.insert(b.variable);
    // The variable it explains: the longest name where two fit (E_qoA explains qo, not q).
    for (std::int32_t v : held) {
      const CountedVariable& cv = c.variables[static_cast<std::size_t>(v - 1)];
      if (cv.components - cv.exogenous <= 0) continue;
      ++ce.endogenous_held;
      if (explains(e.name, cv.name, true) && (ce.own == 0 || cv.name.size() > variable(s, ce.own).name.size())) ce.own = v;
    }
    // Else the variable its own generic record rests on (entry 1: E_pb's v3).
    for (const BlockData& b : e.blocks) {
      const CountedVariable& cv = c.variables[static_cast<std::size_t>(b.variable - 1)];
      if (ce.own == 0 && own_block(s, e, b) && cv.components - cv.exogenous > 0) ce.own = b.variable;
    }
    if (ce.own > 0) explaining[ce.own].push_back(k);
    c.equations.push_back(ce);
  }
  for (const CountedEquation& e : c.equations)
    if (e.own == 0) {
      c.unpaired_rows += std::max<std::int64_t>(e.rows, 0);
      c.faults.push_back("equation " + e.name + " (" + count_text(e.rows) + " rows): " +
                         (e.endogenous_held == 0 ? "no endogenous variable in its blocks"
                                                 : "explains no endogenous variable of its " +
                                                       std::to_string(e.endogenous_held)));
    }
  for (const CountedVariable& v : c.variables) {
    const std::int64_t endo = v.components - v.exogenous;
    if (endo <= 0) continue;
    const auto x = explaining.find(v.number);
    if (x == explaining.end()) {
      c.unpaired_columns += endo;
      c.faults.push_back("variable " + v.name + " (" + count_text(endo) + " endogenous of " + count_text(v.components) +
                         "): explained by no equation" + (v.role.empty() ? "" : " (" + v.role + ")"));
      continue;
    }
    std::int64_t rows = 0;
    std::string names;
    for (std::size_t k : x->second) {
      rows += std::max<std::int64_t>(c.equations[k].rows, 0);
      names += (names.empty() ? "" : ", ") + c.equations[k].name;
    }
    if (rows != endo) {
      c.unpaired_columns += endo - rows;
      c.faults.push_back("variable " + v.name + " (" + count_text(endo) + " endogenous of " + count_text(v.components) +
                         "): " + std::to_string(rows) + " rows from " + names);
    }
  }
  c.overlaps = explained_twice(s, db);
  return c;
}

std::vector<std::string> closure_count_report(const ClosureCount& c) {
  std::vector<std::string> out;
  const std::int64_t endogenous = c.columns - c.exogenous;
  out.push_back("closure count: " + std::to_string(c.rows) + " rows, " + std::to_string(c.columns) + " columns, " +
                std::to_string(c.exogenous) + " exogenous, " + std::to_string(endogenous) + " endogenous (" +
                (endogenous == c.rows ? std::string("square") : std::to_string(endogenous - c.rows) + " more than rows") + ")");
  for (const auto& [role, n] : c.by_role) out.push_back("  " + role + ": " + std::to_string(n) + " columns");
  out.push_back("not paired by name: " + std::to_string(c.unpaired_rows) + " rows of equations that explain no endogenous variable, " +
                std::to_string(c.unpaired_columns) + " endogenous columns that no equation's rows explain");
  for (const std::string& f : c.faults) out.push_back("  " + f);
  out.push_back("components two equations explain: " + std::to_string(c.overlaps.size()) + " variables");
  for (const std::string& o : c.overlaps) out.push_back("  " + o);
  out.push_back("equations (rows, endogenous variables held, explained):");
  for (const CountedEquation& e : c.equations) {
    std::string line = "  " + std::to_string(e.number) + " " + e.name + " " + count_text(e.rows) + " " + std::to_string(e.endogenous_held);
    if (e.own > 0) line += " " + c.variables[static_cast<std::size_t>(e.own - 1)].name;
    out.push_back(line);
  }
  out.push_back("variables (components, exogenous, role):");
  for (const CountedVariable& v : c.variables)
    out.push_back("  " + std::to_string(v.number) + " " + v.name + " " + count_text(v.components) + " " + std::to_string(v.exogenous) +
                  (v.role.empty() ? "" : " " + v.role));
  return out;
}

}  // namespace fensyn
