// Stand-ins for the header array record layer's real-header reads that shock files need: the
// sizes of a header (hahmd7) and its values or one slice of them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"

// The number of dimensions and the fifteen sizes of real header `header` on unit, and its total.
void hahmd7(std::int32_t thisunit, std::string_view header, bool findheaderfirst, bool backspaceatend, bool knowtp,
            char exdatatp1, char& founddatatp1, std::int32_t& numdim, std::array<std::int32_t, 15>& dimsz,
            std::int32_t& totalhere, ErrorText& errmes);
// All values of real header `header` on unit, first index fastest.
void read_real_header(std::int32_t unit, std::string_view header, std::vector<float>& values, ErrorText& errmes);
// The slice of real header `header` at the element named `element` of one of its sets; nels the
// slice's sizes. doneok false (with the reason in message) when it cannot be read.
void gtrslc(std::int32_t unit, std::string_view header, std::string_view element, std::vector<float>& values,
            std::array<std::int32_t, 15>& nels, bool& doneok, std::string& message, ErrorText& errmes);
