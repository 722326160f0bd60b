// The equation side's constraints on the data. The divisors are computed coefficients; each is
// worked out here from the read flows the formulas sum (in single precision where the formula
// rounds), so that a database that would stop the equation pass is refused before it is written.
#include "tools/fensyn/equation_checks.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t REG = 1, COMM = 2;
constexpr std::int32_t VDFP = 34, VMFP = 35, EVFB = 37, MAKES = 39, VMGP = 44, VDIP = 54, VMIP = 55, VDEP = 57, C186 = 186, QLAB = 301, ASYMPTOTE = 998,
                       LPRICE = 999, LPRICEI = 1012, LANDSUPPLYI = 1013;

[[noreturn]] void refuse(const std::string& text) { throw Error("E-Synthetic data: " + text); }

// Whether the database reads coefficient c (its values are there).
bool has(const Database& db, std::int32_t c) {
  return static_cast<std::int32_t>(db.coefs.size()) >= c && (!db.coef(c).reals.empty() || !db.coef(c).ints.empty());
}
std::string region(std::int32_t r) { return " in region " + std::to_string(r); }
std::int32_t size_at(const Database& db, std::int32_t c, std::size_t k) { return db.size(db.coef(c).sets.at(k)); }

// REGINV (c00098) is the sum over COMM of VIP = VDIP + VMIP; NETINV (c00099) = REGINV - VDEP, and
// GLOBINV (c00100) the sum of NETINV. (GOVEXP and REGINV themselves, which E_pgov and E_pinv divide
// by, are above 0 since the tax rates require VDGP, VMGP, VDIP and VMIP above 0.)
void investment(const Database& db) {
  if (!has(db, VDIP) || !has(db, VMIP) || !has(db, VDEP)) return;
  double globinv = 0.0;
  for (std::int32_t r = 1; r <= db.size(REG); ++r) {
    double reginv = 0.0;
    for (std::int32_t c = 1; c <= db.size(COMM); ++c)
      reginv += static_cast<double>(value(db, VDIP, {c, r}) + value(db, VMIP, {c, r}));
    const float netinv = static_cast<float>(reginv) - value(db, VDEP, {r});
    if (netinv == 0.0F) refuse("NETINV (c00099) is 0" + region(r) + ": REGINV equals VDEP, and the capital rows divide by it");
    globinv += static_cast<double>(netinv);
  }
  if (db.size(REG) > 0 && static_cast<float>(globinv) == 0.0F)
    refuse("GLOBINV (c00100) is 0: the regions' NETINV sum to 0, and the global bank's rows divide by it");
}

// The land supply curve: its divisors nonzero and the bases of its powers above 0, region by region.
void land_curve(const Database& db) {
  for (const std::int32_t c : {ASYMPTOTE, LPRICE, LPRICEI, LANDSUPPLYI}) {
    if (!has(db, c)) continue;
    const std::vector<float>& v = db.coef(c).reals;
    for (std::size_t k = 0; k < v.size(); ++k)
      if (!(v[k] > 0.0F))
        refuse(db.coef(c).name + " is not above 0" + region(static_cast<std::int32_t>(k) + 1) +
               ": the land supply curve divides by it or raises it to a power");
  }
}

// c00186, the integer scalar of the capital rows, within the range they take it in.
void entries_and_ranges(const Database& db) {
  if (has(db, C186))
    for (const std::int32_t v : db.coef(C186).ints)
      if (v < -1000000000 || v > 1000000000)
        refuse("c00186 is " + std::to_string(v) + ", outside -1000000000 to 1000000000: the capital rows take it as a whole number");
}

// Shares that must sum to one: their denominators nonzero. ENDWSHR and REVSHR over the activities
// divide by the total of EVFB over set 5; the labour shares by the total of QLAB over set 16. (MAKEB
// where MAKES > 0.001, for E_toghg, and VWOU, the world's use of a commodity, are above 0 since
// every value flow they hold must be.)
void share_totals(const Database& db) {
  // The totals of a three-index coefficient along one index, at every position of the other two.
  auto totals = [&](std::int32_t c, std::size_t along, const auto& zero) {
    if (!has(db, c)) return;
    const std::size_t i = along == 0 ? 1 : 0, j = along == 2 ? 1 : 2;
    for (std::int32_t x = 1; x <= size_at(db, c, i); ++x)
      for (std::int32_t y = 1; y <= size_at(db, c, j); ++y) {
        double t = 0.0;
        for (std::int32_t k = 1; k <= size_at(db, c, along); ++k) {
          std::int32_t pos[3];
          pos[along] = k;
          pos[i] = x;
          pos[j] = y;
          t += static_cast<double>(value(db, c, {pos[0], pos[1], pos[2]}));
        }
        if (t == 0.0) zero(x, y);
      }
  };
  totals(EVFB, 1, [](std::int32_t e, std::int32_t r) {
    refuse("EVFB sums to 0 over the activities at endowment " + std::to_string(e) + region(r) +
           ": ENDWSHR and REVSHR, which sum to one there, divide by it");
  });
  totals(QLAB, 0, [](std::int32_t a, std::int32_t r) {
    refuse("QLAB sums to 0 over set 16 at activity " + std::to_string(a) + region(r) +
           ": the labour shares, which sum to one, divide by it");
  });
}

}  // namespace

