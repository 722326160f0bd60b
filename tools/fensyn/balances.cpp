// What the data must satisfy for the end of the formula pass. The five balances that its checks
// assert: supply of each commodity against its uses (VDBCHK), CIF against FOB and transport
// (TRDCHK), transport used against transport provided (VTMCHK), imports by source against imports
// by user (CHKMKClIMP) and output at basic prices against output at producer prices and tax
// (VOSCHK). The model accepts half a percent; the generator takes only an exact balance, and only
// totals that single precision holds exactly, so that the model's checks come out 0 at every
// position whatever order it sums in: each side is summed in double, which holds the sums of the
// single-precision values exactly at these sizes, and every total the model rounds to single
// precision on the way must be a single-precision value itself. Besides: the accounts of the
// regions and of the world (INCOME is factor income plus indirect taxes, world saving is world net
// investment, every region's income positive), the margin quantities of each region not summing to 0 (the quantity shares divide
// by that total with zero over zero forbidden), and the set mapping in c01042 within its target set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t VDFB = 32, VMFB = 33, EVFB = 37, EVFP = 38, MAKES = 39, MAKEB = 40, VDGB = 41, VMGB = 42,
                       VDGP = 43, VMGP = 44, VDPB = 45, VMPB = 47, VDPP = 50, VMPP = 51, VDIB = 52, VMIB = 53, VDIP = 54,
                       VMIP = 55, VXSB = 58, VFOB = 59, VCIF = 60, VMSB = 61, VST = 62, INCOME = 75, VTMFSD = 156;
constexpr std::int32_t QMARGMB = 1128, QMARGDB = 1130, MAPPING = 1042, VMARGMB = 1115, VMARGDB = 1116;
constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, ACTS = 5, ENDW = 6, SET98 = 98, SET99 = 99;

// Element of coefficient c at 1-based positions (first index fastest), as a double.
double at(const Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos) {
  const CoefData& d = db.coef(c);
  std::size_t k = 0, stride = 1, n = 0;
  for (std::int32_t p : pos) {
    k += static_cast<std::size_t>(p - 1) * stride;
    stride *= static_cast<std::size_t>(db.size(d.sets.at(n++)));
  }
  if (k >= d.reals.size()) throw Error("E-Synthetic data: " + d.name + " holds fewer values than its sets");
  return static_cast<double>(d.reals[k]);
}
double sum(const Database& db, std::int32_t set, const std::function<double(std::int32_t)>& f) {
  double s = 0.0;
  for (std::int32_t j = 1; j <= db.size(set); ++j) s += f(j);
  return s;
}

// The position in COMM of each margin (the elements of set 3 by name).
std::vector<std::int32_t> margin_places(const Database& db) {
  std::vector<std::int32_t> out;
  const std::vector<std::string>& comm = db.set(COMM).elements;
  for (const std::string& m : db.set(MARG).elements) {
    std::int32_t p = 0;
    for (std::size_t k = 0; k < comm.size(); ++k)
      if (comm[k] == m) p = static_cast<std::int32_t>(k) + 1;
    if (p == 0) throw Error("E-Synthetic data: the margin " + m + " is no commodity");
    out.push_back(p);
  }
  return out;
}

[[noreturn]] void unbalanced(const std::string& check, const std::string& where, const std::string& why) {
  throw Error("E-Synthetic data: " + check + " does not balance " + where + ": " + why);
}

// Two sides of a balance: equal, and each a single-precision value.
void balance(const std::string& check, const std::string& where, const std::string& left_name, double left,
             const std::string& right_name, double right) {
  for (const auto& [name, v] : {std::pair{&left_name, left}, std::pair{&right_name, right}})
    if (static_cast<double>(static_cast<float>(v)) != v)
      unbalanced(check, where, *name + " sums to " + amount(v) + ", which single precision rounds to " +
                                   amount(static_cast<double>(static_cast<float>(v))));
  if (left != right)
    unbalanced(check, where, left_name + " is " + amount(left) + " against " + right_name + " " + amount(right) +
                                 ", a difference of " + amount(left - right));
}
// A total that the model rounds to single precision before the check uses it.
double single(const std::string& check, const std::string& where, const std::string& name, double v) {
  if (static_cast<double>(static_cast<float>(v)) != v)
    unbalanced(check, where, name + " sums to " + amount(v) + ", which single precision rounds to " +
                                 amount(static_cast<double>(static_cast<float>(v))));
  return v;
}

