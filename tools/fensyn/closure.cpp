// The closure by roles: technology and tax variables, endowments, population, the preference
// parameters, the slacks and one numeraire price exogenous, each only where no equation of its own
// name explains it; the variables no block holds exogenous whatever their role. Then the shocks.
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/transversal.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace fensyn {
namespace {

// The greenhouse-gas block's equations, E_xghgtot to E_toghg.
constexpr std::int32_t kFirstGasEquation = 316, kLastGasEquation = 378;

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }

bool gas_equation(const EquationData& e) { return e.number >= kFirstGasEquation && e.number <= kLastGasEquation; }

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

// The variables the simulation's shocks move (role_shocks()): never freed to square the closure.
constexpr std::array<std::string_view, 5> kShocked = {"pop", "tms", "tm", "afall", "afreg"};

constexpr std::array<std::string_view, 3> kNumeraires = {"pfactwld", "pgdpwrld", "pxwwld"};

// Invented terms that no row determines, exogenous as a modeller holds a row's shift: the shift of
// E_pdw (v260), and v306 (E_pva's
// shift before its cost-share form, now E_p_tldemA's land demand total alone, held as a modeller
// holds an endowment; 3 to 21 times worse endogenous at scales 1 to 3). The count then squares without them. Not every such
// term: E_yp's v234, E_ap's v276, E_labgap's v302, E_aint's v107 (but where no nest reads aint,
// unread_shift_parts()) and E_tfeB's v290 are taken up by other rows' near dependencies (the condition 2.5 to 1,800 times worse with any one of them fixed),
// and E_pb's v233 leaves E_pb's own v3, on which the records that enter nothing lie, endogenous (zero
// entries kept, IZ1 = no, then repeat there).
// E_tot's invented scalar v319 (the terms of trade of every region by the same two invented scalars,
// which no equation explains; the repair fixed v319 at every scale) is held so too, and the other,
// v318, beside which E_tot's rows make v103 (the repair held v103 at the last activity, the same
// conditions). So is E_ug's v54,
// the government's real spending per head, as a modeller holds government consumption: no row here
// ties the government's spending to income (E_yg's rows are the activities' commodity prices), and
// E_psave's invented record, which tied it to the investment prices, enters nothing. Without the
// make matrix's record E_qc held each commodity's supply at the invented v236, which now enters no row. So is
// the region's net foreign position c_NETPOS_L, which E_y1 alone holds. E_slackfood's shift v239 is
// not among them: on the default database its records enter nothing (the food quantity on real
// spending, food_on_real_spending() in true_records.cpp), so that the closure holds it as a column
// without entries; with the make matrix or --income-share it is endogenous and takes up the food rows
// (E_c1_r's food quantity is E_slackfood's v166), so that the utility u is E_uA's, from the income.
// So is E_ava's regional part v100, as a technical change is held: before, E_slackprag and
// E_slacksvces made it from pop - yp, so that a population shock lowered every activity's value-added
// productivity in the region by 3 to 5 percent (and E_walras_dem's expected return rose as much);
// the two rows now make a slack of their own (true_records.cpp).
constexpr std::array<std::string_view, 8> kRowShifts = {"v260", "v306", "v319", "v54", "v236", "c_NETPOS_L", "v318", "v100"};

// The invented scalar E_anpd holds in place of the change of the international carbon tax
// d_ghgINTtax (true_records.cpp): a tax, which the repair fixed at every scale.
constexpr std::string_view kCarbonTaxStandIn = "v356";

// E_pb's own scalar v3, on which the records that enter nothing rest (kSilent in true_records.cpp):
// beside E_pb's row its column holds their zeros alone, so that the repair fixed it at every scale
// and E_pb's row makes its invented v233. Exogenous as a row's shift, the run keeps zero entries
// (IZ1 = no) without the repair.
constexpr std::string_view kSilentScalar = "v3";

// Equations whose other blocks may hold no endogenous entry (E_stayzero's zero2one at the constant
// 0, E_p_EMIS_G2's xghg weighed by 1 - Z, which the gas weight Z above 1 makes negative everywhere,
// E_p_EMISRQ_T's exogenous quotas, E_qrppc's population), so that each row rests on its own variable
// (an entry 1 over its sets): that variable is explained, and the count squares without it. Before,
// the count took them, the highest numbers, and left those rows empty; it now takes E_p_EMIS_G1's
// v359 in their place (the conditions the same at scales 1 to 5). With E_p_EMIS_G1, E_p_EMIS_DF,
// E_p_EMISSCQ_T and E_c_SUBSLACK here as well no row is left empty at scale 1 (the LU's analysis
// then finds structural rank 3,844 of 3,873), but the condition after the repair is 2.8 times worse
// at scale 5 (the count then takes the abatement's c_CEMAC and c_MACC). E_psave makes the price of
// saving, its own v417, which the count held before (a price besides the numeraire in every region).
// E_c_SUBSLACK makes the subsidy's slack, its own v387 (c_SUBSIDY - c_MACC; the subsidy is a tax, the
// abatement E_MACC's): the count fixed it and the repair freed it in every region, the count taking
// as many of v359 in its place (the repaired closure the same). E_tqrp makes the routes' total, its
// own v392 (the routes' quantities by their shares): the count fixed it and the repair freed it in
// every region; the count takes as many of its last columns in its place (the repaired closure the same).
constexpr std::array<std::string_view, 7> kOwnRows = {"E_stayzero", "E_p_EMIS_G2", "E_p_EMISRQ_T", "E_qrppc", "E_psave",
                                                      "E_c_SUBSLACK", "E_tqrp"};

const ClosureVariable* by_name(const std::vector<ClosureVariable>& vars, std::string_view n) {
  for (const ClosureVariable& v : vars)
    if (v.name == n) return &v;
  return nullptr;
}

bool exogenous(const std::vector<ClosureChoice>& exo, std::int32_t v) {
  return std::any_of(exo.begin(), exo.end(), [&](const ClosureChoice& c) { return c.variable == v; });
}

// The elements of a set, where they are known before a run: listed, or picked by the set formulas
// as fensyn works them out; nullptr otherwise (a product of sets among them).
const std::vector<std::string>* elements_of(const Simulation& s, const Database& db, std::int32_t n) {
  const SetData& set = db.set(n);
  if (!set.product_of.empty()) return nullptr;
  if (set.condition == 0 || set.known) return &set.elements;
  const auto it = s.run_members.find(n);
  return it == s.run_members.end() ? nullptr : &it->second;
}

// The components (0-based, first index fastest) of variable v that the rows of equation e reach
// through a block at the row's own elements (var_pos the equation's index of each argument, empty:
// in order); false where an element is not known before the run, or where an argument lies over a
// generic record's extra index (a sum over it), unless `sums`: then every element of that argument.
bool reached(const Simulation& s, const Database& db, const EquationData& e, const BlockData& b, std::vector<char>& hit,
             bool sums = false) {
  const VariableData& v = s.variables.at(static_cast<std::size_t>(b.variable - 1));
  std::vector<const std::vector<std::string>*> rows, cols;
  for (std::int32_t n : e.sets) rows.push_back(elements_of(s, db, n));
  for (std::int32_t n : v.sets) cols.push_back(elements_of(s, db, n));
  if (std::find(rows.begin(), rows.end(), nullptr) != rows.end() || std::find(cols.begin(), cols.end(), nullptr) != cols.end())
    return false;
  std::vector<std::size_t> at(v.sets.size());
  for (std::size_t k = 0; k < at.size(); ++k) {
    at[k] = b.var_pos.empty() ? k : static_cast<std::size_t>(b.var_pos[k] - 1);
    // Summing, a compiled block's argument over an extra index is the row's element of the index
    // whose set lies in the argument's (the region of a regional total), else every element.
    if (sums && at[k] >= e.sets.size() && !b.generic) {
      for (std::size_t j = 0; j < rows.size() && at[k] >= e.sets.size(); ++j)
        if (std::all_of(rows[j]->begin(), rows[j]->end(), [&](const std::string& x) {
              return std::find(cols[k]->begin(), cols[k]->end(), x) != cols[k]->end();
            }))
          at[k] = j;
      continue;
    }
    // A compiled block's argument over an extra index runs over the argument's own set where the
    // equation's index at its place runs over a subset: the column is the row's element there.
    if (at[k] >= e.sets.size() && !b.generic && k < e.sets.size()) at[k] = k;
    if (at[k] >= e.sets.size() && !sums) return false;
  }
  std::vector<std::size_t> row(e.sets.size(), 0);
  for (const auto* r : rows)
    if (r->empty()) return true;
  for (;;) {
    std::vector<std::size_t> c = {0};
    std::size_t stride = 1;
    for (std::size_t k = 0; k < at.size(); ++k) {
      std::vector<std::size_t> next;
      if (at[k] >= e.sets.size()) {
        for (std::size_t j = 0; j < cols[k]->size(); ++j)
          for (std::size_t x : c) next.push_back(x + j * stride);
      } else {
        const std::string& name = (*rows[at[k]])[row[at[k]]];
        const auto it = std::find(cols[k]->begin(), cols[k]->end(), name);
        if (it == cols[k]->end()) return false;
        for (std::size_t x : c) next.push_back(x + static_cast<std::size_t>(it - cols[k]->begin()) * stride);
      }
      c = std::move(next);
      stride *= cols[k]->size();
    }
    for (std::size_t x : c) {
      if (x >= hit.size()) return false;
      hit[x] = 1;
    }
    std::size_t d = 0;
    for (; d < row.size(); ++d) {
      if (++row[d] < rows[d]->size()) break;
      row[d] = 0;
    }
    if (d == row.size()) return true;
  }
}

// The rows each variable of `order` takes in a maximum flow from the equations' rows to the
// components of the variables their blocks hold, the variables joining in that order (an
// augmenting path never lowers what a variable took before). The first `paired` variables join
// with the rows of the equations that explain them alone (explaining[v]: the equations, 0-based),
// so that an equation's rows go to its own variable before another variable it holds takes them;
// then their other equations' rows may reach them too.
std::vector<std::int64_t> block_flow(const Simulation& s, const Database& db, const std::vector<std::int32_t>& order,
                                     std::size_t paired, const std::vector<std::set<std::size_t>>& explaining) {
  const std::size_t ne = s.equations.size(), nv = s.variables.size();
  // Nodes: 0 source, 1..ne equations, ne+1..ne+nv variables, ne+nv+1 sink.
  const std::size_t sink = ne + nv + 1;
  struct Arc {
    std::size_t to;
    std::int64_t cap;
  };
  std::vector<Arc> arcs;
  std::vector<std::vector<std::size_t>> out(sink + 1);
  auto arc = [&](std::size_t a, std::size_t b, std::int64_t cap) {
    out[a].push_back(arcs.size());
    arcs.push_back({b, cap});
    out[b].push_back(arcs.size());
    arcs.push_back({a, 0});
  };
  // Augmenting paths (breadth first) until none is left.
  auto augment = [&] {
    for (;;) {
      std::vector<std::size_t> via(sink + 1, SIZE_MAX);
      std::vector<std::size_t> queue{0};
      via[0] = 0;
      for (std::size_t q = 0; q < queue.size() && via[sink] == SIZE_MAX; ++q)
        for (std::size_t a : out[queue[q]])
          if (arcs[a].cap > 0 && via[arcs[a].to] == SIZE_MAX) {
            via[arcs[a].to] = a;
            queue.push_back(arcs[a].to);
          }
      if (via[sink] == SIZE_MAX) return;
      std::int64_t push = std::numeric_limits<std::int64_t>::max();
      for (std::size_t n = sink; n != 0; n = arcs[via[n] ^ 1].to) push = std::min(push, arcs[via[n]].cap);
      for (std::size_t n = sink; n != 0; n = arcs[via[n] ^ 1].to) {
        arcs[via[n]].cap -= push;
        arcs[via[n] ^ 1].cap += push;
      }
    }
  };
  constexpr std::int64_t kOpen = std::int64_t{1} << 50;
  for (std::size_t e = 0; e < ne; ++e) {
    std::int64_t n = 1;
    for (std::int32_t set : s.equations[e].sets) n *= std::max<std::int32_t>(run_size(s, db, set), 0);
    arc(0, e + 1, n);
  }
  std::vector<std::vector<std::size_t>> holders(nv + 1);
  for (std::size_t e = 0; e < ne; ++e) {
    std::set<std::int32_t> held;
    for (const BlockData& b : s.equations[e].blocks) held.insert(b.variable);
    for (std::int32_t v : held) holders[static_cast<std::size_t>(v)].push_back(e);
  }
  std::vector<std::size_t> flow_arc;  // each variable's arc to the sink; its reverse holds the flow
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t v = static_cast<std::size_t>(order[k]), node = ne + v;
    for (std::size_t e : holders[v])
      if (k >= paired || explaining[v].count(e)) arc(e + 1, node, kOpen);
    flow_arc.push_back(arcs.size());
    arc(node, sink, std::max<std::int64_t>(variable_columns(s, db, {order[k]}), 0));
    augment();
    if (k + 1 == paired)
      for (std::size_t j = 0; j < paired; ++j) {
        const std::size_t w = static_cast<std::size_t>(order[j]);
        for (std::size_t e : holders[w])
          if (!explaining[w].count(e)) arc(e + 1, ne + w, kOpen);
        augment();
      }
  }
  std::vector<std::int64_t> taken;
  for (std::size_t a : flow_arc) taken.push_back(arcs[a + 1].cap);
  return taken;
}

}  // namespace

bool own_block(const Simulation& s, const EquationData& e, const BlockData& b) {
  if (!b.generic) return false;
  if (b.own) return true;
  const VariableData& v = s.variables.at(static_cast<std::size_t>(b.variable - 1));
  return b.coef == 0 && std::fabs(b.constant) == 1.0F && v.sets == e.sets && b.var_pos.empty() && b.extra_sets.empty();
}

std::string_view role_name(Role r) {
  switch (r) {
    case Role::technology: return "technology";
    case Role::tax: return "taxes";
    case Role::endowment: return "endowments";
    case Role::population: return "population";
    case Role::preference: return "preferences";
    case Role::slack: return "slacks";
    case Role::numeraire: return "numeraire";
    case Role::timing: return "time and update switches";
    case Role::unheld: return "held by no equation";
    case Role::endogenous: break;
  }
  return "endogenous";
}

Role role_of(std::string_view n) {
  if (n == "pop") return Role::population;
  // The step's length, the switch of the updates' zero changes and the switch that E_stayzero holds
  // at 0: the run gives them, and their columns hold only zero entries (ZEROUPDATE1, E_qfa1 and the
  // nests' time columns, E_stayzero's constant 0).
  if (n == "time" || n == "zeroupdate" || n == "zero2one") return Role::timing;
  if (std::find(kNumeraires.begin(), kNumeraires.end(), n) != kNumeraires.end()) return Role::numeraire;
  if (n == "d_lfor" || n == "p_asymptote") return Role::endowment;  // labour force, land's asymptote
  // The emission quotas (the sectors', the regions' and the regional totals' permits), exogenous in
  // the gas block's standard closure; the count held them before.
  if (n == "p_EMISSQ" || n == "p_EMISCQ" || n == "p_EMISRQ") return Role::endowment;
  if (std::find(kRowShifts.begin(), kRowShifts.end(), n) != kRowShifts.end() || n == kSilentScalar) return Role::slack;
  if (n == "dppriv" || n == "dpgov" || n == "dpsave") return Role::preference;
  if (ends(n, "slack") || starts(n, "slck_")) return Role::slack;
  if (tax_rate(n) || starts(n, "d_ghgtax") || n == kCarbonTaxStandIn || n == "d_NOMCTAX" || n == "MACCtax0" || n == "c_SUBSIDY") return Role::tax;
  // Technical change: the shifters a<letter>..., by the model's naming.
  if (n.size() >= 2 && n[0] == 'a' && std::isalpha(static_cast<unsigned char>(n[1]))) return Role::technology;
  // The land-use nest's land-augmenting technical changes (E_afaB adds them to afa).
  if (starts(n, "p_aland")) return Role::technology;
  return Role::endogenous;
}

bool explains(std::string_view eq, std::string_view var, bool any_case) {
  if (!starts(eq, "E_") || var.empty()) return false;
  const std::string_view rest = eq.substr(2);
  if (rest.size() < var.size() || !std::equal(var.begin(), var.end(), rest.begin(), [&](char a, char b) {
        return any_case ? std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)) : a == b;
      }))
    return false;
  const std::string_view suffix = rest.substr(var.size());
  if (suffix.empty() || suffix == "up" || suffix == "Tup") return true;
  return suffix.size() == 1 && ((suffix[0] >= 'A' && suffix[0] <= 'D') || (suffix[0] >= '1' && suffix[0] <= '6'));
}

