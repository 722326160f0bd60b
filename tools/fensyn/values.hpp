// What each read coefficient of the synthetic database measures, as FENMOR's formulas and equations
// use it, and the database with every value scaled (a change of the money unit).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

enum class Measure {
  value,       // a flow or stock in money terms
  price,       // money per physical unit (the land price, the carbon tax)
  quantity,    // a physical amount: population, land, labour, emissions, margin quantities
  share,       // a share, a weight or a distribution parameter (a ratio, free of units)
  elasticity,  // an elasticity or substitution parameter
  parameter,   // a constant of a formula: curve parameters, bounds, years, the version
  indicator,   // a switch, a 0/1 table, a tree, the data of a set formula's test
  mapping,     // an integer position or sign
  text,        // a string-valued coefficient
  unused,      // read to fill a READ; no formula or equation of the run uses it
};
std::string_view measure_name(Measure m);

struct ReadMeasure {
  std::int32_t coef = 0;
  Measure measure = Measure::unused;
};
// One row per coefficient the database reads, in number order.
const std::vector<ReadMeasure>& read_measures();
// The measure of coefficient c; throws Error for a coefficient the table does not name.
Measure measure_of(std::int32_t c);
// Whether a change of the money unit scales what the measure measures: values, and prices in money
// per physical unit.
bool in_money(Measure m);
// Every read coefficient in money (in_money) multiplied by factor, in place: the same economy in
// another money unit. Throws Error for a read coefficient the table does not name.
void scale_values(Database& db, float factor);

}  // namespace fensyn
