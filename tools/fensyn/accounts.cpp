// The regional and world accounts that FENMOR's income and saving equations weigh by. E_y1 takes
// regional income as factor income plus indirect taxes, (INCOME - INDTAX) y = FY fincome + ...,
// and E_psave prices saving by investment with the weights (NETINV - SAVE) / GLOBINV, which sum to
// 0 only where the world's saving is its net investment. Both rows are homogeneous only on data
// that keep these accounts, so the generator works FY, INDTAX, SAVE and NETINV out as the formula
// pass computes them, closes world saving through the factor payments and writes INCOME.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/values.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t DMARGB = 30, VDFB = 32, VMFB = 33, VDFP = 34, VMFP = 35, EVOS = 36, EVFB = 37, EVFP = 38, MAKES = 39,
                       MAKEB = 40, VDGB = 41, VMGB = 42, VDGP = 43, VMGP = 44, VDPB = 45, VDPBA = 46, VMPB = 47, MMARGB = 48, VMPBA = 49,
                       VDPP = 50, VMPP = 51, VDIB = 52, VMIB = 53, VDIP = 54, VMIP = 55, VDEP = 57, VXSB = 58,
                       VFOB = 59, VCIF = 60, VMSB = 61, VST = 62, INCOME = 75, VKB = 181, QLAB = 301;
constexpr std::int32_t REG = 1, COMM = 2, ACTS = 5, ENDW = 6, LABOUR = 16, SET98 = 98, MARGINS = 99, SET104 = 104, WREG = 103;

double at(const Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos) {
  return static_cast<double>(value(db, c, pos));
}
double sum(const Database& db, std::int32_t set, const std::function<double(std::int32_t)>& f) {
  double s = 0.0;
  for (std::int32_t j = 1; j <= db.size(set); ++j) s += f(j);
  return s;
}

// How often region r is an element of set n (by name): the private purchase taxes count the
// elements of set 104 and of WREG at r.
std::int32_t count_of(const Database& db, std::int32_t n, std::int32_t r) {
  const std::string& name = db.set(REG).elements.at(static_cast<std::size_t>(r - 1));
  std::int32_t k = 0;
  for (const std::string& e : db.set(n).elements) k += e == name ? 1 : 0;
  return k;
}

}  // namespace

RegionalAccounts regional_accounts(const Database& db, std::int32_t r) {
  RegionalAccounts a;
  const std::int32_t in104 = count_of(db, SET104, r), inwreg = count_of(db, WREG, r);
  // A tax as the formula pass takes it: the value less its basic value in single precision.
  const auto tax = [&](std::int32_t paid, std::int32_t basic, std::initializer_list<std::int32_t> pos) {
    return static_cast<double>(value(db, paid, pos) - value(db, basic, pos));
  };
  const auto total = [](double x) { return static_cast<float>(x); };
  // INDTAX: the government, private, investment, firms' intermediate and factor-use, output, export
  // and import tax totals, added in single precision in that order.
  const float gov = total(sum(db, COMM, [&](std::int32_t c) { return tax(VDGP, VDGB, {c, r}) + tax(VMGP, VMGB, {c, r}); }));
  // DPTAX, MPTAX: the purchase less its basic value, less the margins where WREG holds r.
  const auto purchase = [&](std::int32_t pp, std::int32_t pb, std::int32_t marg, std::int32_t c) {
    const double t = at(db, pp, {c, r}) - at(db, pb, {c, r});
    const double margins = sum(db, MARGINS, [&](std::int32_t q) { return at(db, marg, {c, q, r}); });
    return static_cast<double>(total(in104 * t + inwreg * (t - margins)));
  };
  const float priv = total(sum(db, COMM, [&](std::int32_t c) { return purchase(VDPP, VDPB, DMARGB, c) + purchase(VMPP, VMPB, MMARGB, c); }));
  const float inv = total(sum(db, COMM, [&](std::int32_t c) { return tax(VDIP, VDIB, {c, r}) + tax(VMIP, VMIB, {c, r}); }));
  const float firms = total(sum(db, ACTS, [&](std::int32_t j) {
    return sum(db, COMM, [&](std::int32_t c) { return tax(VDFP, VDFB, {c, j, r}) + tax(VMFP, VMFB, {c, j, r}); });
  }));
  const float factors = total(sum(db, ACTS, [&](std::int32_t j) { return sum(db, ENDW, [&](std::int32_t e) { return tax(EVFP, EVFB, {e, j, r}); }); }));
  const float out = total(sum(db, ACTS, [&](std::int32_t j) { return sum(db, COMM, [&](std::int32_t c) { return tax(MAKEB, MAKES, {c, j, r}); }); }));
  const float exports = total(sum(db, REG, [&](std::int32_t d) { return sum(db, COMM, [&](std::int32_t c) { return tax(VFOB, VXSB, {c, r, d}); }); }));
  const float imports = total(sum(db, REG, [&](std::int32_t s) { return sum(db, COMM, [&](std::int32_t c) { return tax(VMSB, VCIF, {c, s, r}); }); }));
  a.indtax = static_cast<double>(gov + priv + inv + firms + factors + out + exports + imports);
  a.fy = static_cast<double>(
      total(sum(db, ACTS, [&](std::int32_t j) { return sum(db, ENDW, [&](std::int32_t e) { return at(db, EVFB, {e, j, r}); }); }) -
            at(db, VDEP, {r})));
  const double privexp = sum(db, COMM, [&](std::int32_t c) { return at(db, VDPP, {c, r}) + at(db, VMPP, {c, r}); });
  const double govexp = sum(db, COMM, [&](std::int32_t c) { return at(db, VDGP, {c, r}) + at(db, VMGP, {c, r}); });
  a.save = at(db, INCOME, {r}) - privexp - govexp;  // TRANSFR is 0
  a.netinv = sum(db, COMM, [&](std::int32_t c) { return at(db, VDIP, {c, r}) + at(db, VMIP, {c, r}); }) - at(db, VDEP, {r});
  return a;
}