void mark_equations(std::vector<ClosureVariable>& vars, const std::vector<std::string>& eqnames,
                    const std::vector<std::vector<std::int32_t>>& blocks, bool any_case) {
  std::set<std::int32_t> held;
  for (const std::vector<std::int32_t>& b : blocks) held.insert(b.begin(), b.end());
  for (ClosureVariable& v : vars) {
    v.held = held.count(v.number) > 0;
    v.explained = std::any_of(eqnames.begin(), eqnames.end(), [&](const std::string& e) { return explains(e, v.name, any_case); });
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

namespace {

// The role closure squared by block (Simulation::squared_by_blocks): the equations' rows flow to
// the components of the endogenous variables their blocks hold. The variables join one at a time,
// each taking what rows it can (augmenting paths keep what the earlier ones took): first those an
// equation explains, by name or by its own term, then the other endogenous ones in number order,
// then, where rows are left, the exogenous ones a modeller gives up first (slacks, preferences,
// taxes, technology; last first). A variable keeps endogenous as many components as rows reach it;
// so an equation whose only unknown the count would fix keeps it, and one that holds only exogenous
// variables frees one.
std::vector<Exogenous> square_by_blocks(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                        const std::vector<Role>& role, const std::vector<std::int32_t>& endogenous,
                                        const std::vector<Exogenous>& out) {
  std::vector<std::set<std::size_t>> explaining(vars.size() + 1);
  for (std::size_t e = 0; e < s.equations.size(); ++e)
    for (const BlockData& b : s.equations[e].blocks)
      if (explains(s.equations[e].name, vars[static_cast<std::size_t>(b.variable - 1)].name, true) ||
          own_block(s, s.equations[e], b))
        explaining[static_cast<std::size_t>(b.variable)].insert(e);
  std::vector<std::int32_t> order;
  for (const bool first : {true, false})
    for (std::int32_t v : endogenous)
      if (explaining[static_cast<std::size_t>(v)].empty() != first) order.push_back(v);
  const std::size_t paired = static_cast<std::size_t>(
      std::count_if(endogenous.begin(), endogenous.end(), [&](std::int32_t v) { return !explaining[static_cast<std::size_t>(v)].empty(); }));
  const std::size_t given = order.size();
  for (const Role give : {Role::slack, Role::preference, Role::tax, Role::technology})
    for (std::size_t k = out.size(); k-- > 0;)
      if (role[static_cast<std::size_t>(out[k].variable)] == give) order.push_back(out[k].variable);
  const std::vector<std::int64_t> taken = block_flow(s, db, order, paired, explaining);
  std::vector<std::int64_t> kept(vars.size() + 1, 0);
  for (std::size_t k = 0; k < order.size(); ++k) kept[static_cast<std::size_t>(order[k])] = taken[k];
  // The components k..n of a variable of n.
  auto from = [](std::int64_t k, std::int64_t n) {
    std::vector<std::int32_t> c;
    for (std::int64_t j = k; j <= n; ++j) c.push_back(static_cast<std::int32_t>(j));
    return c;
  };
  // A variable its equations explain on part of its elements (E_d_ghgtaxA and B over the firms and
  // the government, not the households) is exogenous on the rest: the components their rows reach
  // stay endogenous first.
  std::map<std::int32_t, std::vector<char>> reach;
  for (std::size_t e = 0; e < s.equations.size(); ++e)
    for (const BlockData& b : s.equations[e].blocks) {
      if (role[static_cast<std::size_t>(b.variable)] != Role::endogenous || !explaining[static_cast<std::size_t>(b.variable)].count(e))
        continue;
      const std::int64_t n = variable_columns(s, db, {b.variable});
      std::vector<char>& hit =
          reach.try_emplace(b.variable, std::vector<char>(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), 0)).first->second;
      if (!hit.empty() && !reached(s, db, s.equations[e], b, hit)) hit.clear();
    }
  std::vector<Exogenous> squared;
  for (const Exogenous& x : out) {  // a role's variable freed: its first components endogenous
    const std::int64_t n = variable_columns(s, db, {x.variable}), k = kept[static_cast<std::size_t>(x.variable)];
    if (k == 0 || n <= 0) squared.push_back(x);
    else if (k < n) squared.push_back({x.variable, from(k + 1, n)});
  }
  for (std::size_t k = 0; k < given; ++k) {  // an endogenous one that rows do not reach: its first components exogenous
    const std::int64_t n = variable_columns(s, db, {order[k]});
    if (n <= taken[k]) continue;
    if (taken[k] == 0) {
      squared.push_back({order[k], {}});
      continue;
    }
    const auto r = reach.find(order[k]);
    if (r == reach.end() || r->second.empty()) {
      squared.push_back({order[k], from(1, n - taken[k])});
      continue;
    }
    // As many components as the flow leaves: first those no row of its equations reaches.
    std::vector<std::int32_t> c;
    for (const char hit : {0, 1})
      for (std::size_t j = 0; j < r->second.size(); ++j)
        if (r->second[j] == hit && static_cast<std::int64_t>(c.size()) < n - taken[k]) c.push_back(static_cast<std::int32_t>(j + 1));
    std::sort(c.begin(), c.end());
    squared.push_back({order[k], c});
  }
  std::sort(squared.begin(), squared.end(), [](const Exogenous& a, const Exogenous& b) { return a.variable < b.variable; });
  return squared;
}

}  // namespace

namespace {

// The emissions of domestic and imported use: a component is a flow where the data have one, and
// the equations of their names (E_xghgdA to D, E_xghgmA to C) hold a row for each flow there is (no
// household or government buys an endowment, nothing imports one).
bool emission_flow(std::string_view n) { return n == "xghgd" || n == "xghgm"; }

// An equation that has no rows at the run's set sizes (a set of unknown size has elements).
bool rowless(const Simulation& s, const Database& db, const EquationData& e) {
  return std::any_of(e.sets.begin(), e.sets.end(), [&](std::int32_t set) { return run_size(s, db, set) == 0; });
}

// A variable that the equation of its name sets only at the rows' own elements, exogenous elsewhere
// (E_bres has one row for each element of set 895, a pair of commodity and region that its
// coefficients name): wholly exogenous where that equation has no rows.
bool set_at_rows_only(std::string_view n) { return n == "bres"; }

// A tax or shifter that the equations of its name explain on part of its elements only (d_ghgtax and
// d_ghgtax_gasg: E_d_ghgtaxA and B, E_d_GHGTAX_GASG1 and 2 hold rows for the firms and the
// government, not for the households), a tax revenue change (del_tax..., endogenous where its
// equation defines it, which nothing else determines: E_del_taxrfu1 lies over GMOEND_REG alone), and
// an emission of use on the components that are no flow (which have no entry), stays exogenous on
// the components their rows do not reach, as the standard closure has it;
// a variable whose elements are not known before the run is left whole.
std::vector<Exogenous> partly_explained(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                        const std::vector<std::int32_t>& endogenous) {
  std::vector<Exogenous> out;
  for (const std::int32_t v : endogenous) {
    const ClosureVariable& cv = vars[static_cast<std::size_t>(v - 1)];
    const Role named = role_of(cv.name);
    if (named == Role::numeraire ||
        (named == Role::endogenous && !starts(cv.name, "del_tax") && !emission_flow(cv.name) && !set_at_rows_only(cv.name)))
      continue;
    std::vector<char> hit(static_cast<std::size_t>(std::max<std::int64_t>(variable_columns(s, db, {v}), 0)), 0);
    bool known = !hit.empty();
    for (const EquationData& e : s.equations)
      for (const BlockData& b : e.blocks)
        if (known && b.variable == v && explains(e.name, cv.name, true) && !rowless(s, db, e)) known = reached(s, db, e, b, hit);
    if (!known) continue;
    Exogenous rest{v, {}};
    for (std::size_t j = 0; j < hit.size(); ++j)
      if (hit[j] == 0) rest.components.push_back(static_cast<std::int32_t>(j + 1));
    if (!rest.components.empty() && rest.components.size() < hit.size()) out.push_back(rest);
    else if (rest.components.size() == hit.size() && set_at_rows_only(cv.name)) out.push_back({v, {}});
  }
  return out;
}

// The endowments where no market row clears them: E_pe1 (the mobile endowment's market) lies over
// GMOEND_REG alone, and no compiled equation over the other options' regions takes its place, so
// outside it E_kb and E_expand tie qe, kb and expand together with nothing to fix their level, and
// nothing prices the endowment. There the supply (the components of qe that E_expand's compiled
// block reaches and E_pe1's does not) is exogenous, as the standard closure holds an endowment whose
// market the model leaves out; so is the price pe wherever neither that market nor an equation of
// pe's name (the sluggish endowments' E_pe2 and E_pe4, over the land switch's regions) reaches it.
// Nothing where an element is not known.
const VariableData* variable_named(const Simulation& s, std::string_view n) {
  const auto v = std::find_if(s.variables.begin(), s.variables.end(), [&](const VariableData& x) { return x.name == n; });
  return v == s.variables.end() ? nullptr : &*v;
}

// The components of qe that E_expand's compiled block reaches (the capital) and E_pe1's (the mobile
// endowment's market); nothing where an element is not known.
struct EndowmentReach {
  std::vector<char> capital, market;
};
std::optional<EndowmentReach> endowment_reach(const Simulation& s, const Database& db, const VariableData& qe) {
  const std::int64_t n = variable_columns(s, db, {qe.number});
  if (n <= 0) return std::nullopt;
  EndowmentReach r{std::vector<char>(static_cast<std::size_t>(n), 0), std::vector<char>(static_cast<std::size_t>(n), 0)};
  bool known = true;
  for (const EquationData& e : s.equations)
    for (const BlockData& b : e.blocks)
      if (known && b.variable == qe.number && !b.generic && (e.name == "E_expand" || e.name == "E_pe1"))
        known = reached(s, db, e, b, e.name == "E_expand" ? r.capital : r.market);
  if (!known) return std::nullopt;
  return r;
}

std::vector<Exogenous> uncleared_endowment(const Simulation& s, const Database& db) {
  auto find = [&](std::string_view n) { return variable_named(s, n); };
  const VariableData* qe = find("qe");
  if (qe == nullptr) return {};
  const std::optional<EndowmentReach> reach = endowment_reach(s, db, *qe);
  if (!reach) return {};
  const std::vector<char>&capital = reach->capital, &market = reach->market;
  bool known = true;
  std::vector<Exogenous> out;
  // The price lies over the endowments and regions as the supply does.
  if (const VariableData* pe = find("pe"); pe != nullptr && pe->sets == qe->sets) {
    std::vector<char> priced(market);
    for (const EquationData& e : s.equations)
      for (const BlockData& b : e.blocks)
        if (known && b.variable == pe->number && explains(e.name, "pe", false)) known = reached(s, db, e, b, priced);
    Exogenous price{pe->number, {}};
    for (std::size_t j = 0; known && j < priced.size(); ++j)
      if (priced[j] == 0) price.components.push_back(static_cast<std::int32_t>(j + 1));
    if (!price.components.empty()) out.push_back(price);
  }
  Exogenous supply{qe->number, {}};
  for (std::size_t j = 0; j < capital.size(); ++j)
    if (capital[j] != 0 && market[j] == 0) supply.components.push_back(static_cast<std::int32_t>(j + 1));
  if (!supply.components.empty()) out.push_back(supply);
  return out;
}

// The capital's price where no market row clears it (uncleared_endowment() holds pe there): E_rorc
// makes the region's rate of return on capital from the capital's rental and the investment price,
// so that the rate held in the price's place (as a modeller holds rorc) ties the capital's price to
// the investment price, where the price held was a level besides the numeraire. The components of pe
// at the capital outside its market go to rorc of their region; nothing where the sets differ or rorc
// has a role.
std::vector<Exogenous> capital_return(const Simulation& s, const Database& db, const std::vector<Role>& role, std::vector<Exogenous> held) {
  const VariableData* qe = variable_named(s, "qe");
  const VariableData* pe = variable_named(s, "pe");
  const VariableData* rorc = variable_named(s, "rorc");
  if (qe == nullptr || pe == nullptr || rorc == nullptr || role.at(static_cast<std::size_t>(rorc->number)) != Role::endogenous ||
      rorc->sets.size() != 1 || pe->sets != qe->sets ||
      pe->sets.empty() || pe->sets.back() != rorc->sets[0] ||
      std::none_of(s.equations.begin(), s.equations.end(), [&](const EquationData& e) { return e.name == "E_rorc" && !rowless(s, db, e); }))
    return held;
  const std::optional<EndowmentReach> reach = endowment_reach(s, db, *qe);
  const std::int64_t regions = variable_columns(s, db, {rorc->number});
  const auto price = std::find_if(held.begin(), held.end(), [&](const Exogenous& x) { return x.variable == pe->number; });
  if (!reach || regions <= 0 || price == held.end() || reach->capital.size() % static_cast<std::size_t>(regions) != 0) return held;
  const std::size_t per_region = reach->capital.size() / static_cast<std::size_t>(regions);
  Exogenous rate{rorc->number, {}};
  std::vector<std::int32_t> kept;
  for (std::int32_t c : price->components) {
    const std::size_t j = static_cast<std::size_t>(c - 1);
    if (j < reach->capital.size() && reach->capital[j] != 0) rate.components.push_back(static_cast<std::int32_t>(j / per_region + 1));
    else kept.push_back(c);
  }
  if (rate.components.empty()) return held;
  std::sort(rate.components.begin(), rate.components.end());
  rate.components.erase(std::unique(rate.components.begin(), rate.components.end()), rate.components.end());
  price->components = std::move(kept);
  if (price->components.empty()) held.erase(price);
  held.push_back(std::move(rate));
  return held;
}

// The role closure squared by count: with too few endogenous columns, the role variables a
// modeller gives up first (slacks, preferences, taxes, technology; last first) are freed; with too
// many, the unexplained endogenous ones are fixed, the highest numbers first.
std::vector<Exogenous> square_by_count(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                       const std::vector<Role>& role, const std::vector<std::int32_t>& endogenous,
                                       std::vector<Exogenous> out, std::int64_t rows, std::int64_t columns) {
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
    // Nor a variable that is exogenous in part already (a tax power's idle part).
    if (cv.explained || std::any_of(out.begin(), out.end(), [&](const Exogenous& x) { return x.variable == *v; })) continue;
    const std::int64_t n = size_of(*v);
    if (n <= 0) continue;
    out.push_back({*v, n > excess ? from(1, excess) : std::vector<std::int32_t>{}});
    excess -= std::min(n, excess);
  }
  std::sort(out.begin(), out.end(), [](const Exogenous& a, const Exogenous& b) { return a.variable < b.variable; });
  return out;
}

// The count's closure made structurally nonsingular over the foreseen pattern: its rows matched to
// its endogenous columns, and each row left takes, by an augmenting path, a column the count fixed
// to square (the lowest numbers first), else a role column a modeller gives up first (slacks,
// preferences, taxes, technology); the shocked variables, endowments, population, the numeraire and
// the switches stay exogenous. An endogenous column no row takes is exogenous.
std::vector<Exogenous> matched_exogenous(const Simulation& s, const ForeseenPattern& f, const std::vector<ClosureVariable>& vars,
                                         const std::vector<Role>& role, const std::vector<Exogenous>& before,
                                         const std::vector<Exogenous>& squared) {
  const std::size_t ncol = static_cast<std::size_t>(f.all.columns());
  std::vector<int> tier(ncol, 0);
  std::vector<bool> start(ncol, false);
  auto columns_of = [&](std::int32_t v) {
    return std::pair{f.first_column[static_cast<std::size_t>(v - 1)], f.first_column[static_cast<std::size_t>(v)]};
  };
  auto mark = [&](const std::vector<Exogenous>& list, auto&& set) {
    for (const Exogenous& x : list) {
      const auto [a, b] = columns_of(x.variable);
      if (x.components.empty())
        for (std::int32_t j = a; j < b; ++j) set(static_cast<std::size_t>(j - 1));
      for (std::int32_t c : x.components)
        if (a + c - 1 < b) set(static_cast<std::size_t>(a + c - 2));
    }
  };
  mark(squared, [&](std::size_t j) { start[j] = true; });
  for (const ClosureVariable& v : vars) {
    int t = 1;  // the count's choices
    switch (role[static_cast<std::size_t>(v.number)]) {
      case Role::endogenous: break;
      case Role::slack: t = 2; break;
      case Role::preference: t = 3; break;
      case Role::tax: t = 4; break;
      case Role::technology: t = 5; break;
      default: t = 0; break;
    }
    if (std::find(kShocked.begin(), kShocked.end(), v.name) != kShocked.end()) t = 0;
    const auto [a, b] = columns_of(v.number);
    for (std::int32_t j = a; j < b; ++j) tier[static_cast<std::size_t>(j - 1)] = t;
  }
  // The components the standard closure holds exogenous on an endogenous variable stay so.
  std::vector<bool> fixed(ncol, false);
  mark(before, [&](std::size_t j) { fixed[j] = true; });
  for (std::size_t j = 0; j < ncol; ++j)
    if (fixed[j] && tier[j] == 1) tier[j] = 0;
  const std::vector<bool> exo = matched_closure(f, tier, start);
  std::vector<Exogenous> result;
  for (const VariableData& v : s.variables) {
    const auto [a, b] = columns_of(v.number);
    if (a == b) {  // no columns at the run's sizes: as the role closure has it
      if (std::any_of(squared.begin(), squared.end(), [&](const Exogenous& o) { return o.variable == v.number; }))
        result.push_back({v.number, {}});
      continue;
    }
    Exogenous x{v.number, {}};
    for (std::int32_t j = a; j < b; ++j)
      if (exo[static_cast<std::size_t>(j - 1)]) x.components.push_back(j - a + 1);
    if (x.components.empty()) continue;
    if (static_cast<std::int32_t>(x.components.size()) == b - a) x.components.clear();
    result.push_back(std::move(x));
  }
  return result;
}

// A block at the row's own elements, in their order.
bool in_order(const BlockData& b) {
  for (std::size_t k = 0; k < b.var_pos.size(); ++k)
    if (b.var_pos[k] != static_cast<std::int32_t>(k + 1)) return false;
  return true;
}

// Whether no equation but e holds variable v.
bool held_only_by(const Simulation& s, const EquationData& e, std::int32_t v) {
  return std::all_of(s.equations.begin(), s.equations.end(), [&](const EquationData& o) {
    return &o == &e || std::none_of(o.blocks.begin(), o.blocks.end(), [&](const BlockData& b) { return b.variable == v; });
  });
}

// A tax power's B equation, its rate and its invented part (E_tfeB, tfe, v290), the part in no other
// row, both endogenous: the rate's elements that some other row holds (1) or not (0), over the rate's
// columns. Empty where the equation is no such power or an element is not known.
struct TaxPart {
  std::int32_t rate = 0, part = 0;
  std::vector<char> priced;
};
std::vector<TaxPart> tax_parts(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                               const std::vector<Role>& role) {
  std::vector<TaxPart> out;
  for (const EquationData& e : s.equations) {
    if (e.name.size() < 4 || !starts(e.name, "E_t") || !ends(e.name, "B")) continue;
    const std::string_view rate = std::string_view(e.name).substr(2, e.name.size() - 3);
    const ClosureVariable* r = by_name(vars, rate);
    if (r == nullptr || !tax_rate(rate) || role[static_cast<std::size_t>(r->number)] != Role::endogenous) continue;
    for (const BlockData& b : e.blocks) {
      const ClosureVariable& part = vars.at(static_cast<std::size_t>(b.variable - 1));
      if (!b.generic || !invented(part.name) || part.sets.size() != r->sets.size() || !in_order(b) ||
          role[static_cast<std::size_t>(part.number)] != Role::endogenous)
        continue;
      const std::int64_t n = variable_columns(s, db, {r->number});
      if (n <= 0 || n != variable_columns(s, db, {part.number})) continue;
      std::vector<char> priced(static_cast<std::size_t>(n), 0);
      bool known = true, alone = true;
      for (const EquationData& o : s.equations)
        if (&o != &e)
          for (const BlockData& ob : o.blocks) {
            alone = alone && ob.variable != part.number;
            if (known && ob.variable == r->number && !rowless(s, db, o)) known = reached(s, db, o, ob, priced, true);
          }
      if (known && alone) out.push_back({r->number, part.number, std::move(priced)});
    }
  }
  return out;
}

// A tax power's invented part (E_tfeB's v290 beside tfe), which no other row holds, exogenous where
// the rate enters no row but its own: there the two share one row, of which the part is the shift
// (tfe of the mobile endowment outside GMOEND_REG, where E_pfe1 has no rows, prices nothing).
// Nothing where an element is not known.
std::vector<Exogenous> idle_tax_parts(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                      const std::vector<Role>& role) {
  std::vector<Exogenous> out;
  for (const TaxPart& t : tax_parts(s, db, vars, role)) {
    Exogenous idle{t.part, {}};
    for (std::size_t j = 0; j < t.priced.size(); ++j)
      if (t.priced[j] == 0) idle.components.push_back(static_cast<std::int32_t>(j + 1));
    if (!idle.components.empty()) out.push_back(idle);
  }
  return out;
}

// The factor tax of the endowments other than the mobile one where the factor tax revenue sums it
// (E_del_taxrfu1, over GMOEND_REG; E_pfe1 prices only the mobile one): with the rate free through its
// part, the firms' price (E_pfe2) took up the rate, and the endowment's own price pes was left without
// a level, which the repair held at every activity there (a price besides the numeraire). The rate is
// exogenous there, as a modeller holds a tax rate, and E_tfeB makes its part. Only where the supply is
// held (held_output()): on the make matrix's supply the repair then gives up other columns, 2 to 12
// times worse from four regions on.
std::vector<Exogenous> summed_factor_tax(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                         const std::vector<Role>& role) {
  std::vector<Exogenous> out;
  const ClosureVariable* tfe = by_name(vars, "tfe");
  for (const TaxPart& t : tax_parts(s, db, vars, role)) {
    if (tfe == nullptr || t.rate != tfe->number) continue;
    // The elements each of the two equations reaches.
    std::vector<char> summed(t.priced.size(), 0), mobile(t.priced.size(), 0);
    bool known = true;
    for (const EquationData& e : s.equations)
      if ((e.name == "E_del_taxrfu1" || e.name == "E_pfe1") && !rowless(s, db, e))
        for (const BlockData& b : e.blocks)
          if (known && b.variable == t.rate) known = reached(s, db, e, b, e.name == "E_pfe1" ? mobile : summed, true);
    Exogenous held{t.rate, {}};
    for (std::size_t j = 0; known && j < summed.size(); ++j)
      if (summed[j] != 0 && mobile[j] == 0) held.components.push_back(static_cast<std::int32_t>(j + 1));
    if (!held.components.empty()) out.push_back(held);
  }
  return out;
}

// The households' preference shift has no level while its row's invented part is free: E_ap holds
// ap and a part of its own (v276, which no other row holds) over the same elements, so that ap moved
// alike over a region's commodities, ap_ave with it (E_ap_ave: its VPP average) and the part against
// it leave every row as it was (E_qpaB weighs ap - ap_ave), and the repair fixed ap_ave in every
// region. The part is exogenous at each region's first commodity, which pins ap's level there;
// E_ap_ave then makes ap_ave, its index. Nothing where an element is not known.
std::vector<Exogenous> preference_level(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                        const std::vector<Role>& role) {
  const ClosureVariable* ap = by_name(vars, "ap");
  const ClosureVariable* average = by_name(vars, "ap_ave");
  if (ap == nullptr || average == nullptr || ap->sets.size() < 2) return {};
  const auto endogenous = [&](const ClosureVariable& v) { return v.held && role[static_cast<std::size_t>(v.number)] == Role::endogenous; };
  if (!endogenous(*ap) || !endogenous(*average)) return {};
  const auto holds = [&](std::string_view eq, std::int32_t v) {
    return std::any_of(s.equations.begin(), s.equations.end(), [&](const EquationData& e) {
      return e.name == eq && !rowless(s, db, e) &&
             std::any_of(e.blocks.begin(), e.blocks.end(), [&](const BlockData& b) { return b.variable == v; });
    });
  };
  if (!holds("E_ap_ave", ap->number) || !holds("E_ap_ave", average->number) || !holds("E_qpaB", average->number)) return {};
  std::vector<Exogenous> out;
  for (const EquationData& e : s.equations) {
    if (e.name != "E_ap" || rowless(s, db, e)) continue;
    for (const BlockData& b : e.blocks) {
      const ClosureVariable& part = vars.at(static_cast<std::size_t>(b.variable - 1));
      if (!b.generic || !invented(part.name) || part.sets != ap->sets || !in_order(b) || !endogenous(part)) continue;
      const bool alone = held_only_by(s, e, part.number);
      const std::vector<std::string>* first = elements_of(s, db, part.sets[0]);
      const std::int64_t n = variable_columns(s, db, {part.number});
      if (!alone || first == nullptr || first->empty() || n <= 0) continue;
      const auto stride = static_cast<std::int64_t>(first->size());
      Exogenous level{part.number, {}};
      for (std::int64_t j = 0; j < n; j += stride) level.components.push_back(static_cast<std::int32_t>(j + 1));
      out.push_back(std::move(level));
    }
  }
  return out;
}

// E_aint's regional part (v107 over the regions, which no other row holds) exogenous in the regions
// where aint enters no row but E_aint's (outside GPROD_REG the B-form nests do not read it): there
// each of E_aint's rows makes its own aint and the part is surplus on them (the repair fixed it in
// every such region, r3 / r3, r6 / r3, r6, r9 at scales 1 to 3). Nothing where an element is not known.
std::vector<Exogenous> unread_shift_parts(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                          const std::vector<Role>& role) {
  const ClosureVariable* aint = by_name(vars, "aint");
  if (aint == nullptr || aint->sets.size() != 2) return {};
  const std::vector<std::string>* acts = elements_of(s, db, aint->sets[0]);
  const std::vector<std::string>* regions = elements_of(s, db, aint->sets[1]);
  const std::int64_t n = variable_columns(s, db, {aint->number});
  if (acts == nullptr || regions == nullptr || n != static_cast<std::int64_t>(acts->size() * regions->size())) return {};
  std::vector<char> read(static_cast<std::size_t>(n), 0);
  const EquationData* own = nullptr;
  for (const EquationData& e : s.equations) {
    if (rowless(s, db, e)) continue;
    if (e.name == "E_aint") {
      own = &e;
      continue;
    }
    for (const BlockData& b : e.blocks)
      if (b.variable == aint->number && !reached(s, db, e, b, read, true)) return {};
  }
  if (own == nullptr) return {};
  std::vector<Exogenous> out;
  for (const BlockData& b : own->blocks) {
    const ClosureVariable& part = vars.at(static_cast<std::size_t>(b.variable - 1));
    if (!b.generic || !invented(part.name) || part.sets.size() != 1 || !part.held || !held_only_by(s, *own, part.number) ||
        role[static_cast<std::size_t>(part.number)] != Role::endogenous)
      continue;
    const std::vector<std::string>* at = elements_of(s, db, part.sets[0]);
    if (at == nullptr || *at != *regions) continue;
    Exogenous x{part.number, {}};
    for (std::size_t q = 0; q < regions->size(); ++q) {
      bool any = false;
      for (std::size_t a = 0; a < acts->size(); ++a) any = any || read[a + acts->size() * q] != 0;
      if (!any) x.components.push_back(static_cast<std::int32_t>(q + 1));
    }
    if (!x.components.empty() && x.components.size() < regions->size()) out.push_back(std::move(x));
  }
  return out;
}

// The routes' margin uses VTMFSD(m, c, s, d) and the sets of its margins, commodities and regions.
constexpr std::int32_t kVtmfsd = 156, kReg = 1, kComm = 2, kMarg = 3, kRouteMargins = 98;

// Each route margin's use on the routes from source s into destination d, at mm + M (s + R d): an
// international margin's transport VTMFSD summed over the commodities, and a route margin outside
// set 3 its margin flows VMARGMB + VMARGDB there. Nothing where M is neither set 3's size nor set
// 98's, or a coefficient is not of its sets' size.
std::optional<std::vector<double>> route_margin_uses(const Database& db, std::int64_t m, std::int64_t r) {
  constexpr std::int32_t kRoutes = kRouteMargins, kSources = 99, kVmargmb = 1115, kVmargdb = 1116;
  const std::int64_t nc = db.size(kComm), nm = db.size(kMarg);
  const CoefData& t = db.coef(kVtmfsd);
  if (t.reals.size() != static_cast<std::size_t>(nm * nc * r * r)) return std::nullopt;
  std::vector<std::string> margins = db.set(kMarg).elements;
  const CoefData* fm = nullptr;
  const CoefData* fd = nullptr;
  if (m != nm) {
    fm = &db.coef(kVmargmb);
    fd = &db.coef(kVmargdb);
    if (m != db.size(kRoutes) || db.size(kSources) != r || fm->reals.size() != static_cast<std::size_t>(nc * r * m * r) ||
        fd->reals.size() != fm->reals.size())
      return std::nullopt;
    margins = db.set(kRoutes).elements;
  }
  std::vector<double> out(static_cast<std::size_t>(m * r * r), 0.0);
  for (std::int64_t mm = 0; mm < m; ++mm) {
    const auto sent = std::find(db.set(kMarg).elements.begin(), db.set(kMarg).elements.end(), margins[static_cast<std::size_t>(mm)]);
    const std::int64_t im = sent - db.set(kMarg).elements.begin();
    for (std::int64_t dd = 0; dd < r; ++dd)
      for (std::int64_t ss = 0; ss < r; ++ss) {
        double& use = out[static_cast<std::size_t>(mm + m * (ss + r * dd))];
        for (std::int64_t c = 0; c < nc; ++c) {
          if (sent != db.set(kMarg).elements.end()) {
            use += t.reals[static_cast<std::size_t>(im + nm * (c + nc * (ss + r * dd)))];
          } else {
            const std::size_t k = static_cast<std::size_t>(c + nc * (ss + r * (mm + m * dd)));
            use += static_cast<double>(fm->reals[k]) + static_cast<double>(fd->reals[k]);
          }
        }
      }
  }
  return out;
}

// E_qnp's total v395(s,m,d) (source, margin, destination: the margin's use on the routes from s,
// weighed by their shares) where the supply is held (held_output()): free at the source whose routes
// use the most of the margin into the destination (VTMFSD), exogenous at the others. Held whole (the
// count's), the repair freed that one for each margin and destination at every scale, and none on
// --make-supply. Beside a second route margin (--two-margins) the international margin's totals are
// free at every source: the repair freed all of them but one at scales 1 and 2 (5 / 29), and with them
// free it gives up about half as many columns (6 / 31 against 11 / 60). Nothing where an element is
// not known.
std::vector<Exogenous> route_margin_levels(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                           const std::vector<Role>& role) {
  std::vector<Exogenous> out;
  for (const EquationData& e : s.equations) {
    if (e.name != "E_qnp" || rowless(s, db, e)) continue;
    for (const BlockData& b : e.blocks) {
      const ClosureVariable& v = vars.at(static_cast<std::size_t>(b.variable - 1));
      if (!b.generic || !own_block(s, e, b) || v.sets.size() != 3 ||
          role[static_cast<std::size_t>(v.number)] != Role::endogenous)
        continue;
      const std::int64_t r = run_size(s, db, v.sets[0]), m = run_size(s, db, v.sets[1]), d = run_size(s, db, v.sets[2]);
      if (r <= 1 || m <= 0 || d <= 0 || variable_columns(s, db, {v.number}) != r * m * d) continue;
      const std::optional<std::vector<double>> uses = route_margin_uses(db, m, r);
      if (r != db.size(kReg) || d != r || !uses) continue;
      Exogenous x{v.number, {}};
      // Beside a second route margin (m over set 98) the international margin's totals are free at every source.
      const std::vector<std::string>* routes = m > 1 && db.sets.size() >= static_cast<std::size_t>(kRouteMargins) && m == db.size(kRouteMargins) ? &db.set(kRouteMargins).elements : nullptr;
      for (std::int64_t dd = 0; dd < d; ++dd)
        for (std::int64_t mm = 0; mm < m; ++mm) {
          if (routes != nullptr && !db.set(kMarg).elements.empty() && (*routes)[static_cast<std::size_t>(mm)] == db.set(kMarg).elements.front())
            continue;
          std::int64_t best = 0;
          double most = -1.0;
          for (std::int64_t ss = 0; ss < r; ++ss) {  // the first of equal uses
            const double use = (*uses)[static_cast<std::size_t>(mm + m * (ss + r * dd))];
            if (use > most) most = use, best = ss;
          }
          for (std::int64_t ss = 0; ss < r; ++ss)
            if (ss != best) x.components.push_back(static_cast<std::int32_t>(1 + ss + r * (mm + m * dd)));
        }
      out.push_back(std::move(x));
    }
  }
  return out;
}

// E_arpd's invented term (v393(c,s,d), beside the route's shift arpd, which E_qrpm, E_qrpd and the
// route prices hold, and v398(s,d); in no other row) where E_qnp's totals are held at every source but
// one (route_margin_levels()). With the term held the route quantities differ by source only through
// the routes' margin shares (VTMFSD), so that the held total of a source whose shares into the
// destination repeat an earlier source's asks for nothing the earlier rows do not: as many route terms
// of each destination are free, at the first commodity from the first sources (the repair freed those
// of the count's whole term at every scale from 2: 3 / 6 / 9 / 12 a destination). Held at every other
// element. Nothing where an element is not known or no source repeats.
std::vector<Exogenous> repeated_route_terms(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                            const std::vector<Role>& role) {
  const EquationData* own = nullptr;
  for (const EquationData& e : s.equations)
    if (e.name == "E_arpd" && !rowless(s, db, e)) own = &e;
  if (own == nullptr || own->sets.size() != 3) return {};
  const ClosureVariable* term = nullptr;
  for (const BlockData& b : own->blocks) {
    const ClosureVariable& v = vars.at(static_cast<std::size_t>(b.variable - 1));
    if (b.generic && !b.own && invented(v.name) && v.sets == own->sets && in_order(b) && v.held &&
        role[static_cast<std::size_t>(v.number)] == Role::endogenous && held_only_by(s, *own, v.number))
      term = &v;
  }
  if (term == nullptr) return {};
  const std::int64_t nc = run_size(s, db, term->sets[0]), ns = run_size(s, db, term->sets[1]), nd = run_size(s, db, term->sets[2]);
  const std::int64_t nm = db.size(kMarg), ncomm = db.size(kComm);
  const CoefData& t = db.coef(kVtmfsd);
  if (nc <= 0 || ns <= 1 || nd <= 0 || nm <= 0 || nc != ncomm || ns != db.size(kReg) || nd != ns ||
      variable_columns(s, db, {term->number}) != nc * ns * nd || t.reals.size() != static_cast<std::size_t>(nm * nc * ns * nd))
    return {};
  // A source's shares into a destination: its margin uses over margin and commodity, by their sum.
  auto shares = [&](std::int64_t src, std::int64_t d) {
    std::vector<double> x(static_cast<std::size_t>(nm * nc));
    double sum = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k) sum += x[k] = t.reals[k + x.size() * static_cast<std::size_t>(src + ns * d)];
    for (double& v : x) v = sum != 0.0 ? v / sum : 0.0;
    return x;
  };
  auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t k = 0; k < a.size(); ++k)
      if (std::fabs(a[k] - b[k]) > 1e-6 * std::max(1.0, std::fabs(a[k]))) return false;
    return true;
  };
  Exogenous x{term->number, {}};
  bool any = false;
  for (std::int64_t d = 0; d < nd; ++d) {
    std::vector<std::vector<double>> into(static_cast<std::size_t>(ns));
    for (std::int64_t src = 0; src < ns; ++src) into[static_cast<std::size_t>(src)] = shares(src, d);
    std::int64_t repeats = 0;
    for (std::int64_t src = 1; src < ns; ++src) {
      for (std::int64_t e = 0; e < src; ++e)
        if (same(into[static_cast<std::size_t>(src)], into[static_cast<std::size_t>(e)])) {
          ++repeats;
          break;
        }
    }
    any = any || repeats > 0;
    for (std::int64_t src = 0; src < ns; ++src)
      for (std::int64_t c = 0; c < nc; ++c)
        if (c != 0 || src >= repeats) x.components.push_back(static_cast<std::int32_t>(1 + c + nc * (src + ns * d)));
  }
  if (!any) return {};
  return {x};
}

