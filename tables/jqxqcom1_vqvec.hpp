// Module jqxqcom1: the per-coefficient value vectors of the interpreting program (all1vqvec)
// and the string work area with its growth.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "tables/xqbas1.hpp"


namespace jqxqcom1 {

// String work area: concatenated string values, their lengths and starts, character constants.
inline FArray<char, 1> vqstrwork;
inline std::int32_t dimvqstrwork = 0;  // allocated length (20000 at start-up)
inline std::int32_t topvqstrwork = 0;  // characters in use
inline std::int32_t mxvqstr = 0;       // strings, from the auxiliary statement file's counts
inline std::int32_t mmvqstr = 0;       // max(1, mxvqstr)
inline FArray<std::int32_t, 1> vqstrlen, vqstrstartpos;
inline FArray<char, 1> vqchconst;
inline std::int32_t dimvqchconst = 0;
inline FArray<std::int32_t, 1> lenvqchconst;
inline std::int32_t dimlenvqchconst = 0;

// The start-up allocation: vqchconst 5000, lenvqchconst 50, vqstrlen and vqstrstartpos
// max(1, mxvqstr), vqstrwork 20000 (failed-allocation report on failure).
void allocate_string_work_area(ErrorText& errmes);

// Allocates, frees or initialises the value vector of coefficient THISCSNO, chosen by its type
// ("r": the 8-byte vector when xqbas1::usedoublec, else the 4-byte one; "i"; "s": none).
// ACTION "d" frees an allocated vector first. With DOALLOC a missing vector is allocated with
// the coefficient's size (xqcvsizi8) and csdim, csmult set; without it the vector must exist.
// DOINIT with xqincf::incflg fills the vector with xqincf::incfrl (truncated for integers).
void all1vqvec(std::string_view action, bool doalloc, bool doinit, std::int32_t thiscsno, ErrorText& errmes);

// Re-creates vqstrwork with max(1, NEWSIZE) characters keeping the first topvqstrwork;
// dimvqstrwork = NEWSIZE. A NEWSIZE below topvqstrwork is refused.
void incsizevqstrwork(std::int32_t newsize, ErrorText& errmes);

// Frees the string work area and the value vectors' state; everything 0 (tests only).
void reset_vqvec_for_tests();

}  // namespace jqxqcom1
