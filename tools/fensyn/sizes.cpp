// The sizes of a variant of the synthetic database.
//
// The scale N makes 3N regions (set 1), 3N commodities (set 2, c3 the only international margin,
// set 4 the others) and 3N activities (set 5); the nest inputs and entries (sets 30, 31, 35) are then
// COMM, ENDW and the subproduct candidates, set 101 (the commodities the routes carry) all of COMM
// and c3 the route margin of set 98 too. With a route margin of its own (Sizes::route_margin) COMM
// has one commodity more, c(3N+1), set 98's only element, which carries the margins of the agents'
// purchases, is not traded and is bought by no agent (land_stretch.cpp); set 101 is COMM without
// it, and so is set 911 (E_pds3's market rows): a route margin clears through E_pds4 and E_qds4
// alone. Set 910, the international margins that are route margins too, is then empty.
// With two route margins (Sizes::two_margins) set 98 holds c3 and the last other commodity, which the
// routes still carry (set 101), so that each route's margin is a mix of the two.
// --regions N and --commodities N size set 1, or set 2 with the activities, alone (the other 3N).
// Sectors: min(commodities, 20) unless given (at most 20, the blocks there are). With more sectors than activities, set 5 holds one activity for each sector;
// activity i belongs to sector i (wrapping round when there are more activities), the third activity
// is still named after its food commodity. The emitting agents of set 92 are every activity with the
// households and the government. The regions take the base database's three kinds by turn, region r
// that of region (r - 1) mod 3 + 1: GPROD_REG (c00008) and the nests' regions outside it (set 27)
// hold r1, r2, r4, r5, ... and r3, r6, ..., so that every region's activities have a production nest
// (with --second-kind-nests the second kind's regions after r2 are nests' regions: production_kind()).
// Every other set keeps its base elements, the copies of the regions among them growing with set 1 (database.cpp); the land-use nest keeps its two subnests at every
// scale, every activity at its bottom (land_stretch.cpp). At scale 1 with 3 sectors nothing differs from the base database.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t kRegions = 1, kComm = 2, kOtherComm = 4, kActivities = 5, kEndw = 6, kCandidates = 28,
                       kNests = 30, kInputsAll = 31, kSectors = 32, kInputs = 35, kCarried = 101, kAgents = 92,
                       kLandSupplyRegions = 43, kNestRegions = 27, kRouteMargins = 98, kRouteMarginsSent = 910, kMargins = 3;
constexpr std::int32_t kMostSectors = 20, kMostScale = 20;
constexpr const char* kMargin = "c3";

