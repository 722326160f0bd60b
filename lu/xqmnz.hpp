// Module xqmnz: the equations-matrix store (values, row and column indices of the LHS entries),
// its allocation, and its growth through a scratch file that keeps the contents.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace xqmnz {

inline FArray<std::int32_t, 1> eqrow;  // row of each entry (1..mmnz)
inline FArray<float, 1> eqcoef;        // value of each entry (1..mmnz1)
inline FArray<std::int32_t, 1> eqcol;  // column of each entry (1..mmnz2)
inline std::int32_t eqnz = 0;          // entries held (those on the overflow work file included)
inline std::int32_t mmnz = 0, mmnz1 = 0, mmnz2 = 0;  // sizes of eqrow, eqcoef, eqcol
inline std::int32_t mmnz48 = 0;        // min(mmnz, mmnz1)
inline std::int32_t minmmnz = 0;       // min(mmnz, mmnz1, mmnz2): how many triplets fit
inline bool mnznox = false;            // allmnz2 skips its enlarged tries
inline std::int32_t numnwalnz = 0;     // enlargements of the store in the run
inline std::int32_t numtry1fails = 0, numtry2fails = 0, numtry3fails = 0;

// The triplet arrays of extra threads 1..4 of submatrix entry (element t - 1 is thread t).
inline std::array<FArray<std::int32_t, 1>, 4> eqrow_th;
inline std::array<FArray<float, 1>, 4> eqcoef_th;
inline std::array<FArray<std::int32_t, 1>, 4> eqcol_th;
inline std::array<std::int32_t, 4> eqnz_th{};
inline std::array<std::int32_t, 4> mmnz_th{};

// "p": allocate the three arrays (unallocated) at exactly n1, n2, n3 (eqrow, eqcoef, eqcol);
// "d": release them, then allocate at exactly n1, n2, n3; "e": release them, then allocate with
// room to spare, falling back to the exact sizes. Contents are not kept (eqcoef is -246.123).
void allmnz2(std::string_view action, std::int32_t n1, std::int32_t n2, std::int32_t n3, ErrorText& errmes);
// allmnz2 with eqcol at the size of eqcoef.
void allmnz(std::string_view action, std::int32_t n1, std::int32_t n2, ErrorText& errmes);

// Grows eqcoef and eqrow (dowhich "fr") or all three arrays ("3") to at least newminvalue entries,
// keeping their contents. For the caller "ma48ag" it may instead switch on compression inside the
// analysis and return reallocnotdone true with the arrays as they were.
void xqsvramnz(std::string_view caller,
               std::string_view dowhich,
               bool trymore,
               std::int32_t newminvalue,
               bool& reallocnotdone,  // out
               ErrorText& errmes);
// Reallocates eqcol at newvalue entries (not above its size), keeping eqcol(1..newvalue).
void xqsvraeqcol(std::int32_t newvalue, ErrorText& errmes);

// Per-thread arrays: "p" allocates thread threadnum's three arrays at newsize (count 0); "d"
// resizes them keeping the first count entries. Thread numbers below 1 do nothing.
void all1eqnzth(std::string_view action, std::int32_t threadnum, std::int32_t newsize, ErrorText& errmes);
void dall1eqnzth(std::int32_t threadnum, ErrorText& errmes);
void alleqnzth(std::int32_t newsize, ErrorText& errmes);
void dalleqnzth(ErrorText& errmes);

// Test seam of every allocation of this module: asked with the array's name ("eqrow", "eqcoef",
// "eqcol", or a per-thread name) and the number of entries; false makes that allocation fail as
// when memory has run out. Empty (the default): every allocation is tried for real.
using AllocationGate = std::function<bool(std::string_view array, std::int64_t entries)>;
inline AllocationGate allocation_gate;

// Releases everything and puts every member back to its first value (tests only).
void reset_for_tests();

}  // namespace xqmnz
