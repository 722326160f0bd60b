// The statements from 10319 on: the end of nest block T with CURASS, the land supply curve, the
// land-use transformation nest, natural resources, greenhouse gases, emission targets, tax paths and
// the end of the formula pass. The sets they give elements or build as a product, the set mappings
// among their coefficients, their values and the checks the formulas need of the data.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

[[noreturn]] void refuse_land(const std::string& what) { throw Error("E-Synthetic data: " + what); }

// The set of pairs (resource commodity, region) over which the resource formulas run: set 66 x set 20.
constexpr std::int32_t kPairs = 895, kResComm = 66, kMreg = 20, kRegions = 1;

struct Mapping {
  std::int32_t coef, domain, codomain;
};
const Mapping kMappings[] = {
    {1047, kPairs, kResComm},  // the commodity of each pair (projection)
    {1048, kPairs, kMreg},     // the region of each pair (projection)
    // A commodity for each resource commodity (read; the check at the end of the formula pass reads it
    // as a set mapping): a position in set 894, the small set of subset map 3415 into COMM.
    {1042, kResComm, 894},
    // The element of set 906 at which the LOOP over MREG adds each region's emission shock.
    {1081, kMreg, 906},
};

bool reaches(const Database& db, std::int32_t coef) { return db.coefs.size() >= static_cast<std::size_t>(coef); }

// Value of real coefficient c at 1-based positions (first index fastest), to be written.
float& at(Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos) { return value_at(db, c, pos); }

constexpr std::int32_t VDFB = 32, VMFB = 33, MAKES = 39, MAKEB = 40, VDGB = 41, VMGB = 42, VDPB = 45, VMPB = 47, VDIB = 52,
                       VMIB = 53, VXSB = 58, VFOB = 59, VCIF = 60, VMSB = 61, VST = 62, VTMFSD = 156, VMARGMB = 1115,
                       VMARGDB = 1116, VMGP = 44, VMFP = 35, VMPP = 51, VMPBA = 49, VMIP = 55, MMARGB = 48,
                       QMARGMB = 1128, QMARGDB = 1130, VDGP = 43, VDFP = 34, VDPP = 50, VDPBA = 46, VDIP = 54,
                       DMARGB = 30;
constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, ACTS = 5, SET98 = 98, SET99 = 99, SET101 = 101;

std::int32_t position(const Database& db, std::int32_t set, const std::string& element) {
  const std::vector<std::string>& e = db.set(set).elements;
  const auto at = std::find(e.begin(), e.end(), element);
  if (at == e.end()) throw Error("E-Synthetic data: " + element + " is no element of set " + std::to_string(set));
  return static_cast<std::int32_t>(at - e.begin()) + 1;
}

// Whether commodity name is in set 101 (the commodities the routes carry, whose VDB the formula pass
// makes from the agents' purchases).
bool carried(const Database& db, const std::string& name) {
  const std::vector<std::string>& e = db.set(SET101).elements;
  return std::find(e.begin(), e.end(), name) != e.end();
}

// The margin flows VMARGMB + VMARGDB of route margin w in region r.
double margin_flows(Database& db, std::int32_t w, std::int32_t r) {
  double flows = 0.0;
  for (std::int32_t j = 1; j <= db.size(SET99); ++j)
    for (std::int32_t c = 1; c <= db.size(COMM); ++c)
      flows += static_cast<double>(at(db, VMARGMB, {c, j, w, r})) + static_cast<double>(at(db, VMARGDB, {c, j, w, r}));
  return flows;
}

// The margin that sells the households' margins (margins_seller()): its margin flows in region r,
// which the end of the formula pass makes its VDB, scaled to its direct uses and those margins,
// alike at every commodity and route (on a grid of 2^-8) so that their shares stay; the first
// VMARGDB entry takes the grid's rest.
void sell_households_margins(Database& db, std::int32_t w, std::int32_t r, double sales) {
  const double by = sales / margin_flows(db, w, r);
  for (std::int32_t j = 1; j <= db.size(SET99); ++j)
    for (std::int32_t c = 1; c <= db.size(COMM); ++c)
      for (const std::int32_t f : {VMARGMB, VMARGDB}) {
        float& v = at(db, f, {c, j, w, r});
        v = static_cast<float>(std::round(256.0 * static_cast<double>(v) * by) / 256.0);
      }
  at(db, VMARGDB, {1, 1, w, r}) += static_cast<float>(sales - margin_flows(db, w, r));
}

// Whether commodity i is a fuel: one whose use DQGHGX's emissions follow (c1 and c2 at every scale).
bool is_fuel(const Database& db, std::int32_t i) {
  constexpr std::int32_t kDqghgx = 1053;
  if (!reaches(db, kDqghgx) || db.coef(kDqghgx).sets.size() != 4) return false;
  const std::vector<std::string>& fuels = db.set(db.coef(kDqghgx).sets[1]).elements;
  return std::find(fuels.begin(), fuels.end(), db.set(COMM).elements[static_cast<std::size_t>(i - 1)]) != fuels.end();
}

// The share of the invented 1 to 3 units a route that the households' margins keep on every
// commodity but the fuels: from four to twelve regions R / 12 for R regions, to the nearest sixteenth
// (exact in single precision on the invented units, so that the margin flows still sum to each VDB),
// at most 3 / 4: half at scale 2, three quarters at scales 3 and 4. With few regions the households'
// routes carry the one-numeraire closure's weakest direction and light margins serve (at scale 2
// half, where 17 / 32 to 5 / 8 were 16 to 20 percent worse than the invented units); with more
// regions the margin's market in the first region leads and a larger share serves (at scale 4 half
// was 4.5 percent worse than the invented units, 17 / 32 to 3 / 4 22 to 28 percent better; with the
// households' quarter of the import take-up three quarters there were 27 percent worse, so there the
// government takes up the whole rest: shared_take_up()). At scale 3 below 5 / 8 the numeraire's shock
// moved the government's c4 in r1 by over 1e-5, and at 5 / 8 with the firms' fuels grown twice the
// population shock's Gragg runs parted by 1.7e-4. At three regions the invented units: lighter
// margins there (3 / 8 to 3 / 4) were 8 to 19 percent better, but the estimate of the inverse's
// 1-norm that the repair compares closures by then stopped at a gas-tax column 14 to 25 percent short
// of the largest, the margin's market E_pds4(c3,r3). From thirteen regions on 15 / 16, the households
// keeping their quarter of the import take-up: at scale 5 3 percent better both ways than the invented
// units, and with one numeraire the population shock's Gragg runs 9.7e-5 apart in place of 1.4e-4.
// There the technology shock's Gragg runs parted by 1.1e-4 to 1.4e-4 with the government taking up
// the whole rest (the margins at 1 / 2, 3 / 4, 7 / 8 or the invented units) and with the margins at
// 3 / 4 and the households' quarter or an eighth; with the quarter at 13 / 16 and 7 / 8 they held,
// but the one-numeraire closure was 45 and 52 percent worse (the households' c1 route within r1).
// `sixteenths` above 0 gives the share from four regions on instead (--household-margins; the default
// data 20, one and a quarter of the invented units, candidate C's 16, and --household-margins 0 this
// rule): at scale 4 the whole invented units put the first step's condition 7.6 percent higher,
// a half 0.3 percent lower (README, "The margin's domestic market by data at scale 4").
double household_margin_share(std::int32_t regions, std::int32_t sixteenths) {
  if (regions <= 3) return 1.0;
  if (sixteenths > 0) return sixteenths / 16.0;
  if (regions > 12) return 0.9375;
  return std::min(0.75, std::round(16.0 * regions / 12.0) / 16.0);
}

// The households' margins on their routes, DMARGB and MMARGB, household_margin_share() of the
// invented units on every commodity but the fuels, before their flows follow them
// (route_margin_flows()). They are the margin's domestic sales (E_qds4 weighs each route's flow by
// its share of them) and, the households' purchasers' values holding none of them, minus their
// purchase tax. At the invented units they were one to three times the basic value they ride on, and
// a unit off the margin's market in a region moved the government's purchases and the households'
// routes by some 1 / (C R) of it each. The fuels keep the invented units: their purchase tax, the
// margins' negative, is what weighs the households' gas-tax rows (E_del_taxrpc1b), and with those
// margins halved too those rows led at scale 1, 2.5 times worse (README, "The margin's domestic
// market and the households' margins"). On the margin pair's first commodity they are `pair_quarters`
// quarters of that (--household-pair-margins; as much by default), a sixty-fourth of the invented
// units at the finest, so exact in single precision: on the database balanced by the firms'
// purchases three times as much with the nine-region transport put scale 3's condition under 1e6,
// the households' import routes of that commodity weighing more in their price level's row
// E_slackprag (README, "A balanced database under the line at scale 3").
std::int32_t first_traded_commodity(const Database& db);
void lighter_household_margins(Database& db, std::int32_t pair_quarters) {
  const auto share = static_cast<float>(household_margin_share(db.size(REG), db.margin_market.household_margins));
  const std::int32_t pair = first_traded_commodity(db);
  for (const std::int32_t c : {DMARGB, MMARGB})
    for (std::int32_t r = 1; r <= db.size(REG); ++r)
      for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
        if (is_fuel(db, i)) continue;
        const float by = i == pair ? share * static_cast<float>(pair_quarters) / 4.0F : share;
        for (std::int32_t j = 1; j <= db.size(SET99); ++j) at(db, c, {i, j, r}) *= by;
      }
}