std::vector<std::string> numbered(const char* stem, std::int32_t n) {
  std::vector<std::string> out;
  for (std::int32_t i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

std::vector<std::string> activities(std::int32_t n) {
  std::vector<std::string> out = numbered("a", n);
  if (n >= 3) out[2] = "c1";
  return out;
}

// The second route margin of --two-margins: the last commodity but c3.
std::string second_margin(const std::vector<std::string>& comm) {
  for (auto c = comm.rbegin(); c != comm.rend(); ++c)
    if (*c != kMargin) return *c;
  return {};
}

}  // namespace

std::int32_t regions_of(const Sizes& sizes) { return sizes.regions > 0 ? sizes.regions : 3 * sizes.scale; }

std::int32_t commodities_of(const Sizes& sizes) {
  return sizes.commodities > 0 ? sizes.commodities : 3 * sizes.scale;
}

std::int32_t sectors_of(const Sizes& sizes) {
  return sizes.sectors > 0 ? sizes.sectors : std::min(commodities_of(sizes), kMostSectors);
}

void unbalance_profits(Sizes& sizes) {
  sizes.paid_margins = sizes.zero_profit = sizes.profit_by_output = sizes.profit_by_purchases = false;
  sizes.carried_freed_loss = false;
  sizes.profit_purchases_tenths = -1;
  sizes.loss_capital_tenths = 0;
}

std::string sizes_fault(const Sizes& sizes) {
  if (sizes.sectors > kMostSectors)
    return "E-" + std::to_string(sizes.sectors) + " sectors: set 32 holds at most " + std::to_string(kMostSectors) +
           " (SIZE_CESACTS is asserted not to pass it; there are 20 nest blocks)";
  if (sizes.scale < 1 || sizes.scale > kMostScale)
    return "E-Scale " + std::to_string(sizes.scale) + ": it must lie in 1 to " + std::to_string(kMostScale) +
           " (scale 20 writes some 80 MB of data, the data growing faster than the cube of the scale)";
  if (sizes.two_margins && sizes.route_margin)
    return "E-Options --two-margins and --route-margin together: the second margin rides on the routes, a route margin of its own on none";
  if (sizes.near_one_top_elasticity && sizes.top_elasticity_tenths > 0)
    return "E-Options --top-elasticity-near-one and --top-elasticity-tenths together: both set the top elasticity c00106";
  if (sizes.profit_purchases_tenths > 10)
    return "E-Option --profit-purchases-tenths " + std::to_string(sizes.profit_purchases_tenths) +
           ": the tenths of a profit that buy the losers' products lie in 0 to 10";
  if (sizes.loss_capital_tenths > 9)
    return "E-Option --loss-capital-tenths " + std::to_string(sizes.loss_capital_tenths) +
           ": the tenths of a loser's capital payments that may take up its loss lie in 1 to 9 (all of them would leave no payment)";
  for (const auto& [n, what] : {std::pair{sizes.regions, "regions"}, std::pair{sizes.commodities, "commodities"}})
    if (n != 0 && (n < 3 || n > 3 * kMostScale))
      return "E-" + std::to_string(n) + " " + what + ": they must lie in 3 to " + std::to_string(3 * kMostScale) +
             " (the base database's three kinds, c3 the margin)";
  // The closure from roles is built for the margin c3 as the last commodity (three) or followed by
  // the margin pair c4, c5 and more: at four and five the program finds the first step's matrix
  // singular ("E-LHS structurally singular" at four, "numerically singular" at five) at every scale
  // and region count tried and with each closure option that works at three or six, so those counts
  // are refused before anything is written.
  if (sizes.commodities == 4 || sizes.commodities == 5)
    return "E-" + std::to_string(sizes.commodities) +
           " commodities: the closure from roles is singular at 4 and 5 (c3 the margin neither the last commodity nor "
           "followed by the margin pair c4, c5 and a commodity past them); give 3, or 6 or more";
  return {};
}

std::int32_t production_kind(const Sizes& sizes, std::int32_t r) {
  const std::int32_t kind = (r - 1) % 3 + 1;
  return kind == 2 && r > 2 && sizes.second_kind_nests ? 3 : kind;
}

bool sized_set(const Sizes& sizes, const Database& db, std::int32_t n, SetData& s) {
  const std::int32_t base = commodities_of(sizes);
  switch (n) {
    case kRegions: s.elements = numbered("r", regions_of(sizes)); return true;
    case kComm: s.elements = numbered("c", base + (sizes.route_margin ? 1 : 0)); return true;
    case kRouteMargins:
      s.elements = {sizes.route_margin ? db.set(kComm).elements.back() : kMargin};
      if (sizes.two_margins) s.elements.push_back(second_margin(db.set(kComm).elements));
      return true;
    case kRouteMarginsSent:  // the international margins among the route margins
      s.elements.clear();
      for (const std::string& c : db.set(kMargins).elements)
        if (std::count(db.set(kRouteMargins).elements.begin(), db.set(kRouteMargins).elements.end(), c) > 0)
          s.elements.push_back(c);
      return true;
    case kOtherComm:
      s.elements.clear();
      for (const std::string& c : db.set(kComm).elements)
        if (c != kMargin) s.elements.push_back(c);
      return true;
    case kActivities: s.elements = activities(std::max(base, sectors_of(sizes))); return true;
    case kNests:
    case kInputsAll:
    case kInputs:
      s.elements = db.set(kComm).elements;
      for (const std::int32_t from : {kEndw, kCandidates})
        s.elements.insert(s.elements.end(), db.set(from).elements.begin(), db.set(from).elements.end());
      return true;
    case kCarried:  // the commodities the routes carry: all, or all but a route margin of its own
      s.elements.clear();
      for (const std::string& c : db.set(kComm).elements)
        if (!sizes.route_margin ||
            std::count(db.set(kRouteMargins).elements.begin(), db.set(kRouteMargins).elements.end(), c) == 0)
          s.elements.push_back(c);
      return true;
    case kLandSupplyRegions: s.elements = db.set(kRegions).elements; return true;  // ENDLAND_REG u DIXLAND_REG
    case kNestRegions: {  // the regions of the third production kind: the nests' regions outside GPROD_REG (database.cpp)
      s.elements.clear();
      const std::vector<std::string>& regions = db.set(kRegions).elements;
      const auto count = static_cast<std::int32_t>(regions.size());
      for (std::int32_t r = 1; r <= count; ++r)
        if (production_kind(sizes, r) == 3) s.elements.push_back(regions[static_cast<std::size_t>(r - 1)]);
      return true;
    }
    case kSectors: s.elements = numbered("s", sectors_of(sizes)); return true;
    case kAgents:
      s.elements = db.set(kActivities).elements;
      s.elements.insert(s.elements.end(), {"hh", "gov"});
      return true;
    default: return false;
  }
}

}  // namespace fensyn