// The position in set 98 of commodity i where i is a route margin of its own (outside set 101, so
// that the formula pass makes its VDB of its margin flows alone), else 0.
std::int32_t own_route_margin(const Database& db, std::int32_t i) {
  if (!own_route_margins(db).at(static_cast<std::size_t>(i - 1))) return 0;
  const std::vector<std::string>& routes = db.set(SET98).elements;
  const std::string& name = db.set(COMM).elements.at(static_cast<std::size_t>(i - 1));
  return static_cast<std::int32_t>(std::find(routes.begin(), routes.end(), name) - routes.begin()) + 1;
}

// Whether commodity i is the route margin that sells the households' margins (margins_seller()).
bool margin_seller_at(const Database& db, std::int32_t i) {
  const std::int32_t w = margins_seller(db);
  return w > 0 && db.set(SET98).elements.at(static_cast<std::size_t>(w - 1)) == db.set(COMM).elements.at(static_cast<std::size_t>(i - 1));
}

}  // namespace

std::string amount(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

std::string where(const Database& db, std::initializer_list<Part> parts) {
  std::string text;
  for (const auto& [word, sp] : parts) {
    const std::vector<std::string>& e = db.set(sp.first).elements;
    const std::size_t k = static_cast<std::size_t>(sp.second - 1);
    text += std::string(word) + (k < e.size() ? e[k] : "#" + std::to_string(sp.second));
  }
  return text;
}

void check_balances(const Database& db) {
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), na = db.size(ACTS), nm = db.size(MARG);
  const std::vector<std::int32_t> margin = margin_places(db);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t i = 1; i <= nc; ++i) {
      const std::string in = where(db, {{"at ", {COMM, i}}, {" in ", {REG, r}}});
      // Supply and uses of i in r (VCB: the domestic uses VDB, the exports and, at a margin
      // commodity, the transport it provides) against its supply MAKEBCOM.
      const double w = single("VDBCHK", in, "VDGB + VDPB + VDIB", at(db, VDGB, {i, r}) + at(db, VDPB, {i, r}) + at(db, VDIB, {i, r}));
      double vdb = single("VDBCHK", in, "VDB", sum(db, ACTS, [&](std::int32_t a) { return at(db, VDFB, {i, a, r}); }) + w);
      // A route margin outside set 101, or the one that sells the households' margins: the end of the
      // formula pass makes its VDB its margin flows.
      if (const std::int32_t route = own_route_margin(db, i); route > 0 || margin_seller_at(db, i))
        vdb = single("VDBCHK", in, "VDB (the margin flows)", sum(db, SET99, [&](std::int32_t j) {
                       return sum(db, COMM, [&](std::int32_t c) {
                         const std::int32_t w = route > 0 ? route : margins_seller(db);
                         return at(db, VMARGMB, {c, j, w, r}) + at(db, VMARGDB, {c, j, w, r});
                       });
                     }));
      double uses = vdb + sum(db, REG, [&](std::int32_t s) { return at(db, VXSB, {i, r, s}); });
      for (std::int32_t m = 1; m <= nm; ++m)
        if (margin[static_cast<std::size_t>(m - 1)] == i) uses += at(db, VST, {m, r});
      const double supply = sum(db, ACTS, [&](std::int32_t a) { return at(db, MAKEB, {i, a, r}); });
      balance("VDBCHK", in, "the uses VCB", uses, "the supply MAKEBCOM", supply);
      // Imports of i into r by source against their users, in double as the model takes them.
      const double by_source = sum(db, REG, [&](std::int32_t s) { return at(db, VMSB, {i, s, r}); });
      const double by_firms = sum(db, ACTS, [&](std::int32_t a) { return at(db, VMFB, {i, a, r}); });
      const double difference = by_source - by_firms - at(db, VMPB, {i, r}) - at(db, VMGB, {i, r}) - at(db, VMIB, {i, r});
      if (difference != 0.0)
        unbalanced("CHKMKClIMP", in, "the imports by source VMSB sum to " + amount(by_source) + ", their users' VMFB, VMPB, VMGB and VMIB to " +
                                         amount(by_source - difference) + ", a difference of " + amount(difference));
      for (std::int32_t s = 1; s <= nr; ++s) {
        const std::string route = where(db, {{"at ", {COMM, i}}, {" from ", {REG, s}}, {" to ", {REG, r}}});
        const double transport = single("TRDCHK", route, "the transport VTFSD", sum(db, MARG, [&](std::int32_t m) { return at(db, VTMFSD, {m, i, s, r}); }));
        balance("TRDCHK", route, "VCIF", at(db, VCIF, {i, s, r}), "VFOB + VTFSD", at(db, VFOB, {i, s, r}) + transport);
      }
      // PTAX is MAKEB - MAKES in single precision: exact where single precision holds the difference.
      for (std::int32_t a = 1; a <= na; ++a) {
        const double makeb = at(db, MAKEB, {i, a, r}), makes = at(db, MAKES, {i, a, r});
        single("VOSCHK", where(db, {{"at ", {COMM, i}}, {" of ", {ACTS, a}}, {" in ", {REG, r}}}),
               "the output tax PTAX = MAKEB - MAKES", makeb - makes);
      }
    }
  for (std::int32_t m = 1; m <= nm; ++m) {
    double used = 0.0;
    for (std::int32_t d = 1; d <= nr; ++d)
      for (std::int32_t s = 1; s <= nr; ++s)
        for (std::int32_t c = 1; c <= nc; ++c) used += at(db, VTMFSD, {m, c, s, d});
    const double provided = sum(db, REG, [&](std::int32_t r) { return at(db, VST, {m, r}); });
    balance("VTMCHK", where(db, {{"at ", {MARG, m}}}), "the transport used VTMUSE", used, "the transport provided VTMPROV", provided);
  }
}

