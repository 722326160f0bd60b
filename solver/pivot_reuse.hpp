// Pivot reuse on the MA48 route of the classic step: the step's LHS compared with the stored pattern (xqsim3)
// and the decision on its new entries (xqsim3cl): reuse the stored pivots, modify them, enlarge the pattern for
// a fresh analysis, or give up for this step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "solver/pivot_reuse_setup.hpp"
#include "solver/pivot_reuse_submatrix.hpp"

namespace pivot_reuse {

// The control flags of one comparison.
struct Flags {
  bool maymodifypivotinfo = false;              // the stored pivot information may be modified
  bool modifypivotinfoonlyifallabove = false;   // only when every new entry lies above the diagonal blocks
  bool checkallnewpos = false;                  // collect every new entry (to enlarge the pattern)
  bool checknewpermutedpos = false;             // classify every new entry against the stored blocks
  bool justenlarginglhspositions = false;       // first step of a calculation: only enlarge the pattern
  bool storednewentriesok = false;              // every new entry so far is stored
  bool rupivaddsubmatfornewentry = false;       // add the whole submatrix of each new entry
  bool localcanreusepivots = true;              // no new entry met
  bool nomodifyasblocknolongertriang = false;   // a triangular diagonal block would lose its shape
  bool islastlhsentry = false;                  // the walk is at the step's last entry
  bool keepaddingtorupivlhsma48 = false;        // "pivots keep adding MA48"
  bool ludecomposetranspose = false;            // the transpose is decomposed
};

// Everything one comparison keeps.
struct Comparison {
  Flags f;
  Merged m;
  NewEntries ne;
  Submatrices sm;
  std::int32_t maxposuse = 0;          // the room for the stored new entries
  std::int32_t eqcolskipforeqrow = 0;  // where the modification keeps the LHS row indices in eqcol
};

// The decision on the new entries of a comparison (at its last entry, or at once when a new entry can be
// handled no further): gotostring "6600" after the stored pivot information was modified (modifypivotinfo,
// modifypivotinfoallabove set), "6499" after the pattern was enlarged by the new entries (keep adding) or this
// step's own LHS was put back.
void xqsim3cl(std::int32_t totrow, std::int32_t& lhsnz, std::int32_t& lhsnzpivot, std::int32_t pwkun, bool rcpu,
              std::string_view pivath, Comparison& cmp, bool& modifypivotinfo, bool& modifypivotinfoallabove,
              std::string& gotostring, ErrorText& errmes);

// Decides whether the stored pivot sequence serves this step and prepares the LHS (lhsnz entries, sorted by
// column) for it: nd48a off, reuse (lhsnz the stored pattern's count, this step's values laid into it; after a
// modification the modified pattern); nd48a on, a fresh analysis of the LHS as left (this step's own, or the
// stored pattern enlarged by the new entries). Then stores the pattern for the next step in slot lhsath of the
// pivot work file. ikeep1read is the driver's flag that KEEP is loaded in this step.
void xqsim3(bool rupiv, bool canupv, bool pvfail, bool usedlu, bool rcpu, std::int32_t kstepa, std::int32_t ksint,
            std::int32_t ksinta, std::int32_t kmstsl, std::int32_t& lhsnz, std::int32_t& lhsnzpivot,
            std::int32_t& lhsnz1, std::int32_t mmr, std::int32_t mmi, std::int32_t pwkun, bool& nd48a,
            std::string& lhsath, bool keepaddingtorupivlhsma48, bool ludecomposetranspose, std::string_view pivath,
            bool& modifypivotinfo, bool& modifypivotinfoallabove, bool& use48ajob2,
            std::string_view modifypivotinfocmffile, bool& ikeep1read, ErrorText& errmes);

}  // namespace pivot_reuse
