// What the equation groups need of the data: the elements of the sets whose subset maps their
// columns take into a variable's set (each but set 52 holds every element of that set, so that the
// map is the identity and every column of the routines lies in the variable), and the values their
// rows divide by.
#include <algorithm>
#include <map>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

// Set 52 (in ENDW and set 10), the endowments whose supply E_qes2B transforms in the CET land
// regions, holds the sluggish endowment only. The mobile one (e1) has E_qes1 (pes = pe) in every
// region, and in a CET land region its E_qes2B rows would be a combination of E_qes1, E_peb3 and
// E_pe1 but for one entry on a generic column; with two such regions or more (scale 2 on) a row of
// each pair would depend on the others, and no closure would make the step's matrix nonsingular.
// The others hold the whole set they map into at every scale (the regions, the commodities, the
// activities, the endowments of the variant): a set left at the base elements would leave the
// rows of E_qca1 (set 69), E_toghg (142) and E_pds3 (911) off the larger sets' other elements, and
// their variables there (qca, pds) explained by nothing, free to absorb whatever the rows they lie
// in leave, through entries that are small beside those rows' largest.
const std::vector<std::string>* equation_stretch_set(const Database& db, std::int32_t n) {
  static const std::vector<std::string> sluggish{"e2"};
  constexpr std::int32_t kRegions = 1, kComm = 2, kActivities = 5, kEndw = 6;
  static const std::map<std::int32_t, std::int32_t> whole = {
      {16, kEndw}, {129, kEndw}, {69, kActivities}, {134, kActivities}, {43, kRegions}, {142, kComm}, {911, kComm},
  };
  if (n == 52) return &sluggish;
  const auto it = whole.find(n);
  return it == whole.end() ? nullptr : &db.set(it->second).elements;
}

// The land supply curve's COEF_Z3 = exp(COEF_B1 (COEF_G1 - LANDSUPPLY / LANDSUPPLYI)) - 1 divides
// the rows of E_p_landsupplyB: LANDSUPPLYI at 0.8 of the supply keeps the ratio off the whole
// numbers COEF_G1 takes, so that no region's COEF_Z3 is 0.
void equation_stretch_values(Database& db) {
  constexpr std::int32_t kLandSupplyI = 1013;
  if (static_cast<std::int32_t>(db.coefs.size()) < kLandSupplyI) return;
  for (float& v : db.coef(kLandSupplyI).reals) v *= 0.8F;
  // E_slackprag and E_slacksvces weigh pop and yp by a scalar (c00294, c00297) times a regional
  // weight (c00295, c00298); a record carries one coefficient, so the scalars are 1 and the
  // regional weights alone price the private price index that balances the rows.
  for (const std::int32_t scalar : {294, 297}) std::fill(db.coef(scalar).reals.begin(), db.coef(scalar).reals.end(), 1.0F);
  // The land supply curve's parameters COEF_B1, COEF_G1 and COEF_G1_I (the values read, 1019 to
  // 1021, and their tables by year, 1015 to 1017): B1 of 1.1 to 1.6 and G1 = G1_I of 2.1 to 2.6 by
  // region, so that COEF_Z1 = exp(B1 (G1 - (G1 / G1_I)^H1)) - 1 and COEF_Z2 = exp((G1 - 0.5) B1) - 1,
  // which the rows of E_d_b1 and E_d_a1 divide by, are not 0 in any region.
  // INTREG (GHG_REG_INT) takes the regions where c01071 is above 0: the last region left out, so
  // that E_d_NOMCTAX2 and E_DVCO2TRA2 hold there (set 905) and the first forms elsewhere.
  constexpr std::int32_t kIntWeight = 1071;
  if (static_cast<std::int32_t>(db.coefs.size()) >= kIntWeight && !db.coef(kIntWeight).reals.empty())
    db.coef(kIntWeight).reals.back() = 0.0F;
  constexpr std::int32_t kB1Table = 1015, kB1 = 1019;
  if (static_cast<std::int32_t>(db.coefs.size()) < kB1 + 2) return;
  for (std::int32_t c = kB1Table; c <= kB1 + 2; ++c) {
    if (c == kB1Table + 3) continue;  // c01018, COEF_A1, is not one of them
    CoefData& x = db.coef(c);
    if (x.sets.empty() || x.reals.empty()) continue;
    const std::size_t regions = static_cast<std::size_t>(std::max(db.size(x.sets.back()), 1));
    const std::size_t inner = x.reals.size() / regions;  // the years, first index fastest
    const bool curve = c == kB1Table || c == kB1;
    for (std::size_t k = 0; k < x.reals.size(); ++k) {
      const float step = 0.1F * static_cast<float>((k / std::max<std::size_t>(inner, 1)) % 6 + 1);
      x.reals[k] = (curve ? 1.0F : 2.0F) + step;
    }
  }
}

}  // namespace fensyn