void check_accounts(const Database& db) {
  double save = 0.0, netinv = 0.0;
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    const RegionalAccounts a = regional_accounts(db, r);
    const std::string in = where(db, {{"in ", {REG, r}}});
    if (!(at(db, INCOME, {r}) > 0.0))
      throw Error("E-Synthetic data: the income of the region is not positive " + in + ": INCOME is " +
                  amount(at(db, INCOME, {r})) + ", whose shares the private and the government's spending and saving are");
    if (at(db, INCOME, {r}) != a.fy + a.indtax)
      throw Error("E-Synthetic data: the income of the region does not balance " + in + ": INCOME is " +
                  amount(at(db, INCOME, {r})) + " against factor income FY " + amount(a.fy) + " and indirect taxes INDTAX " +
                  amount(a.indtax) + ", " + amount(a.fy + a.indtax));
    save += a.save;
    netinv += a.netinv;
  }
  if (save != netinv)
    throw Error("E-Synthetic data: world saving does not balance: SAVE sums to " + amount(save) +
                " over the regions against net investment NETINV " + amount(netinv) + ", a difference of " +
                amount(save - netinv));
}

void check_gdp(const Database& db) {
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    // By expenditure as the formula pass's GDPEXP: the private, investment and government
    // purchases, the exports at FOB, the transport sold, less the imports at CIF.
    const double final_demand = sum(db, COMM, [&](std::int32_t c) {
      return at(db, VDPP, {c, r}) + at(db, VMPP, {c, r}) + at(db, VDIP, {c, r}) + at(db, VMIP, {c, r}) +
             at(db, VDGP, {c, r}) + at(db, VMGP, {c, r});
    });
    const double trade = sum(db, REG, [&](std::int32_t s) {
      return sum(db, COMM, [&](std::int32_t c) { return at(db, VFOB, {c, r, s}) - at(db, VCIF, {c, s, r}); });
    });
    const double expenditure = final_demand + trade + sum(db, MARG, [&](std::int32_t m) { return at(db, VST, {m, r}); });
    // By income as GDPINC: the factor payments at the firms' prices, the indirect taxes, less the
    // factor taxes (TAXRFU) that both of those hold.
    double payments = 0.0, factor_taxes = 0.0;
    for (std::int32_t a = 1; a <= db.size(ACTS); ++a)
      for (std::int32_t e = 1; e <= db.size(ENDW); ++e) {
        payments += at(db, EVFP, {e, a, r});
        factor_taxes += static_cast<double>(static_cast<float>(at(db, EVFP, {e, a, r})) - static_cast<float>(at(db, EVFB, {e, a, r})));
      }
    const double income = payments + regional_accounts(db, r).indtax - factor_taxes;
    if (expenditure != income)
      throw Error("E-Synthetic data: GDP does not balance " + where(db, {{"in ", {REG, r}}}) + ": by expenditure " +
                  amount(expenditure) + " (VPP + VIP + VGP + VFOB + VST - VCIF), by income " + amount(income) +
                  " (EVFP + INDTAX - TAXRFU), a difference of " + amount(expenditure - income));
  }
}