// E_arpd's other invented term, v398(s,d) (source, destination: every commodity's route between them
// alike), free in place of the first commodity's term where repeated_route_terms() frees that
// (Simulation::whole_route_terms): the first commodity's term then held whole and the pair term held
// at the other pairs (the count held it whole). A residual in a region's margin market moved the first
// commodity's households' route alone, at no cost; the pair term moves every commodity's route of the
// pair. The two holdings; nothing where the option is off, `first` leaves no component free, or the pair
// term is not the count's to hold.
std::optional<std::array<Exogenous, 2>> whole_route_terms(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                                         const std::vector<Role>& role, const Exogenous& first) {
  if (!s.whole_route_terms) return std::nullopt;
  const EquationData* own = nullptr;
  for (const EquationData& e : s.equations)
    if (e.name == "E_arpd" && !rowless(s, db, e)) own = &e;
  if (own == nullptr || own->sets.size() != 3) return std::nullopt;
  const ClosureVariable* pair = nullptr;
  for (const BlockData& b : own->blocks) {
    const ClosureVariable& v = vars.at(static_cast<std::size_t>(b.variable - 1));
    if (b.generic && !b.own && invented(v.name) && v.sets == std::vector<std::int32_t>{own->sets[1], own->sets[2]} && !v.explained &&
        role[static_cast<std::size_t>(v.number)] == Role::endogenous && held_only_by(s, *own, v.number))
      pair = &v;
  }
  const std::int64_t nc = run_size(s, db, own->sets[0]), ns = run_size(s, db, own->sets[1]);
  const std::int64_t n = variable_columns(s, db, {first.variable}), pairs = pair == nullptr ? 0 : variable_columns(s, db, {pair->number});
  if (pair == nullptr || nc <= 0 || ns <= 0 || n <= 0 || pairs * nc != n) return std::nullopt;
  std::vector<char> free_pair(static_cast<std::size_t>(pairs), 0);
  for (std::int32_t j = 1; j <= n; ++j) {
    if (std::binary_search(first.components.begin(), first.components.end(), j)) continue;
    if ((j - 1) % nc != 0) return std::nullopt;  // the first commodity's alone are free
    free_pair[static_cast<std::size_t>((j - 1) / nc)] = 1;  // (s, d)
  }
  std::array<Exogenous, 2> out{Exogenous{first.variable, {}}, Exogenous{pair->number, {}}};
  for (std::size_t k = 0; k < free_pair.size(); ++k)
    if (free_pair[k] == 0) out[1].components.push_back(static_cast<std::int32_t>(k + 1));
  if (out[1].components.size() == free_pair.size() || out[1].components.empty()) return std::nullopt;
  return out;
}

