// The equations of the synthetic database: equations 1 to 421 at their statement places, each with
// its blocks in the order the equation groups build them (compiled routines and generic records),
// taken from the groups' own tables so that the generic records the run reads are the ones the
// groups ask for, in their order.
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <span>

#include "model/equations/food_trade_equations.hpp"
#include "model/equations/ghg_tax_equations.hpp"
#include "model/equations/investment_equations.hpp"
#include "model/equations/land_equations.hpp"
#include "model/equations/market_equations.hpp"
#include "model/equations/nests/nest_submatrices.hpp"
#include "model/equations/production_equations.hpp"
#include "model/equations/retail_equations.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

namespace {

constexpr std::int32_t kFirstPlace = 2317, kLastPlace = 4012, kEquations = 421, kGeneric = 574;

void add(std::vector<const equation_group::Equation*>& out, std::span<const equation_group::Equation> s) {
  for (const equation_group::Equation& e : s) out.push_back(&e);
}

}  // namespace

// The equations in the order the groups m00195 to m00246 build them.
std::vector<const equation_group::Equation*> built_equations() {
  using Table = const equation_group::Group& (*)(std::int32_t);
  struct Part {
    Table table;
    std::int32_t first, last;
  };
  std::vector<const equation_group::Equation*> out;
  const auto add_parts = [&](std::initializer_list<Part> parts) {
    for (const Part& p : parts)
      for (std::int32_t n = p.first; n <= p.last; ++n) add(out, p.table(n).equations);
  };
  add_parts({{&production_equations::table, 195, 199},
             {&market_equations::table, 200, 204},
             {&investment_equations::table, 205, 210},
             {&food_trade_equations::table, 211, 217}});
  add(out, food_trade_equations::equations_218_222());
  using nest_equations::Eq;
  for (int n = 0; n < 20; ++n)
    for (Eq e : {Eq::pfa, Eq::qfa, Eq::qo}) out.push_back(&nest_equations::equation(n, e));
  add_parts({{&land_equations::table, 230, 235}, {&ghg_tax_equations::table, 236, 239}, {&retail_equations::table, 240, 246}});
  return out;
}

