// Model sizes before the simulation: the coefficient storage plan (xqapr1), the condensed equations
// matrix's dimensions with their limits and the MODEL REPORT (xqapr2), and short count texts (kqrpsize).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// The element totals of the simulation (prelim) or post-simulation coefficients, csdim, the start of
// every string-valued coefficient (cschwkst), the end of the subset maps and the mapping-values store.
void xqapr1(bool prelim, bool& didpre, ErrorText& errmes);

// Rows and columns of the condensed equations matrix and the largest component count of a condensed or
// backsolved variable (each also as a double), vcdim and vcmult, the limit tests and the MODEL REPORT.
// Without doeq: all zero, nothing printed. caller is not used.
void xqapr2(std::string_view caller,
            bool doeq,
            bool pgdsim,
            std::int32_t& xmnrow,
            std::int32_t& xmncol,
            std::int32_t& xmcomp,
            double& xmnrowdouble,
            double& xmncoldouble,
            double& xmcompdouble,
            ErrorText& errmes);

// The count as digits, or digits and "thousand" or "million", left-adjusted and blank-padded.
void kqrpsize(float inputreal, std::span<char> outputstring, ErrorText& errmes);

// Nothing to reset at present; kept with the folder's resets (tests only).
void model_report_reset_for_tests();
