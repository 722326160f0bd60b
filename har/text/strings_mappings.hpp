// Strings and set mappings written as text data (txwcar, wrmptx).
//
//  " 3 strings length 12 ;"                     wrmptx form "i":  " 3 integer longname"
//  "agr"                                                          " "Mapping MAP from COM(3) to AGG(2)" ;"
//  "mnf"                                                          "1         ! agr maps to prim"
//  "svc"                                        form "c":         "prim           ! agr maps to prim"
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// Writes arr(arrst .. arrst+nput-1), chl characters of each, after their how-much-data line (with
// wrhdln the header and long name, the ";" then on a second line). unit 0 is the terminal.
void txwcar(std::int32_t unit,
            TextArrayView arr,    // dimarr texts
            std::int32_t dimarr,
            std::int32_t arrst,
            std::int32_t nput,
            std::int32_t chl,
            bool wrhdln,
            std::string_view header,
            std::string_view lname,
            ErrorText& errmes);

// Writes one set mapping: mapint(mapisk + i) is the codomain element of domain element i; form
// wrtp "i" the element numbers, "c" the codomain element names; each line says in a comment what
// maps to what, or that the value lies outside 1 to the codomain size.
void wrmptx(char wrtp,
            std::int32_t outun,
            std::string_view mapnam,
            std::int32_t dmapi,
            FArrayView<const std::int32_t, 1> mapint,  // size dmapi
            std::int32_t mapisk,
            std::int32_t domstn,
            std::int32_t codstn,
            std::int32_t mmnst,
            FArrayView<const std::int32_t, 1> ssz,     // set sizes
            TextArrayView stnam,                       // set names
            FArrayView<const std::int32_t, 1> elad,    // first element position; names known when >= 1
            std::int32_t mmel,
            TextArrayView stel,                        // element names
            ErrorText& errmes);
