// The invented database of the statement table: sets and their elements, the subset relations the
// table leaves open, the coefficients with their READs and values; and the checks before writing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/fensyn/equation_checks.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

namespace {

std::vector<std::string> names(const char* stem, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

// The sets whose elements the formulas of these groups care about; every other plain set is a
// copy of the regions, so that it lies in set 1. A variant's sizes (sizes.cpp) give some of them
// more elements.
struct Fixed {
  std::int32_t set;
  std::vector<std::string> elements;
  std::vector<std::int32_t> union_of;
};
const std::vector<Fixed>& fixed_sets() {
  static const std::vector<Fixed> f = {
      {1, names("r", 3), {}},                                      // regions
      {2, names("c", 3), {}},                                      // COMM
      {3, {"c3"}, {}},                                             // the margin commodity
      {4, {"c1", "c2"}, {}},                                       // the other commodities
      {5, {"a1", "a2", "c1"}, {}},                                 // activities, the third named after its food
      {6, names("e", 2), {}},                                      // ENDW
      {8, {"e1"}, {}},                                             // mobile endowments, in ENDW and set 10
      {10, names("e", 2), {}},                                     // the endowments of qe and pe
      {11, {"e2"}, {}},                                            // in ENDW
      {12, {}, {2, 6}},                                            // DEMD = COMM u ENDW
      {17, {"e2"}, {}},                                            // land, in ENDW
      {27, {"r3"}, {}},                                            // the nests' regions, apart from GPROD_REG (sizes.cpp)
      {28, names("p", 2), {}},                                     // subproduct candidates
      {29, {"c1"}, {}},                                            // top-nest entries
      {30, {"c1", "c2", "c3", "e1", "e2", "p1", "p2"}, {}},        // nest inputs
      {31, {"c1", "c2", "c3", "e1", "e2", "p1", "p2"}, {}},
      {32, names("s", 3), {}},                                     // sectors
      {35, {"c1", "c2", "c3", "e1", "e2", "p1", "p2"}, {}},        // DEMD and the subproducts
      {86, names("r", 3), {}},                                     // the gases, three at every scale
      {98, {"c3"}, {}},                                            // the margins of the margin flows
      {101, names("c", 3), {}},                                    // all of COMM
      {110, {"c3"}, {}},                                           // the margins VCB adds VST of, in set 3
  };
  return f;
}
const Fixed* fixed_set(std::int32_t n) {
  for (const Fixed& f : fixed_sets())
    if (f.set == n) return &f;
  return nullptr;
}

// The set mapping the formulas of these groups read: c00006 from COMM into set 5.
constexpr std::int32_t kMapping = 6, kMappingFrom = 2, kMappingTo = 5;
constexpr std::int32_t kElProd = 11;
constexpr std::int32_t kConsumptionOption = 162;  // the element subset of set 79 that GCON_REG tests
constexpr std::int32_t kMobileOption = 120;       // the element subset that GMOEND_REG tests
// The option sets of the land and endowment switches, whose fixed elements are the options.
const std::set<std::int32_t> kOptionSets = {36, 44, 53};

bool contains_all(const std::vector<std::string>& big, const std::vector<std::string>& small) {
  for (const std::string& e : small)
    if (std::find(big.begin(), big.end(), e) == big.end()) return false;
  return true;
}

std::string coef_text(std::int32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "c%05d", c);
  return b;
}

class Inventor {
 public:
  Inventor(const Program& p, const std::vector<StoreCoef>& store, const Sizes& sizes)
      : p_(p), store_(store), sizes_(sizes) {}
  Database run();

 private:
  const Program& p_;
  const std::vector<StoreCoef>& store_;
  const Sizes& sizes_;
  Database db_;
  std::map<std::int32_t, std::int32_t> set_at_;   // set number -> its statement
  std::map<std::int32_t, std::int32_t> element_sets_;  // the set of a fixed element -> its big set
  std::map<std::int32_t, std::size_t> options_;        // option set -> its fixed elements so far
  std::map<std::string, std::int32_t> option_sets_;    // an option's element -> its one-element set

