// The layout of the complementarity table (named positions of cpchar, named rows of cpint and
// cpreal), the default tolerances and the per-component state store cpcst.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "tables/simulation_work.hpp"

namespace vqcomp {

// cpchar(k): 63 characters by named positions.
inline constexpr std::int32_t l1cpch = 63;
inline constexpr std::int32_t cptp = 1;    // "L" lower bound only, "U" upper bound only, "B" both
inline constexpr std::int32_t cplbtp = 2;  // lower bound: "s" a constant (text), "a" a coefficient
inline constexpr std::int32_t cpubtp = 3;  // upper bound, likewise
inline constexpr std::int32_t llcpnm = 20;
inline constexpr std::int32_t cpnmst = 4, cpnmen = 23;  // name
inline constexpr std::int32_t mmllrc = 20;
inline constexpr std::int32_t cplrst = 24, cplren = 43;  // lower-bound constant as text
inline constexpr std::int32_t cpurst = 44, cpuren = 63;  // upper-bound constant as text

// cpint(row, k): integer attributes by named rows.
inline constexpr std::int32_t d1cpin = 11;
inline constexpr std::int32_t cpvcsn = 1;  // coefficient of the complementarity variable's levels values
inline constexpr std::int32_t cpecsn = 2;  // coefficient of the expression
inline constexpr std::int32_t cpvlvn = 3;  // linear variable of the complementarity variable
inline constexpr std::int32_t cpelvn = 4;  // linear variable of the expression
inline constexpr std::int32_t cplbcn = 5;  // coefficient of the lower bound (kind "a")
inline constexpr std::int32_t cpubcn = 6;  // coefficient of the upper bound (kind "a")
inline constexpr std::int32_t cpdmvn = 7;  // the dummy variable
inline constexpr std::int32_t cpldcn = 8, cpldvn = 9;    // lower-bound-difference coefficient and variable (0 none)
inline constexpr std::int32_t cpudcn = 10, cpudvn = 11;  // upper-bound-difference coefficient and variable (0 none)

// cpreal(row, k).
inline constexpr std::int32_t d1cprl = 2;
inline constexpr std::int32_t cplbr = 1, cpubr = 2;

// Tolerances when the Command file sets none.
inline constexpr float dfexptol = 2E-05F;
inline constexpr float dfbndtol = 2E-05F;

// One field of cpchar(k), positions first..last.
inline std::string_view cp_field(std::int32_t k, std::int32_t first, std::int32_t last) {
  return cpchar(k).view().substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}
inline char cp_type(std::int32_t k) { return cpchar(k).view()[cptp - 1]; }
inline char cp_lower_kind(std::int32_t k) { return cpchar(k).view()[cplbtp - 1]; }
inline char cp_upper_kind(std::int32_t k) { return cpchar(k).view()[cpubtp - 1]; }
inline std::string_view cp_name(std::int32_t k) { return cp_field(k, cpnmst, cpnmen); }
inline std::string_view cp_lower_text(std::int32_t k) { return cp_field(k, cplrst, cplren); }
inline std::string_view cp_upper_text(std::int32_t k) { return cp_field(k, cpurst, cpuren); }

// The state store: when cpcst is not yet allocated, allocates it with dcpcst = the components of
// every complementarity's expression variable (at least 1), all blank. Keeps its values otherwise.
void cp_state_store(ErrorText& errmes);
// The skip of complementarity k in cpcst: the components of complementarities 1 to k-1.
std::int32_t cp_state_skip(std::int32_t k);

}  // namespace vqcomp
