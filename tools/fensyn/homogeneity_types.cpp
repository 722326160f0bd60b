// The value-price-quantity types of the variables, from the blocks that hold them and their names,
// and the generic records' constants chosen so that every row is homogeneous under the nominal
// check.
#include "tools/fensyn/homogeneity_types.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace fensyn {

namespace {

char by_name(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The population, the capital stock at the start and at the end of the year, the labour force
  // and the world's capital goods are quantities.
  if (name == "pop" || name == "kb" || name == "ke" || name == "labforce" || name == "globalcgds") return 'q';
  if (invented(name) || name.empty()) return 'n';
  if (name.size() >= 5 && name.compare(name.size() - 5, 5, "slack") == 0) return 'n';
  // The margin prices of the routes (domestic and imported) are prices.
  if (name == "dmpds" || name == "mmpds") return 'p';
  // Incomes are values.
  if (name == "y" || name == "yp" || name == "yg" || name == "fincome") return 'v';
  // The real factor prices (a factor's price over the price index, E_pfactreal) and the land
  // price that E_qe3 makes of them, on which the land supply curve moves, weigh nothing.
  if (name == "pfactreal" || name == "p_lprice") return 'n';
  // The private demands per head (a quantity over the population) stay where they are when every
  // quantity moves; the emissions of use are quantities.
  if (name == "qpcpeq" || name == "qfbdg") return 'n';
  if (name == "xghg" || name == "xghgd" || name == "xghgm" || name == "xghgtot") return 'q';
  // So are the sums over the gases and the activities' own emissions where they are named
  // (Sizes::standard_emissions).
  if (name == "xghg_g" || name == "xghgd_g" || name == "xghgm_g" || name == "actghg") return 'q';
  // The land-augmenting technical changes that E_afaB adds to afa (p_alandc, p_alandc_com,
  // p_alandg) are shifters; the forest land's ordinary change d_lfor (LFOR's update) is a quantity.
  if (name.rfind("p_aland", 0) == 0) return 'n';
  if (name == "d_lfor") return 'q';
  // The land and emission variables "p_..." are percentage changes of their levels: land demand
  // and supply, the asymptote and the emissions are quantities.
  if (name.rfind("p_", 0) == 0) return 'q';
  switch (name[0]) {
    case 'p': return 'p';
    case 'q': return 'q';
    case 'v': return 'v';
    default: return 'n';
  }
}

bool nominal(char t) { return t == 'p' || t == 'v'; }

// The forest land, the level of d_lfor.
constexpr std::int32_t kLfor = 1001;

// The invented variables whose equations' compiled blocks say what they are: the rental price of
// capital (E_rental), the world price of capital goods (E_pcgdswld), the price of each activity's
// commodity (E_pca), the private price indices of agricultural goods and food (E_ppriag,
// E_ppriaf), the price of the supplies to the world (E_psw), the cif price of the imports
// (E_pm_cr) and the price of saving (E_psave) are prices; GDP at current prices (E_vgdp) and the
// government's spending (E_qga) are values, and so are the values of investment and of the
// government's purchases among GDP's parts (E_vINV, E_vgov).
char invented_type(const std::string& name) {
  if (name == "v241" || name == "v286" || name == "vINV" || name == "vgov") return 'v';
  // The world's export value, the regions' import price index and the price of their demands from
  // the world, which only their own sums hold.
  if (name == "vxwwld") return 'v';
  // The world's net investment and saving in value (E_walras_sup, E_walras_dem); their gap
  // walraslack weighs nothing, as a slack does.
  if (name == "walras_sup" || name == "walras_dem") return 'v';
  if (name == "pmwreg" || name == "pdw") return 'p';
  // Factor income's value and price (E_vfactinc, E_pfactinc), which only their own rows hold.
  if (name == "vfactinc") return 'v';
  if (name == "pfactinc") return 'p';
  // GDP's quantity index (variable 205, qgdp, which E_qgdp makes of GDP's parts) and the variables
  // that FENMOR names as quantities (qpriv, qgovt, ...; their rows carry FENMOR's terms) are
  // quantities, which the real check moves.
  if (name == "v205" || (!invented(name) && by_name(name) == 'q')) return 'q';
  // The emissions summed over the gases (E_xghg_g, E_xghgd_g, E_xghgm_g) and the activities' own
  // emissions, which move with their output (E_actghg), are quantities.
  if (name == "v335" || name == "v337" || name == "v338" || name == "v339") return 'q';
  // The quota total that E_p_EMISRQ_T makes of the weighted quotas (v377, which no other row holds)
  // is a quantity.
  if (name == "v377") return 'q';
  // So is the regions' emission total under the target that E_p_EMISETR_T makes of their shares (v355).
  if (name == "v355") return 'q';
  // The commodities' supply that E_qc holds without the make matrix (v236, which no other row holds),
  // and the activity's land demand total that E_p_tldemA sums (v306, held).
  if (name == "v236" || name == "v306") return 'q';
  static const std::set<std::string> prices = {"rental", "v257", "v19", "v409", "v285", "v284", "v261", "v417"};
  return prices.count(name) ? 'p' : 'n';
}

std::set<std::int32_t> routine_variables(const Simulation& s) {
  std::set<std::int32_t> held;
  for (const EquationData& e : s.equations)
    for (const BlockData& b : e.blocks)
      if (!b.generic) held.insert(b.variable);
  return held;
}

}  // namespace