std::vector<double> even_parts(double total, std::int32_t count) {
  std::vector<double> parts(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  if (parts.empty()) return parts;
  const double each = std::floor(total / count);
  double left = total - each * count;
  for (double& p : parts) {
    const double one = left >= 1.0 ? 1.0 : 0.0;
    left -= one;
    p = each + one;
  }
  parts.front() += left;
  return parts;
}

void capital_accounts(Database& db) {
  if (db.coefs.size() < static_cast<std::size_t>(VKB) || db.coef(VKB).reals.empty()) return;
  // By region in turn: depreciation as a share of gross investment, and the years of depreciation
  // the stock holds (a rate of 4, 5 and 6.25 %).
  constexpr double kShare[] = {0.5, 0.6, 0.7}, kYears[] = {25.0, 20.0, 16.0};
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    const std::size_t k = static_cast<std::size_t>((r - 1) % 3);
    const double reginv = sum(db, COMM, [&](std::int32_t c) { return at(db, VDIP, {c, r}) + at(db, VMIP, {c, r}); });
    const double vdep = std::max(1.0, std::round(reginv * kShare[k]));
    value_at(db, VDEP, {r}) = static_cast<float>(vdep);
    value_at(db, VKB, {r}) = static_cast<float>(vdep * kYears[k]);
  }
}

namespace {
// sum(c, MAKES(c,a,r)) and VOS(a,r) = sum(c, VDFP + VMFP) + sum(e, EVFP), in double.
std::pair<double, double> output_and_cost(const Database& db, std::int32_t a, std::int32_t r) {
  const double output = sum(db, COMM, [&](std::int32_t c) { return at(db, MAKES, {c, a, r}); });
  const double cost = sum(db, COMM, [&](std::int32_t c) { return at(db, VDFP, {c, a, r}) + at(db, VMFP, {c, a, r}); }) +
                      sum(db, ENDW, [&](std::int32_t e) { return at(db, EVFP, {e, a, r}); });
  return {output, cost};
}
}  // namespace

void zero_profit(Database& db) {
  const std::int32_t ne = db.size(ENDW), nc = db.size(COMM);
  const std::vector<std::string>& routed = db.set(SET98).elements;
  for (std::int32_t r = 1; r <= db.size(REG); ++r)
    for (std::int32_t a = 1; a <= db.size(ACTS); ++a) {
      const auto [output, cost] = output_and_cost(db, a, r);
      std::vector<double> parts = even_parts(output - cost, ne);
      // Where the purchases cost more than the output leaves for a factor payment of 1, the activity
      // makes more of its largest untaxed product outside set 98 (whose VDB the margin flows make; a
      // trace where it makes nothing else), which the households buy (no tax): their spending and
      // their factor income rise alike.
      double short_by = 0.0;
      for (std::int32_t e = 1; e <= ne; ++e)
        short_by = std::max(short_by, 1.0 - at(db, EVOS, {e, a, r}) - parts[static_cast<std::size_t>(e - 1)]);
      if (short_by > 0.0) {
        std::int32_t product = 0;
        for (std::int32_t i = 1; i <= nc; ++i) {
          if (std::find(routed.begin(), routed.end(), db.set(COMM).elements[static_cast<std::size_t>(i - 1)]) != routed.end())
            continue;
          if (value(db, MAKES, {i, a, r}) != value(db, MAKEB, {i, a, r})) continue;
          if (product == 0 || value(db, MAKEB, {i, a, r}) > value(db, MAKEB, {product, a, r})) product = i;
        }
        if (product > 0) {
          const double x = std::ceil(short_by) * ne;
          for (const std::int32_t c : {MAKEB, MAKES}) value_at(db, c, {product, a, r}) += static_cast<float>(x);
          for (const std::int32_t c : {VDPB, VDPBA, VDPP}) value_at(db, c, {product, r}) += static_cast<float>(x);
          parts = even_parts(output + x - cost, ne);
        }
      }
      for (std::int32_t e = 1; e <= ne; ++e)
        for (const std::int32_t c : {EVOS, EVFB, EVFP}) {
          float& v = value_at(db, c, {e, a, r});
          v = static_cast<float>(static_cast<double>(v) + parts[static_cast<std::size_t>(e - 1)]);
        }
    }
}

namespace {
// Whether commodity i's supply by activity a in region r is untaxed (MAKES = MAKEB) and not a trace.
bool untaxed_make(const Database& db, std::int32_t i, std::int32_t a, std::int32_t r) {
  return value(db, MAKES, {i, a, r}) == value(db, MAKEB, {i, a, r}) && value(db, MAKEB, {i, a, r}) >= 1.0F;
}
void add_make(Database& db, std::int32_t i, std::int32_t a, std::int32_t r, double x) {
  for (const std::int32_t c : {MAKEB, MAKES}) {
    float& v = value_at(db, c, {i, a, r});
    v = static_cast<float>(static_cast<double>(v) + x);
  }
}
// Activity `buyer` buys x more of commodity i from activity `seller`'s untaxed supply (the purchase at
// basic and purchasers' prices alike, so no tax moves), which keeps i's market cleared.
void firm_buys(Database& db, std::int32_t i, std::int32_t buyer, std::int32_t seller, std::int32_t r, double x) {
  for (const std::int32_t c : {VDFB, VDFP}) {
    float& v = value_at(db, c, {i, buyer, r});
    v = static_cast<float>(static_cast<double>(v) + x);
  }
  add_make(db, i, seller, r, x);
}
}  // namespace

