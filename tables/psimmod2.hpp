// Module psimmod2: the character store of the post-simulation string coefficients, the element
// addressing and the copy of one element's string into or out of either string store, and the
// memory totals of the allocated coefficients.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace psimmod2 {

inline std::int64_t dimchcsmemps = 0;  // capacity of chcsmemps
inline std::int64_t tpchcsmemps = 0;   // characters laid out in it
inline std::int32_t tprcmps = 0;       // elements of the post-simulation real coefficients
inline double tprcmpsdouble = 0.0;
inline std::int32_t tpicmps = 0;       // elements of the post-simulation integer coefficients
inline double tpicmpsdouble = 0.0;
// The values of the post-simulation string coefficients, coefficient c from cschwkst(c) on,
// cschlen(c) characters an element, elements in column order.
inline FArray<char, 1> chcsmemps;

// "p": capacity N1, allocate, then mark every coefficient of type "s" and post-simulation flag
// "y" allocated. "d": free (failed-deallocation report when absent), then allocate N1. "?": keep
// a store of at least N1 characters, else free it when present and allocate N1. Another action
// stops with "E-Unexpected ACTION". Caller "ALLCHCSMemPS".
void allchcsmemps(std::string_view action, std::int64_t n1, ErrorText& errmes);

// The 0-based character offset of element ARGARRAY (1-based element numbers, one per argument)
// within coefficient CSNO's run: the column-order position times cschlen. The products are
// formed in 8 bytes.
void getoffset1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t& thisoffset,
                     ErrorText& errmes);
// Copies the element's cschlen characters into OUTPUTARRAY(OUTPUTSTARTPOS ..) (1-based, capacity
// DIMOUTPUTARRAY); OUTPUTENDPOS receives the last position written. An element outside its store
// (either end) stops with "E-DimCHCSMem error" or "E-DimCHCSMemPS error".
void get1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int32_t dimoutputarray,
               std::int32_t outputstartpos, std::span<char> outputarray, std::int32_t& outputendpos, ErrorText& errmes);
// Stores INPUTSTRLENGTH characters of INPUTARRAY from INPUTSTARTPOS (1-based) as the element's
// string, cut or blank-filled to cschlen.
void put1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int32_t diminputarray,
               std::span<const char> inputarray, std::int32_t inputstartpos, std::int32_t inputstrlength,
               ErrorText& errmes);

// Recomputes xqmemwf::coeffmemalloc and xqmemwf::updatedcoeffmemalloc (bytes).
void csucmemalloc(ErrorText& errmes);

// Frees the store and zeroes the scalars (tests only).
void reset_for_tests();

}  // namespace psimmod2
