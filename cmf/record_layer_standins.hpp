// Stand-in for the header array record layer's size query of a real header (hahmd7).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// The number of dimensions and the fifteen sizes of real header `header` on unit, and its total.
void hahmd7(std::int32_t thisunit, std::string_view header, bool findheaderfirst, bool backspaceatend, bool knowtp,
            char exdatatp1, char& founddatatp1, std::int32_t& numdim, std::array<std::int32_t, 15>& dimsz,
            std::int32_t& totalhere, ErrorText& errmes);