void zero_profit_by_output(Database& db) {
  const std::int32_t nc = db.size(COMM), na = db.size(ACTS);
  const std::vector<std::string>& routed = db.set(SET98).elements;
  const auto profit = [&](std::int32_t a, std::int32_t r) {
    const auto [output, cost] = output_and_cost(db, a, r);
    return output - cost;
  };
  // No supply or final purchase falls below half of what it was (nor below 1): a cell emptied to a
  // trace would leave its row's shares, and the chains they weigh, near singular.
  const Database before = db;
  const auto floor_of = [&](std::int32_t c, std::initializer_list<std::int32_t> pos) { return std::max(1.0, at(before, c, pos) / 2.0); };
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    // First a commodity's supply at basic prices moves from the maker in the largest profit to the
    // one in the least (neither below 1), half their difference, which leaves its market as it
    // was; each maker's supply at supply prices follows at its own output tax rate, to a 64th. The
    // sweeps even the profits out over the activities that the make matrix links.
    constexpr int kSweeps = 60;
    const auto sixty_fourths = [](double x) { return std::round(x * 64.0) / 64.0; };
    std::vector<double> profits(static_cast<std::size_t>(na));
    for (std::int32_t a = 1; a <= na; ++a) profits[static_cast<std::size_t>(a - 1)] = profit(a, r);
    const auto p_of = [&](std::int32_t a) -> double& { return profits[static_cast<std::size_t>(a - 1)]; };
    for (int sweep = 0; sweep < kSweeps; ++sweep)
      for (std::int32_t i = 1; i <= nc; ++i) {
        std::int32_t gain = 0, loss = 0;
        for (std::int32_t a = 1; a <= na; ++a) {
          if (value(db, MAKEB, {i, a, r}) < 1.0F) continue;  // a trace stays one
          if (gain == 0 || p_of(a) > p_of(gain)) gain = a;
          if (loss == 0 || p_of(a) < p_of(loss)) loss = a;
        }
        if (gain == loss) continue;
        const auto rate = [&](std::int32_t a) { return at(db, MAKES, {i, a, r}) / at(db, MAKEB, {i, a, r}); };
        const double x = std::floor(std::min((p_of(gain) - p_of(loss)) / (rate(gain) + rate(loss)),
                                            at(db, MAKEB, {i, gain, r}) - floor_of(MAKEB, {i, gain, r})));
        if (x < 1.0) continue;
        const double from = sixty_fourths(x * rate(gain)), to = sixty_fourths(x * rate(loss));
        for (const auto& [a, b, s] : {std::tuple{gain, -x, -from}, std::tuple{loss, x, to}}) {
          value_at(db, MAKEB, {i, a, r}) = static_cast<float>(at(db, MAKEB, {i, a, r}) + b);
          value_at(db, MAKES, {i, a, r}) = static_cast<float>(at(db, MAKES, {i, a, r}) + s);
          p_of(a) = profit(a, r);
        }
      }
    // The region's net profit (its GDP gap) the final demands take up first: the purchases of
    // domestic products outside set 98 by the households (at basic, basic with margins and
    // purchasers' prices alike), the government and investment (at basic and purchasers' prices),
    // so that no tax or margin moves, with the maker's supply at basic prices (at supply prices by
    // its output tax rate, to a 64th). A gain goes to the lowest maker's largest purchase, a cut
    // spreads over the purchases by their room (the purchase and the supply at 1 or above).
    const auto in98 = [&](std::int32_t i) {
      return std::find(routed.begin(), routed.end(), db.set(COMM).elements[static_cast<std::size_t>(i - 1)]) != routed.end();
    };
    constexpr std::int32_t kBuyers[3][3] = {{VDPB, VDPBA, VDPP}, {VDGB, VDGP, 0}, {VDIB, VDIP, 0}};
    const auto take = [&](std::int32_t buyer, std::int32_t i, std::int32_t a, double basic) {
      const double rate = at(db, MAKES, {i, a, r}) / at(db, MAKEB, {i, a, r});
      value_at(db, MAKEB, {i, a, r}) = static_cast<float>(at(db, MAKEB, {i, a, r}) + basic);
      value_at(db, MAKES, {i, a, r}) = static_cast<float>(at(db, MAKES, {i, a, r}) + sixty_fourths(basic * rate));
      for (const std::int32_t c : kBuyers[buyer])
        if (c > 0) value_at(db, c, {i, r}) = static_cast<float>(at(db, c, {i, r}) + basic);
      p_of(a) = profit(a, r);
    };
    {
      double net = 0.0;
      for (const double p : profits) net += p;
      // Spread over every purchase by its room (a cut) or its size (a gain), each maker's supply
      // with it, so that each falls or grows by about the same share; the loop below takes the rest.
      struct Cell {
        std::int32_t buyer, i, a;
        double weight, rate;
      };
      std::vector<Cell> cells;
      double weighed = 0.0;
      for (std::int32_t a = 1; a <= na; ++a)
        for (std::int32_t i = 1; i <= nc; ++i) {
          if (in98(i) || value(db, MAKEB, {i, a, r}) < 1.0F) continue;
          for (std::int32_t u = 0; u < 3; ++u) {
            const double w = net > 0.0 ? std::min(at(db, MAKEB, {i, a, r}) - floor_of(MAKEB, {i, a, r}),
                                                  at(db, kBuyers[u][0], {i, r}) - floor_of(kBuyers[u][0], {i, r}))
                                       : std::min(at(db, MAKEB, {i, a, r}), at(db, kBuyers[u][0], {i, r}));
            if (w <= 0.0) continue;
            cells.push_back({u, i, a, w, at(db, MAKES, {i, a, r}) / at(db, MAKEB, {i, a, r})});
            weighed += w * cells.back().rate;
          }
        }
      const double share = weighed > 0.0 ? std::min(1.0, std::abs(net) / weighed) : 0.0;
      for (const Cell& c : cells) {
        const double y = std::floor(c.weight * share * 64.0) / 64.0;
        if (y <= 0.0) continue;
        const double before = p_of(c.a);
        take(c.buyer, c.i, c.a, net > 0.0 ? -y : y);
        net += p_of(c.a) - before;
      }
      for (int k = 0; k < 3 * nc * na && std::abs(net) >= 1.0 / 64.0; ++k) {
        std::int32_t buyer = -1, best = 0, maker = 0;
        double most = 1.0;
        for (std::int32_t a = 1; a <= na; ++a)
          for (std::int32_t i = 1; i <= nc; ++i) {
            if (in98(i) || value(db, MAKEB, {i, a, r}) < 1.0F) continue;
            for (std::int32_t u = 0; u < 3; ++u) {
              const double room = std::min(at(db, MAKEB, {i, a, r}) - floor_of(MAKEB, {i, a, r}) + 1.0,
                                           at(db, kBuyers[u][0], {i, r}) - floor_of(kBuyers[u][0], {i, r}) + 1.0);
              if (net < 0.0 ? (best == 0 || p_of(a) < p_of(maker) || (a == maker && room > most)) : room > most)
                most = room, buyer = u, best = i, maker = a;
            }
          }
        if (best == 0) break;
        const double rate = at(db, MAKES, {best, maker, r}) / at(db, MAKEB, {best, maker, r});
        const double y = net < 0.0 ? std::ceil(-net / rate) : -std::min(std::ceil(net / rate), std::floor(most - 1.0));
        if (y == 0.0) break;
        const double before = p_of(maker);
        take(buyer, best, maker, y);
        net += p_of(maker) - before;
      }
    }
    // Then an activity in profit buys more of a domestic product that an activity at a loss makes
    // untaxed (outside set 98, a purchase it already makes): the purchase at basic and purchasers'
    // prices alike (no tax moves), the maker's supply with it, so that the market still clears.
    for (std::int32_t g = 1; g <= na; ++g)
      for (std::int32_t l = 1; l <= na && p_of(g) > 0.0; ++l) {
        if (p_of(l) >= 0.0) continue;
        std::int32_t product = 0;
        for (std::int32_t i = 1; i <= nc; ++i)
          if (!in98(i) && untaxed_make(db, i, l, r) && (product == 0 || at(db, MAKES, {i, l, r}) > at(db, MAKES, {product, l, r})))
            product = i;
        if (product == 0) continue;
        const double x = sixty_fourths(std::min(p_of(g), -p_of(l)));
        firm_buys(db, product, g, l, r, x);
        p_of(g) = profit(g, r);
        p_of(l) = profit(l, r);
      }
    // What is left (fractions, or a maker with no room) each activity's products outside set 98
    // take up with a final demand's purchase of them, the largest whose supply and purchase stay at
    // 1 or above, its supply at supply prices by exactly the profit (the basic value by its tax
    // rate). A profit with no such purchase buys as much of another's untaxed product, which that
    // maker then passes on.
    for (int round = 0; round < 4; ++round)
      for (std::int32_t a = 1; a <= na; ++a)
        for (int pass = 0; pass < 3 && p_of(a) != 0.0; ++pass) {
          const double change = -p_of(a);
          if (std::abs(change) < 1e-9 * std::max(1.0, output_and_cost(db, a, r).first)) break;
          std::int32_t product = 0, buyer = 0;
          // The basic value: the change itself where untaxed (those first), else by the tax rate to a 64th.
          const auto basic_of = [&](std::int32_t i) {
            return untaxed_make(db, i, a, r) ? change : sixty_fourths(change * at(db, MAKEB, {i, a, r}) / at(db, MAKES, {i, a, r}));
          };
          for (const bool untaxed : {true, false})
            for (std::int32_t i = 1; i <= nc && product == 0; ++i) {
              if (in98(i) || value(db, MAKEB, {i, a, r}) < 1.0F || untaxed_make(db, i, a, r) != untaxed) continue;
              for (std::int32_t u = 0; u < 3; ++u)
                if (std::min(at(db, MAKEB, {i, a, r}), at(db, kBuyers[u][0], {i, r})) + basic_of(i) >= 1.0 &&
                    at(db, MAKEB, {i, a, r}) + basic_of(i) >= at(db, MAKES, {i, a, r}) + change &&
                    (product == 0 || at(db, kBuyers[u][0], {i, r}) > at(db, kBuyers[buyer][0], {product, r})))
                  product = i, buyer = u;
            }
          if (product > 0) {
            const double basic = basic_of(product);
            value_at(db, MAKEB, {product, a, r}) = static_cast<float>(at(db, MAKEB, {product, a, r}) + basic);
            value_at(db, MAKES, {product, a, r}) = static_cast<float>(at(db, MAKES, {product, a, r}) + change);
            for (const std::int32_t c : kBuyers[buyer])
              if (c > 0) value_at(db, c, {product, r}) = static_cast<float>(at(db, c, {product, r}) + basic);
            p_of(a) = profit(a, r);
            continue;
          }
          std::int32_t seller = 0;
          for (std::int32_t l = 1; l <= na && change < 0.0; ++l)
            for (std::int32_t i = 1; i <= nc; ++i)
              if (l != a && !in98(i) && untaxed_make(db, i, l, r) && (seller == 0 || at(db, MAKES, {i, l, r}) > at(db, MAKES, {product, seller, r})))
                seller = l, product = i;
          if (seller == 0) break;
          firm_buys(db, product, a, seller, r, -change);
          p_of(a) = profit(a, r);
          p_of(seller) = profit(seller, r);
        }
    for (std::int32_t a = 1; a <= na; ++a)
      if (p_of(a) != 0.0) {
        const auto [output, cost] = output_and_cost(db, a, r);
        throw Error("E-Synthetic data: the output of " + where(db, {{"", {ACTS, a}}, {" in ", {REG, r}}}) + " is " +
                    amount(output) + " against its cost " + amount(cost) +
                    ": no final demand's purchase of its products can take up the difference and stay at 1 or above");
      }
  }
}

