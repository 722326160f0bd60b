// The statements from 1474 on (the groups m00020 to m00031): the elements of the sets their
// formulas relate to commodities, activities and flows, the scalars of FEREL, and the checks that
// every tax rate lies above -100, that the divisions these groups forbid have nonzero denominators
// and that the CES tree fits its limits.
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

[[noreturn]] void refuse_4(const std::string& what) { throw Error("E-Synthetic data: " + what); }

struct FourthSet {
  std::int32_t set;
  std::vector<std::string> elements;
};
// Sets 127 to 163 that the formulas place in COMM (set 2), the activities (set 5), the flows
// (set 35) or the nest inputs (set 30); a food commodity is also an activity, as in the model.
const std::vector<FourthSet>& fourth_sets() {
  static const std::vector<FourthSet> s = {
      {127, {"w1", "w2", "w3", "w4"}},  // the four wedges of dist
      {135, {"a2"}},                    // in set 5
      {136, {"a1", "a2"}},              // in set 5: CRO2WF picks from it
      {143, {"c3"}},                    // services, in COMM
      {148, {"c1"}},                    // food: in COMM, set 35 and set 5
      {149, {"c1", "c2"}},              // agricultural commodities, in COMM
      {151, {"c2"}},                    // in COMM
      {154, {"n1", "n2"}},              // nutrients
      {158, {"c1", "c2"}},              // food channels, in COMM (the equations map them into it)
      {159, {"x1", "x2"}},              // food-budget items
      {160, {"n1"}},                    // the reference nutrient, in set 154
      {161, {"c1"}},                    // in set 35: CROPS sums VFP over it
      {162, {"c2"}},                    // in set 30: EL_PROD is written there
  };
  return s;
}

// The positions in set 2 of the elements of a subset of it, by name.
std::vector<std::int32_t> places_in_comm(const Database& db, std::int32_t small) {
  const std::vector<std::string>& comm = db.set(2).elements;
  std::vector<std::int32_t> out;
  for (const std::string& e : db.set(small).elements) {
    const auto it = std::find(comm.begin(), comm.end(), e);
    if (it == comm.end()) refuse_4("element " + e + " of set " + std::to_string(small) + " is not in COMM");
    out.push_back(static_cast<std::int32_t>(it - comm.begin()) + 1);
  }
  return out;
}

}  // namespace

const std::vector<std::string>* fourth_stretch_set(std::int32_t n) {
  for (const FourthSet& f : fourth_sets())
    if (f.set == n) return &f.elements;
  return nullptr;
}

// FEREL = c00308 - RGDPPERCAPB c00309 within [c00310, c00311]: the invented per-capita GDP is near 1
// (RGDP and RPOP between 1 and 3), so every region meets the upper bound.
void fourth_stretch_values(Database& db) {
  if (db.coefs.size() < 311) return;
  const std::pair<std::int32_t, float> scalars[] = {{308, 2.0f}, {309, 0.0005f}, {310, 0.25f}, {311, 1.5f}};
  for (const auto& [c, v] : scalars) db.coef(c).reals.assign(1, v);
}

void check_fourth_stretch(const Database& db) {
  if (db.coefs.size() < 302 || db.sets.size() < 163) return;
  const std::int32_t nr = db.size(1);
  if (nr < 2) refuse_4("set 1 holds fewer than two regions: rTM_r and rTM_s sum over the partners of each");
  // The shares of private purchases divide by the total VPP (= VDPP + VMPP) of their subsets of COMM,
  // which must not be 0 (0 over 0 stops the run); checked first, so that it names the share.
  for (const auto& [set, name] : {std::pair<std::int32_t, const char*>{148, "SHRFOOD"}, {149, "SHRPRAG"}, {143, "SHRSVCES"}}) {
    const std::vector<std::int32_t> at = places_in_comm(db, set);
    if (at.empty()) continue;  // no share, no division
    for (std::int32_t r = 1; r <= nr; ++r) {
      double total = 0.0;
      for (std::int32_t c : at) total += static_cast<double>(value(db, 50, {c, r}) + value(db, 51, {c, r}));
      if (total == 0.0)
        refuse_4(std::string(name) + " divides by a total VPP of 0 over set " + std::to_string(set) + " in region " +
                 std::to_string(r));
    }
  }
  // Each tax rate 100 (q - 1) of these groups lies above -100: numerators and denominators above 0,
  // but for the purchases and trade of a route margin of its own, which is not traded and which the
  // agents do not buy: there they are 0 in the whole database (the land stretch's check), and the
  // rate takes the default of 0 over 0.
  struct Flow {
    std::int32_t coef;
    const char* name;
    bool bought;  // a purchase or a trade flow, 0 at a route margin of its own
  };
  const Flow flows[] = {
      {39, "MAKES", false}, {40, "MAKEB", false}, {45, "VDPB", true},  {46, "VDPBA", true},  {50, "VDPP", true},
      {47, "VMPB", true},   {49, "VMPBA", true},  {51, "VMPP", true},  {41, "VDGB", true},   {43, "VDGP", true},
      {42, "VMGB", true},   {44, "VMGP", true},   {33, "VMFB", true},  {35, "VMFP", true},   {59, "VFOB", true},
      {58, "VXSB", true}};
  const std::vector<bool> route_margin = own_route_margins(db);
  for (const Flow& f : flows) {
    const std::vector<float>& v = db.coef(f.coef).reals;
    for (std::size_t k = 0; k < v.size(); ++k) {
      const bool at_route_margin = route_margin[k % route_margin.size()];
      if (f.bought && at_route_margin) {
        if (!(v[k] >= 0.0f)) refuse_4(std::string(f.name) + " holds a value below 0 at a route margin");
      } else if (!(v[k] > 0.0f)) {
        refuse_4(std::string(f.name) + " holds a value that is not above 0: a tax rate made from it is not above -100");
      }
    }
  }
  for (const auto& [c, name] : {std::pair<std::int32_t, const char*>{61, "VMSB"}, {60, "VCIF"}})
    for (float v : db.coef(c).reals)
      if (!(v >= 0.0f)) refuse_4(std::string(name) + " holds a value below 0: rTMS would lie below -100");
  for (float v : db.coef(261).reals)
    if (!(v > 0.0f)) refuse_4("RPOP holds a value that is not above 0: RGDPPERCAPB divides by it");
  if (db.size(34) > 15) refuse_4("set 34 holds more than 15 elements: SIZE_SUBCES fails its assertion");
  if (db.size(32) > 20) refuse_4("set 32 holds more than 20 elements: SIZE_CESACTS fails its assertion");
}

}  // namespace fensyn