// The commodities whose routes carry no margins, as services carry none in real data
// (--marginless-services K; from the seventh on by default, 0 none): those from the K-th on, but the fuels (their margins
// weigh the households' gas-tax rows) and the route margins. So E_qrpm's and E_qrpd's conditional
// entries are taken on some routes and not on others. From the seventh on (K 7) they are commodities
// whose households' purchases the role closure holds (past the budget's, households_group_quantities()
// in closure.cpp); made marginless, the fourth to the sixth leave the households' split between their
// domestic and imported purchases nearly free (at scale 2 any one of them put the first step's
// condition 3.5 to 24 times higher: README, "Margins on fewer routes").
std::vector<std::int32_t> marginless_commodities(const Database& db) {
  std::vector<std::int32_t> out;
  const std::int32_t from = db.margin_market.marginless_from;
  if (from <= 0) return out;
  const std::vector<std::string>& routes = db.set(SET98).elements;
  for (std::int32_t i = from; i <= db.size(COMM); ++i)
    if (!is_fuel(db, i) && std::find(routes.begin(), routes.end(), db.set(COMM).elements[static_cast<std::size_t>(i - 1)]) == routes.end())
      out.push_back(i);
  return out;
}

// No margins DMARGB and MMARGB on any route of those commodities, before the margin flows follow them
// (route_margin_flows()): each route's margin share VMRMSHR / VMRDSHR is then 0 (FENMOR divides by the
// sum over the margins through id01), so E_mmpds and E_dmpds keep mmpds = -qrpm there and put no
// entry in pds(c3,r)'s column, and E_qrpm, E_qrpd, E_qmargm and E_qmargd hold the routes' quantities
// at 0. close_margin_flows() balances the margin's market on the flows left.
void marginless_routes(Database& db) {
  for (const std::int32_t i : marginless_commodities(db))
    for (const std::int32_t c : {DMARGB, MMARGB})
      for (std::int32_t r = 1; r <= db.size(REG); ++r)
        for (std::int32_t j = 1; j <= db.size(SET99); ++j) at(db, c, {i, j, r}) = 0.0f;
}

// The households' margin flows follow the margins they pay on each route: every route margin's
// VMARGDB(c, j, w, r) and VMARGMB(c, j, w, r), with their quantities QMARGDB and QMARGMB, are the
// margins DMARGB(c, j, r) and MMARGB(c, j, r) on that commodity and route (close_margin_flows() then
// scales them to the margin's sales alike). Invented apart, each flow lay a step ahead of its margin
// along the sum of the positions, so that the route paying the largest margin carried the smallest
// flow and the margin market's weights on the routes ran against the routes' own price weights; the
// first step's condition at scales 1 and 2 was 21 and 4 percent worse (README, "The margin flows on
// the households' routes").
void route_margin_flows(Database& db) {
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), nj = db.size(SET99), nw = db.size(SET98);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t c = 1; c <= nc; ++c)
      for (std::int32_t j = 1; j <= nj; ++j)
        for (std::int32_t w = 1; w <= nw; ++w) {
          const float domestic = at(db, DMARGB, {c, j, r}), imported = at(db, MMARGB, {c, j, r});
          at(db, VMARGDB, {c, j, w, r}) = at(db, QMARGDB, {c, j, w, r}) = domestic;
          at(db, VMARGMB, {c, j, w, r}) = at(db, QMARGMB, {c, j, w, r}) = imported;
        }
}

// The end of the formula pass rewrites VDB at the margins of set 98 (in every region, WREG being
// all of them) as the total of their margin flows VMARGMB + VMARGDB; the data makes that total
// VDB itself, so that the supply balance checked afterwards still holds. The investment use VDIB
// of the margin takes up the difference (MAKEB follows from the uses), or, where the flows are
// the smaller, their first VMARGDB entry.
void close_margin_flows(Database& db) {
  const std::int32_t nr = db.size(REG), na = db.size(ACTS);
  for (std::int32_t w = 1; w <= db.size(SET98); ++w) {
    const std::string& name = db.set(SET98).elements[static_cast<std::size_t>(w - 1)];
    if (!carried(db, name)) continue;  // its VDB is its margin flows alone
    const std::int32_t i = position(db, COMM, name);
    for (std::int32_t r = 1; r <= nr; ++r) {
      const double flows = margin_flows(db, w, r);
      double others = static_cast<double>(at(db, VDGB, {i, r})) + static_cast<double>(at(db, VDPB, {i, r}));
      for (std::int32_t a = 1; a <= na; ++a) others += static_cast<double>(at(db, VDFB, {i, a, r}));
      if (flows - others >= 1.0) {
        // The investment purchase at purchasers' prices moves with it, so that its tax stays.
        const float before = at(db, VDIB, {i, r});
        at(db, VDIB, {i, r}) = static_cast<float>(flows - others);
        at(db, VDIP, {i, r}) += at(db, VDIB, {i, r}) - before;
      } else {
        at(db, VMARGDB, {1, 1, w, r}) += static_cast<float>(others + static_cast<double>(at(db, VDIB, {i, r})) - flows);
      }
      if (margins_seller(db) == w) sell_households_margins(db, w, r, margin_flows(db, w, r) + households_margins(db, r));
    }
  }
}

// A route margin (set 98) is not traded: its market is E_pds4 (qc = qds + tradslack) and E_qds4
// (qds the margins its routes demand), which hold no exports, imports or international transport.
// So it has no exports (VXSB, VFOB), no imports (VCIF, VMSB, the agents' VMFB to VMIP with the
// margins on them, MMARGB and VMARGMB) and no transport on its routes (VTMFSD), and the routes
// carry no margins on it (VMARGDB and the quantities QMARGMB, QMARGDB at it). Nor do the agents buy
// it themselves: E_qds3, which clears the agents' purchases, runs over set 101 only, and E_ppa2 pins
// the private price ppa of a commodity outside it at 0 (a price no purchase may then weigh). Its
// domestic sales are the margins on the other commodities' routes, which the end of the formula
// pass makes its VDB (set 101 leaves its VDB and VCB to that), and it is made (MAKEB) for them alone.
void untraded_route_margins(Database& db) {
  const std::int32_t nr = db.size(REG), na = db.size(ACTS), nj = db.size(SET99), nm = db.size(MARG), nw = db.size(SET98);
  for (std::int32_t w = 1; w <= nw; ++w) {
    const std::string& name = db.set(SET98).elements[static_cast<std::size_t>(w - 1)];
    if (carried(db, name)) continue;  // c3 of the base database, the international margin too
    const std::int32_t i = position(db, COMM, name);
    for (std::int32_t r = 1; r <= nr; ++r) {
      for (std::int32_t s = 1; s <= nr; ++s) {
        for (const std::int32_t c : {VXSB, VFOB, VCIF, VMSB}) at(db, c, {i, s, r}) = 0.0f;
        for (std::int32_t m = 1; m <= nm; ++m) at(db, VTMFSD, {m, i, s, r}) = 0.0f;
      }
      for (std::int32_t a = 1; a <= na; ++a)
        for (const std::int32_t c : {VMFB, VMFP, VDFB, VDFP}) at(db, c, {i, a, r}) = 0.0f;
      for (const std::int32_t c : {VMGB, VMGP, VMPB, VMPP, VMPBA, VMIB, VMIP, VDGB, VDGP, VDPB, VDPP, VDPBA, VDIB, VDIP})
        at(db, c, {i, r}) = 0.0f;
      for (std::int32_t j = 1; j <= nj; ++j) {
        at(db, MMARGB, {i, j, r}) = 0.0f;
        at(db, DMARGB, {i, j, r}) = 0.0f;
        for (std::int32_t v = 1; v <= nw; ++v)
          for (const std::int32_t c : {VMARGMB, VMARGDB, QMARGMB, QMARGDB}) at(db, c, {i, j, v, r}) = 0.0f;
      }
    }
  }
}

// The households pay the margins on their purchases (Database::paid_margins): the purchase with its
// margins, VDPBA = VDPB + sum(j, DMARGB), and at purchasers' prices VDPP = VDPBA + a tax of 2 to 6
// percent of VDPB (on a grid of 2^-8), varied by commodity and region; likewise VMPBA, VMPP. So
// DPTAX and MPTAX, which take the margins out of VDPP - VDPB, are that tax.
void paid_household_margins(Database& db) {
  const std::int32_t nj = db.size(SET99);
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
      const double rate = 2.0 * (1 + (i + r) % 3) / 100.0;
      for (const auto& [marg, basic, with, paid] : {std::tuple{DMARGB, VDPB, VDPBA, VDPP}, {MMARGB, VMPB, VMPBA, VMPP}}) {
        const double b = static_cast<double>(at(db, basic, {i, r}));
        if (b == 0.0) continue;  // nothing bought
        double m = 0.0;
        for (std::int32_t j = 1; j <= nj; ++j) m += static_cast<double>(at(db, marg, {i, j, r}));
        at(db, with, {i, r}) = static_cast<float>(b + m);
        at(db, paid, {i, r}) = static_cast<float>(b + m + std::round(256.0 * rate * b) / 256.0);
      }
    }
}

// The landed value of commodity i in region r (its CIF imports from every source) and the least
// tariff of 1 or 2 by route that the imports by source add to it (close_balances()).
std::pair<double, double> landed_and_tariff(Database& db, std::int32_t i, std::int32_t r) {
  double landed = 0.0, least = 0.0;
  for (std::int32_t s = 1; s <= db.size(REG); ++s) {
    landed += static_cast<double>(at(db, VFOB, {i, s, r}));
    for (std::int32_t m = 1; m <= db.size(MARG); ++m) landed += static_cast<double>(at(db, VTMFSD, {m, i, s, r}));
    least += 1.0 + (i + s + r) % 2;
  }
  return {landed, least};
}

// What the users of commodity i's imports in region r spend on them at basic prices.
double import_users(Database& db, std::int32_t i, std::int32_t r) {
  double users = static_cast<double>(at(db, VMPB, {i, r}) + at(db, VMGB, {i, r}) + at(db, VMIB, {i, r}));
  for (std::int32_t a = 1; a <= db.size(ACTS); ++a) users += static_cast<double>(at(db, VMFB, {i, a, r}));
  return users;
}