const std::map<std::string, std::string>& rowless_sets() {
  static const std::map<std::string, std::string> known = {
      {"GREG", "c00007 = 1 puts every region in MREG: one of the switch's two forms is empty in any database"},
      {"GCON_GREG", "c00007 = 1 takes GCON_MREG: one of the switch's two forms is empty in any database"},
      {"GLNDALL_GREG", "c00007 = 1 takes GLNDALL_MREG: one of the switch's two forms is empty in any database"},
      {"GWorld", "c00007 = 1 takes MWorld: one of the switch's two forms is empty in any database"},
      {"GTPINV_REG", "DIXONFIX 1 (c00022) puts every region in DIXINV_REG, which conditions the first step better"},
      {"S104", "every region's domestic margins sum above 0, so that WREG is every region"},
      {"S105", "every region's domestic margins sum above 0, so that WREG is every region"},
      {"S011", "the two endowments are mobile and sluggish: none is sector-specific"},
      {"S052", "E_qes2B's sluggish endowments but land: the one sluggish endowment is the land, whose use E_qes2C sets"},
      {"S871", "E_qes2D's activities outside the land-use nest: every activity uses land, and the nest holds them all"},
      {"RES_COMM", "FENMOR's formula sets ResMax to 0 (no data read): empty in any database"},
      {"ACTS_AGRI", "FENMOR's formula sets ResMax to 0 (no data read): empty in any database"},
      {"S895", "the pairs of RES_COMM and MREG: FENMOR's formula sets ResMax to 0, empty in any database"},
      {"res_Mreg2", "the pairs of S895 with resource demand: empty in any database, as S895 is"},
  };
  return known;
}

namespace {

// Whether a nest block's set is empty only because the database has fewer sectors than blocks: the
// activities of block X (SECTORS_X), its top nest's inputs (INPTOP_X) and the MAC sectors of blocks
// G and D (sets 900, 901) are empty when the block's letter comes at or after the sectors' count.
bool block_without_sector(const Database& db, const std::string& name) {
  constexpr std::int32_t kSectors = 32;
  const std::int32_t sectors = db.size(kSectors);
  const auto letter = [&](char x) { return x - 'A' >= sectors; };
  for (const std::string stem : {"SECTORS_", "INPTOP_"})
    if (name.size() == stem.size() + 1 && name.rfind(stem, 0) == 0 && name.back() >= 'A' && name.back() <= 'T')
      return letter(name.back());
  return (name == "S900" && letter('G')) || (name == "S901" && letter('D'));
}

}  // namespace

void check_equation_rows(const Database& db) {
  const Simulation& s = db.simulation;
  std::map<std::string, std::string> rowless;  // an empty set -> the equations it leaves without rows
  for (const EquationData& e : s.equations)
    for (const std::int32_t n : e.sets)
      if (run_size(s, db, n) == 0 && !rowless_sets().count(db.set(n).name) && !block_without_sector(db, db.set(n).name))
        rowless[db.set(n).name] += (rowless[db.set(n).name].empty() ? "" : ", ") + e.name;
  if (rowless.empty()) return;
  std::string text;
  for (const auto& [set, equations] : rowless) text += (text.empty() ? "" : "; ") + set + " (" + equations + ")";
  refuse("empty sets leave equations without rows: " + text + "; an equation over a set must have rows for some elements");
}

void check_equation_side(const Database& db) {
  investment(db);
  land_curve(db);
  entries_and_ranges(db);
  share_totals(db);
  check_equation_rows(db);
}

std::vector<SignForms> sign_forms(const Database& db) {
  std::vector<SignForms> out;
  auto count = [&](const std::string& condition, std::int32_t c, auto holds) {
    if (!has(db, c)) return;
    SignForms f{condition, 0, 0};
    for (const float v : db.coef(c).reals) (holds(v) ? f.first : f.second) += 1;
    out.push_back(f);
  };
  count("EVFB > 0 (E_qes1, E_peb1, E_peb3, E_pebB)", EVFB, [](float v) { return v > 0.0F; });
  count("MAKES > 0 (E_qca1, E_pds1, E_pds3)", MAKES, [](float v) { return v > 0.0F; });
  count("MAKES > 0.001 (E_toghg)", MAKES, [](float v) { return v > 0.001F; });
  count("VMGP > 0 (E_qgmB)", VMGP, [](float v) { return v > 0.0F; });
  count("VDFP > 0.001 (the emission rows)", VDFP, [](float v) { return v > 0.001F; });
  count("VMFP > 0.001 (the emission rows)", VMFP, [](float v) { return v > 0.001F; });
  return out;
}

}  // namespace fensyn
