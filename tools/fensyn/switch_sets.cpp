// The alternative forms of FENMOR's equations hold on sets that the switches split between them:
// each region takes one option of the land and endowment switches, and the plain sets that hold
// the regions (or activities) one form leaves to another are the complements, so that each
// variable component is determined once.
#include <algorithm>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t kRegions = 1, kActivities = 5, kOutsidePcland = 109, kNestBottom = 870, kOutsideNest = 871,
                       kMacGlobal = 900, kMacDomestic = 901, kOutsideGhgInt = 905, kSluggish = 9, kSpecific = 11,
                       kOutsideWreg = 104, kOutsideWregToo = 105, kOutsideWregInMreg = 907, kWorld = 13;
constexpr std::int32_t kPclandOption = 3;  // PCLNDALL_REG is the third option of c00013
constexpr std::int32_t kSectors = 32, kBlockD = 3, kBlockG = 6;  // nest blocks by 0-based index

std::vector<std::string> regions_where(const Database& db, bool (*keep)(std::int32_t, std::int32_t)) {
  std::vector<std::string> out;
  const std::vector<std::string>& r = db.set(kRegions).elements;
  for (std::size_t k = 0; k < r.size(); ++k)
    if (keep(static_cast<std::int32_t>(k) + 1, static_cast<std::int32_t>(r.size()))) out.push_back(r[k]);
  return out;
}

}  // namespace

std::int32_t switch_option(std::int32_t region) { return (region - 1) % 3 + 1; }

bool alternative_set(const Database& db, std::int32_t n, SetData& s) {
  switch (n) {
    case kOutsidePcland:  // E_peb3's regions: those outside PCLNDALL_REG, where E_pebB and E_pebC hold
      s.elements = regions_where(db, [](std::int32_t r, std::int32_t) { return switch_option(r) != kPclandOption; });
      return true;
    case kOutsideNest: {  // E_qes2D's activities: those of set 5 outside the land-use nest (set 870, E_qes2C; empty)
      if (static_cast<std::int32_t>(db.sets.size()) < kNestBottom) return false;
      const std::vector<std::string>& nest = db.set(kNestBottom).elements;
      for (const std::string& a : db.set(kActivities).elements)
        if (std::find(nest.begin(), nest.end(), a) == nest.end()) s.elements.push_back(a);
      return true;
    }
    // E_AFALL1_G, E_aomac_G (set 900) and E_AFALL1_D, E_aomac_D (set 901): the activities of MACSECT
    // (every activity, since FUELSECT is) that belong to nest block G (set 388) or D (set 286), that
    // is to the seventh or the fourth sector (activity i belongs to sector i, wrapping round the
    // sectors). With three sectors both are empty.
    case kMacGlobal:
    case kMacDomestic: {
      const std::int32_t sectors = db.size(kSectors);
      const std::int32_t block = n == kMacGlobal ? kBlockG : kBlockD;
      const std::vector<std::string>& acts = db.set(kActivities).elements;
      for (std::size_t k = 0; k < acts.size() && sectors > 0; ++k)
        if (static_cast<std::int32_t>(k) % sectors == block) s.elements.push_back(acts[k]);
      return true;
    }
    case kOutsideGhgInt:  // E_d_NOMCTAX2's regions: the last, which c01071 = 0 leaves out of GHG_REG_INT
      s.elements = regions_where(db, [](std::int32_t r, std::int32_t all) { return r == all; });
      return true;
    // The endowments: set 8 the mobile (e1, E_qes1, E_pfe1), set 9 the sluggish (e2, E_qes2A, E_qes4,
    // E_pfe2), set 11 the sector-specific (E_qes3, E_pfe3): none with two endowments.
    case kSluggish: s.elements = {"e2"}; return true;
    case kSpecific: s.elements.clear(); return true;
    // E_qds1, E_pds1, E_ppa1 (set 104) and E_qpd2, E_qpm2 (set 105) hold outside WREG (set 103),
    // which the data make every region.
    case kOutsideWreg: case kOutsideWregToo: s.elements.clear(); return true;
    // E_tpdghg and E_tpmghg weigh the private purchases at basic prices over set 907 (VDPB, VMPB)
    // and over WREG (VDPBA, VMPBA), as the powers TPD_L and TPM_L divide by them outside WREG (set
    // 104) and in it: set 907 is MREG's regions outside WREG, empty too.
    case kOutsideWregInMreg: s.elements.clear(); return true;
    case kWorld: s.elements = {"wld"}; return true;  // GWorld and MWorld pick the world, or nothing
    default: return false;
  }
}

}  // namespace fensyn