// One source of each import (qxs(c,s,d): commodity, source, destination over the regions) held
// exogenous, the region before the destination (the last region's before the first): the sources'
// shares leave one flow of each market to the rest, and where no source is held the government's
// imports, free through E_tgmB's invented part, take up the market. The repair held the same flows
// from nine regions on (its pass with them offered last). Not a second route margin's (--two-margins):
// its exports are what its second market row (E_pds3 beside E_pds4) moves, and the repair freed them
// (held, 2.703e6 at scale 1 against 6.399e5, one numeraire 8.174e5 against 3.319e5). Nothing where an
// element is not known.
std::vector<std::size_t> other_route_margins(const Simulation& s, const Database& db, const std::vector<std::string>& comms,
                                             const std::string& first);
std::vector<Exogenous> held_sources(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                    const std::vector<Role>& role) {
  const ClosureVariable* q = by_name(vars, "qxs");
  if (q == nullptr || !q->held || role[static_cast<std::size_t>(q->number)] != Role::endogenous || q->sets.size() != 3 ||
      q->sets[1] != q->sets[2])
    return {};
  const std::int64_t c = run_size(s, db, q->sets[0]), r = run_size(s, db, q->sets[1]);
  if (c <= 0 || r <= 1 || variable_columns(s, db, {q->number}) != c * r * r) return {};
  Exogenous x{q->number, {}};
  std::vector<std::size_t> second;  // a second route margin's imports are left to its market's rows
  if (const std::vector<std::string>* comms = elements_of(s, db, q->sets[0]); comms != nullptr && !db.set(kMarg).elements.empty())
    second = other_route_margins(s, db, *comms, db.set(kMarg).elements.front());
  for (std::int64_t d = 0; d < r; ++d)
    for (std::int64_t k = 0; k < c; ++k)
      if (std::find(second.begin(), second.end(), static_cast<std::size_t>(k)) == second.end())
        x.components.push_back(static_cast<std::int32_t>(1 + k + c * ((d + r - 1) % r) + c * r * d));
  std::sort(x.components.begin(), x.components.end());
  return {x};
}

// The positions in `comms` of the route margins (set 98) other than `first` that the routes carry
// too (set 101: a second margin's, with two route margins): their markets hold the same rows as the
// first's (E_pds3 and E_pds4 on the price, E_qds3 and E_qds4 on the domestic sales). Not a route
// margin of its own, which the routes do not carry and whose market is E_pds4 and E_qds4 alone. None
// where a set is not known.
std::vector<std::size_t> other_route_margins(const Simulation& s, const Database& db, const std::vector<std::string>& comms,
                                             const std::string& first) {
  constexpr std::int32_t kCarried = 101;
  std::vector<std::size_t> out;
  if (db.sets.size() < static_cast<std::size_t>(std::max(kRouteMargins, kCarried))) return out;
  const std::vector<std::string>* routes = elements_of(s, db, kRouteMargins);
  const std::vector<std::string>* carried = elements_of(s, db, kCarried);
  if (routes == nullptr || carried == nullptr) return out;
  for (const std::string& w : *routes)
    if (w != first && std::find(carried->begin(), carried->end(), w) != carried->end())
      if (const auto at = std::find(comms.begin(), comms.end(), w); at != comms.end()) out.push_back(static_cast<std::size_t>(at - comms.begin()));
  return out;
}

// Whether the margin commodity (the first of set 3) is the last of the domestic prices' commodities;
// nothing where an element is not known.
std::optional<bool> margin_is_last(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars) {
  const ClosureVariable* pds = by_name(vars, "pds");
  if (pds == nullptr || pds->sets.size() != 2) return std::nullopt;
  const std::vector<std::string>* comms = elements_of(s, db, pds->sets[0]);
  const std::vector<std::string>* margins = elements_of(s, db, kMarg);
  if (comms == nullptr || margins == nullptr || comms->empty() || margins->empty() ||
      std::find(comms->begin(), comms->end(), margins->front()) == comms->end())
    return std::nullopt;
  return comms->back() == margins->front();
}

// Whether the food rows (E_slackfood) hold a free share of their own: an invented variable,
// endogenous by role, that no other row holds (the food share's shift where the households' food
// quantity does not follow their real spending, as with yp = y).
bool food_rows_own_share(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                         const std::vector<Role>& role) {
  for (const EquationData& e : s.equations) {
    if (e.name != "E_slackfood" || rowless(s, db, e)) continue;
    for (const BlockData& b : e.blocks) {
      const ClosureVariable& v = vars.at(static_cast<std::size_t>(b.variable - 1));
      if (invented(v.name) && v.held && role[static_cast<std::size_t>(v.number)] == Role::endogenous && held_only_by(s, e, v.number))
        return true;
    }
  }
  return false;
}

// Whether the domestic prices are left to their markets where the supply is held (held_output()):
// where the margin commodity is the last (three commodities) E_pds3's and E_pds4's rows take them,
// as in a modeller's closure, and the repair freed all nine, holding the gas taxes' invented part
// v368 whole in their place, which the count now holds (the repaired closure the same). Not where the
// food rows hold a free share of their own (yp = y, --income-share): their purchases then rest on
// the margin's prices, which the repair held (with every price free it holds them back and stops at
// 3.3e6 against 2.8e5). Nor from six regions on, where the repair held most of them (freed, it held
// 28 back at six regions and freed the count's v359 in their place). Nothing where an element is not
// known.
bool domestic_prices_free(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                          const std::vector<Role>& role) {
  return margin_is_last(s, db, vars) == std::optional<bool>(true) && !food_rows_own_share(s, db, vars, role);
}

// The margin's pair: the first two of `comms` that are neither the margin (at m) nor one of `fuels`.
std::vector<std::size_t> margin_pair(const std::vector<std::string>& comms, std::size_t m, const std::vector<std::string>& fuels) {
  std::vector<std::size_t> out;
  for (std::size_t c = 0; c < comms.size() && out.size() < 2; ++c)
    if (c != m && std::find(fuels.begin(), fuels.end(), comms[c]) == fuels.end()) out.push_back(c);
  return out;
}

// The fuels of E_xghgdA (the commodities whose purchases the gas rows follow); none where its rows
// are not there.
const std::vector<std::string>* gas_row_fuels(const Simulation& s, const Database& db) {
  const std::vector<std::string>* fuels = nullptr;
  for (const EquationData& e : s.equations)
    if (e.name == "E_xghgdA" && e.sets.size() == 4 && !rowless(s, db, e)) fuels = elements_of(s, db, e.sets[1]);
  return fuels;
}

// The domestic prices left free where the supply is held (held_output()) and the margin commodity
// is not the last: the margin's price in every region, which its two market rows (E_pds3, E_pds4)
// take beside its held supply, and in the first region the prices of the first two commodities that
// are neither the margin nor a fuel (E_xghgdA's commodities, whose purchases the gas rows follow): with
// the margins' world price held (world_margin_price()) the margin's rows need two columns beside its
// prices, and r1's exports of two commodities of different margins are what meets them (the repair
// freed these from six regions on, c4 and c5 in r1 the best pair). Not under the standard closure,
// where the factor taxes are rates: freed there, the repair stopped at six regions on nearly dependent
// columns (3.4e14; 2.2e11 held). The components of pds, 1-based, commodity fastest; none where an
// element is not known.
std::vector<std::int32_t> margin_prices_free(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars) {
  const ClosureVariable* pds = by_name(vars, "pds");
  if (s.standard_closure || pds == nullptr || pds->sets.size() != 2 || margin_is_last(s, db, vars) != std::optional<bool>(false)) return {};
  const std::vector<std::string>* comms = elements_of(s, db, pds->sets[0]);
  const std::vector<std::string>* regions = elements_of(s, db, pds->sets[1]);
  const std::vector<std::string>* margins = elements_of(s, db, kMarg);
  const std::vector<std::string>* fuels = gas_row_fuels(s, db);
  if (comms == nullptr || regions == nullptr || regions->empty() || fuels == nullptr) return {};
  const std::size_t nc = comms->size();
  const std::size_t m = static_cast<std::size_t>(std::find(comms->begin(), comms->end(), margins->front()) - comms->begin());
  std::vector<std::int32_t> out;
  for (const std::size_t c : margin_pair(*comms, m, *fuels)) out.push_back(static_cast<std::int32_t>(1 + c));
  for (std::size_t r = 0; r < regions->size(); ++r) out.push_back(static_cast<std::int32_t>(1 + m + nc * r));
  for (const std::size_t c : other_route_margins(s, db, *comms, margins->front()))
    for (std::size_t r = 0; r < regions->size(); ++r) out.push_back(static_cast<std::int32_t>(1 + c + nc * r));
  std::sort(out.begin(), out.end());
  return out;
}

// Each activity's output and each domestic price where the supply of every commodity is held: on
// the default database E_qc sums the makers' outputs (MAKEBCOM qc = sum(a, MAKEB qca)) and each
// activity's output mix is fixed (qca = qo, elasticities.cpp), so that with the outputs held no
// market sets them, and the repair fixed qo (every one from six regions on, all but one at three)
// and pds (every commodity's but the margin's from six regions on, but a few in r1; the margin's
// alone at three). Both exogenous whole, but the prices where domestic_prices_free() and those of
// margin_prices_free(); the repair frees those it needs first. With the make matrix's supply
// (--make-supply, --make-record) the outputs follow the markets and nothing is held here.
std::vector<Exogenous> held_output(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                   const std::vector<Role>& role) {
  const ClosureVariable* qo = by_name(vars, "qo");
  if (qo == nullptr || !qo->held || role[static_cast<std::size_t>(qo->number)] != Role::endogenous) return {};
  if (db.make_supply || db.make_record) return {};
  const bool supply = std::any_of(s.equations.begin(), s.equations.end(),
                                  [&](const EquationData& e) { return e.name == "E_qc" && !rowless(s, db, e); });
  if (!supply) return {};
  std::vector<Exogenous> out = {{qo->number, {}}};
  if (const ClosureVariable* pds = by_name(vars, "pds");
      pds != nullptr && pds->held && role[static_cast<std::size_t>(pds->number)] == Role::endogenous && !domestic_prices_free(s, db, vars, role)) {
    Exogenous held{pds->number, {}};
    if (const std::vector<std::int32_t> free = margin_prices_free(s, db, vars); !free.empty()) {
      const std::int64_t n = variable_columns(s, db, {pds->number});
      for (std::int32_t j = 1; j <= n; ++j)
        if (!std::binary_search(free.begin(), free.end(), j)) held.components.push_back(j);
    }
    out.push_back(std::move(held));
  }
  return out;
}

// The invented part that equation `eq`'s rows hold beside their variable over the elements `first`
// by `second`, in no other row and endogenous by role (E_tpmB's v297): 0 where there is none.
std::int32_t own_invented_part(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                               const std::vector<Role>& role, std::string_view eq, const std::vector<std::string>& first,
                               const std::vector<std::string>& second) {
  const auto over = [&](const ClosureVariable& v) {
    const std::vector<std::string>* a = v.sets.size() == 2 ? elements_of(s, db, v.sets[0]) : nullptr;
    const std::vector<std::string>* b = v.sets.size() == 2 ? elements_of(s, db, v.sets[1]) : nullptr;
    return a != nullptr && b != nullptr && *a == first && *b == second;
  };
  for (const EquationData& e : s.equations) {
    if (e.name != eq || rowless(s, db, e)) continue;
    for (const BlockData& b : e.blocks) {
      const ClosureVariable& v = vars.at(static_cast<std::size_t>(b.variable - 1));
      if (b.generic && invented(v.name) && in_order(b) && v.held && role[static_cast<std::size_t>(v.number)] == Role::endogenous &&
          over(v) && held_only_by(s, e, v.number))
        return v.number;
    }
  }
  return 0;
}

// The regions whose nests take the B form: those where E_qintB's rows reach the intermediate
// quantity qint (over na activities by nr regions) of some activity, 1 by region. Nothing where an
// element is not known.
std::optional<std::vector<char>> b_form_regions(const Simulation& s, const Database& db, std::int32_t qint, std::size_t na,
                                                std::size_t nr) {
  std::vector<char> nest(na * nr, 0);
  bool known = false;
  for (const EquationData& e : s.equations)
    if (e.name == "E_qintB" && !rowless(s, db, e))
      for (const BlockData& b : e.blocks)
        if (b.variable == qint) known = reached(s, db, e, b, nest, true);
  if (!known) return std::nullopt;
  std::vector<char> out(nr, 0);
  for (std::size_t r = 0; r < nr; ++r)
    out[r] = std::any_of(nest.begin() + static_cast<std::ptrdiff_t>(na * r), nest.begin() + static_cast<std::ptrdiff_t>(na * (r + 1)),
                         [](char c) { return c != 0; });
  return out;
}

}  // namespace

std::size_t least_maker(const Database& db, std::size_t m, std::size_t r, std::size_t nc, std::size_t na, std::size_t nr) {
  constexpr std::int32_t kMakeb = 40;
  if (static_cast<std::size_t>(kMakeb) > db.coefs.size()) return 0;
  const std::vector<float>& b = db.coef(kMakeb).reals;
  if (b.size() != nc * na * nr) return 0;
  std::size_t least = 0;
  for (std::size_t a = 1; a < na; ++a)
    if (b[m + nc * (a + na * r)] < b[m + nc * (least + na * r)]) least = a;
  return least;
}

