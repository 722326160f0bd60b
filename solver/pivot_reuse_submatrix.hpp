// Pivot reuse on the MA48 route: every position of the submatrices (one equation, one variable) that held a
// step's new entries added to the enlarged LHS pattern as zero entries (xqsim3sm).
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/error_text.hpp"

namespace pivot_reuse {

// The recorded submatrices: pairs of a condensed-system variable number (in vqinc1::cvcnam) and an equation
// number, at most maxnewsubmat of them.
struct Submatrices {
  std::int32_t maxnewsubmat = 600;
  std::int32_t numnewsubmat = 0;
  std::vector<std::int32_t> newsubmatcvcno, newsubmateqno;
  bool storedsubmatentriesok = true;
};

// Adds, as entries of value 0, every position of each recorded submatrix that the column-sorted LHS (lhsnz
// entries, vqinc5::colptr) lacks: only the positions the variable's single occurrence reaches through the
// equation's ALL indexes when it can ("SpecialCase1"), else the full rectangle; then sorts the LHS by column
// again. lhsnz grows by the entries added; storedsubmatentriesok goes off when the store is full (the rest is
// dropped). The three limits are shown in messages only.
void xqsim3sm(Submatrices& sm, bool ludecomposetranspose, std::int32_t& lhsnz, std::int32_t maxeqcoefposuse,
              std::int32_t maxeqrowposuse, std::int32_t maxeqcolposuse, ErrorText& errmes);

}  // namespace pivot_reuse