void check_end_of_formula_pass(const Database& db) {
  check_balances(db);
  // VDB at the margins of set 98, which the end of the formula pass rewrites as their margin flows
  // (in the regions of WREG, all of them), before VDBCHK.
  const std::vector<std::string>& comm = db.set(COMM).elements;
  for (std::int32_t w = 1; w <= db.size(SET98); ++w) {
    const auto it = std::find(comm.begin(), comm.end(), db.set(SET98).elements[static_cast<std::size_t>(w - 1)]);
    if (it == comm.end()) throw Error("E-Synthetic data: element " + std::to_string(w) + " of set 98 is no commodity");
    const std::int32_t i = static_cast<std::int32_t>(it - comm.begin()) + 1;
    // Outside set 101 the formula pass makes no VDB of the agents' purchases: the margin flows are all.
    if (own_route_margin(db, i) > 0) continue;
    for (std::int32_t r = 1; r <= db.size(REG); ++r) {
      const double flows = sum(db, SET99, [&](std::int32_t j) {
        return sum(db, COMM, [&](std::int32_t c) { return at(db, VMARGMB, {c, j, w, r}) + at(db, VMARGDB, {c, j, w, r}); });
      });
      const double vdb = sum(db, ACTS, [&](std::int32_t a) { return at(db, VDFB, {i, a, r}); }) + at(db, VDGB, {i, r}) +
                         at(db, VDPB, {i, r}) + at(db, VDIB, {i, r});
      // The margin that sells the households' margins: its direct uses and those margins.
      const double sales = vdb + (margins_seller(db) == w ? households_margins(db, r) : 0.0);
      if (flows != sales)
        throw Error("E-Synthetic data: the margin flows VMARGMB + VMARGDB of " + comm[static_cast<std::size_t>(i - 1)] +
                    " in region " + std::to_string(r) + " sum to " + std::to_string(flows) + ", not to its " +
                    (sales == vdb ? "VDB " : "direct uses and the households' margins ") + std::to_string(sales) +
                    ": the end of the formula pass rewrites VDB so before VDBCHK");
    }
  }
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    double total = 0.0;
    for (std::int32_t w = 1; w <= db.size(SET98); ++w)
      for (std::int32_t j = 1; j <= db.size(SET99); ++j)
        for (std::int32_t c = 1; c <= db.size(COMM); ++c) total += at(db, QMARGDB, {c, j, w, r}) + at(db, QMARGMB, {c, j, w, r});
    if (total == 0.0)
      throw Error("E-Synthetic data: the margin quantities of region " + std::to_string(r) +
                  " sum to 0: shtQRDP and shtQRMP divide by that total");
  }
  const CoefData& m = db.coef(MAPPING);
  if (m.codomain > 0)
    for (const std::int32_t v : m.ints)
      if (v < 1 || v > db.size(m.codomain))
        throw Error("E-Synthetic data: c01042 maps to " + std::to_string(v) + ", outside its target set " +
                    std::to_string(m.codomain) + ": the check of the set mapping stops the run");
}

}  // namespace fensyn
