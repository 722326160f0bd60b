// What the equation groups need of the data: the elements of the sets whose subset maps their
// columns take into a variable's set (each holds every element of that set, so that the map is
// the identity and every column of the routines lies in the variable), and the values their rows
// divide by.
#include <map>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

const std::vector<std::string>* equation_stretch_set(std::int32_t n) {
  static const std::vector<std::string> endowments{"e1", "e2"}, activities{"a1", "a2", "c1"},
      commodities{"c1", "c2", "c3"}, regions{"r1", "r2", "r3"};
  static const std::map<std::int32_t, const std::vector<std::string>*> sets = {
      {16, &endowments},  {52, &endowments},   {129, &endowments}, {69, &activities}, {134, &activities},
      {43, &regions},
      {142, &commodities}, {911, &commodities},
  };
  const auto it = sets.find(n);
  return it == sets.end() ? nullptr : it->second;
}

// The land supply curve's COEF_Z3 = exp(COEF_B1 (COEF_G1 - LANDSUPPLY / LANDSUPPLYI)) - 1 divides
// the rows of E_p_landsupplyB: LANDSUPPLYI at 0.8 of the supply keeps the ratio off the whole
// numbers COEF_G1 takes, so that no region's COEF_Z3 is 0.
void equation_stretch_values(Database& db) {
  constexpr std::int32_t kLandSupplyI = 1013;
  if (static_cast<std::int32_t>(db.coefs.size()) < kLandSupplyI) return;
  for (float& v : db.coef(kLandSupplyI).reals) v *= 0.8F;
}

}  // namespace fensyn