namespace {

// The regions whose nests take the B form (E_qintB sums each activity's intermediates from the
// nest's inputs) where the supply is held (held_output()): with every output held an activity's
// technical change frees inputs that only the households' free import tax parts (E_tpmB's invented
// v297, beside tpm) take up, a mode whose singular value crosses 0 along the technology shock's path.
// In each such region one activity's output is free (it leaves `output`'s qo): the first of those
// that make the least of the margin (least_maker()), whose output E_qc's make record then carries
// into the other commodities' supply alone (at three commodities a1 makes the margin too, and with
// its output free the technology shock's Euler and Gragg runs stopped, the first step's scaled
// condition 7.2e5 against 2.9e5 with a2's); and the
// households' import tax part of the margin held, as a modeller holds a tax rate: the margin's price
// meets two market rows (E_pds3, E_pds4), and with its part free the households' imports of the
// margin traded against another commodity's at equal and opposite prices (the technology shock's
// Gragg runs structurally singular at 12 regions). Where the margin is the last commodity the part
// stays free (at three commodities the repair gave it back, holding v368 in its place) and the output
// is freed all the same (the repair freed it), but not under the standard closure, where the factor
// taxes are rates and the repair kept every output held (freed, 1.6e8 against 3.5e7 at three
// regions). The repair offers those outputs first (kept_outputs()).
// Nothing where an element is not known.
std::vector<Exogenous> nest_region_output(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                          const std::vector<Role>& role, std::vector<Exogenous>& output) {
  const ClosureVariable* qo = by_name(vars, "qo");
  const ClosureVariable* qint = by_name(vars, "qint");
  const ClosureVariable* tpm = by_name(vars, "tpm");
  if (qo == nullptr || qint == nullptr || tpm == nullptr || qint->sets != qo->sets || qo->sets.size() != 2 || tpm->sets.size() != 2)
    return {};
  const auto whole = std::find_if(output.begin(), output.end(),
                                  [&](const Exogenous& x) { return x.variable == qo->number && x.components.empty(); });
  const std::vector<std::string>* acts = elements_of(s, db, qo->sets[0]);
  const std::vector<std::string>* regions = elements_of(s, db, qo->sets[1]);
  const std::vector<std::string>* comms = elements_of(s, db, tpm->sets[0]);
  const std::vector<std::string>* tax_regions = elements_of(s, db, tpm->sets[1]);
  constexpr std::int32_t kMarg = 3;
  const std::vector<std::string>* margins = elements_of(s, db, kMarg);
  if (whole == output.end() || acts == nullptr || regions == nullptr || comms == nullptr || tax_regions == nullptr ||
      margins == nullptr || margins->empty() || *tax_regions != *regions)
    return {};
  const auto margin = std::find(comms->begin(), comms->end(), margins->front());
  const std::size_t na = acts->size(), nr = regions->size(), nc = comms->size();
  if (margin == comms->end() || (margin + 1 == comms->end() && s.standard_closure) ||
      variable_columns(s, db, {qo->number}) != static_cast<std::int64_t>(na * nr))
    return {};
  const std::size_t m = static_cast<std::size_t>(margin - comms->begin());
  const std::optional<std::vector<char>> b_form = b_form_regions(s, db, qint->number, na, nr);
  if (!b_form) return {};
  // E_tpmB's invented part beside the rate, in no other row, over the commodities and regions.
  const std::int32_t part = own_invented_part(s, db, vars, role, "E_tpmB", *comms, *regions);
  if (part == 0) return {};
  Exogenous held{qo->number, {}}, tax{part, {}};
  for (std::size_t r = 0; r < nr; ++r) {
    const std::size_t freed = least_maker(db, m, r, nc, na, nr);
    for (std::size_t a = 0; a < na; ++a)
      if ((*b_form)[r] == 0 || a != freed) held.components.push_back(static_cast<std::int32_t>(1 + a + na * r));
    if ((*b_form)[r] != 0) tax.components.push_back(static_cast<std::int32_t>(1 + m + nc * r));
  }
  if (tax.components.empty()) return {};
  *whole = std::move(held);
  if (margin + 1 == comms->end()) return {};
  return {tax};
}

// The commodities of `comms` (0-based) that a group row names: those of each coefficient over a
// proper subset of them that the row's compiled blocks on one of `on` read, each with whether that
// coefficient names it alone. None where the row names no group.
std::vector<std::pair<std::size_t, bool>> group_commodities(const Simulation& s, const Database& db, const EquationData& e,
                                                            const std::vector<std::int32_t>& on, const std::vector<std::string>& comms) {
  std::vector<std::pair<std::size_t, bool>> out;
  for (const BlockData& b : e.blocks) {
    if (std::find(on.begin(), on.end(), b.variable) == on.end() || b.generic) continue;
    for (const std::int32_t c : b.reads) {
      const CoefData& k = db.coef(c);
      const std::vector<std::string>* sub = k.sets.empty() ? nullptr : elements_of(s, db, k.sets[0]);
      if (sub == nullptr || sub->empty() || sub->size() >= comms.size()) continue;
      for (const std::string& x : *sub)
        if (const auto it = std::find(comms.begin(), comms.end(), x); it != comms.end())
          out.emplace_back(static_cast<std::size_t>(it - comms.begin()), sub->size() == 1);
    }
  }
  return out;
}

// The households' purchases (qpa, endogenous, over the commodities and regions as ppa) grouped by the
// group rows of a region (rows whose compiled block on ppa
// or qpa reads a coefficient over a proper subset of the commodities): those that a row names alone,
// and those outside every group past as many as the group rows outnumber the groups' commodities
// (those rows pin as many others through the purchases they share) and past the next, whose quantity
// the region's budget takes (E_ueprivA). None where every commodity lies in some group or an element
// is not known.
struct HouseholdGroups {
  std::int32_t qpa = 0;
  const std::vector<std::string>* comms = nullptr;
  const std::vector<std::string>* regions = nullptr;
  std::vector<char> alone, past;
  std::vector<char> between;  // outside every group and before `past`: the commodities the surplus group rows and the budget take
  std::vector<char> food;     // named alone by the food share's row (E_shrfoodexp)
};
std::optional<HouseholdGroups> households_groups(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                                 const std::vector<Role>& role) {
  const ClosureVariable* qpa = by_name(vars, "qpa");
  const ClosureVariable* ppa = by_name(vars, "ppa");
  if (qpa == nullptr || ppa == nullptr || qpa->sets.size() != 2 || ppa->sets != qpa->sets || !qpa->held ||
      role[static_cast<std::size_t>(qpa->number)] != Role::endogenous)
    return std::nullopt;
  HouseholdGroups g;
  g.qpa = qpa->number;
  g.comms = elements_of(s, db, qpa->sets[0]);
  g.regions = elements_of(s, db, qpa->sets[1]);
  if (g.comms == nullptr || g.regions == nullptr || g.comms->empty() || g.regions->empty()) return std::nullopt;
  const std::vector<std::string>& comms = *g.comms;
  g.alone.assign(comms.size(), 0);
  g.food.assign(comms.size(), 0);
  std::vector<char> grouped(comms.size(), 0);
  std::size_t rows = 0;  // the group rows of a region
  for (const EquationData& e : s.equations) {
    if (e.sets.size() != 1 || rowless(s, db, e)) continue;
    const std::vector<std::string>* at = elements_of(s, db, e.sets[0]);
    if (at == nullptr || *at != *g.regions) continue;
    const std::vector<std::pair<std::size_t, bool>> named = group_commodities(s, db, e, {ppa->number, qpa->number}, comms);
    for (const auto& [c, alone] : named) {
      grouped[c] = 1;
      if (alone) g.alone[c] = 1;
      if (alone && e.name == "E_shrfoodexp") g.food[c] = 1;
    }
    if (!named.empty()) ++rows;
  }
  if (std::find(grouped.begin(), grouped.end(), 0) == grouped.end()) return std::nullopt;
  g.past.assign(comms.size(), 0);
  g.between.assign(comms.size(), 0);
  std::size_t skip = rows - std::min(rows, static_cast<std::size_t>(std::count(grouped.begin(), grouped.end(), 1))) + 1;
  for (std::size_t c = 0; c < comms.size(); ++c)
    if (grouped[c] == 0) {
      if (skip > 0) --skip, g.between[c] = 1;
      else g.past[c] = 1;
    }
  return g;
}

// The mobile endowment's use at the last activity of each region whose nests take the B form (E_qintB)
// and where its market is not cleared (E_pe1 has no row there), when the supply follows the makers
// (held_output() gives nothing): there the capital's price follows the investment price (rorc held),
// so that its use at each activity floats, and the makers of one commodity traded their outputs and
// the capital between them against the government's purchases (free through E_tgdB's invented part):
// at three regions the technology shock moved qes of e1 by -107 at a1 and +101 at c1 in r3, which
// emptied the flow. Held, as a modeller holds an industry's capital; the repair held that column in
// the other regions and an output (qo of a2) in this one. Nothing where an element is not known.
std::vector<Exogenous> nest_region_capital_use(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                               const std::vector<Role>& role) {
  const ClosureVariable* qfe = by_name(vars, "qfe");
  const ClosureVariable* qint = by_name(vars, "qint");
  const VariableData* qe = variable_named(s, "qe");
  if (qfe == nullptr || qint == nullptr || qe == nullptr || role[static_cast<std::size_t>(qfe->number)] != Role::endogenous ||
      qfe->sets.size() != 3 || qe->sets.size() != 2 || qint->sets != std::vector<std::int32_t>{qfe->sets[1], qfe->sets[2]} ||
      run_size(s, db, qfe->sets[0]) != run_size(s, db, qe->sets[0]) || qfe->sets[2] != qe->sets[1])
    return {};
  const std::int64_t ne = run_size(s, db, qfe->sets[0]), na = run_size(s, db, qfe->sets[1]), nr = run_size(s, db, qfe->sets[2]);
  const std::optional<EndowmentReach> reach = endowment_reach(s, db, *qe);
  if (ne <= 0 || na <= 0 || nr <= 0 || !reach || reach->market.size() != static_cast<std::size_t>(ne * nr) ||
      variable_columns(s, db, {qfe->number}) != ne * na * nr)
    return {};
  const std::optional<std::vector<char>> b_form =
      b_form_regions(s, db, qint->number, static_cast<std::size_t>(na), static_cast<std::size_t>(nr));
  if (!b_form) return {};
  Exogenous held{qfe->number, {}};
  for (std::int64_t r = 0; r < nr; ++r) {
    for (std::int64_t e = 0; (*b_form)[static_cast<std::size_t>(r)] != 0 && e < ne; ++e) {
      // The mobile endowment: the one whose market some region clears.
      bool mobile = false;
      for (std::int64_t k = 0; k < nr; ++k) mobile = mobile || reach->market[static_cast<std::size_t>(e + ne * k)] != 0;
      if (mobile && reach->market[static_cast<std::size_t>(e + ne * r)] == 0)
        held.components.push_back(static_cast<std::int32_t>(1 + e + ne * ((na - 1) + na * r)));
    }
  }
  if (held.components.empty()) return {};
  return {held};
}

// The households' purchase of a commodity that a group row names alone (a region's row whose compiled
// block on ppa or qpa reads a coefficient over that one commodity: the food share and price index,
// E_shrfoodexp and E_ppriaf, c1, and the services share, E_shrsvcesexp, c3): such a row ties the
// households' spending to that commodity's price and quantity beside E_qpaB's row for it, and where
// the supply is held (held_output()) the repair held that quantity in every region but where the
// households' import tax part of that commodity is held (nest_region_output(), `taxed`: the margin's
// in the nest regions, whose food purchase, c1's, it held as elsewhere at six, nine and twelve
// regions). Exogenous there, as a modeller holds a purchase or its tax, not both. So are the purchases of the
// commodities outside every group past as many as the group rows outnumber the groups' commodities
// and past the next (the budget's), in every region: there price and quantity are both free, and the
// repair held both (ppa of c6 and on, qpa of c7 and on; households_import_tax_part() makes the prices
// follow).
// Nothing where every commodity lies in some group (three commodities: the repair held no purchase,
// and held by the rule 100 times worse), on the make matrix's supply (the repair took another price
// in its place, 2.9 percent worse at six regions), or where an element is not known.
std::vector<Exogenous> households_group_quantities(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                                   const std::optional<HouseholdGroups>& g, const std::vector<Exogenous>& taxed) {
  if (!g) return {};
  const std::vector<std::string>* comms = g->comms;
  const std::vector<std::string>* regions = g->regions;
  const std::vector<char>& alone = g->alone;
  const std::vector<char>& past = g->past;
  std::vector<char> held_tax(comms->size() * regions->size(), 0);
  for (const Exogenous& t : taxed) {
    const ClosureVariable& v = vars.at(static_cast<std::size_t>(t.variable - 1));
    if (v.sets.size() != 2 || elements_of(s, db, v.sets[0]) == nullptr || elements_of(s, db, v.sets[1]) == nullptr ||
        *elements_of(s, db, v.sets[0]) != *comms || *elements_of(s, db, v.sets[1]) != *regions)
      continue;
    for (const std::int32_t j : t.components)
      if (j >= 1 && static_cast<std::size_t>(j) <= held_tax.size()) held_tax[static_cast<std::size_t>(j - 1)] = 1;
  }
  // With E_ppriv the households' price index (--households-price-index) the food purchase follows
  // its demand: held, E_qpfoopriv held the food quantity and with it, through E_slackfood, the
  // households' real spending, so that the index had to meet their spending through the budget
  // commodity's free import tax part alone (1.5e6 against 4.2e5 at six regions, every column solved).
  const bool index = db.households_price_index;
  Exogenous x{g->qpa, {}};
  const std::size_t nc = comms->size();
  for (std::size_t r = 0; r < regions->size(); ++r)
    for (std::size_t c = 0; c < nc; ++c)
      if ((alone[c] != 0 && held_tax[c + nc * r] == 0 && !(index && g->food[c] != 0)) || past[c] != 0)
        x.components.push_back(static_cast<std::int32_t>(1 + c + nc * r));
  if (x.components.empty()) return {};
  return {x};
}

// The households' import tax part (E_tpmB's v297, in no other row) exogenous at the commodities past
// the budget's (households_groups()), where households_group_quantities() holds the purchase: there
// E_ap's part takes up E_qpaB's row and E_tpmB's part the import price's, so that nothing sets the
// price (the repair held ppa there, a price besides the numeraire). Held, the tax is a rate and the
// price follows the domestic and import prices. So too at the commodities outside every group that the
// surplus group rows and the budget take (HouseholdGroups' `between`) but the first: there both parts
// are free as well and only the region's rows meet the prices, which the role closure held (c5 and c6
// from six regions on; with one numeraire the repair freed each and held the tax, tpm or v297, in most
// regions). Not there under the standard closure, where the factor taxes are rates: the prices held
// there, the repair stopped at nine regions on nearly dependent columns (estimate 1.35e13; 7.7e11 free).
// Only where the supply is held, as the purchases; nothing where an element is not known.
std::vector<Exogenous> households_import_tax_part(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                                  const std::vector<Role>& role, const std::optional<HouseholdGroups>& g) {
  if (!g) return {};
  const std::int32_t part = own_invented_part(s, db, vars, role, "E_tpmB", *g->comms, *g->regions);
  if (part == 0) return {};
  Exogenous x{part, {}};
  const std::size_t nc = g->comms->size();
  std::vector<char> taxed = g->past;
  // With E_ppriv the households' price index the budget's commodity's part is held too, a rate as
  // elsewhere (households_group_quantities() leaves the food purchase to its demand in its place).
  if (!s.standard_closure)
    for (std::size_t c = 0, seen = 0; c < nc; ++c)
      if (g->between[c] != 0 && (seen++ > 0 || db.households_price_index)) taxed[c] = 1;
  for (std::size_t r = 0; r < g->regions->size(); ++r)
    for (std::size_t c = 0; c < nc; ++c)
      if (taxed[c] != 0) x.components.push_back(static_cast<std::int32_t>(1 + c + nc * r));
  if (x.components.empty()) return {};
  return {x};
}

// The mobile endowment's wage level where its market clears (E_pe1's regions, GMOEND_REG): E_tfeB's
// invented part beside tfe is free at every activity, so that each activity's factor tax takes up the
// gap between the firms' price and the endowment's own, and nothing sets the level of the endowment's
// price pe (the repair held peb or pe there, a price besides the numeraire). The part is held at the
// region's first activity, as a modeller holds a tax rate: that activity's tax is then a rate, and the
// market's price follows its demand. Nothing where an element is not known.
std::vector<Exogenous> mobile_wage_level(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                         const std::vector<Role>& role) {
  const ClosureVariable* tfe = by_name(vars, "tfe");
  const VariableData* qe = variable_named(s, "qe");
  if (tfe == nullptr || qe == nullptr || tfe->sets.size() != 3 || qe->sets.size() != 2 ||
      run_size(s, db, tfe->sets[0]) != run_size(s, db, qe->sets[0]) || run_size(s, db, tfe->sets[2]) != run_size(s, db, qe->sets[1]))
    return {};
  const std::optional<EndowmentReach> reach = endowment_reach(s, db, *qe);
  const std::int64_t ne = run_size(s, db, tfe->sets[0]), na = run_size(s, db, tfe->sets[1]), nr = run_size(s, db, tfe->sets[2]);
  if (!reach || ne <= 0 || na <= 0 || nr <= 0 || reach->market.size() != static_cast<std::size_t>(ne * nr)) return {};
  std::vector<Exogenous> out;
  for (const TaxPart& t : tax_parts(s, db, vars, role)) {
    if (t.rate != tfe->number || t.priced.size() != static_cast<std::size_t>(ne * na * nr)) continue;
    Exogenous x{t.part, {}};
    for (std::int64_t r = 0; r < nr; ++r)
      for (std::int64_t e = 0; e < ne; ++e)
        if (reach->market[static_cast<std::size_t>(e + ne * r)] != 0) x.components.push_back(static_cast<std::int32_t>(1 + e + ne * na * r));
    if (!x.components.empty()) out.push_back(std::move(x));
  }
  return out;
}

// E_ppriag's own invented variable (v409, the households' agricultural price index, which only its
// row holds), endogenous by role and not yet left to its row: 0 where there is none.
std::int32_t agricultural_index(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                const std::vector<Role>& role) {
  std::int32_t index = 0;
  for (const EquationData& e : s.equations)
    if (e.name == "E_ppriag" && !rowless(s, db, e))
      for (const BlockData& b : e.blocks) {
        const ClosureVariable& v = vars.at(static_cast<std::size_t>(b.variable - 1));
        if (invented(v.name) && !v.explained && role[static_cast<std::size_t>(v.number)] == Role::endogenous && held_only_by(s, e, v.number))
          index = v.number;
      }
  return index;
}

// The households' agricultural price index where the supply is held and the domestic prices are
// left to their markets (domestic_prices_free(): the margin the last commodity, scale 1): E_ppriag's
// own invented variable v409, which only its row holds, was the count's in every region, a price
// index held besides the numeraire; its dependency lay on the governments' purchases of the second
// commodity (qgm, tgd and E_tgdB's part v299 of c2, 10 to 20 times its weight), whose tax E_tgdB's
// free part leaves to the market. E_tgdB's part is held there in each region, as a modeller holds a
// tax rate, and the index left to its row (the count passes over it): the role closure holds no
// price but the numeraire (2.28e5 -> 1.85e5 exactly, the one-numeraire repair exchanging nothing;
// held at the first commodity 8.1e5, at the margin 2.4e5, the repair exchanging 5). The part's
// components and the index; none where the rule does not act or an element is not known.
struct AgriculturalIndexTax {
  Exogenous part;
  std::int32_t index = 0;
};
std::optional<AgriculturalIndexTax> agricultural_index_tax(const Simulation& s, const Database& db,
                                                           const std::vector<ClosureVariable>& vars, const std::vector<Role>& role) {
  const ClosureVariable* tgd = by_name(vars, "tgd");
  if (tgd == nullptr || tgd->sets.size() != 2 || !domestic_prices_free(s, db, vars, role)) return std::nullopt;
  const std::int64_t nc = run_size(s, db, tgd->sets[0]), nr = run_size(s, db, tgd->sets[1]);
  const std::vector<std::string>* comms = elements_of(s, db, tgd->sets[0]);
  const std::vector<std::string>* margins = elements_of(s, db, kMarg);
  if (nc <= 0 || nr <= 0 || comms == nullptr || margins == nullptr || static_cast<std::int64_t>(comms->size()) != nc) return std::nullopt;
  const std::int32_t index = agricultural_index(s, db, vars, role);
  if (index == 0) return std::nullopt;
  for (const TaxPart& t : tax_parts(s, db, vars, role)) {
    if (t.rate != tgd->number || t.priced.size() != static_cast<std::size_t>(nc * nr)) continue;
    AgriculturalIndexTax out{{t.part, {}}, index};
    // The commodities but the first (the food's), the margins and the other route margins (a second
    // margin's purchases by the government, like the first's, take up its second market).
    const std::vector<std::size_t> routes = other_route_margins(s, db, *comms, margins->empty() ? std::string() : margins->front());
    for (std::int64_t r = 0; r < nr; ++r)
      for (std::int64_t c = 1; c < nc; ++c)
        if (std::find(margins->begin(), margins->end(), (*comms)[static_cast<std::size_t>(c)]) == margins->end() &&
            std::find(routes.begin(), routes.end(), static_cast<std::size_t>(c)) == routes.end() &&
            t.priced[static_cast<std::size_t>(c + nc * r)] != 0)
          out.part.components.push_back(static_cast<std::int32_t>(1 + c + nc * r));
    return out;  // no part where every other commodity is a margin: the index is left to its row all the same
  }
  return std::nullopt;
}

// The households' agricultural price index where the supply is held and the domestic prices are not
// left to their markets (from six regions on): E_ppriag's own v409, which only its row holds, was the
// count's in every region, a price index held besides the numeraire, and with one numeraire the
// repair freed it for a households' column near the index, a different one in each region (ap, qpda,
// qpm, qmargm, qrpm, tpm, v276; 6 / 9 / 12 / 15 columns at scales 2 to 5). At the index's
// commodities but the first, whose preference part preference_level() holds, the households'
// purchase has both E_ap's part (v276) and E_tpmB's (v297) free: the market row takes one, no row the
// other, and the count held the index in its place. E_tpmB's part is held there in each region, as a
// modeller holds a tax rate (the price then follows the domestic and import prices), and the index
// left to its row (the count passes over it). Nothing where the index's rows, its commodities or an
// element are not known.
std::optional<AgriculturalIndexTax> households_agricultural_index_tax(const Simulation& s, const Database& db,
                                                                      const std::vector<ClosureVariable>& vars,
                                                                      const std::vector<Role>& role) {
  const ClosureVariable* ppa = by_name(vars, "ppa");
  const ClosureVariable* qpa = by_name(vars, "qpa");
  if (ppa == nullptr || qpa == nullptr || ppa->sets.size() != 2 || domestic_prices_free(s, db, vars, role)) return std::nullopt;
  const std::vector<std::string>* comms = elements_of(s, db, ppa->sets[0]);
  const std::vector<std::string>* regions = elements_of(s, db, ppa->sets[1]);
  const std::int32_t index = agricultural_index(s, db, vars, role);
  if (comms == nullptr || regions == nullptr || comms->empty() || index == 0) return std::nullopt;
  const std::int32_t part = own_invented_part(s, db, vars, role, "E_tpmB", *comms, *regions);
  if (part == 0) return std::nullopt;
  std::vector<char> named(comms->size(), 0);
  for (const EquationData& e : s.equations)
    if (e.name == "E_ppriag" && !rowless(s, db, e))
      for (const auto& [c, alone] : group_commodities(s, db, e, {ppa->number, qpa->number}, *comms)) named[c] = 1;
  AgriculturalIndexTax out{{part, {}}, index};
  const std::size_t nc = comms->size();
  for (std::size_t r = 0; r < regions->size(); ++r)
    for (std::size_t c = 1; c < nc; ++c)
      if (named[c] != 0) out.part.components.push_back(static_cast<std::int32_t>(1 + c + nc * r));
  if (out.part.components.empty()) return std::nullopt;
  return out;
}

// The price of the land where no market row clears it (the regions whose firms pay it one price,
// E_pebB: uncleared_endowment() holds pe there), a price besides the numeraire: its level was free
// through the factor tax, E_tfeB's invented part being free at every activity (the land's price and
// each activity's tax could rise and fall together, the firms' price unchanged). Where E_qe3 makes
// the region's land price index p_lprice from the land's real rents (pfactreal, the rent over the
// GDP price), that index is held in its place, as a modeller holds a real rent: the land's price then
// follows the region's price level, its use free. (The factor tax held as a rate at the region's first
// activity instead let the land price move the land-supply curve's terms: the technology shock's
// Gragg pair at scale 3 2.6e-3 at d_g1(r6).) Left as it is where an element is not known.
std::vector<Exogenous> uncleared_land_rent(const Simulation& s, const Database& db, const std::vector<Role>& role,
                                           std::vector<Exogenous> held) {
  const VariableData* pe = variable_named(s, "pe");
  const VariableData* qe = variable_named(s, "qe");
  const VariableData* index = variable_named(s, "p_lprice");
  if (pe == nullptr || qe == nullptr || index == nullptr || pe->sets.size() != 2 || pe->sets != qe->sets ||
      index->sets.size() != 1 || run_size(s, db, index->sets[0]) != run_size(s, db, pe->sets[1]) ||
      role.at(static_cast<std::size_t>(index->number)) != Role::endogenous)
    return held;
  const std::int64_t ne = run_size(s, db, pe->sets[0]), nr = run_size(s, db, pe->sets[1]);
  const std::optional<EndowmentReach> reach = endowment_reach(s, db, *qe);
  if (ne <= 0 || nr <= 0 || !reach || reach->capital.size() != static_cast<std::size_t>(ne * nr)) return held;
  // The land's elements E_qe3's rows run over, as components of pe.
  std::vector<char> rent(static_cast<std::size_t>(ne * nr), 0);
  bool any = false;
  for (const EquationData& e : s.equations)
    if (e.name == "E_qe3" && !rowless(s, db, e) &&
        std::any_of(e.blocks.begin(), e.blocks.end(), [&](const BlockData& b) { return b.variable == index->number; })) {
      BlockData land;
      land.variable = pe->number;
      if (!reached(s, db, e, land, rent)) return held;
      any = true;
    }
  const auto price = std::find_if(held.begin(), held.end(), [&](const Exogenous& x) { return x.variable == pe->number; });
  if (!any || price == held.end() || price->components.empty()) return held;
  Exogenous real{index->number, {}};
  std::vector<std::int32_t> kept;
  for (std::int32_t c : price->components) {
    const std::size_t j = static_cast<std::size_t>(c - 1);
    if (c >= 1 && j < rent.size() && rent[j] != 0 && reach->capital[j] == 0)
      real.components.push_back(static_cast<std::int32_t>(j / static_cast<std::size_t>(ne) + 1));
    else kept.push_back(c);
  }
  // One index a region stands for one price: two lands of a region held alike are left as they are.
  std::sort(real.components.begin(), real.components.end());
  if (real.components.empty() || std::adjacent_find(real.components.begin(), real.components.end()) != real.components.end())
    return held;
  price->components = std::move(kept);
  if (price->components.empty()) held.erase(price);
  held.push_back(std::move(real));
  return held;
}

// The land's supply where the land-use nest shares it out (the endowments E_qcetland's top node
// reaches beside the mobile one's market and the capital): there no market row or supply rule holds
// qe (E_labgap makes its gap, E_qcetland the nest's top from it), and the repair held it in each such
// region. Exogenous, as a modeller holds an endowment. Nothing where an element is not known.
std::vector<Exogenous> nest_land_supply(const Simulation& s, const Database& db, const std::vector<Role>& role) {
  const VariableData* qe = variable_named(s, "qe");
  if (qe == nullptr || role.at(static_cast<std::size_t>(qe->number)) != Role::endogenous) return {};
  const std::int64_t n = variable_columns(s, db, {qe->number});
  if (n <= 0) return {};
  const std::optional<EndowmentReach> reach = endowment_reach(s, db, *qe);
  if (!reach || reach->market.size() != static_cast<std::size_t>(n)) return {};
  std::vector<char> hit(static_cast<std::size_t>(n), 0);
  bool any = false;
  for (const EquationData& e : s.equations)
    if (e.name == "E_qcetland" && !rowless(s, db, e))
      for (const BlockData& b : e.blocks)
        if (b.variable == qe->number) {
          if (!reached(s, db, e, b, hit, true)) return {};
          any = true;
        }
  Exogenous x{qe->number, {}};
  for (std::size_t j = 0; any && j < hit.size(); ++j)
    if (hit[j] != 0 && reach->market[j] == 0 && reach->capital[j] == 0) x.components.push_back(static_cast<std::int32_t>(j + 1));
  if (x.components.empty()) return {};
  return {x};
}

// The land-use nest's subnests: each E_qcetland row holds an invented part of its own (v322 over the
// nodes and regions, which no other row holds) beside the nodes' quantities, so that each row makes
// its part, and a node whose quantity no other equation's row reaches (the subnests; E_qes2C ties the
// activities' to their land use) has no row to set it: the repair held those in every region
// ("surplus on its rows"; the surplus pass, whose pattern puts every region's nodes in each row, sees
// them only with one region in the nest). Exogenous there, as a modeller holds a nest's level.
// Nothing where an element is not known.
std::vector<Exogenous> cet_subnest_quantities(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                              const std::vector<Role>& role) {
  const ClosureVariable* q = by_name(vars, "qcetland");
  if (q == nullptr || !q->held || role[static_cast<std::size_t>(q->number)] != Role::endogenous) return {};
  const std::int64_t n = variable_columns(s, db, {q->number});
  if (n <= 0) return {};
  const EquationData* own = nullptr;
  for (const EquationData& e : s.equations)
    if (e.name == "E_qcetland" && !rowless(s, db, e)) own = &e;
  if (own == nullptr || own->sets != q->sets) return {};
  const bool part = std::any_of(own->blocks.begin(), own->blocks.end(), [&](const BlockData& b) {
    const ClosureVariable& v = vars.at(static_cast<std::size_t>(b.variable - 1));
    return b.generic && invented(v.name) && v.sets == q->sets && in_order(b) && v.held &&
           role[static_cast<std::size_t>(v.number)] == Role::endogenous && held_only_by(s, *own, v.number);
  });
  if (!part) return {};
  std::vector<char> set(static_cast<std::size_t>(n), 0);
  for (const EquationData& e : s.equations)
    if (&e != own && !rowless(s, db, e))
      for (const BlockData& b : e.blocks)
        if (b.variable == q->number && !reached(s, db, e, b, set, true)) return {};
  Exogenous x{q->number, {}};
  for (std::size_t j = 0; j < set.size(); ++j)
    if (set[j] == 0) x.components.push_back(static_cast<std::int32_t>(j + 1));
  if (x.components.empty() || x.components.size() == set.size()) return {};
  return {x};
}

// On the make supply (--make-supply), whose records keep E_pxwreg's on the emission bloc's total
// (make_supply_records() in true_records.cpp): E_xghgdB's shift v336 held where the activity emits
// nothing, and the emission of the first gas from the rows' first source (xghg) held at every
// emitting element but the first, whose v336 stays free (with v336 held there too the repair held
// an employment instead, four times worse). Nothing where an element is not known.
std::vector<Exogenous> clean_emission_shifts(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                             const std::vector<Role>& role) {
  constexpr std::int32_t kDqghgx = 1053;
  if (static_cast<std::int32_t>(db.coefs.size()) < kDqghgx) return {};
  const CoefData& q = db.coef(kDqghgx);
  if (q.sets.size() != 4 || q.reals.empty()) return {};
  const std::vector<std::string>* users = elements_of(s, db, q.sets[2]);
  const std::vector<std::string>* regions = elements_of(s, db, q.sets[3]);
  const std::vector<std::string>* gases = elements_of(s, db, q.sets[0]);
  const std::vector<std::string>* fuels = elements_of(s, db, q.sets[1]);
  if (users == nullptr || regions == nullptr || gases == nullptr || fuels == nullptr ||
      q.reals.size() != gases->size() * fuels->size() * users->size() * regions->size())
    return {};
  // Whether user u in region r emits nothing of any gas from any source.
  const auto clean = [&](const std::string& u, const std::string& r) {
    const auto ui = std::find(users->begin(), users->end(), u), ri = std::find(regions->begin(), regions->end(), r);
    if (ui == users->end() || ri == regions->end()) return false;
    const std::size_t per = gases->size() * fuels->size();
    const std::size_t at = per * (static_cast<std::size_t>(ui - users->begin()) +
                                  users->size() * static_cast<std::size_t>(ri - regions->begin()));
    return std::all_of(q.reals.begin() + static_cast<std::ptrdiff_t>(at), q.reals.begin() + static_cast<std::ptrdiff_t>(at + per),
                       [](float x) { return x == 0.0F; });
  };
  std::vector<Exogenous> out;
  for (const EquationData& e : s.equations) {
    if (e.name != "E_xghgdB" || rowless(s, db, e)) continue;
    for (const BlockData& b : e.blocks) {
      const ClosureVariable& part = vars.at(static_cast<std::size_t>(b.variable - 1));
      if (!b.generic || b.own || !invented(part.name) || part.sets.size() != 2 || !part.held ||
          role[static_cast<std::size_t>(part.number)] != Role::endogenous)
        continue;
      const bool alone = held_only_by(s, e, part.number);
      const std::vector<std::string>* acts = elements_of(s, db, part.sets[0]);
      const std::vector<std::string>* regs = elements_of(s, db, part.sets[1]);
      if (!alone || acts == nullptr || regs == nullptr ||
          variable_columns(s, db, {part.number}) != static_cast<std::int64_t>(acts->size() * regs->size()))
        continue;
      // The emission of the row's first source and first gas (xghg over gas, source, user and region).
      const ClosureVariable* xghg = by_name(vars, "xghg");
      std::vector<const std::vector<std::string>*> at;
      if (xghg != nullptr && xghg->sets.size() == 4 && e.sets.size() == 4 && role[static_cast<std::size_t>(xghg->number)] == Role::endogenous)
        for (std::size_t k = 0; k < 4; ++k) at.push_back(elements_of(s, db, xghg->sets[k]));
      const std::vector<std::string>* sources = elements_of(s, db, e.sets[1]);
      const std::vector<std::string>* row_gases = elements_of(s, db, e.sets[0]);
      const bool emission = at.size() == 4 && std::find(at.begin(), at.end(), nullptr) == at.end() && sources != nullptr &&
                            !sources->empty() && row_gases != nullptr && !row_gases->empty();
      const auto place = [](const std::vector<std::string>& e, const std::string& n) {
        return static_cast<std::size_t>(std::find(e.begin(), e.end(), n) - e.begin());
      };
      Exogenous x{part.number, {}}, held{xghg == nullptr ? 0 : xghg->number, {}};
      bool first = true;
      for (std::size_t r = 0; r < regs->size(); ++r)
        for (std::size_t a = 0; a < acts->size(); ++a) {
          if (clean((*acts)[a], (*regs)[r])) {
            x.components.push_back(static_cast<std::int32_t>(1 + a + acts->size() * r));
            continue;
          }
          if (first) {
            first = false;
            continue;
          }
          const std::size_t g = emission ? place(*at[0], row_gases->front()) : 0, f = emission ? place(*at[1], sources->front()) : 0,
                            u = emission ? place(*at[2], (*acts)[a]) : 0, q = emission ? place(*at[3], (*regs)[r]) : 0;
          if (!emission || g == at[0]->size() || f == at[1]->size() || u == at[2]->size() || q == at[3]->size()) {
            x.components.push_back(static_cast<std::int32_t>(1 + a + acts->size() * r));
            continue;
          }
          held.components.push_back(static_cast<std::int32_t>(1 + g + at[0]->size() * (f + at[1]->size() * (u + at[2]->size() * q))));
        }
      if (!x.components.empty()) out.push_back(std::move(x));
      if (!held.components.empty()) {
        std::sort(held.components.begin(), held.components.end());
        out.push_back(std::move(held));
      }
    }
  }
  return out;
}

// E_xghgdB's invented shift (v336 over activity and region, which no other row holds) exogenous on
// every element, as a modeller holds a shift of the emissions per unit, where the row holds it. By
// default its records are the activity's emissions (true_records.cpp) and v336 enters no row: this
// finds nothing, and the closure from roles holds v336 whole all the same. It is one shift of an
// activity's endowment emissions for every gas: where the activity makes the margin and emits
// nothing each of E_xghgdB's rows makes its own emission and the shift is surplus; where it emits,
// E_xghgdB's rows (one per gas) hold the emission beside v336 and the subsidy's slack v387, so one
// column of each such element is spare, and the shift is the one a modeller holds. Free there, the
// repair held one gas's emission in each emitting element, and the one element left free took up
// every other's change of emissions per unit (E_aghgg's 100 / EI) through the emission bloc's rows
// (at scale 2 inverse columns of 1.06e4 on e1's emissions at a1 in r1); one emission held at each
// but the first gives the same conditions as the shift held whole. Held at the first as well, either
// needs E_pxwreg's record on the bloc's total silent (true_records.cpp): with it four times worse at
// scales 1 and 2, the repair's columns the same.
std::vector<Exogenous> emission_shifts(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                       const std::vector<Role>& role) {
  std::vector<Exogenous> out;
  for (const EquationData& e : s.equations) {
    if (e.name != "E_xghgdB" || rowless(s, db, e)) continue;
    for (const BlockData& b : e.blocks) {
      const ClosureVariable& part = vars.at(static_cast<std::size_t>(b.variable - 1));
      if (b.generic && !b.own && invented(part.name) && part.sets.size() == 2 && part.held &&
          role[static_cast<std::size_t>(part.number)] == Role::endogenous && held_only_by(s, e, part.number))
        out.push_back({part.number, {}});
    }
  }
  return out;
}

// The standard closure's factor tax (Simulation::standard_closure): E_tfeB's invented part beside tfe
// exogenous on every element, so that tfe is a rate and the factor prices follow their markets.
std::vector<Exogenous> factor_tax_parts(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                        const std::vector<Role>& role) {
  std::vector<Exogenous> out;
  const ClosureVariable* r = by_name(vars, "tfe");
  if (!s.standard_closure || r == nullptr) return out;
  for (const EquationData& e : s.equations)
    if (e.name == "E_tfeB")
      for (const BlockData& b : e.blocks) {
        const ClosureVariable& part = vars.at(static_cast<std::size_t>(b.variable - 1));
        if (b.generic && invented(part.name) && part.sets.size() == r->sets.size() && in_order(b) &&
            role[static_cast<std::size_t>(part.number)] == Role::endogenous &&
            variable_columns(s, db, {part.number}) == variable_columns(s, db, {r->number}))
          out.push_back({part.number, {}});
      }
  return out;
}

}  // namespace

