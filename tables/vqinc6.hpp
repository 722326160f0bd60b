// Module vqinc6: the concatenated subset-membership map of every subset relation, its
// allocator and growth, and the 4-byte copies made for consumers of 4-byte indexes.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace vqinc6 {

// Relation k occupies ssmp(ssmpst(k) .. ssmpst(k) + size of its small set - 1): for each
// element of the small set, its position in the big set.
inline FArray<std::int64_t, 1> ssmp;
inline std::int64_t dssmp = 0;  // entries allocated
inline std::int64_t nssmp = 0;  // entries needed by the relations placed so far
// 4-byte snapshot of ssmp(1..nssmpi4), made by setupssi4.
inline FArray<std::int32_t, 1> ssmpi4;
inline std::int32_t dssmpi4 = 0;
inline std::int32_t nssmpi4 = 0;

// "p": ssmp with N1 entries; "d": ssmp discarded and allocated afresh with N1 entries. Both set
// dssmp = N1 and every entry 0 (N1 <= 0: no entries).
void allssm(std::string_view action, std::int64_t n1, ErrorText& errmes);
// Makes the three 4-byte copies (ssmpi4, jqxqcom1::ssmpsti4, jqxqcom1::ssiosi4) afresh.
void setupssi4(ErrorText& errmes);
// Frees the three 4-byte copies that are allocated.
void deallssi4(ErrorText& errmes);

// Grows the map while maps are placed so that it holds NEEDED entries: to the larger of NEEDED
// and 3*dssmp/2, keeping entries 1..dssmp. CURVAL is the caller's idea of the capacity; one that
// differs from dssmp stops with "E-curval/DSSMP problem". No change when NEEDED <= dssmp.
void grow_ssmp(std::int64_t curval, std::int64_t needed, ErrorText& errmes);

// Frees everything; counts 0 (tests only).
void reset_for_tests();

}  // namespace vqinc6

namespace jqxqcom1 {
inline FArray<std::int32_t, 1> ssmpsti4;  // mmnss+1 entries: ssmpst(1..numss+1) in 4 bytes
inline FArray<std::int32_t, 1> ssiosi4;   // mmnss entries: ssios(1..numss) in 4 bytes
}  // namespace jqxqcom1
