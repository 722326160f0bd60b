// Services that the sparse LU folder calls in higher folders: the echo lines of a block's entry counts
// (run-time statement services), the memory report (step solver), the names of equations and of
// LHS columns used in the warnings and singularity reports of the step solve, and the report of empty rows and
// columns of the LHS.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace lu_hooks {

// Echo of one block's count when shocked columns stay on the left-hand side.
using jqecnz_fn = void (*)(std::int32_t smnz, ErrorText& errmes);
// Echo of one block's LHS and right-hand-side counts.
using xqenz2_fn = void (*)(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText& errmes);
// The memory report with the present sizes of the store.
using xqtmem_fn = void (*)(bool autacc,
                           std::int32_t nsint,
                           bool pgdsim,
                           bool svef,
                           std::int32_t mmnz,
                           std::int32_t mmnz1,
                           std::int32_t mmnz2,
                           std::int32_t mmnzbig,
                           std::int32_t mmnz1big,
                           std::int32_t mmnz2big,
                           bool use48,
                           std::int32_t lhsnzbig,
                           std::int32_t mmdebg,
                           FArrayView<const std::int32_t, 1> debg,  // size mmdebg
                           ErrorText& errmes);

// What the run does while the owners have nothing to do: the echo lines, and a one-line report.
void default_jqecnz(std::int32_t smnz, ErrorText& errmes);
void default_xqenz2(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText& errmes);
void default_xqtmem(bool autacc, std::int32_t nsint, bool pgdsim, bool svef, std::int32_t mmnz, std::int32_t mmnz1,
                    std::int32_t mmnz2, std::int32_t mmnzbig, std::int32_t mmnz1big, std::int32_t mmnz2big,
                    bool use48, std::int32_t lhsnzbig, std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg,
                    ErrorText& errmes);

inline jqecnz_fn jqecnz = &default_jqecnz;
inline xqenz2_fn xqenz2 = &default_xqenz2;
inline xqtmem_fn xqtmem = &default_xqtmem;

// The name of equation i into name (blank-padded), its length into len. Default: "number i".
using kqeqn1_fn = void (*)(std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText& errmes);
void default_kqeqn1(std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText& errmes);
inline kqeqn1_fn kqeqn1 = &default_kqeqn1;

// The name of the component in LHS column p into name (blank-padded), its length into len. Default: the
// condensed variable's name and the component's number among its endogenous components.
using eqdvlh_fn = void (*)(std::int32_t p, std::span<char> name, std::int32_t& len, ErrorText& errmes);
void default_eqdvlh(std::int32_t p, std::span<char> name, std::int32_t& len, ErrorText& errmes);
inline eqdvlh_fn eqdvlh = &default_eqdvlh;

// The check of a column-sorted matrix (type "lhs" for the LHS, "eqs" for the Equations file) for rows and columns
// with no entries or only zero entries: lists them by equation and variable name and returns the four flags.
// rowptr is work of at least totcol+1 entries. Default: the flags, and each such row and column named through
// kqeqn1 and eqdvlh.
using eqrcz2_fn = void (*)(std::int32_t totrow, std::int32_t totcol, std::string_view type,
                           FArrayView<const float, 1> a, FArrayView<const std::int32_t, 1> irn,
                           FArrayView<const std::int32_t, 1> colptr,  // totcol+1
                           FArrayView<std::int32_t, 1> rowptr, bool& rowne, bool& rowaez, bool& colne, bool& colaez,
                           ErrorText& errmes);
void default_eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, FArrayView<const float, 1> a,
                    FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> colptr,
                    FArrayView<std::int32_t, 1> rowptr, bool& rowne, bool& rowaez, bool& colne, bool& colaez,
                    ErrorText& errmes);
inline eqrcz2_fn eqrcz2 = &default_eqrcz2;

// Every hook back to its default (tests only).
void reset_for_tests();

}  // namespace lu_hooks
