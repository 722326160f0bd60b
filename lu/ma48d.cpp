// ma48d: solve of the permuted problem by substitution over the diagonal and off-diagonal blocks.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/m_str.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma48_record.hpp"

// Solves block by block, each solved block being eliminated from the equations that still use it.
// The plain solve runs from the last block to the first, the transposed one from the first to the
// last. Diagonal and off-diagonal entries come from aa and irna, the factors of non-triangular
// blocks from a and irn. The right-hand side is overwritten on the way, and w is scratch for
// ma50c.
void ma48d(std::int32_t n, std::int32_t ne, std::int32_t la, CF1 a, CF1 aa_view, CI1 irn, CI1 irna_view,
           CI1 iptrd_view, CI1 iptro_view, std::int32_t nb, CI1 iblock, CI1 iptrl, CI1 iptru, F1 rhs_view,
           F1 x_view, bool trans, CI1 icntl5, F1 w) {
  (void)ne;
  (void)nb;
  // The arrays of the substitution loops indexed through one pointer each.
  const lu_work::Line<const float> aa = aa_view;
  const lu_work::Line<const std::int32_t> irna = irna_view, iptrd = iptrd_view, iptro = iptro_view;
  const lu_work::Line<float> rhs = rhs_view, x = x_view;
  // IQB(1) = 0: the block routines apply no column order of their own.
  std::vector<std::int32_t> iqb = ma48_iqb(n, "MA48D");
  const CI1 iqb_view(iqb.data(), {FBounds{1, static_cast<std::int64_t>(iqb.size())}});
  std::int32_t iflag_store[7] = {0, 0, 0, 0, 0, 0, 0};
  const I1 iflag(iflag_store, {FBounds{1, 7}});
  // The third entry of block 1 holds the number of blocks; for later blocks that entry is the
  // start of the factors.
  const std::int32_t blocks = iblock(3);
  // First column of each block.
  std::vector<std::int32_t> first(static_cast<std::size_t>(blocks) + 1, 1);
  // Entry jb - 1 is the first column of block jb: sizes 2, 3 and 1 give 1, 3, 6 and a closing 7. A
  // negative size counts as zero.
  for (std::int32_t jb = 1; jb <= blocks; ++jb) first[jb] = first[jb - 1] + std::max(iblock(3 * jb - 2), 0);
  // One non-triangular block through the block solve.
  const auto block_solve = [&](std::int32_t jb, std::int32_t j1, std::int32_t nc) {
    // Block 1 starts at 1 by definition, since its third entry is taken by the block count.
    const std::int32_t kb = jb == 1 ? 1 : iblock(3 * jb);
    const std::int32_t lf = la - kb + 1;
    ma50c(nc, nc, icntl5, iqb_view, iblock(3 * jb - 1), trans, lf, lu_work::tail(a, kb, lf),
          lu_work::tail(irn, kb, lf), lu_work::tail(iptrl, j1, nc), lu_work::tail(iptru, j1, nc),
          lu_work::tail(lu_const(rhs_view), j1, nc), lu_work::tail(x_view, j1, nc), w, iflag);
  };
  if (!trans) {
    for (std::int32_t jb = blocks; jb >= 1; --jb) {
      const std::int32_t nc = iblock(3 * jb - 2);
      if (nc <= 0) continue;
      const std::int32_t j1 = first[jb - 1];
      const std::int32_t j2 = j1 + nc - 1;
      if (iblock(3 * jb - 1) < 0) {
        // A negative second entry marks a triangular block, solved backwards straight from the
        // matrix entries without factors.
        for (std::int32_t j = j2; j >= j1; --j) {
          // The diagonal is the first entry of its column, so the entries to eliminate begin one
          // place later.
          x(j) = rhs(j) / aa(iptrd(j));
          for (std::int32_t k = iptrd(j) + 1; k <= iptrd(j + 1) - 1; ++k) rhs(irna(k)) -= aa(k) * x(j);
        }
      } else {
        if (xqdebg::debg[24] != 0) {
          // Turns a column number of the whole matrix into one within the block: column 12 in a
          // block starting at 10 becomes 3.
          x0impdr.x0impdrelcolno = x0impd.x0impdwellpermcolno - j1 + 1;
          kq_output::kq_to_out('t', 0, "MA48D. X0ImpDRelColNo=", m_str::str_from_int(x0impdr.x0impdrelcolno));
        }
        block_solve(jb, j1, nc);
      }
      if (jb > 1) {
        // Needs the block's x complete; it must precede the earlier blocks, whose right-hand sides
        // it changes.
        for (std::int32_t j = j1; j <= j2; ++j)
          for (std::int32_t k = iptro(j); k <= iptro(j + 1) - 1; ++k) rhs(irna(k)) -= aa(k) * x(j);
      }
    }
  } else {
    for (std::int32_t jb = 1; jb <= blocks; ++jb) {
      const std::int32_t nc = iblock(3 * jb - 2);
      if (nc <= 0) continue;
      const std::int32_t j1 = first[jb - 1];
      const std::int32_t j2 = j1 + nc - 1;
      if (jb > 1) {
        // In the transposed solve the irna(k) are rows of earlier blocks, whose x is already
        // final.
        for (std::int32_t j = j1; j <= j2; ++j)
          for (std::int32_t k = iptro(j); k <= iptro(j + 1) - 1; ++k) rhs(j) -= aa(k) * x(irna(k));
      }
      if (iblock(3 * jb - 1) < 0) {
        for (std::int32_t j = j1; j <= j2; ++j) {
          for (std::int32_t k = iptrd(j) + 1; k <= iptrd(j + 1) - 1; ++k) rhs(j) -= aa(k) * x(irna(k));
          // The division comes last here, after the known terms of the column are subtracted.
          x(j) = rhs(j) / aa(iptrd(j));
        }
      } else {
        block_solve(jb, j1, nc);
      }
    }
  }
}
