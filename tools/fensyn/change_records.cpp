// The equations whose own variable is the change of a value: the trade balances E_del_tbalc and
// E_del_tbal and the value and price parts of the tax revenue's change, E_del_vtaxrev and
// E_DEL_ptaxrev. Their generic records carry FENMOR's terms: the own variable, an ordinary change
// in money, and in the revenue rows the flows of the tax bases that no routine of the row holds,
// each on its price; the own variables and the greenhouse-gas tax revenues are typed as the values
// they change, with their levels where a coefficient holds them.
#include <algorithm>
#include <string>

#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/homogeneity_types.hpp"

namespace fensyn {

namespace {

constexpr std::int32_t REG = 1, COMM = 2, ACTS = 5, ENDW = 6;
// Coefficients.
constexpr std::int32_t VDFP = 34, VMFP = 35, EVOS = 36, EVFP = 38, MAKES = 39, MAKEB = 40, VDGP = 43, VMGP = 44, VFOB = 59,
                       VCIF = 60, VMSB = 61, TBAL = 207, GHGTAXREVD = 1096, GHGTAXREVM = 1097;

// A flow of the revenue rows (one row per region, block index 1): its coefficient on a variable at
// the same block indices, over the block's extra index sets, with a sign.
struct Flow {
  const char* variable;
  std::vector<std::int32_t> pos, extra_sets;
  std::int32_t coef;
  char sign;
};

// The tax revenue's change in region r is 1/100 of the sum over the tax bases of the value at the
// price paid times (that price + the quantity) less the same at the price before the tax. Its row,
// 100 x change + the values before the tax on their prices - the values after it on theirs - the
// taxes on the quantities = 0, holds in compiled blocks the domestic and imported basic prices (the
// firms', the government's and the exports' basic values), the private purchases and every
// quantity; the rest are these flows.
const std::vector<Flow>& revenue_flows() {
  static const std::vector<Flow> f = {
      // The firms' purchases at purchasers' prices, domestic and imported (c, a).
      {"pfd", {2, 3, 1}, {COMM, ACTS}, VDFP, '-'},
      {"pfm", {2, 3, 1}, {COMM, ACTS}, VMFP, '-'},
      // The endowments (e, a): the income tax (EVFB - EVOS) and the endowment tax (EVFP - EVFB),
      // whose basic values on peb cancel (the compiled entry is EVFB - EVFB), so the owners' income
      // EVOS on pes and qes and the firms' payments EVFP on pfe.
      {"pes", {2, 3, 1}, {ENDW, ACTS}, EVOS, '+'},
      {"qes", {2, 3, 1}, {ENDW, ACTS}, EVOS, '+'},
      {"pfe", {2, 3, 1}, {ENDW, ACTS}, EVFP, '-'},
      // The output tax (MAKEB - MAKES): the make matrix at supply prices on ps and at basic prices
      // on the price of the activity's commodity (the invented variable 19).
      {"ps", {2, 3, 1}, {COMM, ACTS}, MAKES, '+'},
      {"v19", {2, 3, 1}, {COMM, ACTS}, MAKEB, '-'},
      // The government's purchases at purchasers' prices (c).
      {"pgd", {2, 1}, {COMM}, VDGP, '-'},
      {"pgm", {2, 1}, {COMM}, VMGP, '-'},
      // The export tax (VFOB - VXSB) on the exports from r (c, s), the tariff (VMSB - VCIF) on the
      // imports into r (c, s).
      {"pfob", {2, 1, 3}, {COMM, REG}, VFOB, '-'},
      {"pcif", {2, 3, 1}, {COMM, REG}, VCIF, '+'},
      {"pmds", {2, 3, 1}, {COMM, REG}, VMSB, '-'},
  };
  return f;
}

// An equation of a change of a value: its own variable (the record at own_place, entry `entry`),
// the coefficient that holds the variable's level (0: none does) and its flows (place, variable).
//
// The own variables are FENMOR's by the store's order, which follows the equations': variables 228
// to 230 (qmwcom, qow, qowu) are those of equations 157 to 159, so 231 and 232 are those of
// E_del_tbalc and E_del_tbal (160, 161); 404 to 411 (vexp to qimp) those of equations 407 to 414, so
// 413 and 416 those of E_del_vtaxrev and E_DEL_ptaxrev (416, 419). The store names none of them:
// each takes its equation's name without "E_", so that the closure finds it explained.
struct ChangeEquation {
  const char* equation;
  std::int32_t variable;
  std::int32_t own_place;
  float entry;
  std::int32_t level;
  std::vector<std::pair<std::int32_t, const char*>> flows;
};

const std::vector<ChangeEquation>& change_equations() {
  static const std::vector<ChangeEquation> t = {
      // E_del_tbalc(i,r): del_tbalc = VXW vxwfob / 100 - VMCIF vmwcif / 100, the compiled blocks'
      // hundredths. Its level VXW - VMCIF is in no coefficient (TBAL_s nets the FOB flows only).
      {"E_del_tbalc", 231, 2922, 1.0F, 0, {}},
      // E_del_tbal(r): del_tbal = VXWREGION vxwreg / 100 - VMWREGION vmwreg / 100, its level TBAL.
      {"E_del_tbal", 232, 2925, 1.0F, TBAL, {}},
      // E_del_vtaxrev(r) and E_DEL_ptaxrev(r): the revenue's change, all of it and its price part
      // (E_del_qtaxrev holds the quantity part). Its level, the revenue of the taxes on the firms',
      // the endowments', the output, the government's and the private purchases and on trade, is in
      // no coefficient: NETAXES also counts the investment taxes, which these rows leave out.
      {"E_del_vtaxrev",
       413,
       3969,
       100.0F,
       0,
       {{3941, "pfd"},
        {3942, "pfm"},
        {3943, "pes"},
        {3944, "qes"},
        {3947, "pfe"},
        {3948, "ps"},
        {3950, "v19"},
        {3953, "pgd"},
        {3954, "pgm"},
        {3966, "pfob"},
        {3967, "pcif"},
        {3968, "pmds"}}},
      {"E_DEL_ptaxrev",
       416,
       3996,
       100.0F,
       0,
       {{3978, "pfd"},
        {3979, "pfm"},
        {3980, "pes"},
        {3982, "pfe"},
        {3983, "ps"},
        {3984, "v19"},
        {3985, "pgd"},
        {3986, "pgm"},
        {3993, "pfob"},
        {3994, "pcif"},
        {3995, "pmds"}}},
      // E_ETAXREVD(fx,fu,r) and E_ETAXREVM: the change of the revenue of the tax on the emissions of
      // domestic (imported) use (variables 381 and 382, above 380 as the emission equations place
      // them), ETAXREV = ETAXRATE QGHGX xghg / 100 + QGHGX d_ghgtax_gasg, the compiled blocks the
      // two terms; the levels are the revenues GHGTAXREVD and GHGTAXREVM.
      {"E_ETAXREVD", 381, 3743, 1.0F, GHGTAXREVD, {}},
      {"E_ETAXREVM", 382, 3746, 1.0F, GHGTAXREVM, {}},
  };
  return t;
}

// The changes of the greenhouse-gas tax revenues and the coefficients of their levels (which the
// formula pass sets to 0: E_tpdghg's and E_tpmghg's rows weigh the other terms 0 too).
constexpr std::pair<const char*, std::int32_t> kRevenueLevels[] = {{"c_GHGTAXREVD", GHGTAXREVD}, {"c_GHGTAXREVM", GHGTAXREVM}};

VariableData& variable(Simulation& s, const std::string& name) {
  const auto v = std::find_if(s.variables.begin(), s.variables.end(), [&](const VariableData& x) { return x.name == name; });
  if (v == s.variables.end()) throw Error("E-No variable " + name);
  return *v;
}


bool holds(const EquationData& e, std::int32_t v) {
  return std::any_of(e.blocks.begin(), e.blocks.end(), [&](const BlockData& b) { return b.variable == v; });
}

// The records of other equations on an own variable move to the first invented variable over the
// same sets above it (else the last below it) that only generic records hold, that weighs nothing
// and that their equation does not hold yet: there they weigh nothing as before, and the own
// variable is its equation's alone.
void release(Simulation& s, const VariableData& own, const std::vector<std::int32_t>& reserved, const std::vector<bool>& routine) {
  const auto ours = [](std::int32_t place) {
    return std::any_of(change_equations().begin(), change_equations().end(), [&](const ChangeEquation& c) {
      return c.own_place == place || std::any_of(c.flows.begin(), c.flows.end(), [&](const auto& f) { return f.first == place; });
    });
  };
  const std::int32_t last = static_cast<std::int32_t>(s.variables.size());
  for (EquationData& e : s.equations)
    for (BlockData& b : e.blocks) {
      if (!b.generic || b.variable != own.number || ours(b.place)) continue;
      const auto fits = [&](std::int32_t n) {
        const VariableData& v = s.variables.at(static_cast<std::size_t>(n - 1));
        return invented(v.name) && v.sets == own.sets && v.kind == 'p' && v.vpq == 'n' && !routine[static_cast<std::size_t>(n)] &&
               !holds(e, n) && std::find(reserved.begin(), reserved.end(), n) == reserved.end();
      };
      std::int32_t to = 0;
      for (std::int32_t n = own.number + 1; n <= last && to == 0; ++n)
        if (fits(n)) to = n;
      for (std::int32_t n = own.number - 1; n >= 1 && to == 0; --n)
        if (fits(n)) to = n;
      if (to == 0) throw Error("E-No variable to take record " + std::to_string(b.place) + " off " + own.name);
      b.variable = to;
    }
}

}  // namespace

BlockData& generic_block(Simulation& s, std::int32_t place) {
  for (EquationData& e : s.equations)
    for (BlockData& b : e.blocks)
      if (b.place == place && b.generic) return b;
  throw Error("E-No generic record " + std::to_string(place));
}

void place_change_records(Simulation& s) {
  std::vector<bool> routine(s.variables.size() + 1, false);
  for (const EquationData& e : s.equations)
    for (const BlockData& b : e.blocks)
      if (!b.generic) routine.at(static_cast<std::size_t>(b.variable)) = true;
  std::vector<std::int32_t> reserved;
  for (const ChangeEquation& c : change_equations()) reserved.push_back(c.variable);
  for (const ChangeEquation& c : change_equations()) {
    VariableData& own = s.variables.at(static_cast<std::size_t>(c.variable - 1));
    release(s, own, reserved, routine);
    own.name = std::string(c.equation).substr(2);
    own.kind = 'c';
    own.vpq = 'v';
    own.level = c.level;
    BlockData& b = generic_block(s, c.own_place);
    b.variable = own.number;
    b.var_pos.clear();
    b.extra_sets.clear();
    b.coef = 0;
    b.coef_pos.clear();
    b.constant = c.entry;
    b.own = true;
    // Each flow a coefficient at the block indices of its variable.
    std::vector<TrueRecord> flows;
    for (const auto& [place, name] : c.flows) {
      const auto f = std::find_if(revenue_flows().begin(), revenue_flows().end(), [&](const Flow& x) { return name == std::string(x.variable); });
      if (f == revenue_flows().end()) throw Error(std::string("E-No flow on ") + name);
      flows.push_back({place, f->variable, f->pos, f->extra_sets, f->coef, f->pos, f->sign});
    }
    place_records(s, flows);
  }
  for (const auto& [name, level] : kRevenueLevels) {
    VariableData& v = variable(s, name);
    v.vpq = 'v';
    v.level = level;
  }
}

}  // namespace fensyn
