// Header slices (gtrslc): the values of a real header at one named element of one of its sets.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Reads the slice of the real (or double) header at element `element` (case-blind, trailing blanks
// ignored) of dimension slicedim (given with knowslicedim, else searched over every dimension and
// returned), over all elements of the other dimensions, into array(arrst), array(arrst + 1), ...
// (first index fastest). On return exactly one holds: sliceok and mes blank; okbutnotroomtoread
// (the slice of S values would pass dimarr; nothing read) and mes blank; or both false and mes
// the reason (unlabelled or non-real header, element missing or found twice). nels receives the
// slice sizes (1 in slicedim and past the header's dimensions).
void gtrslc(std::int32_t unit,
            std::string_view header,
            std::string_view element,
            std::int32_t& slicedim,
            bool knowslicedim,
            std::span<float> array,      // at least dimarr
            std::int32_t dimarr,
            std::string_view dname,      // taken, not shown
            std::int32_t arrst,
            std::span<std::int32_t> nels,  // maxdim entries
            std::int32_t maxdim,
            std::span<char> lname,
            bool report,                 // taken; no report line is written
            bool& sliceok,
            bool& okbutnotroomtoread,
            std::span<char> mes,
            ErrorText& errmes);