namespace {
// The positions in ENDW of the capital endowments (set 7, subset 3 of ENDW); none where the capital
// set is not in the database.
std::vector<std::int32_t> capital_endowments(const Database& db) {
  constexpr std::size_t kCapitalSubset = 3;
  std::vector<std::int32_t> out;
  if (db.subsets.size() < kCapitalSubset || db.subsets[kCapitalSubset - 1].big != ENDW) return out;
  const std::vector<std::string>& endw = db.set(ENDW).elements;
  for (const std::string& e : db.set(db.subsets[kCapitalSubset - 1].small).elements)
    if (const auto it = std::find(endw.begin(), endw.end(), e); it != endw.end())
      out.push_back(static_cast<std::int32_t>(it - endw.begin()) + 1);
  return out;
}
}  // namespace

std::int32_t freed_activity(const Database& db, std::int32_t r) {
  constexpr std::int32_t kMargins = 3, kNestRegions = 27;
  if (db.coefs.size() < static_cast<std::size_t>(MAKEB) || db.sets.size() < static_cast<std::size_t>(kNestRegions)) return 0;
  const std::vector<std::string>& comm = db.set(COMM).elements;
  const std::vector<std::string>& margins = db.set(kMargins).elements;
  const std::vector<std::string>& nests = db.set(kNestRegions).elements;
  if (margins.empty() || std::find(nests.begin(), nests.end(), db.set(REG).elements.at(static_cast<std::size_t>(r - 1))) == nests.end())
    return 0;
  const auto margin = std::find(comm.begin(), comm.end(), margins.front());
  if (margin == comm.end()) return 0;
  return static_cast<std::int32_t>(least_maker(db, static_cast<std::size_t>(margin - comm.begin()), static_cast<std::size_t>(r - 1),
                                               comm.size(), static_cast<std::size_t>(db.size(ACTS)), static_cast<std::size_t>(db.size(REG)))) +
         1;
}