  void sets();
  void subsets();
  void coefficients();
  void reads();
  void values();
  std::int32_t last_set_before(std::int32_t ig, std::int32_t skip, bool for_element) const;
};

void Inventor::sets() {
  // In the order of the numbers, which a set formula's set and the fixed element it reads take in
  // the opposite order of their statements.
  std::vector<const Row*> order;
  for (const Row& r : p_.rows)
    if (r.kind == "st") order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) { return a->number < b->number; });
  for (const Row* row : order) {
    const Row& r = *row;
    if (r.number != static_cast<std::int32_t>(db_.sets.size()) + 1)
      throw Error("E-Statement " + std::to_string(r.ig) + " makes set " + std::to_string(r.number) + " where set " +
                  std::to_string(db_.sets.size() + 1) + " comes next");
    SetData s;
    char b[16];
    std::snprintf(b, sizeof b, "S%03d", r.number);
    s.name = r.name.empty() ? b : r.name;
    if (r.sets.rfind("cond:", 0) == 0) {
      s.condition = Program::pair(std::string_view(r.sets).substr(5)).first;
    } else if (r.sets.rfind("list:", 0) == 0) {
      s.elements = {r.sets.substr(5)};  // one listed element
    } else if (sized_set(sizes_, db_, r.number, s)) {
    } else if (alternative_set(db_, r.number, s)) {
    } else if (const Fixed* f = fixed_set(r.number)) {
      s.elements = f->elements;
      s.union_of = f->union_of;
      for (std::int32_t u : f->union_of)
        for (const std::string& e : db_.set(u).elements) s.elements.push_back(e);
    } else if (const std::vector<std::string>* e = equation_stretch_set(db_, r.number)) {
      s.elements = *e;
    } else if (const std::vector<std::string>* e = third_stretch_elements(r.number)) {
      s.elements = *e;
    } else if (const std::vector<std::string>* e = fourth_stretch_set(r.number)) {
      s.elements = *e;
    } else if (land_stretch_set(db_, r.number, s)) {
    } else if (flow_node_set(db_, r.number, s)) {
    } else {
      s.elements = db_.set(1).elements;  // any other plain set copies the regions
    }
    if (s.condition > 0 && p_.rows.size() > 10318) land_stretch_known(db_, r.number, s);
    set_at_[r.number] = r.ig;
    db_.sets.push_back(s);
  }
}

// The set declared last before statement ig, other than skip; for an element subset of big set
// skip, a set of its own that no formula and no other relation of the table names, or the set of
// an element of the same big set declared since that set (two fixed elements of one set, one set).
std::int32_t Inventor::last_set_before(std::int32_t ig, std::int32_t skip, bool for_element) const {
  for (std::int32_t g = ig - 1; g >= 1; --g) {
    const Row& r = p_.rows[static_cast<std::size_t>(g - 1)];
    if (r.kind != "st" || r.number == skip) continue;
    if (!for_element) return r.number;
    if (const auto e = element_sets_.find(r.number); e != element_sets_.end()) {
      if (e->second == skip) return r.number;
      continue;
    }
    if (fixed_set(r.number) || third_stretch_elements(r.number) || equation_stretch_set(db_, r.number) ||
        db_.set(r.number).condition > 0)
      continue;
    return r.number;
  }
  return 0;
}

void Inventor::subsets() {
  std::int32_t most = 0;
  for (const Row& r : p_.rows)
    if (r.kind == "ss") most = std::max(most, r.number);
  db_.subsets.assign(static_cast<std::size_t>(most), {});
  std::set<std::int32_t> seen;
  for (const Row& r : p_.rows) {
    if (r.kind != "ss") continue;
    if (!seen.insert(r.number).second) throw Error("E-Subset " + std::to_string(r.number) + " has two statements");
    SubsetData& s = db_.subsets[static_cast<std::size_t>(r.number - 1)];
    if (r.sets.rfind("elt/", 0) == 0) {
      // One fixed element of the big set: a set of its own holding the big set's first element.
      s.big = std::atoi(r.sets.c_str() + 4);
      const SetData& big = db_.set(s.big);
      const std::string first = big.elements.empty() ? std::string("r1") : big.elements.front();
      // The options of the land and endowment switches: the n-th fixed element of an option set
      // is its n-th element, so that the region sets the switches pick are alternatives; option
      // sets share the one-element sets of their options (their elements are the same names).
      std::string element = first;
      if (kOptionSets.count(s.big) && !big.elements.empty()) {
        element = big.elements[options_[s.big]++ % big.elements.size()];
        if (const auto o = option_sets_.find(element); o != option_sets_.end()) {
          s.small = o->second;
          continue;
        }
      }
      s.small = last_set_before(r.ig, s.big, true);
      if (s.small == 0) throw Error("E-No set for the element subset of statement " + std::to_string(r.ig));
      element_sets_.emplace(s.small, s.big);
      if (kOptionSets.count(s.big)) option_sets_[element] = s.small;
      db_.sets[static_cast<std::size_t>(s.small - 1)].elements = {element};
    } else if (!r.sets.empty()) {
      std::tie(s.small, s.big) = Program::pair(r.sets);
    }
  }
  // The relations the table leaves open: the set declared last in the first set declared before
  // that holds all its elements (in itself when none does); a condition set in its big set.
  for (const Row& r : p_.rows) {
    if (r.kind != "ss" || !r.sets.empty()) continue;
    SubsetData& s = db_.subsets[static_cast<std::size_t>(r.number - 1)];
    s.small = last_set_before(r.ig, 0, false);
    const SetData& a = db_.set(s.small);
    if (a.condition > 0) {
      s.big = a.condition;
      continue;
    }
    s.big = s.small;
    for (std::int32_t b = 1; b <= static_cast<std::int32_t>(db_.sets.size()); ++b) {
      if (b == s.small || set_at_[b] > r.ig || db_.set(b).condition > 0) continue;
      if (contains_all(db_.set(b).elements, a.elements)) {
        s.big = b;
        break;
      }
    }
  }
  for (std::size_t k = 0; k < db_.subsets.size(); ++k)
    if (db_.subsets[k].small == 0) throw Error("E-Subset " + std::to_string(k + 1) + " has no statement");
}

