// The arithmetic of the nest families of a block, over checked views and one-based subset maps, so
// that the routine bodies (which bind the store's coefficients and maps) and the tests share one
// implementation.
//
// The views are single precision, one-based and column-major, of the rank their coefficient has. A map
// holds, for each element of a subset in its order, its one-based position in the big set. Sums are
// formed in double precision from widened single-precision terms, in the loop order given per routine,
// and stored rounded to single precision.
#pragma once

#include <cstdint>
#include <span>

#include "model/frames/arith.hpp"
#include "model/frames/kernel.hpp"

namespace nest {

using Map = std::span<const std::int64_t>;

// The nest tree (coefficient 9): tree(a, c, d), the weight of input a (position in set 31) in nest c
// (position in set 30) for sector d (position in set 32).
using Tree = kernel::View<const float, 3>;
// VFP (coefficient 63) over set 35, set 5, set 1.
using Vfp = kernel::View<float, 3>;
// The sector assignment (coefficient 10) over set 5 and set 32.
using Assign = kernel::View<const float, 2>;
// A nest value (VFPSBk_X, VFP_TOP_X) over SECTORS_X and set 27.
using Values = kernel::View<float, 2>;
// A nest's shares (CSINPk_X, CSINPTOP_X) over its inputs, SECTORS_X and set 27.
using Shares = kernel::View<float, 3>;

// Membership vector of a set of one fixed position of its superset: SECT_X (position b + 1 of set 32)
// and SUBk_X (position k of SUBP_X). Every entry is written, exactly 1 or 0.
void position_membership(std::span<std::int64_t> out, std::int64_t position);

// SECTORS_X: entry i of set 5 is 1 when coefficient 10 at (i, the block's sector) summed over SECT_X
// (map into set 32) equals 1.0 exactly; an empty SECT_X gives an empty set.
void sectors_membership(std::span<std::int64_t> out, const Assign& assign, Map sect);

// TEST3_X over set 34 (subpr: set 34 into set 30): for each subproduct the nest tree summed over the
// whole of set 31 (inside) and the block's sector (outside), one partial sum per sector.
void test3(const kernel::View<float, 1>& out, const Tree& tree, Map subpr, Map sect);

// SUBP_X: entry i of set 34 is 1 when TEST3_X(i) is above 0 (a NaN is not).
void subp_membership(std::span<std::int64_t> out, const kernel::View<const float, 1>& test3);

// CNTNSUBP_X: the nest tree summed over the subproducts (subpr: set 34 into set 31, innermost), the
// third block set (third: into set 30) and the block's sector (outermost), each sum started afresh.
float cntnsubp(const Tree& tree, Map sect, Map third, Map subpr);

// The block's assertion: CNTNSUBP_X is exactly 0 (either sign); a NaN fails.
inline bool unused_subproducts_hold(float cntnsubp) { return arith::eq(cntnsubp, 0.0F); }

// Membership vector of INPk_X (nest = SUBk_X's map into set 30) or INPTOP_X (nest = set 29's map):
// entry i (element i of set 35, inputs its map into set 31) is 1 when the weights of the input summed
// over the block's sector (outside) and the nest entries (inside), one partial sum per sector, equal
// 1.0 exactly, and 0 otherwise (a NaN total gives 0). No sector gives an empty set.
void input_membership(std::span<std::int64_t> out, const Tree& tree, Map inputs, Map sect, Map nest);

// VFPSBk_X or VFP_TOP_X: value(j, r), the sum of VFP over the nest's inputs (map pI), for each sector
// of SECTORS_X (pS) inside each element of set 27 (pR).
void nest_value(const Values& value, const Vfp& vfp, Map pI, Map pS, Map pR);

// The partial formula of VFP for nest k: the nest value into the entries of the nest's subproduct (pU,
// SUBk_X into set 35). Nothing else of VFP changes.
void vfp_part(const Vfp& vfp, const kernel::View<const float, 2>& value, Map pU, Map pS, Map pR);

// CSINPk_X: share(i, j, r), VFP of each input over the sum of VFP over SUBk_X (pU), under the standard
// zero-divide form of the guard (0/0 takes zdzval, the rest ndzval, a NaN denominator divides).
void nest_share(const Shares& share, arith::Guard& g, const Vfp& vfp, Map pI, Map pS, Map pR, Map pU);

// CSINPTOP_X: the same with the denominator VFP_TOP_X(j, r), taken without a map.
void top_share(const Shares& share, arith::Guard& g, const Vfp& vfp, Map pI, Map pS, Map pR,
               const kernel::View<const float, 2>& top);

}  // namespace nest
