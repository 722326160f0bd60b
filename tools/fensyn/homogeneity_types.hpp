// The value-price-quantity types of the database's variables, which the homogeneity checks read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

// The type of variable v (1-based): the one type_variables() or make_homogeneous() decided, else
// 'n' (weighed 0) for a variable that only generic records hold, their entries being invented
// constants; else by FENMOR's naming, prices 'p', quantities 'q' and values 'v' (incomes, land and emission levels as
// their meaning says), and 'n' for the shifters, tax rates, slacks and the rest, which a uniform
// change of prices or quantities leaves where they are.
char homogeneity_type(const Simulation& s, std::int32_t v);

// Types every variable: by FENMOR's names where a routine holds it, else 'n' (with `homogeneous`,
// the invented variables that the compiled blocks of their equations price are prices).
void type_variables(Simulation& s, bool homogeneous = false);

// Whether a variable's name is invented (v and the variable's number): it says nothing of its kind.
bool invented(const std::string& name);

// The generic record at a place (2317 to 4012); throws Error where the place holds none.
BlockData& generic_block(Simulation& s, std::int32_t place);

// One generic record made FENMOR's term: its place, its variable, the block index of each of the
// variable's arguments (empty: the equation's in order), the block's extra index sets, and its
// entries: a coefficient at its block indices with a sign, or (coef 0) a constant.
struct TrueRecord {
  std::int32_t place;
  const char* variable;
  std::vector<std::int32_t> var_pos, extra_sets;
  std::int32_t coef;
  std::vector<std::int32_t> coef_pos;
  char sign;
  float constant = 0.0F;
};
// Each record of the table in place of the generic record at its place; throws Error where the
// place holds no generic record or the variable is not known.
void place_records(Simulation& s, const std::vector<TrueRecord>& table);

// The generic records that carry FENMOR's own terms (the accounting identities, GDP and the trade
// and Armington prices), in place of the invented ones at their places.
void place_true_records(Simulation& s, const Database& db);
// Whether E_slackfood makes the households' food quantity of their real spending (the default
// database: neither the make matrix, the make record nor --income-share), v140 and v166 then
// quantities.
bool food_on_real_spending(const Database& db);
// Whether the margin's makers emit as the other activities do and E_qpms is qpms = qpm, so that their
// rows balance under a real change: the balanced accounts, but the make supply (whose margin is made by
// two activities that emit nothing) and the make record.
bool makers_emit(const Database& db);

// The generic records whose rows the compiled blocks weigh in money (value_records.cpp): each
// entry scales with the values as its row does over its column, so that a change of the money
// unit leaves every percentage result where it is.
void place_value_records(Simulation& s);
// The world's investment and saving accounts on their own scalars (Database::walras_records), after
// place_value_records(), whose E_walras_dem records they replace.
void place_walras_records(Simulation& s);

// The records of the equations of a change of a value (the trade balances, the tax revenue's
// change) with FENMOR's terms, their own variables changes in money, typed values with their levels.
void place_change_records(Simulation& s);

// The records that link the greenhouse-gas tax revenues' changes to the emission taxes' (after
// place_change_records(), which makes those changes in money).
void place_revenue_links(Simulation& s);

// The generic records that stand for a total of quantities whose shares the compiled blocks weigh,
// at 1 and typed quantities (after type_variables()).
void place_share_totals(Simulation& s);

// The generic records made homogeneous under the nominal check as far as they can be: FENMOR's own
// terms where the table has them (place_true_records()), then the constants: in each equation
// whose compiled blocks hold no price or value, the constants on prices and values sum to 0 over
// each row, the last such record that is not the equation's own variable taking up the rest; where
// there is none, an invented variable that only such equations hold becomes a price, else the last
// record on a variable that weighs nothing moves to a price or value of the equation's sets. The
// equations left unbalanced.
std::vector<std::int32_t> make_homogeneous(Simulation& s, const Database& db);

}  // namespace fensyn
