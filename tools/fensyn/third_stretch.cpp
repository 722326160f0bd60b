// The sets, values and checks of statements 1057 to 1473 (the rest of m00015 and the groups m00016
// to m00019): capital and the endowments the assertion tests, the small sets of the report tables,
// and the divisions whose zero over zero stops the run, worked out from the data as the formulas
// work them out.
#include <map>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t kRegions = 1, kComm = 2, kMargins = 3, kCapital = 7, kTested = 9;
constexpr std::int32_t kMarginsInComm = 1, kCapitalInEndw = 3, kTestedInEndw = 5;

std::vector<std::string> numbered(const char* stem, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

[[noreturn]] void refuse_3(const std::string& what) { throw Error("E-Synthetic data: " + what); }

// The position in the big set of element j of subset k's small set.
std::int32_t position(const Database& db, std::int32_t k, std::int32_t j) {
  const SubsetData& s = db.subsets.at(static_cast<std::size_t>(k - 1));
  const std::vector<std::string>& big = db.set(s.big).elements;
  const std::string& e = db.set(s.small).elements.at(static_cast<std::size_t>(j - 1));
  for (std::size_t p = 0; p < big.size(); ++p)
    if (big[p] == e) return static_cast<std::int32_t>(p) + 1;
  refuse_3("element " + e + " of subset " + std::to_string(k) + " is not in its big set");
}

std::string in_region(std::int32_t r) { return " in region " + std::to_string(r); }

}  // namespace

// Set 7 (capital, subset 3 of ENDW) and set 9 (subset 5 of ENDW) hold endowments; the sets of the
// fixed-position dimensions are as large as the positions the formulas write: GDPEXP's six (set
// 112), the two of NVFP's last two indices (sets 115 and 116), GDPEXP2's five (117), GDPSRC's three
// (118), CAPITALACCT's and CURRENTACCT's two (119, 120), the two of the trade values and CIFDECOMP
// (121 to 123), OUTDISP's and the sales dispositions' three (124, 125) and VALOUTPUT's two (126).
const std::vector<std::string>* third_stretch_elements(std::int32_t set) {
  static const std::map<std::int32_t, std::vector<std::string>> sets = {
      {kCapital, {"e1"}},          {kTested, {"e1", "e2"}},    {112, numbered("x", 6)},   {115, numbered("t", 2)},
      {116, numbered("u", 2)},     {117, numbered("y", 5)},    {118, numbered("i", 3)},   {119, numbered("k", 2)},
      {120, numbered("f", 2)},     {121, numbered("v", 2)},    {122, numbered("w", 2)},   {123, numbered("q", 2)},
      {124, numbered("o", 3)},     {125, numbered("h", 3)},    {126, numbered("z", 2)},
  };
  const auto it = sets.find(set);
  return it == sets.end() ? nullptr : &it->second;
}

// c00179 is tested to be below 0 on set 9.
void third_stretch_values(Database& db) {
  if (db.coefs.size() < 179) return;
  for (float& v : db.coef(179).reals) v = -1.0f;
}

void check_third_stretch(const Database& db) {
  if (db.coefs.size() < 181 || db.coef(181).reals.empty()) return;
  const std::int32_t nr = db.size(kRegions), nc = db.size(kComm), nm = db.size(kMargins);
  // The assertion of m00015: c00179 below 0 at the ENDW position of every element of set 9.
  for (std::int32_t j = 1; j <= db.size(kTested); ++j)
    for (std::int32_t r = 1; r <= nr; ++r)
      if (!(value(db, 179, {position(db, kTestedInEndw, j), r}) < 0.0f))
        refuse_3("c00179 is not below 0 at element " + std::to_string(j) + " of set 9" + in_region(r) +
                 ": the assertion of m00015 fails on it");
  for (std::int32_t r = 1; r <= nr; ++r) {
    // INVKERATIO divides by VKB + NETINV, NETINV = REGINV - VDEP, REGINV the total of VIP = VDIP + VMIP.
    double reginv = 0.0;
    for (std::int32_t c = 1; c <= nc; ++c) reginv += static_cast<double>(value(db, 54, {c, r}) + value(db, 55, {c, r}));
    const float netinv = static_cast<float>(reginv) - value(db, 57, {r});
    if (value(db, 181, {r}) + netinv == 0.0f)
      refuse_3("VKB + NETINV is 0" + in_region(r) + ": INVKERATIO divides by it, zero over zero forbidden");
    // GRNETRATIO divides by GROSSCAP - VDEP, GROSSCAP the capital rows of VES, VES the total of EVOS.
    double grosscap = 0.0;
    for (std::int32_t k = 1; k <= db.size(kCapital); ++k) {
      double ves = 0.0;
      for (std::int32_t a = 1; a <= db.size(5); ++a) ves += static_cast<double>(value(db, 36, {position(db, kCapitalInEndw, k), a, r}));
      grosscap += static_cast<double>(static_cast<float>(ves));
    }
    if (static_cast<float>(grosscap) - value(db, 57, {r}) == 0.0f)
      refuse_3("GROSSCAP equals VDEP" + in_region(r) + ": GRNETRATIO divides by their difference, zero over zero forbidden");
    // SX_CR divides by the margins' VST and all of VFOB from the region.
    double sx = 0.0;
    for (std::int32_t m = 1; m <= nm; ++m) sx += static_cast<double>(value(db, 62, {m, r}));
    for (std::int32_t s = 1; s <= nr; ++s)
      for (std::int32_t c = 1; c <= nc; ++c) sx += static_cast<double>(value(db, 59, {c, r, s}));
    if (sx == 0.0) refuse_3("the denominator of SX_CR is 0" + in_region(r) + ": zero over zero forbidden");
  }
  // VMWDCRALL(c, s): VFOB into s, with the margins' VTMCOMM (VTMFSD into s); VMWDATOT its total.
  for (std::int32_t s = 1; s <= nr; ++s) {
    double all = 0.0;
    for (std::int32_t c = 1; c <= nc; ++c) {
      double v = 0.0;
      bool margin = false;  // SMT_CR divides by VMWDCRALL at the margins only (SM_CRS allows 0 over 0)
      for (std::int32_t r = 1; r <= nr; ++r) v += static_cast<double>(value(db, 59, {c, r, s}));
      for (std::int32_t m = 1; m <= nm; ++m) {
        if (position(db, kMarginsInComm, m) != c) continue;
        margin = true;
        double t = 0.0;
        for (std::int32_t r = 1; r <= nr; ++r)
          for (std::int32_t k = 1; k <= nc; ++k) t += static_cast<double>(value(db, 156, {m, k, r, s}));
        v += static_cast<double>(static_cast<float>(t));
      }
      if (margin && static_cast<float>(v) == 0.0f)
        refuse_3("VMWDCRALL is 0 for margin commodity " + std::to_string(c) + in_region(s) + ": SMT_CR divides by it");
      all += static_cast<double>(static_cast<float>(v));
    }
    if (static_cast<float>(all) == 0.0f) refuse_3("VMWDATOT is 0" + in_region(s) + ": SM_CR divides by it");
  }
}

}  // namespace fensyn
