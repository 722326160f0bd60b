// Structurally singular systems of the classic step: the deficiency pairs left by the analysis, the report with
// equation and variable names, the modification for a diagnostic solve (xqsing), and the LHS parked on a scratch
// file while the equations-matrix store is enlarged for a redone step.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace singular_systems {

using Name128 = FixedText<128>;

// Replaces each of the nprob equations rowno(j) by the equation "variable colno(rowno(j)) = newval": writes the
// names ("STSE" equations, "STSV" variables) to the Solution file slnun, deletes every entry of those rows from
// the first lhsnz entries (sorted by column, colptr valid; eqcol is rebuilt from colptr), appends one entry 1.0
// at (rowno(j), colno(rowno(j))) each and sets rhs(rowno(j)) = newval. All three arrays must hold the new
// count (mmnz for eqrow, their own lengths for eqcoef and eqcol), else "E-MMNZ not large enough to modify
// equations" stops the run. On return the entries are no longer sorted.
void xqsing(std::int32_t mmnz, FArrayView<float, 1> eqcoef, FArrayView<std::int32_t, 1> eqrow,
            FArrayView<std::int32_t, 1> eqcol, std::int32_t slnun, std::int32_t totrow, FArrayView<float, 1> rhs,
            float newval, std::int32_t& lhsnz, std::span<const Name128> stsnge, std::span<const Name128> stsngv,
            FArrayView<const std::int32_t, 1> colptr, std::int32_t nprob, FArrayView<const std::int32_t, 1> rowno,
            FArrayView<const std::int32_t, 1> colno, ErrorText& errmes);

// The nprob deficiencies of an n x n LHS as the analysis left them: rows (in the order of the lists) and, for
// every row number, its paired column (colno has n entries, 0 for rows not altered). MA48 (use48): row
// ikeep1(5n+j), increasing, with column iww(5n+1+row). MA28: unmatched column iww(5n+j) with its row
// ikeep1(n+column).
struct Deficiencies {
  std::vector<std::int32_t> rowno;
  std::vector<std::int32_t> colno;
};
Deficiencies deficiency_pairs(bool use48, std::int32_t n, std::int32_t nprob, FArrayView<const std::int32_t, 1> ikeep1,
                              FArrayView<const std::int32_t, 1> iww);

// The singular-system report and, at the very first step with "structurally singular solve modified equations =
// yes ;", the modified system. Returns true when the step is to factorise the modified LHS (lhsnz is then its
// count, the store's first lhsnz entries in coordinate form, errmes blank, the run set to one Euler step); false
// for the error return (errmes "E-LHS structurally singular"). A second singularity in the same call stops the
// run with "E-Structurally singular again". first_step: kstepa = kmstsl = ksinta = 1.
bool structurally_singular(bool use48, std::int32_t strank, bool first_step, std::int32_t& lhsnz,
                           std::int32_t& npassa, bool& autacc, ErrorText& errmes);

// The LHS entries parked on a scratch file while the store is reallocated: value, row and column per record.
class LhsScratch {
 public:
  LhsScratch() = default;
  LhsScratch(const LhsScratch&) = delete;
  LhsScratch& operator=(const LhsScratch&) = delete;
  ~LhsScratch();
  // Writes entries first .. first+count-1 of the value and column arrays with rows from rfirst on.
  void park(std::int32_t first, std::int32_t rfirst, std::int32_t count, ErrorText& errmes);
  // Reads the parked entries back into positions 1 .. count of the store; returns the count.
  std::int32_t restore(ErrorText& errmes);
  bool parked() const { return count_ > 0; }
  void forget() { count_ = 0; }
  void close();

 private:
  void open(ErrorText& errmes);
  std::int32_t unit_ = 0;
  std::int32_t count_ = 0;
  bool own_ = false;
};

// Enlarges the store to at least the sizes asked for in nwnz (its contents are lost), counts the enlargement,
// reports the memory, reads the parked LHS (when there is one) back into positions 1 .. and writes the redo line
// with the enlargement's number; returns the count restored (0 when nothing was parked).
std::int32_t enlarge_store(LhsScratch& lhs, bool autacc, bool use48, ErrorText& errmes);

}  // namespace singular_systems
