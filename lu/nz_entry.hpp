// Entry of submatrix nonzeros into the equations-matrix store: the rows of compiled submatrices
// (xqanz2), the blocks described on the auxiliary statement file (xqcsm2), the check of the count
// against the largest integer (xqnztl) and the column of a variable component (jqvccl, jqdfor).
#pragma once

// Equations work-file record (the second equations work file e2kun and the right-hand-side work
// file ewkun), one sequential unformatted record per entry:
//   bytes 0-3  value   4-byte real
//   bytes 4-7  row     4-byte integer (row offset of the equation block plus the row within it)
//   bytes 8-11 column  4-byte integer (e2kun: the store's column; ewkun: column among all variables)

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// The equations-matrix store bound for a run of rows (one submatrix, say): the triplet arrays,
// the right-hand sides, the column statuses and the keep switches are taken once when it is made,
// so that a row costs only its entries. Nothing may reallocate the store while it is bound.
class RowEntry {
 public:
  RowEntry(std::int32_t mmnz,                   // capacity of the store
           FArrayView<float, 1> eqcoef,         // size mmnz
           FArrayView<std::int32_t, 1> eqrow,   // size mmnz
           FArrayView<std::int32_t, 1> eqcol,   // size mmnz
           FArrayView<float, 2> cumcol,         // (rows, 1 + subtotals): right-hand sides
           std::int32_t kstep,
           std::int32_t ewkun,                  // right-hand-side work file
           bool strhs);                         // write shocked entries to ewkun
  // Appends row `row` as xqanz2 does: values ent[0..nz) in the columns icn[0..nz) of the variable
  // block. On return nz = 0.
  void row(std::int32_t& nz, std::int32_t row, const float* ent, const std::int32_t* icn, std::int32_t nrowbf,
           std::int32_t ncolbf, std::int32_t& totnz, std::int32_t& smnz, std::int32_t& rhsnz, std::int32_t& strhnz,
           bool calcnewterrsubmatrix, ErrorText& errmes) const {
    // Every column on the left, nothing to the work file, and room for the whole row: the entries
    // go straight into the arrays.
    if (fmrhsc_ || strhs_ || calcnewterrsubmatrix || static_cast<std::int64_t>(totnz) + nz > mmnz_)
      return any_row(nz, row, ent, icn, nrowbf, ncolbf, totnz, smnz, rhsnz, strhnz, calcnewterrsubmatrix, errmes);
    const std::int32_t r = nrowbf + row;
    std::int32_t count = totnz;
    for (std::int32_t i = 0; i < nz; ++i) {
      const float v = ent[i];
      if (v == 0.0f && !kzc_) continue;
      coef_[count] = v;
      row_[count] = r;
      col_[count] = ncolbf + icn[i];
      ++count;
    }
    smnz += count - totnz;
    totnz = count;
    nz = 0;
  }

 private:
  void any_row(std::int32_t& nz, std::int32_t row, const float* ent, const std::int32_t* icn, std::int32_t nrowbf,
               std::int32_t ncolbf, std::int32_t& totnz, std::int32_t& smnz, std::int32_t& rhsnz,
               std::int32_t& strhnz, bool calcnewterrsubmatrix, ErrorText& errmes) const;

  std::int32_t mmnz_;
  float* coef_;
  std::int32_t* row_;
  std::int32_t* col_;
  FArrayView<float, 2> cumcol_;
  const char* status_;  // shenv(., 1): one character per column
  const std::int32_t* lhsmap_;
  std::int32_t ewkun_;
  bool strhs_, kzc_, fmrhsc_, l2_, l3_;
};

// Appends row `row` of one submatrix: values ent(1..nz) in the columns icn(1..nz) of the variable
// block, row offset nrowbf and column offset ncolbf. Keep-all mode (vqinc1::fmrhsc false) keeps
// every column; right-hand-side mode keeps the endogenous columns under their LHS numbers and
// adds shocked columns times their shocks to the right-hand sides. Entries past the capacity mmnz
// go to the second equations work file (e2wk) or are only counted. On return nz = 0.
void xqanz2(std::int32_t mment,  // not used
            std::int32_t& nz,
            std::int32_t row,
            FArrayView<const float, 1> ent,         // size nz
            FArrayView<const std::int32_t, 1> icn,  // size nz
            std::int32_t mmnz,                      // capacity of the store
            FArrayView<float, 1> eqcoef,            // size mmnz
            FArrayView<std::int32_t, 1> eqrow,      // size mmnz
            FArrayView<std::int32_t, 1> eqcol,      // size mmnz
            std::int32_t nrowbf,
            std::int32_t ncolbf,
            std::int32_t& totnz,   // in-out: entries in the store (xqmnz::eqnz)
            std::int32_t& smnz,    // in-out: entries of this submatrix
            std::int32_t dim2,     // leading dimension of cumcol
            FArrayView<float, 2> cumcol,  // (dim2, 1 + subtotals): right-hand sides
            std::int32_t kstep,
            std::int32_t& rhsnz,   // in-out: right-hand-side entries
            std::int32_t ewkun,    // right-hand-side work file
            bool strhs,            // write shocked entries to ewkun
            std::int32_t& strhnz,  // in-out: entries written to ewkun
            bool calcnewterrsubmatrix,
            ErrorText& errmes);

// Reads the next block description from the auxiliary statement file on unit axsun and, when doeq
// is true and needsm is not "n", evaluates it (coefficient "cf" or real constant "rc") and appends
// its entries; svef true is keep-all mode.
void xqcsm2(bool doeq,
            std::int32_t axsun,
            std::int32_t kstep,
            std::string_view needsm,
            bool echo1,
            std::int32_t rbf,
            std::int32_t cbf,
            std::int32_t ewkun,
            const std::array<std::int64_t, 15>& dimarray,  // extents of the coefficient's array
            bool usesingle,
            std::int64_t sizesinglearray,
            FArrayView<const float, 1> singlearr,  // size sizesinglearray
            bool usedouble,
            std::int64_t sizedoublearray,
            FArrayView<const double, 1> doublearr,  // size sizedoublearray
            bool useint,
            std::int64_t sizeintarray,
            FArrayView<const std::int32_t, 1> intarr,  // size sizeintarray
            bool kzc,
            bool ndewk,
            bool svef,
            bool strhs,
            std::int32_t& strhnz,  // in-out
            bool calcnewterr,
            std::int32_t delnewtvcno,
            ErrorText& errmes);

// Reports that the nonzero count passed the largest integer ("eq": in the Equations Matrix,
// "lhs": on the LHS) and stops with "E-MMNZ too large".
void xqnztl(std::string_view descstring, ErrorText& errmes);

// Position of element (i(1), .., i(n)) in an array of extents m(1), .., m(n), first index fastest;
// 1 for n = 0; n above 10 stops with "E-NOT YET IMPLEMENTED".
std::int32_t jqdfor(std::int32_t n,
                    const std::array<std::int32_t, 10>& i,
                    const std::array<std::int32_t, 10>& m,
                    ErrorText& errmes);
// The column of a variable component: jqdfor(nind, i, m).
void jqvccl(std::int32_t modvn,  // not used
            std::int32_t nind,
            const std::array<std::int32_t, 10>& i,
            const std::array<std::int32_t, 10>& m,
            std::int32_t& colnum,  // out
            ErrorText& errmes);
