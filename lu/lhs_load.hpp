// Loading the equations matrix: the entries of the overflow work file brought into a store sized
// for the factorisation (xqcmnz), the advice when they cannot be (jqinz), the analysed entries put
// back into original numbering (xqolhs), the name of the component behind an LHS column and the
// refusal of a step's linear system that holds a value that is not a finite number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Puts all xqmnz::eqnz entries of the step into the store (those past its capacity are on the
// second equations work file e2kun) and, in a run that does simulations (pgdsim), gives each array
// at least 2 x eqnz + totrow entries.
void xqcmnz(bool pgdsim,
            bool autacc,
            bool svef,
            std::int32_t nsint,
            bool use48,
            bool rcpu,
            std::int32_t totrow,
            std::int32_t e2kun,
            std::int32_t mmdebg_loc,
            FArrayView<std::int32_t, 1> debg_loc,  // size mmdebg_loc; switch 125 may be turned off
            ErrorText& errmes);

// Returns when mmnz >= actnz; otherwise writes which PARAMETER to raise and where, and stops with
// "E-Must increase MMNZ". mainun, iswkun, wkun and smwrok are not used.
void jqinz(std::string_view type,
           std::int32_t mainun,
           bool iswkun,
           std::int32_t wkun,
           std::string_view psect,
           std::int32_t mmnz,
           std::string_view dname,
           std::int32_t actnz,
           bool smwrok,
           ErrorText& errmes);

// Rewrites eqrow(1..lhsnz) and eqcol(1..lhsnz), as the classic analysis left them (permuted rows,
// entries grouped by permuted column as ikeep1 describes), in original numbering; eqrow(lhsnz + 1
// .. 2 lhsnz) receives the permuted rows, so 2 x lhsnz must not exceed mmnz48.
void xqolhs(std::int32_t mmnz48,
            std::int32_t lhsnz,
            std::int32_t totrow,
            FArrayView<std::int32_t, 1> eqrow,   // size mmnz48
            FArrayView<std::int32_t, 1> eqcol,   // size mmnz48
            std::int32_t dkeep1,                 // not used
            FArrayView<std::int32_t, 1> ikeep1,  // at least 6 totrow + 2 entries
            ErrorText& errmes);

// The text naming the variable component of LHS column lhscolnumber ("qo(\"food\",\"usa\")").
void xqlhscoldesc(std::int32_t lhscolnumber,
                  std::span<char> coldesc,  // out
                  std::int32_t& lencoldesc,  // out
                  ErrorText& errmes);

// "NaN", "+Infinity" or "-Infinity": how a report names a value that is not a finite number.
std::string_view nonfinite_name(float v);

// A NaN or an infinity in the step's linear system would pass through the factorisation into the
// results that depend on it (results of zero where it divides), or make the factorisation call the
// system singular. These stop the run (user error, from routine) at the first such value, naming it
// and its row's equation.
// Entries 1..nz (values a, rows irn, columns jcn): the columns are those of the left-hand side
// (lhs_columns) or of the whole equations matrix.
void refuse_nonfinite_entries(std::string_view routine, std::int32_t nz, FArrayView<const float, 1> a,
                              FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> jcn,
                              bool lhs_columns, ErrorText& errmes);
// The right-hand side rhs(1..totrow) of multi-step calculation `calculation` (named in the line when
// it is not the first).
void refuse_nonfinite_rhs(std::string_view routine, std::int32_t totrow, FArrayView<const float, 1> rhs,
                          ErrorText& errmes, std::int32_t calculation = 1);