CarriedLoss carried_loss(const Database& db, std::int32_t r) {
  CarriedLoss c;
  const std::int32_t freed = freed_activity(db, r);
  if (freed == 0) return c;
  const auto [output, cost] = output_and_cost(db, freed, r);
  if (output >= cost) return c;
  for (std::int32_t a = 1; a <= db.size(ACTS); ++a) {
    if (a == freed) continue;
    const auto [o, k] = output_and_cost(db, a, r);
    if (o - k > 0.0 && (c.earner == 0 || o - k > c.amount)) c.earner = a, c.amount = o - k;
  }
  if (c.earner == 0) return CarriedLoss{};
  c.loser = freed;
  c.amount = std::min(c.amount, cost - output);
  return c;
}

void zero_profit_by_purchases(Database& db) {
  const std::int32_t nc = db.size(COMM), na = db.size(ACTS), ne = db.size(ENDW);
  const std::vector<std::string>& routed = db.set(SET98).elements;
  std::vector<std::int32_t> capital = capital_endowments(db);
  if (capital.empty())
    for (std::int32_t e = 1; e <= ne; ++e) capital.push_back(e);
  const auto in98 = [&](std::int32_t i) {
    return std::find(routed.begin(), routed.end(), db.set(COMM).elements[static_cast<std::size_t>(i - 1)]) != routed.end();
  };
  const auto add = [&](std::int32_t c, std::initializer_list<std::int32_t> pos, double x) {
    float& v = value_at(db, c, pos);
    v = static_cast<float>(static_cast<double>(v) + x);
  };
  // x spread by the weights to a 64th (exact in single precision at these sizes), the rest on the largest.
  const auto spread = [](double x, const std::vector<double>& w) {
    std::vector<double> parts(w.size(), 0.0);
    double total = 0.0, given = 0.0;
    std::size_t big = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
      total += w[k];
      if (w[k] > w[big]) big = k;
    }
    if (total <= 0.0) return parts;
    for (std::size_t k = 0; k < w.size(); ++k) given += parts[k] = std::copysign(std::floor(std::abs(x) * w[k] / total * 64.0) / 64.0, x);
    parts[big] += x - given;
    return parts;
  };
  // Activity a's untaxed supplies outside set 98 (whose VDB the margin flows make) that are no trace.
  const auto untaxed = [&](std::int32_t i, std::int32_t a, std::int32_t r) {
    return !in98(i) && value(db, MAKES, {i, a, r}) == value(db, MAKEB, {i, a, r}) && value(db, MAKEB, {i, a, r}) >= 1.0F;
  };
  const auto profit = [&](std::int32_t a, std::int32_t r) {
    const auto [output, cost] = output_and_cost(db, a, r);
    return output - cost;
  };
  constexpr std::int32_t kFinals[3][3] = {{VDPB, VDPBA, VDPP}, {VDGB, VDGP, 0}, {VDIB, VDIP, 0}};
  // Activity a's capital payments moved by x (EVOS, EVFB and EVFP alike, so that no factor tax moves),
  // spread by those payments (each counted at 1 at least).
  const auto pay_capital = [&](std::int32_t a, std::int32_t r, double x) {
    std::vector<double> w(static_cast<std::size_t>(ne), 0.0);
    for (const std::int32_t e : capital) w[static_cast<std::size_t>(e - 1)] = std::max(at(db, EVOS, {e, a, r}), 1.0);
    const std::vector<double> parts = spread(x, w);
    for (std::int32_t e = 1; e <= ne; ++e)
      for (const std::int32_t c : {EVOS, EVFB, EVFP}) add(c, {e, a, r}, parts[static_cast<std::size_t>(e - 1)]);
  };
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    // The profit each activity is left with: 0, but with carried_freed_loss the nest region's freed
    // activity keeps its loss and the region's largest earner as much profit (carried_loss()).
    const CarriedLoss carried = db.carried_freed_loss ? carried_loss(db, r) : CarriedLoss{};
    const auto kept = [&](std::int32_t a) { return carried.kept(a); };
    // Those in profit buy the untaxed products of those at a loss, each its profit's share of the
    // losses (all of it where the losses are the larger; of that, the tenths profit_purchases_tenths
    // gives: with all of it the margin makers' purchases outgrow their factors tenfold at scale 4),
    // spread by the losses and over each loser's untaxed products by their supply: the buyer's
    // purchase at basic and purchasers' prices alike (no tax moves), the maker's supply with it. Spread so, no one supply takes the whole loss where
    // the loser makes two: on its largest product alone the population shock's Gragg runs parted by
    // 1.3e-4 at scale 1, 3.3e-5 so (README, "A balanced database under the line at scale 3").
    // With loss_capital_tenths K, each activity at a loss first pays its capital less, by its loss but at
    // most K tenths of those payments (to a 64th): its output stays, and the earners and the final
    // demands buy what is left.
    for (std::int32_t a = 1; a <= na && db.loss_capital_tenths > 0; ++a) {
      const double loss = kept(a) - profit(a, r);
      double payments = 0.0;
      for (const std::int32_t e : capital) payments += at(db, EVOS, {e, a, r});
      const double cut = std::floor(std::min(loss, db.loss_capital_tenths / 10.0 * payments) * 64.0) / 64.0;
      if (cut > 0.0) pay_capital(a, r, -cut);
    }
    std::vector<double> p(static_cast<std::size_t>(na));
    double gains = 0.0, losses = 0.0;
    for (std::int32_t a = 1; a <= na; ++a) {
      const double x = p[static_cast<std::size_t>(a - 1)] = profit(a, r) - kept(a);
      (x > 0.0 ? gains : losses) += std::abs(x);
    }
    std::vector<double> loss(static_cast<std::size_t>(na));
    for (std::size_t a = 0; a < p.size(); ++a) loss[a] = std::max(0.0, -p[a]);
    for (std::int32_t g = 1; g <= na && losses > 0.0; ++g) {
      const double gain = p[static_cast<std::size_t>(g - 1)];
      if (gain <= 0.0) continue;
      const double tenths = db.profit_purchases_tenths / 10.0;
      const std::vector<double> bought = spread(std::floor(tenths * gain * std::min(1.0, losses / gains) * 64.0) / 64.0, loss);
      for (std::int32_t l = 1; l <= na; ++l) {
        const double x = bought[static_cast<std::size_t>(l - 1)];
        if (x <= 0.0) continue;
        std::vector<double> w(static_cast<std::size_t>(nc), 0.0);
        for (std::int32_t i = 1; i <= nc; ++i)
          if (untaxed(i, l, r)) w[static_cast<std::size_t>(i - 1)] = at(db, MAKES, {i, l, r});
        const std::vector<double> by_product = spread(x, w);
        for (std::int32_t i = 1; i <= nc; ++i) {
          const double y = by_product[static_cast<std::size_t>(i - 1)];
          if (y == 0.0) continue;
          for (const std::int32_t c : {VDFB, VDFP}) add(c, {i, g, r}, y);
          for (const std::int32_t c : {MAKEB, MAKES}) add(c, {i, l, r}, y);
        }
      }
    }
    // What is left: a profit the capital's payments take up (EVOS, EVFB and EVFP alike, so that no
    // factor tax moves), a loss the activity's untaxed products, which the final demands buy by
    // their size (the households at basic, basic with margins and purchasers' prices alike; the
    // government and investment at basic and purchasers' prices), so that every market still clears.
    for (std::int32_t a = 1; a <= na; ++a) {
      const double left = profit(a, r) - kept(a);
      if (left > 0.0) {
        pay_capital(a, r, left);
      } else if (left < 0.0) {
        // Its untaxed products by their supply; else its largest untaxed trace (with 20 sectors some
        // activities make only traces); else its taxed products, whose basic value then grows by the
        // output tax's rate (to a 64th, rounded up, so that the tax stays 0 or above).
        std::vector<double> w(static_cast<std::size_t>(nc), 0.0);
        bool any = false;
        for (std::int32_t i = 1; i <= nc; ++i)
          if (untaxed(i, a, r)) w[static_cast<std::size_t>(i - 1)] = at(db, MAKES, {i, a, r}), any = true;
        if (!any) {
          std::int32_t trace = 0;
          for (std::int32_t i = 1; i <= nc; ++i)
            if (!in98(i) && value(db, MAKES, {i, a, r}) == value(db, MAKEB, {i, a, r}) && value(db, MAKEB, {i, a, r}) > 0.0F &&
                (trace == 0 || at(db, MAKES, {i, a, r}) > at(db, MAKES, {trace, a, r})))
              trace = i;
          if (trace > 0) w[static_cast<std::size_t>(trace - 1)] = 1.0, any = true;
        }
        for (std::int32_t i = 1; i <= nc && !any; ++i)
          if (!in98(i) && value(db, MAKEB, {i, a, r}) >= 1.0F) w[static_cast<std::size_t>(i - 1)] = at(db, MAKES, {i, a, r});
        const std::vector<double> made = spread(-left, w);
        for (std::int32_t i = 1; i <= nc; ++i) {
          const double x = made[static_cast<std::size_t>(i - 1)];
          if (x == 0.0) continue;
          const double basic = value(db, MAKES, {i, a, r}) == value(db, MAKEB, {i, a, r})
                                   ? x
                                   : std::ceil(x * at(db, MAKEB, {i, a, r}) / at(db, MAKES, {i, a, r}) * 64.0) / 64.0;
          add(MAKES, {i, a, r}, x);
          add(MAKEB, {i, a, r}, basic);
          std::vector<double> f(3);
          for (std::size_t u = 0; u < 3; ++u) f[u] = at(db, kFinals[u][0], {i, r});
          const std::vector<double> bought = spread(basic, f);
          for (std::size_t u = 0; u < 3; ++u)
            for (const std::int32_t c : kFinals[u])
              if (c > 0 && bought[u] != 0.0) add(c, {i, r}, bought[u]);
        }
      }
      if (profit(a, r) != kept(a)) {
        const auto [output, cost] = output_and_cost(db, a, r);
        throw Error("E-Synthetic data: the output of " + where(db, {{"", {ACTS, a}}, {" in ", {REG, r}}}) + " is " + amount(output) +
                    " against its cost " + amount(cost) + ": it makes nothing outside set 98 that a final demand could buy more of");
      }
    }
  }
}

