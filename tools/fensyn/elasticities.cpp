// The elasticities of the synthetic database: every one that FENMOR's formulas or equations weigh by
// (the elasticity rows of values.cpp, EL_PROD among them) is nonzero with the sign its convention
// gives (the transformation elasticities c00116 and c00179 below 0, the others above) and varies by
// position and region, so that no term an elasticity weighs vanishes and no two regions' rows
// coincide; those given values here are not 1 either (a nest elasticity of exactly 1 drops its
// technology entry).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/values.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t kRegions = 1, kElProd = 11, kTopElasticity = 106;  // c00106, the A form's top elasticity
constexpr double kAoZero = 1.0 - 1.0 / 1.6;  // the top elasticity at which E_ao's net weight vanishes
constexpr double kAoBand = 0.0375;            // how far every top elasticity keeps from it

bool negative_by_convention(std::int32_t c) { return c == 116 || c == 179; }
// E_qca1's transformation elasticity c00116 is 0 on the default database: each activity's output mix
// is fixed (qca = qo), as the make record of E_qc and the held outputs need (true_records.cpp,
// closure.cpp's held_output()), so that the supply is the held outputs' and no maker's price moves
// its supply. With it transforming (-0.3 to -3), the gas-tax revenue that E_toghg turns into an
// output tax reached the markets through ps and qca: the scaled condition 2.96e6 / 3.73e7 / 2.40e8
// at scales 1 to 3 with the outputs held. With the make matrix's supply (--make-supply,
// --make-record) the outputs follow the markets and the mix transforms.
bool fixed_output_mix(const Database& db, std::int32_t c) { return c == 116 && !db.make_supply && !db.make_record; }
// The elasticities given values in thousandths: EL_PROD (every node of the nests; up to 1.5, as a
// modeller's production elasticities: up to 3, the scaled condition of the first step at scale 2 rises
// from 9.5e8 to 1.0e10) and the two transformation elasticities, which the stretches' values leave at
// -1 everywhere. The others keep the
// generator's small integers 1 to 3, positive and varied by position and region: in thousandths they
// raised the scaled condition of the first step's left-hand side at scale 3 from 6.9e12 to 6.5e13 on
// the earlier generic records (ESUBD, c00104, alone at scale 1 from 8.9e9 to 3.5e11), and c01119
// moves the results of the database in another money unit by 1.6e-4 of their size.
bool in_thousandths(std::int32_t c) { return c == kElProd || c == 116 || c == 179; }

std::string coef_name(const CoefData& c) {
  char b[16];
  std::snprintf(b, sizeof b, "c%05d", c.number);
  return c.name == b ? c.name : c.name + " (" + b + ")";
}

// The elements at the linear position k of coefficient c, "a1, r2".
std::string elements_at(const Database& db, const CoefData& c, std::size_t k) {
  std::string out;
  for (const std::int32_t s : c.sets) {
    const std::size_t n = static_cast<std::size_t>(std::max(db.size(s), 1));
    const std::vector<std::string>& e = db.set(s).elements;
    out += (out.empty() ? "" : ", ") + (k % n < e.size() ? e[k % n] : "#" + std::to_string(k % n + 1));
    k /= n;
  }
  return out;
}

// EL_PROD's node at position k is the top nest (set 30's c1, nest_stretch.cpp).
bool top_node(const Database& db, const CoefData& c, std::size_t k) {
  const std::vector<std::string>& nodes = db.set(c.sets.front()).elements;
  return !nodes.empty() && nodes[k % nodes.size()] == "c1";
}

// The A form's top elasticity c00106, which E_qintA and E_qvaA read in GPROD_REG: qint = qo - (1 - c)
// (ao + aint) - c (pint - po), so that E_aint's regional part v107, which takes up an endowment's
// productivity there (E_pdw's row), moves every intermediate input of an activity with the weight
// c - 1 (0 to 2 on the generator's 1 to 3). Near one, 0.8, 1.1 and 1.4 in their place, none exactly
// 1 (the aint entry would drop), so E_pdw's column falls some three times at scales 4 and 5; but
// v107 then takes up less of a population shock too, and the first region's imports and its
// government's margin purchase take the rest (Sizes::near_one_top_elasticity, not the default).
void near_one_top_elasticity(Database& db) {
  if (!db.near_one_top_elasticity || db.coefs.size() < static_cast<std::size_t>(kTopElasticity)) return;
  for (float& v : db.coef(kTopElasticity).reals) v = 0.8F + 0.3F * (v - 1.0F);
}

