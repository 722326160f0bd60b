// Component lists: packed lists of chosen components turned into positions and flags, the compact
// component-number lines ("1 - 5, 7, 9, 10") and the argument-set text "(COM,REG)".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// positi(k): position of component k within the chosen list (0 when not chosen); nlistu advanced.
void cntpos(std::int32_t lenvar,
            std::int32_t numcom,
            std::int32_t mmlist,
            std::int32_t totinl,
            FArrayView<const std::int32_t, 1> list,  // packed component numbers
            std::int32_t& nlistu,                    // entries already consumed
            FArrayView<std::int32_t, 1> positi,      // size lenvar, out
            ErrorText& errmes);
// setval at the chosen components = value; nlistu advanced.
void vlset(std::int32_t ntot,
           std::int32_t nset,
           std::int32_t value,
           std::int32_t mmlist,
           std::int32_t totinl,
           FArrayView<const std::int32_t, 1> list,
           std::int32_t& nlistu,
           FArrayView<std::int32_t, 1> setval,  // size ntot
           ErrorText& errmes);
// One flag per component of the big lists: 1 when also in the sub list, else 0.
void sbset(std::int32_t number,
           FArrayView<const std::int32_t, 1> maxnum,  // size of each variable
           FArrayView<const std::int32_t, 1> bignum,  // count chosen in the big list
           std::int32_t mmlist,
           std::int32_t nbiglis,
           FArrayView<const std::int32_t, 1> biglis,
           FArrayView<const std::int32_t, 1> subnum,
           std::int32_t nsublis,
           FArrayView<const std::int32_t, 1> sublis,
           std::int32_t maxfun,
           std::int32_t dmwork,
           FArrayView<std::int32_t, 1> fun,  // size maxfun, out
           std::int32_t& nflags,             // B: flags written
           std::int32_t& nones,              // S: flags that are 1
           FArrayView<std::int32_t, 1> workin,  // size dmwork
           ErrorText& errmes);

// Prints comp(nignor+1 .. nignor+total) (ascending) as lines of at most min(maxwid, 200) characters,
// mode "u" on unit.
void prcmp(std::int32_t unit,
           std::int32_t ndim,
           FArrayView<const std::int32_t, 1> comp,  // size ndim
           std::int32_t total,
           std::int32_t nignor,
           std::int32_t maxwid,
           ErrorText& errmes);
// Fills one line; actwid its used width, ndone the numbers written.
void prcmpc(std::int32_t ndim,
            FArrayView<const std::int32_t, 1> comp,
            std::int32_t total,
            std::int32_t nignor,
            std::int32_t maxwid,
            std::span<char> line,
            std::int32_t& actwid,
            std::int32_t& ndone,
            ErrorText& errmes);
// Appends the run comp(stseq..endseq) of consecutive numbers (a range when three or more).
void prseqc(FArrayView<const std::int32_t, 1> comp,
            std::int32_t stseq,
            std::int32_t endseq,
            std::int32_t width,
            std::int32_t& chleft,
            std::span<char> line,
            std::int32_t& newdn,
            bool& isroom,
            ErrorText& errmes);
// "(" set names joined by the first character of sep ")" into chr; lchar its length.
void kqagst(std::int32_t narg,
            std::int32_t dim,
            FArrayView<const std::int32_t, 1> agsetn,  // set numbers
            std::int32_t start,
            std::int32_t mmnst,
            TextArrayView stnam,  // set names
            std::string_view sep,
            std::span<char> chr,
            std::int32_t& lchar,
            ErrorText& errmes);