void check_zero_profit(const Database& db) {
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    const CarriedLoss carried = db.carried_freed_loss ? carried_loss(db, r) : CarriedLoss{};
    for (std::int32_t a = 1; a <= db.size(ACTS); ++a) {
      const auto [output, cost] = output_and_cost(db, a, r);
      if (output - cost != carried.kept(a) && carried.loser != 0)
        throw Error("E-Synthetic data: the output of " + where(db, {{"", {ACTS, a}}, {" in ", {REG, r}}}) +
                    " at supply prices (MAKES) is " + amount(output) + ", its cost VOS (VFP: purchases and factor payments) " +
                    amount(cost) + ", a difference of " + amount(output - cost) + "; only the freed " +
                    where(db, {{"", {ACTS, carried.loser}}}) + "'s loss of " + amount(carried.amount) + " and the same profit of " +
                    where(db, {{"", {ACTS, carried.earner}}}) + " may part them in that region");
      if (output != cost && carried.loser == 0)
        throw Error("E-Synthetic data: the output of " + where(db, {{"", {ACTS, a}}, {" in ", {REG, r}}}) +
                    " at supply prices (MAKES) is " + amount(output) + ", its cost VOS (VFP: purchases and factor payments) " +
                    amount(cost) + ", a difference of " + amount(output - cost) + "; zero profit needs them equal");
      for (std::int32_t e = 1; e <= db.size(ENDW); ++e)
        if (!(at(db, EVOS, {e, a, r}) > 0.0))
          throw Error("E-Synthetic data: EVOS is " + amount(at(db, EVOS, {e, a, r})) + " at " +
                      where(db, {{"", {ENDW, e}}, {" of ", {ACTS, a}}, {" in ", {REG, r}}}) +
                      " once output pays for cost: the activity's purchases cost more than its output");
    }
  }
}

