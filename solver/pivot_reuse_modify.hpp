// Pivot reuse on the MA48 route: the stored pivot information changed so that it describes the stored pattern
// enlarged by the step's new entries (xqsim3m, in bulk; xqsim3mi, one entry at a time).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "solver/pivot_reuse_setup.hpp"

namespace pivot_reuse {

// The modification's copies of the new entries (k = 1 .. E): value, LHS row and column, permuted column.
struct NewCopies {
  FArray<float, 1> neweqcoef;
  FArray<std::int32_t, 1> neweqrow, neweqcol, newpermutedeqcol;
};

// Reads the stored pivot information of section pivath and adds the m.numbernewentries new entries of the merged
// LHS (none below the diagonal blocks; c holds their counts by column and class) at the end of their columns:
// values in eqcoef, LHS row indices in eqcol(s+1 .. s+P+E), the position map in eqcol(1 .. P+E), the permuted
// storage in eqrow (the factor row indices moved up too when modifypivotinfoallabove), colptr and KEEP.
// lhsnzpivot becomes P+E and eqcolskipforeqrow s = P+E (values on entry). With debug switch 108 the entries are
// inserted one at a time by xqsim3mi instead.
void xqsim3m(Merged& m, std::string_view pivath, bool rcpu, std::int32_t pwkun, std::int32_t& lhsnzpivot,
             bool modifypivotinfoallabove, std::int32_t totrow, NewEntries& c, std::int32_t& eqcolskipforeqrow,
             ErrorText& errmes);

// The entry-by-entry form of the modification (debug switches 108 and 90; with 90 alone it only marks the
// triangular blocks that lose their shape and changes no array).
void xqsim3mi(std::int32_t iptrd, std::int32_t iptro, std::int32_t mblock, std::int32_t blockskipiww,
              std::int32_t numbernewentries, std::int32_t& lhsnzpivot, std::int32_t totrow,
              std::int32_t eqcolskipforeqrow, const NewCopies& nc, ErrorText& errmes);

}  // namespace pivot_reuse
