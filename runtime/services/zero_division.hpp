// The echo of a formula's zero-division defaults (jqedz) and the function ID01 (id01, id01s).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// One line for nzdz zero-divided-by-zero results (default zdzval) and one for nndz
// nonzero-divided-by-zero results (default ndzval); igtype "fm" for a coefficient formula.
void jqedz(std::int32_t nzdz,
           float zdzval,
           std::int32_t nndz,
           float ndzval,
           std::string_view igtype,
           ErrorText& errmes);

// 1 when x is zero (either sign), else x (NaN included).
double id01(double x);
float id01s(float x);