void close_accounts(Database& db) {
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), na = db.size(ACTS), ne = db.size(ENDW);
  // World saving less world net investment is the world's output tax and the firms' taxes on
  // their inputs and factors less the final demands' and trade's net of their basic values: a
  // change of a final purchase moves its tax by as much, so it stays. Where saving falls short,
  // factor income makes up the gap: it is spread evenly (even_parts) over the factor payments of
  // every endowment, activity and region, EVOS, EVFB and EVFP alike, so that no factor tax
  // changes. Where saving is the larger, households spend the rest: it is spread evenly over the
  // private purchases of domestic goods (at basic and purchasers' prices alike, no tax) of every
  // commodity outside set 98, whose VDB the margin flows make, and region, and each over the
  // untaxed makers' supply of it (MAKEB and MAKES alike, no trace). So no one flow takes it up.
  double g = 0.0;
  for (std::int32_t r = 1; r <= nr; ++r) {
    const RegionalAccounts a = regional_accounts(db, r);
    // SAVE once INCOME is FY + INDTAX.
    g += (a.save - static_cast<double>(value(db, INCOME, {r})) + a.fy + a.indtax) - a.netinv;
  }
  const auto raise = [&](std::int32_t c, std::initializer_list<std::int32_t> pos, double x) {
    float& v = value_at(db, c, pos);
    v = static_cast<float>(static_cast<double>(v) + x);
  };
  if (g < 0.0) {
    const std::vector<double> parts = even_parts(-g, ne * na * nr);
    std::size_t k = 0;
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t a = 1; a <= na; ++a)
        for (std::int32_t e = 1; e <= ne; ++e, ++k)
          for (const std::int32_t c : {EVOS, EVFB, EVFP}) raise(c, {e, a, r}, parts[k]);
  } else if (g > 0.0) {
    std::vector<std::int32_t> goods;
    const std::vector<std::string>& routed = db.set(SET98).elements;
    for (std::int32_t i = 1; i <= nc; ++i)
      if (std::find(routed.begin(), routed.end(), db.set(COMM).elements[static_cast<std::size_t>(i - 1)]) == routed.end())
        goods.push_back(i);
    if (goods.empty()) throw Error("E-Synthetic data: every commodity is in set 98: no private purchase can take up world saving");
    const std::vector<double> parts = even_parts(g, static_cast<std::int32_t>(goods.size()) * nr);
    std::size_t k = 0;
    for (std::int32_t r = 1; r <= nr; ++r)
      for (const std::int32_t i : goods) {
        const double x = parts[k++];
        raise(VDPB, {i, r}, x);
        raise(VDPP, {i, r}, x);
        if (db.paid_margins) raise(VDPBA, {i, r}, x);
        // The untaxed makers' supply (MAKES = MAKEB, not a trace), whose ratio stays exact; every
        // maker where none is.
        std::vector<std::int32_t> untaxed, makers;
        for (std::int32_t a = 1; a <= na; ++a) {
          if (value(db, MAKEB, {i, a, r}) < 1.0F) continue;  // a trace stays one
          makers.push_back(a);
          if (value(db, MAKES, {i, a, r}) == value(db, MAKEB, {i, a, r})) untaxed.push_back(a);
        }
        if (untaxed.empty()) untaxed = makers;
        const std::vector<double> made = even_parts(x, static_cast<std::int32_t>(untaxed.size()));
        for (std::size_t k = 0; k < untaxed.size(); ++k)
          for (const std::int32_t c : {MAKEB, MAKES}) raise(c, {i, untaxed[k], r}, made[k]);
      }
  }
  for (std::int32_t r = 1; r <= nr; ++r) {
    const RegionalAccounts a = regional_accounts(db, r);
    value_at(db, INCOME, {r}) = static_cast<float>(a.fy + a.indtax);
  }
}

namespace {
// The capital payments of region r: EVOS summed over the capital endowments and the activities; 0
// where the capital set is not in the database.
double capital_payments(const Database& db, std::int32_t r) {
  double total = 0.0;
  for (const std::int32_t e : capital_endowments(db))
    total += static_cast<double>(static_cast<float>(sum(db, ACTS, [&](std::int32_t a) { return at(db, EVOS, {e, a, r}); })));
  return total;
}
}  // namespace

void depreciation_below_capital(Database& db) {
  if (db.coefs.size() < static_cast<std::size_t>(VKB) || db.coef(VKB).reals.empty()) return;
  constexpr double kMostOfCapital = 0.75;
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    const double most = std::floor(capital_payments(db, r) * kMostOfCapital), vdep = at(db, VDEP, {r});
    if (most < 1.0 || vdep <= most) continue;
    value_at(db, VKB, {r}) = static_cast<float>(at(db, VKB, {r}) / vdep * most);
    value_at(db, VDEP, {r}) = static_cast<float>(most);
    const RegionalAccounts a = regional_accounts(db, r);
    value_at(db, INCOME, {r}) = static_cast<float>(a.fy + a.indtax);
  }
}

void labour_quantities(Database& db) {
  if (db.coefs.size() < static_cast<std::size_t>(QLAB) || db.coef(QLAB).reals.empty()) return;
  if (db.coef(QLAB).sets != std::vector<std::int32_t>{LABOUR, ACTS, REG} || db.coef(EVFB).sets != std::vector<std::int32_t>{ENDW, ACTS, REG})
    throw Error("E-Synthetic data: QLAB or EVFB not over the endowments, activities and regions");
  const std::vector<std::string>& labour = db.set(LABOUR).elements;
  const std::vector<std::string>& endw = db.set(ENDW).elements;
  for (std::size_t j = 0; j < labour.size(); ++j) {
    const auto e = std::find(endw.begin(), endw.end(), labour[j]);
    if (e == endw.end()) throw Error("E-Synthetic data: set 16's " + labour[j] + " is no endowment of EVFB");
    const auto k = static_cast<std::int32_t>(e - endw.begin()) + 1;
    for (std::int32_t r = 1; r <= db.size(REG); ++r)
      for (std::int32_t a = 1; a <= db.size(ACTS); ++a)
        value_at(db, QLAB, {static_cast<std::int32_t>(j) + 1, a, r}) = value(db, EVFB, {k, a, r});
  }
}