void Inventor::coefficients() {
  std::int32_t most = kMapping;
  std::map<std::int32_t, std::string> part_names;
  for (const Row& r : p_.rows) {
    for (std::int32_t c : r.reads) most = std::max(most, c);
    if (r.kind == "fm") {
      const std::int32_t c = std::atoi(r.sets.c_str() + 1);
      most = std::max(most, c);
      part_names[c] = r.name;
    }
  }
  for (const Step& s : p_.steps)
    if (s.kind == "check" || s.kind == "project")
      for (std::int32_t c : s.coefs) most = std::max(most, c);
  if (most > static_cast<std::int32_t>(store_.size()))
    throw Error("E-Coefficient " + std::to_string(most) + " is not in the model store's table");
  std::set<std::string> used;
  for (std::int32_t n = 1; n <= most; ++n) {
    const StoreCoef& sc = store_[static_cast<std::size_t>(n - 1)];
    CoefData c;
    c.number = n;
    c.type = sc.type;
    c.name = part_names.count(n) ? part_names[n] : !sc.name.empty() ? sc.name : coef_text(n);
    if (c.name.size() > 12 || !used.insert(c.name).second) c.name = coef_text(n);
    used.insert(c.name);
    for (const std::string& e : sc.extents) {
      if (e.size() > 1 && e[0] == 's') {
        c.sets.push_back(std::atoi(e.c_str() + 1));
        continue;
      }
      // A constant extent: the first set of that fixed size, or a spare set made that size.
      const std::int32_t want = std::atoi(e.c_str());
      std::int32_t found = 0;
      for (std::int32_t s = 1; s <= static_cast<std::int32_t>(db_.sets.size()) && found == 0; ++s)
        if (db_.size(s) == want) found = s;
      if (found == 0) found = spare_set(db_, store_, want);
      if (found == 0) throw Error("E-No set of size " + e + " for coefficient " + std::to_string(n));
      c.sets.push_back(found);
    }
    for (std::int32_t s : c.sets)
      if (s < 1 || s > static_cast<std::int32_t>(db_.sets.size()))
        throw Error("E-Coefficient " + std::to_string(n) + " is over set " + std::to_string(s) +
                    ", which these statements do not make");
    std::tie(c.domain, c.codomain) = n == kMapping ? std::pair{kMappingFrom, kMappingTo} : land_stretch_mapping(n);
    db_.coefs.push_back(c);
  }
  db_.mapping_from = kMappingFrom;
  db_.mapping_to = kMappingTo;
}