// The purchases c(i, r) of each commodity and region times `by`, whole units.
void grow_purchases(Database& db, std::initializer_list<std::int32_t> coefs, double by) {
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (std::int32_t i = 1; i <= db.size(COMM); ++i)
      for (const std::int32_t c : coefs) {
        float& v = at(db, c, {i, r});
        v = static_cast<float>(std::round(static_cast<double>(v) * by));
      }
}

// The households' purchases (domestic and imported, at basic and purchasers' prices; not their
// margins) 2 R / 3 times the invented units, R the regions, whole units (Database::household_purchases):
// they spend 0.25 to 0.40 of income at every scale, in place of 0.17 at scale 1 falling to 0.03 at
// scale 5 as the government's imports take up each import's landed value, which grows with the
// sources. E_uelas weighs their utility elasticity by that share.
void households_purchases(Database& db) { grow_purchases(db, {VDPB, VDPBA, VDPP, VMPB, VMPBA, VMPP}, 2.0 * db.size(REG) / 3.0); }

// The firms' purchases of the fuels (domestic and imported, at basic and purchasers' prices) `by`
// times the invented units, whole units; nothing changes at `by` 1 or below. A gas-tax revenue row
// turns a change of revenue into a change of the tax power by 100 / VDFP (E_tfdghg; E_tfmghg by
// VMFP): at 1 to 3 units of fuel at every scale, with the government's share of the import markets
// lowered the firms' gas-tax rows of c1 led the first step's inverse with one numeraire at scale 2.
void firms_fuel_purchases(Database& db, double by) {
  if (by <= 1.0) return;
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
      if (!is_fuel(db, i)) continue;
      for (std::int32_t a = 1; a <= db.size(ACTS); ++a)
        for (const std::int32_t c : {VDFB, VDFP, VMFB, VMFP}) {
          float& v = at(db, c, {i, a, r});
          v = static_cast<float>(std::round(static_cast<double>(v) * by));
        }
    }
}

// A value `quarters` quarters of what it was, in whole units.
void in_quarters(float& v, std::int32_t quarters) {
  v = static_cast<float>(std::round(static_cast<double>(v) * quarters / 4.0));
}

// The first commodity that is neither a fuel nor a margin (the closure's margin pair's first), 0 if none.
std::int32_t first_traded_commodity(const Database& db) {
  const std::vector<std::string>& margins = db.set(MARG).elements;
  for (std::int32_t i = 1; i <= db.size(COMM); ++i)
    if (!is_fuel(db, i) && std::find(margins.begin(), margins.end(), db.set(COMM).elements[static_cast<std::size_t>(i - 1)]) == margins.end())
      return i;
  return 0;
}

// The households' purchases of the margin pair's first commodity (domestic and imported, at basic and
// purchasers' prices; not their margins) `quarters` quarters of what the final demands give them, whole
// units, before the government's imports take up what the users spend below each landed value; nothing
// changes at 4. By default twice (8): that commodity is some 0.15 of the households' budget in place of
// 0.08 to 0.10. The weakest directions at four to fifteen regions run through the households' split of it
// between their import routes and their domestic ones (E_tpmB's free part v297 against the households'
// price index and the GDP price, E_psw and E_slackprag; the margin's market E_qst through the same
// routes): with more of it in their basket a unit of that split weighs more in those rows. The first
// step's condition fell by 20 percent at six regions (E_ETAXREVD(c2,hh,r4) 5.15e3 to 4.13e3, every column
// solved), by 3.7 at nine (exact), 3.2 at twelve and 1.6 at fifteen (the estimates); the database of three
// commodities (scale 1) has no such commodity. One and a half times and two and a half were no better
// (README, "The households' purchases of the margin pair's first commodity").
void household_pair_purchases(Database& db, std::int32_t quarters) {
  const std::int32_t i = first_traded_commodity(db);
  if (quarters == 4 || i == 0) return;
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (const std::int32_t c : {VDPB, VDPBA, VDPP, VMPB, VMPBA, VMPP}) in_quarters(at(db, c, {i, r}), quarters);
}

// The final demands grown with the regions on the database whose supply is not the make matrix's:
// the households' and the government's purchases (domestic and imported, at basic and purchasers'
// prices; not the households' margins) 2 R / 3 times the invented units, the investment's R / 3
// times, R the regions, whole units, before the government's imports take up what the users spend
// below each import's landed value. The firms' purchases and the landed values grow with R (the
// activities and the sources): with the invented units alone the households spent 0.16 to 0.20 of
// income at scale 1 and 0.03 at scale 5, the government 0.60 to 0.93, and E_uelas weighs the
// households' utility elasticity by their share. Grown, the households spend 0.26 to 0.37 and the
// government 0.42 to 0.61 at every scale (README, "The final demands grown with the regions").
// The firms' fuels grow with the investment up to twice the invented units (firms_fuel_purchases()):
// grown R / 3 times they left the government's domestic fuel in the last regions to carry the
// technology shock at scales 4 and 5 (its Gragg pairs 1.8e-3 and 0.82 apart).
void final_demands(Database& db) {
  const double by = db.size(REG) / 3.0;
  grow_purchases(db, {VDPB, VDPBA, VDPP, VMPB, VMPBA, VMPP, VDGB, VDGP, VMGB, VMGP}, 2.0 * by);
  grow_purchases(db, {VDIB, VDIP, VMIB, VMIP}, by);
  firms_fuel_purchases(db, std::min(by, 2.0));
  household_pair_purchases(db, db.household_pair > 0 ? db.household_pair : 8);
}

// How the users below an import's landed value share what is left of it (government_imports()) on
// the commodities but the fuels: the households' part of it, and the factor on the government's
// domestic purchase that grows with its imports (one to seven quarters of them).
struct ImportTakeUp {
  double households = 0.0;
  double domestic = 1.0;
  std::int32_t pair_first = 0;  // a commodity whose households' part is pair_households (0: none)
  double pair_households = 0.0;
};

// On the default database the households take up a quarter of what is left of
// every import but the fuels' (their imports at basic and purchasers' prices and with their margins
// alike, no tax), the government the rest, and its domestic purchase of those commodities grows by
// twice as much: the government holds less of the import markets it clears (the households above
// 0.3 of such a market in place of 0.21), its domestic share 0.5 to 0.73 (0.61 before). With one
// numeraire the first step is 5 and 7 percent better conditioned at scales 2 and 3, the repair
// exchanging 47 and 98 columns in place of 72 and 160, and neutral or better elsewhere at scales 1 to 4
// (README, "The government's share of its markets"). At nine to twelve regions, where the households'
// margins keep three quarters of the invented units (household_margin_share()), the government takes
// up the whole rest: the households' quarter there left their imports of c4 to carry the margin's
// market in the nest regions, with one numeraire 8.677e6 at scale 4 against 5.965e6, and at scale 3 the
// population shock's Gragg runs 1.1e-4 apart. Below nine regions the households' part keeps the
// government below 0.7 of income (0.728 at scale 2 without it); above twelve the margins keep the
// invented units and the households their quarter, as before. On the fuels the households' gas-tax
// rows weigh their imports: a part taken up there left scale 1 50 percent worse; the domestic purchase
// grown there parted the scale-1 tariff cut's Gragg pair at the government's gas tax on c1's imports.
// From scale 2 the firms' fuels grown leave no fuel's imports to take up.
// With the transport doubled (transport_size()) the households take up half of the rest everywhere:
// with their quarter of the larger landed values the government took up to 0.72 of income at scale 3
// and the households as little as 0.23. From nine regions on the government's domestic purchase then
// grows by one and a half times as much: growing twice as much there, the population shock's Gragg runs
// parted by 2.9e-4 at scale 4 (7.3e-5 so) and the technology shock's by 3.8e-4 (9.8e-5); with six
// regions one and a half left the households 0.453 of income (README, "The world's transport twice the
// invented units").
ImportTakeUp shared_take_up(std::int32_t regions, double transport) {
  if (transport > 1.0) return {0.5, regions >= 9 ? 1.5 : 2.0};
  return {regions >= 9 && regions <= 12 ? 0.0 : 0.25, 2.0};
}


// From nine to eleven regions, with the transport twice the invented units, the households take up five
// eighths (not the other commodities' half) of what is left of the first traded commodity's imports,
// the government the rest. Two of the first step's weakest directions at nine regions ran through the
// households' imports of that commodity on every route into a region, against its free import tax part
// (E_psw(r7), E_pds4(c3,r8)): with the route pairs' terms free the condition at scale 3 went from 1.003e6
// to 9.943e5 (every column solved; E_psw(r7) 5.023e3 to 4.981e3), three quarters 9.931e5, seven eighths
// 9.851e5 with the technology shock's Gragg pair at 9.2e-5. At twelve regions five eighths took scale 4's
// estimate from 3.014e6 to 2.980e6 but parted the population shock's Gragg runs by 1.02e-4 (4.2e-5 with
// the half), three quarters by 2.5e-4, so from twelve regions on the households keep their half. With
// Database::nine_region_transport (the transport 2.25 times, transport_size()) a quarter from nine
// regions on: on the first commodity's route terms the condition at scale 3 was 9.680e5 against 1.050e6
// with their half. Below nine regions a quarter left the government 0.72 of income at six (README, "The
// households' part of the margin pair's first commodity at nine regions"). With
// Database::margin_market's pair_households (--pair-households K, K eighths; not the default data) that
// part at every region count from four on: at scale 4 three quarters, beside the firms' grown purchases of
// the margin, put the first step's condition 1.7 percent higher.
ImportTakeUp pair_take_up(const Database& db, ImportTakeUp share, double transport) {
  const std::int32_t regions = db.size(REG);
  if (db.margin_market.pair_households > 0 && transport > 1.0) {
    share.pair_first = first_traded_commodity(db);
    share.pair_households = db.margin_market.pair_households / 8.0;
    return share;
  }
  if (transport <= 1.0 || regions < 9) return share;
  const bool quarter = db.nine_region_transport && transport > 2.0;
  if (!quarter && regions >= 12) return share;
  share.pair_first = first_traded_commodity(db);
  share.pair_households = quarter ? share.households / 2.0 : 0.625;
  return share;
}

