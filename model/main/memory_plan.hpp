// The memory plan at the end of a preliminary pass: the model report and the plan of coefficient and
// variable memory, the memory reports, the condensed-system and solution arrays, a reused Equations
// file's check and its left-hand-side arrays, and the model's variable and updated-coefficient storage;
// the set tables of a BCV file; the allocation of the equations matrix ahead of the first step.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"

namespace memory_plan {

// The phase (run_frame::Phases::memory_plan).
run_frame::Next plan();

// The sizes of the left-hand-side arrays for an Equations file of eqnz entries: max(stmnz, 2 eqnz)
// (in 8 bytes) when the run simulates, eqnz when it does not. A negative eqnz or a size beyond
// 2147483647 stops the run with "E-Eq file not compatible with Auxiliary files".
std::int32_t lhs_size_for_equations_file(std::int32_t eqnz, std::int32_t stmnz, bool simulates);

// Allocates the equations matrix at n, n1, n2 (allmnz2 "p", or allmnz "p" with n and n1 when
// two_sizes). An allocator that comes back with an "E" text has the memory reported at the sizes asked
// for (xqtmem) and the run stops with that text: no "E-" text is carried on.
void allocate_lhs(std::int32_t n, std::int32_t n1, std::int32_t n2, bool two_sizes);

// The equations-matrix allocators the plan calls (tests put failing ones in their place).
struct LhsAllocators {
  void (*allmnz2)(std::string_view action, std::int32_t n1, std::int32_t n2, std::int32_t n3, ErrorText& errmes);
  void (*allmnz)(std::string_view action, std::int32_t n1, std::int32_t n2, ErrorText& errmes);
};
LhsAllocators default_lhs_allocators();
inline LhsAllocators lhs_allocators = default_lhs_allocators();

// The set tables of a BCV file (the SLC file of the run whose Equations file this run reuses, on
// unit xqun1::bcvun), before the first preliminary pass: the counts, the set and subset tables grown
// to the file's, the set-size bounds checked and the elements.
void bcv_set_tables(ErrorText& errmes);

// Settings of the options the plan uses.
struct Settings {
  bool use48 = true, scaleq = false, svef = false;
};
inline Settings settings;

void reset_for_tests();

}  // namespace memory_plan