// Each READ brings in the read data the formulas need before they first use it, earliest need
// first; the READs left over bring in the other coefficients of the table that no formula here
// computes.
void Inventor::reads() {
  std::map<std::int32_t, std::int32_t> need;  // coefficient -> the statement that first reads it
  std::set<std::int32_t> computed;
  // Projection mappings are computed by their step; the other mappings a check names are read
  // before it.
  for (const Step& s : p_.steps)
    if (s.kind == "project") computed.insert(s.coefs.begin(), s.coefs.end());
  for (const Row& r : p_.rows) {
    for (std::int32_t c : r.reads)
      if (!computed.count(c) && !need.count(c)) need[c] = r.ig;
    if (r.kind == "fm") computed.insert(std::atoi(r.sets.c_str() + 1));
  }
  // EL_PROD: the formula that writes it writes FEREL at one element of set 30 only; the nests weigh
  // by it at the others, so a READ brings it in before that formula.
  for (const Row& r : p_.rows)
    if (r.kind == "fm" && std::atoi(r.sets.c_str() + 1) == kElProd && !need.count(kElProd)) need[kElProd] = r.ig;
  for (const Step& s : p_.steps)
    if (s.kind == "check")
      for (std::int32_t c : s.coefs)
        if (!computed.count(c) && (!need.count(c) || need[c] > s.after)) need[c] = s.after + 1;
  std::set<std::int32_t> fixed;  // READs the table names
  for (const Row& r : p_.rows)
    if (r.kind == "rw" && !r.name.empty()) {
      const std::int32_t c = std::atoi(r.name.c_str() + 1);
      db_.read_of[r.ig] = c;
      fixed.insert(c);
    }
  std::vector<std::int32_t> others;
  for (const CoefData& c : db_.coefs)
    if (!computed.count(c.number) && !need.count(c.number) && !fixed.count(c.number)) others.push_back(c.number);
  std::size_t next_other = 0;
  for (const Row& r : p_.rows) {
    if (r.kind != "rw" || db_.read_of.count(r.ig)) continue;
    // A READ brings in a coefficient whose sets are all made before it, each of a size known here
    // (a set that a set formula picks has its size only at run time).
    auto ready = [&](std::int32_t c) {
      for (std::int32_t s : db_.coef(c).sets)
        if (set_at_[s] >= r.ig || db_.size(s) < 0) return false;
      return true;
    };
    std::int32_t best = 0;
    for (const auto& [c, when] : need)
      if (when > r.ig && ready(c) && (best == 0 || when < need[best])) best = c;
    if (best != 0) {
      need.erase(best);
      db_.read_of[r.ig] = best;
    } else if (!others.empty()) {
      std::int32_t pick = 0;
      for (std::size_t k = 0; k < others.size() && pick == 0; ++k) {
        const std::int32_t c = others[(next_other + k) % others.size()];
        if (ready(c)) pick = c;
      }
      ++next_other;
      if (pick == 0) pick = 7;  // the scalar switch again: its set is no set
      db_.read_of[r.ig] = pick;
    } else {
      throw Error("E-Nothing for the READ of statement " + std::to_string(r.ig));
    }
  }
  for (const auto& [c, when] : need)
    if (!fixed.count(c))
      throw Error("E-No READ before statement " + std::to_string(when) + " brings in " + coef_text(c));
  // Invented files and headers: the switches and indicators in one file, the value flows in another.
  std::map<std::int32_t, int> times;
  for (const auto& [ig, c] : db_.read_of) {
    CoefData& d = db_.coef(c);
    const int k = times[c]++;
    d.file = c < 32 ? "SWITCH" : "BASE";
    // A header name has four characters, in either case the same: the letter of the READ's turn
    // (C for a coefficient's first, D for its second, ...) and its number; from coefficient 1000 on
    // the number in base 36 (holding a letter, so that it differs from the decimal ones); from the
    // 24th turn on, Z and the statement number in base 36.
    char h[16];
    std::snprintf(h, sizeof h, "%c%03d", static_cast<char>('C' + k), c);
    const std::string name = k >= 23 ? base36_header('Z', ig) : c >= 1000 ? base36_header(static_cast<char>('C' + k), c) : h;
    db_.read_header[ig] = name;
  }
}

// One value per position of a coefficient, by the 1-based positions of its indices.
template <typename F>
void fill(const Database& db, CoefData& c, F f) {
  std::vector<std::int32_t> ext;
  std::size_t n = 1;
  for (std::int32_t s : c.sets) {
    ext.push_back(db.size(s));
    n *= static_cast<std::size_t>(std::max(db.size(s), 0));
  }
  std::vector<std::int32_t> pos(ext.size(), 1);
  c.reals.assign(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    c.reals[i] = f(pos);
    for (std::size_t d = 0; d < pos.size(); ++d) {  // first index fastest
      if (++pos[d] <= ext[d]) break;
      pos[d] = 1;
    }
  }
}

// The indicator tables, by the position of their region index: the first region in every land
// set, the second in some, the third in none.
float indicator(std::int32_t region, std::int32_t other) {
  if (region == 1) return 1.0f;
  if (region == 2) return other % 2 == 1 ? 1.0f : 0.0f;
  return 0.0f;
}

// The land and endowment switches (c00012, c00013, c00016): each region takes exactly one of the
// three options, region r the option (r - 1) mod 3 + 1, so that the alternative forms of the land
// and endowment equations hold on disjoint regions and each component is determined once.
float option(std::int32_t region, std::int32_t opt) { return switch_option(region) == opt ? 1.0f : 0.0f; }

