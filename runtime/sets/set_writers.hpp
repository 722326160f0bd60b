// Sets and set mappings written to header array, text data and GAMS files: one set (xqwse,
// xqwseg), every set with known elements (xqwase) and a mapping, whole or in part (xqwmap).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// The elements of set SETNO in form FLFORM ("h" header array, "t" text, "g" GAMS) on unit ACTUN;
// HEADER and LNAME for the header array form.
void xqwse(char flform,
           std::int32_t actun,
           std::int32_t setno,
           std::int32_t mmnst,
           TextArrayView stnm,                      // set names
           FArrayView<const std::int32_t, 1> ssz,   // set sizes
           TextArrayView stelst,                    // element status letters
           FArrayView<const std::int32_t, 1> elad,  // first element positions
           std::int32_t mmel,
           TextArrayView stel,                      // mmel element names
           std::string_view header,
           std::string_view lname,
           ErrorText& errmes);

// Set SETNO in GAMS form: "SET NAME /", its element names one a line, "/;".
void xqwseg(std::int32_t actun,
            std::int32_t setno,
            std::int32_t mmnst,
            TextArrayView stnm,
            FArrayView<const std::int32_t, 1> ssz,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel,
            TextArrayView stel,
            ErrorText& errmes);

// Every set with known elements of the simulation part (FSTPAS) or of the post-simulation part
// (POSTSIMPASS3) to the header array file on ACTUN, each under a header of its own.
void xqwase(char flform,
            std::int32_t actun,
            bool fstpas,
            bool postsimpass3,
            std::int32_t mmnst,
            std::int32_t numst,
            TextArrayView stnm,
            FArrayView<const std::int32_t, 1> ssz,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad,
            TextArrayView stlb,                     // 80-character labels
            TextArrayView stelhd,                   // 4-character element headers
            TextArrayView stpostsim,
            std::int32_t mmel,
            TextArrayView stel,
            ErrorText& errmes);

// Set mapping CSNO to logical file FLNO (0: the terminal or a file of no logical number) on unit
// ACTUN: as element names (WRMAPC "c") or element numbers, whole, over a subset ARGSETNO(1) of
// its domain or at the fixed element ARGELTNO(1). WRITEARG the set written (0: one value).
// FNDLNM: the long name is made here, else LONGNAMEFROMTABFILE. NELTX is not used.
void xqwmap(std::int32_t flno,
            std::string_view thisheader,
            char wrmapc,
            std::int32_t csno,
            std::int32_t writearg,
            std::span<const std::int32_t, 15> fullargsetno,
            std::span<const std::int32_t, 15> argsetno,
            std::span<const std::int32_t, 15> argeltno,
            bool fndlnm,
            std::string_view longnamefromtabfile,
            std::int32_t actun,
            bool neltx,
            std::string_view wtmo,
            std::int32_t numsstouse,
            bool ignorepostsimss,
            ErrorText& errmes);

namespace set_writers {
// K in exactly four digits with leading zeros (format "(I4.4)"), "****" past 9999; a failed
// internal write stops under RNAME as an internal-write error.
std::string four_digits(std::int64_t k, std::string_view rname, ErrorText& errmes);
// The header under which xqwase writes set S: its element header unless another set has the same
// one, else a four-digit number S, S + NUMST, S + 2 NUMST, ... that no set's element header equals
// (case ignored); "****" past 9999.
std::string set_header(std::int32_t s, std::int32_t numst, TextArrayView stelhd);
}  // namespace set_writers
