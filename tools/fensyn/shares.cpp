// The shares of the invented database by kind, the smallest and the largest of each: how they move
// with the number of regions, commodities and activities shows what the generator makes thin.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

// Measures how the database's values are spread and returns one line of text for each kind of
// share, giving its least and largest value and where each occurs. share_report opens a Range for
// a kind, then walks regions, commodities and activities, handing each part with its total and a
// place label to Range::add. The ranges gather in one list, and the last loop turns them into
// text, so a kind's place in the report is the order in which it was opened. The database is only
// read.
constexpr std::int32_t VDFB = 32, VMFB = 33, VDFP = 34, VMFP = 35, EVFP = 38, MAKES = 39, MAKEB = 40, VDGB = 41,
                       VMGB = 42, VDGP = 43, VMGP = 44, VDPB = 45, VMPB = 47, VDPP = 50, VMPP = 51, VDIB = 52, VMIB = 53,
                       VDEP = 57, VXSB = 58, VFOB = 59, VCIF = 60, VMSB = 61, VST = 62, VTMFSD = 156;
// Set numbers, used both for the loop bounds and to tell label which set a position belongs to.
constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, ACTS = 5, ENDW = 6;

// Widens each value to double before any sum, difference or ratio is formed from it.
double v(const Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos) {
  return static_cast<double>(value(db, c, pos));
}

// The least and the largest of the parts over their total, where the total is above 0.
struct Range {
  std::string kind;
  // The reversed infinities let the first counted ratio replace both ends. If none is counted,
  // least stays above most, which the report takes as an empty kind.
  double least = std::numeric_limits<double>::infinity(), most = -std::numeric_limits<double>::infinity();
  std::string at_least, at_most;
  void add(double part, double total, const std::string& where) {
    // A zero total would divide by zero, so such places leave no trace in the range.
    if (total <= 0.0) return;
    const double x = part / total;
    // The comma joins both assignments under the one if. The tests are strict, so among equal
    // ratios the first place met is kept. After add(1, 4) both ends are 0.25; add(3, 4) then moves
    // only the largest, to 0.75.
    if (x < least) least = x, at_least = where;
    if (x > most) most = x, at_most = where;
  }
};

// "NAME(e1,e2,...)": the elements at 1-based positions of their sets.
std::string label(const Database& db, const std::string& name, std::initializer_list<std::pair<std::int32_t, std::int32_t>> at) {
  std::string s = name + "(";
  for (const auto& [set, k] : at) {
    // The string holds at least the opening bracket, so back() is valid, and a comma goes in only
    // from the second element on. With an empty name, commodity c1 and region r2 give "(c1,r2)".
    if (s.back() != '(') s += ",";
    s += db.set(set).elements.at(static_cast<std::size_t>(k - 1));
  }
  return s + ")";
}

}  // namespace