void Inventor::values() {
  for (const auto& [ig, c] : db_.read_of) {
    (void)ig;
    CoefData& d = db_.coef(c);
    if (!d.reals.empty() || !d.ints.empty()) continue;
    if (d.type == 'i') {
      std::size_t n = 1;
      for (std::int32_t s : d.sets) n *= static_cast<std::size_t>(std::max(db_.size(s), 0));
      d.ints.assign(n, 1);
      if (c == kMapping)
        for (std::size_t i = 0; i < n; ++i) d.ints[i] = static_cast<std::int32_t>(i % static_cast<std::size_t>(db_.size(kMappingTo))) + 1;
      continue;
    }
    switch (c) {
      case 7: fill(db_, d, [](const auto&) { return 1.0f; }); break;  // MREG is every region
      case 8:  // region first; region r by its production kind, as set 27 (sizes.cpp) takes the rest
        fill(db_, d, [&](const auto& p) { return indicator(production_kind(sizes_, p[0]), p.size() > 1 ? p[1] : 1); });
        break;
      // The consumption switch: every region in GCON_REG, where the private demand's utility and its
      // parts (E_uA, E_upA, E_ueprivA, E_dpsumA) and purchases (E_qpaB) have rows; PCON_REG, which
      // no equation lies over, keeps the indicator's regions.
      case 25: {
        const std::int32_t gcon = db_.element_position(kConsumptionOption);
        fill(db_, d, [gcon](const auto& p) { return p[1] == gcon ? 1.0f : indicator(p[0], p[1]); });
        break;
      }
      case 12: fill(db_, d, [](const auto& p) { return option(p[0], p[1]); }); break;
      // The mobile endowment's switch; in the standard closure every region in GMOEND_REG, where E_pfe1
      // prices the firms' endowment and E_pe1 clears its market (nothing reads the other options).
      case 16:
        if (sizes_.standard_closure) {
          const std::int32_t gm = db_.element_position(kMobileOption);
          fill(db_, d, [gm](const auto& p) { return p[1] == gm ? 1.0f : 0.0f; });
        } else {
          fill(db_, d, [](const auto& p) { return option(p[0], p[1]); });
        }
        break;
      case 13: fill(db_, d, [](const auto& p) { return option(p[1], p[0]); }); break;
      case 17:  // region second
        fill(db_, d, [](const auto& p) { return indicator(p[1], p[0]); });
        break;
      case 9: {  // positive slices except at the second subproduct candidate
        const std::vector<std::string>& e30 = db_.set(30).elements;
        fill(db_, d, [&](const auto& p) { return e30[static_cast<std::size_t>(p[1] - 1)] == "p2" ? 0.0f : 1.0f; });
        break;
      }
      case 18: fill(db_, d, [](const auto& p) { return p[0] == 1 ? 2.0f : 0.0f; }); break;  // quotas on the first commodity
      case 22: fill(db_, d, [](const auto&) { return 1.0f; }); break;                      // DIXONFIX 1
      // NOMCTAX, the carbon price of the permits' trade DVCO2TRA (E_DVCO2TRA1), which E_y1 adds to the
      // income: 0.01, so that the permits' value is under 1 percent of the income (at 1 to 3 it was
      // above the income, and a 1 percent change of emissions moved the income by more than 1 percent).
      case 1094: fill(db_, d, [](const auto&) { return 0.01f; }); break;
      // The consumption share above which a commodity's own-price term enters APE: 0, so that
      // every commodity bought takes it and the demand elasticities sum to zero with EY.
      case 26: fill(db_, d, [](const auto&) { return 0.0f; }); break;
      case 24: fill(db_, d, [](const auto& p) { return p[0] == 2 && p[1] != p[2] ? 1.5f : 0.0f; }); break;
      default: fill(db_, d, [](const auto& p) {  // small positive integers
        std::int32_t s = 0;
        for (std::int32_t x : p) s += x;
        return static_cast<float>(1 + s % 3);
      });
    }
  }
}

Database Inventor::run() {
  sets();
  subsets();
  coefficients();
  reads();
  values();
  second_stretch_values(db_);
  third_stretch_values(db_);
  fourth_stretch_values(db_);
  nest_stretch_values(db_);
  db_.make_supply = sizes_.make_supply;
  db_.standard_closure = sizes_.standard_closure;
  db_.paid_margins = sizes_.paid_margins || sizes_.zero_profit;
  db_.zero_profit = sizes_.zero_profit;
  db_.profit_by_output = sizes_.zero_profit && sizes_.profit_by_output;
  db_.profit_by_purchases = sizes_.zero_profit && sizes_.profit_by_purchases;
  db_.carried_freed_loss = db_.profit_by_purchases && sizes_.carried_freed_loss;
  db_.profit_purchases_tenths = sizes_.profit_purchases_tenths >= 0 ? sizes_.profit_purchases_tenths : 10;
  db_.loss_capital_tenths = db_.profit_by_purchases ? sizes_.loss_capital_tenths : 0;
  db_.income_share = sizes_.income_share;
  db_.food_quantity_shares = sizes_.food_quantity_shares;
  db_.household_purchases = sizes_.household_purchases;
  db_.make_record = sizes_.make_record;
  db_.heavier_transport = sizes_.heavier_transport;
  db_.nine_region_transport = sizes_.nine_region_transport;
  db_.government_emissions = sizes_.government_emissions;
  db_.varied_gas_emissions = sizes_.varied_gas_emissions;
  db_.varied_user_emissions = sizes_.varied_user_emissions;
  // By output the factor payments stay as by default, the labour moved among them.
  db_.free_output_labour = sizes_.free_output_labour && (!sizes_.zero_profit || sizes_.profit_by_output || sizes_.profit_by_purchases);
  db_.make_price = sizes_.make_price;
  db_.walras_records = sizes_.walras_records;
  db_.near_one_top_elasticity = sizes_.near_one_top_elasticity;
  db_.top_elasticity_tenths = sizes_.top_elasticity_tenths;
  db_.households_price_index = sizes_.households_price_index;
  db_.margin_market = sizes_.margin_market;
  db_.household_pair = sizes_.household_pair;
  db_.household_pair_margins = sizes_.household_pair_margins;
  db_.government = sizes_.government;
  db_.substitution = sizes_.substitution;
  db_.transport_weights = sizes_.transport_weights.value_or(TransportWeights{});
  land_stretch_values(db_);
  equation_stretch_values(db_, sizes_.standard_emissions);
  elasticity_values(db_);
  flow_node_maps(db_);
  return db_;
}

}  // namespace