// The same elasticity above one from twelve regions on (--top-elasticity-tenths K): 1 + K v / 10 in
// place of the generator's v = 1, 2 or 3, so that v107 moves an activity's inputs by K tenths of v,
// none by 0. At scale 4 on K 7's database with ESUBT and ESUBD at three quarters (README, "Candidate
// B's population pair mended") K 2 (1.2, 1.4, 1.6) left E_pdw's column at 4.6e3, under the 1e6 line's 5.18e3,
// and kept the population shock's Gragg pair within 1e-4 (3.1e-5), where near one (0.8, 1.1, 1.4) its
// path bent through r1's c4 imports (5.0e-4; the largest result 89.7 against 52.0). With fewer regions
// the values stay: near one at scale 1 the tariff cut's Gragg pair parted (0.78).
void top_elasticity_tenths(Database& db) {
  const std::int32_t k = db.top_elasticity_tenths;
  if (k <= 0 || db.size(kRegions) < 12 || db.coefs.size() < static_cast<std::size_t>(kTopElasticity)) return;
  for (float& v : db.coef(kTopElasticity).reals) v = static_cast<float>(1.0 + k * static_cast<double>(v) / 10.0);
}

// The government's substitution elasticity between commodities, ESUBG (c00145 over the regions) in E_qga
// (qga = yg - pgov - ESUBG (pga - pgov), its real spending per head held): at most `top` from twelve
// regions on, where its gas-tax chain lies over the 1e6 line (Database::government; the generator's 1
// to 3 otherwise). A gas tax on its fuel lowers
// its purchase by ESUBG times the price rise, and every one of the purchase's emissions with it, so
// that its gas-tax chain's gain K goes with ESUBG however small the purchase: at scale 4 the regions
// of ESUBG 3 kept K at 2.3e4 with their fuel purchases a quarter (1.9e4 at most 2). At 0.5 to 0.9 or
// 1.2 to 1.8 in every region the margin's market (E_qst) and the households' price level (E_slackprag)
// led at scale 4, 3.27e6 and 3.57e6 against 2.84e6 (README, "The government's gas-tax chain").
void government_substitution(Database& db, std::int32_t top) {
  constexpr std::int32_t kEsubg = 145;
  if (db.size(kRegions) < 12 || static_cast<std::size_t>(kEsubg) > db.coefs.size()) return;
  for (float& v : db.coef(kEsubg).reals) v = std::min(v, static_cast<float>(top));
}

// ESUBG (c00145) `eighths` eighths of its values (after government_substitution()'s top), in whole
// thousandths, from twelve regions on as that top (--government-substitution-eighths; three eighths by default,
// 8 leaves them; at scale 1 three eighths put the tariff cut's Gragg pair at the 1e-4 line). With the routes from
// c7 on marginless and the households' margins at one and a quarter of the invented units, the
// government's c3 price in a region moved against the households' price level there and r1's c4
// imports: at scale 4 three eighths put the households' price-level group's inverse columns from 7.0e3
// under the government's emission rows' 3.5e3 (README, "Scale 4 with K 7 on today's data").
void in_eighths(Database& db, std::int32_t coef, std::int32_t eighths) {
  if (eighths == 8 || db.size(kRegions) < 12 || static_cast<std::size_t>(coef) > db.coefs.size()) return;
  for (float& v : db.coef(coef).reals) v = static_cast<float>(std::round(static_cast<double>(v) * eighths / 8.0 * 1000.0) / 1000.0);
}

void government_substitution_share(Database& db, std::int32_t eighths) { in_eighths(db, 145, eighths); }

// ESUBT (c00165, E_qst: each region's supply of the margins to the world's transport against the world's
// margin price) and ESUBD (c00104, the users' domestic against imported purchases) in eighths, as
// above (--margin-substitution-eighths, --domestic-substitution-eighths). At scale 4 beside K 7, the
// households' margins at 20 sixteenths, ESUBG at three eighths and the firms' margin purchases at 24
// quarters, ESUBT at a half took the margin's market's inverse columns E_qst from 6.0e3 to 4.4e3, and
// ESUBD at three quarters E_psw's and E_ppriv's from 5.4e3 to 4.9e3 (README, "Scale 4 with K 7 on
// today's data"). By default ESUBT as it is and ESUBD six eighths, candidate C's six and five
// (Sizes::substitution).
void margin_substitution_share(Database& db, std::int32_t eighths) { in_eighths(db, 165, eighths); }
void domestic_substitution_share(Database& db, std::int32_t eighths) { in_eighths(db, 104, eighths); }

}  // namespace

