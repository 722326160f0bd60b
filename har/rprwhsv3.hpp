// The report line of a header read or written (rprwhsv3, rprwhs) and the data-type check (kqcdt2, kqcdt); the size
// text kqcxsz2i8 is in base.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/text/kq_element_text.hpp"

#include "base/core/error_text.hpp"

// Writes "(Read ..." or "(Written ..." with the kind, the sizes and optionally the header to the
// terminal and LOG, unless the header echo setting is "off".
void rprwhsv3(std::string_view act,                 // "r" read, "w" written
              std::string_view type,                // r s d i c
              std::int32_t nsize,                   // sizes given
              std::span<const std::int64_t> size,   // up to 15 sizes
              std::int32_t stringlength,            // for "c"
              bool rphead,                          // name the header
              std::string_view header,
              std::int32_t linwid,                  // the line stays below linwid - 1 with the name
              ErrorText& errmes);
// The same with 4-byte sizes, types "r" and "i" only.
void rprwhs(std::string_view act,
            std::string_view type,
            std::int32_t nsize,
            std::span<const std::int32_t> size,
            bool rphead,
            std::string_view header,
            std::int32_t linwid,
            ErrorText& errmes);

// Compares the expected type letter extp (r i c d) with the type newtp found: dtok when equal, or
// when needexact is false and both are real ("r" or "d"); otherwise writes what was expected and
// what was found and leaves dtok false.
void kqcdt2(bool needexact, std::string_view extp, std::string_view newtp, bool& dtok, ErrorText& errmes);
// kqcdt2 with needexact, for the expected letters r, i and c only.
void kqcdt(std::string_view extp, std::string_view newtp, bool& dtok, ErrorText& errmes);
