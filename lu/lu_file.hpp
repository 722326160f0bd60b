// The LU file: the pivot threshold U, the factors of the first LHS (MA48 or MA28 form) and the scale
// factors appended after the closure (wqwlu), their form and size (wqrnlu), reading them back with the
// consistency checks (wqrlu), in either write type ("ha" header array file or "4b" records).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace lu_file {

// The write type recorded in the file on unit ("ha" or "4b"); the unit is left rewound.
std::string write_type(std::int32_t unit, ErrorText& errmes);
// Whether the file holds the MA48 form: the tag "MA48" ("4b", the unit left after it when found, rewound
// otherwise) or the header "MA48" ("ha").
bool holds_ma48(std::int32_t unit, std::string_view wtype, ErrorText& errmes);
// Whether the file holds scale factors: the tag "SCAL" ("4b", searched from the current position, then
// from the start; the unit left after it when found) or the header "RSCL" ("ha"). The one marker the
// writer, wqrlu and the step driver share.
bool holds_scale_factors(std::int32_t unit, std::string_view wtype, ErrorText& errmes);

// Checks an MA48 KEEP array of a square matrix of order n read from a file before its values are used as
// indices: both permutations, the block orders (each at least 1, summing to n) and the column pointers of
// the diagonal-block and off-diagonal parts (non-decreasing, within 1 .. lunz+1). A damaged array stops the
// run (model problem) with an "E-" text.
void check_ma48_keep(std::int32_t n, std::int32_t lunz, FArrayView<const std::int32_t, 1> keep, ErrorText& errmes);

// Checks the factors of an MA48 file (entries ne+1 .. lunz of irn, after the ne entries of the matrix,
// and the factor pointers and block starts of keep, already checked by check_ma48_keep) against what
// each indexes, before the solve uses them: for every block that is not triangular its packed column
// count, the start of its factors, the end of each column's U and L parts (in order, within the
// factors), the row and pivot-step indices of those parts, the dense part's rows and its pivot
// record. A value out of its extent reports "E-Damaged LU file: <name> <value>" and stops the run
// (status 1); false then.
bool check_ma48_factors(std::int32_t n, std::int32_t ne, std::int32_t lunz, FArrayView<const std::int32_t, 1> keep,
                        FArrayView<const std::int32_t, 1> irn, std::int32_t unit, ErrorText& errmes);

// Refuses a value read from the LU file on unit that is not a finite number (a NaN or an infinity),
// which every solve with these factors would carry into its results: the matrix entries (MA48 form:
// the first ne of a(1..count), their rows and columns given back through keep and named as the
// equation and the variable component), the factors after them, and with scaleq the scale factors
// (rows' and columns' named alike). Stops the run (status 1) at the first such value with a line
// naming it and "E-Equations matrix entry is not a finite number"; false then.
bool refuse_nonfinite_values(std::int32_t unit, bool use48, std::int32_t n, std::int32_t ne, std::int32_t count,
                             FArrayView<const float, 1> a, FArrayView<const std::int32_t, 1> irn,
                             FArrayView<const std::int32_t, 1> keep, bool scaleq, FArrayView<const float, 1> rscal,
                             FArrayView<const float, 1> cscal, ErrorText& errmes);

}  // namespace lu_file

// Appends U, the factors (use48: A, IRN and the MA48 KEEP; otherwise A, ICN and the MA28 IKEEP) and, with
// scaleq, the row and column scale factors to the LU file on luunit, in the write type of the run.
void wqwlu(std::int32_t luunit, bool use48, float u, std::int32_t nendog,
           FArrayView<const std::int32_t, 1> idisp,  // 2
           std::int32_t dima, FArrayView<const float, 1> a, std::int32_t dimicn,
           FArrayView<const std::int32_t, 1> icn, std::int32_t dimirn, FArrayView<const std::int32_t, 1> irn,
           std::int32_t mmtend, FArrayView<const std::int32_t, 1> ikeep1, bool scaleq, std::int32_t dscal,
           FArrayView<const float, 1> rscal, FArrayView<const float, 1> cscal, ErrorText& errmes);

// Reads the factors of the old LU file on oldnvu. action "all" reads everything, "pivot" (MA28 form only)
// IDISP, ICN and IKEEP. use48 and (with "all") scaleq tell what the file holds; idisp(2) is the number of
// factor entries. An MA48 file must come from an LHS of lhsnz entries.
void wqrlu(std::int32_t oldnvu, std::string_view action, std::int32_t nendog,
           FArrayView<std::int32_t, 1> idisp,  // 2, out
           std::int32_t llicn, std::string_view name1, FArrayView<float, 1> a, FArrayView<std::int32_t, 1> icn,
           std::int32_t dkeep1, std::string_view dnamkp, FArrayView<std::int32_t, 1> ikeep1, bool& use48,
           std::int32_t mmnz48, std::string_view dnam48, FArrayView<std::int32_t, 1> irn, bool& scaleq,
           std::int32_t mmtend, std::string_view name2, FArrayView<float, 1> rscal, FArrayView<float, 1> cscal,
           std::int32_t lhscst, std::int32_t lhsnz, ErrorText& errmes);

// The form of the old LU file and its number of stored factor entries (for MA48 read from the record
// after the "4b" tag "MA48", or the length of the header "MA48").
void wqrnlu(std::int32_t oldnvu, bool& use48, std::int32_t& lunz, ErrorText& errmes);