// The components surplus on their rows over every entry the blocks' loops reach (the foreseen
// pattern's widest layer, which holds the run's entries but for the variables it marks unforeseen,
// never counted here): a column and the other endogenous ones with no entry outside its rows
// outnumber those rows, so that some of them go whatever the values (at scale 1 the repair fixed
// v107 in r3, qcetland in two regions and qe once).
// Of each such group the densest go, the higher number first at equal entries, as the repair's
// pivoting, which keeps the sparser columns first, gives them up. Only columns and rows of at most
// kWidest entries are looked at (the groups are small; a group seen in part is surplus all the more).
std::vector<Exogenous> surplus_columns(const NarrowLayer& layer) {
  const std::size_t ncol = layer.entries.size(), nrow = static_cast<std::size_t>(std::max(layer.rows, 0));
  const std::size_t nvar = layer.first_column.size() - 1;
  std::vector<char> exo = layer.exogenous;
  auto entries = [&](std::size_t j) { return static_cast<std::int32_t>(layer.entries[j]); };
  auto rows_of = [&](std::size_t j) {
    return std::pair{layer.rowind.begin() + static_cast<std::ptrdiff_t>(layer.start[j]), layer.rowind.begin() + static_cast<std::ptrdiff_t>(layer.start[j + 1])};
  };
  // Each row's endogenous columns: the wide ones counted, the others held for the rows of at most
  // kWidest (only those of at most kWidest entries are looked at).
  std::vector<std::int32_t> width(layer.wide.begin(), layer.wide.end()), held(nrow, 0);
  width.resize(nrow, 0);
  for (std::size_t j = 0; j < ncol; ++j)
    if (!exo[j])
      for (auto [e, end] = rows_of(j); e != end; ++e) ++width[*e - 1], ++held[*e - 1];
  std::vector<std::size_t> row_start(nrow + 1, 0);
  for (std::size_t r = 0; r < nrow; ++r) row_start[r + 1] = row_start[r] + (width[r] <= kWidest ? static_cast<std::size_t>(held[r]) : 0);
  std::vector<std::uint32_t> row_cols(row_start[nrow]);
  {
    std::vector<std::size_t> fill(row_start.begin(), row_start.end() - 1);
    for (std::size_t j = 0; j < ncol; ++j)
      if (!exo[j])
        for (auto [e, end] = rows_of(j); e != end; ++e)
          if (width[*e - 1] <= kWidest) row_cols[fill[*e - 1]++] = static_cast<std::uint32_t>(j);
  }
  std::vector<char> mark(nrow, 0), fixed(ncol, 0);
  std::vector<std::size_t> seen(ncol, 0);  // the column j + 1 that last looked at each
  for (std::size_t j = 0; j < ncol; ++j) {
    if (exo[j] || entries(j) == 0 || entries(j) > kWidest) continue;
    std::vector<std::size_t> rows;
    for (auto [e, end] = rows_of(j); e != end; ++e)
      if (!mark[*e - 1]) mark[*e - 1] = 1, rows.push_back(*e - 1);
    std::set<std::size_t> confined;
    for (std::size_t r : rows) {
      if (width[r] > kWidest) continue;
      for (std::size_t at = row_start[r]; at < row_start[r + 1]; ++at) {
        const std::size_t k = row_cols[at];
        if (exo[k] || seen[k] == j + 1 || entries(k) > static_cast<std::int32_t>(rows.size())) continue;
        seen[k] = j + 1;
        bool inside = true;
        for (auto [e, end] = rows_of(k); inside && e != end; ++e) inside = mark[*e - 1] != 0;
        if (inside) confined.insert(k);
      }
    }
    for (std::size_t r : rows) mark[r] = 0;
    if (confined.size() <= rows.size()) continue;
    std::vector<std::size_t> group(confined.begin(), confined.end());
    std::sort(group.begin(), group.end(), [&](std::size_t x, std::size_t y) {
      return entries(x) != entries(y) ? entries(x) > entries(y) : x > y;
    });
    for (std::size_t k = 0; k < confined.size() - rows.size(); ++k) exo[group[k]] = fixed[group[k]] = 1;
  }
  std::vector<Exogenous> out;
  for (std::size_t v = 1; v <= nvar; ++v) {
    Exogenous x{static_cast<std::int32_t>(v), {}};
    for (std::int32_t j = layer.first_column[v - 1]; j < layer.first_column[v]; ++j)
      if (fixed[static_cast<std::size_t>(j - 1)]) x.components.push_back(j - layer.first_column[v - 1] + 1);
    if (!x.components.empty()) out.push_back(std::move(x));
  }
  return out;
}