// The carried route margin's position in COMM (the one whose domestic sales E_qds4 makes its routes'
// margins), 0 if none.
std::int32_t carried_margin(const Database& db) {
  for (const std::string& name : db.set(SET98).elements)
    if (carried(db, name)) return position(db, COMM, name);
  return 0;
}

// The government's fuel purchases (domestic and imported, basic and purchasers' values alike, whole
// units, at least one) `quarters` quarters of what the final demands gave them, from twelve regions on
// (Database::government; 4 keeps them), what it gives up there going to its domestic purchases of the
// other commodities in proportion to them (whole units, what rounding leaves to the largest), so that
// its spending and the region's income stay; then it takes up what the users leave of each import's
// landed value (government_imports(), which gives some of the fuels' imports back). Its gas-tax
// chain's inverse column is K EI (EI its emissions per value), and K grows with how far its fall in
// value after a price rise moves the region's markets: its purchase's value times its substitution
// elasticity ESUBG. At scale 4 K was some 1e4 + 580 V ESUBG at the purchases V of 8 to 24 units a side
// (the regions' K 1.8e4 to 3.9e4); a quarter takes the largest to 2.5e4 (1.9e4 with ESUBG at most 2,
// government_substitution()), an eighth to 2.7e4. With the value not spent elsewhere the region's
// income fell with it (the households 0.466 of it at scale 2). Below twelve regions the chain lies
// under the 1e6 line and the data stay: from four regions on the scale-3 population shock's Gragg
// runs parted by 1.1e-4 (3.5e-5 so; README, "The government's gas-tax chain").
void government_fuel_purchases(Database& db, std::int32_t quarters) {
  if (quarters == 4 || db.size(REG) < 12) return;
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    double given_up = 0.0, others = 0.0;
    std::int32_t largest = 0;
    for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
      if (!is_fuel(db, i)) {
        others += static_cast<double>(at(db, VDGB, {i, r}));
        if (largest == 0 || at(db, VDGB, {i, r}) > at(db, VDGB, {largest, r})) largest = i;
        continue;
      }
      for (const std::int32_t c : {VDGB, VDGP, VMGB, VMGP}) {
        float& v = at(db, c, {i, r});
        const float before = v;
        in_quarters(v, quarters);
        v = std::max(v, 1.0F);
        if (c == VDGB || c == VMGB) given_up += static_cast<double>(before - v);
      }
    }
    if (largest == 0 || !(others > 0.0)) continue;
    double spent = 0.0;
    for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
      if (is_fuel(db, i) || i == largest) continue;
      const double more = std::round(given_up * static_cast<double>(at(db, VDGB, {i, r})) / others);
      spent += more;
      for (const std::int32_t c : {VDGB, VDGP}) at(db, c, {i, r}) += static_cast<float>(more);
    }
    for (const std::int32_t c : {VDGB, VDGP}) at(db, c, {largest, r}) += static_cast<float>(given_up - spent);
  }
}

// The government's domestic purchase of the carried margin (basic and purchasers' values alike, whole
// units) `quarters` quarters of what the final demands gave it, from four regions on (--government-margin,
// Database::margin_market; 0, as given, by default, candidate C's twice): at scale 4 twice as much put the first step's
// condition 2.4 percent lower, four times 4.4 percent, but beside the firms' larger purchases
// (firms_margin_purchases()) four times left scale 2 twice as badly conditioned, the households' gas-tax
// row of c1 leading (README, "The margin's domestic market by data at scale 4").
void government_margin_purchase(Database& db, std::int32_t quarters) {
  const std::int32_t m = carried_margin(db);
  if (quarters <= 0 || m == 0 || db.size(REG) < 4) return;
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (const std::int32_t c : {VDGB, VDGP}) {
      in_quarters(at(db, c, {m, r}), quarters);
    }
}

// How many quarters of the invented units the firms' domestic purchases of the carried margin come
// to: R / 3 times from nine regions on, R the regions (three times at scale 3, four at scale 4), or from
// four regions on the option's count (Database::margin_market; 4 the invented units); the invented units
// otherwise. The margin's domestic sales were the households' route margins and the government's and
// investment's purchases: a unit off its market in a region moved the households' routes, each
// weighed some 0.005, and the households' price level against the GDP price. With the firms' share of
// those sales grown the first step's condition fell by 1.7 / 5.8 / 8.9 percent at scales 3 to 5; at
// scale 4 eight times was 1 percent worse than four. At six regions twice was 0.6 percent worse and
// parted the population shock's Gragg runs by 2.5e-4 (3.6e-5 so), so there the invented units stay
// (README, "The margin's domestic market by data at scale 4").
std::int32_t firms_margin_quarters(const Database& db) {
  const std::int32_t regions = db.size(REG);
  if (regions < 4) return 4;
  if (db.margin_market.firms > 0) return db.margin_market.firms;
  return regions >= 9 ? static_cast<std::int32_t>(std::lround(4.0 * regions / 3.0)) : 4;
}

// The firms' domestic purchases of the carried margin (basic and purchasers' values alike, whole
// units) `quarters` quarters of the invented ones, before the margin flows close over its direct uses
// (close_margin_flows()) and its makers' output follows (close_balances()).
void firms_margin_purchases(Database& db, std::int32_t quarters) {
  const std::int32_t m = carried_margin(db);
  if (quarters == 4 || m == 0) return;
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (std::int32_t a = 1; a <= db.size(ACTS); ++a)
      for (const std::int32_t c : {VDFB, VDFP}) {
        in_quarters(at(db, c, {m, a, r}), quarters);
      }
}

// How many times the invented units the transport on each route carries (heavier_transport()): twice
// from four regions on, the invented units below (and with Database::heavier_transport false). The
// margin c3's market in every region (E_pds3) splits its supply into its domestic sales, the world's
// transport VST and its exports; the first step's inverse there went as one over VST's weight in that
// row (0.321 at scale 3 with the invented units). Twice the transport on every commodity but the
// fuels raises VST's share of c3's supply from 0.37 to 0.51 at scale 3, the condition falls by 4 / 32 / 28
// / 35 percent at scales 2 to 5 and the technology shock's Gragg pair at scale 5 comes within 1e-4 (6.1e-4
// before); with the fuels' transport doubled too the government's gas-tax rows of its c1 imports led at
// scale 3 (14 percent better in place of 32), three times the transport was 7 percent worse than twice,
// and at three regions twice was 26 percent worse.
// From nine regions on with Database::nine_region_transport 2.25 times (candidate C's; not the default): with the households'
// quarter of the pair's first commodity (pair_take_up()) the first step at scale 3 9.680e5 every column
// solved, at scales 4 and 5 6 percent better, but the scale-4 population shock's Gragg runs parted by
// 1.9e-4 (3.8e-5 so) and the numeraire's quantities by 1.3e-5. At six regions 2.25 times left the
// government 0.70 of income with the households' half, 0.72 with a quarter; 2.5 times from four regions
// on put the scale-3 population pair at 1.0e-4 and scale 2 3.9 percent worse.
double transport_size(const Database& db) {
  if (!db.heavier_transport || db.size(REG) < 4) return 1.0;
  return db.nine_region_transport && db.size(REG) >= 9 ? 2.25 : 2.0;
}

// The margins' transport VTMFSD on every route of the commodities but the fuels `by` times the
// invented units (whole units), before the landed values are taken up and the margins' supply VST
// closes the transport balance (close_balances()); the routes' FOB values stay.
void heavier_transport(Database& db, double by) {
  if (by == 1.0) return;
  const std::int32_t nr = db.size(REG), nm = db.size(MARG);
  for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
    if (is_fuel(db, i)) continue;
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t s = 1; s <= nr; ++s)
        for (std::int32_t m = 1; m <= nm; ++m) {
          float& v = at(db, VTMFSD, {m, i, s, r});
          v = static_cast<float>(std::round(static_cast<double>(v) * by));
        }
  }
}

// Where the users of an import spend less than its landed value and least tariffs, the government's
// imports (VMGB and VMGP alike, no tax on them) take up the rest, and its domestic purchase grows by
// one to seven quarters of as much (whole units, varied by commodity and region), so that its
// domestic share does not shrink as the sources grow in number: with the imports alone raised it
// was 2% at scale 5, which left pgd and qgd nearly out of E_pga and E_qds3. (The investment imports
// taking up the rest conditioned the first step 1.6 to 2.3 times worse at scales 1 and 3, the firms'
// imports 1.2 to 1.8 times; the domestic purchase raised in the import's proportion made every
// region's data alike.) `share` gives the households' part of the rest and the domestic purchase's
// growth (shared_take_up() on the default database).
void government_imports(Database& db, const ImportTakeUp& share) {
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
      const double users = import_users(db, i, r);
      const auto [landed, least] = landed_and_tariff(db, i, r);
      if (users == 0.0 || users >= landed + least) continue;
      const double rest = landed + least - users;
      const bool fuel = is_fuel(db, i);
      const double households = fuel ? 0.0 : std::round(rest * (i == share.pair_first ? share.pair_households : share.households));
      for (const std::int32_t c : {VMPB, VMPBA, VMPP}) at(db, c, {i, r}) += static_cast<float>(households);
      const double more = rest - households;
      at(db, VMGB, {i, r}) += static_cast<float>(more);
      at(db, VMGP, {i, r}) += static_cast<float>(more);
      const float domestic = static_cast<float>(std::round(more * (fuel ? 1.0 : share.domestic) * (4 + (i + 2 * r) % 4) / 4.0));
      at(db, VDGB, {i, r}) += domestic;
      at(db, VDGP, {i, r}) += domestic;
    }
}

