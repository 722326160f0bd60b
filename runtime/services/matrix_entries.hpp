// Equations-matrix entries of the generated submatrix routines: one row to the store (xqanz2w), the
// echo of a block's counts (xqenz2, jqecnz), the blocks described on the auxiliary statement file
// (xqcsm2w), and the pointer rank of a coefficient or variable (xqptrdim).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "lu/nz_entry.hpp"

// Hands row `row` of a submatrix (values ent(1..nz) in the variable's columns icn(1..nz)) to
// xqanz2 with the module store xqmnz (capacity minmmnz, running total eqnz) and the right-hand
// sides vqinc5::cumcol. No check of its own, nothing on the call-information stack.
void xqanz2w(std::int32_t mment,                    // capacity of the row arrays
             std::int32_t& nz,                      // in: entries of this row; out: 0
             std::int32_t row,                      // row within the equation
             FArrayView<const float, 1> ent,        // size nz
             FArrayView<const std::int32_t, 1> icn, // size nz, columns within the variable
             std::int32_t nrowbf,                   // rows of all earlier equations
             std::int32_t ncolbf,                   // columns of all earlier variables
             std::int32_t& smnz,                    // in-out: the block's left-hand-side entries
             std::int32_t kstep,
             std::int32_t& rhsnz,                   // in-out: the block's shock entries
             std::int32_t ewkun,                    // unit of the Equations work file
             bool strhs,                            // shock entries also written to ewkun
             std::int32_t& strhnz,                  // in-out: their count
             bool calcnewterrsubmatrix,             // the block is the Newton error term
             ErrorText& errmes);

// The module store xqmnz and the right-hand sides vqinc5::cumcol bound for the rows of one
// submatrix (neither may be reallocated while the binding is used): rows through it enter exactly
// what xqanz2w enters, with the running total xqmnz::eqnz.
RowEntry xqanz2w_rows(std::int32_t kstep, std::int32_t ewkun, bool strhs);

// One terminal line with a block's counts when shocked columns go to the right-hand side.
void xqenz2(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText& errmes);
// One terminal line with a block's count when shocked columns stay on the left-hand side.
void jqecnz(std::int32_t smnz, ErrorText& errmes);

// Reads records A ("sf") and B (equation, variable, value kind "cf" or "rc", coefficient) of the
// next uncompiled block from unit axsun and hands the block, with the coefficient's values for
// "cf", to xqcsm2, which reads the block's remaining records.
void xqcsm2w(bool doeq,
             std::int32_t axsun,
             std::int32_t kstepa,
             bool echo1,
             std::int32_t ewkun,
             bool kzc,
             bool ndewk,
             bool svef,
             bool strhs,
             std::int32_t& strhnz,  // in-out
             bool calcnewterr,
             std::int32_t delnewtvcno,
             ErrorText& errmes);

// The equation whose blocks an equation group is building (0: none). A generic block whose record
// names another equation comes from an auxiliary statement file that does not match the program:
// check_generic_equation then stops the run as the user's error (status 1).
inline std::int32_t building_equation = 0;
void check_generic_equation(std::int32_t eqno, ErrorText& errmes);

// The pointer rank of coefficient ("cs"), updated coefficient ("uc") or variable ("vc") csvcno:
// 1 for a string-valued coefficient and for at most one argument, else the argument count, but 7
// above 7 arguments when the program's largest pointer rank is 7.
void xqptrdim(std::string_view csvctp, std::int32_t csvcno, std::int32_t& pointerdim, ErrorText& errmes);