// The abatement's productivity on the MAC sectors' rows, where their elements are known before the
// run (the activities of the global and the domestic nest blocks): each E_AFALL1_G(c,j,r) and
// E_AFALL1_D(c,j,r) row makes afall1(c,j,r) (their records on E_uelas's v42 enter nothing, so the
// households' index is not fixed by the abatement); and E_aomac_G's and E_aomac_D's rows make
// aomac(j,r). afall1 is freed at every one of those rows and aomac at its rows. On the make supply,
// whose records keep those on v42 (make_supply_records() in true_records.cpp), afall1 stays held at
// each region's row that makes v42, the last commodity's at the first activity met. Returns the
// components freed; nothing where an element is not known.
std::vector<Exogenous> mac_productivity_rows(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                             const std::vector<Role>& role) {
  std::vector<Exogenous> out;
  const auto own_rows = [&](std::initializer_list<std::string_view> eqs, std::string_view name, bool one_per_region) {
    const ClosureVariable* v = by_name(vars, name);
    if (v == nullptr || role.at(static_cast<std::size_t>(v->number)) == Role::endogenous || v->sets.empty()) return;
    const std::int64_t n = variable_columns(s, db, {v->number}), last = run_size(s, db, v->sets.back());
    const std::vector<std::string>* named = elements_of(s, db, v->sets.front());
    if (n <= 0 || last <= 0 || named == nullptr || named->empty()) return;
    std::vector<char> freed(static_cast<std::size_t>(n), 0), kept(static_cast<std::size_t>(last), 0);
    for (std::string_view eq : eqs)
      for (const EquationData& e : s.equations) {
        if (e.name != eq || e.sets.empty() || rowless(s, db, e)) continue;
        const std::vector<std::string>* first = elements_of(s, db, e.sets.front());
        for (const BlockData& b : e.blocks) {
          std::vector<char> hit(static_cast<std::size_t>(n), 0);
          if (b.variable != v->number || first == nullptr || first->empty() || !reached(s, db, e, b, hit)) continue;
          for (std::size_t j = 0; j < hit.size(); ++j) {
            if (hit[j] == 0) continue;
            char& region = kept[j / (hit.size() / static_cast<std::size_t>(last))];
            if (one_per_region && region == 0 && (*named)[j % named->size()] == first->back()) region = 1;
            else freed[j] = 1;
          }
        }
      }
    Exogenous x{v->number, {}};
    for (std::size_t j = 0; j < freed.size(); ++j)
      if (freed[j] != 0) x.components.push_back(static_cast<std::int32_t>(j + 1));
    if (!x.components.empty()) out.push_back(std::move(x));
  };
  own_rows({"E_AFALL1_G", "E_AFALL1_D"}, "afall1", db.make_supply);
  own_rows({"E_aomac_G", "E_aomac_D"}, "aomac", false);
  return out;
}

// The margins' world price pt (E_pt's own variable) where the supply is held (held_output()) and the
// margin commodity is not the last: there the repair held pt at every scale from six regions on, with
// the margin's domestic prices freed; held as a modeller holds it, the repaired closure is the same
// and the repair exchanges one column fewer. Where the margin is the last commodity (three) the
// world's margin market is a row over instead (E_pt and E_pgdpwrld on pt alone), and the repair freed
// pt held so, beside an import source. Nothing where an element is not known.
std::vector<Exogenous> world_margin_price(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                          const std::vector<Role>& role, const std::vector<Exogenous>& output) {
  const ClosureVariable* pt = by_name(vars, "pt");
  if (output.empty() || pt == nullptr || !pt->held || role[static_cast<std::size_t>(pt->number)] != Role::endogenous ||
      std::none_of(s.equations.begin(), s.equations.end(), [&](const EquationData& e) { return e.name == "E_pt" && !rowless(s, db, e); }))
    return {};
  if (margin_is_last(s, db, vars) != std::optional<bool>(false)) return {};
  return {{pt->number, {}}};
}

// The import source left free where the supply is held (held_output()) and the margin commodity is
// the last (three commodities): there the world's margin market is a row over (E_pt and E_pgdpwrld
// on pt alone), and the repair freed the held source of the first commodity into the first region
// (held_sources()' flow from the last region), the count's next column (a gas tax) taking its place;
// free by role, the repaired closure is the same. That component of qxs, 0 where the rule does not
// act (nothing where an element is not known).
std::int32_t world_margin_source(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                 const std::vector<Exogenous>& output, const std::vector<Exogenous>& sources) {
  const ClosureVariable* q = by_name(vars, "qxs");
  if (output.empty() || q == nullptr || q->sets.size() != 3 || margin_is_last(s, db, vars) != std::optional<bool>(true)) return 0;
  const std::int64_t c = run_size(s, db, q->sets[0]), r = run_size(s, db, q->sets[1]);
  if (sources.empty() || c <= 0 || r <= 1) return 0;
  const std::int32_t source = static_cast<std::int32_t>(1 + c * (r - 1));  // c1 from the last region into the first
  return std::binary_search(sources[0].components.begin(), sources[0].components.end(), source) ? source : 0;
}

// The commodities whose import markets in every region the pinned tariff rule clears by the held
// flow's tariff (held_sources()' flow from the region before): the first alone, or with
// Simulation::every_pinned_tariff every commodity a held flow pins but the margin `m`, the margin
// pair (whose imports' tax tm is free instead) and a second route margin (no held flow). Ascending.
std::vector<std::size_t> tariff_cleared_commodities(const Simulation& s, const Database& db, const std::vector<std::string>& comms,
                                                    std::size_t m, const std::vector<std::size_t>& pair) {
  if (!s.every_pinned_tariff) return {0};
  const std::vector<std::size_t> second = db.set(kMarg).elements.empty() ? std::vector<std::size_t>{}
                                                                          : other_route_margins(s, db, comms, db.set(kMarg).elements.front());
  std::vector<std::size_t> out;
  for (std::size_t c = 0; c < comms.size(); ++c)
    if (c != m && std::find(pair.begin(), pair.end(), c) == pair.end() && std::find(second.begin(), second.end(), c) == second.end())
      out.push_back(c);
  return out;
}

// The tms component that clears the margin pair's first commodity's held flow from the last region
// into the first where every pinned market is cleared by its tariff (Simulation::every_pinned_tariff):
// the route's own tariff, in place of the last region's export tax on every route of that commodity,
// which moved the whole region's exports of it to keep one flow (a population shock at fifteen regions
// drove qxs(c4,r15,r10) to 335 percent). 0 otherwise.
std::int32_t pair_route_tariff(const Simulation& s, std::size_t first, std::size_t nc, std::size_t nr) {
  if (!s.every_pinned_tariff) return 0;
  return static_cast<std::int32_t>(1 + first + nc * (nr - 1));  // tms(first, last region, first region)
}

// The commodity c (not among `skip`) and region whose routes carry the most of the first margin
// (VTMFSD), summed over the destinations of exports from the region (`exports`) or over the sources of
// imports into it, as c + C r (the first of equal ones); nothing where an element is not known.
std::optional<std::int64_t> heaviest_transport(const Database& db, const std::vector<std::size_t>& skip, bool exports) {
  const std::int64_t nm = db.size(kMarg), nc = db.size(kComm), nr = db.size(kReg);
  const CoefData& t = db.coef(kVtmfsd);
  if (nm <= 0 || nc <= 0 || nr <= 1 || t.reals.size() != static_cast<std::size_t>(nm * nc * nr * nr)) return std::nullopt;
  std::optional<std::int64_t> best;
  double most = -1.0;
  for (std::int64_t r = 0; r < nr; ++r)
    for (std::int64_t c = 0; c < nc; ++c) {
      if (std::find(skip.begin(), skip.end(), static_cast<std::size_t>(c)) != skip.end()) continue;
      double carried = 0.0;
      for (std::int64_t o = 0; o < nr; ++o)
        carried += static_cast<double>(t.reals[static_cast<std::size_t>(nm * (c + nc * (exports ? r + nr * o : o + nr * r)))]);
      if (carried > most) most = carried, best = c + nc * r;
    }
  return best;
}

// The column other than the margin pair's route tariff (pair_route_tariff()) that takes up the world's
// margin market where the margins' world price is held (Simulation::margin_column): with
// MarginColumn::heaviest_exports the export tax tx(c, s) of the commodity and source whose routes carry
// the most of the first margin (heaviest_transport(); the margin `m` aside), with
// MarginColumn::heaviest_imports the import tax tm(c, d) of the commodity and destination whose imports
// carry the most of it (the margin and the pair `pair`, whose tm is free, aside), so that the world's
// margin use moves where it is the largest. An empty list where the route tariff stays the column (the
// default, and MarginColumn::world_price, where the margins' world price is free and the world's price
// level the numeraire); nothing where an element is not known.
std::optional<Exogenous> world_margin_column(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                             std::size_t m, const std::vector<std::size_t>& pair) {
  const bool exports = s.margin_column == MarginColumn::heaviest_exports;
  if (!exports && s.margin_column != MarginColumn::heaviest_imports) return Exogenous{0, {}};
  const ClosureVariable* tax = by_name(vars, exports ? "tx" : "tm");
  std::vector<std::size_t> skip{m};
  if (!exports) skip.insert(skip.end(), pair.begin(), pair.end());
  const std::optional<std::int64_t> best = heaviest_transport(db, skip, exports);
  if (tax == nullptr || !best || variable_columns(s, db, {tax->number}) != db.size(kComm) * db.size(kReg)) return std::nullopt;
  return Exogenous{tax->number, {static_cast<std::int32_t>(*best + 1)}};
}

// The import market of the margin pair's first commodity in the first region, where its held flow from
// the last region enters, cleared by the government's imports (E_tgmB's part free there) in place of the
// import tax, which is then held as a rate (Simulation::pair_government_imports): the component of both,
// 0 otherwise. With the tax free there, a change of an endowment's productivity everywhere is taken up
// by the first region's imports of that commodity from every source; with the government's imports free,
// a population shock is taken up by those instead, so that this stays an option.
std::int32_t first_region_pair_imports(const Simulation& s, std::size_t first) {
  if (!s.pair_government_imports) return 0;
  return static_cast<std::int32_t>(1 + first);  // (first, first region)
}

