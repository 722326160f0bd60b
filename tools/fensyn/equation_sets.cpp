// What the equation groups need of the data: the elements of the sets whose subset maps their
// columns take into a variable's set (each but set 52 holds every element of that set, so that the
// map is the identity and every column of the routines lies in the variable), and the values their
// rows divide by.
#include <algorithm>
#include <map>
#include <string_view>

#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/homogeneity_types.hpp"

namespace fensyn {

// Set 52 (in ENDW and set 10), the endowments whose supply E_qes2B transforms in the CET land
// regions, is the sluggish endowments but land, whose use there E_qes2C (the land-use nest's
// activities, qes = qcetland) and E_qes2D (the others, qes held) set. The data's one sluggish
// endowment (e2) is the land, so the set is empty: with e2 in it, every qes(e2, a, r) of those
// regions had two rows, and E_qes2B's pinned pes of the activities outside the nest to pe. The
// mobile one (e1) has E_qes1 (pes = pe) in every region, and its E_qes2B rows would be a
// combination of E_qes1, E_peb3 and E_pe1 but for one entry on a generic column.
// The others hold the whole set they map into at every scale (the regions, the commodities, the
// activities, the endowments of the variant): a set left at the base elements would leave the
// rows of E_qca1 (set 69), E_toghg (142) and E_pds3 (911) off the larger sets' other elements, and
// their variables there (qca, pds) explained by nothing, free to absorb whatever the rows they lie
// in leave, through entries that are small beside those rows' largest.
const std::vector<std::string>* equation_stretch_set(const Database& db, std::int32_t n) {
  static const std::vector<std::string> sluggish_but_land;
  constexpr std::int32_t kRegions = 1, kComm = 2, kActivities = 5, kEndw = 6, kCarried = 101;
  static const std::map<std::int32_t, std::int32_t> whole = {
      {16, kEndw}, {129, kEndw}, {69, kActivities}, {134, kActivities}, {43, kRegions}, {142, kComm}, {911, kCarried},
  };
  if (n == 52) return &sluggish_but_land;
  const auto it = whole.find(n);
  return it == whole.end() ? nullptr : &db.set(it->second).elements;
}

namespace {

// The land supply curve's COEF_Z3 = exp(COEF_B1 (COEF_G1 - LANDSUPPLY / LANDSUPPLYI)) - 1 divides
// the rows of E_p_landsupplyB, and 1 + COEF_Z3 weighs E_d_z3's entries. LANDSUPPLYI, the curve's
// base supply, is 0.8 of the land supply the formulas make of the data (LANDSUPPLY: the land use
// LDEM summed, plus LFOR), so that the ratio is 1.25 in every region, off the whole numbers and
// below the COEF_G1 of 2.1 to 2.6: COEF_Z3 is some 1.5 to 8, neither 0 nor -1. A LANDSUPPLYI
// apart from the land use let the ratio grow with the activities (51 at twenty sectors), and
// COEF_Z3 came out at exactly -1, which left E_d_z3 its own d_z3 entry alone.
void land_supply_base(Database& db) {
  constexpr std::int32_t kRegions = 1, kActs = 5, kLand = 17, kLdem = 14, kLfor = 1001, kLandSupplyI = 1013;
  if (db.coef(kLdem).reals.empty() || db.coef(kLfor).reals.empty() || db.coef(kLandSupplyI).reals.empty()) return;
  for (std::int32_t r = 1; r <= db.size(kRegions); ++r) {
    double supply = static_cast<double>(value(db, kLfor, {r}));
    for (std::int32_t l = 1; l <= db.size(kLand); ++l)
      for (std::int32_t a = 1; a <= db.size(kActs); ++a) supply += static_cast<double>(value(db, kLdem, {a, l, r}));
    value_at(db, kLandSupplyI, {r}) = static_cast<float>(0.8 * supply);
  }
}

// The value of the element named x in set n's list, 0-based; -1 where it is not there.
std::int64_t index_in(const Database& db, std::int32_t n, const std::string& x) {
  const std::vector<std::string>& e = db.set(n).elements;
  const auto it = std::find(e.begin(), e.end(), x);
  return it == e.end() ? -1 : it - e.begin();
}

// Whether activity a (0-based) makes a whole unit or more of a margin in region r (0-based).
bool makes_a_margin(const Database& db, std::int64_t a, std::int32_t r) {
  constexpr std::int32_t kMakeb = 40, kComm = 2, kMarg = 3, kActs = 5;
  const std::int64_t nc = db.size(kComm), na = db.size(kActs);
  for (const std::string& m : db.set(kMarg).elements) {
    const std::int64_t c = index_in(db, kComm, m);
    if (c >= 0 && db.coef(kMakeb).reals.at(static_cast<std::size_t>(c + nc * (a + na * r))) >= 1.0F) return true;
  }
  return false;
}

// The emissions DQGHGX(g, f, s, r) in proportion to the values that EI divides them by: the firms'
// VDFB + VMFB, the private VDPB + VMPB, the government's VDGB + VMGB, and for an endowment the
// activity's output MAKEB summed over the commodities, by a factor in the band 0.15 to 0.2 on both
// databases (its top, 0.2, unless --varied-gas-emissions: emission_step() below), at least half as
// much again as the repair's edge below (0.1), the households' and the endowment's larger
// (user_emission_share() below). The largest factor sets the
// gain of the gas-tax chains into the prices: at 0.175 to 0.475 (a commodity fuel 0.7 of it on the
// base database) the largest column of the inverse at scale 4 rested on a firm's gas-tax chain into
// the mobile endowment's split between two activities outside GMOEND_REG (3.92e7; 2.95e7 now, the
// column then on the chain's revenue row, whose gain is E_tfdghg's 100 / VDFP whatever the
// emissions). On the accounts as generated (no zero_profit), the make supply and the make record the
// margins' makers emit nothing: the gas tax on a maker's fuels is an output tax on the margin, whose
// price every route's margin carries into the region. Elsewhere they emit as the other activities do
// (makers_emit()), so that their emission rows (E_xghgdA, E_xghgmA, E_actghg, E_p_EMISSR_T) weigh their
// purchases and output and balance under a real change; with none those rows held their own emission
// variable alone.
// The emission intensity EI (emissions per value of use) and E_aghgg's weight on d_EI (100 / EI, 500
// to 667) trade against the gas-tax chains' gain into the prices (100 times the emissions over the
// value that E_tfdghg or E_toghg divides by): with a few units of emissions against values in the
// hundreds it was 100 / EI of some 30,000, against 1 on aghgg; with 0.35 to 0.95 the chains' gain
// five times today's. Below some 0.1 (100 / EI near 1,000) aghgg's entry falls under the repair's 1e-3 of
// its row, and the repair fixes the emissions in its place.
// From four regions on the government's fuels emit three quarters as much per value as the other
// emitters (0.15, 0.1125 to 0.15 with the gases varied, above the repair's edge; Database::government_emissions,
// else alike). The
// first step's largest column at scale 3 on the every-pinned-tariff closure lay on the government's
// gas-tax chain of its c1 imports (E_d_GHGTAX_GASG2(r2,c1,gov,r4), 6.350e3 every column solved), whose
// gain into its import price is 100 times the emissions per value: three quarters took it to 4.76e3
// (the condition 1.268e6 to 1.094e6), scales 2, 4 and 5 as they were, the government's own emission rows
// (E_d_EI, E_aghgg, whose weight goes as one over the emissions) below the line. At three regions the
// first step's figure is the same both ways and the data stay (README, "The government's fuels'
// emissions, and the transport from nine regions on").
// K twentieths (Database::government, 15 by default): with the government's fuel purchases a quarter
// (government_fuel_purchases() in land_stretch.cpp) its chain's K fell and the emission rows led, and
// 17 balanced the two at scale 4 (3.16e3 and 3.10e3 against 2.78e3 and 3.51e3 at 15), but parted the
// scale-4 technology shock's Gragg runs by 1.02e-4 (8.2e-5 at 15).
double government_emission_share(const Database& db, std::string_view user) {
  return db.government_emissions && user == "gov" && db.size(1) >= 4 ? db.government.emissions / 20.0 : 1.0;
}

// The position of the emissions' factor in its band (0 to 4): by default the band's top for every gas,
// fuel, user and region. A purchase's emission rows carry two inverse columns that pull apart through
// EI: its gas-tax chain's, K EI for each gas (K the chain's gain into the prices over 100, the same for
// every gas of the purchase), and its own emission rows' (E_d_EI and E_aghgg), F / EI (F some 500:
// aghgg, xghgd, xghgm and xghg 100 / EI each, the sums over the gases a third of it). With the factor
// varied by gas (--varied-gas-emissions: (g + 2f + 3s + r) mod 5, 0.15 to 0.2) a purchase's largest
// chain lay at its gas of the largest factor and its emission rows at the least: the top for every
// gas keeps each purchase's largest chain and lifts its least EI, so that the emission rows' columns
// fell from 3.32e3 to 2.52e3 (the firms' fuels) and from 4.59e3 to 3.55e3 (the government's) at scale 4
// (README, "The emissions per value by the purchase's gas-tax chain").
std::int32_t emission_step(const Database& db, std::int32_t g, std::int32_t f, std::int32_t s, std::int32_t r) {
  return db.varied_gas_emissions ? (g + 2 * f + 3 * s + r) % 5 : 4;
}

// Where a purchase has no gas-tax chain into the prices, or a weak one, its emissions per value can be
// larger: the households' gas taxes are exogenous (no row of their own), so their emissions enter the
// inverse only through their emission rows, whose columns go as one over EI; the endowment's gas-tax
// chain (E_toghg's output tax) has K near 1.2e3 against some 1.5e4 for a firm's fuel and 4e4 for the
// government's. With --heavier-user-emissions the households' fuels and the endowment emit one and a
// half times as much per value (0.3): their emission rows' columns under 1.7e3 at scales 4 and 5
// (3.30e3 and 2.75e3 with every user alike), the endowment's chain under 4e2; twice as much for the
// households lifted the scale-3 technology shock's Gragg pair from 7.9e-5 to 9.2e-5 (the tax revenue
// del_vtaxrev(r1)). By default (--even-user-emissions) every user's factor is alike: with the
// endowment's emissions following the activity's output (E_xghgdB, true_records.cpp) the heavier
// factors left the population shock's Gragg pairs at scales 3 and 5 at 1.1e-4 and 1.4e-4, on results
// some 1.5e-3 of the largest whose runs part by single precision's rounding; alike 4.4e-5 and 5.1e-5
// (README, "The real check's rows besides E_del_qtaxrev").
double user_emission_share(const Database& db, bool endowment, std::string_view user) {
  return !db.varied_user_emissions && (endowment || user == "hh") ? 1.5 : 1.0;
}

void emission_quantities(Database& db) {
  constexpr std::int32_t kDqghgx = 1053, kVdfb = 32, kVmfb = 33, kMakeb = 40, kVdgb = 41, kVmgb = 42, kVdpb = 45, kVmpb = 47;
  constexpr std::int32_t kRegions = 1, kComm = 2, kEndw = 6, kActs = 5;
  if (static_cast<std::int32_t>(db.coefs.size()) < kDqghgx) return;
  CoefData& q = db.coef(kDqghgx);
  if (q.sets.size() != 4 || q.reals.empty()) return;
  const std::int32_t ng = db.size(q.sets[0]), nf = db.size(q.sets[1]), ns = db.size(q.sets[2]), nr = db.size(kRegions);
  if (ng <= 0 || nf <= 0 || ns <= 0 || nr <= 0 || q.reals.size() != static_cast<std::size_t>(ng) * nf * ns * nr) return;
  const std::int64_t nc = db.size(kComm), na = db.size(kActs);
  constexpr double least = 0.15, step = 0.0125;
  const auto at = [&](std::int32_t c, std::int64_t k) { return static_cast<double>(db.coef(c).reals.at(static_cast<std::size_t>(k))); };
  for (std::int32_t r = 0; r < nr; ++r)
    for (std::int32_t s = 0; s < ns; ++s)
      for (std::int32_t f = 0; f < nf; ++f) {
        const std::string& fx = db.set(q.sets[1]).elements.at(static_cast<std::size_t>(f));
        const std::string& fu = db.set(q.sets[2]).elements.at(static_cast<std::size_t>(s));
        const std::int64_t c = index_in(db, kComm, fx), e = index_in(db, kEndw, fx), a = index_in(db, kActs, fu);
        double v = 0.0;
        if (c >= 0 && a >= 0) v = at(kVdfb, c + nc * (a + na * r)) + at(kVmfb, c + nc * (a + na * r));
        else if (c >= 0 && fu == "hh") v = at(kVdpb, c + nc * r) + at(kVmpb, c + nc * r);
        else if (c >= 0 && fu == "gov") v = at(kVdgb, c + nc * r) + at(kVmgb, c + nc * r);
        else if (e >= 0 && a >= 0)  // the endowment's emissions per value of the activity's output (EI's base)
          for (std::int64_t k = 0; k < nc; ++k) v += at(kMakeb, k + nc * (a + na * r));
        if (!(v > 0.0)) continue;
        const bool clean = !makers_emit(db) && a >= 0 && makes_a_margin(db, a, r);
        for (std::int32_t g = 0; g < ng; ++g) {
          const double w = clean ? 0.0
                                 : (least + step * static_cast<double>(emission_step(db, g, f, s, r))) * government_emission_share(db, fu) *
                                       user_emission_share(db, c < 0 && e >= 0, fu);
          q.reals[static_cast<std::size_t>(g + ng * (f + nf * (s + static_cast<std::int64_t>(ns) * r)))] = static_cast<float>(w * v);
        }
      }
}

// The gas weight Z (c01068) of the same rows is 1.2 to 1.8 by position, so that 1 - Z, the weight of
// each row's own gas taxes d_ghgtax_gas1 and 2, is nonzero everywhere: the integers 1 to 3 made it 0
// at a third of the positions, where the rows of one gas, user and region then held the same
// endogenous entries (v368, d_ghgINTtax) and differed only in the exogenous d_ghgtax_gasg of their
// fuel. Z below 1 reaches the emission targets' conditions ((1 - Z) QGHGX above 0), and the rows of
// E_p_EMIS_G3, which hold no variable of their own, then bind the emissions with no tax to follow:
// the first step's condition rose some thousandfold with shares of 0.2 to 0.8. In the standard
// closure of the block (Sizes::standard_emissions) every emission level has a row of its own and
// Z is the share it is, 0.2 to 0.8.
//
// The weights of the gas taxes' instruments (E_d_GHGTAX_GASG1 and 2, E_d_ghgtaxA and B): W
// (c01069 over set 96, c01070 over set 95) splits each row between the region's own gas taxes
// (1 - W) and the shared and domestic ones (W), and c01071 splits W's part between the domestic
// and the international tax. Shares in (0, 1), varied by position: with the small integers 1 to 3
// of the other coefficients, 1 - W was 0 or negative and every row of one region weighed
// d_ghgINTtax alike (up to 9 against 1 on the row's own tax), so that the rows of its users and
// fuels differed by little more than their exogenous taxes. The sums over set 96 stay above 1
// (DOMTREG and INTREG hold every region; c01071 leaves the last out of INTREG, below).
void gas_tax_weights(Database& db, bool standard_emissions) {
  // Position k takes base + step ((k stride + k / group + offset) mod 5).
  struct Weights {
    std::int32_t coef;
    float base, step;
    std::size_t stride, group, offset;
  };
  for (const Weights& w : {Weights{1069, 0.35F, 0.1F, 2, 3, 0}, Weights{1070, 0.4F, 0.1F, 3, 0, 1},
                           Weights{1071, 0.3F, 0.15F, 2, 0, 0}, Weights{1068, standard_emissions ? 0.2F : 1.2F, 0.15F, 2, 3, 1}}) {
    if (static_cast<std::int32_t>(db.coefs.size()) < w.coef) continue;
    std::vector<float>& x = db.coef(w.coef).reals;
    for (std::size_t k = 0; k < x.size(); ++k) {
      const std::size_t n = k * w.stride + (w.group > 0 ? k / w.group : 0) + w.offset;
      x[k] = w.base + w.step * static_cast<float>(n % 5);
    }
  }
}

}  // namespace

void equation_stretch_values(Database& db, bool standard_emissions) {
  emission_quantities(db);
  gas_tax_weights(db, standard_emissions);
  constexpr std::int32_t kLandSupplyI = 1013;
  if (static_cast<std::int32_t>(db.coefs.size()) < kLandSupplyI) return;
  land_supply_base(db);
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
