// wqflhm: the LHS matrix of a step from the matrix of the condensed system, refused when it cannot be
// decomposed (a row or column without entries, or endogenous columns and equations in different numbers).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// caller "wq" or "xq". On entry a/irn/colptr hold the condensed system's columns in variable order (vectle(k)
// columns for variable k); on exit only the endogenous components, in the same order, with icn the column of
// each entry and nz their count. The closure's endogenous components: orendc(k) per variable, orendl
// (torndl entries) the packed component lists. isup26 non-zero skips the equal-count test; isup17 and mmnzpr
// have no effect. nendco is work of at least the largest vectle; at most drowp-1 LHS columns are allowed.
// The names of rows and columns in the reports come from lu_hooks::eqrcz2.
void wqflhm(std::string_view caller, std::int32_t nvar, std::int32_t mmtvec,
            FArrayView<const std::int32_t, 1> vectle,  // mmtvec
            std::int32_t nequat,
            FArrayView<const std::int32_t, 1> orendc,  // mmtvec
            std::int32_t mmaxli, std::int32_t torndl,
            FArrayView<const std::int32_t, 1> orendl,  // mmaxli
            std::int32_t llicn,
            FArrayView<float, 1> a,          // llicn
            FArrayView<std::int32_t, 1> icn,  // llicn
            std::int32_t llirn,
            FArrayView<std::int32_t, 1> irn,  // llirn
            std::int32_t dcolp,
            FArrayView<std::int32_t, 1> colptr,  // dcolp
            std::int32_t isup17, std::int32_t mmnzpr, std::int32_t isup26, std::int32_t& nz, std::int32_t mmaxle,
            FArrayView<std::int32_t, 1> nendco,  // mmaxle
            std::int32_t drowp,
            FArrayView<std::int32_t, 1> rowptr,  // drowp
            ErrorText& errmes);