std::int32_t Database::size(std::int32_t s) const {
  const SetData& d = set(s);
  if (d.product_of.size() == 2) {
    const std::int32_t a = size(d.product_of[0]), b = size(d.product_of[1]);
    return a < 0 || b < 0 ? -1 : a * b;
  }
  return d.condition > 0 && !d.known ? -1 : static_cast<std::int32_t>(d.elements.size());
}

std::int32_t Database::element_position(std::int32_t k) const {
  const SubsetData& s = subsets.at(static_cast<std::size_t>(k - 1));
  const std::vector<std::string>& big = set(s.big).elements;
  const std::vector<std::string>& small = set(s.small).elements;
  if (small.size() != 1) return 0;
  const auto it = std::find(big.begin(), big.end(), small.front());
  return it == big.end() ? 0 : static_cast<std::int32_t>(it - big.begin()) + 1;
}

Database invent(const Program& program, const std::vector<StoreCoef>& store, const Sizes& sizes) {
  return Inventor(program, store, sizes).run();
}

std::string base36_header(char lead, std::int32_t v) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string n(4, lead);
  for (std::size_t d = 3; d >= 1; --d, v /= 36) n[d] = digits[v % 36];
  return n;
}

// --- The checks before writing ---

namespace {

[[noreturn]] void refuse(const std::string& text) { throw Error("E-" + text); }

std::string shown(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

// The value at 1-based positions of a read coefficient.
float at(const Database& db, const CoefData& c, const std::vector<std::int32_t>& pos) {
  std::size_t i = 0, mult = 1;
  for (std::size_t d = 0; d < pos.size(); ++d) {
    i += static_cast<std::size_t>(pos[d] - 1) * mult;
    mult *= static_cast<std::size_t>(db.size(c.sets[d]));
  }
  return c.reals.at(i);
}

// The regions r where c(r, column) (or c(column, r)) is exactly 1, for each land set.
void land_sets(const Database& db, std::int32_t coef, bool region_first, std::vector<std::int32_t> subsets) {
  const CoefData& c = db.coef(coef);
  for (float v : c.reals)
    if (v != 0.0f && v != 1.0f)
      refuse(c.name + " is an indicator table: its values must be exactly 0 or 1, not " + shown(v));
  const std::int32_t regions = db.size(1);
  for (std::int32_t k : subsets) {
    const std::int32_t col = db.element_position(k);
    if (col < 1) refuse("subset " + std::to_string(k) + " is not one element of its big set");
    std::int32_t in = 0;
    for (std::int32_t r = 1; r <= regions; ++r) in += at(db, c, region_first ? std::vector{r, col} : std::vector{col, r}) == 1.0f;
    if (in == 0 || (in == regions && regions > 1))
      refuse("the land set of " + c.name + " at subset " + std::to_string(k) + " holds " + std::to_string(in) + " of " +
             std::to_string(regions) + " regions: it must be neither empty nor full");
  }
}

// A switch of which one option alone has complete rows: every region in that option's subset
// (`full`). A region outside it would leave what those rows determine without a row.
void complete_option(const Database& db, std::int32_t coef, std::int32_t full, const std::string& why) {
  const CoefData& c = db.coef(coef);
  for (float v : c.reals)
    if (v != 0.0f && v != 1.0f) refuse(c.name + " is an indicator table: its values must be exactly 0 or 1, not " + shown(v));
  const std::int32_t col = db.element_position(full);
  if (col < 1) refuse("subset " + std::to_string(full) + " is not one element of its big set");
  for (std::int32_t r = 1; r <= db.size(1); ++r)
    if (at(db, c, {r, col}) != 1.0f)
      refuse(c.name + " puts region " + db.set(1).elements.at(static_cast<std::size_t>(r - 1)) +
             " outside the option of subset " + std::to_string(full) + ": every region must be in it, " + why);
}

}  // namespace

std::vector<bool> own_route_margins(const Database& db) {
  const std::vector<std::string>& comm = db.set(2).elements;
  std::vector<bool> out(comm.size(), false);
  if (db.sets.size() < 101) return out;
  const std::vector<std::string>& routes = db.set(98).elements;
  const std::vector<std::string>& carried = db.set(101).elements;
  for (std::size_t k = 0; k < comm.size(); ++k)
    out[k] = std::find(routes.begin(), routes.end(), comm[k]) != routes.end() &&
             std::find(carried.begin(), carried.end(), comm[k]) == carried.end();
  return out;
}

std::int32_t margins_seller(const Database& db) {
  if (!db.zero_profit || db.sets.size() < 101 || db.set(98).elements.empty()) return 0;
  const std::vector<std::string>& carried = db.set(101).elements;
  return std::find(carried.begin(), carried.end(), db.set(98).elements.front()) != carried.end() ? 1 : 0;
}

double households_margins(const Database& db, std::int32_t r) {
  double m = 0.0;
  for (std::int32_t j = 1; j <= db.size(99); ++j)
    for (std::int32_t c = 1; c <= db.size(2); ++c)
      m += static_cast<double>(value(db, 30, {c, j, r})) + static_cast<double>(value(db, 48, {c, j, r}));
  return m;
}

// Where the government's purchases hold a value flow of no value and --government-fuels gave more than
// four quarters from twelve regions on (which moves the value from its other purchases to its fuels),
// the option that did it, for the refusal's text; else empty.
std::string government_fuels_cause(const Database& db, std::int32_t coef) {
  constexpr std::int32_t VDGB = 41;
  if (coef != VDGB || db.government.purchases <= 4 || db.size(1) < 12) return {};
  return " (--government-fuels " + std::to_string(db.government.purchases) + " at " + std::to_string(db.size(1)) +
         " regions: the government's fuel purchases, more than four quarters of what the final demands give them, "
         "take that value from its other purchases; give a smaller K, at most 4 to keep them)";
}

void check(const Database& db) {
  // No value that is not a number or is infinite: either fails every test of the set formulas.
  for (const CoefData& c : db.coefs)
    for (float v : c.reals)
      if (!std::isfinite(v)) refuse(c.name + " holds " + shown(v) + ": every value must be finite");
  const CoefData& sw = db.coef(7);
  if (sw.reals.size() != 1 || sw.reals[0] != 1.0f)
    refuse("c00007 is " + (sw.reals.empty() ? std::string("missing") : shown(sw.reals[0])) +
           ": it must be 1, so that MREG holds every region");
  // DEMD counts each element of its union once, as the set statement makes it.
  std::set<std::string> union_of;
  for (std::int32_t u : db.set(12).union_of)
    for (const std::string& e : db.set(u).elements) union_of.insert(e);
  const std::int32_t comm = db.size(2), endw = db.size(6);
  const std::int32_t demd = db.set(12).union_of.empty() ? db.size(12) : static_cast<std::int32_t>(union_of.size());
  if (comm + endw != demd)
    refuse("SIZE_COMM + SIZE_ENDW is " + std::to_string(comm + endw) + " and SIZE_DEMD " + std::to_string(demd) +
           ": DEMD must be COMM and ENDW, without a common element");
  const CoefData& map = db.coef(6);
  for (std::int32_t v : map.ints)
    if (v < 1 || v > db.size(5))
      refuse("c00006 maps a commodity to " + std::to_string(v) + ": every value must lie in 1 to " +
             std::to_string(db.size(5)) + ", the size of set 5");
  land_sets(db, 8, true, {});
  {
    const CoefData& c = db.coef(8);
    std::int32_t in = 0;
    for (std::int32_t r = 1; r <= db.size(1); ++r) in += at(db, c, {r, 1}) == 1.0f;
    if (in == 0) refuse("GPROD_REG from c00008 is empty: some region must have the value 1");
  }
  land_sets(db, 12, true, {93, 95, 97});
  land_sets(db, 13, false, {102, 104, 110});
  if (db.standard_closure)
    complete_option(db, 16, kMobileOption, "where the mobile endowment's price and market have rows (GMOEND_REG)");
  else
    land_sets(db, 16, true, {120, 122, 124});
  land_sets(db, 17, false, {129});
  complete_option(db, 25, kConsumptionOption, "where the private demand's utility and purchases have rows (GCON_REG)");
  // The value flows are positive, but for the agents' purchases of a route margin outside set 101,
  // which is neither traded nor bought by the agents: 0 there in the whole database (the land
  // stretch's check).
  const std::vector<bool> route_margin = own_route_margins(db);
  for (std::int32_t f : {32, 41, 45, 52, 34, 35, 38, 36, 40}) {
    const CoefData& c = db.coef(f);
    const bool bought = f != 38 && f != 36 && f != 40;  // EVFP, EVOS and MAKEB are not purchases
    for (std::size_t k = 0; k < c.reals.size(); ++k) {
      const float v = c.reals[k];
      if (bought && route_margin[k % route_margin.size()]) {
        if (!(v >= 0.0f)) refuse(c.name + " holds " + shown(v) + ": every value flow must be positive (0 at a route margin)");
      } else if (!(v > 0.0f)) {
        refuse(c.name + " holds " + shown(v) + ": every value flow must be positive" + government_fuels_cause(db, f));
      }
    }
  }
  // Signs and switches of the other set formulas of these groups.
  {
    const CoefData& c = db.coef(9);  // SUBPR_COMM1: a slice over set 28 (through subset 51) sums to more than 0
    const SubsetData& s51 = db.subsets.at(50);
    const std::vector<std::string>& big = db.set(s51.big).elements;
    bool any = false;
    for (const std::string& e : db.set(s51.small).elements) {
      const auto it = std::find(big.begin(), big.end(), e);
      if (it == big.end()) continue;
      const std::int32_t j = static_cast<std::int32_t>(it - big.begin()) + 1;
      double sum = 0.0;
      for (std::int32_t k = 1; k <= db.size(c.sets[2]); ++k)
        for (std::int32_t i = 1; i <= db.size(c.sets[0]); ++i) sum += static_cast<double>(at(db, c, {i, j, k}));
      any = any || sum > 0.0;
    }
    if (!any) refuse(c.name + " sums to 0 or less on every subproduct candidate: SUBPR_COMM1 would be empty");
  }
  for (std::int32_t q : {18, 24}) {  // the quota indicators are made from values of at least 0, some above
    const CoefData& c = db.coef(q);
    bool positive = false;
    for (float v : c.reals) {
      if (v < 0.0f) refuse(c.name + " holds " + shown(v) + ": it must not be negative");
      positive = positive || v > 0.0f;
    }
    if (!positive) refuse(c.name + " holds no value above 0: the sets made from it would be empty");
  }
  for (float v : db.coef(22).reals)
    if (v != 0.0f && v != 1.0f) refuse(db.coef(22).name + " switches DIXONFIX: its values must be exactly 0 or 1, not " + shown(v));
  {
    const CoefData &e = db.coef(27), &f = db.coef(28), &sign = db.coef(29);
    const std::int32_t k = sign.ints.empty() ? 0 : sign.ints[0];
    if (k == 0) refuse("c00029 is 0: FUELSECT would be empty");
    bool any = false;
    for (std::int32_t a = 1; a <= db.size(5); ++a) {
      double t = 0.0;
      for (std::int32_t r = 1; r <= db.size(1); ++r) {
        double acc = 0.0;
        for (std::int32_t x = 1; x <= db.size(e.sets[0]); ++x) {
          double inner = 0.0;
          for (std::int32_t d = 1; d <= db.size(f.sets[1]); ++d) inner += static_cast<double>(at(db, f, {x, d, a, r}));
          acc += static_cast<double>(at(db, e, {x, a, r}));
          acc += inner;
        }
        t += acc;
      }
      any = any || static_cast<double>(k) * t > 0.0;
    }
    if (!any) refuse("no activity has a total of c00027 and c00028 with the sign of c00029: FUELSECT would be empty");
  }
  {
    bool any = false;
    for (float v : db.coef(31).reals) any = any || v > 0.0f;
    if (!any) refuse(db.coef(31).name + " holds no value above 0: MREG_NRS would be empty");
  }
  const CoefData& dm = db.coef(30);
  bool wreg = false;
  for (std::int32_t r = 1; r <= db.size(1); ++r) {
    double sum = 0.0;
    for (std::int32_t s = 1; s <= db.size(dm.sets[1]); ++s)
      for (std::int32_t c = 1; c <= db.size(2); ++c) {
        const float v = at(db, dm, {c, s, r});
        if (v < 0.0f) refuse(dm.name + " holds " + shown(v) + ": margins must not be negative");
        sum += static_cast<double>(v);
      }
    wreg = wreg || sum > 0.0;
  }
  if (!wreg) refuse(dm.name + " sums to 0 in every region: WREG would be empty");
  check_second_stretch(db);
  check_third_stretch(db);
  check_fourth_stretch(db);
  check_nest_stretch(db);
  check_land_stretch(db);
  if (db.coefs.size() >= 1205) {  // once the database reaches the data checks
    check_end_of_formula_pass(db);
    check_accounts(db);
    check_taxes(db);
    if (db.zero_profit) {
      check_zero_profit(db);
      check_gdp(db);
    }
  }
  check_regions_differ(db);
  check_elasticities(db);
  check_equation_side(db);
}

}  // namespace fensyn