// The regions' parts of a total whose shares of it are exact in single precision, if there are such
// parts (dyadic_parts()).
std::optional<std::vector<double>> exact_dyadic_parts(double total, std::int32_t count);

// The world's transport weighted by commodity (Database::transport_weights), as in real data heavy
// goods carrying the most and services the least: each commodity's routes' transport VTMFSD times
// its weight over the weights' mean (weighed by the transport the routes carry), so that the world's
// total stays, on a grid of 1/16 and at least 1/16 a route. The lead's weights go to the first
// commodities, the cycle's to the rest in turn (1 where there is no cycle); a commodity whose routes
// carry no transport (a route margin of its own) keeps none. It runs after the government has taken
// up the landed values of the invented transport (government_imports()): where a landed value grows,
// the households' imports take up a quarter of the growth (none on the fuels, whose imports their
// gas-tax rows weigh) and the government's imports the rest, no tax on either, its domestic purchase
// staying as the invented transport grew it; where one falls the users' spending beyond it goes to
// the tariffs (close_balances()). Taken up as the invented values are (the domestic purchase
// growing with it), the heavier landed values left the households below 0.25 of income at scale 3
// and the government above 0.7; with the government alone taking up the growth the households were
// at 0.246 at scale 4 (a half for the households: 4 percent worse at scale 4); with the
// government's imports cut where a landed value falls its imports of the light commodities were a
// thin residual, and at scale 3 the technology shock's Gragg runs parted by 0.77 at its gas tax on
// them (README, "The world's transport weighted by commodity").
void weighted_transport(Database& db) {
  const TransportWeights& w = db.transport_weights;
  if (w.lead.empty() && w.cycle.empty()) return;
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), nm = db.size(MARG);
  std::vector<double> carried(static_cast<std::size_t>(nc), 0.0), weight(static_cast<std::size_t>(nc), 0.0);
  for (std::int32_t c = 1; c <= nc; ++c)
    for (std::int32_t s = 1; s <= nr; ++s)
      for (std::int32_t d = 1; d <= nr; ++d)
        for (std::int32_t m = 1; m <= nm; ++m) carried[static_cast<std::size_t>(c - 1)] += static_cast<double>(at(db, VTMFSD, {m, c, s, d}));
  double world = 0.0, weighed = 0.0;
  for (std::size_t k = 0; k < weight.size(); ++k) {
    const std::size_t after = k - std::min(k, w.lead.size());
    weight[k] = k < w.lead.size() ? w.lead[k] : w.cycle.empty() ? 1.0 : w.cycle[after % w.cycle.size()];
    world += carried[k];
    weighed += carried[k] * weight[k];
  }
  if (weighed == 0.0) return;
  std::vector<double> landed(static_cast<std::size_t>(nc * nr));
  for (std::int32_t c = 1; c <= nc; ++c)
    for (std::int32_t d = 1; d <= nr; ++d) landed[static_cast<std::size_t>((c - 1) * nr + d - 1)] = landed_and_tariff(db, c, d).first;
  const std::vector<float> invented = db.coef(VTMFSD).reals;
  // Commodity c's routes at factor f of their invented transport.
  const auto scale = [&](std::int32_t c, double f) {
    for (std::int32_t d = 1; d <= nr; ++d)
      for (std::int32_t s = 1; s <= nr; ++s)
        for (std::int32_t m = 1; m <= nm; ++m) {
          float& v = at(db, VTMFSD, {m, c, s, d});
          const double was = static_cast<double>(invented[static_cast<std::size_t>(&v - db.coef(VTMFSD).reals.data())]);
          if (was != 0.0) v = static_cast<float>(std::max(1.0, std::round(16.0 * f * was)) / 16.0);
        }
  };
  std::int32_t heaviest = 1;
  for (std::int32_t c = 1; c <= nc; ++c) {
    scale(c, weight[static_cast<std::size_t>(c - 1)] * world / weighed);
    if (carried[static_cast<std::size_t>(c - 1)] * weight[static_cast<std::size_t>(c - 1)] >
        carried[static_cast<std::size_t>(heaviest - 1)] * weight[static_cast<std::size_t>(heaviest - 1)])
      heaviest = c;
  }
  // Each margin's world total on a grid from which the regions' parts of the transport it provides
  // are exact in single precision (exact_dyadic_parts(); at scale 5 a total of 6768.75 left them even
  // and inexact): where it is not, the heaviest commodity's factor moves by steps of 2^-12 until it is,
  // all its routes alike. A route alone taking up the rounding left a source's shares into a
  // destination no longer those of the source before it (repeated_route_terms()) and the role closure
  // singular at scales 2 and 5; the factor moved where the parts were exact already parted the scale-2
  // population shock's Gragg runs by 1.8e-4 (4.0e-5 unmoved), a result near 1e-3 of the largest.
  const auto exact = [&] {
    for (std::int32_t m = 1; m <= nm; ++m) {
      double total = 0.0;
      for (std::int32_t c = 1; c <= nc; ++c)
        for (std::int32_t d = 1; d <= nr; ++d)
          for (std::int32_t s = 1; s <= nr; ++s) total += static_cast<double>(at(db, VTMFSD, {m, c, s, d}));
      if (!exact_dyadic_parts(total, nr)) return false;
    }
    return true;
  };
  const double f = weight[static_cast<std::size_t>(heaviest - 1)] * world / weighed;
  for (std::int32_t k = 1; k <= 1024 && !exact(); ++k) scale(heaviest, f * (1.0 + (k % 2 == 1 ? 1 : -1) * ((k + 1) / 2) / 4096.0));
  for (std::int32_t c = 1; c <= nc; ++c)
    for (std::int32_t d = 1; d <= nr; ++d) {
      const double growth = landed_and_tariff(db, c, d).first - landed[static_cast<std::size_t>((c - 1) * nr + d - 1)];
      if (growth <= 0.0 || import_users(db, c, d) == 0.0) continue;  // nothing imported: no tariff to close
      const double households = is_fuel(db, c) ? 0.0 : std::round(growth * 4.0) / 16.0;  // a quarter, on the grid
      for (const std::int32_t v : {VMPB, VMPBA, VMPP}) at(db, v, {c, d}) += static_cast<float>(households);
      for (const std::int32_t v : {VMGB, VMGP}) at(db, v, {c, d}) += static_cast<float>(growth - households);
    }
}

// The flows that close the five balances of the data checks, each worked out from the others in
// small integers (exact in single precision): the margins' VST from the transport they provide,
// MAKEB from the uses of each commodity, VCIF from FOB and transport, VMSB from the users of the
// imports. The transport the margins provide (VST) is spread over the regions and each commodity's
// supply over its makers (own_parts()), so that no one region's or activity's flow is a balance's
// remainder; MAKES is a power of two below MAKEB at every other position (the output tax); the
// imports by source VMSB are their CIF value and a tariff.
// Commodity i made by `makers` activities, the one at its place (the first where there are fewer
// activities) and those after it, in even whole parts (the fraction on the first), the others a
// trace of 2^-12 each: below the 0.001 of MAKES under which E_toghg leaves the activity's gas-tax
// revenue off that commodity's price, exact in single precision beside whole units. Two makers on
// the base database, one with the supply from the make matrix. (Spread evenly over every activity,
// each commodity's share of an activity's output fell as 1 / N: E_toghg then carried the activity's
// whole gas-tax revenue, in proportion to its output, onto each commodity's make value, a gain
// growing with the commodities.) With `next` above 0 two makers split the whole units unevenly, the
// one after the commodity's place taking that part of them (rounded down).
std::vector<double> own_parts(double total, std::int32_t i, std::int32_t count, std::int32_t makers, double next = 0.0) {
  constexpr double kTrace = 1.0 / 4096.0;
  if (makers >= count) return even_parts(total, count);
  std::vector<double> parts(static_cast<std::size_t>(count), kTrace);
  const std::int32_t own = i <= count ? i : 1;
  const double rest = total - kTrace * (count - makers);
  std::vector<double> even = even_parts(std::floor(rest), makers);
  if (makers == 2 && next > 0.0) {
    even[1] = std::floor(std::floor(rest) * next);
    even[0] = std::floor(rest) - even[1];
  }
  for (std::int32_t k = 0; k < makers; ++k)
    parts[static_cast<std::size_t>((own - 1 + k) % count)] = even[static_cast<std::size_t>(k)];
  parts[static_cast<std::size_t>(own - 1)] += rest - std::floor(rest);
  return parts;
}

// The transport a margin provides, spread over the regions in parts whose shares of the total are
// whole multiples of 2^-n, one unit of 2^-n apart: VTSUPPSHR (VST over its total, formed in double and
// stored single) is then exact and E_pt's shares sum to 1 exactly. Even parts (1/3, 1/12, 1/15 of the
// total) summed to 1 only within some 3e-8 once stored, and a shock of the numeraire pt alone then
// moved the quantities by that residual times the inverse. n is the least with at least 64 units a
// part (the parts within 1.6 percent of even) whose parts are exact in single precision on a grid of
// at most 2^-12 (the makers' traces' grid; coarser where the total is large), so that the markets' sums
// they enter stay exact. Where there is none up to 2^20 the parts are even_parts()'.
std::optional<std::vector<double>> exact_dyadic_parts(double total, std::int32_t count) {
  int exponent = 0;
  std::frexp(total, &exponent);
  const int places = std::min(12, 23 - exponent);
  if (count > 0 && total > 0.0 && static_cast<double>(static_cast<float>(total)) == total)
    for (std::int32_t n = 0; n <= 20; ++n) {
      const double grid = std::ldexp(1.0, n);
      if (grid < 64.0 * count) continue;
      const std::vector<double> units = even_parts(grid, count);
      std::vector<double> parts;
      for (const double k : units) {
        const double part = total * (k / grid), fine = std::ldexp(part, places);
        if (static_cast<double>(static_cast<float>(part)) != part || fine != std::floor(fine) ||
            static_cast<float>(part / total) != static_cast<float>(k / grid))
          break;
        parts.push_back(part);
      }
      if (parts.size() == units.size()) return parts;
    }
  return std::nullopt;
}
std::vector<double> dyadic_parts(double total, std::int32_t count) {
  return exact_dyadic_parts(total, count).value_or(even_parts(total, count));
}