bool invented(const std::string& name) {
  return name.size() > 1 && name[0] == 'v' && std::isdigit(static_cast<unsigned char>(name[1]));
}

char homogeneity_type(const Simulation& s, std::int32_t v) {
  const VariableData& d = s.variables.at(static_cast<std::size_t>(v - 1));
  if (d.vpq != ' ') return d.vpq;
  if (!routine_variables(s).count(v)) return 'n';
  return by_name(d.name);
}

void type_variables(Simulation& s, bool homogeneous) {
  const std::set<std::int32_t> held = routine_variables(s);
  for (VariableData& v : s.variables) {
    v.vpq = held.count(v.number) ? by_name(v.name) : homogeneous ? invented_type(v.name) : 'n';
    // The ordinary change of the forest land is LFOR's (its update adds d_lfor to it): the checks
    // weigh its column by LFOR / 100, as E_p_lprice weighs it against the land use.
    if (v.name == "d_lfor" && v.kind == 'c') v.level = kLfor;
  }
}

std::vector<std::int32_t> make_homogeneous(Simulation& s, const Database& db) {
  place_true_records(s, db);
  place_value_records(s);
  if (db.walras_records) place_walras_records(s);
  type_variables(s, true);
  // The food quantity (E_c1_r's v140) and the real spending it follows (E_slackfood's v166).
  if (food_on_real_spending(db))
    for (std::size_t v : {140U, 166U}) s.variables.at(v - 1).vpq = 'q';
  // E_pfactor's own variable (v91) is the price of the activity's factors, v91 = pva: a price, so
  // that the balancing below keeps its record on pva (a variable that weighs nothing took it to 0).
  for (const EquationData& e : s.equations)
    if (e.name == "E_pfactor")
      for (const BlockData& b : e.blocks)
        if (b.own) s.variables.at(static_cast<std::size_t>(b.variable - 1)).vpq = 'p';
  place_change_records(s);
  place_revenue_links(s);
  place_share_totals(s);
  // E_p_EMISSCQ_T weighs the emission quotas EMISSQ and EMISCQ, which their changes update, over their
  // total EMISSCQ_T, which the formula pass sets on the first pass only and no update moves: after the
  // first step the weights sum to the quotas' growth, so the row makes 100 times the total's change
  // over its first-pass level, an ordinary change of that index (100 at base), which steps add up. Its
  // record's total (place 3704) is that change on the balanced accounts; as a percentage change its
  // steps compounded apart from the quotas', and a real change left the row's other variable v354 at
  // (1 - 100 ln 1.01) / 1.2 = 4.1e-3 by Gragg. The accounts as generated keep their percentage change.
  if (db.zero_profit) {
    VariableData& total = s.variables.at(static_cast<std::size_t>(generic_block(s, 3704).variable - 1));
    total.kind = 'c';
    total.level_value = "100";
  }
  // The compiled blocks' rows are FENMOR's; their nominal sums are the data's. So only the
  // equations whose compiled blocks hold no price or value are balanced here, and a variable they
  // hold is free to be a price only where no other equation holds it.
  const std::set<std::int32_t> held = routine_variables(s);
  // A change variable's column weighs its level / 100, not 1: no constant balances it, the sums
  // below leave it out.
  const auto type = [&](std::int32_t v) {
    const VariableData& x = s.variables.at(static_cast<std::size_t>(v - 1));
    return x.kind == 'c' ? 'n' : x.vpq;
  };
  // An equation whose compiled blocks hold only quantities and the rest weighs 0 there.
  const auto wholly_generic = [&](const EquationData& e) {
    return std::none_of(e.blocks.begin(), e.blocks.end(), [&](const BlockData& b) { return !b.generic && nominal(type(b.variable)); });
  };
  std::set<std::int32_t> in_compiled, free;
  for (const EquationData& e : s.equations)
    if (!wholly_generic(e))
      for (const BlockData& b : e.blocks) in_compiled.insert(b.variable);
  for (VariableData& v : s.variables) {
    // An invented variable that only generic records hold may stand for a price: its type is free.
    if (!held.count(v.number) && !in_compiled.count(v.number) && invented(v.name) && v.kind == 'p' && v.vpq == 'n')
      free.insert(v.number);
  }
  // The entries a record gives each row: one for each element of its extra indices.
  const auto entries = [&](const BlockData& b) {
    double n = 1.0;
    for (std::int32_t set : b.extra_sets) n *= std::max(run_size(s, db, set), 0);
    return n;
  };
  std::vector<std::int32_t> unbalanced;
  for (bool changed = true; changed;) {
    changed = false;
    unbalanced.clear();
    for (EquationData& e : s.equations) {
      // A record that takes its entries from a coefficient carries FENMOR's own term: such an
      // equation is whole as it is.
      if (!wholly_generic(e) ||
          std::any_of(e.blocks.begin(), e.blocks.end(), [](const BlockData& b) { return b.coef != 0; }))
        continue;
      // The nominal sum of the constant records in each row (the compiled blocks balance by
      // themselves), and the record whose constant takes up the rest: the last one on a price or
      // value that is not the equation's own variable.
      double sum = 0.0;
      BlockData* last = nullptr;
      for (BlockData& b : e.blocks) {
        if (!b.generic || b.coef != 0 || !nominal(type(b.variable))) continue;
        sum += static_cast<double>(b.constant) * entries(b);
        if (!b.own && entries(b) > 0.0) last = &b;
      }
      if (std::fabs(sum) < 1e-6) continue;
      if (last == nullptr) {
        // An invented variable of the equation becomes a price that moves with the others.
        for (auto b = e.blocks.rbegin(); b != e.blocks.rend() && last == nullptr; ++b)
          if (b->generic && b->coef == 0 && !b->own && free.count(b->variable) && type(b->variable) == 'n' &&
              entries(*b) > 0.0) {
            s.variables.at(static_cast<std::size_t>(b->variable - 1)).vpq = 'p';
            last = &*b;
            changed = true;
            sum += static_cast<double>(b->constant) * entries(*b);
          }
      }
      if (last == nullptr) {
        // Else the last record on a variable that weighs nothing moves to a price or value of the
        // equation's sets that a routine holds (the own variable's kind), with the opposite entry.
        const BlockData* own = nullptr;
        for (const BlockData& b : e.blocks)
          if (b.own) own = &b;
        const char kind = own != nullptr ? type(own->variable) : 'p';
        for (auto b = e.blocks.rbegin(); b != e.blocks.rend() && last == nullptr && own != nullptr; ++b) {
          if (!b->generic || b->coef != 0 || b->own || nominal(type(b->variable))) continue;
          for (const VariableData& v : s.variables)
            if (v.number != own->variable && held.count(v.number) && v.vpq == kind && v.sets == e.sets &&
                std::none_of(e.blocks.begin(), e.blocks.end(), [&](const BlockData& x) { return x.variable == v.number; })) {
              b->variable = v.number;
              b->var_pos.clear();
              b->extra_sets.clear();
              b->constant = 0.0F;
              last = &*b;
              break;
            }
        }
      }
      if (last == nullptr) {
        unbalanced.push_back(e.number);
        continue;
      }
      last->constant = static_cast<float>(static_cast<double>(last->constant) - sum / entries(*last));
    }
  }
  return unbalanced;
}

}  // namespace fensyn