std::vector<std::string> share_report(const Database& db) {
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), na = db.size(ACTS), ne = db.size(ENDW), nm = db.size(MARG);
  std::deque<Range> out;  // references to its elements stay valid as it grows
  const auto kind = [&](const std::string& name) -> Range& {
    Range& r = out.emplace_back();
    r.kind = name;
    return r;
  };
  // Sums f over positions 1 to n. An empty set gives 0, a total that Range::add then skips.
  const auto over = [](std::int32_t n, const std::function<double(std::int32_t)>& f) {
    double s = 0.0;
    for (std::int32_t k = 1; k <= n; ++k) s += f(k);
    return s;
  };
  // A final demand's budget shares and its domestic share by commodity.
  const auto final_demand = [&](const std::string& who, std::int32_t dp, std::int32_t mp, std::int32_t db_, std::int32_t mb) {
    Range& budget = kind(who + " budget share (purchasers' prices)");
    Range& home = kind(who + " domestic share (basic)");
    for (std::int32_t r = 1; r <= nr; ++r) {
      const double all = over(nc, [&](std::int32_t c) { return v(db, dp, {c, r}) + v(db, mp, {c, r}); });
      for (std::int32_t c = 1; c <= nc; ++c) {
        budget.add(v(db, dp, {c, r}) + v(db, mp, {c, r}), all, label(db, "", {{COMM, c}, {REG, r}}));
        home.add(v(db, db_, {c, r}), v(db, db_, {c, r}) + v(db, mb, {c, r}), label(db, "", {{COMM, c}, {REG, r}}));
      }
    }
  };
  final_demand("households'", VDPP, VMPP, VDPB, VMPB);
  final_demand("government's", VDGP, VMGP, VDGB, VMGB);
  // Investment passes the same pair of coefficients twice, so both its ranges are drawn from VDIB
  // and VMIB.
  final_demand("investment's", VDIB, VMIB, VDIB, VMIB);
  {
    Range& input = kind("firms' input share of cost (purchasers' prices)");
    Range& factors = kind("firms' factor share of cost");
    Range& endw = kind("endowment share of value added");
    Range& home = kind("firms' domestic share (basic)");
    Range& profit = kind("activity output (MAKES) over cost");
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t a = 1; a <= na; ++a) {
        const double inputs = over(nc, [&](std::int32_t c) { return v(db, VDFP, {c, a, r}) + v(db, VMFP, {c, a, r}); });
        // Cost is inputs plus this sum. The endowment shares below divide by this sum alone, so an
        // activity without value added counts in the factor shares, as 0, but not in those.
        const double va = over(ne, [&](std::int32_t e) { return v(db, EVFP, {e, a, r}); });
        for (std::int32_t c = 1; c <= nc; ++c) {
          input.add(v(db, VDFP, {c, a, r}) + v(db, VMFP, {c, a, r}), inputs + va, label(db, "", {{COMM, c}, {ACTS, a}, {REG, r}}));
          home.add(v(db, VDFB, {c, a, r}), v(db, VDFB, {c, a, r}) + v(db, VMFB, {c, a, r}), label(db, "", {{COMM, c}, {ACTS, a}, {REG, r}}));
        }
        factors.add(va, inputs + va, label(db, "", {{ACTS, a}, {REG, r}}));
        for (std::int32_t e = 1; e <= ne; ++e) endw.add(v(db, EVFP, {e, a, r}), va, label(db, "", {{ENDW, e}, {ACTS, a}, {REG, r}}));
        // A ratio above 1 means output exceeds cost: 105 over 100 gives 1.05.
        profit.add(over(nc, [&](std::int32_t c) { return v(db, MAKES, {c, a, r}); }), inputs + va, label(db, "", {{ACTS, a}, {REG, r}}));
      }
  }
  {
    // Besides every share, the largest: where the make matrix spreads evenly it falls as 1 / N.
    Range& maker = kind("activity's share of a commodity's supply (MAKEB)");
    Range& main_maker = kind("largest activity's share of a commodity's supply");
    Range& product = kind("commodity's share of an activity's output (MAKEB)");
    Range& main_product = kind("largest commodity's share of an activity's output");
    // Each share of one commodity c and activity a in the total over the other index, and the largest.
    const auto spread = [&](std::int32_t r, std::int32_t n, std::int32_t other, bool by_commodity, Range& each,
                            Range& largest) {
      for (std::int32_t k = 1; k <= n; ++k) {
        const auto make = [&](std::int32_t j) {
          // MAKEB is read as commodity, activity, region in both cases, so only k and j change
          // places.
          return by_commodity ? v(db, MAKEB, {k, j, r}) : v(db, MAKEB, {j, k, r});
        };
        const double all = over(other, make);
        double most = 0.0;
        for (std::int32_t j = 1; j <= other; ++j) {
          const std::int32_t c = by_commodity ? k : j, a = by_commodity ? j : k;
          each.add(make(j), all, label(db, "", {{COMM, c}, {ACTS, a}, {REG, r}}));
          most = std::max(most, make(j));
        }
        // One ratio for each k, labelled by the fixed index alone; the label does not tell which j
        // held the largest value.
        largest.add(most, all, by_commodity ? label(db, "", {{COMM, k}, {REG, r}}) : label(db, "", {{ACTS, k}, {REG, r}}));
      }
    };
    for (std::int32_t r = 1; r <= nr; ++r) {
      spread(r, nc, na, true, maker, main_maker);
      spread(r, na, nc, false, product, main_product);
    }
  }
  {
    Range& sales = kind("use's share of a commodity's supply (firm, hh, gov, inv, exports, margins)");
    Range& exported = kind("exports' share of a commodity's supply");
    Range& dest = kind("destination's share of a commodity's exports (VXSB)");
    Range& source = kind("source's share of a commodity's imports (VMSB)");
    Range& margin = kind("margins' share of a route's CIF value (VTMFSD / VCIF)");
    Range& provider = kind("region's share of a margin's world supply (VST)");
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t c = 1; c <= nc; ++c) {
        const double supply = over(na, [&](std::int32_t a) { return v(db, MAKEB, {c, a, r}); });
        const double exports = over(nr, [&](std::int32_t d) { return v(db, VXSB, {c, r, d}); });
        // All uses feed one range, so the name in the label is what tells which use gave an
        // extreme.
        for (std::int32_t a = 1; a <= na; ++a) sales.add(v(db, VDFB, {c, a, r}), supply, label(db, "VDFB", {{COMM, c}, {ACTS, a}, {REG, r}}));
        for (const std::int32_t u : {VDPB, VDGB, VDIB}) sales.add(v(db, u, {c, r}), supply, label(db, db.coef(u).name, {{COMM, c}, {REG, r}}));
        sales.add(exports, supply, label(db, "exports", {{COMM, c}, {REG, r}}));
        exported.add(exports, supply, label(db, "", {{COMM, c}, {REG, r}}));
        // A margin's position in its own set need not be its position among the commodities, so
        // the two are matched by element name. A commodity that is no margin adds no VST sale.
        for (std::int32_t m = 1; m <= nm; ++m)
          if (db.set(MARG).elements[static_cast<std::size_t>(m - 1)] == db.set(COMM).elements[static_cast<std::size_t>(c - 1)])
            sales.add(v(db, VST, {m, r}), supply, label(db, "VST", {{MARG, m}, {REG, r}}));
        for (std::int32_t d = 1; d <= nr; ++d) dest.add(v(db, VXSB, {c, r, d}), exports, label(db, "", {{COMM, c}, {REG, r}, {REG, d}}));
        // Here r is the importer and s the source, whereas in the exports above r is the source.
        const double imports = over(nr, [&](std::int32_t s) { return v(db, VMSB, {c, s, r}); });
        for (std::int32_t s = 1; s <= nr; ++s) {
          source.add(v(db, VMSB, {c, s, r}), imports, label(db, "", {{COMM, c}, {REG, s}, {REG, r}}));
          margin.add(over(nm, [&](std::int32_t m) { return v(db, VTMFSD, {m, c, s, r}); }), v(db, VCIF, {c, s, r}), label(db, "", {{COMM, c}, {REG, s}, {REG, r}}));
        }
      }
    // Stands outside the region loop because each margin's total runs over all regions.
    for (std::int32_t m = 1; m <= nm; ++m) {
      const double world = over(nr, [&](std::int32_t r) { return v(db, VST, {m, r}); });
      for (std::int32_t r = 1; r <= nr; ++r) provider.add(v(db, VST, {m, r}), world, label(db, "", {{MARG, m}, {REG, r}}));
    }
  }
  {
    // The taxes as rates on their basic value.
    Range& rate = kind("tax rate (firms, gov, exports, tariffs, output)");
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t c = 1; c <= nc; ++c) {
        for (std::int32_t a = 1; a <= na; ++a) {
          // Each rate is the taxed value less the untaxed one, over the untaxed: 110 against 100
          // gives 0.1, and a subsidy gives a negative rate. A flow with a zero base is skipped.
          rate.add(v(db, VDFP, {c, a, r}) - v(db, VDFB, {c, a, r}), v(db, VDFB, {c, a, r}), label(db, "firms", {{COMM, c}, {ACTS, a}, {REG, r}}));
          rate.add(v(db, MAKEB, {c, a, r}) - v(db, MAKES, {c, a, r}), v(db, MAKES, {c, a, r}), label(db, "output", {{COMM, c}, {ACTS, a}, {REG, r}}));
        }
        rate.add(v(db, VDGP, {c, r}) - v(db, VDGB, {c, r}), v(db, VDGB, {c, r}), label(db, "gov", {{COMM, c}, {REG, r}}));
        for (std::int32_t s = 1; s <= nr; ++s) {
          rate.add(v(db, VFOB, {c, r, s}) - v(db, VXSB, {c, r, s}), v(db, VXSB, {c, r, s}), label(db, "export", {{COMM, c}, {REG, r}, {REG, s}}));
          rate.add(v(db, VMSB, {c, s, r}) - v(db, VCIF, {c, s, r}), v(db, VCIF, {c, s, r}), label(db, "tariff", {{COMM, c}, {REG, s}, {REG, r}}));
        }
      }
  }
  {
    // The regions' accounts: the final demands' and indirect taxes' shares of income.
    Range& priv = kind("households' share of income");
    Range& gov = kind("government's share of income");
    Range& save = kind("saving's share of income");
    Range& taxes = kind("indirect taxes' share of income");
    Range& net = kind("net investment's share of gross investment");
    for (std::int32_t r = 1; r <= nr; ++r) {
      const RegionalAccounts a = regional_accounts(db, r);
      // One income serves as the total for the four shares of income below.
      const double income = a.fy + a.indtax;
      const std::string at = label(db, "", {{REG, r}});
      priv.add(over(nc, [&](std::int32_t c) { return v(db, VDPP, {c, r}) + v(db, VMPP, {c, r}); }), income, at);
      gov.add(over(nc, [&](std::int32_t c) { return v(db, VDGP, {c, r}) + v(db, VMGP, {c, r}); }), income, at);
      save.add(a.save, income, at);
      taxes.add(a.indtax, income, at);
      // Gross investment is net investment plus VDEP, so the share falls below 0 where net
      // investment is negative.
      net.add(a.netinv, a.netinv + v(db, VDEP, {r}), at);
    }
  }
  std::vector<std::string> lines;
  for (const Range& k : out) {
    char b[64];
    // True only when no ratio was counted, since the first one sets both ends.
    if (k.least > k.most) {
      lines.push_back(k.kind + ": none");
      continue;
    }
    std::snprintf(b, sizeof b, "%.4g", k.least);
    // The least value is copied into line before the buffer is written again for the largest.
    std::string line = k.kind + ": " + b + " at " + k.at_least;
    std::snprintf(b, sizeof b, "%.4g", k.most);
    lines.push_back(line + " to " + b + " at " + k.at_most);
  }
  return lines;
}

}  // namespace fensyn
