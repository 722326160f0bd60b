// What the data must satisfy for the end of the formula pass. The five balances that its checks
// assert within half a percent: supply of each commodity against its uses (VDBCHK), CIF against FOB and transport
// (TRDCHK), transport used against transport provided (VTMCHK), imports by source against imports
// by user (CHKMKClIMP) and output at basic prices against output at producer prices and tax
// (VOSCHK). The generator checks them itself, each position within 0.5 percent of its base as the
// model takes it, and a position with a zero base only when its difference is 0 too: the model
// gives a zero base the zero-divide value 0, so its assertion would pass whatever the difference.
// Besides: the margin quantities of each region do not sum to 0 (the quantity shares divide by
// that total with zero over zero forbidden), and the set mapping in c01042 stays in its target set.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t VDFB = 32, VMFB = 33, MAKES = 39, MAKEB = 40, VDGB = 41, VMGB = 42, VDPB = 45, VMPB = 47,
                       VDIB = 52, VMIB = 53, VXSB = 58, VFOB = 59, VCIF = 60, VMSB = 61, VST = 62, VTMFSD = 156;
constexpr std::int32_t QMARGMB = 1128, QMARGDB = 1130, MAPPING = 1042, VMARGMB = 1115, VMARGDB = 1116;
constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, ACTS = 5, SET98 = 98, SET99 = 99;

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

void balance(const std::string& check, const std::string& where, double difference, double base) {
  const bool holds = base == 0.0 ? difference == 0.0 : std::fabs(difference) <= 0.005 * std::fabs(base);
  if (!holds)
    throw Error("E-Synthetic data: " + check + " does not balance at " + where + ": the difference is " +
                std::to_string(difference) + " against " + std::to_string(base));
}

std::string place(std::initializer_list<std::int32_t> pos) {
  std::string s = "(";
  for (std::int32_t p : pos) s += (s.size() > 1 ? ", " : "") + std::to_string(p);
  return s + ")";
}

}  // namespace

void check_balances(const Database& db) {
  const std::int32_t nr = db.size(REG), nc = db.size(COMM), na = db.size(ACTS), nm = db.size(MARG);
  const std::vector<std::int32_t> margin = margin_places(db);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t i = 1; i <= nc; ++i) {
      // Supply and uses of i in r; the transport that a margin commodity provides is one of them.
      const double supply = sum(db, ACTS, [&](std::int32_t a) { return at(db, MAKEB, {i, a, r}); });
      double uses = sum(db, ACTS, [&](std::int32_t a) { return at(db, VDFB, {i, a, r}); }) + at(db, VDGB, {i, r}) +
                    at(db, VDPB, {i, r}) + at(db, VDIB, {i, r}) +
                    sum(db, REG, [&](std::int32_t s) { return at(db, VXSB, {i, r, s}); });
      for (std::int32_t m = 1; m <= nm; ++m)
        if (margin[static_cast<std::size_t>(m - 1)] == i) uses += at(db, VST, {m, r});
      balance("VDBCHK", place({i, r}), uses - supply, uses);
      // Imports of i into r by source against their users.
      const double by_source = sum(db, REG, [&](std::int32_t s) { return at(db, VMSB, {i, s, r}); });
      const double by_firms = sum(db, ACTS, [&](std::int32_t a) { return at(db, VMFB, {i, a, r}); });
      balance("CHKMKClIMP", place({i, r}),
              by_source - by_firms - at(db, VMPB, {i, r}) - at(db, VMGB, {i, r}) - at(db, VMIB, {i, r}),
              by_source + by_firms);
      for (std::int32_t s = 1; s <= nr; ++s) {
        const double transport = sum(db, MARG, [&](std::int32_t m) { return at(db, VTMFSD, {m, i, s, r}); });
        const double cif = at(db, VCIF, {i, s, r});
        balance("TRDCHK", place({i, s, r}), cif - (at(db, VFOB, {i, s, r}) + transport), cif);
      }
      // PTAX is MAKEB - MAKES in single precision, so the check is exact when the values are.
      for (std::int32_t a = 1; a <= na; ++a) {
        const float makeb = static_cast<float>(at(db, MAKEB, {i, a, r})), makes = static_cast<float>(at(db, MAKES, {i, a, r}));
        const float ptax = makeb - makes;
        balance("VOSCHK", place({i, a, r}), static_cast<double>(makeb - (makes + ptax)), static_cast<double>(makeb));
      }
    }
  for (std::int32_t m = 1; m <= nm; ++m) {
    double used = 0.0;
    for (std::int32_t d = 1; d <= nr; ++d)
      for (std::int32_t s = 1; s <= nr; ++s)
        for (std::int32_t c = 1; c <= nc; ++c) used += at(db, VTMFSD, {m, c, s, d});
    const double provided = sum(db, REG, [&](std::int32_t r) { return at(db, VST, {m, r}); });
    balance("VTMCHK", place({m}), used - provided, used);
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
    for (std::int32_t r = 1; r <= db.size(REG); ++r) {
      const double flows = sum(db, SET99, [&](std::int32_t j) {
        return sum(db, COMM, [&](std::int32_t c) { return at(db, VMARGMB, {c, j, w, r}) + at(db, VMARGDB, {c, j, w, r}); });
      });
      const double vdb = sum(db, ACTS, [&](std::int32_t a) { return at(db, VDFB, {i, a, r}); }) + at(db, VDGB, {i, r}) +
                         at(db, VDPB, {i, r}) + at(db, VDIB, {i, r});
      if (flows != vdb)
        throw Error("E-Synthetic data: the margin flows VMARGMB + VMARGDB of " + comm[static_cast<std::size_t>(i - 1)] +
                    " in region " + std::to_string(r) + " sum to " + std::to_string(flows) + ", not to its VDB " +
                    std::to_string(vdb) + ": the end of the formula pass rewrites VDB so before VDBCHK");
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
