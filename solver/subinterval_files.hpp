// The ENS and PNS work files of the end-of-subinterval solutions (block headers and vectors), the
// PNS preparation xqceps, the "SLXR" list of the CND work file and the debug print xqesl.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace subinterval_files {
// A block header: four blanks, then the integers (subtotal number, and for the PNS file the subinterval).
void write_header(std::int32_t unit, std::string_view routine, std::initializer_list<std::int32_t> values,
                  ErrorText& errmes);
// Reads a block header of count integers (the tag goes to kqbas1_variables::tfilpb).
std::vector<std::int32_t> read_header(std::int32_t unit, std::string_view routine, std::size_t count,
                                      ErrorText& errmes);
// A block vector of tbcol values from position 1 of vec (capacity mbncol).
void write_vector(std::int32_t unit, std::int32_t mbncol, std::int32_t tbcol, FArrayView<const float, 1> vec,
                  ErrorText& errmes);
// Reads a block vector into vec; returns the number of values read.
std::int32_t read_vector(std::int32_t unit, std::int32_t mbncol, FArrayView<float, 1> vec, ErrorText& errmes);

// The XAC-retained list of the CND work file: counts per solved variable (slxcmp) and entries.
struct RetainedList {
  FArray<std::int32_t, 1> counts;
  FArray<std::int32_t, 1> entries;
  std::int32_t total = 0;
};
// Reads "SLXR" for routine, with the checks of every reader; total_message is the stop when the
// total differs from vqinc5::tsxlst.
RetainedList read_retained(std::string_view routine, std::string_view total_message, ErrorText& errmes);
}  // namespace subinterval_files

// Prepares the PNS work file for the extrapolation of subinterval ksint: zero blocks in the first
// subinterval (and when it is rejected), nothing for a rejected later subinterval under automatic
// accuracy, otherwise a copy of the ENS blocks; pndsol then holds the cumulative block.
void xqceps(std::int32_t mbncol, FArrayView<float, 1> pndsol, std::int32_t ensun, std::int32_t pnsun, bool ensop,
            bool pnsop, std::int32_t tbcol, std::int32_t nsubto, bool autacc, bool accok, std::int32_t ksint,
            ErrorText& errmes);

// Debug print of the step solution (and for the cumulative set the running solutions) of the
// XAC-retained components on unit slnun.
void xqesl(std::int32_t slnun, std::int32_t kstep, std::int32_t nstep, std::int32_t ksubto, std::int32_t kmstsl,
           ErrorText& errmes);