void free_output_labour(Database& db) {
  constexpr std::int32_t kNestRegions = 27;
  if (db.coefs.size() < static_cast<std::size_t>(MAKEB) || db.sets.size() < static_cast<std::size_t>(kNestRegions)) return;
  const std::vector<std::string>& endw = db.set(ENDW).elements;
  const std::vector<std::string>& labour = db.set(LABOUR).elements;
  if (labour.empty()) return;
  const auto worker = std::find(endw.begin(), endw.end(), labour.front());
  if (worker == endw.end()) return;
  const std::int32_t e = static_cast<std::int32_t>(worker - endw.begin()) + 1;
  const std::int32_t na = db.size(ACTS);
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    const std::int32_t freed = freed_activity(db, r);
    if (freed == 0) continue;
    for (std::int32_t a = 1; a <= na; ++a) {
      if (a == freed) continue;
      // The least of the three payments bounds the part, so that each keeps nine tenths of itself.
      const double x = std::floor(std::min({at(db, EVOS, {e, a, r}), at(db, EVFB, {e, a, r}), at(db, EVFP, {e, a, r})}) / 10.0);
      if (x < 1.0) continue;
      for (const std::int32_t c : {EVOS, EVFB, EVFP}) {
        value_at(db, c, {e, freed, r}) += static_cast<float>(x);
        value_at(db, c, {e, a, r}) -= static_cast<float>(x);
      }
    }
  }
}

void check_taxes(const Database& db) {
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), na = db.size(ACTS), ne = db.size(ENDW);
  const auto refuse = [&](const std::string& tax, const std::string& where, std::int32_t paid, std::int32_t basic,
                          std::initializer_list<std::int32_t> pos) {
    const double p = at(db, paid, pos), b = at(db, basic, pos);
    if (!(p >= b))
      throw Error("E-Synthetic data: " + tax + " is negative " + where + ": " + db.coef(paid).name + " " + amount(p) +
                  " against " + db.coef(basic).name + " " + amount(b) + ", a difference of " + amount(p - b) +
                  "; every tax must be 0 or above");
  };
  for (std::int32_t r = 1; r <= nr; ++r) {
    const std::string in = where(db, {{" in ", {REG, r}}});
    for (std::int32_t c = 1; c <= nc; ++c) {
      const std::string at_c = where(db, {{"at ", {COMM, c}}});
      for (std::int32_t a = 1; a <= na; ++a) {
        const std::string of = at_c + where(db, {{" of ", {ACTS, a}}}) + in;
        refuse("the output tax", of, MAKEB, MAKES, {c, a, r});
        refuse("the firms' tax on domestic purchases", of, VDFP, VDFB, {c, a, r});
        refuse("the firms' tax on imported purchases", of, VMFP, VMFB, {c, a, r});
      }
      refuse("the government's tax on domestic purchases", at_c + in, VDGP, VDGB, {c, r});
      refuse("the government's tax on imported purchases", at_c + in, VMGP, VMGB, {c, r});
      refuse("the investment tax on domestic purchases", at_c + in, VDIP, VDIB, {c, r});
      refuse("the investment tax on imported purchases", at_c + in, VMIP, VMIB, {c, r});
      // The households' purchases only where they pay their margins: else their purchasers' values
      // VDPP and VMPP leave out the margins DMARGB and MMARGB that the private purchase tax subtracts.
      if (db.paid_margins) {
        refuse("the households' tax on domestic purchases", at_c + in, VDPP, VDPBA, {c, r});
        refuse("the households' tax on imported purchases", at_c + in, VMPP, VMPBA, {c, r});
      }
      for (std::int32_t s = 1; s <= nr; ++s) {
        refuse("the export tax", at_c + where(db, {{" from ", {REG, r}}, {" to ", {REG, s}}}), VFOB, VXSB, {c, r, s});
        refuse("the import tariff", at_c + where(db, {{" from ", {REG, s}}, {" to ", {REG, r}}}), VMSB, VCIF, {c, s, r});
      }
    }
    for (std::int32_t a = 1; a <= na; ++a)
      for (std::int32_t e = 1; e <= ne; ++e) {
        const std::string of = where(db, {{"at ", {ENDW, e}}, {" of ", {ACTS, a}}}) + in;
        refuse("the factor tax", of, EVFP, EVFB, {e, a, r});
        refuse("the income tax", of, EVFB, EVOS, {e, a, r});
      }
  }
}

void check_regions_differ(const Database& db) {
  for (const ReadMeasure& m : read_measures()) {
    // VST, the transport the margins provide, is spread nearly evenly over the regions on purpose:
    // each region's share in the world's exports is then about its share in the imports (close_balances()).
    if (m.measure != Measure::value || m.coef == VST || static_cast<std::size_t>(m.coef) > db.coefs.size()) continue;
    const CoefData& c = db.coef(m.coef);
    // The stride of the region index and the positions between two regions (first index fastest).
    std::size_t stride = 1, region_stride = 0;
    std::int32_t nreg = 0;
    for (const std::int32_t s : c.sets) {
      if (s == REG && region_stride == 0) {
        region_stride = stride;
        nreg = db.size(s);
      }
      stride *= static_cast<std::size_t>(std::max(db.size(s), 1));
    }
    if (region_stride == 0 || nreg < 2 || c.reals.size() != stride) continue;
    bool differ = false, nonzero = false;
    for (std::size_t k = 0; k < c.reals.size() && !differ; ++k) {
      const std::size_t r = (k / region_stride) % static_cast<std::size_t>(nreg);
      nonzero = nonzero || c.reals[k] != 0.0f;
      differ = r > 0 && c.reals[k] != c.reals[k - region_stride];
    }
    if (nonzero && !differ)
      throw Error("E-Synthetic data: the value flow " + c.name + " holds the same values in every region: the rows of "
                  "the regions would differ by nothing but their region");
  }
}

}  // namespace fensyn