namespace {

const submatrix_frame::Submatrix* first_compiled(const equation_group::Equation& e) {
  for (const submatrix_frame::Submatrix* s : e.places)
    if (s) return s;
  return nullptr;
}

// The variable an equation E_x is named after (x, or x without a last capital or digit); 0: none.
std::int32_t own_variable(std::string_view eq, const std::vector<VariableData>& vars) {
  if (eq.rfind("E_", 0) != 0) return 0;
  std::string x(eq.substr(2));
  for (int tries = 0; tries < 2 && !x.empty(); ++tries) {
    for (const VariableData& v : vars)
      if (v.name == x) return v.number;
    const char last = x.back();
    if (!((last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9'))) break;
    x.pop_back();
  }
  return 0;
}

// Each of args at the first index of sets over the same set not taken yet (1-based), or, with
// extras allowed, at an extra index over its own set; empty when one cannot be placed.
std::vector<std::int32_t> place(const std::vector<std::int32_t>& args, const std::vector<std::int32_t>& sets,
                                std::vector<std::int32_t>* extras) {
  std::vector<std::int32_t> pos;
  std::vector<bool> taken(sets.size(), false);
  for (std::int32_t a : args) {
    std::int32_t at = 0;
    for (std::size_t k = 0; k < sets.size() && at == 0; ++k)
      if (!taken[k] && sets[k] == a) {
        taken[k] = true;
        at = static_cast<std::int32_t>(k) + 1;
      }
    if (at == 0 && extras) {
      extras->push_back(a);
      at = static_cast<std::int32_t>(sets.size() + extras->size());
    }
    if (at == 0) return {};
    pos.push_back(at);
  }
  return pos;
}

}  // namespace

std::vector<ModelEquation> model_equations() {
  std::vector<ModelEquation> out;
  std::int32_t place = kFirstPlace;
  for (const equation_group::Equation* e : built_equations()) {
    ModelEquation m;
    m.number = e->number;
    m.name = std::string(e->name);
    if (const submatrix_frame::Submatrix* s = first_compiled(*e)) {
      m.statement = s->igno;
      for (std::int32_t k = 0; k < s->neq; ++k) m.sets.push_back(s->indices[static_cast<std::size_t>(k)].set);
    }
    for (const submatrix_frame::Submatrix* s : e->places) {
      ModelPlace p;
      p.number = place++;
      if (s) {
        p.routine = s->number;
        p.variable = s->vcno;
        p.variable_name = std::string(s->variable);
        for (std::int8_t a : s->var_args) p.var_args.push_back(a);
        for (std::int32_t c : s->coefs)
          if (c > 0) p.coefs.push_back(c);
        p.constant = s->body == nullptr && s->constant != 0.0F;
      }
      m.places.push_back(p);
    }
    out.push_back(std::move(m));
  }
  std::int32_t generic = 0;
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (out[k].number != static_cast<std::int32_t>(k) + 1)
      throw Error("E-The equation groups build equation " + std::to_string(out[k].number) + " where equation " +
                  std::to_string(k + 1) + " comes next");
    for (const ModelPlace& p : out[k].places) {
      if (p.routine != 0 && p.routine != p.number)
        throw Error("E-Submatrix place " + std::to_string(p.number) + " holds routine s" + std::to_string(p.routine));
      if (p.routine == 0) ++generic;
    }
  }
  if (out.size() != kEquations || place != kLastPlace + 1 || generic != kGeneric)
    throw Error("E-The equation groups build " + std::to_string(out.size()) + " equations, places to " +
                std::to_string(place - 1) + ", " + std::to_string(generic) + " generic");
  return out;
}

std::vector<EquationData> fenmor_equations(const std::vector<ModelEquation>& model,
                                           const std::vector<VariableData>& vars, std::span<const OwnVariable> table) {
  constexpr std::int32_t none = std::numeric_limits<std::int32_t>::max();
  const auto sets_of = [&](std::int32_t v) -> const std::vector<std::int32_t>& {
    return vars.at(static_cast<std::size_t>(v - 1)).sets;
  };
  // The variables the compiled routines hold, and those the wholly generic equations own: the one
  // the table gives, else the variable named after the equation.
  std::set<std::int32_t> held, owned;
  for (const ModelEquation& m : model)
    for (const ModelPlace& p : m.places)
      if (p.routine != 0) held.insert(p.variable);
  std::map<std::int32_t, std::int32_t> own_of, picked_as;
  for (const ModelEquation& m : model) {
    if (std::any_of(m.places.begin(), m.places.end(), [](const ModelPlace& p) { return p.routine != 0; })) continue;
    std::int32_t v = 0;
    bool listed = false;
    std::int32_t before = 0;
    for (const OwnVariable& o : table)
      if (o.equation == m.name) v = o.number, before = o.before, listed = true;
    if (!listed) v = own_variable(m.name, vars);
    if (v <= 0 || v > static_cast<std::int32_t>(vars.size()))
      throw Error("E-No variable of its own for the wholly generic equation " + m.name);
    if ((listed && held.count(v)) || !owned.insert(v).second)
      throw Error("E-The variable " + vars[static_cast<std::size_t>(v - 1)].name + " of " + m.name +
                  " is held by a compiled routine or another equation");
    own_of[m.number] = v;
    picked_as[m.number] = before > 0 ? before : v;
  }
  std::vector<EquationData> out;
  // The variables of the generic records so far: the equations' own, as the invented records were
  // picked.
  std::set<std::int32_t> taken;
  for (const auto& [eq, v] : picked_as) taken.insert(v);
  std::int32_t record = 0;
  for (const ModelEquation& m : model) {
    EquationData e;
    e.number = m.number;
    e.name = m.name;
    e.statement = m.statement;
    e.sets = m.sets;
    const bool wholly_generic = std::none_of(m.places.begin(), m.places.end(), [](const ModelPlace& p) { return p.routine != 0; });
    std::int32_t own = 0;
    if (wholly_generic) {
      own = picked_as.count(m.number) ? picked_as[m.number] : 0;
      e.sets = own > 0 ? sets_of(own) : std::vector<std::int32_t>{};
    }
    std::vector<std::int32_t> used;
    // The variable an equation with compiled blocks is named after (E_pga: pga), over its sets:
    // its first generic record rests on it where no other record takes it, so that the equation
    // reaches a column of its own.
    std::int32_t named = 0;
    if (!wholly_generic)
      if (const std::int32_t v = own_variable(m.name, vars); v > 0 && sets_of(v) == e.sets && !taken.count(v)) named = v;
    for (const ModelPlace& p : m.places)
      if (p.routine != 0 && p.variable == named) named = 0;
    std::int32_t below = 0;  // the variable of the block before
    for (std::size_t k = 0; k < m.places.size(); ++k) {
      const ModelPlace& p = m.places[k];
      BlockData b;
      b.place = p.number;
      if (p.routine != 0) {
        b.variable = p.variable;
        b.fixed_entry = p.constant;
        b.reads = p.coefs;
        // The occurrence of a routine's variable: each argument at the equation index its default
        // column takes where that index is over the argument's own set, else at an extra index.
        const std::vector<std::int32_t>& args = sets_of(b.variable);
        for (std::size_t j = 0; j < args.size(); ++j) {
          const std::int32_t k = j < p.var_args.size() ? p.var_args[j] : 0;
          if (k > 0 && k <= static_cast<std::int32_t>(e.sets.size()) &&
              e.sets[static_cast<std::size_t>(k - 1)] == args[j]) {
            b.var_pos.push_back(k);
          } else {
            b.extra_sets.push_back(args[j]);
            b.var_pos.push_back(static_cast<std::int32_t>(e.sets.size() + b.extra_sets.size()));
          }
        }
        below = std::max(below, b.variable);
        used.push_back(b.variable);
        e.blocks.push_back(b);
        continue;
      }
      // The emission equations place a few generic blocks above a given variable.
      for (const auto& [place, floor] : {std::pair{3743, 380}, {3746, 380}, {3754, 346}, {3755, 346}})
        if (p.number == place) below = std::max(below, floor);
      std::int32_t above = none;  // the variable of the next compiled block
      std::int32_t after = 0;     // the generic places after this one before it
      for (std::size_t j = k + 1; j < m.places.size() && above == none; ++j) {
        if (m.places[j].routine != 0) above = m.places[j].variable;
        else ++after;
      }
      // The generic record's variable: its equation's own where it has one, else the first in
      // ascending order over all of the equation's sets, then over its first sets; where no
      // variable lies between its neighbours, the first unused one over the sets.
      auto free = [&](std::int32_t v) { return std::find(used.begin(), used.end(), v) == used.end(); };
      std::int32_t pick = 0;
      if (own > 0 && k == 0) pick = own;
      if (pick == 0 && named > 0 && free(named)) pick = named;
      // The emission equations give the variable of two generic blocks.
      // E_ETAXREVD and E_ETAXREVM: two variables of their own above 380.
      for (const auto& [place_no, v] : {std::pair{3690, 368}, {3729, 368}, {3743, 381}, {3746, 382}})
        if (p.number == place_no && free(v)) pick = v;
      // Within each step, a variable that no routine holds comes first (the homogeneity check
      // weighs it 0, so the record leaves the check of the compiled rows as it is).
      // An ordered pick leaves room for the generic places after it.
      // A wholly generic equation's records take a variable no other record takes before one that
      // no routine holds, so that the chains of such equations reach columns of their own.
      constexpr int kFreshFirst[4] = {0, 2, 1, 3};
      for (int next = 0; next < 16 && pick == 0; ++next) {
        const int step = wholly_generic ? next / 4 * 4 + kFreshFirst[next % 4] : next;
        const int pass = step / 2;
        const bool fresh_only = step % 2 == 0;  // first a variable no other record takes
        const auto fits = [&](std::int32_t v) {
          return pass % 4 < 2 ? sets_of(v) == e.sets : !place(sets_of(v), e.sets, nullptr).empty() || sets_of(v).empty();
        };
        const auto room = [&](std::int32_t from) {
          std::int32_t n = 0;
          for (std::int32_t w = from + 1; w < above && w <= static_cast<std::int32_t>(vars.size()); ++w)
            n += fits(w) && free(w) ? 1 : 0;
          return n;
        };
        // Over some of the equation's sets: the variable over the most of them, so that the rows
        // of one equation do not all meet the same few columns.
        std::size_t most = 0;
        if (pass % 4 >= 2 && pass < 4)
          for (const VariableData& v : vars)
            if (v.number > below && v.number < above && fits(v.number) && free(v.number) &&
                (!fresh_only || !taken.count(v.number)) && room(v.number) >= after)
              most = std::max(most, v.sets.size());
        for (const VariableData& v : vars) {
          const bool ordered = pass < 4 ? v.number > below && v.number < above : true;
          const bool weightless = pass % 2 == 1 || !held.count(v.number);
          if (ordered && fits(v.number) && weightless && free(v.number) && (!fresh_only || !taken.count(v.number)) &&
              (pass >= 4 || room(v.number) >= after) && v.sets.size() >= most) {
            pick = v.number;
            break;
          }
        }
      }
      if (pick == 0) throw Error("E-No variable for generic record " + std::to_string(p.number) + " of " + m.name);
      b.variable = pick;
      b.generic = true;
      taken.insert(pick);
      if (sets_of(pick) != e.sets) b.var_pos = place(sets_of(pick), e.sets, &b.extra_sets);
      // Entries: the equation's own variable 1, every other record a value of 1.1 to 1.6 in turn
      // (not dyadic, varied from record to record, so that no two rows coincide by chance).
      b.own = pick == own || pick == named;
      b.constant = b.own ? 1.0F : 1.0F + static_cast<float>(record % 6 + 1) / 10.0F;
      ++record;
      below = std::max(below, pick);
      used.push_back(pick);
      e.blocks.push_back(b);
    }
    // A moved equation: its own record on its variable, over that variable's sets; its other
    // records keep their variables where these lie over the new sets, else enter nothing (on the
    // scalar v3 with 0), as does a record that took the new own variable itself (a second entry
    // in the own record's positions, which the program's LU refuses).
    if (wholly_generic && own > 0 && own != own_of[m.number]) {
      e.sets = sets_of(own_of[m.number]);
      for (BlockData& b : e.blocks) {
        b.var_pos.clear();
        b.extra_sets.clear();
        if (b.own) {
          b.variable = own_of[m.number];
          continue;
        }
        const std::vector<std::int32_t>& sets = sets_of(b.variable);
        if (sets == e.sets && b.variable != own_of[m.number]) continue;
        b.var_pos = place(sets, e.sets, nullptr);
        if ((b.var_pos.empty() && !sets.empty()) || b.variable == own_of[m.number]) {
          b.var_pos.clear();
          b.variable = 3;
          b.constant = 0.0F;
        }
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

void check_one_block_per_variable(const std::vector<EquationData>& eqs, const std::vector<VariableData>& vars) {
  for (const EquationData& e : eqs) {
    std::map<std::int32_t, std::int32_t> place_of;
    for (const BlockData& b : e.blocks) {
      if (b.generic && b.coef == 0 && b.constant == 0.0F) continue;  // enters nothing
      const auto [at, fresh] = place_of.emplace(b.variable, b.place);
      if (!fresh)
        throw Error("E-Equation " + e.name + " holds two blocks on the variable " +
                    vars.at(static_cast<std::size_t>(b.variable - 1)).name + " (places " + std::to_string(at->second) +
                    " and " + std::to_string(b.place) + "): the program's LU stops at the repeated entries");
    }
  }
}

std::vector<std::int32_t> generic_owners(const std::vector<EquationData>& eqs) {
  std::vector<std::int32_t> out;
  for (const EquationData& e : eqs)
    for (const BlockData& b : e.blocks)
      if (b.generic) out.push_back(e.number);
  return out;
}

}  // namespace fensyn
