// Page header and footer template lines of the Display file expanded and written (wrparl).
//
// Directives in a template line: "%L(" text "%L)" placed left after what the line holds,
// "%C(" text "%C)" centred in the line width, "%R(" text "%R)" ending at the right limit (the
// next right field goes to its left), fields nested up to four levels; "%n" followed by a blank
// (or the end) is replaced by parameter n. Anything malformed is plain text.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

// Expands template lines stlin..numlin of parlin and writes each to luout (0: the terminal), at
// most linlen - 1 characters a line.
void wrparl(std::int32_t luout,
            std::int32_t dparl,
            TextArrayView parlin,                 // dparl template lines
            std::int32_t stlin,
            std::int32_t numlin,
            TextArrayView pars,                   // numpar parameters
            std::int32_t numpar,
            std::span<const std::int32_t> lenpar,  // numpar, characters of each parameter used
            std::int32_t linlen,
            ErrorText& errmes);