void close_balances(Database& db) {
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), na = db.size(ACTS), nm = db.size(MARG);
  const std::vector<std::string>& comm = db.set(COMM).elements;
  for (std::int32_t m = 1; m <= nm; ++m) {
    double used = 0.0;
    for (std::int32_t d = 1; d <= nr; ++d)
      for (std::int32_t s = 1; s <= nr; ++s)
        for (std::int32_t c = 1; c <= nc; ++c) used += static_cast<double>(at(db, VTMFSD, {m, c, s, d}));
    // Nearly evenly: every region's share in the world's exports of a commodity is then about its
    // share in the imports, so that E_c1_cr's terms-of-trade weights are small (some 1e-3; v235,
    // which no other row holds, takes them up).
    const std::vector<double> provided = dyadic_parts(used, nr);
    for (std::int32_t r = 1; r <= nr; ++r) at(db, VST, {m, r}) = static_cast<float>(provided[static_cast<std::size_t>(r - 1)]);
  }
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t i = 1; i <= nc; ++i) {
      double uses = static_cast<double>(at(db, VDGB, {i, r}) + at(db, VDPB, {i, r}) + at(db, VDIB, {i, r}));
      for (std::int32_t a = 1; a <= na; ++a) uses += static_cast<double>(at(db, VDFB, {i, a, r}));
      for (std::int32_t s = 1; s <= nr; ++s) uses += static_cast<double>(at(db, VXSB, {i, r, s}));
      for (std::int32_t m = 1; m <= nm; ++m)
        if (comm[static_cast<std::size_t>(i - 1)] == db.set(MARG).elements[static_cast<std::size_t>(m - 1)])
          uses += static_cast<double>(at(db, VST, {m, r}));
      // A route margin outside set 101 is sold as the margins on the routes (its VDB then).
      const std::vector<std::string>& routes = db.set(SET98).elements;
      const auto route = std::find(routes.begin(), routes.end(), comm[static_cast<std::size_t>(i - 1)]);
      if (route != routes.end() && !carried(db, *route))
        uses += margin_flows(db, static_cast<std::int32_t>(route - routes.begin()) + 1, r);
      // The households' margins are made by the margin that sells them (its margin flows their sum
      // and its direct uses).
      if (route != routes.end() && margins_seller(db) == static_cast<std::int32_t>(route - routes.begin()) + 1)
        uses += households_margins(db, r);
      // With the supply from the make matrix each commodity has one maker but the margins, which keep
      // the base database's two: one maker's costs would be the whole margin price of every route.
      // There the next activity makes three quarters of the margin (README, "The margin's makers").
      const std::vector<std::string>& margins = db.set(MARG).elements;
      const bool margin = std::find(margins.begin(), margins.end(), comm[static_cast<std::size_t>(i - 1)]) != margins.end();
      const std::vector<double> made =
          own_parts(uses, i, na, db.make_supply && !margin ? 1 : 2, db.make_supply && margin ? 0.75 : 0.0);
      for (std::int32_t a = 1; a <= na; ++a) {
        const double b = made[static_cast<std::size_t>(a - 1)];
        at(db, MAKEB, {i, a, r}) = static_cast<float>(b);
        // At every other position MAKES is the largest power of two not above MAKEB (an output tax
        // below half the make value), elsewhere MAKEB: MAKEB / MAKES is exact in single precision,
        // so that 1 - MAKES (MAKEB / MAKES) / MAKEB, E_toghg's weight on ps, is 0, not a rounding.
        int exponent = 0;
        std::frexp(b, &exponent);
        // Of two makers the one that holds the traces' fraction is untaxed: its tax would carry the
        // fraction into INDTAX, which single precision then rounds in the region's income.
        const bool taxed = (i + a + r) % 2 == 0 && b >= 1.0 && (db.make_supply || b == std::floor(b));
        at(db, MAKES, {i, a, r}) = static_cast<float>(taxed ? std::ldexp(1.0, exponent - 1) : b);
      }
      std::vector<double> cif(static_cast<std::size_t>(nr), 0.0);
      for (std::int32_t s = 1; s <= nr; ++s) {
        double& v = cif[static_cast<std::size_t>(s - 1)];
        v = static_cast<double>(at(db, VFOB, {i, s, r}));
        for (std::int32_t m = 1; m <= nm; ++m) v += static_cast<double>(at(db, VTMFSD, {m, i, s, r}));
        at(db, VCIF, {i, s, r}) = static_cast<float>(v);
      }
      const double users = import_users(db, i, r);
      if (users == 0.0) {  // nothing imported: a route margin of its own
        for (std::int32_t s = 1; s <= nr; ++s) at(db, VMSB, {i, s, r}) = 0.0f;
        continue;
      }
      // The imports by source are their CIF value and a tariff of 1 or 2 by route; what the users
      // spend beyond those (government_imports() leaves them no less) is spread over the tariffs.
      std::vector<double> tariff(static_cast<std::size_t>(nr));
      for (std::int32_t s = 1; s <= nr; ++s) tariff[static_cast<std::size_t>(s - 1)] = 1.0 + (i + s + r) % 2;
      const auto [landed, least] = landed_and_tariff(db, i, r);
      if (users < landed + least)
        refuse_land("the users of " + comm[static_cast<std::size_t>(i - 1)] + "'s imports spend less than their landed value");
      const std::vector<double> more = even_parts(users - landed - least, nr);
      for (std::size_t s = 0; s < tariff.size(); ++s) tariff[s] += more[s];
      for (std::int32_t s = 1; s <= nr; ++s)
        at(db, VMSB, {i, s, r}) = static_cast<float>(cif[static_cast<std::size_t>(s - 1)] + tariff[static_cast<std::size_t>(s - 1)]);
    }
}

}  // namespace

namespace {

// A set whose elements the data lists.
struct ListedSet {
  std::int32_t set;
  std::vector<std::string> elements;
};
// The greenhouse-gas sets: set 89 the emission drivers (commodities of set 90 in COMM, the
// endowment of set 91), set 92 the emitting agents (the activities, which FUELSECT holds, and the
// households and government of sets 93 to 95).
const std::vector<ListedSet>& ghg_sets() {
  static const std::vector<ListedSet> s = {
      {89, {"c1", "c2", "e1"}}, {90, {"c1", "c2"}}, {91, {"e1"}},  {92, {"a1", "a2", "c1", "hh", "gov"}},
      {93, {"hh"}},             {94, {"gov"}},      {95, {"gov"}},
  };
  return s;
}

// The land-use transformation nest: set 872 the subnests (n1 the top, n2 below it), set 870 the
// land-using activities at its bottom (every activity of set 5: each uses land, and E_qes2D, which
// holds the land use of the activities outside the nest at 0 in the CET land regions, would
// contradict their rents there), set 873 every node (the activities and the subnests), set 875 the
// inputs of some subnest; set 865 the years of the land supply tables, set 869 the year they are
// summed over; set 894 the commodities c01042 names (in COMM); set 910 the
// (set 910, the international margins among the route margins, is sized with them: sizes.cpp).
constexpr std::int32_t kLandYears = 865, kSummedYears = 869, kNestBottom = 870, kSubnests = 872, kNodes = 873,
                       kInputs = 875, kResTarget = 894, kActivities = 5;
const std::vector<ListedSet>& land_nest_sets() {
  static const std::vector<ListedSet> s = {
      {kLandYears, {"yr1", "yr2"}}, {kSummedYears, {"yr2"}}, {kSubnests, {"n1", "n2"}}, {kResTarget, {"c1", "c2"}},
  };
  return s;
}
// Which subnest each input feeds (c01029 is 1.0 there, 0.0 elsewhere): the first activity and n2
// feed the top, every other activity feeds n2, so that each subnest's value is positive and n2's is
// known before the top's.
const char* fed_subnest(const std::string& input, const std::string& first) { return input == first || input == "n2" ? "n1" : "n2"; }

}  // namespace

bool land_stretch_set(const Database& db, std::int32_t n, SetData& s) {
  if (n == kNestBottom || n == kNodes || n == kInputs) {  // the activities, then the subnests
    s.elements = db.set(kActivities).elements;
    if (n == kNodes) s.elements.insert(s.elements.end(), {"n1", "n2"});
    if (n == kInputs) s.elements.push_back("n2");
    return true;
  }
  if (n == kPairs) {
    s.product_of = {kResComm, kMreg};
    return true;
  }
  for (const std::vector<ListedSet>* t : {&ghg_sets(), &land_nest_sets()})
    for (const ListedSet& g : *t)
      if (g.set == n) {
        s.elements = g.elements;
        return true;
      }
  return false;
}

// The sets a set formula picks that the READs of these statements run over; the data makes each
// its whole big set (MREG since c00007 is 1, FUELSECT since every activity's fuel total is positive,
// WREG since every region's DMARGB sums above 0; check_land_stretch refuses data that does not).
constexpr std::int32_t kFuelSect = 96, kActs = 5, kWreg = 103;
const std::int32_t kKnown[][2] = {{kMreg, kRegions}, {kFuelSect, kActs}, {kWreg, kRegions}};

