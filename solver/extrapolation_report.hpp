// The per-component extrapolation report of one column set on the XAC file with its accuracy counts
// (xqexsl), and the combination of result codes over the subintervals.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "solver/subinterval_files.hpp"

// The result code kept for a component whose earlier code was old_code and whose new one is new_code.
std::int32_t combined_result_code(std::int32_t old_code, std::int32_t new_code);

// Judges and reports every XAC-retained component of column set ksubto (slx: the "SLXR" list), counts
// them by code and figures, and for the cumulative set of a three-calculation subinterval returns
// vsum(1..18) and vnpfig(0..machf) and updates mvxtpc and vnfga (the solved variables of vqinc1).
void xqexsl(std::int32_t slxun, bool slxop, std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl,
            FArrayView<const float, 3> mstsol, FArrayView<const float, 1> extsol,
            const subinterval_files::RetainedList& slx, std::int32_t ksint, std::int32_t nsint, bool autacc,
            bool scshm, std::int32_t nsubto, std::int32_t ksubto, FArrayView<std::int32_t, 1> vsum,
            FArrayView<std::int32_t, 1> vnpfig, FArrayView<FixedText<1>, 1> mvxtpc,
            FArrayView<FixedText<6>, 1> vnfga, ErrorText& errmes);