// The governments' purchase taxes held as rates where the supply holds the domestic prices
// (held_output()) and the import markets a held source pins cleared by that flow's tariff
// (Simulation::pinned_tariff): every domestic price left to its market; E_tgdB's part held but at
// the margin, whose government purchase takes the margin's second market row in each region; the
// margin pair's (margin_pair()) imports' tax tm free in every region, E_tgmB's part held there, and
// the export tax of its first commodity free in the last region, whose held flows enter the first
// region (or that flow's tariff, pair_route_tariff()); in each region the imports of
// tariff_cleared_commodities(), pinned by held_sources()' flow from the region before, cleared by
// that flow's tariff tms, E_tgmB's part held there too. Where the margins' world price is held (world_margin_price()) it is the one numeraire: the role's world price level
// is left free, in place of the pair's second export tax (held beside it, the two prices fixed the
// margins' price against the world's, and the pair's export taxes in the last region took up
// whatever a shock asks of that ratio: 68 percent at tx(c5,r9) by Gragg in the scale-3 technology
// shock, its Gragg pair 7.9e-2 apart). What the rule holds and frees; nothing where it does not act
// or an element is not known.
struct PinnedTariff {
  std::vector<Exogenous> held, freed;
  std::int32_t prices = 0;  // pds, which the held output's list no longer holds
};
std::optional<PinnedTariff> pinned_import_tariff(const Simulation& s, const Database& db, const std::vector<ClosureVariable>& vars,
                                                 const std::vector<Role>& role, const std::vector<Exogenous>& output) {
  const ClosureVariable* pds = by_name(vars, "pds");
  const ClosureVariable* tgd = by_name(vars, "tgd");
  const ClosureVariable* tgm = by_name(vars, "tgm");
  const ClosureVariable* tx = by_name(vars, "tx");
  const ClosureVariable* tm = by_name(vars, "tm");
  const ClosureVariable* tms = by_name(vars, "tms");
  if (!s.pinned_tariff || s.standard_closure || pds == nullptr || tgd == nullptr || tgm == nullptr || tx == nullptr ||
      tm == nullptr || tms == nullptr || pds->sets.size() != 2)
    return std::nullopt;
  if (std::none_of(output.begin(), output.end(), [&](const Exogenous& x) { return x.variable == pds->number; })) return std::nullopt;
  for (const ClosureVariable* v : {tgd, tgm, tx, tm})
    if (v->sets != pds->sets) return std::nullopt;
  if (tms->sets.size() != 3 || tms->sets[0] != pds->sets[0] || tms->sets[1] != pds->sets[1] || tms->sets[2] != pds->sets[1])
    return std::nullopt;
  for (const ClosureVariable* v : {tx, tm, tms})
    if (role[static_cast<std::size_t>(v->number)] != Role::tax) return std::nullopt;
  const std::vector<std::string>* comms = elements_of(s, db, pds->sets[0]);
  const std::vector<std::string>* regions = elements_of(s, db, pds->sets[1]);
  const std::vector<std::string>* margins = elements_of(s, db, kMarg);
  const std::vector<std::string>* fuels = gas_row_fuels(s, db);
  if (comms == nullptr || regions == nullptr || margins == nullptr || fuels == nullptr || margins->empty() || regions->size() < 2) return std::nullopt;
  const std::size_t nc = comms->size(), nr = regions->size();
  const std::size_t m = static_cast<std::size_t>(std::find(comms->begin(), comms->end(), margins->front()) - comms->begin());
  const std::vector<std::size_t> pair = margin_pair(*comms, m, *fuels);
  if (m >= nc || m == 0 || pair.size() != 2) return std::nullopt;
  std::int32_t domestic = 0, imported = 0;
  for (const TaxPart& t : tax_parts(s, db, vars, role)) {
    if (t.rate == tgd->number) domestic = t.part;
    if (t.rate == tgm->number) imported = t.part;
  }
  if (domestic == 0 || imported == 0) return std::nullopt;
  const auto at = [&](std::size_t c, std::size_t r) { return static_cast<std::int32_t>(1 + c + nc * r); };
  PinnedTariff out;
  out.prices = pds->number;
  const std::vector<std::size_t> cleared = tariff_cleared_commodities(s, db, *comms, m, pair);
  const std::int32_t by_government = first_region_pair_imports(s, pair[0]);
  Exogenous held_domestic{domestic, {}}, held_imported{imported, {}}, free_tx{tx->number, {}}, free_tm{tm->number, {}}, free_tms{tms->number, {}};
  for (std::size_t r = 0; r < nr; ++r) {
    for (std::size_t c = 0; c < nc; ++c)
      if (c != m) held_domestic.components.push_back(at(c, r));
    for (const std::size_t c : cleared) {
      held_imported.components.push_back(at(c, r));
      free_tms.components.push_back(static_cast<std::int32_t>(1 + c + nc * ((r + nr - 1) % nr) + nc * nr * r));
    }
    for (const std::size_t c : pair) {
      if (at(c, r) == by_government) continue;  // E_tgmB's part free, the import tax held
      if (std::find(cleared.begin(), cleared.end(), c) == cleared.end()) held_imported.components.push_back(at(c, r));
      free_tm.components.push_back(at(c, r));
    }
  }
  if (const std::vector<Exogenous> margin = world_margin_price(s, db, vars, role, output); !margin.empty()) {
    const auto level = std::find_if(vars.begin(), vars.end(), [&](const ClosureVariable& v) {
      return role[static_cast<std::size_t>(v.number)] == Role::numeraire && v.number != margin.front().variable;
    });
    if (level == vars.end()) return std::nullopt;
    const std::int32_t route = pair_route_tariff(s, pair[0], nc, nr);
    if (route == 0 || s.margin_column != MarginColumn::world_price) {
      Exogenous free_level{level->number, {}};
      for (std::int32_t j = 1; j <= variable_columns(s, db, {level->number}); ++j) free_level.components.push_back(j);
      if (free_level.components.empty()) return std::nullopt;
      out.freed.push_back(std::move(free_level));
    }
    if (route != 0) {
      const std::optional<Exogenous> column = world_margin_column(s, db, vars, m, pair);
      if (!column) return std::nullopt;
      if (column->components.empty())
        free_tms.components.push_back(route);
      else
        out.freed.push_back(*column);
    } else
      free_tx.components.push_back(at(pair[0], nr - 1));
  } else
    for (const std::size_t c : pair) free_tx.components.push_back(at(c, nr - 1));
  for (Exogenous* x : {&held_domestic, &held_imported, &free_tx, &free_tm, &free_tms}) std::sort(x->components.begin(), x->components.end());
  out.held = {std::move(held_domestic), std::move(held_imported)};
  for (Exogenous* x : {&free_tx, &free_tm, &free_tms})
    if (!x->components.empty()) out.freed.push_back(std::move(*x));  // an empty list frees nothing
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
  // Names regardless of case: FENMOR writes some equations in capitals where their variable's name
  // is not (E_d_GHGTAX_GASG1 and 2 make d_ghgtax_gasg, a tax by its name otherwise).
  mark_equations(vars, names, blocks, true);
  // In the greenhouse-gas block's standard closure its equations (E_xghgtot to E_toghg) explain
  // their own variables that have no role: the emissions and their sums, the emission levels of the
  // targets' groups, the abatement's changes (E_CEMAC makes c_CEMAC); a shifter or tax on a row's
  // own elements (aghgge in E_aghgg, c_SUBSIDY in E_c_SUBSLACK) keeps its role.
  for (const EquationData& e : s.equations)
    if (std::find(kOwnRows.begin(), kOwnRows.end(), e.name) != kOwnRows.end())
      for (const BlockData& b : e.blocks) {
        ClosureVariable& held = vars.at(static_cast<std::size_t>(b.variable - 1));
        if (own_block(s, e, b) && role_of(held.name) == Role::endogenous) held.explained = true;
      }
  if (s.standard_emissions)
    for (const EquationData& e : s.equations)
      if (gas_equation(e))
        for (const BlockData& b : e.blocks) {
          ClosureVariable& held = vars.at(static_cast<std::size_t>(b.variable - 1));
          if (own_block(s, e, b) && role_of(held.name) == Role::endogenous) held.explained = true;
        }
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
  // So is a variable that only equations without rows hold (walrasshift, which E_qinvB alone holds,
  // while DIXONFIX 1 leaves GTPINV_REG empty); an equation over a set of unknown size has rows.
  {
    std::vector<char> in_rows(vars.size() + 1, 0);
    for (const EquationData& e : s.equations)
      if (!rowless(s, db, e))
        for (const BlockData& b : e.blocks) in_rows[static_cast<std::size_t>(b.variable)] = 1;
    for (ClosureVariable& v : vars)
      if (!in_rows[static_cast<std::size_t>(v.number)]) v.held = false;
  }
  const std::vector<ClosureChoice> exo = role_closure(vars);
  std::vector<Exogenous> out;
  std::vector<std::int32_t> endogenous;
  std::vector<Role> role(vars.size() + 1, Role::endogenous);
  for (const ClosureChoice& c : exo) role[static_cast<std::size_t>(c.variable)] = c.role;
  for (const ClosureVariable& v : vars)
    if (role[static_cast<std::size_t>(v.number)] == Role::endogenous) endogenous.push_back(v.number);
  for (const ClosureChoice& c : exo) out.push_back({c.variable, {}});
  const std::int64_t rows = equation_rows(s, db);
  std::int64_t columns = variable_columns(s, db, endogenous);
  if (!s.squared_by_blocks && columns >= 0) {
    // A role's variable's components (sorted) left endogenous.
    const auto free_components = [&](const Exogenous& x) {
      const auto held = std::find_if(out.begin(), out.end(), [&](const Exogenous& o) { return o.variable == x.variable; });
      if (held == out.end()) return;
      if (held->components.empty())
        for (std::int32_t j = 1; j <= variable_columns(s, db, {x.variable}); ++j) held->components.push_back(j);
      const std::size_t before = held->components.size();
      held->components.erase(std::remove_if(held->components.begin(), held->components.end(),
                                            [&](std::int32_t j) { return std::binary_search(x.components.begin(), x.components.end(), j); }),
                             held->components.end());
      columns += static_cast<std::int64_t>(before - held->components.size());
      if (held->components.empty()) out.erase(held);  // an empty list would hold it whole
    };
    if (!s.matched_closure)
      for (const Exogenous& x : mac_productivity_rows(s, db, vars, role)) free_components(x);
    std::vector<Exogenous> part = partly_explained(s, db, vars, endogenous);
    // The matching chooses its own columns for the capital outside its market.
    for (Exogenous& x : s.matched_closure ? uncleared_endowment(s, db)
                                            : uncleared_land_rent(s, db, role, capital_return(s, db, role, uncleared_endowment(s, db))))
      if (role[static_cast<std::size_t>(x.variable)] == Role::endogenous) part.push_back(std::move(x));
    // The outputs and domestic prices held where the supply is (not the make matrix's).
    std::vector<Exogenous> supply_held = held_output(s, db, vars, role);
    if (!s.matched_closure)
      if (std::optional<PinnedTariff> p = pinned_import_tariff(s, db, vars, role, supply_held)) {
        std::erase_if(supply_held, [&](const Exogenous& x) { return x.variable == p->prices; });
        for (const Exogenous& x : p->freed) free_components(x);
        for (Exogenous& x : p->held) part.push_back(std::move(x));
      }
    if (!s.matched_closure && !supply_held.empty())
      if (std::optional<AgriculturalIndexTax> a = domestic_prices_free(s, db, vars, role) ? agricultural_index_tax(s, db, vars, role)
                                                                                         : households_agricultural_index_tax(s, db, vars, role)) {
        if (!a->part.components.empty()) part.push_back(std::move(a->part));  // an empty list would hold it whole
        vars.at(static_cast<std::size_t>(a->index - 1)).explained = true;  // left to its row, not the count's
      }
    std::vector<Exogenous> factor = factor_tax_parts(s, db, vars, role);
    if (factor.empty()) {
      for (Exogenous& x : idle_tax_parts(s, db, vars, role)) part.push_back(std::move(x));
      if (!supply_held.empty())
        for (Exogenous& x : summed_factor_tax(s, db, vars, role)) part.push_back(std::move(x));
    }
    for (Exogenous& x : factor) part.push_back(std::move(x));
    if (!s.matched_closure) {
      for (Exogenous& x : mobile_wage_level(s, db, vars, role)) part.push_back(std::move(x));
      for (Exogenous& x : nest_land_supply(s, db, role)) part.push_back(std::move(x));
      for (Exogenous& x : cet_subnest_quantities(s, db, vars, role)) part.push_back(std::move(x));
    }
    for (Exogenous& x : preference_level(s, db, vars, role)) part.push_back(std::move(x));
    const std::optional<HouseholdGroups> groups =
        s.matched_closure || supply_held.empty() ? std::nullopt : households_groups(s, db, vars, role);
    for (Exogenous& x : households_import_tax_part(s, db, vars, role, groups)) part.push_back(std::move(x));
    for (Exogenous& x : db.make_supply ? clean_emission_shifts(s, db, vars, role) : emission_shifts(s, db, vars, role))
      part.push_back(std::move(x));
    for (Exogenous& x : unread_shift_parts(s, db, vars, role)) part.push_back(std::move(x));
    if (!s.matched_closure) {
      std::vector<Exogenous> output = supply_held;
      if (!output.empty()) {
        for (Exogenous& x : route_margin_levels(s, db, vars, role)) part.push_back(std::move(x));
        for (Exogenous& x : repeated_route_terms(s, db, vars, role)) {
          if (std::optional<std::array<Exogenous, 2>> w = whole_route_terms(s, db, vars, role, x))
            for (Exogenous& held : *w) part.push_back(std::move(held));
          else
            part.push_back(std::move(x));
        }
      }
      std::vector<Exogenous> nest = nest_region_output(s, db, vars, role, output);
      if (!output.empty())
        for (Exogenous& x : households_group_quantities(s, db, vars, groups, nest)) part.push_back(std::move(x));
      else if (!db.make_supply)  // the make record; the make supply keeps its earlier records (true_records.cpp)
        for (Exogenous& x : nest_region_capital_use(s, db, vars, role)) part.push_back(std::move(x));
      for (Exogenous& x : nest) part.push_back(std::move(x));
      // With the world's price level the numeraire (MarginColumn::world_price) the margins' world price is free.
      if (s.margin_column != MarginColumn::world_price || !s.pinned_tariff || !s.every_pinned_tariff)
        for (Exogenous& x : world_margin_price(s, db, vars, role, output)) part.push_back(std::move(x));
      for (Exogenous& x : output) part.push_back(std::move(x));
    }
    if (!s.matched_closure) {  // the matching chooses its own sources
      std::vector<Exogenous> sources = held_sources(s, db, vars, role);
      const std::int32_t free_source = world_margin_source(s, db, vars, supply_held, sources);
      for (Exogenous& x : sources) {
        x.components.erase(std::remove(x.components.begin(), x.components.end(), free_source), x.components.end());
        part.push_back(std::move(x));
      }
    }
    // Rules that hold parts of one variable (v290 idle and at the wage level, qe outside its market
    // and the land's) make one statement of it.
    for (std::size_t k = 0; k < part.size(); ++k)
      for (std::size_t j = part.size(); j-- > k + 1;) {
        if (part[j].variable != part[k].variable) continue;
        if (part[k].components.empty() || part[j].components.empty()) part[k].components.clear();
        else part[k].components.insert(part[k].components.end(), part[j].components.begin(), part[j].components.end());
        std::sort(part[k].components.begin(), part[k].components.end());
        part[k].components.erase(std::unique(part[k].components.begin(), part[k].components.end()), part[k].components.end());
        part.erase(part.begin() + static_cast<std::ptrdiff_t>(j));
      }
    for (Exogenous& x : part) {
      columns -= x.components.empty() ? variable_columns(s, db, {x.variable}) : static_cast<std::int64_t>(x.components.size());
      out.push_back(std::move(x));
    }
  }
  if (s.squared_by_blocks && rows >= 0 && columns >= 0) return square_by_blocks(s, db, vars, role, endogenous, out);
  std::vector<Exogenous> squared = square_by_count(s, db, vars, role, endogenous, out, rows, columns);
  // The components surplus on their rows exogenous before the count, which then fixes as many fewer.
  if (!s.matched_closure && rows >= 0 && columns >= 0)
    if (const std::optional<NarrowLayer> layer = narrow_layer(s, db, squared)) {
      std::vector<Exogenous> surplus;
      for (Exogenous& x : surplus_columns(*layer))  // not a role's variable the count freed
        if (std::none_of(out.begin(), out.end(), [&](const Exogenous& o) { return o.variable == x.variable && o.components.empty(); }))
          surplus.push_back(std::move(x));
      for (const Exogenous& x : surplus) {
        columns -= static_cast<std::int64_t>(x.components.size());
        const auto held = std::find_if(out.begin(), out.end(), [&](const Exogenous& o) { return o.variable == x.variable; });
        if (held == out.end()) {
          const bool whole = static_cast<std::int64_t>(x.components.size()) == variable_columns(s, db, {x.variable});
          out.push_back(whole ? Exogenous{x.variable, {}} : x);
          continue;
        }
        held->components.insert(held->components.end(), x.components.begin(), x.components.end());
        std::sort(held->components.begin(), held->components.end());
      }
      if (!surplus.empty()) squared = square_by_count(s, db, vars, role, endogenous, out, rows, columns);
    }
  if (s.matched_closure && rows >= 0 && columns >= 0)
    if (const std::optional<ForeseenPattern> f = foreseen_pattern(s, db)) return matched_exogenous(s, *f, vars, role, out, squared);
  return squared;
}

std::string closure_statements(const std::vector<ClosureVariable>& vars, const std::vector<ClosureChoice>& exo) {
  std::string t;
  for (Role r : {Role::technology, Role::tax, Role::endowment, Role::population, Role::preference, Role::slack,
                 Role::numeraire, Role::timing, Role::unheld}) {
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

std::int32_t shocked_variable(const Simulation& s) {
  for (const Exogenous& x : s.closure) {
    const std::size_t k = static_cast<std::size_t>(x.variable - 1);
    if (k < s.variables.size() && role_of(s.variables[k].name) == Role::timing) continue;
    return x.variable;
  }
  return 0;
}

std::vector<Shock> simulation_shocks(const Database& db) {
  const Simulation& s = db.simulation;
  const std::vector<ClosureVariable> vars = closure_variables(s);
  // The variables the closure holds whole, less the one the simulation's own line shocks.
  const std::int32_t first = shocked_variable(s);
  std::vector<ClosureChoice> exo;
  for (const Exogenous& x : s.closure)
    if (x.components.empty() && x.variable != first) exo.push_back({x.variable, Role::endogenous});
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

bool components_reached(const Simulation& s, const Database& db, const EquationData& e, const BlockData& b,
                        std::vector<char>& hit) {
  return !rowless(s, db, e) && reached(s, db, e, b, hit);
}

}  // namespace fensyn
