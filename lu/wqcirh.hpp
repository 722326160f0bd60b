// wqcirh: the right-hand sides of the linear system from the shocked columns of the condensed-system matrix.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// For every variable k (vectle(k) components, shockc(k) of them shocked, their numbers in shockl variable
// after variable) and every shocked component: with anytot, shock x entry added to the row of every entry
// of that component's column (colptr over all components) in sbtcol(1..nequat), first cleared; with shinic
// the entries multiplied by the shock in place. With anyivc, each shocked component listed in iexcom/iexlis
// is written to rhsuni as its own column (the pair k, j, its values as they stand in a, its rows); with
// anytot and tconrh the total follows, announced by the pair 0, 0. isup16 prints each own column.
void wqcirh(std::int32_t nvar,
            std::int32_t mmtvec,
            FArrayView<const std::int32_t, 1> vectle,  // nvar: components per variable
            std::int32_t nequat,
            FArrayView<const std::int32_t, 1> shockc,  // nvar: shocked components per variable
            std::int32_t tshlis,
            std::int32_t mmaxli,
            FArrayView<const std::int32_t, 1> shockl,  // mmaxli: shocked component numbers
            std::int32_t mmaxsh,
            FArrayView<const float, 1> shock,          // mmaxsh
            bool anytot,
            bool anyivc,
            bool shinic,
            FArrayView<const std::int32_t, 1> iexcom,
            std::int32_t tiexli,
            FArrayView<const std::int32_t, 1> iexlis,
            std::int32_t llicn,
            FArrayView<float, 1> a,                    // llicn: entries in column order
            std::int32_t llirn,
            FArrayView<const std::int32_t, 1> irn,     // llirn: their rows
            std::int32_t dcolp,
            FArrayView<const std::int32_t, 1> colptr,  // dcolp: column starts
            bool tconrh,
            std::int32_t rhsuni,
            std::int32_t mmrlr,
            std::int32_t mmrli,
            bool isup16,
            std::int32_t mmtend,
            FArrayView<float, 1> sbtcol,               // mmtend: the total column, out
            std::int32_t& nshuse,
            std::int32_t mmaxle,
            FArrayView<std::int32_t, 1> nshcol,        // mmaxle work
            FArrayView<std::int32_t, 1> nindiv,        // mmaxle work
            std::int32_t& numrhs,
            ErrorText& errmes);
