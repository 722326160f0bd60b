// The final updated data files (xqwfudf) and the TRANSFER instruction groups that copy headers
// unchanged into an updated or a new data file (xqtrhd).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// Writes the rest of every updated data file at the end of the last subinterval: creation and
// history records, the updated values of the data read from it (and of FORMULA(INITIAL) data
// written to it), then the element headers of its sets and subsets; with extuf also the updated
// terminal data, with suvfi and suvfiaskedbyuser the FORMULA(INITIAL) file suifil.
void xqwfudf(std::string_view prognv, bool extuf, bool suvfi, bool suvfiaskedbyuser, std::string_view suifil,
             ErrorText& errmes);

// The element headers that xqwfudf copies from the original of data file k into its updated version,
// in the order written: those of the sets, then those of the subsets, whose elements came from it.
std::vector<FixedText<4>> original_element_headers(std::int32_t k);

// Carries out TRANSFER instruction group igno in the first pass (doud: the run updates the data).
void xqtrhd(std::string_view caller, std::int32_t igno, bool doud, ErrorText& errmes);
