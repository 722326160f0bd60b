// The numbering of FENMOR's nests in the store, which the formula and the equation templates share.
//
// The twenty production nests (block or nest b: 0 for A .. 19 for T) each own 34 sets, 150 subset relations
// and 34 coefficients from their base; the numbers of nest b are those of nest A plus a fixed step per nest.
// The land-use nest's levels n (9 .. 1) each own two sets and four maps into the tree's sets 872, 873 and 875.
#pragma once

#include <cstdint>

namespace nest_numbering {

inline constexpr int kBlocks = 20;

// Bases (nest A) and steps per nest.
inline constexpr int kSetBase = 184, kSetStep = 34;
inline constexpr int kSubsetBase = 362, kSubsetStep = 150;
inline constexpr int kCoefBase = 315, kCoefStep = 34;

constexpr int set_base(int b) { return kSetBase + kSetStep * b; }
constexpr int subset_base(int b) { return kSubsetBase + kSubsetStep * b; }
constexpr int coef_base(int b) { return kCoefBase + kCoefStep * b; }

static_assert(set_base(kBlocks - 1) + kSetStep == 864 && subset_base(kBlocks - 1) + kSubsetStep == 3362);
static_assert(coef_base(kBlocks - 1) + kCoefStep == 995);

// Level n (9 .. 1) of the land-use nest: CETSUBn (set sub, its map into 872 and into 873) and CETINPn (set inp,
// its map into 875 and into 873).
struct LandLevel {
  std::int32_t sub_set, inp_set, sub_in_872, sub_in_873, inp_in_875, inp_in_873;
};
constexpr LandLevel land_level(std::int32_t n) {
  const std::int32_t k = 9 - n;
  return {876 + 2 * k, 877 + 2 * k, 3375 + 4 * k, 3376 + 4 * k, 3377 + 4 * k, 3378 + 4 * k};
}
static_assert(land_level(9).sub_set == 876 && land_level(4).inp_set == 887 && land_level(4).inp_in_875 == 3397);
static_assert(land_level(1).inp_in_873 == 3410);

}  // namespace nest_numbering
