// The records that describe the condensed system: its variables (xqwcva) and equations (xqwcei) on the
// Equations and Solution files, and the submatrix nonzeros file "-CEQNZ.har" (xqwceqinfo).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Action "c": VCNA, VCAR and VCLB of the condensed variables; action "b": the same of the condensed and
// backsolved variables, then VCST and the one-character header "VPQT" (from jqxqcom1::vcvpqtype). With
// ignorepostsimsets the argument sets are renumbered without the post-simulation sets (those become 0).
void xqwcva(std::string_view action,
            std::int32_t lunit,
            std::string_view writetype,                    // "ha" or "4b"
            std::int32_t numvc,
            FArrayView<const FixedText<1>, 1> vcstat,      // numvc
            FArrayView<const std::int32_t, 1> vcnind,      // numvc
            std::int32_t dvcstn,
            FArrayView<const std::int32_t, 1> vcstn,       // dvcstn: argument sets, variable after variable
            FArrayView<const FixedText<80>, 1> vclb,       // numvc
            bool ignorepostsimsets,
            std::int32_t mmnst,
            std::int32_t numst,
            FArrayView<const FixedText<1>, 1> stpostsim,   // numst
            ErrorText& errmes);

// EQNM, EQSZ, EQNA, EQAR and EQLB of the equations with status "c", in the Equations file's write type. An
// equation neither condensed nor backsolved must have size 0. axtun, mmrli and mmrlch are not used.
void xqwcei(std::int32_t lunit,
            std::int32_t axtun,
            std::int32_t numeq,
            FArrayView<const FixedText<1>, 1> eqstat,      // numeq
            FArrayView<const FixedText<20>, 1> eqnam,      // numeq
            FArrayView<const std::int32_t, 1> eqsz,        // numeq
            FArrayView<const std::int32_t, 1> eqnind,      // numeq
            std::int32_t deqstn,
            FArrayView<const std::int32_t, 1> eqstn,       // deqstn
            FArrayView<const FixedText<80>, 1> eqlb,       // numeq
            std::int32_t mmrli,
            std::int32_t mmrlch,
            bool ignorepostsimsets,
            std::int32_t mmnst,
            std::int32_t numst,
            FArrayView<const FixedText<1>, 1> stpostsim,   // numst
            ErrorText& errmes);

// With the submatrix nonzeros statement (xqrun1::wrsmz) writes the file smzfil + "-CEQNZ.har": "CNZ "
// (jqxqcom1::ceqrinfo, -1 written as 0, with set and element information), "CENM", "CVNM", "NCQB", "NCVB".
void xqwceqinfo(std::string_view caller, ErrorText& errmes);
// The name of that file: xqrun1::smzfil without its leading and trailing blanks, and "-CEQNZ.har".
std::string submatrix_nonzeros_file();