void land_stretch_known(const Database& db, std::int32_t n, SetData& s) {
  for (const auto& [set, big] : kKnown)
    if (n == set && s.condition == big) {
      s.elements = db.set(big).elements;
      s.known = true;
    }
}

std::pair<std::int32_t, std::int32_t> land_stretch_mapping(std::int32_t c) {
  for (const Mapping& m : kMappings)
    if (m.coef == c) return {m.domain, m.codomain};
  return {0, 0};
}

constexpr std::int32_t kCurassFlags = 995, kLoopMap = 1081, kLoopTarget = 906, kNestTable = 1029;

namespace {
void land_asymptotes(Database& db);
}  // namespace

void land_stretch_values(Database& db) {
  // The land-use nest's tree: c01029(input, subnest) is 1.0 where the input feeds the subnest.
  if (reaches(db, kNestTable)) {
    std::fill(db.coef(kNestTable).reals.begin(), db.coef(kNestTable).reals.end(), 0.0f);
    const std::vector<std::string>& inputs = db.set(kInputs).elements;
    for (const std::string& input : inputs)
      at(db, kNestTable, {position(db, kInputs, input), position(db, kSubnests, fed_subnest(input, inputs.front()))}) = 1.0f;
  }
  // CURASS: exactly the first element of set 864 has the flag 1.0.
  if (reaches(db, kCurassFlags) && !db.coef(kCurassFlags).reals.empty()) {
    std::vector<float>& flags = db.coef(kCurassFlags).reals;
    std::fill(flags.begin(), flags.end(), 2.0f);
    flags.front() = 1.0f;
  }
  // The LOOP over MREG adds each region's quantity at its own element of set 906.
  if (reaches(db, kLoopMap) && !db.coef(kLoopMap).ints.empty()) {
    std::vector<std::int32_t>& to = db.coef(kLoopMap).ints;
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = static_cast<std::int32_t>(i) + 1;
  }
  land_asymptotes(db);
  if (reaches(db, 1205)) {
    if (!db.make_supply) lighter_household_margins(db, db.household_pair_margins > 0 ? db.household_pair_margins : 4);
    marginless_routes(db);
    route_margin_flows(db);
    if (db.make_supply) {
      if (db.household_purchases) households_purchases(db);
    } else {
      final_demands(db);
      government_fuel_purchases(db, db.government.purchases);
      government_margin_purchase(db, db.margin_market.government);
      firms_margin_purchases(db, firms_margin_quarters(db));
    }
    const double transport = db.make_supply ? 1.0 : transport_size(db);
    heavier_transport(db, transport);
    untraded_route_margins(db);
    if (db.paid_margins) paid_household_margins(db);
    government_imports(db, db.make_supply ? ImportTakeUp{} : pair_take_up(db, shared_take_up(db.size(REG), transport), transport));
    weighted_transport(db);
    close_margin_flows(db);
    close_balances(db);
    if (db.zero_profit && !db.profit_by_output && !db.profit_by_purchases) zero_profit(db);
    capital_accounts(db);
    close_accounts(db);
    if (db.free_output_labour) free_output_labour(db);
    // The outputs move to the costs once the factor payments are final; the accounts close again.
    if (db.profit_by_output) {
      zero_profit_by_output(db);
      close_accounts(db);
    }
    if (db.profit_by_purchases) {
      zero_profit_by_purchases(db);
      close_accounts(db);
    }
    depreciation_below_capital(db);
    labour_quantities(db);
  }
}

namespace {

// The regions (positions in set 1) that a land set formula picks: c(r, e) = 1 exactly (or c(e, r)
// with the region second), e the fixed element of element subset k.
std::vector<std::int32_t> land_members(const Database& db, std::int32_t coef, std::int32_t k, bool region_first) {
  std::vector<std::int32_t> out;
  const std::int32_t e = db.element_position(k);
  for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
    if (e > 0 && value(db, coef, region_first ? std::initializer_list<std::int32_t>{r, e} : std::initializer_list<std::int32_t>{e, r}) == 1.0f)
      out.push_back(r);
  return out;
}
constexpr std::int32_t LDEM = 14, EVFB = 37, ASYMPTOTE = 998, ASYMPTOTE_TABLE = 997, LFOR = 1001, MIN_SHARE = 1006,
                       LANDSUPPLYI = 1013, COEF_G1_I_TABLE = 1017, COEF_G1_I = 1021, DUM_YEAR1 = 1022;
constexpr std::int32_t kEndland = 95, kDixland = 97, kCetland = 102, kLand = 17, kEndw = 6, kLandSupplySet = 43;

double land_use(const Database& db, std::int32_t l, std::int32_t r) {
  double s = 0.0;
  for (std::int32_t a = 1; a <= db.size(kActs); ++a) s += static_cast<double>(value(db, LDEM, {a, l, r}));
  return s;
}

// A land supply parameter in region m after its formula: the value read plus the differences of
// the table's years of set 869 from it, weighted against the value read by DUM_YEAR1 where weighted.
double blended(const Database& db, std::int32_t x, std::int32_t table, std::int32_t m, bool weighted) {
  const double old = static_cast<double>(value(db, x, {m}));
  double sum = 0.0;
  for (const std::string& y : db.set(kSummedYears).elements)
    sum = (sum + static_cast<double>(value(db, table, {position(db, kLandYears, y), m}))) - old;
  if (!weighted) return sum + old;
  const double w = static_cast<double>(value(db, DUM_YEAR1, {}));
  return (old + sum) * (1.0 - w) + old * w;
}

// The land supply curve: every region's land use above 0 (AGLANDL_sh divides by it); on DIXLAND_REG
// a positive COEF_G1_I (H1 raises it to the power 1.25 and divides by it) and a nonzero
// LANDSUPPLYI (COEF_Z3 divides by it); the land supply of ENDLAND_REG at least c01006 times its
// asymptote (the assertion of m00173).
void check_land_supply(const Database& db) {
  for (std::int32_t r = 1; r <= db.size(kRegions); ++r) {
    double total = 0.0;
    for (std::int32_t l = 1; l <= db.size(kLand); ++l) total += land_use(db, l, r);
    if (!(total > 0.0))
      refuse_land("AGLANDSUPPLY (the land use LDEM summed) is " + std::to_string(total) + " in region " +
                  std::to_string(r) + ": it must be above 0, AGLANDL_sh divides by it");
  }
  for (const std::int32_t m : land_members(db, 12, kDixland, true)) {
    const double g = blended(db, COEF_G1_I, COEF_G1_I_TABLE, m, true);
    if (!(g > 0.0))
      refuse_land("COEF_G1_I comes out at " + std::to_string(g) + " in region " + std::to_string(m) +
                  " of DIXLAND_REG: it must be above 0, H1 raises it to the power 1.25 and divides by it");
    if (value(db, LANDSUPPLYI, {m}) == 0.0f)
      refuse_land("LANDSUPPLYI is 0 in region " + std::to_string(m) + " of DIXLAND_REG: COEF_Z3 divides by it");
  }
  double supply = 0.0, asymptote = 0.0;
  for (const std::int32_t m : land_members(db, 12, kEndland, true)) {
    // LANDSUPPLY at the region's element of set 43 (map 98), whose region (map 100) it sums: its
    // land use plus the land use's share of LFOR.
    const std::string& region = db.set(kRegions).elements[static_cast<std::size_t>(m - 1)];
    const std::int32_t r = position(db, kRegions, db.set(kLandSupplySet).elements.at(
                                                      static_cast<std::size_t>(position(db, kLandSupplySet, region) - 1)));
    double all = 0.0;
    for (std::int32_t l = 1; l <= db.size(kLand); ++l) all += land_use(db, l, r);
    for (std::int32_t l = 1; l <= db.size(kLand); ++l)
      supply += land_use(db, l, r) + static_cast<double>(static_cast<float>(land_use(db, l, r) / all) * value(db, LFOR, {r}));
    asymptote += blended(db, ASYMPTOTE, ASYMPTOTE_TABLE, m, false);
  }
  const double least = asymptote * static_cast<double>(value(db, MIN_SHARE, {}));
  if (!(supply >= least))
    refuse_land("the land supply of ENDLAND_REG sums to " + std::to_string(supply) + ", below c01006 times its " +
                "asymptotes (" + std::to_string(least) + "): the assertion of the land supply curve fails");
}

// The land-use nest: at most 9 subnests (SIZE_SUBCET is asserted to be at most 9), and in every
// region of CETLAND_REG a value above 0 at every input of every subnest, worked out bottom-up as the
// formulas do (the activities' land rents, then level 9 to level 1), so that no cost share divides
// by a zero sum; an input subnest lies below the subnest it feeds, so that its value is known first.
void check_land_nest(const Database& db) {
  const std::int32_t subnests = db.size(kSubnests);
  if (subnests > 9)
    refuse_land("set 872 holds " + std::to_string(subnests) + " subnests: SIZE_SUBCET is asserted to be at most 9");
  const std::vector<std::string>& nodes = db.set(kNodes).elements;
  const std::vector<std::string>& inputs = db.set(kInputs).elements;
  for (const std::int32_t r : land_members(db, 13, kCetland, false)) {
    std::vector<double> v(nodes.size(), 0.0);
    for (std::int32_t i = 1; i <= db.size(kNestBottom); ++i) {
      const std::string& a = db.set(kNestBottom).elements[static_cast<std::size_t>(i - 1)];
      double rent = 0.0;  // the activity's land rents: EVFB at the land endowments (set 17 in ENDW)
      for (const std::string& land : db.set(kLand).elements)
        rent += static_cast<double>(value(db, EVFB, {position(db, kEndw, land), position(db, kActs, a), r}));
      v[static_cast<std::size_t>(position(db, kNodes, a) - 1)] = rent;
    }
    for (std::int32_t n = std::min(subnests, 9); n >= 1; --n) {
      const std::string& sub = db.set(kSubnests).elements[static_cast<std::size_t>(n - 1)];
      double total = 0.0;
      for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (value(db, kNestTable, {static_cast<std::int32_t>(i) + 1, n}) != 1.0f) continue;
        const auto below = std::find(db.set(kSubnests).elements.begin(), db.set(kSubnests).elements.end(), inputs[i]);
        if (below != db.set(kSubnests).elements.end() && below - db.set(kSubnests).elements.begin() + 1 <= n)
          refuse_land("subnest " + inputs[i] + " feeds subnest " + sub + " at or below its own position in set 872: " +
                      "its value is not known when " + sub + "'s is summed");
        const double x = v[static_cast<std::size_t>(position(db, kNodes, inputs[i]) - 1)];
        if (!(x > 0.0))
          refuse_land("CETLANDVA of " + inputs[i] + ", an input of subnest " + sub + ", is " + std::to_string(x) +
                      " in region " + std::to_string(r) + ": every nest value must be above 0, the cost shares divide by their sum");
        total += x;
      }
      v[static_cast<std::size_t>(position(db, kNodes, sub) - 1)] = total;
    }
  }
}

}  // namespace

