// The factorisation of a step's LHS on the default path (own analyse, then ma48bg on the store), with the reports
// of structurally and numerically singular systems in the model's names.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace xqsim_kq {

// Analyses and factorises the LHS of lhsnz entries in the store (order vqinc1::totrow, KEEP vqinc5::ikeep1, work
// vqinc5::simrw and vqinc5::iww). On return the factors are in the store (info(4) their length), or errmes begins
// "E", or the LHS was found singular (reported). caller "xq" or "vq" chooses the return-code report; uma28 is the
// pivot threshold of the analyse; rcpu prints the CPU and elapsed times; decomposetr says the LHS is transposed.
// Raises wqnz2 and xqnzbg::lhsnzbig.
void factorize_matrix(std::int32_t lhsnz, std::string_view caller, bool autacc, float uma28,
                      FArrayView<std::int32_t, 1> info,  // 12
                      FArrayView<std::int32_t, 1> icntl,  // 9
                      FArrayView<float, 1> cntl,          // 5
                      bool rcpu, bool ok, bool decomposetr, ErrorText& errmes);

// The set of dependent columns found by the analyse: variables, or equations when the LHS was transposed.
void print_identified_lindep(const FArray<std::int32_t, 1>& lindepj, bool decomposetr);

// The variables that cannot be solved for and the equations that would not be used, for structural rank strank
// (the unmatched columns and rows left in vqinc5::ikeep1).
void print_singularity_report(std::int32_t strank);

}  // namespace xqsim_kq
