// The closure by roles: technology and tax variables, endowments, population, the preference
// parameters, the slacks and one numeraire price exogenous, each only where no equation of its own
// name explains it; the variables no block holds exogenous whatever their role. Then the shocks.
#include "tools/fensyn/closure.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace fensyn {
namespace {

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }

// The tax rates by their stems: output, export, import and source-specific import taxes, the
// taxes on firms', private and government purchases, on endowments, income, and the food budget's.
constexpr std::array<std::string_view, 17> kTaxStems = {"to", "tx", "txs", "tm", "tms", "tfd", "tfm", "tpd", "tpm",
                                                        "tgd", "tgm", "tid", "tim", "tfe", "tinc", "tfbdg", "tfbdgs"};
bool tax_rate(std::string_view n) {
  for (std::string_view form : {std::string_view("_b"), std::string_view("ghg"), std::string_view("")}) {
    if (!ends(n, form)) continue;
    const std::string_view stem = n.substr(0, n.size() - form.size());
    if (std::find(kTaxStems.begin(), kTaxStems.end(), stem) != kTaxStems.end()) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 3> kNumeraires = {"pfactwld", "pgdpwrld", "pxwwld"};

const ClosureVariable* by_name(const std::vector<ClosureVariable>& vars, std::string_view n) {
  for (const ClosureVariable& v : vars)
    if (v.name == n) return &v;
  return nullptr;
}

bool exogenous(const std::vector<ClosureChoice>& exo, std::int32_t v) {
  return std::any_of(exo.begin(), exo.end(), [&](const ClosureChoice& c) { return c.variable == v; });
}

}  // namespace

std::string_view role_name(Role r) {
  switch (r) {
    case Role::technology: return "technology";
    case Role::tax: return "taxes";
    case Role::endowment: return "endowments";
    case Role::population: return "population";
    case Role::preference: return "preferences";
    case Role::slack: return "slacks";
    case Role::numeraire: return "numeraire";
    case Role::unheld: return "held by no equation";
    case Role::endogenous: break;
  }
  return "endogenous";
}

Role role_of(std::string_view n) {
  if (n == "pop") return Role::population;
  if (std::find(kNumeraires.begin(), kNumeraires.end(), n) != kNumeraires.end()) return Role::numeraire;
  if (n == "d_lfor" || n == "p_asymptote") return Role::endowment;  // labour force, land's asymptote
  if (n == "dppriv" || n == "dpgov" || n == "dpsave") return Role::preference;
  if (ends(n, "slack") || starts(n, "slck_")) return Role::slack;
  if (tax_rate(n) || starts(n, "d_ghgtax") || n == "d_NOMCTAX" || n == "MACCtax0" || n == "c_SUBSIDY") return Role::tax;
  // Technical change: the shifters a<letter>..., by the model's naming.
  if (n.size() >= 2 && n[0] == 'a' && std::isalpha(static_cast<unsigned char>(n[1]))) return Role::technology;
  return Role::endogenous;
}

bool explains(std::string_view eq, std::string_view var) {
  if (!starts(eq, "E_") || var.empty()) return false;
  const std::string_view rest = eq.substr(2);
  if (!starts(rest, var)) return false;
  const std::string_view suffix = rest.substr(var.size());
  if (suffix.empty() || suffix == "up" || suffix == "Tup") return true;
  return suffix.size() == 1 && ((suffix[0] >= 'A' && suffix[0] <= 'D') || (suffix[0] >= '1' && suffix[0] <= '6'));
}

void mark_equations(std::vector<ClosureVariable>& vars, const std::vector<std::string>& eqnames,
                    const std::vector<std::vector<std::int32_t>>& blocks) {
  std::set<std::int32_t> held;
  for (const std::vector<std::int32_t>& b : blocks) held.insert(b.begin(), b.end());
  for (ClosureVariable& v : vars) {
    v.held = held.count(v.number) > 0;
    v.explained = std::any_of(eqnames.begin(), eqnames.end(), [&](const std::string& e) { return explains(e, v.name); });
  }
}

std::vector<ClosureChoice> role_closure(const std::vector<ClosureVariable>& vars) {
  std::vector<ClosureChoice> out;
  std::string_view numeraire;
  for (std::string_view n : kNumeraires)
    if (numeraire.empty() && by_name(vars, n) != nullptr) numeraire = n;
  for (const ClosureVariable& v : vars) {
    Role r = role_of(v.name);
    if (r == Role::numeraire && v.name != numeraire) r = Role::endogenous;
    if (r != Role::numeraire && v.explained) r = Role::endogenous;
    if (!v.held) r = Role::unheld;
    if (r != Role::endogenous) out.push_back({v.number, r});
  }
  return out;
}

std::vector<ClosureVariable> closure_variables(const Simulation& s) {
  std::vector<ClosureVariable> vars;
  for (const VariableData& v : s.variables) vars.push_back({v.number, v.name, v.sets, true, false});
  std::vector<std::string> names;
  std::vector<std::vector<std::int32_t>> blocks;
  for (const EquationData& e : s.equations) {
    names.push_back(e.name);
    blocks.emplace_back();
    for (const BlockData& b : e.blocks) blocks.back().push_back(b.variable);
  }
  mark_equations(vars, names, blocks);
  return vars;
}

std::vector<Exogenous> role_exogenous(const Simulation& s, const Database& db) {
  std::vector<ClosureVariable> vars = closure_variables(s);
  // A variable whose every column a run reported empty is held by no entry: as good as unheld.
  std::map<std::string, std::int64_t> empty;
  for (const std::string& c : s.empty_columns) ++empty[c.substr(0, c.find('('))];
  for (ClosureVariable& v : vars) {
    const auto e = empty.find(v.name);
    if (e != empty.end() && e->second == variable_columns(s, db, {v.number})) v.held = false;
  }
  const std::vector<ClosureChoice> exo = role_closure(vars);
  std::vector<Exogenous> out;
  std::vector<std::int32_t> endogenous;
  std::vector<Role> role(vars.size() + 1, Role::endogenous);
  for (const ClosureChoice& c : exo) role[static_cast<std::size_t>(c.variable)] = c.role;
  for (const ClosureVariable& v : vars)
    if (role[static_cast<std::size_t>(v.number)] == Role::endogenous) endogenous.push_back(v.number);
  for (const ClosureChoice& c : exo) out.push_back({c.variable, {}});
  const std::int64_t rows = equation_rows(s, db), columns = variable_columns(s, db, endogenous);
  if (rows < 0 || columns < 0 || rows == columns) return out;
  auto size_of = [&](std::int32_t v) { return variable_columns(s, db, {v}); };
  // The components k..n of a variable of n.
  auto from = [](std::int64_t k, std::int64_t n) {
    std::vector<std::int32_t> c;
    for (std::int64_t j = k; j <= n; ++j) c.push_back(static_cast<std::int32_t>(j));
    return c;
  };
  if (rows > columns) {
    std::int64_t need = rows - columns;
    std::vector<bool> given_up(out.size(), false);
    for (const Role give : {Role::slack, Role::preference, Role::tax, Role::technology})
      for (std::size_t k = out.size(); k-- > 0 && need > 0;) {
        Exogenous& x = out[k];
        if (role[static_cast<std::size_t>(x.variable)] != give || given_up[k] || !x.components.empty()) continue;
        const std::int64_t n = size_of(x.variable);
        if (n <= 0) continue;
        // A part stays exogenous where the whole would be too many: its last components.
        if (n > need) x.components = from(need + 1, n);
        else given_up[k] = true;
        need -= std::min(n, need);
      }
    std::vector<Exogenous> kept;
    for (std::size_t k = 0; k < out.size(); ++k)
      if (!given_up[k]) kept.push_back(out[k]);
    return kept;
  }
  std::int64_t excess = columns - rows;
  for (auto v = endogenous.rbegin(); v != endogenous.rend() && excess > 0; ++v) {
    const ClosureVariable& cv = vars[static_cast<std::size_t>(*v - 1)];
    if (cv.explained) continue;
    const std::int64_t n = size_of(*v);
    if (n <= 0) continue;
    out.push_back({*v, n > excess ? from(1, excess) : std::vector<std::int32_t>{}});
    excess -= std::min(n, excess);
  }
  std::sort(out.begin(), out.end(), [](const Exogenous& a, const Exogenous& b) { return a.variable < b.variable; });
  return out;
}

std::string closure_statements(const std::vector<ClosureVariable>& vars, const std::vector<ClosureChoice>& exo) {
  std::string t;
  for (Role r : {Role::technology, Role::tax, Role::endowment, Role::population, Role::preference, Role::slack,
                 Role::numeraire, Role::unheld}) {
    std::string line;
    for (const ClosureChoice& c : exo) {
      if (c.role != r) continue;
      const auto v = std::find_if(vars.begin(), vars.end(), [&](const ClosureVariable& x) { return x.number == c.variable; });
      if (v == vars.end()) throw Error("E-The closure names variable " + std::to_string(c.variable) + ", which the model lacks");
      // Lines of the Command file hold at most 500 characters: a long statement goes on over lines.
      if (line.size() + v->name.size() > 90) {
        t += line + "\n";
        line = "  ";
      }
      line += " " + v->name;
    }
    if (!line.empty()) t += "! " + std::string(role_name(r)) + "\nexogenous" + line + " ;\n";
  }
  return t + "rest endogenous ;\n";
}

std::vector<Shock> role_shocks(const std::vector<ClosureVariable>& vars, const std::vector<ClosureChoice>& exo,
                               const Database& db) {
  std::vector<Shock> out;
  // Each shock: the variable, its header (empty: uniform), the value at 1-based positions.
  struct Plan {
    std::string_view name, header;
    float (*value)(const std::vector<std::int32_t>&);
    int kind;  // one shock of each kind: the first plan of a kind that the closure allows
  };
  const Plan plans[] = {
      // Population grows by 1.1 to a few percent, differently in each region.
      {"pop", "POP", [](const std::vector<std::int32_t>& p) { return 0.7F + 0.45F * static_cast<float>(p[0]); }, 0},
      // Tariffs cut by 2.3 to 5 percent by commodity and route.
      {"tms", "TMS",
       [](const std::vector<std::int32_t>& p) {
         return -1.9F - 0.4F * static_cast<float>(p[0]) - 0.3F * static_cast<float>(p[1]) - 0.2F * static_cast<float>(p[2]);
       },
       1},
      {"tm", "TM", [](const std::vector<std::int32_t>& p) { return -2.1F - 0.3F * static_cast<float>(p[0] + p[1]); }, 1},
      // Technical change of one percent and a half everywhere.
      {"afall", "", nullptr, 2},
      {"afreg", "", nullptr, 2},
  };
  bool done[3] = {false, false, false};
  for (const Plan& pl : plans) {
    const ClosureVariable* v = by_name(vars, pl.name);
    if (v == nullptr || !exogenous(exo, v->number) || done[pl.kind]) continue;
    if (pl.value == nullptr) {
      done[pl.kind] = true;
      out.push_back({v->name, "", {}, {}, 1.5F * kShockScale});
      continue;
    }
    Shock s{v->name, std::string(pl.header), {}, {}, 0.0F};
    std::size_t n = 1;
    bool sized = true;
    for (std::int32_t set : v->sets) {
      const std::int32_t k = db.size(set);
      sized = sized && k > 0;
      s.dims.push_back(k);
      n *= static_cast<std::size_t>(std::max(k, 0));
    }
    if (!sized || v->sets.size() > 7) continue;
    std::vector<std::int32_t> pos(s.dims.size(), 1);
    for (std::size_t i = 0; i < n; ++i) {
      s.values.push_back(pl.value(pos) * kShockScale);
      for (std::size_t d = 0; d < pos.size(); ++d) {  // first index fastest
        if (++pos[d] <= s.dims[d]) break;
        pos[d] = 1;
      }
    }
    if (s.dims.empty()) s.dims.push_back(1);
    done[pl.kind] = true;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Shock> simulation_shocks(const Database& db) {
  const Simulation& s = db.simulation;
  const std::vector<ClosureVariable> vars = closure_variables(s);
  // The variables the closure holds whole, less the first, which the simulation's lines shock.
  std::vector<ClosureChoice> exo;
  for (const Exogenous& x : s.closure)
    if (x.components.empty() && x.variable != s.closure.front().variable) exo.push_back({x.variable, Role::endogenous});
  return role_shocks(vars, exo, db);
}

axgen::DataFile shock_file(const std::vector<Shock>& shocks) {
  axgen::DataFile f{std::string(kShockFile), {}};
  for (const Shock& s : shocks) {
    if (s.header.empty()) continue;
    axgen::Header h;
    h.name = s.header;
    h.type = 'r';
    h.dims = s.dims;
    h.reals = s.values;
    h.longname = "Shocks to " + s.variable;
    f.headers.push_back(std::move(h));
  }
  return f;
}

std::string shock_statements(const std::vector<Shock>& shocks) {
  std::string t;
  for (const Shock& s : shocks) {
    if (s.header.empty()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s.uniform));
      t += "shock " + s.variable + " = uniform " + buf + " ;\n";
    } else {
      t += "shock " + s.variable + " = file " + std::string(kShockFile) + " header \"" + s.header + "\" ;\n";
    }
  }
  return t;
}

}  // namespace fensyn
