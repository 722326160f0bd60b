// Object sizes and array-size limits: element counts and bytes of coefficients and variables, the
// refusal of arrays too large to hold, component counts of variables and equations, the coefficient
// memory totals and the first dimension of the expression evaluator's stacks.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Element count of coefficient ("cs") or variable ("vc") csvcno: the product of the current sizes
// (ssz) of its argument sets, 1 without arguments, times cschlen for a string-valued coefficient.
// A number out of range, another kind or a negative set size stops the run (caller "XQCVSIZI8").
void xqcvsizi8(std::string_view csvctp, std::int32_t csvcno, std::int64_t& size, ErrorText& errmes);

// The same count in 4-byte arithmetic. Every coefficient, and a variable of status "c", "b" or "B",
// must also pass xqtarsz (the string factor included), else the run stops ("E-One array too large").
void xqcvsiz(std::string_view csvctp, std::int32_t csvcno, std::int32_t& size, ErrorText& errmes);

// Product of dimsizes(1..ndim); an array whose 4-byte running product turns negative, or whose full
// product exceeds the largest default integer by more than 1%, is refused with a message naming
// arraydescstring and "E-One array too large" (totalsize 0).
void xqtarsz(std::int32_t ndim,
             FArrayView<const std::int32_t, 1> dimsizes,  // size ndim
             std::string_view arraydescstring,
             std::int32_t& totalsize,  // out
             ErrorText& errmes);

// Bytes of coefficient or variable csvcno: 4 per variable element; 8 or 4 (xqbas1::usedoublec) per
// real coefficient element, 4 per integer one, 1 per character of a string-valued one.
void xqcvsizbytes(std::string_view csvctp, std::int32_t csvcno, std::int64_t& sizebytes, ErrorText& errmes);

// Returns only when the object's byte size is one the compiler allows (always in a 64-bit build);
// checks the number and, for a coefficient, its type letter ("E-Unexpected CSTP: ").
void xqtarsz2(std::string_view csvctp, std::int32_t csvcno, ErrorText& errmes);

// obsz(i): the product of the sizes of object i's argument sets when obinch(i) is "y", 0 when "n";
// obstn holds the argument-set lists of all objects back to back (an "n" object's list is skipped).
void xqobsz(std::int32_t mmnob,
            std::int32_t numob,
            FArrayView<const std::int32_t, 1> obnind,   // size mmnob
            std::int32_t dobstn,
            FArrayView<const std::int32_t, 1> obstn,    // size dobstn
            FArrayView<const FixedText<1>, 1> obinch,   // size mmnob
            std::int32_t mmnst,
            FArrayView<const std::int32_t, 1> stsz,     // size mmnst
            FArrayView<std::int32_t, 1> obsz,           // size mmnob, out
            ErrorText& errmes);

// Bytes of coefficient csno from its recorded count cssize (0 for an unknown type).
std::int64_t xqcssizebytes(std::int32_t csno);

// The bytes of the allocated simulation-part and post-simulation coefficients now
// (jqxqcom1::totprecsmemnow, totpostcsmemnow) and their running maxima; totucmem becomes 0.
void xqcsmem(ErrorText& errmes);

// When no simulation-part set has more than 100 elements, the evaluator's stacks are allocated
// again with the largest such size (at least 1) as their first dimension.
void xqchmmtog(ErrorText& errmes);