namespace {

// A route margin's market (E_pds4, E_qds4) holds no trade: each flow that the equations of trade
// weigh is 0 at it (untraded_route_margins()).
void check_untraded_route_margins(const Database& db) {
  const std::int32_t nr = db.size(REG), na = db.size(ACTS), nm = db.size(MARG);
  for (const std::string& name : db.set(SET98).elements) {
    // The base database's c3 is the international margin and the route margin at once, traded and
    // in set 101: its E_pds4 leaves out its exports and transport (what --route-margin mends).
    if (carried(db, name)) continue;
    const std::int32_t i = position(db, COMM, name);
    const auto refuse = [&](const char* flow, std::int32_t r) {
      refuse_land(std::string(flow) + " is not 0 at the route margin " + name + " in region " + std::to_string(r) +
                  ": its market (E_pds4, E_qds4) holds no trade, so the updated data would leave VDBCHK");
    };
    for (std::int32_t r = 1; r <= nr; ++r) {
      for (std::int32_t s = 1; s <= nr; ++s) {
        for (const auto& [c, flow] : {std::pair{VXSB, "VXSB"}, {VFOB, "VFOB"}, {VCIF, "VCIF"}, {VMSB, "VMSB"}})
          if (value(db, c, {i, s, r}) != 0.0f) refuse(flow, r);
        for (std::int32_t m = 1; m <= nm; ++m)
          if (value(db, VTMFSD, {m, i, s, r}) != 0.0f) refuse("VTMFSD", r);
      }
      for (std::int32_t a = 1; a <= na; ++a)
        if (value(db, VMFB, {i, a, r}) != 0.0f || value(db, VMFP, {i, a, r}) != 0.0f) refuse("VMFB or VMFP", r);
      for (const auto& [c, flow] : {std::pair{VMGB, "VMGB"}, {VMGP, "VMGP"}, {VMPB, "VMPB"}, {VMPP, "VMPP"},
                                    {VMIB, "VMIB"}, {VMIP, "VMIP"}})
        if (value(db, c, {i, r}) != 0.0f) refuse(flow, r);
      // Outside set 101 the agents' own purchases clear in no market.
      const auto refuse_own = [&](const char* flow) {
        refuse_land(std::string(flow) + " is not 0 at the route margin " + name + " in region " + std::to_string(r) +
                    ": outside set 101 the agents' purchases clear in no market (E_qds3) and E_ppa2 pins ppa at 0");
      };
      for (std::int32_t a = 1; a <= na; ++a)
        if (value(db, VDFB, {i, a, r}) != 0.0f || value(db, VDFP, {i, a, r}) != 0.0f) refuse_own("VDFB or VDFP");
      for (const auto& [c, flow] : {std::pair{VDGB, "VDGB"}, {VDGP, "VDGP"}, {VDPB, "VDPB"}, {VDPP, "VDPP"},
                                    {VDIB, "VDIB"}, {VDIP, "VDIP"}})
        if (value(db, c, {i, r}) != 0.0f) refuse_own(flow);
    }
    if (std::count(db.set(MARG).elements.begin(), db.set(MARG).elements.end(), name) > 0)
      refuse_land("the route margin " + name + " is an international margin too (set 3): E_pds4 holds no transport");
  }
}

// The land supply curve's asymptote above the land supply at every other region of ENDLAND_REG (the
// first, third, ...), 1.5 times it, so that LANDELAST, (ASYMPTOTE / LANDSUPPLY - 1) c01007 where above
// its floor 0, weighs E_p_landsupplyA's entry on p_lprice at those rows; at the others the asymptote
// is the land supply itself (two units of single precision below it, so that LANDELAST stays at its
// floor), where the curve is inelastic: there the row's weight on the held asymptote,
// ASYMPTOTE / LANDSUPPLY, is 1, the land supply's own, so that the land and its asymptote move
// together (before, the values read, 1 to 3, far below the supply: the row then held the land supply
// at a few percent of the asymptote's change). The least share c01006 of the asymptotes that the
// land supply must reach is 0.5.
void land_asymptotes(Database& db) {
  if (!reaches(db, ASYMPTOTE) || db.coef(ASYMPTOTE_TABLE).reals.empty() || db.coef(MIN_SHARE).reals.empty()) return;
  db.coef(MIN_SHARE).reals.assign(db.coef(MIN_SHARE).reals.size(), 0.5f);
  const std::vector<std::int32_t> members = land_members(db, 12, kEndland, true);
  for (std::size_t k = 0; k < members.size(); ++k) {
    const std::int32_t m = members[k];
    double supply = static_cast<double>(value(db, LFOR, {m}));
    for (std::int32_t l = 1; l <= db.size(kLand); ++l) supply += land_use(db, l, m);
    const float below = std::nextafter(std::nextafter(static_cast<float>(supply), 0.0f), 0.0f);
    const float target = k % 2 == 0 ? static_cast<float>(std::round(1.5 * supply)) : below;
    // ASYMPTOTE is its value read plus the differences of the table's summed years from it.
    const float old = value(db, ASYMPTOTE, {m});
    const std::int32_t years = db.size(kSummedYears);
    for (const std::string& y : db.set(kSummedYears).elements)
      value_at(db, ASYMPTOTE_TABLE, {position(db, kLandYears, y), m}) = old + (target - old) / static_cast<float>(years);
    value_at(db, ASYMPTOTE, {m}) = target;
  }
}

}  // namespace

void check_land_stretch(const Database& db) {
  if (!reaches(db, 996) || db.sets.size() < static_cast<std::size_t>(kPairs)) return;
  check_land_supply(db);
  check_land_nest(db);
  if (reaches(db, 1205)) check_untraded_route_margins(db);
  std::int32_t ones = 0;
  for (float v : db.coef(kCurassFlags).reals) ones += v == 1.0f ? 1 : 0;
  if (ones != 1)
    refuse_land("coefficient 995 holds " + std::to_string(ones) + " entries of 1.0: CURASS must have one element, as " +
                "SIZE_CURASS is asserted to be 1");
  // The sets known here must be what their set formulas make of the data.
  const CoefData& sign = db.coef(29);
  const std::int32_t k = sign.ints.empty() ? 0 : sign.ints[0];
  for (std::int32_t a = 1; a <= db.size(kActs); ++a) {
    double t = 0.0;
    for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
      for (std::int32_t x = 1; x <= db.size(db.coef(27).sets[0]); ++x) {
        t += static_cast<double>(value(db, 27, {x, a, r}));
        for (std::int32_t d = 1; d <= db.size(db.coef(28).sets[1]); ++d) t += static_cast<double>(value(db, 28, {x, d, a, r}));
      }
    if (!(static_cast<double>(k) * t > 0.0))
      refuse_land("activity " + std::to_string(a) + " has no fuel total of the sign of c00029: FUELSECT, which the " +
                  "READs over it take as every activity, would leave it out");
  }
  const CoefData& dm = db.coef(30);
  for (std::int32_t r = 1; r <= db.size(kRegions); ++r) {
    double sum = 0.0;
    for (std::int32_t s = 1; s <= db.size(dm.sets[1]); ++s)
      for (std::int32_t c = 1; c <= db.size(2); ++c) sum += static_cast<double>(value(db, 30, {c, s, r}));
    if (!(sum > 0.0))
      refuse_land("DMARGB sums to 0 in region " + std::to_string(r) + ": WREG, which the READs over it take as every " +
                  "region, would leave it out");
  }
  // The LOOP's mapping: each region to its own element of set 906.
  if (!reaches(db, kLoopMap)) return;
  const CoefData& to = db.coef(kLoopMap);
  std::vector<bool> hit(static_cast<std::size_t>(std::max(db.size(kLoopTarget), 0)), false);
  for (const std::int32_t v : to.ints) {
    if (v < 1 || v > db.size(kLoopTarget))
      refuse_land("c01081 maps a region to " + std::to_string(v) + ", outside set 906 (1 to " +
                  std::to_string(db.size(kLoopTarget)) + "): the LOOP's check stops the run");
    if (hit[static_cast<std::size_t>(v - 1)])
      refuse_land("c01081 maps two regions to element " + std::to_string(v) + " of set 906: the LOOP's check of " +
                  "the mapping stops the run on a collision");
    hit[static_cast<std::size_t>(v - 1)] = true;
  }
}

}  // namespace fensyn