void elasticity_values(Database& db) {
  near_one_top_elasticity(db);
  top_elasticity_tenths(db);
  std::int32_t j = 0;
  for (const ReadMeasure& m : read_measures()) {
    if (m.measure != Measure::elasticity || static_cast<std::size_t>(m.coef) > db.coefs.size()) continue;
    CoefData& c = db.coef(m.coef);
    ++j;
    if (c.reals.empty()) continue;
    if (!in_thousandths(m.coef)) continue;
    if (fixed_output_mix(db, m.coef)) {
      std::fill(c.reals.begin(), c.reals.end(), 0.0F);
      continue;
    }
    const float sign = negative_by_convention(m.coef) ? -1.0F : 1.0F;
    for (std::size_t k = 0; k < c.reals.size(); ++k) {
      // 0.3 to 3 in thousandths (EL_PROD 0.15 to 1.5), by the golden ratio's multiples: no two
      // neighbours alike, none 1.
      const double x = std::fmod(0.6180339887498949 * static_cast<double>(k + 1) + 0.41421356237 * j, 1.0);
      const double top = m.coef == kElProd ? 1.5 : 3.0;
      double v = std::round((0.1 + 0.9 * x) * top * 1000.0) / 1000.0;
      if (std::fabs(v - 1.0) < 0.02) v += 0.05;
      // The top nest's (set 30's c1): with qo held, E_ao (ao + 1.6 (qint - qo)) lets an activity scale
      // its inputs against ao at fixed prices with the net weight 1 - 1.6 (1 - v), zero at 0.375; within
      // 0.0375 of it the activity's scale is all but free (a1 in r9 at scale 5, 0.352: the largest
      // column of the inverse at E_ao(a1,r9)), so such a value moves out to the band's upper edge, a
      // weight of +0.06. On the lower edge (-0.06) a1 in r9 at scale 5 traded e1 for e2 along the
      // technology shock's path (qfe(e1,a1,r9) +100 percent), and its Gragg runs drifted apart (4.6e-4).
      // Moved up by 0.15 instead, a6 and a5 in r4 and r6 at scale 2 went to 0.543 and 0.521, and the
      // technology shock's Gragg runs there drifted apart (1.1e-4).
      if (m.coef == kElProd && std::fabs(v - kAoZero) < kAoBand && top_node(db, c, k)) v = kAoZero + kAoBand;
      c.reals[k] = sign * static_cast<float>(v);
    }
  }
  government_substitution(db, db.government.substitution);
  government_substitution_share(db, db.government.substitution_eighths);
  margin_substitution_share(db, db.substitution.margins);
  domestic_substitution_share(db, db.substitution.domestic);
}

void check_elasticities(const Database& db) {
  for (const ReadMeasure& m : read_measures()) {
    if (m.measure != Measure::elasticity || static_cast<std::size_t>(m.coef) > db.coefs.size()) continue;
    const CoefData& c = db.coef(m.coef);
    if (c.reals.empty()) continue;
    if (fixed_output_mix(db, m.coef)) {
      for (std::size_t k = 0; k < c.reals.size(); ++k)
        if (c.reals[k] != 0.0F)
          throw Error("E-Synthetic data: the elasticity " + coef_name(c) + " is " + std::to_string(c.reals[k]) + " at " +
                      elements_at(db, c, k) + ": on the default database each activity's output mix is fixed (0)");
      continue;
    }
    const bool below = negative_by_convention(m.coef);
    for (std::size_t k = 0; k < c.reals.size(); ++k)
      if (!(below ? c.reals[k] < 0.0F : c.reals[k] > 0.0F))
        throw Error("E-Synthetic data: the elasticity " + coef_name(c) + " is " + std::to_string(c.reals[k]) + " at " +
                    elements_at(db, c, k) + ": every elasticity FENMOR weighs by must be " +
                    (below ? "below 0" : "above 0") + ", or the terms it weighs vanish");
    if (c.reals.size() < 2) continue;
    bool varies = false;
    for (const float v : c.reals) varies = varies || v != c.reals.front();
    // With a region index, some region's values differ from the first region's.
    std::size_t stride = 1, region_stride = 0, regions = 0;
    for (const std::int32_t s : c.sets) {
      if (s == kRegions && region_stride == 0) region_stride = stride, regions = static_cast<std::size_t>(db.size(s));
      stride *= static_cast<std::size_t>(std::max(db.size(s), 1));
    }
    bool by_region = regions < 2;
    for (std::size_t k = 0; k < c.reals.size() && !by_region; ++k)
      by_region = (k / region_stride) % regions != 0 && c.reals[k] != c.reals[k - ((k / region_stride) % regions) * region_stride];
    if (!varies || !by_region)
      throw Error("E-Synthetic data: the elasticity " + coef_name(c) + " is " + std::to_string(c.reals.front()) +
                  (varies ? " and the same in every region" : " at every position") +
                  ": the elasticities vary, so that no two rows they weigh coincide");
  }
}

}  // namespace fensyn
